// The layers of a page's paint read back from a recording device: the
// comparison source, the format and its OLE items, the page's own items,
// the highlight rectangle, the rubber band of the active view only, the
// markers, the snap preview and cursor marks, the text follow-up, the old
// header copy; and what the view keeps for its page (comparison, contacts).

#include "view/tests/ViewTestKit.h"

#include "commands/PDFunc.h"
#include "commands/RubberBand.h"
#include "document/Contactor.h"
#include "document/RectItem.h"
#include "document/RefTable.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/testing/ScratchFolder.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/ClientDC.h"
#include "outside/compare/BlockDiff.h"
#include "render/CircuitCompareDisplay.h"
#include "render/ContactComments.h"
#include "render/PaintState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>

namespace {

// Only line and polyline calls count here. A rectangle or a text in the same colour is not found,
// and the colour must match exactly.
bool AnyPenColour(const std::vector<GdiCall>& calls, COLORREF color)
{
    return std::any_of(calls.begin(), calls.end(), [&](const GdiCall& c) {
        return (c.name == "LineTo" || c.name == "Polyline" || c.name == "PolylineTo") && c.pen.lopnColor == color;
    });
}

// Calls are counted, not segments: a polyline with many points adds one.
int CountPenColour(const std::vector<GdiCall>& calls, const char* name, COLORREF color)
{
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const GdiCall& c) {
        return c.name == name && c.pen.lopnColor == color;
    }));
}

// Tests may change the program settings and the drawing tool state freely. The settings are copied
// before each test and written back whole afterwards, also when an ASSERT ends the test early. The
// tool state is not saved but set to its defaults.
class PaintLayers : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_saved = TheProgramSettings();
        // The tests recognise layers by exact pen colours, so drawing in monochrome has to be off.
        TheProgramSettings().disp.monochrome = 0;
    }
    void TearDown() override
    {
        TheProgramSettings() = m_saved;
        TheDrawingToolState() = KvDrawingToolState();
    }
    CProgramSettings m_saved;
};

// A page whose comparison list holds one line beside the page's own.
CDataContainer* MakeComparedPage()
{
    CDataContainer* page = MakeTestPage(1);
    page->m_pOriginalList = new CEntityList(10);
    // The pen move sets the start and the line entity holds only its end, so these two entries
    // make one line from (500, 500) to (900, 500).
    page->m_pOriginalList->AddTail(new CMovePen(CDoublePoint(500, 500)));
    page->m_pOriginalList->AddTail(new CLine(CDoublePoint(900, 500)));
    return page;
}

TEST_F(PaintLayers, ComparisonSourceIsShiftedInItsColourWhenShown)
{
    ViewHarness h;
    CLentraxDoc* doc = h.NewDocument(1, L"Source", {MakeComparedPage()});
    CNotingView* view = h.OpenView(doc);
    ASSERT_NE(view, nullptr);
    // The view keeps a comparison for a page that carries its old circuit.
    EXPECT_NE(view->m_pCircuitComp, nullptr);
    const COLORREF source = 0x00DCDC;
    TheProgramSettings().circuitcomp.sourcecolor = static_cast<int>(source);
    // The layer is painted with the setting on and then off on the same view, so the second pass
    // also shows that nothing of the first is kept.
    for (int shown : {1, 0}) {
        TheProgramSettings().circuitcomp.sourcedisp = shown;
        CRecordingDC dc;
        view->OnDraw(&dc);
        EXPECT_EQ(AnyPenColour(dc.GetCalls(), source), shown == 1) << shown;
        // The paint must leave the source flag lowered whether the layer was drawn or not, as
        // anything drawn later would otherwise still count as comparison source.
        EXPECT_FALSE(KvComparisonSourceFlag());
    }
}

TEST_F(PaintLayers, APageWithoutComparisonListGetsNoComparison)
{
    ViewHarness h;
    CLentraxDoc* doc = h.NewDocument(1, L"Plain", {MakeTestPage(1)});
    CNotingView* view = h.OpenView(doc);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->m_pCircuitComp, nullptr);
    // Asking for an update by hand does not create a comparison either: without the page's old
    // list the answer is 0.
    EXPECT_EQ(view->UpdateCircuitCompare(), 0);
}

TEST_F(PaintLayers, FormatAndOleItemsFollowTheFormatOffFlag)
{
    ViewHarness h;
    CLentraxDoc* doc = h.NewDocument(1, L"Items", {MakeTestPage(1)});
    CNotingView* view = h.OpenView(doc);
    ASSERT_NE(view, nullptr);
    // The format lives on the stack and is only lent to the view, as are the two items to their
    // lists. The harness is declared first and so outlives them, which is why all these links are
    // cut at the end of the test.
    CDataContainer format;
    format.m_pList = new CEntityList(10);
    format.m_pList->AddTail(new CMovePen(CDoublePoint(300, 2500)));
    auto* formatLine = new CLine(CDoublePoint(1500, 2500));
    formatLine->m_Color = 0x00A0A0;
    format.m_pList->AddTail(formatLine);
    auto formatItem = std::make_unique<CRectItem>();
    formatItem->m_ptFirst = CDoublePoint(200, 1200);
    formatItem->m_ptSecond = CDoublePoint(600, 800);
    format.m_OleItems.AddTail(formatItem.get());
    auto pageItem = std::make_unique<CRectItem>();
    pageItem->m_ptFirst = CDoublePoint(1200, 1200);
    pageItem->m_ptSecond = CDoublePoint(1600, 800);
    view->m_pPage->m_OleItems.AddTail(pageItem.get());
    view->m_pFormat = &format;
    TheProgramSettings().disp.objectFrame = 0;
    // With the general object frame off, selecting the page's item is what earns it a frame. The
    // format's item is never selected and so serves as the counter-example.
    view->m_pSelection = pageItem.get();

    for (int hidden : {0, 1}) {
        view->m_pPage->m_PageInfo.m_bFormatHidden = hidden;
        CRecordingDC dc;
        view->OnDraw(&dc);
        const auto calls = dc.GetCalls();
        EXPECT_EQ(AnyPenColour(calls, 0x00A0A0), hidden == 0) << hidden;
        // Items are placed from their world corners each time they draw.
        const CRect pageRect(view->WorldToDevice(pageItem->m_ptFirst), view->WorldToDevice(pageItem->m_ptSecond));
        EXPECT_EQ(pageItem->m_rect, pageRect);
        const CRect formatRect(view->WorldToDevice(formatItem->m_ptFirst),
                               view->WorldToDevice(formatItem->m_ptSecond));
        // The format's item is only checked while the format is shown; the page's own item must be
        // placed in both passes.
        if (hidden == 0) {
            EXPECT_EQ(formatItem->m_rect, formatRect);
        }
        // Only the selected item is framed while the frame setting is off;
        // the tracker's border lies just outside the item.
        int frames = 0, formatFrames = 0;
        // A frame is recognised by its upper left corner, one pixel left of and above the item's
        // rectangle. For the format's item the pen must also be black to count.
        for (const GdiCall& c : dc.GetCalls("Rectangle")) {
            if (c.Arg(0) == pageRect.left - 1 && c.Arg(1) == pageRect.top - 1)
                ++frames;
            if (c.Arg(0) == formatRect.left - 1 && c.Arg(1) == formatRect.top - 1 && c.pen.lopnColor == 0)
                ++formatFrames;
        }
        EXPECT_GE(frames, 1) << hidden;
        EXPECT_EQ(formatFrames, 0) << hidden;
        formatItem->m_rect = CRect(10, -10, 10, -10);
    }
    // The selection, the format and both lists still point at local objects. They are cleared
    // before those objects are destroyed, since the view and its page live on until the harness
    // goes.
    view->m_pSelection = nullptr;
    view->m_pFormat = nullptr;
    format.m_OleItems.RemoveAll();
    view->m_pPage->m_OleItems.RemoveAll();
}

// The coil table of a drawing page: its frame in the format's line colour
// and the page's coil rows in it; a page of kind 7 and up has none.
TEST_F(PaintLayers, ADrawingPageListsItsCoilsInTheFormatsTable)
{
    ViewHarness h;
    CLentraxDoc* doc = h.NewDocument(1, L"Coils", {MakeTestPage(1)});
    CNotingView* view = h.OpenView(doc);
    ASSERT_NE(view, nullptr);
    CDataContainer format;
    format.m_pList = new CEntityList(10);
    reference& r = format.m_Reference;
    // The table description is cleared first, so that every field not set below is known to be
    // empty.
    r.Clear();
    r.Set32(reference::kDisplay, 1);
    r.Set32(reference::kLineColor, 0x0000B0);
    r.Set32(reference::kTextColor, 0x00B000);
    r.Set16(reference::kOriginX, 200);
    r.Set16(reference::kOriginY, 200);
    r.Set16(reference::kStairs, 1);
    r.Set16(reference::kRows, 3);
    r.Set16(reference::kInnerWidth, 1);
    r.Set16(reference::kFrameWidth, 1);
    r.Set16(reference::kCellWidth, 300);
    r.Set16(reference::kBlockHeight, 500);
    r.Set16(reference::kHeaderHeight, 100);
    auto* row = new CRefTable;
    // One coil row: device KM7 with its comment and code, and one contact with the text 312. The
    // name and the contact text are what the paint is searched for.
    row->m_pReference = new CReference;
    row->m_pReference->Name = CStringEx(L"KM7");
    row->m_pReference->MainComment = CStringEx(L"Pump");
    row->m_pReference->Code = CStringEx(L"*CS");
    auto* contact = new CContactor;
    contact->m_strText = L"312";
    row->m_ContactList.AddTail(contact);
    view->m_pPage->m_RefTables.AddTail(row);
    view->m_pFormat = &format;
    // The table's texts, in its colour; they go out a character at a time.
    auto texts = [](const std::vector<GdiCall>& calls) {
        // The pieces are joined in drawing order before the search, because no single call would
        // hold the whole "KM7".
        std::wstring all;
        for (const GdiCall& c : calls)
            if (c.textColor == 0x00B000)
                all += c.text;
        return all;
    };
    // The same page is painted as kind 1 and as kind 7, so only the kind decides. Frame, device
    // name and contact text must appear together and vanish together.
    for (WORD kind : {1, 7}) {
        view->m_pPage->m_PageInfo.pageKind = kind;
        CRecordingDC dc;
        view->OnDraw(&dc);
        const auto calls = dc.GetCalls();
        const std::wstring shown = texts(calls);
        EXPECT_EQ(AnyPenColour(calls, 0x0000B0), kind == 1) << kind;
        EXPECT_EQ(shown.find(L"KM7") != std::wstring::npos, kind == 1) << kind;
        EXPECT_EQ(shown.find(L"312") != std::wstring::npos, kind == 1) << kind;
    }
    // The format is a local object, so the view has to let go of it before the test ends.
    view->m_pFormat = nullptr;
}

TEST_F(PaintLayers, HighlightMarkersSnapPreviewCursorAndFollowUp)
{
    ViewHarness h;
    CLentraxDoc* doc = h.NewDocument(1, L"Marks", {MakeTestPage(1)});
    CNotingView* view = h.OpenView(doc);
    ASSERT_NE(view, nullptr);
    // All the marks are switched on for a single paint and told apart by call name, colour, place
    // and drawing mode.
    TheDrawingToolState().highlight = TRUE;
    TheDrawingToolState().highlightRect = CDoubleRect(400, 400, 800, 800);
    TheDrawingToolState().textFollowUp = TRUE;
    view->m_nMarkers = 2;
    view->m_markers[0] = CDoublePoint(1000, 1000);
    view->m_markers[1] = CDoublePoint(1200, 1000);
    view->m_bSnapPreviewShown = 1;
    view->m_snapPreviewPoint = CDoublePoint(1500, 1500);
    view->m_bRedrawCursorMark = 1;
    // The cursor mark is kept in device pixels, unlike the markers and the snap preview, which are
    // world points. It is therefore converted here.
    view->m_ptCursorMark = view->WorldToDevice(CDoublePoint(700, 700));

    CRecordingDC dc;
    view->OnDraw(&dc);
    const auto calls = dc.GetCalls();
    // The highlight: a red rectangle over the world rectangle.
    const CRect highlight(view->WorldToDevice(CDoublePoint(400, 800)), view->WorldToDevice(CDoublePoint(800, 400)));
    // The upper left corner comes from the smaller x and the larger world y, (400, 800). The
    // highlight is a Rectangle call, so it does not add to the red LineTo calls counted for the
    // markers: 2 markers * 2 diagonals = 4.
    bool found = false;
    for (const GdiCall& c : dc.GetCalls("Rectangle"))
        found = found || (c.pen.lopnColor == RGB(255, 0, 0) && c.Arg(0) == highlight.left &&
                          c.Arg(1) == highlight.top && c.Arg(2) == highlight.right);
    EXPECT_TRUE(found);
    // Two diagonals per marker.
    EXPECT_EQ(CountPenColour(calls, "LineTo", RGB(255, 0, 0)), 4);
    // The snap preview: a 9 x 9 square drawn by XOR with a 2-pixel pen.
    const CPoint snap = view->WorldToDevice(CDoublePoint(1500, 1500));
    // The square runs from 4 pixels before the point to 5 after it, because GDI leaves out the
    // right and bottom edge: 4 + 1 + 4 = 9 pixels.
    found = false;
    for (const GdiCall& c : dc.GetCalls("Rectangle"))
        found = found || (c.Arg(0) == snap.x - 4 && c.Arg(1) == snap.y - 4 && c.Arg(2) == snap.x + 5 &&
                          c.rop2 == R2_XORPEN && c.pen.lopnWidth.x == 2);
    EXPECT_TRUE(found);
    // The cursor mark is drawn once and noted as shown.
    EXPECT_EQ(view->m_bCursorMarkShown, 1);
    EXPECT_EQ(view->m_bRedrawCursorMark, 0);
    // This command leaves no trace among the drawing calls, so it is looked up in what the view
    // received.
    EXPECT_TRUE(view->Got(33671));
    // The view's own marks are taken back here; the highlight and the follow-up belong to the tool
    // state, which TearDown resets.
    view->m_bSnapPreviewShown = 0;
    view->m_nMarkers = 0;
}

// Answers the frame's active-view question with the view given.
class CActiveViewAnswer : public CWnd {
public:
    CWnd* answer = nullptr;
    // The pointer travels as the message result and can be changed between paints. Every other
    // message goes to the base class, so the window behaves normally otherwise.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == FM_GET_ACTIVE_VIEW)
            return reinterpret_cast<LRESULT>(answer);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST_F(PaintLayers, RubberBandOnlyInTheActiveView)
{
    ViewHarness h;
    CLentraxDoc* doc = h.NewDocument(1, L"Band", {MakeTestPage(1)});
    CNotingView* view = h.OpenView(doc);
    ASSERT_NE(view, nullptr);
    // The paint finds the band through the current tool, so the test has to hang its own band
    // there.
    CPDFunc* tool = CPDFuncManager::GetCurrentTool();
    ASSERT_NE(tool, nullptr);
    // The band's points are scrolled pixels, as the paint's device has them.
    auto* band = new CRubberBand(1, view->ClientToScrolled(CPoint(100, 100)), nullptr, view);
    // One point after the start makes a single segment from client (100, 100) to (300, 200). The
    // band is marked visible by hand, as no mouse movement has shown it.
    band->m_nCount = 1;
    band->m_ptClient[1] = view->ClientToScrolled(CPoint(300, 200));
    band->m_bVisible = 1;
    CRubberBand* saved = tool->m_pRubberBand;
    tool->m_pRubberBand = band;
    CActiveViewAnswer frame;
    ASSERT_TRUE(frame.CreateEx(0, L"STATIC", L"", WS_CHILD, CRect(0, 0, 5, 5), h.frame, 91));
    CWnd* main = h.app.m_pMainWnd;
    h.app.m_pMainWnd = &frame;
    const COLORREF bandColour = RGB(255, 127, 255);
    // Another window answered as the active one: no band here.
    for (CWnd* active : {static_cast<CWnd*>(view), static_cast<CWnd*>(&frame)}) {
        // First the view itself is named as active and the band must show, then another window and
        // it must not. Nothing else changes between the two paints.
        frame.answer = active;
        CRecordingDC dc;
        view->OnDraw(&dc);
        const auto calls = dc.GetCalls();
        // Any call made with the band's pen colour counts, whatever its kind, so the second pass
        // proves that nothing at all was drawn with that pen.
        const bool drawn = std::any_of(calls.begin(), calls.end(),
                                       [&](const GdiCall& c) { return c.pen.lopnColor == bandColour; });
        EXPECT_EQ(drawn, active == view);
    }
    h.app.m_pMainWnd = main;
    frame.DestroyWindow();
    tool->m_pRubberBand = saved;
    delete band;
}

TEST_F(PaintLayers, OldFamilyHeaderTakesTheV40Settings)
{
    ViewHarness h;
    CLentraxDoc* doc = h.NewDocument(1, L"Old", {MakeTestPage(1)});
    CNotingView* view = h.OpenView(doc);
    ASSERT_NE(view, nullptr);
    // Most of these values differ from one another, so a mix-up between the fields would show in
    // the checks below.
    TheProgramSettings().v40.dateForm = 3;
    TheProgramSettings().v40.zerosupresTp = 1;
    TheProgramSettings().v40.zerosupresZp = 2;
    TheProgramSettings().v40.zerosupresEtc = 0;
    TheProgramSettings().v40.fromtoEnglish = 1;
    // The date form 9 differs from the setting's 3, which tells a header left alone from one that
    // was overwritten.
    doc->m_ZbnHeader.dateForm = 9;
    doc->m_bOldHeader = 0;
    CRecordingDC dc;
    view->OnDraw(&dc);
    EXPECT_EQ(doc->m_ZbnHeader.dateForm, 9);
    // Only this flag changes between the two paints. With it set, painting itself copies the
    // settings into the document's header, so a paint is not free of effects on the document.
    doc->m_bOldHeader = 1;
    view->OnDraw(&dc);
    EXPECT_EQ(doc->m_ZbnHeader.dateForm, 3);
    EXPECT_EQ(doc->m_ZbnHeader.zeroSuppressTP, 1);
    EXPECT_EQ(doc->m_ZbnHeader.zeroSuppressZP, 2);
    EXPECT_EQ(doc->m_ZbnHeader.zeroSuppressOther, 0);
    EXPECT_EQ(doc->m_ZbnHeader.englishFromTo, 1);
    doc->m_bOldHeader = 0;
}

TEST_F(PaintLayers, TheDocumentAnswersContactTexts)
{
    ViewHarness h;
    CLentraxDoc* doc = h.NewDocument(1, L"Contacts", {MakeTestPage(1)});
    CNotingView* view = h.OpenView(doc);
    ASSERT_NE(view, nullptr);
    // The source is looked up by document, and a null document gets a null answer rather than a
    // default source.
    CContactTextSource* source = KvContactSourceFor(doc);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(KvContactSourceFor(nullptr), nullptr);
    CSymbol symbol;
    auto* att = new CSymAttText;
    // The device name is the value of the symbol's attribute, and the attribute's code comes back
    // beside it: "CR1" and "*DS".
    att->m_Code = L"*DS";
    att->m_Value = L"CR1";
    symbol.m_AttList.AddTail(att);
    CString name, code;
    ASSERT_TRUE(source->GetSymbolDeviceName(symbol, name, code));
    EXPECT_EQ(name, L"CR1");
    EXPECT_EQ(code, L"*DS");
    // The separator in the header doubles as the switch: a character turns it on, and zero means
    // that none is used.
    doc->m_ZbnHeader.deviceSeparator = u'-';
    EXPECT_TRUE(source->UsesPlcSeparator());
    EXPECT_EQ(source->PlcSeparator(), L'-');
    doc->m_ZbnHeader.deviceSeparator = 0;
    EXPECT_FALSE(source->UsesPlcSeparator());
    // Nothing in the cross references: no coil, no comment.
    CString comment, address, location;
    EXPECT_FALSE(source->FindCoilForContact(L"CR1", L"CR1", comment, address, location));
    EXPECT_TRUE(source->LookupComment(L"CR1").IsEmpty());
    // The page information belongs to the active view. Whether opening the view made it the active
    // one is left open here: if it did, its page's information is expected, otherwise null.
    EXPECT_EQ(source->GetCurrentPageInfo(), view == TheViewState().activeView ? &view->m_pPage->m_PageInfo : nullptr);
}

}  // namespace

namespace {

// Writes the window's client area as a binary PPM picture: a text header with width, height and
// the largest value 255, then red, green and blue as one byte each, row by row from the top. The
// file is opened in binary mode so that no byte with the value of a line end is altered.
void WriteLayersPicture(CWnd* view, const char* path)
{
    CRect client;
    view->GetClientRect(&client);
    CClientDC dc(view);
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << client.Width() << " " << client.Height() << "\n255\n";
    for (int y = 0; y < client.Height(); ++y)
        for (int x = 0; x < client.Width(); ++x) {
            const COLORREF c = dc.GetPixel(x, y);
            out.put(static_cast<char>(GetRValue(c))).put(static_cast<char>(GetGValue(c))).put(static_cast<char>(GetBValue(c)));
        }
}

bool LayersInkNear(CDC& dc, CPoint p, COLORREF color)
{
    // The search covers 5 x 5 pixels around the point, which allows for rounding from world to
    // pixels. The colour itself must match exactly.
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (dc.GetPixel(p.x + dx, p.y + dy) == color)
                return true;
    return false;
}

}  // namespace

// Here the layers are checked on the window's real pixels after a normal paint, where a layer
// covered by a later one would be missed; a recording of calls cannot show that.
TEST_F(PaintLayers, PixelsOfSourceHighlightItemAndMarkers)
{
    ViewHarness h;
    CDataContainer* page = MakeComparedPage();
    CLentraxDoc* doc = h.NewDocument(1, L"Pixels", {page});
    CNotingView* view = h.OpenView(doc);
    ASSERT_NE(view, nullptr);
    TheProgramSettings().circuitcomp.sourcedisp = 1;
    TheProgramSettings().circuitcomp.sourcecolor = 0x00C0C0;
    TheDrawingToolState().highlight = TRUE;
    TheDrawingToolState().highlightRect = CDoubleRect(1200, 2200, 1800, 2600);
    auto item = std::make_unique<CRectItem>();
    item->m_ptFirst = CDoublePoint(300, 1800);
    item->m_ptSecond = CDoublePoint(900, 1300);
    view->m_pPage->m_OleItems.AddTail(item.get());
    view->m_nMarkers = 1;
    view->m_markers[0] = CDoublePoint(1500, 1500);
    view->Invalidate();
    // UpdateWindow has the invalidated area painted at once, so the pixels are there when they are
    // read below.
    view->UpdateWindow();

    CClientDC dc(view);
    // World points become scrolled pixels first and client pixels second. Without the second step
    // each probe would be off by the scroll position.
    auto at = [&](double x, double y) { return view->ScrolledToClient(view->WorldToDevice(CDoublePoint(x, y))); };
    // The old circuit: its line from (500, 500) to (900, 500) moved by (20, -20).
    EXPECT_TRUE(LayersInkNear(dc, at(720, 480), 0x00C0C0));
    // The highlight's red edge, and the marker's red centre.
    EXPECT_TRUE(LayersInkNear(dc, at(1500, 2200), RGB(255, 0, 0)));
    EXPECT_TRUE(LayersInkNear(dc, at(1500, 1500), RGB(255, 0, 0)));
    // The item without a picture is framed where its world corners put it.
    EXPECT_TRUE(LayersInkNear(dc, at(300, 1550), 0x000000));
    // The item spans x 300 to 900 and y 1300 to 1800, so this is the middle of its lower edge,
    // (300 + 900) / 2 = 600. The probe before it is the middle of the left edge.
    EXPECT_TRUE(LayersInkNear(dc, at(600, 1300), 0x000000));
    // The picture is an aid for looking at the result and is written only when the environment
    // variable names a file; no check depends on it.
    if (const char* picture = std::getenv("KV_LAYERS_PICTURE"))
        WriteLayersPicture(view, picture);
    view->m_nMarkers = 0;
    // The item is owned by the local pointer, so the page's list must drop it before that pointer
    // deletes it.
    view->m_pPage->m_OleItems.RemoveAll();
}

TEST_F(PaintLayers, APictureItemIsStretchedIntoItsRectangle)
{
    // A red picture of 2 x 2 pixels.
    static const unsigned char kRedPicture[] = {
        0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00,
        0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x02, 0x00, 0x00, 0x00, 0xFD, 0xD4, 0x9A, 0x73, 0x00,
        0x00, 0x00, 0x10, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0x00, 0x44, 0x0C, 0x10,
        0x0A, 0x00, 0x1F, 0xEE, 0x03, 0xFD, 0x8B, 0x5F, 0x14, 0xD4, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E,
        0x44, 0xAE, 0x42, 0x60, 0x82};
    KvScratchFolder folder;
    {
        // The inner block closes the stream, so the picture is complete on disk before the item
        // loads it.
        std::ofstream out(folder.Native("red.png"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(kRedPicture), sizeof kRedPicture);
    }
    ViewHarness h;
    CLentraxDoc* doc = h.NewDocument(1, L"Picture", {MakeTestPage(1)});
    CNotingView* view = h.OpenView(doc);
    ASSERT_NE(view, nullptr);
    auto item = std::make_unique<CRectItem>();
    ASSERT_TRUE(item->LoadPicture(folder.File("red.png")));
    item->m_ptFirst = CDoublePoint(1200, 1800);
    item->m_ptSecond = CDoublePoint(1800, 1300);
    view->m_pPage->m_OleItems.AddTail(item.get());
    view->Invalidate();
    view->UpdateWindow();
    CClientDC dc(view);
    const CPoint middle = view->ScrolledToClient(view->WorldToDevice(CDoublePoint(1500, 1550)));
    // The probe is the centre of the item, x (1200 + 1800) / 2 and y (1800 + 1300) / 2. The source
    // is red all over, so stretching cannot change the colour, while an item that was only framed
    // would fail here.
    EXPECT_EQ(dc.GetPixel(middle), RGB(255, 0, 0));
    view->m_pPage->m_OleItems.RemoveAll();
}

namespace {

// A comparison whose answers the test sets.
struct ViewScriptedEngine : CCircuitCompareEngine {
    // With 1 the comparison goes on to its frames; 0 plays the circuit whose rows no longer match.
    int editResult = 1;
    std::vector<CBlockDiff> blocks;
    int CircuitCompre(CEntityList*, CEntityList*, CPageInfo*) override { return 1; }
    int CircuitBlock(int) override { return 1; }
    BOOL SymMatchRead() override { return TRUE; }
    BOOL IsSymMatchLoaded() const override { return TRUE; }
    int EditComp(CEntityList*, CPageInfo*) override { return editResult; }
    int BlockDataCompare(int&) override { return 1; }
    int BlockDataDiffSet(int count) override { return count; }
    void DeleteList(int) override {}
    // The pointer leads into the vector, so it holds only until the test assigns new blocks.
    const CBlockDiff* Blocks() const override { return blocks.data(); }
    // Entries come in pairs, one pair for each difference, so two entries count as one block.
    int BlockCount() const override { return static_cast<int>(blocks.size() / 2); }
};

}  // namespace

TEST_F(PaintLayers, ComparisonFramesDrawAndTheRowsMessageComesOnceAfterThePaint)
{
    CScriptedUser user;
    ViewHarness h;
    CDataContainer* page = MakeComparedPage();
    page->m_PageInfo.rowCount = 20;
    page->m_PageInfo.columnCount = 10;
    page->m_PageInfo.rowPitch = 100;
    page->m_PageInfo.columnPitch = 200;
    page->m_PageInfo.gridOriginX = 100;
    page->m_PageInfo.gridOriginY = 300;
    CLentraxDoc* doc = h.NewDocument(1, L"Compare", {page});
    CNotingView* view = h.OpenView(doc);
    ASSERT_NE(view, nullptr);
    // The factory hands the engine over to the display and keeps only this plain pointer for the
    // test. It is valid as long as the display keeps its engine.
    ViewScriptedEngine* engine = nullptr;
    view->m_pCircuitComp = std::make_unique<CCircuitCompareDisplay>(
        [&](int, int, ZbnHeaderED&, const CString&) -> std::unique_ptr<CCircuitCompareEngine> {
            auto made = std::make_unique<ViewScriptedEngine>();
            engine = made.get();
            return made;
        });
    // Create is what calls the factory; before it the engine pointer is still null and no answers
    // could be set.
    view->m_pCircuitComp->Create(view->ComparePage(), doc->m_ZbnHeader, L"");
    ASSERT_NE(engine, nullptr);
    // The second entry is left at its default and only completes the pair, so the paint must draw
    // exactly one frame.
    engine->blocks = {CBlockDiff::FromCells(2, 1, 5, 3), CBlockDiff()};
    TheProgramSettings().circuitcomp.framecolor = 0x00FF00;
    {
        CRecordingDC dc;
        view->OnDraw(&dc);
        EXPECT_EQ(CountPenColour(dc.GetCalls(), "Polyline", 0x00FF00), 1);
    }
    // The circuit lost a row: no frames, and one message for the change,
    // however often the page paints.
    engine->editResult = 0;
    // Three paints must bring one message box in total. The count is taken after the loop, since
    // repeating the message with each paint is the failure to catch.
    for (int i = 0; i < 3; ++i) {
        CRecordingDC dc;
        view->OnDraw(&dc);
        EXPECT_EQ(CountPenColour(dc.GetCalls(), "Polyline", 0x00FF00), 0);
    }
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    // Once told, the message must no longer be waiting, or the next paint would bring it again.
    EXPECT_FALSE(view->m_pCircuitComp->IsMessagePending());
    // Switched off on the screen: nothing drawn, yet differences are still told.
    engine->editResult = 1;
    // The engine reports differences again, so the missing frame can only come from this setting.
    TheProgramSettings().circuitcomp.disp = 0;
    CRecordingDC dc;
    view->OnDraw(&dc);
    EXPECT_EQ(CountPenColour(dc.GetCalls(), "Polyline", 0x00FF00), 0);
}
