// The page and file dialogs through the started program: Rearrange Pages by
// Device on a closed drawing picked in the project tree rewrites the
// drawing's page order, the print dialog's page list fills its page range
// with the pages the user picked with the mouse, the project tree's menu
// of a project's other file shows that file's size and dates, and pages
// pasted from another drawing take the basic drawing number the user gives.

#include "app/MainFrame.h"
#include "app/MainFrameBars.h"
#include "app/tests/RoadSupport.h"
#include "document/DeviceReplacementPageDialog.h"
#include "document/PageList.h"
#include "document/SelectPageDialog.h"
#include "document/FileInfomation.h"
#include "document/FilePropertyDialog.h"
#include "document/InputBaseNameDialog.h"
#include "files/ProjectBar.h"
#include "files/WorkspaceFile.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/UserInput.h"
#include "settings/ProgramSettings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <type_traits>
#include <vector>

namespace {

constexpr UINT kRearrangeByDevice = 33493;
constexpr UINT kRearrangeDone = 24754;
constexpr UINT kPrintDialog = 625;
constexpr int kPrintPageRange = 1802;
constexpr int kPrintPageListButton = 1803;
constexpr int kPrintRangeList = 2114;
constexpr int kPageListControl = 1427;
constexpr UINT kOtherFileProperty = 33192;
constexpr int kPropertyPath = 1119;
constexpr int kPropertySize = 1341;
constexpr int kPropertyCreated = 1342;
constexpr int kPropertyEdited = 1343;
constexpr int kBaseNameEdit = 2036;
constexpr UINT kEmptyBaseNameAsk = 24941;

struct PageDialogsRecord {
    const wchar_t* name;
    const wchar_t* device;
    WORD kind;
};

// Page n's record takes the name, device code and page kind of row n - 1.
void PageDialogsSetRecords(const CString& path, const std::vector<PageDialogsRecord>& rows)
{
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
    for (size_t i = 0; i < rows.size(); ++i) {
        const short page = static_cast<short>(i + 1);
        CDLL_Rawfile raw;
        CPageInfo info;
        ASSERT_TRUE(raw.GetPageInfo(file, page, info)) << page;
        info.m_strPageName = rows[i].name;
        info.m_strDeviceCode = rows[i].device;
        info.pageKind = rows[i].kind;
        ASSERT_TRUE(raw.WritePageInfo(file, page, info)) << page;
    }
}

// The page names of the drawing's pages in file order.
std::vector<CString> PageDialogsNames(const CString& path)
{
    std::vector<CString> names;
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
        return names;
    CDLL_Rawfile raw;
    if (!raw.ZumenHeaderRead(file))
        return names;
    for (short page = 1; page <= raw.m_ZbnHeader.pageCount; ++page) {
        CPageInfo info;
        names.push_back(raw.GetPageInfo(file, page, info) ? info.m_strPageName : CString(L"?"));
    }
    return names;
}

// A click on a row of a list control, the way the user's mouse makes it.
void PageDialogsClickRow(CListCtrl& list, int row, bool control)
{
    CRect rect;
    ASSERT_TRUE(list.GetItemRect(row, &rect, LVIR_BOUNDS));
    CScriptedMouse mouse(&list);
    if (control)
        mouse.HoldKeys(MK_CONTROL);
    mouse.Click(CPoint(rect.left + 20, rect.CenterPoint().y));
    CScriptedUser::Pump();
}

class AppRoadPageDialogs : public KvRoadProgramTest {
protected:
    CScriptedUser user;
    KvScratchFolder dir;
};

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadPageDialogs);

// The drawing is closed and picked in the project tree; by the default
// order of kinds (hard circuits first, then input and soft ones) each
// device's pages are sorted, the devices in the order they first appear,
// and Decide writes that order into the file.
TEST_P(AppRoadPageDialogs, RearrangeByDeviceRewritesTheClosedDrawing)
{
    const CString path = KvMakeThreePageRoadDrawing(dir, "order.pdn");
    PageDialogsSetRecords(path, {{L"B hard", L"=B", 0}, {L"A soft", L"=A", 1}, {L"A hard", L"=A", 0}});
    // The command stands in a drawing's menus: another drawing is open.
    ASSERT_TRUE(StartProgram(KvMakeThreePageRoadDrawing(dir, "other.pdn")));
    CMainFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);
    CProjectBar& bar = frame->Bars()->m_wndProjectBar;
    ASSERT_TRUE(bar.AddToProjectBar(path, TRUE));
    HTREEITEM item = bar.FindDrawingItem(bar.GetRootTreeItem(), path);
    ASSERT_NE(item, nullptr);
    bar.m_wndTree.SelectItem(item);
    CScriptedUser::Pump();

    std::vector<CString> before, after;
    user.OnDialog(IDD_DEVICE_REPLACEMENT_PAGE, [&](CDialogDriver& d) {
        auto* list = static_cast<CPageList*>(d.Dialog()->GetDlgItem(kPageListControl));
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < list->GetItemCount(); ++i)
            before.push_back(list->GetItemText(i, 2));
        EXPECT_FALSE(d.IsEnabled(IDOK));
        d.Click(CDeviceReplacementPageDialog::IDC_SORT);
        for (int i = 0; i < list->GetItemCount(); ++i)
            after.push_back(list->GetItemText(i, 2));
        ASSERT_TRUE(d.IsEnabled(IDOK));
        user.QueueMessageBoxAnswer(IDYES);
        user.QueueMessageBoxAnswer(IDOK);
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), kRearrangeByDevice));
    CScriptedUser::Pump();
    EXPECT_EQ(before, (std::vector<CString>{L"B hard", L"A soft", L"A hard"}));
    EXPECT_EQ(after, (std::vector<CString>{L"B hard", L"A hard", L"A soft"}));
    CString done;
    done.LoadString(kRearrangeDone);
    EXPECT_EQ(user.LastMessageBoxText(), done);
    // The pages moved with their drawings: the marker of old page 3 is now on page 2.
    EXPECT_EQ(PageDialogsNames(path), (std::vector<CString>{L"B hard", L"A hard", L"A soft"}));
    const std::vector<CDoublePoint> second = KvRoadSegmentEndsInFile(path, 2);
    EXPECT_NE(std::find(second.begin(), second.end(), CDoublePoint(900, 900)), second.end());
}

// File > Print, "page list": pages 1 and 3 picked with the mouse (the
// second with Ctrl) come back into the page range as "1,3".
TEST_P(AppRoadPageDialogs, ThePrintDialogsPageListFillsThePageRange)
{
    const CString path = KvMakeThreePageRoadDrawing(dir, "select.pdn");
    PageDialogsSetRecords(path, {{L"one", L"", 0}, {L"two", L"", 0}, {L"three", L"", 0}});
    ASSERT_TRUE(StartProgram(path));
    CMainFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);

    CString range;
    bool decideAtFirst = true;
    bool decideAfterClick = false;
    user.OnDialog(kPrintDialog, [&](CDialogDriver& d) {
        d.Check(kPrintRangeList);
        d.SetText(kPrintPageRange, L"");
        user.OnDialog(IDD_SELECT_PAGE, [&](CDialogDriver& p) {
            auto* list = static_cast<CListCtrl*>(p.Dialog()->GetDlgItem(kPageListControl));
            ASSERT_NE(list, nullptr);
            ASSERT_EQ(list->GetItemCount(), 3);
            decideAtFirst = p.IsEnabled(IDOK);
            PageDialogsClickRow(*list, 0, false);
            PageDialogsClickRow(*list, 2, true);
            decideAfterClick = p.IsEnabled(IDOK);
            p.Click(IDOK);
        });
        d.Click(kPrintPageListButton);
        range = d.Text(kPrintPageRange);
        d.Click(IDCANCEL);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), ID_FILE_PRINT));
    CScriptedUser::Pump();
    EXPECT_FALSE(decideAtFirst);
    EXPECT_TRUE(decideAfterClick);
    EXPECT_EQ(range, L"1,3");
}

// A project listing one other file: the tree's menu of that file offers
// File Property, which shows its path, "%u bytes" and the two dates.
TEST_P(AppRoadPageDialogs, AProjectsOtherFileShowsItsProperties)
{
    std::ofstream(dir.Native("notes.txt"), std::ios::binary) << std::string(1234, 'x');
    CWorkspaceFields fields;
    fields.m_strName = L"proj";
    fields.m_strLocation = dir.File("");
    fields.m_strLocation.TrimRight(L"/");
    const CString project = NewWorkspacePath(fields);
    ASSERT_TRUE(WriteNewWorkspaceFile(project, fields));
    {
        // The project lists the file.
        CStringArray lines;
        ASSERT_TRUE(ReadWorkspaceLines(project, lines));
        CString native = project;
        native.Replace(L'\\', L'/');
        std::ofstream out(CStringA(native).GetString(), std::ios::binary);
        for (int i = 0; i < lines.GetSize(); ++i) {
            out << CStringA(lines[i]).GetString() << "\r\n";
            if (lines[i] == kWorkspaceBegin)
                out << "\tFILE:notes.txt\r\n";
        }
    }
    ASSERT_TRUE(StartProgram());
    CProjectBar& bar = Frame()->Bars()->m_wndProjectBar;
    ASSERT_TRUE(bar.AddToProjectBar(project, TRUE));
    HTREEITEM workspace = bar.FindWorkspaceItem(bar.GetRootTreeItem(), project);
    ASSERT_NE(workspace, nullptr);
    CFileInfomation* entry = bar.GetItemEntry(workspace);
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry->m_hOtherBranch, nullptr);
    HTREEITEM other = bar.m_wndTree.GetChildItem(entry->m_hOtherBranch);
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(bar.GetItemKind(other), kItemOtherFile);

    CString path, size, created, edited;
    user.OnDialog(IDD_FILE_PROPERTY, [&](CDialogDriver& d) {
        path = d.Text(kPropertyPath);
        size = d.Text(kPropertySize);
        created = d.Text(kPropertyCreated);
        edited = d.Text(kPropertyEdited);
        d.Click(IDOK);
    });
    CRect rect;
    bar.m_wndTree.GetItemRect(other, &rect, TRUE);
    CPoint screen = rect.CenterPoint();
    bar.m_wndTree.ClientToScreen(&screen);
    user.QueuePopupMenuChoice(kOtherFileProperty);
    bar.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(bar.m_wndTree.GetSafeHwnd()), MAKELPARAM(screen.x, screen.y));
    CScriptedUser::Pump();
    EXPECT_EQ(CString(PathFindFileName(path.GetString())), L"notes.txt");
    EXPECT_EQ(size, L"1234 bytes");
    const std::wregex date(L"\\d{4}/\\d{2}/\\d{2}  \\d{2}:\\d{2}:\\d{2}");
    EXPECT_TRUE(std::regex_match(std::wstring(created.GetString()), date)) << CStringA(created).GetString();
    EXPECT_TRUE(std::regex_match(std::wstring(edited.GetString()), date)) << CStringA(edited).GetString();
}

// Ctrl+C on a page of one drawing and Ctrl+B on a page of another in the
// project tree: with the check of basic drawing numbers on, the user is
// asked for one; an empty one is questioned (No keeps the dialog), and the
// number given goes into the pasted page's record.
TEST_P(AppRoadPageDialogs, PastedPagesTakeTheBasicDrawingNumberGiven)
{
    const CString source = KvMakeThreePageRoadDrawing(dir, "source.pdn");
    const CString target = KvMakeThreePageRoadDrawing(dir, "target.pdn");
    PageDialogsSetRecords(source, {{L"copied", L"", 0}});
    auto& config = TheProgramSettings().config;
    struct Restore {
        decltype(TheProgramSettings().config)& config;
        const std::remove_reference_t<decltype(TheProgramSettings().config)> before;
        ~Restore() { config = before; }
    } restore{config, config};
    ASSERT_TRUE(StartProgram());
    config.bnCheck = 1;
    config.baseDrawingInfo = 1;
    CProjectBar& bar = Frame()->Bars()->m_wndProjectBar;
    HTREEITEM items[2] = {};
    const CString paths[2] = {source, target};
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(bar.AddToProjectBar(paths[i], TRUE));
        items[i] = bar.FindPageItem(bar.GetRootTreeItem(), paths[i], 1);
        ASSERT_NE(items[i], nullptr) << i;
    }
    auto pressOn = [&](HTREEITEM item, UINT key) {
        bar.m_wndTree.ClearSelection();
        bar.m_wndTree.SelectItem(item);
        bar.m_wndTree.SetFocus();
        KvUserSetKeyDown(VK_CONTROL, TRUE);
        KvUserKey(bar.m_wndTree.GetSafeHwnd(), key);
        KvUserSetKeyDown(VK_CONTROL, FALSE);
        CScriptedUser::Pump();
    };
    pressOn(items[0], 'C');

    bool stayedOpen = false;
    bool askedEmpty = false;
    user.OnDialog(IDD_INPUT_BASE_NAME, [&](CDialogDriver& d) {
        user.QueueMessageBoxAnswer(IDNO);
        d.Click(IDOK);
        stayedOpen = d.IsOpen();
        CString head;
        head.LoadString(kEmptyBaseNameAsk);
        askedEmpty = user.LastMessageBoxText() == head;
        d.SetText(kBaseNameEdit, L"B-42");
        d.Click(IDOK);
    });
    pressOn(items[1], 'B');
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(askedEmpty);
    const std::vector<CString> names = PageDialogsNames(target);
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[1], L"copied");
    CFile file;
    ASSERT_TRUE(file.Open(target, CFile::modeRead | CFile::shareDenyNone));
    CDLL_Rawfile raw;
    CPageInfo pasted;
    ASSERT_TRUE(raw.GetPageInfo(file, 2, pasted));
    EXPECT_EQ(pasted.m_strBasicDrawingNo, L"B-42");
}
