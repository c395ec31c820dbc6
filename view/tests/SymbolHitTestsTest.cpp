// Symbol hit tests and the device-reference pop-ups: the name looked up for
// a symbol, where the reference window goes, the device text along a
// circuit line, and the click that opens or closes the windows.

#include "view/tests/ViewChangeKit.h"

#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "render/ContactComments.h"
#include "view/SymbolHitTests.h"
#include "view/ViewEditHost.h"
#include "view/ViewFeedbackSources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Tests symbol hit testing at two levels. Tables feed the free functions for name composition,
// window placing and line text directly, with CHitRulesProbe answering the coding questions and
// HitSymbol building the symbols. The click tests run a view in a harness: CHitReferenceHost
// records each name the view asks about and hands back a plain window, while a replaced cursor
// source holds the mouse over a chosen world point. The installed host, the feedback sources and
// the device reference setting are global, so HitHostInstalled undoes the first two and the click
// tests put the setting back at their end.
class CHitRulesProbe : public CContactTextSource {
public:
    BOOL plcClass = FALSE;
    BOOL unitPrefixOff = FALSE;
    // Zero means no separator is in use; UsesPlcSeparator is derived from it, so the two answers
    // cannot disagree.
    wchar_t separator = 0;
    std::vector<CString> prefixes;

    BOOL GetSymbolDeviceName(CSymbol&, CString&, CString&) override { return FALSE; }
    BOOL IsContactCode(const CString&) override { return FALSE; }
    BOOL IsAddressCode(const CString& code) override { return code == L"*IA"; }
    // The comparison is case-sensitive, so the table rows coded *DS do not count as *ds here.
    BOOL IsDsOrEsCode(const CString& code) override { return code == L"*ds" || code == L"*es"; }
    BOOL UsesPlcSeparator() override { return separator != 0; }
    wchar_t PlcSeparator() override { return separator; }
    BOOL IsValidPlcAddressForDocument(const CString&) override { return FALSE; }
    BOOL IsPlcDeviceAddressText(int, const CString&, const CString&) override { return FALSE; }
    BOOL MatchPrefixList(const CString& text, CString& prefix, CString& rest) override
    {
        // The first listed prefix the text begins with wins, so order matters when one prefix
        // starts another. For QX#5 and the list {QX}, prefix becomes QX and rest #5. Without a
        // match both outputs stay as the caller left them.
        for (const CString& p : prefixes)
            if (text.Left(p.GetLength()) == p) {
                prefix = p;
                rest = text.Mid(p.GetLength());
                return TRUE;
            }
        return FALSE;
    }
    BOOL IsPlcClassAddressing() override { return plcClass; }
    BOOL IsUnitPrefixOff() override { return unitPrefixOff; }
    int PlcClass() override { return 0; }
    BOOL FindCoilForContact(const CString&, const CString&, CString&, CString&, CString&) override { return FALSE; }
    BOOL FindContactReference(const CString&, int, CString&, int) override { return FALSE; }
    CPageInfo* GetRefPageInfo(int) override { return nullptr; }
    CPageInfo* GetCurrentPageInfo() override { return nullptr; }
    CString LookupComment(const CString&) override { return CString(); }
};

// Returns a heap symbol the caller must delete or hand to a page. It has an origin and texts but
// no figures, which is enough for KvLineDeviceText; the click test adds a line of its own so that
// the mouse can hit it.
CSymbol* HitSymbol(double x, double y, std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> atts)
{
    auto* s = new CSymbol;
    s->m_ptOrigin = CDoublePoint(x, y);
    s->m_nSymNo = 1;
    // The texts keep the order given by the caller.
    for (const auto& a : atts)
        s->m_AttList.AddTail(new CSymAttText(a.first, a.second));
    return s;
}

// A reference host that makes plain windows and notes what it was asked.
class CHitReferenceHost : public CViewEditHost {
public:
    // One entry is added per request, so the size of the vector tells how often the view opened a
    // window, and an unchanged size that a click only closed one.
    std::vector<std::wstring> searches;
    std::vector<std::wstring> keys;
    std::vector<std::wstring> titles;
    // The window is created without WS_VISIBLE, so nothing appears on the screen during the tests.
    // The object comes from the heap and passes to the caller.
    CWnd* Make()
    {
        auto* w = new CWnd;
        w->CreateEx(0, L"STATIC", L"refs", WS_POPUP, CRect(0, 0, 200, 100), nullptr, 0);
        return w;
    }
    CWnd* CreateReferenceList(CLentraxDoc&, const CString& key, const CString& title) override
    {
        // Key and title are noted in the same call, so equal indexes in the two vectors belong to
        // one request.
        keys.emplace_back(key.GetString());
        titles.emplace_back(title.GetString());
        return Make();
    }
    CWnd* CreateReferenceSearch(CLentraxDoc&, const CString& text) override
    {
        searches.emplace_back(text.GetString());
        return Make();
    }
};

// Declare it after the host and before the harness. Locals are destroyed in reverse order, so the
// harness goes first, and the host is still alive when the destructor here asks it for its
// windows.
class HitHostInstalled {
public:
    explicit HitHostInstalled(CViewEditHost* host) { SetViewEditHost(host); }
    ~HitHostInstalled()
    {
        CWnd* list = nullptr;
        CWnd* search = nullptr;
        // The windows must be fetched while the test host is still installed; once it is taken
        // out, ViewEditHost() no longer leads to it.
        ViewEditHost().GetReferenceWindows(list, search);
        for (CWnd* w : {list, search})
            if (w != nullptr) {
                // The window is destroyed before its object, so messages sent while it closes
                // still find a complete CWnd.
                w->DestroyWindow();
                delete w;
            }
        // Clears the host's pointers, which would otherwise refer to the windows just deleted.
        ViewEditHost().SetReferenceWindows(nullptr, nullptr);
        SetViewEditHost(nullptr);
        // Drops the cursor function a test put in, so the next test does not inherit its fixed
        // mouse position.
        KvResetFeedbackSources();
    }
    // A copy would run the clean-up a second time.
    HitHostInstalled(const HitHostInstalled&) = delete;
    HitHostInstalled& operator=(const HitHostInstalled&) = delete;
};

} // namespace

TEST(SymbolHitTests, ReferenceNameComposition)
{
    struct Case {
        const char* name;
        const wchar_t* device;
        const wchar_t* code;
        const wchar_t* fw;
        const wchar_t* group;
        BOOL plcClass;
        wchar_t separator;
        BOOL deviceReference;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {"*ds loses its first comma and gets no page prefix", L"X1,2", L"*ds", L"", L"", FALSE, 0, TRUE, L"X12"},
        {"*es loses only the first comma", L"Y1,2,3", L"*es", L"", L"", FALSE, 0, TRUE, L"Y12,3"},
        {"a device name without comma gets the page prefix", L"CR1", L"*ds", L"", L"", FALSE, 0, TRUE,
         L"A-CR1"},
        {"line feeds go", L"CR\r\n1", L"*DS", L"", L"", FALSE, 0, TRUE, L"A-CR1"},
        {"a PLC address on a class-addressed drawing gets the unit", L"M100", L"*as", L"", L"", TRUE, 0, TRUE,
         L"P2-M100"},
        {"a *fw value keeps the unit off", L"M100", L"*as", L"X", L"", TRUE, 0, TRUE, L"A-M100"},
        {"a main code keeps the unit off", L"M100", L"*DS", L"", L"", TRUE, 0, TRUE, L"A-M100"},
        {"the device prefix character goes once", L"#R#1", L"*ds", L"", L"", FALSE, L'#', TRUE, L"A-R#1"},
        {"an address code keeps the listed prefix", L"QX#5", L"*IA", L"", L"", FALSE, L'#', TRUE, L"QX5"},
        {"an I/O reference is dotted with its group", L"IN", L"*IS", L"", L"G", FALSE, 0, TRUE, L"IN.G"},
        {"without device reference the I/O name stays", L"IN", L"*IS", L"", L"G", FALSE, 0, FALSE, L"IN"},
        {"an empty group leaves the name alone", L"IN", L"*IS", L"", L"", FALSE, 0, TRUE, L"IN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CHitRulesProbe rules;
        rules.plcClass = c.plcClass;
        rules.separator = c.separator;
        rules.prefixes = {L"QX"};
        KvReferenceNameInput in;
        in.name = c.device;
        in.code = c.code;
        in.fw = c.fw;
        in.group = c.group;
        // The unit counts from zero in the input and from one in the name: 1 gives P2-.
        in.plcUnit = 1;
        // Every row gets the same page prefix, so a row expecting no A- shows that the prefix was
        // held back, as with X1,2 becoming X12.
        in.pagePrefix = L"A-";
        in.deviceReference = c.deviceReference;
        EXPECT_EQ(std::wstring(KvComposeReferenceName(rules, in).GetString()), c.expected);
    }
}

TEST(SymbolHitTests, WindowPlacedBesideTheMouse)
{
    const CSize window(200, 100), frame(1000, 800);
    // Each axis is decided on its own, and the 8 pixels count only once the window would overrun.
    // From x = 900 it would end at 1100, past 1000, so it moves to 792; from 800 it ends exactly
    // at 1000 and stays, without a margin.
    EXPECT_EQ(KvPlaceReferenceWindow(CPoint(100, 100), window, frame), CPoint(100, 100));
    // Ends 8 pixels before the right and the bottom edge.
    EXPECT_EQ(KvPlaceReferenceWindow(CPoint(900, 100), window, frame), CPoint(1000 - 200 - 8, 100));
    EXPECT_EQ(KvPlaceReferenceWindow(CPoint(100, 750), window, frame), CPoint(100, 800 - 100 - 8));
    // Exactly fitting stays.
    EXPECT_EQ(KvPlaceReferenceWindow(CPoint(800, 700), window, frame), CPoint(800, 700));
}

TEST(SymbolHitTests, LineDeviceTextBySideAndLayout)
{
    CEntityList list(10);
    // On the line y = 500: *ds symbols right of x = 1000 at 1300 and 1100,
    // an *es one left at 700 with a *fw text, one off the line.
    list.AddTail(HitSymbol(1300, 500, {{L"*ds", L"FAR"}}));
    // Stored after the farther symbol at 1300, so taking the first match in the list would give
    // FAR. The distances from p are 100 and 300.
    list.AddTail(HitSymbol(1100, 500, {{L"*ds", L"NE\r\nAR"}}));
    // As near to p as the symbol at 1100, but on the other side and with *ds, so kind 4 must pass
    // it over for the *es at 700.
    list.AddTail(HitSymbol(900, 500, {{L"*ds", L"LEFT"}}));
    list.AddTail(HitSymbol(700, 500, {{L"*es", L"ES"}, {L"*fw", L"FW"}}));
    // Only 50 away in x, nearer than any other, yet one unit off the line is enough to leave it
    // out.
    list.AddTail(HitSymbol(1050, 501, {{L"*ds", L"OFFLINE"}}));
    const CDoublePoint p(1000, 500);
    struct Case {
        const char* name;
        int kind;
        int layout;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {"kind 3 takes the nearest *ds to the right, line feeds removed", 3, 0, L"NEAR"},
        {"kind 4 takes *es to the left, its *fw first", 4, 0, L"FW"},
        {"kind 5 takes *ds first", 5, 0, L"NEAR"},
        {"other kinds find nothing", 1, 0, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(std::wstring(KvLineDeviceText(&list, p, c.kind, c.layout).GetString()), c.expected);
    }
    // Layout 1: the same x; side 0 below. Nothing below, so the sides are
    // exchanged and the symbol above is found.
    CEntityList column(10);
    column.AddTail(HitSymbol(1000, 800, {{L"*ds", L"ABOVE"}}));
    // Layout 0 looks along y = 500, so the same symbol at y = 800 is not found by the next call.
    EXPECT_EQ(std::wstring(KvLineDeviceText(&column, p, 3, 1).GetString()), L"ABOVE");
    EXPECT_EQ(std::wstring(KvLineDeviceText(&column, p, 3, 0).GetString()), L"");
    // Of two at the same distance the first wins.
    CEntityList equal(10);
    equal.AddTail(HitSymbol(1200, 500, {{L"*ds", L"FIRST"}}));
    equal.AddTail(HitSymbol(1200, 500, {{L"*ds", L"SECOND"}}));
    EXPECT_EQ(std::wstring(KvLineDeviceText(&equal, p, 3, 0).GetString()), L"FIRST");
    // The symbols belong to this test, and each is taken out of its list before it is deleted.
    for (CEntityList* l : {&list, &column, &equal})
        while (!l->IsEmpty())
            delete l->RemoveHead();
}

TEST(SymbolHitTests, ClickOpensAndASecondClickOnlyCloses)
{
    CHitReferenceHost host;
    HitHostInstalled installed(&host);
    ViewChangeHarness k;
    const int saved = TheProgramSettings().search.deviceReference;
    CDataContainer* page = MakeEmptyPage(1);
    CLentraxDoc* doc = k.NewDocument(1, {page});
    CRecordingView* view = k.OpenView(doc);
    ASSERT_NE(view, nullptr);
    // The point goes from world to device to client to screen, because the replaced cursor source
    // must answer in screen coordinates.
    CPoint screen = view->ScrolledToClient(view->WorldToDevice(CDoublePoint(100, 100)));
    view->ClientToScreen(&screen);
    TheFeedbackSources().cursorPos = [screen](POINT* p) {
        *p = screen;
        return TRUE;
    };

    // Nothing under the mouse with device reference off: nothing opens.
    TheProgramSettings().search.deviceReference = 0;
    view->ShowDeviceReferencePopup();
    EXPECT_TRUE(host.searches.empty());

    TheProgramSettings().search.deviceReference = 1;
    // With device reference on, even an empty spot opens the search window, with an empty text.
    view->ShowDeviceReferencePopup();
    ASSERT_EQ(host.searches.size(), 1u);
    EXPECT_EQ(host.searches[0], L"");
    CWnd* list = nullptr;
    CWnd* search = nullptr;
    host.GetReferenceWindows(list, search);
    EXPECT_NE(search, nullptr);

    // The second click closes the window and opens nothing.
    view->ShowDeviceReferencePopup();
    EXPECT_EQ(host.searches.size(), 1u);
    host.GetReferenceWindows(list, search);
    EXPECT_EQ(search, nullptr);
    // FALSE says that no window was left to close.
    EXPECT_FALSE(view->CloseReferencePopup());

    // A middle release the command does not take is the same click.
    view->SendMessage(WM_MBUTTONUP, 0, MAKELPARAM(10, 10));
    EXPECT_EQ(host.searches.size(), 2u);
    // Closed here so that the reference list below starts with no window open.
    EXPECT_TRUE(view->CloseReferencePopup());

    // Device reference off, a name: the reference list with the I/O key
    // and the dotted title.
    TheProgramSettings().search.deviceReference = 0;
    view->OpenReferenceList(L"IN", L"*IS", L"G");
    ASSERT_EQ(host.keys.size(), 1u);
    // The key joins the name IN, five x and the group G, while the title shown to the user has a
    // dot between name and group.
    EXPECT_EQ(host.keys[0], L"INxxxxxG");
    EXPECT_EQ(host.titles[0], L"IN.G");
    EXPECT_TRUE(view->CloseReferencePopup());
    TheProgramSettings().search.deviceReference = saved;
}

TEST(SymbolHitTests, ClickOnASymbolLooksUpItsComposedName)
{
    CHitReferenceHost host;
    HitHostInstalled installed(&host);
    ViewChangeHarness k;
    const int saved = TheProgramSettings().search.deviceReference;
    // With the setting off, a name found under the mouse goes to the reference list and not to the
    // search.
    TheProgramSettings().search.deviceReference = 0;
    CDataContainer* page = MakeEmptyPage(1);
    page->m_PageInfo.m_strDevicePrefix = L"A-";
    CSymbol* symbol = HitSymbol(1000, 1000, {{L"*ds", L"X1,2"}});
    symbol->m_bOwn = 1;
    symbol->m_pOwnList = new CEntityList(10);
    // A pen move and a line, relative to the symbol's origin, make a stroke from x = 950 to 1050
    // at y = 1000. It passes under the cursor point and gives the hit test something to catch.
    symbol->m_pOwnList->AddTail(new CMovePen(CDoublePoint(-50, 0)));
    symbol->m_pOwnList->AddTail(new CLine(CDoublePoint(50, 0)));
    page->m_pList->AddTail(symbol);
    // The position exists only after the symbol is in the page's list, so it is set after AddTail.
    symbol->m_Pos = page->m_pList->GetTailPosition();
    CLentraxDoc* doc = k.NewDocument(1, {page});
    CRecordingView* view = k.OpenView(doc);
    ASSERT_NE(view, nullptr);
    CPoint screen = view->ScrolledToClient(view->WorldToDevice(CDoublePoint(1000, 1000)));
    view->ClientToScreen(&screen);
    TheFeedbackSources().cursorPos = [screen](POINT* p) {
        *p = screen;
        return TRUE;
    };
    // Checked first, so that a later failure points to the name lookup and not to a missed symbol.
    ASSERT_EQ(view->HitTestAtCursor(0x40000000u), symbol);

    // Clears what the view recorded so far, so the count below covers the pop-up call alone.
    view->Forget();
    view->ShowDeviceReferencePopup();
    // The symbol flashes, and its name is looked up without the comma and
    // without the page prefix.
    EXPECT_EQ(view->Count(32902), 1);
    ASSERT_EQ(host.keys.size(), 1u);
    EXPECT_EQ(host.keys[0], L"X12");
    EXPECT_TRUE(host.searches.empty());
    EXPECT_TRUE(view->CloseReferencePopup());
    TheProgramSettings().search.deviceReference = saved;
}
