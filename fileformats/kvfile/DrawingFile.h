#pragma once
// The one place where the drawing-file code touches files: an open file read
// and written at explicit positions, over the platform's CFile. A caller's
// open CFile can be borrowed. Results say how much was done; the platform's
// file exceptions are caught here and become those results, so a damaged or
// vanished file is a failure, never a crash.
//
// While a CSaveJournal is alive for the file, writes are held by it and
// reads see them. Opening a drawing (by path or over a caller's file) first
// rolls back a save that was interrupted (see SaveJournal.h) and removes the
// temporaries that an interrupted creation or replacement left beside it.

#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <memory>

class CFile;
class CSaveJournal;

class CDrawingFile {
public:
    CDrawingFile();
    // Works on the caller's open file, which stays the caller's.
    explicit CDrawingFile(CFile& borrowed);
    ~CDrawingFile();
    CDrawingFile(const CDrawingFile&) = delete;
    CDrawingFile& operator=(const CDrawingFile&) = delete;

    // Opens an existing file for reading, others may read and write it.
    bool OpenRead(const wchar_t* path);
    // Opens an existing file for reading and writing; nothing is truncated.
    bool OpenReadWrite(const wchar_t* path);
    // Creates the file, or empties an existing one, for reading and writing.
    bool Create(const wchar_t* path);
    // Closes a file this object opened; false when written bytes were lost.
    bool Close();
    bool IsOpen() const;

    // The file's length in bytes, -1 when it cannot be told.
    long long Length();
    // Reads up to count bytes at position; returns the bytes read (0 at the
    // end or on an error).
    int ReadAt(long long position, void* buffer, int count);
    // Writes count bytes at position; false unless every byte was written.
    bool WriteAt(long long position, const void* buffer, int count);
    // The same for a place that holds nothing in use (a free cluster): a
    // save need not keep its old bytes.
    bool WriteFresh(long long position, const void* buffer, int count);
    // Cuts or extends the file.
    bool SetLength(long long length);
    CFile* File() const { return m_file; }
    // Pushes written bytes to the disk.
    bool Flush();

    static bool Exists(const wchar_t* path);
    // A name beside the target for the file that replaces it once complete
    // (the platform's KvTempPathBeside: what cut-off writes of the target
    // left there is removed first).
    static CString TempPathBeside(const wchar_t* target);
    // Copies the whole file; false (and no destination left) on any error.
    static bool CopyWhole(const wchar_t* from, const wchar_t* to);
    // Renames from over to, in one step.
    static bool ReplaceWith(const wchar_t* from, const wchar_t* to);
    // Replaces the file by count bytes: written and flushed beside it, then
    // renamed over it; the file beside never stays behind on a failure.
    enum class Replaced { Done, NotCreated, NotWritten };
    static Replaced ReplaceWhole(const wchar_t* path, const void* bytes, int count);
    static bool Remove(const wchar_t* path);
    // Puts the folder entry of path on the disk; false when the folder
    // cannot be opened or the system reports the sync failed.
    static bool SyncFolderOf(const wchar_t* path);

    // What tells one state of a file from another: the file itself, its
    // length and its change times.
    struct Stamp {
        unsigned long long device = 0;
        unsigned long long inode = 0;
        long long length = -1;
        long long modifiedNs = 0;
        long long changedNs = 0;
        bool operator==(const Stamp&) const = default;
    };
    // The file's stamp, looked at once per call of a library (Visit). False
    // when what is read now may not be kept for later reads: no open file,
    // a save under way on it, or a file changed within the last second (a
    // change in the same tick of the file system's clock would not move its
    // times, so only a file whose times lie well behind the clock is known
    // to show every later change).
    bool KeepableStamp(Stamp& stamp);

    // For fault tests: after this many more bytes reach the disk every write,
    // sync, truncation and removal fails, as if the process had been killed
    // in the middle of that write (the bytes before the limit are written).
    // While a limit is set nothing is synced. A negative number turns it off.
    static void SetFaultAfter(long long bytes);
    // Whether the limit was reached since it was set.
    static bool FaultStruck();
    // For tests: the looks at a file's or folder's state (stat calls) this
    // thread took to learn of changes.
    static long long LooksTaken();
    // For fault tests: every folder sync fails while this is set.
    static void SetFolderSyncFault(bool fails);

    // One call of a library on a caller's open file: while it is alive, the
    // interrupted save beside the file is looked for once, not by every
    // CDrawingFile the call makes (each look walks the folder).
    class Visit {
    public:
        explicit Visit(CFile& file);
        ~Visit();
        Visit(const Visit&) = delete;
        Visit& operator=(const Visit&) = delete;

    private:
        bool m_outer = false;
    };

private:
    friend class CSaveJournal;
    // Over a caller's file, without a rollback and past any save.
    struct Direct {};
    CDrawingFile(CFile& borrowed, Direct);
    bool OpenWith(const wchar_t* path, unsigned flags);
    bool WriteDisk(long long position, const void* buffer, int count);
    int ReadDisk(long long position, void* buffer, int count);
    long long DiskLength();
    // The length kept for the call under way is stale after a write.
    void ForgetLength() const;
    bool RollBackInterrupted();
    CSaveJournal* Held() const;

    std::unique_ptr<CFile> m_own;
    CFile* m_file = nullptr;
    bool m_failed = false;
    bool m_direct = false;
    // An interrupted save that could not be rolled back: nothing is read.
    bool m_blocked = false;
};
