/*
 * Builds a cross-reference of PLC registers: which instructions use an address, on what page and
 * line. KvMakeRegisterList runs the steps: source pages are read, KvCollectPageRegisters picks
 * operands from their symbols, KvAddRegisterUse turns these into fixed-width texts,
 * KvSortRegisters orders them, and RegisterPageLayout draws them into pages that a sink writes.
 * The order matters, since the layout takes neighbouring equal registers as one address and so
 * needs sorted input. The group letter from KvRegisterGroup selects the operand syntax, the number
 * base and the kind table. The dialog at the end gathers the settings and starts the run.
 */
#include "plc/RegisterList.h"

#include "common/AppShell.h"
#include "common/LoadText.h"
#include "common/PlcModelName.h"
#include "common/TrailingNumber.h"
#include "controls/DialogItems.h"
#include "controls/ProgressDialog.h"
#include "devices/PageGeneration.h"
#include "document/DataContainer.h"
#include "document/EntityListFunctions.h"
#include "document/LentraxDoc.h"
#include "files/DocumentPageWalk.h"
#include "files/GeneratedListPages.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/PcTable.h"
#include "platform/afx/WinApp.h"
#include "platform/core/WideCrt.h"
#include "platform/core/system/AppProfile.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"
#include "plc/CircuitchgSoftAddress.h"
#include "settings/AppSettingValues.h"

#include <algorithm>
#include <cwctype>
#include <map>
#include <memory>

namespace {
constexpr UINT IDS_RG_QUESTION = 24813;
constexpr UINT IDS_RG_NO_REGISTER = 24987;
constexpr UINT IDS_RG_TITLE = 24989;
constexpr UINT IDS_RG_TITLE_ENGLISH = 25512;
constexpr UINT IDS_RG_READING = 25242;
constexpr UINT IDS_RG_CREATING = 25244;
constexpr int IDC_RG_MODE = 1975;
constexpr int IDC_RG_BROWSE = 2054;
constexpr int IDC_RG_DISABLE = 1214;
constexpr int IDC_RG_ENGLISH = 2331;
constexpr int IDC_RG_MODEL = 2352;
constexpr int IDC_RG_PRINT_MODEL = 2354;
constexpr DWORD kRegisterHelp = 99158;
const wchar_t kRGSection[] = L"REGISTER";

bool RGStartsWith(const CString& text, const wchar_t* prefix)
{
    const int n = static_cast<int>(wcslen(prefix));
    return text.GetLength() >= n && wcsncmp(text.GetString(), prefix, static_cast<size_t>(n)) == 0;
}

// The zero test is needed because wcschr also finds the terminator of the set, so a missing second
// character passed as 0 would otherwise count as a member.
bool RGOneOf(wchar_t c, const wchar_t* set) { return c != 0 && wcschr(set, c) != nullptr; }

// Empty text is refused, so a bare prefix such as "D" is no register. Hex digits count only in
// upper case; text that may hold lower case must be converted first.
bool RGAllDigits(const CString& text, bool hex)
{
    if (text.IsEmpty())
        return false;
    for (int i = 0; i < text.GetLength(); ++i) {
        const wchar_t c = text[i];
        if (!(c >= L'0' && c <= L'9') && !(hex && c >= L'A' && c <= L'F'))
            return false;
    }
    return true;
}

// Width is a minimum: digits already longer than it come back unchanged, not cut.
CString RGZeroPad(const CString& digits, int width)
{
    CString padded = digits;
    while (padded.GetLength() < width)
        padded.Insert(0, L'0');
    return padded;
}

// The kind is a sort rank as well as a sign that the prefix is known: lower kinds are listed
// first, and 0 is kept for "no match".
struct RGKindEntry {
    const wchar_t* name;
    int kind;
};

// Prefixes may share a rank, as EY and Y do with 1. The register text follows the rank in the sort
// key, so the two still come out as separate stretches.
const RGKindEntry kKindsA[] = {{L"EY", 1}, {L"EM", 2}, {L"EK", 3}, {L"EV", 4}, {L"ET", 5}, {L"EC", 6},
                             {L"EL", 7}, {L"ES", 8}, {L"EN", 9}, {L"EB", 10}, {L"GY", 11}, {L"GM", 12},
                             {L"GZ", 15}, {L"GS", 16}, {L"GF", 17}, {L"Y", 1}, {L"M", 2}, {L"K", 3},
                             {L"V", 4}, {L"T", 5}, {L"C", 6}, {L"L", 7}, {L"D", 8}, {L"R", 9},
                             {L"N", 10}, {L"S", 11}, {L"B", 12}, {L"H", 13}, {L"U", 14}};
const RGKindEntry kKindsB[] = {{L"R", 1}, {L"K", 2}, {L"D", 3}, {L"X", 4}, {L"Y", 5}, {L"F", 6}, {L"G", 7},
                             {L"A", 8}, {L"C", 9}, {L"M", 10}, {L"T", 11}, {L"S", 12}, {L"N", 13}, {L"E", 14}};
// The first match wins in KvRegisterDeviceKind, so ZR has to stand before Z; the other way round,
// "ZR100" would be taken for a Z register.
const RGKindEntry kKindsC[] = {{L"SD", 10}, {L"SM", 11}, {L"ST", 12}, {L"ZR", 13}, {L"SB", 18}, {L"SW", 19},
                             {L"D", 1},   {L"M", 2},   {L"R", 3},   {L"L", 4},   {L"F", 5},   {L"T", 6},
                             {L"C", 7},   {L"V", 8},   {L"Z", 9},   {L"Y", 14},  {L"X", 15},  {L"B", 16},
                             {L"W", 17}};

// Operand masks of the SUB instructions.
struct RGSubMask {
    int from, to, mask;
};
// Bit n-1 of a mask says that operand n is a register: 6 is binary 110, so SUB7 has registers in
// operands 2 and 3 but not in 1. The ranges do not overlap; keep it so, because the search runs on
// to the end and the last match would win.
const RGSubMask kSubMasks[] = {
    {4, 4, 1}, {11, 11, 1}, {33, 33, 1}, {42, 42, 1}, {51, 52, 1}, {63, 63, 1}, {90, 90, 1}, {334, 339, 1},
    {23, 23, 2}, {53, 53, 2},
    {14, 14, 3}, {43, 44, 3}, {47, 47, 3}, {50, 50, 3}, {55, 55, 3}, {98, 99, 3}, {200, 217, 3}, {223, 223, 3},
    {228, 230, 3}, {274, 276, 3}, {293, 295, 3}, {297, 299, 3}, {301, 303, 3}, {305, 307, 3}, {309, 311, 3},
    {313, 318, 3}, {340, 345, 3},
    {40, 40, 4}, {49, 49, 4},
    {7, 7, 6}, {15, 16, 6}, {31, 32, 6}, {45, 45, 6}, {54, 54, 6}, {62, 62, 6}, {225, 227, 6}, {231, 232, 6},
    {296, 296, 6}, {300, 300, 6}, {304, 304, 6}, {308, 308, 6}, {312, 312, 6},
    {28, 28, 7}, {46, 46, 7}, {218, 222, 7}, {265, 273, 7}, {277, 279, 7}, {281, 283, 7}, {285, 287, 7},
    {289, 291, 7}, {319, 333, 7},
    {25, 25, 10}, {224, 224, 10},
    {8, 8, 12}, {27, 27, 12},
    {6, 6, 14}, {17, 22, 14}, {36, 39, 14}, {59, 61, 14}, {233, 235, 14}, {237, 239, 14}, {280, 280, 14},
    {284, 284, 14}, {288, 288, 14}, {292, 292, 14},
    {88, 89, 15},
    {236, 236, 28}, {240, 240, 28},
    {26, 26, 30}, {34, 35, 30}, {241, 264, 30}};

// Group C: the prefix of a canonical or raw register text.
CString RGGroupCPrefix(const CString& text)
{
    // An S takes the next character with it whatever that is, so "S5" yields "S5", which
    // KvAddRegisterUse then refuses as an unknown prefix. Empty text yields an empty prefix.
    if (RGStartsWith(text, L"ZR") || (text.GetLength() >= 2 && text[0] == L'S'))
        return text.Left(2);
    return text.Left(1);
}
}  // namespace

// Maps the normalized PLC code to the syntax family. A result of 0 means that no register list
// exists for the code; KvMakeRegisterList then skips the reading and ends with the message that
// nothing was found.
char KvRegisterGroup(int plcCode)
{
    switch (plcCode) {
    case 11: case 25: case 37: case 38: return 'A';
    case 24: case 35: return 'B';
    case 28: case 30: case 31: case 32: case 40: case 43: return 'C';
    default: return 0;
    }
}

// Compares prefixes only, so the digits after them are not checked here. A group other than B or C
// falls back to the table of group A.
int KvRegisterDeviceKind(char group, const CString& text)
{
    const RGKindEntry* table = kKindsA;
    size_t count = std::size(kKindsA);
    if (group == 'B') {
        table = kKindsB;
        count = std::size(kKindsB);
    } else if (group == 'C') {
        table = kKindsC;
        count = std::size(kKindsC);
    }
    for (size_t i = 0; i < count; ++i)
        if (RGStartsWith(text, table[i].name))
            return table[i].kind;
    return 0;
}

// A first screening by the leading letters; the digits are left to KvAddRegisterUse, which may
// still turn the operand down. The source is not changed, so a CPU prefix skipped here is still
// there for that later step.
bool KvIsGroupARegisterText(const CString& source)
{
    CString text = source;
    // Skips a CPU prefix such as the "P2-" of "P2-D0100", so that the letters tested below are
    // those of the register.
    if (text.GetLength() >= 3 && text[0] == L'P' && text[2] == L'-')
        text = text.Mid(3);
    if (text.IsEmpty())
        return false;
    const wchar_t first = text[0];
    if (text.GetLength() < 2 && first != L'E' && first != L'F')
        return false;
    // 96 is the code just before 'a': a text ending in a lower-case letter, or in a character with
    // a higher code, is refused.
    if (text[text.GetLength() - 1] > 96)
        return false;
    const wchar_t second = text.GetLength() > 1 ? text[1] : 0;
    return RGOneOf(first, L"DSNHUYMKTCLRBV") || (first == L'E' && RGOneOf(second, L"SNBCKTLVXYM")) ||
           (first == L'G' && RGOneOf(second, L"YM")) || (first == L'F' && second == L'R');
}

// Operands are counted from 1. For SUB7 with mask 6, operand 1 gives 6 & 1 = 0 and is refused,
// while operand 2 gives 6 & 2 = 2 and passes if its first letter is in the group B table.
bool KvIsSubOperandRegister(const CString& name, int operand, const CString& text)
{
    if (!RGStartsWith(name, L"SUB") || operand < 1 || operand > 5 || text.IsEmpty())
        return false;
    const CString digits = name.Mid(3);
    // The limit of six digits keeps the number well within int for the conversion below.
    if (!RGAllDigits(digits, false) || digits.GetLength() > 6)
        return false;
    const int number = _wtoi(digits);
    int mask = 0;
    for (const RGSubMask& m : kSubMasks)
        if (number >= m.from && number <= m.to)
            mask = m.mask;
    return (mask & (1 << (operand - 1))) != 0 && KvRegisterDeviceKind('B', text.Left(1)) != 0;
}

// Splits the operand as it tests it: both arguments are changed, and the text may be already cut
// when the result is false. Callers therefore pass a copy, as KvCollectPageRegisters does.
bool KvIsGroupCRegisterText(CString& text, CString& modifier)
{
    modifier.Empty();
    if (text.IsEmpty())
        return false;
    // An index suffix becomes the modifier: "D100Z2" turns into "D100" and "Z2". Texts starting
    // with Z are registers themselves and stay whole. Those starting with K keep their suffix
    // here, and KvAddRegisterUse splits it off later.
    if (text[0] != L'Z' && text[0] != L'K') {
        const int z = text.Find(L'Z');
        if (z >= 0) {
            modifier = text.Mid(z);
            text = text.Left(z);
        }
    }
    if (text.IsEmpty() || RGOneOf(text[0], L"EH\""))
        return false;
    if (text[0] == L'K') {
        // Accepts K, a digit from 1 to 8 and then a device letter: "K4M100" becomes modifier "K4"
        // and text "M100". A plain "K100" fails because its third character '0' lies below 'B'.
        if (text.GetLength() < 4 || text[1] < L'1' || text[1] > L'8' || text[2] < L'B')
            return false;
        modifier = text.Left(2);
        text = text.Mid(2);
        return true;
    }
    const wchar_t second = text.GetLength() > 1 ? text[1] : 0;
    return RGStartsWith(text, L"ZR") || RGOneOf(text[0], L"DMRYXLFZBWVTC") ||
           (text[0] == L'S' && RGOneOf(second, L"DMBWT"));
}

// Brings an operand into one fixed-width form, so that different spellings of an address compare
// equal and a plain text comparison sorts them by number. It returns false, with nothing added,
// when the operand does not parse; otherwise one use is appended, or two for a group C operand
// with two modifiers.
bool KvAddRegisterUse(std::vector<CRegister>& uses, char group, int plcCode, const CString& instruction,
                      const CString& operand, const CString& modifier, int page, int line, int cpu)
{
    CString text = operand;
    CString zPart;
    // Only these two codes, both of group A, keep a CPU number. For the others 0 is stored, so
    // uses from different programs meet under one address.
    const bool withCpu = plcCode == 25 || plcCode == 37;
    if (group == 'A') {
        // What follows an equals sign is the register, unless the part before it contains a K;
        // then the operand is dropped.
        const int equal = text.Find(L'=');
        if (equal >= 0) {
            if (text.Left(equal).Find(L'K') >= 0)
                return false;
            text = text.Mid(equal + 1);
        }
        text.MakeUpper();
        // Drops one trailing letter that cannot be a hex digit: "D0100L" becomes "D0100", while
        // "D010F" stays whole because F may belong to the address.
        if (text.GetLength() > 1 && text[text.GetLength() - 1] > L'F')
            text = text.Left(text.GetLength() - 1);
        if (withCpu) {
            // An explicit prefix overrides the program number handed in: "P2-D0100" gives CPU 2
            // and "D0100". Without one, registers starting with E, G, H or U go under CPU 0,
            // shared by the programs.
            if (text.GetLength() >= 3 && text[0] == L'P' && text[2] == L'-') {
                cpu = text[1] - L'0';
                text = text.Mid(3);
            } else if (!text.IsEmpty() && RGOneOf(text[0], L"EGHU")) {
                cpu = 0;
            }
            // Also catches a prefix whose middle character is not a digit, since subtracting '0'
            // then gives a value outside 0 to 3.
            if (cpu < 0 || cpu > 3)
                return false;
        }
        if (text.IsEmpty() || KvRegisterDeviceKind('A', text) == 0)
            return false;
        const int prefix = withCpu && RGOneOf(text[0], L"EG") ? 2 : 1;
        CString digits = text.Mid(prefix);
        if (!RGAllDigits(digits, true))
            return false;
        // Leading zeros go first, down to one digit, so that "D100" and "D00100" both end as
        // "D0100" after the padding below.
        while (digits.GetLength() > 1 && digits[0] == L'0')
            digits = digits.Mid(1);
        const CString head = text.Left(prefix);
        // These devices have two-digit hex addresses: "M5" becomes "M05", and more than two digits
        // after stripping is refused. X and Y are put under CPU 0, so that uses from several
        // programs come together at one address.
        if (prefix == 1 && RGOneOf(head[0], L"XYMKVTCL")) {
            if (digits.GetLength() > 2)
                return false;
            digits = RGZeroPad(digits, 2);
            if (head[0] == L'X' || head[0] == L'Y')
                cpu = 0;
            text = head + digits;
        } else if (RGOneOf(head[0], L"EG")) {
            // Pads to six characters in all, so "EY5" becomes "EY0005"; the branch below pads to
            // five, as in "D0100".
            text = head + RGZeroPad(digits, 6 - head.GetLength());
        } else {
            text = head + RGZeroPad(digits, 5 - head.GetLength());
        }
    } else if (group == 'B') {
        // One letter and decimal digits only; "R100" becomes "R0000100".
        if (text.GetLength() < 2 || !RGAllDigits(text.Mid(1), false))
            return false;
        text = text.Left(1) + RGZeroPad(text.Mid(1), 7);
    } else if (group == 'C') {
        // Finds the index left behind a K modifier: for "K4M0Z1" the caller passes "M0Z1" with
        // modifier "K4", and this leaves "M0" with "Z1" aside.
        if (!text.IsEmpty() && text[0] != L'Z') {
            const int z = text.Find(L'Z');
            if (z >= 0) {
                zPart = text.Mid(z);
                text = text.Left(z);
            }
        }
        const CString prefix = RGGroupCPrefix(text);
        if (prefix.IsEmpty())
            return false;
        // The base depends on the device: SB, SW, B, W, X and Y count in hex, the other accepted
        // prefixes in decimal. RGSplitRegister repeats this division when it reads the number
        // back, so both must change together.
        bool hex = false;
        if (prefix == L"ZR" || prefix == L"SD" || prefix == L"SM" || prefix == L"ST")
            hex = false;
        else if (prefix == L"SB" || prefix == L"SW")
            hex = true;
        else if (prefix.GetLength() == 1 && RGOneOf(prefix[0], L"DRMLFZVTC"))
            hex = false;
        else if (prefix.GetLength() == 1 && RGOneOf(prefix[0], L"BWXY"))
            hex = true;
        else
            return false;
        const CString digits = text.Mid(prefix.GetLength());
        if (!RGAllDigits(digits, hex))
            return false;
        // Nine digits for all of group C, so "B1F" is stored as "B00000001F". This is the form for
        // sorting; RGFullAddress makes the shorter printed one.
        text = prefix + RGZeroPad(digits, 9);
    } else {
        return false;
    }
    CRegister use;
    use.m_strRegister = text;
    use.m_strInstruction = instruction;
    use.m_nPage = page;
    use.m_nLine = line;
    use.m_nCPU = withCpu ? cpu : 0;
    use.m_nKind = KvRegisterDeviceKind(group, text);
    // With both a K modifier and an index, the operand is listed twice: "K4M0Z1" gives M0 once
    // with "Z1" and once with "K4". With one of them, or neither, a single use is added.
    if (group == 'C') {
        if (!modifier.IsEmpty() && !zPart.IsEmpty()) {
            CRegister indexed = use;
            indexed.m_strModifier = zPart;
            uses.push_back(indexed);
        }
        use.m_strModifier = modifier.IsEmpty() ? zPart : modifier;
    }
    uses.push_back(use);
    return true;
}

// Walks the symbols of a page in list order and adds their register operands to the uses. The line
// number, and for group B the current instruction, carry over from one symbol to the next, so the
// result depends on that order. Both start afresh on a new page.
void KvCollectPageRegisters(std::vector<CRegister>& uses, char group, int plcCode, CObList& entities,
                            const CPageInfo& info, int page, const WORD* symbolTable)
{
    int line = 0;
    CString headName, headAlternative;
    int operandNumber = 0;
    const int shownProgram = info.m_nProgramNo + 1;
    for (POSITION pos = entities.GetHeadPosition(); pos;) {
        auto* entity = static_cast<CEntity*>(entities.GetNext(pos));
        if (entity->m_nType != ENTITY_SYMBOL)
            continue;
        auto* symbol = static_cast<CSymbol*>(entity);
        if (symbol->m_AttList.IsEmpty())
            continue;
        CString name, alternative;
        std::vector<CString> operands;
        bool hasName = false;
        // Attributes are told apart by code: "*cf" is the name, "*fn" the alternative name, "*fs"
        // an operand. There may be several operands, and their order in the list is kept because
        // group B counts them.
        for (POSITION at = symbol->m_AttList.GetHeadPosition(); at;) {
            auto* att = static_cast<CSymAttText*>(symbol->m_AttList.GetNext(at));
            const CString code(att->m_Code);
            const CString value(att->m_Value);
            if (code == L"*cf") {
                name = value;
                hasName = true;
            } else if (code == L"*fn") {
                alternative = value;
            } else if (code == L"*fs") {
                operands.push_back(value);
            }
        }
        const int symbolLine = KvListRowOfPoint(info, symbol->m_ptOrigin.y);
        if (group == 'A') {
            // These names mark no instruction with registers; skipping them also leaves the
            // current line untouched.
            if (name == L"START" || name == L"END" || name == L"PEND")
                continue;
            if (!name.IsEmpty()) {
                // Symbols whose number matches entry 4, 5 or 14 of the table leave the line as an
                // earlier symbol set it. Without a table, any named symbol sets the line.
                const bool roleSymbol = symbolTable != nullptr &&
                                        (symbol->m_nSymNo == symbolTable[4] || symbol->m_nSymNo == symbolTable[5] ||
                                         symbol->m_nSymNo == symbolTable[14] || symbolTable[15] == 0);
                if (!roleSymbol)
                    line = symbolLine;
            }
            for (const CString& operand : operands)
                if (!operand.IsEmpty() && KvIsGroupARegisterText(operand))
                    KvAddRegisterUse(uses, group, plcCode, name, operand, CString(), page, line, shownProgram);
        } else if (group == 'B') {
            // A named symbol opens a new instruction. Unnamed ones after it continue its operands,
            // so the count restarts only here.
            if (hasName && !name.IsEmpty()) {
                headName = name;
                headAlternative = alternative;
                operandNumber = 0;
                line = symbolLine;
            }
            for (const CString& operand : operands) {
                // Counted before the test, so that empty or non-register operands still use up
                // their place and the mask bits stay aligned.
                ++operandNumber;
                // The mask is looked up by the SUB name, but the list shows the alternative name
                // where there is one. The program number passed has no effect for group B codes,
                // which store CPU 0.
                if (KvIsSubOperandRegister(headName, operandNumber, operand))
                    KvAddRegisterUse(uses, group, plcCode, headAlternative.IsEmpty() ? headName : headAlternative,
                                     operand, CString(), page, line, info.m_nProgramNo);
            }
        } else if (group == 'C') {
            if (!name.IsEmpty())
                line = symbolLine;
            if (name.IsEmpty() || operands.empty())
                continue;
            for (const CString& operand : operands) {
                // A copy, because the test cuts modifiers off its argument.
                CString text = operand;
                CString modifier;
                if (KvIsGroupCRegisterText(text, modifier))
                    KvAddRegisterUse(uses, group, plcCode, name, text, modifier, page, line, shownProgram);
            }
        }
    }
}

// Sorts by a text key: CPU, kind and register, or for group C kind, register and modifier.
// Two-digit kinds and padded addresses make text order equal number order: "D0002" comes before
// "D0010", where "D2" would come after "D10". The stable sort leaves uses with equal keys in
// reading order, that is by page.
void KvSortRegisters(std::vector<CRegister>& uses, char group)
{
    auto key = [group](const CRegister& r) {
        CString k;
        if (group == 'C')
            k.Format(L"%02d%s%s", r.m_nKind, r.m_strRegister.GetString(), r.m_strModifier.GetString());
        else
            k.Format(L"%d%02d%s", r.m_nCPU, r.m_nKind, r.m_strRegister.GetString());
        return k;
    };
    std::stable_sort(uses.begin(), uses.end(),
                     [&](const CRegister& a, const CRegister& b) { return key(a).Compare(key(b)) < 0; });
}

// Gives one entry for each run of neighbouring uses with the same register and CPU, so the input
// must be sorted; otherwise an address would appear more than once. Empty input gives an empty
// index.
std::vector<CRegister_Index> KvBuildRegisterIndex(const std::vector<CRegister>& uses)
{
    std::vector<CRegister_Index> index;
    int run = 0;
    for (size_t i = 0; i < uses.size(); ++i) {
        ++run;
        const bool last = i + 1 == uses.size() || uses[i + 1].m_strRegister != uses[i].m_strRegister ||
                          uses[i + 1].m_nCPU != uses[i].m_nCPU;
        if (last) {
            CRegister_Index entry;
            entry.m_strRegister = uses[i].m_strRegister;
            entry.m_nCPU = uses[i].m_nCPU;
            // Rounds up to rows of seven uses: 7 uses give 13 / 7 = 1 row, 8 give 14 / 7 = 2.
            entry.m_nRows = (run + 6) / 7;
            index.push_back(entry);
            run = 0;
        }
    }
    return index;
}

namespace {
// One printed line of a block. For an address without uses begin equals end, so DrawUses draws
// nothing.
struct RegisterLine {
    int offset = 0;         // address in the block
    bool first = false;     // the address's first line
    size_t begin = 0, end = 0;  // its uses on this line
};

// Ten or sixteen consecutive addresses of one prefix and CPU, one for each value of the last
// digit. The start is a multiple of the size, and used is indexed by the offset from it.
struct RegisterBlock {
    CString prefix;
    int cpu = 0;
    int start = 0;
    int size = 10;
    int rowsPerPage = 61;
    std::vector<RegisterLine> lines;
    std::vector<bool> used;
};

// Takes the canonical text apart again. The size is both the number base and the block length:
// "D0123" in group A is read as hex 0x123 with size 16, while in group C "D000000123" is decimal
// 123 with size 10.
void RGSplitRegister(char group, int plcCode, const CString& reg, CString& prefix, int& number, int& size)
{
    if (group == 'C') {
        prefix = RGGroupCPrefix(reg);
        size = (prefix == L"SB" || prefix == L"SW" || prefix == L"X" || prefix == L"Y" || prefix == L"B" ||
                prefix == L"W")
                   ? 16
                   : 10;
    } else if (group == 'A' && (plcCode == 25 || plcCode == 37) && !reg.IsEmpty() && RGOneOf(reg[0], L"EG")) {
        prefix = reg.Left(2);
        size = 16;
    } else {
        prefix = reg.Left(1);
        size = group == 'B' ? 10 : 16;
    }
    const CString digits = reg.Mid(prefix.GetLength());
    number = static_cast<int>(wcstol(digits.GetString(), nullptr, size == 16 ? 16 : 10));
}

// The printed form, with widths by device and narrower than the sorting form in group C: B with 31
// gives "B001F", D with 100 gives "D0000100". Widths are minimums, so a larger number prints in
// full.
CString RGFullAddress(char group, const CString& prefix, int number)
{
    CString text;
    const wchar_t* p = prefix.GetString();
    if (group == 'B') {
        text.Format(L"%c%04d", p[0], number);
    } else if (group == 'C') {
        const wchar_t* form = L"%s%04d";
        if (prefix == L"ZR")
            form = L"%s%08d";
        else if (prefix == L"Z")
            form = L"%s%d";
        else if (prefix == L"D" || prefix == L"R")
            form = L"%s%07d";
        else if (prefix == L"SB" || prefix == L"SW" || prefix == L"X" || prefix == L"Y")
            form = L"%s%03X";
        else if (prefix == L"ST" || prefix == L"T" || prefix == L"C")
            form = L"%s%03d";
        else if (prefix == L"B" || prefix == L"W")
            form = L"%s%04X";
        text.Format(form, p, number);
    } else if (prefix.GetLength() == 2) {
        text.Format(L"%s%04X", p, number);
    } else if (RGOneOf(p[0], L"DRNSBUH")) {
        text.Format(L"%c%04X", p[0], number);
    } else {
        text.Format(L"%c%02X", p[0], number);
    }
    return text;
}

// The form for unused addresses, without the prefix. In group B the letter and the first two
// digits go, so "R0123" gives "23"; group A prints at least two hex digits.
CString RGShortAddress(char group, const CString& prefix, int number)
{
    const CString full = RGFullAddress(group, prefix, number);
    if (group == 'B')
        return full.Mid(3);
    if (group == 'C')
        return full.Mid(prefix.GetLength());
    CString text;
    text.Format(L"%02X", number);
    return text;
}

// Draws the sorted uses page by page. m_list collects the entities of the current page and m_row
// is its next free line; NewPage resets both. The uses, the settings and the sink are held by
// reference and must outlive the object. Call LayOut once per object, as the runs gathered in
// m_firstUse are not cleared.
class RegisterPageLayout {
public:
    RegisterPageLayout(const std::vector<CRegister>& uses, char group, int plcCode, const KvRegisterListSettings& s,
                       KvRegisterPageSink& sink)
        : m_uses(uses), m_group(group), m_code(plcCode), m_settings(s), m_sink(sink)
    {
    }

    void LayOut()
    {
        std::vector<RegisterBlock> blocks = Blocks();
        bool firstBlock = true;
        int previousCpu = 0;
        for (const RegisterBlock& block : blocks) {
            if (m_stopped)
                break;
            const int total = static_cast<int>(block.lines.size());
            const int rows = block.rowsPerPage;
            // A block longer than a page starts at the top of one and is split over as many as it
            // needs. A shorter block is kept together: it moves to a new page when the remaining
            // lines are too few, or when the CPU changes.
            if (total > rows) {
                if (m_row > 0)
                    NewPage();
            } else if (!firstBlock && (total > rows - m_row || block.cpu != previousCpu)) {
                NewPage();
            } else if (firstBlock && total > rows - m_row) {
                NewPage();
            }
            size_t at = 0;
            while (at < block.lines.size() && !m_stopped) {
                // m_row can pass the page's line count, since it includes the gap after a frame.
                // The lower limit of 1 keeps a negative difference from turning into a huge size_t
                // and makes the loop advance.
                const size_t room = static_cast<size_t>(std::max(1, rows - m_row));
                const size_t count = std::min(room, block.lines.size() - at);
                DrawPart(block, at, count);
                at += count;
                if (at < block.lines.size() && !m_stopped)
                    NewPage();
            }
            firstBlock = false;
            previousCpu = block.cpu;
        }
        // The last page is still in m_list and has to be written here. After a cancel the partly
        // filled page is written too; after a failed write nothing more is sent.
        if (!m_stopped || m_cancelled)
            m_sink.WritePage(m_list);
        KvFreeListEntities(m_list);
    }

private:
    // Groups the uses into blocks and then gives each block its lines. Only blocks with at least
    // one used address are made, so gaps between them do not show in the list. Although const, it
    // fills m_firstUse as a side effect.
    std::vector<RegisterBlock> Blocks() const
    {
        std::vector<RegisterBlock> blocks;
        size_t i = 0;
        while (i < m_uses.size()) {
            // One address: the run of uses of one register and CPU.
            size_t j = i;
            while (j < m_uses.size() && m_uses[j].m_strRegister == m_uses[i].m_strRegister &&
                   m_uses[j].m_nCPU == m_uses[i].m_nCPU)
                ++j;
            CString prefix;
            int number = 0, size = 10;
            RGSplitRegister(m_group, m_code, m_uses[i].m_strRegister, prefix, number, size);
            // Testing the upper end alone is enough, because numbers rise within a prefix and CPU
            // after sorting.
            if (blocks.empty() || blocks.back().prefix != prefix || blocks.back().cpu != m_uses[i].m_nCPU ||
                number >= blocks.back().start + blocks.back().size) {
                RegisterBlock block;
                block.prefix = prefix;
                block.cpu = m_uses[i].m_nCPU;
                block.size = size;
                // Rounds down to a block boundary: 0x123 with size 16 leaves remainder 3 and
                // starts at 0x120.
                block.start = number - number % size;
                block.rowsPerPage = size == 16 ? 65 : 61;
                block.used.assign(static_cast<size_t>(size), false);
                blocks.push_back(block);
            }
            RegisterBlock& block = blocks.back();
            const int offset = number - block.start;
            block.used[static_cast<size_t>(offset)] = true;
            // Keyed by the block's index, not its address, because push_back may move the blocks
            // in memory.
            m_firstUse[&block - blocks.data()].push_back({offset, i, j});
            i = j;
        }
        // The lines of each block: every address at least one, a used one
        // a line per seven uses.
        for (size_t b = 0; b < blocks.size(); ++b) {
            RegisterBlock& block = blocks[b];
            const auto& runs = m_firstUse[static_cast<std::ptrdiff_t>(b)];
            // The runs lie in ascending offset order, so one cursor walking along with the offsets
            // finds them. With 8 uses an address gets two lines, the first with seven uses and the
            // second with one.
            size_t next = 0;
            for (int offset = 0; offset < block.size; ++offset) {
                if (next < runs.size() && runs[next].offset == offset) {
                    for (size_t u = runs[next].begin; u < runs[next].end; u += 7) {
                        RegisterLine line;
                        line.offset = offset;
                        line.first = u == runs[next].begin;
                        line.begin = u;
                        line.end = std::min(u + 7, runs[next].end);
                        block.lines.push_back(line);
                    }
                    ++next;
                } else {
                    RegisterLine line;
                    line.offset = offset;
                    line.first = true;
                    block.lines.push_back(line);
                }
            }
        }
        return blocks;
    }

    // The entities are freed whether or not the write succeeded, so a sink must not keep the list.
    // A failed write sets m_stopped, which ends the loops in LayOut.
    void NewPage()
    {
        if (!m_sink.WritePage(m_list))
            m_stopped = true;
        KvFreeListEntities(m_list);
        m_row = 0;
    }

    static double Baseline(int line) { return 3720.0 - 50.0 * line; }

    // Draws the grid for k lines below a heading row, hence the height of k + 1 rows. The address
    // column runs from 200 to 368, followed by seven use columns of 350 units that end at 2818;
    // inner rules split each into instruction, page and line.
    void DrawFrame(int r, int k)
    {
        const double top = 3810.0 - 50.0 * r;
        const double bottom = top - 50.0 * (k + 1);
        AddRectangleEntity(&m_list, CDoublePoint(200, top), CDoublePoint(2818, bottom), 2);
        for (int i = 0; i <= 5; ++i)
            AddLineEntity(&m_list, CDoublePoint(718 + 350.0 * i, top), CDoublePoint(718 + 350.0 * i, bottom), 2);
        AddLineEntity(&m_list, CDoublePoint(368, top), CDoublePoint(368, bottom), 1);
        for (int i = 0; i <= 6; ++i) {
            AddLineEntity(&m_list, CDoublePoint(512 + 350.0 * i, top), CDoublePoint(512 + 350.0 * i, bottom), 1);
            AddLineEntity(&m_list, CDoublePoint(636 + 350.0 * i, top), CDoublePoint(636 + 350.0 * i, bottom), 1);
        }
        for (int j = 1; j <= k; ++j)
            AddLineEntity(&m_list, CDoublePoint(200, top - 50.0 * j), CDoublePoint(2818, top - 50.0 * j), 1);
        // Only the frame at the top of a page carries the title.
        if (r == 0) {
            CString title = KvLoadText(m_settings.english ? IDS_RG_TITLE_ENGLISH : IDS_RG_TITLE);
            // Formats from a copy, because Format writes into title while its arguments are still
            // being read.
            if (m_settings.printModel)
                title.Format(L"%s %s", CString(title).GetString(), m_settings.plcModel.GetString());
            AddTextEntity(&m_list, title, CDoublePoint(300, top + 80), 1, 2, 70, 1.0, 0.0);
        }
        const UINT ids[4] = {m_settings.english ? 25513u : 24487u, m_settings.english ? 25514u : 24988u,
                             m_settings.english ? 25515u : 24500u, m_settings.english ? 25516u : 24681u};
        const CString address = KvLoadText(ids[0]), mnemonic = KvLoadText(ids[1]), page = KvLoadText(ids[2]),
                      line = KvLoadText(ids[3]);
        // Decided by the loaded heading text itself, not by the language setting; the Japanese
        // word gets smaller, narrower letters.
        const bool japanese = mnemonic == L"ニモニック";
        const double y = top - 40;
        AddTextEntity(&m_list, address, CDoublePoint(284, y), 0, 2, 34, 1.0, 0.0);
        for (int i = 0; i <= 6; ++i) {
            AddTextEntity(&m_list, mnemonic, CDoublePoint(442 + 350.0 * i, y), 0, 2, japanese ? 34 : 42,
                          japanese ? 0.9 : 1.0, 0.0);
            AddTextEntity(&m_list, page, CDoublePoint(574 + 350.0 * i, y), 0, 2, 34, 1.0, 0.0);
            AddTextEntity(&m_list, line, CDoublePoint(677 + 350.0 * i, y), 0, 2, 34, 1.0, 0.0);
        }
    }

    // Draws count lines of a block, starting at line at, as one frame at the current row.
    void DrawPart(const RegisterBlock& block, size_t at, size_t count)
    {
        const int r = m_row;
        const int k = static_cast<int>(count);
        DrawFrame(r, k);
        // If no address in this part is used, the first line gets the full form anyway, so that
        // the prefix can be read somewhere in the frame.
        bool anyUsed = false;
        for (size_t d = 0; d < count; ++d)
            anyUsed = anyUsed || block.used[static_cast<size_t>(block.lines[at + d].offset)];
        double ratio = 1.0, x = 348;
        for (size_t d = 0; d < count; ++d) {
            const RegisterLine& line = block.lines[at + d];
            // A continuation line shows uses only. At the top of a part the address is printed
            // again, so that a run split across pages can still be identified.
            if (!line.first && d != 0) {
                DrawUses(line, r + static_cast<int>(d));
                continue;
            }
            const bool used = block.used[static_cast<size_t>(line.offset)];
            const int number = block.start + line.offset;
            const CString text = used || (d == 0 && !anyUsed) ? RGFullAddress(m_group, block.prefix, number)
                                                              : RGShortAddress(m_group, block.prefix, number);
            // For example "ZR00000100" has 10 characters and is narrowed to 0.7, "D0000100" has 8
            // and gets 0.8.
            if (d == 0 && m_group == 'C') {
                // The first text of the part sets the width for all of it.
                if (text.GetLength() > 9) {
                    ratio = 0.7;
                    x = 360;
                } else if (text.GetLength() > 7) {
                    ratio = 0.8;
                    x = 358;
                }
            }
            AddTextEntity(&m_list, text, CDoublePoint(x, Baseline(r + static_cast<int>(d))), 2, 2, 42, ratio, 0.0);
            DrawUses(line, r + static_cast<int>(d));
        }
        // The extra 2 are this frame's heading row and one empty row before the next frame.
        m_row = r + k + 2;
    }

    // Draws up to seven uses side by side, one per column. The sink is asked before each use,
    // which moves the progress on and lets a cancel take effect in the middle of a line.
    void DrawUses(const RegisterLine& line, int pageLine)
    {
        const double y = Baseline(pageLine);
        for (size_t u = line.begin; u < line.end && !m_stopped; ++u) {
            if (!m_sink.StepUse()) {
                m_stopped = m_cancelled = true;
                break;
            }
            const CRegister& use = m_uses[u];
            const int column = static_cast<int>(u - line.begin);
            CString instruction = use.m_strInstruction;
            if (!use.m_strModifier.IsEmpty())
                instruction.Format(L"%s(%s)", use.m_strInstruction.GetString(), use.m_strModifier.GetString());
            // Narrows long texts to fit the column: "MOV(Z2)" has 7 characters and gets 0.8; from
            // 9 characters on it is 0.7.
            const double ratio = instruction.GetLength() > 8 ? 0.7 : instruction.GetLength() > 6 ? 0.8 : 1.0;
            AddTextEntity(&m_list, instruction, CDoublePoint(440 + 350.0 * column, y), 0, 2, 42, ratio, 0.0);
            CString number;
            number.Format(L"%d", use.m_nPage);
            // KvRenumberRegisterPage finds page numbers by this x position alone, so a change here
            // must also be made in KvRegisterPagePositions.
            AddTextEntity(&m_list, number, CDoublePoint(624 + 350.0 * column, y), 2, 2, 42, 1.0, 0.0);
            number.Format(L"%d", use.m_nLine);
            AddTextEntity(&m_list, number, CDoublePoint(706 + 350.0 * column, y), 2, 2, 42, 1.0, 0.0);
        }
    }

    // The uses of one address as a half-open range of indexes into m_uses.
    struct AddressRun {
        int offset;
        size_t begin, end;
    };
    const std::vector<CRegister>& m_uses;
    char m_group;
    int m_code;
    const KvRegisterListSettings& m_settings;
    KvRegisterPageSink& m_sink;
    // Runs by block index; mutable because the const method Blocks fills it.
    mutable std::map<std::ptrdiff_t, std::vector<AddressRun>> m_firstUse;
    CEntityList m_list;
    int m_row = 0;
    bool m_stopped = false;
    bool m_cancelled = false;
};
}  // namespace

// The x positions at which DrawUses places page numbers. They are whole numbers, which a double
// holds exactly, so the renumbering can compare with ==.
std::vector<double> KvRegisterPagePositions()
{
    std::vector<double> positions;
    for (int c = 0; c < 7; ++c)
        positions.push_back(624.0 + 350.0 * c);
    return positions;
}

// Expects uses sorted by KvSortRegisters for the same group. With no uses it would still send one
// empty page, which KvMakeRegisterList avoids by returning earlier.
void KvLayoutRegisterPages(const std::vector<CRegister>& uses, char group, int plcCode,
                           const KvRegisterListSettings& settings, KvRegisterPageSink& sink)
{
    RegisterPageLayout layout(uses, group, plcCode, settings, sink);
    layout.LayOut();
}

// Corrects the page references on a finished list page by the given shift and returns how many
// changed. With start page 5 and shift 3, "7" becomes "10" while "5" stays. Running it twice on
// the same page would shift the numbers twice.
int KvRenumberRegisterPage(CObList& entities, int startPage, int shift)
{
    const std::vector<double> positions = KvRegisterPagePositions();
    int changed = 0;
    for (POSITION pos = entities.GetHeadPosition(); pos;) {
        auto* entity = static_cast<CEntity*>(entities.GetNext(pos));
        if (entity->m_nType != ENTITY_TEXT)
            continue;
        auto* text = static_cast<CText*>(entity);
        if (std::find(positions.begin(), positions.end(), text->m_ptOrigin.x) == positions.end())
            continue;
        const int value = _wtoi(CString(text->m_Text));
        if (value <= startPage)
            continue;
        CString shifted;
        shifted.Format(L"%d", value + shift);
        text->SetText(shifted);
        ++changed;
    }
    return changed;
}

namespace {
// Connects the layout to the page writer and the progress window. Pages are numbered upwards from
// the first one given. The progress pointer may be null; then there is no cancelling.
class RegisterListWriter : public KvRegisterPageSink {
public:
    RegisterListWriter(CListPageWriter& writer, int firstPage, CProgressDialog* progress)
        : m_writer(writer), m_page(firstPage), m_progress(progress)
    {
    }
    BOOL WritePage(CObList& entities) override { return m_writer.WritePage(entities, m_page++); }
    BOOL StepUse() override
    {
        if (m_progress != nullptr) {
            m_progress->StepIt();
            if (m_progress->CheckCancelButton()) {
                // Kept for KvMakeRegisterList, which cannot see the layout's own flag of the same
                // name.
                m_cancelled = TRUE;
                return FALSE;
            }
        }
        return TRUE;
    }
    BOOL m_cancelled = FALSE;

private:
    CListPageWriter& m_writer;
    int m_page;
    CProgressDialog* m_progress;
};

// 1 when the reading was cancelled.
int RGReadRegisters(CLentraxDoc& doc, int startPage, char group, int plcCode, const WORD* table,
                  std::vector<CRegister>& uses)
{
    // Reads only pages of kind 1 or 6 whose grid layout is not 1. After a cancel, uses may hold
    // part of the registers, and the caller gives up the list.
    return KvReadListSourcePages(
        doc, KvLoadText(IDS_RG_READING), startPage,
        [](const CPageInfo& info) { return info.gridLayout != 1 && (info.pageKind == 1 || info.pageKind == 6); },
        [&](CObList& entities, const CPageInfo& info, int page) {
            KvCollectPageRegisters(uses, group, plcCode, entities, info, page, table);
        });
}
}  // namespace

// Returns 1 when the list was made, 2 when the reading was cancelled, 0 when no register was
// found, and -1 when the making was cancelled or a page could not be written. OnOK relies on the
// sign.
int KvMakeRegisterList(CLentraxDoc& doc, int startPage, const KvRegisterListSettings& settings)
{
    CWaitCursor wait;
    const ZbnHeaderED& header = doc.m_ZbnHeader;
    const int plcCode = NormalizePlcCode(header.plcType, header.plcSubCode != 0);
    const char group = KvRegisterGroup(plcCode);
    int mode = 0;
    if (CPcTable::CodeNbToSequencialNb(header.plcType) == 17)
        mode = header.plcSubCode;
    else
        mode = header.plcVariant == 1 ? 1 : 0;
    // The array is owned here and must live through the reading, which gets only a raw pointer.
    // The collecting step accepts null.
    std::unique_ptr<WORD[]> table(
        CPcTable::GetEnableSymbolNb(TheAppSettingValues().pathPlc, static_cast<WORD>(plcCode), mode, 1));
    std::vector<CRegister> uses;
    if (group != 0 && RGReadRegisters(doc, startPage, group, plcCode, table.get(), uses) != 0)
        return 2;
    if (uses.empty()) {
        AfxMessageBox(IDS_RG_NO_REGISTER, MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    KvSortRegisters(uses, group);

    // The new pages take their record from the start page, adjusted by the settings; without page
    // data a default record is used.
    CPageInfo record;
    if (CDataContainer* data = doc.GetPageData(startPage))
        record = data->m_PageInfo;
    KvMakeListPageRecord(record, settings);

    CListPageWriter writer(doc, startPage, record);
    CProgressDialog progress;
    // The number of steps is the number of uses, matching the one StepUse call per drawn use.
    const BOOL shown = KvOpenListProgress(progress, KvLoadText(IDS_RG_CREATING), static_cast<int>(uses.size()));
    RegisterListWriter sink(writer, KvFirstListPage(settings.mode, startPage, doc.m_ZbnHeader.pageCount),
                            shown ? &progress : nullptr);
    KvLayoutRegisterPages(uses, group, plcCode, settings, sink);
    // Runs after the layout, when the list pages have been handed to the writer. The callback
    // reports TRUE only if a number on the page changed.
    writer.RenumberListPages(settings.mode, [&](CObList& entities, int shift) {
        return KvRenumberRegisterPage(entities, startPage, shift) > 0 ? TRUE : FALSE;
    });
    writer.Finish();
    // Renumbering and Finish also run after a cancel or a failed write; the outcome is looked at
    // only here.
    return sink.m_cancelled || writer.Failed() ? -1 : 1;
}

// ---- CRegisterDlg ----

BEGIN_MESSAGE_MAP(CRegisterDlg, CDialog)
    ON_BN_CLICKED(IDC_RG_BROWSE, OnBrowse)
    ON_BN_CLICKED(IDC_RG_DISABLE, OnCheck)
    ON_BN_CLICKED(IDC_RG_PRINT_MODEL, OnCheck)
    ON_BN_CLICKED(1388, OnHelpButton)
END_MESSAGE_MAP()

CRegisterDlg::CRegisterDlg(CLentraxDoc& doc, int startPage, CWnd* parent)
    : CDialog(IDD, parent), m_doc(doc), m_nStartPage(startPage)
{
}

void CRegisterDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    KvExchangeListPageChoice(pDX, m_settings);
    DDX_Check(pDX, IDC_RG_ENGLISH, m_settings.english);
    DDX_Text(pDX, IDC_RG_MODEL, m_settings.plcModel);
    DDX_Check(pDX, IDC_RG_PRINT_MODEL, m_settings.printModel);
}

// The base call comes first because it creates the exchange with the controls; the stored settings
// are loaded after it and shown by UpdateData(FALSE). The placement combo is filled before that,
// so that a choice can be selected in it, and the enabling comes last because it reads the check
// boxes.
BOOL CRegisterDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    KvLoadListPageChoice(m_settings, kRGSection, KvLoadText(IDS_RG_TITLE), KvDrawingHeaderFormat(m_doc));
    CAppProfile& profile = KvAppShell().GetProfile();
    m_settings.english = static_cast<int>(profile.GetProfileInt(kRGSection, L"ENGLISH", 0));
    m_settings.printModel = static_cast<int>(profile.GetProfileInt(kRGSection, L"ENABLE_PC_NAME", 0));
    if (CDataContainer* data = m_doc.GetPageData(m_nStartPage))
        m_nPaperKind = data->m_PageInfo.paperKind;
    // Taken from the document at each opening. OnOK does not store it, so an edited model name
    // holds for one run only.
    m_settings.plcModel = KvPlcModelName(m_doc.m_ZbnHeader.plcType);
    KvFillListPlacementCombo(*this, IDC_RG_MODE);
    UpdateData(FALSE);
    UpdateEnabling();
    return TRUE;
}

void CRegisterDlg::UpdateEnabling()
{
    KvEnableListFormatControls(*this);
    // Reads the control itself rather than m_settings, so it is right as soon as the check box has
    // been set.
    KvEnableDlgItem(this, IDC_RG_MODEL, IsDlgButtonChecked(IDC_RG_PRINT_MODEL) ? TRUE : FALSE);
}

void CRegisterDlg::OnCheck()
{
    UpdateData(TRUE);
    UpdateEnabling();
}

void CRegisterDlg::OnBrowse() { KvBrowseListFormat(*this, m_nPaperKind, m_settings); }

void CRegisterDlg::OnHelpButton()
{
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(kRegisterHelp);
}

// Answering no, or input that UpdateData refuses, leaves the dialog open. The choices are saved
// before the list is made, so they are kept even if the making fails or is cancelled.
void CRegisterDlg::OnOK()
{
    if (AfxMessageBox(IDS_RG_QUESTION, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    if (!UpdateData(TRUE))
        return;
    KvSaveListPageChoice(m_settings, kRGSection);
    CAppProfile& profile = KvAppShell().GetProfile();
    profile.WriteProfileInt(kRGSection, L"ENGLISH", m_settings.english);
    profile.WriteProfileInt(kRGSection, L"ENABLE_PC_NAME", m_settings.printModel);
    // A reading stopped by the user wrote nothing and still ends with OK;
    // nothing found and a stopped page making end with Cancel.
    const int result = KvMakeRegisterList(m_doc, m_nStartPage, m_settings);
    EndDialog(result > 0 ? IDOK : IDCANCEL);
}

// Does nothing for a document of another type or a start page below 1. The dialog makes the list
// itself, so its result is not needed here.
void KvOnRegisterAddressList(CLentraxDoc& doc, int startPage)
{
    if (!KvIsDrawingDocument(&doc) || startPage < 1)
        return;
    // The list is read from the file and written into it: shown edits go
    // there first, as the user agrees.
    if (!KvSaveModifiedPagesIfAgreed(doc))
        return;
    CRegisterDlg dialog(doc, startPage);
    dialog.DoModal();
}
