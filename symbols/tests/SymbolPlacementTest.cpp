// Placing library symbols through the placement commands against a view
// that keeps the page's entity list and answers the placement's messages.

#include "symbols/SymbolPlacement.h"

#include "commands/tests/CommandTestKit.h"
#include "common/SymConnect.h"
#include "common/SymbolServices.h"
#include "document/DataContainer.h"
#include "outside/entcore/ContPoint.h"
#include "outside/entcore/ElecLine.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/UserInput.h"
#include "settings/ProgramSettings.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

// These are message numbers the view is sent, except kCommit and kEndNumberInput, which arrive as
// the WPARAM of WM_COMMAND.
constexpr UINT kAttributeInput = 32997;
constexpr UINT kRemoveAt = 33561;
constexpr UINT kTextsAt = 33562;
constexpr UINT kExplode = 32991;
constexpr UINT kCommit = 32887;
constexpr UINT kExists = 33531;
constexpr UINT kAllowed = 33536;
constexpr UINT kPlacementPoint = 33530;
constexpr UINT kEndNumberInput = 33529;
constexpr UINT kReconnect = 32999;
constexpr UINT kHasCircuitGrid = 33162;

CText* FigureText(const wchar_t* text)
{
    auto* t = new CText;
    t->m_Text = text;
    return t;
}

// The library: symbol 1 a line with a device name and a comment, symbol 2
// only a device-name text and a connection point, symbol 3 only a comment.
struct Library : CSymbolServices {
    // Indexed directly by symbol number, so slot 0 stays empty. Library owns the entities in these
    // lists; lookups only hand out pointers to the lists.
    CObList figures[4];
    Library()
    {
        // The line stores just its end point and starts where the pen before it stands, so the pen
        // has to come first: here the line runs from (0, 0) to (20, 0).
        auto* pen = new CMovePen(CDoublePoint(0, 0));
        figures[1].AddTail(pen);
        figures[1].AddTail(new CLine(CDoublePoint(20, 0)));
        figures[1].AddTail(FigureText(L"*GC"));
        figures[1].AddTail(FigureText(L"*DN"));
        figures[2].AddTail(FigureText(L"*DN"));
        figures[2].AddTail(new CContPoint);
        figures[3].AddTail(FigureText(L"*GC"));
        KvSetSymbolServices(this);
    }
    ~Library() override
    {
        // Unregistered before the figures are deleted, so that no lookup can return a list whose
        // entities are gone. CObList does not delete its elements, hence the loop.
        KvSetSymbolServices(nullptr);
        for (CObList& list : figures) {
            while (!list.IsEmpty())
                delete static_cast<CEntity*>(list.RemoveHead());
        }
    }
    // The library name is ignored. The range check also guards the array index: 0 and numbers
    // above 3 report no symbol and leave the entry untouched.
    bool FindCachedSymbol(const CString&, WORD number, KvCachedSymbol& entry) override
    {
        if (number < 1 || number > 3)
            return false;
        entry.entities = &figures[number];
        return true;
    }
};

// Plays the drawing view for the placement commands. WindowProc answers from the public fields,
// which a test sets beforehand (kind, circuitGrid, typeValues, placementPoint) or reads afterwards
// (commits, exploded, warnings, page).
class PlacementView : public CCommandTestView {
public:
    PlacementView()
    {
        page.m_pList = new CEntityList;
        page.m_nPageNo = 1;
        page.m_PageInfo.m_strSymbolLibrary = L"LIB";
    }
    // Destroyed here, while the WindowProc override and the page still exist; from a base class
    // destructor the virtual call would no longer reach this class.
    ~PlacementView() override { DestroyWindow(); }

    CDataContainer page;
    int kind = 1;
    int commits = 0;
    int exploded = 0;
    int circuitGrid = 0;
    std::vector<UINT> warnings;
    // Stands for the user filling in the attribute input. Left empty, the input is answered with 1
    // and the symbol's values stay as they were.
    std::function<void(CSymbol&)> typeValues;
    CDoublePoint placementPoint{50, 60};

    // Returns a snapshot in page order, so a caller may remove entities while looping over it, as
    // kRemoveAt does. The pointers still belong to the page and dangle once their symbol is
    // deleted.
    std::vector<CSymbol*> Symbols()
    {
        std::vector<CSymbol*> out;
        for (POSITION pos = page.m_pList->GetHeadPosition(); pos;) {
            if (auto* s = dynamic_cast<CSymbol*>(page.m_pList->GetNext(pos)))
                out.push_back(s);
        }
        return out;
    }

    LRESULT WindowProc(UINT message, WPARAM w, LPARAM l) override
    {
        switch (message) {
        case VM_PAGE: return reinterpret_cast<LRESULT>(&page);
        case VM_DOCUMENT_TYPE: return kind;
        case VM_ADD_ENTITY:
            // The page list keeps the very pointer that was sent, so the entity is deleted through
            // the page from here on.
            page.m_pList->AddTail(reinterpret_cast<CEntity*>(w));
            return 1;
        case VM_WARNING_TEXT: warnings.push_back(static_cast<UINT>(w)); return 1;
        case kAttributeInput:
            if (typeValues)
                typeValues(*reinterpret_cast<CSymbol*>(w));
            return 1;
        // Counted only: no loose entities are created, so tests look at the counter and not at the
        // page.
        case kExplode: ++exploded; return 1;
        case kHasCircuitGrid: return circuitGrid;
        case kReconnect: {
            // One connection point at the symbol's origin.
            auto* s = reinterpret_cast<CSymbol*>(w);
            s->m_ConnectList.AddTail(new CSymConnect(s->m_ptOrigin));
            return 1;
        }
        case kExists: return w >= 1 && w <= 2 ? 1 : 0;
        case kAllowed: return 1;
        case kPlacementPoint: return reinterpret_cast<LRESULT>(&placementPoint);
        // The WPARAM points to two doubles, x then y. Every symbol whose origin lies within 0.001
        // of them on both axes goes, not just the first, and each is unlinked from the list before
        // it is deleted.
        case kRemoveAt: {
            const auto* xy = reinterpret_cast<const double*>(w);
            for (CSymbol* s : Symbols()) {
                if (std::fabs(s->m_ptOrigin.x - xy[0]) < 0.001 && std::fabs(s->m_ptOrigin.y - xy[1]) < 0.001) {
                    page.m_pList->RemoveAt(page.m_pList->Find(s));
                    delete s;
                }
            }
            return 1;
        }
        // Appends copies of the attribute texts of the first symbol at the point to the list in
        // the LPARAM. Being copies, they outlive the old symbol if it is removed next; the
        // receiver has to free them. With no symbol there the answer is 0 and the list is
        // unchanged.
        case kTextsAt: {
            const auto* at = reinterpret_cast<const CDoublePoint*>(w);
            for (CSymbol* s : Symbols()) {
                if (std::fabs(s->m_ptOrigin.x - at->x) < 0.001 && std::fabs(s->m_ptOrigin.y - at->y) < 0.001) {
                    for (POSITION pos = s->m_AttList.GetHeadPosition(); pos;)
                        reinterpret_cast<CObList*>(l)->AddTail(
                            new CSymAttText(*static_cast<CSymAttText*>(s->m_AttList.GetNext(pos))));
                    return 1;
                }
            }
            return 0;
        }
        case WM_COMMAND:
            // Counted and then passed on: cases that break out of the switch still reach
            // CCommandTestView, while those that return do not.
            if (w == kCommit)
                ++commits;
            break;
        default:
            break;
        }
        return CCommandTestView::WindowProc(message, w, l);
    }
};

// The result of HaveAttribute is dropped, so use HaveAttribute itself to check whether a symbol
// has the attribute at all.
CString ValueOf(const CSymbol& symbol, const wchar_t* code)
{
    CString value;
    symbol.HaveAttribute(code, value);
    return value;
}

class SymbolPlacement : public ::testing::Test {
protected:
    // Member order matters: destruction runs backwards, so the view goes first, then the library,
    // which unregisters itself, and the resources last.
    CommandResourceScope resources;
    Library library;
    PlacementView view;

    void SetUp() override
    {
        // Registered afresh for each test because TearDown clears the factories. The replacement
        // setting is global to the program, so it is reset on both sides.
        RegisterSymbolPlacementTools();
        TheProgramSettings().circuit.replaceSymbol = 0;
    }
    void TearDown() override
    {
        // The running tool is ended before its factories are cleared and before the view it was
        // started on is destroyed.
        CPDFuncManager::EndInterruptTool();
        for (int type : {0, 24, 25})
            CPDFuncManager::RegisterInterruptTool(type, nullptr);
        KvUserSetKeyDown(VK_CONTROL, FALSE);
        TheProgramSettings().circuit.replaceSymbol = 0;
    }
    // One complete run of the command: start, a single click, end. Nothing of the tool is left
    // active between two calls.
    void Place(int number, CDoublePoint at)
    {
        CPDFuncManager::StartInterruptTool(&view, nullptr, 0, number, 0, 0, 1.0);
        CPDFuncManager::OnPoint(&at, nullptr, 0);
        CPDFuncManager::EndInterruptTool();
    }
};

}  // namespace

TEST_F(SymbolPlacement, AClickPlacesTheSymbolWithTheValuesTypedAndCommitsOneStep)
{
    // Values are chosen by attribute code, so the checks below also show that each text kept its
    // own value, whatever order the symbol holds them in.
    view.typeValues = [](CSymbol& s) {
        for (POSITION pos = s.m_AttList.GetHeadPosition(); pos;) {
            auto* a = static_cast<CSymAttText*>(s.m_AttList.GetNext(pos));
            a->m_Value = CString(a->m_Code) == L"*DN" ? L"CR1" : L"Pump";
        }
    };
    Place(1, CDoublePoint(100, 200));
    const std::vector<CSymbol*> placed = view.Symbols();
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0]->m_nSymNo, 1);
    EXPECT_EQ(placed[0]->m_ptOrigin, CDoublePoint(100, 200));
    EXPECT_EQ(ValueOf(*placed[0], L"*DN"), CString(L"CR1"));
    EXPECT_EQ(ValueOf(*placed[0], L"*GC"), CString(L"Pump"));
    EXPECT_EQ(view.commits, 1);
}

TEST_F(SymbolPlacement, ReplacementSettingLeavesOneSymbolAtAPoint)
{
    // With 0 the second symbol joins the first, giving two; with 1 the first is removed, leaving
    // one. No values are typed, yet symbol 1 stays because its figure also has a line.
    for (int replace : {0, 1}) {
        TheProgramSettings().circuit.replaceSymbol = replace;
        Place(1, CDoublePoint(10, 10));
        Place(1, CDoublePoint(10, 10));
        EXPECT_EQ(view.Symbols().size(), replace ? 1u : 2u) << "REPLACE_SYMBOL " << replace;
        // Emptied so that the second round counts from zero again.
        while (!view.page.m_pList->IsEmpty())
            delete static_cast<CEntity*>(view.page.m_pList->RemoveHead());
    }
}

TEST_F(SymbolPlacement, CtrlReplacesTheSymbolAndKeepsValuesByAttributeType)
{
    view.typeValues = [](CSymbol& s) {
        for (POSITION pos = s.m_AttList.GetHeadPosition(); pos;) {
            auto* a = static_cast<CSymAttText*>(s.m_AttList.GetNext(pos));
            a->m_Value = CString(a->m_Code) == L"*DN" ? L"CR7" : L"Fan";
        }
    };
    Place(1, CDoublePoint(40, 40));
    // From here on, any request for attribute input fails the test: the values must come from the
    // symbol being replaced.
    view.typeValues = [](CSymbol&) { ADD_FAILURE() << "an inherited placement asks for nothing"; };

    // Nothing under the cursor: the prompt, and nothing is placed.
    KvUserSetKeyDown(VK_CONTROL, TRUE);
    Place(2, CDoublePoint(90, 90));
    EXPECT_EQ(view.warnings, std::vector<UINT>{25449});
    EXPECT_EQ(view.Symbols().size(), 1u);

    // Symbol 2 only has a device name: it takes the old one.
    Place(2, CDoublePoint(40, 40));
    // Fetched anew, since the symbol placed first has been deleted by the replacement. CR7 moves
    // over under *DN, while Fan is lost because symbol 2 has no *GC text to take it.
    const std::vector<CSymbol*> placed = view.Symbols();
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0]->m_nSymNo, 2);
    EXPECT_EQ(ValueOf(*placed[0], L"*DN"), CString(L"CR7"));
    EXPECT_FALSE(placed[0]->HaveAttribute(L"*GC"));
}

TEST_F(SymbolPlacement, AnAttributeOnlySymbolLeftEmptyIsTakenBackWithoutAStep)
{
    // typeValues is still empty, so the only attribute keeps no value. The symbol would be
    // invisible on the page, so neither it nor an undo step may remain.
    Place(2, CDoublePoint(30, 30));
    EXPECT_TRUE(view.Symbols().empty());
    EXPECT_EQ(view.commits, 0);

    view.typeValues = [](CSymbol& s) { static_cast<CSymAttText*>(s.m_AttList.GetHead())->m_Value = L"X1"; };
    Place(2, CDoublePoint(30, 30));
    EXPECT_EQ(view.Symbols().size(), 1u);
    EXPECT_EQ(view.commits, 1);
}

TEST_F(SymbolPlacement, InSymbolAndFormatDocumentsTheFigureBecomesLooseEntities)
{
    view.kind = 3;
    Place(1, CDoublePoint(5, 5));
    EXPECT_TRUE(view.Symbols().empty());
    EXPECT_EQ(view.exploded, 1);
}

TEST_F(SymbolPlacement, NumberInputPlacesAtThePlacementPointAndRefusesMissingNumbers)
{
    CSymbolNbInput input;
    input.SetView(&view);
    view.typeValues = [](CSymbol& s) { static_cast<CSymAttText*>(s.m_AttList.GetHead())->m_Value = L"K1"; };
    // The view answers kExists with 0 for 7, so the number is refused with a warning and nothing
    // is placed; 2 exists and goes to the view's placementPoint.
    EXPECT_EQ(input.PlaceNumber(7), 0);
    EXPECT_EQ(view.warnings, std::vector<UINT>{24821});
    EXPECT_EQ(input.PlaceNumber(2), 1);
    ASSERT_EQ(view.Symbols().size(), 1u);
    EXPECT_EQ(view.Symbols()[0]->m_ptOrigin, CDoublePoint(50, 60));
    EXPECT_EQ(ValueOf(*view.Symbols()[0], L"*DN"), CString(L"K1"));
    EXPECT_EQ(TheSymbolPlacementMemory().lastNumber, 2);
    EXPECT_EQ(input.HasInput(), 0);

    // A click ends the number input.
    CDoublePoint p(1, 1);
    input.OnPoint(&p, nullptr, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(view.Count(WM_COMMAND, kEndNumberInput), 1);
}

// The band starts at ten times the page scale, the unit factor of the view,
// and draws the figure at its magnification: the symbol takes the size of
// its preview, its library size on a page of 1/10, and a typed
// magnification multiplies that.
TEST_F(SymbolPlacement, TheSymbolScaleIsATenthOfTheBandMagnification)
{
    struct Case {
        double pageScale;
        double typedMagnification;  // 0: as the band started
        double symbolScale;
    };
    // On a page of 0.1 the band starts at 10 * 0.1 = 1.0 and the symbol gets 1.0 / 10 = 0.1. In
    // the last case the typed 3.0 replaces the band's scale, giving 3.0 / 10 = 0.3.
    const Case cases[] = {{0.1, 0, 0.1}, {1.0, 0, 1.0}, {0.5, 0, 0.5}, {0.1, 3.0, 0.3}};
    CObList figure;
    const CDoublePoint base(0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pageScale);
        TheCommandViewState().unitFactor = 10.0 * c.pageScale;
        CPDFuncManager::StartInterruptTool(&view, nullptr, 0, 1, 0, 0, 1.0);
        CPDFunc* tool = CPDFuncManager::GetActiveTool();
        ASSERT_NE(tool, nullptr);
        // The band is attached by hand after the tool has started and before the click, which
        // takes both scale and rotation from it.
        tool->m_pRubberBand = new CRubberBand(46, &view, &figure, &base);
        tool->m_pRubberBand->m_dScale = 10.0 * c.pageScale;
        tool->m_pRubberBand->m_dRotation = 90.0;
        if (c.typedMagnification > 0)
            tool->m_pRubberBand->m_dScale = c.typedMagnification;
        CDoublePoint at(10, 20);
        CPDFuncManager::OnPoint(&at, nullptr, 0);
        CPDFuncManager::EndInterruptTool();
        ASSERT_FALSE(view.Symbols().empty());
        // Symbols from earlier cases stay on the page, so the newest one is the last in the list.
        EXPECT_DOUBLE_EQ(view.Symbols().back()->m_dScale, c.symbolScale);
        EXPECT_DOUBLE_EQ(view.Symbols().back()->m_dAngle, 90.0);
    }
    // The unit factor is shared state and would otherwise scale the tests that follow.
    TheCommandViewState().unitFactor = 1.0;
}

// The lines that a placed symbol's connection point cuts are marked; a
// comment-only symbol on a ladder page takes the reach of the multi-line
// wire through its point as its parallel-line offset.
TEST_F(SymbolPlacement, TheSymbolMarksTheLinesItCutsAndACommentSymbolTakesTheBundleOffset)
{
    struct Case {
        int number;
        int grid;
        double offset;
    };
    // The wire below has 3 phases at a pitch of 30, so its reach is (3 - 1) * 30 = 60. Without the
    // circuit grid the offset stays 0, as it does for symbol 1, which is more than a comment.
    const Case cases[] = {{3, 1, 60.0}, {3, 0, 0.0}, {1, 1, 0.0}};
    // Symbol 3 consists of a single text, so it needs a value to remain on the page.
    view.typeValues = [](CSymbol& s) { static_cast<CSymAttText*>(s.m_AttList.GetHead())->m_Value = L"V"; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number * 10 + c.grid);
        // The first line runs along y = 100 through the click at (100, 100); the second, at y =
        // 300, misses it. The wire stands at x = 100 and passes through the click as well.
        auto* pen = new CMovePen(CDoublePoint(0, 100));
        auto* cut = new CLine(CDoublePoint(200, 100));
        auto* aside = new CMovePen(CDoublePoint(0, 300));
        auto* away = new CLine(CDoublePoint(200, 300));
        auto* bundle = new CElecLine;
        bundle->m_ptStart = CDoublePoint(100, 0);
        bundle->m_ptEnd = CDoublePoint(100, 400);
        bundle->m_nPhaseStart = 3;
        bundle->m_nPitchX = 30;
        // The element type is spelled out because these pointers have different types and none
        // could be deduced. Each pen must directly precede its line.
        for (CEntity* e : std::initializer_list<CEntity*>{pen, cut, aside, away, bundle})
            view.page.m_pList->AddTail(e);
        view.circuitGrid = c.grid;
        Place(c.number, CDoublePoint(100, 100));
        EXPECT_EQ(cut->m_bMark, 1);
        EXPECT_EQ(away->m_bMark, 0);
        ASSERT_EQ(view.Symbols().size(), 1u);
        EXPECT_DOUBLE_EQ(view.Symbols()[0]->m_dParallelOffset, c.offset);
        // Deletes the marked lines along with the symbol, so the next case starts with fresh,
        // unmarked ones.
        while (!view.page.m_pList->IsEmpty())
            delete static_cast<CEntity*>(view.page.m_pList->RemoveHead());
    }
}
