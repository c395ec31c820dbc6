// The view's binding to one page of its document, the page's format, and
// the caption of the window.

#include "view/LentraxView.h"

#include "commands/CommandHost.h"
#include "commands/CommandMessages.h"
#include "commands/PDFunc.h"
#include "commands/PDFuncManager.h"
#include "common/NumberText.h"
#include "document/DrawingSideData.h"
#include "document/DocumentCaches.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/Entity.h"
#include "platform/afx/FrameWnd.h"
#include "platform/core/files/FileSystem.h"
#include "view/ViewHost.h"
#include "view/ViewMessages.h"
#include "view/ViewState.h"

namespace {

constexpr UINT IDS_VIEW_READ_ONLY = 24708;
constexpr UINT IDS_VIEW_EMBEDDED_SYMBOL = 25541;
constexpr UINT IDS_VIEW_EMBEDDED_FORMAT = 25542;
constexpr UINT IDS_VIEW_EMPTY_DOCUMENT = 30945;

BOOL IsDocumentReadOnly(const CLentraxDoc& doc)
{
    if (doc.m_bReadOnly)
        return TRUE;   // its file could only be opened for reading
    const CString path = doc.GetPathName();
    if (path.IsEmpty())
        return FALSE;
    const DWORD attributes = GetFileAttributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0 ? TRUE : FALSE;
}

// The figure of a symbol page: symbol values 2..5; -1 in the first when none.
bool FigureOf(const double* values, CDoubleRect& figure)
{
    if (values[2] == -1.0)
        return false;
    figure = CDoubleRect(values[2], values[3], values[4], values[5]);
    figure.NormalizeRect();
    figure.x1 -= 20.0;
    figure.y1 -= 20.0;
    figure.x2 += 20.0;
    figure.y2 += 20.0;
    return true;
}

} // namespace

void CLentraxView::LoadPageFormat()
{
    CLentraxDoc* doc = GetDocument();
    if (doc == nullptr || m_pPage == nullptr) {
        m_pFormat = nullptr;
        return;
    }
    if (doc->m_nVersion == 9 || doc->m_nVersion == 10) {
        m_pFormat = doc->FindExtraPageData(m_nPage);
        return;
    }
    const CString& name = m_pPage->m_PageInfo.m_strFormatName;
    CDocumentCaches& caches = DocumentCaches();
    m_pFormat = caches.FindCachedFormat(name);
    if (m_pFormat == nullptr && !name.IsEmpty() && caches.LoadFormat(name))
        m_pFormat = caches.FindCachedFormat(name);
}

int CLentraxView::SwitchToCurrentPage()
{
    m_pSelection = nullptr;
    UpdateCaption();
    CLentraxDoc* doc = GetDocument();
    if (doc == nullptr)
        return 0;
    if (doc->GetPageData(m_nPage) == nullptr && !doc->ReadPage(m_nPage))
        return 0;
    CDataContainer* page = doc->GetPageData(m_nPage);
    // A read that reported success without a page is a failure: binding
    // nothing would leave the view on a page it no longer has.
    if (page == nullptr)
        return 0;
    m_pPage = page;
    const int kind = doc->m_nDocKind;
    if (kind == 1) {
        LoadPageFormat();
        // The page takes the OLE items of the format it is bound to now. A
        // view that selected one of the items about to go lets it go first.
        for (POSITION pos = doc->GetFirstViewPosition(); pos != nullptr;) {
            auto* other = dynamic_cast<CLentraxView*>(doc->GetNextView(pos));
            if (other != nullptr && other->m_pSelection != nullptr &&
                m_pPage->m_FormatOleItems.Find(other->m_pSelection) != nullptr)
                other->m_pSelection = nullptr;
        }
        doc->CopyOleItems(m_pPage, m_pFormat);
        // The lists under the page's coils, from the cross references now.
        DrawingSideData().UpdateCoilReferences(*doc, m_pPage);
        TakePageGrid(m_pPage->m_PageInfo);
        ApplyPageScale();
    }
    InitPageWindow(m_pPage, FALSE);
    if (kind == 4 || kind == 5)
        m_nLoadedSymbol = m_nPage;
    CDoubleRect figure;
    switch (kind) {
    case 4:
        if (m_nPage == 0 && ViewHost().TakePreparedSymbol(*m_pPage)) {
            m_pPage->SetModified(TRUE);
            PostMessage(WM_COMMAND, ID_VIEW_SAVE_AND_CLOSE, 0);
        }
        [[fallthrough]];
    case 6:
        if (FigureOf(m_pPage->m_SymHeader.symbolValues, figure))
            ZoomToWorldRect(&figure, FALSE, FALSE);
        break;
    case 5:
        if (FigureOf(m_pPage->m_SignSymHeader.symbolValues, figure))
            ZoomToWorldRect(&figure, FALSE, FALSE);
        break;
    default:
        break;
    }
    // A page carrying its circuit before editing is compared with it.
    const KvComparePage compared = ComparePage();
    if (compared.compareList != nullptr && !compared.compareList->IsEmpty() && compared.entities != nullptr &&
        !compared.entities->IsEmpty())
        CreateCircuitComparison();
    // Once more with the new page's own modified state.
    UpdateCaption();
    return 1;
}

void CLentraxView::UpdateCaption()
{
    CLentraxDoc* doc = GetDocument();
    CString caption;
    const CString title = doc != nullptr ? doc->GetTitle() : CString();
    if (title.IsEmpty()) {
        caption.LoadString(IDS_VIEW_EMPTY_DOCUMENT);
    } else {
        const bool modified = m_pPage != nullptr && m_pPage->IsModified();
        CString name = title;
        switch (doc->m_nDocKind) {
        case 7:
            name.LoadString(IDS_VIEW_EMBEDDED_FORMAT);
            [[fallthrough]];
        case 3:
            caption.Format(modified ? L"%s *" : L"%s", name.GetString());
            break;
        case 6:
            name.LoadString(IDS_VIEW_EMBEDDED_SYMBOL);
            caption.Format(modified ? L"%s *" : L"%s", name.GetString());
            break;
        default:
            if (IsDocumentReadOnly(*doc)) {
                CString readOnly;
                readOnly.LoadString(IDS_VIEW_READ_ONLY);
                caption.Format(modified ? L"%s-%d * (%s)" : L"%s-%d (%s)", title.GetString(), m_nPage,
                               readOnly.GetString());
            } else {
                caption.Format(modified ? L"%s-%d *" : L"%s-%d", title.GetString(), m_nPage);
            }
            break;
        }
    }
    if (CFrameWnd* frame = GetParentFrame())
        frame->SetWindowText(caption);
}

void CLentraxView::TakePageGrid(const CPageInfo& info)
{
    m_bGrid = info.m_bGridShow;
    m_dGridPitchX = info.m_dGridPitchX;
    m_dGridPitchY = info.m_dGridPitchY;
    m_dGridOriginOffset = info.m_dGridBind;
    m_nGridOriginMode = info.m_nOriginMode;
    m_gridOrigin = CDoublePoint(info.m_dOriginX, info.m_dOriginY);
}

void CLentraxView::BindCommandsToView()
{
    CPDFuncManager::SetView(this);
    CPDFuncManager::SetDataContainer(m_pPage);
    CPDFuncManager::ShowInputBar();
    const int funcKind = CPDFuncManager::GetFuncKind();
    if (CPDFuncManager::GetFuncType() == 4 && (funcKind == 0 || funcKind == 2) &&
        KvSendToViewFrame(FM_CHAR_INPUT_BOX_SHOWN) == 0) {
        if (CPDFunc* tool = CPDFuncManager::GetActiveTool())
            tool->Activate();
    }
}
