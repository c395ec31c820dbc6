/*
 * Lists the drives and paints their rows. Fill copies the given drives into a fixed table and adds
 * one blank item for each; DrawItem later takes the item number as an index into that table, so
 * icon and text come from there and not from the list's own strings. CurrentDrives gets its drives
 * from a replaceable source shared by the whole program, or else by probing each letter. The
 * constructor loads only the icons, so the list stays empty until Fill is called.
 */
#include "fileformats/kvfile/DriveCombo.h"

#include "platform/core/AsciiCase.h"
#include "platform/core/files/Path.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Gdi.h"

namespace {

constexpr UINT kDriveIcons = 130;
constexpr int kIconWidth = 16;
constexpr int kIconHeight = 9;

CDriveCombo::DriveSource& Source()
{
    // Built on the first call, so it is ready even if another file's static initialiser asks for
    // it.
    static CDriveCombo::DriveSource source;
    return source;
}

// The icon of a drive kind in the strip: removable, other, CD, network.
int IconOf(UINT type)
{
    switch (type) {
    case DRIVE_REMOVABLE: return 0;
    case DRIVE_REMOTE: return 3;
    case DRIVE_CDROM: return 2;
    default: return 1;
    }
}

wchar_t LowerLetter(wchar_t c)
{
    return KvAsciiLower(c);
}

}  // namespace

BEGIN_MESSAGE_MAP(CDriveCombo, CComboBox)
    ON_CONTROL_REFLECT(CBN_SELCHANGE, OnSelChange)
END_MESSAGE_MAP()

CDriveCombo::CDriveCombo()
{
    m_icons.LoadBitmap(kDriveIcons);
}

std::vector<CDriveCombo::Drive> CDriveCombo::MachineDrives()
{
    std::vector<Drive> drives;
    for (wchar_t letter = L'a'; letter <= L'z'; ++letter) {
        CString root;
        root.Format(L"%c:\\", letter);
        const UINT type = GetDriveType(root);
        if (type == DRIVE_NO_ROOT_DIR)
            continue;
        Drive d;
        d.letter = letter;
        d.type = type;
        CString local;
        local.Format(L"%c:", letter);
        wchar_t remote[257] = {};
        // Counted in characters, with room for the closing null.
        DWORD length = 257;
        // Zero means success; on any other result, as for a local drive, the remote name stays
        // empty.
        if (WNetGetConnection(local, remote, &length) == 0)
            d.remoteName = remote;
        drives.push_back(d);
    }
    return drives;
}

void CDriveCombo::SetDriveSource(DriveSource source)
{
    Source() = std::move(source);
}

std::vector<CDriveCombo::Drive> CDriveCombo::CurrentDrives()
{
    // An empty function tests false, which is how an unset source falls back to the machine's
    // drives.
    return Source() ? Source()() : MachineDrives();
}

void CDriveCombo::Fill(const std::vector<Drive>& drives)
{
    ResetContent();
    m_count = 0;
    for (const Drive& d : drives) {
        // The table has 26 places; further drives are dropped.
        if (m_count == 26)
            break;
        m_drives[m_count] = d;
        m_drives[m_count].letter = LowerLetter(d.letter);
        // The remote name field holds 256 characters.
        m_drives[m_count].remoteName = d.remoteName.Left(256);
        ++m_count;
        AddString(L"");
    }
}

int CDriveCombo::FindLetter(wchar_t letter) const
{
    // Fill stored the letters in lower case, so only the argument needs folding.
    for (int i = 0; i < m_count; ++i)
        if (LowerLetter(letter) == m_drives[i].letter)
            return i;
    return -1;
}

CString CDriveCombo::ItemText(const Drive& drive)
{
    CString text;
    text.Format(L"%c:%s", drive.letter, drive.remoteName.GetString());
    return text;
}

void CDriveCombo::DrawItem(LPDRAWITEMSTRUCT item)
{
    CDC* dc = CDC::FromHandle(item->hDC);
    if (dc == nullptr)
        return;
    const CRect r(item->rcItem);
    if (item->itemState & ODS_FOCUS)
        dc->DrawFocusRect(r);
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    const COLORREF background = dc->GetBkColor();
    if (selected)
        dc->FillSolidRect(r, background != RGB(0, 0, 0) ? GetSysColor(COLOR_HIGHLIGHT) : RGB(255, 255, 255));
    else
        dc->FillSolidRect(r, background);
    dc->SetBkMode(TRANSPARENT);
    // An empty combo is drawn with item number -1, which the range check below turns away once the
    // background is painted.
    const int index = static_cast<int>(item->itemID);
    if (index < 0 || index >= m_count)
        return;
    const Drive& d = m_drives[index];
    if (m_icons.GetSafeHandle()) {
        CDC icons;
        if (icons.CreateCompatibleDC(dc)) {
            CBitmap* old = icons.SelectObject(&m_icons);
            // Centres the icon vertically and picks its column in the strip: in a row 17 high it
            // starts 4 down, and a CD drive (2) is copied from x = 32.
            dc->BitBlt(r.left + 5, r.top + (r.Height() - kIconHeight) / 2, kIconWidth, kIconHeight, &icons,
                       IconOf(d.type) * kIconWidth, 0, SRCCOPY);
            // The bitmap must leave this context before the context goes, since the next row
            // selects it again.
            icons.SelectObject(old);
        }
    }
    dc->SetTextColor(selected ? RGB(255, 255, 255) : RGB(0, 0, 0));
    dc->TextOut(r.left + 26, r.top, ItemText(d));
}

void CDriveCombo::MeasureItem(LPMEASUREITEMSTRUCT)
{
    // The dialog sets the item height.
}
