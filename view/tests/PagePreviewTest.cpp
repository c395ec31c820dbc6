// Page previews and the map window against a main frame that reads pages
// for them, counts the reads and notes where it was asked to centre the
// active view.

#include "view/tests/ViewTestKit.h"

#include "document/DocumentCaches.h"
#include "platform/win/ClientDC.h"
#include "view/MapWindow.h"
#include "view/PagePreview.h"
#include "view/TemplatePreviewHost.h"
#include "files/CreatePageMethodDialog.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScratchFolder.h"
#include "settings/AppSettingValues.h"
#include "platform/testing/ScriptedUser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>

namespace {

// The main frame of the preview tests: pages of "C:\\Work\\Plan.zmw".
class CPreviewFrame : public CNotingFrame {
public:
    // Reads asked for by the preview control and by the preview dialog arrive as different
    // messages and are counted apart, so a test can tell which of them asked.
    int reads = 0;
    int dialogReads = 0;
    int centreRequests = 0;
    CDoublePoint lastCentre;
    // Handed to MakeTestPage for the pages this frame makes; a test can change it before a read.
    int paperKind = 0;
    CMapWindowLink mapLink;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The request carries the path as a pointer in wParam and the page number in lParam; the
        // answer is a newly made page, or 0 when there is none.
        if (message == FM_READ_PREVIEW_PAGE || message == FM_READ_PREVIEW_DLG_PAGE) {
            (message == FM_READ_PREVIEW_PAGE ? reads : dialogReads)++;
            const CString path(reinterpret_cast<const wchar_t*>(wParam));
            // Pages 1 to 3 exist, and letter case in the path does not matter. Tests use numbers
            // such as 7 and 9 for a page that cannot be read. The read is counted before this
            // check, so failed attempts count too.
            if (path.CompareNoCase(L"C:\\Work\\Plan.zmw") != 0 || lParam < 1 || lParam > 3)
                return 0;
            return reinterpret_cast<LRESULT>(MakeTestPage(static_cast<int>(lParam), L"1/1", paperKind));
        }
        if (message == FM_CENTRE_ACTIVE_VIEW) {
            ++centreRequests;
            // The point is copied because wParam refers to the sender's own variable.
            lastCentre = *reinterpret_cast<const CDoublePoint*>(wParam);
            return 0;
        }
        // There is no return here or after the next check: the base frame must also see these
        // messages, since tests read lastVisible and GotCommand from it.
        if (message == FM_VISIBLE_AREA)
            mapLink.OnVisibleArea(reinterpret_cast<const CDoubleRect*>(wParam));
        // The low word holds the command ID. This call is how the link learns that the user closed
        // the map by its close box.
        if (message == WM_COMMAND && LOWORD(wParam) == ID_MAP_WINDOW_CLOSED)
            mapLink.OnMapWindowClosed();
        return CNotingFrame::WindowProc(message, wParam, lParam);
    }
};

// A format cache holding one format, owned by the test.
class COneFormatCache : public CDocumentCaches {
public:
    CDataContainer* format = nullptr;
    // Hands out the test's own pointer, not a copy, so a preview that deleted it would break the
    // checks that follow. The match ignores letter case.
    CDataContainer* FindCachedFormat(const CString& path) override
    {
        return path.CompareNoCase(L"A4.FMW") == 0 ? format : nullptr;
    }
    // Loading fails for every path, so a format that is not cached counts as missing.
    BOOL LoadFormat(const CString&) override { return FALSE; }
};

// The view harness with the preview frame as the main window.
class PreviewHarness : public ViewHarness {
public:
    PreviewHarness()
    {
        // The base constructor has already opened a frame. It is destroyed and its messages are
        // handled before the new one takes over.
        frame->DestroyWindow();
        KvPumpPendingMessages();
        previewFrame = new CPreviewFrame;
        previewFrame->Create(nullptr, L"Preview test");
        previewFrame->MoveWindow(0, 0, 1000, 800);
        previewFrame->ShowWindow(SW_SHOW);
        // Both references must move to the new frame: tests use h.frame, and code that goes
        // through the application uses m_pMainWnd.
        frame = previewFrame;
        app.m_pMainWnd = previewFrame;
        KvPumpPendingMessages();
    }
    // This runs before the base class takes down the frame, so the map window is closed while its
    // owner still exists.
    ~PreviewHarness() { previewFrame->mapLink.CloseMapWindow(); }
    PreviewHarness(const PreviewHarness&) = delete;
    PreviewHarness& operator=(const PreviewHarness&) = delete;
    CPreviewFrame* previewFrame = nullptr;
};

// The map window stands in as the owner dialog of a preview.
struct MapUnderTest {
    explicit MapUnderTest(CWnd* frame)
    {
        // GoogleTest's ASSERT macros return from the function and cannot be used in a constructor,
        // so a failure is recorded with EXPECT and the test goes on.
        EXPECT_TRUE(map.Create(IDD_MAP_WINDOW, frame));
        map.ShowWindow(SW_SHOW);
        KvPumpPendingMessages();
    }
    // Dereferences the map's preview, which exists once Create has succeeded.
    CPagePreview& preview() { return *map.m_pPreview; }
    CSkyDialog map;
};

// Compares the corners exactly as stored, without ordering them: the same area with its corners
// swapped counts as different.
bool SameArea(const CDoubleRect& a, const CDoubleRect& b)
{
    return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

} // namespace

TEST(PagePreview, CentringOffsetHalvesTheSpareRoomTruncatingTowardZero)
{
    // The result is (paper - control) / 2 for each direction. 51 - 100 = -49 gives -24 and not
    // -25, and 301 - 100 = 201 gives 100.
    struct Case {
        int cw, ch, pw, ph, x, y;
    };
    const Case cases[] = {
        {300, 200, 100, 50, -100, -75},  // smaller paper: centred
        {100, 100, 51, 51, -24, -24},    // odd room truncates toward zero
        {100, 100, 301, 300, 100, 100},  // larger paper: shifted left and up
        {160, 160, 160, 160, 0, 0},
    };
    for (const Case& c : cases) {
        const CPoint p = KvPreviewCentringOffset(c.cw, c.ch, c.pw, c.ph);
        EXPECT_EQ(p.x, c.x) << c.cw << "x" << c.ch << " " << c.pw << "x" << c.ph;
        EXPECT_EQ(p.y, c.y) << c.cw << "x" << c.ch << " " << c.pw << "x" << c.ph;
    }
}

TEST(PagePreview, SetUpGivesAnEmptyDrawingPageAndReadsOnlyWhenPathOrPageChange)
{
    PreviewHarness h;
    MapUnderTest m(h.frame);
    // Checked first because preview() dereferences this pointer.
    ASSERT_NE(m.map.m_pPreview, nullptr);
    CPagePreview& p = m.preview();
    // The control is marked as a preview from the start, while the second flag tells whether there
    // is a page to show and stays 0 until one has been read.
    EXPECT_EQ(p.m_bPreview, 1);
    EXPECT_EQ(p.m_bPreviewContent, 0);
    EXPECT_EQ(p.m_ptPreviewOffset, CPoint(0, -30));
    ASSERT_NE(p.m_pPreviewDoc, nullptr);
    EXPECT_EQ(p.GetDocKind(), 1);
    // The preview's document hands out this fixed page, so it must change together with m_pPage;
    // the same check is repeated after the first read.
    EXPECT_EQ(p.m_pPreviewDoc->m_pFixedPage, p.m_pPage);

    p.SetDrawing(L"C:\\Work\\Plan.zmw", 2);
    EXPECT_EQ(h.previewFrame->reads, 1);
    EXPECT_EQ(p.m_bPreviewContent, 1);
    ASSERT_NE(p.m_pPage, nullptr);
    EXPECT_EQ(p.m_pPage->m_nPageNo, 2);
    EXPECT_EQ(p.m_pPreviewDoc->m_pFixedPage, p.m_pPage);

    // Neither the path nor the page number differs, so the read count must stay at 1.
    p.SetDrawing(L"c:\\WORK\\plan.ZMW", 2);  // same page, other letter case
    EXPECT_EQ(h.previewFrame->reads, 1);
    p.SetDrawing(L"C:\\Work\\Plan.zmw", 3);
    EXPECT_EQ(h.previewFrame->reads, 2);
    EXPECT_EQ(p.m_pPage->m_nPageNo, 3);
    // LoadPage skips the comparison that SetDrawing makes, so the count rises although path and
    // page are the same.
    p.LoadPage();  // reads again whatever is shown
    EXPECT_EQ(h.previewFrame->reads, 3);

    // A page that cannot be read blanks the preview; the paint draws nothing.
    p.SetDrawing(L"C:\\Work\\Plan.zmw", 9);
    EXPECT_EQ(p.m_bPreviewContent, 0);
    p.Invalidate();
    p.UpdateWindow();
    CClientDC dc(&p);
    const COLORREF paper = static_cast<COLORREF>(TheProgramSettings().color.background);
    CRect client;
    p.GetClientRect(&client);
    // Looks at every fourth pixel of the middle row; not one of them may have the paper's colour.
    int paperPixels = 0;
    for (int x = 0; x < client.Width(); x += 4)
        paperPixels += dc.GetPixel(x, client.Height() / 2) == paper ? 1 : 0;
    EXPECT_EQ(paperPixels, 0);
}

TEST(PagePreview, ShownPagePaintsThePaperCentredInTheControl)
{
    PreviewHarness h;
    MapUnderTest m(h.frame);
    CPagePreview& p = m.preview();
    p.SetDrawing(L"C:\\Work\\Plan.zmw", 1);
    // Without content nothing is painted, and the pixel checks below would tell nothing about
    // centring.
    ASSERT_EQ(p.m_bPreviewContent, 1);
    p.Invalidate();
    p.UpdateWindow();
    CClientDC dc(&p);
    CRect client;
    p.GetClientRect(&client);
    const COLORREF paper = static_cast<COLORREF>(TheProgramSettings().color.background);
    // The paper's middle stands in the middle of the control.
    EXPECT_EQ(dc.GetPixel(client.Width() / 2, client.Height() / 2 + 10), paper);
    // Finds the first and last paper pixel of one row. Drawn entities between them may have other
    // colours without changing the result.
    int left = -1;
    int right = -1;
    const int row = client.Height() / 2 + 10;
    for (int x = 0; x < client.Width(); ++x)
        if (dc.GetPixel(x, row) == paper) {
            if (left < 0)
                left = x;
            right = x;
        }
    ASSERT_GE(left, 0);
    // The margin left of the paper is compared with the one to its right. Width - 1 - right counts
    // the pixels after the last paper pixel; a difference of up to 3 is accepted for rounding and
    // borders.
    EXPECT_LE(std::abs(left - (client.Width() - 1 - right)), 3) << left << " " << right;
    // Optional help for looking at the result: if the variable names a file, the control is saved
    // there as a binary PPM picture. Nothing in the test depends on it.
    if (const char* picture = std::getenv("KV_PREVIEW_PICTURE")) {
        // Binary mode keeps Windows from turning a colour byte of value 10 into two bytes, which
        // would shift the rest of the picture.
        std::ofstream out(picture, std::ios::binary);
        out << "P6\n" << client.Width() << " " << client.Height() << "\n255\n";
        for (int y = 0; y < client.Height(); ++y)
            for (int x = 0; x < client.Width(); ++x) {
                const COLORREF c = dc.GetPixel(x, y);
                out.put(static_cast<char>(GetRValue(c)))
                    .put(static_cast<char>(GetGValue(c)))
                    .put(static_cast<char>(GetBValue(c)));
            }
    }
}

TEST(PagePreview, CachedFormatIsNeverDeletedAndADrawingPageReplacesIt)
{
    PreviewHarness h;
    COneFormatCache cache;
    // The test owns this page from here to the end; the cache and the preview just point to it.
    auto* format = MakeTestPage(0);
    cache.format = format;
    SetDocumentCaches(&cache);
    {
        // The inner block destroys the map window and its preview before the format is looked at
        // again after it.
        MapUnderTest m(h.frame);
        CPagePreview& p = m.preview();
        // A failed lookup must leave the preview as it was, here still empty.
        p.SetFormat(L"Missing.FMW");  // neither cached nor loadable: unchanged
        EXPECT_EQ(p.m_bPreviewContent, 0);
        EXPECT_EQ(p.m_bPageFromCache, 0);
        p.SetFormat(L"a4.fmw");
        // The preview shows the cached object itself, and m_bPageFromCache records that it must
        // not delete it. m_pFormat stays null because the format is the page here, not the
        // background of one.
        EXPECT_EQ(p.m_pPage, format);
        EXPECT_EQ(p.m_bPageFromCache, 1);
        EXPECT_EQ(p.m_pFormat, nullptr);
        EXPECT_EQ(p.m_bPreviewContent, 1);
        p.SetFormat(L"A4.FMW");  // same path: nothing
        EXPECT_EQ(p.m_pPage, format);
        // The drawing page takes the format's place; the format stays whole.
        p.SetDrawing(L"C:\\Work\\Plan.zmw", 1);
        EXPECT_NE(p.m_pPage, format);
        // The flag must go back to 0 with the new page, which belongs to the preview and has to be
        // freed by it.
        EXPECT_EQ(p.m_bPageFromCache, 0);
        ASSERT_NE(format->m_pList, nullptr);
        // Six is the number of entities MakeTestPage put there; a smaller count would mean that
        // the preview had emptied the cached page.
        EXPECT_EQ(format->m_pList->GetCount(), 6);
        // A page naming the cached format shows it as its format.
        p.m_pPage->m_PageInfo.m_strFormatName = L"A4.FMW";
        // The page is read anew, so the name set on the old page is lost with it.
        p.LoadPage();
        EXPECT_EQ(p.m_pFormat, nullptr);  // the frame's new copy names none
    }
    // The map window and its preview are gone; the format is still ours.
    EXPECT_EQ(format->m_pList->GetCount(), 6);
    // The global pointer is cleared before the local cache goes out of scope.
    SetDocumentCaches(nullptr);
    // The container's entities are deleted first and the container after them, the same order as
    // in the shared page's deleter in the next test.
    format->DeleteEntities();
    delete format;
}

// A shared page (a cached symbol) is held by the preview while it shows it,
// on the sheet the owner names rather than its own paper, and is let go
// once another page takes its place.
TEST(PagePreview, ASharedPageLivesWhileShownOnTheSheetAskedFor)
{
    PreviewHarness h;
    MapUnderTest m(h.frame);
    CPagePreview& p = m.preview();
    // The deleter frees the entities and then the page, so the last owner to let go cleans up
    // completely. Paper kind 6 differs from the sheet 3 passed to ShowSharedPage below.
    std::shared_ptr<CDataContainer> symbol(MakeTestPage(1, L"1/1", 6), [](CDataContainer* c) {
        c->DeleteEntities();
        delete c;
    });
    // A weak pointer tells whether the page still exists without keeping it alive.
    const std::weak_ptr<CDataContainer> watched = symbol;
    p.ShowSharedPage(symbol, 3);
    symbol.reset();  // the cache lets it go
    // The test's own reference is gone, so the preview must hold one.
    ASSERT_FALSE(watched.expired());
    EXPECT_EQ(p.m_pPage, watched.lock().get());
    // Page 9 is asked for and the shown page comes back: the preview's document answers with its
    // fixed page whatever its own number is.
    EXPECT_EQ(p.m_pPreviewDoc->GetPageData(9), p.m_pPage);
    EXPECT_EQ(p.m_bPreviewContent, 1);
    CRect client;
    p.GetClientRect(&client);
    // The A3 landscape sheet, centred, not the page's A0.
    const CPoint middle = p.ScrolledToClient(p.WorldToDevice(CDoublePoint(2100, 1485)));
    EXPECT_NEAR(middle.x, client.Width() / 2, 2);
    EXPECT_NEAR(middle.y, client.Height() / 2, 2);
    const CPoint lowerLeft = p.ScrolledToClient(p.WorldToDevice(CDoublePoint(0, 0)));
    // The sheet fills the control in one direction and has spare room in the other. The smaller of
    // the left and bottom distances is therefore the fixed margin, about 5 pixels.
    EXPECT_NEAR(std::min(lowerLeft.x, client.Height() - lowerLeft.y), 5, 2);
    // Shown again, the page is not freed by letting go of itself.
    p.ShowSharedPage(p.m_pSharedPage, 3);
    EXPECT_FALSE(watched.expired());
    p.Invalidate();
    p.UpdateWindow();
    // A page read for the preview takes its place.
    p.SetDrawing(L"C:\\Work\\Plan.zmw", 1);
    // Replacing the page drops the last reference, and the deleter has run by now.
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(p.m_bPageFromCache, 0);
    EXPECT_EQ(p.m_pPreviewDoc->GetPageData(1), p.m_pPage);
}

TEST(PagePreview, PointerPixelBecomesTheWorldPointTheActiveViewIsCentredOn)
{
    PreviewHarness h;
    MapUnderTest m(h.frame);
    CPagePreview& p = m.preview();
    p.SetDrawing(L"C:\\Work\\Plan.zmw", 1);
    const CPoint pixel(40, 50);
    p.CentreActiveViewOn(pixel);
    ASSERT_EQ(h.previewFrame->centreRequests, 1);
    // The scroll offset is added to the pixel before the conversion, because DeviceToWorld expects
    // unscrolled device coordinates. Leaving it out would move the point by 30 pixels vertically.
    const CDoublePoint expected = p.DeviceToWorld(pixel + p.m_ptPreviewOffset);
    EXPECT_DOUBLE_EQ(h.previewFrame->lastCentre.x, expected.x);
    EXPECT_DOUBLE_EQ(h.previewFrame->lastCentre.y, expected.y);
    // The middle of the control is about the middle of the paper.
    CRect client;
    p.GetClientRect(&client);
    p.CentreActiveViewOn(CPoint(client.Width() / 2, client.Height() / 2));
    // 1050 is half the width of A4 in tenths of a millimetre; the wide tolerance allows for the
    // coarse scale of a small preview.
    EXPECT_NEAR(h.previewFrame->lastCentre.x, 1050.0, 150.0);
}

TEST(PagePreviewDlg, OpensCentredFirstThenWhereItWasClosedAndKeepsAPageItCannotReplace)
{
    PreviewHarness h;
    CWinApp* app = AfxGetApp();
    ASSERT_NE(app, nullptr);
    // The dialog takes -10000 as no stored position and centres itself. Set here because an
    // earlier run may have left a real value.
    app->WriteProfileInt(L"PreviewWnd", L"Left", -10000);  // as never written

    auto* dlg = new CPagePreviewDlg(h.frame);
    ASSERT_TRUE(dlg->Create(IDD_PAGE_PREVIEW, h.frame));
    ASSERT_NE(dlg->m_pView, nullptr);
    EXPECT_EQ(dlg->m_pView->m_ptPreviewOffset, CPoint(0, -30));
    CRect frameRect;
    CRect dlgRect;
    h.frame->GetWindowRect(&frameRect);
    dlg->GetWindowRect(&dlgRect);
    // Centring divides by two, so a difference of up to two pixels is accepted.
    EXPECT_LE(std::abs(dlgRect.CenterPoint().x - frameRect.CenterPoint().x), 2);

    dlg->SetPage(L"C:\\Work\\Plan.zmw", 2);
    EXPECT_EQ(h.previewFrame->dialogReads, 1);
    // Kept so that the failed read below can be checked against the very same object.
    CDataContainer* shown = dlg->m_pView->m_pPage;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->m_nPageNo, 2);
    dlg->SetPage(L"C:\\WORK\\PLAN.ZMW", 2);
    EXPECT_EQ(h.previewFrame->dialogReads, 1);
    dlg->SetPage(L"C:\\Work\\Plan.zmw", 7);  // unreadable: the old page stays
    // The attempt is made and counted, but its failure keeps the old page. The preview control
    // differs: it goes blank when a read fails.
    EXPECT_EQ(h.previewFrame->dialogReads, 2);
    EXPECT_EQ(dlg->m_pView->m_pPage, shown);
    EXPECT_EQ(dlg->m_pView->m_bPreviewContent, 1);

    // Resizing keeps the view 6 pixels short of the client.
    dlg->SetWindowPos(nullptr, 150, 120, 320, 280, SWP_NOZORDER);
    KvPumpPendingMessages();
    CRect client;
    CRect viewRect;
    dlg->GetClientRect(&client);
    dlg->m_pView->GetWindowRect(&viewRect);
    EXPECT_EQ(viewRect.Width(), client.Width() - 6);
    EXPECT_EQ(viewRect.Height(), client.Height() - 6);

    // Taken just before closing, as this is the place where the next dialog must open.
    dlg->GetWindowRect(&dlgRect);
    dlg->SendMessage(WM_CLOSE);
    KvPumpPendingMessages();
    EXPECT_TRUE(h.frame->GotCommand(ID_FRAME_PAGE_PREVIEW_CLOSED));
    // Closing destroys the window and clears the view pointer, but the dialog object remains and
    // is deleted by the test.
    EXPECT_EQ(dlg->m_pView, nullptr);
    delete dlg;

    auto* again = new CPagePreviewDlg(h.frame);
    ASSERT_TRUE(again->Create(IDD_PAGE_PREVIEW, h.frame));
    CRect reopened;
    again->GetWindowRect(&reopened);
    // Position and size both come back, so the rectangle must match exactly.
    EXPECT_EQ(reopened, dlgRect);
    again->DestroyWindow();
    delete again;
    // Puts the mark for no stored position back, so later tests start with a centred dialog.
    app->WriteProfileInt(L"PreviewWnd", L"Left", -10000);
}

TEST(MapWindow, CommandOpensAtTheActivePageAndClosesByCommandMenuOrCloseBox)
{
    PreviewHarness h;
    // The last argument makes page 2 the active one, which the map must pick up.
    CLentraxDoc* doc = h.NewDocument(1, L"Plan", {MakeTestPage(1), MakeTestPage(2)}, 2);
    // The path is the one the preview frame can read. FALSE keeps it out of MFC's list of recent
    // files.
    doc->SetPathName(L"C:\\Work\\Plan.zmw", FALSE);
    CNotingView* view = h.OpenView(doc);
    ASSERT_NE(view, nullptr);
    CMapWindowLink& link = h.previewFrame->mapLink;

    link.ToggleMapWindow(h.frame, nullptr);  // no active view: nothing
    EXPECT_EQ(link.Window(), nullptr);
    link.ToggleMapWindow(h.frame, view);
    ASSERT_NE(link.Window(), nullptr);
    CSkyDialog* map = link.Window();
    EXPECT_EQ(map->m_strPath, CString(L"C:\\Work\\Plan.zmw"));
    EXPECT_EQ(map->m_nPage, 2);
    ASSERT_NE(map->m_pPreview, nullptr);
    EXPECT_EQ(map->m_pPreview->m_bPreviewContent, 1);
    EXPECT_EQ(map->GetStyle() & WS_SYSMENU, static_cast<DWORD>(WS_SYSMENU));
    // The view's visible area replaced the first frame.
    EXPECT_EQ(map->m_pPreview->m_areaFrameShown, 1);
    // The area is the one the frame received last, so opening the map also made the view report
    // what it shows.
    EXPECT_TRUE(SameArea(map->m_pPreview->m_areaFrame, h.frame->lastVisible));
    CRect r;
    map->GetWindowRect(&r);
    CPoint corner = r.TopLeft();
    // The opening place is relative to the frame's client area, so the screen position is
    // converted before it is compared.
    h.frame->ScreenToClient(&corner);
    EXPECT_EQ(corner, CPoint(100, 100));

    link.ToggleMapWindow(h.frame, view);  // the command again closes it
    EXPECT_EQ(link.Window(), nullptr);

    link.ToggleMapWindow(h.frame, view);
    ASSERT_NE(link.Window(), nullptr);
    link.CloseMapWindow();  // the context menu's Close
    EXPECT_EQ(link.Window(), nullptr);

    // The close box: the window goes, the frame is told and forgets it; a
    // new one opens fresh at (100, 100).
    link.ToggleMapWindow(h.frame, view);
    ASSERT_NE(link.Window(), nullptr);
    // Moved and resized, so a map that remembered its place, as the page preview dialog does,
    // would fail the (100, 100) check below.
    link.Window()->MoveWindow(300, 200, 200, 200);
    link.Window()->SendMessage(WM_CLOSE);
    // Handles messages still waiting, so that the closing command has reached the frame and,
    // through its WindowProc, the link.
    KvPumpPendingMessages();
    EXPECT_TRUE(h.frame->GotCommand(ID_MAP_WINDOW_CLOSED));
    EXPECT_EQ(link.Window(), nullptr);
    link.ToggleMapWindow(h.frame, view);
    ASSERT_NE(link.Window(), nullptr);
    link.Window()->GetWindowRect(&r);
    corner = r.TopLeft();
    h.frame->ScreenToClient(&corner);
    EXPECT_EQ(corner, CPoint(100, 100));
    link.CloseMapWindow();
}

TEST(MapWindow, OnlyDrawingFormatAndSymbolDocumentsGetAMap)
{
    PreviewHarness h;
    struct Case {
        int kind;
        bool opens;
    };
    // Kinds 1, 3, 4 and 5 get a map; for 6 and 7 the command leaves the link without a window.
    const Case cases[] = {{1, true}, {3, true}, {4, true}, {5, true}, {6, false}, {7, false}};
    for (const Case& c : cases) {
        CLentraxDoc* doc = h.NewDocument(c.kind, L"Kind", {MakeTestPage(1)});
        CNotingView* view = h.OpenView(doc);
        ASSERT_NE(view, nullptr);
        h.previewFrame->mapLink.ToggleMapWindow(h.frame, view);
        EXPECT_EQ(h.previewFrame->mapLink.Window() != nullptr, c.opens) << c.kind;
        // Closes the map before the next case, because a toggle with an open map would close it
        // instead of opening one.
        h.previewFrame->mapLink.CloseMapWindow();
    }
}

TEST(MapWindow, TrackingLimitsAreaFrameAndDragCentring)
{
    PreviewHarness h;
    MapUnderTest m(h.frame);
    // Zeroed, so the limits read below can only have been filled in by the map window.
    MINMAXINFO info{};
    m.map.SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, 100);
    EXPECT_EQ(info.ptMinTrackSize.y, 100);
    EXPECT_EQ(info.ptMaxTrackSize.x, 1024);
    EXPECT_EQ(info.ptMaxTrackSize.y, 1280);

    CPagePreview& p = m.preview();
    // Without a view, the preview starts with a frame of its own at a fixed place, shown until the
    // first visible area arrives.
    EXPECT_EQ(p.m_areaFrameShown, 1);
    EXPECT_TRUE(SameArea(p.m_areaFrame, CDoubleRect(1000, 1000, 1300, 1200)));
    // The first y is larger than the second; the area must be stored as it was sent, without
    // reordering.
    const CDoubleRect area(200, 2500, 900, 1800);
    EXPECT_EQ(m.map.SendMessage(FM_VISIBLE_AREA, reinterpret_cast<WPARAM>(&area), 0), 0);
    EXPECT_TRUE(SameArea(p.m_areaFrame, area));

    // Moving without the button does nothing; with it, and pressing, centre.
    m.map.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(20, 20));
    EXPECT_EQ(h.previewFrame->centreRequests, 0);
    // Pressing centres at once, before the pointer moves, and each move with the button held does
    // so again.
    m.map.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
    EXPECT_EQ(h.previewFrame->centreRequests, 1);
    m.map.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(25, 20));
    EXPECT_EQ(h.previewFrame->centreRequests, 2);
    // Input over the picture reaches the map window as through a static.
    p.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(30, 30));
    EXPECT_EQ(h.previewFrame->centreRequests, 3);

    // Resizing reads the page again even when nothing else changed.
    m.map.SetDrawing(L"C:\\Work\\Plan.zmw", 1);
    // Taken after SetDrawing, so its own read is not counted as one caused by the resize.
    const int before = h.previewFrame->reads;
    m.map.SetWindowPos(nullptr, 0, 0, 240, 260, SWP_NOMOVE | SWP_NOZORDER);
    KvPumpPendingMessages();
    // The exact number is left open, since one resize may bring more than one read.
    EXPECT_GT(h.previewFrame->reads, before);
    CRect client;
    CRect pictureRect;
    m.map.GetClientRect(&client);
    p.GetWindowRect(&pictureRect);
    EXPECT_EQ(pictureRect.Width(), client.Width());
}

TEST(PagePreview, PageDialogLinkPutsAPreviewOverTheDialogsFrameControl)
{
    PreviewHarness h;
    // A plain dialog made from the preview's template serves as owner, because it has the frame
    // control the link looks for.
    CDialog owner;
    ASSERT_TRUE(owner.Create(IDD_PAGE_PREVIEW, h.frame));
    CViewPageDialogLink link;
    EXPECT_EQ(link.CreatePagePreview(&owner, 4242), nullptr);  // no such control
    std::unique_ptr<IPagePreview> preview = link.CreatePagePreview(&owner, IDC_PREVIEW_FRAME);
    ASSERT_NE(preview, nullptr);
    preview->SetDrawing(L"C:\\Work\\Plan.zmw", 1);
    EXPECT_EQ(h.previewFrame->reads, 1);
    // The interface does not give access to the preview window, so the test goes through the
    // concrete adapter.
    auto* adapter = dynamic_cast<CViewPagePreviewAdapter*>(preview.get());
    ASSERT_NE(adapter, nullptr);
    EXPECT_EQ(adapter->Preview()->m_bPreviewContent, 1);
    // The dialog may go first; the preview object goes afterwards.
    owner.DestroyWindow();
    preview.reset();
}

TEST(MapWindow, ContextMenuCloseReachesTheFrame)
{
    PreviewHarness h;
    CScriptedUser user;
    MapUnderTest m(h.frame);
    // The program's frame handles 33519; this one must not grey it out.
    h.frame->m_bAutoMenuEnable = FALSE;
    // Queued before the click, because the menu is opened and answered while the message is being
    // handled.
    user.QueuePopupMenuChoice(ID_MAP_WINDOW_CLOSE);
    m.map.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(30, 30));
    KvPumpPendingMessages();
    EXPECT_TRUE(h.frame->GotCommand(ID_MAP_WINDOW_CLOSE));
}

TEST(TemplatePreview, TheMethodDialogShowsACopyOfTheChosenTemplateAndLetsItGoWithTheDialog)
{
    PreviewHarness h;
    KvScratchFolder folder;
    {
        // Writes a template with two entities for the dialog to find. The writer works on the list
        // without owning its entities, so they are deleted here.
        CEntityList drawing(10);
        drawing.AddTail(new CMovePen(CDoublePoint(100, 100)));
        drawing.AddTail(new CLine(CDoublePoint(900, 900)));
        CDLL_Rawfile writer(&drawing);
        CPageInfo info;
        info.paperKind = 0;
        ASSERT_NE(writer.WriteTemplate(CString(folder.path.c_str()) + L"\\Plan.TPX", info), 0);
        while (!drawing.IsEmpty())
            delete drawing.RemoveHead();
    }
    CViewTemplatePreviewHost host;
    SetTemplatePreviewHost(&host);
    // Saved and put back by hand after the dialog has closed, since no guard object does it in
    // this test.
    const CString savedTemplates = TheAppSettingValues().pathTemplate;
    // Must be set before the dialog runs, as it looks for its templates in this folder.
    TheAppSettingValues().pathTemplate = CString(folder.path.c_str());
    CScriptedUser user;
    bool shown = false;
    int content = 0;
    INT_PTR copied = 0;
    bool ownCopy = false;
    // The findings are copied into local variables here, because the preview no longer exists when
    // DoModal returns.
    user.OnDialog(229, [&](CDialogDriver& d) {
        auto* dialog = static_cast<CCreatePageMethodDialog*>(d.Dialog());
        // The template appears under its file name without the extension; selecting it is what
        // fills the preview.
        d.Select(CCreatePageMethodDialog::IDC_TEMPLATES, L"Plan");
        if (CPagePreview* preview = host.PreviewOf(dialog, CCreatePageMethodDialog::IDC_PREVIEW)) {
            shown = preview->IsWindowVisible() != FALSE;
            content = preview->m_bPreviewContent;
            if (const char* picture = std::getenv("KV_TEMPLATE_PREVIEW_PICTURE")) {
                preview->UpdateWindow();
                CClientDC dc(preview);
                CRect client;
                preview->GetClientRect(&client);
                std::ofstream out(picture, std::ios::binary);
                out << "P6\n" << client.Width() << " " << client.Height() << "\n255\n";
                for (int y = 0; y < client.Height(); ++y)
                    for (int x = 0; x < client.Width(); ++x) {
                        const COLORREF c = dc.GetPixel(x, y);
                        out.put(static_cast<char>(GetRValue(c)))
                            .put(static_cast<char>(GetGValue(c)))
                            .put(static_cast<char>(GetBValue(c)));
                    }
            }
            if (preview->m_pPage != nullptr && preview->m_pPage->m_pList != nullptr) {
                copied = preview->m_pPage->m_pList->GetCount();
                // Different first entities mean that the preview holds copies. With shared ones,
                // the dialog and the preview would both delete them.
                ownCopy = copied > 0 && preview->m_pPage->m_pList->GetHead() != dialog->m_previewEntities.GetHead();
            }
        }
        // Clicked even when no preview was found, so the dialog closes and the checks below report
        // the failure.
        d.Click(IDOK);
    });
    CCreatePageMethodDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    TheAppSettingValues().pathTemplate = savedTemplates;
    // The host is a local object, so its registration is removed before it goes out of scope.
    SetTemplatePreviewHost(nullptr);
    EXPECT_TRUE(shown);
    EXPECT_EQ(content, 1);
    EXPECT_EQ(copied, 2);
    EXPECT_TRUE(ownCopy) << "the dialog deletes its template entities itself";
    EXPECT_EQ(host.PreviewCount(), 0u) << "the preview goes with its dialog";
}
