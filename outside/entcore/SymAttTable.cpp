/*
 * Answers questions about symbol attribute codes from one fixed table that is searched from top to
 * bottom. Type and typed-input questions accept a code followed by a default value, while the
 * device and function questions accept the bare code alone. Both ways end in the same exact
 * comparison, and a text that matches no row yields type 0 or FALSE. Nothing is changed at run
 * time, so the order of calls does not matter.
 */
#include "outside/entcore/SymAttTable.h"

#include <cwchar>
#include <iterator>

namespace {

using Entry = CSymAttTable::Entry;

// Shortens the device rows below. The columns of a row are code, type, typed input, device,
// function. The type and the flags are read separately, so a new row needs both right: "*fs" has
// the function type, yet its function flag is false.
constexpr int D = CSymAttTable::TYPE_DEVICE;

// Capital and small letters are different codes.
constexpr Entry kCodes[] = {
    // Device names: coils, contacts and other devices.
    {L"*CS", D, true, true, false}, {L"*CN", D, true, true, false}, {L"*CZ", D, true, true, false},
    {L"*CR", D, true, true, false}, {L"*AS", D, true, true, false}, {L"*AP", D, true, true, false},
    {L"*AZ", D, true, true, false}, {L"*BS", D, true, true, false}, {L"*BP", D, true, true, false},
    {L"*BZ", D, true, true, false}, {L"*DS", D, true, true, false}, {L"*DN", D, true, true, false},
    {L"*DT", D, true, true, false}, {L"*DZ", D, true, true, false}, {L"*LS", D, true, true, false},
    {L"*MS", D, true, true, false}, {L"*MN", D, true, true, false}, {L"*cs", D, true, true, false},
    {L"*cn", D, true, true, false}, {L"*as", D, true, true, false}, {L"*bs", D, true, true, false},
    {L"*at", D, true, true, false}, {L"*bt", D, true, true, false}, {L"*ac", D, true, true, false},
    {L"*bc", D, true, true, false}, {L"*pa", D, true, true, false}, {L"*pb", D, true, true, false},
    {L"*pi", D, true, true, false}, {L"*pj", D, true, true, false}, {L"*ds", D, true, true, false},
    {L"*es", D, true, true, false},
    // Comments.
    {L"*GC", CSymAttTable::TYPE_MAIN_COMMENT, true, false, false},
    {L"*GS", CSymAttTable::TYPE_SUB_COMMENT, true, false, false},
    {L"*GE", CSymAttTable::TYPE_COMMENT, true, false, false},
    {L"*MC", CSymAttTable::TYPE_COMMENT, true, false, false},
    // Contact addresses.
    {L"*AD", CSymAttTable::TYPE_ADDRESS, true, false, false}, {L"*BD", CSymAttTable::TYPE_ADDRESS, true, false, false},
    {L"*ad", CSymAttTable::TYPE_ADDRESS, true, false, false}, {L"*bd", CSymAttTable::TYPE_ADDRESS, true, false, false},
    {L"*ay", CSymAttTable::TYPE_ADDRESS, true, false, false}, {L"*by", CSymAttTable::TYPE_ADDRESS, true, false, false},
    {L"*ae", CSymAttTable::TYPE_ADDRESS, true, false, false}, {L"*be", CSymAttTable::TYPE_ADDRESS, true, false, false},
    {L"*pe", CSymAttTable::TYPE_ADDRESS, true, false, false}, {L"*pf", CSymAttTable::TYPE_ADDRESS, true, false, false},
    {L"*pm", CSymAttTable::TYPE_ADDRESS, true, false, false}, {L"*pn", CSymAttTable::TYPE_ADDRESS, true, false, false},
    {L"*DY", CSymAttTable::TYPE_ADDRESS, true, false, false},
    // PLC address.
    {L"*fw", CSymAttTable::TYPE_PLC_ADDRESS, true, false, false},
    // Wire numbers at terminals.
    {L"*ES", CSymAttTable::TYPE_WIRE_NUMBER, true, false, false},
    {L"*EO", CSymAttTable::TYPE_WIRE_NUMBER, true, false, false},
    {L"*EN", CSymAttTable::TYPE_WIRE_NUMBER, true, false, false},
    {L"*EB", CSymAttTable::TYPE_WIRE_NUMBER, true, false, false},
    {L"*EF", CSymAttTable::TYPE_WIRE_NUMBER, true, false, false},
    // I/O references and their group.
    {L"*IS", CSymAttTable::TYPE_IO_REFERENCE, true, false, false},
    {L"*ID", CSymAttTable::TYPE_IO_REFERENCE, true, false, false},
    {L"*IG", CSymAttTable::TYPE_IO_REFERENCE, true, false, false},
    // Specification.
    {L"*SP", CSymAttTable::TYPE_SPECIFICATION, true, false, false},
    {L"*SN", CSymAttTable::TYPE_SPECIFICATION, true, false, false},
    // Design change.
    {L"*CB", CSymAttTable::TYPE_DESIGN_CHANGE, true, false, false},
    // Functions: the name codes and their parameters.
    {L"*fo", CSymAttTable::TYPE_FUNCTION, true, false, true},
    {L"*cf", CSymAttTable::TYPE_FUNCTION, true, false, true},
    {L"*fs", CSymAttTable::TYPE_FUNCTION, true, false, false},
    // External devices.
    {L"*KP", CSymAttTable::TYPE_EXTERNAL_DEVICE, true, false, false},
    {L"*KN", CSymAttTable::TYPE_EXTERNAL_DEVICE, true, false, false},
    // Texts copied into cross-reference entries.
    {L"*JI", CSymAttTable::TYPE_CROSS_REFERENCE, true, false, false},
    {L"*JO", CSymAttTable::TYPE_CROSS_REFERENCE, true, false, false},
    {L"*JC", CSymAttTable::TYPE_CROSS_REFERENCE, true, false, false},
    // Parts data of external device lists.
    {L"*FC", CSymAttTable::TYPE_PARTS, true, false, false}, {L"*FS", CSymAttTable::TYPE_PARTS, true, false, false},
    {L"*FL", CSymAttTable::TYPE_PARTS, true, false, false}, {L"*FN", CSymAttTable::TYPE_PARTS, true, false, false},
    {L"*FW", CSymAttTable::TYPE_PARTS, true, false, false}, {L"*FD", CSymAttTable::TYPE_PARTS, true, false, false},
    {L"*GL", CSymAttTable::TYPE_PARTS, true, false, false},
    // Kept on symbols but never typed nor inherited: line-connection labels
    // and texts that are no input attribute.
    {L"*LC", CSymAttTable::TYPE_NEVER_INHERITED, false, false, false},
    {L"*NT", CSymAttTable::TYPE_NEVER_INHERITED, false, false, false},
};

} // namespace

const CSymAttTable::Entry* CSymAttTable::FindExact(const wchar_t* code)
{
    // Null is caught here because the device and function tests pass their argument straight on,
    // and wcscmp needs a real string.
    if (!code)
        return nullptr;
    for (const Entry& e : kCodes) {
        // The comparison is case-sensitive and must stay so: "*ES" is a wire number, "*es" a
        // device. The pointer returned leads into the static table, so it stays valid and must not
        // be deleted.
        if (std::wcscmp(e.code, code) == 0)
            return &e;
    }
    return nullptr;
}

const CSymAttTable::Entry* CSymAttTable::Find(const wchar_t* text)
{
    // Every code in the table starts with an asterisk, so other texts, the empty one included, are
    // turned away without a search.
    if (!text || text[0] != L'*')
        return nullptr;
    // The whole text is tried first, so a longer code added to the table would win over its own
    // three-character beginning.
    if (const Entry* e = FindExact(text))
        return e;
    // With three characters or fewer the shortened code would be no different from the text just
    // tried, and a shorter text has no full code to cut out.
    if (std::wcslen(text) <= 3)
        return nullptr;
    // "*DN1" is cut to "*DN" and finds the device row; the closing 0 is needed because FindExact
    // compares NUL-ended strings.
    const wchar_t code[4] = {text[0], text[1], text[2], 0};
    return FindExact(code);
}

int CSymAttTable::GetAttributeType(const wchar_t* text) const
{
    const Entry* e = Find(text);
    // 0 means no row was found. The line-connection label "*LC" does have a row and gives 20, so a
    // nonzero type does not imply typed input.
    return e ? e->type : TYPE_NONE;
}

BOOL CSymAttTable::IsCanInputAttribute(const wchar_t* text) const
{
    const Entry* e = Find(text);
    // A default value after the code does no harm here: "*DN1" is answered by the row of "*DN".
    return e && e->input;
}

BOOL CSymAttTable::IsDeviceAttribute(const wchar_t* code) const
{
    // No shortening here: "*DN" is a device code, "*DN1" is not, although GetAttributeType gives 1
    // for both.
    const Entry* e = FindExact(code);
    return e && e->device;
}

BOOL CSymAttTable::IsFunctionAttribute(const wchar_t* code) const
{
    // This goes by the flag, not the type: "*fo" and "*cf" pass, "*fs" does not.
    const Entry* e = FindExact(code);
    return e && e->function;
}

CString CSymAttTable::GetInputRemarks(const wchar_t* code) const
{
    // No remark texts are kept for the codes (the string tables hold none),
    // so the dialog's remark field stays empty.
    return CString();
}
