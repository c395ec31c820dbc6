// The symbol page's own data set from the Symbol Commands through the
// started program: a connect-wire point, the call position and the display
// range of a new library's symbol, each by clicks in its view.

#include "app/MainFrame.h"
#include "app/tests/RoadSupport.h"
#include "commands/PDFuncManager.h"
#include "common/PathNames.h"
#include "document/DocumentAppState.h"
#include "outside/entcore/ContPoint.h"
#include "outside/entcore/Text.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/ClientDC.h"
#include "settings/AppSettingValues.h"
#include "settings/ProgramSettings.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

namespace {

constexpr UINT kSaveSymbolDialog = 283;

class AppRoadSymbolEditing : public KvRoadProgramTest {
protected:
    KvScratchFolder drawings;
    int permissionBefore = 0;
    void TearDown() override
    {
        TheDocumentAppState().libraryEditPermission = permissionBefore;
        KvRoadProgramTest::TearDown();
    }
};

int SymEditContPoints(CDataContainer* page)
{
    int n = 0;
    for (POSITION pos = page->m_pList->GetHeadPosition(); pos;)
        n += dynamic_cast<CContPoint*>(static_cast<CObject*>(page->m_pList->GetNext(pos))) != nullptr ? 1 : 0;
    return n;
}

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadSymbolEditing);

TEST_P(AppRoadSymbolEditing, ConnectPointCallPositionAndRangeTakeTheClickedPoints)
{
    ASSERT_TRUE(StartProgram(KvMakeThreePageRoadDrawing(drawings, "symedit.pdn")));
    permissionBefore = TheDocumentAppState().libraryEditPermission;
    TheDocumentAppState().libraryEditPermission = 1;
    CMainFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);
    CScriptedUser user;
    CString library;
    user.OnDialog(314, [&](CDialogDriver& d) {
        library = d.Text(1118) + L"\\ROADEDIT.STL";
        std::filesystem::create_directories(KvNativePath(d.Text(1118)));
        d.SetText(1119, L"ROADEDIT");
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), 33141));
    CScriptedUser::Pump();
    CLentraxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->GetDocKind(), 4);
    CDataContainer* page = view->GetRenderPage();
    ASSERT_NE(page, nullptr);
    CScriptedMouse mouse(view);
    auto click = [&](CDoublePoint p) {
        // A click right after a menu closed belongs to the menu.
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        const CPoint at = view->ScrolledToClient(view->WorldToDevice(p));
        mouse.Move(at);
        mouse.Click(at);
        CScriptedUser::Pump();
    };
    // Where a click lands is only as exact as the view's pixels.
    const CPoint o = view->WorldToDevice(CDoublePoint(0, 0));
    const double pixel = std::fabs(view->DeviceToWorld(CPoint(o.x + 1, o.y)).x - view->DeviceToWorld(o).x);
    const double slack = 3 * pixel;
    auto near = [&](CDoublePoint a, CDoublePoint b) { return std::hypot(a.x - b.x, a.y - b.y) < slack; };
    // Pixels of the colour on the row (dy 0) or column of client pixels
    // from a to b, as painted anew.
    auto paintedRun = [&](CPoint a, CPoint b, COLORREF colour) {
        view->Invalidate();
        view->UpdateWindow();
        CClientDC dc(view);
        int n = 0;
        for (int x = std::min(a.x, b.x); x <= std::max(a.x, b.x); ++x)
            for (int y = std::min(a.y, b.y); y <= std::max(a.y, b.y); ++y)
                n += dc.GetPixel(x, y) == colour ? 1 : 0;
        return n;
    };

    // Connect Wire Point: a connection point where the user clicked, drawn.
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), 33066));
    CScriptedUser::Pump();
    EXPECT_EQ(CPDFuncManager::GetInterruptType(), 7);
    const int before = SymEditContPoints(page);
    click(CDoublePoint(200, 200));
    ASSERT_EQ(SymEditContPoints(page), before + 1);
    for (POSITION pos = page->m_pList->GetHeadPosition(); pos;) {
        if (auto* c = dynamic_cast<CContPoint*>(static_cast<CObject*>(page->m_pList->GetNext(pos)))) {
            EXPECT_TRUE(near(c->GetFirstPoint(), CDoublePoint(200, 200)));
        }
    }
    CScriptedUser::Pump();
    view->UpdateWindow();
    EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(200, 200)));
    EXPECT_TRUE(page->IsModified());

    // Call Position: the origin of the symbol header.
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), 33067));
    CScriptedUser::Pump();
    EXPECT_EQ(CPDFuncManager::GetInterruptType(), 8);
    click(CDoublePoint(-200, 100));
    EXPECT_TRUE(near(CDoublePoint(page->m_SymHeader.symbolValues[0], page->m_SymHeader.symbolValues[1]),
                     CDoublePoint(-200, 100)));
    // The page shows the call position as a cross of 10 pixels each way in
    // its own colour.
    const COLORREF callColour = static_cast<COLORREF>(TheProgramSettings().color.sympos);
    const CPoint call = view->ScrolledToClient(
        view->WorldToDevice(CDoublePoint(page->m_SymHeader.symbolValues[0], page->m_SymHeader.symbolValues[1])));
    EXPECT_GE(paintedRun(call + CPoint(-10, 0), call + CPoint(-4, 0), callColour), 6);
    EXPECT_GE(paintedRun(call + CPoint(0, 4), call + CPoint(0, 10), callColour), 6);
    EXPECT_EQ(paintedRun(call + CPoint(-16, 0), call + CPoint(-12, 0), callColour), 0);

    // Indicate Area: two corners give the display and print range.
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), 33068));
    CScriptedUser::Pump();
    EXPECT_EQ(CPDFuncManager::GetInterruptType(), 9);
    click(CDoublePoint(-300, -200));
    click(CDoublePoint(300, 200));
    const double* r = page->m_SymHeader.symbolValues + 2;
    const double left = std::min(r[0], r[2]), right = std::max(r[0], r[2]);
    const double bottom = std::min(r[1], r[3]), top = std::max(r[1], r[3]);
    EXPECT_NEAR(left, -300, slack);
    EXPECT_NEAR(right, 300, slack);
    EXPECT_NEAR(bottom, -200, slack);
    EXPECT_NEAR(top, 200, slack);
    // Its outline is painted in the area colour.
    const COLORREF areaColour = static_cast<COLORREF>(TheProgramSettings().color.symarea);
    const CPoint topLeft = view->ScrolledToClient(view->WorldToDevice(CDoublePoint(left, top)));
    const CPoint topMiddle = view->ScrolledToClient(view->WorldToDevice(CDoublePoint(0, top)));
    EXPECT_GE(paintedRun(topLeft + CPoint(4, 0), topMiddle, areaColour), (topMiddle.x - topLeft.x - 4) * 9 / 10);

    // Saved, the library's symbol keeps its call position (the save asks
    // Save Symbol for its number and name; the user confirms them).
    user.AnswerDialog(kSaveSymbolDialog, IDOK);
    frame->SendMessage(WM_COMMAND, ID_FILE_SAVE, 0);
    CScriptedUser::Pump();
    CObList list;
    CDLL_Rawfile reader(&list);
    SymbolHeader header{};
    SymHeader info{};
    UINT count = 0;
    ASSERT_NE(reader.SymDataRead(library, &header, 1, count, &info, 0), 0) << CStringA(user.LastMessageBoxText()).GetString();
    EXPECT_TRUE(near(CDoublePoint(info.symbolValues[0], info.symbolValues[1]), CDoublePoint(-200, 100)));
    while (!list.IsEmpty())
        delete static_cast<CObject*>(list.RemoveHead());
}

namespace {

std::vector<CString> SymEditTexts(CDataContainer* page)
{
    std::vector<CString> out;
    for (POSITION pos = page->m_pList->GetHeadPosition(); pos;)
        if (auto* t = dynamic_cast<CText*>(static_cast<CObject*>(page->m_pList->GetNext(pos))))
            out.emplace_back(t->m_Text);
    return out;
}

}  // namespace

// Symbol Commands > Change Order of Attributes: the order numbers are drawn
// beside the attribute texts, and clicking the texts *SP, *DN, *GC in turn
// makes that their order in the symbol; a text clicked twice keeps its place.
TEST_P(AppRoadSymbolEditing, ClickedAttributesTakeTheirOrderAndShowTheirNumbers)
{
    ASSERT_TRUE(StartProgram(KvMakeThreePageRoadDrawing(drawings, "symorder.pdn")));
    permissionBefore = TheDocumentAppState().libraryEditPermission;
    TheDocumentAppState().libraryEditPermission = 1;
    CMainFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);
    CScriptedUser user;
    user.OnDialog(314, [&](CDialogDriver& d) {
        std::filesystem::create_directories(KvNativePath(d.Text(1118)));
        d.SetText(1119, L"ROADORDER");
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), 33141));
    CScriptedUser::Pump();
    CLentraxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->GetDocKind(), 4);
    CDataContainer* page = view->GetRenderPage();
    ASSERT_NE(page, nullptr);
    // Three attribute texts of the symbol, as the text tool leaves them.
    const struct {
        const wchar_t* code;
        double x;
    } texts[] = {{L"*DN", -600}, {L"*GC", 0}, {L"*SP", 600}};
    for (const auto& t : texts) {
        auto* text = new CText;
        text->m_Text = t.code;
        text->m_dHeight = 60;
        text->SetPoint(CDoublePoint(t.x, 0));
        page->m_pList->AddTail(text);
    }
    view->Invalidate();
    view->UpdateWindow();

    // The label's blank, left of and above the text's anchor.
    auto labelColour = [&](double x) {
        CClientDC dc(view);
        const CPoint at = view->ScrolledToClient(view->WorldToDevice(CDoublePoint(x, 0)));
        return dc.GetPixel(at.x - 4, at.y - 12);
    };
    constexpr COLORREF kOpen = 0xC080FF, kTaken = 0xFFFF00;
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), 33590));
    CScriptedUser::Pump();
    EXPECT_EQ(CPDFuncManager::GetInterruptType(), 10);
    for (const auto& t : texts)
        EXPECT_EQ(labelColour(t.x), kOpen) << CStringA(t.code).GetString();

    CScriptedMouse mouse(view);
    auto click = [&](double x) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        const CPoint at = view->ScrolledToClient(view->WorldToDevice(CDoublePoint(x + 20, 25)));
        mouse.Move(at);
        mouse.Click(at);
        CScriptedUser::Pump();
    };
    click(600);
    EXPECT_EQ(labelColour(600), kTaken);
    EXPECT_EQ(labelColour(-600), kOpen);
    click(-600);
    click(0);
    EXPECT_EQ(SymEditTexts(page), (std::vector<CString>{L"*SP", L"*DN", L"*GC"}));
    for (const auto& t : texts)
        EXPECT_EQ(labelColour(t.x), kTaken) << CStringA(t.code).GetString();
    EXPECT_TRUE(page->IsModified());
    click(-600);
    EXPECT_EQ(SymEditTexts(page), (std::vector<CString>{L"*SP", L"*DN", L"*GC"}));

    // A right click ends the command.
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    const CPoint away = view->ScrolledToClient(view->WorldToDevice(CDoublePoint(0, -500)));
    mouse.Click(away, MK_RBUTTON);
    CScriptedUser::Pump();
    EXPECT_NE(CPDFuncManager::GetInterruptType(), 10);
}
