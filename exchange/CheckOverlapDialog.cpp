#include "exchange/CheckOverlapDialog.h"

#include "common/LoadText.h"
#include "controls/DialogItems.h"
#include "controls/DupData.h"
#include "controls/GridCtrlBase.h"
#include "platform/core/ObList.h"
#include "platform/win/DataExchange.h"

namespace {

constexpr UINT IDS_OVERLAP_PAIR_CAPTION = 24883;
constexpr UINT IDS_OVERLAP_COLUMN_LINE = 24681;
constexpr UINT IDS_OVERLAP_COLUMN_STRING = 24610;
constexpr UINT IDS_OVERLAP_COLUMN_PAIR = 24884;

}  // namespace

std::vector<std::pair<int, CString>> KvOverlapLines(const CObList& entries)
{
    std::vector<const CDupData*> all;
    for (POSITION pos = entries.GetHeadPosition(); pos != nullptr;)
        all.push_back(static_cast<const CDupData*>(entries.GetNext(pos)));
    std::vector<std::pair<int, CString>> lines;
    for (size_t i = 0; i < all.size(); ++i) {
        const bool samePrevious = i > 0 && all[i - 1]->m_strKey == all[i]->m_strKey;
        const bool sameNext = i + 1 < all.size() && all[i + 1]->m_strKey == all[i]->m_strKey;
        if (samePrevious || sameNext)
            lines.emplace_back(all[i]->m_nRow, all[i]->m_strKey);
    }
    return lines;
}

BEGIN_MESSAGE_MAP(CEditCommentDupDialog, CDialog)
    ON_BN_CLICKED(CEditCommentDupDialog::IDC_JUMP, OnJump)
    ON_NOTIFY(NM_CLICK, CEditCommentDupDialog::IDC_LINES, OnListClick)
    ON_NOTIFY(NM_DBLCLK, CEditCommentDupDialog::IDC_LINES, OnListDoubleClick)
END_MESSAGE_MAP()

CEditCommentDupDialog::CEditCommentDupDialog(CWnd* grid, CObList* entries, BOOL pairMode)
    : CDialog(IDD_CHECK_OVERLAP, grid), m_pGrid(grid), m_pEntries(entries), m_bPairMode(pairMode)
{
}

void CEditCommentDupDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LINES, m_List);
}

BOOL CEditCommentDupDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_bPairMode)
        SetWindowText(KvLoadText(IDS_OVERLAP_PAIR_CAPTION));
    m_List.SetHighlightType(2);
    const int mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    m_List.AddColumn(KvLoadText(IDS_OVERLAP_COLUMN_LINE), 0, 0, mask, LVCFMT_LEFT, 50);
    m_List.AddColumn(KvLoadText(m_bPairMode ? IDS_OVERLAP_COLUMN_PAIR : IDS_OVERLAP_COLUMN_STRING), 1, 1, mask,
                     LVCFMT_LEFT, 215);
    if (m_pEntries != nullptr) {
        for (const auto& [row, key] : KvOverlapLines(*m_pEntries)) {
            CString number;
            number.Format(L"%d", row);
            const int item = m_List.AddItem(m_List.GetItemCount(), 0, number);
            if (item < 0)
                continue;
            m_List.SetItemText(item, 1, key);
            m_List.SetItemData(item, static_cast<DWORD_PTR>(row));
        }
    }
    KvEnableDlgItem(this, IDC_JUMP, FALSE);
    return TRUE;
}

void CEditCommentDupDialog::OnJump()
{
    const int item = m_List.GetSelectedItem();
    if (item < 0 || m_pGrid == nullptr)
        return;
    m_pGrid->SendMessage(GRID_SHOW_ROW, static_cast<WPARAM>(m_List.GetItemData(item)), 0);
}

void CEditCommentDupDialog::OnListClick(NMHDR*, LRESULT* result)
{
    KvEnableDlgItem(this, IDC_JUMP, m_List.GetSelectedItem() >= 0 ? TRUE : FALSE);
    if (result != nullptr)
        *result = 0;
}

void CEditCommentDupDialog::OnListDoubleClick(NMHDR*, LRESULT* result)
{
    OnJump();
    if (result != nullptr)
        *result = 0;
}

void KvShowGridDuplicates(CWnd* grid, CObList* entries, BOOL pairMode)
{
    CEditCommentDupDialog dialog(grid, entries, pairMode);
    dialog.DoModal();
}
