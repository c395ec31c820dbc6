// The road of the generated list pages through the started program: each
// command of Edit > Import writes its list over the active page of the open
// drawing, and File > Designer Listing keeps the names it is given.
#include "app/MainFrame.h"
#include "app/MainFrameBars.h"
#include "app/tests/AppTestSupport.h"
#include "app/tests/RoadSupport.h"
#include "common/AppShell.h"
#include "controls/ComboBoxLayer.h"
#include "controls/ComboListBox.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "files/tests/DrawingFixture.h"
#include "formats/FormatSelectDialogs.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "outside/seal/SgnFile.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/PcTable.h"
#include "platform/afx/View.h"
#include "platform/core/system/AppProfile.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/ComboBox.h"
#include "platform/win/WinApi.h"
#include "plc/AddressUsageList.h"
#include "view/PagePreview.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

namespace {

// Drives the started program through five menu commands that fill list pages or keep names, and
// checks the results in the drawing file, the open document and the profile. The fixture first
// writes a two-page drawing, its design change side file, two formats and a PLC table into scratch
// folders, then starts the program and opens the drawing. Page 2 supplies the data and page 1
// receives each list in turn, so every stage replaces what the stage before it wrote. Answers for
// dialogs and message boxes are scripted before the command that needs them, and the written page
// is then read back from disk.
constexpr UINT ID_LIST_ROAD_FILE_OPEN = 57601;
constexpr UINT ID_LIST_ROAD_FB_LIST = 33654;
constexpr UINT ID_LIST_ROAD_REGISTER_LIST = 33622;
constexpr UINT ID_LIST_ROAD_DESIGN_CHANGE_LIST = 33589;
constexpr UINT ID_LIST_ROAD_PLC_ADDRESS_LIST = 33444;
constexpr UINT ID_LIST_ROAD_DESIGNER_LISTING = 33050;

// Attributes go in as a list of pairs, not a map, so their order and repeated codes survive: the
// MOV symbol carries *fs twice, once for K0 and once for D12.
CSymbol* ListRoadSymbol(std::vector<std::pair<const wchar_t*, const wchar_t*>> atts, double y)
{
    auto* symbol = new CSymbol;
    symbol->m_nSymNo = 1;
    symbol->m_ptOrigin = CDoublePoint(500, y);
    for (auto [code, value] : atts)
        symbol->m_AttList.AddTail(new CSymAttText(code, value));
    return symbol;
}

// Texts of page n of the file and its record.
std::vector<CString> ListRoadTexts(const CString& path, int page, CPageInfo* info = nullptr)
{
    std::vector<CString> texts;
    // The type test comes before the static_cast, which would be undefined on an entity of another
    // class. The text is copied into a CString, so the result does not depend on the entity
    // afterwards.
    const CPageInfo read = KvReadFilePage(path, page, [&](CEntity* e) {
        if (e->m_nType == ENTITY_TEXT)
            texts.push_back(CString(static_cast<CText*>(e)->m_Text));
    });
    if (info != nullptr)
        *info = read;
    return texts;
}

// The layers of the pen moves and lines of page n of the file.
std::vector<WORD> ListRoadLineLayers(const CString& path, int page)
{
    std::vector<WORD> layers;
    KvReadFilePage(path, page, [&](CEntity* e) {
        if (e->m_nType == ENTITY_LINE || e->m_nType == ENTITY_MOVEPEN)
            layers.push_back(e->m_nLayer);
    });
    return layers;
}

// Four rounds of pumping and a 20 ms sleep, at least 80 ms together, so that posted messages and
// timers that fall due between rounds are handled by a later round. The last sleep is not followed
// by a pump.
void ListRoadSettle()
{
    for (int i = 0; i < 4; ++i) {
        CScriptedUser::Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// Compares whole texts, not parts of them: "MOV" is not found in a longer text that merely
// contains it.
bool ListRoadHolds(const std::vector<CString>& texts, const wchar_t* text)
{
    return std::find(texts.begin(), texts.end(), CString(text)) != texts.end();
}

class AppRoadListPages : public KvRoadTest {
protected:
    // Members are destroyed in reverse order, so the program would go before the scripted user and
    // the frame link declared above it. TearDown normally empties the pointer earlier.
    KvRecordingFrameLink link;
    CScriptedUser user;
    std::unique_ptr<CLentraxApp> program;
    KvScratchFolder dir;
    CString path;

    // Page 1 takes the lists; page 2 is a soft circuit with a function
    // block, a register operand and a coil.
    static std::vector<KvTestPage> Pages()
    {
        // With a row pitch of 100, the three symbols at 2500, 2000 and 1500 stand five pitches
        // apart.
        CPageInfo soft = KvPageRecord(L"soft", 1);
        soft.rowPitch = 100;
        soft.labelStart[0] = 1;
        return {KvTestPage{KvPageRecord(L"lists", 7), {}},
                KvTestPage{soft,
                           {ListRoadSymbol({{L"*fb", L"FB_MOTOR"}, {L"*fu", L"Motor"}}, 2500),
                            ListRoadSymbol({{L"*cf", L"MOV"}, {L"*fs", L"K0"}, {L"*fs", L"D12"}}, 2000),
                            ListRoadSymbol({{L"*cs", L"R5"}, {L"*fw", L"0105"}}, 1500)}}};
    }
    // Puts all the files in place before the program starts, then opens the drawing through the
    // File Open command. Returns null if the program, its main frame or the active view does not
    // come up, so a test must assert the result before using Doc().
    CMainFrame* Start()
    {
        std::filesystem::create_directories(home.Native("Symbol"));
        std::filesystem::create_directories(home.Native("Format"));
        // Two portrait A3 formats for the format picker of the PLC address
        // list, which opens over the A3 pages the other lists leave.
        KvMakeTestFormat(home.File("Format/LISTA.FTW"), L"list A", 2, 7);
        KvMakeTestFormat(home.File("Format/LISTB.FTW"), L"list B", 2, 7);
        std::filesystem::create_directories(home.Native("PLC"));
        // Overwriting lets the copy succeed when a table is already there; without the option
        // copy_file would throw.
        std::filesystem::copy_file(std::filesystem::path(KV_SOURCE_DATA_DIR) / "PLC" / "PcTable.txt",
                                   home.Native("PLC") + "/PcTable.txt",
                                   std::filesystem::copy_options::overwrite_existing);
        path = dir.File("lists.PDW");
        KvWriteTestDrawing(path, Pages());
        // Needs the member path set and the drawing written, since it patches that file. A failed
        // assertion inside it leaves only SetPlcCode, and Start goes on.
        SetPlcCode(11);
        // One change record for page 2, written to the side path that belongs to the drawing. Its
        // description and date are the texts looked for later on the Design Change List.
        CSgnFile sgn;
        CSgnRecord record;
        record.SetType(CSgnRecord::kDesignChange);
        record.SetPage(2);
        record.SetChangeNumber(1);
        record.SetDate(L"2026/12/15");
        record.SetDescription(L"Motor relay replaced");
        sgn.m_records.push_back(record);
        EXPECT_TRUE(sgn.Write(CSgnFile::SidePath(path)));
        link.reallyOpen = true;
        program = std::make_unique<CLentraxApp>();
        program->m_lpCmdLine = wcsdup(L"");
        if (!program->InitInstance())
            return nullptr;
        CScriptedUser::Pump();
        // The PLC table of this home, whatever an earlier program of the
        // process left loaded.
        EXPECT_TRUE(CPcTable::Load(CString(home.Native("PLC").c_str())));
        auto* frame = dynamic_cast<CMainFrame*>(program->m_pMainWnd);
        if (frame == nullptr)
            return nullptr;
        // The answer is queued first because SendMessage returns only when the command has been
        // handled, with its file dialog already over.
        user.QueueFileDialogAnswer(path);
        frame->SendMessage(WM_COMMAND, ID_LIST_ROAD_FILE_OPEN, 0);
        CScriptedUser::Pump();
        return program->GetActiveView() != nullptr ? frame : nullptr;
    }
    void SetPlcCode(WORD code)
    {
        CDLL_Rawfile raw;
        ASSERT_TRUE(raw.ZumenHeaderRead(path));
        // Only this field changes: the header is read whole and written back whole. The file is
        // opened without modeCreate, which would cut it to nothing and lose the pages.
        raw.m_ZbnHeader.plcType = code;
        CFile file;
        ASSERT_TRUE(file.Open(path, CFile::modeReadWrite));
        ASSERT_TRUE(raw.ZumenHeaderWrite(file));
    }
    CLentraxDoc* Doc() { return dynamic_cast<CLentraxDoc*>(program->GetActiveView()->GetDocument()); }
    void TearDown() override
    {
        // The program is shut down while its object still exists, then deleted, and only then does
        // the base class clean up. The null test covers a Start that ended before the program was
        // created.
        if (program != nullptr)
            Shutdown(*program);
        program.reset();
        KvRoadTest::TearDown();
    }
};

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadListPages);

// With an edited page not saved yet, the list commands ask before saving
// it; No leaves the edit unsaved and opens no dialog.
TEST_P(AppRoadListPages, ListCommandsAskBeforeSavingAnEditedPage)
{
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    const int pages = Doc()->m_ZbnHeader.pageCount;
    CDataContainer* page = Doc()->GetPageData(1);
    ASSERT_NE(page, nullptr);
    // The flag is set by hand, with no real edit, so the pointer and the flag are all that has to
    // stay unchanged after No.
    page->m_bModified = 1;
    const CString question = GetParam() == 2
                                 ? CString(L"There is a page which it is editing in a drawing file. Continuation will save "
                                           L"these pages automatically. Is it all right?")
                                 : CString(L"図面ファイル内に編集中のページがあります。続行するとこれらのページは自動的に保存されます。よろしいですか？");
    for (UINT id : {ID_LIST_ROAD_FB_LIST, ID_LIST_ROAD_REGISTER_LIST, ID_LIST_ROAD_DESIGN_CHANGE_LIST}) {
        SCOPED_TRACE(id);
        // The number of dialogs run so far is the mark to compare with: an equal count after the
        // command proves that No came before any dialog.
        const size_t dialogs = user.DialogsRun().size();
        user.ClearMessageBoxes();
        user.QueueMessageBoxAnswer(IDNO);
        frame->SendMessage(WM_COMMAND, id, 0);
        CScriptedUser::Pump();
        EXPECT_EQ(user.LastMessageBoxText(), question);
        EXPECT_EQ(user.DialogsRun().size(), dialogs);
        EXPECT_EQ(Doc()->GetPageData(1), page);
        EXPECT_EQ(page->m_bModified, 1);
    }
    EXPECT_EQ(Doc()->m_ZbnHeader.pageCount, pages);
    // Takes the mark off again, so that the shutdown in TearDown does not meet a page flagged as
    // edited.
    page->m_bModified = 0;
}

TEST_P(AppRoadListPages, EachListCommandWritesItsPageOverTheActivePage)
{
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    HMENU bar = frame->GetMenu()->GetSafeHmenu();
    for (UINT id : {ID_LIST_ROAD_FB_LIST, ID_LIST_ROAD_REGISTER_LIST, ID_LIST_ROAD_DESIGN_CHANGE_LIST, ID_LIST_ROAD_PLC_ADDRESS_LIST,
                    ID_LIST_ROAD_DESIGNER_LISTING})
        EXPECT_TRUE(KvMenuHoldsCommand(bar, id)) << id;

    // Function Block List over page 1.
    user.OnDialog(603, [&](CDialogDriver& d) {
        // The handler runs while the command is still inside SendMessage. The Yes is queued before
        // OK is clicked, because the overwrite question comes up during that click.
        d.Select(1975, 0);
        d.SetText(1976, L"FB list");
        user.QueueMessageBoxAnswer(IDYES);
        d.Click(IDOK);
    });
    frame->SendMessage(WM_COMMAND, ID_LIST_ROAD_FB_LIST, 0);
    CScriptedUser::Pump();
    CPageInfo info;
    std::vector<CString> texts = ListRoadTexts(path, 1, &info);
    EXPECT_EQ(info.pageKind, 7);
    EXPECT_EQ(info.m_strPageName, L"FB list");
    // The text joins two attributes of the first symbol on page 2: the *fu value, two spaces, then
    // the *fb value in brackets.
    EXPECT_TRUE(ListRoadHolds(texts, L"Motor  (FB_MOTOR)"));
    EXPECT_EQ(Doc()->m_ZbnHeader.pageCount, 2);
    KvRoadScreenshot(program->GetActiveView(), "fb-list.png");

    // Register Address List over page 1: D12 of the MOV.
    user.OnDialog(543, [&](CDialogDriver& d) {
        d.Select(1975, 0);
        user.QueueMessageBoxAnswer(IDYES);
        d.Click(IDOK);
    });
    frame->SendMessage(WM_COMMAND, ID_LIST_ROAD_REGISTER_LIST, 0);
    CScriptedUser::Pump();
    texts = ListRoadTexts(path, 1);
    // The operand D12 is listed with its number filled up to four digits, and the instruction name
    // comes from the *cf attribute of the same symbol.
    EXPECT_TRUE(ListRoadHolds(texts, L"D0012"));
    EXPECT_TRUE(ListRoadHolds(texts, L"MOV"));
    KvRoadScreenshot(program->GetActiveView(), "register-list.png");

    // Design Change List over page 1 (the overwrite question answered Yes).
    user.OnDialog(558, [&](CDialogDriver& d) {
        d.Select(2149, 0);
        user.QueueMessageBoxAnswer(IDYES);
        d.Click(IDOK);
    });
    frame->SendMessage(WM_COMMAND, ID_LIST_ROAD_DESIGN_CHANGE_LIST, 0);
    CScriptedUser::Pump();
    texts = ListRoadTexts(path, 1);
    EXPECT_TRUE(ListRoadHolds(texts, L"Motor relay replaced"));
    EXPECT_TRUE(ListRoadHolds(texts, L"2026/12/15"));
    KvRoadScreenshot(program->GetActiveView(), "design-change-list.png");

    // PLC Address List: offered for a drawing of the Satellite family only.
    // Its lines go on the current layer: the user makes layer 3 current in
    // the layer bar first.
    CComboBoxLayer& layerCombo = frame->Bars()->m_controls.m_wndLayerCombo;
    ASSERT_NE(layerCombo.GetSafeHwnd(), nullptr);
    CRect field;
    layerCombo.GetClientRect(&field);
    CScriptedMouse comboMouse(&layerCombo);
    // Clicks 6 pixels in from the right edge at half height, where the drop button sits, and gives
    // the list time to open before its rows are measured.
    comboMouse.Click(CPoint(field.right - 6, field.Height() / 2));
    ListRoadSettle();
    ASSERT_TRUE(layerCombo.IsDropListVisible());
    CComboListBox& layerList = layerCombo.GetDropList();
    CRect row3;
    layerList.GetItemRect(3, &row3);
    CScriptedMouse listMouse(&layerList);
    listMouse.Click(CPoint(row3.left + 80, row3.top + 3));
    ListRoadSettle();
    ASSERT_EQ(layerCombo.GetCurSel(), 3);
    // Changed only in the open document, and only now: the lists above ran with the code 11 that
    // Start wrote into the file.
    Doc()->m_ZbnHeader.plcType = 18;
    std::vector<KvFormatListEntry> formats;
    // Waits for both formats to appear in the list source, pumping between tries. 200 tries of 20
    // ms give it at least 4 seconds, and the loop ends as soon as two entries are copied.
    for (int i = 0; i < 200 && (!KvFormatListSource().CopyFormatList(formats) || formats.size() < 2); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        CScriptedUser::Pump();
    }
    ASSERT_EQ(formats.size(), 2u);
    // The arrow keys in the format list choose a format as a click does.
    std::vector<CString> keyedFormats, formatRows, paperItems, lineItems;
    user.OnDialog(470, [&](CDialogDriver& d) {
        // The format picture beside the list.
        EXPECT_NE(dynamic_cast<CPagePreview*>(d.Dialog()->GetDlgItem(1687)), nullptr);
        auto* dialog = static_cast<CImportAddressListSateliteDialog*>(d.Dialog());
        for (int id : {1716, 1725}) {
            auto* combo = static_cast<CComboBox*>(d.Dialog()->GetDlgItem(id));
            ASSERT_NE(combo, nullptr);
            for (int i = 0; i < combo->GetCount(); ++i) {
                CString item;
                combo->GetLBText(i, item);
                (id == 1716 ? paperItems : lineItems).push_back(item);
            }
        }
        for (int row = 0; row < dialog->m_formats.GetItemCount(); ++row)
            formatRows.push_back(dialog->m_formats.GetItemText(row, 0));
        // Two Down keys for two rows: the first must land on row 0 and the second on row 1 for the
        // keyed names to equal the rows in order. The last row then stays chosen for OK.
        for (int key = 0; key < 2; ++key) {
            dialog->m_formats.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
            CScriptedUser::Pump();
            keyedFormats.push_back(dialog->m_settings.formatName);
        }
        user.QueueMessageBoxAnswer(IDYES);
        d.Click(IDOK);
    });
    frame->SendMessage(WM_COMMAND, ID_LIST_ROAD_PLC_ADDRESS_LIST, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(user.DialogsRun().back(), 470u);
    EXPECT_EQ(keyedFormats, formatRows);
    // The paper and linage items in the program's language.
    const bool english = GetParam() == 2;
    // The literals are split after \x3000 and \xD7 because a hex escape takes in every hex digit
    // that follows; unsplit, the digits of 2100 would become part of the character.
    EXPECT_EQ(paperItems, english ? (std::vector<CString>{L"A4 V.\x3000" L"2100\xD7" L"2970", L"A3 V.\x3000" L"2970\xD7" L"4200"})
                                  : (std::vector<CString>{L"A4縦\x3000" L"2100\xD7" L"2970", L"A3縦\x3000" L"2970\xD7" L"4200"}));
    // 50 to 64 lines, both ends included, make 15 items.
    ASSERT_EQ(lineItems.size(), 15u);
    EXPECT_EQ(lineItems.front(), english ? CString(L"50 Lines") : CString(L"50行"));
    EXPECT_EQ(lineItems.back(), english ? CString(L"64 Lines") : CString(L"64行"));
    texts = ListRoadTexts(path, 1, &info);
    EXPECT_EQ(info.pageKind, 7);
    // The page must carry the format reached by the last Down key. The empty test keeps back()
    // from being called on an empty vector.
    EXPECT_EQ(info.m_strFormatName, formatRows.empty() ? CString() : formatRows.back());
    // The coil's *fw value 0105 appears with five digits in this list.
    EXPECT_TRUE(ListRoadHolds(texts, L"00105"));
    const std::vector<WORD> lineLayers = ListRoadLineLayers(path, 1);
    // Checked first because all_of is true for an empty range, so a page without lines would pass
    // the layer test.
    ASSERT_FALSE(lineLayers.empty());
    EXPECT_TRUE(std::all_of(lineLayers.begin(), lineLayers.end(), [](WORD layer) { return layer == 3; }));
    EXPECT_EQ(Doc()->m_ZbnHeader.pageCount, 2);
    KvRoadScreenshot(program->GetActiveView(), "plc-address-list.png");

    // Designer Listing keeps the names under NAME_1 on.
    user.OnDialog(277, [&](CDialogDriver& d) {
        // The names go straight into the list box. SendDlgItemMessage returns after the box has
        // handled the string, so passing the pointer as LPARAM is enough.
        for (const wchar_t* name : {L"Sato", L"Ito"})
            d.Dialog()->SendDlgItemMessage(1132, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
        d.Click(IDOK);
    });
    frame->SendMessage(WM_COMMAND, ID_LIST_ROAD_DESIGNER_LISTING, 0);
    CScriptedUser::Pump();
    CAppProfile& profile = KvAppShell().GetProfile();
    // The numbering follows the order in the list box: Sato was added first and becomes NAME_1,
    // Ito becomes NAME_2.
    EXPECT_EQ(profile.GetProfileString(L"DESIGNER", L"NAME_1", L""), L"Sato");
    EXPECT_EQ(profile.GetProfileString(L"DESIGNER", L"NAME_2", L""), L"Ito");
    EXPECT_TRUE(user.UnscriptedDialogs().empty());
}
