/*
 * Sorts the page list by device code and page kind, and loads or saves the sort choices as a DSS
 * file. The choices live in m_Setting, which starts from the program settings and is exchanged
 * with the combo boxes through UpdateData; handlers that use the screen's choices read them in
 * first. Sorting copies the rows out of the list control, orders the copies and fills the control
 * again.
 */
#include "document/DeviceReplacementPageDialog.h"

#include "common/PathNames.h"
#include "controls/DialogItems.h"
#include "controls/OriginalFileDialog.h"
#include "document/DocumentMessages.h"
#include "document/RefManager.h"
#include "document/ReplaceItem.h"
#include "platform/afx/WinApp.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WinApi.h"
#include "resources/ids/document.h"
#include "settings/ProgramSettings.h"


namespace {
constexpr DWORD kDeviceHelpContext = 0x10000 + 33493;

CString DssInitialFolder()
{
    // Without an application object or a stored entry the result is empty, and the callers then
    // leave the file dialog's start folder unset.
    CWinApp* app = AfxGetApp();
    return app != nullptr ? app->GetProfileString(L"PATH", L"SETTINGS_DSP", L"") : CString();
}

void DssRememberFolder(const CString& path)
{
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileString(L"PATH", L"SETTINGS_DSP", GetFolderOfPath(path));
}

void DssLatch(CButtonST& button, int state)
{
    if (button.GetSafeHwnd() == nullptr)
        return;
    button.SetCheck(state, TRUE);
    button.Invalidate();
}

}  // namespace

BEGIN_MESSAGE_MAP(CDeviceReplacementPageDialog, CReplacementPageDialog)
    ON_BN_CLICKED(CDeviceReplacementPageDialog::IDC_SORT, OnSort)
    ON_BN_CLICKED(CDeviceReplacementPageDialog::IDC_LOAD, OnLoad)
    ON_BN_CLICKED(CDeviceReplacementPageDialog::IDC_SAVE, OnSave)
    ON_MESSAGE(WM_PAGEKIND_SELECTED, OnSlotSelected)
END_MESSAGE_MAP()

CDeviceReplacementPageDialog::CDeviceReplacementPageDialog(const CString& path, CWnd* pParent)
    : CReplacementPageDialog(IDD_DEVICE_REPLACEMENT_PAGE, 5, kDeviceHelpContext, path, pParent)
{
    const auto& r = TheProgramSettings().replacepage;
    m_Setting.m_nNullOption = r.notdevicepage;
    const int slots[CDeviceSortSetting::kSlots] = {r.devpat1, r.devpat2, r.devpat3, r.devpat4,
                                                   r.devpat5, r.devpat6, r.devpat7, r.devpat8};
    for (int s = 0; s < CDeviceSortSetting::kSlots; ++s)
        m_Setting.m_Slots[s] = slots[s];
}

CDeviceReplacementPageDialog::~CDeviceReplacementPageDialog() = default;

void CDeviceReplacementPageDialog::DoDataExchange(CDataExchange* pDX)
{
    CReplacementPageDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LOAD, m_btnLoad);
    DDX_Control(pDX, IDC_SAVE, m_btnSave);
    for (int s = 0; s < CDeviceSortSetting::kSlots; ++s) {
        // The slot combos must have consecutive control ids: slot 0 is 1791 and slot 7 is 1798,
        // just below the sort button's 1799.
        DDX_Control(pDX, IDC_FIRST_SLOT + s, m_Slots[s]);
        // The slot value is the combo's selection index, so the order of the combo's entries
        // decides what a stored number means.
        DDX_CBIndex(pDX, IDC_FIRST_SLOT + s, m_Setting.m_Slots[s]);
    }
    DDX_CBIndex(pDX, IDC_NULL_OPTION, m_Setting.m_nNullOption);
}

void CDeviceReplacementPageDialog::PrepareControls()
{
    m_btnLoad.SetIcon(IDI_DSS_LOAD);
    m_btnLoad.SetTooltipText(static_cast<int>(IDS_DSS_LOAD_TIP));
    m_btnSave.SetIcon(IDI_DSS_SAVE);
    m_btnSave.SetTooltipText(static_cast<int>(IDS_DSS_SAVE_TIP));
    // The strings must follow the values of m_nNullOption: index 0 moves pages without a code to
    // the head, index 1 to the end.
    KvFillComboWithStrings(this, IDC_NULL_OPTION, IDS_FIRST_NULL_OPTION, 2);
    for (CPageComboBox& slot : m_Slots) {
        slot.InitControl();
        // Index -1 sets the height of the combo's selection field, not of the rows in its list.
        slot.SetItemHeight(-1, 21);
        slot.ResetContent();
        slot.FillPageKinds();
    }
    // This comes after the filling, because a combo can select an index only once it has that
    // entry.
    UpdateData(FALSE);
}

LRESULT CDeviceReplacementPageDialog::OnSlotSelected(WPARAM wParam, LPARAM)
{
    // The message carries the combo's control id, so 1793 means slot 2. Ids outside the slots are
    // ignored.
    const int s = static_cast<int>(wParam) - IDC_FIRST_SLOT;
    if (s < 0 || s >= CDeviceSortSetting::kSlots)
        return 0;
    // The old value must be read before UpdateData overwrites it. If slots 0 and 1 hold 1 and 2
    // and slot 1 is set to 1, slot 0 receives the old 2.
    const int previous = m_Setting.m_Slots[s];
    if (!UpdateData(TRUE))
        return 0;
    m_Setting.ResolveConflict(s, previous);
    UpdateData(FALSE);
    return 0;
}

void CDeviceReplacementPageDialog::OnSort()
{
    if (!UpdateData(TRUE))
        return;
    bool anySlot = false;
    for (int v : m_Setting.m_Slots)
        anySlot = anySlot || v != 0;
    if (!anySlot) {
        AfxMessageBox(IDS_NO_SLOT_SET, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const int n = m_PageList.GetItemCount();
    bool anyCode = false;
    // Column 1 holds the device code; one filled cell is enough, so the search stops there.
    for (int i = 0; i < n && !anyCode; ++i)
        anyCode = !m_PageList.GetItemText(i, 1).IsEmpty();
    if (!anyCode) {
        AfxMessageBox(IDS_NO_DEVICE_CODE, MB_OK | MB_ICONEXCLAMATION);
        return;
    }

    // Texts, icon and page number are copied out before the control is emptied, since the new rows
    // are built from these copies alone.
    ReplaceItems rows;
    for (int i = 0; i < n; ++i) {
        auto item = std::make_unique<CReplaceItem>();
        for (int c = 0; c < 3; ++c)
            item->m_Texts.AddTail(m_PageList.GetItemText(i, c));
        LVITEM lv{};
        lv.mask = LVIF_IMAGE;
        lv.iItem = i;
        m_PageList.GetItem(&lv);
        item->m_nIcon = lv.iImage;
        // The page number travels with the row as item data, which ties the row to its page
        // wherever the sort puts it.
        item->m_nPage = static_cast<int>(m_PageList.GetItemData(i));
        rows.push_back(std::move(item));
    }
    m_PageList.DeleteAllItems();
    const ReplaceItems sorted = SortReplaceItemsByDevice(std::move(rows), m_Setting.m_Slots, m_Setting.m_nNullOption);
    int row = 0;
    for (const auto& item : sorted) {
        // GetNext below needs a valid position, which an empty text list cannot give.
        if (item->m_Texts.IsEmpty())
            continue;
        POSITION pos = item->m_Texts.GetHeadPosition();
        const int added = m_PageList.AddItem(row, 0, item->m_Texts.GetNext(pos), item->m_nIcon);
        // The row counter advances only after a successful insertion, so a failed one leaves no
        // gap in the numbering.
        if (added < 0)
            continue;
        for (int c = 1; pos != nullptr; ++c)
            m_PageList.SetItemText(added, c, item->m_Texts.GetNext(pos));
        m_PageList.SetItemData(added, static_cast<DWORD_PTR>(item->m_nPage));
        ++row;
    }
    m_PageList.AutoNumber();
    m_PageList.SetModified(TRUE);
    UpdateButtons();
}

void CDeviceReplacementPageDialog::OnLoad()
{
    DssLatch(m_btnLoad, BST_CHECKED);
    CString filter;
    filter.LoadString(IDS_DSS_FILTER);
    const CString folder = DssInitialFolder();
    COriginalFileDialog files(TRUE, L"DSS", nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, filter, this);
    // The dialog structure keeps a bare pointer into folder, which must therefore outlive DoModal.
    if (!folder.IsEmpty())
        files.m_ofn.lpstrInitialDir = folder;
    if (files.DoModal() == IDOK) {
        const CString path = files.GetPathName();
        DssRememberFolder(path);
        if (!m_Setting.Read(path))
            AfxMessageBox(IDS_DOC_LOAD_FAILED, MB_OK | MB_ICONEXCLAMATION);
        // The combos are refreshed after a failed read too, because Read fills the slots even when
        // it returns FALSE. A missing NOTDEVICEPAGE arrives as -1 and leaves its combo without a
        // selection.
        UpdateData(FALSE);
    }
    DssLatch(m_btnLoad, BST_UNCHECKED);
}

void CDeviceReplacementPageDialog::OnSave()
{
    // Brings the choices on screen into m_Setting before they are written; a failed exchange
    // leaves before the button is latched.
    if (!UpdateData(TRUE))
        return;
    DssLatch(m_btnSave, BST_CHECKED);
    CString filter;
    filter.LoadString(IDS_DSS_FILTER);
    const CString folder = DssInitialFolder();
    COriginalFileDialog files(FALSE, L"DSS", nullptr, OFN_OVERWRITEPROMPT | OFN_CREATEPROMPT | OFN_HIDEREADONLY, filter,
                              this);
    if (!folder.IsEmpty())
        files.m_ofn.lpstrInitialDir = folder;
    if (files.DoModal() == IDOK) {
        const CString path = files.GetPathName();
        DssRememberFolder(path);
        // The file is replaced whole, so a failed write leaves the old one.
        if (!m_Setting.Write(path))
            AfxMessageBox(IDS_DOC_WRITE_FAILED, MB_OK | MB_ICONEXCLAMATION);
    }
    DssLatch(m_btnSave, BST_UNCHECKED);
}
