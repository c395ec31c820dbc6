/*
 * Fetches a string from a module's table and, for KvLibraryFormat, uses it as the pattern for the
 * arguments.
 */
#include "platform/core/LibraryText.h"

#include "platform/core/ResourceTable.h"

#include <cstdarg>
#include <string>

CString KvLibraryText(const wchar_t* module, UINT id, LANGID language)
{
    std::wstring text;
    if (module == nullptr || !KvFindString(KvModuleHandle(module), id, text, language))
        return CString();
    return CString(text.c_str());
}

CString KvLibraryFormat(const wchar_t* module, UINT id, ...)
{
    // A missing string gives an empty pattern, so no argument is read.
    const CString pattern = KvLibraryText(module, id);
    CString result;
    va_list args;
    va_start(args, id);
    result.FormatV(pattern.GetString(), args);
    va_end(args);
    return result;
}
