#pragma once
// What the commands ask of the layers above them that they cannot reach by
// a message: the main frame's numeric-input bar (a window of the frame's
// own class), the frame's restore of its connect-line bar, and the
// invalidation of a world rectangle in a view. The program installs its
// implementation (KvSetCommandHost); the default has no bar, restores
// nothing and invalidates the whole view.
//
// CommandViewState holds the few program-wide values that the view keeps
// and the commands read: the unit factor, the cross-hair shape setting,
// the cursor rotation of the rotated cross, the end-point states of new
// connect lines.

#include "platform/core/Types.h"
#include "uitools/DoubleRect.h"

class CWnd;
class CView;
class CObList;
class CDataContainer;

class CCommandHost {
public:
    virtual ~CCommandHost() = default;

    // The numeric-input bar (the window FM_INPUT_BAR answers).
    virtual void ShowInput(CWnd* bar, int show);
    // Empties the three fields, "0.0" into the first n, field count n,
    // input mode 0.
    virtual void ResetFields(CWnd* bar, int n);
    virtual void SetInputMode(CWnd* bar, int mode);
    // kind 0 a number, 1 a whole number; maxLength 0 = no limit.
    virtual void SetField(CWnd* bar, int n, const wchar_t* label, int kind, int maxLength, int bounded,
                          double minimum, double maximum);
    virtual void SetFieldText(CWnd* bar, int n, const wchar_t* text);
    virtual void LayoutFields(CWnd* bar);
    // The value the bar parsed from field n (0 when it has none).
    virtual double GetFieldValue(CWnd* bar, int n);

    // The main frame sets its connect-line bar back to its saved choices.
    virtual void RestoreBarComboSelections();
    // Invalidates a world rectangle of the view; the default asks the view
    // as a page view (CPageView::InvalidateViewArea), else invalidates it whole.
    virtual void InvalidateWorldRect(CView* view, const CDoubleRect& rect);
    // Adds copies of the listed entities to the page unchanged (the view's
    // AddTransformedCopies with no offset, scale 1, no turn or mirror), the
    // last with the undo commit; answers the page-list position of the first
    // copy, null when none was added. The default hands each duplicate to
    // the view as one entity (message 32840).
    virtual POSITION AddCopiesUnchanged(CView* view, CDataContainer* page, CObList* list);
};

// The main frame the commands send their prompts and bar messages to; the
// application's main window unless one is set (tests set their own).
void KvSetCommandMainWindow(CWnd* frame);
CWnd* KvCommandMainWindow();

// Installs the program's host (null: the default again).
void KvSetCommandHost(CCommandHost* host);
CCommandHost& KvCommandHost();

struct CommandViewState {
    // Ten times the current page's drawing scale.
    double unitFactor = 1.0;
    // The view's cross-hair shape setting (0: the system cursor).
    int crossHairShape = 0;
    // A command on the selection is running (read for the cursor shape).
    int selectionCommandRunning = 0;
    // Rotation of cursor shape 5, radians in client coordinates.
    double cursorRotation = 0.0;
    // End-point states of new connect lines (start, end).
    int lineStartState = 0;
    int lineEndState = 0;
    // End-point shapes of new connect lines (start, end).
    int lineStartShape = 0;
    int lineEndShape = 0;
    // The end-point shape boxes act on the selection.
    int endShapeActsOnSelection = 0;
};

CommandViewState& TheCommandViewState();
