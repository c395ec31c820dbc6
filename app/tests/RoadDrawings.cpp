/*
 * Writes a symbol library, a page format and a three-page drawing that uses both, in one of two
 * file families. KvRoadWriteDrawing runs it all: it writes the library and the format, creates the
 * drawing file, then opens it and writes the pages one by one. Each writing step fills a list with
 * new entities, gives the list's address to a CDLL_Rawfile, and frees the entities once the write
 * is done. Positions and names come from KvRoadPlaces, so that tests can find the figures again.
 * Failures are reported through gtest expectations, so it has to run inside a test.
 */
#include "app/tests/RoadDrawings.h"

#include "fileformats/kvfile/DLL_FileRw.h"
#include "fileformats/kvfile/SymbolHeader.h"
#include "outside/entcore/Arc.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/ElecLine.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/Measurement.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/OR.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/DrawingType.h"
#include "outside/streamer/SymHeaderImage.h"
#include "platform/core/ObList.h"
#include "platform/core/files/File.h"
#include "symbols/tests/LibraryMaker.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <filesystem>
#include <initializer_list>

namespace {

using RoadAt = KvRoadPlaces;

// The list must hold nothing but entities made with new, as each is cast to CEntity and deleted.
// Pointers taken from the list are dead afterwards.
void RoadFreeEntities(CObList& list)
{
    while (!list.IsEmpty())
        delete static_cast<CEntity*>(list.RemoveHead());
}

// A run of connected segments through the points.
void RoadAddRun(CObList& list, std::initializer_list<CDoublePoint> points)
{
    // The first point becomes a CMovePen and each later one a CLine that keeps only its own end;
    // its start is the entity before it. Five points give one pen move and four lines. The lines
    // point at their predecessors, so a run must stay together in one list.
    CEntity* previous = nullptr;
    for (const CDoublePoint& p : points) {
        if (previous == nullptr) {
            previous = new CMovePen(p);
            list.AddTail(previous);
            continue;
        }
        auto* line = new CLine(p);
        line->m_pStart = previous;
        list.AddTail(line);
        previous = line;
    }
}

// The caller owns the text until it is put in a list. Symbol and format texts pass 0 for posiH,
// the page texts pass 1.
CText* RoadText(const wchar_t* value, double x, double y, double height, WORD posiH)
{
    auto* text = new CText;
    text->m_Text = CStringEx(value);
    text->m_ptOrigin = CDoublePoint(x, y);
    text->m_dHeight = height;
    text->m_nPosiH = posiH;
    text->m_nPosiV = 1;
    return text;
}

CString RoadPath(const CString& folder, const wchar_t* name, const wchar_t* extension)
{
    CString path;
    // The folder is cast to a plain pointer because Format takes variable arguments, where no
    // conversion to the type of %s takes place.
    path.Format(L"%s/%s.%s", static_cast<const wchar_t*>(folder), name, extension);
    return path;
}

// Symbol 1: a square about the base and its device-name attribute text.
CString RoadWriteLibrary(KvRoadFamily family, const CString& folder)
{
    // Extension and library tag are both chosen by the family and must agree: STL for Pdn, SMB
    // otherwise.
    const CString path = RoadPath(folder, RoadAt::kLibraryName, family == KvRoadFamily::Pdn ? L"STL" : L"SMB");
    EXPECT_TRUE(symbols_test::MakeLibrary(
        family == KvRoadFamily::Pdn ? symbols_test::LibraryTag::Stl : symbols_test::LibraryTag::Smb, path));
    CObList list;
    const double h = RoadAt::kSymbolHalf;
    // The first corner is repeated at the end to close the square, which runs from -h to h about
    // the base, so each side is 2h long.
    RoadAddRun(list, {CDoublePoint(-h, -h), CDoublePoint(h, -h), CDoublePoint(h, h), CDoublePoint(-h, h),
                      CDoublePoint(-h, -h)});
    // "*DN" is the same key under which RoadSymbol stores the device name of a placed symbol;
    // change both together.
    list.AddTail(RoadText(L"*DN", 0, RoadAt::kSymbolTextRise, 50, 0));
    CDLL_Rawfile writer(&list);
    SymbolHeader header{};
    SymHeader info;
    // The defaults go in first so that the number and text set after them stand.
    CSymHeaderImage::Defaults(info);
    info.symbolNumber = RoadAt::kSymbolNumber;
    // wcsncpy fills the rest of the 40 characters with zeros, here 36 after "Coil".
    std::wcsncpy(info.symbolText, L"Coil", 40);
    EXPECT_EQ(writer.SymDataWrite(path, &header, RoadAt::kSymbolNumber, 0, nullptr, nullptr, &info, 0), 1)
        << writer.GetLastErrorString().GetString();
    RoadFreeEntities(list);
    return path;
}

// The frame, the title block and its title text.
CString RoadWriteFormat(KvRoadFamily family, const CString& folder)
{
    const bool pdn = family == KvRoadFamily::Pdn;
    const CString path = RoadPath(folder, RoadAt::kFormatName, pdn ? L"FTL" : L"FMT");
    CObList list;
    RoadAddRun(list, {CDoublePoint(RoadAt::kFrameLeft, RoadAt::kFrameBottom), CDoublePoint(RoadAt::kFrameRight, RoadAt::kFrameBottom),
                      CDoublePoint(RoadAt::kFrameRight, RoadAt::kFrameTop), CDoublePoint(RoadAt::kFrameLeft, RoadAt::kFrameTop),
                      CDoublePoint(RoadAt::kFrameLeft, RoadAt::kFrameBottom)});
    // Three points are enough: they draw the left and top edges of the title block, and the frame
    // supplies the other two.
    RoadAddRun(list, {CDoublePoint(RoadAt::kTitleBlockLeft, RoadAt::kFrameBottom),
                      CDoublePoint(RoadAt::kTitleBlockLeft, RoadAt::kTitleBlockTop),
                      CDoublePoint(RoadAt::kFrameRight, RoadAt::kTitleBlockTop)});
    list.AddTail(RoadText(RoadAt::kTitle, RoadAt::kTitleX, RoadAt::kTitleY, 80, 0));
    CDLL_Rawfile writer(&list);
    SymHeader info;
    CSymHeaderImage::Defaults(info);
    std::wcsncpy(info.symbolText, L"Road A4", 40);
    info.formatByte = 0;
    EXPECT_EQ(writer.FmtDataWrite(path, &info, nullptr, nullptr, pdn ? kDrawingTypePDN : 5), 1)
        << writer.GetLastErrorString().GetString();
    RoadFreeEntities(list);
    return path;
}

// A placed symbol holds no shape, only the library name and symbol number, so both must match what
// RoadWriteLibrary wrote.
CSymbol* RoadSymbol(double y, const wchar_t* deviceName)
{
    auto* symbol = new CSymbol;
    symbol->m_ptOrigin = CDoublePoint(RoadAt::kSymbolX, y);
    symbol->m_nSymNo = RoadAt::kSymbolNumber;
    symbol->m_strLibName = RoadAt::kLibraryName;
    symbol->m_AttList.AddTail(new CSymAttText(L"*DN", deviceName));
    return symbol;
}

// One y serves both ends, in keeping with the horizontal flag set below.
CElecLine* RoadConnectLine(double x1, double x2, double y)
{
    auto* line = new CElecLine;
    line->m_ptStart = CDoublePoint(x1, y);
    line->m_ptEnd = CDoublePoint(x2, y);
    line->m_nLineKind = 1;
    line->m_bHorizontal = 1;
    // Both ends are drawn up to: free ends, as the connect-line tool leaves them.
    line->m_bConnectStart = line->m_bConnectEnd = 1;
    return line;
}

// The list takes over every entity made here; the caller frees them after writing the page.
void RoadFillFirstPage(CObList& list)
{
    auto* english = RoadText(RoadAt::kEnglish, RoadAt::kEnglishX, RoadAt::kEnglishY, RoadAt::kTextHeight, 1);
    english->m_FontName = L"Arial";
    list.AddTail(english);
    auto* japanese = RoadText(RoadAt::kJapanese, RoadAt::kJapaneseX, RoadAt::kJapaneseY, RoadAt::kTextHeight, 1);
    japanese->m_FontName = L"MS Gothic";
    japanese->m_nCharSet = 128;
    list.AddTail(japanese);

    auto* arc = new CArc;
    arc->m_ptCenter = CDoublePoint(RoadAt::kArcX, RoadAt::kArcY);
    // Equal radii make the arc circular; with a start of 0 and a sweep of pi radians it is half a
    // circle.
    arc->m_dRadius = arc->m_dRadius2 = RoadAt::kArcRadius;
    arc->m_dStartAngle = 0.0;
    arc->m_dSweepAngle = 3.141592653589793;
    list.AddTail(arc);
    auto* circle = new CCircle;
    circle->m_ptCenter = CDoublePoint(RoadAt::kCircleX, RoadAt::kCircleY);
    circle->m_dRadius = circle->m_dRadius2 = RoadAt::kCircleRadius;
    list.AddTail(circle);

    auto* dimension = new CMeasurement;
    dimension->m_nKind = 1;
    const CDoublePoint measured[2] = {CDoublePoint(RoadAt::kDimensionLeft, RoadAt::kDimensionFrom),
                                      CDoublePoint(RoadAt::kDimensionRight, RoadAt::kDimensionFrom)};
    dimension->SetPoints(measured, 2);
    // The text and line position lies midway between the measured points and at the height of the
    // dimension line.
    dimension->m_ptPos = dimension->m_ptMid =
        CDoublePoint((RoadAt::kDimensionLeft + RoadAt::kDimensionRight) / 2, RoadAt::kDimensionLineY);
    dimension->m_dHeight = RoadAt::kDimensionLineY - RoadAt::kDimensionFrom;
    dimension->m_dDist = 20.0;
    dimension->m_dAmount = 30.0;
    dimension->m_dArrow = 40.0;
    dimension->m_dAngle = 0.0;
    dimension->m_Text.m_ptOrigin = dimension->m_ptPos;
    dimension->m_Text.m_dHeight = 50.0;
    // The value is a fixed text, not worked out from the measured points, so moving them does not
    // change it.
    dimension->m_Text.m_Text = CStringEx(L"60.00");
    list.AddTail(dimension);

    // The connect lines stop at the symbol's edges, half a side from its centre, so none runs
    // through the square.
    const double left = RoadAt::kSymbolX - RoadAt::kSymbolHalf, right = RoadAt::kSymbolX + RoadAt::kSymbolHalf;
    list.AddTail(RoadSymbol(RoadAt::kSymbolY, RoadAt::kDeviceName));
    list.AddTail(RoadSymbol(RoadAt::kSecondSymbolY, RoadAt::kSecondDeviceName));
    list.AddTail(RoadConnectLine(RoadAt::kCircuitLeft, left, RoadAt::kSymbolY));
    list.AddTail(RoadConnectLine(right, RoadAt::kCircuitRight, RoadAt::kSymbolY));
    list.AddTail(RoadConnectLine(right, RoadAt::kCircuitRight, RoadAt::kSecondSymbolY));
    // Leaves the first circuit at the branch point, goes to the second symbol's height and ends at
    // that symbol's left edge, which is why the second symbol gets a connect line only on its
    // right. The count must equal the points filled in.
    auto* branch = new COR;
    branch->m_Points[0] = CDoublePoint(RoadAt::kBranchX, RoadAt::kSymbolY);
    branch->m_Points[1] = CDoublePoint(RoadAt::kBranchX, RoadAt::kSecondSymbolY);
    branch->m_Points[2] = CDoublePoint(left, RoadAt::kSecondSymbolY);
    branch->m_nCount = 3;
    branch->m_nDir = 0;
    branch->m_bConnectStart = branch->m_bConnectEnd = 1;
    list.AddTail(branch);
}

}  // namespace

const char* KvRoadDrawingName(KvRoadFamily family)
{
    return family == KvRoadFamily::Pdn ? "road.pdn" : "road.zmn";
}

// The file kind follows the family alone; the name is used as given, so its extension should fit,
// as those from KvRoadDrawingName do. The paths of all three files are returned.
KvRoadDrawingFiles KvRoadWriteDrawing(KvRoadFamily family, const KvScratchFolder& folder, const char* name,
                                      const CString& symbolFolder, const CString& formatFolder)
{
    // Makes missing parent folders too and leaves existing ones alone, so the two folders may be
    // the same.
    for (const CString& f : {symbolFolder, formatFolder})
        std::filesystem::create_directories(std::string(CStringA(f).GetString()));
    KvRoadDrawingFiles files;
    files.library = RoadWriteLibrary(family, symbolFolder);
    files.format = RoadWriteFormat(family, formatFolder);
    files.drawing = folder.File(name);

    const bool pdn = family == KvRoadFamily::Pdn;
    ZbnHeaderED header;
    CDLL_Rawfile maker;
    // The header layout and the maker's drawing type must name the same kind, so both are set in
    // one branch.
    if (pdn) {
        CDLL_Rawfile::ZbnHeaderInitPDN(&header);
        maker.m_nDrawingType = kDrawingTypePDN;
    } else {
        CDLL_Rawfile::ZbnHeaderInit(&header);
        maker.m_nDrawingType = kDrawingTypeZMN;
    }
    EXPECT_EQ(maker.ZbnDataCreate(files.drawing, &header), 1) << maker.GetLastErrorString().GetString();
    CFile file;
    EXPECT_TRUE(file.Open(files.drawing, CFile::modeReadWrite | CFile::shareDenyNone));
    for (short page = 1; page <= 3; ++page) {
        CObList list;
        // The line's height tells the pages apart: y is 300, 600 and 900 on pages 1 to 3.
        RoadAddRun(list, {CDoublePoint(300, 300.0 * page), CDoublePoint(900, 300.0 * page)});
        if (page == 1)
            RoadFillFirstPage(list);
        CDLL_Rawfile writer(&list);
        UINT none = 0;
        // Each page has a new writer, which first reads the open file and then writes with the
        // same header.
        EXPECT_EQ(writer.OpenedZbnDataRead(file, &header, 0, none, nullptr), 1) << writer.GetLastErrorString().GetString();
        CPageInfo record;
        record.m_strScale = L"1/1";
        // The page names its library and format without folder or extension; the names must be
        // those the two files were written under.
        record.m_strSymbolLibrary = RoadAt::kLibraryName;
        record.m_strFormatName = RoadAt::kFormatName;
        record.paperKind = 0;
        EXPECT_EQ(writer.OpenedZbnDataWrite(file, &header, page, &record, 1), 1)
            << writer.GetLastErrorString().GetString();
        RoadFreeEntities(list);
    }
    file.Close();
    return files;
}
