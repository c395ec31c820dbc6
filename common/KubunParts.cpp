/*
 * Reads the list of classifications and the parts of each, turning tab-separated lines or
 * fixed-width binary records into heap objects appended to the caller's list. ReadKubunIndex makes
 * one entry per index record and, when asked, hands its code and member list to LoadKubunParts,
 * which chooses the format by the extension found. Each format ends in AddPart, which also keeps
 * the totals shared through TheKubunPartCounters. File trouble is not reported: both loaders
 * return 1 and leave whatever was read so far in the list.
 */
#include "common/KubunParts.h"

#include "common/AppShell.h"
#include "common/DelimitedText.h"
#include "common/EntityListHelper.h"
#include "common/PathNames.h"
#include "common/SymParts.h"
#include "common/SymPartsKubun.h"
#include "platform/core/CodePage.h"
#include "platform/core/WideCrt.h"
#include "platform/core/files/File.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "platform/core/files/StdioFile.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

KubunPartCounters& TheKubunPartCounters()
{
    // One set of totals for the whole program; the reference lets ReadKubunIndex reset it and
    // AddPart add to it.
    static KubunPartCounters counters;
    return counters;
}

namespace {

void AddPart(CObList& members, const CString& name, int no1, int no2)
{
    // A record without a name makes no part and is not counted.
    if (name.IsEmpty())
        return;
    auto* part = new CSymParts;
    part->m_strName = name;
    // Both numbers are cut to 16 bits, so 65537 would be stored as 1.
    part->m_nNo1 = static_cast<WORD>(no1);
    part->m_nNo2 = static_cast<WORD>(no2);
    members.AddTail(part);
    TheKubunPartCounters().parts += 1;
    TheKubunPartCounters().nameLength += name.GetLength();
}

// An 8-bit text field of the system code page, ended by a zero or its width.
CString NarrowField(const BYTE* bytes, int width)
{
    int n = 0;
    // The width is tested before the byte, so a field filled to its end is never read beyond it.
    while (n < width && bytes[n] != 0)
        ++n;
    return Cp932ToWide(std::string_view(reinterpret_cast<const char*>(bytes), static_cast<size_t>(n))).c_str();
}

int DigitsField(const BYTE* bytes, int width)
{
    // The zeroed buffer ends the copied digits, so width must stay below 16. Leading blanks are
    // skipped and blank fields give 0: "  12  " gives 12.
    char text[16] = {};
    std::memcpy(text, bytes, static_cast<size_t>(width));
    return std::atoi(text);
}

// Fixed records of a binary parts file, from offset on, until the first
// incomplete one.
template <typename Take>
void ReadRecords(CFile& file, ULONGLONG offset, UINT size, Take take)
{
    std::vector<BYTE> record(size);
    file.Seek(static_cast<LONGLONG>(offset), CFile::begin);
    // A remainder shorter than size is dropped. The buffer is reused for the next record, so take
    // must copy what it keeps.
    while (file.Read(record.data(), size) == size)
        take(record.data());
}

CString PartsFile(const CString& code, const wchar_t* ext)
{
    CString path;
    path.Format(L"%s\\%s.%s", static_cast<const wchar_t*>(KvAppShell().GetPartsClassFolder()),
                static_cast<const wchar_t*>(code), ext);
    return path;
}

}  // namespace

int LoadKubunParts(const CString& code, CObList& members)
{
    const CString pbw = PartsFile(code, L"PBW");
    const CString pcw = PartsFile(code, L"PCW");
    const CString pcl = PartsFile(code, L"PCL");
    try {
        if (FileExists(pbw)) {
            CStdioFile file;
            if (!file.Open(pbw, CFile::modeRead | CFile::shareExclusive | CFile::typeBinary))
                return 1;
            file.Seek(2, CFile::begin);
            CString line;
            while (file.ReadString(line)) {
                // This also drops trailing tabs, so a line whose last fields are empty yields
                // fewer fields; the counts below are tested for that reason.
                line.TrimRight();
                CStringList list;
                if (SplitTabFieldsToList(line, list) <= 3)
                    continue;
                // The index must exist in the list, so callers check the field count first.
                const auto field = [&list](int index) { return list.GetAt(list.FindIndex(index)); };
                CString name = field(3);
                name.TrimRight();
                // With 14 fields the first number comes from field 13 and the second stays 0.
                const int no1 = list.GetCount() > 13 ? _wtoi(field(13)) : 0;
                const int no2 = list.GetCount() > 14 ? _wtoi(field(14)) : 0;
                AddPart(members, name, no1, no2);
            }
        } else if (FileExists(pcw)) {
            CFile file;
            if (!file.Open(pcw, CFile::modeRead | CFile::shareExclusive))
                return 1;
            ReadRecords(file, 0, 892, [&](const BYTE* r) {
                std::u16string name;
                for (int at = 186; at + 1 < 892; at += 2) {
                    // Low byte first: the bytes 42 30 (hex) make the unit 0x3042.
                    const char16_t unit = static_cast<char16_t>(r[at] | r[at + 1] << 8);
                    if (unit == 0)
                        break;
                    name.push_back(unit);
                }
                AddPart(members, Utf16ToWide(name).c_str(), r[544] | r[545] << 8, r[546] | r[547] << 8);
            });
        } else {
            // KBN is the last resort: when it is absent too, opening fails and nothing is added.
            const bool isPcl = FileExists(pcl) != 0;
            CFile file;
            if (!file.Open(isPcl ? pcl : PartsFile(code, L"KBN"), CFile::modeRead | CFile::shareDenyWrite))
                return 1;
            // Both layouts keep the name at byte 93; only the record size and the place of the two
            // adjoining six-byte numbers differ.
            const UINT size = isPcl ? 471 : 342;
            const int numbers = isPcl ? 289 : 292;
            ReadRecords(file, isPcl ? 5 : 0, size, [&](const BYTE* r) {
                AddPart(members, NarrowField(r + 93, 40), DigitsField(r + numbers, 6), DigitsField(r + numbers + 6, 6));
            });
        }
    } catch (CFileException* e) {
        // The exception object belongs to the catcher and must be deleted; parts added before the
        // error stay.
        e->Delete();
    }
    return 1;
}

int ReadKubunIndex(CObList& list, BOOL loadMembers)
{
    CString path;
    path.Format(L"%s\\KUBUN.IDX", static_cast<const wchar_t*>(KvAppShell().GetPartsClassFolder()));
    CFile file;
    if (file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) {
        try {
            BYTE header[5];
            if (file.Read(header, 5) == 5) {
                BYTE record[54];
                while (file.Read(record, 54) == 54) {
                    auto* kubun = new CSymPartsKubun;
                    // The last byte of each field counts as its end.
                    kubun->m_strCode = NarrowField(record, 20);
                    // The code takes bytes 0 to 20 and the name bytes 21 to 53, which fills the
                    // 54-byte record.
                    kubun->m_strName = NarrowField(record + 21, 32);
                    list.AddTail(kubun);
                }
            }
        } catch (CFileException* e) {
            e->Delete();
        }
        file.Close();
    }
    if (loadMembers) {
        // Reset before the loop, because every LoadKubunParts call adds to the totals.
        TheKubunPartCounters() = KubunPartCounters();
        // Walks the whole list, so entries present before this call get their parts appended as
        // well.
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            auto* kubun = static_cast<CSymPartsKubun*>(list.GetNext(pos));
            LoadKubunParts(kubun->m_strCode, kubun->m_Members);
        }
    }
    return 1;
}

void DeleteKubunList(CObList& list)
{
    DeleteListObjects(&list);
}
