/*
 * Turns stored page numbers into what the page property sheet shows and back, and picks preview
 * offsets by paper code. The changing number and the program number each have a pair of functions,
 * one towards the screen and one towards the record, so a change in one half needs the same change
 * in the other. The program-number list is built afresh for each call from family type, sub-type
 * and page type, and its entries carry the stored value beside the text. No state is kept between
 * calls.
 */
#include "formats/PagePropertyRules.h"

#include <cstdlib>

namespace {

constexpr UINT PR_kLabelProgram = 28240;
constexpr UINT PR_kLabelAction = 28241;
constexpr UINT PR_kLabelTask = 28242;
constexpr UINT PR_kProgramItem = 28243;    // "Program.%d"
constexpr UINT PR_kActionMain = 28244;
constexpr UINT PR_kActionIo = 28245;       // "I/O Inturrupt %02d"
constexpr UINT PR_kActionFixed0 = 28246;   // then 1, power off, power on
constexpr UINT PR_kTaskUnset = 28250;
constexpr UINT PR_kTaskCycle = 28251;      // "Cycle Task %02d"
constexpr UINT PR_kTaskInterrupt = 28252;  // "Interrupt Task %02d"

CString PR_Text(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

// The loaded string is itself the format, so it must hold exactly one integer conversion, such as
// "Program.%d".
CString PR_Numbered(UINT id, int n)
{
    CString text;
    text.Format(PR_Text(id).GetString(), n);
    return text;
}

// The programs a family-3 PLC offers by its sub-type.
std::vector<int> PR_ProgramsOfSubType(int subType)
{
    switch (subType) {
    case 1:
    case 4:
    case 6:
        return {0, 2};
    case 2:
    case 3:
    case 7:
    case 10:
        return {0, 1};
    case 8:
    case 9:
        return {0};
    // An unlisted sub-type gets all three programs rather than none.
    default:
        return {0, 1, 2};
    }
}

}  // namespace

CString KvChangingNumberText(WORD value, bool letters)
{
    // Stays empty for a value outside the style, so 66 shows as "B" in letter style and 300 shows
    // as nothing in number style.
    CString text;
    if (letters) {
        if (value >= L'A' && value <= L'Z')
            text.Format(L"%c", static_cast<wchar_t>(value));
    } else if (value <= 255) {
        text.Format(L"%d", static_cast<int>(value));
    }
    return text;
}

WORD KvParseChangingNumber(const CString& text, bool letters)
{
    CString trimmed = text;
    trimmed.Trim();
    if (trimmed.IsEmpty())
        return 0;
    // Only the first character counts here: "BX" gives 66, the code of B, while a lower-case "b"
    // gives 0.
    if (letters) {
        const wchar_t c = trimmed[0];
        return c >= L'A' && c <= L'Z' ? static_cast<WORD>(c) : 0;
    }
    // Only digits make a number: "12a" or "-1" is no changing number.
    for (int i = 0; i < trimmed.GetLength(); ++i)
        if (trimmed[i] < L'0' || trimmed[i] > L'9')
            return 0;
    // Keeps the conversion far from overflow. Leading zeros count as length, so "007" gives 7 but
    // "0012" gives 0; "300" passes here and is turned down by the limit of 255 below.
    if (trimmed.GetLength() > 3)
        return 0;
    const long value = std::wcstol(trimmed.GetString(), nullptr, 10);
    return value <= 255 ? static_cast<WORD>(value) : 0;
}

UINT KvProgramNumberEntries(int familyType, int subType, int pageType, std::vector<KvProgramEntry>& entries)
{
    entries.clear();
    const bool circuit = pageType >= 1 && pageType <= 6;
    switch (familyType) {
    case 3:
    case 4:
        if (!circuit)
            return 0;
        // The value is stored from 0 but shown from 1: program 2 reads "Program.3".
        for (int program : familyType == 3 ? PR_ProgramsOfSubType(subType) : std::vector<int>{0, 1, 2})
            entries.push_back({program, PR_Numbered(PR_kProgramItem, program + 1)});
        return PR_kLabelProgram;
    case 38:
        if (pageType != 1)
            return 0;
        for (int program = 0; program < 2; ++program)
            entries.push_back({program, PR_Numbered(PR_kProgramItem, program + 1)});
        return PR_kLabelProgram;
    case 22:
        if (pageType != 1)
            return 0;
        // The values run on without a gap: 0 for the main entry, 1 to 32 for the I/O entries
        // (shown as 00 to 31) and 33 to 36 for the four fixed texts.
        entries.push_back({0, PR_Text(PR_kActionMain)});
        for (int i = 0; i < 32; ++i)
            entries.push_back({i + 1, PR_Numbered(PR_kActionIo, i)});
        for (int i = 0; i < 4; ++i)
            entries.push_back({33 + i, PR_Text(PR_kActionFixed0 + static_cast<UINT>(i))});
        return PR_kLabelAction;
    case 23:
        if (pageType != 1)
            return 0;
        // Interrupt tasks follow the 32 cycle tasks, so interrupt 5 has the value 37 and the last
        // one 287. The entry for -1 is stored as 65535.
        entries.push_back({-1, PR_Text(PR_kTaskUnset)});
        for (int i = 0; i < 32; ++i)
            entries.push_back({i, PR_Numbered(PR_kTaskCycle, i)});
        for (int i = 0; i < 256; ++i)
            entries.push_back({32 + i, PR_Numbered(PR_kTaskInterrupt, i)});
        return PR_kLabelTask;
    default:
        return 0;
    }
}

int KvProgramEntryIndex(const std::vector<KvProgramEntry>& entries, WORD stored)
{
    const int value = stored == kProgramNumberUnset ? -1 : static_cast<int>(stored);
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].value == value)
            return static_cast<int>(i);
    return -1;
}

WORD KvProgramEntryStored(const KvProgramEntry& entry)
{
    return entry.value < 0 ? kProgramNumberUnset : static_cast<WORD>(entry.value);
}

bool KvIsHorizontalPaper(int code) { return code == 1 || (code >= 3 && code <= 6); }

CPoint KvPaperPreviewOffset(int code) { return KvIsHorizontalPaper(code) ? CPoint(-4, -27) : CPoint(-30, -4); }

CPoint KvCircuitPreviewOffset(int code) { return KvIsHorizontalPaper(code) ? CPoint(-4, -35) : CPoint(-37, -4); }
