// The road of the PLC address tools through the started program: each
// command of Edit > Circuit Batch Alteration opens its dialog on the open
// drawing and changes the drawing file as the user asked.
#include "app/MainFrame.h"
#include "app/tests/RoadSupport.h"
#include "document/LentraxDoc.h"
#include "files/tests/DrawingFixture.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/Menu.h"
#include "platform/win/WinApi.h"
#include "plc/CircuitChangeAutoAddress.h"
#include "plc/CircuitchgFunctionOperand.h"

#include <filesystem>
#include <memory>

namespace {

constexpr UINT ID_PLC_ROAD_FILE_OPEN = 57601;
constexpr UINT ID_ROAD_ALLOCATE_ADDRESSES = 33402;
constexpr UINT ID_ROAD_ALLOCATE_OPERANDS = 33792;
constexpr UINT ID_ROAD_DELETE_SOFT_ADDRESSES = 33831;

CSymbol* Symbol(std::vector<std::pair<const wchar_t*, const wchar_t*>> atts, double y)
{
    auto* symbol = new CSymbol;
    symbol->m_nSymNo = 1;
    symbol->m_ptOrigin = CDoublePoint(500, y);
    for (auto [code, value] : atts)
        symbol->m_AttList.AddTail(new CSymAttText(code, value));
    return symbol;
}

// The values of one attribute code on page n of the file, in list order.
std::vector<CString> FileValues(const CString& path, int page, const wchar_t* code)
{
    std::vector<CString> values;
    KvReadFilePage(path, page, [&](CEntity* e) {
        if (auto* s = dynamic_cast<CSymbol*>(e))
            for (POSITION pos = s->m_AttList.GetHeadPosition(); pos;) {
                auto* a = static_cast<CSymAttText*>(s->m_AttList.GetNext(pos));
                if (CString(a->m_Code) == code)
                    values.push_back(CString(a->m_Value));
            }
    });
    return values;
}

bool MenuHasCommand(HMENU menu, UINT id)
{
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        if (GetMenuItemID(menu, i) == id)
            return true;
        if (HMENU sub = GetSubMenu(menu, i); sub != nullptr && MenuHasCommand(sub, id))
            return true;
    }
    return false;
}

class AppRoadPlc : public KvRoadTest {
protected:
    KvRecordingFrameLink link;
    CScriptedUser user;
    std::unique_ptr<CLentraxApp> program;
    KvScratchFolder dir;
    CString path;

    CMainFrame* Start()
    {
        std::filesystem::create_directories(home.Native("Symbol"));
        std::filesystem::create_directories(home.Native("Format"));
        path = dir.File("plc.PDW");
        KvWriteTestDrawing(path, {KvTestPage{KvPageRecord(L"P1", 1),
                                             {Symbol({{L"*cs", L"CR1"}, {L"*fw", L"M7"}}, 2000),
                                              Symbol({{L"*cf", L"MOV"}, {L"*fs", L"K0"}, {L"*fs", L"D0"}}, 1500)}},
                                  KvTestPage{KvPageRecord(L"P2", 1),
                                             {Symbol({{L"*cs", L"CR2"}, {L"*fw", L""}}, 2000),
                                              Symbol({{L"*cf", L"mov"}, {L"*fs", L"K0"}, {L"*fs", L"D0"}}, 1500)}}});
        link.reallyOpen = true;
        program = std::make_unique<CLentraxApp>();
        program->m_lpCmdLine = wcsdup(L"");
        if (!program->InitInstance())
            return nullptr;
        CScriptedUser::Pump();
        auto* frame = dynamic_cast<CMainFrame*>(program->m_pMainWnd);
        if (frame == nullptr)
            return nullptr;
        user.QueueFileDialogAnswer(path);
        frame->SendMessage(WM_COMMAND, ID_PLC_ROAD_FILE_OPEN, 0);
        CScriptedUser::Pump();
        return program->GetActiveView() != nullptr ? frame : nullptr;
    }
    void TearDown() override
    {
        if (program != nullptr)
            Shutdown(*program);
        program.reset();
        KvRoadTest::TearDown();
    }
};

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadPlc);

TEST_P(AppRoadPlc, TheEditMenuCommandsChangeTheDrawingFile)
{
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    HMENU bar = frame->GetMenu()->GetSafeHmenu();
    for (UINT id : {ID_ROAD_ALLOCATE_ADDRESSES, ID_ROAD_ALLOCATE_OPERANDS, ID_ROAD_DELETE_SOFT_ADDRESSES})
        EXPECT_TRUE(MenuHasCommand(bar, id)) << id;

    // Allocate PLC Address Automatically: CR mapped to M100, decimal.
    bool listed = false;
    user.OnDialog(CCircuitChangeAutoAddress::IDD, [&](CDialogDriver& d) {
        auto* dialog = static_cast<CCircuitChangeAutoAddress*>(d.Dialog());
        ASSERT_EQ(dialog->m_KindList.GetItemCount(), 1);
        listed = dialog->m_KindList.GetItemText(0, 0) == L"CR";
        EXPECT_EQ(dialog->m_CoilList.GetItemCount(), 0);  // no row is checked without an address
        dialog->m_KindList.SetItemText(0, 1, L"M");
        dialog->m_KindList.SetItemText(0, 2, L"100");
        dialog->m_KindList.SetCheck(0, TRUE);
        d.Select(CCircuitChangeAutoAddress::IDC_STEP_TYPE, 1);
        user.QueueMessageBoxAnswer(IDYES);
        d.Click(IDOK);
        EXPECT_TRUE(d.Dialog()->ContinueModal());
        d.Click(IDCANCEL);
    });
    frame->SendMessage(WM_COMMAND, ID_ROAD_ALLOCATE_ADDRESSES, 0);
    CScriptedUser::Pump();
    EXPECT_TRUE(listed);
    EXPECT_EQ(FileValues(path, 1, L"*fw"), std::vector<CString>{L"M100"});
    EXPECT_EQ(FileValues(path, 2, L"*fw"), std::vector<CString>{L"M101"});
    EXPECT_TRUE(std::filesystem::exists(dir.Native("plc.AAA")));

    // Allocate PLC Function Operand Automatically: the second operand of MOV.
    user.OnDialog(CCircuitchgFunctionOperand::IDD, [&](CDialogDriver& d) {
        d.Dialog()->SendDlgItemMessage(CCircuitchgFunctionOperand::IDC_NAME_LIST, LB_ADDSTRING, 0,
                                       reinterpret_cast<LPARAM>(L"MOV"));
        d.SetText(CCircuitchgFunctionOperand::IDC_OPERAND_NUMBER, L"2");
        d.SetText(CCircuitchgFunctionOperand::IDC_START_VALUE, L"10");
        user.QueueMessageBoxAnswer(IDYES);
        d.Click(IDOK);
        EXPECT_FALSE(d.Dialog()->ContinueModal());
    });
    frame->SendMessage(WM_COMMAND, ID_ROAD_ALLOCATE_OPERANDS, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(FileValues(path, 1, L"*fs"), (std::vector<CString>{L"K0", L"10"}));
    EXPECT_EQ(FileValues(path, 2, L"*fs"), (std::vector<CString>{L"K0", L"11"}));

    // Delete All Specified Device Address of PLC Soft Coil: every M address.
    user.OnDialog(716, [&](CDialogDriver& d) {
        d.Dialog()->SendDlgItemMessage(1733, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"m"));
        user.QueueMessageBoxAnswer(IDYES);
        d.Click(IDOK);
        EXPECT_FALSE(d.Dialog()->ContinueModal());
    });
    frame->SendMessage(WM_COMMAND, ID_ROAD_DELETE_SOFT_ADDRESSES, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(FileValues(path, 1, L"*fw"), std::vector<CString>{L""});
    EXPECT_EQ(FileValues(path, 2, L"*fw"), std::vector<CString>{L""});
}

TEST_P(AppRoadPlc, LineRowAddressesReachEverySelectedPageRecord)
{
    constexpr UINT ID_ROAD_LINE_ROW_ADDRESSES = 33514;
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(MenuHasCommand(frame->GetMenu()->GetSafeHmenu(), ID_ROAD_LINE_ROW_ADDRESSES));
    int rows = 0;
    user.OnDialog(515, [&](CDialogDriver& d) {
        rows = static_cast<int>(d.Dialog()->SendDlgItemMessage(1427, LVM_GETITEMCOUNT, 0, 0));
        d.Click(1431);  // Select All
        d.Select(1089, 1);
        d.SetText(1087, L"5");
        d.Select(1093, 0);
        d.SetText(1091, L"D");
        user.QueueMessageBoxAnswer(IDYES);
        d.Click(1607);
        EXPECT_TRUE(d.Dialog()->ContinueModal());
        d.Click(IDCANCEL);
    });
    frame->SendMessage(WM_COMMAND, ID_ROAD_LINE_ROW_ADDRESSES, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(rows, 2);
    for (int page : {1, 2}) {
        const CPageInfo record = KvReadFilePage(path, page, [](CEntity*) {});
        EXPECT_EQ(record.labelStart[0], 5) << page;
        EXPECT_EQ(record.labelShown[1], 1) << page;
        EXPECT_EQ(record.labelStart[1], 'D') << page;
    }
}
