// Timer and counter addresses get their prefix from the role the symbol
// plays in the drawing's PLC family.

#include "document/LentraxDoc.h"
#include "document/PlcSymbols.h"
#include "outside/entcore/Symbol.h"
#include "outside/streamer/PcTable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The shipped PLC table in the PLC folder below the test's program folder.
void InstallPlcTable()
{
    const fs::path dir = fs::path(std::getenv("KORVANE_HOME")) / "PLC";
    fs::create_directories(dir);
    fs::copy_file(fs::path(KV_SOURCE_DATA_DIR) / "PLC" / "PcTable.txt", dir / "PcTable.txt",
                  fs::copy_options::overwrite_existing);
}

TEST(PlcPrefix, TimersAndCountersByFamilyAndMode)
{
    ASSERT_NE(std::getenv("KORVANE_HOME"), nullptr);
    InstallPlcTable();
    struct Case {
        int mode;          // the header's PLC mode byte
        int role;          // the table entry the symbol's number comes from
        const wchar_t* address;
        const wchar_t* second;
        BOOL result;
        const wchar_t* after;
    };
    const Case cases[] = {
        {0, 6, L"100", L"", TRUE, L"T100"},
        {0, 11, L"100", L"", TRUE, L"T100"},
        {0, 7, L"100", L"", TRUE, L"C100"},
        {0, 10, L"5", L"", TRUE, L"C5"},
        {0, 6, L"T100", L"", FALSE, L"T100"},   // already prefixed
        {0, 7, L"C100", L"", FALSE, L"C100"},
        {0, 6, L"100", L"x", FALSE, L"100"},    // a second text keeps it
        {0, 6, L"", L"", FALSE, L""},
        {0, 8, L"100", L"", FALSE, L"100"},     // not a timer or counter
        {0, 46, L"100", L"", FALSE, L"100"},    // another family's role
        {1, 46, L"100", L"", TRUE, L"T100"},    // mode 1: the family-23 roles
        {1, 50, L"100", L"", TRUE, L"T100"},
        {1, 52, L"100", L"", TRUE, L"C100"},
    };
    for (const Case& k : cases) {
        CLentraxDoc doc;
        doc.m_ZbnHeader.plcType = 21;
        doc.m_ZbnHeader.plcMode = static_cast<BYTE>(k.mode);
        CSymbol symbol;
        CString address = k.address;
        EXPECT_FALSE(doc.AddTimerCounterPrefix(&symbol, address, k.second));  // no table yet

        doc.BuildPlcSymbolTable();
        ASSERT_NE(doc.m_pPlcSymbolTable, nullptr);
        ASSERT_GT(doc.m_nPlcSymbolCount, k.role);
        symbol.m_nSymNo = doc.m_pPlcSymbolTable[k.role];
        EXPECT_EQ(doc.AddTimerCounterPrefix(&symbol, address, k.second), k.result) << k.mode << " " << k.role;
        EXPECT_EQ(address, CString(k.after)) << k.mode << " " << k.role;
    }
}

// The symbol bar's PLC list and the placement's check take the drawing's
// allowed symbols from the table its header picks: sequential number 17 by
// the sub-code, the others by the header's PLC mode.
TEST(PlcPrefix, AllowedSymbolsComeFromTheTableTheHeaderPicks)
{
    ASSERT_NE(std::getenv("KORVANE_HOME"), nullptr);
    InstallPlcTable();
    const WORD seq17 = CPcTable::SequencialNbToCodeNb(17);
    struct Case {
        WORD type;
        WORD subCode;
        BYTE plcMode;
        int tableMode;  // the mode the table is to be read in
    };
    const Case cases[] = {
        {21, 0, 0, 0},
        {21, 0, 1, 1},
        {seq17, 1, 0, 1},
        {seq17, 0, 1, 0},
    };
    std::vector<std::vector<WORD>> lists;
    for (const Case& c : cases) {
        ZbnHeaderED header{};
        header.plcType = c.type;
        header.plcSubCode = c.subCode;
        header.plcMode = c.plcMode;
        int count = 0;
        const std::unique_ptr<WORD[]> expected(CPcTable::GetEnableSymbolNb(nullptr, c.type, c.tableMode, 1, &count));
        ASSERT_NE(expected, nullptr) << c.type;
        std::vector<WORD> allowed{99};
        ASSERT_TRUE(KvPlcAllowedSymbols(header, allowed)) << c.type;
        EXPECT_EQ(allowed, std::vector<WORD>(expected.get(), expected.get() + count)) << c.type << " " << c.tableMode;
        lists.push_back(allowed);
    }
    EXPECT_NE(lists[0], lists[1]);  // the modes read different tables
    EXPECT_NE(lists[2], lists[3]);

    ZbnHeaderED none{};
    std::vector<WORD> allowed{99};
    EXPECT_FALSE(KvPlcAllowedSymbols(none, allowed));
    EXPECT_TRUE(allowed.empty());
}

} // namespace
