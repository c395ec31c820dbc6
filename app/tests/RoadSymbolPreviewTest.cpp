// The road of the symbol preview: a Shift-click on a cell of the symbol bar
// opens it, and it draws the symbol on an A3 landscape sheet centred in its
// window; a plain click on another cell shows that symbol; Esc closes it and
// the next Shift-click opens it again where it was.

#include "app/MainFrame.h"
#include "app/MainFrameBars.h"
#include "app/SymbolPreviewDialog.h"
#include "app/tests/RoadDrawings.h"
#include "app/tests/RoadSupport.h"
#include "common/AppShell.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "fileformats/kvfile/SymbolHeader.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/SymHeaderImage.h"
#include "platform/core/ObList.h"
#include "platform/testing/ScratchFolder.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/ClientDC.h"
#include "symbols/SymbolBar.h"
#include "view/PagePreview.h"

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

class AppRoadSymbolPreview : public KvRoadProgramTest {};

using Run = std::initializer_list<CDoublePoint>;

// Writes symbol n of the library: one open run of lines per run of points.
void WriteSymbol(const CString& library, short number, const wchar_t* name, std::initializer_list<Run> runs)
{
    CObList list;
    for (const Run& run : runs) {
        CEntity* previous = nullptr;
        for (const CDoublePoint& p : run) {
            if (previous == nullptr) {
                previous = new CMovePen(p);
            } else {
                auto* line = new CLine(p);
                line->m_pStart = previous;
                previous = line;
            }
            list.AddTail(previous);
        }
    }
    CDLL_Rawfile writer(&list);
    SymbolHeader header{};
    SymHeader info;
    CSymHeaderImage::Defaults(info);
    info.symbolNumber = number;
    std::wcsncpy(info.symbolText, name, 40);
    EXPECT_EQ(writer.SymDataWrite(library, &header, number, 0, nullptr, nullptr, &info, 0), 1)
        << writer.GetLastErrorString().GetString();
    while (!list.IsEmpty())
        delete static_cast<CEntity*>(list.RemoveHead());
}

// On the A3 landscape sheet of 4200 by 2970: a plus about the sheet's centre
// and a frame well inside its edges.
constexpr short kPlus = 2, kFrame = 3;
const CDoublePoint kCentre(2100, 1485);

CSymbolBarCell* CellOf(CSymbolBar& bar, int number)
{
    for (int i = 0; i < bar.GetVisibleCount(); ++i)
        if (bar.GetCell(i) != nullptr && bar.GetCell(i)->m_nSymbolNo == number)
            return bar.GetCell(i);
    return nullptr;
}

// Whether ink shows within a pixel of each world point, as the preview draws it.
std::vector<bool> InkAt(CLentraxView* view, std::initializer_list<CDoublePoint> points)
{
    std::vector<bool> ink;
    view->Invalidate();
    view->UpdateWindow();
    CClientDC dc(view);
    const COLORREF background = KvAppShell().GetBackgroundColor();
    for (const CDoublePoint& p : points) {
        const CPoint at = view->ScrolledToClient(view->WorldToDevice(p));
        bool found = false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                found = found || dc.GetPixel(at.x + dx, at.y + dy) != background;
        ink.push_back(found);
    }
    return ink;
}

// The sheet stands centred in the view and fills it, less 10 pixels, on
// one side at least.
void ExpectSheetFitted(CLentraxView* view)
{
    CRect client;
    view->GetClientRect(&client);
    const CPoint centre = view->ScrolledToClient(view->WorldToDevice(kCentre));
    EXPECT_NEAR(centre.x, client.Width() / 2, 2);
    EXPECT_NEAR(centre.y, client.Height() / 2, 2);
    const CPoint lowerLeft = view->ScrolledToClient(view->WorldToDevice(CDoublePoint(0, 0)));
    const CPoint upperRight = view->ScrolledToClient(view->WorldToDevice(CDoublePoint(4200, 2970)));
    EXPECT_GE(lowerLeft.x, 0);
    EXPECT_LE(upperRight.x, client.Width());
    EXPECT_GE(upperRight.y, 0);
    EXPECT_LE(lowerLeft.y, client.Height());
    const int spareX = client.Width() - (upperRight.x - lowerLeft.x);
    const int spareY = client.Height() - (lowerLeft.y - upperRight.y);
    EXPECT_LE(std::min(spareX, spareY), 12) << spareX << " " << spareY;
}

void ExpectShowsPlus(CLentraxView* view)
{
    ExpectSheetFitted(view);
    EXPECT_EQ(InkAt(view, {kCentre, CDoublePoint(1600, 1485), CDoublePoint(2100, 1985)}),
              (std::vector<bool>{true, true, true}));
    EXPECT_EQ(InkAt(view, {CDoublePoint(1600, 1985), CDoublePoint(2600, 985), CDoublePoint(600, 1485)}),
              (std::vector<bool>{false, false, false}));
}

void ExpectShowsFrame(CLentraxView* view)
{
    ExpectSheetFitted(view);
    EXPECT_EQ(InkAt(view, {CDoublePoint(600, 1485), CDoublePoint(3600, 1485), CDoublePoint(2100, 400)}),
              (std::vector<bool>{true, true, true}));
    EXPECT_EQ(InkAt(view, {kCentre, CDoublePoint(1600, 1485)}), (std::vector<bool>{false, false}));
}

// With KV_SCREENSHOTS=<folder> the window, with its view, is kept there.
void Screenshot(CWnd* window, const char* name, int language)
{
    if (const char* folder = std::getenv("KV_SCREENSHOTS"))
        KvScriptedWindowPicture(window->GetSafeHwnd(),
                                (std::string(folder) + "/" + name + (language == 1 ? "-ja.png" : "-en.png")).c_str());
}

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadSymbolPreview);

TEST_P(AppRoadSymbolPreview, AShiftClickOpensTheSymbolOnACentredSheetAndClicksFollow)
{
    KvScratchFolder dir;
    const KvRoadDrawingFiles files =
        KvRoadWriteDrawing(KvRoadFamily::Pdn, dir, "preview.pdn", home.File("Symbol"), home.File("Format"));
    WriteSymbol(files.library, kPlus, L"Plus",
                {{CDoublePoint(1100, 1485), CDoublePoint(3100, 1485)}, {CDoublePoint(2100, 485), CDoublePoint(2100, 2485)}});
    WriteSymbol(files.library, kFrame, L"Frame",
                {{CDoublePoint(600, 400), CDoublePoint(3600, 400), CDoublePoint(3600, 2570), CDoublePoint(600, 2570),
                  CDoublePoint(600, 400)}});
    CLentraxView* drawing = StartOnDrawing(files.drawing);
    ASSERT_NE(drawing, nullptr);
    CMainFrame* frame = Frame();
    CSymbolBar& bar = frame->Bars()->m_wndSymbolBar;
    CSymbolBarCell* plusCell = CellOf(bar, kPlus);
    CSymbolBarCell* frameCell = CellOf(bar, kFrame);
    ASSERT_NE(plusCell, nullptr);
    ASSERT_NE(frameCell, nullptr);
    const CString library = bar.GetLibraryTitle();

    // A plain click leaves the preview closed; Shift opens it.
    CScriptedMouse plusMouse(plusCell);
    plusMouse.Click(CPoint(10, 10));
    CScriptedUser::Pump();
    EXPECT_EQ(frame->GetSymbolPreview(), nullptr);
    CScriptedMouse frameMouse(frameCell);
    frameMouse.HoldKeys(MK_SHIFT);
    frameMouse.Click(CPoint(10, 10));
    CScriptedUser::Pump();
    auto* preview = dynamic_cast<CSymbolPreviewDialog*>(frame->GetSymbolPreview());
    ASSERT_NE(preview, nullptr) << "a Shift-click opens the preview";
    EXPECT_TRUE(preview->IsWindowVisible());
    CPagePreview* view = preview->m_pView;
    ASSERT_NE(view, nullptr);
    // A drawing view in its preview mode over a private drawing document
    // whose one page is the cached symbol.
    EXPECT_EQ(view->GetDlgCtrlID(), CSymbolPreviewDialog::IDC_FRAME);
    EXPECT_EQ(view->m_bPreview, 1);
    ASSERT_NE(view->m_pPreviewDoc, nullptr);
    EXPECT_EQ(view->m_pPreviewDoc->m_nDocKind, 1);
    EXPECT_EQ(view->m_pPreviewDoc->GetPageData(7), view->m_pPage);
    CString caption;
    preview->GetWindowText(caption);
    EXPECT_EQ(caption, library + L" No.3 Frame");
    ExpectShowsFrame(view);
    Screenshot(preview, "road-symbol-preview-frame", GetParam());

    // The next selection goes to the open preview, Shift or not.
    plusMouse.Click(CPoint(10, 10));
    CScriptedUser::Pump();
    EXPECT_EQ(frame->GetSymbolPreview(), preview);
    preview->GetWindowText(caption);
    EXPECT_EQ(caption, library + L" No.2 Plus");
    ExpectShowsPlus(view);

    // A larger window: the view follows it and the sheet is fitted anew.
    CRect window;
    preview->GetWindowRect(&window);
    preview->SetWindowPos(nullptr, window.left, window.top, window.Width() + 200, window.Height() + 60,
                          SWP_NOZORDER | SWP_NOACTIVATE);
    CScriptedUser::Pump();
    CRect client, shown;
    preview->GetClientRect(&client);
    view->GetClientRect(&shown);
    EXPECT_GE(shown.Width(), client.Width() - 10);
    EXPECT_LE(shown.Width(), client.Width() - 6);
    ExpectShowsPlus(view);
    Screenshot(preview, "road-symbol-preview-plus", GetParam());
    preview->GetWindowRect(&window);

    // Esc closes it; the frame lets it go.
    preview->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    CScriptedUser::Pump();
    EXPECT_EQ(frame->GetSymbolPreview(), nullptr);

    // Open again on another symbol: where it was left, with that symbol.
    frameMouse.HoldKeys(0);
    plusMouse.HoldKeys(MK_SHIFT);
    frameMouse.Click(CPoint(10, 10));
    CScriptedUser::Pump();
    EXPECT_EQ(frame->GetSymbolPreview(), nullptr);
    plusMouse.Click(CPoint(10, 10));
    CScriptedUser::Pump();
    preview = dynamic_cast<CSymbolPreviewDialog*>(frame->GetSymbolPreview());
    ASSERT_NE(preview, nullptr);
    CRect again;
    preview->GetWindowRect(&again);
    EXPECT_EQ(again, window);
    preview->GetWindowText(caption);
    EXPECT_EQ(caption, library + L" No.2 Plus");
    ASSERT_NE(preview->m_pView, nullptr);
    ExpectShowsPlus(preview->m_pView);
    preview->SendMessage(WM_CLOSE);
    CScriptedUser::Pump();
    EXPECT_EQ(frame->GetSymbolPreview(), nullptr);
    // The symbol placement the clicks started ends with a right click.
    CScriptedMouse(drawing).Click(CPoint(40, 40), MK_RBUTTON);
    CScriptedUser::Pump();
}
