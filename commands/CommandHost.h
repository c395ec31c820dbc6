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

#include "platform/core/String.h"
#include "platform/core/Types.h"
#include "uitools/DoubleRect.h"

#include "uitools/DoubleLine.h"
#include "uitools/DoublePoint.h"

class CWnd;
class CView;
class CObList;
class CDataContainer;
class CEntity;
class CProgressDialog;

// What the view's AddTransformedCopies takes besides the list.
struct TransformedCopyArgs {
    CDoublePoint offset;
    CDoublePoint origin;
    double scale = 1.0;
    double angle = 0.0;          // radians
    CDoubleLine axis;
    int mirror = 0;
    int duplicate = 1;
    int commit = 1;
    int noDraw = 0;
    CEntity* onlyEntity = nullptr;   // only this one is transformed
    int countupStep = 0;             // texts count up by it when nonzero
};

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
    // Up and Down step field n by one between the bounds and hand each value
    // to the running command; ResetFields ends it.
    virtual void SetFieldStepping(CWnd* bar, int n, int minimum, int maximum);
    // The value the bar parsed from field n (0 when it has none).
    virtual double GetFieldValue(CWnd* bar, int n);
    // The scale the bar worked out from its two scale texts ("1/10" read as
    // a ratio) when the user confirmed them; 0 when it has none.
    virtual double GetConfirmedScale(CWnd* bar);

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

    // ---- the select command's edit modes ----
    // The view's AddTransformedCopies: each listed entity (symbols first)
    // duplicated when asked, transformed (offset, then turned and scaled
    // about the origin, mirrored in the axis) and added to the page, the
    // commit on the last one; answers the page-list position of the first
    // added entity, null when nothing was added. The default does the same
    // through the entity library and view message 32840.
    virtual POSITION AddTransformedCopies(CView* view, CDataContainer* page, CObList* list,
                                          const TransformedCopyArgs& args);
    // The page entity the last call transformed as its only entity.
    virtual CEntity* LastTransformedEntity(CView* view);
    // Entities that draw behind others move to the head of the page's list
    // from pos on (the document's work). The default leaves the order.
    virtual void MoveBackEntitiesToHead(CView* view, CDataContainer* page, POSITION pos);
    // The Auto Count-up dialog, modal; IDOK to go on. The default has no
    // dialog and answers IDCANCEL, so nothing changes.
    virtual int RunAutoCountupDialog(CView* view);
    // The progress window of a long collection owned by the view: begun
    // with its text and range, stepped (nonzero when the user cancelled),
    // ended. The default uses the program's progress dialog.
    virtual void BeginProgress(CView* view, const wchar_t* text, int count);
    // The text of field n of the numeric-input bar (empty when none).
    virtual CString GetFieldText(CWnd* bar, int n);
    // A refused typed value; the default is the system's beep.
    virtual void Beep(UINT type);
    virtual int StepProgress();
    virtual void EndProgress();

    // ---- the moved selection's outline ----
    // The world bounding rectangle of the listed entities as the view
    // measures them (a library symbol by its definition's extent). The
    // default unions the entities' own areas.
    virtual CDoubleRect GetEntitiesExtent(CView* view, CObList* list);

    // ---- the paste command ----
    // The view's paste buffer (the entities a paste places, owned by the view
    // side) and its origin, the base point of the buffered entities. The
    // default has no buffer: null, and the origin is left alone.
    virtual CObList* GetPasteBuffer(CView* view, CDoublePoint* origin);
    // The view's Create-Table follow-up ends with the paste. The default has
    // none.
    virtual void ClearCreateTableFollowUp(CView* view);

    // ---- the select command's cancel ----
    // When the view opened a symbol of the selection in a window of its own
    // (Edit Symbol), those windows close and the view forgets the symbol.
    // The default has no such windows.
    virtual void CloseEditedSymbolWindows(CView* view, CObList* selection);

protected:
    CEntity* m_pLastTransformed = nullptr;
    CProgressDialog* m_pProgress = nullptr;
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
