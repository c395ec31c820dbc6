/*
 * Parts catalogues in five file formats are read into one kind of record, and the classifications
 * that have such a file are listed. LoadCatalogueParts tries the formats in the order of their
 * enum values and passes the bytes of the first file it can read to DecodePartsFile, which takes a
 * specification, a rating, a maker and a count from each entry. BuildClassificationList goes
 * through the same formats for a whole folder and matches the files found with the classification
 * index. Both append heap records to the caller's list, which DeleteCatalogueList frees.
 */
#include "devices/pins/PartsCatalogue.h"

#include "common/DelimitedText.h"
#include "common/KubunParts.h"
#include "common/SymPartsKubun.h"
#include "platform/core/CodePage.h"
#include "platform/core/StringList.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "uitools/CollectFile.h"

#include <string_view>

IMPLEMENT_DYNCREATE(CIndexTable, CObject)
IMPLEMENT_DYNCREATE(CPartsTable, CObject)

namespace {

constexpr int kMaxTabField = 256;
constexpr size_t kPcwRecord = 892;
constexpr size_t kPclRecord = 471;
constexpr size_t kKbnRecord = 342;

// An 8-bit field of n bytes: at most n - 1 of them, ended by a zero,
// trailing blanks and control bytes removed.
CString NarrowField(const std::string& bytes, size_t offset, size_t width)
{
    // The range is not checked here: the caller must make sure that the whole field lies within
    // the bytes. A width of 41 yields at most 40 bytes.
    std::string_view field(bytes.data() + offset, width - 1);
    const size_t end = field.find('\0');
    if (end != std::string_view::npos)
        field = field.substr(0, end);
    // The cast matters, since bytes from 0x80 up could otherwise compare as negative and be
    // trimmed. Trimming before the conversion cannot split a double-byte character, as its second
    // byte is above 0x20.
    while (!field.empty() && static_cast<unsigned char>(field.back()) <= 0x20)
        field.remove_suffix(1);
    return CString(Cp932ToWide(field).c_str());
}

// Units are stored low byte first, so 0x41 0x00 is "A". The field ends at a zero unit or after the
// given number of units; unlike NarrowField, trailing blanks are kept.
CString WideField(const std::string& bytes, size_t offset, size_t chars)
{
    std::u16string units;
    for (size_t i = 0; i < chars; ++i) {
        const size_t at = offset + 2 * i;
        const char16_t unit = static_cast<char16_t>(static_cast<unsigned char>(bytes[at]) |
                                                    static_cast<unsigned char>(bytes[at + 1]) << 8);
        if (unit == 0)
            break;
        units.push_back(unit);
    }
    return CString(Utf16ToWide(units).c_str());
}

// Reads the leading digits and stops at the first other character: "12x" gives 12, while an empty
// text or " 5" gives 0. The bound is tested before each step, so the result is at most 999999999
// and fits an int.
int DigitsValue(const CString& text)
{
    int value = 0;
    for (int i = 0; i < text.GetLength() && text[i] >= L'0' && text[i] <= L'9' && value < 100000000; ++i)
        value = value * 10 + (text[i] - L'0');
    return value;
}

void AddPart(CObList& parts, const CString& spec, const CString& rating, const CString& maker, int count)
{
    auto* part = new CPartsTable;
    part->m_strSpec = spec;
    part->m_strRating = rating;
    part->m_strMaker = maker;
    part->m_nCount = count;
    parts.AddTail(part);
}

// One line of a PBW or PBL file: 15 or more tab fields make a part.
void TakeTabLine(CString line, CObList& parts)
{
    // Trailing blanks go; trailing tabs still end empty fields.
    while (!line.IsEmpty() && (line[line.GetLength() - 1] == L' ' || line[line.GetLength() - 1] == L'\r'))
        line = line.Left(line.GetLength() - 1);
    // Empty fields count: the fields are told by their place.
    CStringArray fields;
    // A line with fewer fields is dropped without notice, which also guarantees that field 13
    // exists below.
    if (SplitTabFieldsToArray(line, fields) < 15)
        return;
    // A field is kept to its first 256 characters, whatever its length.
    AddPart(parts, fields[3].Left(kMaxTabField), fields[4].Left(kMaxTabField), fields[5].Left(kMaxTabField),
            DigitsValue(fields[13].Left(kMaxTabField)));
}

void SplitLines(const CString& text, CObList& parts)
{
    ForEachTextLine(text, [&parts](CString line) {
        if (!line.IsEmpty() && line[line.GetLength() - 1] == L'\r')
            line = line.Left(line.GetLength() - 1);
        TakeTabLine(line, parts);
    });
}

CString PartsPath(const CString& folder, const CString& code, PartsFileKind kind)
{
    CString path;
    path.Format(L"%s\\%s.%s", static_cast<const wchar_t*>(folder), static_cast<const wchar_t*>(code),
                PartsFileExtension(kind));
    return path;
}

}  // namespace

const wchar_t* PartsFileExtension(PartsFileKind kind)
{
    static const wchar_t* const names[] = {L"PBW", L"PBL", L"PCW", L"PCL", L"KBN"};
    // The names stand in the order of the enum values, so a new kind needs its name at the
    // matching place. A value out of range gives an empty text.
    return kind >= 0 && kind < kPartsKinds ? names[kind] : L"";
}

// Parts are appended, and what the list already holds stays. An incomplete piece at the end of a
// file of fixed-length records is ignored.
void DecodePartsFile(PartsFileKind kind, const std::string& bytes, CObList& parts)
{
    switch (kind) {
    case kPartsPBW: {
        std::u16string units;
        // The text begins after the first two bytes, which are not examined. The test on i + 1
        // leaves out a single odd byte at the end.
        for (size_t i = 2; i + 1 < bytes.size(); i += 2)
            units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                                  static_cast<unsigned char>(bytes[i + 1]) << 8));
        SplitLines(CString(Utf16ToWide(units).c_str()), parts);
        break;
    }
    case kPartsPBL:
        SplitLines(CString(Cp932ToWide(bytes).c_str()), parts);
        break;
    case kPartsPCW:
        // The loop bound keeps every field offset inside the bytes. A file of 2000 bytes yields
        // two records of 892, and the last 216 bytes are left alone.
        for (size_t at = 0; at + kPcwRecord <= bytes.size(); at += kPcwRecord) {
            // The count is a binary number, low byte first: 0x2C 0x01 is 300. The casts keep bytes
            // from 0x80 up from turning negative.
            const int count = static_cast<unsigned char>(bytes[at + 544]) |
                              static_cast<unsigned char>(bytes[at + 545]) << 8;
            AddPart(parts, WideField(bytes, at + 186, 40), WideField(bytes, at + 268, 20),
                    WideField(bytes, at + 310, 20), count);
        }
        break;
    case kPartsPCL:
        // Records start at byte 5, so the first one needs a file of at least 476 bytes. The count
        // is written as digits here, five at most.
        for (size_t at = 5; at + kPclRecord <= bytes.size(); at += kPclRecord)
            AddPart(parts, NarrowField(bytes, at + 93, 41), NarrowField(bytes, at + 134, 21),
                    NarrowField(bytes, at + 155, 21), DigitsValue(NarrowField(bytes, at + 310, 6)));
        break;
    case kPartsKBN:
        // This format has no rating: the field at 134, which is the rating in a PCL record, holds
        // the maker here.
        for (size_t at = 0; at + kKbnRecord <= bytes.size(); at += kKbnRecord)
            AddPart(parts, NarrowField(bytes, at + 93, 41), CString(), NarrowField(bytes, at + 134, 21),
                    DigitsValue(NarrowField(bytes, at + 313, 6)));
        break;
    default:
        break;
    }
}

// One file at most is used. A missing or unreadable file, or a folder of that name, moves the
// search to the next kind, but a file that was read ends it even if no part came out of it.
void LoadCatalogueParts(const CString& folder, const CString& code, CObList& parts)
{
    for (int k = 0; k < kPartsKinds; ++k) {
        const CString path = PartsPath(folder, code, static_cast<PartsFileKind>(k));
        const DWORD attributes = GetFileAttributes(path);
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            continue;
        std::string bytes;
        if (!KvReadWholeFile(KvNativePath(path), bytes))
            continue;
        DecodePartsFile(static_cast<PartsFileKind>(k), bytes, parts);
        return;
    }
}

// Classes come out grouped by the first kind that has a file for them, and within a kind in index
// order. A file whose name is not in the index adds nothing.
void BuildClassificationList(const CString& folder, CObList& classes)
{
    CObList index;
    ReadKubunIndex(index, FALSE);
    for (int k = 0; k < kPartsKinds; ++k) {
        CCollectFile files;
        if (files.Collect(folder, PartsFileExtension(static_cast<PartsFileKind>(k)), 0, 0) <= 0)
            continue;
        CStringList titles;
        for (POSITION pos = files.GetHeadPosition(); pos;)
            titles.AddTail(files.GetNext(pos));
        for (POSITION pos = index.GetHeadPosition(); pos;) {
            const auto* entry = static_cast<const CSymPartsKubun*>(index.GetNext(pos));
            bool hasFile = false;
            // File names are matched to the code without regard to case, so "ab01" serves the code
            // "AB01".
            for (POSITION t = titles.GetHeadPosition(); t && !hasFile;)
                hasFile = titles.GetNext(t).CompareNoCase(entry->m_strCode) == 0;
            if (!hasFile)
                continue;
            // A code with files of several kinds is listed once, at the place its first kind gave
            // it. The search covers entries the caller's list held before the call too.
            bool listed = false;
            for (POSITION c = classes.GetHeadPosition(); c && !listed;)
                listed = static_cast<const CIndexTable*>(classes.GetNext(c))->m_strCode == entry->m_strCode;
            if (listed)
                continue;
            auto* added = new CIndexTable;
            added->m_strCode = entry->m_strCode;
            added->m_strName = entry->m_strName;
            classes.AddTail(added);
        }
    }
    // The new records took over code and name, so the index entries are no longer needed.
    DeleteKubunList(index);
}

// Deletion goes through the virtual destructor of CObject, so the same function serves parts and
// classes. Pointers to the records are dead afterwards.
void DeleteCatalogueList(CObList& list)
{
    while (!list.IsEmpty())
        delete list.RemoveHead();
}
