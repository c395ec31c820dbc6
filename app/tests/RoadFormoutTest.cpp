// The format print as the user meets it in the started program: a format
// opened as a document is printed by the view's format print command
// (33383) onto the printer kept for format printing, here the PDF printer,
// and Formout draws the format file's lines, areas, texts, dimensions,
// arrows, callouts, symbols and reference zones on the sheet.
#include "app/FormoutHooks.h"
#include "app/MainFrame.h"
#include "app/tests/AppTestSupport.h"
#include "app/tests/RoadSupport.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "files/LibraryFileCommands.h"
#include "outside/entcore/Arc.h"
#include "outside/entcore/Arrow.h"
#include "outside/entcore/Flow.h"
#include "outside/entcore/Measurement.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/CircumStr.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/Paint.h"
#include "outside/entcore/Text.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/DrawingType.h"
#include "outside/streamer/RefArea.h"
#include "platform/core/LastError.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/files/GlobalMemory.h"
#include "platform/core/files/Path.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/PrintDialog.h"
#include "platform/win/PrinterBlocksFile.h"
#include "view/LentraxView.h"
#include "view/ViewCommandGroups.h"

#include <cstdlib>
#include <filesystem>
#include <type_traits>
#include <fstream>

namespace {

class AppRoadFormout : public KvRoadTest {};

// The Print Format File dialog (tested with formats/) is answered OK here
// with scale 1, and what Formout answered is kept.
struct KvRoadFormatPrint : CFormoutViewCommandDialogs {
    int asked = 0;
    int printed = 0;
    double scale = 1.0;
    BOOL lastResult = FALSE;
    BOOL RunFormatOutDialog(CLentraxView&, KvFormatOutFields& fields) override
    {
        ++asked;
        fields.scale = scale;
        return TRUE;
    }
    BOOL PrintFormatData(CDC* dc, CDataContainer* page, double scale, int hx, int hy, int vx, int vy,
                         int os) override
    {
        ++printed;
        lastResult = CFormoutViewCommandDialogs::PrintFormatData(dc, page, scale, hx, hy, vx, vy, os);
        return lastResult;
    }
};

void KvRoadAddRun(CObList& list, std::initializer_list<CDoublePoint> points, WORD lineKind = 0, WORD pen = 0)
{
    bool first = true;
    for (const CDoublePoint& p : points) {
        CEntity* e = first ? static_cast<CEntity*>(new CMovePen) : static_cast<CEntity*>(new CLine);
        if (first)
            static_cast<CMovePen*>(e)->SetPoint(p);
        else
            static_cast<CLine*>(e)->SetPoint(p);
        e->m_nLst = lineKind;
        e->m_nPen = pen;
        list.AddTail(e);
        first = false;
    }
}

// A new A3 landscape format file of the given name whose entities and
// reference area the filler adds.
template <class Fill>
CString KvWriteRoadFormat(const KvScratchFolder& folder, const char* name, Fill fill)
{
    const CString path = folder.File(name);
    EXPECT_NE(CLibraryFileCommands::CreateFormatFile(path, L"Print format", 3), 0);
    CObList list;
    CDLL_Rawfile reader(&list);
    SymbolHeader header{};
    SymHeader info{};
    reference ref{};
    CRefArea area;
    UINT count = 0;
    EXPECT_NE(reader.FmtDataRead(path, &header, count, &info, &ref, &area), 0);
    info.formatByte = 3;
    if constexpr (std::is_invocable_v<Fill, CObList&, CRefArea&, reference&>)
        fill(list, area, ref);
    else
        fill(list, area);
    CDLL_Rawfile writer(&list);
    writer.m_nDrawingType = 1;
    EXPECT_NE(writer.FmtDataWrite(path, &info, &ref, &area, kDrawingTypeV70), 0);
    while (!list.IsEmpty())
        delete static_cast<CObject*>(list.RemoveHead());
    return path;
}

// An A3 landscape title block: border, title block, texts, circles, an arc,
// a hatched area, a dashed line and a circle text.
CString KvMakePrintFormat(const KvScratchFolder& folder)
{
    return KvWriteRoadFormat(folder, "PRINT.FTL", [](CObList& list, CRefArea&) {
        KvRoadAddRun(list, {CDoublePoint(100, 100), CDoublePoint(4100, 100), CDoublePoint(4100, 2870),
                            CDoublePoint(100, 2870), CDoublePoint(100, 100)}, 0, 2);
        KvRoadAddRun(list, {CDoublePoint(2600, 100), CDoublePoint(2600, 600), CDoublePoint(4100, 600)});
        KvRoadAddRun(list, {CDoublePoint(2600, 350), CDoublePoint(4100, 350)}, 2);
        auto text = [&](const wchar_t* s, double x, double y, double size, WORD h) {
            auto* t = new CText;
            t->SetText(s);
            t->SetPoint(CDoublePoint(x, y));
            t->m_dHeight = size;
            t->m_nPosiH = h;
            t->m_nPosiV = 1;
            list.AddTail(t);
        };
        text(L"KORVANE TITLE", 3350, 475, 120, 0);
        text(L"Drawing No. 0001", 2650, 225, 80, 1);
        auto* circle = new CCircle;
        circle->m_ptCenter = CDoublePoint(600, 2370);
        circle->m_dRadius = circle->m_dRadius2 = 250;
        list.AddTail(circle);
        auto* filled = new CCircle;
        filled->m_ptCenter = CDoublePoint(600, 2370);
        filled->m_dRadius = filled->m_dRadius2 = 80;
        filled->m_bPaint = 1;
        filled->m_Color = 0x0000FF;
        list.AddTail(filled);
        auto* arc = new CArc;
        arc->m_ptCenter = CDoublePoint(1400, 2370);
        arc->m_dRadius = arc->m_dRadius2 = 250;
        arc->m_dSweepAngle = 3.14159265;
        list.AddTail(arc);
        auto* paint = new CPaint;
        paint->m_nHatch = 3;
        paint->m_bOutline = 1;
        paint->m_nCount = 4;
        paint->m_pPoints = new CDoublePoint[4]{CDoublePoint(2000, 2200), CDoublePoint(2500, 2200),
                                               CDoublePoint(2500, 2600), CDoublePoint(2000, 2600)};
        list.AddTail(paint);
        auto* ring = new CCircumStr;
        ring->SetText(L"ROUND TEXT");
        ring->m_ptCenter = CDoublePoint(3300, 2000);
        ring->m_dRadius = 300;
        ring->m_dHeight = 80;
        ring->m_dSweepAngle = 2 * 3.14159265358979;
        list.AddTail(ring);
    });
}

// PRINTER.DAT of the program folder keeps the PDF printer writing to pdf.
void KvKeepPdfPrinter(const std::filesystem::path& pdf)
{
    PRINTDLG pd{};
    pd.Flags = PD_RETURNDEFAULT;
    ASSERT_TRUE(PrintDlg(&pd));
    const CString device = L"PDF";
    const CString out = CString(pdf.wstring().c_str());
    const size_t chars = 4 + 4 + static_cast<size_t>(out.GetLength()) + 1 + 1;
    HGLOBAL names = ::GlobalAlloc(GHND, sizeof(DEVNAMES) + chars * sizeof(char16_t));
    auto* dn = static_cast<DEVNAMES*>(::GlobalLock(names));
    auto* text = reinterpret_cast<char16_t*>(dn + 1);
    const WORD base = sizeof(DEVNAMES) / sizeof(char16_t);
    dn->wDriverOffset = base;
    text[0] = 0;
    dn->wDeviceOffset = static_cast<WORD>(base + 1);
    for (int i = 0; i < 3; ++i)
        text[1 + i] = static_cast<char16_t>(device[i]);
    text[4] = 0;
    dn->wOutputOffset = static_cast<WORD>(base + 5);
    for (int i = 0; i < out.GetLength(); ++i)
        text[5 + i] = static_cast<char16_t>(out[i]);
    text[5 + out.GetLength()] = 0;
    ::GlobalUnlock(names);
    EXPECT_EQ(KvSavePrinterBlocks(KvProgramFolder() + L"\\PRINTER.DAT", pd.hDevMode, names),
              static_cast<DWORD>(ERROR_SUCCESS));
    ::GlobalFree(names);
    ::GlobalFree(pd.hDevMode);
    ::GlobalFree(pd.hDevNames);
}

} // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadFormout);

TEST_P(AppRoadFormout, TheViewsFormatPrintDrawsTheFormatThroughFormout)
{
    namespace fs = std::filesystem;
    KvScratchFolder dir;
    const CString format = KvMakePrintFormat(dir);
    const fs::path pdf = fs::path(dir.Native("format.pdf"));
    KvKeepPdfPrinter(pdf);

    CLentraxApp app;
    app.m_lpCmdLine = wcsdup(CString(L"\"") + format + L"\"");
    ASSERT_TRUE(app.InitInstance());
    auto* view = dynamic_cast<CLentraxView*>(app.GetActiveView());
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->m_pPage, nullptr);
    EXPECT_EQ(view->GetDocument()->m_nDocKind, 3);
    // The program's own answer is installed; this one only adds the dialog.
    ASSERT_NE(KvFormoutViewCommandDialogs(), nullptr);
    EXPECT_EQ(&ViewCommandDialogs(), KvFormoutViewCommandDialogs());
    KvRoadFormatPrint dialogs;
    SetViewCommandDialogs(&dialogs);
    CScriptedUser user;

    // A page record that names another paper: the sheet follows the file.
    view->m_pPage->m_PageInfo.paperKind = 2;
    view->SendMessage(WM_COMMAND, ID_VIEW_PRINT_FORMAT, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(dialogs.asked, 1);
    EXPECT_EQ(dialogs.printed, 1);
    EXPECT_TRUE(dialogs.lastResult);
    // The file's paper (A3 landscape) is written back into the page.
    EXPECT_EQ(view->m_pPage->m_PageInfo.paperKind, 3);
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_GT(fs::file_size(pdf), 1500u);
    if (const char* folder = std::getenv("KV_SCREENSHOTS"))
        fs::copy_file(pdf, fs::path(folder) / "road-formout-print.pdf", fs::copy_options::overwrite_existing);

    // With the page's paper right, the sheet turns to landscape.
    fs::remove(pdf);
    view->SendMessage(WM_COMMAND, ID_VIEW_PRINT_FORMAT, 0);
    CScriptedUser::Pump();
    EXPECT_TRUE(dialogs.lastResult);
    EXPECT_TRUE(user.MessageBoxes().empty());
    ASSERT_TRUE(fs::exists(pdf));
    if (const char* folder = std::getenv("KV_SCREENSHOTS"))
        fs::copy_file(pdf, fs::path(folder) / "road-formout-print-landscape.pdf",
                      fs::copy_options::overwrite_existing);

    // The program's answer prints with the platform class the program
    // detected: the dashed line of kind 2 takes the user-styled 2, 2 pattern.
    {
        CRecordingDC dc;
        ASSERT_TRUE(KvFormoutViewCommandDialogs()->PrintFormatData(&dc, view->m_pPage, 1.0, 0, 0, 0, 0, -1));
        bool dashed = false;
        for (const GdiCall& call : dc.GetCalls("LineTo"))
            dashed = dashed || ((call.pen.lopnStyle & PS_STYLE_MASK) == static_cast<DWORD>(PS_USERSTYLE) &&
                                call.penStyleEntries == std::vector<DWORD>{2, 2});
        EXPECT_TRUE(dashed);
    }

    // A format file gone from the disk prints an empty sheet, says which
    // file could not be read and loses nothing.
    const CString saved = view->m_pPage->m_strPath;
    view->m_pPage->m_strPath = dir.File("gone.ftl");
    view->SendMessage(WM_COMMAND, ID_VIEW_PRINT_FORMAT, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(dialogs.printed, 3);
    EXPECT_FALSE(dialogs.lastResult);
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_NE(user.LastMessageBoxText().Find(dir.File("gone.ftl")), -1);
    view->m_pPage->m_strPath = saved;

    // A scale the print window cannot take is refused before a sheet is spent.
    for (const double scale : {0.0, -1.0, 2.0, 50.0}) {
        SCOPED_TRACE(scale);
        user.ClearMessageBoxes();
        dialogs.scale = scale;
        view->SendMessage(WM_COMMAND, ID_VIEW_PRINT_FORMAT, 0);
        CScriptedUser::Pump();
        EXPECT_EQ(dialogs.printed, 3);
        EXPECT_EQ(user.MessageBoxes().size(), 1u);
    }

    KvInstallFormoutHooks();
    app.CloseAllDocuments(TRUE);
    if (app.m_pMainWnd != nullptr)
        app.m_pMainWnd->DestroyWindow();
    app.m_pMainWnd = nullptr;
    app.ExitInstance();
}

namespace {

// A format with a dimension, an arrow with a balloon, a callout box, a placed
// symbol and a reference area: every one of them reaches the sheet.
class AppRoadFormoutFigures : public KvRoadTest {};

struct KvFiguresPrint : CFormoutViewCommandDialogs {
    int printed = 0;
    BOOL lastResult = FALSE;
    BOOL RunFormatOutDialog(CLentraxView&, KvFormatOutFields& fields) override
    {
        fields.scale = 1.0;
        return TRUE;
    }
    BOOL PrintFormatData(CDC* dc, CDataContainer* page, double scale, int hx, int hy, int vx, int vy,
                         int os) override
    {
        ++printed;
        lastResult = CFormoutViewCommandDialogs::PrintFormatData(dc, page, scale, hx, hy, vx, vy, os);
        return lastResult;
    }
};

template <class T>
T* KvFigure(CObList& list, T* e)
{
    e->m_nLayer = 0;
    e->m_nPen = 0;
    e->m_nLst = 0;
    list.AddTail(e);
    return e;
}

// Symbol 1 of the library: a box of 200 x 100 from its base point (0, 0).
CString KvMakeFiguresLibrary(const KvScratchFolder& folder)
{
    const CString library = folder.File("figures.stl");
    CDLL_Rawfile maker(nullptr);
    maker.m_nDrawingType = 7;
    EXPECT_EQ(maker.CreateSybmolFile(library), 1);
    CObList list;
    KvFigure(list, new CMovePen)->SetPoint(CDoublePoint(0, 0));
    for (const CDoublePoint& p : {CDoublePoint(200, 0), CDoublePoint(200, 100), CDoublePoint(0, 100),
                                  CDoublePoint(0, 0), CDoublePoint(200, 100)})
        KvFigure(list, new CLine)->SetPoint(p);
    CDLL_Rawfile writer(&list);
    SymbolHeader header{};
    SymHeader info{};
    info.recordCount = static_cast<DWORD>(list.GetCount());
    EXPECT_EQ(writer.SymDataWrite(library, &header, 1, static_cast<UINT>(list.GetCount()), nullptr, nullptr, &info,
                                  0),
              1);
    while (!list.IsEmpty())
        delete static_cast<CObject*>(list.RemoveHead());
    return library;
}

CString KvMakeFiguresFormat(const KvScratchFolder& folder)
{
    return KvWriteRoadFormat(folder, "FIGURES.FTL", [](CObList& list, CRefArea& area, reference& ref) {
        // Both reference tables on, with the sizes the new format was given:
        // two stacked blocks of three cells, and one block of four rows.
        ref.Set32(reference::kDisplay, 1);
        ref.Set16(reference::kOriginX, 200);
        ref.Set16(reference::kOriginY, 200);
        ref.Set16(reference::kStairs, 2);
        ref.Set16(reference::kRows, 3);
        ref.Set16(reference::kInnerWidth, 1);
        ref.Set16(reference::kFrameWidth, 4);
        ref.Set32(reference::kOtherDisplay, 1);
        ref.Set16(reference::kOtherOriginX, 2800);
        ref.Set16(reference::kOtherOriginY, 700);
        ref.Set16(reference::kOtherStairs, 1);
        ref.Set16(reference::kOtherRows, 4);
        ref.Set16(reference::kOtherInnerWidth, 1);
        ref.Set16(reference::kOtherFrameWidth, 4);
        auto* dim = KvFigure(list, new CMeasurement);
        dim->m_nKind = 1;
        const CDoublePoint measured[2] = {CDoublePoint(600, 1800), CDoublePoint(1600, 1800)};
        dim->SetPoints(measured, 2);
        dim->m_ptPos = CDoublePoint(1100, 2000);
        dim->m_nMark = 3;
        dim->m_dDist = 20;
        dim->m_dHeight = 200;
        dim->m_dAmount = 40;
        dim->m_dChgVal = 0;
        dim->m_dArrow = 60;
        dim->m_bFree = 0;
        dim->m_dAngle = 0;
        dim->m_bIsometric = 0;
        dim->m_bOuterArrow1 = dim->m_bOuterArrow2 = -1;
        dim->m_Text.SetText(L"1000");
        dim->m_Text.m_dHeight = 60;
        dim->m_Text.m_nPosiH = 0;
        dim->m_Text.m_nPosiV = 2;
        dim->m_Text.m_ptOrigin = CDoublePoint(1100, 2010);
        dim->m_strUpper = L"0.5";
        dim->m_strLower = L"0.2";
        dim->m_dTolHeight = 0.5;

        auto* arrow = KvFigure(list, new CArrow);
        arrow->m_ptStart = CDoublePoint(2400, 2000);
        const CDoublePoint to(2900, 1600);
        arrow->SetPoints(&to, 1);
        arrow->m_nLineForm = 0;
        arrow->m_dArrowSize = 60;
        arrow->m_nArrowKind = 3;
        arrow->m_bBoth = 1;
        arrow->m_nStyle = 2;
        arrow->m_dBaloonR = 90;
        arrow->m_Text.SetText(L"5");
        arrow->m_Text.m_dHeight = 80;
        arrow->m_Text.m_ptOrigin = CDoublePoint(2400, 2000);

        auto* flow = KvFigure(list, new CFlow);
        flow->m_rcFrame = CDoubleRect(3000, 1000, 3600, 1400);
        flow->m_dTailRatio = 0.3;
        flow->m_dCornerRatio = 0.1;
        flow->m_nShape = 0;
        flow->m_bFill = 1;
        flow->m_Text.SetText(L"CALLOUT");
        flow->m_Text.m_dHeight = 60;
        flow->m_Text.m_ptOrigin = CDoublePoint(3300, 1250);

        auto* symbol = KvFigure(list, new CSymbol);
        symbol->m_nSymNo = 1;
        symbol->m_ptOrigin = CDoublePoint(700, 700);
        symbol->m_dScale = 0.1;

        area.rect = CDoubleRect(300, 300, 3900, 2670);
        area.frameShown = 1;
        area.columnsOn = 1;
        area.columnCount = 6;
        area.columnLabelKind = 0;
        area.columnFirstNumber = 1;
        area.columnLabelPlace = 2;
        area.rowsOn = 1;
        area.rowCount = 4;
        area.rowLabelKind = 1;
        area.rowFirstLetter = L'A';
        area.rowLabelPlace = 2;
    });
}

} // namespace

INSTANTIATE_TEST_SUITE_P(English, AppRoadFormoutFigures, ::testing::Values(2), KvRoadLanguageName);

TEST_P(AppRoadFormoutFigures, DimensionsArrowsCalloutsSymbolsAndZonesPrint)
{
    namespace fs = std::filesystem;
    KvScratchFolder dir;
    const CString library = KvMakeFiguresLibrary(dir);
    const CString format = KvMakeFiguresFormat(dir);

    CLentraxApp app;
    app.m_lpCmdLine = wcsdup(CString(L"\"") + format + L"\"");
    ASSERT_TRUE(app.InitInstance());
    auto* view = dynamic_cast<CLentraxView*>(app.GetActiveView());
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->m_pPage, nullptr);
    view->m_pPage->m_PageInfo.m_strSymbolLibrary = library;
    const fs::path pdf = fs::path(dir.Native("figures.pdf"));
    KvKeepPdfPrinter(pdf);
    KvFiguresPrint dialogs;
    SetViewCommandDialogs(&dialogs);
    CScriptedUser user;

    // Through the menu command onto the printer of the machine (a PDF file).
    view->SendMessage(WM_COMMAND, ID_VIEW_PRINT_FORMAT, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(dialogs.printed, 1);
    EXPECT_TRUE(dialogs.lastResult);
    EXPECT_TRUE(user.MessageBoxes().empty());
    ASSERT_TRUE(fs::exists(pdf));
    if (const char* folder = std::getenv("KV_SCREENSHOTS"))
        fs::copy_file(pdf, fs::path(folder) / "road-formout-figures.pdf", fs::copy_options::overwrite_existing);

    // What reached the sheet, on a recording printer of the same answer.
    CRecordingDC dc;
    ASSERT_TRUE(KvFormoutViewCommandDialogs()->PrintFormatData(&dc, view->m_pPage, 1.0, 0, 0, 0, 0, -1));
    std::wstring texts;
    for (const GdiCall& c : dc.GetCalls("ExtTextOut"))
        texts += c.text;
    EXPECT_NE(texts.find(L"1000"), std::wstring::npos);     // the dimension's value
    EXPECT_NE(texts.find(L"+0.5"), std::wstring::npos);     // and its deviations
    // The deviations at half the value's size, as the dimension keeps it:
    // the value's last figure comes right before the plus sign.
    int valueHeight = 0, deviationHeight = 0, previous = 0;
    for (const GdiCall& c : dc.GetCalls("ExtTextOut")) {
        const int height = std::abs(static_cast<int>(c.font.lfHeight));
        if (c.text == L"+" && deviationHeight == 0) {
            deviationHeight = height;
            valueHeight = previous;
        }
        previous = height;
    }
    EXPECT_GT(valueHeight, 0);
    EXPECT_NEAR(deviationHeight * 2, valueHeight, 2);
    EXPECT_NE(texts.find(L"CALLOUT"), std::wstring::npos);  // the callout's text
    EXPECT_NE(texts.find(L"112233445566"), std::wstring::npos);  // column labels, top and bottom
    EXPECT_NE(texts.find(L"AABBCCDD"), std::wstring::npos);      // row labels, left and right
    // Two filled heads of the arrow and two of the dimension; the callout box.
    EXPECT_GE(dc.GetCalls("Polygon").size(), 5u);
    EXPECT_EQ(dc.GetCalls("Ellipse").size(), 1u);  // the balloon
    // The symbol's diagonal: from its insertion point up and right.
    int diagonals = 0;
    POINT at{};
    for (const GdiCall& c : dc.GetCalls()) {
        if (c.name == "MoveTo")
            at = POINT{c.Arg(0), c.Arg(1)};
        if (c.name == "LineTo") {
            const int dx = c.Arg(0) - at.x;
            const int dy = at.y - c.Arg(1);
            if (dx > 0 && dy > 0 && std::abs(dx - 2 * dy) <= 4)
                ++diagonals;
            at = POINT{c.Arg(0), c.Arg(1)};
        }
    }
    EXPECT_EQ(diagonals, 1);
    // The reference tables' outlines: four sides of each of the three blocks
    // in the frame pen, from the block the file keeps whole.
    int framed = 0;
    for (const GdiCall& c : dc.GetCalls("LineTo"))
        framed += c.pen.lopnWidth.x == 4 ? 1 : 0;
    EXPECT_EQ(framed, 12);

    KvInstallFormoutHooks();
    app.CloseAllDocuments(TRUE);
    if (app.m_pMainWnd != nullptr)
        app.m_pMainWnd->DestroyWindow();
    app.m_pMainWnd = nullptr;
    app.ExitInstance();
}
