#include "exchange/BatchLayerColors.h"

#include "document/BatchPageHost.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "files/DocumentPageWalk.h"
#include "outside/entcore/Entity.h"
#include "platform/afx/WinApp.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"

namespace {

constexpr UINT IDS_ASK_ALL_PAGES = 28003;
constexpr UINT IDS_ASK_FORMAT = 28004;

}  // namespace

CChangeLayerColorZumen::CChangeLayerColorZumen(CWnd* pParent) : CDialog(IDD_CHANGE_LAYER_COLOR_ZUMEN, pParent) {}

void CChangeLayerColorZumen::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_PRESENT_PAGE, m_nChoice);
}

void KvApplyLayerColors(CLentraxDoc& doc, const std::vector<int>& pages, KvLayerColorRun& run)
{
    CBatchPageHost& host = BatchPageHost();
    for (int n : pages) {
        CWalkedPage page(doc, n);
        CDataContainer* c = page.Get();
        if (c == nullptr || c->m_pList == nullptr)
            continue;
        if (!page.WasReadHere() && c->IsModified() && !page.Save()) {
            run.failedPage = n;
            break;
        }
        std::vector<std::pair<CEntity*, COLORREF>> before;
        for (POSITION pos = c->m_pList->GetHeadPosition(); pos != nullptr;) {
            auto* e = static_cast<CEntity*>(c->m_pList->GetNext(pos));
            COLORREF color = 0;
            if (!host.GetLayerColor(e->m_nLayer, color) || color == e->m_Color)
                continue;
            before.emplace_back(e, e->m_Color);
            e->m_Color = color;
        }
        if (before.empty())
            continue;
        if (!page.Save()) {
            for (const auto& [e, color] : before)
                e->m_Color = color;
            run.failedPage = n;
            break;
        }
        run.changed += static_cast<int>(before.size());
        run.written.push_back(n);
        if (!page.WasReadHere())
            RepaintPageViews(doc, n);
    }
}

BOOL KvCanBatchLayerColors(const CLentraxDoc* doc)
{
    return doc != nullptr && (doc->m_nDocKind == 1 || doc->m_nDocKind == 3 || doc->m_nDocKind == 7) ? TRUE : FALSE;
}

void KvOnBatchLayerColors(CLentraxDoc& doc, int activePage)
{
    std::vector<int> pages;
    if (doc.m_nDocKind == 1) {
        CChangeLayerColorZumen dialog(AfxGetMainWnd());
        if (dialog.DoModal() != IDOK)
            return;
        if (dialog.m_nChoice == 1) {
            if (AfxMessageBox(IDS_ASK_ALL_PAGES, MB_YESNO | MB_ICONQUESTION) != IDYES)
                return;
            for (int n = 1; n <= doc.m_ZbnHeader.pageCount; ++n)
                pages.push_back(n);
        } else {
            pages.push_back(std::max(activePage, 1));
        }
    } else if (doc.m_nDocKind == 3 || doc.m_nDocKind == 7) {
        if (AfxMessageBox(IDS_ASK_FORMAT, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        pages.push_back(1);
    } else {
        return;
    }
    bool asked = false, allowed = true;
    if (doc.m_nDocKind == 1 && !ConfirmDrawingChange(doc, asked, allowed))
        return;
    KvLayerColorRun run;
    CWaitCursor wait;
    KvApplyLayerColors(doc, pages, run);
}
