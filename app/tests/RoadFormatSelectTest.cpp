// The road of the format pickers through the started program: Edit > Batch
// Alteration > Batch Alteration for Format file... on an open drawing lists
// the format folder's formats, refuses pages of two paper kinds, opens the
// Detailed Selection of Format for the pages' paper kind, asks before a
// format of another paper, and writes the chosen format's file name into the
// selected pages only; the pages show that file and Edit > Page Property
// finds its row, as it finds the listed file's path that an earlier change
// wrote.
#include "app/FormatList.h"
#include "app/MainFrame.h"
#include "app/tests/AppTestSupport.h"
#include "app/tests/RoadSupport.h"
#include "document/LentraxDoc.h"
#include "exchange/CollectiveChangePageRecords.h"
#include "files/tests/DrawingFixture.h"
#include "formats/FormatSelectDialogs.h"
#include "platform/core/files/Path.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/Menu.h"
#include "platform/win/WinApi.h"

#include <algorithm>
#include <cwchar>
#include <filesystem>
#include <fstream>

namespace {

constexpr UINT ID_ROAD_FORMAT_FILE_OPEN = 57601;
constexpr UINT kRoadPageSheet = 24237;
constexpr UINT kRoadEditPageProperty = 33014;
constexpr int kRoadPaperSheetPage = 3;
constexpr int kRoadFormatList = 1380;

bool FindCommand(HMENU menu, UINT command, std::vector<int>& path)
{
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        if (HMENU sub = ::GetSubMenu(menu, i)) {
            path.push_back(i);
            if (FindCommand(sub, command, path))
                return true;
            path.pop_back();
        } else if (::GetMenuItemID(menu, i) == command) {
            path.push_back(i);
            return true;
        }
    }
    return false;
}

CString MenuLabel(HMENU menu, int position)
{
    wchar_t text[256] = {};
    ::GetMenuString(menu, static_cast<UINT>(position), text, 255, MF_BYPOSITION);
    return text;
}

class AppRoadFormatSelect : public KvRoadProgramTest {
protected:
    KvRecordingFrameLink link;
    CScriptedUser user;

    CMainFrame* Start()
    {
        std::filesystem::create_directories(home.Native("Symbol"));
        std::filesystem::create_directories(home.Native("Format"));
        KvMakeTestFormat(home.File("Format/A3V.FTW"), L"A3 vertical", 2, 7);
        KvMakeTestFormat(home.File("Format/A4H.FTW"), L"A4 horizontal", 1, 7);
        KvMakeTestFormat(home.File("Format/NEWA3.FTL"), L"new A3", 2, 1);
        std::ofstream(home.Native("Symbol/MOTORS.STW")) << "library";
        std::ofstream(home.Native("Symbol/OLD.SMW")) << "library";
        link.reallyOpen = true;
        return StartProgram() ? Frame() : nullptr;
    }};

std::vector<int> RowsOfPages(const CListCtrl& list, std::initializer_list<int> pages)
{
    std::vector<int> rows;
    for (int row = 0; row < list.GetItemCount(); ++row)
        for (int page : pages)
            if (std::wcstol(list.GetItemText(row, 0), nullptr, 10) == page)
                rows.push_back(row);
    return rows;
}

void SelectOnly(CListCtrl& list, const std::vector<int>& rows)
{
    for (int row = 0; row < list.GetItemCount(); ++row)
        list.SetItemState(row, 0, LVIS_SELECTED);
    for (int row : rows)
        list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
}

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadFormatSelect);

TEST_P(AppRoadFormatSelect, BatchFormatChangeChoosesThroughTheDetailPicker)
{
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    KvScratchFolder dir;
    const CString path = dir.File("formats.PDW");
    auto page = [](const wchar_t* name, short paper) {
        CPageInfo info = KvPageRecord(name);
        info.paperKind = paper;
        return KvTestPage{info, {}};
    };
    // Page 1 names its format by the listed file's path, as the batch change
    // once wrote it.
    KvTestPage first = page(L"P1", 2);
    first.info.m_strFormatName = home.File("Format/A3V.FTW");
    KvWriteTestDrawing(path, {first, page(L"P2", 2), page(L"P3", 1)});
    user.QueueFileDialogAnswer(path);
    frame->SendMessage(WM_COMMAND, ID_ROAD_FORMAT_FILE_OPEN, 0);
    CScriptedUser::Pump();
    auto* view = dynamic_cast<CLentraxView*>(program->GetActiveView());
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->m_nPage, 1);
    // The format the view shows for page 1 and the row Edit > Page Property
    // selects for it (the sheet is left with Cancel).
    const auto shownFormat = [&]() {
        return view->m_pFormat != nullptr ? CString(PathFindFileName(view->m_pFormat->m_strPath.GetString())) : CString();
    };
    const auto sheetRow = [&]() {
        CString row;
        user.OnDialog(kRoadPageSheet, [&](CDialogDriver& d) {
            EXPECT_TRUE(d.SelectPage(kRoadPaperSheetPage));
            auto* list = dynamic_cast<CListCtrl*>(CWnd::FromHandle(d.Control(kRoadFormatList)));
            const int selected = list != nullptr ? list->GetNextItem(-1, LVNI_SELECTED) : -1;
            if (selected >= 0)
                row = list->GetItemText(selected, 0);
            d.Click(IDCANCEL);
        });
        EXPECT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), kRoadEditPageProperty));
        CScriptedUser::Pump();
        return row;
    };
    EXPECT_EQ(shownFormat(), L"A3V.FTW");
    EXPECT_EQ(sheetRow(), L"A3V");

    std::vector<int> at;
    HMENU bar = frame->GetMenu()->GetSafeHmenu();
    ASSERT_TRUE(FindCommand(bar, ID_BATCH_FORMAT_FILE, at));
    ASSERT_EQ(at.size(), 3u);
    const bool english = RoadLanguage() == 1033;
    EXPECT_EQ(MenuLabel(::GetSubMenu(bar, at[0]), at[1]), english ? L"Batch Alteration" : L"一括変更");

    std::vector<CString> combo, detailRows, boxes;
    CString chosenText;
    user.OnDialog(CCollectiveChangeFormatDlg::IDD, [&](CDialogDriver& d) {
        auto* dialog = static_cast<CCollectiveChangeFormatDlg*>(d.Dialog());
        combo = d.Items(CCollectiveChangeFormatDlg::IDC_FORMAT);
        // Nothing selected, then pages of two paper kinds.
        user.QueueMessageBoxAnswer(IDOK);
        d.Click(CCollectiveChangeFormatDlg::IDC_EXECUTE);
        boxes.push_back(user.LastMessageBoxText());
        SelectOnly(dialog->m_PageList, RowsOfPages(dialog->m_PageList, {1, 3}));
        user.QueueMessageBoxAnswer(IDOK);
        d.Click(CCollectiveChangeFormatDlg::IDC_DETAILS);
        boxes.push_back(user.LastMessageBoxText());
        // Pages 1 and 2 (A3 vertical): the detail picker shows that paper's formats.
        SelectOnly(dialog->m_PageList, RowsOfPages(dialog->m_PageList, {1, 2}));
        user.OnDialog(CFormatDetailDlg::IDD, [&](CDialogDriver& detail) {
            auto* picker = static_cast<CFormatDetailDlg*>(detail.Dialog());
            for (int row = 0; row < picker->m_list.GetItemCount(); ++row)
                detailRows.push_back(picker->m_list.GetItemText(row, 0));
            for (int row = 0; row < picker->m_list.GetItemCount(); ++row)
                if (picker->m_list.GetItemText(row, 0) == L"NEWA3")
                    picker->m_list.SelectItem(row);
            picker->SendMessage(WM_COMMAND, 1124, 0);
            detail.Click(IDOK);
        });
        d.Click(CCollectiveChangeFormatDlg::IDC_DETAILS);
        chosenText = d.Text(CCollectiveChangeFormatDlg::IDC_FORMAT);
        d.Click(CCollectiveChangeFormatDlg::IDC_EXECUTE);
        // Page 3 (A4) with the A3 format: asked first; No changes nothing.
        SelectOnly(dialog->m_PageList, RowsOfPages(dialog->m_PageList, {3}));
        user.QueueMessageBoxAnswer(IDNO);
        d.Click(CCollectiveChangeFormatDlg::IDC_EXECUTE);
        boxes.push_back(user.LastMessageBoxText());
        d.Click(IDOK);
    });
    frame->SendMessage(WM_COMMAND, ID_BATCH_FORMAT_FILE, 0);
    CScriptedUser::Pump();

    ASSERT_EQ(combo.size(), 3u);
    EXPECT_EQ(detailRows.size(), 2u);
    EXPECT_NE(std::find(detailRows.begin(), detailRows.end(), CString(L"A3V")), detailRows.end());
    EXPECT_NE(std::find(detailRows.begin(), detailRows.end(), CString(L"NEWA3")), detailRows.end());
    EXPECT_NE(chosenText.Find(L"NEWA3 - new A3"), -1) << CStringA(chosenText).GetString();
    const std::vector<CString> expected =
        english ? std::vector<CString>{L"Select one or more pages.", L"Select only the pages with same paper type.",
                                       L"You have selected the format from which a paper type differs. Do you "
                                       L"continue processing?"}
                : std::vector<CString>{L"ページを1つ以上選択してください。", L"同じ用紙種類のページだけを選択してください。",
                                       L"用紙種類の異なるフォーマットが選択されています。処理を続けますか？"};
    EXPECT_EQ(boxes, expected);

    // Batch Alteration for Symbol file (a PDW drawing: its STW libraries):
    // no library is refused, a typed one reaches the selected page only.
    std::vector<CString> libraries;
    CString symbolBox;
    user.OnDialog(CCollectiveChangeSymbolDlg::IDD, [&](CDialogDriver& d) {
        auto* dialog = static_cast<CCollectiveChangeSymbolDlg*>(d.Dialog());
        libraries = d.Items(CCollectiveChangeSymbolDlg::IDC_SYMBOL);
        SelectOnly(dialog->m_PageList, RowsOfPages(dialog->m_PageList, {2}));
        user.QueueMessageBoxAnswer(IDOK);
        d.Click(CCollectiveChangeSymbolDlg::IDC_EXECUTE);
        symbolBox = user.LastMessageBoxText();
        d.SetText(CCollectiveChangeSymbolDlg::IDC_SYMBOL, L"MYLIB");
        d.Click(CCollectiveChangeSymbolDlg::IDC_EXECUTE);
        d.Click(IDOK);
    });
    frame->SendMessage(WM_COMMAND, ID_BATCH_SYMBOL_FILE, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(libraries, std::vector<CString>{L"MOTORS"});
    EXPECT_EQ(symbolBox, english ? L"Specify a symbol." : L"シンボルを指定してください。");

    // The file's records: pages 1 and 2 name the chosen format by its file
    // name, page 3 does not; page 2 alone names the typed library.
    for (int n : {1, 2, 3}) {
        const CPageInfo info = KvReadFilePage(path, n, [](CEntity*) {});
        EXPECT_EQ(info.m_strFormatName == L"NEWA3", n != 3) << n << " " << CStringA(info.m_strFormatName).GetString();
        EXPECT_EQ(info.m_strSymbolLibrary == L"MYLIB", n == 2) << n;
    }
    // The listed file is an FTL one, which the drawing's own family would
    // not name: the page shows it all the same, and the sheet finds its row.
    EXPECT_EQ(shownFormat(), L"NEWA3.FTL");
    EXPECT_EQ(sheetRow(), L"NEWA3");
}
