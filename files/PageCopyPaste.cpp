/*
 * Copies pages between drawings, or within one, in two steps. OnCopyPages remembers the source
 * path and page numbers and saves edited pages; the contents are read from the file only at paste
 * time. PastePages asks its questions and checks the room, inserts pages, then has CopyDrawingPage
 * fill each one. An open destination is handled through its document, whose cached records,
 * windows and option map are updated; otherwise the file is opened directly. Questions to the user
 * and the symbol folder go through a replaceable host.
 */
#include "files/PageCopyPaste.h"
#include "common/PathNames.h"

#include "common/FileKind.h"
#include "document/DataContainer.h"
#include "document/DocumentCaches.h"
#include "document/DocumentFrameLink.h"
#include "document/DrawingSideData.h"
#include "document/EntityListFunctions.h"
#include "document/FileInfomation.h"
#include "document/InputBaseNameDialog.h"
#include "document/LentraxDoc.h"
#include "document/MemPageInfo.h"
#include "document/PageView.h"
#include "files/DrawingHeaderRecords.h"
#include "files/FrameFileCommon.h"
#include "files/FrameFileHost.h"
#include "files/FramePageCommands.h"
#include "files/FrameViewServices.h"
#include "files/OptionAreas.h"
#include "files/ProjectBar.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/SymHeaderImage.h"
#include "platform/afx/View.h"
#include "platform/afx/WinApp.h"
#include "platform/win/WinApi.h"
#include "platform/win/Wnd.h"
#include "settings/AppSettingValues.h"
#include "settings/ProgramSettings.h"

#include <algorithm>

namespace {

CPageCopyHost g_defaultPageCopyHost;
// Null stands for the default host; PageCopyHost makes the choice at each call.
CPageCopyHost* g_pageCopyHost = nullptr;

// The path and the numbers belong together: the numbers count pages of this drawing and are
// corrected when a paste moves them.
CString g_copiedDrawing;
std::vector<WORD> g_copiedPages;

// The message the frame answers with a rewritten file's new time.
constexpr UINT kPasteFileRewritten = 0xB002;

void PasteDeleteEntities(CObList& list)
{
    while (!list.IsEmpty())
        delete static_cast<CEntity*>(list.RemoveHead());
}

// The drawing path of a page item's parent drawing item; empty when the
// item is no page item of a drawing.
bool PasteNamesBasicNumber(int version)
{
    return version == 3 || version == 5 || version == 9 || version == 10;
}

// The destination's loaded page d, if any, read again from the file so
// that its windows show the copy, not the empty page inserted for it.
void ReloadCopiedPage(CLentraxDoc& doc, int page)
{
    if (doc.GetPageData(page) == nullptr)
        return;
    // The windows let go of the page before it is unloaded, so none still refers to the old data.
    // It is read again only when a window shows it; otherwise it stays unloaded.
    for (POSITION pos = doc.GetFirstViewPosition(); pos;) {
        auto* view = dynamic_cast<CPageView*>(doc.GetNextView(pos));
        if (view != nullptr && view->GetViewPageNo() == page)
            view->SetViewPageData(nullptr);
    }
    doc.UnloadPage(page);
    if (doc.CountPageViews(page) > 0) {
        doc.ReadPage(page);
        doc.AttachPageToViews(page);
    }
}

void PasteSetCachedRecord(CLentraxDoc& doc, int page, const CPageInfo& info)
{
    // Page 1 is index 0 of the table; a page outside the table is ignored.
    if (page < 1 || page > doc.m_PageTable.GetCount())
        return;
    auto* slot = static_cast<CMemPageInfo*>(doc.m_PageTable.GetAt(doc.m_PageTable.FindIndex(page - 1)));
    slot->m_PageInfo = info;
    slot->m_bValid = 1;
}

} // namespace

// ---- host ----

BOOL CPageCopyHost::ConfirmDownConversion()
{
    return AfxMessageBox(IDS_FRAME_COPY_TO_OLD, MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK;
}

BOOL CPageCopyHost::AskBasicDrawingNumber(CString& number)
{
    CInputBaseNameDialog dialog(FrameFileHost().GetMainWindow());
    if (dialog.DoModal() != IDOK)
        return FALSE;
    number = dialog.m_strBaseName;
    return TRUE;
}

// The folder from the settings goes first; the frame's own is used when that is empty.
CString CPageCopyHost::GetSymbolFolder()
{
    const CString folder = TheAppSettingValues().pathSymbol;
    return folder.IsEmpty() ? FrameFileHost().GetSymbolFolder() : folder;
}

CString CPageCopyHost::GetSymbolFileExtension()
{
    return L"STL";
}

CPageCopyHost& PageCopyHost()
{
    return g_pageCopyHost != nullptr ? *g_pageCopyHost : g_defaultPageCopyHost;
}

// Only the pointer is kept, so the host must live until it is replaced. Passing nullptr puts the
// default back.
void SetPageCopyHost(CPageCopyHost* host)
{
    g_pageCopyHost = host;
}

// ---- the copied pages ----

const std::vector<WORD>& CPageCopyPaste::GetCopiedPages()
{
    return g_copiedPages;
}

void CPageCopyPaste::SetCopiedPages(const CString& path, const std::vector<WORD>& pages)
{
    g_copiedDrawing = path;
    g_copiedPages = pages;
}

void CPageCopyPaste::ClearCopiedPages()
{
    g_copiedDrawing.Empty();
    g_copiedPages.clear();
}

// An open drawing answers from its header in memory, another from its file. An unreadable header
// gives 0, which PastePages treats like any other source code that is not 1.
int CPageCopyPaste::DrawingVersion(const CString& path)
{
    if (CLentraxDoc* doc = FindOpenDrawingDoc(path))
        return HeaderVersionCode(doc->m_ZbnHeader);
    CDLL_Rawfile raw;
    if (!raw.ZumenHeaderRead(path))
        return 0;
    return HeaderVersionCode(raw.m_ZbnHeader);
}

void CPageCopyPaste::OnCopyPages()
{
    CProjectBar* bar = FrameProjectBar();
    if (bar == nullptr)
        return;
    CProjectTree& tree = bar->m_wndTree;
    HTREEITEM first = tree.GetFirstSelectedItem();
    const CString path = CFramePageCommands::DrawingPathOfPageItem(*bar, first);
    if (path.IsEmpty())
        return;
    HTREEITEM drawingItem = tree.GetParentItem(first);
    CLentraxDoc* doc = FindOpenDrawingDoc(path);
    std::vector<WORD> pages;
    const UINT selected = tree.GetSelectedCount();
    UINT seen = 0;
    // Only page items of the first item's drawing: pages of another drawing
    // in the selection would be copied from the wrong file.
    for (HTREEITEM item = first; item != nullptr && seen < selected; item = tree.GetNextSelectedItem(item)) {
        // Items that are then passed over count as seen too, because the limit is the number of
        // all selected items.
        ++seen;
        if (bar->GetItemKind(item) != kItemPage || tree.GetParentItem(item) != drawingItem)
            continue;
        const int page = bar->GetPageNumberOfItem(item);
        if (page <= 0)
            continue;
        pages.push_back(static_cast<WORD>(page));
        // The copy reads the file: a page's unsaved edits go there first.
        if (doc != nullptr) {
            CDataContainer* c = doc->GetPageData(page);
            if (c != nullptr && c->IsModified())
                doc->SavePage(page, TRUE);
        }
    }
    // Only numbers are stored, in the order the tree gives the selection, and the paste keeps that
    // order.
    SetCopiedPages(path, pages);
}

int CPageCopyPaste::PastePagesAbove()
{
    return PastePages(false);
}

int CPageCopyPaste::PastePagesBelow()
{
    return PastePages(true);
}

// The questions and the check for room come before the first insertion, so a refusal leaves the
// number of pages as it was. After that the order is fixed: insert, correct the remembered
// numbers, copy the contents, then update the document and tell the frame.
int CPageCopyPaste::PastePages(bool below)
{
    CProjectBar* bar = FrameProjectBar();
    if (bar == nullptr)
        return 0;
    HTREEITEM current = bar->m_wndTree.GetSelectedItem();
    if (current == nullptr || bar->GetItemKind(current) != kItemPage)
        return 0;
    const int page = bar->GetPageNumberOfItem(current);
    const CString destination = CFramePageCommands::DrawingPathOfPageItem(*bar, current);
    if (page <= 0 || destination.IsEmpty())
        return 1;
    if (g_copiedPages.empty())
        return 0;

    // Into the oldest family the original drawings cannot go along.
    BOOL down = FALSE;
    // Any source code but 1 going into a drawing of code 1 sets down. A profile entry other than 0
    // only silences the question; the original drawings are still left out.
    if (DrawingVersion(g_copiedDrawing) != 1 && DrawingVersion(destination) == 1) {
        down = TRUE;
        CWinApp* app = AfxGetApp();
        const int quiet = app != nullptr ? app->GetProfileInt(L"ALERT", L"DISABLE_COPY50TO40", 0) : 0;
        if (quiet == 0 && !PageCopyHost().ConfirmDownConversion())
            return 0;
    }

    int count = 0;
    int capacity = 0;
    CLentraxDoc* doc = FindOpenDrawingDoc(destination);
    if (doc != nullptr) {
        if (doc->m_ZbnHeader.authenticated) {
            CDrawingWriteScope scope(*doc);
            if (!scope.IsOpen() || !ClearDocumentAuthentication(*doc))
                return 0;
        }
        count = doc->m_ZbnHeader.pageCount;
        capacity = doc->m_ZbnHeader.pageCapacity;
    } else {
        CFile file;
        if (!OpenDrawingForChange(file, destination))
            return 0;
        CDLL_Rawfile raw;
        if (!raw.ZumenHeaderRead(file)) {
            AfxMessageBox(IDS_FRAME_HEADER_READ_FAILED, MB_OK | MB_ICONEXCLAMATION);
            return 0;
        }
        count = raw.m_ZbnHeader.pageCount;
        capacity = raw.m_ZbnHeader.pageCapacity;
        if (!ClearFileAuthentication(file, raw, destination))
            return 0;
    }

    // One place is kept free. With a capacity of 100 and 97 pages, five copied pages are cut to
    // 100 - 97 - 1 = 2, which makes 99; at 99 pages nothing is pasted. This check also ensures
    // that the shortened list keeps at least one page.
    if (count >= capacity - 1) {
        AfxMessageBox(IDS_FRAME_PAGE_LIMIT, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    bool lowered = false;
    if (static_cast<int>(g_copiedPages.size()) + count >= capacity) {
        g_copiedPages.resize(static_cast<size_t>(capacity - count - 1));
        lowered = true;
    }

    CString basicNumber;
    // The number is asked for only when both settings are on, the destination's version takes one,
    // the paths differ and HaveBasicDrawingNumbers gives 0. Cancelling ends the paste before a
    // page is inserted.
    if (TheProgramSettings().config.bnCheck != 0) {
        const int version = DrawingVersion(destination);
        if (PasteNamesBasicNumber(version) && g_copiedDrawing != destination &&
            TheProgramSettings().config.baseDrawingInfo != 0 &&
            !HaveBasicDrawingNumbers(g_copiedDrawing, g_copiedPages.data(), static_cast<int>(g_copiedPages.size())) &&
            !PageCopyHost().AskBasicDrawingNumber(basicNumber))
            return 0;
    }

    bar->m_wndTree.ClearSelection();

    // Pasting below page 5 makes the first copy page 6; pasting above makes it page 5.
    const int at = below ? page + 1 : page;
    const int wanted = static_cast<int>(g_copiedPages.size());
    int inserted = 0;
    // The position stays the same for each insertion and the first failure stops the loop, so the
    // pages to fill are at to at + inserted - 1.
    while (inserted < wanted && CFramePageCommands::InsertPage(destination, at) != 0)
        ++inserted;
    if (inserted < wanted)
        AfxMessageBox(IDS_FRAME_PAGE_NOT_INSERTED, MB_OK | MB_ICONEXCLAMATION);

    // Pasted into its own drawing: the copied pages behind the gap moved.
    if (g_copiedDrawing.CompareNoCase(destination) == 0)
        for (WORD& copied : g_copiedPages)
            if (copied >= at)
                copied = static_cast<WORD>(copied + inserted);

    // In a paste into its own drawing the list now names the pages as they stand after the
    // insertion: with at 3 and three pages inserted, copied pages 2, 3 and 5 have become 2, 6 and
    // 8. The new numbers stay for a further paste.
    bool allCopied = true;
    for (int j = 0; j < inserted; ++j) {
        // A failed page is reported and the loop goes on; the result is then 0 even if the other
        // pages were copied.
        if (!CopyDrawingPage(destination, at + j, g_copiedDrawing, g_copiedPages[static_cast<size_t>(j)],
                             basicNumber, down, nullptr)) {
            allCopied = false;
            CString text;
            text.Format(FrameText(IDS_FRAME_PAGE_NOT_COPIED).GetString(), at + j);
            AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        }
    }

    if (doc != nullptr) {
        if (below && doc->m_File.m_hFile != CFile::hFileNull) {
            // The header as the file now has it; the document's own
            // device-separator choice stays.
            const auto separator = doc->m_ZbnHeader.deviceSeparator;
            CDLL_Rawfile raw;
            UINT none = 0;
            // Read into a copy, so that a failed read leaves the document's header as it was.
            ZbnHeaderED header = doc->m_ZbnHeader;
            if (raw.OpenedZbnDataRead(doc->m_File, &header, 0, none, nullptr))
                doc->m_ZbnHeader = header;
            doc->m_ZbnHeader.deviceSeparator = separator;
            CFramePageCommands::ReloadPageInfoCache(*doc);
        }
        // The pasted pages' option areas join the drawing's option map.
        if (inserted > 0)
            MergePageOptions(*doc, at, at + inserted - 1);
        CFrameViewServices::RefreshPageCombo(doc);
    }
    // SendMessage returns only after the message has been handled, so the pointer into destination
    // stays valid for the whole call.
    if (CWnd* main = FrameFileHost().GetMainWindow())
        main->SendMessage(kPasteFileRewritten, reinterpret_cast<WPARAM>(destination.GetString()), 0);
    if (lowered)
        AfxMessageBox(IDS_FRAME_PASTE_CLAMPED, MB_OK | MB_ICONEXCLAMATION);
    // wanted was taken after the shortening, so a list cut to the free places still counts as
    // complete.
    return inserted == wanted && allCopied ? 1 : 0;
}

// Writes one source page over the existing page destPage; it inserts nothing itself. From the read
// on, an entity is in either list or originals, and both are emptied before the method returns.
int CPageCopyPaste::CopyDrawingPage(const CString& destination, int destPage, const CString& source, int sourcePage,
                                    const wchar_t* basicNumber, BOOL down, CPageInfo* record)
{
    const int destVersion = DrawingVersion(destination);
    const int sourceVersion = DrawingVersion(source);

    CEntityList list;
    CDLL_Rawfile reader(&list);
    CPageInfo info;
    ZbnHeaderED scratch;
    UINT count = 0;
    BOOL read = FALSE;
    if (CLentraxDoc* sourceDoc = FindOpenDrawingDoc(source)) {
        // The reader is handed a copy of the header, so the read cannot change that of the open
        // source document.
        scratch = sourceDoc->m_ZbnHeader;
        read = reader.OpenedZbnDataRead(sourceDoc->m_File, &scratch, static_cast<short>(sourcePage), count, &info);
    } else {
        CFile file;
        if (!OpenFileToRead(file, source))
            return 0;
        read = reader.OpenedZbnDataRead(file, &scratch, static_cast<short>(sourcePage), count, &info);
    }
    if (!read) {
        PasteDeleteEntities(list);
        return 0;
    }
    // Taken before the changes below, so the caller gets the record as the source page has it.
    if (record != nullptr)
        *record = info;

    CEntityList originals;
    CEntityList* entities = &list;
    if (down) {
        info.m_tmOriginal = 0;
        info.m_bOriginalDiffers = 0;
        RemoveMarkedObjects(entities, TRUE);
    } else {
        // The references are collected from the live entities only.
        MoveMarkedObjects(entities, &originals);
    }

    // Pages copied between files of the same base name keep their record. Otherwise the source's
    // name is entered, and the number asked for fills only an empty field; one already in the page
    // stays.
    if (PasteNamesBasicNumber(destVersion) && TheProgramSettings().config.baseDrawingInfo != 0 &&
        GetFileBaseName(source).CompareNoCase(GetFileBaseName(destination)) != 0) {
        info.m_strSourceDrawing = GetFileBaseName(source);
        if (basicNumber != nullptr && info.m_strBasicDrawingNo.IsEmpty())
            info.m_strBasicDrawingNo = basicNumber;
    }

    CDLL_Rawfile writer(&list);
    // Codes 9 and 10 get symbols and format embedded when the source has a different code: 3 to 9
    // and 9 to 10 embed, while 9 to 9 takes the branch below.
    const bool embed = (destVersion == 9 && sourceVersion != 9) || (destVersion == 10 && sourceVersion != 10);
    if (embed) {
        CPageCopyHost& host = PageCopyHost();
        CDLL_Rawfile::SymbolDataSet(&list, host.GetSymbolFolder(), host.GetSymbolFileExtension(), info, 0);
        CDocumentCaches& caches = DocumentCaches();
        CDataContainer* format = nullptr;
        // The format is loaded only when it is not cached, then looked up again. With no name, or
        // after a failed load, no format data is given to the writer.
        if (!info.m_strFormatName.IsEmpty()) {
            format = caches.FindCachedFormat(info.m_strFormatName);
            if (format == nullptr && caches.LoadFormat(info.m_strFormatName))
                format = caches.FindCachedFormat(info.m_strFormatName);
        }
        if (format != nullptr) {
            BYTE block[CSymHeaderImage::kSize] = {};
            BYTE ref[CSymHeaderImage::kReferenceSize] = {};
            CSymHeaderImage::Write(format->m_SymHeader, block);
            CSymHeaderImage::WriteReference(format->m_Reference, ref);
            writer.SetWriterFormatData(format->m_pList, block, ref, &format->m_RefArea);
        }
    } else if (reader.m_bIncludeFormat && IsExpandedVersionCode(destVersion)) {
        // Between drawings that carry their formats the page's own goes along.
        writer.SetWriterFormatData(reader.m_pIncludeFormat, reader.m_IncludeSymHeader, reader.m_IncludeReference,
                                   &reader.m_IncludeRefArea);
    }

    BOOL written = FALSE;
    CLentraxDoc* destDoc = FindOpenDrawingDoc(destination);
    if (destDoc != nullptr) {
        CDrawingWriteScope scope(*destDoc);
        if (scope.IsOpen()) {
            PasteSetCachedRecord(*destDoc, destPage, info);
            DrawingSideData().CollectPageReferences(*destDoc, entities, destPage, info);
            // The originals go back after the references are collected and before the write. The
            // writer works on list, so the page would lose them otherwise.
            while (!originals.IsEmpty())
                list.AddTail(originals.RemoveHead());
            written = writer.OpenedZbnDataWrite(destDoc->m_File, &destDoc->m_ZbnHeader,
                                                static_cast<short>(destPage), &info, 1);
        }
    } else {
        CFile file;
        if (OpenDrawingForChange(file, destination)) {
            CDLL_Rawfile headerReader;
            if (headerReader.ZumenHeaderRead(file)) {
                ZbnHeaderED header = headerReader.m_ZbnHeader;
                while (!originals.IsEmpty())
                    list.AddTail(originals.RemoveHead());
                written = writer.OpenedZbnDataWrite(file, &header, static_cast<short>(destPage), &info, 1);
            }
        }
    }
    // Something is left here only when the write was not reached. Otherwise the originals are back
    // in list, which is freed next, so each is deleted once.
    while (!originals.IsEmpty())
        delete originals.RemoveHead();
    writer.IncludeFormatDataFree();
    PasteDeleteEntities(list);
    if (!written)
        return 0;
    if (destDoc != nullptr)
        ReloadCopiedPage(*destDoc, destPage);
    DocumentFrameLink().UpdatePageInfo(destination, destPage, info);
    if (CProjectBar* bar = FrameProjectBar())
        bar->SetPageItemImage(destination, destPage, info, FALSE);
    return 1;
}

// Gives 0 at the first page without a number or when the file cannot be opened, which makes
// PastePages ask for one. Pages whose record cannot be read are passed over, and a count of 0
// gives 1 once the file is open.
int CPageCopyPaste::HaveBasicDrawingNumbers(const CString& path, const WORD* pages, int count)
{
    CFile own;
    CFile* file = nullptr;
    if (CLentraxDoc* doc = FindOpenDrawingDoc(path)) {
        file = &doc->m_File;
    } else {
        if (!own.Open(path, CFile::modeRead | CFile::shareDenyNone))
            return 0;
        file = &own;
    }
    for (int i = 0; i < count; ++i) {
        CPageInfo info;
        CDLL_Rawfile raw;
        if (!raw.GetPageInfo(*file, static_cast<short>(pages[i]), info))
            continue;
        if (info.m_strBasicDrawingNo.IsEmpty())
            return 0;
    }
    return 1;
}
