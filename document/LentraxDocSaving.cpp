// CLentraxDoc: writing a loaded page back into its file by document kind,
// and the file handling around it.

#include "common/EntityCopy.h"
#include "common/FileKind.h"
#include "common/SymbolAttTexts.h"
#include "document/DocumentCaches.h"
#include "document/DocumentFrameLink.h"
#include "document/LentraxDoc.h"
#include "document/MainWindowLink.h"
#include "document/PageView.h"
#include "fileformats/kvfile/LibraryBlocks.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/OleObject.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/afx/View.h"
#include "platform/core/LastError.h"
#include "platform/core/files/FileSystem.h"
#include "platform/win/WinApi.h"
#include "resources/ids/document.h"

#include <cstring>

namespace {

constexpr UINT FM_SYMBOLCHANGED = 0x80E1;
constexpr UINT FM_REDRAWSYMBOLCELL = 0x80DD;
constexpr UINT FM_FORMATCHANGED = 0x81DE;
constexpr UINT FM_FORMATREDRAW = 0x8136;
constexpr int kClipCopyBlock = 2048;

// A drawing page write that failed without a word (the disk refused the
// bytes), for the save that asked for it to tell.
bool g_diskRefusedWrite = false;

LRESULT SendToFrame(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND frame = GetDocumentMainWindow();
    return frame != nullptr ? SendMessage(frame, message, wParam, lParam) : 0;
}

// The read-only attribute refuses a write as Windows refuses it, also to a
// user whom the system itself would let write (root): the caption already
// calls the drawing read-only.
bool RefusedAsReadOnly(const CString& path)
{
    const DWORD attributes = GetFileAttributes(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY) == 0
        || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return false;
    }
    CFileException error;
    error.m_cause = CFileException::accessDenied;
    error.m_lOsError = ERROR_ACCESS_DENIED;
    error.m_strFileName = path;
    ReportFileError(error);
    return true;
}

void ShowLastSystemError()
{
    CString text = KvFormatSystemMessage(GetLastError());
    AfxMessageBox(text, MB_OK | MB_ICONSTOP);
}

// The view's grid into a symbol or sign-symbol block.
template <class Block>
void TakeViewState(CPageView* view, Block& block)
{
    KvViewGridState state;
    if (view == nullptr || !view->GetViewGridState(state)) {
        return;
    }
    block.gridDisplay = state.gridShow;
    block.pitchX = state.pitchX;
    block.pitchY = state.pitchY;
    block.binding = state.binding;
    block.originMode = state.originMode;
    block.originPoint[0] = state.originX;
    block.originPoint[1] = state.originY;
}

void TakeOriginalsBack(CDataContainer* c, int appended)
{
    for (int i = 0; i < appended && !c->m_pList->IsEmpty(); ++i) {
        c->m_pList->RemoveTail();
    }
    c->m_nRecordCount = static_cast<int>(c->m_pList->GetCount());
}

// Whether the library at path holds symbol number (sign symbols for sign).
bool LibraryHoldsSymbol(const CString& path, int number, bool sign)
{
    CObList scratch;
    CDLL_Rawfile reader(&scratch);
    SymbolHeader header{};
    UINT count = 0;
    int found = 0;
    if (sign) {
        SignSymHeader info{};
        found = reader.SignSymDataRead(path, &header, static_cast<short>(number), count, &info);
    } else {
        SymHeader info{};
        found = reader.SymDataRead(path, &header, static_cast<short>(number), count, &info);
    }
    DeleteEntityList(&scratch, FALSE);
    return found != 0;
}

// The first view of the document that shows the page (any page of a
// document that holds one page).
CPageView* FirstPageView(CDocument* doc, int page, bool anyPage)
{
    for (POSITION pos = doc->GetFirstViewPosition(); pos;) {
        auto* v = dynamic_cast<CPageView*>(doc->GetNextView(pos));
        if (v != nullptr && (anyPage || v->GetViewPageNo() == page)) {
            return v;
        }
    }
    return nullptr;
}

} // namespace

BOOL CLentraxDoc::WritePage(int page, BOOL stamp)
{
    // A library symbol renumbered in its save dialog is no longer found
    // under the number it was written from.
    CDataContainer* c = GetPageData(page);
    if (!WritePageData(page, stamp)) {
        return FALSE;
    }
    if (!IsPageWriteSuppressed() && c != nullptr) {
        c->SetModified(FALSE);
    }
    return TRUE;
}

BOOL CLentraxDoc::WritePageData(int page, BOOL stamp)
{
    if (IsPageWriteSuppressed()) {
        return TRUE;
    }
    // Edit-back and format documents hold one page, whatever its number.
    CPageView* view = FirstPageView(this, page, m_nDocKind == 3 || m_nDocKind == 6 || m_nDocKind == 7);
    CDataContainer* c = GetPageData(page);
    if (c == nullptr || c->m_pList == nullptr) {
        return FALSE;
    }
    if (StoreOleItems(c) < 0) {
        // Written without them, the page would lose its embedded objects.
        CString pattern;
        pattern.LoadString(IDS_DOC_OLE_ITEMS_NOT_STORED);
        CString text;
        text.Format(pattern, page);
        AfxMessageBox(text, MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    BOOL done = FALSE;
    switch (m_nDocKind) {
    case 1:
        done = WriteDrawingPage(c, view, page, stamp);
        break;
    case 3:
        done = WriteFormatPage(c, view);
        break;
    case 4:
    case 5:
        done = WriteLibrarySymbol(c, view, page);
        break;
    case 6:
        done = WriteSymbolEditBack(c, view);
        break;
    case 7:
        done = WriteFormatEditBack(c, view);
        break;
    default:
        break;
    }
    RemoveOleObjectEntity(c);
    return done;
}

BOOL CLentraxDoc::WriteDrawingPage(CDataContainer* c, CPageView* view, int page, BOOL stamp)
{
    if (m_ZbnHeader.authenticated) {
        if (AfxMessageBox(IDS_DOC_AUTHENTICATED, MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) != IDYES) {
            return FALSE;
        }
        // The page write takes the header copy to the file: without its
        // stamp the drawing no longer claims an authentication.
        m_ZbnHeader.authenticated = 0;
        ZbnSetText(m_ZbnHeader.zmnSealCode, L"");
        ZbnSetText(m_ZbnHeader.zmnSealId, L"");
        const CString tag = ZbnText(m_ZbnHeader.tag);
        DocumentFrameLink().SetProjectTreeImage(GetPathName(), m_bOldHeader ? 22 : (tag == L"#V71" ? 51 : 2));
    }
    c->m_nRecordCount = static_cast<int>(c->m_pList->GetCount());
    CPageInfo& info = c->m_PageInfo;
    KvViewGridState state;
    if (view != nullptr && view->GetViewGridState(state)) {
        info.m_bGridShow = state.gridShow;
        info.m_dGridPitchX = state.pitchX;
        info.m_dGridPitchY = state.pitchY;
        info.m_dGridBind = state.binding;
        info.m_nOriginMode = static_cast<WORD>(state.originMode);
        info.m_dOriginX = state.originX;
        info.m_dOriginY = state.originY;
    }
    int marking = 0;
    for (POSITION pos = c->m_pList->GetHeadPosition(); pos;) {
        if (c->m_pList->GetNext(pos)->m_nType == ENTITY_MARKING) {
            marking = 1;
            break;
        }
    }
    if (marking != info.m_bMarking) {
        info.m_bMarking = marking;
        DocumentFrameLink().UpdatePageInfo(GetPathName(), page, info);
    }

    // The original drawing is written with the page and leaves the list again
    // whatever happens: it belongs to the original-drawing list.
    int originals = 0;
    if (c->m_pOriginalList != nullptr && !c->m_pOriginalList->IsEmpty()) {
        // A circuit page written without a view (a walk over pages read for
        // it) is compared here, so its record does not keep a stale value.
        if (view != nullptr || info.pageKind == 1) {
            info.m_bOriginalDiffers =
                (view != nullptr ? view->UpdateCircuitCompare()
                                 : DocumentFrameLink().CompareCircuitLists(c->m_pList, c->m_pOriginalList, info,
                                                                           m_ZbnHeader))
                    ? 1
                    : 0;
            if (POSITION pos = FindRefManagerPos(page)) {
                static_cast<CRefManager*>(m_RefManagers.GetAt(pos))->m_PageInfo.m_bOriginalDiffers =
                    info.m_bOriginalDiffers;
            }
        }
        DocumentFrameLink().UpdateProjectPageItem(GetPathName(), page, info);
        for (POSITION pos = c->m_pOriginalList->GetHeadPosition(); pos;) {
            c->m_pList->AddTail(c->m_pOriginalList->GetNext(pos));
            ++originals;
        }
        c->m_nRecordCount = static_cast<int>(c->m_pList->GetCount());
    }

    CDLL_Rawfile writer(c->m_pList);
    if (m_nVersion == 9 || m_nVersion == 10) {
        if (CDataContainer* extra = FindExtraPageData(page)) {
            BYTE block[232] = {};
            BYTE ref[136] = {};
            EncodeSymbolInfo(extra->m_SymHeader, block);
            std::memcpy(ref, extra->m_Reference.bytes, reference::kSize);
            writer.SetWriterFormatData(extra->m_pList, block, ref, &extra->m_RefArea);
        }
    }
    int written = writer.OpenedZbnDataWrite(m_File, &m_ZbnHeader, static_cast<short>(page), &info, stamp);
    const bool areaFull = !written && writer.m_bDataAreaFull;
    if (areaFull && AfxMessageBox(IDS_DOC_DATA_AREA_FULL, MB_YESNO | MB_ICONQUESTION) == IDYES) {
        // The file being written (a clip file's working copy included).
        const CString path = m_File.GetFilePath();
        m_File.Close();
        DocumentFrameLink().OptimizeDrawingFile(path);
        CFileException error;
        if (!m_File.Open(path, CFile::modeReadWrite | CFile::shareDenyWrite, &error)) {
            ReportFileError(error);
            TakeOriginalsBack(c, originals);
            return FALSE;
        }
        written = writer.OpenedZbnDataWrite(m_File, &m_ZbnHeader, static_cast<short>(page), &info, TRUE);
        stamp = TRUE;
    }
    if (!written && writer.GetLastErrorCode() == CDLL_Rawfile::kErrText) {
        // Nothing was written: the reason is the text, not the disk.
        CString pattern;
        pattern.LoadString(IDS_DOC_TEXT_NOT_STORABLE);
        CString text;
        text.Format(pattern, static_cast<const wchar_t*>(writer.GetLastErrorString()));
        AfxMessageBox(text, MB_OK | MB_ICONSTOP);
        TakeOriginalsBack(c, originals);
        return FALSE;
    }
    if (!written) {
        // A full data area has had its say; any other failure (the disk
        // refused the bytes) is told by the save that asked for it.
        g_diskRefusedWrite = !areaFull;
        TakeOriginalsBack(c, originals);
        return FALSE;
    }

    c->SaveLayerSets();
    if (stamp) {
        m_ZbnHeader.editedTime = writer.m_ZbnHeader.editedTime;
    }
    if (writer.m_bOptionPage != info.m_bOptionData) {
        info.m_bOptionData = writer.m_bOptionPage;
    }
    if (m_ZbnHeader.optionData == 0 && info.m_bOptionData) {
        m_ZbnHeader.optionData = 1;
        writer.m_ZbnHeader.optionData = 1;
        writer.ZumenHeaderWrite(m_File, 0);
    }
    TakeOriginalsBack(c, originals);
    // Its answer does not change the write's. A clip file's working copy
    // is not the drawing yet: it is noted once it has replaced it.
    if (!m_bClipFile) {
        NoteFileWritten();
    }
    return TRUE;
}

BOOL CLentraxDoc::WriteLibrarySymbol(CDataContainer* c, CPageView* view, int page)
{
    const bool sign = m_nDocKind == 5;
    const DWORD count = static_cast<DWORD>(c->m_pList->GetCount());
    if (sign) {
        c->m_SignSymHeader.recordCount = count;
    } else {
        c->m_SymHeader.recordCount = count;
    }
    int number = page;
    const CString path = GetPathName();
    if (view != nullptr) {
        if (!view->CheckSymbolBeforeSave()) {
            return FALSE;
        }
        const int shown = view->GetViewSymbolNumber();
        if (shown > 0 && shown != view->GetLoadedSymbolNumber()) {
            number = shown;
            if (LibraryHoldsSymbol(path, number, sign)) {
                CString question;
                CString exists;
                exists.LoadString(IDS_DOC_SYMBOL_EXISTS);
                question.Format(L"No.%d\n%s", number, static_cast<const wchar_t*>(exists));
                if (AfxMessageBox(question, MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) != IDYES) {
                    return FALSE;
                }
            }
            DocumentFrameLink().SetCurrentSymbolNumber(number);
            view->SetLoadedSymbolNumber(number);
        }
        if (sign) {
            TakeViewState(view, c->m_SignSymHeader);
        } else {
            TakeViewState(view, c->m_SymHeader);
        }
    }
    if (sign) {
        std::memcpy(c->m_SignSymHeader.symbolValues, c->m_SymHeader.symbolValues,
                    sizeof(c->m_SignSymHeader.symbolValues));
    }
    CDLL_Rawfile writer(c->m_pList);
    SymbolHeader scratch{};
    const int written =
        sign ? writer.SignSymDataWrite(path, &scratch, static_cast<short>(number), count, nullptr, nullptr,
                                       &c->m_SignSymHeader, 0)
             : writer.SymDataWrite(path, &scratch, static_cast<short>(number), count, nullptr, nullptr,
                                   &c->m_SymHeader, 0);
    if (!written) {
        const CString text = writer.GetLastErrorString();
        if (!text.IsEmpty()) {
            AfxMessageBox(text, MB_OK | MB_ICONSTOP);
        }
        return FALSE;
    }
    const auto pathParam = reinterpret_cast<WPARAM>(static_cast<const wchar_t*>(path));
    SendToFrame(FM_SYMBOLCHANGED, pathParam, number);
    DocumentCaches().LoadSymbol(path, number, sign);
    SendToFrame(FM_SYMBOLCHANGED, pathParam, number | 0x10000);
    CDocumentFrameLink& frame = DocumentFrameLink();
    if (frame.GetSymbolBarSyncFlag() && !frame.SelectSymbolBarSymbol(number)) {
        frame.ResetSymbolBar();
    } else {
        SendToFrame(FM_REDRAWSYMBOLCELL, static_cast<WPARAM>(number), 0);
        if (!frame.SelectSymbolBarSymbol(number)) {
            frame.ResetSymbolBar();
        }
    }
    return TRUE;
}

BOOL CLentraxDoc::WriteFormatPage(CDataContainer* c, CPageView* view)
{
    const CString path = GetPathName();
    CDLL_Rawfile writer(c->m_pList);
    if (GetFileAttributes(path) == INVALID_FILE_ATTRIBUTES) {
        writer.m_nDrawingType = 7;
    }
    c->m_SymHeader.recordCount = static_cast<DWORD>(c->m_pList->GetCount());
    TakeViewState(view, c->m_SymHeader);
    if (!writer.FmtDataWrite(path, &c->m_SymHeader, &c->m_Reference, &c->m_RefArea, 7)) {
        const CString text = writer.GetLastErrorString();
        if (!text.IsEmpty()) {
            AfxMessageBox(text, MB_OK | MB_ICONSTOP);
        }
        return FALSE;
    }
    DocumentCaches().LoadFormat(path);
    const auto pathParam = reinterpret_cast<WPARAM>(static_cast<const wchar_t*>(path));
    SendToFrame(FM_FORMATCHANGED, pathParam, 0);
    SendToFrame(FM_FORMATREDRAW, pathParam, 0);
    if (HWND frame = GetDocumentMainWindow()) {
        PostMessage(frame, WM_COMMAND, ID_DOC_FORMAT_FOLDER_CHANGED, 0);
    }
    return TRUE;
}

BOOL CLentraxDoc::WriteFormatEditBack(CDataContainer* c, CPageView* view)
{
    TakeViewState(view, c->m_SymHeader);
    if (!DocumentFrameLink().WriteBackFormat(m_strEditSourcePath, m_nEditSourcePage, c)) {
        AfxMessageBox(IDS_DOC_FORMAT_WRITE_BACK_FAILED, MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    return TRUE;
}

BOOL CLentraxDoc::WriteSymbolEditBack(CDataContainer* c, CPageView* view)
{
    // The frame gets duplicates with their attribute texts in order; the
    // page keeps its own entities.
    auto* copies = new CEntityList(10);
    DuplicateEntitiesToList(c->m_pList, copies);
    SortAttributeTextsByOrder(copies);
    CEntityList* own = c->m_pList;
    c->m_pList = copies;
    TakeViewState(view, c->m_SymHeader);
    // A symbol the drawing has freed is not written into whatever took its place.
    CEntity* edited = GetEditSymbol();
    CEntity* symbol =
        edited != nullptr ? DocumentFrameLink().WriteBackSymbol(m_strEditSourcePath, m_nEditSourcePage, edited, c)
                          : nullptr;
    c->m_pList = own;
    DeleteEntityList(copies, TRUE);
    if (symbol == nullptr) {
        AfxMessageBox(IDS_DOC_SYMBOL_WRITE_BACK_FAILED, MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    SetEditSymbol(symbol);
    return TRUE;
}

void CLentraxDoc::RemoveOleObjectEntity(CDataContainer* c)
{
    if (m_pStoredOleObject == nullptr) {
        return;
    }
    if (POSITION pos = c->m_pList->Find(m_pStoredOleObject)) {
        c->m_pList->RemoveAt(pos);
    }
    delete m_pStoredOleObject;
    m_pStoredOleObject = nullptr;
    c->m_nRecordCount = static_cast<int>(c->m_pList->GetCount());
}

BOOL CLentraxDoc::SavePage(int page, BOOL stamp)
{
    const CString path = GetPathName();
    // The file stays open for reading as it is.
    if (RefusedAsReadOnly(path)) {
        return FALSE;
    }
    // Pages that could not be read are not in memory: saving would write
    // the drawing without them.
    if (!m_strLostPages.IsEmpty()) {
        CString pattern;
        pattern.LoadString(IDS_DOC_LOST_PAGES_NOT_SAVED);
        CString text;
        text.Format(pattern, static_cast<const wchar_t*>(path), static_cast<const wchar_t*>(m_strLostPages));
        AfxMessageBox(text, MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    if (m_File.m_hFile != CFile::hFileNull) {
        m_File.Close();
    }
    BOOL done = FALSE;
    g_diskRefusedWrite = false;
    if (m_bClipFile) {
        // The page counts as saved only once the working copy has replaced the drawing.
        done = SaveClipFilePage(page, stamp);
        if (done && !IsPageWriteSuppressed()) {
            if (CDataContainer* c = GetPageData(page)) {
                c->SetModified(FALSE);
            }
        }
    } else if (m_nDocKind >= 3 && m_nDocKind <= 7) {
        // A format file is written whole, beside and renamed over, and the
        // library writer opens a symbol library by its path itself: holding
        // the file open for writing here would refuse either write. An
        // edit-back document has no file of its own (its name only names
        // the source): its page goes back into the drawing it came from.
        done = WritePage(page, stamp);
    } else {
        CFileException error;
        if (m_File.Open(path, CFile::modeReadWrite | CFile::shareDenyWrite, &error)) {
            done = WritePage(page, stamp);
            m_File.Close();
        } else {
            ReportFileError(error);
        }
    }
    if (m_File.m_hFile != CFile::hFileNull) {
        m_File.Close();
    }
    if (!done && g_diskRefusedWrite) {
        AfxMessageBox(IDS_DOC_WRITE_FAILED, MB_OK | MB_ICONSTOP);
    }
    g_diskRefusedWrite = false;
    if (m_nDocKind >= 3 && m_nDocKind <= 7) {
        // Format and library documents read through their paths and keep no
        // hold on the file, so other writers of the library are not refused;
        // an edit-back document has no file to open again at all.
        return done;
    }
    CFileException error;
    if (!m_File.Open(path, CFile::modeRead | CFile::shareDenyNone, &error)) {
        ReportFileError(error);
    } else if (done && m_bClipFile && m_nDocKind == 1) {
        NoteFileWritten();
    }
    return done;
}

// A clip file keeps further data behind its page area. The page is written
// into a working copy beside the drawing whose tail is cut off first and
// appended again behind the grown page area; the copy replaces the drawing
// by a rename only when every step succeeded, and never stays behind.
BOOL CLentraxDoc::SaveClipFilePage(int page, BOOL stamp)
{
    const CString path = GetPathName();
    CString folder = path;
    const int slash = folder.ReverseFind(L'\\') > folder.ReverseFind(L'/') ? folder.ReverseFind(L'\\')
                                                                           : folder.ReverseFind(L'/');
    folder = slash >= 0 ? folder.Left(slash) : CString(L".");
    const CString copy = KvTempFileName(folder, L"~TC");
    if (copy.IsEmpty()) {
        AfxMessageBox(IDS_DOC_WRITE_FAILED, MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    auto discard = [&]() {
        if (m_File.m_hFile != CFile::hFileNull) {
            m_File.Close();
        }
        DeleteFile(copy);
        return FALSE;
    };
    if (!CopyFile(path, copy, FALSE)) {
        ShowLastSystemError();
        return discard();
    }
    // The copy takes the drawing's attributes; a read-only one could be
    // neither written nor removed again.
    SetFileAttributes(copy, FILE_ATTRIBUTE_NORMAL);
    CFileException error;
    if (!m_File.Open(copy, CFile::modeReadWrite | CFile::shareDenyWrite, &error)) {
        ReportFileError(error);
        return discard();
    }
    CDLL_Rawfile header;
    if (!header.ZumenHeaderRead(m_File)) {
        return discard();
    }
    // No clip area yet: nothing to cut or move.
    const ULONGLONG oldLength = m_File.GetLength();
    const std::int32_t tail = header.m_ZbnHeader.clipAreaOffset;
    const bool hasTail = tail > 0 && static_cast<ULONGLONG>(tail) <= oldLength;
    if (hasTail) {
        m_File.SetLength(static_cast<ULONGLONG>(tail));
    }
    if (!WritePageData(page, stamp)) {
        return discard();
    }
    if (hasTail) {
        try {
            m_File.Flush();
            const ULONGLONG length = m_File.GetLength();
            m_File.SeekToEnd();
            CFile source;
            if (!source.Open(path, CFile::modeRead | CFile::shareDenyNone, &error)) {
                ReportFileError(error);
                return discard();
            }
            source.Seek(static_cast<LONGLONG>(tail), CFile::begin);
            BYTE block[kClipCopyBlock];
            for (UINT got; (got = source.Read(block, kClipCopyBlock)) != 0;) {
                m_File.Write(block, got);
            }
            source.Close();
            CDLL_Rawfile rewrite;
            if (!rewrite.ZumenHeaderRead(m_File)) {
                return discard();
            }
            rewrite.m_ZbnHeader.clipAreaOffset = static_cast<std::int32_t>(length);
            if (!rewrite.ZumenHeaderWrite(m_File, 0)) {
                return discard();
            }
            m_ZbnHeader.clipAreaOffset = static_cast<std::int32_t>(length);
        } catch (CFileException* e) {
            e->ReportError();
            e->Delete();
            return discard();
        }
    }
    m_File.Close();
    if (!MoveFileEx(copy, path, MOVEFILE_REPLACE_EXISTING)) {
        ShowLastSystemError();
        DeleteFile(copy);
        return FALSE;
    }
    return TRUE;
}

int CLentraxDoc::SaveModifiedPages()
{
    if (m_nDocKind != 1) {
        return 0;
    }
    int failed = 0;
    for (POSITION pos = m_LoadedPages.GetHeadPosition(); pos;) {
        auto* c = static_cast<CDataContainer*>(m_LoadedPages.GetNext(pos));
        if (c->IsModified() && !SavePage(c->m_nPageNo, TRUE)) {
            ++failed;
        }
    }
    return failed;
}
