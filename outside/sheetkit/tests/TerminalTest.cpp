/*
 * Checks the terminal lists that CTerminal makes from a drawing. Small page builders draw rungs
 * with numbered wires, contacts, terminals or relays; WriteSheetDrawing stores them, and MakePages
 * or SelectMode turns the file into pages held in m_PageList. The tests then compare the texts on
 * those pages, the page names, or the error code when a list cannot be made. SelectMode is driven
 * through a scripted dialog.
 */
#include "outside/sheetkit/Terminal.h"

#include "SheetFixture.h"
#include "outside/flatten/PageInfo.h"
#include "platform/testing/ScriptedUser.h"
#include "resources/ids/sheetkit.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace sheet_fixture;
using linetag_fixture::Line;
using linetag_fixture::Symbol;

namespace {

// One rung at y 2570 from 500 to 3000: mark 101, contact PB1, mark 102,
// and a terminal TB1 that goes out to the motor M1's terminal U.
void ExternalPage(CObList& page, CPageInfo&)
{
    Line(page, 500, 2570, 3000, 2570);
    Symbol(page, 3, 700, 2570, {{L"*ES", L"101"}});
    Symbol(page, 1, 1000, 2570, {{L"*AS", L"PB1"}});
    Symbol(page, 3, 1500, 2570, {{L"*ES", L"102"}});
    Symbol(page, 1, 2000, 2570, {{L"*DS", L"TB1"}, {L"*KP", L"M1"}, {L"*KN", L"U"}});
}

// Serves two purposes: the source of the relay list, and a page with wire numbers but no external
// device.
void RelayPage(CObList& page, CPageInfo&) { linetag_fixture::FillPageOne(page); }

// A wire and a contact but no *ES mark, so the wire has no number to list.
void NoNumberPage(CObList& page, CPageInfo&)
{
    Line(page, 500, 2570, 3000, 2570);
    Symbol(page, 1, 1000, 2570, {{L"*AS", L"PB1"}});
}

// The wire is numbered here, which gets past the wire number check; what is left to fail on is the
// relay.
void NoRelayPage(CObList& page, CPageInfo&)
{
    Line(page, 500, 2570, 3000, 2570);
    Symbol(page, 3, 700, 2570, {{L"*ES", L"101"}});
    Symbol(page, 1, 1000, 2570, {{L"*AS", L"PB1"}});
}

// Joins the texts of all pages in page order, so a test can compare a whole list with one vector.
std::vector<std::wstring> AllTexts(const CTerminal& t)
{
    std::vector<std::wstring> out;
    for (POSITION pos = t.m_PageList.GetHeadPosition(); pos;) {
        // GetPage also moves pos on to the next page; the loop has no other step.
        const CTerminalPage* page = t.GetPage(pos);
        for (const auto& s : TextsOf(page->m_List))
            out.push_back(s);
    }
    return out;
}

}  // namespace

TEST(Terminal, FailureCodesSayWhatIsMissing)
{
    struct Case {
        const char* name;
        FillPage fill;   // null: a file that is no drawing
        int kind;
        int error;
    } cases[] = {
        {"no drawing", nullptr, CTerminal::kExternal, CTerminal::kErrLoad},
        {"no wire number", NoNumberPage, CTerminal::kExternal, CTerminal::kErrNoWireNumber},
        {"no external device", RelayPage, CTerminal::kExternal, CTerminal::kErrNoExternal},
        {"no relay", NoRelayPage, CTerminal::kRelay, CTerminal::kErrNoRelay},
        {"no relay on an external page either", ExternalPage, CTerminal::kRelay, CTerminal::kErrNoRelay},
    };
    // The last case uses a page that is good for the external list, which shows that the error
    // depends on the kind asked for and not on the page alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scratch scratch;
        CFile file;
        if (c.fill) {
            WriteSheetDrawing(scratch, "T.PDN", file, c.fill);
        } else {
            // The temporary stream is closed at the end of this statement, so all 20000 bytes are
            // on disk before the file is opened. Opening succeeds; it is MakePages that has to
            // reject the content.
            std::ofstream(scratch.path + "/T.PDN", std::ios::binary) << std::string(20000, 'x');
            ASSERT_TRUE(file.Open(scratch.File("T.PDN"), CFile::modeRead | CFile::shareDenyNone));
        }
        CTerminal terminal;
        CPageInfo info = linetag_fixture::Record(L"");
        EXPECT_FALSE(terminal.MakePages(file, scratch.Folder(), info, c.kind));
        EXPECT_EQ(terminal.m_nError, c.error);
        // A failure must leave no half-made pages behind.
        EXPECT_TRUE(terminal.m_PageList.IsEmpty());
    }
}

// The expected texts are the title, four column headings and one row. In that row M1:U is put
// together from the terminal's *KP and *KN values.
TEST(Terminal, ExternalListNamesTheWiresThatLeaveThePanel)
{
    Scratch scratch;
    CFile file;
    WriteSheetDrawing(scratch, "T.PDN", file, FillPage(ExternalPage));
    CTerminal terminal;
    CPageInfo info = linetag_fixture::Record(L"");
    ASSERT_TRUE(terminal.MakePages(file, scratch.Folder(), info, CTerminal::kExternal));
    EXPECT_EQ(terminal.m_nError, 0);
    ASSERT_EQ(terminal.m_PageList.GetCount(), 1);
    POSITION pos = terminal.m_PageList.GetHeadPosition();
    // A list that fits on one page carries no page number in its name, unlike the long list
    // further down.
    EXPECT_EQ(terminal.GetPage(pos)->m_strPageName, L"External Terminal List");
    // Wire 102 joins PB1 to TB1, which goes out to M1:U; wire 101 stays inside.
    EXPECT_EQ(AllTexts(terminal), (std::vector<std::wstring>{L"External Terminal List", L"No.", L"Wire number",
                                                             L"Panel devices", L"External devices", L"1", L"102",
                                                             L"PB1", L"M1:U"}));
}

TEST(Terminal, RelayListGivesEveryTerminalOfEachRelay)
{
    Scratch scratch;
    CFile file;
    WriteSheetDrawing(scratch, "T.PDN", file, FillPage(RelayPage));
    CTerminal terminal;
    CPageInfo info = linetag_fixture::Record(L"");
    ASSERT_TRUE(terminal.MakePages(file, scratch.Folder(), info, CTerminal::kRelay));
    // Only the presence of texts is checked here, not their order or how often they occur.
    const auto texts = AllTexts(terminal);
    for (const wchar_t* t : {L"Relay Terminal List", L"K1", L"K2", L"A1", L"A2", L"13", L"14", L"101", L"102"})
        EXPECT_TRUE(Holds(texts, t)) << WideToUtf8(t);
    // Contacts of other devices are no relay terminals.
    EXPECT_FALSE(Holds(texts, L"PB1"));
}

TEST(Terminal, SelectModeAsksForTheListAndThePlaceOfItsPages)
{
    Scratch scratch;
    CFile file;
    WriteSheetDrawing(scratch, "T.PDN", file, FillPage(RelayPage));
    CPageInfo info = linetag_fixture::Record(L"");
    CScriptedUser user;
    {
        // The handler runs while SelectMode has its dialog open. It reads the two default choices
        // before clicking, since the clicks change them.
        user.OnDialog(IDD_SHEETKIT_TERMINAL, [](CDialogDriver& d) {
            EXPECT_EQ(d.CheckState(IDC_SHEETKIT_EXTERNAL), BST_CHECKED);
            EXPECT_EQ(d.CheckState(IDC_SHEETKIT_REPLACE), BST_CHECKED);
            d.Click(IDC_SHEETKIT_RELAY);
            d.Click(IDC_SHEETKIT_AT_END);
            d.Click(IDOK);
        });
        CTerminal terminal;
        EXPECT_TRUE(terminal.SelectMode(file, scratch.Folder(), L"PDN", info));
        EXPECT_EQ(terminal.m_nResult, 0);
        EXPECT_EQ(terminal.m_nKind, CTerminal::kRelay);
        // Mode 2 comes from the click on IDC_SHEETKIT_AT_END.
        EXPECT_EQ(terminal.m_nMode, 2);
        EXPECT_EQ(terminal.m_PageList.GetCount(), 1);
    }
    {
        user.AnswerDialog(IDD_SHEETKIT_TERMINAL, IDCANCEL);
        CTerminal terminal;
        // Cancelling is not a failure: the call still returns true, so a caller has to look at
        // m_nResult to tell 1, cancelled, from 0, pages made.
        EXPECT_TRUE(terminal.SelectMode(file, scratch.Folder(), L"PDN", info));
        EXPECT_EQ(terminal.m_nResult, 1);
        EXPECT_TRUE(terminal.m_PageList.IsEmpty());
    }
    {
        // A failure after the choice: the caller shows the code's message.
        user.AnswerDialog(IDD_SHEETKIT_TERMINAL, IDOK);
        CTerminal terminal;
        // IDOK accepts the defaults, which means the external list, and RelayPage has no external
        // device.
        EXPECT_FALSE(terminal.SelectMode(file, scratch.Folder(), L"PDN", info));
        EXPECT_EQ(terminal.m_nError, CTerminal::kErrNoExternal);
    }
}

TEST(Terminal, LongListsGoOnOverPagesNamedInTurn)
{
    Scratch scratch;
    CFile file;
    WriteSheetDrawing(scratch, "T.PDN", file, FillPage([](CObList& page, CPageInfo&) {
                          // Forty rungs, each a numbered wire from a contact out to a terminal.
                          for (int i = 0; i < 40; ++i) {
                              // Rungs lie 60 apart, from 2800 down to 460 for the fortieth, so no
                              // two wires touch and join into one.
                              const double y = 2800 - 60.0 * i;
                              Line(page, 500, y, 2500, y);
                              CString no, dev;
                              // Wires are numbered 200 to 239 and contacts S0 to S39, so no two
                              // rows are the same.
                              no.Format(L"%d", 200 + i);
                              dev.Format(L"S%d", i);
                              Symbol(page, 1, 800, y, {{L"*AS", dev.GetString()}});
                              Symbol(page, 3, 1200, y, {{L"*ES", no.GetString()}});
                              Symbol(page, 1, 1600, y, {{L"*DS", L"TB"}, {L"*KP", L"FIELD"}});
                          }
                      }));
    CTerminal terminal;
    CPageInfo info = linetag_fixture::Record(L"");
    info.paperKind = 0;   // A4 portrait: 2970 high, 33 rows a page
    ASSERT_TRUE(terminal.MakePages(file, scratch.Folder(), info, CTerminal::kExternal));
    // Forty rows at 33 a page fill the first page and leave 7 for the second.
    ASSERT_EQ(terminal.m_PageList.GetCount(), 2);
    POSITION pos = terminal.m_PageList.GetHeadPosition();
    // Each GetPage call moves pos on, so these two lines look at the first and the second page.
    EXPECT_EQ(terminal.GetPage(pos)->m_strPageName, L"External Terminal List 1/2");
    EXPECT_EQ(terminal.GetPage(pos)->m_strPageName, L"External Terminal List 2/2");
    // A page's entities go to the caller's writer; the object frees what is left.
    pos = terminal.m_PageList.GetHeadPosition();
    // Only the first page is emptied by hand; the second keeps its entities until terminal is
    // destroyed, so both ways of release are run.
    terminal.GetPage(pos)->FreeEntities();
}
