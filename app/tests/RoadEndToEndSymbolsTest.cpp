// Symbols end to end, as a user places them: the symbol bar shows the
// page's library, two symbols are placed from its cell on the ladder page
// with their device names typed in the attribute dialog, the select
// command's Auto Count-up numbers the pair, Space on one opens its
// attribute dialog where a name is changed, and Ctrl+Z takes it back.

#include "app/MainFrame.h"
#include "app/MainFrameBars.h"
#include "app/tests/RoadDrawings.h"
#include "app/tests/RoadSupport.h"
#include "commands/PDFuncManager.h"
#include "common/AutoAttributes.h"
#include "common/CountupDevice.h"
#include "devices/AutoCountupDialog.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/UserInput.h"
#include "platform/win/WinApi.h"
#include "symbols/SymAttEditDialog.h"
#include "symbols/SymbolBar.h"
#include "view/LentraxView.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace road_end_to_end_symbols {

constexpr UINT kAutoCountupCommand = 33198;
constexpr UINT kAutoDeviceNameSwitch = 33749;
constexpr UINT kSelectAllCommand = 33378;

void Settle()
{
    KvWaitUntilTheViewTakesClicks();
    CScriptedUser::Pump();
}

// A key on the window that has the focus, Ctrl held when asked.
void Press(UINT key, bool control = false)
{
    const HWND focus = ::GetFocus();
    ASSERT_NE(focus, nullptr);
    if (control)
        KvUserSetKeyDown(VK_CONTROL, TRUE);
    KvUserKey(focus, key);
    if (control)
        KvUserSetKeyDown(VK_CONTROL, FALSE);
    CScriptedUser::Pump();
}

// The device names of the page's symbols at the given places, in that
// order ("(none)" where no symbol stands).
std::vector<std::string> NamesAt(CDataContainer* page, std::initializer_list<CDoublePoint> places, double reach)
{
    std::vector<std::string> names;
    for (const CDoublePoint& p : places) {
        std::string found = "(none)";
        for (POSITION pos = page->m_pList->GetHeadPosition(); pos != nullptr;) {
            auto* s = dynamic_cast<CSymbol*>(static_cast<CEntity*>(page->m_pList->GetNext(pos)));
            CString name;
            if (s != nullptr && std::fabs(s->m_ptOrigin.x - p.x) <= reach && std::fabs(s->m_ptOrigin.y - p.y) <= reach)
                found = s->HaveAttribute(L"*DN", name) ? std::string(CStringA(name).GetString()) : "(no name)";
        }
        names.push_back(found);
    }
    return names;
}

CSymbol* SymbolNear(CDataContainer* page, CDoublePoint p, double reach)
{
    for (POSITION pos = page->m_pList->GetHeadPosition(); pos != nullptr;) {
        auto* s = dynamic_cast<CSymbol*>(static_cast<CEntity*>(page->m_pList->GetNext(pos)));
        if (s != nullptr && std::fabs(s->m_ptOrigin.x - p.x) <= reach && std::fabs(s->m_ptOrigin.y - p.y) <= reach)
            return s;
    }
    return nullptr;
}

class AppRoadEndToEndSymbols : public KvRoadProgramTest {
protected:
    KvScratchFolder dir;  // outlives the program, which writes beside the drawing as it closes
    AutoAttributeSettings savedAuto = TheAutoAttributeSettings();

    void TearDown() override
    {
        StopProgram();
        TheAutoAttributeSettings().deviceCountUp = savedAuto.deviceCountUp;
        TheCountupDevices().Clear();
        KvRoadProgramTest::TearDown();
    }
};

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadEndToEndSymbols);

TEST_P(AppRoadEndToEndSymbols, PlacedFromTheBarCountedUpEditedAndUndone)
{
    using R = KvRoadPlaces;
    const KvRoadDrawingFiles files = KvRoadWriteDrawing(KvRoadFamily::Pdn, dir, "symbols.pdn", home.File("Symbol"),
                                                        home.File("Format"));
    KvRecordingFrameLink link;
    link.reallyOpen = true;
    ASSERT_TRUE(StartProgram(files.drawing));
    CMainFrame* frame = Frame();
    CLentraxView* view = ActiveView();
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(view, nullptr);
    CDataContainer* page = view->GetDocument()->GetPageData(1);
    ASSERT_NE(page, nullptr);
    TheAutoAttributeSettings().deviceCountUp = FALSE;
    Settle();

    // The bar shows the page's library; its first cell is symbol 1.
    CSymbolBar& bar = frame->Bars()->m_wndSymbolBar;
    EXPECT_TRUE(bar.IsWindowVisible());
    EXPECT_EQ(bar.GetLibraryTitle().CompareNoCase(R::kLibraryName), 0);
    ASSERT_GT(bar.GetVisibleCount(), 0);
    CSymbolBarCell* cell = bar.GetCell(0);
    ASSERT_EQ(cell->m_nSymbolNo, R::kSymbolNumber);

    // Two symbols from the cell, each named in the attribute dialog.
    CScriptedUser user;
    auto nameIt = [&] {
        user.OnDialog(CSymAttEditDialog::IDD, [&](CDialogDriver& d) {
            d.SetText(IDC_ATTRIBUTE_HISTORY_COMBO, L"KM-7");
            d.Click(IDOK);
        });
    };
    CScriptedMouse cellMouse(cell);
    cellMouse.Click(CPoint(10, 10));
    CScriptedUser::Pump();
    ASSERT_EQ(CPDFuncManager::GetToolSymbol(), R::kSymbolNumber);
    const CDoublePoint upper(1500, 1400), lower(1500, 600);
    CScriptedMouse mouse(view);
    auto client = [&](CDoublePoint p) { return view->ScrolledToClient(view->WorldToDevice(p)); };
    for (CDoublePoint at : {upper, lower}) {
        nameIt();
        mouse.Move(client(at));
        mouse.Click(client(at));
        CScriptedUser::Pump();
    }
    mouse.Click(client(CDoublePoint(1700, 1000)), MK_RBUTTON);
    CScriptedUser::Pump();
    EXPECT_EQ(CPDFuncManager::IsInterruptActive(), 0);
    EXPECT_EQ(user.DialogsRun(), (std::vector<UINT>{CSymAttEditDialog::IDD, CSymAttEditDialog::IDD}));
    const double reach = 60.0;
    CSymbol* first = SymbolNear(page, upper, reach);
    CSymbol* second = SymbolNear(page, lower, reach);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(NamesAt(page, {upper, lower}, reach), (std::vector<std::string>{"KM-7", "KM-7"}));
    const CDoublePoint a = first->m_ptOrigin, b = second->m_ptOrigin;
    const double half = R::kSymbolHalf * first->m_dScale * 10.0;
    EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(a.x + half, a.y)));
    EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(b.x + half, b.y)));
    KvRoadScreenshot(view, "road-e2e-symbols-placed.ppm");
    Settle();

    // Edit > Select All Data; the select command's context menu on the
    // first symbol's base runs Auto Count-up with device names on, from 1.
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), kSelectAllCommand));
    CScriptedUser::Pump();
    ASSERT_NE(CPDFuncManager::HasSelection(), 0);
    user.OnDialog(CAutoCountupDialog::IDD, [&](CDialogDriver& d) {
        d.Click(CAutoCountupDialog::IDC_RESET);
        d.Check(CAutoCountupDialog::IDC_DEVICE_ON);
        d.SetText(CAutoCountupDialog::IDC_START, L"1");
        d.Click(IDOK);
    });
    Settle();
    user.QueuePopupMenuChoice(kAutoCountupCommand);
    mouse.Click(client(a), MK_RBUTTON);
    CScriptedUser::Pump();
    EXPECT_EQ(user.DialogsRun().back(), static_cast<UINT>(CAutoCountupDialog::IDD));
    std::vector<std::string> counted = NamesAt(page, {a, b}, 1.0);
    std::sort(counted.begin(), counted.end());
    EXPECT_EQ(counted, (std::vector<std::string>{"KM-1", "KM-2"}));
    EXPECT_TRUE(page->IsModified());
    KvRoadScreenshot(view, "road-e2e-symbols-counted.ppm");

    // View > Automatic Countup > Auto Device Name ON/OFF turns the count-up
    // off again, or the attribute dialog would count the name and close.
    ASSERT_TRUE(TheAutoAttributeSettings().deviceCountUp);
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), kAutoDeviceNameSwitch));
    CScriptedUser::Pump();
    EXPECT_FALSE(TheAutoAttributeSettings().deviceCountUp);

    // A click picks the lower symbol alone; Space opens its attribute
    // dialog, and the name typed there replaces the counted one.
    Press(VK_ESCAPE);
    Settle();
    const std::vector<std::string> beforeEdit = NamesAt(page, {b}, 1.0);
    mouse.Click(client(CDoublePoint(b.x + half, b.y)));
    CScriptedUser::Pump();
    CObList* picked = CPDFuncManager::GetSelectionList();
    ASSERT_NE(picked, nullptr);
    ASSERT_EQ(picked->GetCount(), 1);
    auto* one = dynamic_cast<CSymbol*>(static_cast<CEntity*>(picked->GetHead()));
    ASSERT_NE(one, nullptr);
    ASSERT_NEAR(one->m_ptOrigin.y, b.y, 1.0);
    CString shown;
    user.OnDialog(CSymAttEditDialog::IDD, [&](CDialogDriver& d) {
        shown = d.Text(IDC_ATTRIBUTE_HISTORY_COMBO);
        d.SetText(IDC_ATTRIBUTE_HISTORY_COMBO, L"KM-50");
        d.Click(IDOK);
    });
    const size_t dialogsBefore = user.DialogsRun().size();
    Press(VK_SPACE);
    CScriptedUser::Pump();
    ASSERT_EQ(user.DialogsRun().size(), dialogsBefore + 1);
    EXPECT_EQ(std::string(CStringA(shown).GetString()), beforeEdit[0]);
    EXPECT_EQ(NamesAt(page, {b}, 1.0), std::vector<std::string>{"KM-50"});
    EXPECT_TRUE(user.MessageBoxes().empty()) << CStringA(user.LastMessageBoxText()).GetString();

    // Ctrl+Z brings the counted name back.
    Press(VK_ESCAPE);
    Press('Z', true);
    EXPECT_EQ(NamesAt(page, {b}, 1.0), beforeEdit);
}

}  // namespace road_end_to_end_symbols
