/*
 * Reads symbol names straight out of a library file and frees symbols in it, without loading any
 * drawing. Read takes from the header where the index and the records lie, then loads the index;
 * ReadName works from those kept values, so Read has to succeed first. ReadLibrarySymbolNames and
 * ReadPartSymbolNames share ReadIndexNames, which opens the file and hands the index to a lambda
 * that picks the numbers. DeleteLibrarySymbol stands apart: it opens the file for writing and
 * changes one index byte.
 */
#include "symbols/SymbolLibraryIndex.h"

#include "common/FileKind.h"
#include "common/SymParts.h"
#include "common/SymPartsKubun.h"
#include "platform/core/Exceptions.h"
#include "platform/core/ObList.h"
#include "platform/core/files/File.h"
#include "platform/win/WinApi.h"
#include "platform/win/WinDefs.h"
#include "uitools/StringEx.h"

#include <cstring>

namespace {

DWORD LibraryLe32(const BYTE* p)
{
    // The lowest byte comes first: the hex bytes 10 27 00 00 give 0x2710, which is 10000. The
    // casts come before the shifts so that a top byte of 0x80 or more does not overflow an int.
    return static_cast<DWORD>(p[0]) | static_cast<DWORD>(p[1]) << 8 | static_cast<DWORD>(p[2]) << 16 |
           static_cast<DWORD>(p[3]) << 24;
}

bool SameTag(const char tag[4], const char* text) { return std::memcmp(tag, text, 4) == 0; }

// A short read and a thrown file error both come back as false, so callers need one test. The
// exception arrives as a pointer, and the catcher has to free it with Delete.
bool ReadAll(CFile& file, void* buffer, UINT count)
{
    try {
        return file.Read(buffer, count) == count;
    } catch (CFileException* e) {
        e->Delete();
        return false;
    }
}

bool SeekTo(CFile& file, ULONGLONG pos)
{
    try {
        return file.Seek(static_cast<LONGLONG>(pos), CFile::begin) == pos;
    } catch (CFileException* e) {
        e->Delete();
        return false;
    }
}

CString DecodeName(const BYTE* field, const CSymbolLibraryIndex::NameField& layout)
{
    if (!layout.wide)
        return CStringEx::mcopy(field, static_cast<unsigned>(layout.bytes));
    CString name;
    // Takes two bytes at a time, low byte first, up to a zero unit or the end of the field. The
    // bytes 41 00 42 00 00 00 give "AB"; a 40-byte field without a zero gives 20 characters.
    for (int i = 0; i + 1 < layout.bytes; i += 2) {
        wchar_t c = static_cast<wchar_t>(field[i] | field[i + 1] << 8);
        if (c == 0)
            break;
        name += c;
    }
    return name;
}

} // namespace

// The sign flag is looked at before the tag, so a sign library never gets an offset of 54. A tag
// that matches none of the known ones falls to the Shift-JIS layout of its group.
CSymbolLibraryIndex::NameField CSymbolLibraryIndex::NameFieldOf(const char tag[4], bool sign)
{
    NameField f;
    if (sign) {
        // "#SSW" keeps a 30-unit UTF-16 text at 74; the older "#SSG" 30
        // Shift-JIS bytes at 64.
        if (SameTag(tag, "#SSW"))
            return {74, 60, true};
        return {64, 30, false};
    }
    if (SameTag(tag, "#STL"))
        return {54, 40, true};
    if (SameTag(tag, "#S70"))
        return {54, 80, true};
    return {54, 40, false};  // "#SMB" and older
}

bool CSymbolLibraryIndex::Read(CFile& file, bool sign)
{
    BYTE header[kHeaderSize];
    if (!ReadAll(file, header, kHeaderSize))
        return false;
    std::memcpy(m_Tag, header, 4);
    m_IndexPos = LibraryLe32(header + 6);
    m_RecordArea = LibraryLe32(header + 14);
    m_RecordSize = LibraryLe32(header + 24);
    m_Name = NameFieldOf(m_Tag, sign);
    // 0xFF marks an entry as free, so filling the index with it makes Exists answer false for all
    // numbers. The fill is repeated after a failed read because part of the index may already have
    // been overwritten.
    m_Index.assign(kIndexSize, 0xFF);
    if (!SeekTo(file, m_IndexPos) || !ReadAll(file, m_Index.data(), kIndexSize)) {
        m_Index.assign(kIndexSize, 0xFF);
        return false;
    }
    return true;
}

bool CSymbolLibraryIndex::Exists(int number) const
{
    if (number < 1 || number > kHighestNumber || m_Index.size() < kIndexSize)
        return false;
    // Entry n starts at byte 3 * (n - 1): number 1 at 0, number 9999 at 29994. The size test above
    // also covers an object whose index was never read.
    return m_Index[static_cast<size_t>(3 * (number - 1))] == 0;
}

bool CSymbolLibraryIndex::ReadName(CFile& file, int number, CString& name) const
{
    if (!Exists(number))
        return false;
    const BYTE* entry = &m_Index[static_cast<size_t>(3 * (number - 1))];
    // The two bytes after the state byte are the record number, low byte first. With the entry 00
    // 05 00, a record area at 1000, a record size of 512 and a name offset of 54, the name is at
    // 1000 + 5 * 512 + 54 = 3614. The 64-bit type keeps the product from wrapping.
    const ULONGLONG record = entry[1] | entry[2] << 8;
    const ULONGLONG pos = m_RecordArea + record * m_RecordSize + static_cast<ULONGLONG>(m_Name.offset);
    std::vector<BYTE> field(static_cast<size_t>(m_Name.bytes));
    if (!SeekTo(file, pos) || !ReadAll(file, field.data(), static_cast<UINT>(field.size())))
        return false;
    name = DecodeName(field.data(), m_Name);
    return true;
}

namespace {

// Both name readers: the names emptied, the library opened and its index
// read, then readNames over it; false when the file cannot be opened (an
// index that cannot be read gives no names).
template <typename ReadNames>
bool ReadIndexNames(const CString& path, bool signLibrary, KvSymbolNameMap& names, ReadNames readNames)
{
    names.clear();
    if (path.IsEmpty())
        return false;
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
        return false;
    CSymbolLibraryIndex index;
    if (index.Read(file, signLibrary))
        readNames(file, index);
    file.Close();
    return true;
}

}  // namespace

bool ReadLibrarySymbolNames(const CString& path, bool signLibrary, KvSymbolNameMap& names,
                            const std::vector<KvSymbolRange>* ranges)
{
    return ReadIndexNames(path, signLibrary, names, [&](CFile& file, CSymbolLibraryIndex& index) {
        auto take = [&](int number, bool fullWidth) {
            CString name;
            // Numbers without a symbol or with an unreadable name get no map entry, so a missing
            // key is how the caller sees them.
            if (!index.ReadName(file, number, name))
                return;
            // Sign-symbol names are always shown in full width.
            if (fullWidth || signLibrary)
                name = CStringEx::ToZenkaku(name);
            names[static_cast<WORD>(number - 1)] = name;
        };
        if (!ranges || ranges->empty()) {
            for (int n = 1; n <= CSymbolLibraryIndex::kHighestNumber; ++n)
                take(n, false);
        } else {
            // The upper limit cuts a range that ends beyond 9999, and a first of 0 is harmless
            // because Exists refuses number 0. Overlapping ranges write the same key again.
            for (const KvSymbolRange& range : *ranges)
                for (int n = range.first; n <= range.last && n <= CSymbolLibraryIndex::kHighestNumber; ++n)
                    take(n, true);
        }
    });
}

bool ReadPartSymbolNames(const CString& path, bool signDocument, KvSymbolNameMap& names, int which,
                         const CSymPartsKubun* classification, const CSymParts* part,
                         const CObList* classifications)
{
    if (signDocument) {
        // The names are emptied here because this path never reaches ReadIndexNames, which would
        // do it; otherwise names from an earlier call would stay.
        names.clear();
        return false;
    }
    return ReadIndexNames(path, false, names, [&](CFile& file, CSymbolLibraryIndex& index) {
        auto takePart = [&](const CSymParts* p) {
            auto take = [&](int number) {
                CString name;
                if (index.ReadName(file, number, name))
                    names[static_cast<WORD>(number - 1)] = CStringEx::ToZenkaku(name);
            };
            // A number of 0 means the part refers to no symbol there. With which at 2, a part
            // holding 12 and 0 adds nothing; with 0 or 1 it adds symbol 12.
            if (p->m_nNo1 != 0 && (which == 0 || which == 1))
                take(p->m_nNo1);
            if (p->m_nNo2 != 0 && (which == 0 || which == 2))
                take(p->m_nNo2);
        };
        auto takeClassification = [&](const CSymPartsKubun* k) {
            POSITION pos = k->m_Members.GetHeadPosition();
            while (pos)
                takePart(static_cast<const CSymParts*>(k->m_Members.GetNext(pos)));
        };
        // The narrowest choice given wins. With all three null the names stay empty, yet the
        // answer is true because the file could be opened.
        if (part) {
            takePart(part);
        } else if (classification) {
            takeClassification(classification);
        } else if (classifications) {
            POSITION pos = classifications->GetHeadPosition();
            while (pos)
                takeClassification(static_cast<const CSymPartsKubun*>(classifications->GetNext(pos)));
        }
    });
}

bool DeleteLibrarySymbol(const CString& path, int number, BOOL ask, const std::function<void()>& removed)
{
    if (number < 1 || number > CSymbolLibraryIndex::kHighestNumber)
        return false;
    if (ask) {
        CString warning, text;
        warning.LoadString(24405);
        text.Format(L"%s  [ Symbol No.%d ]\n\n%s", static_cast<const wchar_t*>(path), number,
                    static_cast<const wchar_t*>(warning));
        if (AfxMessageBox(text, MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) != IDYES)
            return false;
    }
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone, &error)) {
        ReportFileError(error);
        return false;
    }
    // Stays false when the header or the index is shorter than expected; the function then answers
    // false without a message. File errors are reported in the handler below.
    bool written = false;
    try {
        BYTE header[CSymbolLibraryIndex::kHeaderSize];
        if (file.Read(header, sizeof header) == sizeof header) {
            const DWORD indexPos = LibraryLe32(header + 6);
            std::vector<BYTE> index(CSymbolLibraryIndex::kIndexSize);
            file.Seek(indexPos, CFile::begin);
            if (file.Read(index.data(), static_cast<UINT>(index.size())) == index.size()) {
                // One byte changes. The record number behind it stays, and since 0xFF is not 0,
                // Exists no longer finds the symbol.
                index[static_cast<size_t>(3 * (number - 1))] = 0xFF;
                // Reading moved the file position past the index, so it has to go back to the
                // start before the index is written over itself.
                file.Seek(indexPos, CFile::begin);
                file.Write(index.data(), static_cast<UINT>(index.size()));
                written = true;
            }
        }
    } catch (CFileException* e) {
        ReportFileError(*e);
        e->Delete();
        written = false;
    }
    // The file is closed before the callback runs, so removed can open the library again itself.
    file.Close();
    if (written && removed)
        removed();
    return written;
}
