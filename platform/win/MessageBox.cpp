// Message boxes: the scripted user first, a real box with a display, and
// without one the text to standard error and the box's default button, so
// an unattended program never hangs.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "platform/core/CodePage.h"
#include "platform/core/ResourceTable.h"
#include "platform/win/ScriptedUserHook.h"
#include "platform/win/WinImpl.h"

#include <cstdio>
#include <vector>

namespace {

// Null means no scripted user. The pointer is not owned: nothing here deletes the hook, so it must
// outlive its installation.
CScriptedUserHook* g_hook = nullptr;

// The order matters, since DefaultButton uses the MB_DEFBUTTON number as an index into this list.
std::vector<int> Buttons(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    case MB_CANCELTRYCONTINUE: return {IDCANCEL, 10, 11};
    default: return {IDOK};
    }
}

int DefaultButton(UINT type)
{
    const std::vector<int> b = Buttons(type);
    // MB_DEFBUTTON2 is 0x100, which shifts down to index 1: with MB_YESNO that is IDNO. With MB_OK
    // the index is past the end, so the first button, IDOK, is used.
    const size_t i = (type & MB_DEFMASK) >> 8;
    return b[i < b.size() ? i : 0];
}

CString AppTitle()
{
    const std::wstring name = KvModuleName(AfxGetInstanceHandle());
    return CString(name.empty() ? std::wstring(L"KorvaneG") : name);
}

}  // namespace

CScriptedUserHook* CScriptedUserHook::Current() { return g_hook; }
// Returns the previous hook so that the caller can put it back afterwards; null uninstalls.
CScriptedUserHook* CScriptedUserHook::Install(CScriptedUserHook* hook)
{
    CScriptedUserHook* old = g_hook;
    g_hook = hook;
    return old;
}

int MessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type)
{
    const CString t = text != nullptr ? text : L"";
    const CString c = caption != nullptr ? CString(caption) : AppTitle();
    // Tested before the display, so an installed hook keeps the real box from opening even on a
    // desktop. A hook that declines gets the default button.
    if (g_hook != nullptr) {
        int answer = 0;
        if (g_hook->AnswerMessageBox(owner, t, c, type, answer))
            return answer;
        return DefaultButton(type);
    }
    if (!KvHasDisplay()) {
        const std::string line = WideToUtf8(c.GetString()) + ": " + WideToUtf8(t.GetString()) + "\n";
        std::fputs(line.c_str(), stderr);
        return DefaultButton(type);
    }
    // The box is parented to the top-level window, so an owner that is a child control still
    // blocks its whole window.
    kvwin::WndData* od = kvwin::Data(owner != nullptr ? GetAncestor(owner, GA_ROOT) : nullptr);
    QMessageBox box(od != nullptr ? od->widget.data() : nullptr);
    box.setWindowTitle(kvwin::ToQ(c.GetString()));
    box.setText(kvwin::ToQ(t.GetString()));
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONASTERISK: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    // The box reports the clicked button as a pointer; this map leads back to the ID.
    std::map<QAbstractButton*, int> ids;
    const int def = DefaultButton(type);
    for (int id : Buttons(type)) {
        // Needs an entry for every ID that Buttons can return, because at() throws on a missing
        // key.
        static const std::map<int, QMessageBox::StandardButton> kStd = {
            {IDOK, QMessageBox::Ok}, {IDCANCEL, QMessageBox::Cancel}, {IDABORT, QMessageBox::Abort},
            {IDRETRY, QMessageBox::Retry}, {IDIGNORE, QMessageBox::Ignore}, {IDYES, QMessageBox::Yes},
            {IDNO, QMessageBox::No}, {10, QMessageBox::Retry}, {11, QMessageBox::Ignore}};
        QAbstractButton* b = box.addButton(kStd.at(id));
        ids[b] = id;
        if (id == def)
            box.setDefaultButton(static_cast<QPushButton*>(b));
        // Escape answers Cancel, or the only button of a one-button box; for other types no escape
        // button is named here.
        if (id == IDCANCEL || (Buttons(type).size() == 1))
            box.setEscapeButton(b);
    }
    box.exec();
    auto it = ids.find(box.clickedButton());
    // The lookup misses when the box closed without a known button; a one-button box then still
    // answers IDOK.
    return it != ids.end() ? it->second : (Buttons(type).size() == 1 ? IDOK : IDCANCEL);
}

int AfxMessageBox(LPCTSTR text, UINT type, UINT)
{
    // The null caption below makes MessageBox use the application title.
    HWND owner = GetActiveWindow();
    return MessageBox(owner, text, nullptr, type);
}

int AfxMessageBox(UINT id, UINT type, UINT)
{
    CString text;
    // A missing string shows its number instead, so ID 1234 gives the text 1234 rather than an
    // empty box.
    if (!text.LoadString(id))
        text.Format(L"%u", id);
    return AfxMessageBox(text, type);
}
