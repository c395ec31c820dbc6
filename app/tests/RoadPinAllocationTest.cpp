// The pin dialogs through the started program: Edit > Import > Pin Number
// Allocation opens the allocation dialog on the active drawing, its Register
// button the pin master registration, whose new model the dialog
// then lists; Edit > Coil Specification Setup opens the same dialog with
// only the models to edit.
#include "app/MainFrame.h"
#include "app/tests/RoadSupport.h"
#include "devices/pins/PartsListDlg.h"
#include "devices/pins/PinCoilSetDlg.h"
#include "common/AppShell.h"
#include "platform/core/files/Path.h"
#include "settings/ProgramSettings.h"
#include "platform/core/files/FileSystem.h"
#include "devices/pins/PinMasterDlg.h"
#include "uitools/MtxWnd.h"
#include "document/DataContainer.h"
#include "outside/entcore/Symbol.h"
#include "view/LentraxView.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/SymAttText.h"
#include "outside/linetag/tests/DrawingFixture.h"
#include "settings/AppSettingValues.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedUser.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>

namespace {

// A drawing of one circuit page: power lines at x 500 and 3000; rung y 2570
// mark P, a-contact K1, mark 101, coil K1, mark N; rung y 2370 mark P,
// a-contact K1, mark 102, coil K2. The contacts carry the given pins (upper
// rung first), every other pin text starts empty. The library LIB.STL lies
// beside it.
CString KvMakeWiredPinDrawing(const KvScratchFolder& folder,
                              const std::array<std::pair<const wchar_t*, const wchar_t*>, 2>& contactPins = {
                                  std::pair{L"", L""}, std::pair{L"", L""}})
{
    using namespace linetag_fixture;
    WriteLibrary(folder.File("LIB.STL"));
    const CString path = KvMakeTestDrawing(folder, "wired.pdn");
    ZbnHeaderED header;
    CFile file;
    EXPECT_TRUE(file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
    CObList page;
    CDLL_Rawfile reader(&page);
    UINT none = 0;
    EXPECT_EQ(reader.OpenedZbnDataRead(file, &header, 0, none, nullptr), 1);
    // A line of the original-drawing copy, first on the page.
    Line(page, 100, 100, 200, 100);
    static_cast<CEntity*>(page.GetTail())->m_bOriginal = 1;
    Line(page, 500, 2700, 500, 2200, 0);
    Line(page, 3000, 2700, 3000, 2200, 0);
    for (const auto& [y, mark] : {std::pair{2570.0, L"101"}, std::pair{2370.0, L"102"}}) {
        Line(page, 500, y, 3000, y);
        Symbol(page, 3, 700, y, {{L"*ES", y > 2500 ? L"P" : L"P2"}});
        const auto& [in, out] = contactPins[y > 2500 ? 0 : 1];
        Symbol(page, 1, 1000, y, {{L"*AS", L"K1"}, {L"*JI", in}, {L"*JO", out}});
        Symbol(page, 3, 1500, y, {{L"*ES", mark}});
        Symbol(page, 2, 2500, y, {{L"*CS", y > 2500 ? L"K1" : L"K2"}, {L"*JC", L"x"}, {L"*JC", L"y"}});
        Symbol(page, 3, 2800, y, {{L"*ES", y > 2500 ? L"N" : L"N2"}});
    }
    CPageInfo info = Record(L"");
    info.m_strScale = L"1/1";
    WritePage(file, header, 1, page, info);
    file.Close();
    return path;
}

// The pin texts of the symbols of page 1, as "code=value ..." per symbol
// with pin texts, in page order; entities of the original-drawing copy
// show as "original" ("original last" at the end of the page).
std::vector<std::wstring> KvPinTextsOfPage(const CString& path)
{
    std::vector<std::wstring> out;
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
        return out;
    CObList page;
    CDLL_Rawfile reader(&page);
    ZbnHeaderED header;
    UINT count = 0;
    EXPECT_EQ(reader.OpenedZbnDataRead(file, &header, 1, count, nullptr), 1);
    for (POSITION pos = page.GetHeadPosition(); pos;) {
        auto* e = static_cast<CEntity*>(page.GetNext(pos));
        if (e->m_bOriginal)
            out.emplace_back(pos == nullptr ? L"original last" : L"original");
        if (e->m_nType != ENTITY_SYMBOL)
            continue;
        CString row;
        for (POSITION a = static_cast<CSymbol*>(e)->m_AttList.GetHeadPosition(); a;) {
            const auto* att = static_cast<const CSymAttText*>(static_cast<CSymbol*>(e)->m_AttList.GetNext(a));
            const CString code = att->m_Code;
            if (code == L"*ES")
                break;
            row += (row.IsEmpty() ? L"" : L" ") + code + L"=" + CString(att->m_Value);
        }
        if (!row.IsEmpty())
            out.emplace_back(row.GetString());
    }
    linetag_fixture::DeleteAll(page);
    return out;
}

constexpr UINT ID_ROAD_PIN_FILE_OPEN = 57601;
constexpr UINT ID_ROAD_PIN_ALLOCATION = 33328;
constexpr UINT ID_ROAD_COIL_SPEC = 33437;

class AppRoadPinAllocation : public KvRoadTest {
protected:
    CScriptedUser user;
    std::unique_ptr<CLentraxApp> program;

    CMainFrame* Start()
    {
        program = std::make_unique<CLentraxApp>();
        program->m_lpCmdLine = wcsdup(L"");
        if (!program->InitInstance())
            return nullptr;
        CScriptedUser::Pump();
        return dynamic_cast<CMainFrame*>(program->m_pMainWnd);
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

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadPinAllocation);

TEST_P(AppRoadPinAllocation, TheMenuOpensTheDialogAndRegisteringListsTheNewModel)
{
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    KvScratchFolder dir;
    user.QueueFileDialogAnswer(KvMakeThreePageRoadDrawing(dir, "pins.pdn"));
    frame->SendMessage(WM_COMMAND, ID_ROAD_PIN_FILE_OPEN, 0);
    CScriptedUser::Pump();
    ASSERT_NE(program->GetActiveView(), nullptr);

    int specsAfterRegister = -1;
    user.OnDialog(CPinMasterDlg::IDD, [&](CDialogDriver& d) {
        auto* dlg = static_cast<CPinMasterDlg*>(d.Dialog());
        // Add with no model: refused with the message that no model data was typed.
        d.Click(CPinMasterDlg::IDC_ADD);
        EXPECT_EQ(user.LastMessageBoxText(),
                  RoadLanguage() == 1033 ? L"The specification is not input." : L"仕様が入力されていません。");
        EXPECT_EQ(dlg->m_List.GetItemCount(), 0);
        PinMasterFields f;
        f.spec = L"MY4N";
        f.rating = L"DC24V";
        f.setCoil[0] = L"13";
        f.setCoil[1] = L"14";
        f.cells[0] = {L"9", L"5", L"1"};
        dlg->ShowFields(f);
        d.Click(CPinMasterDlg::IDC_ADD);
        EXPECT_EQ(dlg->m_List.GetItemCount(), 1);
        d.Click(IDCANCEL);
    });
    user.OnDialog(CPinCoilSetDlg::IDD, [&](CDialogDriver& d) {
        auto* dlg = static_cast<CPinCoilSetDlg*>(d.Dialog());
        EXPECT_TRUE(d.IsVisible(CPinCoilSetDlg::IDC_EXECUTE));
        EXPECT_EQ(dlg->m_Specs.GetItemCount(), 0);
        d.Click(CPinCoilSetDlg::IDC_REGISTER);
        specsAfterRegister = dlg->m_Specs.GetItemCount();
        EXPECT_EQ(dlg->m_Specs.GetItemText(0, 2), L"1C");
        d.Click(IDCANCEL);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), ID_ROAD_PIN_ALLOCATION));
    CScriptedUser::Pump();
    EXPECT_EQ(specsAfterRegister, 1);
    CPinMasterList saved;
    saved.Load();
    ASSERT_EQ(saved.GetCount(), 1);
    EXPECT_EQ(static_cast<CPinMaster*>(saved.GetHead())->m_strSpec, L"MY4N");

    // Choosing the model while a matrix cell is being edited shows the
    // model's pins; the edit ends. Deleting the only model and closing
    // leaves the file as it was.
    int rowsAfterDelete = -1;
    bool editorShownAfterChoice = true;
    CString firstPinAfterChoice;
    user.OnDialog(CPinMasterDlg::IDD, [&](CDialogDriver& d) {
        auto* dlg = static_cast<CPinMasterDlg*>(d.Dialog());
        dlg->m_pMatrix->EditVisible();
        CWnd* editor = dlg->m_pMatrix->GetWindow(GW_CHILD);
        while (editor != nullptr && editor->IsWindowVisible() == FALSE)
            editor = editor->GetWindow(GW_HWNDNEXT);
        EXPECT_NE(editor, nullptr) << "a cell editor is open";
        if (editor != nullptr)
            editor->SetWindowText(L"77");
        dlg->ChooseRow(0);
        editorShownAfterChoice = editor != nullptr && editor->IsWindowVisible() != FALSE;
        firstPinAfterChoice = dlg->m_pMatrix->GetCellTextPtr(1, 1);
        dlg->m_List.UnselectItemAll();
        dlg->m_List.SelectItem(0);
        user.QueueMessageBoxAnswer(IDYES);
        d.Click(CPinMasterDlg::IDC_DELETE);
        rowsAfterDelete = dlg->m_List.GetItemCount();
        d.Click(IDCANCEL);
    });
    user.OnDialog(CPinCoilSetDlg::IDD, [&](CDialogDriver& d) {
        d.Click(CPinCoilSetDlg::IDC_REGISTER);
        d.Click(IDCANCEL);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), ID_ROAD_PIN_ALLOCATION));
    CScriptedUser::Pump();
    EXPECT_EQ(rowsAfterDelete, 0);
    EXPECT_FALSE(editorShownAfterChoice);
    EXPECT_EQ(firstPinAfterChoice, L"9");
    CPinMasterList kept;
    kept.Load();
    ASSERT_EQ(kept.GetCount(), 1) << "an emptied list never erases the file";
    EXPECT_EQ(static_cast<CPinMaster*>(kept.GetHead())->m_strSpec, L"MY4N");

    CString caption;
    user.OnDialog(CPinCoilSetDlg::IDD, [&](CDialogDriver& d) {
        caption = d.Caption();
        EXPECT_FALSE(d.IsVisible(CPinCoilSetDlg::IDC_EXECUTE));
        EXPECT_FALSE(d.IsVisible(CPinCoilSetDlg::IDC_DELETE_PINS));
        d.Click(IDCANCEL);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), ID_ROAD_COIL_SPEC));
    CScriptedUser::Pump();
    CString expected;
    expected.LoadString(24680);
    EXPECT_EQ(caption, expected);
}

TEST_P(AppRoadPinAllocation, ClearAllOnADrawingWithoutCoilsKeepsItsSideFile)
{
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    KvScratchFolder dir;
    user.QueueFileDialogAnswer(KvMakeThreePageRoadDrawing(dir, "nocoil.pdn"));
    // The models chosen for coils the drawing no longer has.
    std::string side(97, '\0');
    side.replace(0, 2, "K1");
    side.replace(33, 4, "MY4N");
    side.replace(95, 2, "\r\n");
    ASSERT_TRUE(KvWriteFileAtomic(dir.Native("nocoil.csr"), side.data(), side.size()));
    frame->SendMessage(WM_COMMAND, ID_ROAD_PIN_FILE_OPEN, 0);
    CScriptedUser::Pump();
    ASSERT_NE(program->GetActiveView(), nullptr);

    int coils = -1;
    user.OnDialog(CPinCoilSetDlg::IDD, [&](CDialogDriver& d) {
        coils = static_cast<CPinCoilSetDlg*>(d.Dialog())->m_Coils.GetItemCount();
        d.Click(CPinCoilSetDlg::IDC_CLEAR_ALL);
        d.Click(IDCANCEL);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), ID_ROAD_COIL_SPEC));
    CScriptedUser::Pump();
    EXPECT_EQ(coils, 0);
    EXPECT_EQ(KvReadTestBytes(dir.Native("nocoil.csr")), side);
}

// The parts catalogue of the folder the program is set to: an index with
// a classification that has no parts file, and one whose PBL file holds a
// part.
void KvWritePartsCatalogue(const CString& folder)
{
    std::string index("IDX01", 5);
    for (const auto& [code, name] : {std::pair{"CR-O", "Relay"}, std::pair{"MC", "Contactor"}}) {
        std::string record(54, '\0');
        record.replace(0, std::strlen(code), code);
        record.replace(21, std::strlen(name), name);
        index += record;
    }
    const std::string native = KvNativePath(folder);
    std::filesystem::create_directories(native);
    ASSERT_TRUE(KvWriteFileAtomic(native + "/kubun.idx", index.data(), index.size()));
    const std::string line = "a\tb\tc\tSC-03\tAC200V\tMAKER\t\t\t\t\t\t\t\t1\tx\r\n";
    ASSERT_TRUE(KvWriteFileAtomic(native + "/MC.PBL", line.data(), line.size()));
}

TEST_P(AppRoadPinAllocation, ReferPartsCopiesTheCataloguePartIntoTheModelAndKeepsItsClassification)
{
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    KvWritePartsCatalogue(KvAppShell().GetPartsClassFolder());
    KvScratchFolder dir;
    user.QueueFileDialogAnswer(KvMakeThreePageRoadDrawing(dir, "parts.pdn"));
    frame->SendMessage(WM_COMMAND, ID_ROAD_PIN_FILE_OPEN, 0);
    CScriptedUser::Pump();
    const CString savedClass = TheProgramSettings().pin.class_;
    TheProgramSettings().pin.class_ = L"CR-O";

    int classes = -1, partsBefore = -1, partsAfter = -1;
    CString className;
    std::vector<CString> fields;
    user.OnDialog(CPartsListDlg::IDD, [&](CDialogDriver& d) {
        auto* parts = static_cast<CPartsListDlg*>(d.Dialog());
        classes = parts->m_Classes.GetItemCount();
        partsBefore = parts->m_Parts.GetItemCount();
        parts->m_Classes.SelectItem(0);
        NMHDR twice{parts->m_Classes.GetSafeHwnd(), static_cast<UINT_PTR>(CPartsListDlg::IDC_CLASSES), NM_DBLCLK};
        parts->SendMessage(WM_NOTIFY, CPartsListDlg::IDC_CLASSES, reinterpret_cast<LPARAM>(&twice));
        partsAfter = parts->m_Parts.GetItemCount();
        className = d.Text(CPartsListDlg::IDC_CLASS_NAME);
        parts->m_Parts.SelectItem(0);
        d.Click(IDOK);
    });
    user.OnDialog(CPinMasterDlg::IDD, [&](CDialogDriver& d) {
        d.Click(CPinMasterDlg::IDC_REFER);
        for (int id : {CPinMasterDlg::IDC_SPEC, CPinMasterDlg::IDC_RATING, CPinMasterDlg::IDC_MAKER})
            fields.push_back(d.Text(id));
        d.Click(IDCANCEL);
    });
    user.OnDialog(CPinCoilSetDlg::IDD, [&](CDialogDriver& d) {
        d.Click(CPinCoilSetDlg::IDC_REGISTER);
        d.Click(IDCANCEL);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), ID_ROAD_PIN_ALLOCATION));
    CScriptedUser::Pump();
    const CString chosen = TheProgramSettings().pin.class_;
    TheProgramSettings().pin.class_ = savedClass;
    // Only the classification with a parts file is listed; the current one
    // has none, so no part shows until MC is chosen.
    EXPECT_EQ(classes, 1);
    EXPECT_EQ(partsBefore, 0);
    EXPECT_EQ(partsAfter, 1);
    EXPECT_EQ(className, L"Contactor");
    EXPECT_EQ(fields, (std::vector<CString>{L"SC-03", L"AC200V", L"MAKER"}));
    EXPECT_EQ(chosen, L"MC");
}

TEST_P(AppRoadPinAllocation, ExecuteWritesThePinsOfTheModelIntoTheDrawing)
{
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    KvScratchFolder dir;
    const CString path = KvMakeWiredPinDrawing(dir);
    TheAppSettingValues().pathSymbol = dir.File("").Left(dir.File("").GetLength() - 1);
    {
        // Two contacts, not changeover: 13-14 and 23-24; coil A1-A2.
        CPinMasterList master;
        auto* r = new CPinMaster;
        r->m_strSpec = L"MY2";
        r->m_strRating = L"DC24V";
        r->m_SetCoil[0] = PinNo::FromText(L"A1");
        r->m_SetCoil[1] = PinNo::FromText(L"A2");
        r->m_nContacts = 2;
        r->m_Pins[0][0] = PinNo::FromText(L"13");
        r->m_Pins[0][1] = PinNo::FromText(L"14");
        r->m_Pins[1][0] = PinNo::FromText(L"23");
        r->m_Pins[1][1] = PinNo::FromText(L"24");
        master.AddTail(r);
        ASSERT_EQ(master.Save(), 1);
    }
    user.QueueFileDialogAnswer(path);
    frame->SendMessage(WM_COMMAND, ID_ROAD_PIN_FILE_OPEN, 0);
    CScriptedUser::Pump();
    ASSERT_NE(program->GetActiveView(), nullptr);

    std::vector<CString> coils;
    user.OnDialog(CPinCoilSetDlg::IDD, [&](CDialogDriver& d) {
        auto* dlg = static_cast<CPinCoilSetDlg*>(d.Dialog());
        for (int row = 0; row < dlg->m_Coils.GetItemCount(); ++row) {
            coils.push_back(dlg->m_Coils.GetItemText(row, 0));
            if (coils.back() == L"K1") {
                dlg->m_Coils.SetItemText(row, 1, L"MY2");
                dlg->m_Coils.SetItemText(row, 2, L"DC24V");
                dlg->m_Coils.SetItemText(row, 3, L"2");
            }
        }
        user.QueueMessageBoxAnswer(IDYES);   // K2 has no model: go on
        d.Click(CPinCoilSetDlg::IDC_EXECUTE);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), ID_ROAD_PIN_ALLOCATION));
    CScriptedUser::Pump();
    EXPECT_EQ(coils, (std::vector<CString>{L"K1", L"K2"}));
    ASSERT_FALSE(user.MessageBoxes().empty());
    CString unregistered;
    unregistered.LoadString(25103);
    EXPECT_EQ(user.MessageBoxes().front().text, CString(unregistered).Left(unregistered.Find(L"%s")) +
                                                        L"K2" + unregistered.Mid(unregistered.Find(L"%s") + 2));

    // The lower rung's contact comes first and takes the first slot; the
    // left end of each horizontal contact is COM (*JI); K2 has no
    // model, so its coil pins are emptied.
    // A written page keeps its original-drawing copy after its own entities.
    EXPECT_EQ(KvPinTextsOfPage(path), (std::vector<std::wstring>{
                                          L"*AS=K1 *JI=23 *JO=24",
                                          L"*CS=K1 *JC=A1 *JC=A2",
                                          L"*AS=K1 *JI=13 *JO=14",
                                          L"*CS=K2 *JC= *JC=",
                                          L"original last",
                                      }));
    CPinData saved;
    saved.ReadCsrFile(path);
    ASSERT_EQ(saved.m_Staging.GetCount(), 2);
    EXPECT_EQ(static_cast<CCoilPin*>(saved.m_Staging.GetHead())->m_strSpec, L"MY2");

    // Delete Pin empties every pin text of the drawing; the dialog stays.
    bool openAfterDelete = false;
    user.OnDialog(CPinCoilSetDlg::IDD, [&](CDialogDriver& d) {
        user.QueueMessageBoxAnswer(IDYES);
        d.Click(CPinCoilSetDlg::IDC_DELETE_PINS);
        CScriptedUser::Pump();
        openAfterDelete = ::IsWindow(d.Dialog()->GetSafeHwnd()) != FALSE;
        d.Click(IDCANCEL);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), ID_ROAD_PIN_ALLOCATION));
    CScriptedUser::Pump();
    EXPECT_TRUE(openAfterDelete);
    EXPECT_EQ(KvPinTextsOfPage(path), (std::vector<std::wstring>{
                                          L"*AS=K1 *JI= *JO=",
                                          L"*CS=K1 *JC= *JC=",
                                          L"*AS=K1 *JI= *JO=",
                                          L"*CS=K2 *JC= *JC=",
                                          L"original last",
                                      }));
}

// A model of one contact for K1, drawn with two: the upper rung's contact
// has no slot left, is listed in the overflow list with its page and line
// address and gets empty pins; the window that shows the page shows the
// pins written.
TEST_P(AppRoadPinAllocation, AContactBeyondTheModelIsListedAsOverflowAndTheWindowShowsTheNewPins)
{
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    KvScratchFolder dir;
    const CString path = KvMakeWiredPinDrawing(dir);
    TheAppSettingValues().pathSymbol = dir.File("").Left(dir.File("").GetLength() - 1);
    {
        CPinMasterList master;
        auto* r = new CPinMaster;
        r->m_strSpec = L"MY1";
        r->m_strRating = L"AC100V";
        r->m_SetCoil[0] = PinNo::FromText(L"A1");
        r->m_SetCoil[1] = PinNo::FromText(L"A2");
        r->m_nContacts = 1;
        r->m_Pins[0][0] = PinNo::FromText(L"13");
        r->m_Pins[0][1] = PinNo::FromText(L"14");
        master.AddTail(r);
        ASSERT_EQ(master.Save(), 1);
    }
    user.QueueFileDialogAnswer(path);
    frame->SendMessage(WM_COMMAND, ID_ROAD_PIN_FILE_OPEN, 0);
    CScriptedUser::Pump();
    auto* view = dynamic_cast<CLentraxView*>(program->GetActiveView());
    ASSERT_NE(view, nullptr);

    user.OnDialog(CPinCoilSetDlg::IDD, [&](CDialogDriver& d) {
        auto* dlg = static_cast<CPinCoilSetDlg*>(d.Dialog());
        for (int row = 0; row < dlg->m_Coils.GetItemCount(); ++row) {
            if (dlg->m_Coils.GetItemText(row, 0) != L"K1")
                continue;
            dlg->m_Coils.SetItemText(row, 1, L"MY1");
            dlg->m_Coils.SetItemText(row, 2, L"AC100V");
            dlg->m_Coils.SetItemText(row, 3, L"1");
        }
        user.QueueMessageBoxAnswer(IDYES);  // K2 has no model: go on
        d.Click(CPinCoilSetDlg::IDC_EXECUTE);
    });
    std::vector<std::vector<CString>> overflow;
    user.OnDialog(COverPinDlg::IDD, [&](CDialogDriver& d) {
        auto* list = static_cast<COverPinDlg*>(d.Dialog());
        for (int row = 0; row < list->m_List.GetItemCount(); ++row)
            overflow.push_back({list->m_List.GetItemText(row, 0), list->m_List.GetItemText(row, 1),
                                list->m_List.GetItemText(row, 2)});
        d.Click(IDCANCEL);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), ID_ROAD_PIN_ALLOCATION));
    CScriptedUser::Pump();
    ASSERT_EQ(overflow.size(), 1u);
    EXPECT_EQ(overflow[0][0], L"K1");
    EXPECT_EQ(overflow[0][1], L"1");
    EXPECT_FALSE(overflow[0][2].IsEmpty());
    EXPECT_EQ(KvPinTextsOfPage(path), (std::vector<std::wstring>{
                                          L"*AS=K1 *JI= *JO=",
                                          L"*CS=K1 *JC=A1 *JC=A2",
                                          L"*AS=K1 *JI=13 *JO=14",
                                          L"*CS=K2 *JC= *JC=",
                                          L"original last",
                                      }));
    // The window shows the page as written.
    view = dynamic_cast<CLentraxView*>(program->GetActiveView());
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->m_pPage, nullptr);
    std::vector<std::wstring> shown;
    for (POSITION pos = view->m_pPage->m_pList->GetHeadPosition(); pos != nullptr;) {
        auto* symbol = dynamic_cast<CSymbol*>(static_cast<CEntity*>(view->m_pPage->m_pList->GetNext(pos)));
        if (symbol == nullptr)
            continue;
        for (POSITION a = symbol->m_AttList.GetHeadPosition(); a != nullptr;) {
            const auto* att = static_cast<const CSymAttText*>(symbol->m_AttList.GetNext(a));
            if (CString(att->m_Code) == L"*JI")
                shown.emplace_back(CString(att->m_Value).GetString());
        }
    }
    EXPECT_EQ(shown, (std::vector<std::wstring>{L"", L"13"}));
}

// Keep Allocated Pins on a drawing whose K1 contacts carry wrong pins: the
// upper one 13 and 24 (no slot has them), the lower one only 13; the coils
// carry x and y. The wrong-pins list shows them all; Cancel leaves the drawing as it was and the
// allocation dialog open; Continue asks first, and on Yes the wrong
// contacts get pins of the model.
TEST_P(AppRoadPinAllocation, WrongExistingPinsAreListedAndContinueReallocatesThem)
{
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    KvScratchFolder dir;
    const CString path = KvMakeWiredPinDrawing(dir, {std::pair{L"13", L"24"}, std::pair{L"13", L""}});
    TheAppSettingValues().pathSymbol = dir.File("").Left(dir.File("").GetLength() - 1);
    {
        CPinMasterList master;
        auto* r = new CPinMaster;
        r->m_strSpec = L"MY2";
        r->m_strRating = L"DC24V";
        r->m_SetCoil[0] = PinNo::FromText(L"A1");
        r->m_SetCoil[1] = PinNo::FromText(L"A2");
        r->m_nContacts = 2;
        r->m_Pins[0][0] = PinNo::FromText(L"13");
        r->m_Pins[0][1] = PinNo::FromText(L"14");
        r->m_Pins[1][0] = PinNo::FromText(L"23");
        r->m_Pins[1][1] = PinNo::FromText(L"24");
        master.AddTail(r);
        ASSERT_EQ(master.Save(), 1);
    }
    user.QueueFileDialogAnswer(path);
    frame->SendMessage(WM_COMMAND, ID_ROAD_PIN_FILE_OPEN, 0);
    CScriptedUser::Pump();
    ASSERT_NE(program->GetActiveView(), nullptr);
    const std::vector<std::wstring> before = KvPinTextsOfPage(path);

    std::vector<std::vector<CString>> listed;
    bool openAfterCancel = false, openAfterNo = false;
    std::vector<std::wstring> afterCancel;
    CString continueAsked;
    user.OnDialog(CPinCoilSetDlg::IDD, [&](CDialogDriver& d) {
        auto* dlg = static_cast<CPinCoilSetDlg*>(d.Dialog());
        for (int row = 0; row < dlg->m_Coils.GetItemCount(); ++row)
            if (dlg->m_Coils.GetItemText(row, 0) == L"K1") {
                dlg->m_Coils.SetItemText(row, 1, L"MY2");
                dlg->m_Coils.SetItemText(row, 2, L"DC24V");
                dlg->m_Coils.SetItemText(row, 3, L"2");
            }
        d.Check(CPinCoilSetDlg::IDC_KEEP);
        // First run: the list is cancelled.
        user.OnDialog(CIllegalPinDialog::IDD, [&](CDialogDriver& wrong) {
            auto* list = static_cast<CIllegalPinDialog*>(wrong.Dialog());
            for (int row = 0; row < list->m_List.GetItemCount(); ++row)
                listed.push_back({list->m_List.GetItemText(row, 0), list->m_List.GetItemText(row, 1),
                                  list->m_List.GetItemText(row, 3)});
            wrong.Click(IDCANCEL);
        });
        user.QueueMessageBoxAnswer(IDYES);   // K2 has no model: go on
        d.Click(CPinCoilSetDlg::IDC_EXECUTE);
        CScriptedUser::Pump();
        openAfterCancel = d.IsOpen();
        afterCancel = KvPinTextsOfPage(path);
        // Second run: No to the question keeps the list; Yes goes on.
        user.OnDialog(CIllegalPinDialog::IDD, [&](CDialogDriver& wrong) {
            user.QueueMessageBoxAnswer(IDNO);
            wrong.Click(IDOK);
            openAfterNo = wrong.IsOpen();
            continueAsked = user.LastMessageBoxText();
            user.QueueMessageBoxAnswer(IDYES);
            wrong.Click(IDOK);
        });
        user.QueueMessageBoxAnswer(IDYES);
        d.Click(CPinCoilSetDlg::IDC_EXECUTE);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), ID_ROAD_PIN_ALLOCATION));
    CScriptedUser::Pump();

    CString oneSide, other, ask;
    oneSide.LoadString(25291);
    other.LoadString(25293);
    ask.LoadString(25296);
    // The upper contact (13 and 24: no slot of the model has them) and the
    // coils (x and y, not the model's coil pins) show the list's title; the
    // lower contact (only 13) has its own text.
    const auto count = [&](const wchar_t* device, const CString& text) {
        return std::count(listed.begin(), listed.end(), std::vector<CString>{device, L"1", text});
    };
    EXPECT_EQ(listed.size(), 4u);
    EXPECT_EQ(count(L"K1", other), 2);
    EXPECT_EQ(count(L"K2", other), 1);
    EXPECT_EQ(count(L"K1", oneSide), 1);
    EXPECT_TRUE(openAfterCancel);
    EXPECT_TRUE(openAfterNo);
    EXPECT_EQ(continueAsked, ask);
    // Cancel wrote nothing; Continue gave both contacts pins of the model.
    EXPECT_EQ(afterCancel, before);
    ASSERT_GE(before.size(), 2u);
    EXPECT_EQ(before[1], L"*AS=K1 *JI=13 *JO=24");
    EXPECT_EQ(KvPinTextsOfPage(path), (std::vector<std::wstring>{
                                          L"*AS=K1 *JI=23 *JO=24",
                                          L"*CS=K1 *JC=A1 *JC=A2",
                                          L"*AS=K1 *JI=13 *JO=14",
                                          L"*CS=K2 *JC= *JC=",
                                          L"original last",
                                      }));
}
