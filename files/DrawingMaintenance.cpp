/*
 * Rewrites drawing files to compact them, to enlarge their clusters or to bring back deleted
 * pages. Optimising and extending share one path: create a new file from the header, copy all
 * pages with CopyDrawingPages, carry over header bytes, and put the copy in the drawing's place
 * only when no page is lacking. The former file stays beside it under another extension. Recovery
 * works in place instead: it makes a backup, looks for cluster chains that no page owns, and adds
 * the plausible ones to the page table.
 */
#include "files/DrawingMaintenance.h"

#include "common/FileKind.h"
#include "common/PageSelection.h"
#include "common/TaskbarOffsets.h"
#include "files/FrameFileCommon.h"
#include "files/FrameFileHost.h"
#include "outside/entcore/Entity.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/core/Exceptions.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/files/File.h"
#include "platform/core/files/FileSystem.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Marks the last cluster of a chain; any other entry names the cluster that follows.
constexpr WORD kChainEnd = 0xFFFE;
// Marks clusters of owned chains in the working copy of FindUnownedChains. An entry that already
// holds this value in the file is passed over in the same way.
constexpr WORD kChainSeen = 0xFFFF;

// The ten seal bytes of an authenticated drawing go with its pages into the
// optimised copy: the content is the same, so the authentication stays. The
// header image family carries them in its header record already; the other
// two keep them in their header block ("#ZMN" at 66, the new family at 512).
void CarrySeal(CFile& source, CFile& target)
{
    BYTE tag[4] = {};
    source.SeekToBegin();
    // A zero second byte tells the header image family, which needs no carrying; a file too short
    // for the tag is left alone too.
    if (source.Read(tag, sizeof tag) != sizeof tag || tag[1] == 0)
        return;
    const LONGLONG at = std::memcmp(tag, "#ZMN", 4) == 0 ? 66 : 512;
    BYTE seal[10] = {};
    source.Seek(at, CFile::begin);
    if (source.Read(seal, sizeof seal) != sizeof seal)
        return;
    target.Seek(at, CFile::begin);
    target.Write(seal, sizeof seal);
    target.Flush();
}

// The new family's header block holds the drawing-information entries, the
// type, note and mode fields another writer keeps there; the drawing header
// we read does not carry them, so a copy made from it would lose them. They
// go over from the drawing's block as they are; the tables (2923-2942) are
// the copy's own.
void CarryHeaderBlock(CFile& source, CFile& target)
{
    constexpr LONGLONG kEntriesAt = 543;
    constexpr LONGLONG kTablesAt = 2923;
    constexpr LONGLONG kTablesEnd = 2943;
    constexpr LONGLONG kFontsAt = 4261;
    BYTE tag[4] = {};
    source.SeekToBegin();
    if (source.Read(tag, sizeof tag) != sizeof tag || tag[1] == 0 || std::memcmp(tag, "#ZMN", 4) == 0 ||
        std::memcmp(tag, "#CLP", 4) == 0)
        return;
    // The block is 4261 - 543 = 3718 bytes. The first 2380 go over, the 20 bytes of the tables are
    // left out, and the last 1318 follow from offset 2400 of the block.
    std::vector<BYTE> block(static_cast<std::size_t>(kFontsAt - kEntriesAt));
    source.Seek(kEntriesAt, CFile::begin);
    if (source.Read(block.data(), static_cast<UINT>(block.size())) != block.size())
        return;
    target.Seek(kEntriesAt, CFile::begin);
    target.Write(block.data(), static_cast<UINT>(kTablesAt - kEntriesAt));
    target.Seek(kTablesEnd, CFile::begin);
    target.Write(block.data() + (kTablesEnd - kEntriesAt), static_cast<UINT>(kFontsAt - kTablesEnd));
    target.Flush();
}

void FreeEntities(CObList& list)
{
    while (!list.IsEmpty())
        delete static_cast<CEntity*>(list.RemoveHead());
}

void ShowPagesUnread(const std::vector<int>& pages)
{
    CString text;
    text.Format(FrameText(IDS_MAINT_PAGES_UNREAD), PageNumberList(pages).GetString());
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

void ShowFileException(CFileException* e)
{
    // The exception is caught by pointer, so it must be deleted here once it has been reported;
    // callers must not use it afterwards.
    ReportFileError(*e);
    e->Delete();
}

void NotifyRewritten(const CString& path)
{
    CWnd* main = FrameFileHost().GetMainWindow();
    // SendMessage returns only when the window has handled the message, so the pointer into path
    // stays valid for as long as the receiver needs it.
    if (main != nullptr && main->GetSafeHwnd() != nullptr)
        main->SendMessage(FM_FILE_REWRITTEN, reinterpret_cast<WPARAM>(path.GetString()), 0);
}

// A read-only attribute cleared, then the file deleted; a file error is
// thrown on failure.
void RemoveClearingReadOnly(const CString& path, std::string* log, char attrToken)
{
    // Windows refuses to delete a read-only file, so the attribute goes first. When the attributes
    // cannot be read, Remove is still tried and throws its own error.
    const DWORD attributes = GetFileAttributes(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        if (log != nullptr)
            *log += attrToken;
        SetFileAttributes(path, attributes & ~FILE_ATTRIBUTE_READONLY);
    }
    CFile::Remove(path);
}

// The step log of an optimisation: "progress:" and one token per step.
class COptimizeLog {
public:
    bool Create()
    {
        const CString path = KvProgramFolderPath(L"optimize.log");
        CFileException error;
        if (!m_file.Open(path, CFile::modeCreate | CFile::modeWrite, &error)) {
            ReportFileError(error);
            return false;
        }
        m_text = "progress:";
        return true;
    }
    // Each step reached adds the next number and special steps add a letter. A full run with no
    // leftover files gives "progress:123c456789"; one that ends because the new file cannot be
    // created stops at "progress:123c".
    void Count() { m_text += std::to_string(m_n++); }
    void Token(char c) { m_text += c; }
    std::string& Text() { return m_text; }
    // The log is written on every way out, so a failure shows how far it got.
    ~COptimizeLog()
    {
        if (!m_file.IsOpen())
            return;
        m_text += '\n';
        // An exception must not leave a destructor, so a failed write of the log is dropped.
        try {
            m_file.Write(m_text.data(), static_cast<UINT>(m_text.size()));
            m_file.Close();
        } catch (CFileException* e) {
            e->Delete();
        }
    }

private:
    CFile m_file;
    std::string m_text;
    int m_n = 1;
};

// Every page of the source written under its number into the target.
// Unread pages are listed; a write failure stops the copy (FALSE).
BOOL CopyDrawingPages(CFile& source, CFile& target, ZbnHeaderED& targetHeader, int pages, std::vector<int>& unread,
                      bool cancellable, bool& cancelled)
{
    // Pages keep their numbers. An unread page does not end the loop, so the caller can name all
    // of them in one message.
    for (int n = 1; n <= pages; ++n) {
        if (cancellable) {
            if (!FrameFileHost().StepCancellableProgress()) {
                // A cancelled copy also returns TRUE, because nothing failed to be written; the
                // caller must test cancelled as well.
                cancelled = true;
                return TRUE;
            }
        }
        CObList list;
        CDLL_Rawfile reader(&list);
        // The read gets a header of its own, so that it cannot disturb targetHeader, which every
        // page write shares.
        ZbnHeaderED scratch;
        std::memset(&scratch, 0, sizeof(scratch));
        UINT count = 0;
        CPageInfo info;
        if (!reader.OpenedZbnDataRead(source, &scratch, static_cast<short>(n), count, &info, 0)) {
            FreeEntities(list);
            unread.push_back(n);
            if (!cancellable)
                FrameFileHost().StepProgress();
            continue;
        }
        CDLL_Rawfile writer(&list);
        // A format included in the page is kept in the reader and not in the list; without this
        // step the copied page would lack it.
        if (reader.m_bIncludeFormat)
            writer.SetWriterFormatData(reader.m_pIncludeFormat, reader.m_IncludeSymHeader, reader.m_IncludeReference,
                                       &reader.m_IncludeRefArea);
        const int written = writer.OpenedZbnDataWrite(target, &targetHeader, static_cast<short>(n), &info, 0);
        writer.IncludeFormatDataFree();
        FreeEntities(list);
        if (!cancellable)
            FrameFileHost().StepProgress();
        // Tested only after the entities are freed and the progress has moved, so a failed write
        // leaves no entities behind.
        if (!written)
            return FALSE;
    }
    return TRUE;
}

// A half-written table is undone: the drawing as it was before the recovery.
void RestoreFromBackup(const CString& path, const CString& backupPath)
{
    // The backup is deleted only when the copy back succeeded; otherwise it stays as the whole
    // copy of the drawing.
    if (CopyFile(backupPath, path, FALSE))
        DeleteFile(backupPath);
}

}  // namespace

CString ReplaceFileExtension(const CString& path, const CString& extension)
{
    const int dot = path.ReverseFind(L'.');
    // A dot counts as the start of an extension only behind the last slash. C:\v1.2\plan therefore
    // keeps its folder name and becomes C:\v1.2\plan.pd_ for the extension pd_.
    const int slash = std::max(path.ReverseFind(L'\\'), path.ReverseFind(L'/'));
    const CString base = dot > slash ? path.Left(dot) : path;
    return base + L"." + extension;
}

bool IsPlausiblePageRecord(const CPageInfo& info)
{
    // Chains found by recovery may hold any bytes, so the record must fall within these bounds
    // before its chain is taken as a page.
    if (info.pageKind >= 10 || info.paperKind >= 7 || info.gridLayout >= 3)
        return false;
    // Each of these has to fit in one byte. The casts to WORD make a negative value large, for
    // example -1 becomes 65535, so it fails the same test.
    const WORD values[] = {info.rowCount,
                           info.columnCount,
                           info.rowPitch,
                           info.columnPitch,
                           static_cast<WORD>(info.labelShown[0]),
                           static_cast<WORD>(info.labelShown[1])};
    return std::all_of(std::begin(values), std::end(values), [](WORD v) { return v <= 255; });
}

std::vector<WORD> FindUnownedChains(const std::vector<WORD>& fat, const std::vector<WORD>& owned)
{
    // Finds the first clusters of chains that belong to no page. With the table {0xFFFE, 2,
    // 0xFFFE, 4, 0xFFFE} and owned starts 0 and 1, clusters 0, 1 and 2 are wiped. Cluster 4 is
    // then the only end left, the walk back from it leads to 3, and the result is {3}.
    const size_t size = fat.size();
    std::vector<WORD> table = fat;
    // Owned chains are wiped; a loop or a step out of the table ends a walk.
    for (WORD first : owned) {
        size_t k = first;
        size_t steps = 0;
        while (k < size && table[k] != kChainSeen && steps++ <= size) {
            const WORD next = table[k];
            // Marked before the walk moves on, so a chain that loops meets its own mark and stops.
            table[k] = kChainSeen;
            if (next == kChainEnd)
                break;
            k = next;
        }
    }
    // The lowest cluster naming each cluster, among those still unowned.
    std::vector<long> previous(size, -1);
    // The first cluster to name another one keeps the place. If 5 and 6 both name end cluster 7,
    // previous[7] is 5, and only the chain that starts at 5 is returned.
    for (size_t i = 0; i < size; ++i) {
        const WORD next = table[i];
        if (next != kChainSeen && next != kChainEnd && next < size && previous[next] < 0)
            previous[next] = static_cast<long>(i);
    }
    std::vector<WORD> chains;
    std::vector<char> visited(size, 0);
    for (size_t k = 0; k < size; ++k) {
        // Each end mark that is still unowned starts one search. An end that no cluster names is
        // its own head, a chain of a single cluster.
        if (table[k] != kChainEnd)
            continue;
        size_t head = k;
        bool sound = true;
        // Cleared for every end, because the marks only serve to notice a loop within one walk
        // back.
        std::fill(visited.begin(), visited.end(), 0);
        visited[k] = 1;
        while (previous[head] >= 0) {
            head = static_cast<size_t>(previous[head]);
            if (visited[head]) {
                sound = false;
                break;
            }
            visited[head] = 1;
        }
        // The forward walk from the head must end at k: otherwise the chain
        // joins another one and is not a page of its own.
        if (sound) {
            size_t c = head;
            size_t steps = 0;
            while (c != k && c < size && steps++ <= size)
                c = table[c];
            sound = c == k;
        }
        if (sound)
            chains.push_back(static_cast<WORD>(head));
    }
    return chains;
}

// ---- optimise ----

BOOL OptimizeDrawingFile(const CString& path)
{
    COptimizeLog log;
    if (!log.Create())
        return FALSE;
    CFile source;
    CFileException error;
    // Other programs may read the drawing but not write it until it is closed, so the copy cannot
    // mix two states of the file.
    if (!source.Open(path, CFile::modeRead | CFile::shareDenyWrite, &error)) {
        ReportFileError(error);
        return FALSE;
    }
    log.Count();
    CDLL_Rawfile headerReader;
    if (!headerReader.ZumenHeaderRead(source)) {
        AfxMessageBox(FrameText(IDS_FRAME_HEADER_READ_FAILED), MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    ZbnHeaderED header = headerReader.m_ZbnHeader;
    const int pages = header.pageCount;
    log.Count();

    // Both names lie in the drawing's own folder, so the swap at the end needs only renames and no
    // second copying of the data.
    const CString tempPath = ReplaceFileExtension(path, L"$$_");
    const CString formerPath = ReplaceFileExtension(path, L"pd_");
    try {
        // A file left under this name by an earlier run is removed first, even if it is read-only.
        if (PathFileExists(tempPath)) {
            log.Token('a');
            RemoveClearingReadOnly(tempPath, &log.Text(), 'b');
        }
    } catch (CFileException* e) {
        ShowFileException(e);
        return FALSE;
    }
    log.Count();
    log.Token('c');
    CDLL_Rawfile creator;
    creator.m_nDrawingType = headerReader.m_nDrawingType;
    // A separate copy is passed to the creation and to the page writes, so the authentication test
    // further down still sees the header as it was read.
    ZbnHeaderED newHeader = header;
    if (!creator.ZbnDataCreate(tempPath, &newHeader)) {
        AfxMessageBox(FrameText(IDS_MAINT_CREATE_FAILED), MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    log.Count();
    CFile target;
    if (!target.Open(tempPath, CFile::modeReadWrite | CFile::shareDenyWrite, &error)) {
        ReportFileError(error);
        DeleteFile(tempPath);
        return FALSE;
    }
    log.Count();

    // One step for each page and one more for the swap of the files.
    FrameFileHost().BeginProgress(FrameText(IDS_OPTIMIZE_RUNNING), pages + 1);
    std::vector<int> unread;
    bool cancelled = false;
    BOOL copied = CopyDrawingPages(source, target, newHeader, pages, unread, false, cancelled);
    // The header block and the seal go into the new file too: without them
    // the optimised drawing would lose its settings and its authentication.
    if (copied) {
        try {
            // Carried over after the pages, so that the page writes cannot replace these bytes
            // again.
            CarryHeaderBlock(source, target);
            if (header.authenticated)
                CarrySeal(source, target);
        } catch (CFileException* e) {
            e->Delete();
            copied = FALSE;
        }
    }
    log.Count();
    // Taken while both files are still open; the closing message shows the two sizes.
    const ULONGLONG oldSize = source.GetLength();
    const ULONGLONG newSize = target.GetLength();
    // Both files must be closed before the swap, since Windows does not rename a file that is held
    // open without delete sharing.
    source.Close();
    target.Close();
    log.Count();
    // A drawing that loses pages is not replaced: the user keeps it whole.
    if (!copied || !unread.empty()) {
        FrameFileHost().EndProgress();
        DeleteFile(tempPath);
        if (!copied)
            AfxMessageBox(FrameText(IDS_WRITE_FAILED), MB_OK | MB_ICONSTOP);
        else
            ShowPagesUnread(unread);
        return FALSE;
    }

    try {
        // Rename does not replace an existing file, so the former drawing of an earlier run is
        // deleted here. Just one former version is kept.
        if (PathFileExists(formerPath)) {
            log.Token('e');
            RemoveClearingReadOnly(formerPath, &log.Text(), 'f');
        }
        log.Count();
        CFile::Rename(path, formerPath);
    } catch (CFileException* e) {
        FrameFileHost().EndProgress();
        ShowFileException(e);
        return FALSE;
    }
    log.Count();
    try {
        // Between the two renames no file has the drawing's name; if this one fails, the handler
        // below undoes the first.
        CFile::Rename(tempPath, path);
    } catch (CFileException* e) {
        // The drawing goes back under its own name, the copy is dropped.
        FrameFileHost().EndProgress();
        ShowFileException(e);
        try {
            CFile::Rename(formerPath, path);
            DeleteFile(tempPath);
            AfxMessageBox(FrameText(IDS_MAINT_RENAME_BACK), MB_OK | MB_ICONEXCLAMATION);
        } catch (CFileException* again) {
            ShowFileException(again);
        }
        return FALSE;
    }
    FrameFileHost().StepProgress();
    FrameFileHost().EndProgress();
    // Sent only once the new file stands under the drawing's name, so that the receiver can read
    // it again at once.
    NotifyRewritten(path);
    CString done;
    done.Format(FrameText(IDS_OPTIMIZE_DONE), static_cast<int>(oldSize), static_cast<int>(newSize),
                formerPath.GetString());
    AfxMessageBox(done, MB_OK | MB_ICONINFORMATION);
    return TRUE;
}

// ---- extend ----

BOOL ExtendDrawingDataArea(const CString& path)
{
    CString ask;
    ask.Format(L"%s\n\n%s", path.GetString(), FrameText(IDS_EXTEND_ASK).GetString());
    if (AfxMessageBox(ask, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return FALSE;
    CFile source;
    CFileException error;
    if (!source.Open(path, CFile::modeReadWrite | CFile::shareDenyWrite, &error)) {
        ReportFileError(error);
        return FALSE;
    }
    CDLL_Rawfile headerReader;
    ZbnHeaderED header;
    std::memset(&header, 0, sizeof(header));
    UINT count = 0;
    CPageInfo info;
    // Pages are numbered from 1; the read with number 0 is used here for the header values it
    // leaves in headerReader.
    if (!headerReader.OpenedZbnDataRead(source, &header, 0, count, &info, 0)) {
        AfxMessageBox(FrameText(IDS_READ_FAILED), MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    // Computed as an int and tested against the maximum before it is narrowed to WORD, so a large
    // sum cannot wrap round. A size of 2048 becomes 4096.
    const int clusterSize = headerReader.m_ZbnHeader.clusterSize + 2048;
    if (clusterSize > kMaxClusterSize) {
        AfxMessageBox(FrameText(IDS_EXTEND_MAXIMUM), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    ZbnHeaderED newHeader = headerReader.m_ZbnHeader;
    newHeader.clusterSize = static_cast<WORD>(clusterSize);
    const int pages = newHeader.pageCount;

    // The new file is built in the temporary folder, which may be on another volume, so it is
    // copied into place later and not renamed.
    const CString tempPath = KvTempFileName(KvTempPath(), L"~ZMN");
    CDLL_Rawfile creator;
    creator.m_nDrawingType = headerReader.m_nDrawingType;
    if (tempPath.IsEmpty() || !creator.ZbnDataCreate(tempPath, &newHeader)) {
        if (!tempPath.IsEmpty())
            DeleteFile(tempPath);
        AfxMessageBox(FrameText(IDS_EXTEND_TEMP_FAILED), MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    CFile target;
    if (!target.Open(tempPath, CFile::modeReadWrite | CFile::shareDenyWrite, &error)) {
        ReportFileError(error);
        DeleteFile(tempPath);
        return FALSE;
    }
    FrameFileHost().BeginCancellableProgress(path, pages);
    std::vector<int> unread;
    bool cancelled = false;
    BOOL copied = CopyDrawingPages(source, target, newHeader, pages, unread, true, cancelled);
    FrameFileHost().EndCancellableProgress();
    // Cancelling leaves copied at TRUE, so both are tested before the header block is carried
    // over.
    if (copied && !cancelled) {
        try {
            CarryHeaderBlock(source, target);
        } catch (CFileException* e) {
            e->Delete();
            copied = FALSE;
        }
    }
    // Closed before any of the outcomes below, because each of them deletes, renames or copies
    // these files.
    source.Close();
    target.Close();
    if (cancelled) {
        DeleteFile(tempPath);
        return FALSE;
    }
    if (!copied) {
        DeleteFile(tempPath);
        AfxMessageBox(FrameText(IDS_WRITE_FAILED), MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    // The drawing is not replaced by a copy that lacks pages.
    if (!unread.empty()) {
        DeleteFile(tempPath);
        ShowPagesUnread(unread);
        return FALSE;
    }
    const CString formerPath = ReplaceFileExtension(path, L"$$$");
    try {
        if (PathFileExists(formerPath))
            RemoveClearingReadOnly(formerPath, nullptr, 0);
        // The drawing moves aside under the extension $$$ and stays there as the former version
        // after a successful run.
        CFile::Rename(path, formerPath);
    } catch (CFileException* e) {
        DeleteFile(tempPath);
        ShowFileException(e);
        return FALSE;
    }
    if (!CopyFile(tempPath, path, FALSE)) {
        DeleteFile(tempPath);
        // The former file takes back its name, so a failed copy does not leave the drawing under
        // the $$$ extension.
        MoveFile(formerPath, path);
        AfxMessageBox(FrameText(IDS_EXTEND_COPY_FAILED), MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    DeleteFile(tempPath);
    NotifyRewritten(path);
    CString done;
    done.Format(FrameText(IDS_EXTEND_DONE), formerPath.GetString());
    AfxMessageBox(done, MB_OK | MB_ICONINFORMATION);
    return TRUE;
}

// ---- recover ----

int RecoverDeletedPages(const CString& path, const CString& backupPath, CArray<WORD, WORD>& clusters)
{
    // The backup is made before the drawing is opened for writing, and replaces a file already at
    // backupPath. It is deleted when nothing is recovered and kept after a success.
    if (!CopyFile(path, backupPath, FALSE)) {
        ShowLastErrorMessage();
        return -1;
    }
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeReadWrite | CFile::shareDenyWrite, &error)) {
        ReportFileError(error);
        DeleteFile(backupPath);
        return -1;
    }
    CDLL_Rawfile raw;
    ZbnHeaderED header;
    std::memset(&header, 0, sizeof(header));
    UINT count = 0;
    CPageInfo scratch;
    if (!raw.OpenedZbnDataRead(file, &header, 0, count, &scratch, 0)) {
        file.Close();
        DeleteFile(backupPath);
        return -1;
    }
    const int pageCount = raw.m_ZbnHeader.pageCount;
    const int capacity = raw.m_ZbnHeader.pageCapacity;
    const int fatCount = raw.m_ZbnHeader.fatCount;
    // Entry 0 belongs to the header, so a capacity of 100 leaves room for 99 pages and a count of
    // 99 has no free entry. Cluster numbers have 16 bits, which limits the table to 0x10000
    // entries.
    if (pageCount >= capacity - 1 || capacity <= 0 || fatCount <= 0 || fatCount > 0x10000) {
        file.Close();
        DeleteFile(backupPath);
        return 0;
    }
    std::vector<BYTE> table(static_cast<size_t>(capacity) * 3);
    std::vector<WORD> fat(static_cast<size_t>(fatCount));
    try {
        bool whole = true;
        file.Seek(raw.m_ZbnHeader.pageTableOffset, CFile::begin);
        // A short read counts as a failure, since a table known only in part would make owned
        // clusters look free.
        whole = file.Read(table.data(), static_cast<UINT>(table.size())) == table.size();
        std::vector<BYTE> fatBytes(fat.size() * 2);
        if (whole) {
            file.Seek(raw.m_ZbnHeader.fatOffset, CFile::begin);
            whole = file.Read(fatBytes.data(), static_cast<UINT>(fatBytes.size())) == fatBytes.size();
        }
        if (!whole) {
            file.Close();
            DeleteFile(backupPath);
            return -1;
        }
        for (size_t i = 0; i < fat.size(); ++i)
            fat[i] = static_cast<WORD>(fatBytes[2 * i] | (fatBytes[2 * i + 1] << 8));
    } catch (CFileException* e) {
        ShowFileException(e);
        file.Close();
        DeleteFile(backupPath);
        return -1;
    }

    CWaitCursor wait;
    // Pages 1..count and the header's own chain (entry 0) are owned.
    std::vector<WORD> owned;
    // An entry whose state byte is not zero is left out, so the chain it still names can be found
    // again. The cluster number is stored low byte first: the bytes 0x34 and 0x12 give 0x1234.
    for (int n = 0; n <= pageCount; ++n) {
        if (table[3 * n] == 0)
            owned.push_back(static_cast<WORD>(table[3 * n + 1] | (table[3 * n + 2] << 8)));
    }
    // The last page number is limited both by the general page limit and by the entries of this
    // file's table.
    const int last = std::min(kLastDrawingPage, capacity - 1);
    int taken = 0;
    for (WORD first : FindUnownedChains(fat, owned)) {
        if (pageCount + taken >= last)
            break;
        CPageInfo info;
        CDLL_Rawfile recordReader;
        // A chain whose record cannot be read is no page we could show.
        if (!recordReader.GetPageInfoFromStartFat(file, first, info) || !IsPlausiblePageRecord(info))
            continue;
        ++taken;
        // Recovered pages follow the existing ones. With 5 pages the first one becomes page 6, and
        // its entry starts at byte 18 of the table.
        const size_t at = static_cast<size_t>(pageCount + taken) * 3;
        table[at] = 0;
        table[at + 1] = static_cast<BYTE>(first & 0xFF);
        table[at + 2] = static_cast<BYTE>(first >> 8);
        // The caller receives the first cluster of each recovered page, in the order of the new
        // page numbers.
        clusters.Add(first);
    }
    // Nothing has been written to the drawing up to this point, so the backup can go.
    if (taken == 0) {
        file.Close();
        DeleteFile(backupPath);
        return 0;
    }
    try {
        // The table goes first and the header with the new count after it, so the count does not
        // name entries that are not yet in the file.
        file.Seek(raw.m_ZbnHeader.pageTableOffset, CFile::begin);
        file.Write(table.data(), static_cast<UINT>(table.size()));
        raw.m_ZbnHeader.pageCount = static_cast<std::int16_t>(pageCount + taken);
        if (!raw.ZumenHeaderWrite(file, 0)) {
            // Closed before the restore, because this handle denies writing to others and the copy
            // back over the drawing would fail.
            file.Close();
            RestoreFromBackup(path, backupPath);
            AfxMessageBox(FrameText(IDS_WRITE_FAILED), MB_OK | MB_ICONSTOP);
            return -1;
        }
    } catch (CFileException* e) {
        ShowFileException(e);
        file.Close();
        RestoreFromBackup(path, backupPath);
        return -1;
    }
    file.Close();
    return taken;
}
