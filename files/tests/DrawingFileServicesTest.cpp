// The frame's services on drawing files: markings removed from the flagged
// pages only, a page's elements moved in the open document or in a closed
// file, the project tree refreshed and the style bar's choices saved.

#include "files/DrawingFileServices.h"
#include "files/tests/FrameFixture.h"
#include "files/tests/ProjectBarFixture.h"

#include "outside/entcore/Marking.h"
#include "outside/entcore/Text.h"
#include "platform/afx/WinApp.h"
#include "platform/testing/ScriptedUser.h"

namespace {

// Tests of services that work on whole drawing files: removing markings, moving a page's elements,
// refreshing the project tree and saving the style bar's choices. The helpers build pages from
// heap entities, which the fixture deletes once they are written, and read pages back from disk,
// so that the checks see what was really saved. A test frame host supplies the open documents, the
// project bar and the style values the services ask for, and records their progress text. A
// scripted user answers and counts the message boxes.
CText* TextAt(const wchar_t* text, double x, double y)
{
    auto* t = new CText;
    t->SetText(text);
    t->SetPoint(CDoublePoint(x, y));
    return t;
}

// The top edge has the larger y (50 against 10), as y grows upwards in a drawing.
CMarking* Marking()
{
    auto* m = new CMarking;
    m->m_ptTopLeft = CDoublePoint(10, 50);
    m->m_ptBottomRight = CDoublePoint(60, 10);
    return m;
}

// The flag is set apart from the entities, so a test can ask for a record that disagrees with what
// the page holds.
KvTestPage MarkedPage(const wchar_t* name, int flag, std::vector<CEntity*> entities)
{
    KvTestPage p{KvPageRecord(name), std::move(entities)};
    p.info.m_bMarking = flag;
    return p;
}

struct PageRead {
    CPageInfo info;
    int markings = 0;
    int entities = 0;
    CDoublePoint firstText;
};

// Everything needed is copied out during the visit, because each entity is deleted as soon as the
// visitor returns. With several texts on a page the first one read gives the position.
PageRead ReadPage(const CString& path, int page)
{
    PageRead out;
    bool textSeen = false;
    out.info = KvReadFilePage(path, page, [&](CEntity* e) {
        ++out.entities;
        out.markings += e->m_nType == ENTITY_MARKING ? 1 : 0;
        if (e->m_nType == ENTITY_TEXT && !textSeen) {
            out.firstText = static_cast<CText*>(e)->m_ptOrigin;
            textSeen = true;
        }
    });
    return out;
}

// The first cluster of a page's chain tells whether the page was written anew. The file is opened
// without denying anything to others, since the caller may hold it open for writing.
long StartCluster(const CString& path, int page)
{
    CFile file;
    EXPECT_TRUE(file.Open(path, CFile::modeRead | CFile::shareDenyNone));
    CDLL_Rawfile raw;
    return raw.GetStartFat(file, static_cast<short>(page));
}

// Three combinations of flag and content: flagged with two markings, flagged with none, and a
// marking on a page asked to be unflagged.
std::vector<KvTestPage> MarkingPages()
{
    std::vector<KvTestPage> pages;
    pages.push_back(MarkedPage(L"two marks", 1, {Marking(), TextAt(L"keep", 5, 5), Marking()}));
    pages.push_back(MarkedPage(L"flag only", 1, {TextAt(L"plain", 5, 5)}));
    pages.push_back(MarkedPage(L"not flagged", 0, {Marking()}));
    return pages;
}

TEST(DrawingFileServices, MarkingsGoFromFlaggedPagesOnly)
{
    ResourceScope resources;
    KvScratchFolder folder;
    const CString path = folder.File("M.PDW");
    KvWriteTestDrawing(path, MarkingPages());
    CTestFrameHost host;
    CScriptedUser user;
    // The three pages hold 2 + 0 + 1 markings, and all three are flagged once written, so either
    // way of counting gives 3.
    EXPECT_EQ(CDrawingFileServices::DeleteAllMarkings(path), 3);
    EXPECT_TRUE(user.MessageBoxes().empty());
    const PageRead one = ReadPage(path, 1), two = ReadPage(path, 2), three = ReadPage(path, 3);
    EXPECT_EQ(one.markings, 0);
    EXPECT_EQ(one.entities, 1);
    EXPECT_EQ(one.info.m_bMarking, 0);
    // A flag without markings is cleared all the same.
    EXPECT_EQ(two.info.m_bMarking, 0);
    EXPECT_EQ(two.entities, 1);
    // A page that holds a marking is written flagged whatever its record
    // said (the information block's flag means exactly that), so its
    // marking goes too.
    EXPECT_EQ(three.markings, 0);
    EXPECT_EQ(three.info.m_bMarking, 0);
    // The status bar's progress text is the drawing file's optimisation.
    EXPECT_EQ(host.progressBegun, 1);
    // The expected text is loaded from the string resources rather than spelled out; the emptiness
    // check keeps two empty strings from passing as equal.
    CString optimizing;
    optimizing.LoadString(24540);
    EXPECT_FALSE(optimizing.IsEmpty());
    EXPECT_STREQ(host.progressText.GetString(), optimizing.GetString());
    // Nothing flagged any more: nothing to do.
    EXPECT_EQ(CDrawingFileServices::DeleteAllMarkings(path), 0);
}

TEST(DrawingFileServices, MarkingsOfAnAuthenticatedDrawingGoOnlyAfterYes)
{
    // Both answers run on a fresh drawing, because Yes changes the file.
    for (int answer : {IDNO, IDYES}) {
        ResourceScope resources;
        KvScratchFolder folder;
        const CString path = folder.File("M.PDW");
        KvWriteTestDrawing(path, MarkingPages());
        {
            CFile file;
            ASSERT_TRUE(file.Open(path, CFile::modeReadWrite));
            CDLL_Rawfile raw;
            ASSERT_TRUE(raw.ZumenHeaderRead(file));
            // The mark is put straight into the header on disk. The enclosing block closes the
            // file before the service opens it.
            raw.m_ZbnHeader.authenticated = 1;
            ASSERT_TRUE(raw.ZumenHeaderWrite(file));
        }
        CTestFrameHost host;
        CScriptedUser user;
        user.QueueMessageBoxAnswer(answer);
        // No gives -1 and leaves the markings and the authentication in place; Yes removes the
        // markings and clears the authentication with them.
        EXPECT_EQ(CDrawingFileServices::DeleteAllMarkings(path), answer == IDYES ? 3 : -1);
        EXPECT_EQ(user.MessageBoxes().size(), 1u);
        EXPECT_EQ(ReadPage(path, 1).markings, answer == IDYES ? 0 : 2);
        CDLL_Rawfile raw;
        ASSERT_TRUE(raw.ZumenHeaderRead(path));
        EXPECT_EQ(raw.m_ZbnHeader.authenticated, answer == IDYES ? 0 : 1);
    }
}

TEST(DrawingFileServices, MarkingsOfAFileThatCannotBeReadGiveMinusOne)
{
    ResourceScope resources;
    KvScratchFolder folder;
    CTestFrameHost host;
    {
        // This user lives in a block of its own, so the next one starts counting messages from
        // zero.
        CScriptedUser user;
        EXPECT_EQ(CDrawingFileServices::DeleteAllMarkings(folder.File("none.PDW")), -1);
        EXPECT_EQ(user.MessageBoxes().size(), 1u);
    }
    const CString junk = folder.File("junk.PDW");
    // This file can be opened but has no drawing header, so the failure comes from the header read
    // and not from the open.
    KvWriteBytes(junk, std::string(20000, 'x'));
    CScriptedUser user;
    EXPECT_EQ(CDrawingFileServices::DeleteAllMarkings(junk), -1);
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_NE(user.MessageBoxes()[0].text.Find(L"Header Read Failed"), -1);
}

TEST(DrawingFileServices, MovingAPageOfAClosedFileRewritesIt)
{
    ResourceScope resources;
    KvScratchFolder folder;
    const CString path = folder.File("V.PDW");
    KvWriteTestDrawing(path, {{KvPageRecord(L"one"), {TextAt(L"a", 100, 200)}}});
    CTestFrameHost host;
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeReadWrite | CFile::shareDenyWrite));
    // No document and no file: nothing to work on.
    EXPECT_FALSE(CDrawingFileServices::MovePageEntities(path, 1, 5, 5, nullptr));
    const long before = StartCluster(path, 1);
    // A move by nothing still rewrites the page: the new chain starts at another cluster than the
    // old one.
    EXPECT_TRUE(CDrawingFileServices::MovePageEntities(path, 1, 0, 0, &file));
    EXPECT_NE(StartCluster(path, 1), before);
    // The offsets are added to each coordinate: 100 + 10 gives x 110 and 200 - 20 gives y 180.
    EXPECT_TRUE(CDrawingFileServices::MovePageEntities(path, 1, 10, -20, &file));
    file.Close();
    const PageRead moved = ReadPage(path, 1);
    EXPECT_DOUBLE_EQ(moved.firstText.x, 110);
    EXPECT_DOUBLE_EQ(moved.firstText.y, 180);
    EXPECT_EQ(moved.info.m_strPageName, L"one");

    // A write that fails is reported and answers FALSE.
    ASSERT_TRUE(file.Open(path, CFile::modeRead | CFile::shareDenyNone));
    CScriptedUser user;
    EXPECT_FALSE(CDrawingFileServices::MovePageEntities(path, 1, 1, 1, &file));
    EXPECT_EQ(user.MessageBoxes().size(), 1u);
}

TEST(DrawingFileServices, MovingAPageOfAnOpenDrawingSavesItLoadedOrNot)
{
    KvOpenDrawing d({{KvPageRecord(L"one"), {TextAt(L"a", 100, 200)}},
                     {KvPageRecord(L"two"), {TextAt(L"b", 10, 20)}}});
    ASSERT_TRUE(d.Open());
    CTestFrameHost host;
    // The service finds the open document through the host's list, so no file handle has to be
    // passed.
    host.docs = {&d.doc};
    // Only page 1 is loaded beforehand, which gives one move on a loaded page and one on a page
    // the service has to load itself.
    ASSERT_TRUE(d.doc.ReadPage(1));
    EXPECT_TRUE(CDrawingFileServices::MovePageEntities(d.path, 1, 1, 2, nullptr));
    EXPECT_TRUE(CDrawingFileServices::MovePageEntities(d.path, 2, 3, 4, nullptr));
    EXPECT_NE(d.doc.GetPageData(1), nullptr);   // stays loaded
    EXPECT_EQ(d.doc.GetPageData(2), nullptr);   // loaded for the move only
    // Reading from disk shows that both moves were saved: 100 + 1 gives 101 on page 1, and 20 + 4
    // gives 24 on page 2.
    EXPECT_DOUBLE_EQ(ReadPage(d.path, 1).firstText.x, 101);
    EXPECT_DOUBLE_EQ(ReadPage(d.path, 2).firstText.y, 24);
}

TEST(DrawingFileServices, RefreshingATreeItemAndSavingTheStyleBar)
{
    ResourceScope resources;
    KvScratchFolder folder;
    const CString path = folder.File("R.PDW");
    KvWriteTestDrawing(path, KvNamedPages(2));
    ProjectBarWindow w;
    CTestFrameHost host;
    host.bar = &w.bar;
    // The drawing is not yet in the project bar, so nothing is refreshed; once it has been added
    // the same call returns 1.
    EXPECT_EQ(CDrawingFileServices::RefreshProjectDrawing(path), 0);
    ASSERT_TRUE(w.bar.AddToProjectBar(path, FALSE));
    EXPECT_EQ(CDrawingFileServices::RefreshProjectDrawing(path), 1);

    // The application object has to exist before the settings are saved, since the profile values
    // are written and read through it.
    CWinApp app(L"KvFrameServicesTest");
    app.SetRegistryKey(L"Pavix");
    host.styleBar = TRUE;
    // Four different values make a swapped slot show up in the checks below.
    host.styles[0] = 4;  // layer
    host.styles[1] = 3;  // colour
    host.styles[2] = 2;  // style
    host.styles[3] = 1;  // width
    CDrawingFileServices::SaveStyleBarSettings();
    // The default of -1 differs from the values set, so a missing entry fails the check.
    EXPECT_EQ(app.GetProfileInt(L"STYLE", L"COLOR", -1), 3u);
    EXPECT_EQ(app.GetProfileInt(L"STYLE", L"STYLE", -1), 2u);
    EXPECT_EQ(app.GetProfileInt(L"STYLE", L"WIDTH", -1), 1u);
    EXPECT_EQ(app.GetProfileInt(L"LAYER", L"INDEX", -1), 4u);
}

} // namespace
