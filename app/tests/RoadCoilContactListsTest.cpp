// The road of the coil contact lists, contact comments and comment texts:
// opening a drawing lists each coil's contacts in the shown page's coil
// table, at the places its format's reference area names from the open on,
// the contact's coil comment answers the renderer, deleting a contact and
// undoing it keep the list up to date, and the view's text change message
// replaces a comment as one undo step.
#include "app/tests/RoadSupport.h"
#include "commands/CommandMessages.h"
#include "app/tests/RoadCoilRows.h"
#include "document/Contactor.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "document/RefTable.h"
#include "document/Reference.h"
#include "circuit/ReferenceJump.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "platform/afx/AfxRes.h"
#include "platform/core/files/File.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedUser.h"
#include "render/ContactComments.h"
#include "view/LentraxView.h"
#include "settings/ProgramSettings.h"
#include "view/ViewChangeMessages.h"
#include "view/ViewServiceMessages.h"

#include <cwchar>
#include <filesystem>
#include <memory>
#include <string>

namespace {

CSymbol* RoadSymbol(double x, double y, std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> texts)
{
    return KvRoadSymbol(CDoublePoint(x, y), texts);
}

CText* RoadText(const wchar_t* value)
{
    auto* text = new CText;
    text->SetText(value);
    text->SetPoint(CDoublePoint(1200, 1200));
    return text;
}

// Puts entities on page n of the drawing.
void AddSymbolsToPage(const CString& path, short page, std::initializer_list<CEntity*> symbols)
{
    KvRoadAddToPage(path, page, symbols);
}

CEntity* FindSymbolWithCode(CDataContainer* page, const wchar_t* code)
{
    for (POSITION pos = page->m_pList->GetHeadPosition(); pos;) {
        CEntity* e = page->m_pList->GetNext(pos);
        if (e->m_nType != ENTITY_SYMBOL)
            continue;
        auto* symbol = static_cast<CSymbol*>(e);
        for (POSITION t = symbol->m_AttList.GetHeadPosition(); t;) {
            auto* text = static_cast<CSymAttText*>(symbol->m_AttList.GetNext(t));
            if (text->m_Code == code)
                return e;
        }
    }
    return nullptr;
}

class AppRoadCoilContactLists : public KvRoadProgramTest {
protected:
    KvRecordingFrameLink link;
    CScriptedUser user;
    KvScratchFolder dir;
    CString path;

    CLentraxView* Start()
    {
        path = KvMakeThreePageRoadDrawing(dir, "coils.pdn");
        AddSymbolsToPage(path, 1, {RoadSymbol(500, 1500, {{L"*CS", L"K1"}, {L"*GC", L"pump"}}),
                                   RoadSymbol(500, 1000, {{L"*AS", L"K1"}}), RoadText(L"note")});
        AddSymbolsToPage(path, 3, {RoadSymbol(500, 1200, {{L"*BS", L"K1"}})});
        link.reallyOpen = true;
        return StartProgram(path) ? ActiveView() : nullptr;
    }
};

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadCoilContactLists);

TEST_P(AppRoadCoilContactLists, TheListsFollowTheDrawingAndItsEdits)
{
    CLentraxView* view = Start();
    ASSERT_NE(view, nullptr);
    CLentraxDoc* doc = view->GetDocument();
    ASSERT_EQ(view->m_nPage, 1);
    CDataContainer* page = doc->GetPageData(1);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(KvRoadCoilRows(page), std::vector<std::wstring>{L"K1: 1a 3b"});

    // The contact's coil comment, as the renderer asks for it.
    CContactTextSource* contacts = KvContactSourceFor(doc);
    ASSERT_NE(contacts, nullptr);
    CString comment, address, location;
    EXPECT_TRUE(contacts->FindCoilForContact(L"K1", L"K1", comment, address, location));
    EXPECT_EQ(comment, L"pump");
    CString first;
    EXPECT_TRUE(contacts->FindContactReference(L"K1", 1, first, 0));
    EXPECT_FALSE(first.IsEmpty());

    // The contact is deleted: the coil's list loses it; undo brings it back.
    CEntity* contact = FindSymbolWithCode(page, L"*AS");
    ASSERT_NE(contact, nullptr);
    view->SendMessage(VM_REMOVE_ENTITY, reinterpret_cast<WPARAM>(contact), 1);
    CScriptedUser::Pump();
    EXPECT_EQ(KvRoadCoilRows(page), std::vector<std::wstring>{L"K1: 3b"});
    view->SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(KvRoadCoilRows(page), std::vector<std::wstring>{L"K1: 1a 3b"});
    EXPECT_TRUE(user.MessageBoxes().empty());
}

namespace {

CText* FindText(CDataContainer* page)
{
    for (POSITION pos = page->m_pList->GetHeadPosition(); pos;) {
        CEntity* e = page->m_pList->GetNext(pos);
        if (e->m_nType == ENTITY_TEXT)
            return static_cast<CText*>(e);
    }
    return nullptr;
}

}  // namespace

TEST_P(AppRoadCoilContactLists, TheViewChangesACommentAsOneUndoStep)
{
    CLentraxView* view = Start();
    ASSERT_NE(view, nullptr);
    CDataContainer* page = view->GetDocument()->GetPageData(view->m_nPage);
    ASSERT_NE(page, nullptr);
    CText* note = FindText(page);
    ASSERT_NE(note, nullptr);
    const CString same = L"note";
    EXPECT_EQ(view->SendMessage(VM_CHANGE_COMMENT_TEXT, reinterpret_cast<WPARAM>(note),
                                reinterpret_cast<LPARAM>(same.GetString())),
              0);
    const CString renamed = L"renamed";
    const LRESULT copy = view->SendMessage(VM_CHANGE_COMMENT_TEXT, reinterpret_cast<WPARAM>(note),
                                           reinterpret_cast<LPARAM>(renamed.GetString()));
    ASSERT_NE(copy, 0);
    EXPECT_EQ(CString(FindText(page)->m_Text), L"renamed");
    view->SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(CString(FindText(page)->m_Text), L"note");
}

// The text change command's pick with count-up numbering on reaches the view
// as message 33461: the picked comment takes the next number, one undo step;
// a text mark in front of the comment stays in front of its number.
TEST_P(AppRoadCoilContactLists, TheViewNumbersPickedCommentsAsOneUndoStep)
{
    CLentraxView* view = Start();
    ASSERT_NE(view, nullptr);
    CDataContainer* page = view->GetDocument()->GetPageData(view->m_nPage);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(FindText(page), nullptr);
    const int entities = page->m_pList->GetCount();
    struct Case {
        const wchar_t* before;
        const wchar_t* numbered;  // how the numbered text begins
    } const cases[] = {
        {L"note", L"N"},
        {L"!MN note", L"!MN N"},
        {L"!RJ note", L"!RJ N"},
        {L"!RE note", L"!RE N"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CStringA(c.before).GetString());
        CText* note = FindText(page);
        note->SetText(c.before);
        auto& numbering = TheProgramSettings().numbering;
        const auto saved = numbering;
        numbering.head = L"N";
        numbering.mid = L"7";
        numbering.midMethod = 3;
        numbering.tail = CString();
        numbering.sort = 0;
        CObList picked;
        picked.AddTail(note);
        view->SendMessage(VM_REPLACE_LIST_TEXTS, reinterpret_cast<WPARAM>(&picked), 0);
        numbering = saved;
        CScriptedUser::Pump();
        ASSERT_NE(FindText(page), nullptr);
        const CString numbered = FindText(page)->m_Text;
        EXPECT_NE(numbered, c.before);
        EXPECT_EQ(numbered.Left(static_cast<int>(wcslen(c.numbered))), c.numbered) << CStringA(numbered).GetString();
        EXPECT_EQ(page->m_pList->GetCount(), entities);
        view->SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);
        CScriptedUser::Pump();
        EXPECT_EQ(CString(FindText(page)->m_Text), c.before);
        EXPECT_EQ(page->m_pList->GetCount(), entities);
    }
}

namespace {

// The pages the document's views show, in view order.
std::vector<int> ShownPages(CLentraxDoc* doc)
{
    std::vector<int> pages;
    for (POSITION pos = doc->GetFirstViewPosition(); pos;)
        if (auto* v = dynamic_cast<CLentraxView*>(doc->GetNextView(pos)))
            pages.push_back(v->m_nPage);
    return pages;
}

}  // namespace

// A jump to a page no view shows: with the contents replaced the active
// view turns to the page; with them kept the page opens in a window of its
// own and the active view stays.
TEST_P(AppRoadCoilContactLists, AJumpOpensThePageByTheReplaceSetting)
{
    CLentraxView* view = Start();
    ASSERT_NE(view, nullptr);
    CLentraxDoc* doc = view->GetDocument();
    auto& settings = TheProgramSettings();
    const auto savedConfig = settings.config;
    const auto savedJump = settings.jump;
    settings.jump.expand = 1;
    CReference entry;
    entry.Position = CDoublePoint(500, 1200);
    entry.SymbolNumber = 1;

    settings.config.replacecontents = 0;
    entry.Page = 3;
    EXPECT_EQ(KvJumpToReference(*doc, 3, entry), 0);
    CScriptedUser::Pump();
    EXPECT_EQ(ShownPages(doc), (std::vector<int>{1, 3}));

    settings.config.replacecontents = 1;
    entry.Page = 2;
    auto* active = dynamic_cast<CLentraxView*>(program->GetActiveView());
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(KvJumpToReference(*doc, 2, entry), 0);
    CScriptedUser::Pump();
    EXPECT_EQ(active->m_nPage, 2);
    EXPECT_EQ(ShownPages(doc).size(), 2u);
    settings.config = savedConfig;
    settings.jump = savedJump;
    EXPECT_TRUE(user.MessageBoxes().empty());
}

namespace {

constexpr UINT kRemakeReferenceCommand = 33606;

// Each coil row of the page's table as "coil: place place ...".
std::vector<std::wstring> CoilPlaces(const CDataContainer* page)
{
    std::vector<std::wstring> out;
    for (POSITION pos = page->m_RefTables.GetHeadPosition(); pos;) {
        const auto* row = static_cast<const CRefTable*>(page->m_RefTables.GetNext(pos));
        std::wstring line = static_cast<const wchar_t*>(CString(row->m_pReference->Name));
        line += L":";
        for (POSITION c = row->m_ContactList.GetHeadPosition(); c;)
            line += L" " + std::wstring(static_cast<const CContactor*>(row->m_ContactList.GetNext(c))->m_strText);
        out.push_back(line);
    }
    return out;
}

// Every text the view draws.
std::wstring DrawnTexts(CLentraxView* view)
{
    CRecordingDC dc;
    view->OnDraw(&dc);
    std::wstring texts;
    for (const GdiCall& call : dc.GetCalls(true))
        texts += call.text + L"|";
    return texts;
}

}  // namespace

// A drawing on the starter library's A3 format: the coil table lists its
// contacts by the format's reference area (column number, row letter) when
// the drawing opens, as File > Remake Reference lists them, and again when
// it is opened anew from its reference file.
TEST_P(AppRoadCoilContactLists, ContactPlacesFollowTheFormatAreaFromTheOpenOn)
{
    ASSERT_TRUE(KvInstallRoadStarterData(home));
    path = KvMakeThreePageRoadDrawing(dir, "places.pdn", 3);
    AddSymbolsToPage(path, 1, {RoadSymbol(2600, 2000, {{L"*CS", L"KM1"}, {L"*GC", L"Pump"}}),
                               RoadSymbol(1000, 1600, {{L"*AS", L"KM1"}}), RoadSymbol(1000, 1200, {{L"*BS", L"KM1"}})});
    KvRoadAddToPage(path, 1, {}, [](CPageInfo& info) {
        info.m_strFormatName = L"A3";
        info.m_strSymbolLibrary = L"STARTER";
    });
    link.reallyOpen = true;
    ASSERT_TRUE(StartProgram(path));
    const std::vector<std::wstring> places{L"KM1: 13D 13E"};
    const auto expectPlaces = [&](const char* when) {
        CLentraxView* view = ActiveView();
        ASSERT_NE(view, nullptr) << when;
        CDataContainer* page = view->GetDocument()->GetPageData(1);
        ASSERT_NE(page, nullptr) << when;
        EXPECT_EQ(CoilPlaces(page), places) << when;
        const std::wstring drawn = DrawnTexts(view);
        for (const wchar_t* place : {L"|13D|", L"|13E|"})
            EXPECT_NE(drawn.find(place), std::wstring::npos) << when;
        EXPECT_EQ(drawn.find(L"**"), std::wstring::npos) << when;
    };
    expectPlaces("opened");

    CMainFrame* frame = Frame();
    user.QueueMessageBoxAnswer(IDYES);
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), kRemakeReferenceCommand));
    CScriptedUser::Pump();
    expectPlaces("remade");

    // Closed and opened again: the references come from the reference file.
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), ID_FILE_CLOSE));
    CScriptedUser::Pump();
    ASSERT_EQ(ActiveView(), nullptr);
    ASSERT_TRUE(std::filesystem::exists(dir.Native("places.ref")));
    user.QueueFileDialogAnswer(path);
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), ID_FILE_OPEN));
    CScriptedUser::Pump();
    expectPlaces("reopened");
    // Only Remake Reference's question was asked.
    EXPECT_EQ(user.MessageBoxes().size(), 1u);
}
