// The value strip of the status bar while a symbol is placed: Space steps
// through coordinates, magnification, scale and angle; what the user types
// and confirms with Enter sets the symbol that the next click places. The
// scale texts are ratios ("1/10" is a tenth, not 1).

#include "commands/InputBase.h"
#include "app/MainFrame.h"
#include "app/tests/RoadDrawings.h"
#include "app/tests/RoadSupport.h"
#include "app/tests/RoadSymbolPlacing.h"
#include "commands/PDFuncManager.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "commands/Paste.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/Entity.h"
#include "outside/entcore/Symbol.h"
#include "platform/afx/WinApp.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "symbols/SymAttEditDialog.h"
#include "view/LentraxView.h"
#include "view/ViewClipboard.h"

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace {

class AppRoadInputBar : public KvRoadProgramTest {
protected:
    void TearDown() override
    {
        KvRoadProgramTest::TearDown();
        CPDFuncManager::SetCommandSelection(FALSE);
        // The line command chosen from the menu outlives the program.
        CPDFuncManager::Reset();
        KvEmptyViewClipboard();  // the copied figure outlives the program
    }
};

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadInputBar);

TEST_P(AppRoadInputBar, TheFourModesSetWhatTheNextClickPlaces)
{
    KvScratchFolder dir;
    const KvRoadDrawingFiles files =
        KvRoadWriteDrawing(KvRoadFamily::Pdn, dir, "bar.pdn", home.File("Symbol"), home.File("Format"));
    KvRecordingFrameLink link;
    link.reallyOpen = true;
    KvRoadMarkChoice marks;
    ASSERT_TRUE(StartProgram(files.drawing));
    CMainFrame* frame = Frame();
    CLentraxView* view = ActiveView();
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(view, nullptr);
    CDataContainer* page = view->GetDocument()->GetPageData(1);
    ASSERT_NE(page, nullptr);
    CScriptedUser user;
    // Symbol placement brings up the strip itself: no drawing command of
    // the program has shown it before.
    CInputBase& strip = frame->TextStatusBar().m_wndInput;
    ASSERT_FALSE(strip.IsWindowVisible());
    frame->SendMessage(WM_COMMAND, 33583);
    CScriptedUser::Pump();
    ASSERT_TRUE(strip.IsWindowVisible());
    ASSERT_EQ(CPDFuncManager::GetInterruptType(), 0);
    // A click right after a menu closed belongs to the menu.
    KvWaitUntilTheViewTakesClicks();
    ASSERT_EQ(strip.m_nShown, 1);
    ASSERT_EQ(strip.m_nFieldCount, 2);   // coordinates

    struct Case {
        int mode;              // 1 magnification, 2 scale, 3 angle
        const wchar_t* first;
        const wchar_t* second;  // the scale bar's second text
        double scale;          // the placed symbol's scale afterwards
        double angle;          // and its angle
    };
    const Case cases[] = {
        {1, L"20", nullptr, 2.0, 0.0},
        {1, L"0", nullptr, 2.0, 0.0},            // refused: as before
        {1, L"4*(2+3)", nullptr, 2.0, 0.0},      // typed as a sum: worked out as 20
        {1, L"2^3+2", nullptr, 1.0, 0.0},
        {2, L"1/10", L"1/5", 0.2, 0.0},         // twice the size: a ratio of 2
        {2, L"1/10", L"1/20", 0.05, 0.0},
        {2, L"2", L"1/10", 0.005, 0.0},
        {2, L"1/10", L"1/10", 0.1, 0.0},
        {3, L"90", nullptr, 0.1, 90.0},
        {3, L"360", nullptr, 0.1, 90.0},         // out of range: as before
        {3, L"359.99", nullptr, 0.1, 359.99},
    };
    // Which of the four the strip shows: its layout tells.
    CString magnificationLabel, angleLabel;
    magnificationLabel.LoadString(24158);
    angleLabel.LoadString(24085);
    auto shownMode = [&]() {
        if (strip.m_nInputMode == CInputBase::kRatio)
            return 2;
        if (strip.m_nFieldCount == 2)
            return 0;
        if (strip.m_specs[0].label.Find(magnificationLabel) == 0)
            return 1;
        return strip.m_specs[0].label.Find(angleLabel) == 0 ? 3 : -1;
    };
    CScriptedMouse mouse(view);
    // Space also asks the view to pick up the symbol under the pointer, so
    // the pointer rests where there is none.
    const CPoint empty = view->ScrolledToClient(view->WorldToDevice(CDoublePoint(1850, 2000)));
    auto switchTo = [&](int wanted) {
        mouse.Move(empty);
        for (int presses = 0; presses < 4 && shownMode() != wanted; ++presses)
            KvRoadKeyInField(strip.m_wndFields[strip.m_nCurrentField], VK_SPACE);
        return shownMode() == wanted;
    };
    ASSERT_EQ(shownMode(), 0);
    double x = 300;
    CString lastScaleText = L"1/10";
    for (const Case& c : cases) {
        ASSERT_TRUE(switchTo(c.mode)) << c.mode;
        ASSERT_EQ(strip.m_nFieldCount, c.second != nullptr ? 2 : 1) << c.first;
        EXPECT_EQ(strip.m_nInputMode, c.mode == 2 ? CInputBase::kRatio : CInputBase::kNumeric) << c.first;
        if (c.mode == 2) {
            // The placement starts at a tenth; then the texts last confirmed.
            EXPECT_EQ(strip.GetFieldText(0), lastScaleText);
            lastScaleText = c.first;
        }
        strip.m_wndFields[0].SetWindowText(c.first);
        if (c.second != nullptr) {
            KvRoadKeyInField(strip.m_wndFields[0], VK_TAB);
            strip.m_wndFields[1].SetWindowText(c.second);
            KvRoadKeyInField(strip.m_wndFields[1], VK_RETURN);
        } else {
            KvRoadKeyInField(strip.m_wndFields[0], VK_RETURN);
        }
        user.AnswerDialog(CSymAttEditDialog::IDD, IDOK);
        const size_t before = KvRoadSymbolsOf(page).size();
        const CPoint click = view->ScrolledToClient(view->WorldToDevice(CDoublePoint(x, 600)));
        x += 150;
        mouse.Move(click);
        mouse.Click(click);
        CScriptedUser::Pump();
        const std::vector<CSymbol*> symbols = KvRoadSymbolsOf(page);
        ASSERT_EQ(symbols.size(), before + 1) << c.first;
        EXPECT_NEAR(symbols.back()->m_dScale, c.scale, 1e-9) << c.mode << " " << c.first;
        EXPECT_NEAR(symbols.back()->m_dAngle, c.angle, 1e-9) << c.mode << " " << c.first;
    }

    // Coordinates: typed X and Y (Y counts downwards) place at once, the
    // same offset apart as the typed values.
    ASSERT_TRUE(switchTo(0));
    std::vector<CDoublePoint> placed;
    for (const auto& [tx, ty] : {std::pair{L"100", L"50"}, std::pair{L"130", L"10"}}) {
        user.AnswerDialog(CSymAttEditDialog::IDD, IDOK);
        const size_t before = KvRoadSymbolsOf(page).size();
        strip.m_wndFields[0].SetWindowText(tx);
        KvRoadKeyInField(strip.m_wndFields[0], VK_TAB);
        strip.m_wndFields[1].SetWindowText(ty);
        KvRoadKeyInField(strip.m_wndFields[1], VK_RETURN);
        const std::vector<CSymbol*> symbols = KvRoadSymbolsOf(page);
        ASSERT_EQ(symbols.size(), before + 1) << tx;
        placed.push_back(symbols.back()->m_ptOrigin);
    }
    const double dx = placed[1].x - placed[0].x;
    const double dy = placed[1].y - placed[0].y;
    ASSERT_GT(dx, 0.0);
    EXPECT_NEAR(dy / dx, 40.0 / 30.0, 1e-9);   // 30 to the right, 40 up

    mouse.Click(view->ScrolledToClient(view->WorldToDevice(CDoublePoint(1500, 1000))), MK_RBUTTON);
    CScriptedUser::Pump();
    EXPECT_EQ(CPDFuncManager::IsInterruptActive(), 0);
    EXPECT_EQ(strip.m_nRefusals, 0);
}

// A copied circle pasted with the strip in scale mode: "1/10" to "1/5" is a
// ratio of 2, so the pasted circle has twice the radius, on the screen too.
TEST_P(AppRoadInputBar, PasteInScaleModeTakesTheRatioOfTheTwoScaleTexts)
{
    KvScratchFolder dir;
    const CString path = KvMakeThreePageRoadDrawing(dir, "paste.pdn");
    auto* circle = new CCircle;
    circle->m_ptCenter = CDoublePoint(800, 1500);
    circle->m_dRadius = 100;
    KvRoadAddToPage(path, 1, {circle});
    ASSERT_TRUE(StartProgram(path));
    CMainFrame* frame = Frame();
    CLentraxView* view = ActiveView();
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(view, nullptr);
    CDataContainer* page = view->GetDocument()->GetPageData(1);
    ASSERT_NE(page, nullptr);
    auto radii = [&]() {
        std::vector<CCircle*> found;
        for (POSITION pos = page->m_pList->GetHeadPosition(); pos != nullptr;)
            if (auto* c = dynamic_cast<CCircle*>(static_cast<CEntity*>(page->m_pList->GetNext(pos))))
                found.push_back(c);
        return found;
    };
    KvWaitUntilTheViewTakesClicks();
    CScriptedMouse mouse(view);
    auto client = [&](CDoublePoint p) { return view->ScrolledToClient(view->WorldToDevice(p)); };
    auto settle = [] {
        CScriptedUser::Pump();
        KvWaitUntilTheViewTakesClicks();
        CScriptedUser::Pump();
    };
    mouse.Click(client(CDoublePoint(900, 1500)));
    settle();
    ASSERT_NE(CPDFuncManager::HasSelection(), 0);
    view->SendMessage(WM_COMMAND, ID_VIEW_EDIT_COPY);
    CScriptedUser::Pump();
    view->SendMessage(WM_COMMAND, ID_VIEW_EDIT_PASTE);
    CScriptedUser::Pump();
    ASSERT_NE(dynamic_cast<CPaste*>(CPDFuncManager::GetActiveTool()), nullptr);

    CInputBase& strip = frame->TextStatusBar().m_wndInput;
    const CPoint empty = client(CDoublePoint(1800, 1200));
    mouse.Move(empty);
    CScriptedUser::Pump();
    for (int presses = 0; presses < 4 && strip.m_nInputMode != CInputBase::kRatio; ++presses)
        KvRoadKeyInField(strip.m_wndFields[strip.m_nCurrentField], VK_SPACE);
    ASSERT_EQ(strip.m_nInputMode, CInputBase::kRatio);
    ASSERT_EQ(strip.m_nFieldCount, 2);
    strip.m_wndFields[0].SetWindowText(L"1/10");
    KvRoadKeyInField(strip.m_wndFields[0], VK_TAB);
    strip.m_wndFields[1].SetWindowText(L"1/5");
    KvRoadKeyInField(strip.m_wndFields[1], VK_RETURN);
    EXPECT_EQ(strip.m_nRefusals, 0);

    const size_t before = radii().size();
    mouse.Move(empty);
    mouse.Click(empty);
    CScriptedUser::Pump();
    const std::vector<CCircle*> circles = radii();
    ASSERT_EQ(circles.size(), before + 1) << "nothing was pasted";
    const CCircle* pasted = circles.back();
    EXPECT_NEAR(pasted->m_dRadius, 200.0, 1e-6);
    mouse.Click(client(CDoublePoint(1800, 600)), MK_RBUTTON);
    CScriptedUser::Pump();
    view->Invalidate();
    view->UpdateWindow();
    const CDoublePoint c = pasted->m_ptCenter;
    EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(c.x + 200, c.y))) << "the pasted circle is not drawn at twice the size";
    EXPECT_FALSE(KvRoadInkAt(view, CDoublePoint(c.x + 100, c.y))) << "a circle of the copied size is drawn";
}
