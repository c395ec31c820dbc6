/*
 * Keeps a drawing's references in a side file: the serialised page records followed by a two-byte
 * sum. Write builds that image from m_RefManagers and replaces the file. Before loading, Check
 * compares write times, verifies the sum and cuts it off; Load then creates one record per
 * readable page, lets Read fill them in list order and files each reference under its key. Parsing
 * takes no record count from the data, so the records must exist, in the order they were written,
 * before it starts.
 */
#include "circuit/RefFile.h"

#include "circuit/CircuitStrings.h"
#include "circuit/CrossReferenceModel.h"
#include "common/AttText.h"
#include "common/PlcAddressText.h"
#include "common/SystemHelpers.h"
#include "common/TextSearch.h"
#include "document/LentraxDoc.h"
#include "document/MemPageInfo.h"
#include "document/RefManager.h"
#include "files/DocumentHeaderServices.h"
#include "files/FrameFileHost.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/core/Exceptions.h"
#include "platform/core/LastError.h"
#include "platform/core/MapStringToOb.h"
#include "platform/core/Time.h"
#include "platform/core/files/Archive.h"
#include "platform/core/files/File.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/MemFile.h"
#include "platform/core/files/Path.h"
#include "settings/ProgramSettings.h"
#include "symbols/SymbolAttributes.h"

#include <memory>

namespace {

// The archive of a memory image; a memory file takes a non-const buffer.
std::vector<BYTE> StoreRecords(const CObList& managers)
{
    CMemFile memory;
    {
        CArchive ar(&memory, CArchive::store, 4096);
        for (POSITION pos = managers.GetHeadPosition(); pos;)
            static_cast<CRefManager*>(managers.GetNext(pos))->Serialize(ar);
        // Close flushes the archive's buffer; the length taken below would otherwise miss the
        // bytes still in it.
        ar.Close();
    }
    const auto length = static_cast<size_t>(memory.GetLength());
    std::vector<BYTE> bytes(length);
    memory.SeekToBegin();
    if (length > 0)
        memory.Read(bytes.data(), static_cast<UINT>(length));
    return bytes;
}

ULONGLONG Ticks(const FILETIME& t)
{
    // Widened before the shift, since shifting a 32-bit value by 32 is undefined. High 1 and low 5
    // give 4294967301, in steps of 100 ns.
    return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

BOOL WriteTime(const CString& path, ULONGLONG& ticks)
{
    FILETIME written{};
    if (path.IsEmpty() || !KvGetFileTimes(path, nullptr, nullptr, &written))
        return FALSE;
    ticks = Ticks(written);
    return TRUE;
}

// The whole file; FALSE when it cannot be opened or read (error filled).
BOOL ReadWholeFile(const CString& path, std::vector<BYTE>& bytes, CFileException* error)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary, error))
        return FALSE;
    const ULONGLONG length = file.GetLength();
    if (length > 0x7FFFFFFFULL) {
        if (error != nullptr)
            error->m_cause = CFileException::invalidFile;
        return FALSE;
    }
    bytes.resize(static_cast<size_t>(length));
    size_t done = 0;
    while (done < bytes.size()) {
        const UINT got = file.Read(bytes.data() + done, static_cast<UINT>(bytes.size() - done));
        if (got == 0)
            break;
        done += got;
    }
    // A file that ends early is no error: the buffer is cut to what was read.
    bytes.resize(done);
    return TRUE;
}

void ReportFileError(CFileException& error, const CString& path)
{
    // Fills the gaps the exception may have, so that the message can name the file and does not
    // give "no error" as the cause.
    if (error.m_strFileName.IsEmpty())
        error.m_strFileName = path;
    if (error.m_cause == CFileException::none)
        error.m_cause = CFileException::genericException;
    error.ReportError(MB_OK | MB_ICONSTOP);
}

bool StartsWithCpuPrefix(const CString& key)
{
    // P2-X0 matches; P4-X0 and a bare P2 do not.
    return key.GetLength() >= 3 && key[0] == L'P' && key[1] >= L'1' && key[1] <= L'3' && key[2] == L'-';
}

} // namespace

// ---- the image ----

WORD RefFileSum(const BYTE* data, size_t size)
{
    unsigned sum = 0;
    for (size_t i = 0; i < size; ++i)
        sum += data[i];
    // Only the low 16 bits count: bytes FF and 02 give 0x0101, and a total of 65536 becomes 0.
    return static_cast<WORD>(sum & 0xFFFF);
}

std::vector<BYTE> FormatRefFile(const CObList& managers)
{
    std::vector<BYTE> bytes = StoreRecords(managers);
    const WORD sum = RefFileSum(bytes.data(), bytes.size());
    // Low byte first, as IsRefFileImageValid reads it: a sum of 0x1234 is stored as 34 12. The sum
    // does not cover these two bytes.
    bytes.push_back(static_cast<BYTE>(sum & 0xFF));
    bytes.push_back(static_cast<BYTE>(sum >> 8));
    return bytes;
}

bool IsRefFileImageValid(const BYTE* data, size_t size)
{
    if (size < 2)
        return false;
    const size_t body = size - 2;
    // An all-zero body has the sum 0 and would agree with a zero trailer, so one nonzero byte is
    // demanded. The bytes 01 02 03 00 pass, as 1 + 2 = 3; a trailer without a body fails.
    bool nonzero = false;
    for (size_t i = 0; i < body && !nonzero; ++i)
        nonzero = data[i] != 0;
    const WORD stored = static_cast<WORD>(data[body] | (data[body + 1] << 8));
    return nonzero && RefFileSum(data, body) == stored;
}

// Fills the managers already in the list and adds none. After FALSE some may be partly filled, so
// the caller has to discard them, as Load does. Bytes left over behind the last manager are not
// looked at.
BOOL ParseRefFile(const BYTE* data, size_t size, CObList& managers)
{
    std::vector<BYTE> copy(data, data + size);
    CMemFile memory(copy.empty() ? nullptr : copy.data(), static_cast<UINT>(copy.size()));
    CArchive ar(&memory, CArchive::load, 4096);
    BOOL ok = TRUE;
    try {
        for (POSITION pos = managers.GetHeadPosition(); pos;)
            static_cast<CRefManager*>(managers.GetNext(pos))->Serialize(ar);
    } catch (CException* e) {
        e->Delete();
        ok = FALSE;
    }
    // Abort closes the archive without throwing, which also suits one whose reading has just
    // failed.
    ar.Abort();
    return ok;
}

// ---- the document's file ----

BOOL CRefFile::Write(const CString& path)
{
    const auto& settings = TheProgramSettings().reference;
    if (settings.file == 0 || settings.precreate == 0)
        return TRUE;
    const CString refPath = ReplaceExtWithRef(path);
    if (path.IsEmpty() || refPath.IsEmpty())
        return FALSE;
    // The side file describes the drawing at that path: with the drawing
    // gone from it (its folder removed while the document was open) there
    // is nothing to describe, and nothing to ask the user about.
    if (!PathFileExists(path.GetString()))
        return FALSE;
    const std::vector<BYTE> bytes = FormatRefFile(m_doc.m_RefManagers);
    if (KvWriteFileAtomic(KvNativePath(refPath), bytes.data(), bytes.size()))
        return TRUE;
    // Taken at once, before another system call can overwrite it.
    const LONG cause = static_cast<LONG>(GetLastError());
    if (m_doc.m_bReadOnly)
        return FALSE;
    // The refusal names its own cause: a full disk is no denied access.
    CFileException error(CFileException::OsErrorToException(cause), cause, refPath);
    ReportFileError(error, refPath);
    return FALSE;
}

// Changes the file it checks: 1002 bytes become 1000. Run it once per written file, since a second
// run would take the last two record bytes for the sum and cut those off too.
BOOL CRefFile::Check(const CString& path)
{
    const CString refPath = ReplaceExtWithRef(path);
    if (refPath.IsEmpty() || IsFileAllZero(refPath))
        return FALSE;
    ULONGLONG refTime = 0, drawingTime = 0;
    // The drawing's time comes from the file the document has open, not from path.
    if (!WriteTime(refPath, refTime) || !WriteTime(m_doc.m_File.GetFilePath(), drawingTime))
        return FALSE;
    // Compared at full resolution, not by the second: a REF written in the
    // same second as a later change of the drawing would bring back stale
    // references. Written in the same instant cannot be told apart from
    // written before it: rebuilt.
    if (refTime <= drawingTime)
        return FALSE;
    // The trailer comes off the file here, whatever the sum says: the reader
    // takes the records alone, and the close writes the file whole again.
    CFile file;
    if (!file.Open(refPath, CFile::modeReadWrite | CFile::shareDenyWrite | CFile::typeBinary))
        return FALSE;
    const ULONGLONG length = file.GetLength();
    if (length < 2 || length > 0x7FFFFFFFULL)
        return FALSE;
    std::vector<BYTE> bytes(static_cast<size_t>(length));
    size_t done = 0;
    while (done < bytes.size()) {
        const UINT got = file.Read(bytes.data() + done, static_cast<UINT>(bytes.size() - done));
        if (got == 0)
            return FALSE;
        done += got;
    }
    const bool valid = IsRefFileImageValid(bytes.data(), bytes.size());
    try {
        file.SetLength(length - 2);
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
    return valid ? TRUE : FALSE;
}

BOOL CRefFile::Read(const CString& path)
{
    const CString refPath = ReplaceExtWithRef(path);
    std::vector<BYTE> bytes;
    CFileException error;
    if (!ReadWholeFile(refPath, bytes, &error)) {
        ReportFileError(error, refPath);
        return FALSE;
    }
    // A parse failure gives FALSE without a message, unlike the failed open above.
    return ParseRefFile(bytes.data(), bytes.size(), m_doc.m_RefManagers);
}

// Rebuilds the page table from nothing, but appends to m_RefManagers without emptying it, so Load
// deletes the old records first. With no file open the count is 0 and the table ends up empty.
void CRefFile::BuildPageRecords(BOOL withRecords)
{
    CLentraxDoc& doc = m_doc;
    while (!doc.m_PageTable.IsEmpty())
        delete static_cast<CMemPageInfo*>(doc.m_PageTable.RemoveHead());
    const int pageCount = doc.m_File.m_hFile != CFile::hFileNull ? doc.m_ZbnHeader.pageCount : 0;
    for (int n = 1; n <= pageCount && n <= 0x7FFF; ++n) {
        if (withRecords)
            FrameFileHost().StepProgress();
        // An unreadable page still gets a row, because rows are found by position: if page 2 had
        // none, page 3 would sit at index 1. It gets no CRefManager, though.
        auto* row = new CMemPageInfo;
        CDLL_Rawfile reader;
        CPageInfo info;
        if (reader.GetPageInfo(doc.m_File, static_cast<short>(n), info)) {
            row->m_bValid = 1;
            row->m_PageInfo = info;
            if (withRecords) {
                auto* record = new CRefManager;
                record->m_nPage = static_cast<WORD>(n);
                record->m_PageInfo = info;
                doc.m_RefManagers.AddTail(record);
                if (!info.m_strTitle.IsEmpty())
                    AddPageTitle(doc, info.m_strTitle);
            }
        }
        doc.m_PageTable.AddTail(row);
    }
}

void CRefFile::LoadPageInfoCache() { BuildPageRecords(FALSE); }

CString CRefFile::LoadedKey(CLentraxDoc& doc, const CReference& entry, const CPageInfo& info)
{
    // I/O attributes are settled first, whatever the page kind. Otherwise, under PLC class
    // addressing, P2-X0 on a page of kind 1 is its own key, while on kind 3 MakeKey forms it.
    if (IsIoReferenceAttribute(entry.Code))
        return CCrossReferenceModel::MakeKey(entry, info, TRUE);
    // An address filed with its CPU prefix was stored with it.
    if ((info.pageKind == 1 || info.pageKind == 6) && StartsWithCpuPrefix(entry.Name) && IsPlcClassAddressing(doc))
        return entry.Name;
    return CCrossReferenceModel::MakeKey(entry, info, FALSE);
}

BOOL CRefFile::Load(const CString& path)
{
    CLentraxDoc& doc = m_doc;
    CFrameFileHost& host = FrameFileHost();
    CString text;
    text.Format(L"%s %s", static_cast<const wchar_t*>(path),
                static_cast<const wchar_t*>(CircuitString(IDS_CREATING_MANAGED_TABLE)));
    const int pageCount = doc.m_File.m_hFile != CFile::hFileNull ? doc.m_ZbnHeader.pageCount : 0;
    // Two steps for each page: 50 pages give 100, half for building the records and half for
    // filing them. An unreadable page has no record and takes no second step.
    host.BeginProgress(text, 2 * pageCount);
    doc.DeleteRefManagers();
    BuildPageRecords(TRUE);
    if (!Read(path)) {
        // The failed read may leave half-filled records, so they are deleted together with the
        // page table built alongside them.
        doc.DeleteRefManagers();
        while (!doc.m_PageTable.IsEmpty())
            delete static_cast<CMemPageInfo*>(doc.m_PageTable.RemoveHead());
        host.EndProgress();
        return FALSE;
    }
    // The 10 is the map's allocation block, not a limit on its entries.
    if (doc.m_pRefNameMap == nullptr)
        doc.m_pRefNameMap = new CMapStringToOb(10);
    CCrossReferenceModel model(doc);
    for (POSITION pos = doc.m_RefManagers.GetHeadPosition(); pos;) {
        host.StepProgress();
        auto* record = static_cast<CRefManager*>(doc.m_RefManagers.GetNext(pos));
        for (POSITION at = record->m_RefList.GetHeadPosition(); at;) {
            auto* entry = static_cast<CReference*>(record->m_RefList.GetNext(at));
            model.FileUnderKey(entry, LoadedKey(doc, *entry, record->m_PageInfo), record->m_PageInfo, TRUE);
        }
    }
    host.EndProgress();
    host.RestartCurrentCommand();
    return TRUE;
}

void CRefFile::Delete(const CString& path)
{
    const CString refPath = ReplaceExtWithRef(path);
    CFileStatus status;
    // A missing file counts as already deleted and shows no message.
    if (refPath.IsEmpty() || !CFile::GetStatus(refPath, status))
        return;
    try {
        CFile::Remove(refPath);
    } catch (CFileException* e) {
        ReportFileError(*e, refPath);
        e->Delete();
    }
}
