/*
 * Connects the formats code to the view and tool layers by registering callbacks, and disconnects
 * it again. Installing sets the keyword source, the service host, the maker for interrupt tool 11
 * and the page sheet link; removing clears the same four. Keywords are expanded by two routes, one
 * for a live view and one for a page of a document.
 */
#include "formats/FormatsHooks.h"

#include "commands/PDFuncManager.h"
#include "document/LentraxDoc.h"
#include "files/DocumentHeaderServices.h"
#include "files/DrawingHeaderRecords.h"
#include "formats/FmtRefArea.h"
#include "formats/FormatSelectDialogs.h"
#include "formats/PagePropertySheet.h"
#include "formats/TitleKeywords.h"
#include "view/LentraxView.h"
#include "view/ViewScreenCommands.h"

#include <memory>

namespace {

std::unique_ptr<CFormatsViewServiceHost>& InstalledHost()
{
    static std::unique_ptr<CFormatsViewServiceHost> host;
    return host;
}

}  // namespace

BOOL CFormatsViewServiceHost::ExpandTitleKeyword(CLentraxDoc& doc, int page, const CString& keyword, CString& out)
{
    return KvExpandDocumentTitleKeyword(doc, page, keyword, out);
}

void CFormatsViewServiceHost::EmbedFormatInPage(CLentraxDoc& doc, int page, const CString& format)
{
    // Only the expanded drawings carry their formats in their pages.
    const int version = HeaderVersionCode(doc.m_ZbnHeader);
    if (doc.m_nDocKind != 1 || (version != 9 && version != 10) || format.IsEmpty())
        return;
    const CString path = KvFormatListSource().GetFormatFilePath(format);
    // A format that cannot be read leaves the page as it was.
    if (!path.IsEmpty())
        ReplacePageFormat(doc, page, path);
}

void KvInstallFormatsHooks()
{
    KvSetTitleKeywordSource([](CLentraxView* view, const CString& keyword, CString& value) -> int {
        CLentraxDoc* doc = view != nullptr ? view->GetDocument() : nullptr;
        // The document test comes first because a null view also gives a null doc, so
        // view->m_pPage is not read through a null view.
        if (doc == nullptr || view->m_pPage == nullptr)
            return 0;
        return KvExpandPageTitleKeyword(*doc, *view->m_pPage, view->m_nPage, keyword, value) ? 1 : 0;
    });
    InstalledHost() = std::make_unique<CFormatsViewServiceHost>();
    SetViewServiceHost(InstalledHost().get());
    CPDFuncManager::RegisterInterruptTool(11, &CFmtRefArea::Make);
    SetPagePropertySheetLink(KvFormatsPageSheetLink());
}

void KvRemoveFormatsHooks()
{
    SetPagePropertySheetLink(nullptr);
    CPDFuncManager::RegisterInterruptTool(11, nullptr);
    KvSetTitleKeywordSource(nullptr);
    // The registration is cleared before the host is destroyed, since InstalledHost owns the
    // object and SetViewServiceHost was given only a plain pointer to it.
    SetViewServiceHost(nullptr);
    InstalledHost().reset();
}

CViewServiceHost* KvFormatsViewServiceHost()
{
    return InstalledHost().get();
}
