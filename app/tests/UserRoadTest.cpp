// The road a user takes through the program: drawings made by the test
// open in views inside child frames, the frame reaches the views and the
// command manager through the program's links, views answer the frame's
// messages, and closing asks about unsaved work.
#include "app/ChildFrame.h"
#include "app/FrameLinks.h"
#include "app/FrameMessages.h"
#include "app/MainFrame.h"
#include "app/tests/AppTestSupport.h"
#include "commands/CommandMessages.h"
#include "commands/PDFuncManager.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "platform/afx/DocTemplate.h"
#include "platform/core/files/File.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/ClientDC.h"
#include "common/AppShell.h"
#include "view/LentraxView.h"
#include "view/ViewMessages.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

class AppUserRoad : public KvAppRunTest {};

// A drawing whose page 1 holds a frame of lines around A4 and a diagonal.
CString KvMakeRoadDrawing(const KvScratchFolder& folder, const char* name, const wchar_t* scale)
{
    const CString path = KvMakeTestDrawing(folder, name);
    ZbnHeaderED header;
    CDLL_Rawfile::ZbnHeaderInitV70(&header);
    ZbnSetText(header.tag, L"#V70");
    auto* list = new CEntityList(10);
    const CDoublePoint corners[] = {{100, 100}, {2000, 100}, {2000, 2870}, {100, 2870}, {100, 100}, {2000, 2870}};
    list->AddTail(new CMovePen(corners[0]));
    for (int i = 1; i < 6; ++i)
        list->AddTail(new CLine(corners[i]));
    CFile file;
    EXPECT_TRUE(file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
    CDLL_Rawfile writer(list);
    UINT none = 0;
    EXPECT_EQ(writer.OpenedZbnDataRead(file, &header, 0, none, nullptr), 1);
    CPageInfo record;
    record.m_strScale = scale;
    EXPECT_EQ(writer.OpenedZbnDataWrite(file, &header, 1, &record, 1), 1) << writer.GetLastErrorString().GetString();
    file.Close();
    while (!list->IsEmpty())
        delete list->RemoveHead();
    delete list;
    return path;
}

std::vector<CLentraxView*> KvOpenDrawingViews(CLentraxApp& app)
{
    std::vector<CLentraxView*> views;
    POSITION templates = app.GetFirstDocTemplatePosition();
    while (templates != nullptr) {
        CDocTemplate* docTemplate = app.GetNextDocTemplate(templates);
        POSITION docs = docTemplate->GetFirstDocPosition();
        while (docs != nullptr) {
            CDocument* doc = docTemplate->GetNextDoc(docs);
            POSITION pos = doc->GetFirstViewPosition();
            while (pos != nullptr)
                if (auto* v = dynamic_cast<CLentraxView*>(doc->GetNextView(pos)))
                    views.push_back(v);
        }
    }
    return views;
}

}  // namespace

// The frame asks the views and the command manager through the program's
// links: two drawings, one zoomed, the other follows through the frame.
TEST_F(AppUserRoad, TheFrameReachesItsDrawingViewsAndTheCommandManager)
{
    KvScratchFolder dir;
    const CString first = KvMakeRoadDrawing(dir, "one.pdn", L"1/1");
    const CString second = KvMakeRoadDrawing(dir, "two.pdn", L"1/5");
    KvRecordingFrameLink link;
    link.reallyOpen = true;
    CLentraxApp app;
    app.m_lpCmdLine = wcsdup(CString(L"\"") + first + L"\" \"" + second + L"\"");
    ASSERT_TRUE(app.InitInstance());
    auto* frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    const std::vector<CLentraxView*> views = KvOpenDrawingViews(app);
    ASSERT_EQ(views.size(), 2u);

    CFrameViewLink& viewLink = KvFrameViewLink();
    for (CLentraxView* v : views) {
        EXPECT_EQ(viewLink.IsSkipSave(v), v->m_bCloseRequest != 0);
        EXPECT_EQ(viewLink.WorldLengthToDevice(v, -100.0), viewLink.WorldLengthToDevice(v, 100.0));
        const CPoint p = viewLink.WorldToDevicePoint(v, CDoublePoint(20.0, 30.0));
        EXPECT_EQ(p, v->WorldToDevicePoint(CDoublePoint(20.0, 30.0)));
    }
    // Not a drawing view: the link keeps out of it.
    CDoubleRect none;
    EXPECT_FALSE(viewLink.GetVisibleWorldRect(nullptr, none));

    CLentraxView* a = views[0];
    CLentraxView* b = views[1];
    CDoubleRect whole, zoomed, followed;
    if (!a->m_bCloseRequest && !b->m_bCloseRequest) {
        ASSERT_TRUE(viewLink.GetVisibleWorldRect(a, whole));
        const double w = whole.x2 - whole.x1;
        const double h = whole.y2 - whole.y1;
        viewLink.ZoomToWorldRect(a, CDoubleRect(whole.x1, whole.y1, whole.x1 + w / 4, whole.y1 + h / 4));
        ASSERT_TRUE(viewLink.GetVisibleWorldRect(a, zoomed));
        EXPECT_LT(zoomed.x2 - zoomed.x1, w * 0.75);
        EXPECT_GT(viewLink.WorldLengthToDevice(a, 100.0), viewLink.WorldLengthToDevice(b, 100.0));

        // With views kept in step the frame zooms the other view alike.
        frame->MDIActivate(a->GetParentFrame());
        CMainFrame::SetSyncScroll(TRUE);
        frame->SyncViewZoom();
        CMainFrame::SetSyncScroll(FALSE);
        ASSERT_TRUE(viewLink.GetVisibleWorldRect(b, followed));
        EXPECT_NEAR(followed.x2 - followed.x1, zoomed.x2 - zoomed.x1, (zoomed.x2 - zoomed.x1) * 0.05);

        // A new scale read by the frame reaches the view.
        viewLink.SetViewScale(b, 20.0);
        EXPECT_EQ(b->m_dScale10, 20.0);
    } else {
        ADD_FAILURE() << "the test drawings opened without a page";
    }

    // A closing view is forgotten by every command.
    CPDFunc* current = CPDFuncManager::GetCurrentTool();
    if (current != nullptr) {
        current->SetView(a);
        KvFrameToolLink().ClearCommandOwnerView();
        EXPECT_EQ(current->GetView(), nullptr);
    }

    Shutdown(app);
}

namespace {

bool KvInkNear(CDC& dc, CPoint p, COLORREF background)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dc.GetPixel(p.x + dx, p.y + dy) != background)
                return true;
    return false;
}

}  // namespace

// A drawing opens in a view inside a child frame, its page is painted, and
// the frame's and the commands' messages zoom it, fit it again and read its
// scale; the second drawing takes over when activated.
TEST_F(AppUserRoad, ADrawingIsPaintedZoomedAndSwitchedThroughTheFramesMessages)
{
    KvScratchFolder dir;
    const CString first = KvMakeRoadDrawing(dir, "one.pdn", L"1/1");
    const CString second = KvMakeRoadDrawing(dir, "two.pdn", L"1/5");
    KvRecordingFrameLink link;
    link.reallyOpen = true;
    CLentraxApp app;
    app.m_lpCmdLine = wcsdup(CString(L"\"") + first + L"\" \"" + second + L"\"");
    ASSERT_TRUE(app.InitInstance());
    auto* frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    const std::vector<CLentraxView*> views = KvOpenDrawingViews(app);
    ASSERT_EQ(views.size(), 2u);
    CLentraxView* a = views[0]->GetDocument()->GetPathName() == first ? views[0] : views[1];
    CLentraxView* b = a == views[0] ? views[1] : views[0];
    ASSERT_NE(dynamic_cast<CChildFrame*>(a->GetParentFrame()), nullptr);

    frame->MDIActivate(a->GetParentFrame());
    EXPECT_EQ(frame->GetActiveChildView(), a);
    a->Invalidate();
    a->UpdateWindow();
    {
        CClientDC dc(a);
        const COLORREF background = KvAppShell().GetBackgroundColor();
        EXPECT_TRUE(KvInkNear(dc, a->ScrolledToClient(a->WorldToDevice(CDoublePoint(1050, 100))), background));
        EXPECT_TRUE(KvInkNear(dc, a->ScrolledToClient(a->WorldToDevice(CDoublePoint(1050, 1485))), background));
        EXPECT_FALSE(KvInkNear(dc, a->ScrolledToClient(a->WorldToDevice(CDoublePoint(1500, 800))), background));
    }
    if (const char* picture = std::getenv("KV_ROAD_PICTURE"))
        KvWriteViewPicture(a, picture);

    // The page's scale text, cut to the room the sender gives.
    wchar_t text[256] = {};
    EXPECT_EQ(b->SendMessage(VM_SCALE_TEXT, reinterpret_cast<WPARAM>(text), 0), 1);
    EXPECT_STREQ(text, L"1/5");
    wchar_t small[3] = {L'x', L'x', L'x'};
    EXPECT_EQ(b->SendMessage(VM_SCALE_TEXT, reinterpret_cast<WPARAM>(small), 3), 1);
    EXPECT_STREQ(small, L"1/");

    // The area-zoom command's corners come in either order.
    CDoubleRect whole, zoomed, fitted;
    a->GetVisibleWorldRect(whole);
    CDoublePoint c1(1200, 1600), c2(600, 900);
    EXPECT_EQ(a->SendMessage(VM_ZOOM_RECT, reinterpret_cast<WPARAM>(&c1), reinterpret_cast<LPARAM>(&c2)), 1);
    a->GetVisibleWorldRect(zoomed);
    EXPECT_LT(zoomed.x2 - zoomed.x1, (whole.x2 - whole.x1) / 2);
    EXPECT_LE(zoomed.x1, 600.0 + 1e-6);
    EXPECT_GE(zoomed.x2, 1200.0 - 1e-6);
    // Fitting the page again shows the whole drawn frame once more.
    a->SendMessage(WM_COMMAND, ID_VIEW_FIT_WHOLE_PAGE, 0);
    a->GetVisibleWorldRect(fitted);
    EXPECT_LE(fitted.x1, 100.0);
    EXPECT_GE(fitted.x2, 2000.0);
    EXPECT_NEAR(fitted.x2 - fitted.x1, whole.x2 - whole.x1, (whole.x2 - whole.x1) * 0.05);

    // Switching drawings: the frame reads the active view's scale.
    frame->MDIActivate(b->GetParentFrame());
    EXPECT_EQ(frame->GetActiveChildView(), b);
    double scale = 0.0;
    frame->SendMessage(FM_READVIEWSCALE, reinterpret_cast<WPARAM>(&scale), 0);
    EXPECT_DOUBLE_EQ(scale, 0.2);
    EXPECT_DOUBLE_EQ(b->m_dScale10, 2.0);
    frame->MDIActivate(a->GetParentFrame());
    frame->SendMessage(FM_READVIEWSCALE, reinterpret_cast<WPARAM>(&scale), 0);
    EXPECT_DOUBLE_EQ(scale, 1.0);
    Shutdown(app);
}

// Closing the last window of a changed page asks first: Cancel keeps the
// window, No drops the changes, Yes saves; an unchanged page closes quietly.
TEST_F(AppUserRoad, ClosingAChangedPageAsksWhetherToSaveIt)
{
    struct Case {
        bool modified;
        int answer;
        bool closes;
    };
    const Case cases[] = {{true, IDCANCEL, false}, {true, IDNO, true}, {true, IDYES, true}, {false, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        KvScratchFolder dir;
        const CString path = KvMakeRoadDrawing(dir, "plan.pdn", L"1/1");
        KvRecordingFrameLink link;
        link.reallyOpen = true;
        CLentraxApp app;
        app.m_lpCmdLine = wcsdup(CString(L"\"") + path + L"\"");
        ASSERT_TRUE(app.InitInstance());
        auto* view = dynamic_cast<CLentraxView*>(app.GetActiveView());
        ASSERT_NE(view, nullptr);
        CLentraxDoc* doc = view->GetDocument();
        ASSERT_NE(doc->GetPageData(1), nullptr);
        if (c.modified)
            doc->GetPageData(1)->SetModified(TRUE);
        CScriptedUser user;
        if (c.answer != 0)
            user.QueueMessageBoxAnswer(c.answer);
        view->GetParentFrame()->SendMessage(WM_CLOSE);
        if (c.modified) {
            ASSERT_EQ(user.MessageBoxes().size(), 1u);
            EXPECT_EQ(std::wstring(user.LastMessageBoxText().GetString()),
                      L"Does it save change of 1 page in " + std::wstring(path.GetString()) + L"?");
        } else {
            EXPECT_TRUE(user.MessageBoxes().empty());
        }
        EXPECT_EQ(app.GetOpenDocumentCount(), c.closes ? 0 : 1);
        Shutdown(app);
    }
}
