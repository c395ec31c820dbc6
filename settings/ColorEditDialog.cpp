/*
 * Edits a working copy of the colour table held entirely in the list box: item text is the name,
 * item data the colour. OnInitDialog fills it from the file, the add, edit and delete handlers
 * change only the list, and OnOK writes it back as a whole. Closing the dialog any other way
 * therefore drops the changes. CColorAddDialog supplies the name and colour for both adding and
 * editing.
 */
#include "settings/ColorEditDialog.h"

#include "platform/win/DataExchange.h"
#include "platform/win/Help.h"
#include "platform/win/WinApi.h"
#include "settings/ColorAddDialog.h"
#include "settings/ColorIni.h"
#include "settings/LayerIni.h"
#include "settings/SettingsHost.h"

namespace {
constexpr UINT IDD_COLOR_EDIT = 212;
constexpr int IDC_COLOR_LIST = 1015;
constexpr int IDC_COLOR_ADD = 1016;
constexpr int IDC_COLOR_EDIT = 1017;
constexpr int IDC_COLOR_DELETE = 1018;
constexpr int IDC_COLOR_HELP = 1388;
// The topic of the "Colors Setting" command (32926).
constexpr DWORD kHelpContext = 0x10000 + 32926;
constexpr UINT IDS_SAVE_FAILED = 25116;
}  // namespace

BEGIN_MESSAGE_MAP(CColorEditDialog, CDialog)
    ON_BN_CLICKED(IDC_COLOR_ADD, OnAdd)
    ON_BN_CLICKED(IDC_COLOR_EDIT, OnEdit)
    ON_BN_CLICKED(IDC_COLOR_DELETE, OnDelete)
    ON_LBN_DBLCLK(IDC_COLOR_LIST, OnDblclkList)
    ON_BN_CLICKED(IDC_COLOR_HELP, OnHelp)
END_MESSAGE_MAP()

CColorEditDialog::CColorEditDialog(CWnd* parent) : CDialog(IDD_COLOR_EDIT, parent) {}

void CColorEditDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_COLOR_LIST, m_list);
}

BOOL CColorEditDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_list.SetItemHeight(0, 21);
    for (const ColorEntry& entry : ReadColorTable(GetColorIniPath())) {
        const int at = m_list.AddString(entry.name);
        // The index AddString returned is used, not a counter, so the colour lands on its own name
        // wherever the list put it.
        if (at >= 0)
            m_list.SetItemData(at, entry.color);
    }
    m_list.SetCurSel(0);
    return TRUE;
}

void CColorEditDialog::OnAdd()
{
    CColorAddDialog dialog(this);
    if (dialog.DoModal() != IDOK)
        return;
    // Names are not compared with those in the list, so two entries may share one.
    const int at = m_list.AddString(dialog.m_strName);
    if (at < 0)
        return;
    m_list.SetItemData(at, dialog.m_color);
    m_list.SetCurSel(at);
}

void CColorEditDialog::OnEdit()
{
    const int selected = m_list.GetCurSel();
    if (selected < 0)
        return;
    CString name;
    m_list.GetText(selected, name);
    CColorAddDialog dialog(static_cast<COLORREF>(m_list.GetItemData(selected)), name, this);
    if (dialog.DoModal() != IDOK)
        return;
    // A list box cannot change an item's text in place, so the new entry is inserted before the
    // old one, which is then deleted. Editing item 2 puts the new entry at 2, pushes the old to 3
    // and deletes 3. Inserting first means a failed insertion leaves the old entry intact.
    const int at = m_list.InsertString(selected, dialog.m_strName);
    if (at < 0)
        return;
    m_list.SetItemData(at, dialog.m_color);
    m_list.DeleteString(static_cast<UINT>(at + 1));
    m_list.SetCurSel(at);
}

void CColorEditDialog::OnDblclkList()
{
    OnEdit();
}

void CColorEditDialog::OnDelete()
{
    const int selected = m_list.GetCurSel();
    if (selected < 0)
        return;
    m_list.DeleteString(static_cast<UINT>(selected));
    const int count = m_list.GetCount();
    // The selection moves to the entry that took the deleted one's place, or to the new last one.
    // Deleting item 4 of 5 leaves a count of 4, so item 3 is selected; deleting item 1 keeps index
    // 1.
    if (count > 0)
        m_list.SetCurSel(selected < count ? selected : count - 1);
}

void CColorEditDialog::OnHelp()
{
    ::WinHelp(m_hWnd, GetSettingsHelpFile(), HELP_CONTEXT, kHelpContext);
}

void CColorEditDialog::OnOK()
{
    std::vector<ColorEntry> entries;
    const int count = m_list.GetCount();
    // Entries are collected from top to bottom, so the order shown in the list becomes the table's
    // order. An empty list is passed on as an empty table.
    for (int i = 0; i < count; ++i) {
        ColorEntry entry;
        m_list.GetText(i, entry.name);
        entry.color = static_cast<COLORREF>(m_list.GetItemData(i));
        entries.push_back(entry);
    }
    // The new table replaces the old one only once it is complete; when it
    // cannot, the dialog stays open and the old table stays as it was.
    if (!SaveColorTable(GetColorIniPath(), entries)) {
        AfxMessageBox(IDS_SAVE_FAILED, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    EndDialog(IDOK);
}
