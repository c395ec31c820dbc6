/*
 * Writes clip files, saves drawings and formats under a new name, and makes print copies that hold
 * a selection on one page. A clip file is built in a copy beside the target: its pages are read to
 * learn which formats and symbols they use, these are fetched through the document caches and
 * appended, and the header is retagged last. Save As moves the document, its loaded pages, its
 * views and the project entry to the new path only once the new file is usable. Replacing a target
 * is left to a final rename, so an earlier failure does not touch it.
 */
#include "files/ClipFileSave.h"

#include "common/FileKind.h"
#include "common/PathNames.h"
#include "common/TaskbarOffsets.h"
#include "document/ClipSaveDialog.h"
#include "document/DataContainer.h"
#include "document/DocumentCaches.h"
#include "document/LentraxDoc.h"
#include "files/DrawingHeaderRecords.h"
#include "files/FrameFileCommon.h"
#include "files/FrameFileHost.h"
#include "files/FramePageServices.h"
#include "files/ProjectBar.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/Symbol.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/afx/View.h"
#include "platform/core/files/FileSystem.h"
#include "platform/win/FileDialog.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"

#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr UINT kSaveAsRebuildCaption = 33156;

CSaveAsHost g_defaultSaveAsHost;
CSaveAsHost* g_saveAsHost = nullptr;

// The symbols a clip file needs of one library: a flag per number 0 to 9999.
struct KvUsedSymbols {
    CString library;
    // Indexed by the symbol number itself, so a symbol placed many times is still stored once.
    std::array<bool, 10000> used{};
};

CString SaveFolderOf(const CString& path)
{
    const int slash = std::max(path.ReverseFind(L'\\'), path.ReverseFind(L'/'));
    // A path without a folder gives "." and so the current folder, which keeps the joined paths
    // valid.
    return slash >= 0 ? path.Left(slash) : CString(L".");
}

CString SaveBaseOf(const CString& path)
{
    const int slash = std::max(path.ReverseFind(L'\\'), path.ReverseFind(L'/'));
    // The folder is taken off first, so a dot in it cannot be mistaken for the extension:
    // D:\a.b\plan.pdw gives "plan".
    CString name = path.Mid(slash + 1);
    const int dot = name.ReverseFind(L'.');
    return dot >= 0 ? name.Left(dot) : name;
}

// The clip tag of the drawing's own family, not always "#CL2": the
// conversion reads the stored records and rewrites the header by this tag,
// so "#CL2" on an older family's drawing would have its records read in the
// newest layout and turn it into a "#PDN" drawing, losing its symbols and
// formats. Each family's tag maps back to its own header tag.
const wchar_t* ClipTagFor(const ZbnHeaderED& header)
{
    // Must stay in step with the conversion's tag table. A drawing of code 5 gets "#C70", which
    // the conversion reads with code 7 and turns into "#V70".
    switch (HeaderVersionCode(header)) {
    case 1: return L"#CLP";
    case 3: return L"#C50";
    case 5: return L"#C70";
    case 7: return L"#C71";
    default: return L"#CL2";
    }
}

// The document's pages in memory and its views follow a new path: the pages
// are saved and looked up by it, and the captions show it.
void FollowNewPath(CLentraxDoc& doc, const CString& path)
{
    // GetNext moves pos on before the page is touched. Pages left on the old path would be saved
    // to the old file.
    for (POSITION pos = doc.m_LoadedPages.GetHeadPosition(); pos != nullptr;)
        static_cast<CDataContainer*>(doc.m_LoadedPages.GetNext(pos))->m_strPath = path;
    // The captions are rebuilt by a posted command, which runs after the caller has finished
    // changing paths. A view without a window has no caption to rebuild.
    for (POSITION pos = doc.GetFirstViewPosition(); pos != nullptr;)
        if (CView* view = doc.GetNextView(pos); view != nullptr && view->GetSafeHwnd() != nullptr)
            view->PostMessage(WM_COMMAND, kSaveAsRebuildCaption, 0);
}

void SaveDeleteEntities(CObList& list)
{
    // The entities were made by a reader for this list alone, and the list does not delete them
    // itself.
    while (!list.IsEmpty())
        delete static_cast<CEntity*>(list.RemoveHead());
}

} // namespace

// ---- host ----

BOOL CSaveAsHost::AskClipPath(CString& path, const CString& folder)
{
    CClipSaveDialog dialog(FrameFileHost().GetMainWindow());
    dialog.m_strClipPath = path;
    dialog.m_strFolder = folder;
    // On Cancel the caller's path keeps the proposed name.
    if (dialog.DoModal() != IDOK)
        return FALSE;
    path = dialog.m_strClipPath;
    return TRUE;
}

BOOL CSaveAsHost::IsInProjectBar(const CString& path)
{
    CProjectBar* bar = FrameProjectBar();
    return bar != nullptr && bar->FindProjectEntry(path) != nullptr;
}

void CSaveAsHost::RenameProjectDrawing(const CString& oldPath, const CString& newPath)
{
    CFramePageServices::RenameProjectDrawing(oldPath, newPath);
}

CSaveAsHost& SaveAsHost()
{
    return g_saveAsHost != nullptr ? *g_saveAsHost : g_defaultSaveAsHost;
}

// ---- clip files ----

BOOL CClipFileSave::CanSaveAsClipFile(const CLentraxDoc& doc, BOOL closingPages)
{
    // Kind 1 is a drawing; a format, kind 3, has no pages whose symbols could be gathered.
    if (closingPages || doc.m_nDocKind != 1)
        return FALSE;
    return IsExpandedVersionCode(HeaderVersionCode(doc.m_ZbnHeader)) ? FALSE : TRUE;
}

CString CClipFileSave::ProposeClipPath(const CLentraxDoc& doc)
{
    const CString path = doc.GetPathName();
    const CString folder = SaveFolderOf(path);
    CString proposed;
    proposed.Format(L"%s\\%s.%s", folder.GetString(), MakeUniqueFileBase(folder, SaveBaseOf(path), L"CLP").GetString(),
                    L"CLP");
    return proposed;
}

void CClipFileSave::OnSaveAsClipFile(CLentraxDoc& doc)
{
    CString path = ProposeClipPath(doc);
    // Cancel ends without a message; once a path is chosen, success and failure are both told.
    if (!SaveAsHost().AskClipPath(path, SaveFolderOf(doc.GetPathName())))
        return;
    const BOOL written = WriteClipFile(doc, path);
    AfxMessageBox(written ? IDS_CLIP_CREATED : IDS_CLIP_NOT_CREATED,
                  MB_OK | (written ? MB_ICONINFORMATION : MB_ICONEXCLAMATION));
}

BOOL CClipFileSave::WriteClipFile(CLentraxDoc& doc, const CString& clipPath)
{
    CWaitCursor wait;
    // The working copy lies beside the target; the document keeps its file
    // open all along, so it never goes without one.
    CString work;
    // Lying in the target's folder, the copy can become the target by a rename. The name is fixed,
    // so a copy left there earlier is overwritten.
    work.Format(L"%s\\%s", SaveFolderOf(clipPath).GetString(), L"CLIP.$$$");
    // Taken from the file on disk: changes that are still only in the document's loaded pages are
    // not in the clip file.
    if (!::CopyFile(doc.GetPathName(), work, FALSE))
        return FALSE;
    ::SetFileAttributes(work, FILE_ATTRIBUTE_NORMAL);

    CFile file;
    CFileException error;
    // CopyFile takes the attributes along; they were reset above because a read-only source would
    // make this open fail.
    if (!file.Open(work, CFile::modeReadWrite | CFile::shareDenyNone, &error)) {
        ReportFileError(error);
        ::DeleteFile(work);
        return FALSE;
    }
    CObList none;
    CDLL_Rawfile raw(&none);
    if (!raw.ZumenHeaderRead(file)) {
        file.Close();
        ::DeleteFile(work);
        return FALSE;
    }
    ZbnHeaderED header = raw.m_ZbnHeader;

    // Both lists compare names without regard to case, so a format or library that several pages
    // name in different spellings is stored once.
    std::vector<CString> formats;
    std::vector<std::unique_ptr<KvUsedSymbols>> symbols;
    for (int page = 1; page <= header.pageCount; ++page) {
        CObList list;
        CDLL_Rawfile reader(&list);
        CPageInfo info;
        UINT count = 0;
        // The reader gets the header by a writable pointer, so each page starts from a fresh copy
        // of the one read at the beginning.
        ZbnHeaderED scratch = header;
        if (!reader.OpenedZbnDataRead(file, &scratch, static_cast<short>(page), count, &info)) {
            // A failed read may already have put entities into the list.
            SaveDeleteEntities(list);
            continue;
        }
        if (!info.m_strFormatName.IsEmpty()) {
            bool known = false;
            for (const CString& f : formats)
                known = known || f.CompareNoCase(info.m_strFormatName) == 0;
            if (!known)
                formats.push_back(info.m_strFormatName);
        }
        // Stays null for a page without a library; its entities are then only freed, as their
        // numbers would belong to nothing.
        KvUsedSymbols* used = nullptr;
        if (!info.m_strSymbolLibrary.IsEmpty()) {
            for (auto& s : symbols)
                if (s->library.CompareNoCase(info.m_strSymbolLibrary) == 0)
                    used = s.get();
            if (used == nullptr) {
                // Held by pointer so that a growing vector moves only pointers and not 10000 flags
                // for each library.
                symbols.push_back(std::make_unique<KvUsedSymbols>());
                used = symbols.back().get();
                used->library = info.m_strSymbolLibrary;
            }
        }
        while (!list.IsEmpty()) {
            auto* e = static_cast<CEntity*>(list.RemoveHead());
            if (used != nullptr && e->m_nType == ENTITY_SYMBOL) {
                const int number = static_cast<CSymbol*>(e)->m_nSymNo;
                // The number comes from the drawing and becomes an array index, so one outside 0
                // to 9999 is passed over. Symbol 12 on a page using library A and again on a page
                // using B sets one flag in each, and both are stored.
                if (number >= 0 && number < 10000)
                    used->used[static_cast<size_t>(number)] = true;
            }
            delete e;
        }
    }

    // The end of the copied drawing: the stored items follow its pages and overwrite none of them.
    long position = static_cast<long>(file.GetLength());
    bool failed = false;
    CDocumentCaches& caches = DocumentCaches();
    for (const CString& name : formats) {
        CDataContainer* format = caches.FindCachedFormat(name);
        // LoadFormat only tells whether it worked, so the container is looked up again afterwards.
        if (format == nullptr && caches.LoadFormat(name))
            format = caches.FindCachedFormat(name);
        // A format that cannot be loaded is left out and the clip file is still made; only a
        // failed write gives up the whole file.
        if (format == nullptr)
            continue;
        if (!raw.ClipFormatWrite(file, position, name, format->m_pList, &format->m_SymHeader, &format->m_Reference,
                                 &format->m_RefArea)) {
            failed = true;
            break;
        }
    }
    // The failed flag is tested in both loops, so one failed write, of a format too, ends the
    // storing at once.
    for (size_t s = 0; s < symbols.size() && !failed; ++s) {
        // Number 0 is no symbol: the write starts at 1.
        for (int number = 1; number < 10000 && !failed; ++number) {
            if (!symbols[s]->used[static_cast<size_t>(number)])
                continue;
            // The container is only borrowed for the write and is not deleted here.
            CDataContainer* symbol = caches.LoadSymbol(symbols[s]->library, number, FALSE);
            if (symbol == nullptr)
                continue;
            if (!raw.ClipSymbolWrite(file, position, symbols[s]->library, symbol->m_pList, &symbol->m_SymHeader,
                                     static_cast<short>(number)))
                failed = true;
        }
    }
    if (!failed) {
        // The tag is chosen from the header as it was read, before the next lines replace its tag.
        // It is raw's header that is changed, because that is the one ZumenHeaderWrite writes.
        const wchar_t* tag = ClipTagFor(raw.m_ZbnHeader);
        for (int i = 0; i < 4; ++i)
            raw.m_ZbnHeader.tag[i] = static_cast<char16_t>(tag[i]);
        raw.m_ZbnHeader.tag[4] = 0;
        // With nothing stored the clip area starts at the end: still a clip file.
        if (raw.m_ZbnHeader.clipAreaOffset == 0)
            raw.m_ZbnHeader.clipAreaOffset = static_cast<std::int32_t>(file.GetLength());
        failed = !raw.ZumenHeaderWrite(file, 0);
    }
    // Closed before the rename or the deletion, neither of which works while this handle is open.
    file.Close();
    // With failed set the rename is not tried, so a clip file already at the target stays as it
    // was and only the working copy goes.
    if (failed || !::MoveFileEx(work, clipPath, MOVEFILE_REPLACE_EXISTING)) {
        ::DeleteFile(work);
        return FALSE;
    }
    return TRUE;
}

// ---- Save As ----

BOOL CClipFileSave::CanSaveAs(const CLentraxDoc& doc, BOOL closingPages)
{
    return !closingPages && (doc.m_nDocKind == 1 || doc.m_nDocKind == 3) ? TRUE : FALSE;
}

void CClipFileSave::OnSaveAs(CLentraxDoc& doc)
{
    const bool format = doc.m_nDocKind == 3;
    if (!format && doc.m_nDocKind != 1)
        return;
    // A format is written from its page: without it there is nothing to save.
    if (format && doc.GetPageData(0) == nullptr)
        return;
    CString filter;
    filter.LoadString(format ? IDS_SAVE_AS_FORMAT_FILTER : IDS_SAVE_AS_DRAWING_FILTER);
    const CString path = doc.GetPathName();
    const CString folder = SaveFolderOf(path);
    // OFN_OVERWRITEPROMPT has the dialog ask about an existing file, which is why the two save
    // methods replace it without a question.
    CFileDialog dialog(FALSE, format ? L"FTL" : L"PDW", SaveBaseOf(path),
                       OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_CREATEPROMPT, filter,
                       FrameFileHost().GetMainWindow());
    // The structure keeps only a pointer into folder, so that string has to live until DoModal
    // returns.
    dialog.m_ofn.lpstrInitialDir = folder;
    if (dialog.DoModal() != IDOK)
        return;
    if (format)
        SaveFormatAs(doc, dialog.GetPathName());
    else
        SaveDrawingAs(doc, dialog.GetPathName());
}

BOOL CClipFileSave::SaveFormatAs(CLentraxDoc& doc, const CString& path)
{
    CDataContainer* page = doc.GetPageData(0);
    if (page == nullptr)
        return FALSE;
    const CString old = doc.GetPathName();
    // Kept apart from the document's path, so that a failure can restore each to its own former
    // value.
    const CString oldPagePath = page->m_strPath;
    doc.SetPathName(path, FALSE);
    // SavePage is given no path; the page goes to the one set here, so both must change before the
    // call.
    page->m_strPath = path;
    if (!doc.SavePage(0, TRUE)) {
        // Nothing was written under the new name: the document stays on its file.
        doc.SetPathName(old, FALSE);
        page->m_strPath = oldPagePath;
        return FALSE;
    }
    // Only now do the other loaded pages and the captions follow, so a failed save has nothing
    // more to undo.
    FollowNewPath(doc, path);
    return TRUE;
}

BOOL CClipFileSave::SaveDrawingAs(CLentraxDoc& doc, const CString& path)
{
    CSaveAsHost& host = SaveAsHost();
    const CString old = doc.GetPathName();
    // The document's own path, in whatever case, needs no copy: only the changed pages are saved.
    if (path.CompareNoCase(old) != 0) {
        // Replacing a drawing that the project bar holds would change it under its entry.
        if (host.IsInProjectBar(path)) {
            AfxMessageBox(IDS_DRAWING_ALREADY_OPEN, MB_OK | MB_ICONEXCLAMATION);
            return FALSE;
        }
        // Copied while the document keeps its file: beside the target first,
        // then renamed over it, so a failure leaves both files as they were.
        const CString beside = path + L".kvcopy";
        // Copying plan.pdw goes through plan.pdw.kvcopy in the same folder. If the copy fails the
        // rename is not tried, and the target has not been touched.
        if (!::CopyFile(old, beside, FALSE) || !::MoveFileEx(beside, path, MOVEFILE_REPLACE_EXISTING)) {
            ::DeleteFile(beside);
            ShowLastErrorMessage();
            return FALSE;
        }
        ::SetFileAttributes(path, FILE_ATTRIBUTE_NORMAL);
        CFile moved;
        CFileException error;
        // A trial open while the document still holds its old file: if the new one cannot be read,
        // the document has given up nothing.
        if (!moved.Open(path, CFile::modeRead | CFile::shareDenyNone, &error)) {
            ReportFileError(error);
            return FALSE;
        }
        moved.Close();
        // Closed only after the trial open has worked, because m_File can hold just one file at a
        // time.
        if (doc.m_File.m_hFile != CFile::hFileNull)
            doc.m_File.Close();
        if (!doc.m_File.Open(path, CFile::modeRead | CFile::shareDenyNone, &error)) {
            // Back to its own file: the document is never left without one.
            doc.m_File.Open(old, CFile::modeRead | CFile::shareDenyNone);
            ReportFileError(error);
            return FALSE;
        }
        // Path, pages and project entry change only when the new file is open, so they do not name
        // a file the document is not using.
        doc.SetPathName(path, FALSE);
        FollowNewPath(doc, path);
        host.RenameProjectDrawing(old, path);
    }
    // The copy has the state last saved on disk; the changes in memory are added now. As the pages
    // already follow the new path, the old file does not receive them. Zero is the result that
    // counts as saved.
    return doc.SaveModifiedPages() == 0 ? TRUE : FALSE;
}

// ---- print copies ----

BOOL CClipFileSave::WritePrintCopy(CLentraxDoc& doc, const CString& path, int page, const CObList* selection,
                                   CDataContainer* viewPage, const CPageInfo& viewRecord,
                                   const std::function<CDoubleRect(CObList*)>& measure, CDoubleRect& extent)
{
    // Nothing selected counts as success, but no file is written and extent is left as the caller
    // set it.
    if (selection == nullptr || selection->IsEmpty())
        return TRUE;
    // An old copy that cannot be deleted stops the work before anything is created.
    if (::GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES && !::DeleteFile(path))
        return FALSE;

    // A drawing of code 7 gets a copy of its own family; each other code gets a V70 copy.
    const bool v71 = HeaderVersionCode(doc.m_ZbnHeader) == 7;
    ZbnHeaderED header = doc.m_ZbnHeader;
    CDLL_Rawfile::ZbnHeaderInitV70(&header);
    if (v71) {
        const wchar_t* tag = L"#V71";
        for (int i = 0; i < 4; ++i)
            header.tag[i] = static_cast<char16_t>(tag[i]);
        header.tag[4] = 0;
        header.majorVersion = 3;
        header.minorVersion = 0;
        // The values hang together: 16384 + 3 * 10000 = 46384, and 46384 + 2 * 65533 = 177450.
        // Changing an offset or a count here means working out the ones that follow again.
        header.pageTableOffset = 16384;
        header.fatOffset = 46384;
        header.dataOffset = 177450;
        header.fatCount = 65533;
        header.clusterSize = 16384;
        header.pageCapacity = 10000;
    }
    header.drawingFontsOn = doc.m_ZbnHeader.drawingFontsOn;
    // Copied after the header was initialised, so that the copy prints with the drawing's own
    // fonts. With the switch off the names are not needed.
    if (header.drawingFontsOn != 0) {
        std::memcpy(header.fontName, doc.m_ZbnHeader.fontName, sizeof header.fontName);
        std::memcpy(header.fontCharSet, doc.m_ZbnHeader.fontCharSet, sizeof header.fontCharSet);
    }
    const int pages = doc.m_ZbnHeader.pageCount;
    CDLL_Rawfile creator;
    // Has to agree with the header prepared above, as both describe the file about to be created.
    creator.m_nDrawingType = v71 ? kDrawingTypeV71 : kDrawingTypeV70;
    if (!creator.ZbnDataCreate(path, &header))
        return FALSE;
    CFile file;
    if (!file.Open(path, CFile::modeReadWrite | CFile::shareDenyWrite))
        return FALSE;

    for (int p = 1; p <= pages; ++p) {
        // This page is written last, from the selection. With three pages and page 2, pages 1 and
        // 3 are copied whole and then 2 gets the selected entities.
        if (p == page)
            continue;
        CObList list;
        CDLL_Rawfile reader(&list);
        CPageInfo info;
        UINT count = 0;
        ZbnHeaderED scratch = header;
        // Read from the document's open file, so these pages are as last saved.
        if (reader.OpenedZbnDataRead(doc.m_File, &scratch, static_cast<short>(p), count, &info)) {
            CDLL_Rawfile writer(&list);
            writer.OpenedZbnDataWrite(file, &header, static_cast<short>(p), &info, 1);
        }
        SaveDeleteEntities(list);
    }

    // Duplicates, because the selected entities belong to the document: their selection mark is
    // cleared here and they are deleted at the end.
    CObList copies;
    for (POSITION pos = selection->GetHeadPosition(); pos;) {
        auto* e = static_cast<CEntity*>(selection->GetNext(pos));
        if (e == nullptr)
            continue;
        // A line starts where the entity before it, its pen move, left off.
        if (e->m_nType == ENTITY_LINE && viewPage != nullptr)
            if (CEntity* before = viewPage->GetPrevEntity(e))
                if (CEntity* move = before->Duplicate()) {
                    move->m_nSelect = 0;
                    copies.AddTail(move);
                }
        if (CEntity* copy = e->Duplicate()) {
            copy->m_nSelect = 0;
            copies.AddTail(copy);
        }
    }
    // Measured on the copies, which include the pen moves added before lines. Without a measure
    // function the extent is a default rectangle.
    extent = measure ? measure(&copies) : CDoubleRect();
    // The record comes from the caller and not from the file; a copy is changed, so the view keeps
    // its format name and labels.
    CPageInfo info = viewRecord;
    info.m_strFormatName.Empty();
    info.labelShown[0] = 0;
    info.labelShown[1] = 0;
    CDLL_Rawfile writer(&copies);
    const BOOL written = writer.OpenedZbnDataWrite(file, &header, static_cast<short>(page), &info, 1);
    // Freed only after the write, since the writer works on this very list.
    SaveDeleteEntities(copies);
    file.Close();
    return written;
}
