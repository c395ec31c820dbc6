/*
 * Adds line and character reading and buffered writing to a file, as CP932 with CR LF in text mode
 * and as UTF-16LE otherwise. Reads pull 16384-byte chunks into one buffer, and writes collect in
 * another until they reach that size. Only one of the two holds data at a time: filling the read
 * buffer first flushes the writes, and writing first gives back what was read ahead. Position,
 * length and seeking correct for the buffered bytes, so callers see one consistent file.
 */
#include "platform/core/files/StdioFile.h"

#include "platform/core/CodePage.h"
#include "platform/core/LastError.h"

#include <algorithm>

#include <cstring>
#include <cwchar>

namespace {
constexpr size_t kChunk = 16384;
}

CStdioFile::CStdioFile() = default;

CStdioFile::CStdioFile(const wchar_t* fileName, UINT openFlags)
{
    CFileException e;
    if (!Open(fileName, openFlags, &e))
        AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

CStdioFile::~CStdioFile()
{
    // Pending text is still written if Close was not called. A failure here is swallowed, because
    // an exception leaving a destructor would end the program.
    if (IsOpen()) {
        try {
            FlushWrites();
        } catch (CException* e) {
            e->Delete();
        }
        CFile::Abort();
    }
}

BOOL CStdioFile::Open(const wchar_t* fileName, UINT openFlags, CFileException* error)
{
    // Both buffers start empty, so nothing left from a previously opened file is read or written
    // through the new one.
    m_readBuf.clear();
    m_readPos = 0;
    m_writeBuf.clear();
    return CFile::Open(fileName, openFlags, error);
}

void CStdioFile::Close()
{
    if (!IsOpen())
        return;
    // If the last flush fails, the file is still closed before the exception goes on to the
    // caller.
    try {
        FlushWrites();
    } catch (CException*) {
        CFile::Abort();
        throw;
    }
    CFile::Close();
}

// Discards text not yet flushed; what earlier flushes wrote stays in the file.
void CStdioFile::Abort()
{
    m_writeBuf.clear();
    m_readBuf.clear();
    m_readPos = 0;
    CFile::Abort();
}

void CStdioFile::FlushWrites()
{
    if (m_writeBuf.empty())
        return;
    // The buffer is emptied before the write, so if the write throws, a later flush or the
    // destructor does not try the same bytes again.
    std::string pending;
    pending.swap(m_writeBuf);
    CFile::Write(pending.data(), static_cast<UINT>(pending.size()));
}

void CStdioFile::DropReadBuffer()
{
    // Give back what was read ahead, so the file position is the caller's.
    const size_t unread = m_readBuf.size() - m_readPos;
    m_readBuf.clear();
    m_readPos = 0;
    if (unread > 0)
        CFile::Seek(-static_cast<LONGLONG>(unread), current);
}

// Appends a chunk after the unread bytes, which move to the front so that m_readPos becomes 0.
// Offsets and pointers into the buffer taken before the call are stale afterwards. False means
// nothing more could be read, though unread bytes may remain.
bool CStdioFile::FillBuffer()
{
    FlushWrites();
    if (m_readPos > 0) {
        m_readBuf.erase(0, m_readPos);
        m_readPos = 0;
    }
    const size_t old = m_readBuf.size();
    m_readBuf.resize(old + kChunk);
    const UINT n = CFile::Read(m_readBuf.data() + old, static_cast<UINT>(kChunk));
    m_readBuf.resize(old + n);
    return n > 0;
}

bool CStdioFile::ReadRawLine(std::string& bytes)
{
    bytes.clear();
    const bool text = IsTextMode();
    for (;;) {
        const size_t avail = m_readBuf.size() - m_readPos;
        if (text) {
            const char* start = m_readBuf.data() + m_readPos;
            // A byte search is enough in text mode, since 0x0A is never the trail byte of a CP932
            // character.
            const void* lf = std::memchr(start, '\n', avail);
            if (lf != nullptr) {
                const size_t len = static_cast<const char*>(lf) - start + 1;
                bytes.append(start, len);
                m_readPos += len;
                return true;
            }
        } else {
            // Steps by whole units from m_readPos, so a 0x0A byte inside another character does
            // not end the line: U+010A is stored as 0A 01 and fails the test for a zero high byte.
            for (size_t i = m_readPos; i + 1 < m_readBuf.size(); i += 2) {
                if (m_readBuf[i] == '\n' && m_readBuf[i + 1] == 0) {
                    bytes.append(m_readBuf, m_readPos, i + 2 - m_readPos);
                    m_readPos = i + 2;
                    return true;
                }
            }
        }
        if (!FillBuffer()) {
            // The last line has no line feed; an odd byte at the very end of
            // a UTF-16 file is dropped.
            size_t rest = m_readBuf.size() - m_readPos;
            if (!text)
                rest &= ~static_cast<size_t>(1);
            bytes.append(m_readBuf, m_readPos, rest);
            m_readBuf.clear();
            m_readPos = 0;
            return !bytes.empty();
        }
        // Keep scanning from where the unsearched data begins: simple
        // rescan, lines are short.
    }
}

namespace {

std::wstring DecodeLine(const std::string& bytes, bool text)
{
    if (text) {
        std::string b = bytes;
        // CR LF pairs become line feeds.
        std::string out;
        out.reserve(b.size());
        for (size_t i = 0; i < b.size(); ++i) {
            // Only the CR of a pair is dropped; a lone CR stays in the text.
            if (b[i] == '\r' && i + 1 < b.size() && b[i + 1] == '\n')
                continue;
            out += b[i];
        }
        return Cp932ToWide(out);
    }
    std::u16string units(bytes.size() / 2, u'\0');
    // Low byte first: 42 30 gives 0x3042. The unsigned casts keep bytes from 0x80 up from being
    // sign-extended into the other half.
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                         (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    return Utf16ToWide(units);
}

} // namespace

BOOL CStdioFile::ReadString(CString& line)
{
    std::string bytes;
    if (!ReadRawLine(bytes)) {
        line.Empty();
        return FALSE;
    }
    std::wstring w = DecodeLine(bytes, IsTextMode());
    // Removes just the line feed, so an empty line returns TRUE with an empty string, while the
    // end of the file returns FALSE. In UTF-16 mode a CR before the line feed stays in the line.
    if (!w.empty() && w.back() == L'\n')
        w.pop_back();
    line = CString(w);
    return TRUE;
}

wchar_t* CStdioFile::ReadString(wchar_t* buffer, UINT maxChars)
{
    if (buffer == nullptr || maxChars == 0)
        return nullptr;
    // Read whole characters until the buffer is full or a line feed came.
    std::wstring got;
    // One place is kept for the terminator. A line longer than this is returned in pieces by
    // successive calls, and only the last piece ends with the line feed.
    const size_t limit = maxChars - 1;
    while (got.size() < limit) {
        std::string bytes;
        if (IsTextMode()) {
            // One character: a byte, a lead byte with its trail byte, or CR LF.
            if (m_readPos >= m_readBuf.size() && !FillBuffer())
                break;
            const unsigned char c = static_cast<unsigned char>(m_readBuf[m_readPos]);
            size_t len = 1;
            if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC))
                len = 2;
            else if (c == '\r')
                len = 2;
            // The second byte may lie in the next chunk, for example when a CR is the last of
            // 16384 buffered bytes. The fill moves the data, which is why c was copied beforehand
            // and the tests below use m_readPos afresh.
            if (m_readPos + len > m_readBuf.size())
                FillBuffer();
            if (c == '\r' && !(m_readPos + 1 < m_readBuf.size() && m_readBuf[m_readPos + 1] == '\n'))
                len = 1;
            // A lead byte at the very end of the file has no trail byte and is taken alone.
            len = std::min(len, m_readBuf.size() - m_readPos);
            bytes.assign(m_readBuf, m_readPos, len);
            m_readPos += len;
        } else {
            if (m_readPos + 2 > m_readBuf.size() && !FillBuffer())
                break;
            if (m_readPos + 2 > m_readBuf.size())
                break;
            bytes.assign(m_readBuf, m_readPos, 2);
            m_readPos += 2;
        }
        const std::wstring w = DecodeLine(bytes, IsTextMode());
        got += w;
        if (!w.empty() && w.back() == L'\n')
            break;
    }
    if (got.empty())
        return nullptr;
    if (got.size() > limit)
        got.resize(limit);
    std::wmemcpy(buffer, got.c_str(), got.size() + 1);
    return buffer;
}

void CStdioFile::WriteString(const wchar_t* text)
{
    if (text == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        ThrowLastError();
    }
    if (!m_readBuf.empty())
        DropReadBuffer();
    const std::wstring_view w(text);
    if (IsTextMode()) {
        std::wstring withCr;
        withCr.reserve(w.size() + 8);
        // "ab\n" is stored as four bytes, 61 62 0D 0A. The UTF-16 branch adds no CR.
        for (wchar_t c : w) {
            if (c == L'\n')
                withCr += L'\r';
            withCr += c;
        }
        m_writeBuf += WideToCp932(withCr);
    } else {
        const std::u16string units = WideToUtf16(w);
        for (char16_t u : units) {
            m_writeBuf += static_cast<char>(u & 0xFF);
            m_writeBuf += static_cast<char>(u >> 8);
        }
    }
    if (m_writeBuf.size() >= kChunk)
        FlushWrites();
}

// Delivers raw bytes without decoding or line-end conversion, first those already read ahead. The
// rest comes straight from the file, whose position is just past the buffered bytes.
UINT CStdioFile::Read(void* buffer, UINT count)
{
    FlushWrites();
    char* out = static_cast<char*>(buffer);
    UINT done = 0;
    const size_t avail = m_readBuf.size() - m_readPos;
    if (avail > 0 && count > 0) {
        const size_t n = std::min<size_t>(avail, count);
        std::memcpy(out, m_readBuf.data() + m_readPos, n);
        m_readPos += n;
        done = static_cast<UINT>(n);
    }
    if (done < count)
        done += CFile::Read(out + done, count - done);
    return done;
}

// Takes raw bytes as they are, into the same buffer as WriteString, so mixed calls keep their
// order.
void CStdioFile::Write(const void* buffer, UINT count)
{
    if (!m_readBuf.empty())
        DropReadBuffer();
    m_writeBuf.append(static_cast<const char*>(buffer), count);
    if (m_writeBuf.size() >= kChunk)
        FlushWrites();
}

void CStdioFile::Flush()
{
    FlushWrites();
    CFile::Flush();
}

ULONGLONG CStdioFile::Seek(LONGLONG offset, UINT from)
{
    // Pending bytes must go out before the position moves, or they would land at the new place.
    FlushWrites();
    // The underlying position is ahead of the caller's by the unread bytes: with 300 unread, a
    // move of 10 from the current position becomes -290.
    if (from == current)
        offset -= static_cast<LONGLONG>(m_readBuf.size() - m_readPos);
    m_readBuf.clear();
    m_readPos = 0;
    return CFile::Seek(offset, from);
}

ULONGLONG CStdioFile::GetPosition() const
{
    // After a first chunk of 16384 bytes with 100 consumed, this gives 16384 - 16284 = 100.
    // Pending writes count forward: 10 bytes waiting at position 50 give 60.
    return CFile::GetPosition() + m_writeBuf.size() - (m_readBuf.size() - m_readPos);
}

ULONGLONG CStdioFile::GetLength() const
{
    const ULONGLONG pos = GetPosition();
    const ULONGLONG len = CFile::GetLength();
    // Text waiting past the end counts already: a file of 100 bytes with 20 more pending at its
    // end reports 120.
    return std::max(len, pos);
}

void CStdioFile::SetLength(ULONGLONG newLength)
{
    // Pending bytes are written before the length changes, and read-ahead is given back so that no
    // bytes from before the change are served later.
    FlushWrites();
    if (!m_readBuf.empty())
        DropReadBuffer();
    CFile::SetLength(newLength);
}
