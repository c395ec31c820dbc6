#pragma once
// CScriptedUser: the user of headless tests. While one exists it answers
// for the person at the screen: message boxes take the queued answers (and
// their texts are kept for assertions), modal dialogs run the script queued
// for their template number, file dialogs and popup menus take queued
// answers. Anything unscripted is recorded, never waited for: a message box
// returns its default button, a dialog is not shown and DoModal answers -1.
//
//   CScriptedUser user;
//   user.OnDialog(IDD_OPTIONS, [](CDialogDriver& d) {
//       d.SetText(IDC_WIDTH, L"12");
//       d.Click(IDOK);
//   });
//   user.QueueMessageBoxAnswer(IDYES);
//   ... run the command ...
//   EXPECT_EQ(user.LastMessageBoxText(), L"...");

#include "platform/testing/DialogDriver.h"
#include "platform/win/ScriptedUserHook.h"

#include <deque>
#include <functional>
#include <map>
#include <vector>

class CScriptedUser : public CScriptedUserHook {
public:
    struct MessageBoxShown {
        CString text;
        CString caption;
        UINT type = 0;
        int answer = 0;
        bool scripted = false;  // false: no answer was queued; the default button was taken
    };
    using DialogScript = std::function<void(CDialogDriver&)>;

    // A popup menu as it was shown: each item (nested popups' items follow
    // their popup's line, one level deeper), greyed and checked as the
    // owner's update handlers left them.
    struct PopupMenuItem {
        UINT id = 0;  // 0: a separator or a popup
        CString text;
        bool grey = false;
        bool checked = false;
        int depth = 0;
    };
    struct ShownFileDialog {
        CString title;
        CString okLabel;  // empty: the toolkit's own
    };
    struct ShownPopupMenu {
        HWND owner = nullptr;
        std::vector<PopupMenuItem> items;
    };

    CScriptedUser();
    ~CScriptedUser() override;
    CScriptedUser(const CScriptedUser&) = delete;
    CScriptedUser& operator=(const CScriptedUser&) = delete;

    // ---- message boxes ----
    void QueueMessageBoxAnswer(int answer);
    const std::vector<MessageBoxShown>& MessageBoxes() const { return m_boxes; }
    CString LastMessageBoxText() const;
    size_t PendingMessageBoxAnswers() const { return m_answers.size(); }
    void ClearMessageBoxes() { m_boxes.clear(); }

    // ---- modal dialogs, by template number (property sheets: caption number) ----
    // Scripts the next modal dialog with this number; several queue in order.
    void OnDialog(UINT templateId, DialogScript script);
    // The next dialog with this number just presses a button.
    void AnswerDialog(UINT templateId, int buttonId);
    // Dialogs that ran with a script, and those that had none.
    const std::vector<UINT>& DialogsRun() const { return m_run; }
    const std::vector<UINT>& UnscriptedDialogs() const { return m_unscripted; }
    // Dialogs a script left open (the layer cancelled them).
    const std::vector<UINT>& DialogsLeftOpen() const { return m_leftOpen; }

    // ---- file dialogs and popup menus ----
    void QueueFileDialogAnswer(const CString& path);
    void QueueFileDialogAnswer(const std::vector<CString>& paths);
    void QueueFileDialogCancel();
    // The file dialogs shown so far, oldest first.
    const std::vector<ShownFileDialog>& FileDialogsShown() const { return m_shownFileDialogs; }
    // The next file dialog selects path; when it has a panel of the
    // program's, the script then acts in it (host: the panel's host).
    void QueueFileDialogAnswer(const CString& path, std::function<void(HWND host)> panelScript);
    // The next popup menu picks this command (0: dismisses it); a command
    // that is grey or not in the menu dismisses it too.
    void QueuePopupMenuChoice(UINT command);
    // The next popup menu picks the item at these positions: the first in
    // the menu, the next in the submenu it opens, and so on.
    void QueuePopupMenuPosition(std::vector<int> path);
    // The popup menus shown so far, oldest first.
    const std::vector<ShownPopupMenu>& PopupMenus() const { return m_shownMenus; }
    void ClearPopupMenus() { m_shownMenus.clear(); }
    // Colour dialogs (CColorDialog, ChooseColor).
    void QueueColorDialogAnswer(COLORREF color);
    void QueueColorDialogCancel();
    // Print and print set-up dialogs: OK with this printer (empty: the default).
    void QueuePrintDialogAnswer(const CString& printer = CString());
    void QueuePrintDialogCancel();
    // A choice with a file, a range or copies.
    void QueuePrintDialogChoice(const KvPrintDialogAnswer& answer);
    // The next drag the program starts is carried to this window and let
    // go at the client point with these keys held; the drop goes through
    // the window's drop target as a real one would.
    void QueueDragDrop(HWND target, POINT client, DWORD keyState = MK_LBUTTON);
    // The next drag is let go where nothing takes it.
    void QueueDragCancel();

    // Lets the program run what is queued (posted messages, timers due).
    static void Pump();

    // The hook.
    bool AnswerMessageBox(HWND owner, const CString& text, const CString& caption, UINT type, int& answer) override;
    bool HasDialogScript(UINT templateId) override;
    void RunDialogScript(CWnd* dialog, UINT templateId) override;
    void UnscriptedDialog(UINT templateId) override;
    bool NextFileDialogAnswer(bool& cancel, std::vector<CString>& paths) override;
    void RunFileDialogPanelScript(HWND host) override;
    void FileDialogShown(const CString& title, const CString& okLabel) override;
    bool NextPopupMenuChoice(UINT& command) override;
    bool NextPopupMenuAnswer(KvPopupMenuAnswer& answer) override;
    void PopupMenuShown(HMENU menu, HWND owner) override;
    bool NextColorDialogAnswer(bool& cancel, COLORREF& color) override;
    bool NextPrintDialogAnswer(bool& cancel, CString& printer) override;
    bool NextPrintDialogChoice(KvPrintDialogAnswer& answer) override;
    bool NextDragDropAnswer(KvDragDropAnswer& answer) override;

private:
    struct FileAnswer {
        bool cancel = false;
        std::vector<CString> paths;
        std::function<void(HWND)> panelScript;
    };
    std::function<void(HWND)> m_panelScript;  // of the answer taken last
    CScriptedUserHook* m_previous = nullptr;
    std::deque<int> m_answers;
    std::vector<MessageBoxShown> m_boxes;
    std::map<UINT, std::deque<DialogScript>> m_scripts;
    std::vector<UINT> m_run, m_unscripted, m_leftOpen;
    std::deque<FileAnswer> m_files;
    std::deque<KvPopupMenuAnswer> m_menus;
    std::vector<ShownPopupMenu> m_shownMenus;
    std::vector<ShownFileDialog> m_shownFileDialogs;
    std::deque<std::pair<bool, COLORREF>> m_colors;
    std::deque<KvPrintDialogAnswer> m_printers;
    std::deque<KvDragDropAnswer> m_drags;
};
