/*
 * Turns a title-block keyword into text or a drawn sign symbol, using the records of the drawing's
 * side file. Expand tests the text with IsSignKeyword, refreshes the shared records and libraries
 * when needed, then takes either the signature path through GetPageSignature or the table path,
 * where IsRowChange picks the change for a row. The page object supplies the page data and does
 * the drawing. The two functions at the end renumber pages in the side file and in the records in
 * memory.
 */
#include "symbols/SignKeyword.h"

#include "platform/core/files/File.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "symbols/SignSym.h"

#include <algorithm>
#include <cwchar>
#include <functional>
#include <string>

CSignKeywordPage::~CSignKeywordPage() = default;

SignKeywordState& TheSignKeywordState()
{
    // One state serves the expanders that are given none, so records read for one text are there
    // for the next.
    static SignKeywordState state;
    return state;
}

namespace {

// "*SNA" .. "*SNE" draw, "*SDA" .. "*SDE" show the date; the slot, or -1.
int SignatureSlot(const CString& text, bool& date)
{
    // Exactly four characters: "*SNC" gives slot 2 with date false, "*SDA" slot 0 with date true.
    // On -1 date is left alone.
    if (text.GetLength() != 4 || text[0] != L'*' || text[1] != L'S' || (text[2] != L'N' && text[2] != L'D'))
        return -1;
    if (text[3] < L'A' || text[3] > L'E')
        return -1;
    date = text[2] == L'D';
    return text[3] - L'A';
}

int KeywordRow(const CString& text)
{
    // The row starts at the fourth character: "*CN12" gives 12, while "*CN" and "*CNx" give 0,
    // which stands for no row.
    return text.GetLength() > 3 ? static_cast<int>(std::wcstol(static_cast<const wchar_t*>(text) + 3, nullptr, 10))
                                : 0;
}

bool StartsWith(const CString& text, const wchar_t* prefix) { return text.Left(3) == prefix; }

// "*NA" .. "*NE" or "*DA" .. "*DE": the signer k and whether it is the date.
int SignerColumn(const CString& text, bool& date)
{
    // Longer texts pass too, since a row number may follow: "*DB7" gives signer 1 with date true.
    if (text.GetLength() < 3 || text[0] != L'*' || (text[1] != L'N' && text[1] != L'D'))
        return -1;
    if (text[2] < L'A' || text[2] > L'E')
        return -1;
    date = text[1] == L'D';
    return text[2] - L'A';
}

bool KvFileExists(const CString& path)
{
    CFileStatus status;
    return CFile::GetStatus(path, status) != FALSE;
}

// Applies change to the page number of the records in memory (live ones)
// and in the side file (all of them). The file's bytes are changed in place
// only where a page number changes: its header and a trailing partial
// record stay as they are.
int RenumberSignPages(const CString& drawingPath, SignKeywordState& state, const std::function<int(int)>& change)
{
    const CString side = CSgnFile::SidePath(drawingPath);
    if (!KvFileExists(side))
        return 0;
    // The records in memory may be another drawing's: those stay.
    if (side.CompareNoCase(state.recordsPath) == 0)
        for (CSgnRecord& r : state.records)
            if (!r.IsDeleted())
                r.SetPage(change(r.Page()) & 0xFFFF);
    std::string bytes;
    if (!KvReadWholeFile(KvNativePath(side), bytes))
        return 0;
    bool changed = false;
    // The first kSize bytes are the header. A record's page is the little-endian word at its
    // offset 1, so page 258 is stored as the bytes 2, 1.
    for (size_t at = CSgnRecord::kSize; at + CSgnRecord::kSize <= bytes.size(); at += CSgnRecord::kSize) {
        auto* word = reinterpret_cast<unsigned char*>(bytes.data() + at + 1);
        const int old = word[0] | (word[1] << 8);
        // The mask keeps the result within the two stored bytes; a change to -1 would be stored as
        // 65535.
        const int page = change(old) & 0xFFFF;
        if (page == old)
            continue;
        word[0] = static_cast<unsigned char>(page & 0xFF);
        word[1] = static_cast<unsigned char>(page >> 8);
        changed = true;
    }
    if (changed)
        KvWriteFileAtomic(KvNativePath(side), bytes.data(), bytes.size());
    return 0;
}

} // namespace

bool IsSignKeyword(const CString& text)
{
    bool date = false;
    if (SignatureSlot(text, date) >= 0)
        return true;
    if (text.GetLength() <= 3)
        return false;
    const int n = KeywordRow(text);
    if (StartsWith(text, L"*CS"))
        return n >= 1 && n <= 255;
    const CString head4 = text.Left(4);
    // These heads would otherwise pass the signer test at the end, where "*DC1" reads as the date
    // of signer C in row 1.
    for (const wchar_t* titleBlock : {L"*DCC", L"*DDS", L"*DC1", L"*DC2", L"*DC3"})
        if (head4 == titleBlock)
            return false;
    // The length leaves one or two characters for the row, so "*CD12" passes and "*CD123" does
    // not.
    if (StartsWith(text, L"*CD"))
        return (text.GetLength() == 4 || text.GetLength() == 5) && n != 0;
    if (StartsWith(text, L"*CN") || StartsWith(text, L"*CR") || StartsWith(text, L"*CC"))
        return true;
    return SignerColumn(text, date) >= 0;
}

CSignKeyword::CSignKeyword(CSignKeywordPage& page, const CString& folder, SignKeywordState& state)
    : m_Page(page), m_strFolder(folder + L"\\"), m_State(state)
{
}

int CSignKeyword::LoadSignRecords(const CString& sidePath)
{
    // The list is emptied and the path set before the read, so a failed read leaves no records of
    // another drawing behind.
    m_State.records.clear();
    m_State.recordsPath = sidePath;
    CSgnFile file;
    if (file.ReadWholeRecords(sidePath) != CSgnFile::kRead)
        return 0;
    m_State.records = file.m_records;
    return static_cast<int>(m_State.records.size());
}

void CSignKeyword::LoadSignLibrary() { m_State.libraries.LoadSignLibrary(m_strFolder, m_Page.SignLibraryName()); }

bool CSignKeyword::GetPageSignature(int slot, CString& name, CString& date)
{
    // Reset before the early return, so that without records the page's number is 0 and not a
    // value left from before.
    m_Page.SetHighestChangeNumber(0);
    if (m_State.records.empty())
        return false;
    const int page = m_Page.PageNumber();
    bool result = false;
    int highest = 0;
    for (const CSgnRecord& r : m_State.records) {
        if (r.IsDeleted() || r.Slot() != slot || r.Page() != page)
            continue;
        // A design-change record only counts towards the highest number. Among the slot's other
        // records the last one decides name, date and result.
        if (r.Type() != CSgnRecord::kDesignChange) {
            name = r.Code();
            date = r.Date();
            result = r.Type() != 1;  // 1: not signed
        }
        highest = std::max(highest, r.ChangeNumber());
    }
    m_Page.SetHighestChangeNumber(highest);
    return result;
}

// Distinct change numbers are gathered in record order, and the last table row takes the last of
// them. With changes 1 to 5 and 3 rows, row 3 has at = 4, change 5, and row 1 has at = 2, change
// 3. With only 2 changes row 1 gets at = -1 and matches nothing. HighestChangeNumber caps the
// list, so GetPageSignature has to run for the page first.
bool CSignKeyword::IsRowChange(int row, int changeNumber)
{
    const int page = m_Page.PageNumber();
    const int highest = m_Page.HighestChangeNumber();
    std::vector<int> changes;
    for (const CSgnRecord& r : m_State.records) {
        if (static_cast<int>(changes.size()) >= highest)
            break;
        if (!r.IsDesignChange() || r.Page() != page)
            continue;
        if (std::find(changes.begin(), changes.end(), r.ChangeNumber()) == changes.end())
            changes.push_back(r.ChangeNumber());
    }
    const int fromEnd = m_Page.DesignChangeRows() - row;
    const int at = static_cast<int>(changes.size()) - 1 - fromEnd;
    return fromEnd >= 0 && at >= 0 && changes[static_cast<size_t>(at)] == changeNumber;
}

void CSignKeyword::DrawSignature(const CString& signName, const CString& date, BYTE kind)
{
    if (m_State.libraries.IsEmpty())
        return;
    const CString library = m_Page.SignLibraryName();
    const CSignSym* sym = m_State.libraries.FindSignSymbol(library, kind, signName);
    if (sym)
        m_Page.DrawSignSymbol(m_strFolder + library + L".SSW", sym->m_nNumber, date);
}

int CSignKeyword::Expand(const CString& text, CString& output)
{
    output.Empty();
    const CString side = CSgnFile::SidePath(m_Page.DrawingPath());
    if (!IsSignKeyword(text))
        return 0;
    // The side file is read again for another drawing, or when the keyword that caused the last
    // read comes round again; the different keywords in between share that read.
    if (side.CompareNoCase(m_State.lastPath) != 0 || text.CompareNoCase(m_State.lastKeyword) == 0) {
        if (LoadSignRecords(side) == 0)
            return 1;
        m_State.lastPath = side;
        m_State.lastKeyword = text;
        LoadSignLibrary();
    }

    bool dateOnly = false;
    const int slot = SignatureSlot(text, dateOnly);
    if (slot >= 0) {
        CString name, date;
        if (GetPageSignature(slot, name, date)) {
            if (dateOnly)
                output = date;
            else
                DrawSignature(name, date, 0);
        }
        // Handled even when there is no signature: output stays empty, so the renderer does not
        // show the keyword itself.
        return 1;
    }

    CString unusedName, unusedDate;
    // Called for its side effect: it sets the page's highest change number from the records of
    // slot 0.
    GetPageSignature(0, unusedName, unusedDate);
    const int highest = m_Page.HighestChangeNumber();
    const int rows = m_Page.DesignChangeRows();
    if (highest == 0 || rows == 0)
        return 1;
    const int row = KeywordRow(text);
    // A keyword without a usable row number goes back to the renderer as ordinary text.
    if (row == 0)
        return 0;

    CSgnFile file;
    if (file.ReadWholeRecords(side) != CSgnFile::kRead)
        return 0;
    const int page = m_Page.PageNumber();
    for (const CSgnRecord& r : file.m_records) {
        // With more changes than rows the table shows the newest ones.
        if (!r.IsDesignChange() || r.Page() != page || !IsRowChange(row, r.ChangeNumber()))
            continue;
        bool signerDate = false;
        const int signer = SignerColumn(text, signerDate);
        if (StartsWith(text, L"*CS"))
            DrawSignature(r.Code(), CString(), 1);
        else if (StartsWith(text, L"*CN"))
            output.Format(L"%d", r.ChangeNumber());
        else if (StartsWith(text, L"*CD"))
            output = r.Date();
        else if (StartsWith(text, L"*CR"))
            output = r.Description();
        else if (StartsWith(text, L"*CC"))
            output.Format(L"%d", m_Page.CountChangeMarks(r.ChangeNumber()));
        else if (signer >= 0 && signerDate)
            output = r.SignerDate(signer);
        else if (signer >= 0)
            DrawSignature(r.SignerCode(signer), r.SignerDate(signer), 1);
        // The first record that belongs to the row's change settles the cell.
        break;
    }
    return 1;
}

int ShiftSignPageNumbers(const CString& drawingPath, int fromPage, int delta, SignKeywordState& state)
{
    return RenumberSignPages(drawingPath, state, [fromPage, delta](int page) {
        // With fromPage 3 and delta 1, page 2 stays and page 3 becomes 4.
        return page >= fromPage ? page + delta : page;
    });
}

int ReplaceSignPageNumber(const CString& drawingPath, int oldPage, int newPage, SignKeywordState& state)
{
    return RenumberSignPages(drawingPath, state, [oldPage, newPage](int page) {
        return page == oldPage ? newPage : page;
    });
}
