/*
 * Turns a value into a single tab-separated field and writes finished export text to disk,
 * reporting a failed write itself so that callers need no message.
 */
#include "exchange/TextExportFiles.h"

#include "exchange/ExchangeText.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "platform/win/WinApi.h"

namespace {
constexpr UINT IDS_EXPORT_NOT_WRITTEN = 30865;
}  // namespace

CString KvTabField(const CString& text)
{
    CString field(text);
    // The pair goes first, so that one line break becomes one blank and not two.
    field.Replace(L"\r\n", L" ");
    field.Replace(L'\t', L' ');
    field.Replace(L'\r', L' ');
    field.Replace(L'\n', L' ');
    return field;
}

BOOL KvWriteUnicodeExport(const CString& path, const CString& text)
{
    const std::string bytes = KvUtf16LeFileBytes(text);
    if (KvWriteFileAtomic(KvNativePath(path), bytes.data(), bytes.size()))
        return TRUE;
    CString format, message;
    format.LoadString(IDS_EXPORT_NOT_WRITTEN);
    message.Format(format, path.GetString());
    AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}
