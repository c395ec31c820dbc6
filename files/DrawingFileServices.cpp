/*
 * Carries out commands on whole drawings and their pages, either through the open document or
 * directly on the file. A direct page change follows one path: read the header, clear the
 * authentication, read the page into an entity list, change the list, then write it back with its
 * page record and any included format. The lists hold plain pointers, so each way out after a page
 * read must free them. The remaining methods pass work on to the project tree, the open documents
 * and the application profile.
 */
#include "files/DrawingFileServices.h"

#include "common/EntityListHelper.h"
#include "common/FileKind.h"
#include "document/DataContainer.h"
#include "document/DocumentFrameLink.h"
#include "document/DrawingSideData.h"
#include "document/LentraxDoc.h"
#include "files/FrameFileCommon.h"
#include "files/FrameFileHost.h"
#include "files/ProjectBar.h"
#include "outside/entcore/EntityKind.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/afx/WinApp.h"
#include "platform/win/WinApi.h"

#include <vector>

namespace {

// CObList does not delete the objects it points to, so each entity is deleted as it is taken off.
void FreeEntityList(CObList& list)
{
    while (!list.IsEmpty())
        delete static_cast<CEntity*>(list.RemoveHead());
}

// Removes the marking entities of the list; how many went.
int RemoveMarkings(CObList& list)
{
    int removed = 0;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        // GetNext moves pos on before the removal, so pos stays valid when the entry at the old
        // position goes.
        const POSITION at = pos;
        auto* e = static_cast<CEntity*>(list.GetNext(pos));
        if (e != nullptr && e->m_nType == ENTITY_MARKING) {
            list.RemoveAt(at);
            delete e;
            ++removed;
        }
    }
    return removed;
}

BOOL MoveLoadedPage(CLentraxDoc& doc, int page, int dx, int dy)
{
    // Remembers whether the page was loaded only for this move. If so it is unloaded again at the
    // end; a page that was already loaded stays.
    bool readHere = false;
    CDataContainer* c = doc.GetPageData(page);
    if (c == nullptr) {
        // A page that cannot be loaded is left as it is, and the result is still TRUE.
        if (!doc.ReadPage(page) || (c = doc.GetPageData(page)) == nullptr)
            return TRUE;
        readHere = true;
    }
    MoveEntities(c->m_pList, dx, dy);
    // The original-drawing copies stay where the live elements are.
    MoveEntities(c->m_pOriginalList, dx, dy);
    if (readHere)
        DrawingSideData().CollectPageReferences(doc, c->m_pList, page, c->m_PageInfo);
    else
        doc.ReconnectSymbols(c);
    const BOOL saved = doc.SavePage(page, TRUE);
    // Unloaded only after the save, and also when the save failed, so no page loaded here stays
    // behind.
    if (readHere)
        doc.UnloadPage(page);
    if (!saved)
        ReportPageNotWritten(page);
    return saved;
}

} // namespace

int CDrawingFileServices::DeleteAllMarkings(const CString& path)
{
    CFile file;
    CFileException error;
    // Opened for exclusive use, because pages are rewritten in place while the loop runs.
    if (!file.Open(path, CFile::modeReadWrite | CFile::shareExclusive, &error)) {
        ReportFileError(error);
        return -1;
    }
    CObList none;
    CDLL_Rawfile headerReader(&none);
    if (!headerReader.ZumenHeaderRead(file)) {
        file.Close();
        AfxMessageBox(IDS_FRAME_HEADER_READ_FAILED, MB_OK | MB_ICONEXCLAMATION);
        return -1;
    }
    ZbnHeaderED header = headerReader.m_ZbnHeader;
    const int pages = header.pageCount;

    CFrameFileHost& host = FrameFileHost();
    host.BeginProgress(FrameText(IDS_FRAME_OPTIMIZING_DRAWING), pages + 1);
    int removed = 0;
    bool asked = false;
    for (int page = 1; page <= pages; ++page) {
        host.StepProgress();
        CPageInfo info;
        CDLL_Rawfile probe;
        // Only the page record is read here; the full page is loaded just for pages whose marking
        // flag is set.
        if (!probe.GetPageInfo(file, static_cast<short>(page), info) || !info.m_bMarking)
            continue;
        // The stamp of an authenticated drawing goes only after a Yes.
        if (!asked) {
            // The authentication is dealt with once, at the first marked page and before any page
            // is written. A refusal there leaves all pages as they were, and a drawing without
            // marked pages is never asked about.
            asked = true;
            if (!ClearFileAuthentication(file, headerReader, path)) {
                host.EndProgress();
                return -1;
            }
            // The page reads and writes below use this copy of the header, so it must follow the
            // change made in headerReader.
            header.authenticated = headerReader.m_ZbnHeader.authenticated;
        }
        CObList list;
        CDLL_Rawfile reader(&list);
        UINT count = 0;
        if (!reader.OpenedZbnDataRead(file, &header, static_cast<short>(page), count, &info)) {
            FreeEntityList(list);
            continue;
        }
        // Counted apart from the total, and added only once the page has been written.
        const int here = RemoveMarkings(list);
        info.m_bMarking = 0;
        CDLL_Rawfile writer(&list);
        // The included format is held by the reader, not in the entity list, so it has to be
        // handed to the writer separately or the rewritten page would go without it.
        if (reader.m_bIncludeFormat)
            writer.SetWriterFormatData(reader.m_pIncludeFormat, reader.m_IncludeSymHeader, reader.m_IncludeReference,
                                       &reader.m_IncludeRefArea);
        const BOOL written = writer.OpenedZbnDataWrite(file, &header, static_cast<short>(page), &info);
        FreeEntityList(list);
        // A page that cannot be written keeps its markings and its record;
        // the pages after it are still cleaned.
        if (!written) {
            CString text;
            text.Format(FrameText(IDS_FRAME_MARKINGS_KEPT).GetString(), page);
            AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
            continue;
        }
        removed += here;
        DocumentFrameLink().UpdatePageInfo(path, page, info);
    }
    host.EndProgress();
    return removed;
}

BOOL CDrawingFileServices::MovePageEntities(const CString& path, int page, int dx, int dy, CFile* file)
{
    // The open document comes first, and the file argument is then not used. This keeps the move
    // in the document's loaded page as well as in its file.
    if (CLentraxDoc* doc = FindOpenDrawingDoc(path)) {
        if (doc->m_ZbnHeader.authenticated) {
            // The write scope lasts only for clearing the authentication and ends before the page
            // is moved and saved.
            CDrawingWriteScope scope(*doc);
            if (!scope.IsOpen() || !ClearDocumentAuthentication(*doc))
                return FALSE;
        }
        return MoveLoadedPage(*doc, page, dx, dy);
    }
    if (file == nullptr)
        return FALSE;
    CDLL_Rawfile headerReader;
    if (!headerReader.ZumenHeaderRead(*file))
        return TRUE;
    if (!ClearFileAuthentication(*file, headerReader, path))
        return FALSE;
    // Copied after the authentication was cleared, so the page write uses the header as it stands
    // from then on.
    ZbnHeaderED header = headerReader.m_ZbnHeader;
    CObList list;
    CDLL_Rawfile reader(&list);
    UINT count = 0;
    CPageInfo info;
    if (!reader.OpenedZbnDataRead(*file, &header, static_cast<short>(page), count, &info)) {
        FreeEntityList(list);
        return TRUE;
    }
    MoveEntities(&list, dx, dy);
    CDLL_Rawfile writer(&list);
    if (reader.m_bIncludeFormat)
        writer.SetWriterFormatData(reader.m_pIncludeFormat, reader.m_IncludeSymHeader, reader.m_IncludeReference,
                                   &reader.m_IncludeRefArea);
    const BOOL written = writer.OpenedZbnDataWrite(*file, &header, static_cast<short>(page), &info);
    FreeEntityList(list);
    if (!written) {
        ReportPageNotWritten(page);
        return FALSE;
    }
    return TRUE;
}

int CDrawingFileServices::RefreshProjectDrawing(const CString& path)
{
    CProjectBar* bar = FrameProjectBar();
    // Looked up first, so that 0 tells the caller the tree holds no such drawing and nothing was
    // refreshed.
    if (bar == nullptr || bar->FindDrawingItem(bar->GetRootTreeItem(), path) == nullptr)
        return 0;
    bar->RefreshDrawingPages(path);
    return 1;
}

void CDrawingFileServices::ReloadCommentTables()
{
    std::vector<CLentraxDoc*> docs;
    FrameFileHost().GetOpenDocuments(docs);
    for (CLentraxDoc* doc : docs)
        if (doc->m_nDocKind == 1)
            doc->LoadCommentTable(doc->GetPathName());
}

void CDrawingFileServices::SaveStyleBarSettings()
{
    int layer = 0, color = 0, style = 0, width = 0;
    CWinApp* app = AfxGetApp();
    // Without an application object or the bar's selections nothing is written, so the zeros above
    // never replace stored values.
    if (app == nullptr || !FrameFileHost().GetStyleBarSelections(layer, color, style, width))
        return;
    app->WriteProfileInt(L"STYLE", L"COLOR", color);
    app->WriteProfileInt(L"STYLE", L"STYLE", style);
    app->WriteProfileInt(L"STYLE", L"WIDTH", width);
    app->WriteProfileInt(L"LAYER", L"INDEX", layer);
}

void CDrawingFileServices::FindModelForDevice(CObList*, const CString&, CString&, const CPageInfo&) {}
