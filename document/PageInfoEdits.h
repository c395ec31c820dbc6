#pragma once
// What a changed page record touches: the five kinds of follow-up work a
// page-property edit asks for, read from the record before and after, and
// the page property sheet the frame runs (the formats' sheet registers
// itself; without one every edit counts as cancelled).

#include "common/HookInterface.h"
#include "outside/flatten/PageInfo.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

class CFile;
class CWnd;
struct ZbnHeaderED;

struct KvPageInfoChanges {
    bool names = false;       // tree caption, page combo, page titles
    bool redraw = false;      // the views of the page
    bool deviceCode = false;  // the page's cross references
    bool grid = false;        // the contact lists under the page's coils
    bool symbol = false;      // the page's symbol library
    bool origin = false;      // the circuit grid's origin moved
};

KvPageInfoChanges KvComparePageInfo(const CPageInfo& before, const CPageInfo& after);
// How far the page's entities move when the grid's origin moves from before
// to after (the origin's y counts from the top of the sheet).
void KvPageOriginShift(const CPageInfo& before, const CPageInfo& after, int& dx, int& dy);

class CPagePropertySheetLink : public CHookInterface {
public:
    // Runs the sheet modally on the record (and the drawing header when the
    // drawing is not open); IDOK when the user confirmed (default: IDCANCEL).
    virtual INT_PTR RunPageProperties(CWnd* parent, const CString& caption, CPageInfo& info, ZbnHeaderED* header,
                                      CFile* file, int option);
};

CPagePropertySheetLink& PagePropertySheetLink();
void SetPagePropertySheetLink(CPagePropertySheetLink* link);
