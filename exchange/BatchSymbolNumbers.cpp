/*
 * Gives symbols new numbers from a map of old to new, one page at a time, and shows a log
 * afterwards. On each page the changes are first listed without touching a symbol, then confirmed,
 * applied and saved; a failed save puts the old numbers back and ends the run. The command handler
 * takes pairs and range from a dialog, writes the log to a file and opens it through a replaceable
 * function pointer.
 */
#include "exchange/BatchSymbolNumbers.h"

#include "common/AppShell.h"
#include "common/LoadText.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "exchange/BatchAlterLayers.h"
#include "exchange/CollectiveChangeSymbolNbDialog.h"
#include "files/DocumentPageWalk.h"
#include "files/DrawingHeaderRecords.h"
#include "files/FrameFileCommon.h"
#include "files/FrameFileHost.h"
#include "outside/entcore/Symbol.h"
#include "platform/core/CodePage.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "platform/core/system/Process.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"

namespace {

constexpr UINT IDS_SYMNB_CHANGING = 24613;  // "It is searching the character string now!"
constexpr UINT IDS_SYMNB_CHANGED = 24898;

void ShellOpenLog(const CString& path)
{
    ShellExecute(nullptr, L"open", path, nullptr, nullptr, SW_SHOWNORMAL);
}

KvLogOpener g_logOpener = &ShellOpenLog;

}  // namespace

void KvSetExchangeLogOpener(KvLogOpener opener)
{
    // Null brings the shell's opener back, so g_logOpener is never null and KvOpenExchangeLog can
    // call it without a test.
    g_logOpener = opener != nullptr ? opener : &ShellOpenLog;
}

void KvOpenExchangeLog(const CString& path)
{
    g_logOpener(path);
}

void KvChangeSymbolNumbers(CLentraxDoc& doc, const std::map<int, int>& pairs, int onlyPage, KvSymbolNumberRun& run)
{
    CFrameFileHost& host = FrameFileHost();
    const int pages = doc.m_ZbnHeader.pageCount;
    bool asked = false, allowed = true;
    host.BeginProgress(KvLoadText(IDS_SYMNB_CHANGING), pages);
    for (int n = 1; n <= pages; ++n) {
        // Pages outside the choice are passed over before their log heading: with onlyPage 3 the
        // log names page 3 alone, and a number above the page count visits no page.
        if (onlyPage != 0 && n != onlyPage)
            continue;
        CString line;
        line.Format(L"----- Page.%d -----\n", n);
        run.log += line;
        host.StepProgress();
        CWalkedPage page(doc, n);
        CDataContainer* c = page.Get();
        if (c == nullptr || c->m_pList == nullptr)
            continue;
        // Unsaved changes of a loaded page go to the file first, as the
        // question before the command said.
        if (!page.WasReadHere() && c->IsModified() && !page.Save()) {
            run.failedPage = n;
            break;
        }
        // Symbols are matched by their old numbers before any number is set. With 1 -> 2 and 2 ->
        // 3, a symbol 1 ends as 2 and a symbol 2 as 3.
        std::vector<std::pair<CSymbol*, int>> changes;
        for (POSITION pos = c->m_pList->GetHeadPosition(); pos != nullptr;) {
            auto* symbol = dynamic_cast<CSymbol*>(static_cast<CObject*>(c->m_pList->GetNext(pos)));
            if (symbol == nullptr)
                continue;
            const auto found = pairs.find(symbol->m_nSymNo);
            if (found != pairs.end())
                changes.emplace_back(symbol, found->second);
        }
        // The lines wait here and join run.log only after the page is saved, so the log does not
        // list changes that were put back.
        CString pageLog;
        for (const auto& [symbol, number] : changes) {
            line.Format(L"Symbol# %d -> %d\n", static_cast<int>(symbol->m_nSymNo), number);
            pageLog += line;
        }
        line.Format(L"Total.%d\n", static_cast<int>(changes.size()));
        pageLog += line;
        if (changes.empty()) {
            run.log += pageLog;
            continue;
        }
        // Reached only when a page has something to change, so a run without matches asks nothing.
        // A refusal ends the run before this page is touched.
        if (!ConfirmDrawingChange(doc, asked, allowed, IDS_BATCH_CHANGE_AUTHENTICATED)) {
            run.declined = TRUE;
            break;
        }
        // The old numbers are kept beside the symbols, since changes holds only the new ones.
        std::vector<std::pair<CSymbol*, WORD>> previous;
        for (const auto& [symbol, number] : changes) {
            previous.emplace_back(symbol, symbol->m_nSymNo);
            symbol->m_nSymNo = static_cast<WORD>(number);
        }
        if (!page.Save()) {
            // The page stays as the file has it.
            for (const auto& [symbol, number] : previous)
                symbol->m_nSymNo = number;
            run.failedPage = n;
            break;
        }
        run.log += pageLog;
        run.total += static_cast<int>(changes.size());
        run.written.push_back(n);
        // Only a page the document had already loaded needs its symbols connected again and its
        // views repainted.
        if (!page.WasReadHere()) {
            doc.ReconnectSymbols(c);
            RepaintPageViews(doc, n);
        }
    }
    host.EndProgress();
}

BOOL KvCanBatchSymbolNumber(const CLentraxDoc* doc)
{
    return doc != nullptr && doc->m_nDocKind == 1 && HeaderVersionCode(doc->m_ZbnHeader) != 9 ? TRUE : FALSE;
}

void KvOnBatchSymbolNumber(CLentraxDoc& doc, int activePage)
{
    CCollectiveChangeSymbolNbDialog dialog;
    if (dialog.DoModal() != IDOK)
        return;
    CWaitCursor wait;
    KvSymbolNumberRun run;
    // Range 1 means every page, passed as 0. Otherwise the page is raised to at least 1, because
    // an active page of 0 would be taken as every page.
    KvChangeSymbolNumbers(doc, dialog.m_PairMap, dialog.m_nRange == 1 ? 0 : std::max(activePage, 1), run);
    CString logPath;
    logPath.Format(L"%s\\chgsymlog.txt", KvAppShell().GetTemporaryFolder().GetString());
    CString text = run.log;
    // The run builds its log with single line feeds; the file gets Windows line ends.
    text.Replace(L"\n", L"\r\n");
    const std::string bytes = WideToCp932(std::wstring_view(text.GetString(), static_cast<size_t>(text.GetLength())));
    const bool logged = KvWriteFileAtomic(KvNativePath(logPath), bytes.data(), bytes.size());
    // The stop is reported whether or not the log could be written. The log is opened only if it
    // was.
    if (run.failedPage != 0)
        KvReportStoppedRun(run.failedPage, run.written);
    if (logged)
        KvOpenExchangeLog(logPath);
    CString count;
    count.Format(KvLoadText(IDS_SYMNB_CHANGED).GetString(), run.total);
    AfxMessageBox(count, MB_OK | MB_ICONINFORMATION);
}
