#pragma once
// One save of a drawing as a whole: while a CSaveJournal is alive for an open
// file, every CDrawingFile on that file (on this thread) holds its writes in
// memory and reads them back over the disk's bytes. Commit writes the old
// bytes of every place the save overwrites to a rollback journal beside the
// drawing, syncs it, writes the save into the drawing, syncs it and deletes
// the journal. A save killed at any byte leaves either the journal (and the
// next open puts the old bytes back) or a complete drawing.
//
// A save that is dropped without Commit has changed nothing on the disk.
// Saves nest: an inner save on a file that already has one joins the outer,
// which alone commits.

#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <memory>
#include <vector>

class CFile;
class CDrawingFile;

class CSaveJournal {
public:
    explicit CSaveJournal(CFile& file);
    explicit CSaveJournal(CDrawingFile& file);
    ~CSaveJournal();
    CSaveJournal(const CSaveJournal&) = delete;
    CSaveJournal& operator=(const CSaveJournal&) = delete;

    // Puts the held writes on the disk; false (and the drawing as it was, or
    // a journal the next open rolls back) when that fails.
    bool Commit();
    const CString& LastError() const { return m_error; }

    // The journal's name beside the drawing.
    static CString JournalPath(const wchar_t* drawing);
    // Rolls the drawing back when an interrupted save left a journal beside
    // it; open is the caller's open file on it, or null. False when a
    // journal is there and the drawing cannot be rolled back.
    static bool Recover(CFile* open, const wchar_t* drawing);

    // The save that holds the file's writes, null when none.
    static CSaveJournal* ActiveFor(const CFile* file);
    // What CDrawingFile does with a write and a read while a save is alive.
    // keepOld is false for places that held nothing in use (free clusters),
    // whose old bytes the journal need not keep.
    void Hold(long long position, const void* buffer, int count, bool keepOld);
    int Overlay(long long position, void* buffer, int done, int count) const;
    long long HeldEnd() const { return m_end; }

private:
    struct Write {
        long long position;
        std::vector<BYTE> bytes;
        bool keepOld;
    };
    bool Fail(const wchar_t* why);
    bool ApplyTo(CDrawingFile& drawing);

    CFile* m_file = nullptr;
    bool m_outer = false;
    bool m_done = false;
    std::vector<Write> m_writes;
    long long m_end = 0;
    CString m_error;
};
