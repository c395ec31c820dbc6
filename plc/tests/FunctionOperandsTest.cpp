// The automatic allocation of function operands: the start-value check by
// base, the settings file, and the run's counters over a drawing.

#include "common/NumberingText.h"
#include "common/PlcAddressText.h"
#include "files/tests/DrawingFixture.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "plc/FunctionOperands.h"

#include "plc/tests/PlcTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {



CSymbol* Function(const wchar_t* name, std::vector<const wchar_t*> operands)
{
    auto* symbol = new CSymbol;
    symbol->m_nSymNo = 1;
    symbol->m_ptOrigin = CDoublePoint(100, 100);
    symbol->m_AttList.AddTail(new CSymAttText(L"*cf", name));
    for (const wchar_t* o : operands)
        symbol->m_AttList.AddTail(new CSymAttText(L"*fs", o));
    return symbol;
}

std::vector<std::string> FileOperands(const CString& path, int page)
{
    std::vector<std::string> values;
    KvReadFilePage(path, page, [&](CEntity* e) {
        if (auto* s = dynamic_cast<CSymbol*>(e)) {
            std::string row;
            for (POSITION pos = s->m_AttList.GetHeadPosition(); pos;) {
                auto* a = static_cast<CSymAttText*>(s->m_AttList.GetNext(pos));
                if (CString(a->m_Code) == L"*fs")
                    row += (row.empty() ? "" : ",") + KvPlcNarrow(CString(a->m_Value));
            }
            values.push_back(row);
        }
    });
    std::sort(values.begin(), values.end());
    return values;
}

TEST(FunctionOperands, StartValuesAndStepsByBase)
{
    const struct {
        const wchar_t* start;
        int base;
        bool valid;
        const char* next;
    } cases[] = {
        {L"7", 0, true, "10"},   {L"8", 0, false, ""},     {L"19", 1, true, "20"},   {L"09", 1, true, "10"},
        {L"0F", 2, true, "10"},  {L"0115", 3, true, "0200"}, {L"16", 3, false, ""},
    };
    for (const auto& c : cases) {
        const int kind = OperandNumberKind(c.base);
        EXPECT_EQ(IsValidNumberOfKind(c.start, kind, FALSE) != 0, c.valid) << KvPlcNarrow(c.start);
        if (!c.valid)
            continue;
        CString value = c.start;
        CountUpTextPart(value, kind, FALSE);
        EXPECT_EQ(KvPlcNarrow(value), c.next) << KvPlcNarrow(c.start) << " base " << c.base;
    }
}

TEST(FunctionOperands, SettingsFileRoundTripAndRefusal)
{
    KvScratchFolder dir;
    const CString path = dir.File("ops.FOA");
    KvOperandSettings saved;
    saved.names.Add(L"MOV");
    saved.names.Add(L"BMOV");
    saved.operandNumber = 3;
    saved.startValue = L"0115";
    saved.base = 3;
    ASSERT_TRUE(WriteOperandFile(path, saved));
    EXPECT_FALSE(std::filesystem::exists(KvNativePath(path + L".~kv")));
    KvOperandSettings loaded;
    ASSERT_TRUE(ReadOperandFile(path, loaded));
    ASSERT_EQ(loaded.names.GetSize(), 2);
    EXPECT_EQ(KvPlcNarrow(loaded.names[1]), "BMOV");
    EXPECT_EQ(loaded.operandNumber, 3);
    EXPECT_EQ(KvPlcNarrow(loaded.startValue), "0115");
    EXPECT_EQ(loaded.base, 3);

    // A file without OPERAND_NB changes nothing.
    const CString other = dir.File("other.FOA");
    const std::string text = "[AUTO_FOP_FUNCTION]\r\nNAME_1=ADD\r\n";
    ASSERT_TRUE(KvWriteFileAtomic(KvNativePath(other), text.data(), text.size()));
    EXPECT_FALSE(ReadOperandFile(other, loaded));
    EXPECT_EQ(KvPlcNarrow(loaded.names[0]), "MOV");
}

TEST(FunctionOperands, OneCounterPerNameOverTheSoftPages)
{
    KvOpenDrawing d({KvTestPage{KvPageRecord(L"P1", 1),
                                {Function(L"MOV", {L"a", L"b"}), Function(L"add", {L"a", L"b"}),
                                 Function(L"MOV", {L"a"})}},
                     KvTestPage{KvPageRecord(L"P2", 0), {Function(L"MOV", {L"a", L"b"})}},
                     KvTestPage{KvPageRecord(L"P3", 1), {Function(L"mov", {L"a", L"b"}), Function(L"ADD", {L"a", L"b"})}}});
    ASSERT_TRUE(d.Open());
    KvOperandSettings settings;
    settings.names.Add(L"MOV");
    settings.names.Add(L"ADD");
    settings.operandNumber = 2;
    settings.startValue = L"1";
    settings.base = 1;
    KvPlcPageRun run;
    // A symbol with too few operands is left alone and not counted.
    EXPECT_EQ(KvAllocateFunctionOperands(d.doc, settings, run), 4);
    EXPECT_EQ(FileOperands(d.path, 1), (std::vector<std::string>{"a", "a,1", "a,1"}));
    EXPECT_EQ(FileOperands(d.path, 2), (std::vector<std::string>{"a,b"}));
    EXPECT_EQ(FileOperands(d.path, 3), (std::vector<std::string>{"a,2", "a,2"}));
}

}  // namespace
