// The automatic allocation of function operands: the start-value check by
// base, the settings file, and the run's counters over a drawing.

#include "common/NumberingText.h"
#include "common/PlcAddressText.h"
#include "files/tests/DrawingFixture.h"
#include "files/tests/FrameFixture.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "plc/CircuitchgFunctionOperand.h"
#include "plc/FunctionOperands.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/WinApi.h"

#include "plc/tests/PlcTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {



// The caller owns the symbol. Each operand becomes one "*fs" attribute in the order given, and
// operandNumber counts along that order from 1.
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

// Gives one entry per symbol on the file page, its "*fs" values joined by commas. The entries are
// sorted so that the checks do not depend on the order of the symbols; an entry therefore does not
// tell which symbol it came from.
std::vector<std::string> FileOperands(const CString& path, int page)
{
    std::vector<std::string> values;
    KvReadFilePage(path, page, [&](CEntity* e) {
        if (auto* s = dynamic_cast<CSymbol*>(e)) {
            std::string row;
            for (POSITION pos = s->m_AttList.GetHeadPosition(); pos;) {
                auto* a = static_cast<CSymAttText*>(s->m_AttList.GetNext(pos));
                // The comma depends on the text gathered so far, not on the number of operands:
                // "a" and "" give "a,", but "" and "b" would give just "b". The drawings here all
                // have "a" as first operand.
                if (CString(a->m_Code) == L"*fs")
                    row += (row.empty() ? "" : ",") + KvPlcNarrow(CString(a->m_Value));
            }
            values.push_back(row);
        }
    });
    std::sort(values.begin(), values.end());
    return values;
}

// Base 0 counts in octal, 1 in decimal, 2 in hexadecimal and 3 in pairs of decimal digits from 00
// to 15. In base 3 the text 0115 is read as 01 and 15: the 15 rolls over to 00 and carries into
// the 01, which gives 0200. A start of 8 in octal or 16 in base 3 is refused.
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
        // Counting up changes the text in place, so it works on a copy of the table's start value.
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
    // No side file with ".~kv" added to the name may stay behind after a successful write.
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
    // The settings still hold the first file's values here. Finding MOV afterwards shows that
    // NAME_1=ADD was not taken over before the refusal.
    EXPECT_FALSE(ReadOperandFile(other, loaded));
    EXPECT_EQ(KvPlcNarrow(loaded.names[0]), "MOV");
}

// Page 1 gives the first MOV and the first add the value 1 each. The MOV with a single operand has
// no second one to fill and uses up no number, so the mov on page 3 gets 2 and not 3. Page 2 is of
// another kind and keeps its operands. Four symbols are changed in all.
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

// A padded start keeps its width and grows when it must, one counter per
// name over the pages (names without case); the run shows its progress.
TEST(FunctionOperands, APaddedStartCountsOnPerNameAcrossPages)
{
    // The second operand starts out empty and is the one the run fills.
    auto fn = [](const wchar_t* name) { return Function(name, {L"a", L""}); };
    KvOpenDrawing d({KvTestPage{KvPageRecord(L"one", 1), {fn(L"MOV"), fn(L"add"), fn(L"mov")}},
                     KvTestPage{KvPageRecord(L"two", 1), {fn(L"MOV")}}});
    ASSERT_TRUE(d.Open());
    // The host has to exist before the run, because it records the progress that is checked at the
    // end.
    CTestFrameHost host;
    KvOperandSettings settings;
    settings.names.Add(L"mov");
    settings.names.Add(L"ADD");
    settings.operandNumber = 2;
    settings.startValue = L"09";
    settings.base = 1;
    KvPlcPageRun run;
    EXPECT_EQ(KvAllocateFunctionOperands(d.doc, settings, run), 4);
    // MOV and mov share a counter and take 09 and 10, while add starts its own at 09. The counter
    // is not reset between pages, so the MOV on page two gets 11.
    EXPECT_EQ(FileOperands(d.path, 1), (std::vector<std::string>{"a,09", "a,09", "a,10"}));
    EXPECT_EQ(FileOperands(d.path, 2), (std::vector<std::string>{"a,11"}));
    // One progress display covers the whole run, not one for each page.
    EXPECT_EQ(host.progressBegun, 1);
    EXPECT_EQ(host.progressText, L"It is processing now!");
}

TEST(FunctionOperandDialog, LoadTakesTheFileWithoutReadingTheControlsFirst)
{
    KvOpenDrawing d({KvTestPage{KvPageRecord(L"P1", 1), {Function(L"MOV", {L"a"})}}});
    ASSERT_TRUE(d.Open());
    KvOperandSettings saved;
    saved.names.Add(L"MOV");
    saved.names.Add(L"BMOV");
    saved.operandNumber = 3;
    saved.startValue = L"0115";
    saved.base = 3;
    const CString good = d.folder.File("ops.FOA");
    ASSERT_TRUE(WriteOperandFile(good, saved));
    const CString bad = d.folder.File("bad.FOA");
    KvWriteBytes(bad, "[AUTO_FOP_FUNCTION]\r\nNAME_1=ADD\r\n");

    CScriptedUser user;
    // This only registers the script. It runs when the command at the end of the test opens the
    // dialog, so the locals it captures by reference must live until then.
    user.OnDialog(CCircuitchgFunctionOperand::IDD, [&](CDialogDriver& dlg) {
        // The names carry their button bar on a group box.
        const HWND group = dlg.Control(CCircuitchgFunctionOperand::IDC_NAME_GROUP);
        ASSERT_NE(group, nullptr);
        // The button type is a number in the low bits of the style and not a single flag, so it is
        // masked out and compared as a whole.
        EXPECT_EQ(static_cast<UINT>(::GetWindowLong(group, GWL_STYLE)) & BS_TYPEMASK, static_cast<UINT>(BS_GROUPBOX));
        auto* dialog = static_cast<CCircuitchgFunctionOperand*>(dlg.Dialog());
        ASSERT_NE(dialog->m_buddy.GetSafeHwnd(), nullptr);
        EXPECT_TRUE(dialog->m_buddy.IsWindowVisible());
        CRect groupRect, barRect, listRect;
        ::GetWindowRect(group, &groupRect);
        // All three rectangles are in screen coordinates and can be compared directly; y grows
        // downwards, so a larger top lies lower.
        dialog->m_buddy.GetWindowRect(&barRect);
        dialog->m_list.GetWindowRect(&listRect);
        // Inside the frame, under its title and above the list.
        EXPECT_TRUE(groupRect.left <= barRect.left && barRect.right <= groupRect.right);
        EXPECT_GT(barRect.top, groupRect.top);
        EXPECT_LE(barRect.bottom, listRect.top);

        // An operand number out of range does not stop a load; a file without
        // OPERAND_NB is refused and the controls keep what they hold.
        dlg.SetText(CCircuitchgFunctionOperand::IDC_OPERAND_NUMBER, L"9");
        // The answer is queued before the click, because the file dialog is opened and answered
        // while the click is handled.
        user.QueueFileDialogAnswer(bad);
        dlg.Click(CCircuitchgFunctionOperand::IDC_LOAD);
        ASSERT_EQ(user.MessageBoxes().size(), 1u);
        EXPECT_EQ(user.LastMessageBoxText(), CString(L"Loading of a file failed."));
        EXPECT_EQ(dlg.Text(CCircuitchgFunctionOperand::IDC_OPERAND_NUMBER), CString(L"9"));
        user.QueueFileDialogAnswer(good);
        dlg.Click(CCircuitchgFunctionOperand::IDC_LOAD);
        // The count is still 1 from the refused file: the good one loads without a message.
        EXPECT_EQ(user.MessageBoxes().size(), 1u);
        EXPECT_EQ(dlg.Text(CCircuitchgFunctionOperand::IDC_OPERAND_NUMBER), CString(L"3"));
        // The start value comes back as text, so its leading zero is kept.
        EXPECT_EQ(dlg.Text(CCircuitchgFunctionOperand::IDC_START_VALUE), CString(L"0115"));
        EXPECT_EQ(dlg.Selection(CCircuitchgFunctionOperand::IDC_BASE), 3);
        EXPECT_EQ(dlg.Items(CCircuitchgFunctionOperand::IDC_NAME_LIST), (std::vector<CString>{L"MOV", L"BMOV"}));
        // Cancel ends the dialog, which lets the command below return.
        dlg.Click(IDCANCEL);
    });
    KvOnAllocateFunctionOperands(d.doc);
}

}  // namespace
