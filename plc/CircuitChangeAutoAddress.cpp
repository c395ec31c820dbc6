/*
 * Runs the dialog that allocates PLC addresses to a drawing's coils, with one list of kinds and
 * one of the coils of the kind shown. The shared state is m_Kinds: built from the cross
 * references, overlaid with the match file, edited through both lists and handed to the two
 * passes. Rows refer to it by item data, since sorting separates row numbers from indexes. OnOK
 * keeps a fixed order: read the kind list, ask, validate, write the match file, run pass 1,
 * rebuild the coils, run pass 2. It does not end the dialog, so another run can follow.
 */
#include "plc/CircuitChangeAutoAddress.h"

#include "common/AppShell.h"
#include "common/LoadText.h"
#include "controls/DialogItems.h"
#include "document/DataContainer.h"
#include "document/DrawingSideData.h"
#include "document/LentraxDoc.h"
#include "document/PageView.h"
#include "files/DocumentPageWalk.h"
#include "outside/streamer/PcTable.h"
#include "platform/afx/View.h"
#include "platform/afx/WinApp.h"
#include "platform/win/ComboBox.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"
#include "plc/AutoAddressAllocation.h"
#include "plc/CircuitchgSoftAddress.h"
#include "plc/PlcAddressRules.h"

namespace {
constexpr UINT IDS_ALLOCATE = 24671;
constexpr UINT IDS_UNCHECKED_CODE = 24672;
constexpr UINT IDS_MISSING_ADDRESS = 24673;
constexpr UINT IDS_INVALID_ADDRESS = 24674;
constexpr UINT IDS_UNCHECKED_AND_MISSING = 24675;
constexpr UINT IDS_IS_IT_ALL_RIGHT = 24676;
constexpr UINT IDS_NO_FUNCTION_CODE = 24677;
// The first of kSteps consecutive texts, 25170 to 25174; the place of a text in the combo box is
// the step type itself.
constexpr UINT IDS_STEP_FIRST = 25170;
constexpr UINT IDS_ALL_ON = 25175;
constexpr UINT IDS_ALL_OFF = 25176;
constexpr UINT IDS_SET_ON = 25177;
constexpr UINT IDS_SET_OFF = 25178;
constexpr UINT IDS_COLLISION = 25485;
constexpr UINT IDS_COL_FUNCTION_CODE = 28122;
constexpr UINT IDS_COL_DEVICE = 28123;
constexpr UINT IDS_COL_ADDRESS = 28124;
constexpr UINT IDS_COL_DEVICE_CODE = 28125;
constexpr UINT IDS_COL_COIL_COMMENT = 28126;
constexpr UINT IDS_SAME_DEVICE = 28127;
constexpr DWORD kAllocationHelpContext = 0x10000 + 453;
constexpr UINT ID_SCREEN_REDRAW = 32780;
constexpr int kSteps = 5;

void SetUpList(CListCtrlEx& list, int columns)
{
    // Has four entries, so columns must not be more than 4.
    static const BYTE kTypes[] = {1, 1, 1, 1};
    list.SetHighlightType(2);
    list.EnableSort(TRUE);
    list.SetColumnTypes(kTypes, static_cast<UINT>(columns));
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_CHECKBOXES);
}
}  // namespace

BEGIN_MESSAGE_MAP(CCircuitChangeAutoAddress, CDialog)
    ON_NOTIFY(NM_CLICK, CCircuitChangeAutoAddress::IDC_KIND_LIST, OnClickKindList)
    ON_NOTIFY(NM_CLICK, CCircuitChangeAutoAddress::IDC_COIL_LIST, OnClickCoilList)
    ON_BN_CLICKED(CCircuitChangeAutoAddress::IDC_KIND_ALL_ON, OnKindAllOn)
    ON_BN_CLICKED(CCircuitChangeAutoAddress::IDC_KIND_ALL_OFF, OnKindAllOff)
    ON_BN_CLICKED(CCircuitChangeAutoAddress::IDC_COIL_ON, OnCoilOn)
    ON_BN_CLICKED(CCircuitChangeAutoAddress::IDC_COIL_OFF, OnCoilOff)
    ON_BN_CLICKED(CCircuitChangeAutoAddress::IDC_AUTO_HELP, OnHelpButton)
END_MESSAGE_MAP()

CCircuitChangeAutoAddress::CCircuitChangeAutoAddress(CLentraxDoc& doc, CWnd* parent)
    : CDialog(IDD, parent), m_doc(doc)
{
}

void CCircuitChangeAutoAddress::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_KIND_LIST, m_KindList);
    DDX_Control(pDX, IDC_COIL_LIST, m_CoilList);
}

void CCircuitChangeAutoAddress::EnableItem(int id, BOOL on)
{
    KvEnableDlgItem(this, id, on);
}

BOOL CCircuitChangeAutoAddress::OnInitDialog()
{
    // The base call runs DoDataExchange, which ties the two list members to their controls;
    // columns and rows can only be added after it.
    CDialog::OnInitDialog();
    m_strPath = m_doc.GetPathName();
    m_bOtherPage = AllocationTakesOtherPages();
    // Set before the match file is read, because ReadMatchFile leaves the step type alone when
    // there is no file or no step in it.
    m_nStepType = SetDefaultStepType(CPcTable::GetType(m_doc.m_ZbnHeader.plcType));
    m_Kinds.clear();
    BuildDeviceLists(m_doc.m_RefManagers, m_bOtherPage, m_Kinds, TRUE);
    KvDeviceKinds stored;
    if (ReadMatchFile(m_strPath, stored, m_nStepType))
        MergeMatchFile(m_Kinds, stored, FALSE);

    const double scale = KvAppShell().GetScreenScale();
    const bool japanese = KvAppShell().GetResourceLanguage() == 1;
    auto width = [scale](int pixels) { return static_cast<int>(pixels * scale); };
    const int mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    m_KindList.AddColumn(KvLoadText(IDS_COL_FUNCTION_CODE), 0, 0, mask, LVCFMT_LEFT, width(japanese ? 76 : 90));
    m_KindList.AddColumn(KvLoadText(IDS_COL_DEVICE), 1, 1, mask, LVCFMT_LEFT, width(70));
    m_KindList.AddColumn(KvLoadText(IDS_COL_ADDRESS), 2, 2, mask, LVCFMT_LEFT, width(68));
    SetUpList(m_KindList, 3);
    m_KindList.EditColLimitText(1, 12);
    m_KindList.EditColLimitText(2, 12);
    m_KindList.SetInputWindowStyle(ES_UPPERCASE | ES_AUTOHSCROLL);
    m_CoilList.AddColumn(KvLoadText(IDS_COL_DEVICE_CODE), 0, 0, mask, LVCFMT_LEFT, width(japanese ? 76 : 86));
    m_CoilList.AddColumn(KvLoadText(IDS_COL_FUNCTION_CODE), 1, 1, mask, LVCFMT_LEFT, width(japanese ? 70 : 90));
    m_CoilList.AddColumn(KvLoadText(IDS_COL_ADDRESS), 2, 2, mask, LVCFMT_LEFT, width(70));
    m_CoilList.AddColumn(KvLoadText(IDS_COL_COIL_COMMENT), 3, 3, mask, LVCFMT_LEFT, width(172));
    SetUpList(m_CoilList, 4);

    FillKindList();
    if (auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_STEP_TYPE))) {
        combo->ResetContent();
        for (int i = 0; i < kSteps; ++i)
            combo->AddString(KvLoadText(IDS_STEP_FIRST + static_cast<UINT>(i)));
        // The file may hold any number as the step. One outside 0 to 4 selects entry 1: a stored 7
        // shows the second text, and OnOK then takes 1 from the combo box.
        combo->SetCurSel(m_nStepType >= 0 && m_nStepType < kSteps ? m_nStepType : 1);
    }
    if (m_Kinds.empty()) {
        EnableItem(IDOK, FALSE);
        EnableItem(IDC_KIND_ALL_ON, FALSE);
        EnableItem(IDC_KIND_ALL_OFF, FALSE);
    }
    // Opens with the first checked row in list order. If none is checked, the coil buttons stay
    // off until a click in the kind list.
    int first = -1;
    for (int row = 0; row < m_KindList.GetItemCount() && first < 0; ++row)
        if (m_KindList.GetCheck(row))
            first = row;
    if (first >= 0) {
        m_nSelectedRow = first;
        m_KindList.SelectItem(first);
        CDeviceKind& kind = m_Kinds[m_KindList.GetItemData(first)];
        FillDeviceList(kind);
        m_strShownCode = kind.m_strFunctionCode;
    } else {
        EnableItem(IDC_COIL_ON, FALSE);
        EnableItem(IDC_COIL_OFF, FALSE);
    }
    return TRUE;
}

void CCircuitChangeAutoAddress::FillKindList()
{
    m_KindList.DeleteAllItems();
    for (size_t i = 0; i < m_Kinds.size(); ++i) {
        CDeviceKind& kind = m_Kinds[i];
        const int row = m_KindList.AddItem(static_cast<int>(i), 0, kind.m_strFunctionCode);
        m_KindList.AddItem(row, 1, kind.m_strDevice);
        m_KindList.AddItem(row, 2, kind.m_strAddress);
        m_KindList.SetItemData(row, i);
        // A kind without an address has nowhere to start from, so its check is taken off in
        // m_Kinds as well as in the list.
        if (kind.m_strAddress.IsEmpty())
            kind.m_bChecked = 0;
        m_KindList.SetCheck(row, kind.m_bChecked);
    }
}

// Shows the flags held in m_Coils, so changes made in the coil list must be there before another
// kind is shown; the click and button handlers write them at once.
void CCircuitChangeAutoAddress::FillDeviceList(const CDeviceKind& kind)
{
    m_CoilList.DeleteAllItems();
    for (size_t i = 0; i < kind.m_Coils.size(); ++i) {
        const CDeviceData& coil = kind.m_Coils[i];
        const int row = m_CoilList.AddItem(static_cast<int>(i), 0, coil.m_strDeviceCode);
        m_CoilList.AddItem(row, 1, coil.m_strFunctionCode);
        m_CoilList.AddItem(row, 2, coil.m_strAddress);
        m_CoilList.AddItem(row, 3, coil.m_strCoilComment);
        m_CoilList.SetItemData(row, i);
        m_CoilList.SetCheck(row, coil.m_bChecked);
    }
}

// Finds the shown kind by its function code. An empty code alone does not mean that nothing is
// shown, as a kind may have an empty code; only together with a negative selected row does it give
// null at once.
CDeviceKind* CCircuitChangeAutoAddress::ShownKind()
{
    if (m_strShownCode.IsEmpty() && m_nSelectedRow < 0)
        return nullptr;
    for (CDeviceKind& kind : m_Kinds)
        if (kind.m_strFunctionCode == m_strShownCode)
            return &kind;
    return nullptr;
}

void CCircuitChangeAutoAddress::SetLowerCaptions(BOOL allRows)
{
    SetDlgItemText(IDC_COIL_ON, KvLoadText(allRows ? IDS_ALL_ON : IDS_SET_ON));
    SetDlgItemText(IDC_COIL_OFF, KvLoadText(allRows ? IDS_ALL_OFF : IDS_SET_OFF));
}

void CCircuitChangeAutoAddress::OnClickKindList(NMHDR*, LRESULT* result)
{
    *result = 0;
    const int row = m_KindList.GetSelectedItem();
    if (row >= 0) {
        m_nSelectedRow = row;
        CDeviceKind& kind = m_Kinds[m_KindList.GetItemData(row)];
        FillDeviceList(kind);
        m_strShownCode = kind.m_strFunctionCode;
        kind.m_bChecked = m_KindList.GetCheck(row) ? 1 : 0;
    }
    BOOL any = FALSE;
    for (int r = 0; r < m_KindList.GetItemCount(); ++r)
        any = any || m_KindList.GetCheck(r);
    EnableItem(IDOK, any);
    EnableItem(IDC_COIL_ON, TRUE);
    EnableItem(IDC_COIL_OFF, TRUE);
    SetLowerCaptions(TRUE);
    m_bAllRows = TRUE;
}

void CCircuitChangeAutoAddress::OnClickCoilList(NMHDR*, LRESULT* result)
{
    *result = 0;
    // A single selected row still means all rows, as a plain click already selects one; from two
    // on, the buttons act on the selection alone.
    m_bAllRows = m_CoilList.GetSelectedItemCount() < 2;
    SetLowerCaptions(m_bAllRows);
    CDeviceKind* kind = ShownKind();
    const int row = m_CoilList.GetSelectedItem();
    if (kind != nullptr && !kind->m_strFunctionCode.IsEmpty() && row >= 0) {
        const size_t index = m_CoilList.GetItemData(row);
        if (index < kind->m_Coils.size())
            kind->m_Coils[index].m_bChecked = m_CoilList.GetCheck(row) ? 1 : 0;
    }
}

void CCircuitChangeAutoAddress::SetKindChecks(BOOL on)
{
    // Only the list is changed here; m_Kinds gets these checks when OnOK reads the rows.
    for (int row = 0; row < m_KindList.GetItemCount(); ++row)
        m_KindList.SetCheck(row, on);
    EnableItem(IDOK, on);
}

void CCircuitChangeAutoAddress::OnKindAllOn() { SetKindChecks(TRUE); }
void CCircuitChangeAutoAddress::OnKindAllOff() { SetKindChecks(FALSE); }

void CCircuitChangeAutoAddress::SetCoilChecks(BOOL on)
{
    CDeviceKind* kind = ShownKind();
    for (int row = 0; row < m_CoilList.GetItemCount(); ++row) {
        // Each change below goes both to the list and to the coil itself, so that it survives
        // showing another kind.
        if (!m_bAllRows && (m_CoilList.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) == 0)
            continue;
        m_CoilList.SetCheck(row, on);
        const size_t index = m_CoilList.GetItemData(row);
        if (kind != nullptr && index < kind->m_Coils.size())
            kind->m_Coils[index].m_bChecked = on ? 1 : 0;
    }
}

void CCircuitChangeAutoAddress::OnCoilOn() { SetCoilChecks(TRUE); }
void CCircuitChangeAutoAddress::OnCoilOff() { SetCoilChecks(FALSE); }

void CCircuitChangeAutoAddress::StoreDeviceChecks()
{
    CDeviceKind* kind = ShownKind();
    if (kind == nullptr)
        return;
    for (int row = 0; row < m_CoilList.GetItemCount(); ++row) {
        const size_t index = m_CoilList.GetItemData(row);
        if (index < kind->m_Coils.size())
            kind->m_Coils[index].m_bChecked = m_CoilList.GetCheck(row) ? 1 : 0;
    }
}

void CCircuitChangeAutoAddress::OnOK()
{
    // Closes a cell still being edited, so that the texts read below are the final ones.
    m_KindList.EndEdit();
    bool missingAddress = false, uncheckedCode = false, sameDevice = false;
    std::vector<CString> devices;
    for (int row = 0; row < m_KindList.GetItemCount(); ++row) {
        CDeviceKind& kind = m_Kinds[m_KindList.GetItemData(row)];
        // The list is the source of the start addresses. Pass 1 advances m_strAddress in m_Kinds
        // but not the list's text, so another OK starts again from what the list shows.
        kind.m_strDevice = m_KindList.GetItemText(row, 1);
        kind.m_strAddress = m_KindList.GetItemText(row, 2);
        kind.m_nDeviceLength = kind.m_strDevice.GetLength();
        kind.m_bChecked = m_KindList.GetCheck(row) ? 1 : 0;
        if (kind.m_bChecked && kind.m_strAddress.IsEmpty())
            missingAddress = true;
        // A checked row without an address is noted as missing and unchecked in m_Kinds, while its
        // mark in the list stays until the end of a run.
        if (kind.m_strAddress.IsEmpty())
            kind.m_bChecked = 0;
        else if (!m_KindList.GetCheck(row))
            uncheckedCode = true;
        // Goes by the list's mark, so a checked row without an address also counts here. Two
        // checked rows with device M add a note to the question but do not stop the run.
        if (m_KindList.GetCheck(row)) {
            for (const CString& device : devices)
                sameDevice = sameDevice || device == kind.m_strDevice;
            devices.push_back(kind.m_strDevice);
        }
    }
    // One of four texts is added. An unchecked row with address 200 and a checked row without an
    // address set both flags and give the combined text; with neither flag set it is
    // IDS_IS_IT_ALL_RIGHT.
    CString question = KvLoadText(IDS_ALLOCATE);
    if (uncheckedCode && missingAddress)
        question += KvLoadText(IDS_UNCHECKED_AND_MISSING);
    else if (uncheckedCode)
        question += KvLoadText(IDS_UNCHECKED_CODE);
    else if (!missingAddress)
        question += KvLoadText(IDS_IS_IT_ALL_RIGHT);
    else
        question += KvLoadText(IDS_MISSING_ADDRESS);
    if (sameDevice)
        question += KvLoadText(IDS_SAME_DEVICE);
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // Tests m_Kinds and not the list: if the only checked rows lack an address, their flags are
    // already off and there is nothing to allocate.
    bool any = false;
    for (const CDeviceKind& kind : m_Kinds)
        any = any || kind.m_bChecked;
    if (!any) {
        AfxMessageBox(IDS_NO_FUNCTION_CODE, MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_STEP_TYPE)))
        m_nStepType = combo->GetCurSel() >= 0 ? combo->GetCurSel() : m_nStepType;
    std::vector<PlcKindAddress> check;
    for (const CDeviceKind& kind : m_Kinds)
        check.push_back({kind.m_strDevice, kind.m_strAddress, kind.m_bChecked});
    if (!ValidateStartAddresses(check, CPcTable::GetType(m_doc.m_ZbnHeader.plcType), m_nStepType)) {
        AfxMessageBox(IDS_INVALID_ADDRESS, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The coil checks must be stored before the file is written, and the file before pass 1.
    // RebuildDeviceRows reads the checks back from it, and pass 1 moves on the addresses that the
    // file keeps as start addresses.
    StoreDeviceChecks();
    WriteMatchFile(m_strPath, m_Kinds, m_nStepType);

    KvAllocationRun run;
    KvPlcPageRun copies;
    {
        CWaitCursor wait;
        m_strCollision.Empty();
        const BOOL done = AllocateCoilAddresses(m_doc, m_Kinds, m_nStepType, m_bOtherPage, run);
        m_strCollision = run.collision;
        // Only a collision ends the run here. Pass 1 also fails when a page cannot be written;
        // run.collision is then empty and the work goes on.
        if (!done && !run.collision.IsEmpty()) {
            CString text;
            text.Format(KvLoadText(IDS_COLLISION).GetString(), run.collision.GetString());
            AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        // The cross references from the file, and the coils anew from them.
        DrawingSideData().BuildManagedTables(m_doc, m_strPath, FALSE);
        // BuildDeviceLists appends, so the old coils must go first; left in, they would be found
        // before the new ones and pass 2 would copy outdated addresses.
        for (CDeviceKind& kind : m_Kinds)
            kind.m_Coils.clear();
        RebuildDeviceRows();
        // The copies follow whatever pass 1 wrote, also after it stopped at
        // a page it could not write; the answer to the authentication
        // question holds for both passes.
        copies.asked = run.asked;
        copies.allowed = run.allowed;
        CopyAddressesByCoilName(m_doc, m_Kinds, m_bOtherPage, copies);
        if (copies.failedPage != 0)
            DrawingSideData().BuildManagedTables(m_doc, m_strPath, FALSE);
        ShowPagesAgain();
    }
    ReportPlcRunStopped(run);
    ReportPlcRunStopped(copies);
    // Brings the list in line with m_Kinds, where the check was already taken from kinds without
    // an address.
    for (int row = 0; row < m_KindList.GetItemCount(); ++row)
        if (m_Kinds[m_KindList.GetItemData(row)].m_strAddress.IsEmpty())
            m_KindList.SetCheck(row, FALSE);
    m_CoilList.DeleteAllItems();
    if (CDeviceKind* kind = ShownKind(); kind != nullptr && !kind->m_Coils.empty())
        FillDeviceList(*kind);
}

void CCircuitChangeAutoAddress::RebuildDeviceRows()
{
    // The kinds stay; their coils come from the cross references again, with
    // the checked flags of the match file just written.
    BuildDeviceLists(m_doc.m_RefManagers, m_bOtherPage, m_Kinds, FALSE);
    KvDeviceKinds stored;
    // The file's step goes into a copy, so m_nStepType cannot change here.
    int step = m_nStepType;
    if (ReadMatchFile(m_strPath, stored, step))
        MergeMatchFile(m_Kinds, stored, TRUE);
}

void CCircuitChangeAutoAddress::ShowPagesAgain()
{
    // Page numbers are gathered first, so the walk over the views is finished before pages are
    // read and attached again. Two views of one page give its number twice, and it is read twice.
    std::vector<int> shown;
    for (POSITION pos = m_doc.GetFirstViewPosition(); pos != nullptr;)
        if (auto* view = dynamic_cast<CPageView*>(m_doc.GetNextView(pos)))
            shown.push_back(view->GetViewPageNo());
    for (int n : shown) {
        m_doc.ReadPage(n);
        m_doc.AttachPageToViews(n);
    }
    // The redraw is posted, not sent, so it is handled once messages are dispatched again, after
    // the pages are attached. It goes to each view, page view or not.
    for (POSITION pos = m_doc.GetFirstViewPosition(); pos != nullptr;)
        if (CView* view = m_doc.GetNextView(pos))
            view->PostMessage(WM_COMMAND, ID_SCREEN_REDRAW, 0);
}

void CCircuitChangeAutoAddress::OnHelpButton()
{
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(kAllocationHelpContext);
}

void KvOnAllocatePlcAddresses(CLentraxDoc& doc)
{
    if (!KvIsDrawingDocument(&doc))
        return;
    // Modified pages are settled before the dialog exists, because the run writes pages and
    // ShowPagesAgain reads the shown ones anew. When this answers false the command ends with
    // nothing allocated.
    if (!KvSaveModifiedPagesIfAgreed(doc))
        return;
    CCircuitChangeAutoAddress dialog(doc);
    dialog.DoModal();
}
