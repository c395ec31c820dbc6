/*
 * Holds the persons and the mark symbol in memory and converts them to and from one binary file.
 * Encode and Decode are mirror images: a head of 32 bytes, then 64 bytes for each person, with
 * numbers stored low byte first. A change to the layout has to be made in both. Save writes the
 * whole image, and Load empties the object before reading, so a failed load leaves no old persons
 * behind.
 */
#include "outside/seal/SealDatabase.h"

#include "outside/seal/SealFileRead.h"

#include "platform/core/CodePage.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char kMagic[8] = {'K', 'V', 'S', 'E', 'A', 'L', 'D', 'B'};
constexpr size_t kHead = 32;
// The code starts at byte 0 of a record and the name at byte 12, two bytes for each UTF-16 unit.
constexpr size_t kRecord = 64;

unsigned Get(const std::string& b, size_t at, int bytes)
{
    // Goes from the highest byte down: the bytes 40 00 (hex) give 64. The caller must make sure
    // that at + bytes lies within b.
    unsigned v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
    return v;
}

void Put(std::string& b, size_t at, unsigned value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

bool HasControl(const CString& s)
{
    for (wchar_t c : s.str())
        if (c < 0x20 || c == 0x7F)
            return true;
    return false;
}

}  // namespace

CString CSealDatabase::FilePath()
{
    return KvPathCombine(KvPathCombine(KvProgramFolder(), L"SEAL"), L"SealDB.dat");
}

bool CSealDatabase::CodeFits(const CString& code)
{
    // The limit is in code page 932 bytes, so a kanji counts as two.
    if (code.IsEmpty() || HasControl(code) || !Cp932CanEncode(code.str()))
        return false;
    return WideToCp932(code.str()).size() <= static_cast<size_t>(kCodeBytes);
}

int CSealDatabase::Find(const CString& code) const
{
    for (size_t i = 0; i < m_persons.size(); ++i)
        if (m_persons[i].code == code)
            return static_cast<int>(i);
    return -1;
}

CString CSealDatabase::NameOf(const CString& code) const
{
    const int i = Find(code);
    return i >= 0 ? m_persons[static_cast<size_t>(i)].name : CString();
}

std::string CSealDatabase::Encode() const
{
    // The zero fill pads short codes and names. Three persons give 32 + 3 * 64 = 224 bytes.
    std::string b(kHead + kRecord * m_persons.size(), '\0');
    std::memcpy(b.data(), kMagic, sizeof kMagic);
    Put(b, 8, 1, 2);
    Put(b, 10, kRecord, 2);
    Put(b, 12, static_cast<unsigned>(m_persons.size()), 4);
    Put(b, 16, static_cast<unsigned>(m_nMarkSymbol), 4);
    size_t at = kHead;
    for (const Person& p : m_persons) {
        const std::string code = WideToCp932(p.code.str());
        // A code that fills its field has no zero after it; Decode stops at kCodeBytes for that
        // case.
        std::memcpy(b.data() + at, code.data(), std::min(code.size(), static_cast<size_t>(kCodeBytes)));
        const std::u16string name = WideToUtf16(p.name.str());
        for (size_t i = 0; i < name.size() && i < static_cast<size_t>(kNameChars); ++i)
            Put(b, at + 12 + 2 * i, name[i], 2);
        at += kRecord;
    }
    return b;
}

int CSealDatabase::Decode(const std::string& b)
{
    m_persons.clear();
    m_nMarkSymbol = 0;
    if (b.size() < kHead || std::memcmp(b.data(), kMagic, sizeof kMagic) != 0 || Get(b, 8, 2) != 1 ||
        Get(b, 10, 2) != kRecord)
        return kDamaged;
    const unsigned count = Get(b, 12, 4);
    const unsigned mark = Get(b, 16, 4);
    // The division comes first so that a huge count is refused before it is multiplied. A size of
    // 230 with count 3 passes the division (198 / 64 = 3) but fails the exact size.
    if (mark > 9999 || count > (b.size() - kHead) / kRecord || b.size() != kHead + kRecord * count)
        return kDamaged;
    std::vector<Person> persons;
    for (unsigned r = 0; r < count; ++r) {
        const size_t at = kHead + kRecord * r;
        size_t n = 0;
        while (n < static_cast<size_t>(kCodeBytes) && b[at + n] != '\0')
            ++n;
        std::u16string name;
        for (size_t i = 0; i < static_cast<size_t>(kNameChars); ++i) {
            const char16_t u = static_cast<char16_t>(Get(b, at + 12 + 2 * i, 2));
            if (u == 0)
                break;
            name += u;
        }
        Person p{CString(Cp932ToWide(std::string_view(b.data() + at, n))), CString(Utf16ToWide(name))};
        // One bad code refuses the whole file; the persons read so far are only in the local
        // vector, so the object stays empty.
        if (!CodeFits(p.code))
            return kDamaged;
        persons.push_back(p);
    }
    m_persons = std::move(persons);
    m_nMarkSymbol = static_cast<int>(mark);
    return kRead;
}

int CSealDatabase::Load()
{
    m_persons.clear();
    m_nMarkSymbol = 0;
    return ReadSealFile<CSealDatabase>(FilePath(), [this](const std::string& bytes) { return Decode(bytes); });
}

BOOL CSealDatabase::Save() const
{
    const CString path = FilePath();
    const CString folder = KvPathCombine(KvProgramFolder(), L"SEAL");
    // The folder is created when it is not there yet; without it the write could not succeed.
    if (!PathIsDirectory(folder) && !KvCreateFolderPath(folder))
        return FALSE;
    const std::string bytes = Encode();
    return KvWriteFileAtomic(KvNativePath(path), bytes.data(), bytes.size()) ? TRUE : FALSE;
}
