#pragma once
// What the drawing view asks of the application and its main frame that
// no message carries: where the next view's frame goes, the world window
// and jump target a new view opens on, the system's version class, and the
// frame's symbol bar, project tree, command bars and reference windows.
// The program installs its answers at start-up; the defaults answer as a
// program without those parts would (nothing pending, nothing to show).

#include "common/HookInterface.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"
#include "uitools/DoublePoint.h"
#include "uitools/DoubleRect.h"

class CComboBoxAc;
class CDataContainer;
class CLentraxDoc;
class CView;

// The header fields of a symbol or sign-symbol page as its property dialog
// edits them: number, kind byte, name (a sign symbol's code) and, for a
// sign symbol, its registration text.
struct KvSymbolPageFields {
    BOOL newPage = FALSE;
    int number = 0;
    BYTE kind = 0;
    CString name;
    CString text;
    CString documentPath;
};

class CViewHost : public CHookInterface {
public:
    // ---- the application ----
    // The frame rectangle and show command kept for the next view; FALSE
    // when none is kept.
    virtual BOOL GetNextViewPlacement(RECT&, int&) { return FALSE; }
    // The world rectangle the next view opens on (empty: none), and the
    // call that empties it once a view has used it.
    virtual CDoubleRect GetPendingWindowRect() { return CDoubleRect(); }
    virtual void ClearPendingWindowRect() {}
    // The jump target's kind (0: none) and world point; the view clears the
    // kind once it has shown it.
    virtual int GetJumpTarget(CDoublePoint&) { return 0; }
    virtual void ClearJumpTarget() {}
    // 0 for systems before the newer scroll arithmetic, else their class.
    virtual int GetWindowsVersionClass() { return 0; }
    // Screen size in pixels (the background bitmap is twice as wide).
    virtual void GetScreenSize(int& cx, int& cy);
    // TRUE while the application itself activates the view it opened at a
    // page (the project tree then keeps its selection).
    virtual BOOL IsOpeningAtPage() { return FALSE; }
    // A symbol being made from a selection: the prepared entity list (taken
    // over by the page), base point and figure go to a new symbol page.
    // FALSE when no symbol is being made that way.
    virtual BOOL TakePreparedSymbol(CDataContainer&) { return FALSE; }

    // ---- the main frame ----
    // The symbol bar shows that library; TRUE when it was a change.
    virtual BOOL SetSymbolBarFile(const CString&) { return FALSE; }
    // Whether the pair (active drawing has a PLC type, active page of kind 1)
    // differs from the one the frame's bars were last made for.
    virtual BOOL IsPlcBarStateChanged(BOOL, BOOL) { return FALSE; }
    // The symbol and format command bars for a document kind.
    virtual void ShowCommandBars(int) {}
    // The project tree: adds a drawing missing from it; selects a page.
    virtual void AddDrawingToProjectTree(const CString&) {}
    virtual void SelectProjectTreePage(const CString&, int) {}
    // Closes the reference windows bound to a drawing other than this one.
    virtual void CloseForeignReferenceWindows(const CString&) {}
    // The place of the line selected in the frame's reference list, else in
    // its Search and Reference window, when that window shows doc: page,
    // world point and mark kind. FALSE when neither window is open or has
    // such a line.
    virtual BOOL GetSelectedReferencePlace(CLentraxDoc&, int& /*page*/, CDoublePoint&, int& /*symbolNumber*/)
    {
        return FALSE;
    }
    // Hides the numeric-input bar and clears its fields.
    virtual void HideNumericInput() {}
    // The detection buttons redrawn from the program-wide switches.
    virtual void UpdateDetectButtons(int, int) {}
    // Whether the frame shows the program in full screen.
    virtual BOOL IsFullScreen() { return FALSE; }
    // The world rectangle the next new window opens on, and whether that
    // window stays on top.
    virtual void SetPendingWindow(const CDoubleRect&, BOOL) {}

    // ---- the symbols' dialogs ----
    // The symbol property dialog (sign: the sign-symbol registration
    // dialog) on the fields; TRUE after OK. Without the dialogs nothing can
    // be confirmed: FALSE, as a Cancel.
    virtual BOOL EditSymbolPageFields(KvSymbolPageFields&, BOOL /*sign*/) { return FALSE; }

    // ---- circuits ----
    // The caution before the circuit below a line moves to a new page;
    // TRUE for OK, with dontShowAgain as the user left it. Without the
    // dialog: FALSE, nothing moves.
    virtual BOOL ConfirmLineMoveToNewPage(BOOL& /*dontShowAgain*/) { return FALSE; }
    // Moves the circuit below line n of a drawing's page to a new next
    // page; FALSE when nothing was moved.
    virtual BOOL MoveLinesToNewPage(CLentraxDoc&, int /*page*/, int /*line*/) { return FALSE; }

    // ---- page changes ----
    // Whether the view may leave the page (the save question of a modified
    // page shown in that view alone). The default asks nothing and so gives
    // nothing up: TRUE unless the page is modified and shown only there.
    virtual BOOL QueryLeavePage(CLentraxDoc& doc, int page);
    // ---- zoom at a point, command-group pop-ups, the text input box ----
    // The views that follow the active one's zoom take it over.
    virtual void SyncViewZoom() {}
    // The views that follow a scroll (scroll bars, panning) move their centre
    // onto the given view's.
    virtual void SyncViewScroll(CView*) {}
    // Screen rectangle of the tool-bar button of a drawing-command group
    // (popup index 1-12) and of a button of the electric-circuit bar; FALSE
    // when the frame has no such button.
    virtual BOOL GetCommandBarButtonRect(int /*index*/, RECT&) { return FALSE; }
    virtual BOOL GetCircuitBarButtonRect(int /*button*/, RECT&) { return FALSE; }
    // The frame's hidden box for in-place text input; null without one.
    virtual CComboBoxAc* GetTextInputBox() { return nullptr; }
};

// The host in force (never null). The caller keeps ownership; nullptr
// restores the default.
CViewHost& ViewHost();
void SetViewHost(CViewHost* host);

// The main frame the views report to: the application's main window as the
// program registered it, else the class library's main window; null in a
// program without one.
HWND KvViewFrameWindow();
// SendMessage to that frame; 0 without one.
LRESULT KvSendToViewFrame(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
// A command posted to it.
void KvPostViewFrameCommand(UINT commandId);

// What both programs' main frames answer the views alike:
// message 32988: 1 when the foreground window is the frame or a window whose
// parent it is, else 0;
LRESULT KvFrameInFrontAnswer(HWND frame);
// commands 33671 and 33672: the same command to every view of the document
// and page the placing text command noted (TheDrawingToolState), so each
// marks or clears the text position.
void KvRelayTextPositionCommand(UINT id);
