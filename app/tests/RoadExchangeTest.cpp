// The road of the exchange subsystem's dialogs through the started program:
// a clip file opened with File Open, answered No at the clip question, goes
// through the conversion dialog and opens as an ordinary drawing.
#include "app/MainFrame.h"
#include "app/tests/RoadSupport.h"
#include "app/SearchHitDisplay.h"
#include "document/LentraxDoc.h"
#include "document/MemPageInfo.h"
#include "document/RefManager.h"
#include "commands/PDFuncManager.h"
#include "exchange/BatchDeviceNames.h"
#include "exchange/BatchLayerColors.h"
#include "settings/LayerTable.h"
#include "exchange/BatchSymbolNumbers.h"
#include "exchange/BatchTextSettings.h"
#include "exchange/ChangeCoilNameDialog.h"
#include "exchange/ChangeTextParameterDialog.h"
#include "exchange/CollectiveChangeSymbolNbDialog.h"
#include "exchange/CompareDataDialog.h"
#include "exchange/ComplexSearchDialog.h"
#include "exchange/DevClipDialog.h"
#include "exchange/SearchDeviceWireNbDialog.h"
#include "exchange/SearchDialog.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "exchange/tests/ClipFixture.h"
#include "platform/core/CodePage.h"
#include "platform/core/files/Path.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/testing/ShownTexts.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace {

constexpr UINT ID_ROAD_EXCHANGE_FILE_OPEN = 57601;
constexpr UINT ID_ROAD_BATCH_SYMBOL_NUMBER = 33575;
constexpr UINT ID_ROAD_BATCH_COIL_NAME = 33395;
constexpr UINT ID_ROAD_BATCH_DEVICE_NAME = 33616;

std::vector<CString> g_openedLogs;
void RecordLog(const CString& path)
{
    g_openedLogs.push_back(path);
}

// The menu holds the command somewhere in its popups; the path of their
// positions, outermost first.
bool FindMenuCommand(HMENU menu, UINT command, std::vector<int>& path)
{
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        if (HMENU sub = ::GetSubMenu(menu, i)) {
            path.push_back(i);
            if (FindMenuCommand(sub, command, path))
                return true;
            path.pop_back();
        } else if (::GetMenuItemID(menu, i) == command) {
            path.push_back(i);
            return true;
        }
    }
    return false;
}

CString MenuText(HMENU menu, int position)
{
    wchar_t text[256] = {};
    ::GetMenuString(menu, static_cast<UINT>(position), text, 255, MF_BYPOSITION);
    return text;
}

// The program's own frame link: its timer tidies the views' marks as it
// does for a user.
class AppRoadExchange : public KvRoadProgramTest {
protected:
    CScriptedUser user;

    CMainFrame* Start()
    {
        std::filesystem::create_directories(home.Native("Symbol"));
        std::filesystem::create_directories(home.Native("Format"));
        return StartProgram() ? Frame() : nullptr;
    }};

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadExchange);

// File Open of a clip drawing: Cancel at the dialog leaves the file as it
// was and opens nothing; the alias mode writes the stored items under the
// aliases, and the converted drawing opens.
TEST_P(AppRoadExchange, AClipFileOpenedThroughFileOpenIsConvertedWithTheDialogsChoice)
{
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    KvScratchFolder dir;
    const CString path = dir.File("clip.ZMW");
    KvWriteTestClip(path, {{true, L"MOTOR", 12, L"Motor"}, {false, L"A4FRAME", 0, L"Frame"}});
    const std::string before = KvReadTestBytes(dir.Native("clip.ZMW"));

    std::vector<CString> listed;
    user.QueueMessageBoxAnswer(IDNO);
    user.OnDialog(IDD_DEV_CLIP, [&](CDialogDriver& d) {
        auto* dialog = static_cast<CDevClipDialog*>(d.Dialog());
        for (int r = 0; r < dialog->m_SymbolList.GetItemCount(); ++r)
            listed.push_back(dialog->m_SymbolList.GetItemText(r, 0));
        d.Click(IDCANCEL);
    });
    user.QueueFileDialogAnswer(path);
    frame->SendMessage(WM_COMMAND, ID_ROAD_EXCHANGE_FILE_OPEN, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(listed, std::vector<CString>{L"MOTOR"});
    EXPECT_EQ(KvReadTestBytes(dir.Native("clip.ZMW")), before);
    EXPECT_EQ(program->GetActiveView(), nullptr);

    user.QueueMessageBoxAnswer(IDNO);
    user.OnDialog(IDD_DEV_CLIP, [&](CDialogDriver& d) {
        d.Click(CDevClipDialog::IDC_MODE_ALIAS);
        d.SetText(CDevClipDialog::IDC_SYMBOL_ALIAS, L"SYM");
        d.SetText(CDevClipDialog::IDC_FORMAT_ALIAS, L"FMT");
        user.QueueMessageBoxAnswer(IDYES);
        d.Click(IDOK);
    });
    user.QueueFileDialogAnswer(path);
    frame->SendMessage(WM_COMMAND, ID_ROAD_EXCHANGE_FILE_OPEN, 0);
    CScriptedUser::Pump();
    EXPECT_TRUE(std::filesystem::exists(home.Native("Symbol/SYM1.SMW")));
    EXPECT_TRUE(std::filesystem::exists(home.Native("Format/FMT1.FMW")));
    CDLL_Rawfile reader;
    ASSERT_TRUE(reader.ZumenHeaderRead(path));
    EXPECT_EQ(reader.m_ZbnHeader.clipAreaOffset, 0);
    auto* view = dynamic_cast<CLentraxView*>(program->GetActiveView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDocument()->GetPathName().CompareNoCase(path), 0);
}

// Edit > Batch Alteration > Batch Alteration for Symbol Number on an open
// drawing: the pairs typed (a number with a leading zero too) change the
// symbols of every page in the file, the log is opened and the count shown.
TEST_P(AppRoadExchange, BatchSymbolNumberFromTheEditMenuChangesEveryPage)
{
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    KvScratchFolder dir;
    const CString path = dir.File("symbols.PDW");
    auto symbol = [](int number) {
        auto* s = new CSymbol;
        s->m_nSymNo = static_cast<WORD>(number);
        s->m_ptOrigin = CDoublePoint(500, 500);
        return s;
    };
    KvWriteTestDrawing(path, {KvTestPage{KvPageRecord(L"P1"), {symbol(4), symbol(8)}},
                              KvTestPage{KvPageRecord(L"P2"), {symbol(4)}}});
    user.QueueFileDialogAnswer(path);
    frame->SendMessage(WM_COMMAND, ID_ROAD_EXCHANGE_FILE_OPEN, 0);
    CScriptedUser::Pump();
    ASSERT_NE(program->GetActiveView(), nullptr);

    std::vector<int> at;
    HMENU bar = frame->GetMenu()->GetSafeHmenu();
    ASSERT_TRUE(FindMenuCommand(bar, ID_ROAD_BATCH_SYMBOL_NUMBER, at));
    ASSERT_EQ(at.size(), 3u);
    const bool english = RoadLanguage() == 1033;
    EXPECT_EQ(MenuText(bar, at[0]), english ? L"&Edit" : L"編集(&E)");
    EXPECT_EQ(MenuText(::GetSubMenu(bar, at[0]), at[1]), english ? L"Batch Alteration" : L"一括変更");

    g_openedLogs.clear();
    KvSetExchangeLogOpener(&RecordLog);
    user.OnDialog(IDD_COLLECTIVE_CHANGE_SYMBOL_NB, [&](CDialogDriver& d) {
        auto* dialog = static_cast<CCollectiveChangeSymbolNbDialog*>(d.Dialog());
        // Load and save are picture buttons with their tips.
        EXPECT_NE(dialog->m_Load.GetShownIcon(), nullptr);
        EXPECT_NE(dialog->m_Save.GetShownIcon(), nullptr);
        CString tip;
        tip.LoadString(24368);
        EXPECT_EQ(dialog->m_Load.GetTooltipText(), tip);
        // The grid's column heads ("Before change", "After change") are
        // shown whole in their bold face, with room beside them.
        for (int col = 1; col < 3; ++col) {
            const CString head = dialog->m_Grid.GetItemText(0, col);
            EXPECT_FALSE(head.IsEmpty()) << col;
            EXPECT_GT(dialog->m_Grid.GetColumnWidth(col), dialog->m_Grid.GetTextExtent(head, TRUE).cx + 4)
                << CStringA(head).GetString();
        }
        for (const std::string& fault : KvCheckShownTexts(dialog->GetSafeHwnd()).faults)
            ADD_FAILURE() << fault;
        dialog->SetPairs({{L"04", L"5"}, {L"8", L"9"}});
        // The row header's menu: Delete stays grey until whole rows are
        // selected; Insert Line puts an empty row before the row pressed.
        POINT at{4, 4};
        auto rowMenu = [&](int row, UINT choice) {
            user.QueuePopupMenuChoice(choice);
            dialog->m_Grid.GetParent()->SendMessage(GRID_RIGHT_PRESS_ROW, static_cast<WPARAM>(row),
                                                    reinterpret_cast<LPARAM>(&at));
            CScriptedUser::Pump();
        };
        dialog->m_Grid.SetSelectedRange(2, 1, 2, 1);
        rowMenu(2, CCollectiveChangeSymbolNbDialog::ID_DELETE_LINE);
        EXPECT_EQ(dialog->m_Grid.GetRowCount(), 4);
        rowMenu(2, CCollectiveChangeSymbolNbDialog::ID_INSERT_LINE);
        EXPECT_EQ(dialog->GetPairs(), (KvSymbolNumberPairs{{L"04", L"5"}, {L"", L""}, {L"8", L"9"}}));
        dialog->m_Grid.SetSelectedRange(2, 1, 2, 2);
        rowMenu(2, CCollectiveChangeSymbolNbDialog::ID_DELETE_LINE);
        EXPECT_EQ(dialog->GetPairs(), (KvSymbolNumberPairs{{L"04", L"5"}, {L"8", L"9"}}));
        d.Select(CCollectiveChangeSymbolNbDialog::IDC_RANGE, 1);
        user.QueueMessageBoxAnswer(IDYES);
        d.Click(IDOK);
    });
    user.ClearMessageBoxes();
    frame->SendMessage(WM_COMMAND, ID_ROAD_BATCH_SYMBOL_NUMBER, 0);
    CScriptedUser::Pump();
    KvSetExchangeLogOpener(nullptr);
    ASSERT_EQ(g_openedLogs.size(), 1u);
    EXPECT_EQ(KvReadTestBytes(KvNativePath(g_openedLogs[0])).substr(0, 20), "----- Page.1 -----\r\n");
    CString shown;
    // The row typed "04" finds no symbol 4: only symbol 8 changes.
    shown.Format(english ? L"%d symbols were changed." : L"%d個のシンボルを変更しました。", 1);
    EXPECT_EQ(user.LastMessageBoxText(), shown);
    for (int page : {1, 2}) {
        std::vector<int> numbers;
        KvReadFilePage(path, page, [&](CEntity* e) {
            if (auto* s = dynamic_cast<CSymbol*>(e))
                numbers.push_back(s->m_nSymNo);
        });
        std::sort(numbers.begin(), numbers.end());
        EXPECT_EQ(numbers, page == 1 ? (std::vector<int>{4, 9}) : (std::vector<int>{4})) << page;
    }
}

// Texts picked in the select command: the selection's command Batch
// Alteration for Character Setting runs the character settings dialog, and
// the size switched on there reaches the picked texts only.
TEST_P(AppRoadExchange, SelectionCharacterSettingsChangeTheSelectedTexts)
{
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    KvScratchFolder dir;
    const CString path = dir.File("texts.PDW");
    auto text = [](const wchar_t* s, double y) {
        auto* t = new CText;
        t->SetText(s);
        t->SetPoint(CDoublePoint(600, y));
        t->m_dHeight = 60;
        return t;
    };
    KvWriteTestDrawing(path, {KvTestPage{KvPageRecord(L"P1", 7), {text(L"AB", 1500), text(L"CD", 1300)}}});
    user.QueueFileDialogAnswer(path);
    frame->SendMessage(WM_COMMAND, ID_ROAD_EXCHANGE_FILE_OPEN, 0);
    CScriptedUser::Pump();
    auto* view = dynamic_cast<CLentraxView*>(program->GetActiveView());
    ASSERT_NE(view, nullptr);
    CDataContainer* page = view->GetDocument()->GetPageData(1);
    ASSERT_NE(page, nullptr);
    auto client = [&](CDoublePoint p) { return view->ScrolledToClient(view->WorldToDevice(p)); };
    // A click right after the page became active belongs to the activation.
    KvWaitUntilTheViewTakesClicks();
    CScriptedMouse mouse(view);
    mouse.Click(client(CDoublePoint(610, 1500)));
    CScriptedUser::Pump();
    KvWaitUntilTheViewTakesClicks();
    mouse.HoldKeys(MK_SHIFT);
    mouse.Click(client(CDoublePoint(610, 1300)));
    mouse.HoldKeys(0);
    CScriptedUser::Pump();
    ASSERT_NE(CPDFuncManager::HasSelection(), 0);
    std::vector<CEntity*> picked;
    for (POSITION pos = CPDFuncManager::GetSelectionList()->GetHeadPosition(); pos != nullptr;)
        picked.push_back(static_cast<CEntity*>(CPDFuncManager::GetSelectionList()->GetNext(pos)));

    WORD mask = 0;
    user.OnDialog(IDD_CHANGE_TEXT_PARAMETER, [&](CDialogDriver& d) {
        d.Click(CChangeTextParameterDialog::IDC_FLAG_SIZE);
        d.SetText(CChangeTextParameterDialog::IDC_SIZE, L"100");
        d.Click(IDOK);
        mask = static_cast<CChangeTextParameterDialog*>(d.Dialog())->GetChangeMask();
    });
    // The command of the selection's context menu item, as the menu sends it.
    view->SendMessage(WM_COMMAND, 33538, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(user.DialogsRun(), std::vector<UINT>{IDD_CHANGE_TEXT_PARAMETER});
    EXPECT_EQ(mask, 0x2);
    // The picked texts take the new size (as changed copies, for the undo);
    // a text left out keeps its own.
    int resized = 0, kept = 0;
    for (POSITION pos = page->m_pList->GetHeadPosition(); pos != nullptr;) {
        if (auto* t = dynamic_cast<CText*>(static_cast<CEntity*>(page->m_pList->GetNext(pos)))) {
            resized += std::fabs(t->m_dHeight - 100) < 1e-6 ? 1 : 0;
            kept += std::fabs(t->m_dHeight - 60) < 1e-6 ? 1 : 0;
        }
    }
    EXPECT_EQ(resized, static_cast<int>(picked.size()));
    EXPECT_EQ(resized + kept, 2);
}

// Edit > Circuit Batch Alteration > Batch Alteration for Coil Name: the
// search lists the coils by a prefix without case, a new name that another
// coil keeps is refused, and a run renames the coil and its contact on
// every page, with its log (UTF-16 when a name has no CP932 code) and count.
TEST_P(AppRoadExchange, CoilNameBatchAlterationRenamesCoilAndContactsOnEveryPage)
{
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    KvScratchFolder dir;
    const CString path = dir.File("coils.PDW");
    auto symbol = [](int number, const wchar_t* code, const wchar_t* name) {
        auto* s = new CSymbol;
        s->m_nSymNo = static_cast<WORD>(number);
        s->m_ptOrigin = CDoublePoint(500, 500);
        s->m_AttList.AddTail(new CSymAttText(code, name));
        return s;
    };
    KvWriteTestDrawing(path, {KvTestPage{KvPageRecord(L"P1"), {symbol(1, L"*CS", L"CR1"), symbol(2, L"*CS", L"XCR1")}},
                              KvTestPage{KvPageRecord(L"P2"), {symbol(3, L"*AD", L"CR1"), symbol(4, L"*CS", L"CR2")}}});
    user.QueueFileDialogAnswer(path);
    frame->SendMessage(WM_COMMAND, ID_ROAD_EXCHANGE_FILE_OPEN, 0);
    CScriptedUser::Pump();
    ASSERT_NE(program->GetActiveView(), nullptr);
    // The drawing's cross references are collected when it opens.
    auto* doc = dynamic_cast<CLentraxDoc*>(program->GetActiveView()->GetDocument());
    ASSERT_NE(doc, nullptr);
    ASSERT_FALSE(doc->m_RefManagers.IsEmpty());

    std::vector<int> at;
    HMENU bar = frame->GetMenu()->GetSafeHmenu();
    ASSERT_TRUE(FindMenuCommand(bar, ID_ROAD_BATCH_COIL_NAME, at));
    ASSERT_EQ(at.size(), 3u);
    const bool english = RoadLanguage() == 1033;
    EXPECT_EQ(MenuText(::GetSubMenu(bar, at[0]), at[1]), english ? L"Circuit Batch Alteration" : L"回路一括変更");

    const CString log = dir.File("coils.log");
    std::vector<CString> listed;
    std::vector<CString> boxes;
    int count = -1;
    int rowImage = -1, jumpedTo = 0, staleShown = -1;
    BOOL markKept = FALSE;
    user.OnDialog(IDD_CHANGE_COIL_NAME, [&](CDialogDriver& d) {
        auto* dialog = static_cast<CChangeCoilNameDialog*>(d.Dialog());
        dialog->m_strLogPath = log;
        dialog->UpdateData(FALSE);
        d.SetText(CChangeCoilNameDialog::IDC_SEARCH_TEXT, L"cr");
        d.Click(CChangeCoilNameDialog::IDC_SEARCH);
        for (int row = 0; row < dialog->m_List.GetItemCount(); ++row)
            listed.push_back(dialog->m_List.GetItemText(row, CChangeCoilNameDialog::kColPresent));
        const auto rowOf = [&](const wchar_t* name) {
            for (int row = 0; row < dialog->m_List.GetItemCount(); ++row)
                if (dialog->m_List.GetItemText(row, CChangeCoilNameDialog::kColPresent) == name)
                    return row;
            return -1;
        };
        const int cr1 = rowOf(L"CR1");
        if (cr1 < 0)
            return d.Click(IDCANCEL), void();
        // Each row carries its page kind's icon; a double-click shows the
        // coil's page in the drawing's view.
        LVITEM item{};
        item.mask = LVIF_IMAGE;
        item.iItem = rowOf(L"CR2");
        dialog->m_List.GetItem(&item);
        rowImage = item.iImage;
        dialog->m_List.UnselectItemAll();
        dialog->m_List.SelectItem(item.iItem);
        NMHDR nm{};
        nm.hwndFrom = dialog->m_List.m_hWnd;
        nm.idFrom = CChangeCoilNameDialog::IDC_COIL_LIST;
        nm.code = NM_DBLCLK;
        dialog->SendMessage(WM_NOTIFY, CChangeCoilNameDialog::IDC_COIL_LIST, reinterpret_cast<LPARAM>(&nm));
        CScriptedUser::Pump();
        if (auto* shown = dynamic_cast<CLentraxView*>(program->GetActiveView())) {
            jumpedTo = shown->m_nPage;
            // The frame's timer runs every 100 ms; while the dialog is open
            // it leaves the coil's mark alone.
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
            while (std::chrono::steady_clock::now() < until) {
                CScriptedUser::Pump();
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            markKept = shown->m_bLocationMark;
        }
        // CR2 stays: renaming CR1 to CR^2 would overlap it.
        dialog->m_List.SetItemText(cr1, CChangeCoilNameDialog::kColNew, L"CR^2");
        dialog->SendMessage(WM_COMMAND, CChangeCoilNameDialog::kEndEdit, 0);
        d.Click(CChangeCoilNameDialog::IDC_EXECUTE);
        boxes.push_back(user.LastMessageBoxText());
        // A new name CP932 has no code for: the log keeps it.
        dialog->m_List.SetItemText(cr1, CChangeCoilNameDialog::kColNew, L"K\u00e49");
        dialog->SendMessage(WM_COMMAND, CChangeCoilNameDialog::kEndEdit, 0);
        user.QueueMessageBoxAnswer(IDYES);
        user.AnswerDialog(IDD_CCC_RESULT, IDOK);
        d.Click(CChangeCoilNameDialog::IDC_EXECUTE);
        count = dialog->m_nLastCount;
        // The run collected page 1 again: CR1's row no longer reaches an
        // entry, and a double-click on it shows nothing.
        auto* before = dynamic_cast<CLentraxView*>(program->GetActiveView());
        staleShown = before != nullptr ? before->m_nPage : -1;
        dialog->m_List.UnselectItemAll();
        dialog->m_List.SelectItem(cr1);
        EXPECT_EQ(dialog->RowReference(cr1), nullptr);
        dialog->SendMessage(WM_NOTIFY, CChangeCoilNameDialog::IDC_COIL_LIST, reinterpret_cast<LPARAM>(&nm));
        CScriptedUser::Pump();
        if (auto* shown = dynamic_cast<CLentraxView*>(program->GetActiveView()))
            staleShown = shown->m_nPage == staleShown ? 0 : shown->m_nPage;
        d.Click(IDCANCEL);
    });
    frame->SendMessage(WM_COMMAND, ID_ROAD_BATCH_COIL_NAME, 0);
    CScriptedUser::Pump();

    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<CString>{L"CR1", L"CR2"}));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Left(english ? 5 : 4), english ? L"Stops" : L"変更する");
    EXPECT_EQ(count, 2);
    EXPECT_EQ(staleShown, 0);
    EXPECT_EQ(rowImage, KvCoilRowImage(KvPageRecord(L"P2").pageKind));
    EXPECT_EQ(jumpedTo, 2);
    EXPECT_TRUE(markKept);
    std::vector<CString> values;
    for (int page : {1, 2}) {
        KvReadFilePage(path, page, [&](CEntity* e) {
            if (auto* s = dynamic_cast<CSymbol*>(e))
                values.push_back(static_cast<CSymAttText*>(s->m_AttList.GetHead())->m_Value);
        });
    }
    std::sort(values.begin(), values.end());
    EXPECT_EQ(values, (std::vector<CString>{L"CR2", L"K\u00e49", L"K\u00e49", L"XCR1"}));
    // The log is UTF-16 with its mark, the new name whole.
    const std::string written = KvReadTestBytes(KvNativePath(log));
    ASSERT_GE(written.size(), 2u);
    EXPECT_EQ(written.substr(0, 2), std::string("\xFF\xFE", 2));
    const std::u16string units(reinterpret_cast<const char16_t*>(written.data() + 2), (written.size() - 2) / 2);
    EXPECT_NE(units.find(u"Page.1\n"), std::u16string::npos);
    EXPECT_NE(units.find(u"(2)"), std::u16string::npos);
    EXPECT_NE(units.find(u"K\u00e49"), std::u16string::npos);
}

// Edit > Circuit Batch Alteration > Batch Alteration for External Device
// Name: the dialog lists the drawing's *KP/*KN names and renames one on
// every page; a drawing without such names opens no dialog.
TEST_P(AppRoadExchange, ExternalDeviceNamesAreListedAndRenamedOnEveryPage)
{
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    KvScratchFolder dir;
    const CString path = dir.File("devices.PDW");
    auto symbol = [](const wchar_t* code, const wchar_t* name) {
        auto* s = new CSymbol;
        s->m_nSymNo = 1;
        s->m_ptOrigin = CDoublePoint(500, 500);
        s->m_AttList.AddTail(new CSymAttText(code, name));
        return s;
    };
    KvWriteTestDrawing(path, {KvTestPage{KvPageRecord(L"P1"), {symbol(L"*KP", L"M1")}},
                              KvTestPage{KvPageRecord(L"P2"), {symbol(L"*KN", L"M1"), symbol(L"*KN", L"PB")}}});
    user.QueueFileDialogAnswer(path);
    frame->SendMessage(WM_COMMAND, ID_ROAD_EXCHANGE_FILE_OPEN, 0);
    CScriptedUser::Pump();
    ASSERT_NE(program->GetActiveView(), nullptr);
    std::vector<int> at;
    ASSERT_TRUE(FindMenuCommand(frame->GetMenu()->GetSafeHmenu(), ID_ROAD_BATCH_DEVICE_NAME, at));

    std::vector<CString> listed;
    int count = -1;
    user.OnDialog(IDD_CHANGE_DEVICE_NAME, [&](CDialogDriver& d) {
        auto* dialog = static_cast<CChangeDeviceNameDialog*>(d.Dialog());
        for (int row = 0; row < dialog->m_List.GetItemCount(); ++row)
            listed.push_back(dialog->m_List.GetItemText(row, 0));
        dialog->m_List.SetItemText(0, 1, L"M2");
        dialog->SendMessage(WM_COMMAND, CChangeDeviceNameDialog::kEndEdit, 0);
        user.QueueMessageBoxAnswer(IDYES);
        d.Click(CChangeDeviceNameDialog::IDC_EXECUTE);
        count = dialog->m_nLastCount;
    });
    frame->SendMessage(WM_COMMAND, ID_ROAD_BATCH_DEVICE_NAME, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(listed, (std::vector<CString>{L"M1", L"PB"}));
    EXPECT_EQ(count, 2);
    const bool english = RoadLanguage() == 1033;
    const std::vector<CScriptedUser::MessageBoxShown>& boxes = user.MessageBoxes();
    ASSERT_GE(boxes.size(), 2u);
    EXPECT_EQ(boxes[boxes.size() - 2].text,
              english ? L"External device names will be changed. It cannot undo this processing. Is it all right?"
                      : L"外部機器名称を変更します。この処理は元に戻せません。よろしいですか？");
    EXPECT_EQ(user.LastMessageBoxText(),
              english ? L"2 external device names were changed." : L"2 個の外部機器名称を変更しました。");
    std::vector<CString> values;
    for (int page : {1, 2})
        KvReadFilePage(path, page, [&](CEntity* e) {
            if (auto* s = dynamic_cast<CSymbol*>(e))
                values.push_back(static_cast<CSymAttText*>(s->m_AttList.GetHead())->m_Value);
        });
    std::sort(values.begin(), values.end());
    EXPECT_EQ(values, (std::vector<CString>{L"M2", L"M2", L"PB"}));
}

// A drawing without *KP/*KN names says so and opens no dialog.
TEST_P(AppRoadExchange, ADrawingWithoutExternalDeviceNamesSaysSo)
{
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    KvScratchFolder dir;
    const CString path = dir.File("nodevices.PDW");
    auto* coil = new CSymbol;
    coil->m_nSymNo = 1;
    coil->m_AttList.AddTail(new CSymAttText(L"*cs", L"CR1"));
    KvWriteTestDrawing(path, {KvTestPage{KvPageRecord(L"P1"), {coil}}});
    user.QueueFileDialogAnswer(path);
    frame->SendMessage(WM_COMMAND, ID_ROAD_EXCHANGE_FILE_OPEN, 0);
    CScriptedUser::Pump();
    ASSERT_NE(program->GetActiveView(), nullptr);
    frame->SendMessage(WM_COMMAND, ID_ROAD_BATCH_DEVICE_NAME, 0);
    CScriptedUser::Pump();
    EXPECT_TRUE(user.DialogsRun().empty());
    const bool english = RoadLanguage() == 1033;
    EXPECT_EQ(user.LastMessageBoxText(), english ? L"It does not find an external device name !  (*KP/*KN)"
                                                 : L"外部機器名称が見つかりません！  (*KP/*KN)");
}

// Tool > Complex Search on an open drawing: the conditions typed find the
// symbols of every page, grouped by condition; a result row jumps to its
// page, the hits go to a UTF-16 CSV file, and Close deletes the dialog.
TEST_P(AppRoadExchange, ComplexSearchFromTheToolMenuFindsJumpsAndWritesCsv)
{
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    KvScratchFolder dir;
    const CString path = dir.File("search.PDW");
    auto symbol = [](int number) {
        auto* s = new CSymbol;
        s->m_nSymNo = static_cast<WORD>(number);
        s->m_ptOrigin = CDoublePoint(500, 500);
        return s;
    };
    KvWriteTestDrawing(path, {KvTestPage{KvPageRecord(L"P1"), {symbol(4), symbol(8)}},
                              KvTestPage{KvPageRecord(L"P2"), {symbol(4)}}});
    user.QueueFileDialogAnswer(path);
    frame->SendMessage(WM_COMMAND, ID_ROAD_EXCHANGE_FILE_OPEN, 0);
    CScriptedUser::Pump();
    auto* view = dynamic_cast<CLentraxView*>(program->GetActiveView());
    ASSERT_NE(view, nullptr);

    std::vector<int> at;
    HMENU bar = frame->GetMenu()->GetSafeHmenu();
    ASSERT_TRUE(FindMenuCommand(bar, ID_COMPLEX_SEARCH, at));
    const bool english = RoadLanguage() == 1033;
    EXPECT_EQ(MenuText(::GetSubMenu(bar, at[0]), at[1]), english ? L"Complex Search" : L"複合検索");

    frame->SendMessage(WM_COMMAND, ID_COMPLEX_SEARCH, 0);
    CScriptedUser::Pump();
    CComplexSearchDialog* dialog = KvComplexSearchDialog();
    ASSERT_NE(dialog, nullptr);
    CDialogDriver d(dialog);
    EXPECT_TRUE(d.IsOpen());

    // A number no symbol carries: nothing found, an empty result.
    d.SetText(CComplexSearchDialog::IDC_SYMBOL_EDIT, L"77");
    d.Click(CComplexSearchDialog::IDC_ADD_SYMBOL);
    d.Click(CComplexSearchDialog::IDC_START);
    EXPECT_EQ(user.LastMessageBoxText(), english ? L"Not found !" : L"検索条件に合致するものは見つかりませんでした");
    EXPECT_EQ(dialog->m_ResultList.GetItemCount(), 0);
    EXPECT_FALSE(d.IsEnabled(CComplexSearchDialog::IDC_CSV));

    for (const wchar_t* number : {L"4", L"8"}) {
        d.SetText(CComplexSearchDialog::IDC_SYMBOL_EDIT, number);
        d.Click(CComplexSearchDialog::IDC_ADD_SYMBOL);
    }
    d.Click(CComplexSearchDialog::IDC_START);
    ASSERT_EQ(dialog->m_ResultList.GetItemCount(), 3);
    const CString kind = english ? L"Symbol #" : L"シンボル番号";
    const std::vector<std::vector<CString>> expected = {
        {L"1", kind, L"4", L"1"}, {L"", L"", L"", L"2"}, {L"2", kind, L"8", L"1"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(dialog->m_ResultList.GetItemText(r, c), expected[static_cast<size_t>(r)][static_cast<size_t>(c)])
                << r << "," << c;
    // The list draws its group lines under the last row of each group.
    ASSERT_EQ(dialog->m_ResultList.m_pSepRows, &dialog->m_GroupEnds);
    EXPECT_TRUE(dialog->m_ResultList.m_bSepLines);
    ASSERT_EQ(dialog->m_GroupEnds.GetSize(), 2);
    EXPECT_EQ(dialog->m_GroupEnds[0], 1);
    EXPECT_EQ(dialog->m_GroupEnds[1], 2);

    // The second row's hit lies on page 2: the view goes there.
    dialog->GoToResult(1);
    CScriptedUser::Pump();
    auto* jumped = dynamic_cast<CLentraxView*>(program->GetActiveView());
    ASSERT_NE(jumped, nullptr);
    EXPECT_EQ(jumped->m_nPage, 2);

    const CString csv = dir.File("hits.CSV");
    user.QueueFileDialogAnswer(csv);
    d.Click(CComplexSearchDialog::IDC_CSV);
    const std::string bytes = KvReadTestBytes(dir.Native("hits.CSV"));
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    std::u16string units(reinterpret_cast<const char16_t*>(bytes.data() + 2), (bytes.size() - 2) / 2);
    const std::wstring text = Utf16ToWide(units);
    EXPECT_EQ(std::count(text.begin(), text.end(), L'\n'), 3);
    const std::wstring k(kind.GetString());
    EXPECT_EQ(text.rfind(k + L",4,1,", 0), 0u);
    EXPECT_NE(text.find(L"\n" + k + L",4,2,"), std::wstring::npos);
    EXPECT_NE(text.find(L"\n" + k + L",8,1,"), std::wstring::npos);

    d.Click(IDCANCEL);
    CScriptedUser::Pump();
    EXPECT_EQ(KvComplexSearchDialog(), nullptr);
}

// Tool > Soft circuit diagram change history: Set as Original (All pages)
// stamps every soft-circuit page of the file through the frame, the rows
// show it, and with nothing changed the output says so.
TEST_P(AppRoadExchange, ChangeHistorySetsOriginalsOfEverySoftCircuitPage)
{
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    KvScratchFolder dir;
    const CString path = dir.File("history.PDW");
    auto symbol = [](int number) {
        auto* s = new CSymbol;
        s->m_nSymNo = static_cast<WORD>(number);
        s->m_ptOrigin = CDoublePoint(500, 500);
        return s;
    };
    KvWriteTestDrawing(path, {KvTestPage{KvPageRecord(L"P1", 1), {symbol(4)}},
                              KvTestPage{KvPageRecord(L"P2", 7), {}},
                              KvTestPage{KvPageRecord(L"P3", 1), {symbol(8)}}});
    user.QueueFileDialogAnswer(path);
    frame->SendMessage(WM_COMMAND, ID_ROAD_EXCHANGE_FILE_OPEN, 0);
    CScriptedUser::Pump();
    auto* view = dynamic_cast<CLentraxView*>(program->GetActiveView());
    ASSERT_NE(view, nullptr);
    CLentraxDoc* doc = view->GetDocument();
    // The command works on drawings of a PLC type only.
    doc->m_ZbnHeader.plcType = 0;
    frame->SendMessage(WM_COMMAND, ID_SOFT_CIRCUIT_HISTORY, 0);
    CScriptedUser::Pump();
    EXPECT_TRUE(user.DialogsRun().empty());
    doc->m_ZbnHeader.plcType = 1;

    std::vector<int> at;
    HMENU bar = frame->GetMenu()->GetSafeHmenu();
    ASSERT_TRUE(FindMenuCommand(bar, ID_SOFT_CIRCUIT_HISTORY, at));

    const bool english = RoadLanguage() == 1033;
    std::vector<int> listed;
    BOOL selectedEnabled = TRUE;
    bool staleCleared = false;
    CString shownTime;
    user.OnDialog(IDD_COMPARE_DATA, [&](CDialogDriver& d) {
        auto* dialog = static_cast<CCompareDataDialog*>(d.Dialog());
        for (const KvHistoryPage& row : dialog->Rows())
            listed.push_back(row.page);
        EXPECT_FALSE(d.IsVisible(CCompareDataDialog::IDC_RECOMPARE));
        selectedEnabled = dialog->IsCommandEnabled(ID_HISTORY_SET_SELECTED);
        user.QueueMessageBoxAnswer(IDYES);
        dialog->SendMessage(WM_COMMAND, ID_HISTORY_SET_ALL, 0);
        shownTime = dialog->m_PageList.GetItemText(0, 3);
        // The coil-address switch compares the shown page again; its state
        // reaches the drawing's page records, not only the dialog's list.
        auto* slot = static_cast<CMemPageInfo*>(doc->m_PageTable.GetAt(doc->m_PageTable.FindIndex(view->m_nPage - 1)));
        slot->m_PageInfo.m_bOriginalDiffers = 1;
        dialog->SendMessage(WM_COMMAND, ID_HISTORY_COIL_ADDRESS, 0);
        staleCleared = slot->m_PageInfo.m_bOriginalDiffers == 0 && slot->m_PageInfo.m_tmOriginal != 0;
        dialog->SendMessage(WM_COMMAND, ID_HISTORY_COIL_ADDRESS, 0);
        user.QueueMessageBoxAnswer(IDYES);
        dialog->SendMessage(WM_COMMAND, ID_HISTORY_OUTPUT, 0);
        d.Click(IDCANCEL);
    });
    frame->SendMessage(WM_COMMAND, ID_SOFT_CIRCUIT_HISTORY, 0);
    CScriptedUser::Pump();
    std::error_code ignored;
    std::filesystem::remove(KvNativePath(CCompareDataDialog::SourceComparePath()), ignored);

    // Only the soft-circuit pages are listed; none is selected yet.
    EXPECT_EQ(listed, (std::vector<int>{1, 3}));
    EXPECT_FALSE(selectedEnabled);
    for (int page : {1, 3})
        EXPECT_NE(KvReadFilePage(path, page, [](CEntity*) {}).m_tmOriginal, 0) << page;
    EXPECT_EQ(KvReadFilePage(path, 2, [](CEntity*) {}).m_tmOriginal, 0);
    EXPECT_EQ(shownTime.GetLength(), 19) << CStringA(shownTime).GetString();
    EXPECT_TRUE(staleCleared);
    EXPECT_EQ(user.LastMessageBoxText(), english ? L"The change page did not exist." : L"変更ページはありませんでした。");
}

// Edit > Batch Alteration > Character string setup on a drawing: the size
// switched on reaches the free texts of every page, loaded or not, and the
// count is shown.
TEST_P(AppRoadExchange, CharacterStringSetupChangesTheTextsOfEveryPage)
{
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    KvScratchFolder dir;
    const CString path = dir.File("texts.PDW");
    auto text = [](const wchar_t* s) {
        auto* t = new CText;
        t->SetText(s);
        t->SetPoint(CDoublePoint(600, 1500));
        t->m_dHeight = 60;
        t->m_dWratio = 0.8;
        return t;
    };
    KvWriteTestDrawing(path, {KvTestPage{KvPageRecord(L"P1", 7), {text(L"AB"), text(L"CD")}},
                              KvTestPage{KvPageRecord(L"P2", 7), {text(L"EF")}}});
    user.QueueFileDialogAnswer(path);
    frame->SendMessage(WM_COMMAND, ID_ROAD_EXCHANGE_FILE_OPEN, 0);
    CScriptedUser::Pump();
    ASSERT_NE(program->GetActiveView(), nullptr);
    std::vector<int> at;
    ASSERT_TRUE(FindMenuCommand(frame->GetMenu()->GetSafeHmenu(), 33658, at));

    bool stayed = false;
    size_t rangeMessages = 0;
    user.OnDialog(IDD_CHANGE_TEXT_PARAMETER, [&](CDialogDriver& d) {
        d.Click(CChangeTextParameterDialog::IDC_FLAG_SIZE);
        d.SetText(CChangeTextParameterDialog::IDC_SIZE, L"100");
        // A value out of its range is refused even when it is not to be changed.
        d.Click(CChangeTextParameterDialog::IDC_FLAG_WIDTH);
        d.SetText(CChangeTextParameterDialog::IDC_WIDTH_RATIO, L"0");
        d.Click(CChangeTextParameterDialog::IDC_FLAG_WIDTH);
        const size_t shown = user.MessageBoxes().size();
        d.Click(IDOK);
        stayed = d.IsOpen();
        rangeMessages = user.MessageBoxes().size() - shown;
        d.Click(CChangeTextParameterDialog::IDC_FLAG_WIDTH);
        d.SetText(CChangeTextParameterDialog::IDC_WIDTH_RATIO, L"1");
        d.Click(CChangeTextParameterDialog::IDC_FLAG_WIDTH);
        user.QueueMessageBoxAnswer(IDYES);
        d.Click(IDOK);
    });
    frame->SendMessage(WM_COMMAND, 33658, 0);
    CScriptedUser::Pump();
    const bool english = RoadLanguage() == 1033;
    EXPECT_TRUE(stayed);
    EXPECT_EQ(rangeMessages, 1u);
    EXPECT_EQ(user.LastMessageBoxText(), english ? L"3 data was changed." : L"3 個のデータを変更しました。");
    for (int page : {1, 2}) {
        KvReadFilePage(path, page, [](CEntity* e) {
            if (auto* t = dynamic_cast<CText*>(e)) {
                EXPECT_DOUBLE_EQ(t->m_dHeight, 100);
                EXPECT_DOUBLE_EQ(t->m_dWratio, 0.8);  // not switched on
            }
        });
    }
}

// Tool > Search Character: the window lists the texts and attributes that
// hold the string on every page, a row jumps to its page, an empty string
// or no kind is refused, and Close deletes the window.
TEST_P(AppRoadExchange, SearchCharacterListsHitsOfEveryPageAndJumps)
{
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    KvScratchFolder dir;
    const CString path = dir.File("find.PDW");
    auto symbol = [](const wchar_t* code, const wchar_t* value) {
        auto* s = new CSymbol;
        s->m_nSymNo = 3;
        s->m_ptOrigin = CDoublePoint(500, 500);
        s->m_AttList.AddTail(new CSymAttText(code, value));
        return s;
    };
    auto text = [](const wchar_t* value) {
        auto* t = new CText;
        t->SetText(value);
        t->SetPoint(CDoublePoint(700, 700));
        t->m_dHeight = 40;
        return t;
    };
    KvWriteTestDrawing(path, {KvTestPage{KvPageRecord(L"P1", 7), {text(L"PUMP START")}},
                              KvTestPage{KvPageRecord(L"P2", 1), {symbol(L"*GC", L"pump motor"), text(L"STOP")}}});
    user.QueueFileDialogAnswer(path);
    frame->SendMessage(WM_COMMAND, ID_ROAD_EXCHANGE_FILE_OPEN, 0);
    CScriptedUser::Pump();
    auto* view = dynamic_cast<CLentraxView*>(program->GetActiveView());
    ASSERT_NE(view, nullptr);
    frame->SendMessage(WM_COMMAND, 33384, 0);
    CScriptedUser::Pump();
    auto* dialog = dynamic_cast<CSearchDialog*>(frame->GetToolDialog(CMainFrame::kSearch));
    ASSERT_NE(dialog, nullptr);
    CDialogDriver d(dialog);
    const bool english = RoadLanguage() == 1033;

    d.SetText(CSearchDialog::IDC_TEXT, L"");
    d.Click(IDOK);
    EXPECT_EQ(user.LastMessageBoxText(),
              english ? L"Input a character string to search." : L"検索する文字列を入力してください。");

    // All Characters, without case: the text of page 1 and the comment of page 2.
    d.SetText(CSearchDialog::IDC_TEXT, L"pump");
    d.Click(CSearchDialog::IDC_TARGET_ALL);
    d.Click(IDOK);
    ASSERT_EQ(dialog->m_List.GetItemCount(), 2);
    EXPECT_EQ(dialog->m_List.GetItemText(0, 0), L"1");
    EXPECT_EQ(dialog->m_List.GetItemText(0, 2), L"PUMP START");
    EXPECT_EQ(dialog->m_List.GetItemText(1, 1), L"*GC");
    EXPECT_EQ(dialog->m_List.GetItemText(1, 2), L"pump motor");
    dialog->JumpTo(1);
    CScriptedUser::Pump();
    auto* shown = dynamic_cast<CLentraxView*>(program->GetActiveView());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->m_nPage, 2);

    // Limited to no kind at all: refused; the case option keeps "pump" off "PUMP".
    d.Click(CSearchDialog::IDC_TARGET_LIMIT);
    for (int id : {CSearchDialog::IDC_GENERAL, CSearchDialog::IDC_COIL_COMMENT})
        d.Check(id, BST_UNCHECKED);
    d.Click(IDOK);
    EXPECT_EQ(user.LastMessageBoxText(), english ? L"Specify one or more types." : L"種類を1つ以上指定してください。");
    d.Check(CSearchDialog::IDC_GENERAL);
    d.Check(CSearchDialog::IDC_MATCH_CASE);
    d.Click(IDOK);
    EXPECT_EQ(dialog->m_List.GetItemCount(), 0);
    EXPECT_EQ(user.LastMessageBoxText(),
              english ? L"An applicable character string was not found." : L"該当する文字列は見つかりませんでした。");

    d.Click(IDCANCEL);
    CScriptedUser::Pump();
    EXPECT_EQ(frame->GetToolDialog(CMainFrame::kSearch), nullptr);
    CWinApp* app = AfxGetApp();
    EXPECT_EQ(app->GetProfileInt(L"SEARCH", L"TARGET", -1), 1u);
    EXPECT_EQ(app->GetProfileInt(L"SEARCH", L"OPT_LS", -1), 1u);

    // Opened again it starts from the stored choice; a shown hit is no
    // longer marked once the window that owns it is replaced.
    frame->SendMessage(WM_COMMAND, 33384, 0);
    CScriptedUser::Pump();
    auto* again = dynamic_cast<CSearchDialog*>(frame->GetToolDialog(CMainFrame::kSearch));
    ASSERT_NE(again, nullptr);
    CDialogDriver d2(again);
    EXPECT_EQ(d2.CheckState(CSearchDialog::IDC_TARGET_LIMIT), BST_CHECKED);
    EXPECT_EQ(d2.CheckState(CSearchDialog::IDC_MATCH_CASE), BST_CHECKED);
    d2.SetText(CSearchDialog::IDC_TEXT, L"STOP");
    d2.Click(IDOK);
    ASSERT_EQ(again->m_List.GetItemCount(), 1);
    again->JumpTo(0);
    CScriptedUser::Pump();
    CLentraxDoc* doc = view->GetDocument();
    ASSERT_NE(KvCurrentSearchHit(*doc), nullptr);
    EXPECT_EQ(KvCurrentSearchHit(*doc)->m_strFound, again->Results()[0]->m_strFound);
    EXPECT_EQ(KvCurrentSearchHit(*doc)->m_ptPos, again->Results()[0]->m_ptPos);
    frame->SendMessage(WM_COMMAND, 33384, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(KvCurrentSearchHit(*doc), nullptr);
    ASSERT_NE(frame->GetToolDialog(CMainFrame::kSearch), nullptr);
    CDialogDriver(frame->GetToolDialog(CMainFrame::kSearch)).Click(IDCANCEL);
    CScriptedUser::Pump();

    // Tool > Search and Replace Character, chosen on the menu bar, opens the
    // same window.
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), 33734));
    CScriptedUser::Pump();
    auto* replacing = dynamic_cast<CSearchDialog*>(frame->GetToolDialog(CMainFrame::kSearch));
    ASSERT_NE(replacing, nullptr);
    EXPECT_TRUE(replacing->IsWindowVisible());
    CDialogDriver(replacing).Click(IDCANCEL);
    CScriptedUser::Pump();
    EXPECT_EQ(frame->GetToolDialog(CMainFrame::kSearch), nullptr);
}

// Tool > Search Common Wire # Device on a drawing without wires: the window
// says so and keeps its tree; Close deletes it.
TEST_P(AppRoadExchange, WireDeviceSearchOnADrawingWithoutWires)
{
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    KvScratchFolder dir;
    const CString path = dir.File("nowires.PDW");
    KvWriteTestDrawing(path, {KvTestPage{KvPageRecord(L"P1", 1), {}}});
    user.QueueFileDialogAnswer(path);
    frame->SendMessage(WM_COMMAND, ID_ROAD_EXCHANGE_FILE_OPEN, 0);
    CScriptedUser::Pump();
    ASSERT_NE(program->GetActiveView(), nullptr);
    frame->SendMessage(WM_COMMAND, 33388, 0);
    CScriptedUser::Pump();
    auto* dialog = dynamic_cast<CSearchDeviceWireNbDialog*>(frame->GetToolDialog(CMainFrame::kSearchDeviceWireNb));
    ASSERT_NE(dialog, nullptr);
    CDialogDriver d(dialog);
    d.Click(IDOK);
    const bool english = RoadLanguage() == 1033;
    EXPECT_EQ(user.LastMessageBoxText(), english ? L"A wire number was not found." : L"線番が見つかりませんでした。");
    EXPECT_EQ(dialog->m_Tree.GetCount(), 0u);
    d.Click(IDCANCEL);
    CScriptedUser::Pump();
    EXPECT_EQ(frame->GetToolDialog(CMainFrame::kSearchDeviceWireNb), nullptr);
}

// Edit > Batch Alteration > Color by Layer, all pages: every element takes
// its layer's colour on each page of the file; the present-page choice
// leaves the other pages as they were.
TEST_P(AppRoadExchange, ColorByLayerRecoloursThePagesChosen)
{
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    const CLayerTable* layer = frame->GetLayerTableAt(1);
    ASSERT_NE(layer, nullptr);
    const COLORREF layerColor = layer->GetColor();
    const COLORREF odd = layerColor ^ 0x00102030;
    KvScratchFolder dir;
    const CString path = dir.File("colors.PDW");
    auto text = [&](const wchar_t* value) {
        auto* t = new CText;
        t->SetText(value);
        t->SetPoint(CDoublePoint(600, 1500));
        t->m_dHeight = 40;
        t->m_nLayer = 1;
        t->m_Color = odd;
        return t;
    };
    KvWriteTestDrawing(path, {KvTestPage{KvPageRecord(L"P1", 7), {text(L"A")}},
                              KvTestPage{KvPageRecord(L"P2", 7), {text(L"B")}},
                              KvTestPage{KvPageRecord(L"P3", 7), {text(L"C")}}});
    user.QueueFileDialogAnswer(path);
    frame->SendMessage(WM_COMMAND, ID_ROAD_EXCHANGE_FILE_OPEN, 0);
    CScriptedUser::Pump();
    ASSERT_NE(program->GetActiveView(), nullptr);
    std::vector<int> at;
    ASSERT_TRUE(FindMenuCommand(frame->GetMenu()->GetSafeHmenu(), 33360, at));
    auto colorOf = [&](int page) {
        COLORREF color = 0;
        KvReadFilePage(path, page, [&](CEntity* e) { color = e->m_Color; });
        return color;
    };

    // The present page (page 1) only.
    user.OnDialog(IDD_CHANGE_LAYER_COLOR_ZUMEN, [&](CDialogDriver& d) { d.Click(IDOK); });
    frame->SendMessage(WM_COMMAND, 33360, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(colorOf(1), layerColor);
    EXPECT_EQ(colorOf(2), odd);

    // All pages, after the question.
    user.OnDialog(IDD_CHANGE_LAYER_COLOR_ZUMEN, [&](CDialogDriver& d) {
        d.Click(CChangeLayerColorZumen::IDC_ALL_PAGES);
        user.QueueMessageBoxAnswer(IDYES);
        d.Click(IDOK);
    });
    frame->SendMessage(WM_COMMAND, 33360, 0);
    CScriptedUser::Pump();
    for (int page : {1, 2, 3})
        EXPECT_EQ(colorOf(page), layerColor) << page;
}

// Colour by layer on an open symbol library asks with the symbol dialog and,
// for all symbols, recolours every symbol of the file after the question.
TEST_P(AppRoadExchange, ColorByLayerOfASymbolLibraryRecoloursEverySymbol)
{
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    const CLayerTable* layer = frame->GetLayerTableAt(1);
    ASSERT_NE(layer, nullptr);
    const COLORREF layerColor = layer->GetColor();
    const COLORREF odd = layerColor ^ 0x00102030;
    KvScratchFolder dir;
    const CString library = dir.File("LIB.SMW");
    CDLL_Rawfile maker;
    maker.m_nDrawingType = 7;
    ASSERT_EQ(maker.CreateSybmolFile(library), 1);
    for (short number : {2, 5}) {
        CObList list;
        auto* line = new CLine;
        line->m_nLayer = 1;
        line->m_Color = odd;
        list.AddTail(line);
        CDLL_Rawfile writer(&list);
        SymbolHeader header{};
        SymHeader info{};
        info.recordCount = 1;
        ASSERT_EQ(writer.SymDataWrite(library, &header, number, 1, nullptr, nullptr, &info, 0), 1);
        delete list.RemoveHead();
    }
    user.QueueFileDialogAnswer(library);
    frame->SendMessage(WM_COMMAND, ID_ROAD_EXCHANGE_FILE_OPEN, 0);
    CScriptedUser::Pump();
    auto* view = dynamic_cast<CLentraxView*>(program->GetActiveView());
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->GetDocument()->m_nDocKind, 4);

    int allEnabled = -1;
    user.OnDialog(IDD_CHANGE_LAYER_COLOR_SYMBOL, [&](CDialogDriver& d) {
        allEnabled = d.IsEnabled(CChangeLayerColorSymbol::IDC_ALL_PAGES) ? 1 : 0;
        d.Click(CChangeLayerColorSymbol::IDC_ALL_PAGES);
        user.QueueMessageBoxAnswer(IDYES);
        d.Click(IDOK);
    });
    frame->SendMessage(WM_COMMAND, 33360, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(allEnabled, 1);
    const bool english = RoadLanguage() == 1033;
    EXPECT_EQ(user.LastMessageBoxText(), english ? L"All the symbols will be changed. Is it all right?"
                                                 : L"全てのシンボルを変更します。よろしいですか？");
    for (short number : {2, 5}) {
        CObList list;
        CDLL_Rawfile reader(&list);
        SymbolHeader header{};
        SymHeader info{};
        UINT count = 0;
        ASSERT_EQ(reader.SymDataRead(library, &header, number, count, &info), 1);
        ASSERT_EQ(list.GetCount(), 1);
        EXPECT_EQ(static_cast<CEntity*>(list.GetHead())->m_Color, layerColor) << number;
        delete list.RemoveHead();
    }
}
