#pragma once
// Decodes the records of a page's byte stream into flat records (Entity.h).
// Every count and length read from the stream is checked against the bytes
// the stream still holds before anything is allocated for it, so a damaged
// page fails cleanly instead of reading past its end.

#include "fileformats/kvfile/Entity.h"
#include "platform/core/String.h"

class CPageStream;
class CRecordArena;

// The reading modes the file readers switch on.
struct RecordReadModes {
    // Stop before a record once *bytesConsumed has reached byteLimit - 1;
    // pen moves do not count toward the records asked for.
    bool sequential = false;
    int byteLimit = 0;
    int* bytesConsumed = nullptr;
    // A memo ends the decoding at once, with success (symbol files).
    bool symbolRead = false;
    // Texts that begin with one of the format marks ("!RA" ...) are dropped.
    bool markFilter = false;
    // Where the records are made: a page's arena, or a block each when null.
    CRecordArena* arena = nullptr;
};

class CRecordReader {
public:
    CRecordReader(CPageStream& stream, int option, const RecordReadModes& modes = {});

    // Decodes up to count records and appends the kept ones to the list.
    // 1 on success, 0 on failure; on failure the list keeps the records
    // appended before the failing one.
    int ReadRecords(unsigned count, entity*& head, entity*& tail, DWORD& listCount);
    // True when a symbol-mode read stopped at a memo.
    bool StoppedAtMemo() const { return m_stoppedAtMemo; }
    const CString& LastError() const { return m_error; }

    // The head every record begins with: layer, attr, style and the four
    // extra bytes at positions 1 to 7 of b.
    static void ReadHead(const BYTE* b, entity* r);
    // True when the text begins with one of the format marks.
    static bool IsFormatMark(const wchar_t* text, int length);

private:
    enum class Outcome { Keep, Drop, Fail, Stop };
    // Decodes one record; on Keep the record is in *out (possibly several
    // records for a divided dimension, already appended).
    Outcome ReadOne(entity*& head, entity*& tail, DWORD& listCount, bool& wasPenMove);
    Outcome Fail(const wchar_t* why);

    CPageStream& m_stream;
    int m_option;
    RecordReadModes m_modes;
    int m_depth = 0;
    bool m_stoppedAtMemo = false;
    CString m_error;
};
