/*
 * Cuts lines of text into fields and reads whole text files into line lists. The quote-aware
 * splitters walk the line character by character, while the plain ones cut at each separator and
 * keep empty fields. The splitters append without clearing the list first, so a caller that wants
 * the count of one line must pass an empty list. The file tests at the end build on
 * ReadTextFileLines and these splitters.
 */
#include "common/DelimitedText.h"

#include "common/SystemHelpers.h"
#include "platform/core/files/StdioFile.h"
#include "uitools/StringEx.h"

CString DoubleQuoteMarks(const CString& text)
{
    CString out;
    for (int i = 0; i < text.GetLength(); ++i) {
        out += text[i];
        if (text[i] == L'"')
            out += L'"';
    }
    return out;
}

// Each quote flips inside, and a quote that directly follows a closing one also adds a quote
// character. For "a""b" the second quote closes, the third adds the quote and reopens, and the
// last closes, which leaves a"b as one field.
int SplitCsvLine(const CString& line, CStringList& list)
{
    CString field;
    bool inside = false;
    wchar_t previous = 0;
    for (int i = 0; i < line.GetLength(); ++i) {
        const wchar_t c = line[i];
        if (c == L'"') {
            if (previous == L'"' && !inside)
                field += L'"';
            inside = !inside;
        } else if (c == L',' && !inside) {
            list.AddTail(field);
            field.Empty();
        } else {
            field += c;
        }
        // Remembering every character, not just quotes, keeps the opening quote of "a","b" from
        // being taken as the second half of a doubled one.
        previous = c;
    }
    // The last field has no comma after it, so it is added here; an empty line therefore gives one
    // empty field.
    list.AddTail(field);
    return static_cast<int>(list.GetCount());
}

// Text outside the quotes is ignored. The result is a success flag, not a count, and fields found
// before an unclosed quote stay in the list.
int SplitQuotedFields(const CString& line, CStringList& list)
{
    const int length = line.GetLength();
    int at = 0;
    for (;;) {
        const int open = line.Find(L'"', at);
        if (open < 0)
            return 1;
        CString field;
        int i = open + 1;
        bool closed = false;
        while (i < length) {
            if (line[i] == L'"') {
                // A doubled quote is one quote of the value: the record
                // writer doubles them, so such a value reads back whole.
                if (i + 1 < length && line[i + 1] == L'"') {
                    field += L'"';
                    i += 2;
                    continue;
                }
                closed = true;
                break;
            }
            field += line[i++];
        }
        if (!closed)
            return 0;
        list.AddTail(field);
        // Without a further comma the record is finished, and whatever follows the closing quote
        // is not looked at.
        if (line.Find(L',', i + 1) < 0)
            return 1;
        at = i + 1;
    }
}

// An empty text adds nothing, but "a,,b" cut at the comma gives "a", "" and "b".
int SplitTextByChar(const CString& text, wchar_t separator, CStringList& list)
{
    if (!text.IsEmpty()) {
        int start = 0;
        for (int at = text.Find(separator); at >= 0; at = text.Find(separator, start)) {
            list.AddTail(text.Mid(start, at - start));
            start = at + 1;
        }
        list.AddTail(text.Mid(start));
    }
    return static_cast<int>(list.GetCount());
}

int SplitTextByString(const CString& text, const CString& separator, CStringList& list)
{
    if (!text.IsEmpty()) {
        // A separator of length 0 could not move start forward, so the whole text is taken as one
        // field.
        if (separator.IsEmpty()) {
            list.AddTail(text);
        } else {
            int start = 0;
            for (int at = text.Find(separator); at >= 0; at = text.Find(separator, start)) {
                list.AddTail(text.Mid(start, at - start));
                start = at + separator.GetLength();
            }
            list.AddTail(text.Mid(start));
        }
    }
    return static_cast<int>(list.GetCount());
}

namespace {
// Unlike SplitTextByChar, this calls add once even for an empty text, with an empty field.
template <typename Add>
void SplitAtAny(const CString& text, const wchar_t* separators, Add add)
{
    int start = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        if (wcschr(separators, text[i])) {
            add(text.Mid(start, i - start));
            start = i + 1;
        }
    }
    add(text.Mid(start));
}
}  // namespace

int SplitTabFieldsToList(const CString& text, CStringList& list)
{
    SplitAtAny(text, L"\t", [&](const CString& f) { list.AddTail(f); });
    return static_cast<int>(list.GetCount());
}

int SplitTabFieldsToArray(const CString& text, CStringArray& array)
{
    SplitAtAny(text, L"\t", [&](const CString& f) { array.Add(f); });
    return static_cast<int>(array.GetSize());
}

int SplitAtBlanks(const CString& text, CStringList& list)
{
    SplitAtAny(text, L" \u3000", [&](const CString& f) { list.AddTail(f); });
    return static_cast<int>(list.GetCount());
}

int SplitAtFirstComma(const CString& text, CString& left, CString& right)
{
    const int comma = text.Find(L',');
    if (comma < 0)
        return 0;
    left = text.Left(comma);
    right = text.Mid(comma + 1);
    return 1;
}

bool ReadTextFileLines(const CString& path, CStringList& lines)
{
    CStdioFile file;
    if (!OpenTextFileToRead(file, path))
        return false;
    CString line;
    try {
        while (file.ReadString(line)) {
            CStringEx text(line);
            text.RemoveTailCR();
            lines.AddTail(text);
        }
    } catch (CFileException* e) {
        // A read error ends the loop quietly: the lines read so far are kept and the result is
        // still true.
        e->Delete();
    }
    return true;
}

// A file that cannot be opened counts 0 lines, just like an empty one.
int CountTextFileLines(const CString& path)
{
    CStringList lines;
    ReadTextFileLines(path, lines);
    return static_cast<int>(lines.GetCount());
}

int IsTwoColumnTextFile(const CString& path)
{
    const bool tabs = IsTabSeparatedFile(path) != 0;
    CStringList lines;
    if (!ReadTextFileLines(path, lines))
        return 0;
    for (POSITION pos = lines.GetHeadPosition(); pos;) {
        const CString& line = lines.GetNext(pos);
        // The list must be new for each line, because the splitters answer the total count: two
        // lines of two fields would otherwise make 4.
        CStringList fields;
        const int count = tabs ? SplitTabString(line, fields) : SplitCsvLine(line, fields);
        if (count > 2)
            return 0;
    }
    return 1;
}
