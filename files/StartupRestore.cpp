/*
 * Saves the project entries, the open windows and the tree layout to the application profile,
 * reopens the windows from it, and asks about unsaved pages at close. Each save first clears its
 * section, then writes it anew. RestoreOpenWindows reads the keys SaveOpenWindows wrote, so names
 * and numbering must stay the same in both. Opening, saving and discarding go through host
 * objects; CDocumentCloseQuestions is the one working on the real documents. It finds a document
 * again by path, then the page by number.
 */
#include "files/StartupRestore.h"

#include "common/DrawingConvert.h"
#include "document/DataContainer.h"
#include "document/FileInfomation.h"
#include "document/LentraxDoc.h"
#include "files/ProjectBar.h"
#include "files/WorkspaceTexts.h"
#include "platform/afx/DocTemplate.h"
#include "platform/afx/WinApp.h"
#include "platform/core/files/Path.h"
#include "platform/core/system/AppProfile.h"
#include "platform/win/WinApi.h"

#include <cwchar>

namespace {

const wchar_t* const kProjectSection = L"Project";
const wchar_t* const kViewSection = L"View";
const wchar_t* const kLayoutSection = L"ProjectLayout";

// NumberedKey(L"FILE", 3) gives "FILE_3".
CString NumberedKey(const wchar_t* name, int n)
{
    CString key;
    key.Format(L"%s_%d", name, n);
    return key;
}

// "%f" text as a number; text that is no number gives 0.
double DecimalOf(const CString& text)
{
    // wcstod reads the leading number and leaves end at the start when there is none: "12.5" gives
    // 12.5, an empty text gives 0.
    wchar_t* end = nullptr;
    const double value = wcstod(text, &end);
    return end == text.GetString() ? 0.0 : value;
}

}  // namespace

// A host that does not override this opens no window, so RestoreOpenWindows returns 0 with it.
BOOL CStartupRestoreHost::OpenDrawingAtPage(const CRestoreWindow&) { return FALSE; }

int CStartupRestoreHost::GetDrawingFileMaxPageCount(const CString& path) { return GetFileMaxPageCount(path); }

void SaveProjectList(CAppProfile& profile, const CProjectBar& bar)
{
    // A null key name removes the whole section. Without this, a list that shrank from five
    // entries to three would keep the old FILE_4 and FILE_5.
    profile.WriteProfileString(kProjectSection, nullptr, nullptr);
    int k = 0;
    for (POSITION pos = bar.m_lstEntries.GetHeadPosition(); pos;) {
        const auto* entry = static_cast<const CFileInfomation*>(bar.m_lstEntries.GetNext(pos));
        profile.WriteProfileString(kProjectSection, NumberedKey(L"FILE", ++k), entry->m_strPath);
    }
}

void SaveOpenWindows(CAppProfile& profile, const std::vector<CRestoreWindow>& windowsTopFirst)
{
    profile.WriteProfileString(kViewSection, nullptr, nullptr);
    int n = 0;
    for (const CRestoreWindow& w : windowsTopFirst) {
        // Counted up before use, so the topmost window is number 1 and n ends as the number of
        // windows.
        ++n;
        profile.WriteProfileString(kViewSection, NumberedKey(L"FILE", n), w.path);
        profile.WriteProfileInt(kViewSection, NumberedKey(L"PAGE", n), w.page);
        profile.WriteProfileInt(kViewSection, NumberedKey(L"Left", n), w.normal.left);
        profile.WriteProfileInt(kViewSection, NumberedKey(L"Top", n), w.normal.top);
        profile.WriteProfileInt(kViewSection, NumberedKey(L"Right", n), w.normal.right);
        profile.WriteProfileInt(kViewSection, NumberedKey(L"Bottom", n), w.normal.bottom);
        profile.WriteProfileInt(kViewSection, NumberedKey(L"ShowCmd", n), w.showCmd);
        profile.WriteProfileInt(kViewSection, NumberedKey(L"LogicLeft", n), w.logic.left);
        profile.WriteProfileInt(kViewSection, NumberedKey(L"LogicTop", n), w.logic.top);
        profile.WriteProfileInt(kViewSection, NumberedKey(L"LogicRight", n), w.logic.right);
        profile.WriteProfileInt(kViewSection, NumberedKey(L"LogicBottom", n), w.logic.bottom);
        static const wchar_t* const names[4] = {L"LogicLeftDouble", L"LogicTopDouble", L"LogicRightDouble",
                                                L"LogicBottomDouble"};
        for (int i = 0; i < 4; ++i) {
            CString text;
            // The profile stores only whole numbers and strings, so the exact area goes as text
            // with six decimals: 1.23456789 becomes "1.234568".
            text.Format(L"%f", w.logicDouble[i]);
            profile.WriteProfileString(kViewSection, NumberedKey(names[i], n), text);
        }
    }
    // Written for an empty list too: Num 0 means the restore loop does not run.
    profile.WriteProfileInt(kViewSection, L"Num", n);
}

int RestoreOpenWindows(CAppProfile& profile, CStartupRestoreHost& host, BOOL restoreOption, BOOL drawingOnCommandLine)
{
    if (!restoreOption || drawingOnCommandLine)
        return 0;
    int opened = 0;
    const int num = static_cast<int>(profile.GetProfileInt(kViewSection, L"Num", 0));
    for (int n = num; n >= 1; --n) {
        CRestoreWindow w;
        w.path = profile.GetProfileString(kViewSection, NumberedKey(L"FILE", n), L"");
        // An empty path ends the restore, while a gone file costs only its own window. With Num 3,
        // an empty FILE_2 leaves just window 3 tried; a FILE_2 whose file is gone leaves 3 and 1.
        if (w.path.IsEmpty())
            break;
        if (!PathFileExists(w.path))
            continue;
        w.page = static_cast<int>(profile.GetProfileInt(kViewSection, NumberedKey(L"PAGE", n), 0));
        // A missing PAGE key reads as 0 and is skipped. The -1 for a file that is no drawing is
        // below every valid page, so it fails here too. With room for 20 pages, page 20 passes and
        // 21 does not.
        if (w.page <= 0 || host.GetDrawingFileMaxPageCount(w.path) < w.page)
            continue;
        auto readInt = [&](const wchar_t* name, int fallback) {
            return static_cast<int>(profile.GetProfileInt(kViewSection, NumberedKey(name, n), fallback));
        };
        // The fallbacks repeat the defaults of CRestoreWindow; change them together.
        w.normal = CRect(readInt(L"Left", 0), readInt(L"Top", 0), readInt(L"Right", 500), readInt(L"Bottom", 300));
        w.showCmd = readInt(L"ShowCmd", 1);
        w.logic = CRect(readInt(L"LogicLeft", 0), readInt(L"LogicTop", 0), readInt(L"LogicRight", 0),
                        readInt(L"LogicBottom", 0));
        static const wchar_t* const names[4] = {L"LogicLeftDouble", L"LogicTopDouble", L"LogicRightDouble",
                                                L"LogicBottomDouble"};
        // The first value decides for all four. If it is absent, hasDouble stays FALSE and the
        // array keeps its zeros; if only a later one is absent, that one reads as 0.
        const CString left = profile.GetProfileString(kViewSection, NumberedKey(names[0], n), L"");
        w.hasDouble = !left.IsEmpty();
        if (w.hasDouble)
            for (int i = 0; i < 4; ++i)
                w.logicDouble[i] = DecimalOf(profile.GetProfileString(kViewSection, NumberedKey(names[i], n), L""));
        if (host.OpenDrawingAtPage(w))
            ++opened;
    }
    return opened;
}

void SaveProjectLayout(CAppProfile& profile, const CProjectBar& bar, int& counter)
{
    // Cleared before the window check, so a close without a tree window leaves no old layout
    // behind.
    profile.WriteProfileString(kLayoutSection, nullptr, nullptr);
    if (bar.m_wndTree.GetSafeHwnd() == nullptr)
        return;
    if (HTREEITEM top = bar.m_wndTree.GetFirstVisibleItem())
        profile.WriteProfileString(kLayoutSection, L"Top", bar.GetItemPathText(top));
    bar.SaveExpandedItems(profile, kLayoutSection, bar.GetRootTreeItem(), counter);
}

BOOL QuerySaveAllPages(CCloseQuestionsHost& host, BOOL quietClose)
{
    // A quiet close neither asks nor saves; the close simply goes on.
    if (quietClose)
        return TRUE;
    // The list is taken once, so a page modified while the questions run is not asked about.
    const std::vector<CUnsavedPage> pages = host.GetUnsavedPages();
    // Pass 0 handles kinds 6 and 7, pass 1 the others, each in list order: kinds 1, 7, 3 are asked
    // as 7, 1, 3.
    for (int pass = 0; pass < 2; ++pass) {
        for (const CUnsavedPage& p : pages) {
            const bool editBack = p.docKind == 6 || p.docKind == 7;
            if (editBack != (pass == 0))
                continue;
            CString number;
            number.Format(L"%d", p.page);
            CString question;
            // Kinds 6 and 7 are asked without path or number, kind 3 with its path, the rest with
            // both. Kinds other than 1 that get this far, such as 4 and 5, share
            // IDS_CLOSE_SAVE_NUMBER.
            if (p.docKind == 7)
                question.LoadString(IDS_CLOSE_SAVE_EMBEDDED_FORMAT);
            else if (p.docKind == 6)
                question.LoadString(IDS_CLOSE_SAVE_EMBEDDED_SYMBOL);
            else if (p.docKind == 3)
                AfxFormatString1(question, IDS_CLOSE_SAVE_FORMAT, p.path);
            else
                AfxFormatString2(question, p.docKind == 1 ? IDS_CLOSE_SAVE_DRAWING_PAGE : IDS_CLOSE_SAVE_NUMBER, p.path,
                                 number);
            const int answer = AfxMessageBox(question, MB_YESNOCANCEL | MB_ICONQUESTION);
            // Pages answered before the Cancel stay saved or discarded; nothing is rolled back.
            if (answer == IDCANCEL)
                return FALSE;
            if (answer == IDNO) {
                host.DiscardPage(p);
                continue;
            }
            if (!host.SavePage(p)) {
                // Whatever the kind, a page that could not be saved keeps the program open.
                CString failed;
                AfxFormatString1(failed, IDS_CLOSE_SAVE_FAILED, p.path);
                AfxMessageBox(failed, MB_OK | MB_ICONEXCLAMATION);
                return FALSE;
            }
        }
    }
    return TRUE;
}

namespace {

// Returns the first document with this path, ignoring case; whether it has changes is not checked.
CLentraxDoc* FindUnsavedDocument(const CString& path)
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return nullptr;
    // Covers the first template only, like GetUnsavedPages. The two must walk the same documents,
    // or a listed page could not be found for saving.
    POSITION tpos = app->GetFirstDocTemplatePosition();
    CDocTemplate* tmpl = tpos ? app->GetNextDocTemplate(tpos) : nullptr;
    for (POSITION pos = tmpl ? tmpl->GetFirstDocPosition() : nullptr; pos;) {
        auto* doc = dynamic_cast<CLentraxDoc*>(tmpl->GetNextDoc(pos));
        if (doc != nullptr && doc->GetPathName().CompareNoCase(path) == 0)
            return doc;
    }
    return nullptr;
}

}  // namespace

std::vector<CUnsavedPage> CDocumentCloseQuestions::GetUnsavedPages()
{
    // Entries are copies of path, number and kind, not pointers to the pages, so they do not
    // depend on a page staying loaded.
    std::vector<CUnsavedPage> out;
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return out;
    POSITION tpos = app->GetFirstDocTemplatePosition();
    CDocTemplate* tmpl = tpos ? app->GetNextDocTemplate(tpos) : nullptr;
    for (POSITION pos = tmpl ? tmpl->GetFirstDocPosition() : nullptr; pos;) {
        auto* doc = dynamic_cast<CLentraxDoc*>(tmpl->GetNextDoc(pos));
        if (doc == nullptr)
            continue;
        for (POSITION p = doc->m_LoadedPages.GetHeadPosition(); p;) {
            auto* c = static_cast<CDataContainer*>(doc->m_LoadedPages.GetNext(p));
            // The page's own path wins over the document's. The braces fill CUnsavedPage by
            // position, so its first three fields must keep their order.
            if (c->IsModified())
                out.push_back({c->m_strPath.IsEmpty() ? doc->GetPathName() : c->m_strPath, c->m_nPageNo,
                               doc->m_nDocKind});
        }
    }
    return out;
}

BOOL CDocumentCloseQuestions::SavePage(const CUnsavedPage& page)
{
    CLentraxDoc* doc = FindUnsavedDocument(page.path);
    // A document that is no longer found counts as a failed save, which makes QuerySaveAllPages
    // stop the close.
    return doc != nullptr && doc->SavePage(page.page, TRUE);
}

void CDocumentCloseQuestions::DiscardPage(const CUnsavedPage& page)
{
    // The change goes with the document when it closes; the page no longer
    // counts as modified, so nothing asks again.
    if (CLentraxDoc* doc = FindUnsavedDocument(page.path))
        for (POSITION p = doc->m_LoadedPages.GetHeadPosition(); p;) {
            auto* c = static_cast<CDataContainer*>(doc->m_LoadedPages.GetNext(p));
            // The loop does not stop at a match, so every loaded entry with this number is
            // unmarked.
            if (c->m_nPageNo == page.page)
                c->SetModified(FALSE);
        }
}
