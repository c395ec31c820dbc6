/*
 * Gives elements the colour of their layer on one page or throughout the document, after a
 * question that depends on the document kind. Kind 1 chooses between the present page and all
 * pages, kinds 4 and 6 share a second dialog in which only 4 may take the whole library, and kinds
 * 3 and 7 get a plain yes or no. The recolouring itself is done by the document's methods.
 */
#include "exchange/BatchLayerColors.h"

#include "controls/DialogItems.h"
#include "document/LentraxDoc.h"
#include "files/FrameFileCommon.h"
#include "platform/afx/WinApp.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"

#include <algorithm>

namespace {

constexpr UINT IDS_ASK_FORMAT = 24575;
constexpr UINT IDS_ASK_ALL_PAGES = 24578;
constexpr UINT IDS_ASK_ALL_SYMBOLS = 24579;

}  // namespace

CChangeLayerColorZumen::CChangeLayerColorZumen(CWnd* pParent) : CDialog(IDD_CHANGE_LAYER_COLOR_ZUMEN, pParent) {}

CChangeLayerColorZumen::CChangeLayerColorZumen(UINT templateId, CWnd* pParent) : CDialog(templateId, pParent) {}

void CChangeLayerColorZumen::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // The radio group starts at this button, so m_nChoice is the position within the group: 0 for
    // the first button, 1 for the next.
    DDX_Radio(pDX, IDC_PRESENT_PAGE, m_nChoice);
}

CChangeLayerColorSymbol::CChangeLayerColorSymbol(CWnd* pParent)
    : CChangeLayerColorZumen(IDD_CHANGE_LAYER_COLOR_SYMBOL, pParent)
{
}

BOOL CChangeLayerColorSymbol::OnInitDialog()
{
    CChangeLayerColorZumen::OnInitDialog();
    if (m_bNoAll)
        KvEnableDlgItem(this, IDC_ALL_PAGES, FALSE);
    return TRUE;
}

BOOL KvCanBatchLayerColors(const CLentraxDoc* doc)
{
    // Documents of the old format have no colour by layer.
    if (doc == nullptr || doc->m_bOldHeader != 0)
        return FALSE;
    // These are the kinds that KvOnBatchLayerColors has a branch for. A kind added here needs one
    // there too, or the command does nothing.
    switch (doc->m_nDocKind) {
    case 1:
    case 3:
    case 4:
    case 6:
    case 7:
        return TRUE;
    default:
        return FALSE;
    }
}

void KvOnBatchLayerColors(CLentraxDoc& doc, int activePage)
{
    // Zero or a negative number, as from a view without a page, becomes page 1.
    const int page = std::max(activePage, 1);
    if (doc.m_nDocKind == 1) {
        CChangeLayerColorZumen dialog(AfxGetMainWnd());
        if (dialog.DoModal() != IDOK)
            return;
        if (dialog.m_nChoice == 1) {
            // Every page, each saved; symbols' own elements and the second
            // lists stay on this path.
            if (AfxMessageBox(IDS_ASK_ALL_PAGES, MB_YESNO | MB_ICONQUESTION) == IDYES)
                doc.SetAllPagesColorsByLayer(FALSE, FALSE);
            // Answering no also ends here: it does not fall back to the present page.
            return;
        }
        // A drawing of the expanded version also carries symbols' own
        // elements and the embedded format on its page.
        const BOOL expanded = doc.m_nVersion == 9 ? TRUE : FALSE;
        doc.SetPageColorsByLayer(page, expanded, expanded);
        // A page without data is neither saved nor reported.
        if (doc.GetPageData(page) != nullptr && !doc.SavePage(page, TRUE))
            ReportPageNotWritten(page);
    } else if (doc.m_nDocKind == 4 || doc.m_nDocKind == 6) {
        CChangeLayerColorSymbol dialog(AfxGetMainWnd());
        dialog.m_bNoAll = doc.m_nDocKind == 6 ? TRUE : FALSE;
        if (dialog.DoModal() != IDOK)
            return;
        // The kind is tested along with the choice, so kind 6 goes on to its single page whatever
        // the dialog returns.
        if (dialog.m_nChoice == 1 && doc.m_nDocKind == 4) {
            if (AfxMessageBox(IDS_ASK_ALL_SYMBOLS, MB_YESNO | MB_ICONQUESTION) == IDYES)
                doc.SetLibraryColorsByLayer();
            return;
        }
        doc.SetPageColorsByLayer(page, FALSE, FALSE);
    } else if (doc.m_nDocKind == 3 || doc.m_nDocKind == 7) {
        if (AfxMessageBox(IDS_ASK_FORMAT, MB_YESNO | MB_ICONQUESTION) == IDYES)
            doc.SetPageColorsByLayer(page, FALSE, FALSE);
    }
}
