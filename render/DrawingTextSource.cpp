/*
 * Shapes a symbol's attribute value for display and answers two further text questions, all from
 * the renderer's document and page record. The value is edited in place: the prefix character goes
 * first, then slashes become line breaks, so the second step works on the result of the first. The
 * class keeps no state between calls. Without a document the value stays as it came.
 */
#include "render/DrawingTextSource.h"

#include "common/AttributeCodes.h"
#include "common/PlcAddressText.h"
#include "document/LentraxDoc.h"
#include "files/DevicePrefixes.h"
#include "files/DocumentHeaderServices.h"
#include "outside/flatten/PageInfo.h"
#include "outside/streamer/PcTable.h"
#include "render/ContactComments.h"
#include "render/EntityRenderer.h"
#include "settings/ProgramSettings.h"
#include "uitools/StringEx.h"

#include <cwchar>

namespace {

// The PLC kind whose addresses break into lines at their slashes.
constexpr int kSlashBreakingPlcKind = 34;

CString WithoutFirst(const CString& text, wchar_t ch)
{
    // The removal takes a string, so the character is wrapped in a terminated one.
    const wchar_t sub[2] = {ch, L'\0'};
    CStringEx out(text);
    out.RemoveFirstFindCharactor(sub);
    return out;
}

}  // namespace

void CDrawingTextSource::AdjustAttributeValue(CEntityRenderer& renderer, CSymbol& /*symbol*/, const CString& code,
                                              CString& value)
{
    CLentraxDoc* doc = renderer.m_pDocument;
    if (doc == nullptr)
        return;
    const ZbnHeaderED& header = doc->m_ZbnHeader;
    // Without a page record the kind is 0, which rules out the line breaks below, as they need
    // kind 1.
    const int pageKind = renderer.m_pPageInfo != nullptr ? renderer.m_pPageInfo->pageKind : 0;
    const wchar_t prefixChar = static_cast<wchar_t>(header.plcPrefixChar);
    if (header.plcPrefixSwitch != 0 && prefixChar != 0 && IsDeviceAttributeCode(code)) {
        PlcDrawingType type;
        type.plcType = header.plcType;
        // A value that passes either address test keeps its character.
        if (!IsValidPlcAddressForType(&type, value) && !IsPlcDeviceAddressText(*doc, pageKind, value, code)) {
            CString prefix, rest;
            if (IsContactAddressCode(code) && MatchPrefixList(*doc, value, prefix, rest)) {
                // Only the part behind the listed prefix may lose the character, and not when that
                // part is itself a PLC device text.
                if (!IsValidPlcDeviceText(rest))
                    rest = WithoutFirst(rest, prefixChar);
                value = prefix + rest;
            } else {
                value = WithoutFirst(value, prefixChar);
            }
        }
    }
    if (CPcTable::GetType(header.plcType) == kSlashBreakingPlcKind && TheProgramSettings().pc.abslf != 0 &&
        pageKind == 1) {
        CStringEx broken(value);
        // "A/B" becomes "A^B" before the conversion, so a "^" already in the value is converted
        // like a slash.
        broken.Replace(L"/", L"^");
        broken.ConvertLfCode(1);
        value = broken;
    }
}

CString CDrawingTextSource::GetDeviceNamePrefix(CEntityRenderer& renderer)
{
    return renderer.m_pPageInfo != nullptr ? renderer.m_pPageInfo->m_strDevicePrefix : CString();
}

CString CDrawingTextSource::GetTerminalText(CEntityRenderer& renderer, CSymbol& symbol, const wchar_t* code,
                                            int counter)
{
    CContactTextSource* contacts = KvContactSourceFor(renderer.m_pDocument);
    if (contacts == nullptr)
        return CString();
    // Any code other than exactly "*TA" asks for b-contacts; code must not be null.
    const int aContacts = std::wcscmp(code, L"*TA") == 0 ? 1 : 0;
    return CContactComments::LookupContactReference(renderer, *contacts, symbol, aContacts, counter);
}
