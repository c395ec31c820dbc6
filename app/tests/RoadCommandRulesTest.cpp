// What the menus let a user start on an open drawing, and what the commands
// then do: the I/O card match of the count-up menu is the circuit settings'
// own switch; the commands that write pages go grey while the frame closes
// views without saving; the PLC menu follows the drawing's PLC type; the
// collection of external device names can be cancelled; Remake Reference
// lists the page titles the drawing has now.
#include "app/MainFrame.h"
#include "app/tests/RoadDrawings.h"
#include "app/tests/RoadSupport.h"
#include "app/tests/RoadSymbolPlacing.h"
#include "circuit/CircuitParamSheet.h"
#include "commands/PDFuncManager.h"
#include "common/AutoAttributes.h"
#include "document/DataContainer.h"
#include "document/DocumentFrameLink.h"
#include "document/LentraxDoc.h"
#include "exchange/BatchDeviceNames.h"
#include "exchange/tests/CompareFixture.h"
#include "files/tests/DrawingFixture.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/WinApi.h"
#include "symbols/SymAttEditDialog.h"
#include "view/LentraxView.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

constexpr UINT kMatchIoCard = 33756;
constexpr UINT kRemoveDeviceLetters = 33757;
constexpr UINT kCircuitSetting = 33124;
constexpr UINT kCreateIODrawings = 33625;
constexpr UINT kIOAllocation = 33307;
constexpr UINT kWireNumberList = 33327;
constexpr UINT kPinAllocation = 33328;
constexpr UINT kDefineFunctionBlock = 33651;
constexpr UINT kRegisterFbPattern = 33652;
constexpr UINT kExternalDeviceNames = 33616;
constexpr UINT kRemakeReference = 33606;
constexpr UINT kPageSheet = 24237;
constexpr UINT kViewPageProperty = 33014;
constexpr int kInfoPage = 1;
constexpr int kPageNameCombo = 1320;
constexpr int kAutomaticPage = 3;

class AppRoadCommandRules : public KvRoadProgramTest {
protected:
    KvRecordingFrameLink link;
    KvScratchFolder dir;

    void SetUp() override
    {
        KvRoadProgramTest::SetUp();
        std::filesystem::create_directories(home.Native("Symbol"));
        std::filesystem::create_directories(home.Native("Format"));
        link.reallyOpen = true;
    }
    void TearDown() override
    {
        SetPageWriteSuppressed(FALSE);
        KvRoadProgramTest::TearDown();
        TheAutoAttributeSettings().ioMatch = FALSE;
    }
    // A drawing of two circuit pages titled Pump and Fan; the symbols of
    // page 1 carry external device names.
    CString Drawing()
    {
        const CString path = dir.File("rules.PDW");
        CPageInfo first = KvPageRecord(L"one", 0);
        first.m_strTitle = L"Pump";
        CPageInfo second = KvPageRecord(L"two", 0);
        second.m_strTitle = L"Fan";
        KvWriteTestDrawing(path, {{first,
                                   {KvSymbolAt(1, CDoublePoint(500, 500), {{L"*KP", L"EXT1"}}),
                                    KvSymbolAt(1, CDoublePoint(900, 500), {{L"*KN", L"EXT2"}})}},
                                  {second, {KvTextAt(L"TWO", CDoublePoint(300, 300))}}});
        return path;
    }
    HWND FrameWindow() const { return Frame()->GetSafeHwnd(); }
};

// Presses Cancel of the progress window that is up when the posted
// message arrives: the collection pumps messages while it runs.
class ProgressCanceller : public CWnd {
public:
    static constexpr UINT kPress = WM_APP + 0x177;
    int pressed = 0;
    int arrived = 0;

    ProgressCanceller()
    {
        CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0);
    }
    ~ProgressCanceller() override { DestroyWindow(); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == kPress) {
            // Until the window is up the press waits behind what is queued.
            ::EnumWindows(&PressCancel, reinterpret_cast<LPARAM>(this));
            if (pressed == 0 && ++arrived < 50)
                PostMessage(kPress, 0, 0);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    // The progress window: its bar (1003) and its status line (1180).
    static BOOL PressCancel(HWND window, LPARAM self)
    {
        if (::GetDlgItem(window, 1003) == nullptr || ::GetDlgItem(window, 1180) == nullptr)
            return TRUE;
        ::SendMessage(window, WM_COMMAND, IDCANCEL, 0);
        ++reinterpret_cast<ProgressCanceller*>(self)->pressed;
        return FALSE;
    }
};

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadCommandRules);

// With the match on, a symbol placed on the row of an input card's line
// takes the card's address, without its device letters, as its device name.
TEST_P(AppRoadCommandRules, APlacedSymbolTakesTheIOCardAddressWhileTheMenuMatchIsOn)
{
    KvScratchFolder road;
    const KvRoadDrawingFiles files =
        KvRoadWriteDrawing(KvRoadFamily::Pdn, road, "io.pdn", home.File("Symbol"), home.File("Format"));
    KvRoadMarkChoice marks;
    ASSERT_TRUE(StartProgram(files.drawing));
    CLentraxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    CDataContainer* page = view->GetDocument()->GetPageData(1);
    ASSERT_NE(page, nullptr);
    CScriptedUser user;
    Frame()->SendMessage(WM_COMMAND, 33583);
    CScriptedUser::Pump();
    ASSERT_EQ(CPDFuncManager::GetInterruptType(), 0);
    KvWaitUntilTheViewTakesClicks();
    CScriptedMouse mouse(view);
    const CPoint click = view->ScrolledToClient(view->WorldToDevice(CDoublePoint(500, 600)));
    auto place = [&]() -> CSymbol* {
        const size_t before = KvRoadSymbolsOf(page).size();
        user.AnswerDialog(CSymAttEditDialog::IDD, IDOK);
        mouse.Move(click);
        mouse.Click(click);
        CScriptedUser::Pump();
        const std::vector<CSymbol*> after = KvRoadSymbolsOf(page);
        return after.size() == before + 1 ? after.back() : nullptr;
    };
    CSymbol* first = place();
    ASSERT_NE(first, nullptr);
    const CDoublePoint row = first->m_ptOrigin;
    // The page becomes an input page whose card line ends in X10 on that row.
    page->m_PageInfo.pageKind = 3;
    page->m_pList->AddTail(KvRoadSymbol(CDoublePoint(row.x + 1000, row.y), {{L"*ds", L"X10"}}));

    CString name;
    CSymbol* off = place();
    ASSERT_NE(off, nullptr);
    EXPECT_TRUE(off->HaveAttribute(L"*DN", name));
    EXPECT_NE(name, CString(L"10"));
    ASSERT_TRUE(KvScriptedMenuChoose(FrameWindow(), kMatchIoCard));
    CScriptedUser::Pump();
    // A click right after a menu closed belongs to the menu.
    KvWaitUntilTheViewTakesClicks();
    CSymbol* on = place();
    ASSERT_NE(on, nullptr);
    EXPECT_EQ(on->m_ptOrigin.y, row.y);
    EXPECT_TRUE(on->HaveAttribute(L"*DN", name));
    EXPECT_EQ(name, CString(L"10"));
    mouse.Click(view->ScrolledToClient(view->WorldToDevice(CDoublePoint(1500, 1000))), MK_RBUTTON);
    CScriptedUser::Pump();
}

// Matching names to the I/O card is one switch: the count-up menu turns it
// on, the circuit settings show it and leaving out the device letters
// follows it; the settings turn it off again.
TEST_P(AppRoadCommandRules, TheIOCardMatchOfTheMenuIsTheCircuitSettingsSwitch)
{
    ASSERT_TRUE(StartProgram(Drawing()));
    CScriptedUser user;
    EXPECT_FALSE(KvScriptedMenuChoose(FrameWindow(), kRemoveDeviceLetters));
    ASSERT_TRUE(KvScriptedMenuChoose(FrameWindow(), kMatchIoCard));
    CScriptedUser::Pump();
    int shown = -1;
    BOOL cutEnabled = FALSE;
    user.OnDialog(IDS_CIRCUIT_SETTING, [&](CDialogDriver& d) {
        ASSERT_TRUE(d.SelectPage(kAutomaticPage));
        shown = d.CheckState(CCpAuto::IDC_IO_ADDRESS);
        cutEnabled = d.IsEnabled(CCpAuto::IDC_DEVICE_CUT);
        d.Click(CCpAuto::IDC_IO_ADDRESS);   // off again
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(FrameWindow(), kCircuitSetting));
    CScriptedUser::Pump();
    EXPECT_EQ(user.DialogsRun(), std::vector<UINT>{IDS_CIRCUIT_SETTING});
    EXPECT_EQ(shown, BST_CHECKED);
    EXPECT_TRUE(cutEnabled);
    // Off in the settings: the menu's dependent item is grey again.
    EXPECT_FALSE(KvScriptedMenuChoose(FrameWindow(), kRemoveDeviceLetters));
    user.OnDialog(IDS_CIRCUIT_SETTING, [&](CDialogDriver& d) {
        ASSERT_TRUE(d.SelectPage(kAutomaticPage));
        shown = d.CheckState(CCpAuto::IDC_IO_ADDRESS);
        d.Click(IDCANCEL);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(FrameWindow(), kCircuitSetting));
    CScriptedUser::Pump();
    EXPECT_EQ(shown, BST_UNCHECKED);
}

// The commands that write pages of the drawing are offered while pages may
// be written, and grey while the frame closes views without saving.
TEST_P(AppRoadCommandRules, PageWritingCommandsFollowThePageWritePermission)
{
    ASSERT_TRUE(StartProgram(Drawing()));
    CScriptedUser user;
    for (const UINT command : {kCreateIODrawings, kWireNumberList, kPinAllocation}) {
        SetPageWriteSuppressed(FALSE);
        // Their dialogs are left unanswered: nothing is written.
        EXPECT_TRUE(KvScriptedMenuChoose(FrameWindow(), command)) << command;
        CScriptedUser::Pump();
        SetPageWriteSuppressed(TRUE);
        EXPECT_FALSE(KvScriptedMenuChoose(FrameWindow(), command)) << command;
        CScriptedUser::Pump();
    }
    SetPageWriteSuppressed(FALSE);
    // I/O Allocation, for a drawing with a PLC type, likewise.
    CLentraxDoc* doc = ActiveView()->GetDocument();
    ASSERT_NE(doc, nullptr);
    const WORD typeBefore = doc->m_ZbnHeader.plcType;
    doc->m_ZbnHeader.plcType = 11;
    SetPageWriteSuppressed(TRUE);
    EXPECT_FALSE(KvScriptedMenuChoose(FrameWindow(), kIOAllocation));
    SetPageWriteSuppressed(FALSE);
    EXPECT_TRUE(KvScriptedMenuChoose(FrameWindow(), kIOAllocation));
    CScriptedUser::Pump();
    doc->m_ZbnHeader.plcType = typeBefore;
    // The command itself refuses too, when it arrives while writing is held.
    SetPageWriteSuppressed(TRUE);
    const size_t before = user.UnscriptedDialogs().size();
    Frame()->SendMessage(WM_COMMAND, kCreateIODrawings, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(user.UnscriptedDialogs().size(), before);
    SetPageWriteSuppressed(FALSE);
}

// The two items of the PLC menu are for the PLC types they serve.
TEST_P(AppRoadCommandRules, ThePlcMenuFollowsThePlcTypeOfTheDrawing)
{
    const CString path = Drawing();
    ASSERT_TRUE(StartProgram(path));
    CLentraxDoc* doc = ActiveView()->GetDocument();
    ASSERT_NE(doc, nullptr);
    const WORD typeBefore = doc->m_ZbnHeader.plcType;
    struct Case {
        WORD type;
        bool patternFile;
        bool define, pattern;
    };
    const Case cases[] = {
        {0, false, false, false},
        {4, false, false, true},
        {5, false, false, true},
        {36, false, true, false},
        {36, true, true, true},
    };
    const std::filesystem::path fbl = std::filesystem::path(dir.Native("rules.FBL"));
    for (const Case& c : cases) {
        doc->m_ZbnHeader.plcType = c.type;
        if (c.patternFile)
            std::ofstream(fbl) << "FB\n";
        EXPECT_EQ(KvScriptedMenuChoose(FrameWindow(), kDefineFunctionBlock) != FALSE, c.define) << c.type;
        EXPECT_EQ(KvScriptedMenuChoose(FrameWindow(), kRegisterFbPattern) != FALSE, c.pattern) << c.type;
        CScriptedUser::Pump();
    }
    doc->m_ZbnHeader.plcType = typeBefore;
}

// Cancel in the progress of collecting the names ends the command: no
// list of names and no message follow.
TEST_P(AppRoadCommandRules, CollectingExternalDeviceNamesCanBeCancelled)
{
    ASSERT_TRUE(StartProgram(Drawing()));
    CScriptedUser user;
    std::vector<CString> listed;
    user.OnDialog(IDD_CHANGE_DEVICE_NAME, [&](CDialogDriver& d) {
        if (auto* names = dynamic_cast<CChangeDeviceNameDialog*>(d.Dialog()))
            for (int i = 0; i < names->m_List.GetItemCount(); ++i)
                listed.push_back(names->m_List.GetItemText(i, 0));
        d.Click(IDCANCEL);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(FrameWindow(), kExternalDeviceNames));
    CScriptedUser::Pump();
    EXPECT_EQ(user.DialogsRun(), std::vector<UINT>{IDD_CHANGE_DEVICE_NAME});
    EXPECT_EQ(listed, (std::vector<CString>{L"EXT1", L"EXT2"}));

    ProgressCanceller canceller;
    ASSERT_NE(canceller.GetSafeHwnd(), nullptr);
    user.OnDialog(IDD_CHANGE_DEVICE_NAME, [&](CDialogDriver& d) { d.Click(IDCANCEL); });
    const size_t boxes = user.MessageBoxes().size();
    // The command as the menu posts it, the press behind it.
    Frame()->PostMessage(WM_COMMAND, kExternalDeviceNames, 0);
    canceller.PostMessage(ProgressCanceller::kPress, 0, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(canceller.pressed, 1);
    EXPECT_EQ(user.DialogsRun().size(), 1u);   // the list did not open again
    EXPECT_EQ(user.MessageBoxes().size(), boxes);
    EXPECT_TRUE(Frame()->IsWindowEnabled());
}

// Remake Reference lists the titles the pages carry now: a renamed one is
// offered under its new name only.
TEST_P(AppRoadCommandRules, RemakeReferenceListsThePageTitlesOfNow)
{
    ASSERT_TRUE(StartProgram(Drawing()));
    CLentraxDoc* doc = ActiveView()->GetDocument();
    ASSERT_NE(doc, nullptr);
    CScriptedUser user;
    std::vector<CString> offered;
    auto readTitles = [&]() {
        offered.clear();
        user.OnDialog(kPageSheet, [&](CDialogDriver& d) {
            ASSERT_TRUE(d.SelectPage(kInfoPage));
            offered = d.Items(kPageNameCombo);
            d.Click(IDCANCEL);
        });
        ASSERT_TRUE(KvScriptedMenuChoose(FrameWindow(), kViewPageProperty));
        CScriptedUser::Pump();
    };
    readTitles();
    EXPECT_EQ(offered, (std::vector<CString>{L"Pump", L"Fan"}));

    CDataContainer* page = doc->GetPageData(1);
    ASSERT_NE(page, nullptr);
    page->m_PageInfo.m_strTitle = L"Heater";
    page->SetModified(TRUE);
    doc->SaveModifiedPages();
    user.QueueMessageBoxAnswer(IDYES);
    ASSERT_TRUE(KvScriptedMenuChoose(FrameWindow(), kRemakeReference));
    CScriptedUser::Pump();
    readTitles();
    EXPECT_EQ(offered, (std::vector<CString>{L"Heater", L"Fan"}));
}
