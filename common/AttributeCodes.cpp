/*
 * Sorts attribute codes into classes, mostly by fixed lists that IsAttributeCodeIn searches. Only
 * IsDeviceAttributeCode asks the shared attribute table instead. The classes overlap: *CS is a
 * device name, a hard device name and a count-up code at once, so a change to one list leaves the
 * others as they are.
 */
#include "common/AttributeCodes.h"

#include "outside/entcore/SymAttTable.h"

#include <cwchar>
#include <initializer_list>

// The comparison is exact and case matters: *CS is in the hard device name list, *cs is not.
int IsAttributeCodeIn(const wchar_t* code, std::initializer_list<const wchar_t*> set)
{
    if (!code)
        return 0;
    for (const wchar_t* c : set)
        if (std::wcscmp(code, c) == 0)
            return 1;
    return 0;
}

const CSymAttTable& TheSymAttTable()
{
    // Built on the first call and then shared by all callers.
    static const CSymAttTable table;
    return table;
}

int IsDeviceAttributeCode(const wchar_t* code)
{
    // The null test comes first so that the table is never asked about a null code.
    return code && TheSymAttTable().IsDeviceAttribute(code) ? 1 : 0;
}

int IsDeviceNameAttribute(const wchar_t* code)
{
    return IsAttributeCodeIn(code, {L"*AP", L"*AS", L"*BP", L"*BS", L"*CN", L"*CS", L"*DN", L"*DS", L"*DT", L"*LS",
                                    L"*as", L"*bs", L"*at", L"*bt", L"*ac", L"*bc", L"*cs", L"*cn", L"*pa", L"*pb",
                                    L"*pi", L"*pj", L"*ds", L"*es"});
}

int IsCommentAttribute(const wchar_t* code)
{
    return IsAttributeCodeIn(code, {L"*GC", L"*GS", L"*GE"});
}

int IsContactAddressCode(const wchar_t* code)
{
    return IsAttributeCodeIn(code, {L"*AD", L"*BD", L"*ad", L"*bd", L"*ay", L"*by", L"*ae", L"*be", L"*pe", L"*pf",
                                    L"*DZ", L"*DY"});
}

int IsHardDeviceNameCode(const wchar_t* code)
{
    return IsAttributeCodeIn(code, {L"*CS", L"*CN", L"*CZ", L"*AS", L"*BS", L"*DS", L"*DN", L"*DT", L"*DZ", L"*LS"});
}

int IsCountUpDeviceCode(const wchar_t* code)
{
    return IsAttributeCodeIn(code,
                             {L"*CS", L"*CN", L"*CZ", L"*ds", L"*es", L"*MS", L"*MN", L"*DS", L"*DN", L"*DT", L"*DZ"});
}
