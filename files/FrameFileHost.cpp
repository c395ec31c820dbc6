/*
 * Supplies the fallback answers that the page and project services get while no other host is
 * installed, and keeps the pointer that chooses between the two. Callers go through
 * FrameFileHost() at each use, so SetFrameFileHost takes effect from the next call on. Some
 * methods do real work through the application object, the project tree's link, the clip
 * conversion or the symbol source. The others return null, zero, FALSE or an empty string, which
 * callers have to handle as a normal result.
 */
#include "files/FrameFileHost.h"

#include "document/SymbolDefinitions.h"

#include "common/AppShell.h"
#include "document/LentraxDoc.h"
#include "document/PageView.h"
#include "files/ClipFileConversion.h"
#include "files/ProjectTreeLink.h"
#include "platform/afx/DocTemplate.h"
#include "platform/afx/View.h"
#include "platform/afx/WinApp.h"
#include "platform/core/ProgramFolder.h"

namespace {

CFrameFileHost& DefaultFrameFileHost()
{
    // Built on first use, so it does not depend on the order in which other static objects are
    // constructed.
    static CFrameFileHost host;
    return host;
}

CFrameFileHost* g_pFrameFileHost = nullptr;

} // namespace

CFrameFileHost& FrameFileHost()
{
    return g_pFrameFileHost ? *g_pFrameFileHost : DefaultFrameFileHost();
}

void SetFrameFileHost(CFrameFileHost* host)
{
    g_pFrameFileHost = host;
}

void CFrameFileHost::GetOpenDocuments(std::vector<CLentraxDoc*>& docs)
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return;
    POSITION tp = app->GetFirstDocTemplatePosition();
    CDocTemplate* tmpl = tp ? app->GetNextDocTemplate(tp) : nullptr;
    if (tmpl == nullptr)
        return;
    // Documents are appended and the vector is not cleared, so entries the caller already has stay
    // in front.
    for (POSITION pos = tmpl->GetFirstDocPosition(); pos;)
        if (auto* doc = dynamic_cast<CLentraxDoc*>(tmpl->GetNextDoc(pos)))
            docs.push_back(doc);
}

CView* CFrameFileHost::GetActiveView()
{
    return nullptr;
}

void CFrameFileHost::ReloadViewPageFormat(CView* view)
{
    auto* pageView = dynamic_cast<CPageView*>(view);
    // A null view makes both pointers null, so nothing is reloaded without a page view that has a
    // document of this type.
    auto* doc = view ? dynamic_cast<CLentraxDoc*>(view->GetDocument()) : nullptr;
    if (pageView && doc)
        doc->AttachPageToViews(pageView->GetViewPageNo());
}

void CFrameFileHost::EraseViewLocationMark(CView*) {}

void CFrameFileHost::CopyFormatOleItems(CLentraxDoc&, CView*) {}

CWnd* CFrameFileHost::GetMainWindow()
{
    return AfxGetMainWnd();
}

CProjectBar* CFrameFileHost::GetProjectBar()
{
    return ProjectTreeFrameLink().GetBar();
}

CPageComboBox* CFrameFileHost::GetPageCombo()
{
    return nullptr;
}

CPageInput* CFrameFileHost::GetPageInput()
{
    return nullptr;
}

void CFrameFileHost::BeginProgress(const CString&, int) {}
void CFrameFileHost::StepProgress() {}
void CFrameFileHost::EndProgress() {}

int CFrameFileHost::EditPageProperties(const CString&, int, CPageInfo&, ZbnHeaderED*, CFile*, int)
{
    return 0;
}

BOOL CFrameFileHost::OpenDocumentAtPage(const CString&, int)
{
    return FALSE;
}

BOOL CFrameFileHost::ConvertClipFile(CString& path, BOOL flag)
{
    return CClipFileConversion::ConvertClipFile(path, flag);
}

void CFrameFileHost::ShowPagePreview(const CString&, int) {}

CString CFrameFileHost::GetPreviewDrawingPath()
{
    return CString();
}

BOOL CFrameFileHost::GetStyleBarSelections(int&, int&, int&, int&)
{
    return FALSE;
}

BOOL CFrameFileHost::FindFormatTitle(const CString&, CString&)
{
    return FALSE;
}

int CFrameFileHost::ShiftSignPageNumbers(const CString&, int, int)
{
    return 0;
}

void CFrameFileHost::ReplaceSignPageNumber(const CString&, int, int) {}

void CFrameFileHost::CollectVerticalCrossPoints(CDataContainer&, double, double, double, std::vector<CDoublePoint>&)
{
}

BOOL CFrameFileHost::ReadFormatEntities(const CString&, CObList&)
{
    return FALSE;
}

void CFrameFileHost::ReconnectPreviewSymbols(CDataContainer&) {}

CObList* CFrameFileHost::FindSymbolDefinition(const CString& symbolFile, int number)
{
    // The document's definition source is the program's symbol cache.
    CSymbolDefinitionSource* source = GetSymbolDefinitionSource();
    // The number has to fit the WORD of the cast below: 65537 would otherwise wrap to 1 and fetch
    // another symbol.
    if (source == nullptr || number <= 0 || number > 0xFFFF)
        return nullptr;
    // The source also wants a place for the origin; it is dropped here, since this interface
    // returns the entity list alone.
    CDoublePoint origin;
    return source->FindSymbolDefinition(symbolFile, static_cast<WORD>(number), origin);
}

CString CFrameFileHost::GetSymbolFolder()
{
    return KvProgramFolderPath(L"Symbol");
}
