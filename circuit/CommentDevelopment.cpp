/*
 * Carries comments from a drawing's side tables into its pages, symbols and cross-reference
 * records. KvDevelopCommentTables reads the tables, loads them into one CCommentDevelopment and
 * walks the pages, so the lookup tables must be set before the first page is developed. On a
 * circuit page, DevelopPage collects targets from symbol attributes, matches them to table rows,
 * then rewrites existing comment symbols before placing new ones. The CExptarget vector links
 * these steps: matching sets m_bMatched, updating sets m_bDone, and placing skips what is done.
 * Marks on used function rows last across pages, so page order affects which row a target gets.
 */
#include "circuit/CommentDevelopment.h"

#include "circuit/CircuitStrings.h"
#include "circuit/CoilContactLists.h"
#include "circuit/CrossReferenceModel.h"
#include "circuit/DrawingPageWalk.h"
#include "common/AppShell.h"
#include "common/PageGrid.h"
#include "common/SymbolServices.h"
#include "common/PlcAddressText.h"
#include "common/TextSearch.h"
#include "common/TrailingNumber.h"
#include "document/LentraxDoc.h"
#include "document/RefManager.h"
#include "files/DocumentHeaderServices.h"
#include "files/DrawingHeaderRecords.h"
#include "outside/streamer/PcTable.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "outside/flatten/PageInfo.h"
#include "platform/win/WaitCursor.h"
#include "settings/ProgramSettings.h"
#include "uitools/StringEx.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

constexpr UINT kDevelopingText = 24629;

// Table keys and symbol keys both pass through here before they are compared, so a name broken
// over two lines on one side still equals the unbroken name on the other.
CString WithoutLineBreaks(const CString& text)
{
    CString out = text;
    out.Remove(L'\r');
    out.Remove(L'\n');
    return out;
}

BOOL IsCircuitPage(const CPageInfo& info) { return info.pageKind >= 1 && info.pageKind <= 6 ? TRUE : FALSE; }

// The test on a keeps a blank table cell from matching a blank key. Callers therefore pass the
// table cell first.
BOOL Normalised(const CString& a, const CString& b)
{
    return !a.IsEmpty() && NormalizePlcAddressText(a) == NormalizePlcAddressText(b) ? TRUE : FALSE;
}

// Returns the first attribute with exactly this code, still owned by the symbol's list, or
// nullptr.
CSymAttText* FindCode(CSymbol& symbol, const wchar_t* code)
{
    for (POSITION pos = symbol.m_AttList.GetHeadPosition(); pos;) {
        auto* t = static_cast<CSymAttText*>(symbol.m_AttList.GetNext(pos));
        if (CString(t->m_Code) == code)
            return t;
    }
    return nullptr;
}

// The attribute's value set, the attribute added when missing.
void SetCode(CSymbol& symbol, const wchar_t* code, const CString& value)
{
    // The attribute object is kept and its value replaced, so a pointer the caller already holds
    // to it, such as keyText during collection, stays valid.
    if (CSymAttText* t = FindCode(symbol, code)) {
        t->m_Value = value;
        return;
    }
    symbol.m_AttList.AddTail(new CSymAttText(code, value));
}

BOOL InSet(const CString& code, std::initializer_list<const wchar_t*> set)
{
    return std::any_of(set.begin(), set.end(), [&](const wchar_t* c) { return code == c; });
}

// The code a contact takes when it becomes the contact of a device on
// another unit: "*pa" "*pe", "*pb" "*pf", "*pi" "*pm", "*pj" "*pn", any
// other "d" as its third character.
CString OtherUnitCode(const CString& code)
{
    static const wchar_t* const pairs[][2] = {{L"*pa", L"*pe"}, {L"*pb", L"*pf"}, {L"*pi", L"*pm"}, {L"*pj", L"*pn"}};
    for (const auto& p : pairs)
        if (code == p[0])
            return p[1];
    // The result depends on the third character alone being replaced: "*as" becomes "*ad" and
    // "*bs" becomes "*bd". A code shorter than three characters comes back unchanged.
    CString out = code;
    if (out.GetLength() >= 3)
        out.SetAt(2, L'd');
    return out;
}

// The CPU prefix cut where it is missing or names the page's own CPU.
void CutOwnCpuPrefix(CString& address, const CPageInfo& info)
{
    // The page's index counts from 0 and the number in the address from 1. On a page with index 0,
    // an address naming CPU 1 loses its prefix and one naming CPU 2 keeps it.
    const int cpu = GetPlcCpuNumber(address);
    if (cpu == 0 || cpu == info.m_nCpuIndex + 1)
        RemovePlcCpuPrefix(address);
}

// Decides where CPU prefixes matter: on these pages they are added to addresses before a lookup
// and cut again before an address is written to a symbol.
BOOL IsSequencePlcPage(const CPageInfo& info, const CCommentDevelopment::DrawingTraits& drawing)
{
    return info.pageKind == 1 && drawing.plcClassAddressing;
}

// Which half of a two-column page the x lies in: 1 left, 2 right.
int Half(const CPageInfo& info, double x)
{
    // Any other layout counts as one half, so comparing the halves of two points then holds for
    // all x values.
    if (info.gridLayout != 2)
        return 1;
    // The border belongs to the right half: with origin 10 and offset 200, x 209 gives 1 and x 210
    // gives 2.
    return x >= static_cast<double>(info.gridOriginX) + info.rightOffset ? 2 : 1;
}

// Expanded drawings carry each symbol's drawing: a copy of the library's,
// through the symbol cache. Without the library symbol it stays a reference.
void EmbedLibraryDrawing(CSymbol& symbol, const CPageInfo& info)
{
    KvCachedSymbol found;
    const CString library = info.m_strSymbolLibrary;
    // Nothing on the symbol has been touched yet, so leaving here keeps it as it was. The symbol
    // number must already be set, because it selects the library drawing.
    if (!KvSymbolServices().FindOrLoadSymbol(KvAppShell().GetSymbolFilePath(library), symbol.m_nSymNo, found)
        || found.entities == nullptr)
        return;
    symbol.ReleaseOwnList();
    symbol.m_pOwnList = new CEntityList;
    // The entities are duplicated because the found list belongs to the symbol cache; the symbol
    // needs its own set to keep and release.
    for (POSITION pos = found.entities->GetHeadPosition(); pos;)
        if (auto* e = dynamic_cast<CEntity*>(found.entities->GetNext(pos)))
            symbol.m_pOwnList->AddTail(e->Duplicate());
    if (found.header232 != nullptr)
        std::memcpy(symbol.m_OwnHeader, found.header232, CSymbol::HEADER_SIZE);
    symbol.m_bOwn = 1;
    symbol.m_strLibName = library;
}

} // namespace

// Takes a copy of the settings, so one development run works with the same values from first page
// to last.
KvCommentDevelopSettings KvCommentDevelopSettings::FromProgram()
{
    const CProgramSettings::Editcomment& e = TheProgramSettings().editcomment;
    KvCommentDevelopSettings s;
    s.commentSymbol1 = e.comsym1;
    s.commentSymbol2 = e.comsym2;
    s.turn = e.turn;
    s.turnBytes = e.turnbytes;
    s.wordWrap = e.wordwrap;
    s.coilInGc = e.coilingc;
    return s;
}

// The three selectors are stored unchecked; KvDevelopCommentTables admits values from 0 to 2
// before it constructs the object.
CCommentDevelopment::CCommentDevelopment(int selector, int mode, int keyKind, const KvCommentDevelopSettings& settings)
    : m_selector(selector), m_mode(mode), m_keyKind(keyKind), m_settings(settings)
{
}

void CCommentDevelopment::SetTables(CommentRows commentRows, CommentRows functionRows)
{
    m_comments = std::move(commentRows);
    m_functions = std::move(functionRows);
    // One mark per function row, all unused. This is the one place where the marks are reset, so a
    // row taken on one page stays taken on the following pages.
    m_functionUsed.assign(m_functions.size(), 0);
    // Cleared before the early return as well, because old entries would hold row numbers of the
    // replaced table.
    m_keyIndex.clear();
    if (m_keyKind == kNoKey)
        return;
    for (size_t i = 0; i < m_comments.size(); ++i) {
        const CommentRow& row = m_comments[i];
        // A lookup must build its key in the same form: prefix then device name without a
        // separator (prefix "A" and device "M1" give "AM1"), or the normalised address.
        CString key = m_keyKind == kDeviceKey ? row[2] + row[1] : NormalizePlcAddressText(row[0]);
        key = WithoutLineBreaks(key);
        // The first row of a key answers.
        m_keyIndex.emplace(key, i);
    }
}

// Returns a row inside m_comments, valid until SetTables replaces the table. An empty key finds
// nothing, even when rows with blank cells were indexed. With kNoKey the index is empty, so the
// answer is nullptr.
const CommentRow* CCommentDevelopment::FindKeyRow(const CString& key) const
{
    if (key.IsEmpty())
        return nullptr;
    auto it = m_keyIndex.find(WithoutLineBreaks(key));
    return it != m_keyIndex.end() ? &m_comments[it->second] : nullptr;
}

CString CCommentDevelopment::Folded(const CString& comment) const
{
    CString text = comment;
    WrapTextToWidth(text, m_settings.turn, m_settings.turnBytes, m_settings.wordWrap);
    return text;
}

// Keeps the target's coordinate across the circuit row and moves the other one to the row's last
// grid place. UpdateCommentSymbols later finds the symbol again by that shared coordinate, so both
// must treat the layouts alike.
CDoublePoint CCommentDevelopment::CommentSymbolPoint(const CPageInfo& info, const CDoublePoint& target)
{
    if (info.gridLayout == 1) {
        int size[2] = {0, 0};
        GetPaperSize(info.paperKind, size);
        const double height = info.m_bOwnPaperSize != 0 ? info.m_nPaperHeight : size[1];
        // The y axis points up while the rows count down from the top edge: height 297, 11 rows of
        // pitch 20 and origin 30 give 297 - 200 - 30 = 67.
        const double y = height - (info.rowCount - 1.0) * info.rowPitch - info.gridOriginY;
        return CDoublePoint(target.x, y);
    }
    // With 11 columns of pitch 20 and origin 30 the last column is at 230. For a target in the
    // right half, an offset of 180 moves it to 410.
    double x = (info.columnCount - 1.0) * info.columnPitch + info.gridOriginX;
    if (Half(info, target.x) == 2)
        x += info.rightOffset;
    return CDoublePoint(x, target.y);
}

// Turns symbol attributes into targets and, when a key kind is set, writes table values back into
// the attributes on the way. Kinds 0 and 1 come from the device codes and "*cn", kind 2 from
// "*cf". Kinds 3 and 4 are contacts, which are rewritten here and never added to targets. The
// changed flag is only ever raised, so the caller must initialise it.
void CCommentDevelopment::CollectDevelopTargets(CEntityList& list, const CPageInfo& info, const DrawingTraits& drawing,
                                                std::vector<CExptarget>& targets, BOOL& changed)
{
    if (!IsCircuitPage(info))
        return;
    const BOOL commentTable = m_selector == kCommentTable || m_selector == kBothTables;
    const BOOL functionTable = m_selector == kFunctionTable || m_selector == kBothTables;
    const BOOL keyed = m_keyKind != kNoKey && !m_comments.empty();
    const BOOL sequencePlc = IsSequencePlcPage(info, drawing);

    for (POSITION pos = list.GetHeadPosition(); pos;) {
        auto* symbol = dynamic_cast<CSymbol*>(list.GetNext(pos));
        if (symbol == nullptr || symbol->m_AttList.IsEmpty())
            continue;
        CExptarget t;
        CSymAttText* keyText = nullptr;
        CString keyCode;
        CString functions;
        BOOL sawCs = FALSE;
        for (POSITION a = symbol->m_AttList.GetHeadPosition(); a;) {
            auto* att = static_cast<CSymAttText*>(symbol->m_AttList.GetNext(a));
            const CString code(att->m_Code);
            const CString value(att->m_Value);
            if (code == L"*GC")
                t.m_bHasMainComment = TRUE;
            else if (code == L"*GS")
                t.m_bHasSubComment = TRUE;
            if (commentTable) {
                // Attributes are read in list order and a later key attribute replaces an earlier
                // one, along with keyText and keyCode. These two must move together, since the
                // write-back below changes that very attribute.
                if (InSet(code, {L"*cs", L"*ds", L"*es"})) {
                    t.m_nKind = 0;
                    t.m_strKey = value;
                    keyText = att;
                    keyCode = code;
                    sawCs = sawCs || code == L"*cs";
                    const int comma = value.Find(L',');
                    // "*ds" and "*es" may name another prefix: "B,M1" gives prefix "B" and key
                    // "M1". A "*cs" value is kept whole, comma included.
                    if (code != L"*cs" && comma >= 0) {
                        t.m_strPrefix = value.Left(comma);
                        t.m_strKey = value.Mid(comma + 1);
                    }
                } else if (code == L"*cn") {
                    t.m_nKind = 1;
                    t.m_strKey = value;
                    keyText = att;
                    keyCode = code;
                } else if (code == L"*fw") {
                    // This fills the address alone and sets no kind, so a symbol with "*fw" but no
                    // key attribute does not become a target.
                    t.m_strSecond = value;
                } else if (InSet(code, {L"*as", L"*bs", L"*pa", L"*pb", L"*pi", L"*pj"})) {
                    t.m_nKind = 3, t.m_strKey = value, keyText = att, keyCode = code;
                } else if (InSet(code, {L"*ad", L"*bd", L"*pe", L"*pf", L"*pm", L"*pn"})) {
                    t.m_nKind = 4, t.m_strKey = value, keyText = att, keyCode = code;
                } else if (InSet(code, {L"*at", L"*bt", L"*ac", L"*bc"})) {
                    t.m_nKind = 3, keyText = att, keyCode = code;
                    t.m_strKey = StepNumberText(value, InSet(code, {L"*ac", L"*bc"}));
                } else if (InSet(code, {L"*ay", L"*by", L"*ae", L"*be"})) {
                    t.m_nKind = 4, keyText = att, keyCode = code;
                    t.m_strKey = StepNumberText(value, InSet(code, {L"*ae", L"*be"}));
                }
            }
            if (functionTable) {
                // With both tables in use, "*cs" wins over "*cf" in either order: an earlier one
                // blocks this branch through sawCs, a later one overwrites the key and kind set
                // here.
                if (code == L"*cf" && !sawCs) {
                    t.m_nKind = 2;
                    t.m_strKey = value;
                    keyText = att;
                    keyCode = code;
                } else if (code == L"*fs") {
                    if (!functions.IsEmpty())
                        functions += L",";
                    functions += value;
                }
            }
        }
        // The kind is still negative when none of the attributes supplied a key for the chosen
        // tables.
        if (t.m_nKind < 0)
            continue;
        if (sequencePlc) {
            if (!t.m_strSecond.IsEmpty()) {
                CString none;
                AddPlcCpuPrefix(t.m_strSecond, none, info.m_nCpuIndex);
            } else if ((keyCode == L"*cs" || keyCode == L"*cn") && !t.m_strKey.IsEmpty() && m_keyKind != kDeviceKey) {
                // Without "*fw" the key text itself is tried as an address, with the page's CPU
                // prefix, while m_strKey keeps the plain text. Under kDeviceKey this is left out
                // because the address is to come from the table.
                t.m_strSecond = t.m_strKey;
                CString none;
                AddPlcCpuPrefix(t.m_strSecond, none, info.m_nCpuIndex);
            }
        }
        // The mark goes on the address where there is one, otherwise on the key: "*fw" with "M0"
        // is looked up as "M0 R". Only the target's copy changes, not the attribute.
        if (t.m_nKind == 1) {
            if (!t.m_strSecond.IsEmpty())
                t.m_strSecond += L" R";
            else
                t.m_strKey += L" R";
        } else if (t.m_nKind == 2) {
            // Function rows are looked up by name and argument list: "*cf" with "F" and two "*fs"
            // values "1" and "2" give "F(1,2)". Without arguments the key is "F()".
            t.m_strKey += L"(" + functions + L")";
        }
        if (drawing.doc != nullptr && t.m_nKind >= 3)
            drawing.doc->AddTimerCounterPrefix(symbol, t.m_strKey, t.m_strSecond);
        t.m_strKey = WithoutLineBreaks(t.m_strKey);
        t.m_strSecond = WithoutLineBreaks(t.m_strSecond);
        const CString pagePrefix = info.m_strDevicePrefix;

        if (t.m_nKind <= 1 && keyed) {
            if (m_keyKind == kDeviceKey && !t.m_strKey.IsEmpty()) {
                // A prefix written on the symbol goes before the page's prefix. On a page with
                // prefix "A", key "M1" looks for "AM1", while "B,M1" looks for "BM1".
                const CommentRow* row = FindKeyRow((t.m_strPrefix.IsEmpty() ? pagePrefix : t.m_strPrefix) + t.m_strKey);
                if (row != nullptr && !(*row)[0].IsEmpty()) {
                    CString address = (*row)[0];
                    if (sequencePlc)
                        CutOwnCpuPrefix(address, info);
                    RemoveRMark(address);
                    SetCode(*symbol, L"*fw", address);
                    // The target follows the attribute, because MatchDevelopTargets compares with
                    // m_strSecond and would otherwise use the old address.
                    t.m_strSecond = address;
                    changed = TRUE;
                }
            } else if (m_keyKind == kAddressKey && !t.m_strSecond.IsEmpty()) {
                const CommentRow* row = FindKeyRow(NormalizePlcAddressText(t.m_strSecond));
                if (row != nullptr && !(*row)[1].IsEmpty() && keyText != nullptr) {
                    CString value = (*row)[1];
                    // The prefix is written out when the symbol already showed one, or when the
                    // page has none and the row does: row prefix "B" and device "M1" give "B,M1",
                    // otherwise just "M1". The target's key takes the bare name, which is what the
                    // table column holds.
                    if (!t.m_strPrefix.IsEmpty() || (pagePrefix.IsEmpty() && !(*row)[2].IsEmpty()))
                        value.Format(L"%s,%s", static_cast<const wchar_t*>((*row)[2]),
                                     static_cast<const wchar_t*>((*row)[1]));
                    keyText->m_Value = value;
                    t.m_strKey = (*row)[1];
                    changed = TRUE;
                }
            } else if (m_keyKind == kAddressKey && !t.m_strKey.IsEmpty()) {
                // Here the symbol shows an address where its name belongs. For "*ds" with "M0" and
                // a row of address "M0" and device "K1", "*fw" becomes "M0" and "*ds" becomes
                // "K1". A "*cs" or "*cn" key on a sequence PLC page does not get here, since its
                // address was filled in above.
                const CommentRow* row = FindKeyRow(NormalizePlcAddressText(t.m_strKey));
                if (row != nullptr && !(*row)[1].IsEmpty() && keyText != nullptr) {
                    CString address = (*row)[0];
                    if (sequencePlc)
                        CutOwnCpuPrefix(address, info);
                    if (keyCode == L"*cn")
                        RemoveRMark(address);
                    SetCode(*symbol, L"*fw", address);
                    keyText->m_Value = (*row)[1];
                    t.m_strSecond = address;
                    t.m_strKey = (*row)[1];
                    changed = TRUE;
                }
            }
        }
        if (t.m_nKind >= 3) {
            if (m_keyKind == kAddressKey && keyText != nullptr && !m_comments.empty()) {
                const CommentRow* row = nullptr;
                // The contact's present name leads to its device's address, and the address to the
                // row with the new name. A kind 3 contact shows the name without prefix, so the
                // page's is added; a kind 4 value already includes one.
                auto it = m_deviceToFunction.find(t.m_nKind == 3 ? pagePrefix + t.m_strKey : t.m_strKey);
                if (it != m_deviceToFunction.end())
                    row = FindKeyRow(NormalizePlcAddressText(it->second));
                // The name may itself be an address. This comes after the device map so that a
                // known device name takes precedence, and the attempt with the CPU prefix comes
                // last.
                if (row == nullptr)
                    row = FindKeyRow(NormalizePlcAddressText(t.m_strKey));
                if (row == nullptr && sequencePlc && t.m_nKind == 3) {
                    CString prefixed = t.m_strKey, none;
                    AddPlcCpuPrefix(prefixed, none, info.m_nCpuIndex);
                    row = FindKeyRow(NormalizePlcAddressText(prefixed));
                }
                if (row != nullptr && !(*row)[1].IsEmpty()) {
                    // A contact of a device on another unit becomes that
                    // unit's contact symbol where the PLC type has one.
                    const WORD other = t.m_nKind == 3 && (*row)[2] != pagePrefix && !m_deviceInOut.empty()
                                           ? CPcTable::LookupDeviceInOutSymbol(m_deviceInOut.data(), symbol->m_nSymNo)
                                           : WORD(0);
                    // Zero means no replacement symbol. Otherwise the number and the attribute
                    // code change together, since the new symbol carries its name under the other
                    // code.
                    if (other != 0) {
                        symbol->m_nSymNo = other;
                        keyText->m_Code = OtherUnitCode(keyCode);
                    }
                    // Kind 4 and replaced contacts show the prefix joined to the name, "B" and
                    // "M1" as "BM1", which is the form the kind 4 lookup above expects on a later
                    // run. Other contacts show "M1".
                    keyText->m_Value =
                        WithoutLineBreaks(t.m_nKind == 4 || other != 0 ? (*row)[2] + (*row)[1] : (*row)[1]);
                    changed = TRUE;
                }
            }
            continue;
        }
        t.m_Position = symbol->m_ptOrigin;
        // A borrowed pointer: the page's list keeps the symbol, and PlaceCommentSymbols may write
        // comments through it, so targets must not outlive the list.
        t.m_pSymbol = symbol;
        targets.push_back(t);
    }
}

// Copies the texts of the matching table row into each target and returns whether at least one
// matched. A row with blank comments still counts as a match; the later steps sort out empty
// texts.
BOOL CCommentDevelopment::MatchDevelopTargets(std::vector<CExptarget>& targets, const CPageInfo& info)
{
    BOOL any = FALSE;
    const BOOL commentTable = m_selector == kCommentTable || m_selector == kBothTables;
    const BOOL functionTable = m_selector == kFunctionTable || m_selector == kBothTables;
    for (CExptarget& t : targets) {
        const CString keyPrefix = t.m_strPrefix.IsEmpty() ? info.m_strDevicePrefix : t.m_strPrefix;
        const CString& key = t.m_strKey;
        const CString& fc = t.m_strSecond;
        if (commentTable && t.m_nKind != 2) {
            for (const CommentRow& row : m_comments) {
                if (row[2] != keyPrefix)
                    continue;
                const CString& address = row[0];
                const CString& device = row[1];
                BOOL hit = FALSE;
                // Kind 1 needs device and address present on both sides, or the device missing in
                // the row and the address missing on the target. In mixed cases the row is passed
                // over.
                if (t.m_nKind == 1) {
                    if (!device.IsEmpty() && !fc.IsEmpty())
                        hit = device == key && Normalised(address, fc);
                    else if (device.IsEmpty() && fc.IsEmpty())
                        hit = address == key || Normalised(address, key);
                } else if (!device.IsEmpty() && !address.IsEmpty() && !key.IsEmpty() && !fc.IsEmpty()) {
                    // With both values on both sides, both must agree. Given rows M0/K1 and M1/K1,
                    // a target K1 with address M1 passes the first row and takes the second.
                    hit = device == key && Normalised(address, fc);
                } else {
                    // When one of the four values is missing, a single agreement is enough. The
                    // emptiness tests keep two blank values from counting as one.
                    hit = (!device.IsEmpty() && device == key) || Normalised(address, fc)
                          || (!device.IsEmpty() && device == fc) || (!address.IsEmpty() && address == key)
                          || (!device.IsEmpty() && Normalised(device, fc)) || Normalised(address, key);
                }
                if (hit) {
                    // The first matching row in file order answers.
                    t.m_strMainComment = row[3];
                    t.m_strSubComment = row[4];
                    t.m_bMatched = any = TRUE;
                    break;
                }
            }
        }
        if (functionTable && t.m_nKind == 2) {
            for (size_t i = 0; i < m_functions.size(); ++i) {
                const CommentRow& row = m_functions[i];
                // Function rows are used up one by one: two targets with key "F(1,2)" take the
                // first and the second row of that key, so repeated calls can have different
                // comments.
                if (m_functionUsed[i] != 0 || row[1] != keyPrefix)
                    continue;
                if (row[0] != key && !Normalised(row[0], key))
                    continue;
                m_functionUsed[i] = 1;
                t.m_strMainComment = row[2];
                t.m_strSubComment = row[3];
                t.m_bMatched = any = TRUE;
                break;
            }
        }
    }
    return any;
}

// Rebuilds the comment symbol from nothing: old attributes go, and the symbol number follows the
// mode. In kMainAndSub "*GS" is added even when its text is empty.
void CCommentDevelopment::SetCommentTexts(CSymbol& symbol, const CExptarget& target) const
{
    symbol.ReleaseAttText();
    symbol.m_nSymNo = static_cast<WORD>(m_mode == kMainOnly ? m_settings.commentSymbol1 : m_settings.commentSymbol2);
    symbol.m_AttList.AddTail(new CSymAttText(L"*GC", Folded(target.m_strMainComment)));
    if (m_mode == kMainAndSub)
        symbol.m_AttList.AddTail(new CSymAttText(L"*GS", Folded(target.m_strSubComment)));
}

// Ties each existing comment symbol to a matched target of its circuit row and rewrites or removes
// it. Both configured symbol numbers are accepted, so symbols placed in the other mode are
// converted.
BOOL CCommentDevelopment::UpdateCommentSymbols(CEntityList& list, std::vector<CExptarget>& targets,
                                               const CPageInfo& info, const DrawingTraits& drawing)
{
    BOOL changed = FALSE;
    const CSymbol* kept = nullptr;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        // Remembered before GetNext moves on, so that removing this entry leaves pos valid for the
        // rest of the walk.
        const POSITION at = pos;
        auto* symbol = dynamic_cast<CSymbol*>(list.GetNext(pos));
        if (symbol == nullptr
            || (symbol->m_nSymNo != m_settings.commentSymbol1 && symbol->m_nSymNo != m_settings.commentSymbol2))
            continue;
        const CDoublePoint p = symbol->m_ptOrigin;
        CExptarget* found = nullptr;
        for (CExptarget& t : targets) {
            if (!t.m_bMatched)
                continue;
            // In layout 1 the target must stand above the comment at the same x; otherwise to its
            // left at the same y, in the same half. The tolerance absorbs rounding in the computed
            // coordinates.
            const bool onRow = info.gridLayout == 1
                                   ? std::fabs(t.m_Position.x - p.x) < 1e-6 && t.m_Position.y > p.y
                                   : std::fabs(t.m_Position.y - p.y) < 1e-6 && t.m_Position.x < p.x
                                         && Half(info, t.m_Position.x) == Half(info, p.x);
            // The target nearest to the comment wins: with targets at x 50 and 120 and the comment
            // at 230, the one at 120 is taken.
            if (onRow && (found == nullptr || (info.gridLayout == 1 ? t.m_Position.y < found->m_Position.y
                                                                     : t.m_Position.x > found->m_Position.x)))
                found = &t;
        }
        const bool empty = found == nullptr
                           || (found->m_strMainComment.IsEmpty() && (m_mode == kMainOnly || found->m_strSubComment.IsEmpty()));
        // Compares with the last kept symbol only, so of two in succession at the same point the
        // second is removed.
        const bool twin = kept != nullptr && kept->m_ptOrigin == p;
        // For version code 9 the old symbol goes even when a target was found. m_bDone stays
        // unset, so PlaceCommentSymbols creates a new symbol with its embedded drawing.
        if (found == nullptr || twin || empty || drawing.versionCode == 9) {
            list.RemoveAt(at);
            delete symbol;
            changed = TRUE;
            continue;
        }
        SetCommentTexts(*symbol, *found);
        found->m_bDone = TRUE;
        kept = symbol;
        changed = TRUE;
    }
    return changed;
}

BOOL CCommentDevelopment::PlaceCommentSymbols(CEntityList& list, std::vector<CExptarget>& targets,
                                              const CPageInfo& info, const DrawingTraits& drawing)
{
    BOOL changed = FALSE;
    for (CExptarget& t : targets) {
        if (!t.m_bMatched || t.m_bDone || (t.m_strMainComment.IsEmpty() && t.m_strSubComment.IsEmpty()))
            continue;
        // With this setting, a symbol that already has a "*GC" attribute takes the comment itself
        // and no separate symbol is placed. An existing "*GS" is blanked in kMainOnly, so that no
        // old sub comment remains.
        if (m_settings.coilInGc != 0 && t.m_bHasMainComment && t.m_pSymbol != nullptr) {
            SetCode(*static_cast<CSymbol*>(t.m_pSymbol), L"*GC", Folded(t.m_strMainComment));
            if (t.m_bHasSubComment)
                SetCode(*static_cast<CSymbol*>(t.m_pSymbol), L"*GS", m_mode == kMainOnly ? CString() : Folded(t.m_strSubComment));
            t.m_bDone = changed = TRUE;
            continue;
        }
        auto* symbol = new CSymbol;
        symbol->m_ptOrigin = CommentSymbolPoint(info, t.m_Position);
        symbol->m_dScale = 0.1;
        symbol->m_dAngle = 0.0;
        // Must come before the embedding, which loads the library drawing by the symbol number set
        // here.
        SetCommentTexts(*symbol, t);
        if (drawing.versionCode == 9 || drawing.versionCode == 10)
            EmbedLibraryDrawing(*symbol, info);
        list.AddTail(symbol);
        t.m_bDone = changed = TRUE;
    }
    return changed;
}

void CCommentDevelopment::CopyCommentsToReferences(CLentraxDoc& doc, int page, const std::vector<CExptarget>& targets)
{
    // The record must already hold the developed names and addresses, so the page's references are
    // collected again before this is called.
    CRefManager* record = CCrossReferenceModel(doc).GetRefManager(page);
    if (record == nullptr)
        return;
    auto sameDevice = [](const CReference& entry, const CExptarget& t) {
        if (!InSet(CString(entry.Code), {L"*cs", L"*ds", L"*es", L"*cf"}))
            return false;
        const CString shown(entry.DisplayName);
        // An entry may show the bare name "M1", the form "B,M1", or hold the joined "BM1" in Name;
        // any of the three identifies the device.
        return shown == t.m_strKey || shown == t.m_strPrefix + L"," + t.m_strKey
               || CString(entry.Name) == t.m_strPrefix + t.m_strKey;
    };
    for (const CExptarget& t : targets) {
        if (!t.m_bMatched)
            continue;
        // The group is the one the target's own record is filed with, so
        // one device name used with two addresses keeps each its comment.
        const CReference* own = nullptr;
        for (POSITION pos = record->m_RefList.GetHeadPosition(); pos && own == nullptr;) {
            const auto* entry = static_cast<const CReference*>(record->m_RefList.GetNext(pos));
            if (sameDevice(*entry, t) && entry->Position == t.m_Position)
                own = entry;
        }
        // If K1 is used with M0 and with M1, the entry at the target's position tells which
        // address applies, and only entries with that address take the comment. Without such an
        // entry, all entries of the device take it.
        const CString group = own != nullptr ? CString(own->Address) : CString();
        for (POSITION pos = record->m_RefList.GetHeadPosition(); pos;) {
            auto* entry = static_cast<CReference*>(record->m_RefList.GetNext(pos));
            if (!sameDevice(*entry, t) || (own != nullptr && CString(entry->Address) != group))
                continue;
            // The table text goes in as read; folding is applied only to comment symbols and
            // attributes.
            entry->MainComment = t.m_strMainComment;
            entry->SubComment = t.m_strSubComment;
        }
    }
}

BOOL CCommentDevelopment::DevelopPage(CEntityList& list, const CPageInfo& info, const DrawingTraits& drawing,
                                      std::vector<CExptarget>& targets)
{
    if (!IsCircuitPage(info))
        return FALSE;
    BOOL changed = FALSE;
    CollectDevelopTargets(list, info, drawing, targets, changed);
    // If no target on the page matches, existing comment symbols are left as they are, because the
    // update step would remove those without a matched target.
    if ((m_mode == kMainOnly || m_mode == kMainAndSub) && MatchDevelopTargets(targets, info)) {
        // The call stands before the flag so that short-circuiting cannot skip it when the page
        // has already changed.
        changed = UpdateCommentSymbols(list, targets, info, drawing) || changed;
        changed = PlaceCommentSymbols(list, targets, info, drawing) || changed;
    } else if (m_mode == kNoSymbols) {
        // Comments still reach the references.
        MatchDevelopTargets(targets, info);
    }
    // A page with targets counts as changed even when its symbols stayed the same.
    return changed || !targets.empty();
}

int KvDevelopCommentTables(CLentraxDoc& doc, int selector, int mode, int keyKind)
{
    if (doc.m_nDocKind != 1 || selector < 0 || selector > 2 || mode < 0 || mode > 2 || keyKind < 0 || keyKind > 2)
        return 0;
    CCommentDevelopment development(selector, mode, keyKind, KvCommentDevelopSettings::FromProgram());
    CommentRows comments, functions;
    const CString path = doc.GetPathName();
    // A missing table develops nothing.
    if (selector != CCommentDevelopment::kFunctionTable)
        ReadCommentTableFile(CommentTableSidePath(path, CommentTableKind::GeneralRelay), CommentTableKind::GeneralRelay,
                             comments);
    if (selector != CCommentDevelopment::kCommentTable)
        ReadCommentTableFile(CommentTableSidePath(path, CommentTableKind::Function), CommentTableKind::Function,
                             functions);
    // Only the address key uses these two tables. The test has to come before SetTables, which
    // takes the comment rows away by move. The map is built before the walk, while the records
    // still hold the old names.
    if (keyKind == CCommentDevelopment::kAddressKey && !comments.empty()) {
        std::map<CString, CString> map;
        for (POSITION pos = doc.m_RefManagers.GetHeadPosition(); pos;) {
            auto* record = static_cast<CRefManager*>(doc.m_RefManagers.GetNext(pos));
            // Keyed as the contacts ask: their page's prefix before the name.
            const CString prefix = record->m_PageInfo.m_strDevicePrefix;
            for (POSITION e = record->m_RefList.GetHeadPosition(); e;) {
                auto* entry = static_cast<CReference*>(record->m_RefList.GetNext(e));
                // The first address found for a device stays; later entries with the same name do
                // not replace it.
                if (!entry->Name.IsEmpty() && !entry->Address.IsEmpty())
                    map.emplace(prefix + CString(entry->Name), CString(entry->Address));
            }
        }
        development.SetDeviceFunctionCodes(std::move(map));
        const ZbnHeaderED& header = doc.m_ZbnHeader;
        const WORD code = NormalizePlcCode(header.plcType, header.plcSubCode);
        const int flag = CPcTable::CodeNbToSequencialNb(code) == 17 ? header.plcSubCode : (header.plcMode == 1 ? 1 : 0);
        int pairs = 0;
        const std::unique_ptr<WORD[]> table(CPcTable::GetDeviceInOutCepTable(nullptr, code, flag, &pairs));
        // The extra two words take the closing 0, 0 along: 3 pairs make 8 words. The lookup
        // receives no length, so it depends on that end mark.
        if (table != nullptr)
            development.SetDeviceInOutTable(std::vector<WORD>(table.get(), table.get() + 2 * pairs + 2));
    }
    development.SetTables(std::move(comments), std::move(functions));

    CCommentDevelopment::DrawingTraits drawing;
    drawing.plcClassAddressing = IsPlcClassAddressing(doc);
    drawing.versionCode = HeaderVersionCode(doc.m_ZbnHeader);
    drawing.doc = &doc;
    CWaitCursor wait;
    CCrossReferenceModel model(doc);
    KvWalkDrawingPages(doc, CircuitString(kDevelopingText), [&](CEntityList& list, const CPageInfo& info, int page) {
        std::vector<CExptarget> targets;
        const BOOL changed = development.DevelopPage(list, info, drawing, targets);
        if (!IsCircuitPage(info))
            return FALSE;
        // Runs after DevelopPage so that the records pick up the new names and addresses, and
        // before the copy, which writes the comments into these fresh entries.
        model.CollectPageReferences(&list, page, info, FALSE);
        if (!targets.empty())
            CCommentDevelopment::CopyCommentsToReferences(doc, page, targets);
        return changed;
    });
    // The records are already rebuilt page by page above. A full rebuild here would read every
    // page from the file: loaded pages developed but not yet saved would lose their new
    // references, and the comments just copied into the records would go with them.
    CCoilContactLists(doc).UpdateAllCoilReferences();
    return 1;
}
