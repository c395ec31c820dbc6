// Timer and counter addresses get their prefix from the role the symbol
// plays in the drawing's PLC family.

#include "document/LentraxDoc.h"
#include "outside/entcore/Symbol.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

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

} // namespace
