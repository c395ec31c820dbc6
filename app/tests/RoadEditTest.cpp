// The road's editing steps as the user's hands give them: a moved line is
// undone and redone with Ctrl+Z and Ctrl+Y pressed on the focused window,
// with the Edit menu of the menu bar and with the view's context menu;
// Ctrl+S saves the page; a text changed in its property dialog replaces the
// old one; an entity deleted with the Delete key or Edit > Delete leaves
// the page and the picture until Undo brings it back; a corner join closed
// with ESC stays as previewed; and a colour chosen in the attribute bar goes
// to every picked line.
#include "app/MainFrame.h"
#include "app/MainFrameBars.h"
#include "app/StyleBar.h"
#include "app/tests/RoadSupport.h"
#include "commands/PDFuncManager.h"
#include "controls/ComboBoxAc.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "document/PageBounds.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/Text.h"
#include "platform/afx/AfxRes.h"
#include "platform/core/files/File.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/ClientDC.h"
#include "platform/win/Menu.h"
#include "platform/win/MouseInput.h"
#include "platform/win/UserInput.h"
#include "platform/win/WinApi.h"
#include "render/EntitySearch.h"
#include "tools/TextInputDialog.h"
#include "view/LentraxView.h"
#include "view/ViewClipboard.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

class AppRoadEdit : public KvRoadTest {};

// Where the road's text stands on page 1, and how tall it is.
const CDoublePoint kEditRoadTextAt(600, 1500);
constexpr double kEditRoadTextHeight = 60;
const wchar_t* const kEditRoadText = L"ROAD";
// Where the marker's end (900, 300) is moved: midway between the page
// grid's lines at 900 and 1050, so that no grid snap reaches it whatever
// the window's scale.
constexpr double kEditRoadMovedEndX = 975;

// The three-page road drawing with a text in the empty middle of page 1.
CString KvMakeEditRoadDrawing(const KvScratchFolder& folder, const char* name)
{
    const CString path = KvMakeThreePageRoadDrawing(folder, name);
    ZbnHeaderED header;
    CDLL_Rawfile::ZbnHeaderInitV70(&header);
    ZbnSetText(header.tag, L"#V70");
    CFile file;
    EXPECT_TRUE(file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
    CObList list;
    CDLL_Rawfile reader(&list);
    UINT count = 0;
    CPageInfo record;
    EXPECT_EQ(reader.OpenedZbnDataRead(file, &header, 1, count, &record), 1);
    auto* text = new CText;
    text->SetText(kEditRoadText);
    text->SetPoint(kEditRoadTextAt);
    text->m_dHeight = kEditRoadTextHeight;
    text->m_nPosiH = 0;
    text->m_nPosiV = 1;
    list.AddTail(text);
    CDLL_Rawfile writer(&list);
    UINT none = 0;
    EXPECT_EQ(writer.OpenedZbnDataRead(file, &header, 0, none, nullptr), 1);
    EXPECT_EQ(writer.OpenedZbnDataWrite(file, &header, 1, &record, 1), 1) << writer.GetLastErrorString().GetString();
    while (!list.IsEmpty())
        delete list.RemoveHead();
    file.Close();
    return path;
}

CText* KvEditRoadTextReading(CDataContainer* page, const wchar_t* reading)
{
    if (page == nullptr || page->m_pList == nullptr)
        return nullptr;
    for (POSITION pos = page->m_pList->GetHeadPosition(); pos != nullptr;) {
        auto* text = dynamic_cast<CText*>(static_cast<CEntity*>(page->m_pList->GetNext(pos)));
        if (text != nullptr && CString(text->m_Text) == reading)
            return text;
    }
    return nullptr;
}

CText* KvEditRoadText(CDataContainer* page)
{
    if (page == nullptr || page->m_pList == nullptr)
        return nullptr;
    for (POSITION pos = page->m_pList->GetHeadPosition(); pos != nullptr;) {
        auto* text = dynamic_cast<CText*>(static_cast<CEntity*>(page->m_pList->GetNext(pos)));
        if (text != nullptr && CString(text->m_Text) == kEditRoadText)
            return text;
    }
    return nullptr;
}

// Pixels other than the background within the world box, as the view's
// transform of the moment places it.
int KvEditRoadInkIn(CLentraxView* view, CDoublePoint a, CDoublePoint b)
{
    view->Invalidate();
    view->UpdateWindow();
    CClientDC dc(view);
    const COLORREF background = KvAppShell().GetBackgroundColor();
    const CPoint p = view->ScrolledToClient(view->WorldToDevice(a));
    const CPoint q = view->ScrolledToClient(view->WorldToDevice(b));
    int ink = 0;
    for (int y = std::min(p.y, q.y); y <= std::max(p.y, q.y); ++y)
        for (int x = std::min(p.x, q.x); x <= std::max(p.x, q.x); ++x)
            if (dc.GetPixel(x, y) != background)
                ++ink;
    return ink;
}

// The ink of the text's box (a little wider than the four letters).
int KvEditRoadTextInk(CLentraxView* view)
{
    const CDoublePoint half(2.5 * kEditRoadTextHeight, 0.6 * kEditRoadTextHeight);
    return KvEditRoadInkIn(view, CDoublePoint(kEditRoadTextAt.x - half.x, kEditRoadTextAt.y - half.y),
                           CDoublePoint(kEditRoadTextAt.x + half.x, kEditRoadTextAt.y + half.y));
}

// Pixels of the rubber band's exclusive-or colour over the paper outside
// the client box around a and b: what a band left where the user's pointer
// never was.
int KvEditRoadBandPixelsAway(CLentraxView* view, CDoublePoint a, CDoublePoint b)
{
    CRect client;
    view->GetClientRect(&client);
    CRect keep(view->ScrolledToClient(view->WorldToDevice(a)), view->ScrolledToClient(view->WorldToDevice(b)));
    keep.NormalizeRect();
    keep.InflateRect(12, 12);
    CClientDC dc(view);
    const COLORREF band = RGB(255, 127, 255);
    const COLORREF paper = KvAppShell().GetBackgroundColor();
    const COLORREF overPaper = RGB(GetRValue(paper) ^ GetRValue(band), GetGValue(paper) ^ GetGValue(band),
                                   GetBValue(paper) ^ GetBValue(band));
    int count = 0;
    for (int y = 0; y < client.Height(); ++y)
        for (int x = 0; x < client.Width(); ++x)
            if (!keep.PtInRect(CPoint(x, y)) && dc.GetPixel(x, y) == overPaper)
                ++count;
    return count;
}

// What a click at p picks on the page as it is now: the nearest search the
// select command makes. The page keeps its entities' rectangles between
// searches, so each edit step must be seen by the next pick.
CEntity* KvEditRoadPickAt(CDataContainer* page, CDoublePoint p)
{
    CEntitySearch search(page);
    CDoubleRect box(p.x - 3, p.y - 3, p.x + 3, p.y + 3);
    return search.FindNearest(box, 0x700f7fffu, 0, 0, 0, 0);
}

// A key pressed on the window that has the keyboard focus, Ctrl held when asked.
void KvEditRoadPress(UINT key, bool control = false)
{
    const HWND focus = ::GetFocus();
    ASSERT_NE(focus, nullptr);
    if (control)
        KvUserSetKeyDown(VK_CONTROL, TRUE);
    KvUserKey(focus, key);
    if (control)
        KvUserSetKeyDown(VK_CONTROL, FALSE);
    CScriptedUser::Pump();
}

// The program started on the drawing, its view active.
struct KvEditRoadRun {
    CLentraxApp app;
    CMainFrame* frame = nullptr;
    CLentraxView* view = nullptr;
    CDataContainer* page = nullptr;

    bool Start(const CString& path)
    {
        app.m_lpCmdLine = wcsdup(CString(L"\"") + path + L"\"");
        if (!app.InitInstance())
            return false;
        frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
        view = dynamic_cast<CLentraxView*>(app.GetActiveView());
        page = view != nullptr ? view->GetDocument()->GetPageData(1) : nullptr;
        // A click right after the page became active belongs to the activation.
        KvWaitUntilTheViewTakesClicks();
        return frame != nullptr && view != nullptr && page != nullptr;
    }
    CPoint Client(CDoublePoint p) const { return view->ScrolledToClient(view->WorldToDevice(p)); }
    // A segment put on the page behind the program's back, then drawn.
    CLine* AddLine(CDoublePoint a, CDoublePoint b)
    {
        auto* start = new CMovePen;
        start->m_Point = a;
        auto* line = new CLine;
        line->m_Point = b;
        line->m_pStart = start;
        page->m_pList->AddTail(start);
        page->m_pList->AddTail(line);
        view->Invalidate();
        CScriptedUser::Pump();
        return line;
    }
    // Two clicks of the select command: the second adds to the first.
    void PickTwo(CDoublePoint a, CDoublePoint b)
    {
        CScriptedMouse mouse(view);
        mouse.Click(Client(a));
        CScriptedUser::Pump();
        KvWaitUntilTheViewTakesClicks();
        mouse.Click(Client(b));
        CScriptedUser::Pump();
    }
    // The line that ends where the marker's end was moved to.
    CLine* MovedLine(double tolerance) const
    {
        for (POSITION pos = page->m_pList->GetHeadPosition(); pos != nullptr;) {
            auto* line = dynamic_cast<CLine*>(static_cast<CEntity*>(page->m_pList->GetNext(pos)));
            if (line != nullptr && std::fabs(line->m_Point.x - kEditRoadMovedEndX) < tolerance &&
                std::fabs(line->m_Point.y - 300.0) < tolerance)
                return line;
        }
        return nullptr;
    }
};

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadEdit);

// The marker line is picked and moved 7.5 mm at its end grip; the keys, the
// Edit menu and the view's context menu undo and redo the move; Ctrl+S
// writes the page.
TEST_P(AppRoadEdit, KeysAndTheEditMenuUndoAndRedoAMovedLineAndCtrlSSavesIt)
{
    KvScratchFolder dir;
    const CString path = KvMakeEditRoadDrawing(dir, "edit.pdn");
    KvRecordingFrameLink link;
    link.reallyOpen = true;
    KvEditRoadRun run;
    ASSERT_TRUE(run.Start(path));
    CLentraxView* view = run.view;
    ASSERT_NE(KvRoadMarker(run.page), nullptr);
    EXPECT_GT(KvEditRoadTextInk(view), 0);
    KvRoadScreenshot(view, "road-edit-1-text.ppm");
    const unsigned long long staleBefore = CPageBounds::StaleCount();
    EXPECT_EQ(KvEditRoadPickAt(run.page, CDoublePoint(950, 300)), nullptr);

    CScriptedMouse mouse(view);
    mouse.Click(run.Client(CDoublePoint(600, 300)));
    CScriptedUser::Pump();
    // The keys reach the window that has the focus: the view the user clicked.
    EXPECT_EQ(::GetFocus(), view->GetSafeHwnd());
    mouse.Click(run.Client(CDoublePoint(900, 300)));
    CScriptedUser::Pump();
    mouse.Click(run.Client(CDoublePoint(kEditRoadMovedEndX, 300)));
    CScriptedUser::Pump();
    const double perPixel = 1000.0 / std::abs(view->WorldToDevice(CDoublePoint(1000, 300)).x -
                                              view->WorldToDevice(CDoublePoint(0, 300)).x);
    const double tolerance = 2 * perPixel;
    ASSERT_NE(run.MovedLine(tolerance), nullptr);
    // The end lands on the pixel nearest the click, a few units off the row.
    const CDoublePoint onMoved(950, run.MovedLine(tolerance)->m_Point.y);
    EXPECT_EQ(KvEditRoadPickAt(run.page, onMoved), run.MovedLine(tolerance));
    EXPECT_TRUE(run.page->IsModified());
    // The move goes on from the new place: its preview follows the pointer,
    // which rests where the user clicked; no band runs off elsewhere.
    EXPECT_EQ(KvEditRoadBandPixelsAway(view, CDoublePoint(300, 300), CDoublePoint(kEditRoadMovedEndX, 300)), 0);
    KvRoadScreenshot(view, "road-edit-2-moved.ppm");

    // While the moved line stays selected, Undo is grey: Ctrl+Z does nothing
    // and the menu item cannot be chosen. Escape lets the selection go.
    ASSERT_NE(CPDFuncManager::HasSelection(), 0);
    KvEditRoadPress('Z', true);
    EXPECT_NE(run.MovedLine(tolerance), nullptr);
    EXPECT_FALSE(KvScriptedMenuChoose(run.frame->GetSafeHwnd(), ID_EDIT_UNDO));
    EXPECT_NE(run.MovedLine(tolerance), nullptr);
    KvEditRoadPress(VK_ESCAPE);
    EXPECT_EQ(CPDFuncManager::HasSelection(), 0);

    struct Step {
        const char* how;
        bool undo;
        std::function<void()> act;
    };
    const HWND frameWindow = run.frame->GetSafeHwnd();
    // A right click where nothing lies opens the view's own menu; a click
    // right after a menu closed belongs to that menu, so the user waits.
    CScriptedUser user;
    auto contextMenu = [&](UINT command) {
        KvWaitUntilTheViewTakesClicks();
        const int shown = view->m_nContextMenus;
        user.QueuePopupMenuChoice(command);
        mouse.Click(run.Client(CDoublePoint(1500, 2200)), MK_RBUTTON);
        CScriptedUser::Pump();
        EXPECT_EQ(view->m_nContextMenus, shown + 1);
    };
    const Step steps[] = {
        {"Ctrl+Z", true, [] { KvEditRoadPress('Z', true); }},
        {"Ctrl+Y", false, [] { KvEditRoadPress('Y', true); }},
        {"Edit > Undo", true,
         [&] {
             EXPECT_TRUE(KvScriptedMenuChoose(frameWindow, ID_EDIT_UNDO));
             CScriptedUser::Pump();
         }},
        {"Edit > Redo", false,
         [&] {
             EXPECT_TRUE(KvScriptedMenuChoose(frameWindow, ID_EDIT_REDO));
             CScriptedUser::Pump();
         }},
        {"the view's context menu, Undo", true, [&] { contextMenu(ID_EDIT_UNDO); }},
        {"the view's context menu, Redo", false, [&] { contextMenu(ID_EDIT_REDO); }},
    };
    // The view's menu speaks the interface language.
    CMenu viewMenu;
    ASSERT_TRUE(viewMenu.LoadMenu(627));
    CString undoText;
    viewMenu.GetSubMenu(0)->GetMenuString(ID_EDIT_UNDO, undoText, MF_BYCOMMAND);
    EXPECT_EQ(undoText, CString(GetParam() == 2 ? L"&Undo\tCtrl+Z" : L"元に戻す(&U)\tCtrl+Z"));
    for (const Step& step : steps) {
        SCOPED_TRACE(step.how);
        step.act();
        if (step.undo) {
            EXPECT_NE(KvRoadMarker(run.page), nullptr);
            EXPECT_EQ(run.MovedLine(tolerance), nullptr);
            EXPECT_EQ(KvEditRoadPickAt(run.page, CDoublePoint(950, 300)), nullptr);
            EXPECT_EQ(KvEditRoadPickAt(run.page, onMoved), nullptr);
            EXPECT_EQ(KvEditRoadPickAt(run.page, CDoublePoint(850, 300)), KvRoadMarker(run.page));
            EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(900, 300)));
            EXPECT_FALSE(KvRoadInkAt(view, CDoublePoint(950, 300)));
        } else {
            EXPECT_EQ(KvRoadMarker(run.page), nullptr);
            EXPECT_NE(run.MovedLine(tolerance), nullptr);
            EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(950, 300)));
            EXPECT_EQ(KvEditRoadPickAt(run.page, onMoved), run.MovedLine(tolerance));
        }
    }
    EXPECT_EQ(CPageBounds::StaleCount(), staleBefore);
    KvRoadScreenshot(view, "road-edit-3-redone.ppm");

    // Ctrl+S writes the page: the file holds the moved end.
    CLine* moved = run.MovedLine(tolerance);
    ASSERT_NE(moved, nullptr);
    const CDoublePoint movedEnd = moved->m_Point;
    KvEditRoadPress('S', true);
    EXPECT_FALSE(run.page->IsModified());
    const std::vector<CDoublePoint> ends = KvRoadSegmentEndsInFile(path, 1);
    ASSERT_EQ(ends.size(), 5u);
    EXPECT_NEAR(ends[4].x, movedEnd.x, 1e-6);
    EXPECT_NEAR(ends[4].y, movedEnd.y, 1e-6);
    Shutdown(run.app);
}

// Step 4: a picked entity goes with the Delete key or Edit > Delete; it
// leaves the page and the picture, and Undo puts it back where it was.
TEST_P(AppRoadEdit, ADeletedEntityLeavesPageAndPictureAndUndoBringsItBack)
{
    KvScratchFolder dir;
    const CString path = KvMakeEditRoadDrawing(dir, "delete.pdn");
    KvRecordingFrameLink link;
    link.reallyOpen = true;
    KvEditRoadRun run;
    ASSERT_TRUE(run.Start(path));
    CLentraxView* view = run.view;
    CDataContainer* page = run.page;
    const HWND frameWindow = run.frame->GetSafeHwnd();

    struct Case {
        const char* what;
        CDoublePoint pick;
        std::function<bool()> present;
        std::function<bool()> painted;
        std::function<void()> remove;
        std::function<void()> undo;
        const char* screenshot;
    };
    const Case cases[] = {
        {"the text, Delete key and Ctrl+Z", kEditRoadTextAt, [&] { return KvEditRoadText(page) != nullptr; },
         [&] { return KvEditRoadTextInk(view) > 0; }, [] { KvEditRoadPress(VK_DELETE); },
         [] { KvEditRoadPress('Z', true); }, "road-edit-4-text-deleted.ppm"},
        {"the marker, Edit > Delete and Edit > Undo", CDoublePoint(600, 300),
         [&] { return KvRoadMarker(page) != nullptr; },
         [&] { return KvRoadInkAt(view, CDoublePoint(600, 300)) && KvRoadInkAt(view, CDoublePoint(800, 300)); },
         [&] {
             EXPECT_TRUE(KvScriptedMenuChoose(frameWindow, ID_VIEW_EDIT_DELETE));
             CScriptedUser::Pump();
         },
         [&] {
             EXPECT_TRUE(KvScriptedMenuChoose(frameWindow, ID_EDIT_UNDO));
             CScriptedUser::Pump();
         },
         "road-edit-5-line-deleted.ppm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.present());
        EXPECT_TRUE(c.painted());
        const INT_PTR before = page->m_pList->GetCount();
        CScriptedMouse mouse(view);
        mouse.Click(run.Client(c.pick));
        CScriptedUser::Pump();
        ASSERT_NE(CPDFuncManager::HasSelection(), 0);
        c.remove();
        EXPECT_FALSE(c.present());
        EXPECT_FALSE(c.painted());
        EXPECT_LT(page->m_pList->GetCount(), before);
        EXPECT_TRUE(page->IsModified());
        EXPECT_EQ(CPDFuncManager::HasSelection(), 0);
        KvRoadScreenshot(view, c.screenshot);
        c.undo();
        EXPECT_TRUE(c.present());
        EXPECT_TRUE(c.painted());
        EXPECT_EQ(page->m_pList->GetCount(), before);
    }
    // The border and the other entity stayed all along.
    EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(1050, 100)));
    Shutdown(run.app);
}

// Step 4: Space on the one picked text opens its property dialog; the text
// typed there takes the old one's place on the page and in the picture, and
// Undo brings the old one back.
TEST_P(AppRoadEdit, ATextChangedInItsPropertyDialogShowsOnThePageAndInThePicture)
{
    KvScratchFolder dir;
    const CString path = KvMakeEditRoadDrawing(dir, "property.pdn");
    KvRecordingFrameLink link;
    link.reallyOpen = true;
    KvEditRoadRun run;
    ASSERT_TRUE(run.Start(path));
    CLentraxView* view = run.view;
    CDataContainer* page = run.page;
    const CString changed = GetParam() == 2 ? L"ROAD EDITED" : L"ROAD 編集済み";
    // Right of the old text, within the longer new one.
    auto inkRightOfOld = [&] {
        return KvEditRoadInkIn(view, CDoublePoint(kEditRoadTextAt.x + 170, kEditRoadTextAt.y - 25),
                               CDoublePoint(kEditRoadTextAt.x + 260, kEditRoadTextAt.y + 25));
    };
    ASSERT_EQ(inkRightOfOld(), 0);
    const unsigned long long staleBefore = CPageBounds::StaleCount();
    const CDoublePoint rightOfOld(kEditRoadTextAt.x + 215, kEditRoadTextAt.y);
    EXPECT_EQ(KvEditRoadPickAt(page, rightOfOld), nullptr);

    CScriptedUser user;
    CString shown;
    CString caption;
    user.OnDialog(CTextInputDialog::IDD, [&](CDialogDriver& d) {
        // The text is typed in the frame's character-input box, lent to the dialog.
        CComboBoxAc* box = CComboBoxAc::GetStatusMainCombo();
        ASSERT_NE(box, nullptr);
        const int id = ::GetDlgCtrlID(box->GetSafeHwnd());
        shown = d.Text(id);
        caption = KvGetWindowText(d.Dialog()->GetSafeHwnd());
        d.SetText(id, changed);
        d.Click(IDOK);
    });
    CScriptedMouse mouse(view);
    mouse.Click(run.Client(kEditRoadTextAt));
    CScriptedUser::Pump();
    ASSERT_NE(CPDFuncManager::HasSelection(), 0);
    KvEditRoadPress(VK_SPACE);
    EXPECT_EQ(user.DialogsRun(), std::vector<UINT>{CTextInputDialog::IDD});
    EXPECT_TRUE(user.MessageBoxes().empty()) << user.LastMessageBoxText().GetString();
    EXPECT_EQ(shown, CString(kEditRoadText));
    CString expectedCaption;
    expectedCaption.LoadString(25366);
    EXPECT_EQ(caption, expectedCaption);
    CText* now = KvEditRoadTextReading(page, changed);
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(KvEditRoadText(page), nullptr);
    // The changed text stands where the old one stood, with its size.
    EXPECT_NEAR(now->m_ptOrigin.x, kEditRoadTextAt.x, 1e-6);
    EXPECT_NEAR(now->m_ptOrigin.y, kEditRoadTextAt.y, 1e-6);
    EXPECT_NEAR(now->m_dHeight, kEditRoadTextHeight, 1e-6);
    EXPECT_TRUE(page->IsModified());
    EXPECT_GT(inkRightOfOld(), 0);
    EXPECT_EQ(KvEditRoadPickAt(page, rightOfOld), now);
    // After the dialog the frame's box is back in its place, hidden.
    EXPECT_FALSE(CComboBoxAc::GetStatusMainCombo()->IsWindowVisible());
    EXPECT_NE(CComboBoxAc::GetStatusMainCombo()->GetParent(), static_cast<CWnd*>(nullptr));
    KvRoadScreenshot(view, "road-edit-6-text-changed.ppm");

    // Escape lets the changed text go from the selection; Ctrl+Z undoes the change.
    KvEditRoadPress(VK_ESCAPE);
    KvEditRoadPress('Z', true);
    EXPECT_NE(KvEditRoadText(page), nullptr);
    EXPECT_EQ(KvEditRoadTextReading(page, changed), nullptr);
    EXPECT_EQ(inkRightOfOld(), 0);
    EXPECT_GT(KvEditRoadTextInk(view), 0);
    EXPECT_EQ(KvEditRoadPickAt(page, rightOfOld), nullptr);
    EXPECT_EQ(KvEditRoadPickAt(page, kEditRoadTextAt), KvEditRoadText(page));
    EXPECT_EQ(CPageBounds::StaleCount(), staleBefore);
    Shutdown(run.app);
}

// Corner Cut from the select command's menu on two crossing lines: ESC in
// the pattern dialog keeps the pattern previewed last (the first), and one
// Ctrl+Z brings both lines back.
TEST_P(AppRoadEdit, CornerCutClosedWithEscKeepsThePreviewedJoinAndUndoTakesItBack)
{
    KvScratchFolder dir;
    const CString path = KvMakeEditRoadDrawing(dir, "corner.pdn");
    KvRecordingFrameLink link;
    link.reallyOpen = true;
    KvEditRoadRun run;
    ASSERT_TRUE(run.Start(path));
    CLine* across = run.AddLine(CDoublePoint(1200, 1000), CDoublePoint(1800, 1000));
    CLine* down = run.AddLine(CDoublePoint(1500, 700), CDoublePoint(1500, 1300));
    // Lines ending at the given point, as the page holds them now.
    auto endingAt = [&](CDoublePoint p) {
        int n = 0;
        for (POSITION pos = run.page->m_pList->GetHeadPosition(); pos != nullptr;) {
            auto* l = dynamic_cast<CLine*>(static_cast<CEntity*>(run.page->m_pList->GetNext(pos)));
            n += l != nullptr && std::fabs(l->m_Point.x - p.x) < 1e-6 && std::fabs(l->m_Point.y - p.y) < 1e-6;
        }
        return n;
    };

    run.PickTwo(CDoublePoint(1300, 1000), CDoublePoint(1500, 800));
    ASSERT_NE(CPDFuncManager::GetSelectionList(), nullptr);
    ASSERT_EQ(CPDFuncManager::GetSelectionList()->GetCount(), 2);
    CScriptedUser user;
    int patterns = -1;
    user.OnDialog(353, [&](CDialogDriver& d) {
        patterns = static_cast<int>(d.Items(1342).size());
        d.Click(IDCANCEL);
    });
    KvWaitUntilTheViewTakesClicks();
    user.QueuePopupMenuChoice(33188);
    CScriptedMouse(run.view).Click(run.Client(CDoublePoint(1800, 1000)), MK_RBUTTON);
    CScriptedUser::Pump();
    EXPECT_EQ(user.DialogsRun(), std::vector<UINT>{353u});
    EXPECT_EQ(patterns, 4) << "the lines cross inside both";
    EXPECT_EQ(run.page->m_pList->Find(across), nullptr);
    EXPECT_EQ(run.page->m_pList->Find(down), nullptr);
    EXPECT_EQ(endingAt(CDoublePoint(1800, 1000)), 0) << "pattern 1 keeps the start sides";
    EXPECT_EQ(endingAt(CDoublePoint(1500, 1300)), 0);
    ASSERT_NE(CPDFuncManager::GetSelectionList(), nullptr);
    EXPECT_EQ(CPDFuncManager::GetSelectionList()->GetCount(), 3) << "two lines and the cut";

    KvEditRoadPress(VK_ESCAPE);
    KvEditRoadPress('Z', true);
    EXPECT_EQ(endingAt(CDoublePoint(1800, 1000)), 1);
    EXPECT_EQ(endingAt(CDoublePoint(1500, 1300)), 1);
    Shutdown(run.app);
}

// The attribute bar and a selection: two lines of different colours picked
// with the mouse leave the colour box empty; a colour chosen in the box
// then goes to both lines, which keep their line styles, as one undo step.
TEST_P(AppRoadEdit, AColourChosenInTheBarGoesToEveryPickedLine)
{
    KvScratchFolder dir;
    const CString path = KvMakeEditRoadDrawing(dir, "colours.pdn");
    KvRecordingFrameLink link;
    link.reallyOpen = true;
    KvEditRoadRun run;
    ASSERT_TRUE(run.Start(path));
    for (auto [y, colour] : {std::pair{1000.0, RGB(255, 0, 0)}, std::pair{800.0, RGB(0, 0, 255)}}) {
        CLine* line = run.AddLine(CDoublePoint(1200, y), CDoublePoint(1800, y));
        line->m_Color = colour;
        line->m_bColorByLayer = FALSE;
        line->m_nLst = 2;
    }
    run.PickTwo(CDoublePoint(1500, 1000), CDoublePoint(1500, 800));
    ASSERT_NE(CPDFuncManager::GetSelectionList(), nullptr);
    ASSERT_EQ(CPDFuncManager::GetSelectionList()->GetCount(), 2);
    CColorComboBox& box = run.frame->Bars()->m_controls.m_wndColorCombo;
    EXPECT_EQ(box.GetCurSel(), -1) << "two colours: the box shows none";

    // The user picks the fourth colour of the list.
    ASSERT_GT(box.GetCount(), 4);
    const COLORREF chosen = static_cast<COLORREF>(box.GetItemData(3));
    box.SetCurSel(3);
    box.GetParent()->SendMessage(WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(box.GetSafeHwnd()), CBN_SELCHANGE),
                                 reinterpret_cast<LPARAM>(box.GetSafeHwnd()));
    CScriptedUser::Pump();
    std::vector<CLine*> lines;
    for (POSITION pos = run.page->m_pList->GetHeadPosition(); pos != nullptr;) {
        auto* l = dynamic_cast<CLine*>(static_cast<CEntity*>(run.page->m_pList->GetNext(pos)));
        if (l != nullptr && l->m_Point.x == 1800)
            lines.push_back(l);
    }
    ASSERT_EQ(lines.size(), 2u);
    for (CLine* l : lines) {
        EXPECT_EQ(l->m_Color, chosen);
        EXPECT_EQ(l->m_nLst, 2);
        EXPECT_NE(l->m_nSelect, 0) << "the changed lines stay picked";
    }
    KvEditRoadPress(VK_ESCAPE);
    KvEditRoadPress('Z', true);
    int red = 0, blue = 0;
    for (POSITION pos = run.page->m_pList->GetHeadPosition(); pos != nullptr;) {
        auto* l = dynamic_cast<CLine*>(static_cast<CEntity*>(run.page->m_pList->GetNext(pos)));
        red += l != nullptr && l->m_Color == RGB(255, 0, 0);
        blue += l != nullptr && l->m_Color == RGB(0, 0, 255);
    }
    EXPECT_EQ(red, 1);
    EXPECT_EQ(blue, 1);
    Shutdown(run.app);
}

namespace {

// Opens a combo of the style bar with the mouse, as the person does, and
// clicks item index of its list: the list's choice, not a selection set in
// code. FALSE when the list did not open or the item was not there.
bool KvEditRoadChooseFromBarCombo(CComboBox& combo, int index)
{
    CRect field;
    combo.GetClientRect(&field);
    CScriptedMouse mouse(&combo);
    mouse.Click(CPoint(field.right - 6, field.Height() / 2));
    // The list opens as the display gets to it. A release on it counts as
    // the choice once the pointer has moved off the spot the opening press
    // was at (the toolkit otherwise takes it for the opening click's own, for
    // a double-click's time), and the scripted click moves onto the item
    // first: no pause is needed, only the item shown away from that spot.
    RECT item{};
    for (int i = 0; i < 100 && !KvComboDropItemRect(combo.GetSafeHwnd(), index, &item); ++i) {
        CScriptedUser::Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    CPoint pressed(field.right - 6, field.Height() / 2);
    combo.ClientToScreen(&pressed);
    const CPoint centre((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    if (std::abs(centre.x - pressed.x) + std::abs(centre.y - pressed.y) <= 9)
        return false;
    if (!KvUserClickComboDropItem(combo.GetSafeHwnd(), index))
        return false;
    for (int i = 0; i < 100 && combo.GetDroppedState(); ++i) {
        CScriptedUser::Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    CScriptedUser::Pump();
    return !combo.GetDroppedState();
}

}  // namespace

// The line width and line style combos of the style bar, chosen with the
// mouse while a line is picked: the line takes the width, then the style,
// and the page shows it (a wider band of ink, then gaps in it).
TEST_P(AppRoadEdit, AWidthAndAStyleChosenInTheBarsListsGoToThePickedLine)
{
    KvScratchFolder dir;
    const CString path = KvMakeEditRoadDrawing(dir, "styles.pdn");
    KvRecordingFrameLink link;
    link.reallyOpen = true;
    KvEditRoadRun run;
    ASSERT_TRUE(run.Start(path));
    run.AddLine(CDoublePoint(1200, 1000), CDoublePoint(1800, 1000));
    // The change puts a changed copy of the line on the page.
    const auto pageLine = [&]() -> CLine* {
        for (POSITION pos = run.page->m_pList->GetHeadPosition(); pos != nullptr;)
            if (auto* l = dynamic_cast<CLine*>(static_cast<CEntity*>(run.page->m_pList->GetNext(pos)));
                l != nullptr && l->m_Point == CDoublePoint(1800, 1000))
                return l;
        return nullptr;
    };
    const auto inkAlong = [&] { return KvRoadInkInBox(run.view, CDoublePoint(1300, 960), CDoublePoint(1700, 1040)); };
    const int thin = inkAlong();
    ASSERT_GT(thin, 0);
    CScriptedMouse mouse(run.view);
    mouse.Click(run.Client(CDoublePoint(1500, 1000)));
    CScriptedUser::Pump();
    ASSERT_NE(CPDFuncManager::GetSelectionList(), nullptr);
    ASSERT_EQ(CPDFuncManager::GetSelectionList()->GetCount(), 1);

    CToolBarControls& bar = run.frame->Bars()->m_controls;
    const int widest = bar.m_wndWidthCombo.GetCount() - 1;
    ASSERT_GT(widest, 2);
    ASSERT_TRUE(KvEditRoadChooseFromBarCombo(bar.m_wndWidthCombo, widest));
    EXPECT_EQ(bar.m_wndWidthCombo.GetCurSel(), widest);
    ASSERT_NE(pageLine(), nullptr);
    EXPECT_EQ(pageLine()->m_nPen, static_cast<WORD>(bar.m_wndWidthCombo.GetItemData(widest)));
    const int wide = inkAlong();
    EXPECT_GT(wide, thin * 3 / 2) << "the picked line is drawn wider";

    const int dashed = 3;
    ASSERT_GT(bar.m_wndStyleCombo.GetCount(), dashed);
    ASSERT_TRUE(KvEditRoadChooseFromBarCombo(bar.m_wndStyleCombo, dashed));
    EXPECT_EQ(bar.m_wndStyleCombo.GetCurSel(), dashed);
    ASSERT_NE(pageLine(), nullptr);
    EXPECT_EQ(pageLine()->m_nLst, static_cast<WORD>(bar.m_wndStyleCombo.GetItemData(dashed)));
    EXPECT_LT(inkAlong(), wide * 9 / 10) << "the picked line is drawn with gaps";
    KvRoadScreenshot(run.view, "road-edit-style-width.ppm");
    Shutdown(run.app);
}
