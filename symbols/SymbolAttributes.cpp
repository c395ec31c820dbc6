/*
 * Classifies attribute codes and reads a symbol's attribute texts by those classes. The predicates
 * compare a code with fixed lists or pass it to shared helpers. The GetSymbol functions and
 * HasIoStartAttribute take an entity, give up unless it is a symbol with attribute texts, and
 * gather what they need in one walk over the list. Their result tells whether the texts they look
 * for were found, so outputs can be filled even when it is false. Two small helpers at the end
 * join names.
 */
#include "symbols/SymbolAttributes.h"

#include "common/AttText.h"
#include "common/AttributeCodes.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/SymAttTable.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "uitools/StringEx.h"
#include "platform/core/ObList.h"
#include "platform/core/StringList.h"
#include "settings/ProgramSettings.h"

#include <algorithm>
#include <cwchar>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// Checks the type tag before the cast. A symbol without attribute texts is treated like no symbol
// at all, so callers need just one null test.
CSymbol* AsSymbolWithTexts(CEntity* entity)
{
    if (!entity || entity->m_nType != ENTITY_SYMBOL)
        return nullptr;
    auto* symbol = static_cast<CSymbol*>(entity);
    return symbol->m_AttList.IsEmpty() ? nullptr : symbol;
}

// Calls f for each attribute text in list order, passing over null entries. Callers depend on that
// order where the first or the last match wins.
template <typename F>
void ForEachAttText(CSymbol* symbol, F f)
{
    POSITION pos = symbol->m_AttList.GetHeadPosition();
    while (pos) {
        auto* text = static_cast<CSymAttText*>(symbol->m_AttList.GetNext(pos));
        if (text)
            f(*text);
    }
}

// Exact, case-sensitive comparison: "*fs" and "*FS" are different codes.
bool SameCode(const CSymAttText& text, const wchar_t* code)
{
    return std::wcscmp(static_cast<const wchar_t*>(text.m_Code), code) == 0;
}

} // namespace

int IsDsOrDtAttribute(const wchar_t* code) { return IsAttributeCodeIn(code, {L"*DS", L"*DT"}); }

// A null code gives 0 without asking the table.
int IsFunctionAttributeCode(const wchar_t* code)
{
    return code && TheSymAttTable().IsFunctionAttribute(code) ? 1 : 0;
}

int IsHardDeviceNameAttribute(const wchar_t* code)
{
    return IsAttributeCodeIn(code, {L"*AP", L"*AS", L"*BP", L"*BS", L"*CN", L"*CS", L"*DN", L"*DS", L"*DT", L"*LS"});
}

int IsDsOrEsAttribute(const wchar_t* code) { return IsAttributeCodeIn(code, {L"*ds", L"*es"}); }

int IsAddressAttribute(const wchar_t* code) { return IsContactAddressCode(code); }

// Apart from *es, which needs withOutput, this list is the A and B contact lists below taken
// together. A code added to one of those has to be added here as well.
int IsContactAttribute(const wchar_t* code, int withOutput)
{
    if (withOutput && IsAttributeCodeIn(code, {L"*es"}))
        return 1;
    return IsAttributeCodeIn(code, {L"*AD", L"*AP", L"*AS", L"*AZ", L"*BD", L"*BP", L"*BS", L"*BZ", L"*pa", L"*pb",
                                    L"*pe", L"*pf", L"*pi", L"*pj", L"*pm", L"*pn", L"*at", L"*ay", L"*ac", L"*ae",
                                    L"*bt", L"*by", L"*bc", L"*be", L"*ad", L"*as", L"*bd", L"*bs"});
}

// Here *es always counts, whereas IsContactAttribute accepts it only on request.
int IsContactAAttribute(const wchar_t* code)
{
    return IsAttributeCodeIn(code, {L"*AD", L"*AP", L"*AS", L"*AZ", L"*es", L"*pa", L"*pb", L"*pe", L"*pf", L"*at",
                                    L"*ay", L"*ac", L"*ae", L"*ad", L"*as"});
}

int IsContactBAttribute(const wchar_t* code)
{
    return IsAttributeCodeIn(code, {L"*BD", L"*BP", L"*BS", L"*BZ", L"*pi", L"*pj", L"*pm", L"*pn", L"*bt", L"*by",
                                    L"*bc", L"*be", L"*bd", L"*bs"});
}

int IsContactCommentAttribute(const wchar_t* code) { return IsAttributeCodeIn(code, {L"*IC"}); }
int IsMainSubCommentAttribute(const wchar_t* code) { return IsAttributeCodeIn(code, {L"*GC", L"*GS"}); }

// *ds is in the list unconditionally; *es joins only when withOutput is set.
int IsCoilAttribute(const wchar_t* code, int withOutput)
{
    if (withOutput && IsAttributeCodeIn(code, {L"*es"}))
        return 1;
    return IsAttributeCodeIn(code, {L"*CS", L"*CN", L"*CZ", L"*cs", L"*cn", L"*ds"});
}

int IsSoftCoilNameAttribute(const wchar_t* code) { return IsAttributeCodeIn(code, {L"*cn"}); }

int IsHardNameAttribute(const wchar_t* code)
{
    return IsHardDeviceNameCode(code);
}

int IsCoilOrDeviceNameAttribute(const wchar_t* code)
{
    return IsCountUpDeviceCode(code);
}

int IsIoReferenceAttribute(const wchar_t* code) { return IsAttributeCodeIn(code, {L"*IS", L"*ID"}); }

int IsHardCoilOrContactAttribute(const wchar_t* code)
{
    return IsAttributeCodeIn(code,
                     {L"*CS", L"*CN", L"*CR", L"*CZ", L"*AD", L"*AP", L"*AS", L"*AZ", L"*BD", L"*BP", L"*BS", L"*BZ"});
}

int IsLsAttribute(const wchar_t* code) { return IsAttributeCodeIn(code, {L"*LS"}); }

// Turns "*I1" to "*I8" into 0 to 7; "*I9", "*I12" and null give -1. The tests run left to right
// and stop at the first mismatch, so a shorter string is never read past its end.
int GetCommentLineIndex(const wchar_t* code)
{
    if (!code || code[0] != L'*' || code[1] != L'I' || code[2] < L'1' || code[2] > L'8' || code[3] != 0)
        return -1;
    return code[2] - L'1';
}

// Maps a code to the string resource of its label. The *p codes are grouped differently from the
// contact predicates: *pa and *pi share a label although one is in the A list and the other in the
// B list. Codes in none of the lists get the last id.
UINT GetAttributeKindLabelId(const wchar_t* code)
{
    if (IsAttributeCodeIn(code, {L"*AD", L"*AP", L"*AS", L"*AZ", L"*at", L"*ay", L"*ac", L"*ae", L"*ad", L"*as"}))
        return 24230;
    if (IsAttributeCodeIn(code, {L"*BD", L"*BP", L"*BS", L"*BZ", L"*bt", L"*by", L"*bc", L"*be", L"*bd", L"*bs"}))
        return 24231;
    if (IsAttributeCodeIn(code, {L"*CN", L"*CS", L"*cs"}))
        return 24232;
    if (IsAttributeCodeIn(code, {L"*cn"}))
        return 25536;
    if (IsAttributeCodeIn(code, {L"*ds"}))
        return 24234;
    if (IsAttributeCodeIn(code, {L"*es"}))
        return 24235;
    if (IsAttributeCodeIn(code, {L"*pa", L"*pe", L"*pi", L"*pm"}))
        return 24910;
    if (IsAttributeCodeIn(code, {L"*pb", L"*pf", L"*pj", L"*pn"}))
        return 24911;
    if (IsAttributeCodeIn(code, {L"*IS", L"*ID"}))
        return 25396;
    return 24233;
}

CString GetAttributeKindLabel(const wchar_t* code)
{
    CString label;
    label.LoadString(GetAttributeKindLabelId(code));
    return label;
}

// Outputs are cleared only once the entity has proved to be a symbol with texts; before that they
// keep the caller's values. A *fw text alone also makes the result true, while comments alone do
// not.
bool GetSymbolDeviceTexts(CEntity* entity, CString& deviceName, CString& deviceCode, CString& fwValue,
                          CString& mainComment, CString& subComment, CObList* otherDevices)
{
    CSymbol* symbol = AsSymbolWithTexts(entity);
    if (!symbol)
        return false;
    deviceName.Empty();
    deviceCode.Empty();
    fwValue.Empty();
    mainComment.Empty();
    subComment.Empty();
    bool found = false;
    ForEachAttText(symbol, [&](CSymAttText& text) {
        if (IsDeviceAttributeCode(text.m_Code)) {
            // Tests the name, not a flag, so an empty device text gives way to the next one.
            // Values "", "R1" and "R2" give the name "R1" and put "R2" in otherDevices.
            if (deviceName.IsEmpty()) {
                deviceName = text.m_Value;
                deviceCode = text.m_Code;
                found = true;
            } else if (otherDevices) {
                // The entries are allocated here and appended to whatever the list holds; the
                // caller has to delete them.
                auto* other = new CAttText;
                other->m_Value = text.m_Value;
                other->m_Code = text.m_Code;
                otherDevices->AddTail(other);
            }
        } else if (SameCode(text, L"*fw")) {
            fwValue = text.m_Value;
            found = true;
        } else if (SameCode(text, L"*GC")) {
            mainComment = text.m_Value;
        } else if (SameCode(text, L"*GS")) {
            subComment = text.m_Value;
        }
    });
    return found;
}

bool GetSymbolDeviceName(CEntity* entity, CString& deviceName, CString& deviceCode)
{
    CString fw, main, sub;
    return GetSymbolDeviceTexts(entity, deviceName, deviceCode, fw, main, sub, nullptr);
}

// Differs from GetSymbolDeviceTexts in that empty texts are ignored, so an empty *GC cannot wipe
// out one found earlier. Among several filled ones the last wins. Without subComment, *GS texts
// neither count nor affect the result.
bool GetSymbolComments(CEntity* entity, CString& mainComment, CString* subComment)
{
    if (!entity)
        return false;
    auto* symbol = static_cast<CSymbol*>(entity);
    if (entity->m_nType != ENTITY_SYMBOL || symbol->m_AttList.IsEmpty())
        return false;
    mainComment.Empty();
    if (subComment)
        subComment->Empty();
    bool copied = false;
    ForEachAttText(symbol, [&](CSymAttText& text) {
        if (text.m_Value.IsEmpty())
            return;
        if (SameCode(text, L"*GC")) {
            mainComment = text.m_Value;
            copied = true;
        } else if (SameCode(text, L"*GS") && subComment) {
            *subComment = text.m_Value;
            copied = true;
        }
    });
    return copied;
}

// Builds a call-like name from the function text and its *fs parameters: "MOV" with "D0" and "D1"
// becomes "MOV(D0,D1)", and without parameters "MOV()". The name and code are not cleared first,
// so they keep the caller's values when no function text is found.
bool GetSymbolFunctionTexts(CEntity* entity, CString& functionName, CString& functionCode, CString& mainComment,
                            CString& subComment)
{
    CSymbol* symbol = AsSymbolWithTexts(entity);
    if (!symbol)
        return false;
    mainComment.Empty();
    subComment.Empty();
    bool found = false;
    CString parameters;
    bool anyParameter = false;
    ForEachAttText(symbol, [&](CSymAttText& text) {
        if (IsFunctionAttributeCode(text.m_Code)) {
            functionName = text.m_Value;
            functionCode = text.m_Code;
            found = true;
        } else if (SameCode(text, L"*fs")) {
            // The flag, not the text's length, decides on the comma, so an empty first parameter
            // keeps its place: "" and "D1" give ",D1".
            if (anyParameter)
                parameters += L",";
            parameters += text.m_Value;
            anyParameter = true;
        } else if (SameCode(text, L"*GC") || SameCode(text, L"*GE")) {
            mainComment = text.m_Value;
        } else if (SameCode(text, L"*GS")) {
            subComment = text.m_Value;
        }
    });
    // Joined after the walk because parameters may stand before or after the function text in the
    // list.
    if (found) {
        CString joined;
        joined.Format(L"%s(%s)", static_cast<const wchar_t*>(functionName), static_cast<const wchar_t*>(parameters));
        functionName = joined;
    }
    return found;
}

// The group is cleared even when the entity is no usable symbol; the reference and its code are
// then left alone.
bool GetSymbolIoReference(CEntity* entity, CString& reference, CString& referenceCode, CString& group,
                          CStringList* moreReferences)
{
    group.Empty();
    CSymbol* symbol = AsSymbolWithTexts(entity);
    if (!symbol)
        return false;
    reference.Empty();
    referenceCode.Empty();
    bool found = false;
    ForEachAttText(symbol, [&](CSymAttText& text) {
        if (IsIoReferenceAttribute(text.m_Code)) {
            CStringEx value(text.m_Value);
            value.RemoveLfCode();
            // The first reference fills the outputs even if it is empty. Later ones are appended
            // to moreReferences, or dropped when that is null.
            if (!found) {
                reference = value;
                referenceCode = text.m_Code;
                found = true;
            } else if (moreReferences) {
                moreReferences->AddTail(value);
            }
        } else if (SameCode(text, L"*IG")) {
            group = text.m_Value;
        }
    });
    return found;
}

// Looks for *IS only; a symbol with just *ID gives false, although both are I/O references.
bool HasIoStartAttribute(CEntity* entity)
{
    CSymbol* symbol = AsSymbolWithTexts(entity);
    if (!symbol)
        return false;
    bool has = false;
    ForEachAttText(symbol, [&](CSymAttText& text) { has = has || SameCode(text, L"*IS"); });
    return has;
}

// "X10" with group "G1" gives "X10xxxxxG1", and an empty group gives the bare name. Keys that are
// to match must be built with the same joiner.
CString MakeIoReferenceKey(const CString& name, const CString& group)
{
    if (group.IsEmpty())
        return name;
    return name + L"xxxxx" + group;
}

// No dot is added for an empty second part: "A" and "B" give "A.B", "A" and "" give "A". An empty
// first part still leaves the dot in front.
CString MakeDottedName(const CString& first, const CString& second)
{
    if (second.IsEmpty())
        return first;
    return first + L"." + second;
}
