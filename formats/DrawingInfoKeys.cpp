/*
 * Moves drawing information rows between the entries of a drawing header, the CP932 defaults file
 * and the row vector that callers edit. Reading decodes the bytes, splits them into lines and cuts
 * long descriptions and values; writing formats the rows, converts the line ends and encodes the
 * whole text before the file is touched. ReadDescription and QuoteDescription form a pair: a
 * change to the quoting in one needs the matching change in the other. No state is kept between
 * calls.
 */
#include "formats/DrawingInfoKeys.h"

#include "formats/TitleKeywords.h"
#include "outside/streamer/ZbnHeaderED.h"
#include "platform/core/CodePage.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"

#include <cwctype>

namespace {

bool IsAsciiLetter(wchar_t c)
{
    // Only the ASCII ranges count, so a full-width letter is refused in a key.
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

bool IsAsciiDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

CString TrimRight(const CString& line)
{
    // Besides blanks this removes the CR left over when CR LF text is split at LF, which would
    // otherwise end up in the value.
    int n = line.GetLength();
    while (n > 0 && std::iswspace(static_cast<wint_t>(line[n - 1])))
        --n;
    return line.Left(n);
}

// The description field from pos: quoted (inner quotes doubled) or up to
// the next comma. pos is left after the comma that ends it; -1 when no comma
// follows.
CString ReadDescription(const CString& line, int& pos)
{
    const int length = line.GetLength();
    // For "A,""B""",x the doubled quotes each add one quote, the single one ends the field, and
    // the comma after it is passed: the text is A,"B" and pos stands at x.
    if (pos < length && line[pos] == L'"') {
        CString text;
        int p = pos + 1;
        while (p < length) {
            if (line[p] == L'"') {
                if (p + 1 < length && line[p + 1] == L'"') {
                    text += L'"';
                    p += 2;
                    continue;
                }
                ++p;
                break;
            }
            text += line[p++];
        }
        if (p < length && line[p] == L',') {
            pos = p + 1;
            return text;
        }
        // Not a well-formed quoted field: take it as plain text.
    }
    // Only p moved above, so pos still marks the start of the field: "A"B,x gives "A"B with its
    // quotes kept.
    const int comma = line.Find(L',', pos);
    if (comma < 0) {
        pos = -1;
        return CString();
    }
    const CString text = line.Mid(pos, comma - pos);
    pos = comma + 1;
    return text;
}

CString QuoteDescription(const CString& text)
{
    // A leading quote forces quoting even without a comma, because ReadDescription would take it
    // for the start of a quoted field. Thus "A" is written as """A""", while A"B stays as it is.
    if (text.Find(L',') < 0 && (text.IsEmpty() || text[0] != L'"'))
        return text;
    CString quoted = L"\"";
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] == L'"')
            quoted += L'"';
        quoted += text[i];
    }
    quoted += L'"';
    return quoted;
}

}  // namespace

KvDrawingInfoKeyCheck KvCheckDrawingInfoKey(const CString& key, const std::vector<CString>& keys, int editedRow)
{
    // Accepted ahead of the duplicate test, so that several free rows can hold the same key.
    if (key == L"*")
        return kKeyOk;
    // *A1 and *AB pass, *1A and *A do not. The length test comes first, which keeps the character
    // accesses in range.
    if (key.GetLength() != 3 || key[0] != L'*' || !IsAsciiLetter(key[1]) ||
        !(IsAsciiLetter(key[2]) || IsAsciiDigit(key[2])))
        return kKeyBadShape;
    for (int i = 0; i < static_cast<int>(keys.size()); ++i) {
        if (i != editedRow && keys[static_cast<size_t>(i)] == key)
            return kKeyDuplicate;
    }
    if (KvIsSystemTitleKeyword(key))
        return kKeySystem;
    return kKeyOk;
}

CString KvCutToUnits(const CString& text, int n)
{
    int units = 0;
    int i = 0;
    for (; i < text.GetLength(); ++i) {
        // Where wchar_t is 32 bits wide, a character above 0xFFFF counts as two units. With n = 3
        // and two such characters the first makes 2 and the second would make 4, so one is kept.
        const int w = static_cast<unsigned>(text[i]) > 0xFFFF ? 2 : 1;
        if (units + w > n)
            break;
        units += w;
    }
    return text.Left(i);
}

std::vector<KvDrawingInfoRow> KvParseDrawingInfoText(const CString& text, int valueLength)
{
    std::vector<KvDrawingInfoRow> rows;
    int start = 0;
    const int length = text.GetLength();
    while (start < length) {
        int end = text.Find(L'\n', start);
        // The last line may lack its line feed; it then runs to the end of the text.
        if (end < 0)
            end = length;
        const CString line = TrimRight(text.Mid(start, end - start));
        start = end + 1;
        const int first = line.Find(L',');
        if (first < 0)
            continue;
        int pos = first + 1;
        const CString description = ReadDescription(line, pos);
        if (pos < 0)
            continue;
        KvDrawingInfoRow row;
        row.key = line.Left(first);
        row.description = KvCutToUnits(description, kDrawingInfoDescriptionLength);
        // The value is the whole rest of the line, so its commas need no quoting: *AB,Scale,1:2,x
        // gives the value 1:2,x. The key is taken as it stands, without the check for typed keys.
        row.value = KvCutToUnits(line.Mid(pos), valueLength);
        rows.push_back(row);
    }
    return rows;
}

CString KvFormatDrawingInfoText(const std::vector<KvDrawingInfoRow>& rows)
{
    CString text;
    int written = 0;
    for (const KvDrawingInfoRow& row : rows) {
        if (written == kDrawingInfoRows)
            break;
        // Free rows, whose key is a lone asterisk, fall out here and do not count towards the
        // limit. Row positions are therefore not kept in the file.
        if (row.key.GetLength() != 3)
            continue;
        CString line;
        line.Format(L"%s,%s,%s\n", row.key.GetString(), QuoteDescription(row.description).GetString(),
                    row.value.GetString());
        text += line;
        ++written;
    }
    return text;
}

BOOL KvReadDrawingInfoFile(const CString& path, std::vector<KvDrawingInfoRow>& rows, int valueLength)
{
    rows.clear();
    std::string bytes;
    if (!KvReadWholeFile(KvNativePath(path), bytes))
        return FALSE;
    const std::wstring wide = Cp932ToWide(bytes);
    rows = KvParseDrawingInfoText(CString(wide.c_str()), valueLength);
    return TRUE;
}

BOOL KvWriteDrawingInfoFile(const CString& path, const std::vector<KvDrawingInfoRow>& rows, bool* badText)
{
    if (badText != nullptr)
        *badText = false;
    const CString text = KvFormatDrawingInfoText(rows);
    // The file is 8-bit text with CR LF line ends.
    CString crlf;
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] == L'\n')
            crlf += L'\r';
        crlf += text[i];
    }
    bool unconvertible = false;
    const std::string bytes = WideToCp932(std::wstring_view(crlf.GetString(), static_cast<size_t>(crlf.GetLength())),
                                          &unconvertible);
    // The old file is still untouched at this point, so a character CP932 lacks costs nothing that
    // was stored before.
    if (unconvertible) {
        if (badText != nullptr)
            *badText = true;
        return FALSE;
    }
    // A FALSE from here leaves badText false, which lets the caller tell a failed write from
    // unconvertible text.
    return KvWriteFileAtomic(KvNativePath(path), bytes.data(), bytes.size()) ? TRUE : FALSE;
}

CString KvDrawingInfoFilePath()
{
    return KvProgramFolder() + L"\\DacInfo.dat";
}

std::vector<KvDrawingInfoRow> KvHeaderDrawingInfoRows(ZbnHeaderED& header)
{
    std::vector<KvDrawingInfoRow> rows;
    for (ZbnUserEntry& entry : header.userEntry) {
        // The asterisk is written into the header itself as well as into the row, which is why the
        // header is not const.
        if (ZbnText(entry.key).IsEmpty())
            ZbnSetText(entry.key, L"*");
        rows.push_back({ZbnText(entry.key), ZbnText(entry.description), ZbnText(entry.value)});
    }
    return rows;
}

void KvSetHeaderDrawingInfoRows(ZbnHeaderED& header, const std::vector<KvDrawingInfoRow>& rows)
{
    // The shorter side sets the limit: surplus rows are ignored, and entries without a row keep
    // what they held.
    for (int i = 0; i < kZbnUserEntryCount && i < static_cast<int>(rows.size()); ++i) {
        ZbnUserEntry& entry = header.userEntry[i];
        ZbnSetText(entry.key, rows[static_cast<size_t>(i)].key);
        ZbnSetText(entry.description, rows[static_cast<size_t>(i)].description);
        ZbnSetText(entry.value, rows[static_cast<size_t>(i)].value);
    }
}

void KvFillFreeDrawingInfoRows(std::vector<KvDrawingInfoRow>& rows)
{
    // A vector that already has 32 rows or more is left unchanged.
    while (static_cast<int>(rows.size()) < kDrawingInfoRows)
        rows.push_back({CString(L"*"), CString(), CString()});
}
