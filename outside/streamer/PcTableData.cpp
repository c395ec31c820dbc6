/*
 * Turns the text of a PLC table file into model, symbol and in/out tables and answers lookups on
 * them. LoadFolder reads the bytes and hands them to Parse, which walks the lines under a current
 * section and checks the references between sections only once the last line is read. Any failure
 * leaves the object empty with an error text, so callers never see half a table. Lookups rest on
 * positions in m_models: m_byCode and m_create hold such positions rather than copies, so the
 * three must change together.
 */
#include "outside/streamer/PcTableData.h"

#include "outside/streamer/PcTablePath.h"
#include "platform/core/AsciiCase.h"
#include "platform/core/CodePage.h"
#include "platform/core/files/File.h"

#include <algorithm>
#include <cwctype>
#include <set>

namespace {

// A table file is a few kilobytes; anything this large is not one.
constexpr ULONGLONG kMaxFileSize = 1 << 20;
// Symbol numbers run 1..9999 in every library.
constexpr unsigned kMaxSymbolNb = 9999;
// Bounds one table so a slip such as "1-99999" cannot blow up the lists.
constexpr size_t kMaxTableEntries = 10000;
// Bounds the whole file as well: many tables of large ranges in one
// megabyte must not take gigabytes, nor many models a quadratic search.
constexpr size_t kMaxFileEntries = 100000;
// Also caps the codes collected for the create list, which can hold no more distinct codes than
// there are models.
constexpr size_t kMaxModels = 2000;
// Symbol tables and in/out tables count together against this limit.
constexpr size_t kMaxTables = 1000;

// Views into the file's text: a line, a field and an item are looked at
// where they lie, and only names that are kept become strings.
std::wstring_view Trim(std::wstring_view s)
{
    size_t b = 0;
    size_t e = s.size();
    while (b < e && (s[b] == L' ' || s[b] == L'\t'))
        ++b;
    while (e > b && (s[e - 1] == L' ' || s[e - 1] == L'\t'))
        --e;
    // The result still points into the caller's text, so it is valid only as long as that text is.
    return s.substr(b, e - b);
}

// Table names, section words and keys all pass through here before they are stored or compared,
// which makes them case-insensitive for ASCII letters.
std::wstring Upper(std::wstring_view s)
{
    return KvAsciiUpper(std::wstring(s));
}

// Calls item(view) for each trimmed item between separators, in order;
// false as soon as one answers false.
template <class Item>
bool EachItem(std::wstring_view s, wchar_t sep, Item&& item)
{
    // An empty text still yields one empty item, and "1,2," yields a third empty one. The number
    // parsers refuse an empty item, so a stray or trailing separator is an error rather than being
    // skipped.
    size_t start = 0;
    for (;;) {
        const size_t p = s.find(sep, start);
        if (!item(Trim(s.substr(start, p == std::wstring_view::npos ? std::wstring_view::npos : p - start))))
            return false;
        if (p == std::wstring_view::npos)
            return true;
        start = p + 1;
    }
}

// Plain decimal digits only: no sign, no blanks inside, no trailing text.
bool ParseNumber(std::wstring_view s, unsigned maxValue, unsigned& value)
{
    // Six digits keep v at 999999 or less, so the sum below cannot overflow before it is compared
    // with maxValue. Leading zeros count too: "000010" is 10, while "0000010" is refused.
    if (s.empty() || s.size() > 6)
        return false;
    unsigned v = 0;
    for (wchar_t c : s) {
        if (c < L'0' || c > L'9')
            return false;
        v = v * 10 + static_cast<unsigned>(c - L'0');
    }
    if (v > maxValue)
        return false;
    // Written only on success; a refused text leaves the caller's value as it was.
    value = v;
    return true;
}

// ASCII only, matching the ASCII upper-casing of names. The empty name is refused, which leaves it
// free to mean "no table" in a model's variant list.
bool IsTableName(std::wstring_view s)
{
    if (s.empty() || s.size() > 64)
        return false;
    return std::all_of(s.begin(), s.end(), [](wchar_t c) {
        return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9') || c == L'_';
    });
}

// A class is a number, or one punctuation character that stands for itself
// (the function-block classes '#' and '$').
bool ParseClass(std::wstring_view s, int& type)
{
    // The number is tried first, so "5" is class 5 and not the character code of '5'. '#' fails as
    // a number and becomes its code, 35.
    unsigned v = 0;
    if (ParseNumber(s, 0xFFFF, v)) {
        type = static_cast<int>(v);
        return true;
    }
    // Letters are kept out so that a mistyped word or letter is not taken for a class, and ';'
    // because it starts a comment line.
    if (s.size() == 1 && s[0] > L' ' && s[0] < 0x7F && !std::iswalnum(s[0]) && s[0] != L',' && s[0] != L';') {
        type = static_cast<int>(s[0]);
        return true;
    }
    return false;
}

// "a/b/c": one table name per mode; "-" for none.
bool ParseVariants(std::wstring_view s, std::vector<std::wstring>& out)
{
    // "-" alone gives an empty list, while "A/-/B" gives three entries with an empty one in the
    // middle. The empty entry keeps B at index 2, since the position is the mode or flag a query
    // asks for.
    out.clear();
    if (s == L"-")
        return true;
    return EachItem(s, L'/', [&](std::wstring_view part) {
        if (part == L"-")
            out.emplace_back();
        else if (IsTableName(part))
            out.push_back(Upper(part));
        else
            return false;
        return true;
    });
}

// "1, 5, 10-20": symbol numbers and ranges, in order.
bool ParseSymbolList(std::wstring_view s, std::vector<WORD>& out, std::wstring& why)
{
    return EachItem(s, L',', [&](std::wstring_view item) {
        // "10-20" splits at index 2 into first 10 and last 20 and adds 11 numbers. "5-" and "-5"
        // leave one side empty, which ParseNumber refuses.
        const size_t dash = item.find(L'-');
        unsigned first = 0;
        unsigned last = 0;
        if (dash == std::wstring_view::npos) {
            // Zero is refused because the arrays handed to callers end at the first 0; a 0 inside
            // the list would cut it short.
            if (!ParseNumber(item, kMaxSymbolNb, first) || first == 0) {
                why = L"\"" + std::wstring(item) + L"\" is not a symbol number 1-9999";
                return false;
            }
            last = first;
        } else if (!ParseNumber(Trim(item.substr(0, dash)), kMaxSymbolNb, first) ||
                   !ParseNumber(Trim(item.substr(dash + 1)), kMaxSymbolNb, last) || first == 0 || last < first) {
            why = L"\"" + std::wstring(item) + L"\" is not a range of symbol numbers 1-9999";
            return false;
        }
        // The count is checked before the list grows, so an oversized range costs no memory. Items
        // added before a refused one stay in the list; Parse clears everything when it fails.
        const size_t count = last - first + 1;
        if (out.size() + count > kMaxTableEntries) {
            why = L"too many symbol numbers";
            return false;
        }
        // A range grows the list once, not number by number.
        const size_t at = out.size();
        out.resize(at + count);
        for (size_t i = 0; i < count; ++i)
            out[at + i] = static_cast<WORD>(first + i);
        return true;
    });
}

CString LineError(int line, const std::wstring& why)
{
    return CString(std::wstring(CPcTableData::FileName()) + L" line " + std::to_wstring(line) + L": " + why);
}

} // namespace

const wchar_t* CPcTableData::FileName()
{
    return L"PcTable.txt";
}

// All five containers go together, because positions left in m_byCode or m_create would point past
// an emptied m_models.
void CPcTableData::Clear()
{
    m_models.clear();
    m_create.clear();
    m_byCode.clear();
    m_symbols.clear();
    m_inOut.clear();
}

// Replaces whatever the object held, even when the new text is refused. The first error found ends
// the parse and is the one reported.
bool CPcTableData::Parse(std::string_view bytes, CString& error)
{
    Clear();
    error.Empty();
    // A UTF-8 byte order mark is dropped, as it would otherwise stand before the first '[' and
    // make the first line look like text outside a section.
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    if (bytes.find('\0') != std::string_view::npos) {
        error = CString(std::wstring(FileName()) + L" is not a text file");
        return false;
    }
    const std::wstring text = Utf8ToWide(bytes);
    // The replacement character is taken as the sign of bytes that did not decode, so a file that
    // contains that character itself is refused too.
    if (text.find(L'\xFFFD') != std::wstring::npos) {
        error = CString(std::wstring(FileName()) + L" is not UTF-8 text");
        return false;
    }

    enum class Section { None, Models, Create, Symbols, InOut } section = Section::None;
    // These two point at the table the current section fills. Tables are added only at a section
    // header, which resets both pointers, so no insertion happens while one is in use.
    SymbolTable* symbols = nullptr;
    InOutTable* inOut = nullptr;
    std::set<std::wstring> sectionNames;
    std::vector<std::pair<WORD, int>> createCodes; // code and its line
    size_t entries = 0;                              // numbers of every table and list
    bool ok = true;
    auto fail = [&](int line, const std::wstring& why) {
        error = LineError(line, why);
        ok = false;
    };

    int lineNb = 0;
    size_t pos = 0;
    // After a last line without a newline pos becomes size + 1 and the loop ends. A text that ends
    // in a newline gives one more, empty line, which is skipped.
    while (ok && pos <= text.size()) {
        const size_t nl = text.find(L'\n', pos);
        std::wstring_view raw(text.data() + pos, (nl == std::wstring::npos ? text.size() : nl) - pos);
        pos = nl == std::wstring::npos ? text.size() + 1 : nl + 1;
        ++lineNb;
        if (!raw.empty() && raw.back() == L'\r')
            raw.remove_suffix(1);
        const std::wstring_view line = Trim(raw);
        // ';' starts a comment only at the start of a line; further on it is part of the data.
        if (line.empty() || line[0] == L';')
            continue;

        if (line[0] == L'[') {
            // A lone "[" fails here as well, so the line has at least two characters when size() -
            // 2 is computed below.
            if (line.back() != L']') {
                fail(lineNb, L"a section name must end with ']'");
                break;
            }
            const std::wstring inner(Trim(line.substr(1, line.size() - 2)));
            // "[Symbols abc]" gives the word "SYMBOLS" and the name "ABC". Without a blank, substr
            // takes the whole text as the word and the name stays empty.
            const size_t blank = inner.find(L' ');
            const std::wstring word = Upper(std::wstring_view(inner).substr(0, blank));
            const std::wstring name =
                blank == std::wstring::npos ? std::wstring() : Upper(Trim(std::wstring_view(inner).substr(blank)));
            // Both parts are upper-cased by now, so "[Symbols abc]" and "[SYMBOLS ABC]" count as
            // the same section.
            if (!sectionNames.insert(word + L' ' + name).second) {
                fail(lineNb, L"section [" + inner + L"] appears twice");
                break;
            }
            symbols = nullptr;
            inOut = nullptr;
            // Checked before operator[] below adds a table.
            if (m_symbols.size() + m_inOut.size() >= kMaxTables) {
                fail(lineNb, L"too many tables");
                break;
            }
            if (word == L"MODELS" && name.empty())
                section = Section::Models;
            else if (word == L"CREATE" && name.empty())
                section = Section::Create;
            else if (word == L"SYMBOLS" && IsTableName(name)) {
                section = Section::Symbols;
                symbols = &m_symbols[name];
            } else if (word == L"INOUT" && IsTableName(name)) {
                section = Section::InOut;
                inOut = &m_inOut[name];
            } else
                fail(lineNb, L"unknown section [" + inner + L"]");
            // A failed header needs no break: fail cleared ok, and the loop condition stops there.
            continue;
        }

        if (section == Section::Models) {
            // code, class, symbol tables by mode, in/out tables by flag, name
            std::wstring_view fields[4];
            // Only the first four commas separate fields and the rest of the line is the name, so
            // a name may contain commas: "520, 3, A/B, -, Unit X, v2" is named "Unit X, v2".
            size_t found = 0;
            size_t start = 0;
            for (; found < 4; ++found) {
                const size_t comma = line.find(L',', start);
                if (comma == std::wstring_view::npos)
                    break;
                fields[found] = Trim(line.substr(start, comma - start));
                start = comma + 1;
            }
            if (found != 4) {
                fail(lineNb, L"a model needs code, class, symbol tables, in/out tables and name");
                break;
            }
            if (m_models.size() >= kMaxModels) {
                fail(lineNb, L"too many PLC models");
                break;
            }
            Model m;
            unsigned code = 0;
            if (!ParseNumber(fields[0], 0xFFFF, code)) {
                fail(lineNb, L"\"" + std::wstring(fields[0]) + L"\" is not a PLC code 0-65535");
                break;
            }
            m.code = static_cast<WORD>(code);
            // The search works in mid-parse because each accepted model is entered in m_byCode
            // along with m_models.
            if (FindModel(m.code) != nullptr) {
                fail(lineNb, L"PLC code " + std::wstring(fields[0]) + L" appears twice");
                break;
            }
            if (!ParseClass(fields[1], m.type)) {
                fail(lineNb, L"\"" + std::wstring(fields[1]) + L"\" is not a PLC class");
                break;
            }
            if (!ParseVariants(fields[2], m.symbolTables) || !ParseVariants(fields[3], m.inOutTables)) {
                fail(lineNb, L"table names are letters, digits and '_', one per mode separated by '/', or '-'");
                break;
            }
            const std::wstring_view name = Trim(line.substr(start));
            if (name.empty()) {
                fail(lineNb, L"a model needs a name");
                break;
            }
            m.name = CString(std::wstring(name));
            // The size before push_back is the position the model is about to get. This must also
            // come before the move, while m is still intact.
            m_byCode.emplace(m.code, static_cast<int>(m_models.size()));
            m_models.push_back(std::move(m));
            continue;
        }

        const size_t eq = line.find(L'=');
        if (section == Section::None || eq == std::wstring::npos) {
            fail(lineNb, section == Section::None ? L"text before the first section" : L"expected key = value");
            break;
        }
        const std::wstring key = Upper(Trim(line.substr(0, eq)));
        const std::wstring_view value = Trim(line.substr(eq + 1));
        std::wstring why;
        if (section == Section::Create && key == L"CODES") {
            // The result of EachItem can be ignored, since the lambda reports through fail. Codes
            // are only collected here and looked up after the last line, so [Create] may stand
            // before [Models].
            EachItem(value, L',', [&](std::wstring_view item) {
                unsigned code = 0;
                if (!ParseNumber(item, 0xFFFF, code)) {
                    fail(lineNb, L"\"" + std::wstring(item) + L"\" is not a PLC code 0-65535");
                    return false;
                }
                if (++entries > kMaxFileEntries || createCodes.size() >= kMaxModels) {
                    fail(lineNb, L"too many numbers in the file");
                    return false;
                }
                createCodes.emplace_back(static_cast<WORD>(code), lineNb);
                return true;
            });
        } else if (section == Section::Symbols && (key == L"ROLES" || key == L"MORE")) {
            std::vector<WORD>& list = key == L"ROLES" ? symbols->roles : symbols->more;
            // A repeated key appends to its list: "roles = 1, 2" and then "roles = 3" give 1, 2,
            // 3. Only the growth since this point is added to entries, so earlier numbers are not
            // counted twice.
            const size_t before = list.size();
            if (!ParseSymbolList(value, list, why))
                fail(lineNb, why);
            else if (symbols->roles.size() + symbols->more.size() > kMaxTableEntries)
                fail(lineNb, L"too many symbol numbers");
            else if ((entries += list.size() - before) > kMaxFileEntries)
                fail(lineNb, L"too many numbers in the file");
        } else if (section == Section::InOut && key == L"PAIRS") {
            EachItem(value, L',', [&](std::wstring_view item) {
                const size_t colon = item.find(L':');
                unsigned from = 0;
                unsigned to = 0;
                // The missing colon is tested first, so the substr calls run only with a real
                // position. A 0 on either side is refused because a 0, 0 pair ends the array
                // callers receive, and 0 is also the answer for "no partner".
                if (colon == std::wstring_view::npos || !ParseNumber(Trim(item.substr(0, colon)), kMaxSymbolNb, from) ||
                    !ParseNumber(Trim(item.substr(colon + 1)), kMaxSymbolNb, to) || from == 0 || to == 0) {
                    fail(lineNb, L"\"" + std::wstring(item) + L"\" is not a pair of symbol numbers from:to");
                    return false;
                }
                if (inOut->size() >= kMaxTableEntries) {
                    fail(lineNb, L"too many pairs");
                    return false;
                }
                // A pair counts as one entry, though it holds two numbers.
                if (++entries > kMaxFileEntries) {
                    fail(lineNb, L"too many numbers in the file");
                    return false;
                }
                inOut->emplace_back(static_cast<WORD>(from), static_cast<WORD>(to));
                return true;
            });
        } else
            fail(lineNb, L"unknown key \"" + std::wstring(Trim(line.substr(0, eq))) + L"\"");
    }

    if (ok && m_models.empty()) {
        error = CString(std::wstring(FileName()) + L" lists no PLC model");
        ok = false;
    }
    // One flag per model position, so a code offered twice is found without searching m_create.
    std::vector<bool> offered(m_models.size());
    m_create.reserve(createCodes.size());
    for (size_t i = 0; ok && i < createCodes.size(); ++i) {
        // With models 10, 20, 30 and the codes "30, 10", m_create becomes 2, 0: the order is that
        // of the create list, the values are positions in m_models.
        const int seq = FindSequentialNb(createCodes[i].first);
        if (seq < 0)
            fail(createCodes[i].second, L"code " + std::to_wstring(createCodes[i].first) + L" is not a model");
        else if (offered[static_cast<size_t>(seq)])
            fail(createCodes[i].second, L"code " + std::to_wstring(createCodes[i].first) + L" appears twice");
        else {
            offered[static_cast<size_t>(seq)] = true;
            m_create.push_back(seq);
        }
    }
    // A section with only further symbols, or none at all, is refused. An in/out table may be
    // empty; its query then returns just the closing pair.
    for (auto it = m_symbols.begin(); ok && it != m_symbols.end(); ++it)
        if (it->second.roles.empty()) {
            error = CString(std::wstring(FileName()) + L": [Symbols " + it->first + L"] lists no roles");
            ok = false;
        }
    // Checked last so that a model may name a table that stands further down the file. Empty names
    // mean "no table" and are passed over.
    for (const Model& m : m_models) {
        if (!ok)
            break;
        for (const std::wstring& t : m.symbolTables)
            if (ok && !t.empty() && m_symbols.count(t) == 0) {
                error = CString(std::wstring(FileName()) + L": PLC code " + std::to_wstring(m.code) +
                                L" names the missing table [Symbols " + t + L"]");
                ok = false;
            }
        for (const std::wstring& t : m.inOutTables)
            if (ok && !t.empty() && m_inOut.count(t) == 0) {
                error = CString(std::wstring(FileName()) + L": PLC code " + std::to_wstring(m.code) +
                                L" names the missing table [InOut " + t + L"]");
                ok = false;
            }
    }
    // Lines accepted before the error are dropped here, so each lookup on a refused table finds
    // nothing.
    if (!ok)
        Clear();
    return ok;
}

bool CPcTableData::LoadFolder(const CString& plcFolder, CString& error)
{
    // Parse clears too, but the returns before it must also leave the object empty.
    Clear();
    const CString path = PcTableFilePath(plcFolder, FileName());
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) {
        error = CString(L"The PLC table \"" + path.str() + L"\" cannot be opened");
        return false;
    }
    const ULONGLONG size = file.GetLength();
    // Refused before the buffer is allocated. The limit also keeps the size within UINT for the
    // Read call below.
    if (size > static_cast<ULONGLONG>(kMaxFileSize)) {
        error = CString(L"The PLC table \"" + path.str() + L"\" is not a table file");
        return false;
    }
    std::string bytes(static_cast<size_t>(size), '\0');
    // A short read is a failure, so a truncated text is not parsed. An empty file skips the read
    // and is refused by Parse for listing no model.
    if (size > 0 && file.Read(bytes.data(), static_cast<UINT>(size)) != static_cast<UINT>(size)) {
        error = CString(L"The PLC table \"" + path.str() + L"\" cannot be read");
        return false;
    }
    return Parse(bytes, error);
}

// The pointer leads into m_models and is good only until the next Parse, LoadFolder or Clear;
// callers must keep the table alive while they use it.
const CPcTableData::Model* CPcTableData::GetModel(int sequentialNb) const
{
    if (sequentialNb < 0 || sequentialNb >= GetModelCount())
        return nullptr;
    return &m_models[static_cast<size_t>(sequentialNb)];
}

const CPcTableData::Model* CPcTableData::GetCreateModel(int sequentialNb) const
{
    if (sequentialNb < 0 || sequentialNb >= GetCreateCount())
        return nullptr;
    // Two steps: the create list gives a position in m_models, and that gives the model. Parse
    // stored only positions it had found, so the second index needs no check.
    return &m_models[static_cast<size_t>(m_create[static_cast<size_t>(sequentialNb)])];
}

const CPcTableData::Model* CPcTableData::FindModel(WORD code) const
{
    // An unknown code gives -1, which GetModel answers with null.
    return GetModel(FindSequentialNb(code));
}

int CPcTableData::FindSequentialNb(WORD code) const
{
    const auto it = m_byCode.find(code);
    return it == m_byCode.end() ? -1 : it->second;
}

int CPcTableData::FindCreateSequentialNb(WORD code) const
{
    // Turns the code into its model position first, then searches m_create for that position. With
    // m_create 2, 0 the code of model 2 gives 0, while a model not offered gives -1.
    const int seq = FindSequentialNb(code);
    for (size_t i = 0; seq >= 0 && i < m_create.size(); ++i)
        if (m_create[i] == seq)
            return static_cast<int>(i);
    return -1;
}

const CPcTableData::SymbolTable* CPcTableData::FindSymbolTable(const std::wstring& name) const
{
    // The match is exact, so the name must be in upper case, as ParseVariants stores it in the
    // models.
    const auto it = m_symbols.find(name);
    return it == m_symbols.end() ? nullptr : &it->second;
}

const CPcTableData::InOutTable* CPcTableData::FindInOutTable(const std::wstring& name) const
{
    const auto it = m_inOut.find(name);
    return it == m_inOut.end() ? nullptr : &it->second;
}
