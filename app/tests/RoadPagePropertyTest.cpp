// The page property sheet through the started program: Edit > Page Property
// on the page a view shows, and the frame's page property of a project-tree
// page that no view shows, each write the edited record into the drawing;
// the Paper page draws the page on its format in its preview and lists the
// formats of the page's paper; in a drawing that carries its formats the
// embedded row stands selected and another format asks before it is taken.
#include "app/MainFrame.h"
#include "app/MainFrameBars.h"
#include "app/tests/AppTestSupport.h"
#include "app/tests/RoadSupport.h"
#include "common/AppShell.h"
#include "files/ProjectBar.h"
#include "files/tests/DrawingFixture.h"
#include "formats/PagePropertyRules.h"
#include "formats/PagePropertySheet.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/Text.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/DrawingType.h"
#include "platform/core/files/File.h"
#include "platform/core/system/AppProfile.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/UserInput.h"
#include "platform/win/WinApi.h"
#include "view/LentraxView.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// A text of the string table in the interface language.
CString PagePropertyTableText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

constexpr UINT kPageSheet = 24237;
constexpr UINT kViewPageProperty = 33014;
constexpr UINT kTreePageProperty = 33049;
enum { kInfoPage = 1, kPaperPage = 3, kEnvironmentPage = 4 };

// An A3 portrait format with a frame and a title, so the preview has
// something of its own to show.
void MakeFramedFormat(const CString& path, const wchar_t* title)
{
    CObList list;
    const CDoublePoint corners[5] = {{100, 100}, {2870, 100}, {2870, 4100}, {100, 4100}, {100, 100}};
    list.AddTail(new CMovePen(corners[0]));
    for (int i = 1; i < 5; ++i)
        list.AddTail(new CLine(corners[i]));
    list.AddTail(new CMovePen(CDoublePoint(1700, 100)));
    list.AddTail(new CLine(CDoublePoint(1700, 500)));
    list.AddTail(new CLine(CDoublePoint(2870, 500)));
    auto* text = new CText;
    text->SetText(title);
    text->SetPoint(CDoublePoint(1760, 260));
    text->m_dHeight = 120;
    list.AddTail(text);
    CDLL_Rawfile writer(&list);
    SymHeader info{};
    CSymHeaderImage::Defaults(info);
    std::wcsncpy(info.symbolText, title, 40);
    info.formatByte = 2;
    EXPECT_EQ(writer.FmtDataWrite(path, &info, nullptr, nullptr, kDrawingTypeV70), 1)
        << writer.GetLastErrorString().GetString();
    while (!list.IsEmpty())
        delete static_cast<CObject*>(list.RemoveHead());
}

CPageInfo FilePageRecord(const CString& path, int page)
{
    CPageInfo info;
    CFile file;
    CDLL_Rawfile raw;
    EXPECT_TRUE(file.Open(path, CFile::modeRead | CFile::shareDenyNone));
    EXPECT_TRUE(raw.GetPageInfo(file, static_cast<short>(page), info));
    return info;
}

class AppRoadPageProperty : public KvRoadProgramTest {
protected:
    CScriptedUser user;
    KvScratchFolder dir;
    CString path;

    // A drawing of three A3 portrait pages on the framed format, opened.
    bool Start(bool expanded = false, WORD firstKind = 0)
    {
        std::filesystem::create_directories(home.Native("Symbol"));
        std::filesystem::create_directories(home.Native("Format"));
        MakeFramedFormat(home.File("Format/A3FRAME.FTW"), L"Road frame");
        KvMakeTestFormat(home.File("Format/A4H.FTW"), L"A4 horizontal", 1, 7);
        std::vector<KvTestPage> pages;
        for (const wchar_t* name : {L"First", L"Second", L"Third"}) {
            CPageInfo info = KvPageRecord(name, pages.empty() ? firstKind : WORD{0});
            info.paperKind = 2;
            info.m_strFormatName = L"A3FRAME";
            pages.push_back({info, {}});
        }
        path = dir.File("props.PDW");
        KvWriteTestDrawing(path, std::move(pages), expanded);
        if (!StartProgram(path))
            return false;
        // The format list is collected behind the frame's start.
        for (int i = 0; i < 40 && !FormatListReady(); ++i)
            CScriptedUser::Pump();
        return ActiveView() != nullptr;
    }
    static bool FormatListReady()
    {
        std::vector<KvFormatListEntry> list;
        return KvFormatListSource().CopyFormatList(list) && !list.empty();
    }
};

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadPageProperty);

TEST_P(AppRoadPageProperty, EditMenuPagePropertyWritesTheViewsPageRecord)
{
    ASSERT_TRUE(Start());
    const HWND frame = Frame()->GetSafeHwnd();
    EXPECT_TRUE(KvMenuHoldsCommand(Frame()->GetMenu()->GetSafeHmenu(), kViewPageProperty));
    std::vector<CString> formats;
    user.OnDialog(kPageSheet, [&](CDialogDriver& d) {
        auto* sheet = dynamic_cast<CPagePropertySheet*>(d.Dialog());
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(d.SelectPage(kInfoPage));
        EXPECT_EQ(d.Text(1320), L"First");
        d.SetText(1320, L"Road page");
        // A designer's name completes from the designer list as it is typed.
        CWnd* drafter = sheet->m_Info.GetDlgItem(1321);
        ASSERT_NE(drafter, nullptr);
        EXPECT_TRUE(KvUserSetText(drafter->GetSafeHwnd(), L"Yam"));
        EXPECT_EQ(d.Text(1321), L"Yamada");
        ASSERT_TRUE(d.SelectPage(kPaperPage));
        for (const KvFormatListEntry& row : sheet->m_Paper.Rows())
            formats.push_back(row.file);
        if (const char* folder = std::getenv("KV_SCREENSHOTS")) {
            CScriptedUser::Pump();
            KvScriptedWindowPicture(d.Dialog()->GetSafeHwnd(),
                                    (std::string(folder) + "/road-page-property-paper-" +
                                     std::to_string(GetParam()) + ".png").c_str());
        }
        ASSERT_NE(sheet->m_Paper.Preview(), nullptr);
        EXPECT_NE(sheet->m_Paper.Preview()->Format(), nullptr) << "the page's format is drawn under it";
        ASSERT_TRUE(d.SelectPage(kEnvironmentPage));
        d.SetText(1352, L"S-7");
        d.Click(IDOK);
    });
    KvAppShell().GetProfile().WriteProfileString(L"DESIGNER", L"NAME_1", L"Yamada");
    ASSERT_TRUE(KvScriptedMenuChoose(frame, kViewPageProperty));
    CScriptedUser::Pump();
    EXPECT_EQ(formats, (std::vector<CString>{L"A3FRAME"})) << "only the formats of the page's paper";
    const CPageInfo written = FilePageRecord(path, 1);
    EXPECT_EQ(written.m_strPageName, L"Road page");
    EXPECT_EQ(written.m_strDrafter, L"Yamada");
    EXPECT_EQ(written.m_strSheetName, L"S-7");
    EXPECT_EQ(written.m_strFormatName, L"A3FRAME");
    EXPECT_EQ(ActiveView()->m_pPage->m_PageInfo.m_strPageName, L"Road page");
}

TEST_P(AppRoadPageProperty, TheTreesPagePropertyEditsAPageNoViewShows)
{
    ASSERT_TRUE(Start());
    CProjectBar& bar = Frame()->Bars()->m_wndProjectBar;
    if (bar.FindDrawingItem(bar.GetRootTreeItem(), path) == nullptr) {
        ASSERT_TRUE(bar.AddToProjectBar(path, TRUE));
    }
    HTREEITEM item = bar.FindPageItem(bar.GetRootTreeItem(), path, 2);
    ASSERT_NE(item, nullptr);
    bar.m_wndTree.ClearSelection();
    bar.m_wndTree.SelectItem(item);
    user.OnDialog(kPageSheet, [&](CDialogDriver& d) {
        ASSERT_TRUE(d.SelectPage(kInfoPage));
        EXPECT_EQ(d.Text(1320), L"Second");
        d.SetText(1320, L"Renamed in the tree");
        d.SetText(1327, L"fifth comment");
        d.Click(IDOK);
    });
    Frame()->SendMessage(WM_COMMAND, kTreePageProperty, 0);
    CScriptedUser::Pump();
    const CPageInfo written = FilePageRecord(path, 2);
    EXPECT_EQ(written.m_strPageName, L"Renamed in the tree");
    EXPECT_EQ(written.m_strComment[4], L"fifth comment");
    EXPECT_EQ(FilePageRecord(path, 1).m_strPageName, L"First");
}

// A drawing that carries its formats: the embedded row stands selected, and
// another format asks first; Cancel keeps the sheet, No takes the name only.
TEST_P(AppRoadPageProperty, AnotherFormatForADrawingThatCarriesItsFormatsAsksFirst)
{
    ASSERT_TRUE(Start(true));
    CString selected;
    bool keptOpen = false;
    user.OnDialog(kPageSheet, [&](CDialogDriver& d) {
        auto* sheet = dynamic_cast<CPagePropertySheet*>(d.Dialog());
        ASSERT_TRUE(d.SelectPage(kPaperPage));
        selected = sheet->m_Paper.m_strFormatName;
        ASSERT_FALSE(sheet->m_Paper.Rows().empty());
        EXPECT_EQ(sheet->m_Paper.Rows().back().file, L" ");
        // Choose the framed format.
        auto* list = dynamic_cast<CListCtrlEx*>(CWnd::FromHandle(d.Control(1380)));
        ASSERT_NE(list, nullptr);
        for (int row = 0; row < list->GetItemCount(); ++row)
            if (list->GetItemText(row, 0) == L"A3FRAME")
                list->SelectItem(row);
        sheet->m_Paper.SendMessage(WM_COMMAND, CPagePropertyPaper::ID_FOLLOW_LIST, 0);
        EXPECT_EQ(sheet->m_Paper.m_strFormatName, L"A3FRAME");
        ASSERT_TRUE(d.SelectPage(0));
        user.QueueMessageBoxAnswer(IDCANCEL);
        d.Click(IDOK);
        keptOpen = d.IsOpen() && d.ActivePage() == kPaperPage;
        user.QueueMessageBoxAnswer(IDNO);
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), kViewPageProperty));
    CScriptedUser::Pump();
    EXPECT_EQ(selected, L" ");
    EXPECT_TRUE(keptOpen);
    ASSERT_GE(user.MessageBoxes().size(), 2u);
    EXPECT_NE(user.LastMessageBoxText().Find(RoadLanguage() == 1033 ? L"incorporate" : L"取り込み"), -1);
    EXPECT_EQ(FilePageRecord(path, 1).m_strFormatName, L"A3FRAME");
}

// A page that holds no circuit: the sheet's Circuit tab is drawn in the grey
// of disabled text and cannot be reached, neither by a click on it nor by
// the arrow key from the tab before it, which goes round to the first tab.
TEST_P(AppRoadPageProperty, ThePagesCircuitTabIsGreyAndOutOfReachOnAPageWithoutCircuits)
{
    ASSERT_TRUE(Start(false, kFirstNonCircuitPageType));
    int afterClick = -1;
    int afterArrow = -1;
    int greyInCircuitTab = 0;
    int blackInCircuitTab = 0;
    int blackInTabBefore = 0;
    user.OnDialog(kPageSheet, [&](CDialogDriver& d) {
        auto* sheet = dynamic_cast<CPagePropertySheet*>(d.Dialog());
        ASSERT_NE(sheet, nullptr);
        CTabCtrl* tabs = sheet->GetTabControl();
        ASSERT_NE(tabs, nullptr);
        ASSERT_EQ(tabs->GetItemCount(), kCircuitTabIndex + 1);
        ASSERT_TRUE(d.SelectPage(kCircuitTabIndex - 1));
        CScriptedUser::Pump();
        CRect circuit;
        CRect before;
        ASSERT_TRUE(tabs->GetItemRect(kCircuitTabIndex, &circuit));
        ASSERT_TRUE(tabs->GetItemRect(kCircuitTabIndex - 1, &before));
        std::vector<COLORREF> pixels;
        int width = 0;
        int height = 0;
        ASSERT_TRUE(KvScriptedWindowPixels(tabs->GetSafeHwnd(), pixels, width, height));
        const auto count = [&](const CRect& r, COLORREF colour) {
            int n = 0;
            for (int y = std::max(0, static_cast<int>(r.top)); y < std::min(height, static_cast<int>(r.bottom)); ++y)
                for (int x = std::max(0, static_cast<int>(r.left)); x < std::min(width, static_cast<int>(r.right)); ++x)
                    n += pixels[static_cast<size_t>(y * width + x)] == colour ? 1 : 0;
            return n;
        };
        greyInCircuitTab = count(circuit, ::GetSysColor(COLOR_GRAYTEXT));
        blackInCircuitTab = count(circuit, ::GetSysColor(COLOR_BTNTEXT));
        blackInTabBefore = count(before, ::GetSysColor(COLOR_BTNTEXT));

        CScriptedMouse(tabs).Click(circuit.CenterPoint());
        CScriptedUser::Pump();
        afterClick = d.ActivePage();
        KvUserKey(tabs->GetSafeHwnd(), VK_RIGHT);
        CScriptedUser::Pump();
        afterArrow = d.ActivePage();
        d.Click(IDCANCEL);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), kViewPageProperty));
    CScriptedUser::Pump();
    EXPECT_GT(greyInCircuitTab, 0);
    EXPECT_EQ(blackInCircuitTab, 0);
    EXPECT_GT(blackInTabBefore, 0);
    EXPECT_EQ(afterClick, kCircuitTabIndex - 1);
    EXPECT_EQ(afterArrow, 0);
}

// The numeric fields as the user types them: an own paper width that is no
// number, or out of its range, is refused with the range message and the
// sheet stays; a changing number that is no number is kept as 0, as its rule has it.
TEST_P(AppRoadPageProperty, NumericFieldsRefuseWhatTheirRuleRefuses)
{
    ASSERT_TRUE(Start());
    const HWND frame = Frame()->GetSafeHwnd();
    std::vector<CString> shown;
    std::vector<bool> open;
    user.OnDialog(kPageSheet, [&](CDialogDriver& d) {
        auto* sheet = dynamic_cast<CPagePropertySheet*>(d.Dialog());
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(d.SelectPage(kEnvironmentPage));
        CWnd* changing = sheet->m_Config.GetDlgItem(1353);
        ASSERT_NE(changing, nullptr);
        changing->SetWindowText(L"abc");
        ASSERT_TRUE(d.SelectPage(kPaperPage));
        CWnd* own = sheet->m_Paper.GetDlgItem(1371);
        CWnd* width = sheet->m_Paper.GetDlgItem(1374);
        ASSERT_NE(own, nullptr);
        ASSERT_NE(width, nullptr);
        own->SendMessage(BM_CLICK, 0, 0);
        for (const wchar_t* typed : {L"abc", L"499"}) {
            width->SetWindowText(typed);
            user.QueueMessageBoxAnswer(IDOK);
            d.Click(IDOK);
            shown.push_back(user.LastMessageBoxText());
            open.push_back(d.IsOpen());
        }
        width->SetWindowText(L"4200");
        sheet->m_Paper.GetDlgItem(1375)->SetWindowText(L"2970");
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame, kViewPageProperty));
    CScriptedUser::Pump();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], PagePropertyTableText(61719));  // "Please enter a positive integer."
    CString range = PagePropertyTableText(61714);
    range.Replace(L"%1", L"500");
    range.Replace(L"%2", L"256000");
    EXPECT_EQ(shown[1], range);
    EXPECT_EQ(open, (std::vector<bool>{true, true}));
    const CPageInfo written = FilePageRecord(path, 1);
    EXPECT_EQ(written.m_nChangingNo, 0);
    EXPECT_EQ(written.m_nPaperWidth, 4200);
}
