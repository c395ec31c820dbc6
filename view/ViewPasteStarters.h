#pragma once
// The pastes the drawing commands start when they have filled the view's
// clipboard themselves: the table of the table command, placed by its
// top-left corner, and the clipped part of the clipping command. Both
// programs install them into the commands (tools/PDTable.h, tools/PDCutoff.h).

#include "platform/core/String.h"
#include "platform/core/Types.h"
#include "uitools/DoublePoint.h"

class CView;

// The clipboard's content is placed from base; nothing asks about older
// data, since the content was made here. FALSE without a drawing view.
BOOL KvStartTablePaste(CView* view, const CDoublePoint& base);
// The clipboard gets the clipped page as its source and base as its base
// point; the paste starts when paste is set. FALSE without a drawing view.
BOOL KvStartClippedPaste(CView* view, const CString& path, int page, const CDoublePoint& base, BOOL paste);
