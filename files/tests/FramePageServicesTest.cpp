// The frame's page and project services: opening a file at a page (clip
// question, workspaces, first existing page), page copies for the preview,
// symbol changes redrawn, the page bar and the questions about the active
// document.

#include "files/FramePageServices.h"
#include "files/tests/FrameFixture.h"
#include "files/tests/ProjectBarFixture.h"

#include "document/PageComboBox.h"
#include "document/PageInput.h"
#include "document/tests/ViewFixture.h"
#include "files/WorkspaceFile.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "platform/testing/ScriptedUser.h"
#include "settings/ProgramSettings.h"

#include <memory>

namespace {

// Saved program settings put back after a test that changes them.
struct SettingsScope {
    // The member initialiser copies the whole settings object when the scope is declared, and the
    // destructor writes that copy back. Declare the scope before the first change to the settings,
    // or the changed values are what gets restored. A failed ASSERT leaves the test by return, so
    // the destructor still runs then.
    CProgramSettings saved = TheProgramSettings();
    ~SettingsScope() { TheProgramSettings() = saved; }
};

// Edits the header of a drawing on disk in place: read it, pass it to the change, write it back.
// The change is a plain function pointer, so a lambda given here can't capture anything. A failed
// ASSERT returns from this helper alone and the calling test goes on. The local CFile is closed on
// return, which leaves the path free for the service under test.
void RewriteHeader(const CString& path, void (*change)(ZbnHeaderED&))
{
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeReadWrite));
    CDLL_Rawfile raw;
    ASSERT_TRUE(raw.ZumenHeaderRead(file));
    change(raw.m_ZbnHeader);
    ASSERT_TRUE(raw.ZumenHeaderWrite(file));
}

// The text is allocated with new and handed over to the page's entity list; the callers in this
// file don't delete it themselves.
CText* Text(const wchar_t* text)
{
    auto* t = new CText;
    t->SetText(text);
    return t;
}

// Page 0 stands for no particular page, so the service has to look for one that exists. The
// drawing starts with pages 1 and 2, and inserting an empty page at 1 moves them to 2 and 3.
// Asking for 0 must therefore open 2, while asking for 3 opens 3 as given.
TEST(OpenDrawingAtPage, PageZeroOpensTheFirstPageThereIs)
{
    ResourceScope resources;
    KvScratchFolder folder;
    const CString path = folder.File("F.PDW");
    KvWriteTestDrawing(path, KvNamedPages(2));
    {
        // This block closes the file before the drawing is opened through the service, so the
        // read-write handle can't get in its way.
        CFile file;
        ASSERT_TRUE(file.Open(path, CFile::modeReadWrite));
        CDLL_Rawfile raw;
        ASSERT_TRUE(raw.InsertPage(file, 1, 1));  // page 1 empty
    }
    CTestFrameHost host;
    EXPECT_TRUE(CFramePageServices::OpenDrawingAtPage(path, 0));
    EXPECT_TRUE(CFramePageServices::OpenDrawingAtPage(path, 3));
    ASSERT_EQ(host.opened.size(), 2u);
    EXPECT_EQ(host.opened[0].second, 2);
    EXPECT_EQ(host.opened[1].second, 3);
}

// One host serves all four cases, so the window and conversion counts add up and the order of the
// cases matters. Cancel changes nothing, No asks for one conversion, Yes opens the clip drawing as
// it is, and with the setting at 1 the window opens with no question at all.
TEST(OpenDrawingAtPage, AClipDrawingIsAskedAboutUnlessTheSettingSaysOpenAsIs)
{
    ResourceScope resources;
    SettingsScope settings;
    KvScratchFolder folder;
    const CString path = folder.File("C.PDW");
    KvWriteTestDrawing(path, KvNamedPages(1));
    // The tag alone makes the file a clip drawing for this test; its page data stays as written.
    RewriteHeader(path, [](ZbnHeaderED& h) { ZbnSetText(h.tag, L"#C70"); });
    CTestFrameHost host;
    const struct {
        int nondevelopment;
        int answer;          // 0: no question expected
        size_t opened;       // windows opened so far
        size_t conversions;  // conversions asked for so far
    } cases[] = {
        {0, IDCANCEL, 0, 0},
        {0, IDNO, 0, 1},  // the conversion failed: nothing opens
        {0, IDYES, 1, 1},
        {1, 0, 2, 1},
    };
    for (const auto& c : cases) {
        TheProgramSettings().clipfile.nondevelopment = c.nondevelopment;
        // A new scripted user for each case starts with no recorded boxes, so the count below
        // belongs to this case alone. An answer of 0 queues nothing.
        CScriptedUser user;
        if (c.answer)
            user.QueueMessageBoxAnswer(c.answer);
        CFramePageServices::OpenDrawingAtPage(path, 1);
        EXPECT_EQ(user.MessageBoxes().size(), c.answer ? 1u : 0u) << c.answer;
        if (c.answer) {
            // A Find result of 0 means the message begins with the full path, not merely that it
            // contains it.
            EXPECT_EQ(user.MessageBoxes()[0].text.Find(path), 0);
            EXPECT_NE(user.MessageBoxes()[0].text.Find(L"clip format"), -1);
        }
        EXPECT_EQ(host.opened.size(), c.opened) << c.answer;
        EXPECT_EQ(host.clipConversions.size(), c.conversions) << c.answer;
    }
}

// The same workspace is opened three times and each call returns TRUE, but the effect depends on
// the bar. The first call adds the entry, the second reports that it is already there, and the
// third, made while the bar is hidden, shows the bar again without a message.
TEST(OpenDrawingAtPage, AWorkspaceJoinsTheProjectBarOnce)
{
    ResourceScope resources;
    KvScratchFolder folder;
    CWorkspaceFields fields;
    fields.m_strName = L"W";
    const CString workspace = folder.File("W.MPW");
    ASSERT_TRUE(WriteNewWorkspaceFile(workspace, fields));
    ProjectBarWindow w;
    CTestFrameHost host;
    // The services reach the project bar through the host, so the bar must be set here before the
    // first call.
    host.bar = &w.bar;
    EXPECT_TRUE(CFramePageServices::OpenDrawingAtPage(workspace, 0));
    EXPECT_NE(w.bar.FindProjectEntry(workspace), nullptr);
    {
        CScriptedUser user;
        EXPECT_TRUE(CFramePageServices::OpenDrawingAtPage(workspace, 0));
        ASSERT_EQ(user.MessageBoxes().size(), 1u);
        EXPECT_NE(user.MessageBoxes()[0].text.Find(L"already opened"), -1);
    }
    // Hiding the bar is what sets the third call apart from the second: the entry still exists,
    // but the user can't see it, so showing the bar takes the place of the message.
    w.frame->ShowControlBar(&w.bar, FALSE, FALSE);
    CScriptedUser user;
    EXPECT_TRUE(CFramePageServices::OpenDrawingAtPage(workspace, 0));
    EXPECT_TRUE(user.MessageBoxes().empty());
    EXPECT_TRUE(w.bar.IsVisible());
    // A workspace goes to the bar and never to a drawing window, so after three calls the host has
    // still opened nothing.
    EXPECT_TRUE(host.opened.empty());
}

// Follows OnCopyPageData through both of its sources, first the file on disk and then the open
// document. Either way the caller owns the returned container, hence the unique_ptr around each
// result. A page that doesn't exist, such as 7 in this drawing of two, gives null.
TEST(FramePageMessages, PageCopiesForThePreview)
{
    KvOpenDrawing d({{KvPageRecord(L"one"), {Text(L"a"), Text(L"b")}}, {KvPageRecord(L"two"), {Text(L"c")}}});
    CTestFrameHost host;
    // A closed file: a separate container of the page.
    std::unique_ptr<CDataContainer> closed(CFramePageServices::OnCopyPageData(d.path, 1));
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->m_pList->GetCount(), 2);
    EXPECT_EQ(closed->m_PageInfo.m_strPageName, L"one");
    EXPECT_NE(closed->m_pOriginalList, nullptr);
    EXPECT_EQ(CFramePageServices::OnCopyPageData(d.path, 7), nullptr);

    // An open drawing loads the page and keeps it; the answer is a copy.
    ASSERT_TRUE(d.Open());
    host.docs = {&d.doc};
    // Opening the drawing hasn't loaded page 2 yet, which makes the later check meaningful: it
    // turns TRUE through the copy request. Page 0 already answers TRUE for the open drawing.
    EXPECT_FALSE(CFramePageServices::OnIsPageLoaded(d.path, 2));
    EXPECT_TRUE(CFramePageServices::OnIsPageLoaded(d.path, 0));
    std::unique_ptr<CDataContainer> copy(CFramePageServices::OnCopyPageData(d.path, 2));
    ASSERT_TRUE(copy);
    // The document now holds page 2 in a container of its own. The returned pointer must differ
    // from it, because the unique_ptr deletes the copy and would otherwise destroy the document's
    // page.
    ASSERT_NE(d.doc.GetPageData(2), nullptr);
    EXPECT_NE(copy.get(), d.doc.GetPageData(2));
    EXPECT_EQ(copy->m_pList->GetCount(), 1);
    EXPECT_TRUE(CFramePageServices::OnIsPageLoaded(d.path, 2));
    // A path that belongs to none of the host's documents answers FALSE even for page 0.
    EXPECT_FALSE(CFramePageServices::OnIsPageLoaded(L"other.PDW", 0));
}

// The same file is read once with its normal header and once with major version 9. The first read
// shows that the later null results come from the version and not from a broken file.
TEST(FramePageMessages, PageCopiesAreNotReadFromAFileTooNewForThisProgram)
{
    ResourceScope resources;
    KvScratchFolder folder;
    const CString path = folder.File("N.PDW");
    KvWriteTestDrawing(path, KvNamedPages(1));
    CTestFrameHost host;
    std::unique_ptr<CDataContainer> page(CFramePageServices::OnCopyPreviewPageData(path, 1));
    EXPECT_TRUE(page);
    RewriteHeader(path, [](ZbnHeaderED& h) { h.majorVersion = 9; });
    CScriptedUser user;
    EXPECT_EQ(CFramePageServices::OnCopyPreviewPageData(path, 1), nullptr);
    EXPECT_EQ(CFramePageServices::OnCopyPageData(path, 1), nullptr);
    // Both copy functions refuse the file and each shows its own message, which makes two boxes
    // for two calls.
    EXPECT_EQ(user.MessageBoxes().size(), 2u);
}

// The reader denies write access to others while it holds the file. The flag can be read then only
// if the service opens the drawing without asking to write; a read-write open would fail on the
// sharing rule.
TEST(FramePageMessages, TheAuthenticationFlagIsReadWhileOthersHoldTheFile)
{
    ResourceScope resources;
    KvScratchFolder folder;
    const CString path = folder.File("A.PDW");
    KvWriteTestDrawing(path, KvNamedPages(1));
    RewriteHeader(path, [](ZbnHeaderED& h) { h.authenticated = 1; });
    CTestFrameHost host;
    CFile reader;
    ASSERT_TRUE(reader.Open(path, CFile::modeRead | CFile::shareDenyWrite));
    CScriptedUser user;
    EXPECT_TRUE(CFramePageServices::OnIsDrawingAuthenticated(path));
    EXPECT_TRUE(user.MessageBoxes().empty());
}

// A symbol change arrives as two messages, with the symbol number in the low word and 0 or 1 in
// the high word. The page names its library as Relays and the message gives the path of
// RELAYS.STL, so the match uses the file title and ignores case.
TEST(FramePageMessages, ASymbolChangeRedrawsItsPlacesBeforeAndAfter)
{
    KvOpenDrawing d(KvNamedPages(1));
    ASSERT_TRUE(d.Open());
    CTestFrameHost host;
    host.docs = {&d.doc};
    ASSERT_TRUE(d.doc.ReadPage(1));
    CDataContainer* c = d.doc.GetPageData(1);
    c->m_PageInfo.m_strSymbolLibrary = L"Relays";
    // Two of the three symbols carry the number 5. Each matching message must draw two places, and
    // symbol 6 must stay untouched.
    for (WORD number : {5, 6, 5}) {
        auto* s = new CSymbol;
        s->m_nSymNo = number;
        c->m_pList->AddTail(s);
    }
    CRecordingView view(1);
    d.doc.AddView(&view);
    const CString library = L"C:\\Symbols\\RELAYS.STL";
    CFramePageServices::OnSymbolChanged(library, MAKELPARAM(5, 0));
    CFramePageServices::OnSymbolChanged(library, MAKELPARAM(5, 1));
    // This message has the right symbol number but another library, so it must add no draws to the
    // four counted below.
    CFramePageServices::OnSymbolChanged(L"C:\\Symbols\\Other.STL", MAKELPARAM(5, 1));
    EXPECT_EQ(view.CountDraws(10), 2);
    EXPECT_EQ(view.CountDraws(-1), 2);
    ASSERT_EQ(view.m_Draws.size(), 4u);
    // The order counts as well as the number: the draws recorded with 10 come from the first
    // message and those with -1 from the second, so the list starts with one and ends with the
    // other.
    EXPECT_EQ(view.m_Draws[0].second, 10);
    EXPECT_EQ(view.m_Draws[3].second, -1);
    // The view lives on the stack and is destroyed before the document. It has to be taken out of
    // the document first, or the document would keep a dangling pointer.
    d.doc.RemoveView(&view);
}

// The two page controls are real child windows, supplied through a host that returns null until
// they have been created. The second half asks about the active document, first with no active
// view and then with one.
TEST(FramePageMessages, ThePageBarAndTheActiveDocument)
{
    SettingsScope settings;
    KvOpenDrawing d(KvNamedPages(3));
    ASSERT_TRUE(d.Open());
    ProjectBarWindow w;
    struct Host : CTestFrameHost {
        CPageComboBox* combo = nullptr;
        CPageInput* input = nullptr;
        CPageComboBox* GetPageCombo() override { return combo; }
        CPageInput* GetPageInput() override { return input; }
    } host;
    CPageComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 0, 100, 200), w.frame, 1001));
    // Items are added in page order, so page n sits at index n - 1. Showing page 1 selects index
    // 0, and page 3 selects index 2.
    for (const wchar_t* item : {L"1", L"2", L"3"})
        combo.AddString(item);
    CPageInput input;
    ASSERT_TRUE(input.Create(WS_CHILD, CRect(0, 0, 50, 20), w.frame, 1002));
    host.combo = &combo;
    host.input = &input;

    // The setting picks the control that shows the page number: 1 means the combo box and 0 the
    // input field. It is read at each call, so changing it between calls is enough.
    TheProgramSettings().disp.pageSelCombo = 1;
    CFramePageServices::OnShowPageNumber(1);
    EXPECT_EQ(combo.GetCurSel(), 0);
    CFramePageServices::OnShowPageNumber(3);
    EXPECT_EQ(combo.GetCurSel(), 2);
    TheProgramSettings().disp.pageSelCombo = 0;
    CFramePageServices::OnShowPageNumber(2);
    CString text;
    input.GetWindowText(text);
    EXPECT_EQ(text, L"2");
    CFramePageServices::OnEnablePageInput(FALSE);
    EXPECT_FALSE(input.IsWindowEnabled());

    // With no active view the three questions have fixed answers: -1 for the kind, FALSE for a
    // drawing and null for the titles.
    EXPECT_EQ(CFramePageServices::OnGetActiveDocKind(), -1);
    EXPECT_FALSE(CFramePageServices::OnIsActiveDocDrawing());
    EXPECT_EQ(CFramePageServices::OnGetPageTitles(), nullptr);
    CRecordingView view(1);
    d.doc.AddView(&view);
    host.activeView = &view;
    EXPECT_EQ(CFramePageServices::OnGetActiveDocKind(), 1);
    EXPECT_TRUE(CFramePageServices::OnIsActiveDocDrawing());
    // The result is the address of the document's own title list and not a copy, so it stays valid
    // only as long as the document does.
    EXPECT_EQ(CFramePageServices::OnGetPageTitles(), &d.doc.m_PageTitles);
    d.doc.RemoveView(&view);

    EXPECT_EQ(CFramePageServices::GetFormatTitle(L"a3form"), L"A3 landscape");
    EXPECT_EQ(CFramePageServices::GetFormatTitle(L"other"), L"");
    // The name A3FORM differs from the one found above only in case, so the empty answer here
    // comes from the busy flag and not from an unknown name.
    host.busyFormats = true;
    EXPECT_EQ(CFramePageServices::GetFormatTitle(L"A3FORM"), L"");
}

// The return value tells whether the drawing is in the bar: 0 before it is added, 1 after. The
// file is then rewritten from two pages to four, and the reload must follow the file.
TEST(FramePageMessages, ADrawingsPageItemsAreBuiltAgainWithOneSelected)
{
    ResourceScope resources;
    KvScratchFolder folder;
    const CString path = folder.File("T.PDW");
    KvWriteTestDrawing(path, KvNamedPages(2));
    ProjectBarWindow w;
    CTestFrameHost host;
    host.bar = &w.bar;
    EXPECT_EQ(CFramePageServices::ReloadProjectDrawingPages(path, 1), 0);
    ASSERT_TRUE(w.bar.AddToProjectBar(path, FALSE));
    HTREEITEM drawing = CFramePageServices::FindProjectTreeItem(path);
    ASSERT_NE(drawing, nullptr);
    KvWriteTestDrawing(path, KvNamedPages(4));
    EXPECT_EQ(CFramePageServices::ReloadProjectDrawingPages(path, 3), 1);
    // The handle was taken before the reload and is used again here, so the reload has to replace
    // the child items and keep the drawing's own item alive.
    EXPECT_EQ(w.bar.CountChildItems(drawing), 4);
    EXPECT_EQ(w.Tree().GetSelectedItem(), w.bar.FindPageItem(w.bar.GetRootTreeItem(), path, 3));
}

} // namespace

namespace {

// The rename must reach three places together: the entry in the bar, the text of the tree item and
// the workspace file on disk. Each is checked for the new name, and the entry and the file also
// for the absence of the old one.
TEST(FramePageServices, ADrawingSavedUnderAnotherNameKeepsItsWorkspaceEntry)
{
    ResourceScope resources;
    KvScratchFolder folder;
    KvWriteTestDrawing(folder.File("A.PDW"), KvNamedPages(1));
    CWorkspaceFields fields;
    fields.m_strName = L"W";
    const CString workspace = folder.File("W.MPW");
    ASSERT_TRUE(WriteNewWorkspaceFile(workspace, fields));
    std::string text = KvReadBytes(workspace);
    const std::string begin = "BEGIN_CONTROL_DRAWINGS\r\n\r\n";
    // The line goes directly after the section heading and its blank line, so this depends on a
    // new workspace file containing exactly that text. The entry is written relative to the
    // workspace folder, yet the bar is later asked for it by full path.
    text.insert(text.find(begin) + begin.size(), "\tFILE:.\\A.PDW\r\n");
    KvWriteBytes(workspace, text);
    ProjectBarWindow w;
    CTestFrameHost host;
    host.bar = &w.bar;
    ASSERT_TRUE(w.bar.AddToProjectBar(workspace, FALSE));
    const CString renamed = folder.File("B.PDW");
    KvWriteTestDrawing(renamed, KvNamedPages(1));
    EXPECT_EQ(CFramePageServices::RenameProjectDrawing(folder.File("A.PDW"), renamed), 1);
    EXPECT_EQ(w.bar.FindProjectEntry(folder.File("A.PDW")), nullptr);
    EXPECT_NE(w.bar.FindProjectEntry(renamed), nullptr);
    HTREEITEM item = CFramePageServices::FindProjectTreeItem(renamed);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(w.Tree().GetItemText(item).Find(L"B.PDW"), 0);
    const std::string rewritten = KvReadBytes(workspace);
    EXPECT_NE(rewritten.find("B.PDW"), std::string::npos);
    EXPECT_EQ(rewritten.find("A.PDW"), std::string::npos);
}

} // namespace
