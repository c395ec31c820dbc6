// The road of a symbol placed from its library: a design-change mark picks
// the symbol, a click on the page places it, the Symbol Attribute Input
// dialog takes its device name in the frame's text-input box, and the page
// shows the symbol with its name. The Edit menu opens the count-up settings.

#include "app/FrameToolWindowLink.h"
#include "app/MainFrame.h"
#include "app/tests/RoadDrawings.h"
#include "app/tests/RoadSupport.h"
#include "commands/PDFuncManager.h"
#include "devices/AutoCountupDialog.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/Entity.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "platform/core/files/FileSystem.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "plc/IONamedSets.h"
#include "settings/NamedSettingSets.h"
#include "symbols/SymAttEditDialog.h"
#include "view/LentraxView.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace {

class AppRoadSymbol : public KvRoadTest {};

// The seal library's design-change choice: change 4, marked with symbol 1.
struct MarkChoice : CFrameOutsideLink {
    MarkChoice() { KvSetFrameOutsideLink(this); }
    ~MarkChoice() override { KvSetFrameOutsideLink(nullptr); }
    BOOL DesignChangeMark(double, const CString&, int& mark, int& symbol) override
    {
        mark = 4;
        symbol = KvRoadPlaces::kSymbolNumber;
        return TRUE;
    }
};

std::vector<CSymbol*> SymbolsOf(CDataContainer* page)
{
    std::vector<CSymbol*> out;
    for (POSITION pos = page->m_pList->GetHeadPosition(); pos != nullptr;) {
        if (auto* s = dynamic_cast<CSymbol*>(static_cast<CEntity*>(page->m_pList->GetNext(pos))))
            out.push_back(s);
    }
    return out;
}

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadSymbol);

TEST_P(AppRoadSymbol, AClickPlacesTheLibrarySymbolAndItsDeviceNameIsTypedInTheDialog)
{
    using R = KvRoadPlaces;
    KvScratchFolder dir;
    const KvRoadDrawingFiles files = KvRoadWriteDrawing(KvRoadFamily::Pdn, dir, "place.pdn", home.File("Symbol"),
                                                        home.File("Format"));
    KvRecordingFrameLink link;
    link.reallyOpen = true;
    MarkChoice marks;
    CLentraxApp app;
    app.m_lpCmdLine = wcsdup(CString(L"\"") + files.drawing + L"\"");
    ASSERT_TRUE(app.InitInstance());
    auto* frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
    auto* view = dynamic_cast<CLentraxView*>(app.GetActiveView());
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(view, nullptr);
    CDataContainer* page = view->GetDocument()->GetPageData(1);
    ASSERT_NE(page, nullptr);
    const size_t before = SymbolsOf(page).size();
    KvWaitUntilTheViewTakesClicks();

    CScriptedUser user;
    CString remark;
    bool boxInDialog = false;
    user.OnDialog(CSymAttEditDialog::IDD, [&](CDialogDriver& d) {
        remark = d.Text(CSymAttEditDialog::IDC_REMARK);
        // The device name is typed in the frame's text-input box, lent to the dialog.
        boxInDialog = d.IsVisible(IDC_ATTRIBUTE_HISTORY_COMBO);
        d.SetText(IDC_ATTRIBUTE_HISTORY_COMBO, L"KM9");
        d.Click(IDOK);
    });
    frame->SendMessage(WM_COMMAND, 33583);
    CScriptedUser::Pump();
    ASSERT_EQ(CPDFuncManager::GetInterruptType(), 0);

    const CDoublePoint at(1500, 1400);
    const CPoint click = view->ScrolledToClient(view->WorldToDevice(at));
    // The symbol snaps to the circuit grid: its origin lies within one grid
    // division (50) and a pixel of the click, whatever scale the client area
    // left by the bars gives the page.
    const double perPixel =
        1000.0 / std::abs(view->WorldToDevice(CDoublePoint(1000, 0)).x - view->WorldToDevice(CDoublePoint(0, 0)).x);
    const double reach = 50.0 + 2 * perPixel;
    CScriptedMouse mouse(view);
    mouse.Move(click);
    mouse.Click(click);
    CScriptedUser::Pump();
    EXPECT_EQ(user.DialogsRun(), std::vector<UINT>{CSymAttEditDialog::IDD});
    EXPECT_TRUE(boxInDialog);
    const std::vector<CSymbol*> symbols = SymbolsOf(page);
    ASSERT_EQ(symbols.size(), before + 1);
    CSymbol* placed = symbols.back();
    EXPECT_EQ(placed->m_nSymNo, R::kSymbolNumber);
    // The band starts at ten times the page scale and the symbol keeps a
    // tenth of it: the size the preview showed.
    EXPECT_NEAR(placed->m_dScale, CEntity::GetCurrentScale(), 1e-9);
    EXPECT_NEAR(placed->m_dAngle, 0.0, 1e-9);
    EXPECT_LE(std::fabs(placed->m_ptOrigin.x - at.x), reach);
    EXPECT_LE(std::fabs(placed->m_ptOrigin.y - at.y), reach);
    CString name;
    EXPECT_TRUE(placed->HaveAttribute(L"*DN", name));
    EXPECT_EQ(name, CString(L"KM9"));
    EXPECT_TRUE(page->IsModified());
    // After the dialog the frame's box is back in its place, hidden.
    EXPECT_FALSE(frame->AttributeHistoryCombo().IsWindowVisible());

    // The right button ends the command.
    mouse.Click(view->ScrolledToClient(view->WorldToDevice(CDoublePoint(1500, 1000))), MK_RBUTTON);
    CScriptedUser::Pump();
    EXPECT_EQ(CPDFuncManager::IsInterruptActive(), 0);
    view->Invalidate();
    view->UpdateWindow();
    const CDoublePoint o = placed->m_ptOrigin;
    const double half = R::kSymbolHalf * placed->m_dScale * 10.0;
    EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(o.x - half, o.y)));
    EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(o.x, o.y + half)));
    KvRoadScreenshot(view, "road-symbol-placed.ppm");

    // Edit > Count-up/down Setting opens the Auto Count-up dialog; its
    // address buttons register the PLC parts under a name and read them back.
    DeleteFile(GetNamedSetFilePath(NamedSetKind::Address));
    CString headAfterRead;
    BOOL loadEnabled = FALSE;
    user.OnDialog(CAutoCountupDialog::IDD, [&](CDialogDriver& d) {
        loadEnabled = d.IsEnabled(CAutoCountupDialog::IDC_LOAD_ADDRESS);
        d.Check(CAutoCountupDialog::IDC_PLC_ON);
        d.SetText(CAutoCountupDialog::IDC_PLC_HEAD, L"Q");
        user.OnDialog(CCreateIOSaveAddress::IDD, [](CDialogDriver& s) {
            s.SetText(CCreateIOSaveAddress::IDC_NAME, L"Outputs");
            s.Click(IDOK);
        });
        d.Click(CAutoCountupDialog::IDC_SAVE_ADDRESS);
        d.SetText(CAutoCountupDialog::IDC_PLC_HEAD, L"Z");
        user.OnDialog(CCreateIOLoadAddress::IDD, [](CDialogDriver& l) {
            l.Select(CCreateIOLoadAddress::IDC_LIST, 0);
            l.Click(IDOK);
        });
        d.Click(CAutoCountupDialog::IDC_LOAD_ADDRESS);
        headAfterRead = d.Text(CAutoCountupDialog::IDC_PLC_HEAD);
        d.Click(IDCANCEL);
    });
    EXPECT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), 33201));
    CScriptedUser::Pump();
    EXPECT_TRUE(loadEnabled);
    EXPECT_EQ(headAfterRead, CString(L"Q"));
    CStringArray names;
    GetAddressSetNames(names);
    ASSERT_EQ(names.GetSize(), 1);
    EXPECT_EQ(names[0], CString(L"Outputs"));
    DeleteFile(GetNamedSetFilePath(NamedSetKind::Address));
    const std::vector<UINT>& run = user.DialogsRun();
    ASSERT_GE(run.size(), 3u);
    EXPECT_EQ(std::vector<UINT>(run.end() - 3, run.end()),
              (std::vector<UINT>{CAutoCountupDialog::IDD, CCreateIOSaveAddress::IDD, CCreateIOLoadAddress::IDD}));
    Shutdown(app);
}
