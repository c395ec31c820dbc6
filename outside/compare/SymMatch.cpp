/*
 * Keeps, for each symbol number, the number it compares as, and fills that table from a text file.
 * Read puts the table back to its start state, loads the bytes, widens them to UTF-32 according to
 * the byte-order mark and hands the text to Parse. Parse joins the numbers of a line in a
 * union-find array of its own and swaps it in once the whole text has passed, so a damaged line
 * leaves no half-read groups. MatchOf is then a plain lookup.
 */
#include "outside/compare/SymMatch.h"

#include "platform/core/Exceptions.h"
#include "platform/core/files/File.h"
#include "platform/core/files/Path.h"

#include <numeric>

CSymMatch::CSymMatch()
{
    Reset();
}

void CSymMatch::Reset()
{
    // One slot more than kMaxSymbol, so that 9999 is a valid index; slot 0 maps to itself and no
    // table line can reach it.
    m_Match.resize(kMaxSymbol + 1);
    std::iota(m_Match.begin(), m_Match.end(), WORD{0});
}

WORD CSymMatch::MatchOf(WORD symbolNo) const
{
    return symbolNo <= kMaxSymbol ? m_Match[symbolNo] : symbolNo;
}

namespace {

// The group's representative, with the path halved on the way.
WORD SymMatchRoot(std::vector<WORD>& parent, WORD n)
{
    while (parent[n] != n) {
        parent[n] = parent[parent[n]];
        n = parent[n];
    }
    return n;
}

// 0x3000 is the ideographic space, which only UTF-16 text can bring in; the carriage return counts
// as blank so that CRLF lines need no handling of their own.
bool SymMatchBlank(char32_t c)
{
    return c == U' ' || c == U'\t' || c == U'\r' || c == 0x3000;
}

// The symbol number of one comma-separated field; 0 when it is none.
int SymMatchNumber(const std::u32string& field)
{
    size_t a = 0, b = field.size();
    while (a < b && SymMatchBlank(field[a]))
        ++a;
    while (b > a && SymMatchBlank(field[b - 1]))
        --b;
    // Four characters hold 9999, so the limit also keeps n far from overflow; "0101" gives 101,
    // while "00101" is refused.
    if (a == b || b - a > 4)
        return 0;
    int n = 0;
    for (size_t i = a; i < b; ++i) {
        if (field[i] < U'0' || field[i] > U'9')
            return 0;
        n = n * 10 + static_cast<int>(field[i] - U'0');
    }
    return n >= 1 && n <= CSymMatch::kMaxSymbol ? n : 0;
}

}  // namespace

BOOL CSymMatch::Parse(const std::u32string& text, int& badLine)
{
    std::vector<WORD> parent(kMaxSymbol + 1);
    std::iota(parent.begin(), parent.end(), WORD{0});
    badLine = 0;
    int lineNo = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(U'\n', start);
        if (end == std::u32string::npos)
            end = text.size();
        ++lineNo;
        std::u32string line = text.substr(start, end - start);
        start = end + 1;
        const size_t comment = line.find_first_of(U";#");
        if (comment != std::u32string::npos)
            line.erase(comment);
        bool blank = true;
        for (char32_t c : line)
            blank = blank && SymMatchBlank(c);
        if (blank)
            continue;
        int first = 0;
        size_t f = 0;
        while (true) {
            size_t comma = line.find(U',', f);
            const size_t to = comma == std::u32string::npos ? line.size() : comma;
            const int n = SymMatchNumber(line.substr(f, to - f));
            if (n == 0) {
                badLine = lineNo;
                return FALSE;
            }
            if (first == 0) {
                first = n;
            } else {
                // Joins the roots, not the numbers: after "101,150" the line "150,201" finds root
                // 101 for 150 and hangs 201 there, which makes all three one group.
                const WORD a = SymMatchRoot(parent, static_cast<WORD>(first));
                const WORD b = SymMatchRoot(parent, static_cast<WORD>(n));
                // The smaller number stays the representative.
                if (a < b)
                    parent[b] = a;
                else
                    parent[a] = b;
            }
            if (comma == std::u32string::npos)
                break;
            f = comma + 1;
        }
    }
    // Flattens the chains so that each slot holds its root and MatchOf needs a single lookup.
    for (int n = 0; n <= kMaxSymbol; ++n)
        parent[n] = SymMatchRoot(parent, static_cast<WORD>(n));
    m_Match.swap(parent);
    return TRUE;
}

CSymMatch::ReadResult CSymMatch::Read(const wchar_t* path)
{
    Reset();
    m_nBadLine = 0;
    if (!path || !*path || !PathFileExists(path))
        return READ_ABSENT;
    std::string bytes;
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary))
        return READ_FAILED;
    try {
        const ULONGLONG length = file.GetLength();
        // Checked before the resize and the cast, so the memory stays bounded and the length fits
        // a UINT.
        if (length > kMaxFileSize)
            return READ_FAILED;
        bytes.resize(static_cast<size_t>(length));
        if (length != 0 && file.Read(bytes.data(), static_cast<UINT>(length)) != length)
            return READ_FAILED;
    } catch (CException* e) {
        e->Delete();
        return READ_FAILED;
    }
    // Only digits, commas and blanks count, so any byte above 127 (in a
    // comment, or a damaged field) can stand for itself.
    std::u32string text;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    if (size >= 2 && b[0] == 0xFF && b[1] == 0xFE) {
        // An odd size means half a UTF-16 unit; m_nBadLine stays 0, since no line has been parsed
        // yet.
        if (size % 2 != 0)
            return READ_FAILED;
        for (size_t i = 2; i + 1 < size; i += 2)
            text.push_back(static_cast<char32_t>(b[i] | (b[i + 1] << 8)));
    } else {
        size_t i = size >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF ? 3 : 0;
        for (; i < size; ++i)
            text.push_back(static_cast<char32_t>(b[i]));
    }
    int bad = 0;
    if (!Parse(text, bad)) {
        m_nBadLine = bad;
        return READ_FAILED;
    }
    return READ_OK;
}
