/*
 * Gathers where contacts, timers and counters, registers and labels are used on a document's
 * drawing pages and prints those uses as list pages from a chosen page on. The dialog collects the
 * settings and hands them to KvImportPlcAddressList, which runs the steps in a fixed order:
 * collect, sort, count pages, ask, merge comments, write. Sorting also rewrites the numbers to a
 * fixed width, and the comment merge compares against that form. The page count has to be known
 * before any reference is printed, because it shifts the page numbers in the text. Four parallel
 * lists, indexed by kind, carry the data through all steps.
 */
#include "plc/AddressUsageList.h"

#include "common/AppShell.h"
#include "common/LoadText.h"
#include "common/PageGrid.h"
#include "common/ReferenceFormat.h"
#include "common/SpecialReray.h"
#include "controls/DialogItems.h"
#include "devices/PageGeneration.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "document/RefManager.h"
#include "document/Reference.h"
#include "files/GeneratedListPages.h"
#include "files/SideFiles.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/streamer/PcTable.h"
#include "platform/afx/WinApp.h"
#include "platform/core/system/AppProfile.h"
#include "platform/win/ComboBox.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"
#include "plc/CircuitchgSoftAddress.h"
#include "view/PagePreview.h"

#include <algorithm>
#include <cwchar>
#include <initializer_list>
#include <memory>

namespace {
constexpr UINT IDS_AU_NO_DATA = 24718;
constexpr UINT IDS_AU_PAPER_A4 = 30940;
constexpr UINT IDS_AU_PAPER_A3 = 30941;
constexpr UINT IDS_AU_LINES = 30942;
constexpr UINT IDS_AU_OVERWRITE_SHIFT = 24719;
constexpr UINT IDS_AU_OVERWRITE = 24698;
// First of four consecutive titles; AUPage::Header adds the list kind to it.
constexpr UINT IDS_AU_TITLE_FIRST = 25202;
constexpr UINT IDS_AU_ADDRESS = 24487;
constexpr UINT IDS_AU_SYMBOL = 24501;
constexpr UINT IDS_AU_MAIN_COMMENT = 24490;
constexpr UINT IDS_AU_REFERENCE = 24830;
constexpr UINT IDS_AU_FILE_NAME = 24411;
constexpr UINT IDS_AU_FORMAT_NAME = 24412;
constexpr int IDC_AU_PAGE_NAME = 1715;
constexpr int IDC_AU_PAPER = 1716;
constexpr int IDC_AU_FORMATS = 1717;
// Posted by a click or a key in the format list: by the time it arrives the
// list has moved its selection.
constexpr UINT kAUFormatChosen = 1124;
constexpr int IDC_AU_PREVIEW = 1687;
constexpr int IDC_AU_HIDDEN = 1718;
// First of four consecutive check boxes, one per list kind. DoDataExchange adds the index, while
// the message map spells out 1721 to 1724, so both must change together.
constexpr int IDC_AU_LIST_FIRST = 1721;
constexpr int IDC_AU_LINES = 1725;
constexpr DWORD kAddressListHelp = 66006;

// Case matters here: "b" matches "b12" but not "B12".
bool AUStartsWith(const CString& text, const wchar_t* prefix)
{
    const int n = static_cast<int>(wcslen(prefix));
    return text.GetLength() >= n && wcsncmp(text.GetString(), prefix, static_cast<size_t>(n)) == 0;
}

// The leading decimal value: blanks, a sign, digits up to the first other
// character; 0 without digits. Values past the int range stop growing.
long AULeadingValue(const CString& text)
{
    const wchar_t* s = text.GetString();
    while (*s == L' ' || *s == L'\t')
        ++s;
    bool negative = false;
    if (*s == L'+' || *s == L'-')
        negative = *s++ == L'-';
    // Digits are taken only while the value is below 100000000, so the result has at most nine
    // digits and fits a 32-bit long. "1234567890" gives 123456789; the last digit is passed over.
    long value = 0;
    for (; *s >= L'0' && *s <= L'9'; ++s)
        if (value < 100000000L)
            value = value * 10 + (*s - L'0');
    return negative ? -value : value;
}

// Drops the letters before a number so that AULeadingValue can read it: "T12" becomes "12". Text
// without a digit comes back whole and then reads as 0.
CString AUCutToFirstDigit(const CString& text)
{
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] >= L'0' && text[i] <= L'9')
            return text.Mid(i);
    return text;
}

// The field that identifies an entry: the address when there is one, otherwise the symbol. This
// form returns a writable reference because sorting reformats the field in place.
CString& AUKeyField(CPLCAddress& a) { return a.m_strAddress.IsEmpty() ? a.m_strSymbol : a.m_strAddress; }
const CString& AUKeyOf(const CPLCAddress& a) { return a.m_strAddress.IsEmpty() ? a.m_strSymbol : a.m_strAddress; }

// The page of some uses: its record copied once and shared by them, since
// writing the list pages collects the references again.
struct AUUsePage {
    WORD number = 0;
    std::shared_ptr<const CPageInfo> info;
};

// Makes one use of an address. The position stays in drawing coordinates and the page number stays
// unshifted; both become text only in KvMakeUseReferenceText, once the number of list pages is
// known.
CPLCItem AUUse(BYTE kind, const AUUsePage& manager, const CReference& ref)
{
    CPLCItem item;
    item.m_nKind = kind;
    item.m_nPage = manager.number;
    item.m_pPageInfo = manager.info;
    item.m_Pos = ref.Position;
    return item;
}

// Adds one use of a named contact. Entries are matched by symbol in both the contact and the timer
// list before a new one is made, so one name never gets two entries from here. A later reference
// with a non-empty address or comment replaces what the entry had; an empty one leaves it alone.
void AUAddContactUse(KvAddressUseLists& lists, const AUUsePage& manager, const CReference& ref, const CString& code)
{
    // The kind decides the mark in the printed reference: 3 gives "*", 2 gives "/", and 1, which
    // is left for "*ad" and "*as", gives none.
    const BYTE kind = code == L"*cs" || code == L"*cn" ? 3 : code == L"*bd" || code == L"*bs" ? 2 : 1;
    const CString name(ref.Name);
    const CString address(ref.Address);
    const CString comment(ref.MainComment);
    for (int l : {kUseContact, kUseTimerCounter}) {
        for (CPLCAddress& a : lists.lists[l]) {
            if (a.m_strSymbol != name)
                continue;
            if (!address.IsEmpty())
                a.m_strAddress = address;
            if (!comment.IsEmpty())
                a.m_strComment = comment;
            ++a.m_nCount;
            a.m_Items.push_back(AUUse(kind, manager, ref));
            return;
        }
    }
    // A new name starting with T or C belongs to the timer and counter list, any other to the
    // contacts. The target stays -1 for an empty name or an unchecked list, and the use is then
    // dropped.
    int target = -1;
    if (!name.IsEmpty() && (name[0] == L'T' || name[0] == L'C'))
        target = lists.checked[kUseTimerCounter] ? kUseTimerCounter : -1;
    else if (!name.IsEmpty())
        target = lists.checked[kUseContact] ? kUseContact : -1;
    if (target < 0)
        return;
    CPLCAddress a;
    a.m_strSymbol = name;
    a.m_strAddress = address;
    a.m_strComment = comment;
    a.m_nCount = 1;
    a.m_Items.push_back(AUUse(kind, manager, ref));
    lists.lists[target].push_back(a);
}

// Treats the instruction as a use of the contact its first operand names, compared with the
// entry's address or, lacking one, its symbol. The use gets kind 3, so it prints with "*" like the
// "*cs" and "*cn" references. An empty first operand adds nothing.
void AUAddF033Use(KvAddressUseLists& lists, const AUUsePage& manager, const CReference& ref,
                const std::vector<CString>& operands)
{
    if (operands.empty() || operands[0].IsEmpty())
        return;
    for (CPLCAddress& a : lists.lists[kUseContact]) {
        if (AUKeyOf(a) == operands[0]) {
            ++a.m_nCount;
            a.m_Items.push_back(AUUse(3, manager, ref));
            return;
        }
    }
    CPLCAddress a;
    a.m_strSymbol = CString(ref.Name);
    a.m_strComment = CString(ref.MainComment);
    a.m_nCount = 1;
    a.m_Items.push_back(AUUse(3, manager, ref));
    lists.lists[kUseContact].push_back(a);
}

// Counts a register or label use under the operand's exact text. An unchecked list never gains an
// entry, so the search finds nothing there and the check before adding is enough. Kind 0 prints
// without a mark.
void AUAddOperandUse(std::vector<CPLCAddress>& list, BOOL checked, const CString& operand, const AUUsePage& manager,
                   const CReference& ref)
{
    for (CPLCAddress& a : list) {
        if (a.m_strAddress == operand) {
            ++a.m_nCount;
            a.m_Items.push_back(AUUse(0, manager, ref));
            return;
        }
    }
    if (!checked)
        return;
    CPLCAddress a;
    a.m_strAddress = operand;
    a.m_nCount = 1;
    a.m_Items.push_back(AUUse(0, manager, ref));
    list.push_back(a);
}

// Splits an instruction into its operands and files each under registers or labels. An operand
// that appears twice in one instruction counts as two uses. Text that isn't in instruction form is
// ignored.
void AUAddFunctionOperandUses(KvAddressUseLists& lists, const AUUsePage& manager, const CReference& ref)
{
    CString name;
    std::vector<CString> operands;
    if (!KvParseInstructionOperands(CString(ref.Name), name, operands))
        return;
    // With the contact list checked, these instructions count for their contact alone and their
    // operands are not examined further. With it unchecked they go through the loop below like any
    // other instruction.
    if (lists.checked[kUseContact] && (AUStartsWith(name, L"F033") || AUStartsWith(name, L"F33"))) {
        AUAddF033Use(lists, manager, ref, operands);
        return;
    }
    for (size_t i = 0; i < operands.size(); ++i) {
        CString operand = operands[i];
        if (operand.IsEmpty())
            continue;
        // A leading "@" is not part of the address, so "@9010" and "9010" share one entry.
        if (operand[0] == L'@')
            operand = operand.Mid(1);
        // Purely numeric operands must contain a 9 and also pass KvIsRegisterOperand, which gets
        // operand numbers counted from 1. Those starting with "b" or "E" are taken by their first
        // letter alone.
        const bool registerOperand =
            (operand.Find(L'9') >= 0 && KvIsRegisterOperand(operand, name, static_cast<int>(i + 1))) ||
            AUStartsWith(operand, L"b") || AUStartsWith(operand, L"E");
        if (registerOperand)
            AUAddOperandUse(lists.lists[kUseRegister], lists.checked[kUseRegister], operand, manager, ref);
        else if (AUStartsWith(operand, L"LB"))
            AUAddOperandUse(lists.lists[kUseLabel], lists.checked[kUseLabel], operand, manager, ref);
    }
}
}  // namespace

// Tells whether a numeric operand is a register: more than three characters, digits only, and a
// value of 9000 or more. Certain instructions are excepted at certain operand places. "9010" as
// first operand of F91 is refused, but as its third operand it is accepted; "0123" fails
// everywhere because its value is 123.
bool KvIsRegisterOperand(const CString& operand, const CString& name, int operandNumber)
{
    // Instructions whose first operand is never a register. Names are compared whole, which is why
    // the spellings with and without the extra zero are both listed; a new exception needs both as
    // well.
    static const wchar_t* const kFirst[] = {L"Fc13w",  L"Fc14w",  L"Fx17w",  L"Fx18w", L"F91",  L"F97",
                                            L"Fc013w", L"Fc014w", L"Fx017w", L"Fx018w", L"F091", L"F097"};
    static const wchar_t* const kSecond[] = {L"Fc10w",  L"Fc10d",  L"Fc11w",  L"Fc11d",  L"Fx12w",
                                             L"Fc15d",  L"Fc16d",  L"F91",    L"F97",    L"Fx212w",
                                             L"Fc010w", L"Fc010d", L"Fc011w", L"Fc011d", L"Fx012w",
                                             L"Fc015d", L"Fc016d", L"F091",   L"F097"};
    if (operand.GetLength() <= 3)
        return false;
    auto named = [&](const wchar_t* const* names, size_t count) {
        for (size_t i = 0; i < count; ++i)
            if (name == names[i])
                return true;
        return false;
    };
    if (operandNumber == 1 && named(kFirst, std::size(kFirst)))
        return false;
    if (operandNumber == 2 && named(kSecond, std::size(kSecond)))
        return false;
    if (operandNumber == 3 && name == L"Fx212w")
        return false;
    // Rejecting every non-digit first means AULeadingValue reads the whole text, not just its
    // beginning.
    for (int i = 0; i < operand.GetLength(); ++i)
        if (operand[i] < L'0' || operand[i] > L'9')
            return false;
    return AULeadingValue(operand) >= 9000;
}

// Splits "F10(9010,9020)" into the name "F10" and the operands "9010" and "9020". Returns FALSE
// when there is no "(" or nothing stands before it; operands is then empty and name is unchanged.
// On TRUE there is at least one operand, though it may be an empty string, as for "F10()".
BOOL KvParseInstructionOperands(const CString& text, CString& name, std::vector<CString>& operands)
{
    operands.clear();
    const int open = text.Find(L'(');
    if (open < 1)
        return FALSE;
    name = text.Left(open);
    int at = open;
    for (;;) {
        // Each operand runs to the next comma; when no comma is left, the closing bracket ends the
        // last one. In the example the "(" is at 3, the comma at 8 and the ")" at 13, giving four
        // characters from 4 and four from 9. Without a ")" the last operand is stored empty.
        int next = text.Find(L',', at + 1);
        bool last = false;
        if (next < 0) {
            next = text.Find(L')', at + 1);
            last = true;
        }
        operands.push_back(next < 0 ? CString() : text.Mid(at + 1, next - at - 1));
        // A separator that is the last character of the text also ends the loop, since nothing can
        // follow it.
        if (last || next < 0 || next == text.GetLength() - 1)
            break;
        at = next;
    }
    return TRUE;
}

// Fills the four lists afresh from the reference managers; earlier contents are discarded, while
// the checked flags must already be set. The managers list must hold CRefManager objects and each
// m_RefList CReference objects, since both are cast without a test.
void KvCollectAddressUses(const CObList& managers, int startPage, KvAddressUseLists& lists)
{
    for (auto& list : lists.lists)
        list.clear();
    const bool contacts = lists.checked[kUseContact] || lists.checked[kUseTimerCounter];
    // Contacts are included because the F033 and F33 instructions are filed under them.
    const bool operands = lists.checked[kUseRegister] || lists.checked[kUseLabel] || lists.checked[kUseContact];
    for (POSITION pos = managers.GetHeadPosition(); pos;) {
        const auto* manager = static_cast<const CRefManager*>(managers.GetNext(pos));
        // Only pages of kind 1 are searched. The start page is left out because the list is going
        // to replace it, so uses found there would point to content that is gone.
        if (manager->m_PageInfo.pageKind != 1 || manager->m_nPage == startPage)
            continue;
        // One copy of the page record serves every use found on this page.
        const AUUsePage page{manager->m_nPage, std::make_shared<const CPageInfo>(manager->m_PageInfo)};
        for (POSITION at = manager->m_RefList.GetHeadPosition(); at;) {
            const auto* ref = static_cast<const CReference*>(manager->m_RefList.GetNext(at));
            const CString code(ref->Code);
            if (code == L"*cs" || code == L"*cn" || code == L"*ad" || code == L"*as" || code == L"*bd" ||
                code == L"*bs") {
                if (contacts)
                    AUAddContactUse(lists, page, *ref, code);
            } else if (code == L"*cf" && operands) {
                AUAddFunctionOperandUses(lists, page, *ref);
            }
        }
    }
}

// Rewrites each number to a fixed width, then sorts by text, which puts padded numbers in numeric
// order: as plain text "100" would come before "20", but "00020" comes before "00100". The
// rewritten text is what gets printed and what the comment merges look up, so this has to run
// before them.
void KvSortAddressList(std::vector<CPLCAddress>& list, int kind)
{
    std::vector<CString> keys;
    for (CPLCAddress& a : list) {
        CString key;
        switch (kind) {
        case kUseContact: {
            CString& field = AUKeyField(a);
            field.Format(L"%05ld", AULeadingValue(field));
            key = field;
            break;
        }
        // The letter goes and four digits remain: "T5" becomes "0005". AUPage::Entry puts "TC " in
        // front when printing.
        case kUseTimerCounter: {
            CString& field = AUKeyField(a);
            field.Format(L"%04ld", AULeadingValue(AUCutToFirstDigit(field)));
            key = field;
            break;
        }
        // The letter b or E is kept with four digits, a plain number gets five: "b12" becomes
        // "b0012" and "9010" becomes "09010".
        case kUseRegister: {
            CString& field = a.m_strAddress;
            const wchar_t first = field.IsEmpty() ? 0 : field[0];
            if (first == L'b' || first == L'E')
                field.Format(L"%c%04ld", first, AULeadingValue(field.Mid(1)));
            else
                field.Format(L"%05ld", AULeadingValue(field));
            // The leading digit exists only in the sort key and groups the registers: b first,
            // then plain numbers, then E.
            key = (first == L'b' ? L"1" : first == L'E' ? L"3" : L"2") + field;
            break;
        }
        default:
            // The first two characters are the "LB" that led to this list, so "LB7" becomes
            // "LB0007".
            a.m_strAddress.Format(L"LB%04ld", AULeadingValue(a.m_strAddress.Mid(2)));
            key = a.m_strAddress;
            break;
        }
        keys.push_back(key);
    }
    // The keys live outside the entries, so the indices are sorted and the entries copied in that
    // order. The stable sort leaves entries with equal keys in the order they were collected.
    std::vector<size_t> order(list.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) { return keys[x].Compare(keys[y]) < 0; });
    std::vector<CPLCAddress> sorted;
    for (size_t i : order)
        sorted.push_back(list[i]);
    list.swap(sorted);
}

// Takes comments and symbols from the rows, where m_T1 is the address, m_T2 the symbol and m_T3
// the comment. A row's comment replaces the one collected from the drawing even if it is empty.
// Each row updates only the first matching entry; rows without an address are skipped.
void KvMergeSrcComments(std::vector<CPLCAddress>& contacts, const CObList& rows)
{
    for (POSITION pos = rows.GetHeadPosition(); pos;) {
        const auto* row = static_cast<const CSpecialReray*>(rows.GetNext(pos));
        if (row->m_T1.IsEmpty())
            continue;
        for (CPLCAddress& a : contacts) {
            if (AUKeyOf(a) != row->m_T1)
                continue;
            a.m_strComment = row->m_T3;
            // An entry known only by its symbol matched through that symbol, so it is really the
            // address. It has to be moved over before m_T2 overwrites it. The key stays the same,
            // and a later row with the same address still finds the entry.
            if (a.m_strAddress.IsEmpty()) {
                a.m_strAddress = a.m_strSymbol;
                a.m_strSymbol = row->m_T2;
            }
            break;
        }
    }
}

// Same lookup for registers, which are matched by address alone. Comment and symbol are both
// replaced, but AUPage::Entry prints only the comment for this kind.
void KvMergeRgcComments(std::vector<CPLCAddress>& registers, const CObList& rows)
{
    for (POSITION pos = rows.GetHeadPosition(); pos;) {
        const auto* row = static_cast<const CSpecialReray*>(rows.GetNext(pos));
        if (row->m_T1.IsEmpty())
            continue;
        for (CPLCAddress& a : registers) {
            if (a.m_strAddress != row->m_T1)
                continue;
            a.m_strComment = row->m_T3;
            a.m_strSymbol = row->m_T2;
            break;
        }
    }
}

// Turns a use into the printed reference. Needs layout.totalPages and layout.startPage to be
// final, because the page number is calculated from them.
CString KvMakeUseReferenceText(const CPLCItem& item, const KvUseListLayout& layout)
{
    int page = item.m_nPage;
    // The list takes the place of one page and its other pages push the following ones back. With
    // a start page of 10 and three list pages, page 12 is printed as 14 and page 9 stays 9.
    if (page >= layout.startPage)
        page += layout.totalPages - 1;
    CString reference;
    if (item.m_pPageInfo != nullptr) {
        double x = item.m_Pos.x, y = item.m_Pos.y;
        WORD row = 0, column = 0;
        CString cell;
        MakePointReferenceText(*item.m_pPageInfo, x, y, row, column, cell, FALSE, FALSE);
        reference = FormatReferenceNumbers(layout.referenceFormat, page, row, column);
        // When the chosen format yields nothing, the page number followed by the cell text is used
        // instead. A use without a page record, handled below, gets the page number alone.
        if (reference.IsEmpty())
            reference.Format(L"%d%s", page, cell.GetString());
    } else {
        reference.Format(L"%d", page);
    }
    if (item.m_nKind == 2)
        reference = L"/" + reference;
    else if (item.m_nKind == 3)
        reference = L"*" + reference;
    return reference;
}

namespace {
// Measurements of a list page, with paper type 1 for A3 and anything else for A4. Text heights are
// h, titleH and headH, P is the step from row to row, and y0 is the title's position; y falls down
// the page. The columns start at x0, x1 and x2, and references start at xr with a spacing of S.
struct AUGeometry {
    int h, W, L, P, titleH, headH, y0;
    int x0, x1, x2, xr, S;
    explicit AUGeometry(int paperType)
    {
        const bool a3 = paperType == 1;
        h = a3 ? 60 : 42;
        W = a3 ? 2970 : 2100;
        L = a3 ? 130 : 91;
        P = a3 ? 65 : 46;
        titleH = a3 ? 70 : 49;
        headH = a3 ? 64 : 45;
        y0 = a3 ? 3970 : 2809;
        // For A4 this gives x0 = 133, x1 = 343, x2 = 679, xr = 301 and S = 147. The twelfth
        // reference then sits at 301 + 11 * 147 = 1918, still left of the frame's right side at
        // 2100 - 130 = 1970.
        x0 = L + h;
        x1 = x0 + 5 * h;
        x2 = x1 + 8 * h;
        xr = x0 + 4 * h;
        S = 3 * h + h / 2;
    }
};

// A pen move to the first point and lines on through the others. They keep
// the line style, layer, pen and colour a new entity takes from the current
// drawing settings.
void AddCurrentStyleLines(CObList& list, std::initializer_list<CDoublePoint> points)
{
    // The point list must not be empty, since its first point is read without a check.
    CEntity* previous = new CMovePen(*points.begin());
    list.AddTail(previous);
    for (auto it = points.begin() + 1; it != points.end(); ++it) {
        auto* line = new CLine(*it);
        // A line is built from its end point only and finds its beginning through the entity
        // before it, so the chain must be linked in drawing order.
        line->m_pStart = previous;
        list.AddTail(line);
        previous = line;
    }
}

// Draws one list page into an entity list, moving a cursor down as it goes. The calls must come as
// Header, then the entries, then Frame. The geometry is held by reference and must outlive the
// page object.
class AUPage {
public:
    AUPage(const AUGeometry& g, int kind) : m_g(g), m_kind(kind) {}
    CEntityList list;
    // y is the row being written. Header sets frameTop and each Separator moves frameBottom, so
    // Frame knows the extent only after the last entry.
    double y = 0, frameTop = 0, frameBottom = 0;

    // Starts a page at the top with title and column headings. On A4 the title is at 2809, the
    // frame top at 2799, the headings at 2753 and the first entry at 2703. It resets the cursor
    // but leaves the entity list as it is.
    void Header()
    {
        y = m_g.y0;
        AddTextEntity(&list, KvLoadText(IDS_AU_TITLE_FIRST + static_cast<UINT>(m_kind)), CDoublePoint(m_g.x0 + m_g.h, y), 1,
                      2, m_g.titleH, 1.0, 0.0);
        frameTop = y - 10;
        y -= m_g.P + 10;
        AddTextEntity(&list, KvLoadText(IDS_AU_ADDRESS), CDoublePoint(m_g.x0, y), 1, 2, m_g.headH, 1.0, 0.0);
        AddTextEntity(&list, KvLoadText(IDS_AU_SYMBOL), CDoublePoint(m_g.x1, y), 1, 2, m_g.headH, 1.0, 0.0);
        AddTextEntity(&list, KvLoadText(IDS_AU_MAIN_COMMENT) + L"/" + KvLoadText(IDS_AU_REFERENCE), CDoublePoint(m_g.x2, y), 1, 2,
                      m_g.headH, 1.0, 0.0);
        Separator();
        y -= m_g.P + 4;
    }

    // Prints the address row, then the references twelve to a row, then a rule. The figure twelve
    // is also used for the row count in KvMakeUseListPages, and the two must stay equal or pages
    // break in the wrong place.
    void Entry(const CPLCAddress& a, const KvUseListLayout& layout)
    {
        CString address, symbol;
        // Only these two kinds print a symbol column. An entry without an address shows its symbol
        // in the address column instead, leaving the symbol column empty.
        if (m_kind == kUseContact || m_kind == kUseTimerCounter) {
            if (!a.m_strAddress.IsEmpty()) {
                address = a.m_strAddress;
                symbol = a.m_strSymbol;
            } else {
                address = a.m_strSymbol;
            }
            if (m_kind == kUseTimerCounter)
                address = L"TC " + address;
        } else {
            address = a.m_strAddress;
        }
        AddTextEntity(&list, address, CDoublePoint(m_g.x0, y), 1, 2, m_g.h, 1.0, 0.0);
        if (!symbol.IsEmpty())
            AddTextEntity(&list, symbol, CDoublePoint(m_g.x1, y), 1, 2, m_g.h, 1.0, 0.0);
        if (!a.m_strComment.IsEmpty())
            AddTextEntity(&list, a.m_strComment, CDoublePoint(m_g.x2, y), 1, 2, m_g.h, 1.0, 0.0);
        y -= m_g.P;
        for (size_t k = 0; k < a.m_Items.size(); ++k) {
            AddTextEntity(&list, KvMakeUseReferenceText(a.m_Items[k], layout),
                          CDoublePoint(m_g.xr + static_cast<double>(k % 12) * m_g.S, y), 2, 2, m_g.h, 1.0, 0.0);
            if (k % 12 == 11)
                y -= m_g.P;
        }
        Separator();
        y -= m_g.P;
    }

    // Draws the left, top and right sides only; the last Separator already forms the bottom edge.
    void Frame()
    {
        const double left = m_g.x0 - 20, right = m_g.W - 130;
        AddCurrentStyleLines(list, {CDoublePoint(left, frameBottom), CDoublePoint(left, frameTop),
                                    CDoublePoint(right, frameTop), CDoublePoint(right, frameBottom)});
    }

private:
    void Separator()
    {
        AddCurrentStyleLines(list, {CDoublePoint(m_g.x0 - 20, y - 5), CDoublePoint(m_g.W - 130, y - 5)});
        frameBottom = y - 5;
    }
    const AUGeometry& m_g;
    int m_kind;
};
}  // namespace

// Lays out one list and returns its number of pages. A null writer only counts, so the same
// arithmetic serves both the question to the user and the real output, and the two agree. With a
// writer, page is advanced for each page written. An empty list takes no page.
int KvMakeUseListPages(const std::vector<CPLCAddress>& list, int kind, const KvUseListLayout& layout,
                       CListPageWriter* writer, int& page)
{
    if (list.empty())
        return 0;
    const AUGeometry g(layout.paperType);
    AUPage sheet(g, kind);
    int pages = 1;
    // Title and headings count as two rows on each page, so 2 also means that the page has no
    // entry yet.
    int used = 2;
    if (writer != nullptr)
        sheet.Header();
    for (const CPLCAddress& a : list) {
        // One row for the address plus the reference rows, rounded up: 13 uses give 1 + (13 + 11)
        // / 12 = 3 rows. With 60 lines and 58 used, those 3 would make 61, so the entry opens a
        // new page, which then has 5 rows used.
        const int rows = 1 + (static_cast<int>(a.m_Items.size()) + 11) / 12;
        // An address is never split; one taller than a page stands alone.
        if (used + rows > layout.lines && used > 2) {
            ++pages;
            used = 2;
            if (writer != nullptr) {
                sheet.Frame();
                // A failed write ends the layout at once; the caller's loop then stops on
                // writer.Failed().
                if (!writer->WritePage(sheet.list, page++))
                    return pages;
                sheet.Header();
            }
        }
        used += rows;
        if (writer != nullptr)
            sheet.Entry(a, layout);
    }
    if (writer != nullptr) {
        sheet.Frame();
        writer->WritePage(sheet.list, page++);
    }
    return pages;
}

// Carries out the import and returns IDCANCEL if no use was found or the user declined; in both
// cases no page has been written yet.
int KvImportPlcAddressList(CLentraxDoc& doc, int startPage, const KvAddressListSettings& settings)
{
    KvAddressUseLists lists;
    for (int i = 0; i < 4; ++i)
        lists.checked[i] = settings.lists[i];
    KvCollectAddressUses(doc.m_RefManagers, startPage, lists);
    if (lists.lists[0].empty() && lists.lists[1].empty() && lists.lists[2].empty() && lists.lists[3].empty()) {
        AfxMessageBox(IDS_AU_NO_DATA, MB_OK);
        return IDCANCEL;
    }
    for (int i = 0; i < 4; ++i)
        KvSortAddressList(lists.lists[i], i);
    KvUseListLayout layout;
    layout.paperType = settings.paperType;
    // The index counts from 50 lines, as the combo box is filled: index 10 means 60 lines.
    layout.lines = settings.linesIndex + 50;
    layout.startPage = startPage;
    layout.referenceFormat = ZbnText(doc.m_ZbnHeader.referenceDisplay);
    int total = 0;
    int unused = 0;
    // Counting pass without a writer. No reference text is made here, so totalPages need not be
    // known yet.
    for (int i = 0; i < 4; ++i)
        total += KvMakeUseListPages(lists.lists[i], i, layout, nullptr, unused);
    // Later pages move only if the list needs more than one page and something follows the start
    // page. Three list pages at page 5 of 8 bring up the shift question; at page 8 of 8 the plain
    // one.
    const UINT question = total > 1 && startPage < doc.m_ZbnHeader.pageCount ? IDS_AU_OVERWRITE_SHIFT : IDS_AU_OVERWRITE;
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return IDCANCEL;
    CWaitCursor wait;
    KvAppShell().GetProfile().WriteProfileInt(L"IMPORT_LIST", L"ROW", settings.linesIndex);
    doc.SavePage(startPage, TRUE);
    // Must be set before the writing pass, because every printed page number at or after the start
    // page depends on it.
    layout.totalPages = total;

    // The side files are read only if the document's lists are still empty; otherwise the rows
    // already there are used.
    if (SrcList(doc).IsEmpty())
        LoadSrcFile(doc, doc.GetPathName());
    if (RgcList(doc).IsEmpty())
        LoadRgcFile(doc, doc.GetPathName());
    // The merges change texts but neither entries nor uses, so the page count taken above still
    // holds.
    KvMergeSrcComments(lists.lists[kUseContact], SrcList(doc));
    KvMergeRgcComments(lists.lists[kUseRegister], RgcList(doc));

    // Starts from the record of the page being replaced, so fields not set below carry over.
    // Without page data a default record is used.
    CPageInfo record;
    if (CDataContainer* data = doc.GetPageData(startPage))
        record = data->m_PageInfo;
    // Any kind other than 1 is passed over by KvCollectAddressUses, so list pages are not searched
    // for uses on a later run.
    record.pageKind = 7;
    record.paperKind = settings.paperType == 1 ? 2 : 0;
    record.m_strPageName = settings.pageName;
    record.m_strFormatName = settings.formatName;
    record.m_bFormatHidden = settings.formatHidden;
    record.m_strDeviceCode.Empty();
    CListPageWriter writer(doc, startPage, record);
    int page = startPage;
    // page runs on through all four lists, and each list that isn't empty begins on a page of its
    // own.
    for (int i = 0; i < 4 && !writer.Failed(); ++i)
        KvMakeUseListPages(lists.lists[i], i, layout, &writer, page);
    writer.Finish();
    return IDOK;
}

// ---- CImportAddressListSateliteDialog ----

BEGIN_MESSAGE_MAP(CImportAddressListSateliteDialog, CDialog)
    ON_CBN_SELCHANGE(IDC_AU_PAPER, OnPaperChange)
    ON_BN_CLICKED(1721, OnListCheck)
    ON_BN_CLICKED(1722, OnListCheck)
    ON_BN_CLICKED(1723, OnListCheck)
    ON_BN_CLICKED(1724, OnListCheck)
    ON_NOTIFY(NM_CLICK, IDC_AU_FORMATS, OnFormatClick)
    ON_NOTIFY(LVN_KEYDOWN, IDC_AU_FORMATS, OnFormatClick)
    ON_COMMAND(kAUFormatChosen, OnFormatChosen)
    ON_BN_CLICKED(1388, OnHelpButton)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CImportAddressListSateliteDialog::CImportAddressListSateliteDialog(CLentraxDoc& doc, int startPage, CWnd* parent)
    : CDialog(IDD, parent), m_doc(doc), m_nStartPage(startPage)
{
}

CImportAddressListSateliteDialog::~CImportAddressListSateliteDialog() { delete m_pPreview; }

// Clearing the pointer keeps the destructor from deleting the preview a second time.
void CImportAddressListSateliteDialog::OnDestroy()
{
    delete m_pPreview;
    m_pPreview = nullptr;
    CDialog::OnDestroy();
}

void CImportAddressListSateliteDialog::UpdatePreview()
{
    // The pointer is null when the preview control could not be subclassed; the dialog then works
    // without a preview.
    if (m_pPreview == nullptr)
        return;
    if (m_settings.formatName.IsEmpty()) {
        m_pPreview->SetDrawing(CString(), 0);  // blank: no format chosen
        return;
    }
    CWaitCursor wait;
    m_pPreview->SetFormat(m_settings.formatName);
    // Kept centred: the paper fills the frame less 10 pixels here, so a
    // fixed offset of 30 pixels from the left would cut its right side off.
    m_pPreview->FitAndCentre(m_settings.paperType == 1 ? 2 : 0);
    m_pPreview->Invalidate(TRUE);
}

// The format name isn't exchanged here; FillFormatList and OnFormatChosen maintain it. The paper
// and line settings are plain combo box indices, so they depend on the order in which OnInitDialog
// adds the items.
void CImportAddressListSateliteDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_AU_FORMATS, m_formats);
    DDX_Text(pDX, IDC_AU_PAGE_NAME, m_settings.pageName);
    DDV_MaxChars(pDX, m_settings.pageName, 40);
    DDX_CBIndex(pDX, IDC_AU_PAPER, m_settings.paperType);
    DDX_Check(pDX, IDC_AU_HIDDEN, m_settings.formatHidden);
    for (int i = 0; i < 4; ++i)
        DDX_Check(pDX, IDC_AU_LIST_FIRST + i, m_settings.lists[i]);
    DDX_CBIndex(pDX, IDC_AU_LINES, m_settings.linesIndex);
}

BOOL CImportAddressListSateliteDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_settings.linesIndex = static_cast<int>(KvAppShell().GetProfile().GetProfileInt(L"IMPORT_LIST", L"ROW", 10));
    // The combo box has fifteen items, 0 to 14. A stored value outside that range falls back to
    // 10, which is 60 lines.
    if (m_settings.linesIndex < 0 || m_settings.linesIndex > 14)
        m_settings.linesIndex = 10;
    m_formats.SetHighlightType(2);
    m_formats.EnableSort(TRUE);
    const BYTE types[2] = {1, 1};
    m_formats.SetColumnTypes(types, 2);
    m_formats.AddColumn(KvLoadText(IDS_AU_FILE_NAME), 0, -1, LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM, LVCFMT_LEFT, 112);
    m_formats.AddColumn(KvLoadText(IDS_AU_FORMAT_NAME), 1, -1, LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM, LVCFMT_LEFT,
                        194);
    // The order defines paperType: 0 is A4 and 1 is A3.
    if (auto* paper = static_cast<CComboBox*>(GetDlgItem(IDC_AU_PAPER))) {
        paper->ResetContent();
        paper->AddString(KvLoadText(IDS_AU_PAPER_A4));
        paper->AddString(KvLoadText(IDS_AU_PAPER_A3));
    }
    if (auto* lines = static_cast<CComboBox*>(GetDlgItem(IDC_AU_LINES))) {
        lines->ResetContent();
        for (int n = 50; n <= 64; ++n) {
            CString item;
            item.Format(KvLoadText(IDS_AU_LINES), n);
            lines->AddString(item);
        }
    }
    // The replaced page supplies the starting values, so running the import again on an existing
    // list page offers its name, format and paper.
    if (CDataContainer* data = m_doc.GetPageData(m_nStartPage)) {
        const CPageInfo& info = data->m_PageInfo;
        m_settings.pageName = info.m_strPageName;
        m_settings.formatName = info.m_strFormatName;
        m_settings.formatHidden = info.m_bFormatHidden;
        m_settings.paperType = info.paperKind >= 2 ? 1 : 0;
    }
    m_pPreview = new CPagePreview;
    if (m_pPreview->SubclassDlgItem(IDC_AU_PREVIEW, this)) {
        m_pPreview->SetDocumentKind(1);
    } else {
        delete m_pPreview;
        m_pPreview = nullptr;
    }
    // Comes after the combo boxes are filled, since an index can only be selected once its item
    // exists. The format list follows because it depends on the paper type read above.
    UpdateData(FALSE);
    FillFormatList();
    UpdatePreview();
    return TRUE;
}

// Lists the formats for the current paper and selects the one in the settings, ignoring case. The
// flag stops the function from being entered again while it changes the list.
void CImportAddressListSateliteDialog::FillFormatList()
{
    if (m_bFilling)
        return;
    m_bFilling = true;
    m_formats.DeleteAllItems();
    bool found = false;
    int row = 0;
    for (const auto& [file, title] : KvListFormatRows(m_settings.paperType == 1 ? 2 : 0)) {
        m_formats.InsertItem(row, file);
        m_formats.SetItemText(row, 1, title);
        if (file.CompareNoCase(m_settings.formatName) == 0) {
            m_formats.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            m_formats.EnsureVisible(row, FALSE);
            found = true;
        }
        ++row;
    }
    // A format that isn't offered for this paper is dropped from the settings, and UpdatePreview
    // then shows a blank preview.
    if (!found)
        m_settings.formatName.Empty();
    m_bFilling = false;
}

void CImportAddressListSateliteDialog::OnPaperChange()
{
    // Remembered before UpdateData overwrites it, so choosing the same paper again doesn't rebuild
    // the list and the preview.
    const int before = m_settings.paperType;
    UpdateData(TRUE);
    if (before != m_settings.paperType) {
        FillFormatList();
        UpdatePreview();
    }
}

// With no list checked there is nothing to collect, so OK is disabled.
void CImportAddressListSateliteDialog::OnListCheck()
{
    UpdateData(TRUE);
    const BOOL any = m_settings.lists[0] || m_settings.lists[1] || m_settings.lists[2] || m_settings.lists[3];
    KvEnableDlgItem(this, IDOK, any);
}

void CImportAddressListSateliteDialog::OnFormatClick(NMHDR*, LRESULT* result)
{
    // Posting puts the work off until the list control has finished with the click or key; reading
    // the selection here could still give the old row.
    PostMessage(WM_COMMAND, kAUFormatChosen, 0);
    *result = 0;
}

void CImportAddressListSateliteDialog::OnFormatChosen()
{
    if (m_formats.GetSafeHwnd() == nullptr)
        return;
    const int row = m_formats.GetNextItem(-1, LVNI_SELECTED);
    if (row >= 0) {
        const CString file = m_formats.GetItemText(row, 0);
        // Clicking the format already chosen doesn't load the preview again.
        if (file.CompareNoCase(m_settings.formatName) != 0) {
            m_settings.formatName = file;
            UpdatePreview();
            KvEnableDlgItem(this, IDOK, TRUE);
        }
    }
}

void CImportAddressListSateliteDialog::OnHelpButton()
{
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(kAddressListHelp);
}

// The dialog closes only after an import that went through. If nothing was found or the user
// answered no, it stays open with its settings so that they can be changed.
void CImportAddressListSateliteDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (KvImportPlcAddressList(m_doc, m_nStartPage, m_settings) == IDOK)
        EndDialog(IDOK);
}

// The document kind is tested first, so the header is read only for a drawing document.
BOOL KvCanImportPlcAddressList(const CLentraxDoc* doc)
{
    return KvIsDrawingDocument(doc) && CPcTable::GetType(doc->m_ZbnHeader.plcType) == 28 ? TRUE : FALSE;
}

// Repeats the test itself, so a caller need not have asked beforehand, and ignores start pages
// below 1.
void KvOnImportPlcAddressList(CLentraxDoc& doc, int startPage)
{
    if (!KvCanImportPlcAddressList(&doc) || startPage < 1)
        return;
    CImportAddressListSateliteDialog dialog(doc, startPage);
    dialog.DoModal();
}
