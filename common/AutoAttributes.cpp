/*
 * Fills in attribute values of symbols and answers questions about their attributes and library
 * figures. FillSymbolAutoAttributes walks an entity list and runs the steps that the shared
 * settings switch on: address, wire numbers, I/O match, device count-up. The order matters, since
 * a later step works on values that an earlier one wrote. The settings also hold running numbers,
 * so the result for one symbol can depend on those before it. The other functions match a symbol's
 * attributes to its figure or look up addresses and device names.
 */
#include "common/AutoAttributes.h"

#include "common/AppShell.h"
#include "common/AttributeCodes.h"
#include "common/PageGrid.h"
#include "common/ReferenceFormat.h"
#include "common/SymbolServices.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/SymAttTable.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "outside/flatten/PageInfo.h"
#include "outside/streamer/ZbnHeaderED.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {
bool OneOf(const CString& code, std::initializer_list<const wchar_t*> set)
{
    for (const wchar_t* c : set)
        if (code == c)
            return true;
    return false;
}

// Entries of the list that are not CSymAttText are passed over. f gets a reference, so it can
// change the attribute in place.
template <class F>
void ForEachAtt(const CSymbol& symbol, F&& f)
{
    for (POSITION pos = symbol.m_AttList.GetHeadPosition(); pos;)
        if (auto* a = dynamic_cast<CSymAttText*>(symbol.m_AttList.GetNext(pos)))
            f(*a);
}

// Both the class and the type number must fit; a null object gives null.
CText* AsText(CObject* o)
{
    auto* t = dynamic_cast<CText*>(o);
    return t && t->m_nType == ENTITY_TEXT ? t : nullptr;
}

// A library symbol's figure from the cache, by the library's path as the
// placement finds it; loaded on a miss when asked.
CObList* LibraryFigure(const CString& name, int kind, bool load)
{
    // The number has to fit a WORD. Without this test 65536 would be cut to 0 and find another
    // symbol.
    if (kind < 0 || kind > 0xFFFF)
        return nullptr;
    const CString path = KvAppShell().GetSymbolFilePath(name);
    const WORD number = static_cast<WORD>(kind);
    KvCachedSymbol entry;
    CSymbolServices& services = KvSymbolServices();
    const bool found =
        load ? services.FindOrLoadSymbol(path, number, entry) : services.FindCachedSymbol(path, number, entry);
    return found ? entry.entities : nullptr;
}

// Writes a single attribute: the first *fw or, only when there is none, the first of *ds, *es and
// *cs in the order of the symbol's list.
void FillAddress(CSymbol& symbol)
{
    AutoAttributeSettings::Address& s = TheAutoAttributeSettings().address;
    CSymAttText* target = nullptr;
    ForEachAtt(symbol, [&](CSymAttText& a) {
        if (!target && CString(a.m_Code) == L"*fw")
            target = &a;
    });
    if (!target) {
        ForEachAtt(symbol, [&](CSymAttText& a) {
            if (!target && OneOf(a.m_Code, {L"*ds", L"*es", L"*cs"}))
                target = &a;
        });
    }
    if (!target)
        return;
    // p refers to the shared settings, not a copy, so a part that the join counts up stays counted
    // for the next symbol.
    NumberingDefinition& p = s.parts;
    target->m_Value = JoinTextPartsChecked(p.head, p.headKind, p.middle, p.middleKind, p.tail, p.tailKind,
                                           p.separator1, p.separator2, p.lineFeedPos, p.keepWidth, TRUE);
}

bool WireCodeEnabled(const CString& code)
{
    const AutoAttributeSettings::WireNumber& w = TheAutoAttributeSettings().wireNumber;
    return (code == L"*ES" && w.es) || (code == L"*EO" && w.eo) || (code == L"*EN" && w.en) ||
           (code == L"*IS" && w.is) || (code == L"*ID" && w.id);
}

// Builds the grid reference of the symbol's origin. The kind decides what follows the page: the
// row for 0, the reference text for 1, and two asterisks for anything else.
CString GridReferenceValue(const CSymbol& symbol, int pageNumber, const CPageInfo& page)
{
    const AutoAttributeSettings::WireNumber& w = TheAutoAttributeSettings().wireNumber;
    double x = symbol.m_ptOrigin.x;
    double y = symbol.m_ptOrigin.y;
    WORD row = 0;
    WORD column = 0;
    CString reference;
    const int kind = MakePointReferenceText(page, x, y, row, column, reference, FALSE, FALSE);
    const CString pageText = GetPageInfoText(page, 1);
    CString value;
    if (kind == 0)
        value = FormatReferenceText(w.referenceForm, pageNumber, row, pageText, CString(), column);
    else if (kind == 1)
        value = FormatReferenceText(w.referenceForm, pageNumber, row, pageText, reference, -1);
    else
        value = FormatReferenceText(w.referenceForm, pageNumber, row, pageText, L"**", -1);
    // An empty result of the reference form leads to the plain form below. Page 3 without a name
    // and row 7 give 307; with the page name A it is A07.
    if (!value.IsEmpty())
        return value;
    const bool named = !pageText.IsEmpty();
    const wchar_t* name = pageText;
    if (kind == 0)
        named ? value.Format(L"%s%02d", name, static_cast<int>(row))
              : value.Format(L"%d%02d", pageNumber, static_cast<int>(row));
    else if (kind == 1)
        named ? value.Format(L"%s%s", name, static_cast<const wchar_t*>(reference))
              : value.Format(L"%d%s", pageNumber, static_cast<const wchar_t*>(reference));
    else
        named ? value.Format(L"%s**", name) : value.Format(L"%d**", pageNumber);
    return value;
}

// Method 1 gives counted numbers, method 0 the grid reference; any other method leaves the values
// alone. With skipEmpty set, attributes that are still empty are not targets.
void FillWireNumbers(CSymbol& symbol, int pageNumber, const CPageInfo& page, BOOL skipEmpty)
{
    AutoAttributeSettings::WireNumber& w = TheAutoAttributeSettings().wireNumber;
    std::vector<CSymAttText*> targets;
    ForEachAtt(symbol, [&](CSymAttText& a) {
        if (WireCodeEnabled(a.m_Code) && !(skipEmpty && CString(a.m_Value).IsEmpty()))
            targets.push_back(&a);
    });
    if (targets.empty())
        return;
    if (w.method == 1) {
        CString counted;
        // Head and tail are kept per phase and at most three are used, so a fourth target keeps
        // its old value.
        const size_t n = std::min<size_t>(targets.size(), 3);
        for (size_t i = 0; i < n; ++i) {
            CString middle = w.middle;  // every phase of one symbol shares the middle
            targets[i]->m_Value = JoinTextPartsChecked(w.head[i], w.headKind, middle, w.middleKind, w.tail[i],
                                                       w.tailKind, w.separator1, w.separator2, w.lineFeedPos,
                                                       w.keepWidth, TRUE);
            counted = middle;
        }
        // The shared middle moves on once per symbol, not once per phase. If the join counts 5 up
        // to 6, all three phases start from 5 and the setting ends at 6. An empty result must not
        // wipe out the running number.
        if (!counted.IsEmpty())
            w.middle = counted;
        return;
    }
    if (w.method == 0) {
        // One symbol has one origin, so all its targets get the same text.
        const CString value = GridReferenceValue(symbol, pageNumber, page);
        for (CSymAttText* a : targets)
            a->m_Value = value;
    }
}

// The value with the part after its dash replaced by name; a line break
// right behind the dash stays.
CString ReplaceAfterDash(const CString& value, const CString& name)
{
    const int dash = value.Find(L'-');
    // Without a dash the whole value is replaced. Otherwise the first dash counts: A-B-C with the
    // name D becomes A-D.
    if (dash < 0)
        return name;
    int keep = dash + 1;
    const int cr = value.Find(L'\r');
    const int lf = value.Find(L'\n');
    // For X, a dash, CR, LF and A, the dash is at 1, CR at 2 and LF at 3, so keep is 4 and the
    // name starts on the second line.
    if (cr == dash + 1 && lf == dash + 2)
        keep = lf + 1;
    return value.Left(keep) + name;
}

// Writes the matched address to each *ES and the device name to the hard device name codes.
// skipEmpty holds back only the address; an empty device name attribute is still filled.
void FillIoMatch(CSymbol& symbol, BOOL skipEmpty)
{
    const SymbolPlacementTexts& texts = TheSymbolPlacementTexts();
    ForEachAtt(symbol, [&](CSymAttText& a) {
        if (CString(a.m_Code) == L"*ES" && !(skipEmpty && CString(a.m_Value).IsEmpty()))
            a.m_Value = texts.ioMatchAddress;
    });
    // Going on with an empty name would cut off everything behind the dash in the symbol's device
    // names.
    if (texts.ioMatchDeviceName.IsEmpty())
        return;
    ForEachAtt(symbol, [&](CSymAttText& a) {
        if (IsHardDeviceNameCode(a.m_Code))
            a.m_Value = ReplaceAfterDash(a.m_Value, texts.ioMatchDeviceName);
    });
}
}

AutoAttributeSettings& TheAutoAttributeSettings()
{
    // One object for the whole program, so running numbers carry over from one list to the next.
    static AutoAttributeSettings settings;
    return settings;
}

int HasKpOrKnAttribute(const CSymbol& symbol)
{
    int found = 0;
    ForEachAtt(symbol, [&](CSymAttText& a) {
        if (OneOf(a.m_Code, {L"*KP", L"*KN"}))
            found = 1;
    });
    return found;
}

int IsNotMainAttributeCode(const CString& code)
{
    return OneOf(code, {L"*CS", L"*CN", L"*AS", L"*BS", L"*IS", L"*ID", L"*DN", L"*DS"}) ? 0 : 1;
}

int IsLsAttributeCode(const CString& code)
{
    return code == L"*LS" ? 1 : 0;
}

int HaveSameAttributeType(const CString& a, const CString& b)
{
    const CSymAttTable& table = TheSymAttTable();
    const int ta = table.GetAttributeType(a);
    // Equal types are not enough: two codes of the type that is never inherited do not count as
    // the same.
    return ta == table.GetAttributeType(b) && ta != CSymAttTable::TYPE_NEVER_INHERITED ? 1 : 0;
}

int HasRcRaRbNaNbText(CObList* list)
{
    for (POSITION pos = list ? list->GetHeadPosition() : nullptr; pos;) {
        CText* t = AsText(list->GetNext(pos));
        // The whole text must equal the code; a longer text that merely contains it does not
        // count.
        if (t && OneOf(t->m_Text, {L"*RC", L"*RA", L"*RB", L"*NA", L"*NB"}))
            return 1;
    }
    return 0;
}

int IsCommentOnlySymbol(const CString& name, int kind)
{
    // Loads the library symbol when the cache does not have it. IsBlankAttributeSymbol only looks
    // in the cache, so there a symbol not yet cached gives 0.
    return IsCommentOnlyFigure(LibraryFigure(name, kind, true));
}

int IsBlankAttributeSymbol(const CSymbol& symbol, const CString& name, int kind)
{
    return IsBlankAttributeFigure(symbol, LibraryFigure(name, kind, false));
}

// A figure with *GC and a plain label gives 1, one with *GC and *CS gives 0, and one without any
// code gives 0 too.
int IsCommentOnlyFigure(CObList* figure)
{
    if (!figure)
        return 0;
    bool comment = false;
    bool other = false;
    for (POSITION pos = figure->GetHeadPosition(); pos;) {
        CText* t = AsText(figure->GetNext(pos));
        if (!t)
            continue;
        const CString text = t->m_Text;
        // Only three characters starting with an asterisk count as a code. The length is tested
        // first, so text[0] exists.
        if (text.GetLength() != 3 || text[0] != L'*')
            continue;
        (IsCommentAttribute(text) ? comment : other) = true;
    }
    return comment && !other ? 1 : 0;
}

int IsBlankAttributeFigure(const CSymbol& symbol, CObList* figure)
{
    // A missing figure, or one with foreign entities, is never blank. Past this test a symbol
    // without any attributes counts as blank, since no value speaks against it.
    if (!figure || HasForeignEntitiesForSymbol(figure, symbol))
        return 0;
    int blank = 1;
    ForEachAtt(symbol, [&](CSymAttText& a) {
        if (!CString(a.m_Value).IsEmpty())
            blank = 0;
    });
    return blank;
}

int CollectJiJoJcValues(const CSymbol& symbol, CString values[2])
{
    int n = 0;
    ForEachAtt(symbol, [&](CSymAttText& a) {
        // The caller's array has two places, so a third match is ignored and the result is 0 to 2.
        if (n < 2 && OneOf(a.m_Code, {L"*JI", L"*JO", L"*JC"}))
            values[n++] = a.m_Value;
    });
    return n;
}

// Brings the attribute list in line with the figure by marking and sweeping: the first loop marks
// attributes the figure uses and adds missing ones, the second deletes those left unmarked. With a
// null figure nothing gets marked, so all but the exempt codes go.
void UpdateSymbolAttTexts(CObList* figure, CSymbol& symbol)
{
    symbol.ClearAttTextUsedFlag();
    const CSymAttTable& table = TheSymAttTable();
    for (POSITION pos = figure ? figure->GetHeadPosition() : nullptr; pos;) {
        CText* t = AsText(figure->GetNext(pos));
        if (!t)
            continue;
        const CString text = t->m_Text;
        CString value;
        if (table.IsCanInputAttribute(text)) {
            if (!symbol.GetAttText(text, value)) {
                auto* att = new CSymAttText(text.Left(3), L"");
                // Marked by hand, or the sweep below would delete the new attribute at once.
                att->m_bUsed = 1;
                symbol.m_AttList.AddTail(att);
            }
        } else if (text.Find(L"*NT") >= 0) {
            // The value is not used; the call is made for the used mark it leaves on the
            // attribute.
            symbol.GetAttText(text, value);
        }
    }
    for (POSITION pos = symbol.m_AttList.GetHeadPosition(); pos;) {
        // GetNext moves pos on, so the position of the current entry is kept for RemoveAt.
        const POSITION here = pos;
        auto* a = dynamic_cast<CSymAttText*>(symbol.m_AttList.GetNext(pos));
        // *LC and *fo stay even when the figure has no text for them.
        if (!a || a->m_bUsed || OneOf(a->m_Code, {L"*LC", L"*fo"}))
            continue;
        symbol.m_AttList.RemoveAt(here);
        delete a;
    }
    symbol.ClearAttTextUsedFlag();
}

void FillSymbolAutoAttributes(CObList* list, int pageNumber, const CPageInfo& page, BOOL skipEmpty)
{
    const AutoAttributeSettings& s = TheAutoAttributeSettings();
    for (POSITION pos = list ? list->GetHeadPosition() : nullptr; pos;) {
        auto* symbol = dynamic_cast<CSymbol*>(list->GetNext(pos));
        // Only entities that are symbols by both class and type number, and have attributes, go
        // through the steps.
        if (!symbol || symbol->m_nType != ENTITY_SYMBOL || symbol->m_AttList.IsEmpty())
            continue;
        if (s.address.countUp)
            FillAddress(*symbol);
        if (s.wireNumber.countUp)
            FillWireNumbers(*symbol, pageNumber, page, skipEmpty);
        // An empty matched address switches off the whole I/O match, the device name included.
        if (s.ioMatch && !TheSymbolPlacementTexts().ioMatchAddress.IsEmpty())
            FillIoMatch(*symbol, skipEmpty);
        if (s.deviceCountUp) {
            ForEachAtt(*symbol, [](CSymAttText& a) {
                // Runs last, so a name that the I/O match has just written to *CS is counted up in
                // the same pass.
                if (IsCountUpDeviceCode(a.m_Code)) {
                    CString value = a.m_Value;
                    CountUpDeviceName(value);
                    a.m_Value = value;
                }
            });
        }
    }
}

// Takes the address for a symbol's *fw attributes from the map, looked up by its *cs value. The
// result counts the attributes written, not the symbols, so a symbol with two *fw adds 2.
int FillFwFromCoilAddressMap(CObList* list, const ZbnHeaderED& header, const CPageInfo& page,
                             const CMapStringToString& addresses)
{
    // A zero separator gives an empty string, and then nothing is removed from the values.
    const CString separator = header.deviceSeparator ? CString(static_cast<wchar_t>(header.deviceSeparator), 1)
                                                     : CString();
    int set = 0;
    for (POSITION pos = list ? list->GetHeadPosition() : nullptr; pos;) {
        auto* symbol = dynamic_cast<CSymbol*>(list->GetNext(pos));
        if (!symbol || symbol->m_nType != ENTITY_SYMBOL || symbol->m_AttList.IsEmpty())
            continue;
        CString address;
        bool found = false;
        ForEachAtt(*symbol, [&](CSymAttText& a) {
            // The first *cs found in the map decides; later ones must not overwrite its address.
            if (found || CString(a.m_Code) != L"*cs")
                return;
            CString value = a.m_Value;
            if (!separator.IsEmpty()) {
                const int at = value.Find(separator);
                if (at >= 0)
                    value.Delete(at, separator.GetLength());
            }
            // The key is the page's device code and the value without its first separator: code A,
            // value X-1 and a dash as separator give AX1.
            if (addresses.Lookup(page.m_strDeviceCode + value, address))
                found = true;
        });
        // Without a usable address the old *fw values stay.
        if (!found || address.IsEmpty())
            continue;
        ForEachAtt(*symbol, [&](CSymAttText& a) {
            if (CString(a.m_Code) == L"*fw") {
                a.m_Value = address;
                ++set;
            }
        });
    }
    return set;
}

// Finds the device on the same line as the point. Layout 1 compares x, the others compare y, each
// within 0.1.
CString GetDeviceNameAtRow(const std::vector<KvRowDevice>& references, const CPageInfo& page,
                           const CDoublePoint& point, BOOL takeLast)
{
    const KvRowDevice* found = nullptr;
    const double split = static_cast<double>(page.gridOriginX) + page.rightOffset;
    for (const KvRowDevice& r : references) {
        if (page.gridLayout == 1) {
            if (std::fabs(r.point.x - point.x) > 0.1)
                continue;
        } else {
            if (std::fabs(r.point.y - point.y) > 0.1)
                continue;
            // Layout 2 has two halves that share the same y values. With the split at 300, a point
            // at x 250 does not match a reference at 310; exactly 300 belongs to the right half.
            if (page.gridLayout == 2 && (point.x >= split) != (r.point.x >= split))
                continue;
        }
        if (!IsDeviceAttributeCode(r.code) || r.code == L"*ds" || r.code == L"*es")
            continue;
        // Layout 1 accepts a device with an empty text, so there it can hide a later one that has
        // a name.
        if (page.gridLayout != 1 && r.text.IsEmpty())
            continue;
        found = &r;
        // First and last mean the order of the references, not their distance from the point.
        if (!takeLast)
            break;
    }
    return RowDeviceText(found, page);
}
