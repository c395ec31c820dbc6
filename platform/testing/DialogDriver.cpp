/*
 * Operates a dialog as a user would and reads back what it shows. Most calls take a control ID,
 * which Control() resolves anew by walking the window tree, and then either act through the KvUser
 * functions or query the window by message. Page calls work only when the dialog is a
 * CPropertySheet. The Shown functions take a window handle instead and look at the Qt widget
 * behind it. The window handle is taken once, at construction, so the dialog's window must exist
 * by then.
 */
#include "platform/testing/DialogDriver.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QLabel>
#include <QImage>
#include <QPixmap>

#include "platform/win/WinImpl.h"

#include "platform/win/PropertySheet.h"
#include "platform/win/UserInput.h"
#include "platform/win/WinApi.h"
#include "platform/win/Wnd.h"

namespace {

// Appends all descendants depth first, each window ahead of its own children, so controls nested
// in pages or groups are found too.
void Walk(HWND parent, std::vector<HWND>& out)
{
    for (HWND c = GetWindow(parent, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
        out.push_back(c);
        Walk(c, out);
    }
}

}  // namespace

// A null dialog gives a null handle, which the IsWindow checks in Control() and IsOpen() turn into
// "not found" and "not open".
CDialogDriver::CDialogDriver(CWnd* dialog) : m_dialog(dialog), m_hwnd(dialog != nullptr ? dialog->m_hWnd : nullptr) {}

// An ID may occur more than once in the tree, for instance on several pages of a sheet. The first
// visible match wins; if all matches are hidden, the first of those is returned, so that hidden
// controls can still be queried.
HWND CDialogDriver::Control(int id) const
{
    if (!IsWindow(m_hwnd))
        return nullptr;
    std::vector<HWND> all;
    Walk(m_hwnd, all);
    HWND hidden = nullptr;
    for (HWND h : all) {
        if (GetDlgCtrlID(h) != id)
            continue;
        if (IsWindowVisible(h))
            return h;
        if (hidden == nullptr)
            hidden = h;
    }
    return hidden;
}

// The handle is tested before m_dialog is used, which also covers a null dialog. A dialog still in
// its modal loop counts as open even while its window is hidden.
bool CDialogDriver::IsOpen() const
{
    if (!IsWindow(m_hwnd))
        return false;
    return m_dialog->ContinueModal() || IsWindowVisible(m_hwnd);
}

bool CDialogDriver::SetText(int id, LPCTSTR text) { return KvUserSetText(Control(id), text) != FALSE; }
CString CDialogDriver::Text(int id) const { return KvGetWindowText(Control(id)); }
bool CDialogDriver::Check(int id, int state) { return KvUserSetCheck(Control(id), state) != FALSE; }
int CDialogDriver::CheckState(int id) const { return static_cast<int>(SendMessage(Control(id), BM_GETCHECK, 0, 0)); }
bool CDialogDriver::Select(int id, int index) { return KvUserSelect(Control(id), index) != FALSE; }

// Compares without regard to case and picks the first match, so of two equal items the later one
// can be reached only by index.
bool CDialogDriver::Select(int id, LPCTSTR itemText)
{
    const std::vector<CString> items = Items(id);
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].CompareNoCase(itemText) == 0)
            return Select(id, static_cast<int>(i));
    return false;
}

// List boxes and combo boxes use different messages, so the class name decides; anything that is
// not a ListBox is asked as a combo box. With nothing selected both kinds answer -1.
int CDialogDriver::Selection(int id) const
{
    HWND h = Control(id);
    wchar_t cls[32];
    GetClassName(h, cls, 32);
    return static_cast<int>(SendMessage(h, CString(cls).CompareNoCase(L"ListBox") == 0 ? LB_GETCURSEL : CB_GETCURSEL, 0, 0));
}

std::vector<CString> CDialogDriver::Items(int id) const
{
    std::vector<CString> out;
    HWND h = Control(id);
    wchar_t cls[32];
    GetClassName(h, cls, 32);
    const bool list = CString(cls).CompareNoCase(L"ListBox") == 0;
    const int n = static_cast<int>(SendMessage(h, list ? LB_GETCOUNT : CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        const int len = static_cast<int>(SendMessage(h, list ? LB_GETTEXTLEN : CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0));
        // One unit more than the reported length leaves room for the terminator the control
        // writes: a five-letter item needs six. An error length of -1 counts as 0 and yields an
        // empty item, keeping the indices in step with the control.
        std::wstring buf(static_cast<size_t>(std::max(len, 0)) + 1, L'\0');
        SendMessage(h, list ? LB_GETTEXT : CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf.data()));
        buf.resize(static_cast<size_t>(std::max(len, 0)));
        out.emplace_back(buf);
    }
    return out;
}

// A missing or disabled control refuses the click, as it would a user's.
bool CDialogDriver::Click(int id)
{
    HWND h = Control(id);
    if (h == nullptr || !IsWindowEnabled(h))
        return false;
    return KvUserClick(h) != FALSE;
}

bool CDialogDriver::Key(UINT vk)
{
    HWND target = GetFocus();
    // IsChild is false for the dialog itself, hence the separate comparison. When the focus is
    // elsewhere or nowhere, the key goes to the dialog window.
    if (target == nullptr || (target != m_hwnd && !IsChild(m_hwnd, target)))
        target = m_hwnd;
    return KvUserKey(target, vk) != FALSE;
}

int CDialogDriver::FocusId() const
{
    HWND f = GetFocus();
    // 0 stands for focus outside the dialog, and also for focus on the dialog window itself.
    return f != nullptr && IsChild(m_hwnd, f) ? GetDlgCtrlID(f) : 0;
}

bool CDialogDriver::IsEnabled(int id) const { return IsWindowEnabled(Control(id)) != FALSE; }
bool CDialogDriver::IsVisible(int id) const { return IsWindowVisible(Control(id)) != FALSE; }

CString CDialogDriver::ClassName(int id) const
{
    wchar_t cls[256];
    return GetClassName(Control(id), cls, 256) > 0 ? CString(cls) : CString();
}

// Lists IDs in tree order, hidden controls and repeated IDs included. Containers marked
// WS_EX_CONTROLPARENT are left out, but Walk has already gone into them, so their children are
// listed.
std::vector<int> CDialogDriver::ControlIds() const
{
    std::vector<HWND> all;
    Walk(m_hwnd, all);
    std::vector<int> ids;
    for (HWND h : all)
        if ((GetWindowLongPtr(h, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) == 0)
            ids.push_back(GetDlgCtrlID(h));
    return ids;
}

CString CDialogDriver::Caption() const { return KvGetWindowText(m_hwnd); }

bool CDialogDriver::SelectPage(int index)
{
    auto* sheet = dynamic_cast<CPropertySheet*>(m_dialog);
    // The index is read back, so success means the sheet really stands on the requested page.
    return sheet != nullptr && sheet->SetActivePage(index) != FALSE && sheet->GetActiveIndex() == index;
}

int CDialogDriver::ActivePage() const
{
    auto* sheet = dynamic_cast<CPropertySheet*>(m_dialog);
    return sheet != nullptr ? sheet->GetActiveIndex() : -1;
}

// Takes the text from the widget rather than from the window text that Text() reads. Only labels
// and buttons are covered; other widgets give an empty string.
CString CDialogDriver::ShownText(HWND control)
{
    kvwin::WndData* d = kvwin::Data(control);
    if (d == nullptr || d->widget == nullptr)
        return {};
    QString shown;
    if (auto* l = qobject_cast<QLabel*>(d->widget.data()))
        shown = l->text();
    else if (auto* b = qobject_cast<QAbstractButton*>(d->widget.data()))
        shown = b->text();
    const std::wstring w = shown.toStdWString();
    return CString(w.c_str());
}

SIZE CDialogDriver::ShownPicture(HWND control)
{
    kvwin::WndData* d = kvwin::Data(control);
    auto* l = d != nullptr ? qobject_cast<QLabel*>(d->widget.data()) : nullptr;
    if (l == nullptr)
        return SIZE{0, 0};
    const QPixmap p = l->pixmap();
    return p.isNull() ? SIZE{0, 0} : SIZE{p.width(), p.height()};
}

// fx and fy are fractions of the picture's size, from 0 up to but not including 1: on a picture 32
// wide, 0.5 reads column 16, while 1.0 would fall just past the last column. The 0 returned
// without a picture is the same value as black.
COLORREF CDialogDriver::ShownPicturePixel(HWND control, double fx, double fy)
{
    kvwin::WndData* d = kvwin::Data(control);
    auto* l = d != nullptr ? qobject_cast<QLabel*>(d->widget.data()) : nullptr;
    if (l == nullptr || l->pixmap().isNull())
        return 0;
    const QImage image = l->pixmap().toImage();
    const QColor c = image.pixelColor(static_cast<int>(fx * image.width()), static_cast<int>(fy * image.height()));
    return RGB(c.red(), c.green(), c.blue());
}

COLORREF CDialogDriver::ShownBackground(HWND control)
{
    kvwin::WndData* d = kvwin::Data(control);
    if (d == nullptr || d->widget == nullptr)
        return 0;
    QWidget* w = d->widget;
    // A scroll area paints its content on its viewport, so the visible background is that
    // widget's. The colour comes from the palette, not from painted pixels.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w))
        w = area->viewport();
    const QColor c = w->palette().color(w->backgroundRole());
    return RGB(c.red(), c.green(), c.blue());
}
