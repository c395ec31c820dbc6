/*
 * Runs the parts that the drawing comparisons have in common: the result list, the choice of a log
 * file and the switches for showing a finding. A derived dialog fills the list, m_Results and
 * m_Shows, and supplies the virtual methods that name the log file, judge a finding and show its
 * two sides. The row number ties the list to m_Shows, and the item data of a row leads to its
 * finding, so all three must be filled and emptied together.
 */
#include "exchange/ComparisonDialog.h"

#include "common/FocusWithin.h"
#include "common/PathNames.h"
#include "controls/DialogItems.h"
#include "exchange/DeviceCmpDlg.h"
#include "platform/afx/WinApp.h"
#include "platform/core/ProgramFolder.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WinApi.h"

namespace {
constexpr UINT IDS_FOLDER_SELECTION = 24005;
constexpr UINT IDS_NOT_COMPARABLE = 29004;
}  // namespace

CComparisonDialog::CComparisonDialog(UINT templateId, const Controls& controls, CWnd* parent)
    : CResizingDialog(templateId, parent), m_ids(controls)
{
}

CComparisonDialog::~CComparisonDialog() { DeleteResults(); }

int CComparisonDialog::IsFocusWithin() const { return KvIsFocusWithin(m_hWnd); }

// Deletes the objects as it unlinks them, so the list must own them; it is left empty and can be
// used again.
void CComparisonDialog::FreeItems(CObList& items)
{
    while (!items.IsEmpty())
        delete items.RemoveHead();
}

void CComparisonDialog::ExchangeSharedControls(CDataExchange* pDX)
{
    DDX_Control(pDX, m_ids.resultList, m_ResultList);
    DDX_Text(pDX, m_ids.logFolder, m_strLogFolder);
    DDX_Check(pDX, m_ids.logSwitch, m_bLog);
    DDX_Text(pDX, m_ids.logFile, m_strLogFile);
    DDX_Check(pDX, m_ids.sideBySide, m_bSideBySide);
    DDX_Check(pDX, m_ids.minimize, m_bMinimize);
    DDX_Check(pDX, m_ids.syncScroll, m_bSyncScroll);
}

void CComparisonDialog::LayOutSharedControls()
{
    KvShowDlgItems(this, {m_ids.deleteButton, m_ids.sideBySide}, SW_HIDE);
    SetControlInfo(m_ids.resultList, kStretch, kStretch, FALSE);
    SetControlInfo(IDCANCEL, kMove, kMove, FALSE);
    for (int id : {m_ids.minimize, m_ids.logSwitch, m_ids.syncScroll, m_ids.logLabel})
        SetControlInfo(id, kFixed, kMove, FALSE);
    for (int id : {m_ids.logFolder, m_ids.logFile})
        SetControlInfo(id, kStretch, kMove, FALSE);
    SetControlInfo(m_ids.chooseLogFolder, kMove, kMove, FALSE);
    m_ResultList.SetHighlightType(2);
}

CString CComparisonDialog::DefaultLogFolder()
{
    CString folder = KvProgramFolder();
    TrimFolder(folder);
    return folder;
}

// Strips repeated separators, so "D:\logs\\" becomes "D:\logs"; a single character is left alone,
// which keeps "\" from becoming empty.
void CComparisonDialog::TrimFolder(CString& folder)
{
    while (folder.GetLength() > 1 && (folder.Right(1) == L"\\" || folder.Right(1) == L"/"))
        folder = folder.Left(folder.GetLength() - 1);
}

void CComparisonDialog::DrawPageRows(NMHDR* nm, LRESULT* result, int color) const
{
    auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(nm);
    *result = CDRF_DODEFAULT;
    // Item notifications arrive only if they are asked for at the prepaint stage of the whole
    // list; without that answer the colour branch would not be reached.
    if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
        *result = CDRF_NOTIFYITEMDRAW;
    } else if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
        const size_t row = static_cast<size_t>(draw->nmcd.dwItemSpec);
        // The size test leaves rows without an entry in m_RowIsComparison in their default colour.
        if (row < m_RowIsComparison.size() && m_RowIsComparison[row] != 0)
            draw->clrText = KvComparisonPageColor(color);
    }
}

void CComparisonDialog::EnableLogControls()
{
    KvEnableDlgItems(this, {m_ids.logLabel, m_ids.logFolder, m_ids.chooseLogFolder, m_ids.logFile},
                     m_bLog ? TRUE : FALSE);
}

void CComparisonDialog::DeleteResults()
{
    // The destructor comes here too, when the list window may be gone already.
    if (m_ResultList.m_hWnd != nullptr) {
        // The rows drop their item data before the findings are deleted, so no row refers to a
        // freed finding.
        for (int i = 0; i < m_ResultList.GetItemCount(); ++i)
            m_ResultList.SetItemData(i, 0);
        m_ResultList.DeleteAllItems();
    }
    m_Shows.clear();
    while (!m_Results.IsEmpty())
        delete m_Results.RemoveHead();
    m_nLastShown = -1;
}

void CComparisonDialog::ShowResult(int row)
{
    // Fetches the current switches, since m_bSideBySide and m_bMinimize are used below.
    UpdateData(TRUE);
    if (row < 0 || row >= m_ResultList.GetItemCount() || static_cast<size_t>(row) >= m_Shows.size())
        return;
    // Kept even when the finding turns out not to be comparable.
    m_nLastShown = row;
    if (!IsComparable(m_ResultList.GetItemData(row))) {
        AfxMessageBox(KvCmpString(IDS_NOT_COMPARABLE), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    ShowRecords& show = *m_Shows[static_cast<size_t>(row)];
    show.standard.m_nPageKind = m_bSideBySide;
    ShowPair(show);
    // Posted rather than sent, so the window is minimized only after this method has returned and
    // the row has its mark.
    if (m_bMinimize)
        PostMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    m_ResultList.SetItemText(row, 0, L"ﾚ");
}

// With nothing selected GetNextItem gives -1, which ShowResult turns away.
void CComparisonDialog::OnShow() { ShowResult(m_ResultList.GetNextItem(-1, LVNI_SELECTED)); }

void CComparisonDialog::OnChooseLogFolder()
{
    // Takes over what was typed in the controls first, so the browser starts from the folder now
    // shown.
    UpdateData(TRUE);
    wchar_t folder[MAX_PATH + 1] = {};
    if (!BrowseForFolder(m_hWnd, KvCmpString(IDS_FOLDER_SELECTION), m_strLogFolder, folder))
        return;
    m_strLogFolder = folder;
    // Asked for after m_strLogFolder is set, because the name belongs to the chosen folder.
    m_strLogFile = LogFileName();
    SetDlgItemText(m_ids.logFolder, m_strLogFolder);
    SetDlgItemText(m_ids.logFile, m_strLogFile);
}

void CComparisonDialog::OnLogSwitch()
{
    m_bLog = IsDlgButtonChecked(m_ids.logSwitch) ? 1 : 0;
    EnableLogControls();
}

void CComparisonDialog::OnSyncScroll()
{
    m_bSyncScroll = IsDlgButtonChecked(m_ids.syncScroll) ? 1 : 0;
    SetProgramSyncScroll(m_bSyncScroll);
}

void CComparisonDialog::OnResultClick(NMHDR*, LRESULT* result)
{
    KvEnableDlgItem(this, m_ids.show, m_ResultList.GetNextItem(-1, LVNI_SELECTED) >= 0 ? TRUE : FALSE);
    if (result != nullptr)
        *result = 0;
}

void CComparisonDialog::OnResultDoubleClick(NMHDR*, LRESULT* result)
{
    OnShow();
    if (result != nullptr)
        *result = 0;
}
