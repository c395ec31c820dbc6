// Wire numbers and their lists end to end on a two-page ladder drawing:
// Tool > Search Common Wire # Device lists the wires the drawing's marks
// number; Edit > Import > Wire Number List appends the wire-number list
// pages; Edit > Import > External / Relay Terminal appends the relay
// terminal list; Tool > Create Connector List shows the connector that
// stands on wire 101.

#include "app/MainFrame.h"
#include "app/tests/RoadSupport.h"
#include "app/tests/RoadWiredDrawing.h"
#include "devices/WireNumberList.h"
#include "devices/connectors/ConnectorListDialog.h"
#include "document/LentraxDoc.h"
#include "exchange/SearchDeviceWireNbDialog.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/Text.h"
#include "outside/linetag/tests/DrawingFixture.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/WinApi.h"
#include "resources/ids/sheetkit.h"
#include "settings/AppSettingValues.h"
#include "view/LentraxView.h"
#include "view/ViewClipboard.h"

#include <algorithm>
#include <string>
#include <vector>

namespace road_end_to_end_wire_numbers {

// These ids are looked up in the frame's menu when the test chooses a command, so each must stay
// equal to the id its menu item carries.
constexpr UINT kWireSearchCommand = 33388;
constexpr UINT kWireNumberListCommand = 33327;
constexpr UINT kTerminalListCommand = 33614;
constexpr UINT kConnectorListCommand = 33464;

// The texts of page n as the file holds it.
std::vector<CString> TextsOnFile(const CString& path, int n)
{
    // Opens without denying sharing, because the started program may hold the same drawing. A file
    // that can't be opened gives an empty list, which shows up only when a later Holds check
    // fails.
    std::vector<CString> texts;
    CObList list;
    CDLL_Rawfile reader(&list);
    UINT count = 0;
    CPageInfo info;
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
        return texts;
    EXPECT_EQ(reader.OpenedZbnDataRead(file, nullptr, static_cast<short>(n), count, &info), 1);
    file.Close();
    // CObList does not own its elements, so each one read is taken out and deleted here. The text
    // is copied before its entity goes; elements of other kinds are dropped without a look inside.
    while (!list.IsEmpty()) {
        auto* e = static_cast<CEntity*>(list.RemoveHead());
        if (auto* t = dynamic_cast<CText*>(e))
            texts.push_back(CString(t->m_Text));
        delete e;
    }
    return texts;
}

// Compares whole texts, so a text "1010" or "W101" does not count as "101".
bool Holds(const std::vector<CString>& texts, const wchar_t* text)
{
    return std::find(texts.begin(), texts.end(), CString(text)) != texts.end();
}

// Makes the failure output: "101" and "201" become "101|201|".
std::string Joined(const std::vector<CString>& texts)
{
    std::string out;
    for (const CString& t : texts)
        out += std::string(CStringA(t).GetString()) + "|";
    return out;
}

class AppRoadEndToEndWireNumbers : public KvRoadProgramTest {
protected:
    KvRecordingFrameLink link;
    KvScratchFolder dir;
    // Taken while the fixture is built, before the test body points the program at the wired
    // library, so TearDown can put the old path back.
    CString savedSymbolPath = TheAppSettingValues().pathSymbol;

    // The program stops first, while its settings and the scratch folder still stand; the folder
    // is a member and goes only after TearDown.
    void TearDown() override
    {
        StopProgram();
        KvEmptyViewClipboard();
        TheAppSettingValues().pathSymbol = savedSymbolPath;
        KvRoadProgramTest::TearDown();
    }
};

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadEndToEndWireNumbers);

// The steps share one running program and one drawing, so their order matters: the page count left
// by the wire list is the baseline for the terminal list. The checks use numbers and device names,
// which read the same in both languages.
TEST_P(AppRoadEndToEndWireNumbers, WiresAreNumberedListedAndTheirTerminalsAndConnectorsShown)
{
    // A connector CN1 (pin 1) stands on wire 101 of page 1.
    const CString path = KvRoadWiredDrawing(dir, "wired.pdn", [](CObList& page) {
        linetag_fixture::Symbol(page, 3, 2000, 2570, {{L"*UA", L"CN1-1"}});
    });
    KvRoadUseWiredLibrary(dir);
    link.reallyOpen = true;
    ASSERT_TRUE(StartProgram(path));
    // Repeated so that the commands below use this library whatever the start did to the settings.
    KvRoadUseWiredLibrary(dir);
    CMainFrame* frame = Frame();
    ASSERT_NE(ActiveView(), nullptr);
    CLentraxDoc* doc = ActiveView()->GetDocument();
    CScriptedUser user;

    // The drawing's wires, numbered over both pages.
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), kWireSearchCommand));
    CScriptedUser::Pump();
    auto* search = dynamic_cast<CSearchDeviceWireNbDialog*>(frame->GetToolDialog(CMainFrame::kSearchDeviceWireNb));
    ASSERT_NE(search, nullptr);
    CDialogDriver(search).Click(IDOK);  // Search, with no filter
    std::string wires;
    // Walks the top-level items only; anything listed beneath a wire is left out.
    for (HTREEITEM item = search->m_Tree.GetRootItem(); item != nullptr; item = search->m_Tree.GetNextSiblingItem(item))
        wires += std::string(CStringA(search->m_Tree.GetItemText(item)).GetString()) + " ";
    // The three wires must follow each other in this order. The closing space keeps "2010" from
    // passing as 201.
    EXPECT_NE(wires.find("101 102 201 "), std::string::npos) << wires;
    CDialogDriver(search).Click(IDCANCEL);
    CScriptedUser::Pump();

    // Wire Number List, all pages at the end.
    const int before = doc->m_ZbnHeader.pageCount;
    // The answer is registered before the command is chosen, because the dialog runs inside the
    // command.
    user.OnDialog(CWireListDialog::IDD, [&](CDialogDriver& d) {
        d.Select(CWireListDialog::IDC_METHOD, 2);
        d.SetText(CWireListDialog::IDC_PAGE_NAME, L"Wires");
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), kWireNumberListCommand));
    CScriptedUser::Pump();
    const int withWires = doc->m_ZbnHeader.pageCount;
    ASSERT_GT(withWires, before);
    std::vector<CString> texts;
    // Reads only the appended pages: with 2 before and 4 after, pages 3 and 4. Numbers on the
    // drawing's own pages therefore can't satisfy the checks.
    for (int n = before + 1; n <= withWires; ++n) {
        const std::vector<CString> page = TextsOnFile(doc->GetPathName(), n);
        texts.insert(texts.end(), page.begin(), page.end());
    }
    EXPECT_TRUE(Holds(texts, L"101")) << Joined(texts);
    EXPECT_TRUE(Holds(texts, L"201")) << Joined(texts);

    // The relay terminal list after the last page: each coil's terminals
    // with the wires on them.
    ASSERT_TRUE(KvMenuHoldsCommand(frame->GetMenu()->GetSafeHmenu(), kTerminalListCommand));
    user.OnDialog(IDD_SHEETKIT_TERMINAL, [&](CDialogDriver& d) {
        // CheckRadioButton sets the marks without sending the dialog a click.
        d.Dialog()->CheckRadioButton(IDC_SHEETKIT_EXTERNAL, IDC_SHEETKIT_RELAY, IDC_SHEETKIT_RELAY);
        d.Dialog()->CheckRadioButton(IDC_SHEETKIT_REPLACE, IDC_SHEETKIT_AT_END, IDC_SHEETKIT_AT_END);
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), kTerminalListCommand));
    CScriptedUser::Pump();
    // Nothing has cleared the boxes since user was created, so one shown by the wire search or
    // wire list fails here too.
    EXPECT_TRUE(user.MessageBoxes().empty()) << CStringA(user.LastMessageBoxText()).GetString();
    ASSERT_GT(doc->m_ZbnHeader.pageCount, withWires);
    // Replaces the earlier texts with the last page alone, so 101 must stand in the terminal list
    // itself.
    texts = TextsOnFile(doc->GetPathName(), doc->m_ZbnHeader.pageCount);
    EXPECT_TRUE(Holds(texts, L"K1")) << Joined(texts);
    EXPECT_TRUE(Holds(texts, L"A1")) << Joined(texts);
    EXPECT_TRUE(Holds(texts, L"101")) << Joined(texts);

    // The connector list, built from the drawing.
    user.ClearMessageBoxes();
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), kConnectorListCommand));
    CScriptedUser::Pump();
    auto* connectors = dynamic_cast<CConnectorListDialog*>(frame->GetToolDialog(CMainFrame::kConnectorList));
    ASSERT_NE(connectors, nullptr);
    ASSERT_EQ(connectors->m_ConnectorList.GetCount(), 1);
    CString name;
    connectors->m_ConnectorList.GetText(0, name);
    EXPECT_NE(name.Find(L"CN1"), -1) << CStringA(name).GetString();
    bool wire101 = false;
    // No connector is picked first, so the grid must already show CN1's wires. Row 0 is not
    // searched.
    for (int row = 1; row < connectors->m_Grid.GetRowCount(); ++row)
        for (int col = 0; col < connectors->m_Grid.GetColumnCount(); ++col)
            wire101 = wire101 || connectors->m_Grid.GetItemText(row, col) == L"101";
    EXPECT_TRUE(wire101);
}

}  // namespace road_end_to_end_wire_numbers
