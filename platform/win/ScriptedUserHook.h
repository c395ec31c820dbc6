#pragma once
// The seam through which a scripted user (platform/testing) answers what a
// real user would: message boxes, modal dialogs, file dialogs and popup
// menus. The layer asks the installed hook first; without one it shows the
// real thing (or, with no display, takes the unattended default).

#include "platform/core/String.h"
#include "platform/win/WinStructs.h"

#include <vector>

class CWnd;

// How a scripted user picks from a popup menu: a command, or positions
// (into each submenu in turn). A command of 0 dismisses the menu.
struct KvPopupMenuAnswer {
    bool byPosition = false;
    UINT command = 0;
    std::vector<int> path;
};

// Where a scripted user lets go of a drag: a window and a client point, with
// the keys held (MK_...). A null window cancels the drag.
struct KvDragDropAnswer {
    HWND target = nullptr;
    POINT client{0, 0};
    DWORD keyState = MK_LBUTTON;
};

// What the user chooses in a print dialog: a printer (empty: the default),
// or a PDF file typed in ("Print to File"); a page range (0: all pages);
// the number of copies (0: as the printer has it).
struct KvPrintDialogAnswer {
    bool cancel = false;
    CString printer;
    CString file;
    int fromPage = 0;
    int toPage = 0;
    int copies = 0;
};

class CScriptedUserHook {
public:
    virtual ~CScriptedUserHook() = default;

    // TRUE with the answer when the script answers this message box. The
    // hook records the box either way.
    virtual bool AnswerMessageBox(HWND owner, const CString& text, const CString& caption, UINT type, int& answer) = 0;
    // TRUE when a script waits for the modal dialog with this template
    // number (sheets: their caption's string number, else 0).
    virtual bool HasDialogScript(UINT templateId) = 0;
    // Runs the script on the created dialog; it ends the dialog by pressing
    // a button, or the layer cancels it afterwards.
    virtual void RunDialogScript(CWnd* dialog, UINT templateId) = 0;
    // Called when a modal dialog had no script: the dialog is not shown.
    virtual void UnscriptedDialog(UINT templateId) = 0;
    // The next answer for a file dialog: FALSE when none is queued; cancel
    // TRUE answers Cancel, otherwise paths holds the chosen paths.
    virtual bool NextFileDialogAnswer(bool& cancel, std::vector<CString>& paths) = 0;
    // A file dialog is about to ask: what the user sees of it, its title
    // and the caption of its OK button (empty: the toolkit's own).
    virtual void FileDialogShown(const CString& title, const CString& okLabel) {}
    // A file dialog with a panel of the program's took that answer and its
    // panel heard of the selection: what the user does in the panel now
    // (host is the panel's host window). A path the panel accepts then
    // ends the dialog in the answer's place.
    virtual void RunFileDialogPanelScript(HWND host) {}
    // The next choice for a popup menu (0: dismissed); FALSE when none queued.
    virtual bool NextPopupMenuChoice(UINT& command) = 0;
    // A popup menu is about to be tracked for this owner, its items greyed
    // or checked by the owner's update handlers: the hook may look at it.
    virtual void PopupMenuShown(HMENU menu, HWND owner) {}
    // The next answer for a popup menu, by command or by position; FALSE
    // when none is queued.
    virtual bool NextPopupMenuAnswer(KvPopupMenuAnswer& answer)
    {
        answer = KvPopupMenuAnswer();
        return NextPopupMenuChoice(answer.command);
    }
    // The next answer for a colour dialog: FALSE when none is queued.
    virtual bool NextColorDialogAnswer(bool& cancel, COLORREF& color) { return false; }
    // The next answer for a print dialog: the printer chosen (empty: the
    // default one); FALSE when none is queued.
    virtual bool NextPrintDialogAnswer(bool& cancel, CString& printer) { return false; }
    // The same with all the dialog offers: file, range, copies.
    virtual bool NextPrintDialogChoice(KvPrintDialogAnswer& answer)
    {
        answer = KvPrintDialogAnswer();
        return NextPrintDialogAnswer(answer.cancel, answer.printer);
    }
    // Where the next drag from this program ends; FALSE when none is queued.
    virtual bool NextDragDropAnswer(KvDragDropAnswer& answer) { return false; }

    static CScriptedUserHook* Current();
    // Installs a hook (null removes it); returns the previous one.
    static CScriptedUserHook* Install(CScriptedUserHook* hook);
};
