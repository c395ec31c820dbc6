/*
 * Keeps a table of device classes and capacity limits in memory, turns it into CSV text and back,
 * and picks the entry for a reference value. Load reads the bytes and hands them to Decode, which
 * cuts lines, splits fields, checks each entry and sorts the result; Save writes what Encode
 * makes. FormatNumber and ParseNumber bring a limit through a round trip unchanged, which Find
 * relies on because it compares limits with ==. Classes match without regard to ASCII case. A load
 * that fails leaves an empty table with the wire setting on.
 */
#include "outside/capacity/CapacityData.h"

#include "platform/core/AsciiCase.h"
#include "platform/core/CodePage.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cwchar>

namespace {

constexpr const wchar_t* kFileName = L"RatedCapacity.csv";
constexpr const wchar_t* kMarker = L"RATEDCAPACITY";

bool SameClass(const CString& a, const CString& b)
{
    return KvEqualAsciiNoCase(a.str(), b.str());
}

// A field quoted when it holds a comma, a quote, a line break or blanks at
// its ends, inner quotes doubled.
std::wstring Field(const CString& text)
{
    const std::wstring& s = text.str();
    // The text "20" A is written as """20"" A", which SplitFields undoes. An empty text stays
    // empty between its commas and reads back as an empty field.
    const bool quote = s.find_first_of(L",\"\r\n") != std::wstring::npos ||
                       (!s.empty() && (s.front() == L' ' || s.back() == L' '));
    if (!quote)
        return s;
    std::wstring out = L"\"";
    for (wchar_t c : s) {
        if (c == L'"')
            out += L'"';
        out += c;
    }
    out += L'"';
    return out;
}

// Splits one line into fields; false on an unclosed quote or text after a
// closing quote.
bool SplitFields(const std::wstring& line, std::vector<CString>& fields)
{
    fields.clear();
    size_t i = 0;
    // Each pass reads one field and then its comma, so a comma at the end of the line starts one
    // more, empty field: ENTRY,MCCB,3.7,20A, gives five. A quote has meaning only as the first
    // character of a field; later in an unquoted field it is ordinary text.
    for (;;) {
        std::wstring field;
        if (i < line.size() && line[i] == L'"') {
            ++i;
            for (;;) {
                if (i >= line.size())
                    return false;
                if (line[i] == L'"') {
                    if (i + 1 < line.size() && line[i + 1] == L'"') {
                        field += L'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += line[i++];
            }
            if (i < line.size() && line[i] != L',')
                return false;
        } else {
            while (i < line.size() && line[i] != L',')
                field += line[i++];
        }
        fields.emplace_back(field);
        if (i >= line.size())
            return true;
        ++i;  // the comma
    }
}

// Full-width digits, point and minus as their ASCII forms.
std::wstring NarrowDigits(const std::wstring& s)
{
    std::wstring out = s;
    for (wchar_t& c : out) {
        if (c >= L'\xFF10' && c <= L'\xFF19')
            c = static_cast<wchar_t>(L'0' + (c - L'\xFF10'));
        else if (c == L'\xFF0E')
            c = L'.';
        else if (c == L'\xFF0D')
            c = L'-';
    }
    return out;
}

bool TextFits(const CString& s)
{
    // Decode calls this on fields already split, so enclosing quotes and doubled ones do not count
    // towards the 30.
    return s.GetLength() <= CCapacityData::kMaxText && s.str().find_first_of(L"\r\n") == std::wstring::npos;
}

}  // namespace

CString CCapacityData::FilePath(const CString& folder)
{
    return KvPathCombine(folder, kFileName);
}

CString CCapacityData::FormatNumber(double value)
{
    // Plain digits and a point, as the reader takes them, and the shortest
    // such text that reads back as the same number: no exponent for limits
    // under 1e-4 or from 1e10 on, no two limits made equal by rounding.
    char text[400];
    // The largest finite double takes 309 digits here and the tiniest ones about 325 decimals, so
    // 400 characters hold any positive limit.
    const auto made = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    if (made.ec != std::errc())
        return CString();
    return CString(std::wstring(text, made.ptr).c_str());
}

bool CCapacityData::ParseNumber(const CString& text, double& value)
{
    CString t = text;
    t.Trim();
    const std::wstring s = NarrowDigits(t.str());
    // The character test comes before wcstod, which by itself would also take signs, exponents,
    // hex forms and "inf". A text such as 1.2.3 passes it but stops wcstod early, hence the check
    // of the end pointer. value is written only on success.
    if (s.empty() || s.find_first_not_of(L"0123456789.") != std::wstring::npos)
        return false;
    wchar_t* end = nullptr;
    const double v = std::wcstod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || !std::isfinite(v) || v <= 0)
        return false;
    value = v;
    return true;
}

bool CCapacityData::LeadingNumber(const CString& text, double& value)
{
    CString t = text;
    t.TrimLeft();
    const std::wstring s = NarrowDigits(t.str());
    size_t n = 0;
    bool digits = false, point = false;
    // Takes digits and at most one point. "3.7kW" stops at the k with n = 3; "-5" and "kW" stop at
    // once and fail for want of a digit. Unlike ParseNumber, this accepts zero.
    while (n < s.size()) {
        if (s[n] >= L'0' && s[n] <= L'9')
            digits = true;
        else if (s[n] == L'.' && !point)
            point = true;
        else
            break;
        ++n;
    }
    if (!digits)
        return false;
    const double v = std::wcstod(s.substr(0, n).c_str(), nullptr);
    if (!std::isfinite(v))
        return false;
    value = v;
    return true;
}

void CCapacityData::Sort()
{
    // Upper-casing makes the order agree with the case-blind match, so MCCB and mccb stand in one
    // run ordered by limit.
    std::stable_sort(m_entries.begin(), m_entries.end(), [](const CCapacityEntry& a, const CCapacityEntry& b) {
        const std::wstring ca = KvAsciiUpper(a.m_strClass.str()), cb = KvAsciiUpper(b.m_strClass.str());
        if (ca != cb)
            return ca < cb;
        return a.m_dLimit < b.m_dLimit;
    });
}

int CCapacityData::Find(const CString& deviceClass, double limit) const
{
    // Class and limit together are the key of an entry; Decode and the dialog call this to keep
    // duplicates out. The index holds only until the entries are sorted or erased.
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (SameClass(m_entries[i].m_strClass, deviceClass) && m_entries[i].m_dLimit == limit)
            return static_cast<int>(i);
    return -1;
}

bool CCapacityData::HasClass(const CString& deviceClass) const
{
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const CCapacityEntry& e) { return SameClass(e.m_strClass, deviceClass); });
}

const CCapacityEntry* CCapacityData::Choose(const CString& deviceClass, double reference) const
{
    const CCapacityEntry* best = nullptr;
    // Goes through the whole table, so the result does not depend on its order. With limits 2.2,
    // 3.7 and 7.5, a reference of 3 skips 2.2 and takes 3.7, while 8 finds nothing. The pointer
    // leads into m_entries and is dead once that vector changes.
    for (const CCapacityEntry& e : m_entries) {
        if (!SameClass(e.m_strClass, deviceClass))
            continue;
        // A limit written as 3.7 covers a sum that came out as 3.7000000001.
        if (e.m_dLimit + 1e-9 * std::max(1.0, e.m_dLimit) < reference)
            continue;
        if (best == nullptr || e.m_dLimit < best->m_dLimit)
            best = &e;
    }
    return best;
}

std::string CCapacityData::Encode() const
{
    std::wstring text;
    text += kMarker;
    text += L",1\r\n";
    text += L"SETWIRE,";
    text += m_bSetWire ? L"1" : L"0";
    text += L"\r\n";
    for (const CCapacityEntry& e : m_entries) {
        text += L"ENTRY," + Field(e.m_strClass) + L"," + FormatNumber(e.m_dLimit).str() + L"," +
                Field(e.m_strRated) + L"," + Field(e.m_strWire) + L"\r\n";
    }
    if (Cp932CanEncode(text))
        return WideToCp932(text);
    // A text the 8-bit code page cannot hold goes as UTF-16 with its mark.
    const std::u16string units = WideToUtf16(text);
    // One such character switches the whole file. Decode tells the two forms apart by this mark;
    // each unit follows low byte first.
    std::string bytes = "\xFF\xFE";
    for (char16_t u : units) {
        bytes += static_cast<char>(u & 0xFF);
        bytes += static_cast<char>(u >> 8);
    }
    return bytes;
}

int CCapacityData::Decode(const std::string& bytes, int* badLine)
{
    m_entries.clear();
    m_bSetWire = TRUE;
    std::wstring text;
    if (HasUtf16LeMark(bytes)) {
        if (bytes.size() % 2 != 0) {
            if (badLine)
                *badLine = 1;
            return kDamaged;
        }
        text = Utf16LeToWide(std::string_view(bytes).substr(2));
    } else {
        text = Cp932ToWide(bytes);
    }

    int lineNo = 0;
    bool marked = false;
    size_t start = 0;
    std::vector<CString> fields;
    // Empties the table, so that entries read before the bad line do not reach the caller.
    auto fail = [&]() {
        m_entries.clear();
        m_bSetWire = TRUE;
        if (badLine)
            *badLine = lineNo;
        return kDamaged;
    };
    while (start <= text.size()) {
        size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos)
            end = text.size();
        std::wstring line = text.substr(start, end - start);
        start = end + 1;
        // Blank lines are counted before they are passed over, so badLine agrees with the line
        // number in a text editor.
        ++lineNo;
        if (!line.empty() && line.back() == L'\r')
            line.pop_back();
        if (line.empty())
            continue;
        if (!SplitFields(line, fields))
            return fail();
        if (!marked) {
            // The first line that is not blank must be exactly RATEDCAPACITY,1. A file without
            // such a line is caught after the loop.
            if (fields.size() != 2 || fields[0] != kMarker || fields[1] != L"1")
                return fail();
            marked = true;
        } else if (fields[0] == L"SETWIRE") {
            if (fields.size() != 2 || (fields[1] != L"0" && fields[1] != L"1"))
                return fail();
            // The line may be absent, which leaves the setting on; of several, the last one
            // counts.
            m_bSetWire = fields[1] == L"1" ? TRUE : FALSE;
        } else if (fields[0] == L"ENTRY") {
            CCapacityEntry e;
            // The wire size is the one field of an entry that may be empty, but its comma must be
            // there to make up the five.
            if (fields.size() != 5 || fields[1].IsEmpty() || fields[3].IsEmpty() ||
                !ParseNumber(fields[2], e.m_dLimit) || !TextFits(fields[1]) || !TextFits(fields[3]) ||
                !TextFits(fields[4]))
                return fail();
            e.m_strClass = fields[1];
            e.m_strRated = fields[3];
            e.m_strWire = fields[4];
            if (Find(e.m_strClass, e.m_dLimit) >= 0)
                return fail();
            m_entries.push_back(e);
        } else {
            return fail();
        }
        if (end == text.size())
            break;
    }
    if (!marked)
        return fail();
    Sort();
    return kLoaded;
}

int CCapacityData::Load(const CString& folder, int* badLine)
{
    m_entries.clear();
    m_bSetWire = TRUE;
    const CString path = FilePath(folder);
    // A missing file is no failure: the caller goes on with an empty table, and badLine keeps its
    // value.
    if (GetFileAttributes(path) == INVALID_FILE_ATTRIBUTES)
        return kMissing;
    std::string bytes;
    if (!KvReadWholeFile(KvNativePath(path), bytes)) {
        // 0 stands for no line at all: the file is there but its bytes could not be read.
        if (badLine)
            *badLine = 0;
        return kDamaged;
    }
    return Decode(bytes, badLine);
}

BOOL CCapacityData::Save(const CString& folder) const
{
    const std::string bytes = Encode();
    return KvWriteFileAtomic(KvNativePath(FilePath(folder)), bytes.data(), bytes.size()) ? TRUE : FALSE;
}
