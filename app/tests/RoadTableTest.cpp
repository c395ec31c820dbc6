// Edit > Create Table as the user meets it in the started program: the menu
// item opens the Create Table dialog on the last table, Create hands the
// table to the paste, and a click places its lines and texts on the page;
// the table is in the profile for the next opening, also after Cancel.
// Commands > Function > Create Table (command selection on, as the batch
// print program has it) asks the same dialog and warns first when the
// drawing font is proportional.
#include "app/MainFrame.h"
#include "app/tests/AppTestSupport.h"
#include "app/tests/RoadSupport.h"
#include "commands/PDFuncManager.h"
#include "controls/GridComb.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/Entity.h"
#include "outside/entcore/Text.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/UserInput.h"
#include "tools/EntityListBuilders.h"
#include "tools/TableDataSetDialog.h"
#include "uitools/DoubleRect.h"
#include "uitools/StringEx.h"
#include "view/LentraxView.h"
#include "view/ViewClipboard.h"
#include "view/ViewInputMessages.h"
#include "view/ViewState.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

class AppRoadTable : public KvRoadTest {};

int PageTexts(CDataContainer* page, const CString& text)
{
    int n = 0;
    for (POSITION pos = page->m_pList->GetHeadPosition(); pos != nullptr;) {
        auto* t = dynamic_cast<CText*>(static_cast<CObject*>(page->m_pList->GetNext(pos)));
        if (t != nullptr && CString(t->m_Text) == text)
            ++n;
    }
    return n;
}

const CText* PageText(CDataContainer* page, const CString& text)
{
    for (POSITION pos = page->m_pList->GetHeadPosition(); pos != nullptr;) {
        auto* t = dynamic_cast<CText*>(static_cast<CObject*>(page->m_pList->GetNext(pos)));
        if (t != nullptr && CString(t->m_Text) == text)
            return t;
    }
    return nullptr;
}

} // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadTable);

TEST_P(AppRoadTable, CreateTableFromTheEditMenuPlacesTheTableWhereTheUserClicks)
{
    KvScratchFolder dir;
    const CString path = KvMakeThreePageRoadDrawing(dir, "table.pdn");
    CLentraxApp app;
    app.m_lpCmdLine = wcsdup(CString(L"\"") + path + L"\"");
    ASSERT_TRUE(app.InitInstance());
    auto* view = dynamic_cast<CLentraxView*>(app.GetActiveView());
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->m_pPage, nullptr);
    app.WriteProfileInt(L"ALERT", L"DISABLE_WARNPROP_DIALOG", 1);
    const HWND frame = app.m_pMainWnd->GetSafeHwnd();
    // The program's clipboard outlives a run: start from an empty one.
    KvEmptyViewClipboard();

    {
        // Cancel keeps what was typed for the next opening.
        CScriptedUser user;
        user.OnDialog(CTableDataSetDialog::IDD, [](CDialogDriver& d) {
            auto* dlg = static_cast<CTableDataSetDialog*>(d.Dialog());
            d.Check(CTableDataSetDialog::IDC_TITLE_ON, BST_UNCHECKED);
            dlg->m_grid.SetItemText(3, 1, L"Relay");
            d.Click(CTableDataSetDialog::IDC_COL_MINUS);
            d.Click(IDCANCEL);
        });
        ASSERT_TRUE(KvScriptedMenuChoose(frame, ID_VIEW_CREATE_TABLE));
        CScriptedUser::Pump();
        EXPECT_TRUE(TheViewClipboard().list.IsEmpty());
        EXPECT_FALSE(TheViewState().createTableRunning);
    }

    CScriptedUser user;
    bool shown = false;
    user.OnDialog(CTableDataSetDialog::IDD, [&](CDialogDriver& d) {
        shown = true;
        auto* dlg = static_cast<CTableDataSetDialog*>(d.Dialog());
        EXPECT_EQ(dlg->m_grid.GetItemText(3, 1), CString(L"Relay"));
        EXPECT_EQ(dlg->m_grid.GetColumnCount(), 5);
        // The last row is drawn like the others and is numbered like them.
        const int last = dlg->m_grid.GetRowCount() - 1;
        EXPECT_EQ(dlg->m_grid.GetItemText(last, 0), CString(std::to_wstring(last - 2).c_str()));
        dlg->m_grid.SetItemText(4, 2, L"Coil");
        if (const char* folder = std::getenv("KV_SCREENSHOTS"))
            KvScriptedWindowPicture(dlg->GetSafeHwnd(), (std::string(folder) + "/road-create-table-" +
                                                         (GetParam() == 2 ? "en" : "ja") + ".png").c_str());
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame, ID_VIEW_CREATE_TABLE));
    CScriptedUser::Pump();
    ASSERT_TRUE(shown);
    ASSERT_FALSE(TheViewClipboard().list.IsEmpty());
    EXPECT_TRUE(TheViewState().createTableRunning);
    EXPECT_EQ(CPDFuncManager::GetInterruptType(), 5);
    EXPECT_EQ(PageTexts(view->m_pPage, L"Relay"), 0);

    // The click places the table: its texts join the page as one step. The
    // view came back active as the dialog closed, and a click right after
    // that belongs to the activation: the user's comes later.
    KvWaitUntilTheViewTakesClicks();
    CScriptedMouse mouse(view);
    mouse.Click(view->WorldToDevice(CDoublePoint(500, 2000)));
    CScriptedUser::Pump();
    EXPECT_EQ(PageTexts(view->m_pPage, L"Relay"), 1);
    EXPECT_EQ(PageTexts(view->m_pPage, L"Coil"), 1);
    EXPECT_TRUE(view->m_pPage->IsModified());
    KvRoadScreenshot(view, GetParam() == 2 ? "road-table-placed-en.ppm" : "road-table-placed-ja.ppm");

    CPDFuncManager::EndInterruptTool();
    KvEmptyViewClipboard();
    TheViewState().createTableRunning = FALSE;
    app.CloseAllDocuments(TRUE);
    if (app.m_pMainWnd != nullptr)
        app.m_pMainWnd->DestroyWindow();
    app.m_pMainWnd = nullptr;
    app.ExitInstance();
}

// The table command asks at once; with a proportional drawing font Create
// first shows the warning: Cancel there keeps the table dialog open, OK with
// the box ticked goes on and the warning is not shown again.
TEST_P(AppRoadTable, TheTableCommandWarnsOfAProportionalFontOnceTheUserSaysSo)
{
    KvScratchFolder dir;
    const CString path = KvMakeThreePageRoadDrawing(dir, "tablecmd.pdn");
    CLentraxApp app;
    app.m_lpCmdLine = wcsdup(CString(L"\"") + path + L"\"");
    ASSERT_TRUE(app.InitInstance());
    auto* view = dynamic_cast<CLentraxView*>(app.GetActiveView());
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->m_pPage, nullptr);
    const CString savedFace = CEntity::GetCurrentTextFontName();
    const BYTE savedCharSet = CEntity::GetCurrentTextCharSet();
    CEntity::SetCurrentTextFont(L"MS PGothic", SHIFTJIS_CHARSET);
    app.WriteProfileInt(L"ALERT", L"DISABLE_WARNPROP_DIALOG", 0);
    const HWND frame = app.m_pMainWnd->GetSafeHwnd();
    KvEmptyViewClipboard();
    CPDFuncManager::SetCommandSelection(TRUE);

    CScriptedUser user;
    bool openAfterCancel = false;
    user.OnDialog(CTableDataSetDialog::IDD, [&](CDialogDriver& d) {
        auto* dlg = static_cast<CTableDataSetDialog*>(d.Dialog());
        dlg->m_grid.SetItemText(3, 1, L"Valve");
        d.Click(IDOK);
        openAfterCancel = ::IsWindowVisible(dlg->GetSafeHwnd()) != FALSE;
        d.Click(IDOK);
    });
    user.AnswerDialog(CWarnPropFontDialog::IDD, IDCANCEL);
    bool warningClass = false;
    user.OnDialog(CWarnPropFontDialog::IDD, [&warningClass](CDialogDriver& d) {
        warningClass = d.Dialog()->IsKindOf(RUNTIME_CLASS(CWarnPropFontDialog)) != FALSE;
        d.Check(CWarnPropFontDialog::IDC_DONT_SHOW, BST_CHECKED);
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame, 33885));
    CScriptedUser::Pump();
    EXPECT_EQ(user.DialogsRun(), (std::vector<UINT>{CTableDataSetDialog::IDD, CWarnPropFontDialog::IDD,
                                                    CWarnPropFontDialog::IDD}));
    EXPECT_TRUE(openAfterCancel);
    EXPECT_TRUE(warningClass) << "the warning is a run-time class of its own";
    EXPECT_EQ(app.GetProfileInt(L"ALERT", L"DISABLE_WARNPROP_DIALOG", 0), 1u);
    ASSERT_EQ(CPDFuncManager::GetInterruptType(), 5) << "the table is being placed";

    KvWaitUntilTheViewTakesClicks();
    CScriptedMouse mouse(view);
    mouse.Move(view->ScrolledToClient(view->WorldToDevice(CDoublePoint(500, 2000))));
    mouse.Click(view->ScrolledToClient(view->WorldToDevice(CDoublePoint(500, 2000))));
    CScriptedUser::Pump();
    EXPECT_EQ(PageTexts(view->m_pPage, L"Valve"), 1);
    // Each cell's text is laid into its box, the cell shrunk by the margin
    // (as high as the data size): a boxed text in the drawing's font, whose
    // proportional flag the font decides, on the current layer.
    if (const CText* valve = PageText(view->m_pPage, L"Valve")) {
        EXPECT_EQ(valve->m_nAreaKind, 1);
        EXPECT_EQ(valve->m_dLineSpace, 10.0);
        EXPECT_EQ(valve->m_bProportional, CStringEx::IsProportionalFont(valve->m_FontName.GetString(), valve->m_nCharSet));
        EXPECT_EQ(valve->m_bProportional, 1);
        EXPECT_EQ(valve->m_nLayer, CEntity::GetCurrentLayer());
        CDoubleRect box = valve->m_rcArea;
        box.NormalizeRect();
        EXPECT_GT(box.x2 - box.x1, 0.0);
        EXPECT_GE(valve->m_ptOrigin.x, box.x1);
        EXPECT_LE(valve->m_ptOrigin.x, box.x2);
        EXPECT_DOUBLE_EQ(box.y2 - box.y1, valve->m_dHeight);
    } else {
        ADD_FAILURE() << "the table's text is not on the page";
    }
    CPDFuncManager::EndInterruptTool();

    // Asked again, the table is created without the warning.
    CScriptedUser again;
    again.OnDialog(CTableDataSetDialog::IDD, [](CDialogDriver& d) { d.Click(IDOK); });
    ASSERT_TRUE(KvScriptedMenuChoose(frame, ID_VIEW_CREATE_TABLE));
    CScriptedUser::Pump();
    EXPECT_EQ(again.DialogsRun(), std::vector<UINT>{CTableDataSetDialog::IDD});

    CPDFuncManager::EndInterruptTool();
    CPDFuncManager::SetCommandSelection(FALSE);
    CEntity::SetCurrentTextFont(savedFace, savedCharSet);
    KvEmptyViewClipboard();
    TheViewState().createTableRunning = FALSE;
    app.WriteProfileInt(L"ALERT", L"DISABLE_WARNPROP_DIALOG", 0);
    app.CloseAllDocuments(TRUE);
    if (app.m_pMainWnd != nullptr)
        app.m_pMainWnd->DestroyWindow();
    app.m_pMainWnd = nullptr;
    app.ExitInstance();
}

// The Text Origin row of the table is edited with a drop-down list: a click
// on a focused cell of that row opens the list over the cell with the nine
// origins, the cell's own selected; the origin picked is the cell's text
// once the user goes on to another cell.
TEST_P(AppRoadTable, TheTextOriginRowIsChosenFromAList)
{
    KvScratchFolder dir;
    const CString path = KvMakeThreePageRoadDrawing(dir, "origins.pdn");
    CLentraxApp app;
    app.m_lpCmdLine = wcsdup(CString(L"\"") + path + L"\"");
    ASSERT_TRUE(app.InitInstance());
    app.WriteProfileInt(L"ALERT", L"DISABLE_WARNPROP_DIALOG", 1);
    KvEmptyViewClipboard();
    const bool english = GetParam() == 2;
    CString heading;
    CString before;
    std::vector<CString> offered;
    CString selected;
    bool overCell = false;
    CString chosen;
    CScriptedUser user;
    user.OnDialog(CTableDataSetDialog::IDD, [&](CDialogDriver& d) {
        auto* dlg = static_cast<CTableDataSetDialog*>(d.Dialog());
        CGridCtrl2& grid = dlg->m_grid;
        heading = grid.GetItemText(1, 0);
        before = grid.GetItemText(1, 1);
        CRect cell;
        ASSERT_TRUE(grid.GetCellRect(1, 1, &cell));
        CScriptedMouse mouse(&grid);
        mouse.Click(cell.CenterPoint());
        CScriptedUser::Pump();
        mouse.Click(cell.CenterPoint());
        CScriptedUser::Pump();
        CGridComb* list = grid.m_pListEditor.get();
        ASSERT_NE(list, nullptr);
        ASSERT_NE(list->GetSafeHwnd(), nullptr);
        CRect shown;
        list->GetWindowRect(&shown);
        grid.ScreenToClient(&shown);
        overCell = list->IsWindowVisible() && shown.TopLeft() == cell.TopLeft();
        for (int i = 0; i < list->GetCount(); ++i) {
            CString item;
            list->GetLBText(i, item);
            offered.push_back(item);
        }
        if (list->GetCurSel() >= 0)
            list->GetLBText(list->GetCurSel(), selected);
        KvUserSelect(list->GetSafeHwnd(), 8);
        CScriptedUser::Pump();
        CRect other;
        ASSERT_TRUE(grid.GetCellRect(3, 1, &other));
        mouse.Click(other.CenterPoint());
        CScriptedUser::Pump();
        chosen = grid.GetItemText(1, 1);
        d.Click(IDCANCEL);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(app.m_pMainWnd->GetSafeHwnd(), ID_VIEW_CREATE_TABLE));
    CScriptedUser::Pump();
    EXPECT_EQ(heading, english ? CString(L"Text Origin") : heading);
    EXPECT_FALSE(heading.IsEmpty());
    EXPECT_TRUE(overCell);
    const std::vector<CString> origins =
        english ? std::vector<CString>{L"L/B", L"C/B", L"R/B", L"L/C", L"C/C", L"R/C", L"L/T", L"C/T", L"R/T"}
                : std::vector<CString>{L"左/下", L"中/下", L"右/下", L"左/中", L"中/中", L"右/中", L"左/上", L"中/上", L"右/上"};
    EXPECT_EQ(offered, origins);
    const bool known = std::find(origins.begin(), origins.end(), before) != origins.end();
    EXPECT_EQ(selected, known ? before : origins[0]);
    EXPECT_EQ(chosen, origins[8]);

    KvEmptyViewClipboard();
    TheViewState().createTableRunning = FALSE;
    app.CloseAllDocuments(TRUE);
    if (app.m_pMainWnd != nullptr)
        app.m_pMainWnd->DestroyWindow();
    app.m_pMainWnd = nullptr;
    app.ExitInstance();
}
