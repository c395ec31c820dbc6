// Cables, the FROM/TO display setting and the name-plate list through the
// started program: two
// lines picked on the page become a cable from the select command's context
// menu (name and comment in dialog 613); Cable Length Measurement lists it,
// reformats the length by unit, exports the CSV and arranges the table for
// the paste tool; a picked symbol's FROM/TO values change through dialog 678.

#include "app/LentraxApp.h"
#include "app/MainFrame.h"
#include "app/tests/RoadSupport.h"
#include "commands/PDFuncManager.h"
#include "devices/CableDialogs.h"
#include "devices/NamePlateDialogs.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/core/CodePage.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "view/LentraxView.h"
#include "view/ViewClipboard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

class AppRoadCables : public KvRoadProgramTest {
protected:
    CLentraxView* view = nullptr;
    CDataContainer* page = nullptr;

    bool Open(const CString& path)
    {
        if (!StartProgram(path))
            return false;
        view = ActiveView();
        page = view != nullptr ? view->GetDocument()->GetPageData(1) : nullptr;
        // A click right after the page became active belongs to the activation.
        KvWaitUntilTheViewTakesClicks();
        return view != nullptr && page != nullptr;
    }
    CPoint Client(CDoublePoint p) const { return view->ScrolledToClient(view->WorldToDevice(p)); }
    void TearDown() override
    {
        StopProgram();
        KvEmptyViewClipboard();  // the arranged table outlives the program
        KvRoadProgramTest::TearDown();
    }
};

std::string ReadAll(const CString& path)
{
    std::ifstream in(KvNativePath(path), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadCables);

TEST_P(AppRoadCables, TwoLinesBecomeACableThatIsMeasuredExportedAndArranged)
{
    KvScratchFolder dir;
    const CString path = KvMakeThreePageRoadDrawing(dir, "cable.pdn");
    // 800 along x and 500 up: 130 mm at the page's scale of 1/1 (inside
    // the drawing's frame, whose right edge stands at x = 2000).
    KvRoadAddToPage(path, 1,
                    {new CMovePen(CDoublePoint(1000, 1000)), new CLine(CDoublePoint(1800, 1000)),
                     new CLine(CDoublePoint(1800, 1500))},
                    [](CPageInfo& info) { info.m_strScale = L"1/1"; });
    ASSERT_TRUE(Open(path));

    CScriptedMouse mouse(view);
    mouse.Click(Client(CDoublePoint(1400, 1000)));
    CScriptedUser::Pump();
    KvWaitUntilTheViewTakesClicks();
    // A click with a selection standing adds to it.
    mouse.Click(Client(CDoublePoint(1800, 1250)));
    CScriptedUser::Pump();
    ASSERT_NE(CPDFuncManager::HasSelection(), 0);
    ASSERT_EQ(CPDFuncManager::GetSelectionList()->GetCount(), 2);

    CScriptedUser user;
    user.OnDialog(CCableDialog::IDD, [](CDialogDriver& d) {
        d.SetText(CCableDialog::IDC_NAME, L"W7");
        d.SetText(CCableDialog::IDC_COMMENT, L"motor \"M1\"");
        d.Click(IDOK);
    });
    KvWaitUntilTheViewTakesClicks();
    user.QueuePopupMenuChoice(33662);  // Cable-izing, on a grip of the selection
    mouse.Click(Client(CDoublePoint(1800, 1000)), MK_RBUTTON);
    CScriptedUser::Pump();
    ASSERT_EQ(user.DialogsRun(), std::vector<UINT>{CCableDialog::IDD});
    int cableTexts = 0;
    for (POSITION pos = page->m_pList->GetHeadPosition(); pos;)
        if (auto* t = dynamic_cast<CText*>(page->m_pList->GetNext(pos)); t != nullptr && t->m_bCable != 0)
            ++cableTexts;
    EXPECT_EQ(cableTexts, 2);

    // Cable Length Measurement on the new selection: the list, a unit change,
    // the CSV, then Arrange.
    const CString csv = dir.File("cables.csv");
    user.QueueFileDialogAnswer(csv);
    CString name, shownLength, metres;
    int rows = -1;
    user.OnDialog(CCableLengthDialog::IDD, [&](CDialogDriver& d) {
        auto* dialog = dynamic_cast<CCableLengthDialog*>(d.Dialog());
        ASSERT_NE(dialog, nullptr);
        rows = dialog->m_List.GetItemCount();
        name = dialog->m_List.GetItemText(0, 0);
        shownLength = dialog->m_List.GetItemText(0, 2);
        if (const char* folder = std::getenv("KV_SCREENSHOTS"))
            KvScriptedWindowPicture(dialog->GetSafeHwnd(), (std::string(folder) + "/road-cable-length.png").c_str());
        d.Select(CCableLengthDialog::IDC_UNIT, 2);
        metres = dialog->m_List.GetItemText(0, 2);
        d.Click(CCableLengthDialog::IDC_EXPORT);
        d.Click(IDOK);
    });
    KvWaitUntilTheViewTakesClicks();
    user.QueuePopupMenuChoice(33665);
    mouse.Click(Client(CDoublePoint(1800, 1000)), MK_RBUTTON);
    CScriptedUser::Pump();
    ASSERT_EQ(user.DialogsRun().size(), 2u);
    EXPECT_EQ(user.DialogsRun()[1], static_cast<UINT>(CCableLengthDialog::IDD));
    EXPECT_EQ(rows, 1);
    EXPECT_STREQ(name, L"W7");
    EXPECT_STREQ(shownLength, L"130.00");
    EXPECT_STREQ(metres, L"0.13");
    // Quotes inside the comment are written as they are.
    EXPECT_EQ(ReadAll(csv), "\"W7\",\"motor \"M1\"\",0.13\r\n");
    // The table waits in the paste buffer: its frame, lines and six texts.
    int tableTexts = 0;
    for (POSITION pos = TheViewClipboard().list.GetHeadPosition(); pos;)
        if (dynamic_cast<CText*>(static_cast<CEntity*>(TheViewClipboard().list.GetNext(pos))) != nullptr)
            ++tableTexts;
    EXPECT_EQ(tableTexts, 6);
    StopProgram();  // before the scratch folder goes
}

TEST_P(AppRoadCables, FromToDisplaySettingChangesThePickedSymbolAndRefusesOver255)
{
    KvScratchFolder dir;
    const CString path = KvMakeThreePageRoadDrawing(dir, "fromto.pdn");
    KvRoadAddToPage(path, 1, {KvRoadSymbol(CDoublePoint(1500, 1200), {{L"*IS", L"TB1"}})});
    ASSERT_TRUE(Open(path));

    CScriptedMouse mouse(view);
    mouse.Click(Client(CDoublePoint(1500, 1200)));
    CScriptedUser::Pump();
    ASSERT_NE(CPDFuncManager::HasSelection(), 0);

    CScriptedUser user;
    CString refusedTitle;
    bool stayedOpen = false;
    user.OnDialog(CFromToDispSetting::IDD, [&](CDialogDriver& d) {
        d.SetText(CFromToDispSetting::IDC_MAXIMUM, L"256");
        d.SetText(CFromToDispSetting::IDC_ROWS, L"2");
        d.Click(IDOK);
        stayedOpen = d.IsOpen();
        d.SetText(CFromToDispSetting::IDC_MAXIMUM, L"4");
        d.Click(IDOK);
    });
    KvWaitUntilTheViewTakesClicks();
    user.QueuePopupMenuChoice(33785);
    mouse.Click(Client(CDoublePoint(1500, 1200)), MK_RBUTTON);
    CScriptedUser::Pump();
    ASSERT_EQ(user.DialogsRun(), std::vector<UINT>{CFromToDispSetting::IDD});
    EXPECT_TRUE(stayedOpen);
    EXPECT_FALSE(user.MessageBoxes().empty());  // the range message for 256
    CSymbol* symbol = nullptr;
    for (POSITION pos = page->m_pList->GetHeadPosition(); pos;)
        if (auto* s = dynamic_cast<CSymbol*>(page->m_pList->GetNext(pos)))
            symbol = s;
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->m_nFrom, 4u);
    EXPECT_EQ(symbol->m_nTo, 2u);
    StopProgram();
}

// Create Name Plate List from the Edit > Import menu: the Drafting tab
// gathers the page's name-plate symbols (a "*NP" text in the definition),
// Output writes the Unicode text and Arrange leaves the sorted table in the
// paste buffer.
TEST_P(AppRoadCables, NamePlateListFromTheMenuWritesTheTextAndArrangesTheTable)
{
    KvScratchFolder dir;
    const CString folder = KvProgramFolderPath(L"Symbol");
    std::filesystem::create_directories(KvNativePath(folder));
    const CString library = folder + L"/PLATES.STL";
    CDLL_Rawfile maker;
    maker.m_nDrawingType = 7;
    ASSERT_EQ(maker.CreateSybmolFile(library), 1);
    {
        CObList definition;
        for (const wchar_t* text : {L"*NP", L"##P-20"}) {
            auto* t = new CText;
            t->SetText(text);
            definition.AddTail(t);
        }
        CDLL_Rawfile writer(&definition);
        SymbolHeader header{};
        SymHeader info{};
        info.recordCount = 2;
        ASSERT_EQ(writer.SymDataWrite(library, &header, 1, 2, nullptr, nullptr, &info, 0), 1);
        while (!definition.IsEmpty())
            delete definition.RemoveHead();
    }
    const CString path = KvMakeThreePageRoadDrawing(dir, "plates.pdn");
    KvRoadAddToPage(path, 1,
                    {KvRoadSymbol(CDoublePoint(500, 500), {{L"*NP", L"K10"}, {L"*GE", L"fan"}, {L"*MC", L"left"}}),
                     KvRoadSymbol(CDoublePoint(900, 500), {{L"*NP", L"K2"}, {L"*GE", L"pump"}})},
                    [](CPageInfo& info) { info.m_strSymbolLibrary = L"PLATES"; });
    ASSERT_TRUE(Open(path));

    const CString text = dir.File("plates.txt");
    CScriptedUser user;
    user.QueueFileDialogAnswer(text);
    user.OnDialog(CNamecardListDialog::IDD, [](CDialogDriver& d) {
        auto* dialog = static_cast<CNamecardListDialog*>(d.Dialog());
        dialog->m_Tab.SetCurSel(1);
        NMHDR change{d.Control(CNamecardListDialog::IDC_TAB), CNamecardListDialog::IDC_TAB, TCN_SELCHANGE};
        d.Dialog()->SendMessage(WM_NOTIFY, CNamecardListDialog::IDC_TAB, reinterpret_cast<LPARAM>(&change));
        if (const char* folder = std::getenv("KV_SCREENSHOTS"))
            KvScriptedWindowPicture(dialog->GetSafeHwnd(), (std::string(folder) + "/road-nameplate-list.png").c_str());
        d.Click(CNamecardListDialog::IDC_OUTPUT);
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), 33477));
    CScriptedUser::Pump();
    ASSERT_EQ(user.DialogsRun(), std::vector<UINT>{CNamecardListDialog::IDD});

    // Collected order in the text, headings NP number, comment and model.
    const std::string bytes = ReadAll(text);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    std::u16string body(reinterpret_cast<const char16_t*>(bytes.data() + 2), (bytes.size() - 2) / 2);
    const size_t firstLine = body.find(u"\r\n");
    ASSERT_NE(firstLine, std::u16string::npos);
    EXPECT_EQ(body.substr(firstLine + 2), u"K10\tfan,left\tP-20\r\nK2\tpump\tP-20\r\n");

    // Arrange: "Decimal" puts K2 before K10.
    std::vector<CString> names;
    for (POSITION pos = TheViewClipboard().list.GetHeadPosition(); pos;)
        if (auto* t = dynamic_cast<CText*>(static_cast<CEntity*>(TheViewClipboard().list.GetNext(pos))))
            names.push_back(CString(t->m_Text.GetString()));
    ASSERT_EQ(names.size(), 9u);
    EXPECT_STREQ(names[3], L"K2");
    EXPECT_STREQ(names[6], L"K10");
    StopProgram();
}

// The name-plate list's Details: a width that is not a number and an empty
// heading are refused in the interface's language, and the dialog stays.
TEST_P(AppRoadCables, NamePlateDetailsRefuseAWidthThatIsNotANumberAndAnEmptyHeading)
{
    KvScratchFolder dir;
    ASSERT_TRUE(StartProgram(KvMakeThreePageRoadDrawing(dir, "details.pdn")));
    CScriptedUser user;
    std::vector<CString> messages;
    user.OnDialog(CNamecardListDialog::IDD, [&](CDialogDriver& list) {
        user.OnDialog(CNameCardDetailDlg::IDD, [&](CDialogDriver& d) {
            auto* details = static_cast<CNameCardDetailDlg*>(d.Dialog());
            details->m_Grid.SetItemText(2, 2, L"12a");
            d.Click(IDOK);
            messages.push_back(user.LastMessageBoxText());
            details->m_Grid.SetItemText(2, 2, L"120");
            details->m_Grid.SetItemText(3, 1, L"");
            d.Click(IDOK);
            messages.push_back(user.LastMessageBoxText());
            d.Click(IDCANCEL);
        });
        list.Click(CNamecardListDialog::IDC_DETAILS);
        list.Click(IDCANCEL);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), 33477));
    CScriptedUser::Pump();
    ASSERT_EQ(messages.size(), 2u);
    CString notNumber, notFilled;
    notNumber.LoadString(24872);
    notFilled.LoadString(24869);
    CString expected;
    expected.Format(notNumber, L"12a");
    EXPECT_EQ(messages[0], expected);
    EXPECT_EQ(messages[1], notFilled);
    EXPECT_NE(messages[0].Find(GetParam() == 2 ? L"not a number" : L"数値"), -1) << "in the interface language";
    StopProgram();
}

// The name-plate list's Circuit tab refuses to run without an extraction
// device; a device that names nothing gets "no data" (Output keeps the
// dialog, Arrange ends it without a table); Help answers.
TEST_P(AppRoadCables, NamePlateCircuitTabWantsADeviceAndSaysWhenNothingMatches)
{
    KvScratchFolder dir;
    ASSERT_TRUE(StartProgram(KvMakeThreePageRoadDrawing(dir, "circuit.pdn")));
    KvEmptyViewClipboard();
    CScriptedUser user;
    std::vector<CString> messages;
    CString helpCaption;
    user.OnDialog(CNamecardListDialog::IDD, [&](CDialogDriver& d) {
        auto* dialog = static_cast<CNamecardListDialog*>(d.Dialog());
        dialog->m_Tab.SetCurSel(0);
        NMHDR change{d.Control(CNamecardListDialog::IDC_TAB), CNamecardListDialog::IDC_TAB, TCN_SELCHANGE};
        d.Dialog()->SendMessage(WM_NOTIFY, CNamecardListDialog::IDC_TAB, reinterpret_cast<LPARAM>(&change));
        d.Click(IDOK);
        messages.push_back(user.LastMessageBoxText());
        dialog->m_Circuit.m_Grid.SetItemText(1, 1, L"ZZ");
        d.Click(CNamecardListDialog::IDC_OUTPUT);
        messages.push_back(user.LastMessageBoxText());
        user.ClearMessageBoxes();
        d.Click(CNamecardListDialog::IDC_HELP_BUTTON);
        if (!user.MessageBoxes().empty())
            helpCaption = user.MessageBoxes().back().caption;
        d.Click(IDOK);
        messages.push_back(user.LastMessageBoxText());
    });
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), 33477));
    CScriptedUser::Pump();
    ASSERT_EQ(messages.size(), 3u);
    CString noDevice, noData, helpTitle;
    noDevice.LoadString(25099);
    noData.LoadString(25100);
    helpTitle.LoadString(61770);
    EXPECT_EQ(messages[0], noDevice);
    EXPECT_EQ(messages[1], noData);
    EXPECT_EQ(messages[2], noData);
    EXPECT_EQ(helpCaption, helpTitle);
    EXPECT_TRUE(TheViewClipboard().list.IsEmpty());
    EXPECT_STREQ(program->GetProfileString(L"NAMECARD", L"DEVICE0", L""), L"ZZ");
    StopProgram();
}

// The Circuit tab takes the device on the line of an input from the
// drawing's references: the page's device code and a name that begins with
// the extraction device, the main comment of its record and the plate
// type typed in; the coil on another line is not taken.
TEST_P(AppRoadCables, NamePlateCircuitTabListsTheDeviceOnTheLineOfAnInput)
{
    KvScratchFolder dir;
    const CString path = KvMakeThreePageRoadDrawing(dir, "io.pdn");
    KvRoadAddToPage(path, 1,
                    {KvRoadSymbol(CDoublePoint(200, 1500), {{L"*ds", L"X10"}}),
                     KvRoadSymbol(CDoublePoint(600, 1500), {{L"*CS", L"CR1"}, {L"*GC", L"main"}}),
                     KvRoadSymbol(CDoublePoint(600, 1100), {{L"*CS", L"KA1"}})},
                    [](CPageInfo& info) { info.m_strDeviceCode = L"M1"; });
    ASSERT_TRUE(Open(path));
    CScriptedUser user;
    const CString text = dir.File("io.txt");
    user.QueueFileDialogAnswer(text);
    user.OnDialog(CNamecardListDialog::IDD, [&](CDialogDriver& d) {
        auto* dialog = static_cast<CNamecardListDialog*>(d.Dialog());
        dialog->m_Tab.SetCurSel(0);
        NMHDR change{d.Control(CNamecardListDialog::IDC_TAB), CNamecardListDialog::IDC_TAB, TCN_SELCHANGE};
        d.Dialog()->SendMessage(WM_NOTIFY, CNamecardListDialog::IDC_TAB, reinterpret_cast<LPARAM>(&change));
        dialog->m_Circuit.m_Grid.SetItemText(1, 1, L"CR");
        dialog->m_Circuit.SetDlgItemText(CNameCardCircuitDlg::IDC_MODEL, L"P-30");
        d.Click(CNamecardListDialog::IDC_OUTPUT);
        d.Click(IDCANCEL);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), 33477));
    CScriptedUser::Pump();
    const std::string bytes = ReadAll(text);
    ASSERT_GE(bytes.size(), 2u);
    std::u16string body(reinterpret_cast<const char16_t*>(bytes.data() + 2), (bytes.size() - 2) / 2);
    const size_t firstLine = body.find(u"\r\n");
    ASSERT_NE(firstLine, std::u16string::npos);
    EXPECT_STREQ(CString(Utf16ToWide(body.substr(firstLine + 2)).c_str()), L"M1CR1\tmain\tP-30\r\n");
    EXPECT_STREQ(program->GetProfileString(L"NAMECARD", L"SPEC", L""), L"P-30");
    StopProgram();
}
