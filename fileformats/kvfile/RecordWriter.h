#pragma once
// Encodes flat records into a page's byte stream, the inverse of the reader.
// The writer holds to the limits the reader enforces (text heights, text
// lengths, stroke counts, counts that fit their fields) and refuses a record
// that breaks one, so a page the program writes always reads back. It never
// changes the caller's records: repairs are made on the bytes written.

#include "fileformats/kvfile/Entity.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <vector>

class CRecordWriter {
public:
    explicit CRecordWriter(std::vector<BYTE>& out) : m_out(out) {}

    // Encodes the list from head on. Texts and circular texts with an empty
    // text are left out (the reader would drop them), as is a group without
    // members. written receives the number of records actually written.
    bool DataWriteLoop(const entity* head, DWORD& written);
    // Encodes the selected records of the array; a selected line segment is
    // written with its start point (the record before it as a pen move), or
    // not at all when it has none. written counts both records.
    bool SearchDataWriteLoop(const search* array, int count, DWORD& written);
    // Encodes one record whole.
    bool DataBufSet(const entity* record);

    // Memo records (types 60 and 61) written so far.
    int MemoCount() const { return m_memoCount; }
    const CString& LastError() const { return m_error; }
    // Whether the failure was a text code page 932 cannot hold.
    bool TextNotConvertible() const { return m_unconvertible; }

    // True when the list walk would leave the record out.
    static bool IsSkipped(const entity* record);
    // What a write changes in the records themselves, before they are
    // encoded: a segment's or pen move's layer of 0 or above 256 becomes 1,
    // and a symbol whose extra[1] moves into the 16-bit field has extra[3]
    // cleared. The writer's own encoding gives the same bytes either way.
    static void RepairForWriting(entity* head);

private:
    bool Fail(const wchar_t* why);
    bool FailUnconvertible();
    void Put8(int value) { m_out.push_back(static_cast<BYTE>(value)); }
    void Put16(int value);
    void Put32(std::uint32_t value);
    void PutDouble(double value);
    void PutZeros(std::size_t n) { m_out.insert(m_out.end(), n, BYTE(0)); }
    void PutBytes(const void* bytes, std::size_t n);
    void PutPrefix(const entity* r, short style);
    bool PutFixed(const wchar_t* text, std::size_t capacity, int width);
    // An i16 byte count and the text's bytes; false above maxBytes.
    bool PutCounted(const wchar_t* text, int length, int maxBytes);
    bool PutPoints(const double* points, std::size_t count);
    bool PutTextBody(const TextRecord* t, int minHeight, int maxHeight);
    bool PutDimension(const dimension2* d, bool complete);
    // Stores a chain of dimensions read from one definition as that
    // definition while no link was changed: true when it did (m_chainOk
    // says whether it succeeded) with r on the chain's last link.
    bool PutUnchangedChain(const entity*& r);

    std::vector<BYTE>& m_out;
    int m_memoCount = 0;
    int m_depth = 0;
    bool m_chainOk = true;
    bool m_unconvertible = false;
    CString m_error;
};
