// The format print as the user meets it in the started program: a format
// opened as a document is printed by the view's format print command
// (33383) onto the printer kept for format printing, here the PDF printer,
// and Formout draws the format file's lines, areas and texts on the sheet.
#include "app/FormoutHooks.h"
#include "app/MainFrame.h"
#include "app/tests/AppTestSupport.h"
#include "app/tests/RoadSupport.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "files/LibraryFileCommands.h"
#include "outside/entcore/Arc.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/CircumStr.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/Paint.h"
#include "outside/entcore/Text.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/DrawingType.h"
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

#include <filesystem>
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

// An A3 landscape title block: border, title block, texts, circles, an arc,
// a hatched area, a dashed line and a circle text.
CString KvMakePrintFormat(const KvScratchFolder& folder)
{
    const CString path = folder.File("PRINT.FTL");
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
    CDLL_Rawfile writer(&list);
    writer.m_nDrawingType = 1;
    EXPECT_NE(writer.FmtDataWrite(path, &info, &ref, &area, kDrawingTypeV70), 0);
    while (!list.IsEmpty())
        delete static_cast<CObject*>(list.RemoveHead());
    return path;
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
