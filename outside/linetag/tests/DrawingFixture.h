#pragma once
// A scratch folder with a symbol library and a two-page ladder drawing
// written through the page-file library, for the wire tracing tests.
#include "fileformats/kvfile/SymHeader.h"
#include "fileformats/kvfile/SymbolHeader.h"
#include "outside/entcore/ContPoint.h"
#include "outside/entcore/ElecLine.h"
#include "outside/entcore/OR.h"
#include "outside/entcore/Symbol.h"
#include "outside/flatten/PageInfo.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/core/files/File.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>

namespace linetag_fixture {

struct Scratch {
    std::string path;
    Scratch()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "linetagXXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~Scratch() { std::filesystem::remove_all(path); }
    CString File(const char* name) const { return CString((path + "/" + name).c_str()); }
    CString Folder() const { return CString((path + "/").c_str()); }
};

inline void DeleteAll(CObList& list)
{
    POSITION pos = list.GetHeadPosition();
    while (pos)
        delete list.GetNext(pos);
    list.RemoveAll();
}

// Library symbols: 1 a horizontal two-terminal device (terminals 50 left and
// right of its origin), 2 the same at another number, 3 a wire-number mark
// with one terminal at its origin. The definitions' origin is (10, 20).
inline void WriteLibrary(const CString& path)
{
    struct Def {
        short number;
        std::initializer_list<std::pair<double, double>> points;
    };
    for (const Def& d : {Def{1, {{-40, 20}, {60, 20}}}, Def{2, {{-40, 20}, {60, 20}}}, Def{3, {{10, 20}}}}) {
        CObList list;
        for (const auto& [x, y] : d.points) {
            auto* p = new CContPoint;
            p->SetPoint(CDoublePoint(x, y));
            list.AddTail(p);
        }
        CDLL_Rawfile writer(&list);
        SymHeader info{};
        info.symbolNumber = d.number;
        info.symbolValues[0] = 10;
        info.symbolValues[1] = 20;
        ASSERT_EQ(writer.SymDataWrite(path, nullptr, d.number, 0, nullptr, nullptr, &info, 0), 1)
            << writer.GetLastErrorString().GetString();
        DeleteAll(list);
    }
}

inline CSymbol* Symbol(CObList& page, WORD number, double x, double y,
                       std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> attributes)
{
    auto* s = new CSymbol;
    s->m_nSymNo = number;
    s->m_ptOrigin = CDoublePoint(x, y);
    for (const auto& [code, value] : attributes)
        s->m_AttList.AddTail(new CSymAttText(code, value));
    page.AddTail(s);
    return s;
}

inline void Line(CObList& page, double x1, double y1, double x2, double y2, int kind = 1)
{
    auto* l = new CElecLine;
    l->m_ptStart = CDoublePoint(x1, y1);
    l->m_ptEnd = CDoublePoint(x2, y2);
    l->m_nLineKind = kind;
    page.AddTail(l);
}

// An OR branch from (x1, y) down by depth, across to x2 and up again.
inline void Branch(CObList& page, double x1, double x2, double y, double depth)
{
    auto* o = new COR;
    o->m_nCount = 4;
    o->m_Points[0] = CDoublePoint(x1, y);
    o->m_Points[1] = CDoublePoint(x1, y - depth);
    o->m_Points[2] = CDoublePoint(x2, y - depth);
    o->m_Points[3] = CDoublePoint(x2, y);
    page.AddTail(o);
}

inline CPageInfo Record(const wchar_t* deviceCode)
{
    CPageInfo info;
    info.m_strSymbolLibrary = L"LIB";
    info.m_strDeviceCode = deviceCode;
    info.pageKind = 0;
    info.paperKind = 3;  // A3 landscape: 4200 x 2970
    info.gridOriginX = 200;
    info.gridOriginY = 300;  // the grid's top at y = 2670
    info.rowCount = 10;
    info.columnCount = 1;
    info.rowPitch = 200;
    info.columnPitch = 3000;
    return info;
}

// Page 1, two rungs between the power lines at x 500 and 3000:
//   rung at y 2570: marks P (700), contact PB1, self-hold contact K1 on an OR
//   branch around it (800 to 1200, 100 below), mark 101, coil K1 (*JC A1/A2),
//   mark N;
//   rung at y 2370: contact K1 (*JI 13, *JO 14), mark 102, coil K2.
// Page 2 (device code B), no power lines:
//   y 2570: contact X1, mark 101, coil Y1 (the outer ends carry no number);
//   y 2370: contact S1 bridged by an OR branch (both its terminals on one
//   wire), mark 201.
inline void FillPageOne(CObList& page)
{
    Line(page, 500, 2700, 500, 2200, 0);
    Line(page, 3000, 2700, 3000, 2200, 0);
    Line(page, 500, 2570, 3000, 2570);
    Line(page, 500, 2370, 3000, 2370);
    Branch(page, 800, 1200, 2570, 100);
    Symbol(page, 3, 700, 2570, {{L"*ES", L"P"}});
    Symbol(page, 1, 1000, 2570, {{L"*AS", L"PB1"}});
    Symbol(page, 1, 1000, 2470, {{L"*AS", L"K1"}});
    Symbol(page, 3, 1500, 2570, {{L"*ES", L"101"}});
    Symbol(page, 2, 2500, 2570, {{L"*CS", L"K1"}, {L"*JC", L"A1"}, {L"*JC", L"A2"}});
    Symbol(page, 3, 2800, 2570, {{L"*ES", L"N"}});
    Symbol(page, 1, 1000, 2370, {{L"*AS", L"K1"}, {L"*JI", L"13"}, {L"*JO", L"14"}});
    Symbol(page, 3, 1500, 2370, {{L"*ES", L"102"}});
    Symbol(page, 2, 2500, 2370, {{L"*CS", L"K2"}});
}

inline void FillPageTwo(CObList& page)
{
    Line(page, 500, 2570, 3000, 2570);
    Symbol(page, 1, 1000, 2570, {{L"*AS", L"X1"}});
    Symbol(page, 3, 1500, 2570, {{L"*ES", L"101"}});
    Symbol(page, 2, 2500, 2570, {{L"*CS", L"Y1"}});
    Line(page, 500, 2370, 3000, 2370);
    Branch(page, 800, 1200, 2370, 100);
    Symbol(page, 1, 1000, 2370, {{L"*AS", L"S1"}});
    Symbol(page, 3, 1500, 2370, {{L"*ES", L"201"}});
}

inline void WritePage(CFile& file, ZbnHeaderED& header, short number, CObList& page, CPageInfo info)
{
    CDLL_Rawfile writer(&page);
    ASSERT_EQ(writer.OpenedZbnDataWrite(file, &header, number, &info, 0), 1) << writer.GetLastErrorString().GetString();
    DeleteAll(page);
}

// An empty "#PDN" drawing, opened for writing.
inline void CreateDrawing(const CString& path, ZbnHeaderED& header, CFile& file)
{
    header = ZbnHeaderED{};
    CDLL_Rawfile::ZbnHeaderInitPDN(&header);
    CDLL_Rawfile creator;
    creator.m_nDrawingType = kDrawingTypePDN;
    EXPECT_EQ(creator.ZbnDataCreate(path, &header), 1) << creator.GetLastErrorString().GetString();
    EXPECT_TRUE(file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
}

// The library LIB.STL and the drawing W.PDN in the scratch folder.
inline CString WriteDrawing(const Scratch& scratch)
{
    WriteLibrary(scratch.File("LIB.STL"));
    const CString path = scratch.File("W.PDN");
    ZbnHeaderED header{};
    CFile file;
    CreateDrawing(path, header, file);
    CObList page;
    FillPageOne(page);
    WritePage(file, header, 1, page, Record(L""));
    FillPageTwo(page);
    WritePage(file, header, 2, page, Record(L"B"));
    return path;
}

}  // namespace linetag_fixture
