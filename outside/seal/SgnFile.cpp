/*
 * Turns the bytes of a side file into a header and records, and back. Reading goes through
 * ReadSealFile into one of the two decoders, the strict one for editing and the lenient one for
 * plain readers; Write saves what Encode builds. A record is its raw 256 bytes and the accessors
 * work on them in place, so bytes no setter touches come back out unchanged.
 */
#include "outside/seal/SgnFile.h"

#include "outside/seal/SealFileRead.h"

#include "platform/core/CodePage.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char kMagic[8] = {'S', 'G', 'N', 'F', 'I', 'L', 'E', '\0'};

}  // namespace

// Stops at the first NUL or at the field's width, since a text that fills its field has no
// terminator.
CString CSgnRecord::Text(int at, int width) const
{
    const char* p = reinterpret_cast<const char*>(m_raw.data()) + at;
    size_t n = 0;
    while (n < static_cast<size_t>(width) && p[n] != '\0')
        ++n;
    return CString(Cp932ToWide(std::string_view(p, n)));
}

// The size is measured in Shift-JIS bytes, not characters: five kanji of two bytes each fill a
// 10-byte code.
bool CSgnRecord::Fits(const CString& text, int bytes)
{
    return Cp932CanEncode(text.str()) && WideToCp932(text.str()).size() <= static_cast<size_t>(bytes);
}

bool CSgnRecord::SetText(int at, int width, const CString& text)
{
    // Checked before the field is cleared, so a refused text leaves the old one in place.
    if (!Fits(text, width))
        return false;
    const std::string bytes = WideToCp932(text.str());
    // The whole field is zeroed first; otherwise writing "XY" over "ABCDE" would read back as
    // "XYCDE".
    std::memset(m_raw.data() + at, 0, static_cast<size_t>(width));
    std::memcpy(m_raw.data() + at, bytes.data(), bytes.size());
    return true;
}

CString CSgnRecord::Description() const
{
    if (m_raw[48] == 0xFF && m_raw[49] == 0xFE) {
        std::u16string units;
        for (int i = 0; i < kDescriptionUnits; ++i) {
            // The low byte comes first: 42 30 gives 0x3042.
            const char16_t u = static_cast<char16_t>(m_raw[static_cast<size_t>(50 + 2 * i)] |
                                                     (m_raw[static_cast<size_t>(51 + 2 * i)] << 8));
            if (u == 0)
                break;
            units += u;
        }
        return CString(Utf16ToWide(units));
    }
    return Text(48, kDescriptionBytes);
}

bool CSgnRecord::DescriptionFits(const CString& text)
{
    // No UTF-16 attempt is needed for a long Shift-JIS text: 44 units take at most 88 bytes there,
    // so whatever fits the UTF-16 form fits the 90 bytes as well.
    if (Cp932CanEncode(text.str()))
        return Fits(text, kDescriptionBytes);
    return WideToUtf16(text.str()).size() <= static_cast<size_t>(kDescriptionUnits);
}

bool CSgnRecord::SetDescription(const CString& text)
{
    // The choice of form must stay the same as in DescriptionFits, or a text accepted there could
    // be refused here.
    if (Cp932CanEncode(text.str()))
        return SetText(48, kDescriptionBytes, text);
    // Shift-JIS cannot hold it: the UTF-16 form behind its mark.
    const std::u16string units = WideToUtf16(text.str());
    // Units are counted, so a character outside the basic plane takes two. The mark's 2 bytes and
    // 44 units of 2 bytes fill the 90 bytes exactly, leaving no terminator.
    if (units.size() > static_cast<size_t>(kDescriptionUnits))
        return false;
    std::memset(m_raw.data() + 48, 0, kDescriptionBytes);
    m_raw[48] = 0xFF;
    m_raw[49] = 0xFE;
    for (size_t i = 0; i < units.size(); ++i) {
        m_raw[50 + 2 * i] = static_cast<BYTE>(units[i] & 0xFF);
        m_raw[51 + 2 * i] = static_cast<BYTE>(units[i] >> 8);
    }
    return true;
}

CString CSgnFile::SidePath(const CString& drawingPath)
{
    const int slash = std::max(drawingPath.ReverseFind(L'\\'), drawingPath.ReverseFind(L'/'));
    const int dot = drawingPath.ReverseFind(L'.');
    // A point counts when it comes after the last separator. In "a.b\plan" the point is at 1 and
    // the separator at 3, so the result is "a.b\plan.sgn". With neither, both are -1 and the
    // ending is appended.
    if (dot > slash)
        return drawingPath.Left(dot + 1) + L"sgn";
    return drawingPath + L".sgn";
}

int CSgnFile::Decode(const std::string& bytes)
{
    m_header.fill(0);
    m_records.clear();
    if (bytes.empty())
        return kMissing;
    // 768 bytes are a header and two records; 700 bytes leave 188 over and are refused. The
    // header's content is not examined.
    if (bytes.size() < CSgnRecord::kSize || bytes.size() % CSgnRecord::kSize != 0)
        return kDamaged;
    std::memcpy(m_header.data(), bytes.data(), CSgnRecord::kSize);
    for (size_t at = CSgnRecord::kSize; at + CSgnRecord::kSize <= bytes.size(); at += CSgnRecord::kSize) {
        CSgnRecord r;
        std::memcpy(r.m_raw.data(), bytes.data() + at, CSgnRecord::kSize);
        m_records.push_back(r);
    }
    return kRead;
}

int CSgnFile::Read(const CString& path)
{
    // Cleared here as well, because ReadSealFile returns without calling Decode when the file is
    // missing or unreadable.
    m_header.fill(0);
    m_records.clear();
    return ReadSealFile<CSgnFile>(path, [this](const std::string& bytes) { return Decode(bytes); });
}

int CSgnFile::DecodeWholeRecords(const std::string& bytes)
{
    // Rounds down to whole blocks: 700 bytes become 512, a header and one record.
    const size_t whole = bytes.size() < CSgnRecord::kSize
                             ? bytes.size()
                             : bytes.size() - bytes.size() % CSgnRecord::kSize;
    if (whole < CSgnRecord::kSize) {
        m_header.fill(0);
        m_records.clear();
        // A file too short for a header reads as one without records, where Decode would call it
        // damaged.
        return bytes.empty() ? kMissing : kRead;
    }
    return Decode(bytes.substr(0, whole));
}

int CSgnFile::ReadWholeRecords(const CString& path)
{
    m_header.fill(0);
    m_records.clear();
    return ReadSealFile<CSgnFile>(path, [this](const std::string& bytes) { return DecodeWholeRecords(bytes); });
}

std::string CSgnFile::Encode()
{
    // An all-zero header means that none was read, so the file gets ours. One that starts with
    // kMagic is refreshed, and another passes through untouched.
    const bool fresh = std::all_of(m_header.begin(), m_header.end(), [](BYTE b) { return b == 0; });
    if (fresh || std::memcmp(m_header.data(), kMagic, sizeof kMagic) == 0) {
        std::memcpy(m_header.data(), kMagic, sizeof kMagic);
        const size_t n = m_records.size();
        // Little-endian: version 1 is 1, 0 and record size 256 is 0, 1. A count of 300 becomes 2C
        // 01 00 00. Deleted records are counted, as they are written too.
        const BYTE fields[8] = {1, 0, 0, 1, static_cast<BYTE>(n & 0xFF), static_cast<BYTE>((n >> 8) & 0xFF),
                                static_cast<BYTE>((n >> 16) & 0xFF), static_cast<BYTE>((n >> 24) & 0xFF)};
        std::memcpy(m_header.data() + 8, fields, sizeof fields);
    }
    std::string bytes(reinterpret_cast<const char*>(m_header.data()), m_header.size());
    for (const CSgnRecord& r : m_records)
        bytes.append(reinterpret_cast<const char*>(r.m_raw.data()), r.m_raw.size());
    return bytes;
}

BOOL CSgnFile::Write(const CString& path)
{
    const std::string bytes = Encode();
    return KvWriteFileAtomic(KvNativePath(path), bytes.data(), bytes.size()) ? TRUE : FALSE;
}

// The results are positions in m_records. Appending records keeps them valid; erasing or
// reordering would not.
std::vector<size_t> CSgnFile::DesignChanges() const
{
    std::vector<size_t> out;
    for (size_t i = 0; i < m_records.size(); ++i)
        if (m_records[i].IsDesignChange())
            out.push_back(i);
    return out;
}

int CSgnFile::FindSignature(int page, int slot) const
{
    // The first match in file order wins when a page and slot occur twice.
    for (size_t i = 0; i < m_records.size(); ++i)
        if (m_records[i].IsSignature() && m_records[i].Page() == page && m_records[i].Slot() == slot)
            return static_cast<int>(i);
    return -1;
}
