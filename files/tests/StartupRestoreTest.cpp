// What close records and start-up brings back: the project list with its
// missing workspaces, the drawing windows in their stacking order, the
// expanded branches, and the close-time questions.

#include "document/FileInfomation.h"
#include "files/StartupRestore.h"
#include "files/WorkspaceFile.h"
#include "files/tests/DrawingFixture.h"
#include "files/tests/ProjectBarFixture.h"
#include "platform/core/system/AppProfile.h"
#include "platform/testing/ScriptedUser.h"

namespace {

// Checks what closing stores in the profile and what start-up makes of it, and the questions asked
// about unsaved pages. TestProfile gives each instance its own registry key, numbered by a static
// counter, so one test's values do not reach another within a run. Window lists are saved, then
// restored through a host that records the windows it is asked to open instead of opening them.
// The project list and its expanded branches are saved from a real project bar and compared as
// profile strings. The close questions run against a scripted page list, with answers queued in
// CScriptedUser before the call.
struct TestProfile {
    CAppProfile profile{L"KorvaneG"};
    TestProfile()
    {
        static int run = 0;
        CString key;
        key.Format(L"RestoreTest%d", ++run);
        profile.SetRegistryKey(key);
    }
};

struct RecordingRestoreHost : CStartupRestoreHost {
    std::vector<CRestoreWindow> opened;
    // Stands for the highest page number the file has room for; a test sets -1 to play a file that
    // is no drawing.
    int capacity = 100;
    BOOL OpenDrawingAtPage(const CRestoreWindow& w) override
    {
        opened.push_back(w);
        return TRUE;
    }
    int GetDrawingFileMaxPageCount(const CString&) override { return capacity; }
};

// The values differ from the defaults used for missing entries, so a field lost between saving and
// restoring shows up. Both rectangles get four different edges for the same reason. hasDouble is
// not set here; the restore sets it when it finds the decimal area.
CRestoreWindow Window(const CString& path, int page, int left)
{
    CRestoreWindow w;
    w.path = path;
    w.page = page;
    w.normal = CRect(left, 10, left + 300, 210);
    w.showCmd = 3;
    w.logic = CRect(1, 2, 3, 4);
    w.logicDouble[0] = 1.25;
    w.logicDouble[3] = -7.5;
    return w;
}

TEST(StartupRestore, WindowsComeBackBottomFirstSoTheTopOneEndsOnTop)
{
    KvScratchFolder folder;
    // The files have to exist, since a window whose file is gone is skipped. One byte is enough,
    // because the recording host answers the room for pages without reading them.
    for (const char* name : {"A.PDN", "B.PDN", "C.PDN"})
        KvWriteBytes(folder.File(name), "x");
    TestProfile p;
    // The list runs from the top window down, so A is number 1 and on top.
    SaveOpenWindows(p.profile, {Window(folder.File("A.PDN"), 1, 0), Window(folder.File("B.PDN"), 2, 50),
                                Window(folder.File("C.PDN"), 3, 100)});
    EXPECT_EQ(p.profile.GetProfileInt(L"View", L"Num", 0), 3u);
    EXPECT_EQ(p.profile.GetProfileString(L"View", L"FILE_1"), folder.File("A.PDN"));
    EXPECT_EQ(p.profile.GetProfileString(L"View", L"LogicLeftDouble_1"), L"1.250000");

    RecordingRestoreHost host;
    // Opening runs from the highest number to 1: C, B, then A. A window opened later lies above
    // the earlier ones, so A ends on top again.
    EXPECT_EQ(RestoreOpenWindows(p.profile, host, TRUE, FALSE), 3);
    ASSERT_EQ(host.opened.size(), 3u);
    EXPECT_EQ(host.opened[0].path, folder.File("C.PDN"));
    EXPECT_EQ(host.opened[2].path, folder.File("A.PDN"));
    const CRestoreWindow& a = host.opened[2];
    EXPECT_EQ(a.page, 1);
    EXPECT_EQ(a.normal, CRect(0, 10, 300, 210));
    EXPECT_EQ(a.showCmd, 3);
    EXPECT_EQ(a.logic, CRect(1, 2, 3, 4));
    EXPECT_TRUE(a.hasDouble);
    EXPECT_DOUBLE_EQ(a.logicDouble[0], 1.25);
    EXPECT_DOUBLE_EQ(a.logicDouble[3], -7.5);

    // The option off, or a drawing named on the command line: nothing opens.
    RecordingRestoreHost none;
    EXPECT_EQ(RestoreOpenWindows(p.profile, none, FALSE, FALSE), 0);
    EXPECT_EQ(RestoreOpenWindows(p.profile, none, TRUE, TRUE), 0);
    EXPECT_TRUE(none.opened.empty());
}

// Each case saves its windows, restores them with the given capacity and compares the page numbers
// opened. Since the restore starts with the last window in the list, pagesOpened has to be read
// from the end of windows.
TEST(StartupRestore, WindowsThatCannotComeBack)
{
    KvScratchFolder folder;
    KvWriteBytes(folder.File("A.PDN"), "x");
    KvWriteBytes(folder.File("B.PDN"), "x");
    struct Case {
        const char* name;
        std::vector<CRestoreWindow> windows;
        int capacity;
        std::vector<int> pagesOpened;
    };
    const Case cases[] = {
        {"page beyond the file's room", {Window(folder.File("A.PDN"), 12, 0), Window(folder.File("B.PDN"), 9, 0)}, 10, {9}},
        {"page 0", {Window(folder.File("A.PDN"), 0, 0)}, 10, {}},
        {"gone file skipped", {Window(folder.File("A.PDN"), 1, 0), Window(folder.File("gone.PDN"), 2, 0)}, 10, {1}},
        {"unsaved window stops those above it",
         {Window(folder.File("A.PDN"), 1, 0), Window(L"", 2, 0), Window(folder.File("B.PDN"), 3, 0)}, 10, {3}},
        {"no drawing", {Window(folder.File("A.PDN"), 1, 0)}, -1, {}},
    };
    for (const Case& c : cases) {
        TestProfile p;
        SaveOpenWindows(p.profile, c.windows);
        RecordingRestoreHost host;
        host.capacity = c.capacity;
        RestoreOpenWindows(p.profile, host, TRUE, FALSE);
        std::vector<int> pages;
        for (const auto& w : host.opened)
            pages.push_back(w.page);
        EXPECT_EQ(pages, c.pagesOpened) << c.name;
    }
    // Written by hand: defaults for what is missing, no decimal area.
    TestProfile p;
    // Path and page are enough to reopen a window. The rectangle falls back to 0, 0, 500, 300 and
    // showCmd to 1, and hasDouble stays FALSE, so a caller can tell that the decimal values were
    // not stored.
    p.profile.WriteProfileInt(L"View", L"Num", 1);
    p.profile.WriteProfileString(L"View", L"FILE_1", folder.File("A.PDN"));
    p.profile.WriteProfileInt(L"View", L"PAGE_1", 2);
    RecordingRestoreHost host;
    ASSERT_EQ(RestoreOpenWindows(p.profile, host, TRUE, FALSE), 1);
    EXPECT_EQ(host.opened[0].normal, CRect(0, 0, 500, 300));
    EXPECT_EQ(host.opened[0].showCmd, 1);
    EXPECT_FALSE(host.opened[0].hasDouble);
}

// The default host reads the room from the file's header; a file that is no
// drawing answers -1, so a remembered window on it is skipped.
TEST(StartupRestore, TheHostReadsTheRoomForPagesFromTheDrawing)
{
    ResourceScope resources;
    KvScratchFolder folder;
    KvWriteTestDrawing(folder.File("D.PDN"), {{KvPageRecord(L"P"), {}}});
    KvWriteBytes(folder.File("text.PDN"), "not a drawing");
    CDLL_Rawfile raw;
    ASSERT_TRUE(raw.ZumenHeaderRead(folder.File("D.PDN")));
    CStartupRestoreHost host;
    // The answer is one less than the capacity in the header; a capacity of 10 would give 9.
    EXPECT_EQ(host.GetDrawingFileMaxPageCount(folder.File("D.PDN")), raw.m_ZbnHeader.pageCapacity - 1);
    // Makes sure the value compared above is at least 1 and cannot be mistaken for the -1 of a
    // file that is no drawing.
    EXPECT_GT(raw.m_ZbnHeader.pageCapacity, 1);
    EXPECT_EQ(host.GetDrawingFileMaxPageCount(folder.File("text.PDN")), -1);
}

// The list is read back by the main frame (its workspaces reopen, missing ones are marked).
TEST(StartupRestore, ProjectListAndItsExpandedBranchesAreSaved)
{
    ResourceScope resources;
    KvScratchFolder folder;
    CWorkspaceFields fields;
    fields.m_strName = L"W";
    ASSERT_TRUE(WriteNewWorkspaceFile(folder.File("W.MPW"), fields));
    // Despite its name this workspace exists on disk while the list is saved.
    ASSERT_TRUE(WriteNewWorkspaceFile(folder.File("Gone.MPW"), fields));
    KvWriteTestDrawing(folder.File("D.PDN"), {{KvPageRecord(L"P"), {}}});
    TestProfile p;
    {
        ProjectBarWindow w;
        ASSERT_TRUE(w.bar.AddToProjectBar(folder.File("W.MPW"), FALSE));
        ASSERT_TRUE(w.bar.AddToProjectBar(folder.File("D.PDN"), FALSE));
        ASSERT_TRUE(w.bar.AddToProjectBar(folder.File("Gone.MPW"), FALSE));
        SaveProjectList(p.profile, w.bar);
        // Expanded branches as path texts, parents first.
        w.Tree().Expand(w.bar.GetRootTreeItem(), TVE_EXPAND);
        // The tree item is looked up through the project entry, since the entry holds the handle
        // of its own node.
        CFileInfomation* ws = w.bar.FindProjectEntry(folder.File("W.MPW"));
        w.Tree().Expand(ws->m_hItem, TVE_EXPAND);
        // Passed by reference and raised for each branch stored: the root and W.MPW make 2, the
        // same number that is written as Num. The other two entries are not expanded and get no
        // item.
        int counter = 0;
        SaveProjectLayout(p.profile, w.bar, counter);
        EXPECT_EQ(counter, 2);
        EXPECT_EQ(p.profile.GetProfileString(L"ProjectLayout", L"ITEM_1"), L"Workspace");
        // A branch is stored as the texts from the root down, joined by a fixed separator, so its
        // parent has to be expanded first, as ITEM_1.
        EXPECT_EQ(p.profile.GetProfileString(L"ProjectLayout", L"ITEM_2"), L"Workspace%%__&&W.MPW");
        EXPECT_EQ(p.profile.GetProfileInt(L"ProjectLayout", L"Num", 0), 2u);
        EXPECT_EQ(p.profile.GetProfileString(L"ProjectLayout", L"Top"), L"Workspace");
    }
    EXPECT_EQ(p.profile.GetProfileString(L"Project", L"FILE_1"), folder.File("W.MPW"));
    EXPECT_EQ(p.profile.GetProfileString(L"Project", L"FILE_2"), folder.File("D.PDN"));
    EXPECT_EQ(p.profile.GetProfileString(L"Project", L"FILE_3"), folder.File("Gone.MPW"));

    // Saving again writes the list without gaps; a shorter list leaves no old keys.
    ProjectBarWindow w;
    ASSERT_TRUE(w.bar.AddToProjectBar(folder.File("W.MPW"), FALSE));
    TestProfile q;
    // A leftover with a high number, as a longer list would leave. Saving one entry has to remove
    // it as well as write FILE_1.
    q.profile.WriteProfileString(L"Project", L"FILE_9", L"stale");
    SaveProjectList(q.profile, w.bar);
    EXPECT_EQ(q.profile.GetProfileString(L"Project", L"FILE_9", L""), L"");
    EXPECT_EQ(q.profile.GetProfileString(L"Project", L"FILE_1", L""), folder.File("W.MPW"));
    EXPECT_EQ(q.profile.GetProfileString(L"Project", L"FILE_2", L""), L"");
}

// Saves and discards are noted by page number alone, so a test has to give its pages different
// numbers to tell them apart.
struct ScriptedPages : CCloseQuestionsHost {
    std::vector<CUnsavedPage> pages;
    std::vector<int> saved, discarded;
    BOOL saveWorks = TRUE;
    std::vector<CUnsavedPage> GetUnsavedPages() override { return pages; }
    BOOL SavePage(const CUnsavedPage& p) override
    {
        // Noted before the result is returned, so a failed attempt shows up in saved too.
        saved.push_back(p.page);
        return saveWorks;
    }
    void DiscardPage(const CUnsavedPage& p) override { discarded.push_back(p.page); }
};

TEST(CloseQuestions, AskPerPageAndKindAndStopOnCancelOrFailedSave)
{
    ResourceScope resources;
    CScriptedUser user;
    ScriptedPages host;
    // The two embedded pages, kinds 7 and 6, are listed last but asked about first, ahead of the
    // pages of the other documents.
    host.pages = {{L"d.PDN", 4, 1}, {L"f.FTL", 1, 3}, {L"s.STL", 7, 4}, {L"e.PDN", 2, 7}, {L"e2.PDN", 3, 6}};
    // Answers alternate from Yes in the order of asking: 2 saved, 3 discarded, 4 saved, 1
    // discarded, 7 saved. A No discards the page and lets the close go on, so the result is still
    // TRUE.
    for (int i = 0; i < 5; ++i)
        user.QueueMessageBoxAnswer(i % 2 ? IDNO : IDYES);
    EXPECT_TRUE(QuerySaveAllPages(host, FALSE));
    std::vector<CString> texts;
    for (const auto& box : user.MessageBoxes())
        texts.push_back(box.text);
    EXPECT_EQ(texts, (std::vector<CString>{L"Would you like to save the embedded format changes to the source diagram?",
                                           L"Would you like to save the embedded symbol changes to the source diagram?",
                                           L"Does it save change of 4 page in d.PDN?", L"Does it save change to f.FTL?",
                                           L"Does it save change of No.7 in s.STL?"}));
    EXPECT_EQ(host.saved, (std::vector<int>{2, 4, 7}));
    EXPECT_EQ(host.discarded, (std::vector<int>{3, 1}));

    // Quiet close asks nothing.
    user.ClearMessageBoxes();
    EXPECT_TRUE(QuerySaveAllPages(host, TRUE));
    EXPECT_TRUE(user.MessageBoxes().empty());

    // Cancel stops at once; nothing after it is asked.
    ScriptedPages cancel;
    cancel.pages = {{L"d.PDN", 1, 1}, {L"d.PDN", 2, 1}};
    // One answer for two pages: it is used up by the first question, and the second page must not
    // ask for another.
    user.QueueMessageBoxAnswer(IDCANCEL);
    EXPECT_FALSE(QuerySaveAllPages(cancel, FALSE));
    EXPECT_TRUE(cancel.saved.empty());
    EXPECT_EQ(user.PendingMessageBoxAnswers(), 0u);

    // A failed save stops the close for every kind, drawings included, and says so.
    for (int kind : {1, 3, 4, 5, 7}) {
        ScriptedPages failing;
        failing.saveWorks = FALSE;
        failing.pages = {{L"x.PDN", 1, kind}, {L"x.PDN", 2, kind}};
        user.ClearMessageBoxes();
        // Yes answers the question about page 1, and OK dismisses the message about the failed
        // save. Page 2 is never tried, so saved holds just the 1.
        user.QueueMessageBoxAnswer(IDYES);
        user.QueueMessageBoxAnswer(IDOK);
        EXPECT_FALSE(QuerySaveAllPages(failing, FALSE)) << kind;
        EXPECT_EQ(failing.saved, std::vector<int>{1}) << kind;
        // The last box is the failure message, and it has to name the file; the questions about
        // embedded pages do not.
        EXPECT_NE(user.LastMessageBoxText().Find(L"x.PDN"), -1) << kind;
    }
}

}  // namespace
