/*
 * Finds the texts shown beside ladder symbols by turning a symbol's device name into the key under
 * which the document's text source can look it up. ExpandAddressText does the most: it cleans the
 * name, tries several keys for the coil and hands the coil's address to ContactAddress for
 * display. The contact reference and operand comment lookups take shorter routes through the same
 * source. A lookup that finds nothing gives an empty string. The source comes from one
 * program-wide provider, which must be installed before KvContactSourceFor can answer with
 * anything but null.
 */
#include "render/ContactComments.h"

#include "common/AttributeCodes.h"
#include "common/AutoAttributes.h"
#include "common/PlcAddressText.h"
#include "render/PrintVariants.h"
#include "common/RadixNumber.h"
#include "common/TrailingNumber.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "outside/flatten/PageInfo.h"
#include "platform/core/WideCrt.h"
#include "render/EntityRenderer.h"

namespace {

bool CodeIsOneOf(const CString& code, std::initializer_list<const wchar_t*> codes)
{
    for (const wchar_t* c : codes)
        if (code == c)
            return true;
    return false;
}

CString WithoutLineFeeds(CString text)
{
    text.Remove(L'\r');
    text.Remove(L'\n');
    return text;
}

// Later occurrences stay: removing a comma from "A,B,C" gives "AB,C".
void RemoveFirst(CString& text, wchar_t ch)
{
    const int at = text.Find(ch);
    if (at >= 0)
        text.Delete(at, 1);
}

CString PagePrefixOf(const CEntityRenderer& r)
{
    return r.m_pPageInfo ? r.m_pPageInfo->m_strDevicePrefix : CString();
}

}  // namespace

CString CContactComments::ContactAddress(CContactTextSource& source, const CString& code, const CString& address,
                                         const CString& location)
{
    CString shown = address;
    int step = 0;
    if (CodeIsOneOf(code, {L"*at", L"*ay", L"*bt", L"*by"}))
        step = 1;
    else if (CodeIsOneOf(code, {L"*ac", L"*ae", L"*bc", L"*be"}))
        step = 2;
    // The address is parsed and formatted anew only when it has to move; for other codes it keeps
    // its stored spelling.
    if (step)
        shown = FormatNumberByRadix(ParseNumberByRadix(address, 1) + step, 1, 4);
    if (source.PlcClass() != 5)
        return shown;
    const CPageInfo* current = source.GetCurrentPageInfo();
    const int unit = current ? current->m_nPlcUnit : 0;
    // The test for empty must come first, as the next ones read the first character. Addresses
    // beginning with G or E get no unit prefix.
    if (shown.IsEmpty() || shown[0] == L'G' || shown[0] == L'E')
        return shown;
    if (shown.GetLength() >= 3 && shown[0] == L'P' && shown[2] == L'-') {
        const CString tail = shown.Mid(3);
        const bool io = !tail.IsEmpty() && (tail[0] == L'X' || tail[0] == L'Y');
        // X and Y addresses lose the prefix on whichever unit is current. Others lose it only on
        // their own unit: "PS-M5" shows as "M5" on unit 0 and stays "PS-M5" elsewhere.
        if (io || (shown[1] == L'S' && unit == 0) || (shown[1] == L'N' && unit != 0))
            return tail;
        return shown;
    }
    if (location.GetLength() >= 2) {
        // The last two characters of a location are not part of the page number: "1203" means page
        // 12.
        const int page = _wtoi(location.Left(location.GetLength() - 2));
        const CPageInfo* there = source.GetRefPageInfo(page);
        if (there && there->m_nPlcUnit != unit) {
            CString prefixed;
            prefixed.Format(there->m_nPlcUnit == 0 ? L"PS-%s" : L"PN-%s", shown.GetString());
            return prefixed;
        }
    }
    return shown;
}

// When no coil is found, location and address are left untouched, so a caller must not read them
// after an empty result without having set them itself.
CString CContactComments::ExpandAddressText(CEntityRenderer& r, CContactTextSource& source, CSymbol& symbol,
                                            CString* location, CString* address)
{
    CString name, code;
    if (!source.GetSymbolDeviceName(symbol, name, code) || name.IsEmpty())
        return CString();
    if (!source.IsContactCode(code) && !CodeIsOneOf(code, {L"*DS", L"*DN", L"*DZ", L"*DY", L"*DT", L"*es"}))
        return CString();

    const CString pagePrefix = PagePrefixOf(r);
    const int pageKind = r.m_pView && r.m_pPageInfo ? r.m_pPageInfo->pageKind : 0;
    const BOOL addressCode = source.IsAddressCode(code);
    CString n = name;
    // The separator is dropped only from names that are not already PLC addresses. With an address
    // code a listed prefix keeps its own separator, and only the rest is stripped.
    if (source.UsesPlcSeparator() && !source.IsValidPlcAddressForDocument(n) &&
        !source.IsPlcDeviceAddressText(pageKind, n, code)) {
        const wchar_t separator = source.PlcSeparator();
        CString prefix, rest;
        if (addressCode && source.MatchPrefixList(n, prefix, rest)) {
            if (!IsValidPlcDeviceText(rest))
                RemoveFirst(rest, separator);
            n = prefix + rest;
        } else {
            RemoveFirst(n, separator);
        }
    }

    // The name before the unit prefix, needed for the second lookup below.
    const CString remembered = n;
    bool unitPrefixed = false;
    if (source.IsPlcClassAddressing() && !source.IsUnitPrefixOff() && IsNotMainAttributeCode(code) &&
        IsValidPlcAddress(n) && !addressCode) {
        CString withUnit;
        // Units count from 0 but are written from 1, so X10 on unit 0 becomes "P1-X10". Without a
        // page record unit 0 is assumed.
        withUnit.Format(L"P%d-%s", (r.m_pPageInfo ? r.m_pPageInfo->m_nPlcUnit : 0) + 1, n.GetString());
        n = withUnit;
        unitPrefixed = true;
    }

    n = WithoutLineFeeds(n);
    const CString shown = n;
    CString k = n;
    if (source.IsDsOrEsCode(code))
        RemoveFirst(k, L',');
    // Tests n and not k: a name that had a comma gets no page prefix, even when its comma was just
    // removed from the key.
    const bool plainDeviceName = n.Find(L',') < 0 && IsDeviceNameAttribute(code);
    const CString lookup = plainDeviceName ? pagePrefix + k : k;

    CString comment, coilAddress, coilLocation;
    BOOL found = source.FindCoilForContact(lookup, shown, comment, coilAddress, coilLocation);
    // The coil may be listed without the unit prefix, so the plain name is tried as well.
    if (!found && unitPrefixed && plainDeviceName)
        found = source.FindCoilForContact(pagePrefix + remembered, shown, comment, coilAddress, coilLocation);
    if (!found) {
        // The last attempt changes the number in the name. The code groups are those
        // ContactAddress moves by one and by two, so keep both places in step.
        if (CodeIsOneOf(code, {L"*at", L"*bt", L"*ay", L"*by"}))
            found = source.FindCoilForContact(pagePrefix + StepNumberText(k, FALSE), shown, comment, coilAddress,
                                              coilLocation);
        else if (CodeIsOneOf(code, {L"*ac", L"*bc", L"*ae", L"*be"}))
            found = source.FindCoilForContact(pagePrefix + StepNumberText(k, TRUE), shown, comment, coilAddress,
                                              coilLocation);
    }
    if (!found)
        return CString();
    if (location)
        *location = coilLocation;
    if (address) {
        *address = ContactAddress(source, code, coilAddress, coilLocation);
        // A batch print may leave out the program prefix of the page's own
        // program: the prefix is made from the CPU index, so that is the page's.
        if (r.m_pPrintVariants != nullptr && r.m_pPageInfo != nullptr)
            *address = KvPrintPlcAddress(*address, r.m_pPrintVariants->cpuPrefix, r.m_pPageInfo->m_nCpuIndex);
    }
    return WithoutLineFeeds(comment);
}

CString CContactComments::LookupContactReference(CEntityRenderer& r, CContactTextSource& source, CSymbol& symbol,
                                                 int aContacts, int index)
{
    CString name, code;
    if (!source.GetSymbolDeviceName(symbol, name, code) || name.IsEmpty())
        return CString();
    if (source.UsesPlcSeparator())
        RemoveFirst(name, source.PlcSeparator());
    name = WithoutLineFeeds(name);
    // Unlike in ExpandAddressText, a comma in the name does not hold back the page prefix here.
    if (IsDeviceNameAttribute(code))
        name = PagePrefixOf(r) + name;
    CString text;
    if (!source.FindContactReference(name, aContacts, text, index))
        return CString();
    return text;
}

CString CContactComments::LookupFsAttributeComment(CContactTextSource& source, const CSymbol& symbol, int index)
{
    int seen = 0;
    for (POSITION pos = symbol.m_AttList.GetHeadPosition(); pos;) {
        const auto* att = static_cast<const CSymAttText*>(symbol.m_AttList.GetNext(pos));
        if (CString(att->m_Code) != L"*fs")
            continue;
        // Counts "*fs" texts alone: among *fs, *at, *fs, index 1 means the third text.
        if (seen++ == index)
            return source.LookupComment(att->m_Value);
    }
    return CString();
}

namespace {
KvContactSourceProvider g_contactSourceProvider = nullptr;
}  // namespace

void KvSetContactSourceProvider(KvContactSourceProvider provider)
{
    // Replaces the earlier provider; null uninstalls it.
    g_contactSourceProvider = provider;
}

CContactTextSource* KvContactSourceFor(CLentraxDoc* document)
{
    // The provider is not called for a null document.
    return g_contactSourceProvider && document ? g_contactSourceProvider(document) : nullptr;
}
