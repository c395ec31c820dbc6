// Message boxes: the scripted user first, a real box when someone is there
// to answer, and otherwise the text to standard error and the box's default
// button, so an unattended program never hangs.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include "platform/core/CodePage.h"
#include "platform/core/Exceptions.h"
#include "platform/core/ResourceTable.h"
#include "platform/win/ScriptedUserHook.h"
#include "platform/win/WinImpl.h"
#include "resources/ids/platform.h"

#include <cstdio>
#include <map>
#include <vector>

namespace {

CScriptedUserHook* g_hook = nullptr;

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
    const size_t i = (type & MB_DEFMASK) >> 8;
    return b[i < b.size() ? i : 0];
}

CString ButtonText(int id)
{
    // Never destroyed: a message box may come from a destructor at exit.
    static const auto& kText = *new std::map<int, UINT>{
        {IDOK, IDS_KV_MB_OK},       {IDCANCEL, IDS_KV_MB_CANCEL}, {IDABORT, IDS_KV_MB_ABORT},
        {IDRETRY, IDS_KV_MB_RETRY}, {IDIGNORE, IDS_KV_MB_IGNORE}, {IDYES, IDS_KV_MB_YES},
        {IDNO, IDS_KV_MB_NO},       {10, IDS_KV_MB_TRYAGAIN},     {11, IDS_KV_MB_CONTINUE}};
    CString text;
    auto it = kText.find(id);
    if (it == kText.end() || !text.LoadString(it->second))
        text.Format(L"%d", id);
    return text;
}

// The box's icon drawn here: the desktop's icon theme is often missing (a
// bare X server shows none at all).
QPixmap BoxIcon(UINT icon)
{
    if (icon != MB_ICONHAND && icon != MB_ICONQUESTION && icon != MB_ICONEXCLAMATION && icon != MB_ICONASTERISK)
        return {};
    const int size = 32;
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QString mark;
    if (icon == MB_ICONEXCLAMATION) {
        p.setBrush(QColor(250, 200, 30));
        const QPointF tri[3] = {{size / 2.0, 1}, {size - 1.0, size - 3.0}, {1, size - 3.0}};
        p.drawPolygon(tri, 3);
        p.setPen(Qt::black);
        mark = QStringLiteral("!");
    } else {
        p.setBrush(icon == MB_ICONHAND ? QColor(215, 40, 40) : QColor(40, 100, 210));
        p.drawEllipse(QRectF(1, 1, size - 2, size - 2));
        p.setPen(Qt::white);
        mark = icon == MB_ICONHAND ? QString(QChar(0x00d7)) : icon == MB_ICONQUESTION ? QStringLiteral("?")
                                                                                          : QStringLiteral("i");
    }
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(icon == MB_ICONHAND ? 26 : 20);
    p.setFont(f);
    p.drawText(QRect(0, icon == MB_ICONEXCLAMATION ? 4 : 0, size, size), Qt::AlignCenter, mark);
    return pm;
}

CString AppTitle()
{
    const std::wstring name = KvModuleName(AfxGetInstanceHandle());
    return CString(name.empty() ? std::wstring(L"KorvaneG") : name);
}

}  // namespace

CScriptedUserHook* CScriptedUserHook::Current() { return g_hook; }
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
    if (g_hook != nullptr) {
        int answer = 0;
        if (g_hook->AnswerMessageBox(owner, t, c, type, answer))
            return answer;
        return DefaultButton(type);
    }
    if (KvIsUnattended()) {
        const std::string line = WideToUtf8(c.GetString()) + ": " + WideToUtf8(t.GetString()) + "\n";
        std::fputs(line.c_str(), stderr);
        return DefaultButton(type);
    }
    kvwin::WndData* od = kvwin::Data(owner != nullptr ? GetAncestor(owner, GA_ROOT) : nullptr);
    QMessageBox box(od != nullptr ? od->widget.data() : nullptr);
    box.setWindowTitle(kvwin::ToQ(c.GetString()));
    box.setText(kvwin::ToQ(t.GetString()));
    const QPixmap icon = BoxIcon(type & MB_ICONMASK);
    if (!icon.isNull())
        box.setIconPixmap(icon);
    std::map<QAbstractButton*, int> ids;
    const int def = DefaultButton(type);
    const std::vector<int> buttons = Buttons(type);
    for (int id : buttons) {
        // One role for all, so the row keeps the system's order (Abort,
        // Retry, Ignore) instead of the toolkit's per-desktop sorting.
        auto* b = new QPushButton(kvwin::ToQ(ButtonText(id).GetString()));
        box.addButton(b, QMessageBox::ActionRole);
        ids[b] = id;
        if (id == def)
            box.setDefaultButton(b);
        if (id == IDCANCEL || buttons.size() == 1)
            box.setEscapeButton(b);
    }
    box.exec();
    auto it = ids.find(box.clickedButton());
    return it != ids.end() ? it->second : (buttons.size() == 1 ? IDOK : IDCANCEL);
}

int AfxMessageBox(LPCTSTR text, UINT type, UINT)
{
    HWND owner = GetActiveWindow();
    return MessageBox(owner, text, nullptr, type);
}

int AfxMessageBox(UINT id, UINT type, UINT)
{
    CString text;
    if (!text.LoadString(id))
        text.Format(L"%u", id);
    return AfxMessageBox(text, type);
}

namespace {

// An exception's report is a message box, as the class library shows it:
// without this the text went to standard error and the user never learnt
// why a file could not be read or written.
int ReportExceptionInMessageBox(const wchar_t* text, UINT type, UINT)
{
    return AfxMessageBox(text, type != 0 ? type : MB_OK | MB_ICONEXCLAMATION);
}

const bool g_exceptionReportShown = (AfxSetExceptionReportHook(&ReportExceptionInMessageBox), true);

}  // namespace
