// The batch change of coil names over every page of a drawing, with its log
// beside the data. Pages are read and written through the open drawing file;
// the log is written whole or not at all (a working copy renamed over it).

#include "common/AttributeCodes.h"
#include "common/PageGrid.h"
#include "document/BatchPageHost.h"
#include "document/ChangeName.h"
#include "document/DrawingSideData.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/core/CodePage.h"
#include "platform/core/files/FileSystem.h"
#include "platform/win/WinApi.h"
#include "uitools/StringEx.h"

#include <cstring>
#include <set>
#include <string>

namespace {

constexpr UINT IDS_COIL_PROCESSING = 24629;
constexpr UINT IDS_COIL_LOG_LINE = 25198;
constexpr UINT IDS_COIL_PAGE_COUNT = 25200;
constexpr UINT IDS_COIL_TOTAL_COUNT = 25201;
constexpr UINT IDS_COIL_LOG_NOT_MADE = 28070;
constexpr UINT IDS_COIL_PAGE_NOT_WRITTEN = 28071;

CString CoilText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

// The cell of the page the point lies in, as the log shows it.
CString CoilPlaceText(const CPageInfo& info, const CDoublePoint& point)
{
    double x = point.x;
    double y = point.y;
    WORD row = 0;
    WORD column = 0;
    CString text;
    const int found = MakePointReferenceText(info, x, y, row, column, text, FALSE, FALSE);
    if (found == 1)
        return text;
    if (found < 0)
        return L"****";
    text.Format(L"%02d-%02d", row + 1, column + 1);
    return text;
}

// The log's bytes: CP932 when every character has a code there, else
// UTF-16LE with its mark, so no name is lost.
std::string CoilLogBytes(const CString& text)
{
    const std::wstring_view wide(text.GetString(), static_cast<size_t>(text.GetLength()));
    if (Cp932CanEncode(wide))
        return WideToCp932(wide);
    std::string bytes("\xFF\xFE", 2);
    for (wchar_t c : wide) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>((c >> 8) & 0xFF));
    }
    return bytes;
}

}  // namespace

BOOL CLentraxDoc::ChangeSymbolCoilName(CSymbol* symbol, const CPageInfo& info, CObList* names, CString& log)
{
    if (symbol == nullptr || names == nullptr)
        return FALSE;
    CBatchPageHost& host = BatchPageHost();
    for (POSITION pos = symbol->m_AttList.GetHeadPosition(); pos;) {
        auto* att = static_cast<CSymAttText*>(symbol->m_AttList.GetNext(pos));
        const CString code = att->m_Code;
        const bool coil = host.IsCoilCode(code) != FALSE;
        const bool contact = !coil && host.IsContactCode(code) != FALSE;
        if (!coil && !contact)
            continue;
        CString plain = att->m_Value;
        bool prefixed = false;
        if (coil)
            prefixed = AddTimerCounterPrefix(symbol, plain, CString()) != FALSE;
        CStringEx t(plain);
        t.RemoveLfCode();
        if (m_ZbnHeader.hidePunctuation != 0 && m_ZbnHeader.deviceSeparator != 0) {
            const wchar_t separator[2] = {static_cast<wchar_t>(m_ZbnHeader.deviceSeparator), 0};
            t.CutOff(separator);
        }
        const bool deviceName = IsDeviceNameAttribute(code) != 0;
        CString compared = t;
        if (deviceName)
            compared = info.m_strDeviceCode + compared;

        for (POSITION at = names->GetHeadPosition(); at;) {
            const auto* row = static_cast<CChangeName*>(names->GetNext(at));
            if (row->m_pCoil == nullptr || compared != row->m_strDevicePrefix + row->m_pCoil->m_strName)
                continue;
            CString name = row->m_strNewName;
            if (prefixed && (name.Left(1) == L"C" || name.Left(1) == L"T"))
                name = name.Mid(1);
            CStringEx after(deviceName ? name : row->m_strDevicePrefix + name);
            if (contact)
                after.RemoveLfMark();
            CStringEx before(att->m_Value);
            before.ConvertLfCode(0);
            CStringEx stored(after);
            stored.ConvertLfCode(1);
            att->m_Value = stored;
            CString line;
            line.Format(CoilText(IDS_COIL_LOG_LINE), CoilPlaceText(info, symbol->m_ptOrigin).GetString(),
                        static_cast<int>(symbol->m_nSymNo), code.GetString(), CString(before).GetString(),
                        CString(after).GetString());
            log += line;
            return TRUE;
        }
    }
    return FALSE;
}

int CLentraxDoc::ChangeCoilNames(CObList* names, const CString& logPath)
{
    // The log is made whole in a working copy beside it; without one nothing runs.
    const CString workPath = logPath + L".~kv";
    CFile logFile;
    if (!logFile.Open(workPath, CFile::modeCreate | CFile::modeWrite)) {
        AfxMessageBox(IDS_COIL_LOG_NOT_MADE, MB_OK | MB_ICONSTOP);
        return 0;
    }
    const CString path = GetPathName();
    CString log;
    log.Format(L"// %s\n\n", path.GetString());

    CBatchPageHost& host = BatchPageHost();
    const int pages = m_ZbnHeader.pageCount;
    CString progressText;
    progressText.Format(L"%s %s", path.GetString(), CoilText(IDS_COIL_PROCESSING).GetString());
    host.BeginProgress(progressText, pages);

    // Pages are written in place: the drawing is held for writing meanwhile.
    const bool writable = ReopenDrawingFile(TRUE) != FALSE;
    if (!writable)
        AfxMessageBox(IDS_COIL_PAGE_NOT_WRITTEN, MB_OK | MB_ICONSTOP);
    int total = 0;
    std::set<int> changedPages;
    for (int n = 1; n <= pages; ++n) {
        host.StepProgress();
        CString pageLog;
        pageLog.Format(L"Page.%d\n", n);
        CEntityList list(10);
        CDLL_Rawfile reader(&list);
        ZbnHeaderED scratch;
        std::memset(&scratch, 0, sizeof(scratch));
        CPageInfo info;
        UINT count = 0;
        int changed = 0;
        CString changes;
        if (writable && reader.OpenedZbnDataRead(m_File, &scratch, static_cast<short>(n), count, &info, 0)
            && !list.IsEmpty()) {
            for (POSITION pos = list.GetHeadPosition(); pos;) {
                CEntity* e = list.GetNext(pos);
                if (e->m_nType == ENTITY_SYMBOL && !e->m_bOriginal
                    && ChangeSymbolCoilName(static_cast<CSymbol*>(e), info, names, changes))
                    ++changed;
            }
        }
        if (changed != 0) {
            CDLL_Rawfile writer(&list);
            if (writer.OpenedZbnDataWrite(m_File, &scratch, static_cast<short>(n), &info, 1)) {
                total += changed;
                changedPages.insert(n);
                pageLog += changes;
            } else {
                // Nothing of this page reached the file: it is not counted or logged.
                changed = 0;
                AfxMessageBox(IDS_COIL_PAGE_NOT_WRITTEN, MB_OK | MB_ICONSTOP);
            }
        }
        DeleteEntities(&list);
        CString countLine;
        countLine.Format(L"%s (%d)\n\n", CoilText(IDS_COIL_PAGE_COUNT).GetString(), changed);
        log += pageLog + countLine;
    }
    ReopenDrawingFile(FALSE);

    std::set<int> unloadLater;
    for (int n : changedPages) {
        if (CDataContainer* c = GetPageData(n)) {
            ReloadPageEntities(c);
            ReconnectSymbols(c);
            DrawingSideData().CollectPageReferences(*this, c->m_pList, n, c->m_PageInfo);
            DrawingSideData().RefreshCoilContactLists(*this, n);
            continue;
        }
        if (!ReadPage(n))
            continue;
        CDataContainer* c = GetPageData(n);
        DrawingSideData().CollectPageReferences(*this, c->m_pList, n, c->m_PageInfo);
        DrawingSideData().RefreshCoilContactLists(*this, n);
        unloadLater.insert(n);
    }
    for (int n : changedPages) {
        if (GetPageData(n) == nullptr || unloadLater.count(n) != 0)
            continue;
        DrawingSideData().RefreshCoilContactLists(*this, n);
        RepaintPageViews(n);
    }
    for (int n : unloadLater)
        UnloadPage(n);

    host.EndProgress();
    host.RestartCommand();
    CString totalLine;
    totalLine.Format(L"%s (%d)\n\n", CoilText(IDS_COIL_TOTAL_COUNT).GetString(), total);
    log += totalLine;
    const std::string bytes = CoilLogBytes(log);
    bool logWritten = true;
    try {
        logFile.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        logFile.Close();
    } catch (CFileException* error) {
        error->Delete();
        logWritten = false;
    }
    if (!logWritten || !MoveFileEx(workPath, logPath, MOVEFILE_REPLACE_EXISTING)) {
        if (logFile.m_hFile != CFile::hFileNull)
            logFile.Abort();
        DeleteFile(workPath);
        AfxMessageBox(IDS_COIL_LOG_NOT_MADE, MB_OK | MB_ICONSTOP);
    }
    return total;
}

BOOL CLentraxDoc::ReopenDrawingFile(BOOL forWriting)
{
    const CString path = GetPathName();
    if (m_File.m_hFile != CFile::hFileNull)
        m_File.Close();
    const UINT mode = forWriting ? CFile::modeReadWrite | CFile::shareDenyWrite : CFile::modeRead | CFile::shareDenyNone;
    if (m_File.Open(path, mode))
        return TRUE;
    // Shared reading again when the drawing cannot be held for writing.
    if (forWriting)
        m_File.Open(path, CFile::modeRead | CFile::shareDenyNone);
    return FALSE;
}
