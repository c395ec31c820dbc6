/*
 * Keeps one queue of prepared answers for each kind of interaction and serves them when the
 * platform layer asks through the hook. The test fills the queues before running the command; each
 * request takes the front entry, and a false return means nothing was queued. Message boxes,
 * menus, file dialogs and dialog numbers are also recorded for later assertions. Scripts run
 * inside the request itself, so they may open further dialogs or queue more answers.
 */
#include "platform/testing/ScriptedUser.h"

#include "platform/win/Menu.h"
#include "platform/win/WinApi.h"
#include "platform/win/Wnd.h"

CScriptedUser::CScriptedUser()
{
    AfxWinInit();
    // Install returns the hook it replaces, and the destructor puts that one back. Nested users
    // must therefore end in the reverse order of their creation.
    m_previous = CScriptedUserHook::Install(this);
}

CScriptedUser::~CScriptedUser() { CScriptedUserHook::Install(m_previous); }

void CScriptedUser::QueueMessageBoxAnswer(int answer) { m_answers.push_back(answer); }

CString CScriptedUser::LastMessageBoxText() const { return m_boxes.empty() ? CString() : m_boxes.back().text; }

void CScriptedUser::OnDialog(UINT templateId, DialogScript script) { m_scripts[templateId].push_back(std::move(script)); }

void CScriptedUser::AnswerDialog(UINT templateId, int buttonId)
{
    // The button number is captured by value because the script runs long after this call has
    // returned.
    OnDialog(templateId, [buttonId](CDialogDriver& d) { d.Click(buttonId); });
}

void CScriptedUser::QueueFileDialogAnswer(const CString& path) { m_files.push_back(FileAnswer{false, {path}}); }
void CScriptedUser::QueueFileDialogAnswer(const std::vector<CString>& paths) { m_files.push_back(FileAnswer{false, paths}); }
void CScriptedUser::QueueFileDialogCancel() { m_files.push_back(FileAnswer{true, {}}); }
void CScriptedUser::QueueFileDialogAnswer(const CString& path, std::function<void(HWND)> panelScript)
{
    m_files.push_back(FileAnswer{false, {path}, std::move(panelScript)});
}
void CScriptedUser::QueuePopupMenuChoice(UINT command)
{
    KvPopupMenuAnswer answer;
    answer.command = command;
    m_menus.push_back(answer);
}

void CScriptedUser::QueuePopupMenuPosition(std::vector<int> path)
{
    KvPopupMenuAnswer answer;
    answer.byPosition = true;
    answer.path = std::move(path);
    m_menus.push_back(answer);
}
void CScriptedUser::QueueColorDialogAnswer(COLORREF color) { m_colors.emplace_back(false, color); }
// The 0 only fills the pair; the cancel flag decides.
void CScriptedUser::QueueColorDialogCancel() { m_colors.emplace_back(true, 0); }
void CScriptedUser::QueuePrintDialogAnswer(const CString& printer)
{
    KvPrintDialogAnswer a;
    a.printer = printer;
    m_printers.push_back(a);
}
void CScriptedUser::QueuePrintDialogCancel()
{
    KvPrintDialogAnswer a;
    a.cancel = true;
    m_printers.push_back(a);
}
void CScriptedUser::QueuePrintDialogChoice(const KvPrintDialogAnswer& answer) { m_printers.push_back(answer); }
void CScriptedUser::QueueDragDrop(HWND target, POINT client, DWORD keyState)
{
    m_drags.push_back(KvDragDropAnswer{target, client, keyState});
}
void CScriptedUser::QueueDragCancel() { m_drags.push_back(KvDragDropAnswer{}); }

void CScriptedUser::Pump() { KvPumpPendingMessages(); }

bool CScriptedUser::AnswerMessageBox(HWND, const CString& text, const CString& caption, UINT type, int& answer)
{
    MessageBoxShown shown;
    shown.text = text;
    shown.caption = caption;
    shown.type = type;
    // Without a queued answer the box is still recorded, with scripted false and answer 0, and the
    // caller's answer is left untouched.
    if (m_answers.empty()) {
        m_boxes.push_back(shown);
        return false;
    }
    answer = m_answers.front();
    m_answers.pop_front();
    shown.answer = answer;
    shown.scripted = true;
    m_boxes.push_back(shown);
    return true;
}

bool CScriptedUser::HasDialogScript(UINT templateId)
{
    // Looked up with find, since indexing the map would add an empty queue for every number asked
    // about. A queue whose scripts have all run stays in the map, hence the second test.
    auto it = m_scripts.find(templateId);
    return it != m_scripts.end() && !it->second.empty();
}

void CScriptedUser::RunDialogScript(CWnd* dialog, UINT templateId)
{
    auto it = m_scripts.find(templateId);
    if (it == m_scripts.end() || it->second.empty())
        return;
    // The script leaves the queue before it runs, so a dialog with the same number opened from
    // within it gets the next script, not this one again. The number is recorded first too, which
    // lists an outer dialog ahead of those it opens.
    DialogScript script = std::move(it->second.front());
    it->second.pop_front();
    m_run.push_back(templateId);
    CDialogDriver driver(dialog);
    script(driver);
    // Still running modally after the script means that the script pressed nothing that ended the
    // dialog.
    if (dialog->ContinueModal())
        m_leftOpen.push_back(templateId);
}

void CScriptedUser::UnscriptedDialog(UINT templateId) { m_unscripted.push_back(templateId); }

bool CScriptedUser::NextFileDialogAnswer(bool& cancel, std::vector<CString>& paths)
{
    if (m_files.empty())
        return false;
    cancel = m_files.front().cancel;
    paths = m_files.front().paths;
    // Kept aside because the panel is scripted in a separate, later call. Every answer taken
    // overwrites it, even with an empty script, so one left unused cannot run in the next file
    // dialog.
    m_panelScript = std::move(m_files.front().panelScript);
    m_files.pop_front();
    return true;
}

void CScriptedUser::FileDialogShown(const CString& title, const CString& okLabel)
{
    m_shownFileDialogs.push_back(ShownFileDialog{title, okLabel});
}

void CScriptedUser::RunFileDialogPanelScript(HWND host)
{
    // Moved to a local and cleared before the call, so it runs once and stays intact if it opens
    // another file dialog that sets the member anew. The explicit null is needed because a
    // moved-from std::function has no specified content.
    std::function<void(HWND)> script = std::move(m_panelScript);
    m_panelScript = nullptr;
    if (script)
        script(host);
}

bool CScriptedUser::NextPopupMenuChoice(UINT& command)
{
    KvPopupMenuAnswer answer;
    if (!NextPopupMenuAnswer(answer))
        return false;
    // A choice by position cannot be expressed as a command, so it is reported as 0, a dismissal.
    // It is used up all the same.
    command = answer.byPosition ? 0 : answer.command;
    return true;
}

bool CScriptedUser::NextPopupMenuAnswer(KvPopupMenuAnswer& answer)
{
    if (m_menus.empty())
        return false;
    answer = m_menus.front();
    m_menus.pop_front();
    return true;
}

namespace {
// Lists the items depth first, each popup followed by its contents. Open, Recent (holding A and B)
// and Exit come out as Open 0, Recent 0, A 1, B 1, Exit 0, the number being the depth.
void CopyPopupItems(HMENU menu, int depth, std::vector<CScriptedUser::PopupMenuItem>& items)
{
    const int count = ::GetMenuItemCount(menu);
    // Levels 0 to 15 are copied; the bound also ends the recursion should a menu contain itself.
    for (int i = 0; i < count && depth < 16; ++i) {
        CScriptedUser::PopupMenuItem item;
        // Zeroed so that an item without text reads as empty; longer texts are cut at 255
        // characters.
        wchar_t text[256] = {};
        ::GetMenuString(menu, static_cast<UINT>(i), text, 255, MF_BYPOSITION);
        item.text = text;
        const UINT state = ::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        item.grey = (state & (MF_GRAYED | MF_DISABLED)) != 0;
        item.checked = (state & MF_CHECKED) != 0;
        item.depth = depth;
        HMENU sub = ::GetSubMenu(menu, i);
        // Popups and separators keep the id 0, which tells them from commands.
        if (sub == nullptr && (state & MF_SEPARATOR) == 0)
            item.id = ::GetMenuItemID(menu, i);
        items.push_back(item);
        if (sub != nullptr)
            CopyPopupItems(sub, depth + 1, items);
    }
}
}  // namespace

void CScriptedUser::PopupMenuShown(HMENU menu, HWND owner)
{
    ShownPopupMenu shown;
    shown.owner = owner;
    // The items are copied now, as the menu may be changed or destroyed before the test looks at
    // them.
    CopyPopupItems(menu, 0, shown.items);
    m_shownMenus.push_back(std::move(shown));
}

bool CScriptedUser::NextColorDialogAnswer(bool& cancel, COLORREF& color)
{
    if (m_colors.empty())
        return false;
    cancel = m_colors.front().first;
    color = m_colors.front().second;
    m_colors.pop_front();
    return true;
}

bool CScriptedUser::NextDragDropAnswer(KvDragDropAnswer& answer)
{
    if (m_drags.empty())
        return false;
    answer = m_drags.front();
    m_drags.pop_front();
    return true;
}

bool CScriptedUser::NextPrintDialogAnswer(bool& cancel, CString& printer)
{
    // Takes from the same queue as NextPrintDialogChoice. Only the cancel flag and the printer are
    // passed on; anything else in the queued choice is dropped with it.
    KvPrintDialogAnswer a;
    if (!NextPrintDialogChoice(a))
        return false;
    cancel = a.cancel;
    printer = a.printer;
    return true;
}

bool CScriptedUser::NextPrintDialogChoice(KvPrintDialogAnswer& answer)
{
    if (m_printers.empty())
        return false;
    answer = m_printers.front();
    m_printers.pop_front();
    return true;
}
