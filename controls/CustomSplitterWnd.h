#pragma once
// CCustomSplitterWnd: a splitter whose bars cannot be dragged; the panes
// keep the sizes the child frame gives them.

#include "platform/afx/SplitterWnd.h"

class CCustomSplitterWnd : public CSplitterWnd {
    DECLARE_DYNAMIC(CCustomSplitterWnd)
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
