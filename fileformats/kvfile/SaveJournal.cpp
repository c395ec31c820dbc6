#include "fileformats/kvfile/SaveJournal.h"

#include "fileformats/kvfile/ByteFields.h"
#include "fileformats/kvfile/DrawingFile.h"
#include "platform/core/Exceptions.h"
#include "platform/core/LibraryText.h"
#include "platform/core/files/File.h"
#include "platform/core/files/Path.h"
#include "resources/ids/kvfile.h"

#include <algorithm>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The saves alive on this thread, innermost last.
thread_local std::vector<CSaveJournal*> t_saves;

// Journal: tag, the drawing's length before the save, the number of pieces,
// each piece (position u64, length u32, the old bytes), then a check of
// every byte before it. A journal whose check does not hold was cut short
// before the drawing was touched.
constexpr BYTE kTag[4] = {'K', 'V', 'J', '1'};
// The most bytes written back in one call.
constexpr std::size_t kLongestRun = 1 << 20;

std::uint32_t CheckOf(const BYTE* bytes, std::size_t n)
{
    std::uint32_t h = 2166136261u;
    for (std::size_t i = 0; i < n; ++i) {
        h ^= bytes[i];
        h *= 16777619u;
    }
    return h;
}

void Put64(std::vector<BYTE>& out, std::uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<BYTE>(v >> (8 * i)));
}

void Put32(std::vector<BYTE>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<BYTE>(v >> (8 * i)));
}

std::uint64_t Get64(const BYTE* p)
{
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

struct Piece {
    long long position;
    std::vector<BYTE> bytes;
};

struct Parsed {
    long long length = 0;
    std::vector<Piece> pieces;
};

bool Parse(const std::vector<BYTE>& j, Parsed& out)
{
    if (j.size() < 20 || std::memcmp(j.data(), kTag, 4) != 0)
        return false;
    const std::size_t body = j.size() - 4;
    if (CheckOf(j.data(), body) != ReadLeU32(j.data() + body))
        return false;
    out.length = static_cast<long long>(Get64(j.data() + 4));
    const std::uint32_t n = ReadLeU32(j.data() + 12);
    std::size_t at = 16;
    for (std::uint32_t k = 0; k < n; ++k) {
        if (body - at < 12)
            return false;
        Piece piece;
        piece.position = static_cast<long long>(Get64(j.data() + at));
        const std::uint32_t len = ReadLeU32(j.data() + at + 8);
        at += 12;
        if (body - at < len || piece.position < 0)
            return false;
        piece.bytes.assign(j.begin() + static_cast<std::ptrdiff_t>(at), j.begin() + static_cast<std::ptrdiff_t>(at + len));
        at += len;
        out.pieces.push_back(std::move(piece));
    }
    return at == body && out.length >= 0;
}

// Puts the old bytes back and the old length.
bool RollBack(CDrawingFile& drawing, const Parsed& journal)
{
    for (const Piece& piece : journal.pieces)
        if (!drawing.WriteAt(piece.position, piece.bytes.data(), static_cast<int>(piece.bytes.size())))
            return false;
    return drawing.SetLength(journal.length) && drawing.Flush();
}

}  // namespace

CSaveJournal::CSaveJournal(CFile& file) : m_file(&file)
{
    m_outer = ActiveFor(m_file) == nullptr;
    if (m_outer)
        t_saves.push_back(this);
}

CSaveJournal::CSaveJournal(CDrawingFile& file) : m_file(file.File())
{
    m_outer = m_file && ActiveFor(m_file) == nullptr;
    if (m_outer)
        t_saves.push_back(this);
}

CSaveJournal::~CSaveJournal()
{
    if (m_outer)
        t_saves.erase(std::remove(t_saves.begin(), t_saves.end(), this), t_saves.end());
}

CSaveJournal* CSaveJournal::ActiveFor(const CFile* file)
{
    if (!file)
        return nullptr;
    for (CSaveJournal* save : t_saves)
        if (save->m_file == file && !save->m_done)
            return save;
    return nullptr;
}

CString CSaveJournal::JournalPath(const wchar_t* drawing)
{
    return CString(drawing) + L".kvjournal";
}

bool CSaveJournal::Fail(const wchar_t* why)
{
    m_error = why;
    return false;
}

void CSaveJournal::Hold(long long position, const void* buffer, int count, bool keepOld)
{
    if (count <= 0)
        return;
    const BYTE* bytes = static_cast<const BYTE*>(buffer);
    // A later write over exactly the same place replaces the earlier one.
    for (Write& w : m_writes)
        if (w.position == position && w.bytes.size() == static_cast<std::size_t>(count)) {
            std::memcpy(w.bytes.data(), bytes, static_cast<std::size_t>(count));
            return;
        }
    m_writes.push_back({position, std::vector<BYTE>(bytes, bytes + count), keepOld});
    m_end = std::max(m_end, position + count);
}

int CSaveJournal::Overlay(long long position, void* buffer, int done, int count) const
{
    BYTE* out = static_cast<BYTE*>(buffer);
    const long long end = position + count;
    // Held bytes right after what the disk gave extend the read.
    bool grew = true;
    while (grew && done < count) {
        grew = false;
        for (const Write& w : m_writes) {
            const long long wEnd = w.position + static_cast<long long>(w.bytes.size());
            if (w.position <= position + done && wEnd > position + done) {
                const long long reach = std::min(wEnd, end);
                std::memset(out + done, 0, static_cast<std::size_t>(reach - position - done));
                done = static_cast<int>(reach - position);
                grew = true;
            }
        }
    }
    for (const Write& w : m_writes) {
        const long long wEnd = w.position + static_cast<long long>(w.bytes.size());
        const long long from = std::max(w.position, position);
        const long long to = std::min({wEnd, end, position + done});
        if (from < to)
            std::memcpy(out + (from - position), w.bytes.data() + (from - w.position), static_cast<std::size_t>(to - from));
    }
    return done;
}

bool CSaveJournal::ApplyTo(CDrawingFile& drawing)
{
    // Writes that follow one another on disk (a page's clusters) go out as
    // one; their order is kept, so a later write over an earlier one wins.
    std::vector<BYTE> run;
    long long runAt = -1;
    for (const Write& w : m_writes) {
        if (runAt >= 0 && w.position == runAt + static_cast<long long>(run.size()) &&
            run.size() + w.bytes.size() <= kLongestRun) {
            run.insert(run.end(), w.bytes.begin(), w.bytes.end());
            continue;
        }
        if (runAt >= 0 && !drawing.WriteAt(runAt, run.data(), static_cast<int>(run.size())))
            return false;
        runAt = w.position;
        run.assign(w.bytes.begin(), w.bytes.end());
    }
    if (runAt >= 0 && !drawing.WriteAt(runAt, run.data(), static_cast<int>(run.size())))
        return false;
    return drawing.Flush();
}

bool CSaveJournal::Commit()
{
    if (!m_outer)
        return true;
    m_done = true;
    if (m_writes.empty())
        return true;
    CDrawingFile drawing(*m_file, CDrawingFile::Direct{});
    const CString path = m_file->GetFilePath();
    // A file with no name has nowhere to keep a journal.
    if (path.IsEmpty())
        return ApplyTo(drawing) ? true : Fail(KvLibraryText(L"KVFILE", IDS_KVFILE_DRAWING_CANNOT_BE_WRITTEN));

    const long long length = drawing.DiskLength();
    if (length < 0)
        return Fail(KvLibraryText(L"KVFILE", IDS_KVFILE_DRAWING_LENGTH_CANNOT_BE_TOLD));
    std::vector<BYTE> journal(kTag, kTag + 4);
    Put64(journal, static_cast<std::uint64_t>(length));
    Put32(journal, 0);
    std::uint32_t pieces = 0;
    for (const Write& w : m_writes) {
        if (!w.keepOld || w.position >= length)
            continue;
        const int n = static_cast<int>(std::min<long long>(static_cast<long long>(w.bytes.size()), length - w.position));
        const std::size_t at = journal.size();
        Put64(journal, static_cast<std::uint64_t>(w.position));
        Put32(journal, static_cast<std::uint32_t>(n));
        journal.resize(at + 12 + static_cast<std::size_t>(n));
        if (drawing.ReadDisk(w.position, journal.data() + at + 12, n) != n)
            return Fail(KvLibraryText(L"KVFILE", IDS_KVFILE_DRAWING_CANNOT_BE_READ_BEFORE_IT_WRITTEN));
        ++pieces;
    }
    WriteLe32(journal.data() + 12, pieces);
    Put32(journal, CheckOf(journal.data(), journal.size()));

    const CString journalPath = JournalPath(path);
    CDrawingFile log;
    if (!log.Create(journalPath))
        return Fail(KvLibraryText(L"KVFILE", IDS_KVFILE_SAVE_JOURNAL_CANNOT_BE_CREATED_BESIDE_DRAWING));
    if (!log.WriteDisk(0, journal.data(), static_cast<int>(journal.size())) || !log.Flush()) {
        log.Close();
        CDrawingFile::Remove(journalPath);
        return Fail(KvLibraryText(L"KVFILE", IDS_KVFILE_SAVE_JOURNAL_CANNOT_BE_WRITTEN));
    }
    // The journal's own directory entry must be on the disk before the
    // drawing is touched; without it a crash could lose the journal.
    if (!CDrawingFile::SyncFolderOf(journalPath)) {
        log.Close();
        CDrawingFile::Remove(journalPath);
        return Fail(KvLibraryText(L"KVFILE", IDS_KVFILE_SAVE_JOURNAL_CANNOT_BE_WRITTEN));
    }

    if (!ApplyTo(drawing)) {
        // Put the old bytes back now, through a handle of their own: the
        // failed write marks this one failed for good, and the journal would
        // stay behind a drawing that is whole again. When even that fails
        // the journal stays for the next open.
        CDrawingFile again(*m_file, CDrawingFile::Direct{});
        Parsed old;
        const bool back = Parse(journal, old) && RollBack(again, old);
        log.Close();
        if (back)
            CDrawingFile::Remove(journalPath);
        return Fail(KvLibraryText(L"KVFILE", IDS_KVFILE_DRAWING_CANNOT_BE_WRITTEN));
    }
    // The save is complete once the journal is emptied, which happens while
    // it is still held, so no other open can take it for an interrupted save
    // in between. An empty journal is dropped by whoever finds it.
    if (!log.SetLength(0)) {
        log.Close();
        return Fail(KvLibraryText(L"KVFILE", IDS_KVFILE_SAVE_JOURNAL_CANNOT_BE_CLEARED));
    }
    log.Close();
    CDrawingFile::Remove(journalPath);
    return true;
}

bool CSaveJournal::Recover(CFile* open, const wchar_t* drawingPath)
{
    if (!drawingPath || !*drawingPath)
        return true;
    const CString journalPath = JournalPath(drawingPath);
    if (!CDrawingFile::Exists(journalPath))
        return true;
    // A journal that another save holds open is that save's, not a stale one.
    CFile log;
    if (!log.Open(journalPath, CFile::modeRead | CFile::shareExclusive | CFile::typeBinary))
        return true;
    std::vector<BYTE> bytes;
    try {
        bytes.resize(static_cast<std::size_t>(log.GetLength()));
        std::size_t done = 0;
        while (done < bytes.size()) {
            const UINT got = log.Read(bytes.data() + done, static_cast<UINT>(bytes.size() - done));
            if (got == 0)
                break;
            done += got;
        }
        bytes.resize(done);
    } catch (CException* e) {
        e->Delete();
        return false;
    }
    Parsed old;
    if (!Parse(bytes, old)) {
        // Cut short while it was written: the drawing was not touched yet.
        log.Abort();
        return CDrawingFile::Remove(journalPath);
    }
    bool ok = false;
    if (open) {
        CDrawingFile drawing(*open, CDrawingFile::Direct{});
        ok = RollBack(drawing, old);
    }
    if (!ok) {
        CFile own;
        if (own.Open(drawingPath, CFile::modeReadWrite | CFile::shareDenyNone | CFile::typeBinary)) {
            CDrawingFile drawing(own, CDrawingFile::Direct{});
            ok = RollBack(drawing, old);
            own.Abort();
        }
    }
    log.Abort();
    return ok && CDrawingFile::Remove(journalPath);
}
