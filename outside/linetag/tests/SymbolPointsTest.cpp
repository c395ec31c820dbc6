// Library definitions are read once per build: a second symbol of the same
// number takes the kept definition, even when the library has gone since.
#include "outside/linetag/SymbolPoints.h"

#include "DrawingFixture.h"

#include "outside/streamer/DrawingType.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace linetag_fixture;

namespace {

TEST(SymbolPoints, ADefinitionIsReadOnceAndKeptForTheBuild)
{
    Scratch scratch;
    WriteLibrary(scratch.File("LIB.STL"));
    CSymbolPoints definitions(scratch.Folder(), kDrawingTypePDN);
    CObList page;
    CSymbol* first = Symbol(page, 1, 1000, 2570, {{L"*AS", L"PB1"}});
    CSymbol* second = Symbol(page, 1, 2000, 2370, {{L"*AS", L"PB2"}});
    CSymbol* mark = Symbol(page, 3, 1500, 2570, {{L"*ES", L"101"}});
    const std::vector<CDoublePoint> a = definitions.Points(*first, L"LIB");
    ASSERT_EQ(a.size(), 2u);
    EXPECT_DOUBLE_EQ(a[0].x, 950);
    EXPECT_DOUBLE_EQ(a[1].x, 1050);
    std::filesystem::remove(scratch.path + "/LIB.STL");
    const std::vector<CDoublePoint> b = definitions.Points(*second, L"LIB");
    ASSERT_EQ(b.size(), 2u) << "the kept definition, not a new read";
    EXPECT_DOUBLE_EQ(b[0].x, 1950);
    EXPECT_DOUBLE_EQ(b[1].y, 2370);
    EXPECT_TRUE(definitions.Points(*mark, L"LIB").empty()) << "a number never read is read now, and is gone";
    DeleteAll(page);
}

}  // namespace
