// CLentraxDoc: opening a file as a document, a new empty document, and
// what a document writes back and frees when it closes.

#include "common/AppShell.h"
#include "common/DrawingConvert.h"
#include "common/FileKind.h"
#include "common/OptionMap.h"
#include "document/CoilRef.h"
#include "document/DocumentAppState.h"
#include "document/DocumentFrameLink.h"
#include "document/DrawingSideData.h"
#include "document/EmptyDataAreaDialog.h"
#include "document/LentraxDoc.h"
#include "document/V40HeaderSettings.h"
#include "document/MainWindowLink.h"
#include "document/PageView.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/afx/AfxRes.h"
#include "platform/afx/View.h"
#include "platform/core/system/AppProfile.h"
#include "platform/win/WinApi.h"
#include "resources/ids/document.h"
#include "settings/ProgramSettings.h"

#include <vector>

namespace {

constexpr long kFewFreeClusters = 500;

template <class T>
void DeleteAllOf(CObList& list)
{
    while (!list.IsEmpty()) {
        delete static_cast<T*>(list.RemoveHead());
    }
}

} // namespace

void ApplyV40Settings(ZbnHeaderED& header)
{
    const auto& v40 = TheProgramSettings().v40;
    header.dateForm = v40.dateForm;
    header.zeroSuppressTP = v40.zerosupresTp;
    header.zeroSuppressZP = v40.zerosupresZp;
    header.zeroSuppressOther = v40.zerosupresEtc;
    header.hidePunctuation = v40.cutDevsep;
    header.powerLineExtension = 50;
}

BOOL CLentraxDoc::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (nID == ID_FILE_SAVE_AS)
        return FALSE;
    return COleDocument::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CLentraxDoc::OnOpenDocument(LPCTSTR lpszPathName)
{
    const CString path = lpszPathName != nullptr ? CString(lpszPathName) : CString();
    KvNamedViewRequest& request = TheDocumentAppState().request;
    if (request.symbolEdit || request.formatEdit) {
        m_strEditSourcePath = request.sourcePath;
        m_nEditSourcePage = request.page;
        m_nFirstPage = request.page;
        if (request.symbolEdit) {
            SetEditSymbol(static_cast<CEntity*>(request.object));
            m_nDocKind = 6;
        } else {
            m_pEditFormat = static_cast<CDataContainer*>(request.object);
            m_nDocKind = 7;
        }
        return TRUE;
    }

    m_nDocKind = GetDocKindOfExt(path);
    if (m_nDocKind < 0) {
        // Reachable by a drop or the command line: say so instead of opening
        // a document that holds nothing.
        CString pattern;
        pattern.LoadString(IDS_DOC_UNKNOWN_FILE_KIND);
        CString text;
        text.Format(pattern, static_cast<const wchar_t*>(path));
        AfxMessageBox(text, MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    m_bOldHeader = IsFileTagValid(path);
    {
        CDLL_Rawfile scratch;
        scratch.SetDrawingType(path);
        m_nDrawingType = scratch.m_nDrawingType;
    }
    if (m_nDocKind == 1 && !OpenDrawingFile(path)) {
        return FALSE;
    }
    m_nFirstPage = TheDocumentAppState().firstPage;
    if (m_nDocKind == 1)
        ReportUnreadablePages(path);
    return TRUE;
}

void CLentraxDoc::ReportUnreadablePages(const CString& path)
{
    // A drawing cut short past its first pages still opens: what can be read
    // is worth having. The pages whose clusters lie beyond the end of the
    // file are named once here; they stay in the file as they are, and going
    // to one says so again.
    CDLL_Rawfile raw;
    const std::vector<WORD> fat = raw.GetOpendFat(m_File);
    const long long length = static_cast<long long>(m_File.GetLength());
    const long long data = m_ZbnHeader.dataOffset;
    const long long cluster = m_ZbnHeader.clusterSize;
    if (fat.empty() || data <= 0 || cluster <= 0)
        return;
    auto readable = [&](long at) {
        for (size_t steps = 0; steps <= fat.size(); ++steps) {
            if (at < 0 || static_cast<size_t>(at) >= fat.size() || data + (at + 1LL) * cluster > length)
                return false;
            const WORD next = fat[static_cast<size_t>(at)];
            if (next == 0xFFFE)
                return true;
            if (next == 0xFFFF)
                return false;
            at = next;
        }
        return false;
    };
    CString pages;
    const int shown = m_nFirstPage > 0 ? m_nFirstPage : 1;
    bool shownLost = false;
    for (int page = 1; page <= m_ZbnHeader.pageCount && page <= 0x7FFF; ++page) {
        const long first = raw.GetStartFat(m_File, static_cast<short>(page));
        if (first < 0 || readable(first))
            continue;
        shownLost = shownLost || page == shown;
        CString number;
        number.Format(pages.IsEmpty() ? L"%d" : L", %d", page);
        pages += number;
    }
    // The page to be shown cannot be read: the open is refused with its own
    // message, and one message is enough.
    if (pages.IsEmpty() || shownLost)
        return;
    // A page written now would grow the file over the lost pages' clusters,
    // and they would read back as empty pages: the drawing is only read.
    m_strLostPages = pages;
    m_bReadOnly = 1;
    CString pattern;
    pattern.LoadString(IDS_DOC_PAGES_UNREADABLE);
    CString text;
    text.Format(pattern, static_cast<const wchar_t*>(path), static_cast<const wchar_t*>(pages));
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

BOOL CLentraxDoc::OpenDrawingFile(const CString& path)
{
    CFileException error;
    if (!m_File.Open(path, CFile::modeRead | CFile::shareDenyNone, &error)) {
        ReportFileError(error);
        return FALSE;
    }
    TheDocumentAppState().symbolExtension = SymbolExtForDrawingExt(path);

    CObList scratchList;
    CDLL_Rawfile scratch(&scratchList);
    const long freeClusters = scratch.GetBalnkFatCount(m_File);
    if (freeClusters >= 0 && freeClusters <= kFewFreeClusters
        && KvAppShell().GetProfile().GetProfileInt(L"ALERT", L"DISABLE_DATAAREA", 0) == 0) {
        CEmptyDataAreaDialog dialog;
        dialog.m_strPath = path;
        if (dialog.DoModal() == IDOK && dialog.m_bOptimize) {
            m_File.Close();
            DrawingSideData().ExtendDrawingDataArea(path);
            if (!m_File.Open(path, CFile::modeReadWrite | CFile::shareDenyWrite, &error)) {
                ReportFileError(error);
                return FALSE;
            }
        }
    }

    UINT count = 0;
    CPageInfo info;
    if (!scratch.OpenedZbnDataRead(m_File, &m_ZbnHeader, 0, count, &info, 0)) {
        // A file cut short or not a drawing at all would otherwise just not
        // open: the user is told which file and the reader's reason.
        m_File.Close();
        CString pattern;
        pattern.LoadString(IDS_DOC_FILE_LOAD_FAILED);
        CString text;
        text.Format(pattern, static_cast<const wchar_t*>(path),
                    static_cast<const wchar_t*>(scratch.GetLastErrorString()));
        text.TrimRight();
        AfxMessageBox(text, MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    m_nVersion = ZbnTagVersion(m_ZbnHeader);
    m_bClipFile = IsClipTagVersion(m_nVersion) ? 1 : 0;
    if (m_bOldHeader) {
        ApplyV40Settings(m_ZbnHeader);
    } else if (!IsFileVersionSupported(m_ZbnHeader, TRUE)) {
        m_File.Close();
        return FALSE;
    }

    CDrawingSideData& side = DrawingSideData();
    side.LoadSrcFile(*this);
    side.LoadRgcFile(*this);
    side.LoadMainCommentMap(*this);
    BuildPlcSymbolTable();
    if (side.IsPlcClassAddressing(*this)) {
        m_bPlcClassAddress = side.CheckSoftCoilAddresses(*this);
    }
    if (m_bOldHeader) {
        ApplyV40Settings(m_ZbnHeader);
    }
    side.CollectOptionAreas(*this);
    side.CollectDeviceCodes(*this);

    const auto& reference = TheProgramSettings().reference;
    if (!reference.precreate) {
        side.BuildPageTable(*this);
    } else if (!side.CheckRefFile(*this, path)) {
        side.BuildManagedTables(*this, path, 0);
    } else if (!reference.file) {
        side.DeleteRefFile(*this, path);
        side.BuildManagedTables(*this, path, 0);
    } else if (!side.LoadRefFile(*this, path)) {
        side.BuildManagedTables(*this, path, 0);
    }
    LoadCommentTable(path);
    return TRUE;
}

BOOL CLentraxDoc::OnNewDocument() { return COleDocument::OnNewDocument(); }

BOOL CLentraxDoc::SaveModified()
{
    // The program closing windows itself asks nothing about pages.
    if (!IsPageWriteSuppressed() && !DocumentFrameLink().QueryCloseDocument(this))
        return FALSE;
    return COleDocument::SaveModified();
}

void CLentraxDoc::OnCloseDocument()
{
    CDocumentFrameLink& frame = DocumentFrameLink();
    frame.DocumentClosing(this);
    if (frame.CountViews() == 1) {
        frame.ClearCommandOwnerView();
    }
    CDrawingSideData& side = DrawingSideData();
    // A drawing that was refused leaves no new file beside it.
    const bool keepSideFiles = m_bRefused == 0;
    if (m_nDocKind == 1) {
        frame.CloseReferencePopups();
        if (keepSideFiles)
            side.WriteRefFile(*this, GetPathName());
    }
    if (m_pOptionMap != nullptr) {
        FreeOptionMap(m_pOptionMap);
        delete m_pOptionMap;
        m_pOptionMap = nullptr;
    }

    for (auto& [page, record] : m_PendingUndo) {
        delete record;
    }
    m_PendingUndo.clear();
    for (POSITION pos = m_LoadedPages.GetHeadPosition(); pos != nullptr;) {
        frame.ReleasePage(static_cast<CDataContainer*>(m_LoadedPages.GetNext(pos)));
    }
    DeleteAllOf<CDataContainer>(m_LoadedPages);
    // Every view lets its page go: a drawing shown in several windows
    // activates the next one while the first closes.
    for (POSITION vp = GetFirstViewPosition(); vp != nullptr;) {
        if (auto* view = dynamic_cast<CPageView*>(GetNextView(vp))) {
            view->SetViewPageData(nullptr);
        }
    }

    DeleteAllOf<CRefManager>(m_RefManagers);
    DeleteAllOf<CCoilRef>(m_CoilRefs);
    side.ClearPageInfoCache(*this);
    side.ClearMainCommentMap(*this);
    if (keepSideFiles)
        side.SaveSrcFile(*this);
    side.FreeSrcList(*this);
    if (keepSideFiles)
        side.SaveRgcFile(*this);
    side.FreeRgcList(*this);
    DeleteAllOf<CDataContainer>(m_ExtraPageData);

    if (m_nDocKind == 6) {
        if (HWND main = GetDocumentMainWindow()) {
            PostMessage(main, WM_COMMAND, ID_DROP_PENDING_REFERENCE, 0);
        }
    }
    COleDocument::OnCloseDocument();
}
