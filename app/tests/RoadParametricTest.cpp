// Edit > Import > Insert Parametric as the user meets it: the dialog lists
// the scripts of the parametric folder, a damaged script is refused with
// its line and message, a good one is previewed with its input variables
// stepped through, and Enter on the last variable then OK leave the figure
// for the paste command, which places it where the user clicks.
#include "app/MainFrame.h"
#include "app/ParametricDialog.h"
#include "app/tests/RoadDrawings.h"
#include "app/tests/RoadSupport.h"
#include "commands/PDFuncManager.h"
#include "common/EntityCopy.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/Line.h"
#include "platform/core/files/Path.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/CommCtrl.h"
#include "settings/AppSettingValues.h"
#include "view/LentraxView.h"
#include "view/PagePreview.h"
#include "view/ViewClipboard.h"
#include "view/ViewCommandGroups.h"
#include "view/ViewState.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

class AppRoadParametric : public KvRoadTest {};

// Clicks the list row whose first column is the name, as the mouse would.
bool ClickScript(CParametricDialog& dialog, const wchar_t* name)
{
    for (int row = 0; row < dialog.m_List.GetItemCount(); ++row) {
        if (dialog.m_List.GetItemText(row, 0).CompareNoCase(name) != 0)
            continue;
        dialog.m_List.SelectItem(row);
        NMHDR nm{dialog.m_List.m_hWnd, static_cast<UINT_PTR>(CParametricDialog::IDC_FILE_LIST), NM_CLICK};
        dialog.SendMessage(WM_NOTIFY, CParametricDialog::IDC_FILE_LIST, reinterpret_cast<LPARAM>(&nm));
        CScriptedUser::Pump();
        return true;
    }
    return false;
}

} // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadParametric);

TEST_P(AppRoadParametric, AScriptIsPreviewedSteppedThroughAndPastedWhereTheUserClicks)
{
    KvScratchFolder dir;
    const KvRoadDrawingFiles files = KvRoadWriteDrawing(KvRoadFamily::Pdn, dir, "parametric.pdn",
                                                        home.File("Symbol"), home.File("Format"));
    KvRecordingFrameLink link;
    link.reallyOpen = true;
    CLentraxApp app;
    app.m_lpCmdLine = wcsdup(CString(L"\"") + files.drawing + L"\"");
    ASSERT_TRUE(app.InitInstance());
    auto* frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
    auto* view = dynamic_cast<CLentraxView*>(app.GetActiveView());
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(view, nullptr);
    CDataContainer* page = view->m_pPage;
    ASSERT_NE(page, nullptr);
    const INT_PTR before = page->m_pList->GetCount();

    const std::filesystem::path folder = std::string(CStringA(TheAppSettingValues().pathParametric));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "PLATE.PRM") << "#HEADER\nTITLE=Mounting plate\n#ALIAS\nW=Width\n"
                                           "#VARIABLE\nW=100\n#DATA\nTYPE=BOX\nXS=0\nYS=0\nW=W\nH=H0=50\n"
                                           "#DATA\nTYPE=TEXT\nXS=W/2\nYS=H0/2\nT=plate\nS=20\n#END\n";
    std::ofstream(folder / "BROKEN.PRM") << "#DATA\nTYPE=BOX\nW=1\nH=1\n";
    // Lower-case names are listed and read as well.
    std::ofstream(folder / "fixed.prm") << "#DATA\nTYPE=LINE\nXS=100\nYS=100\nXE=300\nYE=100\n#END\n";
    std::ofstream(folder / "ONE.PRM") << "#DATA\nTYPE=CIRCLE\nXS=0\nYS=0\nR=R0=40\n#END\n";

    CScriptedUser user;
    int rows = 0;
    CString title;
    std::vector<CString> labels;
    bool okAfterError = true;
    bool nextAtFirst = false;
    bool backAtFirst = true;
    UINT defaultAfterLast = 0;
    int previewInk = 0;
    bool fixedOk = true;
    int fixedInk = 0;
    int fixedBlank = -1;
    bool oneOk = false;
    bool oneNext = true;
    user.OnDialog(CParametricDialog::IDD, [&](CDialogDriver& d) {
        auto* dialog = dynamic_cast<CParametricDialog*>(d.Dialog());
        ASSERT_NE(dialog, nullptr);
        rows = dialog->m_List.GetItemCount();
        for (int row = 0; row < rows; ++row)
            if (dialog->m_List.GetItemText(row, 0) == L"PLATE")
                title = dialog->m_List.GetItemText(row, 1);
        // A damaged script: its message, nothing to insert.
        ASSERT_TRUE(ClickScript(*dialog, L"BROKEN"));
        okAfterError = d.IsEnabled(IDOK);
        // No input variables: previewed, but nothing to insert.
        ASSERT_TRUE(ClickScript(*dialog, L"fixed"));
        fixedOk = d.IsEnabled(IDOK);
        fixedInk = KvRoadInkInBox(dialog->m_pPreview, CDoublePoint(120, 95), CDoublePoint(280, 105));
        fixedBlank = KvRoadInkInBox(dialog->m_pPreview, CDoublePoint(120, 130), CDoublePoint(280, 140));
        // One input variable: OK at once, Next stays off.
        ASSERT_TRUE(ClickScript(*dialog, L"ONE"));
        oneOk = d.IsEnabled(IDOK);
        oneNext = d.IsEnabled(CParametricDialog::IDC_NEXT);
        // The good one: two input variables, the first under its alias.
        ASSERT_TRUE(ClickScript(*dialog, L"PLATE"));
        nextAtFirst = d.IsEnabled(CParametricDialog::IDC_NEXT);
        backAtFirst = d.IsEnabled(CParametricDialog::IDC_BACK);
        labels.push_back(d.Text(CParametricDialog::IDC_VARIABLE_LABEL));
        d.SetText(CParametricDialog::IDC_VARIABLE_INPUT, L"300");
        d.Click(CParametricDialog::IDC_NEXT);
        labels.push_back(d.Text(CParametricDialog::IDC_VARIABLE_LABEL));
        // The box defines no variable of its own here: the second one (H0)
        // belongs to it, so it is drawn highlighted in the preview.
        previewInk = KvRoadInkInBox(dialog->m_pPreview, CDoublePoint(-5, -5), CDoublePoint(305, 55));
        KvRoadScreenshot(dialog->m_pPreview, "road-parametric-preview.ppm");
        d.SetText(CParametricDialog::IDC_VARIABLE_INPUT, L"80");
        // Enter on the last variable makes OK the default; the next Enter inserts.
        d.Key(VK_RETURN);
        defaultAfterLast = LOWORD(dialog->GetDefID());
        d.Key(VK_RETURN);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), ID_VIEW_INSERT_PARAMETRIC));
    CScriptedUser::Pump();

    EXPECT_EQ(rows, 4);
    // The dialog's place is kept for the next opening.
    EXPECT_GT(app.GetProfileInt(L"PARAMETRIC_DIALOG", L"WIDTH", 0), 0);
    EXPECT_FALSE(fixedOk);
    EXPECT_GT(fixedInk, 0);
    EXPECT_EQ(fixedBlank, 0);
    EXPECT_TRUE(oneOk);
    EXPECT_FALSE(oneNext);
    EXPECT_EQ(title, L"MOUNTING PLATE");
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_NE(user.LastMessageBoxText().Find(CParametricScript::ErrorMessage(13)), -1);
    EXPECT_FALSE(okAfterError);
    EXPECT_TRUE(nextAtFirst);
    EXPECT_FALSE(backAtFirst);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0], L"WIDTH");
    EXPECT_EQ(labels[1], L"B") << "no alias: the letter of its place in the table";
    EXPECT_GT(previewInk, 0);
    EXPECT_EQ(defaultAfterLast, static_cast<UINT>(IDOK));

    // The paste buffer holds the figure at the values typed: a box 300 by 80
    // (four sides) and the text, and the paste command waits for a click.
    const KvViewClipboard& clip = TheViewClipboard();
    ASSERT_EQ(clip.list.GetCount(), 9);
    // Scaled to the page by its scale ratio.
    const double ratio = TheViewState().currentScale10;
    bool wide = false;
    for (POSITION pos = clip.list.GetHeadPosition(); pos != nullptr;)
        if (auto* line = dynamic_cast<CLine*>(static_cast<CEntity*>(clip.list.GetNext(pos))))
            wide = wide || (std::abs(line->m_Point.x - 300.0 * ratio) < 1e-9 && std::abs(line->m_Point.y - 80.0 * ratio) < 1e-9);
    EXPECT_TRUE(wide);
    EXPECT_NE(CPDFuncManager::IsInterruptActive(), 0);

    KvWaitUntilTheViewTakesClicks();
    CScriptedMouse mouse(view);
    const CPoint at = view->ScrolledToClient(view->WorldToDevice(CDoublePoint(1000, 1000)));
    mouse.Move(at);
    mouse.Click(at);
    CScriptedUser::Pump();
    EXPECT_EQ(page->m_pList->GetCount(), before + 9);
    mouse.Click(at, MK_RBUTTON);
    CScriptedUser::Pump();
    KvRoadScreenshot(view, "road-parametric-placed.ppm");

    DeleteEntities(&TheViewClipboard().list);
    app.CloseAllDocuments(TRUE);
    if (app.m_pMainWnd != nullptr)
        app.m_pMainWnd->DestroyWindow();
    app.m_pMainWnd = nullptr;
    app.ExitInstance();
}
