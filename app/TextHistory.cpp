/*
 * Reads and writes the text histories as whole files, and thins out typed texts before they are
 * kept. Reading turns the bytes into wide text and splits it into lines; writing builds the
 * complete UTF-16 content in memory and replaces the file in one atomic step.
 */
#include "app/TextHistory.h"

#include "platform/core/CodePage.h"
#include "platform/core/Exceptions.h"
#include "platform/core/files/File.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"

#include <string>

KvHistoryRead ReadTextHistoryFile(const CString& path, std::vector<CString>& lines, CString& error)
{
    // A missing file has its own result and leaves error alone, so a first run need not be
    // reported as a failure.
    if (!PathFileExists(path))
        return KvHistoryRead::kMissing;
    CFile file;
    CFileException failure;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone, &failure)) {
        wchar_t text[256] = {};
        failure.GetErrorMessage(text, 256);
        error = text;
        return KvHistoryRead::kFailed;
    }
    std::string bytes;
    try {
        const ULONGLONG length = file.GetLength();
        bytes.resize(static_cast<size_t>(length));
        // A short read drops all bytes, giving an empty history instead of one cut off midway.
        if (length != 0 && file.Read(bytes.data(), static_cast<UINT>(length)) != length)
            bytes.resize(0);
    } catch (CFileException* e) {
        wchar_t text[256] = {};
        e->GetErrorMessage(text, 256);
        e->Delete();
        error = text;
        return KvHistoryRead::kFailed;
    }
    // Lines are appended; what the caller already had in the vector stays.
    for (const std::wstring& line : SplitTextLines(TextFileToWide(bytes)))
        lines.emplace_back(line.c_str());
    return KvHistoryRead::kRead;
}

BOOL WriteTextHistoryFile(const CString& path, const std::vector<CString>& texts)
{
    std::u16string units(1, u'\xFEFF');
    for (const CString& text : texts)
        units += WideToUtf16(text.GetString()) + u"\n";
    std::string bytes;
    bytes.reserve(units.size() * 2);
    // Low byte first: the mark FEFF becomes FF FE, and the letter A becomes 41 00.
    for (char16_t unit : units) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return KvWriteFileAtomic(KvNativePath(path), bytes.data(), bytes.size()) ? TRUE : FALSE;
}

std::vector<CString> MainTextsToKeep(const std::vector<CString>& typed)
{
    std::vector<CString> kept;
    CString previous;
    for (const CString& text : typed) {
        // Compared with the last text kept, not the last one typed: A, empty, A, B, A gives A, B,
        // A.
        if (text.IsEmpty() || text == previous)
            continue;
        kept.push_back(text);
        previous = text;
    }
    return kept;
}
