/*
 * Gathers coils and contacts from the page records, fits contacts to the pin groups of a coil's
 * model and reports coils that do not fit. Contacts for pin work come from the wire list:
 * CollectContactWires merges wire ends into contacts, AssignContactPins gives them pins, and
 * MakeContactReferenceText finds a contact again by those pins. The checks share m_Errors: the
 * duplicate check enters coils there, and the overflow check skips coils already entered. Their
 * log lines are collected by the caller and written by KvWriteCoilRefLog.
 */
#include "circuit/CoilReference.h"

#include "circuit/CoilReferenceSheet.h"

#include "circuit/CircuitStrings.h"
#include "common/PageGrid.h"
#include "common/ReferenceFormat.h"
#include "document/LentraxDoc.h"
#include "document/RefManager.h"
#include "document/Reference.h"
#include "platform/core/CodePage.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "symbols/SymbolAttributes.h"

#include <algorithm>
#include <string>

namespace {

bool OneOf(const CString& code, std::initializer_list<const wchar_t*> codes)
{
    for (const wchar_t* c : codes)
        if (code == c)
            return true;
    return false;
}

// Calls f(record, entry) for every entry of every page record in order.
template <class F>
void ForEachEntry(const CObList& records, F f)
{
    for (POSITION p = records.GetHeadPosition(); p != nullptr;) {
        auto* record = static_cast<CRefManager*>(records.GetNext(p));
        // Null records and null entries are skipped here, so the callbacks can take references.
        if (record == nullptr)
            continue;
        for (POSITION q = record->m_RefList.GetHeadPosition(); q != nullptr;) {
            auto* entry = static_cast<CReference*>(record->m_RefList.GetNext(q));
            if (entry != nullptr)
                f(*record, *entry);
        }
    }
}

// The contacts a symbol carries by its contact form: (count, a-contacts).
std::pair<int, BOOL> FormContacts(int form)
{
    // TRUE marks a-contacts. A count of 0 means the form carries no contacts, and the flag then
    // has no meaning.
    switch (form) {
    case 1: return {2, TRUE};
    case 2: return {2, FALSE};
    case 3: return {3, TRUE};
    case 4: return {3, FALSE};
    default: return {0, FALSE};
    }
}

CoilPinSpecLoader& Loader()
{
    // Empty until KvSetCoilPinSpecLoader is called; KvLoadCoilPinSpecs tests for that.
    static CoilPinSpecLoader loader;
    return loader;
}

}  // namespace

CString KvCoilRefPageText(const CRefManager& record)
{
    // Page 12 is shown as "12", or as "12.[A1]" when its device code is "A1".
    CString text;
    if (record.m_PageInfo.m_strDeviceCode.IsEmpty())
        text.Format(L"%d", static_cast<int>(record.m_nPage));
    else
        text.Format(L"%d.[%s]", static_cast<int>(record.m_nPage), record.m_PageInfo.m_strDeviceCode.GetString());
    return text;
}

int KvCoilRefPageIcon(const CRefManager& record) { return CoilRefKindToCode(record.m_PageInfo.pageKind); }

CString KvCoilRefCoilName(const CRefManager& record, const CReference& entry)
{
    // A comma in the display name keeps the name without the device code. KvCoilRefContactName has
    // no such test, and the two results are compared with each other when contacts are matched to
    // a coil.
    if (entry.DisplayName.Find(L',') < 0 && IsDeviceNameAttribute(entry.Code))
        return record.m_PageInfo.m_strDeviceCode + entry.Name;
    return entry.Name;
}

CString KvCoilRefContactName(const CRefManager& record, const CReference& entry)
{
    if (IsDeviceNameAttribute(entry.Code))
        return record.m_PageInfo.m_strDeviceCode + entry.Name;
    return entry.Name;
}

// Hard and soft codes may differ in letter case alone, as "*CS" and "*cs" do, so these tests
// depend on a case-sensitive comparison.
BOOL KvIsCoilRefHardCoil(const CString& code) { return OneOf(code, {L"*CS", L"*CN", L"*CZ"}); }
BOOL KvIsCoilRefSoftCoil(const CString& code) { return OneOf(code, {L"*cs", L"*ds"}); }
BOOL KvIsCoilRefHardContact(const CString& code)
{
    return OneOf(code, {L"*AD", L"*AP", L"*AS", L"*AZ", L"*BD", L"*BP", L"*BS", L"*BZ"});
}
BOOL KvIsCoilRefSoftContact(const CString& code) { return OneOf(code, {L"*ad", L"*as", L"*bd", L"*bs"}); }

std::vector<CoilRefCoilRow> KvCollectCoilRefCoils(const CObList& records, BOOL soft)
{
    std::vector<CoilRefCoilRow> rows;
    ForEachEntry(records, [&](CRefManager& record, CReference& entry) {
        // The rows point into the records and own nothing, so they must not be used after the
        // records are rebuilt or deleted.
        if (soft ? KvIsCoilRefSoftCoil(entry.Code) : KvIsCoilRefHardCoil(entry.Code))
            rows.push_back({&record, &entry, KvCoilRefCoilName(record, entry)});
    });
    return rows;
}

int CCoilRefHard::CountCoilContacts(const CString& coil) const
{
    // Without a document the count is 0.
    return m_pDoc != nullptr ? CountCoilContacts(m_pDoc->m_RefManagers, coil) : 0;
}

int CCoilRefHard::CountCoilContacts(const CObList& records, const CString& coil)
{
    int count = 0;
    ForEachEntry(records, [&](CRefManager& record, CReference& entry) {
        // A hard contact code counts as one and its form is not looked at. Other entries count by
        // form, so one contact "*AS" and one form 3 symbol on the same coil give 4.
        if (KvIsCoilRefHardContact(entry.Code)) {
            if (KvCoilRefContactName(record, entry) == coil)
                ++count;
        } else if (FormContacts(entry.ContactForm).first > 0 && KvCoilRefContactName(record, entry) == coil) {
            count += FormContacts(entry.ContactForm).first;
        }
    });
    return count;
}

std::vector<CoilRefContactRow> KvCollectCoilRefContacts(const CObList& records, const CString& coil, BOOL soft)
{
    std::vector<CoilRefContactRow> rows;
    ForEachEntry(records, [&](CRefManager& record, CReference& entry) {
        if (soft ? KvIsCoilRefSoftContact(entry.Code) : KvIsCoilRefHardContact(entry.Code)) {
            if (KvCoilRefContactName(record, entry) == coil)
                rows.push_back({&record, &entry, IsContactAAttribute(entry.Code) ? TRUE : FALSE});
            return;
        }
        // Contact forms are considered for hard contacts alone; a soft query ends with the code
        // test.
        if (soft)
            return;
        const auto [n, a] = FormContacts(entry.ContactForm);
        if (n > 0 && KvCoilRefContactName(record, entry) == coil)
            for (int i = 0; i < n; ++i)
                rows.push_back({&record, &entry, a});
    });
    return rows;
}

// ---- pin master models ----

void KvSetCoilPinSpecLoader(CoilPinSpecLoader loader) { Loader() = std::move(loader); }

std::vector<CoilPinSpec> KvLoadCoilPinSpecs()
{
    std::vector<CoilPinSpec> specs;
    if (Loader())
        specs = Loader()();
    // Sorted by name for display and lookup; the stable sort keeps models of equal name in loading
    // order, and FindPinMaster returns the first of them.
    std::stable_sort(specs.begin(), specs.end(),
                     [](const CoilPinSpec& a, const CoilPinSpec& b) { return a.name.Compare(b.name) < 0; });
    return specs;
}

// Replaces the whole list, so pointers obtained earlier from FindPinMaster are no longer valid.
void CCoilRefHard::ReloadPinMaster() { m_PinMasters = KvLoadCoilPinSpecs(); }

const CoilPinSpec* CCoilRefHard::FindPinMaster(const CString& name) const
{
    for (const CoilPinSpec& spec : m_PinMasters)
        if (spec.name == name)
            return &spec;
    return nullptr;
}

// ---- contact pins ----

CContactorPinSet::CContactorPinSet(int contactPage, int secondNumber, const CDoublePoint& at, const CString& attribute,
                                   const CString& wire)
    : page(contactPage), second(secondNumber), position(at), code(attribute)
{
    // One wire is known at this point. CollectContactWires fills the second slot when it meets the
    // contact's other end; until then AssignContactPins reports a missing wire.
    wires[0] = wire;
}

void CCoilRefHard::CollectContactWires(const CString& coil, const std::vector<CoilRefWire>& wires,
                                       CContactorPinList& out, BOOL withPins, wchar_t separator)
{
    for (const CoilRefWire& wire : wires) {
        for (const CoilRefWireEnd& end : wire.ends) {
            if (!KvIsCoilRefHardContact(end.code))
                continue;
            CString device = end.device;
            if (separator != 0) {
                // Takes out the first separator alone, so with '-' the device "A-K1" is compared
                // as "AK1". A separator of 0 leaves the name unchanged.
                const int at = device.Find(separator);
                if (at >= 0)
                    device.Delete(at, 1);
            }
            if (device != coil)
                continue;
            // Two wire ends belong to the same contact when page, second number and position
            // agree. If wire 101 and then wire 102 end there, the contact holds 101 in slot 0 and
            // 102 in slot 1. A further end would overwrite slot 1.
            auto same = std::find_if(out.begin(), out.end(), [&](const std::unique_ptr<CContactorPinSet>& c) {
                return c->page == end.page && c->second == end.second && c->position == end.position;
            });
            if (same != out.end()) {
                (*same)->wires[1] = wire.number;
                if (withPins)
                    (*same)->pins[1] = end.pin;
                continue;
            }
            auto contact = std::make_unique<CContactorPinSet>(end.page, end.second, end.position, end.code, wire.number);
            if (withPins)
                contact->pins[0] = end.pin;
            out.push_back(std::move(contact));
        }
    }
}

namespace {

bool Unassigned(const CContactorPinSet& c) { return c.assigned[0] == 0 && c.assigned[1] == 0; }

void Assign(CContactorPinSet& c, const CString& common, const CString& aPin, const CString& bPin)
{
    // Both flags are set together, since a contact receives its common pin and its switching pin
    // in one step. Any contact that is not an a-contact gets the b pin.
    c.assigned[0] = c.assigned[1] = 1;
    c.pins[0] = common;
    c.pins[1] = IsContactAAttribute(c.code) ? aPin : bPin;
}

bool ShareWire(const CContactorPinSet& x, const CContactorPinSet& y)
{
    // Compares both wires of one contact with both of the other. Empty wires would match each
    // other, but AssignContactPins has already returned if a wire is missing.
    for (const CString& w : x.wires)
        for (const CString& v : y.wires)
            if (w == v)
                return true;
    return false;
}

}  // namespace

int CCoilRefHard::AssignContactPins(CContactorPinList& contacts, const CoilPinSpec& spec)
{
    // All wires are checked before the first pin is given out, so these two results leave the
    // contacts untouched. An empty contact list passes and ends as fitted.
    for (const auto& c : contacts) {
        if (c->wires[0].IsEmpty() || c->wires[1].IsEmpty())
            return kCoilPinsNoWire;
        if (c->wires[0] == c->wires[1])
            return kCoilPinsSameWire;
    }
    // Limits the count from the model to 0 to 9, so the index into the pin table stays within 0 to
    // 8 whatever number was loaded.
    const int groups = std::clamp(spec.groups, 0, 9);
    for (int i = 0; i < groups; ++i) {
        const CString& common = spec.pins[i][0];
        const CString& aPin = spec.pins[i][1];
        const CString& bPin = spec.pins[i][2];
        if (aPin.IsEmpty() && bPin.IsEmpty())
            continue;
        // A group with just one switching pin takes the first free contact of that kind. If there
        // is none, the group stays unused.
        if (aPin.IsEmpty() != bPin.IsEmpty()) {
            const bool wantA = !aPin.IsEmpty();
            for (const auto& c : contacts)
                if (Unassigned(*c) && (wantA ? IsContactAAttribute(c->code) : IsContactBAttribute(c->code))) {
                    Assign(*c, common, aPin, bPin);
                    break;
                }
            continue;
        }
        // A changeover group first looks for two free contacts, one a and one b, that share a
        // wire, since they can use the common pin together. For contacts a1, a2, b1 with a1 and b1
        // on one wire, the first such group takes a1 and b1 and the next takes a2.
        bool paired = false;
        for (size_t x = 0; x < contacts.size() && !paired; ++x) {
            if (!Unassigned((*contacts[x])))
                continue;
            const bool xIsA = IsContactAAttribute((*contacts[x]).code) != 0;
            for (size_t y = x + 1; y < contacts.size(); ++y) {
                // If x is an a-contact, y must be a b-contact; if x is not, y must not be a
                // b-contact either.
                if (!Unassigned((*contacts[y])) || (IsContactBAttribute((*contacts[y]).code) != 0) != xIsA)
                    continue;
                if (ShareWire((*contacts[x]), (*contacts[y]))) {
                    Assign((*contacts[x]), common, aPin, bPin);
                    Assign((*contacts[y]), common, aPin, bPin);
                    paired = true;
                    break;
                }
            }
        }
        // Without a pair the group serves one single contact, the first still free of either kind,
        // and its other switching pin is left over.
        if (!paired)
            for (const auto& c : contacts)
                if (Unassigned(*c)) {
                    Assign(*c, common, aPin, bPin);
                    break;
                }
    }
    // A contact still without pins means the model has too few groups. Pins given to the others
    // stay in place.
    for (const auto& c : contacts)
        if (c->assigned[0] == 0 || c->assigned[1] == 0)
            return kCoilPinsOverflow;
    return kCoilPinsFitted;
}

UINT KvCoilPinsMessage(int result)
{
    switch (result) {
    case kCoilPinsNoWire: return 24695;
    case kCoilPinsSameWire: return 24696;
    case kCoilPinsOverflow: return 24699;
    // A fitted result has no message; 0 is not meant to be loaded as a string, and
    // CheckCoilContacts asks for a text only after a failure.
    default: return 0;
    }
}

CString CCoilRefHard::MakeContactReferenceText(const CContactorPinList& contacts, const CString& common,
                                               const CString& pin, const CoilRefTextSource& source)
{
    const CContactorPinSet* found = nullptr;
    for (const auto& c : contacts)
        if ((c->pins[0] == common && c->pins[1] == pin) || (c->pins[0] == pin && c->pins[1] == common)) {
            found = c.get();
            break;
        }
    if (found == nullptr)
        return CString();
    const CPageInfo* info = source.pageInfo ? source.pageInfo(found->page) : nullptr;
    // Stays -1 when the page information is missing, which leads to the "**" forms below.
    int result = -1;
    WORD row = 0;
    WORD column = 0;
    CString rowText;
    CString pageName;
    if (info != nullptr) {
        double x = found->position.x;
        double y = found->position.y;
        result = MakePointReferenceText(*info, x, y, row, column, rowText, FALSE, FALSE);
        pageName = info->m_strPageName;
    }
    const CString shownRow = result == 0 ? CString() : result == 1 ? rowText : CString(L"**");
    // The configured format has the first say; the fixed forms below apply when it yields an empty
    // text. Page 12 with row 5 then gives "1205", with row text "C" it gives "12C", and with no
    // usable row "12**". A page name, if present, takes the place of the number.
    CString text = FormatReferenceText(source.format, found->page, row, pageName, shownRow, -1);
    if (!text.IsEmpty())
        return text;
    const bool named = !pageName.IsEmpty();
    if (result == 0) {
        if (named)
            text.Format(L"%s%02d", pageName.GetString(), static_cast<int>(row));
        else
            text.Format(L"%d%02d", found->page, static_cast<int>(row));
    } else if (result == 1) {
        if (named)
            text.Format(L"%s%s", pageName.GetString(), rowText.GetString());
        else
            text.Format(L"%d%s", found->page, rowText.GetString());
    } else if (named) {
        text.Format(L"%s**", pageName.GetString());
    } else {
        text.Format(L"%d**", found->page);
    }
    return text;
}

BOOL KvIsReferenceSymbolText(const CString& text)
{
    // "*RD" and "*RK", which KvWalkReferenceSymbol also fills in, are not part of this set.
    return OneOf(text, {L"*RC", L"*RA", L"*RB", L"*NA", L"*NB"}) ? TRUE : FALSE;
}

std::vector<std::pair<CString, CString>> KvWalkReferenceSymbol(const std::vector<CString>& symbolTexts,
                                                               const CString& coil, const CString& spec,
                                                               const CoilPinSpec& model,
                                                               const CContactorPinList& contacts,
                                                               const CoilRefTextSource& source)
{
    std::vector<std::pair<CString, CString>> out;
    // The walk depends on the order of the texts: "*RC" opens the next pin group, "*RA" and "*RB"
    // use that group, and "*NA" and "*NB" repeat the reference text found for it.
    int group = -1;
    CString common;
    CString aText;
    CString bText;
    const int groups = std::clamp(model.groups, 0, 9);
    for (const CString& text : symbolTexts) {
        if (text == L"*RD") {
            out.emplace_back(text, coil);
        } else if (text == L"*RK") {
            out.emplace_back(text, spec);
        } else if (text == L"*RC") {
            // A symbol with more groups than the model ends the walk here, so texts after this
            // point get no entry, "*RD" and "*RK" included.
            if (++group >= groups)
                break;
            common = model.pins[group][0];
            out.emplace_back(text, common);
            // Cleared for each group, so that a group lacking "*RA" or "*RB" does not show the
            // contact of the group before.
            aText.Empty();
            bText.Empty();
        } else if (text == L"*RA" || text == L"*RB") {
            // A pin text ahead of the first "*RC" has no group to take its pin from and is
            // skipped.
            if (group < 0)
                continue;
            const bool a = text == L"*RA";
            const CString& pin = model.pins[group][a ? 1 : 2];
            out.emplace_back(text, pin);
            (a ? aText : bText) = CCoilRefHard::MakeContactReferenceText(contacts, common, pin, source);
        } else if (text == L"*NA") {
            out.emplace_back(text, aText);
        } else if (text == L"*NB") {
            out.emplace_back(text, bText);
        }
    }
    return out;
}

// ---- the error check ----

CString CCoilRefError::GetKindText() const
{
    // Kind 1 is entered by CheckDuplicateCoils, kind 2 by CheckCoilContacts when the contacts
    // exceed the model's pins.
    if (kind == 1)
        return CircuitString(24685);
    if (kind == 2)
        return CircuitString(24686);
    return CString();
}

CoilRefCheckSettings& TheCoilRefCheckSettings()
{
    static CoilRefCheckSettings settings;
    return settings;
}

CCoilRefError* CCoilRefHard::FindError(const CString& coil) const
{
    // Returns the first error of that name; the pointer stays owned by m_Errors and ends with
    // ClearErrors.
    for (POSITION pos = m_Errors.GetHeadPosition(); pos != nullptr;) {
        auto* error = static_cast<CCoilRefError*>(m_Errors.GetNext(pos));
        if (error->name == coil)
            return error;
    }
    return nullptr;
}

void CCoilRefHard::AddError(const CString& coil, int kind) { m_Errors.AddTail(new CCoilRefError(coil, kind)); }

void CCoilRefHard::ClearErrors()
{
    // The list holds bare pointers to errors made in AddError, so they are deleted as they are
    // taken off.
    while (!m_Errors.IsEmpty())
        delete static_cast<CCoilRefError*>(m_Errors.RemoveHead());
}

void CCoilRefHard::CheckDuplicateCoils(const std::vector<CoilRefCheckRow>& rows, std::vector<CString>& log)
{
    log.push_back(CircuitString(24690));
    int found = 0;
    for (size_t j = 0; j < rows.size(); ++j) {
        const CString& name = rows[j].name;
        // A name already entered is not searched again. With three rows "K1" the first row enters
        // two errors, one per repeat, and the other two rows are skipped here. An error left from
        // an earlier run suppresses its name too.
        if (FindError(name) != nullptr)
            continue;
        for (size_t k = j + 1; k < rows.size(); ++k)
            if (rows[k].name == name) {
                AddError(name, 1);
                ++found;
                log.push_back(name);
            }
    }
    if (found == 0)
        log.push_back(CircuitString(24691));
    log.push_back(CString());
}

void CCoilRefHard::CheckContactOverflow(const std::vector<CoilRefCheckRow>& rows, const CoilRefCheckSource& source,
                                        std::vector<CString>& log)
{
    log.push_back(CircuitString(24692));
    // The models are read afresh before any lookup, so changes since the last check count.
    ReloadPinMaster();
    std::vector<CoilRefWire> wires;
    // Without a wire list no contact can be judged, so the check ends with a message instead of
    // passing the coils.
    if (!source.buildWires || !source.buildWires(wires)) {
        log.push_back(CircuitString(24700));
        return;
    }
    for (const CoilRefCheckRow& row : rows) {
        // The row's comment serves as the name of the pin model. An empty one is logged but is not
        // entered as an error.
        if (row.comment.IsEmpty()) {
            log.push_back(row.name);
            log.push_back(CircuitString(24694));
            continue;
        }
        // Coils reported as duplicates are left out, which requires CheckDuplicateCoils to have
        // run first: their contacts could not be told apart by name.
        if (FindError(row.name) != nullptr)
            continue;
        const CoilPinSpec* spec = FindPinMaster(row.comment);
        if (spec == nullptr) {
            CString text;
            text.Format(CircuitString(24693), row.comment.GetString());
            log.push_back(row.name);
            log.push_back(text);
            continue;
        }
        CheckCoilContacts(row.name, *spec, wires, source.separator, log);
    }
}

void CCoilRefHard::CheckCoilContacts(const CString& coil, const CoilPinSpec& spec,
                                     const std::vector<CoilRefWire>& wires, wchar_t separator,
                                     std::vector<CString>& log)
{
    CContactorPinList contacts;
    // Pins from the drawing are not wanted here, as AssignContactPins sets its own.
    CollectContactWires(coil, wires, contacts, FALSE, separator);
    const int result = AssignContactPins(contacts, spec);
    // Too many contacts is the one result kept as an error on the coil; missing or equal wires go
    // to the log alone.
    if (result == kCoilPinsOverflow)
        AddError(coil, 2);
    if (result != kCoilPinsFitted) {
        log.push_back(coil);
        log.push_back(CircuitString(KvCoilPinsMessage(result)));
    }
}

CString KvCoilRefLogPath(const CString& path)
{
    CString out = path;
    out.Trim();
    // No file name typed: no log, rather than a ".txt" in whatever folder.
    if (out.IsEmpty() || out.Right(1) == L"\\" || out.Right(1) == L"/")
        return CString();
    const int slash = std::max(out.ReverseFind(L'\\'), out.ReverseFind(L'/'));
    const int dot = out.ReverseFind(L'.');
    // A dot counts as an extension only behind the last slash: "a.b\coil" becomes "a.b\coil.txt",
    // while "logs\coil.lst" becomes "logs\coil.txt".
    if (dot > slash)
        out = out.Left(dot);
    return out + L".txt";
}

BOOL KvWriteCoilRefLog(const CString& path, const CString& drawing, const CString& time,
                       const std::vector<CString>& lines)
{
    // KvCoilRefLogPath returns an empty path when no file name was given; nothing is written then
    // and the result is FALSE.
    if (path.IsEmpty())
        return FALSE;
    std::string bytes;
    auto add = [&bytes](const CString& line) {
        // The log is written in code page 932 with CR LF line ends, built up in memory first so
        // that the file is written in a single call.
        bytes += WideToCp932(std::wstring_view(line.GetString(), static_cast<size_t>(line.GetLength())));
        bytes += "\r\n";
    };
    add(drawing);
    add(time);
    add(CString());
    for (const CString& line : lines)
        add(line);
    return KvWriteFileAtomic(KvNativePath(path), bytes.data(), bytes.size()) ? TRUE : FALSE;
}
