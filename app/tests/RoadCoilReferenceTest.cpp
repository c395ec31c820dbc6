// The road of the coil reference window: Edit > Coil reference opens it on
// the active drawing; the Hard page lists the coils with their contact
// counts and follows the coil list's selection (also by arrow key) in its
// contact list; a double click shows a place; the Input + Soft page lists
// the soft coils; the error check marks duplicate coils and writes its log;
// the window goes when it is closed or its drawing is.
#include "app/MainFrame.h"
#include "app/tests/RoadDrawings.h"
#include "app/tests/RoadSupport.h"
#include "circuit/CircuitStrings.h"
#include "common/ExpComment.h"
#include "commands/PDFuncManager.h"
#include "commands/Paste.h"
#include "commands/RubberBand.h"
#include "circuit/CoilReference.h"
#include "devices/pins/PinCoilSetDlg.h"
#include "devices/pins/PinData.h"
#include "fileformats/kvfile/SymbolHeader.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/SymHeaderImage.h"
#include "view/ViewClipboard.h"
#include "circuit/CoilReferenceSheet.h"
#include "document/DataContainer.h"
#include "document/DrawingSideData.h"
#include "document/LentraxDoc.h"
#include "platform/afx/WinApp.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/testing/ShownTexts.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/Menu.h"
#include "platform/win/WinApi.h"
#include "settings/ProgramSettings.h"
#include "view/LentraxView.h"
#include "view/ViewQueryMessages.h"
#include "view/ViewServiceMessages.h"

#include <cstdlib>
#include <cwchar>
#include <filesystem>

namespace road_coil_reference {

constexpr UINT ID_ROAD_COIL_REFERENCE = 33438;

class AppRoadCoilReference : public KvRoadProgramTest {
protected:
    KvRecordingFrameLink link;
    CScriptedUser user;
    KvScratchFolder dir;
    CString path;

    CLentraxView* Start()
    {
        path = KvMakeThreePageRoadDrawing(dir, "coils.pdn");
        KvRoadAddToPage(path, 2,
                        {KvRoadSymbol(CDoublePoint(500, 500), {{L"*CS", L"K1"}, {L"*GC", L"SPEC"}}),
                         KvRoadSymbol(CDoublePoint(900, 500), {{L"*AS", L"K1"}})});
        KvRoadAddToPage(path, 3,
                        {KvRoadSymbol(CDoublePoint(500, 700), {{L"*CS", L"K1"}}),
                         KvRoadSymbol(CDoublePoint(500, 500), {{L"*CS", L"M2"}}),
                         KvRoadSymbol(CDoublePoint(900, 500), {{L"*BS", L"K1"}}),
                         KvRoadSymbol(CDoublePoint(900, 300), {{L"*AS", L"M2"}}),
                         KvRoadSymbol(CDoublePoint(500, 300), {{L"*cs", L"X1"}, {L"*fw", L"M100"}})});
        link.reallyOpen = true;
        return StartProgram(path) ? ActiveView() : nullptr;
    }
    CCoilRefSheet* Sheet()
    {
        return dynamic_cast<CCoilRefSheet*>(Frame()->GetToolDialog(CMainFrame::kCoilRefSheet));
    }
    CCoilRefSheet* Open()
    {
        Frame()->SendMessage(WM_COMMAND, ID_ROAD_COIL_REFERENCE, 0);
        CScriptedUser::Pump();
        return Sheet();
    }
    static CString Rows(CListCtrlEx& list, int columns)
    {
        CString out;
        for (int i = 0; i < list.GetItemCount(); ++i) {
            for (int c = 0; c < columns; ++c)
                out += list.GetItemText(i, c) + (c + 1 < columns ? L"," : L"");
            out += L";";
        }
        return out;
    }
    // The row chosen as a click would (the list tells its parent).
    static void SelectRow(CListCtrlEx& list, int row)
    {
        list.UnselectItemAll();
        list.SelectItem(row);
        CScriptedUser::Pump();
    }
    static void DoubleClick(CWnd* page, CListCtrlEx& list, int id)
    {
        NMHDR nm{};
        nm.hwndFrom = list.m_hWnd;
        nm.idFrom = static_cast<UINT_PTR>(id);
        nm.code = NM_DBLCLK;
        page->SendMessage(WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&nm));
        CScriptedUser::Pump();
    }
};

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadCoilReference);

TEST_P(AppRoadCoilReference, ListsFollowTheSelectionJumpAndCheckErrors)
{
    CLentraxView* view = Start();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(KvMenuHoldsCommand(Frame()->GetMenu()->GetSafeHmenu(), ID_ROAD_COIL_REFERENCE));
    const bool english = RoadLanguage() == 1033;

    CCoilRefSheet* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->IsWindowVisible());
    CDialogDriver d(sheet);
    EXPECT_EQ(d.Caption(), english ? L"Coil Reference" : L"コイルリファレンス");
    // While it shows, the command is disabled and the menu opens no second one.
    EXPECT_EQ(Open(), sheet);

    CCoilRefHard& hard = sheet->m_Hard;
    ASSERT_NE(hard.GetSafeHwnd(), nullptr);
    CDialogDriver h(&hard);
    for (int hidden : {CCoilRefHard::IDC_COIL_SPEC, CCoilRefHard::IDC_DETECT_ERROR, CCoilRefHard::IDC_ARRANGE})
        EXPECT_FALSE(h.IsVisible(hidden)) << hidden;
    EXPECT_EQ(Rows(hard.m_Coils, 4), L"2,K1,2,SPEC;3,K1,2,;3,M2,1,;");
    // Every caption and column head is shown whole.
    for (const std::string& fault : KvCheckShownTexts(sheet->GetSafeHwnd()).faults)
        ADD_FAILURE() << fault;

    // A click shows the coil's contacts; Down shows those of the row it
    // moves to, not of the row it leaves.
    SelectRow(hard.m_Coils, 0);
    EXPECT_EQ(Rows(hard.m_Contacts, 2), L"2,A;3,B;");
    SelectRow(hard.m_Coils, 1);
    hard.m_Coils.SetFocus();
    hard.m_Coils.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    CScriptedUser::Pump();
    ASSERT_EQ(hard.m_Coils.GetSelectedItem(), 2);
    EXPECT_EQ(Rows(hard.m_Contacts, 2), L"3,A;");
    EXPECT_TRUE(sheet->HasFocusWithin());

    // A double click on a contact shows its page.
    SelectRow(hard.m_Coils, 0);
    hard.m_Contacts.SelectItem(1);
    DoubleClick(&hard, hard.m_Contacts, CCoilRefPage::IDC_CONTACTS);
    auto* shown = dynamic_cast<CLentraxView*>(program->GetActiveView());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->m_nPage, 3);

    // Input + Soft: the soft coil with its address.
    ASSERT_TRUE(d.SelectPage(1));
    CCoilRefSoft& soft = sheet->m_Soft;
    ASSERT_NE(soft.GetSafeHwnd(), nullptr);
    EXPECT_EQ(Rows(soft.m_Coils, 3), L"3,X1,M100;");
    for (const std::string& fault : KvCheckShownTexts(sheet->GetSafeHwnd()).faults)
        ADD_FAILURE() << "soft: " << fault;
    if (const char* folder = std::getenv("KV_SCREENSHOTS")) {
        d.SelectPage(0);
        CScriptedUser::Pump();
        KvScriptedWindowPicture(sheet->GetSafeHwnd(),
                                (std::string(folder) + "/road-coil-reference-" + (english ? "en" : "ja") + ".png").c_str());
    }

    // The error check (its button is hidden; the page's handler runs it):
    // the log path typed with another extension is written as a text file.
    const CString typed = dir.File("coil.log");
    user.OnDialog(CCoilRefErrCheckDialog::IDD, [&](CDialogDriver& e) {
        EXPECT_TRUE(e.IsEnabled(IDOK));
        e.Click(CCoilRefErrCheckDialog::IDC_DUPLICATES);
        e.Click(CCoilRefErrCheckDialog::IDC_OVERFLOW);
        EXPECT_FALSE(e.IsEnabled(IDOK));            // no check chosen
        EXPECT_FALSE(e.IsEnabled(CCoilRefErrCheckDialog::IDC_PATH));
        e.Click(CCoilRefErrCheckDialog::IDC_DUPLICATES);
        EXPECT_TRUE(e.IsEnabled(IDOK));
        EXPECT_NE(e.Text(CCoilRefErrCheckDialog::IDC_PATH).Find(L"coilerr.txt"), -1);
        e.SetText(CCoilRefErrCheckDialog::IDC_PATH, typed);
        EXPECT_EQ(e.CheckState(CCoilRefErrCheckDialog::IDC_OPEN_AFTER), BST_CHECKED);
        e.Click(IDOK);
    });
    CString opened;
    KvCoilRefProgramLink().openTextFile = [&opened](const CString& file) { opened = file; };
    hard.OnDetectError();
    KvCoilRefProgramLink().openTextFile = nullptr;
    EXPECT_EQ(opened, dir.File("coil.txt"));
    EXPECT_EQ(user.LastMessageBoxText(),
              english ? L"Some errors were detected. The result is displayed on the contents of an error."
                      : L"エラーが検出されました。結果はエラー内容に表示されています。");
    const CString duplicate = english ? L"Duplication coil" : L"コイル重複";
    EXPECT_EQ(Rows(hard.m_Coils, 5), L"2," + duplicate + L",K1,2,SPEC;3," + duplicate + L",K1,2,;3,,M2,1,;");
    d.SelectPage(0);
    CScriptedUser::Pump();
    for (const std::string& fault : KvCheckShownTexts(sheet->GetSafeHwnd()).faults)
        ADD_FAILURE() << "with the error column: " << fault;
    EXPECT_FALSE(std::filesystem::exists(dir.Native("coil.log")));
    const std::string log = KvReadTestBytes(dir.Native("coil.txt"));
    const std::string header = english ? "<The overlapping coils>\r\nK1\r\n\r\n" : "";
    EXPECT_EQ(log.substr(0, static_cast<size_t>(CStringA(path).GetLength()) + 2),
              std::string(CStringA(path).GetString()) + "\r\n");
    if (english) {
        EXPECT_NE(log.find(header), std::string::npos) << log;
    }

    // Again, with a log that cannot be created: said so, naming the file;
    // the option stays for the next run and the error column is not doubled.
    const CString unwritable = dir.File("gone/coil.txt");
    user.OnDialog(CCoilRefErrCheckDialog::IDD, [&](CDialogDriver& e) {
        EXPECT_EQ(e.CheckState(CCoilRefErrCheckDialog::IDC_LOG), BST_CHECKED);
        EXPECT_EQ(e.CheckState(CCoilRefErrCheckDialog::IDC_OVERFLOW), BST_UNCHECKED);   // kept from the last run
        e.SetText(CCoilRefErrCheckDialog::IDC_PATH, unwritable);
        e.Click(IDOK);
    });
    user.ClearMessageBoxes();
    hard.OnDetectError();
    ASSERT_EQ(user.MessageBoxes().size(), 2u);
    EXPECT_NE(user.MessageBoxes()[0].text.Find(L"coil.txt"), -1);
    EXPECT_EQ(TheCoilRefCheckSettings().logFile, 1);
    EXPECT_EQ(hard.m_Coils.GetHeaderCtrl()->GetItemCount(), 5);

    // Closing: the frame lets the window go and the command works again.
    sheet->SendMessage(WM_COMMAND, IDCANCEL, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(Sheet(), nullptr);
    sheet = Open();
    ASSERT_NE(sheet, nullptr);

    // Its drawing closes: the window goes with it.
    view->GetDocument()->OnCloseDocument();
    CScriptedUser::Pump();
    EXPECT_EQ(Sheet(), nullptr);
    TheCoilRefCheckSettings() = CoilRefCheckSettings();
}

// The window stays open while the drawing is edited, and an edit rebuilds
// its page's records: a row made before no longer reaches a gone entry (a
// double click on it does nothing); a contact list filled afresh still jumps.
TEST_P(AppRoadCoilReference, RowsOfRebuiltPagesDoNotReachGoneEntries)
{
    CLentraxView* view = Start();
    ASSERT_NE(view, nullptr);
    CCoilRefSheet* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    CCoilRefHard& hard = sheet->m_Hard;
    ASSERT_EQ(Rows(hard.m_Coils, 2), L"2,K1;3,K1;3,M2;");
    SelectRow(hard.m_Coils, 2);
    ASSERT_EQ(Rows(hard.m_Contacts, 2), L"3,A;");

    auto* doc = dynamic_cast<CLentraxDoc*>(view->GetDocument());
    ASSERT_NE(doc, nullptr);
    view->GoToPage(3);
    CScriptedUser::Pump();
    CDataContainer* page3 = doc->GetPageData(3);
    ASSERT_NE(page3, nullptr);
    DrawingSideData().CollectPageReferences(*doc, page3->m_pList, 3, page3->m_PageInfo);
    view->GoToPage(1);
    CScriptedUser::Pump();
    const int before = view->m_nPage;
    ASSERT_EQ(before, 1);

    // M2's contact row and the coil row of page 3, both listed before the edit.
    hard.m_Contacts.SelectItem(0);
    DoubleClick(&hard, hard.m_Contacts, CCoilRefPage::IDC_CONTACTS);
    SelectRow(hard.m_Coils, 1);
    DoubleClick(&hard, hard.m_Coils, CCoilRefPage::IDC_COILS);
    auto* shown = dynamic_cast<CLentraxView*>(program->GetActiveView());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->m_nPage, before);

    ASSERT_EQ(Rows(hard.m_Contacts, 2), L"2,A;3,B;");
    hard.m_Contacts.SelectItem(1);
    DoubleClick(&hard, hard.m_Contacts, CCoilRefPage::IDC_CONTACTS);
    shown = dynamic_cast<CLentraxView*>(program->GetActiveView());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->m_nPage, 3);

    // The view's coil queries find a coil that only the comment table
    // knows, as the document's coil lookup does.
    ASSERT_NE(doc->m_pCommentTable, nullptr);
    auto* listed = new CExpComment;
    listed->m_E1 = L"K9";
    listed->m_E2 = L"X";
    listed->m_E3 = L"X100";
    listed->m_E4 = L"PUMP";
    listed->m_E5 = L"PUMP SUB";
    doc->m_pCommentTable->SetAt(L"K9", listed);
    doc->m_strMissingCoils.Empty();
    std::vector<wchar_t> answer(kViewServiceTextCapacity, L'#');
    EXPECT_EQ(shown->SendMessage(VM_COIL_SECOND_COMMENT, reinterpret_cast<WPARAM>(L"K9"),
                                 reinterpret_cast<LPARAM>(answer.data())),
              1);
    EXPECT_EQ(std::wstring(answer.data()), L"X100");
    std::vector<wchar_t> comment(512, L'#');
    EXPECT_EQ(shown->SendMessage(VM_COIL_COMMENT, reinterpret_cast<WPARAM>(L"K9"),
                                 reinterpret_cast<LPARAM>(comment.data())),
              1);
    EXPECT_EQ(std::wstring(comment.data()), TheProgramSettings().concom.subcomment ? L"PUMP SUB" : L"PUMP");
    EXPECT_EQ(shown->SendMessage(VM_COIL_SECOND_COMMENT, reinterpret_cast<WPARAM>(L"K8"),
                                 reinterpret_cast<LPARAM>(answer.data())),
              0);
}

// The Hard page's pin functions behind their (hidden) buttons, clicked as
// the page would be told: Coil Spec. Setup runs the pin allocation and
// refills the list; Arrange Reference stops with its messages, asks when the
// coil has no contact, and on Yes minimises the window and starts the paste
// of the reference symbol read from the page's library.
TEST_P(AppRoadCoilReference, PinButtonsRunTheAllocationAndStartTheReferencePaste)
{
    const KvRoadDrawingFiles files =
        KvRoadWriteDrawing(KvRoadFamily::Pdn, dir, "pins.pdn", home.File("Symbol"), home.File("Format"));
    {
        // A reference symbol beside the library's coil.
        CObList list;
        auto* text = new CText;
        text->m_Text = CStringEx(L"*RC");
        text->m_dHeight = 30;
        list.AddTail(text);
        CDLL_Rawfile writer(&list);
        SymbolHeader header{};
        SymHeader info;
        CSymHeaderImage::Defaults(info);
        info.symbolNumber = 2;
        std::wcsncpy(info.symbolText, L"Reference", 40);
        ASSERT_EQ(writer.SymDataWrite(files.library, &header, 2, 0, nullptr, nullptr, &info, 0), 1)
            << writer.GetLastErrorString().GetString();
        delete text;
    }
    {
        CPinMasterList master;
        for (const auto& [model, symbol] : {std::pair{L"SPEC", 2}, std::pair{L"BARE", 0}}) {
            auto* record = new CPinMaster;
            record->m_strSpec = model;
            record->m_nContacts = 1;
            record->m_Pins[0][CPinMaster::PIN_A] = PinNo::FromText(L"13");
            record->m_Pins[0][CPinMaster::COM] = PinNo::FromText(L"14");
            record->m_nSymbol = static_cast<WORD>(symbol);
            master.AddTail(record);
        }
        ASSERT_EQ(master.Save(), 1);
    }
    path = files.drawing;
    KvRoadAddToPage(path, 2,
                    {KvRoadSymbol(CDoublePoint(500, 500), {{L"*CS", L"K1"}, {L"*GC", L"SPEC"}}),
                     KvRoadSymbol(CDoublePoint(900, 500), {{L"*AS", L"K1"}}),
                     KvRoadSymbol(CDoublePoint(500, 700), {{L"*CS", L"K2"}, {L"*GC", L"NONE"}}),
                     KvRoadSymbol(CDoublePoint(500, 900), {{L"*CS", L"K3"}, {L"*GC", L"BARE"}}),
                     KvRoadSymbol(CDoublePoint(500, 300), {{L"*CS", L"K4"}, {L"*GC", L"SPEC"}}),
                     // K5's contact carries both its pin numbers.
                     KvRoadSymbol(CDoublePoint(500, 1100), {{L"*CS", L"K5"}, {L"*GC", L"SPEC"}}),
                     KvRoadSymbol(CDoublePoint(900, 1100), {{L"*AS", L"K5"}, {L"*JI", L"23"}, {L"*JO", L"24"}})});
    link.reallyOpen = true;
    ASSERT_TRUE(StartProgram(path));
    CLentraxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    view->GoToPage(2);
    CScriptedUser::Pump();

    CCoilRefSheet* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    CCoilRefHard& hard = sheet->m_Hard;
    auto click = [&hard](int button) {
        hard.SendMessage(WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
        CScriptedUser::Pump();
    };
    auto select = [&hard](const wchar_t* coil) {
        for (int i = 0; i < hard.m_Coils.GetItemCount(); ++i)
            if (hard.m_Coils.GetItemText(i, 1) == coil)
                SelectRow(hard.m_Coils, i);
        return hard.m_Coils.GetItemText(hard.m_Coils.GetSelectedItem(), 1) == coil;
    };

    // Coil Spec. Setup: the allocation dialog, then the list again.
    bool allocation = false;
    // The dialog opens in its coil model mode: no allocation run.
    user.OnDialog(CPinCoilSetDlg::IDD, [&](CDialogDriver& a) {
        allocation = true;
        EXPECT_EQ(a.Caption(), CircuitString(24680));
        for (int hidden : {CPinCoilSetDlg::IDC_EXECUTE, CPinCoilSetDlg::IDC_KEEP})
            EXPECT_FALSE(a.IsVisible(hidden)) << hidden;
        a.Click(IDCANCEL);
    });
    click(CCoilRefHard::IDC_COIL_SPEC);
    EXPECT_TRUE(allocation);
    EXPECT_EQ(hard.m_Coils.GetItemCount(), 5);

    // Arrange Reference: the messages that stop it; nothing is placed.
    KvEmptyViewClipboard();
    struct Case {
        const wchar_t* coil;
        CString message;
    };
    CString none;
    none.Format(CircuitString(24693), L"NONE");
    CString bare;
    bare.Format(CircuitString(24701), L"BARE");
    const Case stops[] = {{L"K2", none}, {L"K3", bare}};
    for (const Case& c : stops) {
        ASSERT_TRUE(select(c.coil)) << CStringA(c.coil).GetString();
        user.ClearMessageBoxes();
        click(CCoilRefHard::IDC_ARRANGE);
        ASSERT_EQ(user.MessageBoxes().size(), 1u) << CStringA(c.coil).GetString();
        EXPECT_EQ(user.LastMessageBoxText(), c.message);
        EXPECT_EQ(TheViewClipboard().list.GetCount(), 0);
        EXPECT_FALSE(sheet->IsIconic());
    }

    // A coil whose contacts carry no pin numbers: placed from its model
    // without a question.
    auto placedSymbol = [] {
        return TheViewClipboard().list.GetCount() == 1 ? dynamic_cast<CSymbol*>(TheViewClipboard().list.GetHead())
                                                       : nullptr;
    };
    ASSERT_TRUE(select(L"K1"));
    user.ClearMessageBoxes();
    // As a copy taken earlier on a page drawn at 1/10 leaves the buffer: the
    // reference symbol is still placed at its own size.
    TheViewClipboard().sourceScale = TheViewState().sourceScale = 0.1;
    click(CCoilRefHard::IDC_ARRANGE);
    EXPECT_TRUE(user.MessageBoxes().empty());
    EXPECT_TRUE(sheet->IsIconic());
    ASSERT_NE(placedSymbol(), nullptr);
    EXPECT_EQ(placedSymbol()->m_nSymNo, 2);
    EXPECT_NE(dynamic_cast<CPaste*>(CPDFuncManager::GetActiveTool()), nullptr);
    ASSERT_NE(CPDFuncManager::GetRubberBand(), nullptr);
    EXPECT_DOUBLE_EQ(CPDFuncManager::GetRubberBand()->m_dScale, 1.0);
    CPDFuncManager::Cancel();
    sheet->ShowWindow(SW_RESTORE);
    CScriptedUser::Pump();
    KvEmptyViewClipboard();

    // A coil without contacts: asked first; No places nothing, Yes starts
    // the paste of the reference symbol with the window minimised.
    ASSERT_TRUE(select(L"K4"));
    CString ask;
    ask.Format(CircuitString(24704), L"K4");
    user.ClearMessageBoxes();
    user.QueueMessageBoxAnswer(IDNO);
    click(CCoilRefHard::IDC_ARRANGE);
    EXPECT_EQ(user.LastMessageBoxText(), ask);
    EXPECT_EQ(TheViewClipboard().list.GetCount(), 0);
    EXPECT_FALSE(sheet->IsIconic());
    EXPECT_EQ(dynamic_cast<CPaste*>(CPDFuncManager::GetActiveTool()), nullptr);

    user.QueueMessageBoxAnswer(IDYES);
    click(CCoilRefHard::IDC_ARRANGE);
    EXPECT_EQ(user.LastMessageBoxText(), ask);
    EXPECT_TRUE(sheet->IsIconic());
    ASSERT_NE(placedSymbol(), nullptr);
    EXPECT_EQ(placedSymbol()->m_nSymNo, 2);
    EXPECT_EQ(TheViewClipboard().sourcePath, path);
    EXPECT_EQ(TheViewClipboard().cut, 0);
    EXPECT_NE(dynamic_cast<CPaste*>(CPDFuncManager::GetActiveTool()), nullptr);
    CPDFuncManager::Cancel();
    sheet->ShowWindow(SW_RESTORE);
    CScriptedUser::Pump();
    KvEmptyViewClipboard();

    // Every contact of K5 has both pins: asked whether to build from them.
    // Cancel stops; Yes places the reference symbol from the drawing's pins.
    ASSERT_TRUE(select(L"K5"));
    ASSERT_EQ(hard.m_Contacts.GetItemCount(), 1);
    const CString pins = CircuitString(24705);
    EXPECT_EQ(pins, RoadLanguage() == 1033
                        ? L"All the contacts in a drawing file have pin numbers. Do you create a reference from these "
                          L"pin numbers?\n\n* If the [No] button is chosen, it will be created based on coil "
                          L"specification."
                        : L"図面ファイルの全ての接点にピン番号があります。これらのピン番号からリファレンスを作成しますか？"
                          L"\n\n※[いいえ]を選ぶとコイル仕様を元に作成します。");
    user.ClearMessageBoxes();
    user.QueueMessageBoxAnswer(IDCANCEL);
    click(CCoilRefHard::IDC_ARRANGE);
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_EQ(user.LastMessageBoxText(), pins);
    EXPECT_EQ(TheViewClipboard().list.GetCount(), 0);
    EXPECT_FALSE(sheet->IsIconic());

    user.ClearMessageBoxes();
    user.QueueMessageBoxAnswer(IDYES);
    click(CCoilRefHard::IDC_ARRANGE);
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_EQ(user.LastMessageBoxText(), pins);
    EXPECT_TRUE(sheet->IsIconic());
    ASSERT_NE(placedSymbol(), nullptr);
    EXPECT_EQ(placedSymbol()->m_nSymNo, 2);
    EXPECT_NE(dynamic_cast<CPaste*>(CPDFuncManager::GetActiveTool()), nullptr);
    CPDFuncManager::Cancel();
    CScriptedUser::Pump();
    KvEmptyViewClipboard();
}

}  // namespace road_coil_reference
