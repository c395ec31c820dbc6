// The select command's context-menu commands on the view: the cable's name
// and comment, the rise mark's height, FROM/TO, Edit Symbol, the embedded
// format written to a file, and the hover tip's text.

#include "view/tests/ViewEditKit.h"

#include "outside/entcore/Circle.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Tachiage.h"
#include "outside/entcore/Text.h"
#include "platform/testing/ScratchFolder.h"
#include "platform/testing/ScriptedUser.h"
#include "view/ViewEditHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Answers the view's dialogs without a window. The overrides record what the command offers,
// replace the reference arguments with the preset fields and return. A test therefore sets the
// answer fields before it sends the command and reads the recorded ones afterwards.
class CCcHost : public CViewEditHost {
public:
    BOOL accept = TRUE;
    CString cableName, cableComment;
    CString shownName, shownComment;
    int height = 0;
    DWORD value = 0;
    // Starts at -1 so that an offered height of 0 can be told from a dialog that was never asked
    // for.
    int shownHeight = -1;
    DWORD from = 0, to = 0;
    std::vector<std::wstring> opened;
    // Both strings are in and out arguments, so the offered texts have to be saved before the
    // answers overwrite them.
    BOOL EditCable(CString& n, CString& c) override
    {
        shownName = n;
        shownComment = c;
        n = cableName;
        c = cableComment;
        return accept;
    }
    BOOL EditRiseMark(int& h, DWORD& v) override
    {
        shownHeight = h;
        h = height;
        v = value;
        return accept;
    }
    // The offered values are not recorded here; the test sees only what the command does with the
    // answer.
    BOOL EditFromTo(DWORD& f, DWORD& t) override
    {
        f = from;
        t = to;
        return accept;
    }
    // Both open routes append to the same list, so its size and wording together show which route
    // ran and how often, for example "library STD 12".
    BOOL OpenSymbolFileAt(const CString& library, int number) override
    {
        CString s;
        s.Format(L"library %s %d", library.GetString(), number);
        opened.emplace_back(s.GetString());
        return TRUE;
    }
    // A null symbol is recorded as number -1 instead of being dereferenced.
    BOOL OpenEmbeddedSymbol(const CString&, int page, CSymbol* symbol) override
    {
        CString s;
        s.Format(L"embedded %d %d", page, symbol != nullptr ? symbol->m_nSymNo : -1);
        opened.emplace_back(s.GetString());
        return TRUE;
    }
};

// Makes a text that belongs to a cable. The origin is left as the constructor set it, which is
// what the cable test means by a text without a place.
CText* CcText(const wchar_t* s, WORD group)
{
    auto* t = new CText;
    t->SetText(s);
    t->m_nGroup = group;
    t->m_bCable = 1;
    return t;
}

} // namespace

// Sends the same command twice, first with the offered texts as the answer and then with new ones.
// The dialog works on one line, so a stored line break is offered as ^ and turned back on the way
// in: "W1\r\nX" is shown as "W1^X", and "W2^Y" is stored as "W2\r\nY".
TEST(ViewContextCommands, CableNameAndCommentEditedInPlace)
{
    CCcHost host;
    // Declared after the host and before the harness, so on leaving the test the harness goes
    // first and the scope ends while the host still exists.
    EditHostScope scope(&host);
    ViewChangeHarness k;
    CDataContainer* page = MakeEmptyPage(1);
    CText* name = CcText(L"W1\r\nX", 1);
    CText* comment = CcText(L"old", 2);
    comment->SetPoint(CDoublePoint(50, 60));  // a comment with its own place keeps it
    auto* member = new CCircle;
    member->m_ptCenter = CDoublePoint(300, 300);
    member->m_dRadius = 20;
    member->m_bCable = 1;
    member->m_nGroup = 3;
    for (CEntity* e : std::vector<CEntity*>{name, comment, member})
        EditPut(page, e);
    CLentraxDoc* doc = k.NewDocument(1, {page});
    CRecordingView* view = k.OpenView(doc);
    ASSERT_NE(view, nullptr);
    CPDFuncManager::SetView(view);
    EditSelect({name, comment, member});

    // Unchanged texts change nothing.
    host.cableName = L"W1^X";
    host.cableComment = L"old";
    view->SendMessage(WM_COMMAND, 33666, 0);
    EXPECT_EQ(host.shownName, CString(L"W1^X"));
    EXPECT_EQ(host.shownComment, CString(L"old"));
    EXPECT_EQ(UndoCount(page), 0);
    // Comparing pointers shows that the very same text object is still in the list, not an equal
    // copy of it.
    EXPECT_EQ(page->m_pList->GetHead(), name);

    host.cableName = L"W2^Y";
    host.cableComment = L"new";
    view->SendMessage(WM_COMMAND, 33666, 0);
    // Two texts change but only one undo step is added, so a single undo takes back the whole
    // dialog.
    EXPECT_EQ(UndoCount(page), 1);
    ASSERT_EQ(page->m_pList->GetCount(), 3);
    std::vector<CText*> texts;
    // Collects the texts in list order and skips the circle. The checks below rely on that order:
    // index 0 is the name, index 1 the comment.
    for (POSITION pos = page->m_pList->GetHeadPosition(); pos;)
        if (auto* t = dynamic_cast<CText*>(page->m_pList->GetNext(pos)))
            texts.push_back(t);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(CString(texts[0]->m_Text), CString(L"W2\r\nY"));
    CDoublePoint marks[256];
    // The marks array is filled by the call, so its first point means something only when the
    // returned count is not zero.
    ASSERT_NE(member->GetMarkPos(marks), 0);
    // The unplaced name goes to the member's mark point.
    EXPECT_DOUBLE_EQ(texts[0]->m_ptOrigin.x, marks[0].x);
    EXPECT_EQ(texts[0]->m_nPosiH, 1);
    EXPECT_EQ(texts[0]->m_nPosiV, 2);
    EXPECT_EQ(CString(texts[1]->m_Text), CString(L"new"));
    EXPECT_DOUBLE_EQ(texts[1]->m_ptOrigin.x, 50.0);
    // The selection is reached through static calls and would outlast this test, still pointing at
    // entities of a page that is gone.
    CPDFuncManager::ClearSelection();
}

// The height is kept as label text but edited as a number: "1200" is offered as 1200, and the
// answer 1500 is stored as "1500".
TEST(ViewContextCommands, RiseHeightWrittenAsItsNumber)
{
    CCcHost host;
    EditHostScope scope(&host);
    ViewChangeHarness k;
    CDataContainer* page = MakeEmptyPage(1);
    auto* circle = new CCircle;
    circle->m_ptCenter = CDoublePoint(900, 900);
    circle->m_dRadius = 10;
    // The circle goes in first, so the rise mark is the last entity and its replacement can be
    // fetched from the tail.
    EditPut(page, circle);
    auto* rise = new CTachiage;
    rise->m_strLabel = L"1200";
    rise->m_nValue2 = 3;
    EditPut(page, rise);
    CLentraxDoc* doc = k.NewDocument(1, {page});
    CRecordingView* view = k.OpenView(doc);
    ASSERT_NE(view, nullptr);
    CPDFuncManager::SetView(view);

    // Not a rise mark first: the dialog shows 0, and OK without a change
    // touches nothing.
    EditSelect({circle});
    host.height = 0;
    host.value = 0;
    view->SendMessage(WM_COMMAND, 33669, 0);
    EXPECT_EQ(host.shownHeight, 0);
    // The host accepts here, so it is the unchanged numbers, not a cancel, that keep the undo
    // count at 0.
    EXPECT_EQ(UndoCount(page), 0);

    EditSelect({rise});
    host.height = 1500;
    host.value = 4;
    view->SendMessage(WM_COMMAND, 33669, 0);
    EXPECT_EQ(host.shownHeight, 1200);
    EXPECT_EQ(UndoCount(page), 1);
    auto* changed = dynamic_cast<CTachiage*>(page->m_pList->GetTail());
    ASSERT_NE(changed, nullptr);
    // The edit puts a new object in the page's list, so a pointer taken before the command no
    // longer names the page's entity.
    EXPECT_NE(changed, rise);
    EXPECT_EQ(changed->m_strLabel, CString(L"1500"));
    EXPECT_EQ(changed->m_nValue2, 4u);
    CPDFuncManager::ClearSelection();
}

// The symbol stands between two circles. A replacement appended at the end would also carry the
// right values, so its index is what proves that the drawing order was kept.
TEST(ViewContextCommands, FromToKeepsTheListPlaceAndEditSymbolPicksTheSource)
{
    CCcHost host;
    EditHostScope scope(&host);
    ViewChangeHarness k;
    CDataContainer* page = MakeEmptyPage(4);
    page->m_PageInfo.m_strSymbolLibrary = L"STD";
    auto* first = new CCircle;
    first->m_dRadius = 5;
    EditPut(page, first);
    auto* symbol = new CSymbol;
    symbol->m_nSymNo = 12;
    EditPut(page, symbol);
    auto* last = new CCircle;
    last->m_dRadius = 5;
    EditPut(page, last);
    CLentraxDoc* doc = k.NewDocument(1, {page}, 4);
    CRecordingView* view = k.OpenView(doc);
    ASSERT_NE(view, nullptr);
    CPDFuncManager::SetView(view);
    EditSelect({symbol});
    host.from = 1;
    host.to = 2;
    view->SendMessage(WM_COMMAND, 33785, 0);
    EXPECT_EQ(UndoCount(page), 1);
    // The index counts from zero, so 1 is the place between the two circles.
    POSITION middle = page->m_pList->FindIndex(1);
    auto* copy = dynamic_cast<CSymbol*>(page->m_pList->GetAt(middle));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, symbol);
    EXPECT_EQ(copy->m_nFrom, 1u);
    EXPECT_EQ(copy->m_nTo, 2u);

    // A drawing that does not carry its symbols opens the library at the
    // symbol's number; an expanded one opens the embedded symbol.
    view->SendMessage(WM_COMMAND, 33807, 0);
    view->attributeAnswers.clear();
    ASSERT_EQ(host.opened.size(), 1u);
    EXPECT_EQ(host.opened[0], L"library STD 12");
    CPDFuncManager::ClearSelection();
}

// Runs the same command three times: a path that cannot be written, one that can, and a cancelled
// file dialog. The answers are queued before each command because the dialog is answered while the
// command runs.
TEST(ViewContextCommands, FailedFormatWriteIsReported)
{
    ViewChangeHarness k;
    CScriptedUser user;
    KvScratchFolder folder;
    CDataContainer* page = MakeEmptyPage(1);
    CLentraxDoc* doc = k.NewDocument(7, {page});
    CRecordingView* view = k.OpenView(doc);
    ASSERT_NE(view, nullptr);

    // A folder that does not exist cannot take the file: after the save
    // dialog's prompt for a new file, the failure is shown.
    user.QueueFileDialogAnswer(folder.File("missing\\sub\\F.FMW"));
    view->SendMessage(WM_COMMAND, 33815, 0);
    KvPumpPendingMessages();
    // The first box is the new-file prompt and the last one the failure, which is why the text is
    // looked for in back().
    ASSERT_EQ(user.MessageBoxes().size(), 2u);
    EXPECT_NE(std::wstring(user.MessageBoxes().back().text.GetString()).find(L"written"), std::wstring::npos);
    // Command 33176 is the frame's rescan. The recorded commands are not cleared between the runs,
    // so 0 here and 1 after the second run mean that only the successful write asked for it.
    EXPECT_EQ(std::count(k.h.frame->commands.begin(), k.h.frame->commands.end(), 33176u), 0);

    // Written: the frame rescans its formats.
    user.ClearMessageBoxes();
    user.QueueFileDialogAnswer(folder.File("F.FMW"));
    view->SendMessage(WM_COMMAND, 33815, 0);
    KvPumpPendingMessages();
    EXPECT_TRUE(std::filesystem::exists(folder.Native("F.FMW")));
    EXPECT_EQ(user.MessageBoxes().size(), 1u);  // the new-file prompt only
    EXPECT_EQ(std::count(k.h.frame->commands.begin(), k.h.frame->commands.end(), 33176u), 1);

    user.ClearMessageBoxes();
    user.QueueFileDialogCancel();
    view->SendMessage(WM_COMMAND, 33815, 0);
    // A cancelled dialog ends the command before the prompt for a new file as well as before any
    // failure.
    EXPECT_TRUE(user.MessageBoxes().empty());
}

// Takes a tip apart into head and suffix and checks each alone. A name of up to 128 characters is
// kept; a longer one keeps 126 and gets two dots, so 129 characters become 126 + 2 = 128.
TEST(ViewContextCommands, HoverTipTextRules)
{
    ViewChangeHarness k;
    struct Case {
        const char* name;
        int length;
        WORD group;
        int cable;
        std::wstring suffix;
        int shownLength;
    };
    const Case cases[] = {
        {"128 characters stay whole", 128, 0, 0, L"", 128},
        {"129 become 126 and two dots", 129, 0, 0, L"", 128},
        {"a group member says so", 10, 2, 0, L" / Group", 10},
        {"a cable member says so", 10, 3, 1, L" / Cable", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CText text;
        text.SetText(std::wstring(static_cast<size_t>(c.length), L'a').c_str());
        text.m_nGroup = c.group;
        text.m_bCable = c.cable;
        // The expected head is built from the display name and not from the raw letters, so the
        // test holds even if the display name differs from the text.
        const CString base = text.GetDisplayName();
        // A text always has a name to show: an empty one is a broken lookup.
        ASSERT_FALSE(base.IsEmpty());
        const CString tip = CLentraxView::HoverTipText(&text);
        const std::wstring s = tip.GetString();
        // Without this check a tip shorter than the suffix would make the unsigned subtraction
        // below wrap round, and substr would throw.
        ASSERT_GE(s.size(), c.suffix.size());
        EXPECT_EQ(s.substr(s.size() - c.suffix.size()), c.suffix);
        const std::wstring head = s.substr(0, s.size() - c.suffix.size());
        if (base.GetLength() > 128) {
            EXPECT_EQ(head.size(), 128u);
            EXPECT_EQ(head.substr(126), L"..");
            EXPECT_EQ(head.substr(0, 126), std::wstring(base.Left(126).GetString()));
        } else {
            EXPECT_EQ(head, std::wstring(base.GetString()));
        }
    }
}

namespace {

// Hands the command a symbol the test chooses and records the reloads asked for, so a failed write
// can be seen to cause none.
class CCcEmbeddedHost : public CViewEditHost {
public:
    // Borrowed from the test; null plays the document without an embedded symbol.
    CSymbol* symbol = nullptr;
    std::vector<int> reloaded;
    CSymbol* GetEmbeddedSymbol(CLentraxDoc&) override { return symbol; }
    BOOL ReloadSymbol(const CString&, int number) override
    {
        reloaded.push_back(number);
        return TRUE;
    }
};

} // namespace

// Three runs of one command: no symbol, a library path whose folder is missing, and a path that
// can be written. Only the last may reload and redraw.
TEST(ViewContextCommands, EmbeddedSymbolWriteReportsFailureAndRedrawsOnSuccess)
{
    CCcEmbeddedHost host;
    EditHostScope scope(&host);
    ViewChangeHarness k;
    CScriptedUser user;
    KvScratchFolder folder;
    CDataContainer* page = MakeEmptyPage(1);
    CLentraxDoc* doc = k.NewDocument(6, {page});
    CRecordingView* view = k.OpenView(doc);
    ASSERT_NE(view, nullptr);

    CSymbol symbol;
    symbol.m_bOwn = 1;
    symbol.m_pOwnList = new CEntityList(10);
    // The definition is one segment: the pen gives its start at 0,0 and the line its end at 100,0.
    symbol.m_pOwnList->AddTail(new CMovePen(CDoublePoint(0, 0)));
    symbol.m_pOwnList->AddTail(new CLine(CDoublePoint(100, 0)));
    const short number = 7;
    // The number is read from the first two bytes of the header image. The symbol's own number
    // field is not set here, so the 7 reloaded at the end can only come from these bytes.
    std::memcpy(symbol.m_OwnHeader, &number, sizeof number);
    host.symbol = &symbol;

    // No document symbol: nothing happens.
    host.symbol = nullptr;
    view->SendMessage(WM_COMMAND, 33814, 0);
    EXPECT_TRUE(user.MessageBoxes().empty());
    host.symbol = &symbol;

    symbol.m_strLibName = folder.File("missing/LIB.SMW");
    // Opening the view may already have sent messages to the frame, so the list is emptied before
    // message 32993 is counted.
    k.h.frame->messages.clear();
    view->SendMessage(WM_COMMAND, 33814, 0);
    EXPECT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_TRUE(host.reloaded.empty());
    EXPECT_EQ(std::count(k.h.frame->messages.begin(), k.h.frame->messages.end(), 32993u), 0);

    symbol.m_strLibName = folder.File("LIB.SMW");
    user.ClearMessageBoxes();
    view->SendMessage(WM_COMMAND, 33814, 0);
    // A new library is made: the placed symbols are erased, the symbol
    // reloaded and drawn again.
    EXPECT_TRUE(user.MessageBoxes().empty());
    // The two messages are the erase and the new drawing, which the failed run above must not send
    // at all.
    EXPECT_EQ(std::count(k.h.frame->messages.begin(), k.h.frame->messages.end(), 32993u), 2);
    EXPECT_EQ(host.reloaded, std::vector<int>{7});
}
