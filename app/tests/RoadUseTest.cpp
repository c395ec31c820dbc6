// Faults a user met in the started program: a click on page 1 of a drawing
// from an independent writer picks what it hits; a grip's Move mode on a
// segment of a connected run moves it, and a drag from a grip zooms to the
// dragged rectangle; Fit shows the whole paper; the
// frame's active-drawing path and symbol-number messages answer as they
// act; names in the program folder are joined by the path rules.
#include "app/FrameMessages.h"
#include "app/MainFrame.h"
#include "app/tests/RoadDrawings.h"
#include "app/tests/RoadSupport.h"
#include "commands/PDFuncManager.h"
#include "common/PageGrid.h"
#include "common/FileKind.h"
#include "platform/core/files/Path.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/ElecLine.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/Text.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/files/File.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/ListCtrl.h"
#include "platform/win/UserInput.h"
#include "settings/AppSettingValues.h"
#include "settings/ProgramSettings.h"
#include "view/LentraxView.h"
#include "view/ViewMessages.h"
#include "view/ViewScreenCommands.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#ifndef KV_SOURCE_DIR
#define KV_SOURCE_DIR "."
#endif

namespace {

class AppRoadUse : public KvRoadTest {
protected:
    KvRecordingFrameLink link;
    CScriptedUser user;
    std::unique_ptr<CLentraxApp> program;
    CMainFrame* frame = nullptr;
    CLentraxView* view = nullptr;

    bool Start(const CString& path)
    {
        link.reallyOpen = true;
        program = std::make_unique<CLentraxApp>();
        program->m_lpCmdLine = wcsdup(CString(L"\"") + path + L"\"");
        if (!program->InitInstance())
            return false;
        CScriptedUser::Pump();
        frame = dynamic_cast<CMainFrame*>(program->m_pMainWnd);
        view = dynamic_cast<CLentraxView*>(program->GetActiveView());
        // A click right after the page became active belongs to the activation.
        KvWaitUntilTheViewTakesClicks();
        return frame != nullptr && view != nullptr;
    }
    CPoint Client(CDoublePoint p) const { return view->ScrolledToClient(view->WorldToDevice(p)); }
    CDataContainer* Page() const { return view->GetDocument()->GetPageData(view->GetViewPageNo()); }
    void Click(CDoublePoint p)
    {
        CScriptedMouse mouse(view);
        mouse.Click(Client(p));
        CScriptedUser::Pump();
    }
    // The paper's left and right edges in client pixels.
    std::pair<int, int> PaperEdges() const
    {
        int paper[2] = {0, 0};
        GetPaperSize(Page()->m_PageInfo.paperKind, paper);
        return {Client(CDoublePoint(0, 1000)).x, Client(CDoublePoint(paper[0], 1000)).x};
    }
};

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadUse);

// The page of a drawing written elsewhere: a click on a line of it picks
// the line (before, every click opened a selection window).
TEST_P(AppRoadUse, AClickOnPageOneOfAForeignDrawingPicksWhatItHits)
{
    KvScratchFolder dir;
    const std::string bytes = KvReadTestBytes(std::string(KV_SOURCE_DIR) + "/app/tests/data/road-p3.pdn");
    ASSERT_FALSE(bytes.empty());
    KvWriteTestBytes(dir.Native("road-p3.pdn"), bytes);
    ASSERT_TRUE(Start(dir.File("road-p3.pdn")));
    ASSERT_EQ(view->GetViewPageNo(), 1);
    CDataContainer* page = Page();
    ASSERT_NE(page, nullptr);
    CRect client;
    view->GetClientRect(&client);
    // A point on a line and on a text that show well inside the window (the
    // page's texts carry group codes other than 1 to 3).
    std::vector<std::pair<int, CDoublePoint>> targets;
    for (POSITION pos = page->m_pList->GetHeadPosition(); pos != nullptr;) {
        auto* e = static_cast<CEntity*>(page->m_pList->GetNext(pos));
        if (e->IsImaginary())
            continue;
        CDoublePoint on;
        if (auto* line = dynamic_cast<CLine*>(e); line != nullptr && line->m_pStart != nullptr) {
            const CDoublePoint a = line->m_pStart->GetFirstPoint(), b = line->m_Point;
            const CPoint pa = Client(a), pb = Client(b);
            if (std::hypot(pa.x - pb.x, pa.y - pb.y) < 20)
                continue;
            on = CDoublePoint((a.x + b.x) / 2, (a.y + b.y) / 2);
        } else if (auto* text = dynamic_cast<CText*>(e); text != nullptr && !text->m_Text.IsEmpty()) {
            on = text->m_ptOrigin;
        } else {
            continue;
        }
        const CPoint at = Client(on);
        if (at.x < 20 || at.y < 20 || at.x > client.right - 20 || at.y > client.bottom - 20)
            continue;
        if (std::none_of(targets.begin(), targets.end(), [&](const auto& t) { return t.first == e->m_nType; }))
            targets.emplace_back(e->m_nType, on);
    }
    ASSERT_GE(targets.size(), 2u);
    for (const auto& [kind, on] : targets) {
        SCOPED_TRACE(kind);
        Click(on);
        ASSERT_NE(CPDFuncManager::HasSelection(), 0);
        CObList* selection = CPDFuncManager::GetSelectionList();
        ASSERT_NE(selection, nullptr);
        EXPECT_FALSE(selection->IsEmpty());
        KvUserKey(view->GetSafeHwnd(), VK_ESCAPE);
        CScriptedUser::Pump();
        EXPECT_EQ(CPDFuncManager::HasSelection(), 0);
    }
    Shutdown(*program);
}

// Fit shows the whole paper, at open and with the Fit command; the frame
// answers the active drawing's path from the real view, and the symbol
// number only when something takes it; the program folder's files are
// named with one kind of separator.
TEST_P(AppRoadUse, FitShowsTheWholePaperAndTheFrameAnswersFromTheView)
{
    KvScratchFolder dir;
    // A3 landscape fills the width of a wide window: an edge cut by the
    // width of a scroll bar shows there.
    const CString path = KvMakeThreePageRoadDrawing(dir, "fit.pdn", 3);
    ASSERT_TRUE(Start(path));
    ASSERT_EQ(Page()->m_PageInfo.paperKind, 3);
    int paper[2] = {0, 0};
    GetPaperSize(3, paper);
    // The whole paper inside the client, and filling it one way or the other
    // (a pixel of rounding at an edge the paper fills).
    auto expectWholePaper = [&](const char* when) {
        SCOPED_TRACE(when);
        CRect client;
        view->GetClientRect(&client);
        const auto [left, right] = PaperEdges();
        const int top = Client(CDoublePoint(0, paper[1])).y, bottom = Client(CDoublePoint(0, 0)).y;
        EXPECT_GE(left, -1);
        EXPECT_LE(right, client.right + 1) << "client " << client.Width();
        EXPECT_GE(top, -1);
        EXPECT_LE(bottom, client.bottom + 1) << "client " << client.Height();
        EXPECT_TRUE(right - left > client.Width() * 9 / 10 || bottom - top > client.Height() * 9 / 10);
    };
    expectWholePaper("at open");
    frame->SendMessage(WM_COMMAND, ID_VIEW_FIT_WHOLE_PAGE, 0);
    CScriptedUser::Pump();
    expectWholePaper("fit");
    // A wide window, then Fit.
    frame->MoveWindow(CRect(0, 0, 1340, 900));
    CScriptedUser::Pump();
    frame->SendMessage(WM_COMMAND, ID_VIEW_FIT_WHOLE_PAGE, 0);
    CScriptedUser::Pump();
    expectWholePaper("fit in a wide window");

    CString active;
    EXPECT_EQ(frame->SendMessage(FM_GETACTIVEDOCPATH, reinterpret_cast<WPARAM>(&active)), 1);
    EXPECT_EQ(active.CompareNoCase(path), 0);
    // The symbol bar takes a number from 1 to 9999 as its top number.
    EXPECT_EQ(frame->SendMessage(FM_SETSYMBOLNUMBER, 5), 1);
    EXPECT_EQ(frame->SendMessage(FM_SETSYMBOLNUMBER, 0), 0);

    const CString folder = KvProgramFolder();
    ASSERT_EQ(folder.Find(L'\\'), -1);
    for (const CString& name : {KvProgramFolderPath(L"PLC\\PcTable.txt"), TheAppSettingValues().pathProject,
                                TheAppSettingValues().pathPlc}) {
        SCOPED_TRACE(name.GetString());
        EXPECT_EQ(name.Find(L'\\'), -1);
        EXPECT_EQ(name.Find(folder), 0);
    }
    for (const auto& box : user.MessageBoxes())
        EXPECT_EQ(box.text.Find(L'\\'), -1) << box.text.GetString();
    Shutdown(*program);
}

// File > New > Create New Drawing file > OK writes the drawing and opens
// its first page in a window of its own; opening it again adds nothing.
TEST_P(AppRoadUse, ANewDrawingOpensInItsWindow)
{
    KvScratchFolder dir;
    ASSERT_TRUE(Start(KvMakeThreePageRoadDrawing(dir, "first.pdn")));
    CString location;
    user.OnDialog(310, [&](CDialogDriver& d) {
        d.Check(1031);
        d.Click(IDOK);
    });
    user.OnDialog(274, [&](CDialogDriver& d) {
        d.SetText(1119, L"fresh");
        location = d.Text(1118);
        d.Click(IDOK);
    });
    frame->SendMessage(WM_COMMAND, 57600, 0);
    CScriptedUser::Pump();
    CScriptedUser::Pump();
    EXPECT_TRUE(user.UnscriptedDialogs().empty());
    EXPECT_TRUE(user.MessageBoxes().empty()) << user.LastMessageBoxText().GetString();
    EXPECT_EQ(location.Find(L'\\'), -1) << location.GetString();
    ASSERT_EQ(program->GetOpenDocumentCount(), 2);
    auto* fresh = dynamic_cast<CLentraxView*>(program->GetActiveView());
    ASSERT_NE(fresh, nullptr);
    ASSERT_NE(fresh, view);
    const CString path = fresh->GetDocument()->GetPathName();
    EXPECT_NE(path.Find(L"fresh"), -1) << path.GetString();
    EXPECT_EQ(fresh->GetViewPageNo(), 1);
    Shutdown(*program);
}

// "Drawing Info." of the create-drawing dialog edits the new drawing's own
// keys: a system keyword is refused, a user key typed there is in the
// header of the drawing that opens.
TEST_P(AppRoadUse, DrawingInfoOfANewDrawingReachesItsHeader)
{
    KvScratchFolder dir;
    ASSERT_TRUE(Start(KvMakeThreePageRoadDrawing(dir, "first.pdn")));
    user.OnDialog(310, [&](CDialogDriver& d) {
        d.Check(1031);
        d.Click(IDOK);
    });
    bool infoShown = false;
    user.OnDialog(327, [&](CDialogDriver& d) {
        infoShown = true;
        CWnd* dialog = d.Dialog();
        const wchar_t* system = L"*DN";
        const wchar_t* own = L"*HK";
        EXPECT_EQ(dialog->SendMessage(WM_USER + 1, MAKELONG(0, 0), reinterpret_cast<LPARAM>(system)), 0);
        ASSERT_NE(dialog->SendMessage(WM_USER + 1, MAKELONG(0, 0), reinterpret_cast<LPARAM>(own)), 0);
        auto* grid = static_cast<CListCtrl*>(dialog->GetDlgItem(1412));
        grid->SetItemText(0, 0, own);
        grid->SetItemText(0, 1, L"Hook");
        grid->SetItemText(0, 2, L"hooked, value");
        d.Click(IDOK);
    });
    user.OnDialog(274, [&](CDialogDriver& d) {
        d.SetText(1119, L"keyed");
        d.Click(1219);
        d.Click(IDOK);
    });
    frame->SendMessage(WM_COMMAND, 57600, 0);
    CScriptedUser::Pump();
    CScriptedUser::Pump();
    EXPECT_TRUE(infoShown);
    auto* fresh = dynamic_cast<CLentraxView*>(program->GetActiveView());
    ASSERT_NE(fresh, nullptr);
    ASSERT_NE(fresh, view);
    const ZbnHeaderED& header = fresh->GetDocument()->m_ZbnHeader;
    EXPECT_EQ(ZbnText(header.userEntry[0].key), L"*HK");
    EXPECT_EQ(ZbnText(header.userEntry[0].value), L"hooked, value");
    // The key expands on the new drawing's pages.
    std::vector<wchar_t> out(kViewExpandedTextCapacity);
    EXPECT_EQ(fresh->SendMessage(VM_EXPAND_TITLE_KEYWORDS, reinterpret_cast<WPARAM>(L"[*HK]"),
                                 reinterpret_cast<LPARAM>(out.data())),
              1);
    EXPECT_STREQ(out.data(), L"[hooked, value]");
    Shutdown(*program);
}

// A grip's Move on one segment of a connected run moves the segment: nothing
// is left where it was (before, the original of a connect line stayed, as a
// copy would). A drag that starts on a grip is the view's zoom window: the
// view shows the dragged rectangle and nothing moves.
TEST_P(AppRoadUse, MovingASegmentOfARunAtItsGripLeavesNothingBehind)
{
    KvScratchFolder dir;
    const CString path = KvMakeThreePageRoadDrawing(dir, "run.pdn");
    // Runs of three segments each: (300, y)-(700, y)-(1100, y)-(1100, y + 300).
    const double plainY = 1500, connectY = 2000, draggedY = 2500;
    {
        ZbnHeaderED header;
        CDLL_Rawfile::ZbnHeaderInitV70(&header);
        CFile file;
        ASSERT_TRUE(file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
        CObList list;
        CDLL_Rawfile reader(&list);
        UINT count = 0;
        CPageInfo record;
        ASSERT_EQ(reader.OpenedZbnDataRead(file, &header, 1, count, &record), 1);
        for (const double y : {plainY, draggedY}) {
            list.AddTail(new CMovePen(CDoublePoint(300, y)));
            list.AddTail(new CLine(CDoublePoint(700, y)));
            list.AddTail(new CLine(CDoublePoint(1100, y)));
            list.AddTail(new CLine(CDoublePoint(1100, y + 300)));
        }
        const CDoublePoint corners[] = {{300, connectY}, {700, connectY}, {1100, connectY}, {1100, connectY + 300}};
        for (int i = 0; i < 3; ++i) {
            auto* wire = new CElecLine;
            wire->m_ptStart = corners[i];
            wire->m_ptEnd = corners[i + 1];
            wire->m_bHorizontal = corners[i].y == corners[i + 1].y ? 1 : 0;
            list.AddTail(wire);
        }
        CDLL_Rawfile writer(&list);
        UINT none = 0;
        ASSERT_EQ(writer.OpenedZbnDataRead(file, &header, 0, none, nullptr), 1);
        ASSERT_EQ(writer.OpenedZbnDataWrite(file, &header, 1, &record, 1), 1);
        while (!list.IsEmpty())
            delete list.RemoveHead();
    }
    ASSERT_TRUE(Start(path));
    // Horizontal segments lying at y (the put-down point is where a pixel of
    // the click lies).
    auto segmentsAt = [&](double y) {
        int n = 0;
        for (POSITION pos = Page()->m_pList->GetHeadPosition(); pos != nullptr;) {
            auto* e = static_cast<CEntity*>(Page()->m_pList->GetNext(pos));
            CDoublePoint a, b;
            if (auto* line = dynamic_cast<CLine*>(e); line != nullptr && line->m_pStart != nullptr) {
                a = line->m_pStart->GetFirstPoint();
                b = line->m_Point;
            } else if (auto* wire = dynamic_cast<CElecLine*>(e); wire != nullptr) {
                a = wire->m_ptStart;
                b = wire->m_ptEnd;
            } else {
                continue;
            }
            if (std::fabs(a.y - y) < 10.0 && std::fabs(b.y - y) < 10.0)
                ++n;
        }
        return n;
    };
    const struct {
        const char* how;
        double y;
        double gripX;  // a line segment's middle grip; a connect line's start
        bool inked;    // the picture is checked where the run shows in it
    } cases[] = {
        {"plain lines", plainY, 900, true},
        {"connect lines", connectY, 700, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        ASSERT_EQ(segmentsAt(c.y), 2);
        // Pick the middle segment, take its grip (Move), put it 200 lower:
        // the segment goes, its neighbours stay.
        Click(CDoublePoint(900, c.y));
        ASSERT_NE(CPDFuncManager::HasSelection(), 0);
        Click(CDoublePoint(c.gripX, c.y));
        ASSERT_NE(CPDFuncManager::IsDragging(), 0);
        EXPECT_EQ(CPDFuncManager::GetEditMode(), 0);
        Click(CDoublePoint(c.gripX, c.y - 200));
        KvUserKey(view->GetSafeHwnd(), VK_ESCAPE);
        CScriptedUser::Pump();
        EXPECT_EQ(CPDFuncManager::IsDragging(), 0);
        EXPECT_EQ(segmentsAt(c.y), 1) << "the original stayed";
        EXPECT_EQ(segmentsAt(c.y - 200), 1);
        if (c.inked) {
            EXPECT_FALSE(KvRoadInkAt(view, CDoublePoint(900, c.y)));
            EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(500, c.y)));
            EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(900, c.y - 200)));
        }
    }

    // The middle segment of the third run picked, a drag from its grip to
    // the right and down: a rectangle wider than the window's shape, so the
    // zoom fills the width and the run lies inside, clear of the edges.
    SCOPED_TRACE("a drag from a grip");
    ASSERT_EQ(segmentsAt(draggedY), 2);
    Click(CDoublePoint(900, draggedY));
    ASSERT_NE(CPDFuncManager::HasSelection(), 0);
    const auto edgesBefore = PaperEdges();
    const CDoublePoint from(900, draggedY), to(1700, draggedY - 200);
    {
        CScriptedMouse mouse(view);
        mouse.Drag(Client(from), Client(to));
        CScriptedUser::Pump();
    }
    EXPECT_NE(PaperEdges(), edgesBefore) << "the view did not zoom";
    CRect client;
    view->GetClientRect(&client);
    const CPoint left = Client(from), right = Client(to);
    // The zoom keeps whole steps of scale: the rectangle may overhang by a
    // hair.
    EXPECT_GE(left.x, -client.Width() / 50);
    EXPECT_LE(right.x, client.right + client.Width() / 50);
    EXPECT_GT(right.x - left.x, client.Width() * 9 / 10) << "the dragged rectangle does not fill the view";
    EXPECT_EQ(CPDFuncManager::IsDragging(), 0) << "the drag took the grip";
    EXPECT_EQ(segmentsAt(draggedY), 2);
    EXPECT_EQ(segmentsAt(draggedY - 200), 0);
    // The run shows unmoved where the zoomed view puts it.
    EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(1000, draggedY)));
    EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(1100, draggedY + 100)));
    EXPECT_FALSE(KvRoadInkAt(view, CDoublePoint(1000, draggedY - 200)));
    KvUserKey(view->GetSafeHwnd(), VK_ESCAPE);
    CScriptedUser::Pump();
    Shutdown(*program);
}

}  // namespace

namespace {

// The moved selection's preview draws every kind it moves where the drop
// then puts it, before and after the view paints again during the drag.
TEST_P(AppRoadUse, TheMovePreviewDrawsEveryKindWhereTheDropPutsIt)
{
    KvScratchFolder dir;
    const KvRoadDrawingFiles files = KvRoadWriteDrawing(KvRoadFamily::Pdn, dir, "drag.pdn", home.File("Symbol"),
                                                        home.File("Format"));
    ASSERT_TRUE(Start(files.drawing));
    using P = KvRoadPlaces;
    const COLORREF background = KvAppShell().GetBackgroundColor();
    // The ink of a client box, read as it stands (no paint first).
    struct Box {
        const char* what;
        CPoint centre;
        bool outline;  // a text drags as its outline
        std::vector<bool> ink;
    };
    constexpr int kHalf = 40;
    auto read = [&](Box& box) {
        CClientDC dc(view);
        box.ink.assign((2 * kHalf + 1) * (2 * kHalf + 1), false);
        for (int y = -kHalf; y <= kHalf; ++y)
            for (int x = -kHalf; x <= kHalf; ++x)
                box.ink[(y + kHalf) * (2 * kHalf + 1) + x + kHalf] =
                    dc.GetPixel(box.centre.x + x, box.centre.y + y) != background;
    };
    // Every ink pixel of the dropped picture has preview ink within a pixel,
    // or for an outline lies within the preview's ink box.
    auto covered = [&](const Box& preview, const Box& dropped) {
        int left = kHalf, right = -kHalf, top = kHalf, bottom = -kHalf;
        for (int y = -kHalf; y <= kHalf; ++y)
            for (int x = -kHalf; x <= kHalf; ++x)
                if (preview.ink[(y + kHalf) * (2 * kHalf + 1) + x + kHalf]) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        int inked = 0, missed = 0;
        for (int y = -kHalf + 1; y < kHalf; ++y)
            for (int x = -kHalf + 1; x < kHalf; ++x) {
                if (!dropped.ink[(y + kHalf) * (2 * kHalf + 1) + x + kHalf])
                    continue;
                ++inked;
                if (dropped.outline) {
                    missed += x >= left - 1 && x <= right + 1 && y >= top - 1 && y <= bottom + 1 ? 0 : 1;
                    continue;
                }
                bool near = false;
                for (int dy = -1; dy <= 1 && !near; ++dy)
                    for (int dx = -1; dx <= 1 && !near; ++dx)
                        near = preview.ink[(y + dy + kHalf) * (2 * kHalf + 1) + x + dx + kHalf];
                missed += near ? 0 : 1;
            }
        return std::make_pair(inked, missed);
    };
    const double dx = 100, dy = -450;
    auto boxes = [&] {
        return std::vector<Box>{
            {"circle", Client(CDoublePoint(P::kCircleX + P::kCircleRadius + dx, P::kCircleY + dy)), false, {}},
            {"arc", Client(CDoublePoint(P::kArcX + dx, P::kArcY + P::kArcRadius + dy)), false, {}},
            {"text", Client(CDoublePoint(P::kEnglishX + 100 + dx, P::kEnglishY + dy)), true, {}},
        };
    };
    Click(CDoublePoint(P::kCircleX + P::kCircleRadius, P::kCircleY));
    Click(CDoublePoint(P::kArcX, P::kArcY + P::kArcRadius));
    Click(CDoublePoint(P::kEnglishX + 30, P::kEnglishY));
    ASSERT_NE(CPDFuncManager::HasSelection(), 0);
    // The circle's centre grip takes the whole selection along.
    Click(CDoublePoint(P::kCircleX, P::kCircleY));
    ASSERT_NE(CPDFuncManager::IsDragging(), 0);
    const CPoint target = Client(CDoublePoint(P::kCircleX + dx, P::kCircleY + dy));
    std::vector<Box> previews[2] = {boxes(), boxes()};
    for (int round = 0; round < 2; ++round) {
        if (round == 1) {
            view->Invalidate();
            view->UpdateWindow();
        }
        // Off the target and back, so that the step draws afresh.
        CScriptedMouse mouse(view);
        mouse.Move(target + CPoint(7, 5));
        mouse.Move(target);
        CScriptedUser::Pump();
        for (Box& box : previews[round])
            read(box);
        KvRoadScreenshot(view, round == 0 ? "road-move-preview.png" : "road-move-preview-repainted.png");
    }
    CScriptedMouse(view).Click(target);
    CScriptedUser::Pump();
    KvUserKey(view->GetSafeHwnd(), VK_ESCAPE);
    CScriptedUser::Pump();
    EXPECT_EQ(CPDFuncManager::IsDragging(), 0);
    // The pointer rests on the moved circle's centre, a snap point: whether
    // its hover mark is up there depends on when the last pointer move came
    // in (not while a paint is pending). The drop is read without it.
    int& hoverMark = TheProgramSettings().config.adjustPreview;
    const int hoverMarkWas = hoverMark;
    hoverMark = 0;
    view->Invalidate();
    view->UpdateWindow();
    std::vector<Box> dropped = boxes();
    for (Box& box : dropped)
        read(box);
    hoverMark = hoverMarkWas;
    for (int i = 0; i < static_cast<int>(dropped.size()); ++i) {
        for (int round = 0; round < 2; ++round) {
            const auto [inked, missed] = covered(previews[round][i], dropped[i]);
            EXPECT_GT(inked, 10) << dropped[i].what << " was not dropped there";
            EXPECT_LE(missed, inked / 20) << dropped[i].what << (round == 0 ? ": first step" : ": after a paint");
        }
    }
    Shutdown(*program);
}

}  // namespace
