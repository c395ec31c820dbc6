#include "exchange/ExchangeText.h"

#include "platform/core/CodePage.h"

// Kept: a field holding a comma, quote or line break is quoted, since left
// as it stands it would shift the columns of its row.
CString KvCsvField(const CString& text)
{
    if (text.FindOneOf(L",\"\r\n") < 0)
        return text;
    CString quoted = text;
    quoted.Replace(L"\"", L"\"\"");
    return L"\"" + quoted + L"\"";
}

std::string KvUtf16LeFileBytes(const CString& text)
{
    const std::u16string units =
        WideToUtf16(std::wstring_view(text.GetString(), static_cast<size_t>(text.GetLength())));
    std::string bytes = "\xFF\xFE";
    bytes.reserve(2 + units.size() * 2);
    for (char16_t u : units) {
        bytes += static_cast<char>(u & 0xFF);
        bytes += static_cast<char>((u >> 8) & 0xFF);
    }
    return bytes;
}
