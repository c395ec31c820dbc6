/*
 * Turns the rows of an I/O sheet into the bytes of a comma-separated text and reads such a text
 * back. Decode works in stages: size, byte encoding, separator, then one record at a time, each
 * checked as soon as it is complete. The rows are handed over only when the whole text has passed;
 * a failure leaves them empty and tells the place in m_nLine, with a number in m_nValue for some
 * results. Pages then groups the rows that Decode accepted.
 */
#include "outside/export/IOSheet.h"

#include "platform/core/CodePage.h"

#include <map>
#include <set>

namespace {

// The order here is the column order of the format. Encode fills its cells and Decode picks them
// by index in this same order, so a change has to be made in all three places.
const wchar_t* const kHeading[CIOSheet::kColumnCount] = {L"Page",    L"Type",    L"Page name",
                                                         L"Device code", L"No.", L"Address",
                                                         L"Comment", L"Sub comment"};

}  // namespace

std::wstring CIOSheet::QuoteCell(const CString& cell)
{
    std::wstring text(cell.GetString());
    // A space at either end is quoted to keep it visible as part of the cell. The test for empty
    // comes first because front() and back() need a character.
    bool quote = text.empty() ? false : (text.front() == L' ' || text.back() == L' ');
    for (wchar_t c : text)
        if (c == L',' || c == L'"' || c == L'\r' || c == L'\n' || c == L'\t')
            quote = true;
    if (!quote)
        return text;
    // Inner quotes are doubled and the whole is wrapped in quotes: the cell a "b", c becomes "a
    // ""b"", c". The cell loop in Decode undoes exactly this.
    std::wstring out = L"\"";
    for (wchar_t c : text) {
        if (c == L'"')
            out += L'"';
        out += c;
    }
    out += L'"';
    return out;
}

namespace {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
// bad receives the offset of the first byte that is not.
bool ValidUtf8(const std::string& s, size_t start, size_t& bad)
{
    size_t i = start;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int more = 0;
        unsigned min = 0;
        unsigned value = 0;
        if (c < 0x80) {
            ++i;
            // Lead bytes C0 and C1 could only begin overlong forms, and F5 upward would go beyond
            // U+10FFFF, so the ranges below leave them out.
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            more = 1, min = 0x80, value = c & 0x1Fu;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2, min = 0x800, value = c & 0x0Fu;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3, min = 0x10000, value = c & 0x07u;
        } else {
            bad = i;
            return false;
        }
        // The last continuation byte would stand at i + more, which must lie inside the text. A
        // three-byte lead at offset 5 of 7 bytes gives 5 + 2 >= 7 and is refused.
        if (i + more >= s.size()) {
            bad = i;
            return false;
        }
        for (int k = 1; k <= more; ++k) {
            const unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0u) != 0x80u) {
                bad = i;
                return false;
            }
            // Each continuation byte adds six bits. E3 83 A2 starts with 3, becomes 0xC3 and ends
            // as 0x30E2.
            value = (value << 6) | (d & 0x3Fu);
        }
        // Catches what the lead byte alone cannot show: E0 80 80 gives 0, below its minimum of
        // 0x800; ED A0 80 gives the surrogate D800; F4 90 80 80 gives 0x110000.
        if (value < min || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
            bad = i;
            return false;
        }
        i += more + 1;
    }
    return true;
}

// Lines count from 1 and only line feeds are counted, so a CR LF pair is one break.
int LineOf(const std::string& s, size_t offset)
{
    int line = 1;
    for (size_t i = 0; i < offset && i < s.size(); ++i)
        if (s[i] == '\n')
            ++line;
    return line;
}

bool ParseNumber(const CString& cell, int max, int& value)
{
    CString t = cell;
    t.Trim();
    // At most six characters means at most 999999, so the sum below cannot overflow a long.
    // Leading zeros pass within that length: "007" is 7. Signs and decimal points are refused.
    if (t.IsEmpty() || t.GetLength() > 6)
        return false;
    long v = 0;
    for (int i = 0; i < t.GetLength(); ++i) {
        if (t[i] < L'0' || t[i] > L'9')
            return false;
        v = v * 10 + (t[i] - L'0');
    }
    if (v < 1 || v > max)
        return false;
    value = static_cast<int>(v);
    return true;
}

// Takes the name in any letter case or the bare digit, so "input" and "3" both give 3. The result
// 0 means that the cell names no kind.
int ParseKind(const CString& cell)
{
    CString t = cell;
    t.Trim();
    if (t.CompareNoCase(L"Input") == 0 || t == L"3")
        return 3;
    if (t.CompareNoCase(L"Output") == 0 || t == L"4")
        return 4;
    if (t.CompareNoCase(L"Input/Output") == 0 || t == L"5")
        return 5;
    return 0;
}

}  // namespace

// These names must stay readable by ParseKind, or an exported sheet could not be imported again.
// Any kind other than 3 or 4 comes out as "Input/Output", so a wrong kind is not noticed here.
const wchar_t* CIOSheet::KindName(int kind)
{
    return kind == 3 ? L"Input" : kind == 4 ? L"Output" : L"Input/Output";
}

std::string CIOSheet::Encode(const std::vector<CIOSheetRow>& rows)
{
    std::wstring text;
    for (int c = 0; c < kColumnCount; ++c) {
        if (c > 0)
            text += L',';
        text += kHeading[c];
    }
    text += L"\r\n";
    for (const CIOSheetRow& r : rows) {
        CString page, number;
        page.Format(L"%d", r.page);
        number.Format(L"%d", r.number);
        // The cells stand in the order of kHeading. The numbers go through QuoteCell like the
        // rest, which leaves plain digits unchanged.
        const CString cells[kColumnCount] = {page,   CString(KindName(r.kind)), r.pageName, r.deviceCode,
                                             number, r.address, r.comment, r.subComment};
        for (int c = 0; c < kColumnCount; ++c) {
            if (c > 0)
                text += L',';
            text += QuoteCell(cells[c]);
        }
        text += L"\r\n";
    }
    // Decode recognises this UTF-8 byte-order mark and steps over it, so it does not become part
    // of the first heading.
    return "\xEF\xBB\xBF" + WideToUtf8(text);
}

CIOSheet::Result CIOSheet::Decode(const std::string& bytes)
{
    // Results of an earlier call are cleared before the first test, so a failure cannot leave old
    // rows behind.
    m_rows.clear();
    m_nLine = 0;
    m_nValue = 0;
    if (bytes.size() > kMaxBytes)
        return kTooLarge;

    // The text, by its byte-order mark; without one it must be UTF-8.
    std::wstring text;
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        // UTF-16 needs an even number of bytes, so an odd size means that the last unit was cut.
        // The loop finds the line on which the text breaks off.
        if (bytes.size() % 2 != 0) {
            m_nLine = 1;
            for (size_t i = 2; i + 1 < bytes.size(); i += 2)
                if (bytes[i] == '\n' && bytes[i + 1] == 0)
                    ++m_nLine;
            return kCutShort;
        }
        std::u16string units;
        units.reserve(bytes.size() / 2);
        int line = 1;
        for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
            // The bytes go through unsigned char because a plain char may be signed, and a byte
            // from 0x80 up would then spread ones over the upper half.
            const char16_t u = static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                                     (static_cast<unsigned char>(bytes[i + 1]) << 8));
            // Surrogates must come in pairs.
            const bool high = u >= 0xD800 && u <= 0xDBFF, low = u >= 0xDC00 && u <= 0xDFFF;
            if (low && (units.empty() || !(units.back() >= 0xD800 && units.back() <= 0xDBFF))) {
                m_nLine = line;
                return kEncoding;
            }
            // The unit before was the first half of a pair and this one is not the second half. A
            // second high surrogate in a row ends here too.
            if (!low && !units.empty() && units.back() >= 0xD800 && units.back() <= 0xDBFF) {
                m_nLine = line;
                return kEncoding;
            }
            (void)high;
            if (u == u'\n')
                ++line;
            units.push_back(u);
        }
        // A high surrogate with nothing after it is reported as a text cut short, not as a wrong
        // encoding.
        if (!units.empty() && units.back() >= 0xD800 && units.back() <= 0xDBFF) {
            m_nLine = line;
            return kCutShort;
        }
        text = Utf16ToWide(units);
    } else {
        size_t start = 0;
        if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xEF &&
            static_cast<unsigned char>(bytes[1]) == 0xBB && static_cast<unsigned char>(bytes[2]) == 0xBF)
            start = 3;
        size_t bad = 0;
        if (!ValidUtf8(bytes, start, bad)) {
            m_nLine = LineOf(bytes, bad);
            return kEncoding;
        }
        text = Utf8ToWide(std::string_view(bytes).substr(start));
    }
    for (wchar_t c : text) {
        // Cells are later built from c_str(), which ends at the first NUL, so one inside a cell
        // would silently lose the rest of its text.
        if (c == 0) {  // a NUL is no text of a cell
            m_nLine = 1;
            for (size_t i = 0; i < text.size() && text[i] != 0; ++i)
                if (text[i] == L'\n')
                    ++m_nLine;
            return kEncoding;
        }
    }

    // The heading decides the separator: a tab when it holds one (a
    // spreadsheet's "Unicode text"), else a comma.
    const size_t firstEnd = text.find(L'\n');
    const wchar_t sep = text.substr(0, firstEnd).find(L'\t') != std::wstring::npos ? L'\t' : L',';

    // Each record is checked as soon as it is read, so a hostile file
    // never has more than one record's cells in memory besides the rows.
    struct Record {
        std::vector<CString> cells;
        int line;
    };
    std::vector<CIOSheetRow> rows;
    // The first row of a page fixes its kind for all later rows of that page, wherever they stand
    // in the sheet.
    std::map<int, int> kindOfPage;
    std::set<std::pair<int, int>> points;
    bool heading = true;
    // Judges one finished record. The line is stored before any test, so each failure returned
    // from here already has its place. The first record is always taken as the heading, and its
    // cells must match in number and order, though not in letter case.
    const auto take = [&](const Record& rec) -> Result {
        m_nLine = rec.line;
        if (heading) {
            heading = false;
            if (rec.cells.size() != kColumnCount)
                return kHeader;
            for (int c = 0; c < kColumnCount; ++c) {
                CString h = rec.cells[c];
                h.Trim();
                if (h.CompareNoCase(kHeading[c]) != 0)
                    return kHeader;
            }
            return kRead;
        }
        bool blank = true;
        for (const CString& c : rec.cells) {
            CString t = c;
            t.Trim();
            if (!t.IsEmpty())
                blank = false;
        }
        // Blank records are skipped before the columns are counted, so a line of nothing but
        // separators is accepted whatever its length.
        if (blank)
            return kRead;
        if (rec.cells.size() != kColumnCount) {
            m_nValue = static_cast<int>(rec.cells.size());
            return kColumns;
        }
        if (rows.size() >= kMaxRows)
            return kTooLarge;
        CIOSheetRow row;
        row.line = rec.line;
        if (!ParseNumber(rec.cells[0], kMaxPage, row.page) || !ParseNumber(rec.cells[4], kMaxNumber, row.number))
            return kNumber;
        row.kind = ParseKind(rec.cells[1]);
        if (row.kind == 0)
            return kKind;
        row.pageName = rec.cells[2];
        row.deviceCode = rec.cells[3];
        row.address = rec.cells[5];
        row.comment = rec.cells[6];
        row.subComment = rec.cells[7];
        // emplace does not replace an existing entry, so known.first is the kind seen first. Page
        // 4 as Input and later as Output gives kMixedKind.
        const auto known = kindOfPage.emplace(row.page, row.kind);
        if (!known.second && known.first->second != row.kind)
            return kMixedKind;
        // Only the pair has to be unique: point 1 may occur on many pages, but just once on each.
        if (!points.emplace(row.page, row.number).second) {
            m_nValue = row.number;
            return kDuplicate;
        }
        rows.push_back(std::move(row));
        return kRead;
    };

    // Records with quoted cells that may hold separators and line breaks.
    size_t i = 0;
    int line = 1;
    while (i < text.size()) {
        // The record keeps the line it starts on. The running line moves ahead inside quoted cells
        // with line breaks, and messages should name the start.
        Record rec{{}, line};
        std::wstring cell;
        bool end = false;
        while (!end) {
            // A quote opens a quoted part only at the very start of a cell. In ab"c it is an
            // ordinary character and is kept by the plain loop below.
            if (i < text.size() && text[i] == L'"') {
                const int quoteLine = line;
                ++i;
                for (;;) {
                    if (i >= text.size()) {
                        // An unclosed quote swallows the rest of the text, so the line of the
                        // opening quote is reported instead of the last line.
                        m_nLine = quoteLine;
                        return kCutShort;
                    }
                    if (text[i] == L'"') {
                        if (i + 1 < text.size() && text[i + 1] == L'"') {
                            cell += L'"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    if (text[i] == L'\n')
                        ++line;
                    cell += text[i++];
                    // Tested after each character, so a quote that is never closed stops at the
                    // limit instead of collecting the whole rest of the file.
                    if (cell.size() > static_cast<size_t>(kMaxCell)) {
                        m_nLine = rec.line;
                        return kLongText;
                    }
                }
            }
            // Runs after a quoted part as well: text between the closing quote and the separator
            // is appended, so "ab"cd reads as abcd.
            while (i < text.size() && text[i] != sep && text[i] != L'\n') {
                // A carriage return is dropped before a line feed and at the very end of the text;
                // anywhere else it stays in the cell.
                if (text[i] != L'\r' || (i + 1 < text.size() && text[i + 1] != L'\n'))
                    cell += text[i];
                ++i;
                if (cell.size() > static_cast<size_t>(kMaxCell)) {
                    m_nLine = rec.line;
                    return kLongText;
                }
            }
            rec.cells.emplace_back(cell.c_str());
            cell.clear();
            // A separator at the end of the text still leads to one more empty cell, so "a," has
            // two cells. A final line feed, in contrast, starts no further record.
            if (i >= text.size()) {
                end = true;
            } else if (text[i] == sep) {
                ++i;
                // The limit stops an overlong line while it is being read. With eight columns, a
                // separator after the 17th cell ends the reading and 18 is reported, which may be
                // fewer than the line really has.
                if (rec.cells.size() > 2 * kColumnCount) {  // no sheet of ours is this wide
                    m_nLine = rec.line;
                    m_nValue = static_cast<int>(rec.cells.size()) + 1;
                    return kColumns;
                }
            } else {  // a line feed
                ++i;
                ++line;
                end = true;
            }
        }
        const Result taken = take(rec);
        if (taken != kRead)
            return taken;
    }
    // The flag is still set only when no record was read at all, because the first record either
    // clears it or ends the call.
    if (heading) {  // an empty file
        m_nLine = 1;
        return kHeader;
    }
    m_nLine = 0;
    // The rows are moved over as the last step, so m_rows is filled only by a sheet that passed as
    // a whole.
    m_rows = std::move(rows);
    return kRead;
}

// Groups stand in the order in which their pages first appear, and the rows of one page need not
// be adjacent. Rows for pages 7, 7, 3, 7 give the groups 0, 1, 3 and 2.
std::vector<std::vector<size_t>> CIOSheet::Pages() const
{
    std::vector<std::vector<size_t>> pages;
    std::map<int, size_t> index;
    for (size_t r = 0; r < m_rows.size(); ++r) {
        // The size of pages is the index a new group will get. For a page already known, emplace
        // changes nothing and returns the entry with its old index.
        const auto found = index.emplace(m_rows[r].page, pages.size());
        if (found.second)
            pages.emplace_back();
        pages[found.first->second].push_back(r);
    }
    return pages;
}
