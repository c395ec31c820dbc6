// Initialize by Template through the started program (the command has no
// menu item: a shortcut key or a user-bar button sends it to the view): the
// create-page method dialog lists the template folder, the user picks a
// template and its page shows in the dialog's preview, clears "hold data"
// with the mouse, and the page becomes the template's page; with "hold
// data" kept only the page record is the template's, told to the page bar.

#include "app/MainFrame.h"
#include "app/MainFrameBars.h"
#include "app/tests/RoadSupport.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "document/PageComboBox.h"
#include "document/RectItem.h"
#include "files/tests/DrawingFixture.h"
#include "files/CreatePageMethodDialog.h"
#include "files/tests/DrawingFixture.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/OleObject.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/core/Time.h"
#include "platform/core/files/Path.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "settings/AppSettingValues.h"
#include "view/LentraxView.h"
#include "view/ViewSettingsCommands.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <thread>
#include <vector>

namespace {

// Pixels of a window that are not its most common colour (its background).
int TemplateRoadInk(HWND window)
{
    std::vector<COLORREF> pixels;
    int width = 0, height = 0;
    if (!KvScriptedWindowPixels(window, pixels, width, height) || pixels.empty())
        return -1;
    std::vector<std::pair<COLORREF, int>> counts;
    for (COLORREF c : pixels) {
        auto it = std::find_if(counts.begin(), counts.end(), [c](const auto& p) { return p.first == c; });
        if (it == counts.end())
            counts.emplace_back(c, 1);
        else
            ++it->second;
    }
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    return static_cast<int>(pixels.size()) - most->second;
}

// A template page holding one circle of radius 300 about (1000, 1500).
bool WriteCircleTemplate(const CString& folder, const wchar_t* name)
{
    std::filesystem::create_directories(KvNativePath(folder));
    CObList list;
    auto* circle = new CCircle;
    circle->m_ptCenter = CDoublePoint(1000, 1500);
    circle->m_dRadius = 300;
    list.AddTail(circle);
    CDLL_Rawfile writer(&list);
    CPageInfo info;
    info.m_strScale = L"1/1";
    const bool written = writer.WriteTemplate(folder + L"\\" + name + L".TLW", info) != 0;
    while (!list.IsEmpty())
        delete static_cast<CObject*>(list.RemoveHead());
    return written;
}

class AppRoadTemplatePage : public KvRoadProgramTest {
protected:
    CString templateFolderBefore;
    void TearDown() override
    {
        TheAppSettingValues().pathTemplate = templateFolderBefore;
        KvRoadProgramTest::TearDown();
    }
};

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadTemplatePage);

TEST_P(AppRoadTemplatePage, AChosenTemplateShowsInThePreviewAndBecomesThePage)
{
    KvScratchFolder dir;
    ASSERT_TRUE(StartProgram(KvMakeThreePageRoadDrawing(dir, "template.pdn")));
    templateFolderBefore = TheAppSettingValues().pathTemplate;
    const CString folder = dir.File("templates");
    TheAppSettingValues().pathTemplate = folder;
    ASSERT_TRUE(WriteCircleTemplate(folder, L"ROUND"));
    CLentraxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(KvRoadInkAt(view, CDoublePoint(600, 300)));
    ASSERT_FALSE(KvRoadInkAt(view, CDoublePoint(1300, 1500)));

    CScriptedUser user;
    int previewBefore = -1, previewAfter = -1;
    std::vector<COLORREF> holdBefore, holdAfter;
    int holdWidth = 0, holdHeight = 0;
    user.OnDialog(CCreatePageMethodDialog::IDD, [&](CDialogDriver& d) {
        CWnd* dialog = d.Dialog();
        EXPECT_EQ(d.Items(CCreatePageMethodDialog::IDC_TEMPLATES), std::vector<CString>{L"ROUND"});
        previewBefore = TemplateRoadInk(dialog->GetDlgItem(CCreatePageMethodDialog::IDC_PREVIEW)->GetSafeHwnd());
        // The user picks the template's row.
        d.Select(CCreatePageMethodDialog::IDC_TEMPLATES, L"ROUND");
        CScriptedUser::Pump();
        // The preview frame's place is taken by a page preview of the template.
        previewAfter = TemplateRoadInk(dialog->GetDlgItem(CCreatePageMethodDialog::IDC_PREVIEW)->GetSafeHwnd());
        // "Hold data" cleared with the mouse: the page takes the template's
        // entities too.
        HWND hold = dialog->GetDlgItem(CCreatePageMethodDialog::IDC_HOLD_DATA)->GetSafeHwnd();
        EXPECT_EQ(d.CheckState(CCreatePageMethodDialog::IDC_HOLD_DATA), BST_CHECKED);
        KvScriptedWindowPixels(hold, holdBefore, holdWidth, holdHeight);
        CRect r;
        ::GetClientRect(hold, &r);
        CScriptedMouse holdMouse(CWnd::FromHandle(hold));
        holdMouse.Click(CPoint(6, r.Height() / 2));
        CScriptedUser::Pump();
        EXPECT_EQ(d.CheckState(CCreatePageMethodDialog::IDC_HOLD_DATA), BST_UNCHECKED);
        KvScriptedWindowPixels(hold, holdAfter, holdWidth, holdHeight);
        user.QueueMessageBoxAnswer(IDYES);  // the present page initialised
        d.Click(IDOK);
    });
    view->SendMessage(WM_COMMAND, ID_VIEW_INITIALIZE_BY_TEMPLATE, 0);
    CScriptedUser::Pump();
    ASSERT_EQ(user.DialogsRun(), std::vector<UINT>{static_cast<UINT>(CCreatePageMethodDialog::IDD)});
    EXPECT_EQ(user.PendingMessageBoxAnswers(), 0u);
    // The question, whole, in the interface language.
    EXPECT_EQ(user.LastMessageBoxText(),
              CString(GetParam() == 2 ? L"Does it initialize the present page by the specified template?"
                                      : L"指定したテンプレートで現在のページを初期化しますか?"));

    // The preview showed the template's page once it was chosen, and the
    // box lost its tick on the screen.
    EXPECT_GT(previewAfter, previewBefore);
    EXPECT_FALSE(holdBefore.empty());
    EXPECT_NE(holdBefore, holdAfter);

    // The page is the template's: the circle drawn, the old line gone.
    view = ActiveView();
    ASSERT_NE(view, nullptr);
    view->UpdateWindow();
    CScriptedUser::Pump();
    EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(1300, 1500)));
    EXPECT_FALSE(KvRoadInkAt(view, CDoublePoint(600, 300)));
}

// File > Save As Template writes the page shown into the template folder;
// Initialize by Template on another page then makes that page its copy.
TEST_P(AppRoadTemplatePage, APageSavedAsTemplateInitialisesAnotherPage)
{
    KvScratchFolder dir;
    ASSERT_TRUE(StartProgram(KvMakeThreePageRoadDrawing(dir, "saved.pdn")));
    templateFolderBefore = TheAppSettingValues().pathTemplate;
    const CString folder = dir.File("templates");
    std::filesystem::create_directories(KvNativePath(folder));
    TheAppSettingValues().pathTemplate = folder;
    CLentraxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    KvWaitUntilTheViewTakesClicks();

    // The page carries an embedded picture: the template takes it along,
    // and the page keeps its entities as they were.
    CDataContainer* shown = view->GetRenderPage();
    ASSERT_NE(shown, nullptr);
    auto* picture = new CRectItem(view->GetDocument());
    const BYTE pictureBytes[] = {7, 7, 7};
    picture->SetItemData(pictureBytes, sizeof(pictureBytes));
    shown->m_OleItems.AddTail(picture);
    const INT_PTR entitiesBefore = shown->m_pList->GetCount();

    CScriptedUser user;
    user.QueueFileDialogAnswer(folder + L"\\MINE.TLW");
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), 33015));
    CScriptedUser::Pump();
    ASSERT_TRUE(std::filesystem::exists(KvNativePath(folder + L"\\MINE.TLW")));
    EXPECT_EQ(shown->m_pList->GetCount(), entitiesBefore);
    {
        CObList entities;
        CDLL_Rawfile raw(&entities);
        CPageInfo info;
        UINT count = 0;
        ASSERT_EQ(raw.ReadTemplate(folder + L"\\MINE.TLW", info, count), 1);
        int objects = 0;
        for (POSITION pos = entities.GetHeadPosition(); pos;) {
            auto* e = static_cast<CEntity*>(entities.GetNext(pos));
            if (auto* object = dynamic_cast<COleObject*>(e); object != nullptr && object->m_nSize > 0)
                ++objects;
            delete e;
        }
        EXPECT_EQ(objects, 1) << "the page's picture is in the template";
    }

    // Page 2 shows its own marker at height 600.
    Frame()->SendMessage(WM_COMMAND, 33103, 0);  // the page bar's Next Page
    CScriptedUser::Pump();
    view = ActiveView();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->m_nPage, 2);
    ASSERT_TRUE(KvRoadInkAt(view, CDoublePoint(600, 600)));
    ASSERT_FALSE(KvRoadInkAt(view, CDoublePoint(600, 300)));

    user.OnDialog(CCreatePageMethodDialog::IDD, [&](CDialogDriver& d) {
        EXPECT_EQ(d.Items(CCreatePageMethodDialog::IDC_TEMPLATES), std::vector<CString>{L"MINE"});
        d.Select(CCreatePageMethodDialog::IDC_TEMPLATES, L"MINE");
        CScriptedUser::Pump();
        d.Check(CCreatePageMethodDialog::IDC_HOLD_DATA, BST_UNCHECKED);
        user.QueueMessageBoxAnswer(IDYES);
        d.Click(IDOK);
    });
    view->SendMessage(WM_COMMAND, ID_VIEW_INITIALIZE_BY_TEMPLATE, 0);
    CScriptedUser::Pump();
    view = ActiveView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->m_nPage, 2);
    EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(600, 300)));
    EXPECT_FALSE(KvRoadInkAt(view, CDoublePoint(600, 600)));

    // "Hold data" kept: only the page record comes from the template. It is
    // stamped now, and the page bar names the page as the record does.
    {
        CObList none;
        CDLL_Rawfile writer(&none);
        CPageInfo info;
        info.m_strScale = L"1/1";
        info.m_strPageName = L"FORM";
        ASSERT_TRUE(writer.WriteTemplate(folder + L"\\NAMED.TLW", info));
    }
    const std::int64_t before = CTime::GetCurrentTime().GetTime();
    user.OnDialog(CCreatePageMethodDialog::IDD, [&](CDialogDriver& d) {
        d.Select(CCreatePageMethodDialog::IDC_TEMPLATES, L"NAMED");
        CScriptedUser::Pump();
        EXPECT_EQ(d.CheckState(CCreatePageMethodDialog::IDC_HOLD_DATA), BST_CHECKED);
        user.QueueMessageBoxAnswer(IDYES);
        d.Click(IDOK);
    });
    view->SendMessage(WM_COMMAND, ID_VIEW_INITIALIZE_BY_TEMPLATE, 0);
    CScriptedUser::Pump();
    view = ActiveView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(600, 300)));
    CComboBox& combo = Frame()->Bars()->m_controls.m_wndPageCombo;
    ASSERT_GE(combo.GetCount(), 2);
    CString named;
    combo.GetLBText(1, named);
    EXPECT_EQ(named, L"2.FORM");
    const CPageInfo stored = KvReadFilePage(view->GetDocument()->GetPathName(), 2, [](CEntity*) {});
    EXPECT_EQ(stored.m_strPageName, L"FORM");
    EXPECT_GE(stored.m_tmUpdate, before);
}

// In a drawing that carries its formats, File > Save As Template writes a
// one-page TPX drawing under the drawing's own header (its name kept, one
// page) holding the page shown.
TEST_P(AppRoadTemplatePage, ATemplateOfACarriedFormatDrawingKeepsTheDrawingsHeader)
{
    KvScratchFolder dir;
    const CString drawing = dir.File("carried.PDW");
    auto* circle = new CCircle;
    circle->m_ptCenter = CDoublePoint(1000, 1500);
    circle->m_dRadius = 300;
    KvWriteTestDrawing(drawing, {{KvPageRecord(L"one", 0), {circle}}, {KvPageRecord(L"two", 0), {}}}, true);
    ASSERT_TRUE(StartProgram(drawing));
    templateFolderBefore = TheAppSettingValues().pathTemplate;
    const CString folder = dir.File("templates");
    std::filesystem::create_directories(KvNativePath(folder));
    TheAppSettingValues().pathTemplate = folder;
    CLentraxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    CLentraxDoc* doc = view->GetDocument();
    ASSERT_TRUE(doc->m_nVersion == 9 || doc->m_nVersion == 10) << doc->m_nVersion;
    // The name the drawing's property gave it.
    ZbnSetText(doc->m_ZbnHeader.drawingName, L"Pump house");
    KvWaitUntilTheViewTakesClicks();

    CScriptedUser user;
    const CString made = folder + L"\\PLAN.TPX";
    user.QueueFileDialogAnswer(made);
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), 33015));
    CScriptedUser::Pump();
    CDLL_Rawfile reader;
    ASSERT_NE(reader.ZumenHeaderRead(made), 0);
    EXPECT_EQ(ZbnText(reader.m_ZbnHeader.drawingName), CString(L"Pump house"));
    EXPECT_EQ(reader.m_ZbnHeader.pageCount, 1);
    CObList entities;
    CDLL_Rawfile raw(&entities);
    CPageInfo info;
    UINT count = 0;
    ASSERT_EQ(raw.ReadTemplate(made, info, count), 1);
    EXPECT_EQ(info.m_strPageName, CString(L"one"));
    int circles = 0;
    for (POSITION pos = entities.GetHeadPosition(); pos;) {
        auto* e = static_cast<CEntity*>(entities.GetNext(pos));
        circles += dynamic_cast<CCircle*>(e) != nullptr ? 1 : 0;
        delete e;
    }
    EXPECT_EQ(circles, 1);
}
