/*
 * Lists the pages of the drawing at m_strPath, previews one at a time and turns the selected rows
 * into the text in m_strResult. The number stored as a row's item data is what both the preview
 * and the result use, so the row order does not matter to either. OnInitDialog creates the preview
 * before it reads the entries, and OnDestroy releases both again.
 */
#include "document/SelectPageDialog.h"

#include "controls/DialogItems.h"
#include "document/DrawingPageList.h"
#include "document/PageRangeText.h"
#include "document/RefManager.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"

#include <vector>

BEGIN_MESSAGE_MAP(CSelectPageDialog, CDialog)
    ON_WM_DESTROY()
    ON_NOTIFY(NM_CLICK, CSelectPageDialog::IDC_PAGE_LIST, OnListClick)
    ON_NOTIFY(LVN_KEYDOWN, CSelectPageDialog::IDC_PAGE_LIST, OnListKeyDown)
END_MESSAGE_MAP()

CSelectPageDialog::CSelectPageDialog(const CString& path, CWnd* pParent)
    : CDialog(IDD_SELECT_PAGE, pParent), m_strPath(path)
{
}

// Repeats the cleanup of OnDestroy for a dialog that was never shown; after OnDestroy the list is
// already empty and the loop does nothing.
CSelectPageDialog::~CSelectPageDialog() { DeleteEntries(); }

void CSelectPageDialog::DeleteEntries()
{
    while (!m_PageEntries.IsEmpty())
        delete static_cast<CRefManager*>(m_PageEntries.RemoveHead());
}

void CSelectPageDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PAGE_LIST, m_PageList);
}

BOOL CSelectPageDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_pPreview = PageDialogLink().CreatePagePreview(this, IDC_PREVIEW_FRAME);
    // OK stays disabled until a click leaves a row selected, and also when the page list cannot be
    // read.
    KvEnableDlgItem(this, IDOK, FALSE);
    if (!ReadDrawingPageList(m_strPath, m_PageEntries))
        return TRUE;
    m_PageList.Init(&m_PageEntries, 5, FALSE);
    return TRUE;
}

void CSelectPageDialog::PreviewRow(int row)
{
    // A click beside the rows arrives with item -1, which ends here and leaves the preview as it
    // is.
    if (m_pPreview == nullptr || row < 0 || row >= m_PageList.GetItemCount())
        return;
    CWaitCursor wait;
    m_pPreview->SetDrawing(m_strPath, static_cast<int>(m_PageList.GetItemData(row)));
}

void CSelectPageDialog::OnListClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    KvEnableDlgItem(this, IDOK, m_PageList.GetSelectedCount() > 0);
    const auto* item = reinterpret_cast<const NMITEMACTIVATE*>(pNMHDR);
    if (item != nullptr)
        PreviewRow(item->iItem);
    *pResult = 0;
}

void CSelectPageDialog::OnListKeyDown(NMHDR*, LRESULT* pResult)
{
    // The selection has not moved yet: this shows the row the key leaves.
    if (m_PageList.GetSelectedCount() == 1) {
        POSITION pos = m_PageList.GetFirstSelectedItemPosition();
        PreviewRow(m_PageList.GetNextSelectedItem(pos));
    }
    *pResult = 0;
}

void CSelectPageDialog::OnOK()
{
    std::vector<int> pages;
    for (POSITION pos = m_PageList.GetFirstSelectedItemPosition(); pos != nullptr;)
        pages.push_back(static_cast<int>(m_PageList.GetItemData(m_PageList.GetNextSelectedItem(pos))));
    m_strResult = BuildPageRangeText(pages);
    EndDialog(IDOK);
}

void CSelectPageDialog::OnDestroy()
{
    // The preview was created on this dialog's frame control, so it goes while the window still
    // exists.
    m_pPreview.reset();
    CDialog::OnDestroy();
    DeleteEntries();
}
