#include "outside/linetag/WireNumber.h"

#include "DrawingFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace linetag_fixture;

namespace {

std::string Narrow(const CString& s)
{
    std::string out;
    for (int i = 0; i < s.GetLength(); ++i)
        out += static_cast<char>(s[i]);
    return out;
}

// Each wire as "number: device code terminal page line direction second ..."
std::vector<std::string> Describe(const CWireNumber& wires)
{
    std::vector<std::string> out;
    POSITION pos = wires.GetHeadPosition();
    while (pos) {
        const CWireRecord* w = wires.GetRecord(pos);
        std::string line = Narrow(w->m_strWireNo) + ":";
        POSITION c = w->m_Connects.GetHeadPosition();
        while (c) {
            const CWireConnect* e = w->GetConnect(c);
            line += " " + Narrow(e->m_strDevice) + "/" + Narrow(e->m_strCode) + "/" + Narrow(e->m_strTerminal) + "/p" +
                    std::to_string(e->m_nPage) + "/r" + std::to_string(e->m_nLine) + "/d" +
                    std::to_string(e->m_nDirection) + "/s" + std::to_string(e->m_nSecond);
        }
        out.push_back(line);
    }
    return out;
}

struct Built {
    Scratch scratch;
    CFile file;
    CWireNumber wires;
    int result = 0;
    Built(int a, int b, bool sort)
    {
        const CString path = WriteDrawing(scratch);
        EXPECT_TRUE(file.Open(path, CFile::modeRead | CFile::shareDenyNone));
        result = wires.CreateWireNo(&file, 1, 2, scratch.Folder() + L"\\", a, b, nullptr, nullptr);
        if (sort)
            wires.DataSort(&wires);
    }
};

}  // namespace

TEST(WireNumber, TwoRungDrawingGivesItsWiresAndTheirEnds)
{
    Built built(1, 1, true);
    ASSERT_EQ(built.result, 1);
    const std::vector<std::string> expected = {
        // Wires without a number lead: the outer ends of page 2's upper rung.
        ": BX1/*AS//p2/r0/d1/s1",
        ": BY1/*CS//p2/r0/d1/s3",
        // 101 over both pages: the self-hold contact on the OR branch joins it.
        "101: PB1/*AS//p1/r0/d1/s2 K1/*AS//p1/r1/d1/s3 K1/*CS/A1/p1/r0/d1/s5 BX1/*AS//p2/r0/d1/s1 "
        "BY1/*CS//p2/r0/d1/s3",
        "102: K1/*AS/14/p1/r1/d1/s7 K2/*CS//p1/r1/d1/s9",
        // Both terminals of the bridged contact reach 201: listed once.
        "201: BS1/*AS//p2/r1/d1/s4",
        // The power lines join the rungs' outer ends.
        "N: K1/*CS/A2/p1/r0/d1/s5 K2/*CS//p1/r1/d1/s9",
        "P: PB1/*AS//p1/r0/d1/s2 K1/*AS//p1/r1/d1/s3 K1/*AS/13/p1/r1/d1/s7",
    };
    EXPECT_EQ(Describe(built.wires), expected);
}

TEST(WireNumber, FlagsChooseWiresPerPageAndEndsPerTerminal)
{
    struct Case {
        int a, b;
        std::vector<std::string> numbered;  // the sorted list without its unnumbered wires
    };
    const Case cases[] = {
        // One record per terminal: the bridged contact S1 twice on 201.
        {1, 0,
         {"101: PB1/*AS//p1/r0/d1/s2 K1/*AS//p1/r1/d1/s3 K1/*CS/A1/p1/r0/d1/s5 BX1/*AS//p2/r0/d1/s1 "
          "BY1/*CS//p2/r0/d1/s3",
          "102: K1/*AS/14/p1/r1/d1/s7 K2/*CS//p1/r1/d1/s9", "201: BS1/*AS//p2/r1/d1/s4 BS1/*AS//p2/r1/d1/s4",
          "N: K1/*CS/A2/p1/r0/d1/s5 K2/*CS//p1/r1/d1/s9",
          "P: PB1/*AS//p1/r0/d1/s2 K1/*AS//p1/r1/d1/s3 K1/*AS/13/p1/r1/d1/s7"}},
        // One record per number and page: 101 of page 1 and 101 of page 2
        // stay apart, in page order.
        {0, 1,
         {"101: PB1/*AS//p1/r0/d1/s2 K1/*AS//p1/r1/d1/s3 K1/*CS/A1/p1/r0/d1/s5", "101: BX1/*AS//p2/r0/d1/s1 BY1/*CS//p2/r0/d1/s3",
          "102: K1/*AS/14/p1/r1/d1/s7 K2/*CS//p1/r1/d1/s9", "201: BS1/*AS//p2/r1/d1/s4",
          "N: K1/*CS/A2/p1/r0/d1/s5 K2/*CS//p1/r1/d1/s9",
          "P: PB1/*AS//p1/r0/d1/s2 K1/*AS//p1/r1/d1/s3 K1/*AS/13/p1/r1/d1/s7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.a << "," << c.b);
        Built built(c.a, c.b, true);
        ASSERT_EQ(built.result, 1);
        std::vector<std::string> all = Describe(built.wires);
        ASSERT_EQ(all.size(), c.numbered.size() + 2);
        EXPECT_EQ(std::vector<std::string>(all.begin() + 2, all.end()), c.numbered);
    }
}

TEST(WireNumber, TerminalPointsAndPlacesOfTheEnds)
{
    Built built(1, 0, false);
    // The build itself puts the wires without a number first.
    POSITION pos = built.wires.GetHeadPosition();
    ASSERT_TRUE(pos);
    EXPECT_TRUE(built.wires.GetRecord(pos)->m_strWireNo.IsEmpty());
    EXPECT_TRUE(built.wires.GetRecord(pos)->m_strWireNo.IsEmpty());
    EXPECT_FALSE(built.wires.GetRecord(pos)->m_strWireNo.IsEmpty());
    // The coil K1 on 101: its left terminal, its insertion point, symbol number.
    pos = built.wires.GetHeadPosition();
    const CWireConnect* coil = nullptr;
    while (pos && !coil) {
        const CWireRecord* w = built.wires.GetRecord(pos);
        POSITION c = w->m_Connects.GetHeadPosition();
        while (c) {
            const CWireConnect* e = w->GetConnect(c);
            if (!coil && w->m_strWireNo == L"101" && e->m_strCode == L"*CS")
                coil = e;
        }
    }
    ASSERT_TRUE(coil);
    EXPECT_TRUE(coil->m_ptConnect.IsSame(CDoublePoint(2450, 2570), 1e-9));
    EXPECT_TRUE(coil->m_ptDevice.IsSame(CDoublePoint(2500, 2570), 1e-9));
    EXPECT_EQ(coil->m_nSymNo, 2);
    EXPECT_EQ(coil->m_nMarkKind, 2);
    EXPECT_EQ(coil->GetDeviceKey(), CString(L"K1"));
}

TEST(WireNumber, TurnedSymbolsAndMarksWithoutConnectionPoints)
{
    Scratch scratch;
    WriteLibrary(scratch.File("LIB.STL"));
    ZbnHeaderED header{};
    CFile file;
    CreateDrawing(scratch.File("V.PDN"), header, file);
    CObList page;
    // A vertical wire from (1000, 2600) down to 2000; a device turned by 90
    // degrees at (1000, 2300) cuts it at 2250 and 2350.
    Line(page, 1000, 2600, 1000, 2000);
    Symbol(page, 1, 1000, 2300, {{L"*CS", L"Q1"}, {L"*JC", L"1"}, {L"*JC", L"2"}})->m_dAngle = 90.0;
    Symbol(page, 3, 1000, 2500, {{L"*ES", L"W1"}});
    Symbol(page, 3, 1000, 2100, {{L"*ES", L"W2"}});
    // A mark whose definition is not in the library sits on its wire at its
    // insertion point.
    Line(page, 2000, 1500, 2500, 1500);
    Symbol(page, 9, 2200, 1500, {{L"*ES", L"W9"}});
    Symbol(page, 1, 2400, 1500, {{L"*CS", L"Q2"}});
    WritePage(file, header, 1, page, Record(L""));
    CWireNumber wires;
    ASSERT_EQ(wires.CreateWireNo(&file, 1, 1, scratch.Folder(), 1, 0), 1);
    wires.DataSort(&wires);
    // The upper terminal is pin 1.
    EXPECT_EQ(Describe(wires), (std::vector<std::string>{": Q2/*CS//p1/r5/d1/s5", "W1: Q1/*CS/1/p1/r1/d0/s1",
                                                         "W2: Q1/*CS/2/p1/r1/d0/s1", "W9: Q2/*CS//p1/r5/d1/s5"}));
}

TEST(WireNumber, ErrorsAndEmptyRanges)
{
    Scratch scratch;
    const CString path = WriteDrawing(scratch);
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeRead | CFile::shareDenyNone));
    CWireNumber wires;
    EXPECT_EQ(wires.CreateWireNo(nullptr, 1, 2, scratch.Folder(), 1, 1), 0);
    EXPECT_EQ(wires.CreateWireNo(&file, 0, 2, scratch.Folder(), 1, 1), 0);
    // A range without pages, or of pages the drawing does not have, is an empty list.
    EXPECT_EQ(wires.CreateWireNo(&file, 3, 9, scratch.Folder(), 1, 1), 1);
    EXPECT_TRUE(wires.IsEmpty());
    EXPECT_EQ(wires.CreateWireNo(&file, 2, 1, scratch.Folder(), 1, 1), 1);
    EXPECT_TRUE(wires.IsEmpty());
    // Without the symbol library no device has terminals, so nothing cuts
    // the lines: each page's joined lines are one wire with the first mark's
    // number, reaching no device.
    EXPECT_EQ(wires.CreateWireNo(&file, 1, 2, scratch.File("none"), 1, 1), 1);
    wires.DataSort(&wires);
    EXPECT_EQ(Describe(wires), (std::vector<std::string>{"101:", "201:", "P:"}));
    // A file that is no drawing.
    CFile other;
    ASSERT_TRUE(other.Open(scratch.File("LIB.STL"), CFile::modeRead | CFile::shareDenyNone));
    EXPECT_EQ(wires.CreateWireNo(&other, 1, 2, scratch.Folder(), 1, 1), 0);
}

TEST(WireNumber, DataSortPutsUnnumberedFirstComparesDigitsAsNumbersAndIsStable)
{
    CWireNumber wires;
    const wchar_t* numbers[] = {L"R10", L"", L"R2", L"101", L"R2", L"", L"R02", L"R1-2", L"R1"};
    int order = 0;
    for (const wchar_t* n : numbers) {
        auto* w = new CWireRecord(n);
        auto* c = new CWireConnect;
        c->m_nSecond = static_cast<WORD>(++order);
        w->m_Connects.AddTail(c);
        wires.AddTail(w);
    }
    wires.DataSort(&wires);
    std::vector<std::string> got;
    POSITION pos = wires.GetHeadPosition();
    while (pos) {
        const CWireRecord* w = wires.GetRecord(pos);
        POSITION c = w->m_Connects.GetHeadPosition();
        got.push_back(Narrow(w->m_strWireNo) + "#" + std::to_string(w->GetConnect(c)->m_nSecond));
    }
    EXPECT_EQ(got, (std::vector<std::string>{"#2", "#6", "101#4", "R1#9", "R1-2#8", "R02#7", "R2#3", "R2#5", "R10#1"}));
}
