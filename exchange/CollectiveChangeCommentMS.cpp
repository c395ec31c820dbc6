/*
 * Lets the user pick pages, swaps the comments on them and rebuilds the reference tables. The
 * dialog only gathers input: it gives its base a null document, so the inherited OnExecute stops
 * before Apply, and OnOK leaves the page list in m_pPages. KvOnSwapMainSubComments checks the
 * document, runs the dialog and hands that list to KvSwapMainSubComments, which does the writing.
 */
#include "exchange/CollectiveChangeCommentMS.h"

#include "circuit/DrawingPageWalk.h"
#include "circuit/PageServices.h"
#include "document/DrawingSideData.h"
#include "document/LentraxDoc.h"
#include "files/SideFiles.h"
#include "platform/core/WordArray.h"
#include "platform/win/WinApi.h"

namespace {

constexpr DWORD kMainSubHelpContext = 66107;
constexpr int kMainSubListMode = 12;
constexpr UINT IDS_MAIN_SUB_ASK = 24502;
constexpr UINT IDS_MAIN_SUB_PROCESSING = 24629;

} // namespace

CCollectiveChangeCommentMS::CCollectiveChangeCommentMS(CObList* entries, int currentPage, CWnd* parent)
    : CCollectiveChangePageDlg(IDD, kMainSubListMode, kMainSubHelpContext, entries, nullptr, parent),
      m_nCurrentPage(currentPage)
{
}

BOOL CCollectiveChangeCommentMS::OnInitDialog()
{
    CCollectiveChangePageDlg::OnInitDialog();
    SetControlInfo(IDCANCEL, kMove, kMove, FALSE);
    if (m_nCurrentPage > 0) {
        CWordArray current;
        current.Add(static_cast<WORD>(m_nCurrentPage));
        m_PageList.SelectPages(&current);
        // Scrolls to the first selected row and stops there; if the current page has no row,
        // nothing scrolls.
        for (int row = 0; row < m_PageList.GetItemCount(); ++row) {
            if ((m_PageList.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) != 0) {
                m_PageList.EnsureVisible(row, FALSE);
                break;
            }
        }
    }
    return TRUE;
}

void CCollectiveChangeCommentMS::OnOK()
{
    // No selection, or an answer other than Yes, returns before the base OnOK, so the dialog stays
    // open and m_pPages is not filled.
    std::unique_ptr<CWordArray> pages = SelectedPagesOrSay();
    if (!pages)
        return;
    CString question;
    question.LoadString(IDS_MAIN_SUB_ASK);
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    m_pPages = std::move(pages);
    CCollectiveChangePageDlg::OnOK();
}

int KvSwapMainSubComments(CLentraxDoc& doc, const CWordArray& pages)
{
    CString progress;
    progress.LoadString(IDS_MAIN_SUB_PROCESSING);
    const int changed = KvWalkChosenPages(doc, progress, pages, [&](CEntityList& list, const CPageInfo& info, int) {
        // The walk gets TRUE only for a page where the swap reports more than zero changes.
        return doc.SwapMainSubComments(&list, info) > 0 ? TRUE : FALSE;
    });
    // The references carry the comments: build them again from the file.
    DrawingSideData().BuildManagedTables(doc, DrawingPathOf(doc), 0);
    return changed;
}

void KvOnSwapMainSubComments(CLentraxDoc& doc)
{
    if (!KvCanBatchPageRecords(&doc))
        return;
    CCollectiveChangeCommentMS dialog(&doc.m_RefManagers, CPageServices(doc).GetActiveViewPage());
    if (dialog.DoModal() != IDOK || !dialog.m_pPages)
        return;
    KvSwapMainSubComments(doc, *dialog.m_pPages);
}
