// The style bar's layer combo through the started program: the user opens
// its list with the mouse, switches the page's layer off and on again at
// the row's display square (the square's picture and the drawing, its
// title block included, follow),
// and makes another layer current by clicking its name; the click that
// follows a choice at once belongs to the list, not to the drawing.

#include "app/MainFrame.h"
#include "app/MainFrameBars.h"
#include "app/tests/RoadDrawings.h"
#include "app/tests/RoadSupport.h"
#include "commands/PDFuncManager.h"
#include "controls/PopupCloseStamp.h"
#include "controls/ComboBoxLayer.h"
#include "controls/ComboListBox.h"
#include "outside/entcore/Entity.h"
#include "platform/core/CodePage.h"
#include "settings/LayerTable.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/UserInput.h"
#include "view/LentraxView.h"
#include "view/ViewInputMessages.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

// The pixels of a part of a window as the screen shows it.
std::vector<COLORREF> LayerRoadPixels(HWND window, const CRect& part)
{
    std::vector<COLORREF> pixels;
    int width = 0, height = 0;
    if (!KvScriptedWindowPixels(window, pixels, width, height))
        return {};
    std::vector<COLORREF> out;
    for (int y = std::max(0, static_cast<int>(part.top)); y < std::min(height, static_cast<int>(part.bottom)); ++y)
        for (int x = std::max(0, static_cast<int>(part.left)); x < std::min(width, static_cast<int>(part.right)); ++x)
            out.push_back(pixels[static_cast<size_t>(y) * width + x]);
    return out;
}

class AppRoadLayerCombo : public KvRoadProgramTest {
protected:
    int layerBefore = 0;
    void SetUp() override
    {
        KvRoadProgramTest::SetUp();
        layerBefore = CEntity::GetCurrentLayer();
    }
    void TearDown() override
    {
        KvRoadProgramTest::TearDown();
        CEntity::SetCurrentLayer(layerBefore);
    }
    static void Settle()
    {
        for (int i = 0; i < 4; ++i) {
            CScriptedUser::Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
};

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadLayerCombo);

TEST_P(AppRoadLayerCombo, TheListSwitchesThePagesLayerOffAndOnAndMakesAnotherCurrent)
{
    KvScratchFolder dir;
    const KvRoadDrawingFiles files =
        KvRoadWriteDrawing(KvRoadFamily::Pdn, dir, "layers.pdn", home.File("Symbol"), home.File("Format"));
    ASSERT_TRUE(StartProgram(files.drawing));
    CLentraxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->m_pFormat, nullptr);
    CComboBoxLayer& combo = Frame()->Bars()->m_controls.m_wndLayerCombo;
    ASSERT_NE(combo.GetSafeHwnd(), nullptr);
    // The marker line of page 1 and the format's frame stand on layer 0;
    // nothing of the page lies on the frame's left side.
    const CDoublePoint onFrame(KvRoadPlaces::kFrameLeft, 1500);
    ASSERT_TRUE(KvRoadInkAt(view, CDoublePoint(600, 300)));
    ASSERT_TRUE(KvRoadInkAt(view, onFrame));

    CScriptedUser user;
    CRect field;
    combo.GetClientRect(&field);
    CScriptedMouse comboMouse(&combo);
    comboMouse.Click(CPoint(field.right - 6, field.Height() / 2));
    Settle();
    ASSERT_TRUE(combo.IsDropListVisible());
    CComboListBox& list = combo.GetDropList();
    CRect row0;
    list.GetItemRect(0, &row0);
    const CRect displaySquare(row0.left, row0.top, row0.left + 16, row0.bottom);
    const std::vector<COLORREF> shown = LayerRoadPixels(list.GetSafeHwnd(), displaySquare);
    ASSERT_FALSE(shown.empty());

    // The display square of layer 0: off. The list stays open, its row
    // shows the other picture, and the page's line is no longer drawn.
    CScriptedMouse listMouse(&list);
    listMouse.Click(CPoint(row0.left + 8, row0.top + 3));
    Settle();
    EXPECT_TRUE(combo.IsDropListVisible());
    const std::vector<COLORREF> hidden = LayerRoadPixels(list.GetSafeHwnd(), displaySquare);
    EXPECT_NE(hidden, shown);
    Settle();
    // The switch itself repaints the title block's part of the layer.
    EXPECT_FALSE(KvRoadShownInkAt(view, onFrame));
    EXPECT_FALSE(KvRoadInkAt(view, CDoublePoint(600, 300)));
    EXPECT_FALSE(KvRoadInkAt(view, onFrame));

    // And on again.
    listMouse.Click(CPoint(row0.left + 8, row0.top + 3));
    Settle();
    EXPECT_EQ(LayerRoadPixels(list.GetSafeHwnd(), displaySquare), shown);
    Settle();
    EXPECT_TRUE(KvRoadShownInkAt(view, onFrame));
    EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(600, 300)));

    // The pointer crossing the drawing leaves the dropped list its keys:
    // the frame tells the view the list is down.
    EXPECT_NE(Frame()->SendMessage(FM_ISLAYERLISTOPEN), 0);
    CScriptedMouse viewMouse(view);
    viewMouse.Move(CPoint(120, 120));
    Settle();
    EXPECT_TRUE(combo.IsDropListVisible());
    EXPECT_EQ(::GetFocus(), list.GetSafeHwnd());

    // A click on the name of layer 3 makes it current and closes the list.
    CRect row3;
    list.GetItemRect(3, &row3);
    listMouse.Click(CPoint(row3.left + 80, row3.top + 3));
    Settle();
    EXPECT_FALSE(combo.IsDropListVisible());
    EXPECT_EQ(Frame()->SendMessage(FM_ISLAYERLISTOPEN), 0);
    EXPECT_EQ(combo.GetCurSel(), 3);
    EXPECT_EQ(CEntity::GetCurrentLayer(), 3);
}

// Choosing a layer whose display is off makes it current and says so; the
// colour swatch of a row recolours that layer through the colour dialog
// and leaves the list open; Esc closes it without choosing anything.
TEST_P(AppRoadLayerCombo, AHiddenChoiceIsReportedTheSwatchRecoloursAndEscChoosesNothing)
{
    KvScratchFolder dir;
    ASSERT_TRUE(StartProgram(KvMakeThreePageRoadDrawing(dir, "hidden.pdn")));
    CComboBoxLayer& combo = Frame()->Bars()->m_controls.m_wndLayerCombo;
    ASSERT_NE(combo.GetSafeHwnd(), nullptr);
    CScriptedUser user;
    CRect field;
    combo.GetClientRect(&field);
    CScriptedMouse comboMouse(&combo);
    const auto open = [&] {
        comboMouse.Click(CPoint(field.right - 6, field.Height() / 2));
        Settle();
    };
    open();
    ASSERT_TRUE(combo.IsDropListVisible());
    CComboListBox& list = combo.GetDropList();
    CScriptedMouse listMouse(&list);
    CRect row2;
    list.GetItemRect(2, &row2);
    listMouse.Click(CPoint(row2.left + 8, row2.top + 3));
    Settle();
    listMouse.Click(CPoint(row2.left + 80, row2.top + 3));
    Settle();
    EXPECT_FALSE(combo.IsDropListVisible());
    EXPECT_EQ(combo.GetCurSel(), 2);
    EXPECT_EQ(CEntity::GetCurrentLayer(), 2);
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_EQ(user.LastMessageBoxText(), GetParam() == 2 ? CString(L"Non-display layer was selected.")
                                                         : CString(L"非表示レイヤが選択されました。"));

    open();
    ASSERT_TRUE(combo.IsDropListVisible());
    CRect row0;
    list.GetItemRect(0, &row0);
    user.QueueColorDialogAnswer(RGB(250, 10, 20));
    listMouse.Click(CPoint(row0.left + 56, row0.top + 3));
    Settle();
    EXPECT_TRUE(combo.IsDropListVisible());
    ASSERT_NE(Frame()->GetLayerTableAt(0), nullptr);
    EXPECT_EQ(Frame()->GetLayerTableAt(0)->GetColor(), RGB(250, 10, 20));

    KvUserKey(list.GetSafeHwnd(), VK_ESCAPE);
    Settle();
    EXPECT_FALSE(combo.IsDropListVisible());
    EXPECT_EQ(combo.GetCurSel(), 2);
    EXPECT_EQ(CEntity::GetCurrentLayer(), 2);
    EXPECT_EQ(user.MessageBoxes().size(), 1u);
}

// A click on the drawing right after a layer was chosen in the list is the
// tail of the choice: the select command takes nothing, the status line
// keeps its prompt and the line is drawn as before. A click a moment later
// selects the line.
TEST_P(AppRoadLayerCombo, AClickOnTheDrawingRightAfterAChoiceDoesNotReachTheCommand)
{
    KvScratchFolder dir;
    CLentraxView* view = StartOnDrawing(KvMakeThreePageRoadDrawing(dir, "guard.pdn"));
    ASSERT_NE(view, nullptr);
    CComboBoxLayer& combo = Frame()->Bars()->m_controls.m_wndLayerCombo;
    ASSERT_NE(combo.GetSafeHwnd(), nullptr);
    const CDoublePoint onLine(600, 300);
    const CPoint at = view->ScrolledToClient(view->WorldToDevice(onLine));
    const CString prompt = Frame()->StatusBar().GetPaneText(0);
    const COLORREF lineColour = KvRoadColourAt(view, onLine);
    ASSERT_EQ(CPDFuncManager::GetSelectionList(), nullptr);

    CScriptedUser user;
    CRect field;
    combo.GetClientRect(&field);
    CScriptedMouse comboMouse(&combo);
    CComboListBox& list = combo.GetDropList();
    CScriptedMouse listMouse(&list);
    CScriptedMouse viewMouse(view);
    // The click must come within the list's 200 ms; a machine too busy to
    // click that fast tries again.
    bool inTime = false;
    for (int attempt = 0; attempt < 3 && !inTime; ++attempt) {
        comboMouse.Click(CPoint(field.right - 6, field.Height() / 2));
        Settle();
        ASSERT_TRUE(combo.IsDropListVisible());
        CRect row;
        list.GetItemRect(1 + attempt, &row);
        listMouse.Click(CPoint(row.left + 80, row.top + 3));
        CScriptedUser::Pump();
        ASSERT_FALSE(combo.IsDropListVisible());
        viewMouse.Move(at);
        viewMouse.Click(at);
        inTime = GetTickCount() - GetPopupClosedTick() < 200;
        CScriptedUser::Pump();
        if (!inTime && CPDFuncManager::GetSelectionList() != nullptr) {
            KvUserKey(view->GetSafeHwnd(), VK_ESCAPE);
            CScriptedUser::Pump();
        }
    }
    ASSERT_TRUE(inTime) << "the machine never clicked within 200 ms of the choice";
    EXPECT_EQ(CPDFuncManager::GetSelectionList(), nullptr);
    EXPECT_EQ(WideToUtf8(Frame()->StatusBar().GetPaneText(0).GetString()), WideToUtf8(prompt.GetString()));
    view->UpdateWindow();
    Settle();
    EXPECT_EQ(KvRoadColourAt(view, onLine), lineColour);

    // Later the same click selects the line and the view shows it so.
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    KvWaitUntilTheViewTakesClicks();
    viewMouse.Move(at);
    viewMouse.Click(at);
    Settle();
    CObList* selection = CPDFuncManager::GetSelectionList();
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->GetCount(), 1);
    EXPECT_NE(WideToUtf8(Frame()->StatusBar().GetPaneText(0).GetString()), WideToUtf8(prompt.GetString()));
    view->UpdateWindow();
    Settle();
    EXPECT_NE(KvRoadColourAt(view, onLine), lineColour);
}
