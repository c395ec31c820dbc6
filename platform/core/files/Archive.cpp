/*
 * Moves binary values between callers and a CFile through one byte vector, m_buf. When storing it
 * collects bytes until m_bufSize is reached; when loading it holds read-ahead, with m_pos at the
 * next byte to hand out. The typed operators turn values into little-endian bytes and pass through
 * Put or Take, which throw when used in the wrong direction, and strings are built from those
 * operators. Flush or Close has to run before the file is used directly, because until then its
 * position differs from the archive's. The file must outlive an attached archive, since the
 * destructor may still write or seek.
 */
#include "platform/core/files/Archive.h"

#include "platform/core/CodePage.h"
#include "platform/core/files/File.h"

#include <cstring>

// A size below 128 falls back to 4096, so 100 gives 4096 while 128 stays 128. The last argument is
// ignored.
CArchive::CArchive(CFile* file, UINT mode, int bufferSize, void*)
    : m_pFile(file), m_nMode(mode), m_bufSize(bufferSize < 128 ? 4096 : static_cast<size_t>(bufferSize))
{
    if (IsStoring())
        m_buf.reserve(m_bufSize);
}

CArchive::~CArchive()
{
    if (m_pFile == nullptr)
        return;
    // When storing, the pending bytes are dropped; when loading, the file stays positioned after
    // the read-ahead.
    if (m_nMode & bNoFlushOnDelete) {
        Abort();
        return;
    }
    // A destructor must not throw; a failed final write is lost here, so
    // callers that care call Close themselves.
    try {
        Close();
    } catch (CException* e) {
        // Exceptions travel as pointers, so the catcher frees them. Flush threw before Close could
        // detach, hence the Abort.
        e->Delete();
        Abort();
    }
}

void CArchive::ThrowArchive(int cause)
{
    AfxThrowArchiveException(cause, m_pFile ? m_pFile->GetFilePath().GetString() : nullptr);
}

void CArchive::Flush()
{
    if (m_pFile == nullptr)
        return;
    if (IsStoring()) {
        if (!m_buf.empty()) {
            std::vector<BYTE> pending;
            // The buffer is emptied before the write, so a Write that throws cannot make a later
            // Flush send the same bytes again.
            pending.swap(m_buf);
            m_buf.reserve(m_bufSize);
            m_pFile->Write(pending.data(), static_cast<UINT>(pending.size()));
        }
    } else {
        const size_t unread = m_buf.size() - m_pos;
        m_buf.clear();
        m_pos = 0;
        // With 4096 bytes read and 10 taken, this seeks back 4086.
        if (unread > 0)
            m_pFile->Seek(-static_cast<LONGLONG>(unread), CFile::current);
    }
}

void CArchive::Close()
{
    // If this throws, the archive stays attached to the file.
    Flush();
    m_pFile = nullptr;
}

void CArchive::Abort()
{
    m_buf.clear();
    m_pos = 0;
    m_pFile = nullptr;
}

// Guarantees count unread bytes from m_pos on, or throws endOfFile. Consumed bytes are erased
// first, then at least a buffer's worth is requested: with 2 bytes left, 8 wanted and a 4096-byte
// buffer, it asks for 4096, not 6.
void CArchive::FillAtLeast(size_t count)
{
    if (m_buf.size() - m_pos >= count)
        return;
    if (m_pFile == nullptr)
        ThrowArchive(CArchiveException::endOfFile);
    m_buf.erase(m_buf.begin(), m_buf.begin() + static_cast<std::ptrdiff_t>(m_pos));
    m_pos = 0;
    while (m_buf.size() < count) {
        const size_t want = std::max(m_bufSize, count - m_buf.size());
        const size_t old = m_buf.size();
        m_buf.resize(old + want);
        const UINT n = m_pFile->Read(m_buf.data() + old, static_cast<UINT>(want));
        m_buf.resize(old + n);
        if (n == 0)
            ThrowArchive(CArchiveException::endOfFile);
    }
}

void CArchive::Take(void* out, size_t count)
{
    if (!IsLoading())
        ThrowArchive(CArchiveException::writeOnly);
    // Throws before anything is copied, so a short file never yields part of a value.
    FillAtLeast(count);
    std::memcpy(out, m_buf.data() + m_pos, count);
    m_pos += count;
}

void CArchive::Put(const void* data, size_t count)
{
    if (!IsStoring())
        ThrowArchive(CArchiveException::readOnly);
    if (m_pFile == nullptr)
        ThrowArchive(CArchiveException::genericException);
    const auto* p = static_cast<const BYTE*>(data);
    // A block larger than the buffer is taken in whole; the size is checked afterwards and
    // everything goes out in one write.
    m_buf.insert(m_buf.end(), p, p + count);
    if (m_buf.size() >= m_bufSize)
        Flush();
}

UINT CArchive::Read(void* buffer, UINT count)
{
    if (!IsLoading())
        ThrowArchive(CArchiveException::writeOnly);
    auto* out = static_cast<BYTE*>(buffer);
    UINT done = 0;
    while (done < count) {
        // Refills once the read-ahead is used up. An empty refill or a detached file ends the loop
        // with a short count instead of an exception.
        if (m_pos == m_buf.size()) {
            if (m_pFile == nullptr)
                break;
            m_buf.resize(m_bufSize);
            m_pos = 0;
            const UINT n = m_pFile->Read(m_buf.data(), static_cast<UINT>(m_bufSize));
            m_buf.resize(n);
            if (n == 0)
                break;
        }
        const size_t n = std::min<size_t>(count - done, m_buf.size() - m_pos);
        std::memcpy(out + done, m_buf.data() + m_pos, n);
        m_pos += n;
        done += static_cast<UINT>(n);
    }
    return done;
}

void CArchive::Write(const void* buffer, UINT count) { Put(buffer, count); }

namespace {
// Shifts instead of copying memory, so the result does not depend on the host's byte order: WORD
// 0x1234 becomes 34 12.
template <typename T>
void ToLittle(T v, BYTE* out)
{
    for (size_t i = 0; i < sizeof(T); ++i)
        out[i] = static_cast<BYTE>((static_cast<unsigned long long>(v) >> (8 * i)) & 0xFF);
}
template <typename T>
T FromLittle(const BYTE* in)
{
    unsigned long long v = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        v |= static_cast<unsigned long long>(in[i]) << (8 * i);
    return static_cast<T>(v);
}
} // namespace

CArchive& CArchive::operator<<(BYTE v) { Put(&v, 1); return *this; }
CArchive& CArchive::operator<<(WORD v) { BYTE b[2]; ToLittle(v, b); Put(b, 2); return *this; }
CArchive& CArchive::operator<<(DWORD v) { BYTE b[4]; ToLittle(v, b); Put(b, 4); return *this; }
CArchive& CArchive::operator<<(LONG v) { return *this << static_cast<DWORD>(v); }
CArchive& CArchive::operator<<(ULONGLONG v) { BYTE b[8]; ToLittle(v, b); Put(b, 8); return *this; }
CArchive& CArchive::operator<<(LONGLONG v) { return *this << static_cast<ULONGLONG>(v); }
// Stores the bit pattern, as a plain cast would convert the number: 1.0f goes out as 0x3F800000,
// bytes 00 00 80 3F.
CArchive& CArchive::operator<<(float v)
{
    std::uint32_t bits;
    std::memcpy(&bits, &v, 4);
    return *this << static_cast<DWORD>(bits);
}
CArchive& CArchive::operator<<(double v)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    return *this << static_cast<ULONGLONG>(bits);
}

CArchive& CArchive::operator>>(BYTE& v) { Take(&v, 1); return *this; }
CArchive& CArchive::operator>>(WORD& v) { BYTE b[2]; Take(b, 2); v = FromLittle<WORD>(b); return *this; }
CArchive& CArchive::operator>>(DWORD& v) { BYTE b[4]; Take(b, 4); v = FromLittle<DWORD>(b); return *this; }
CArchive& CArchive::operator>>(LONG& v) { DWORD d; *this >> d; v = static_cast<LONG>(d); return *this; }
CArchive& CArchive::operator>>(short& v) { WORD w; *this >> w; v = static_cast<short>(w); return *this; }
CArchive& CArchive::operator>>(char& v) { BYTE b; *this >> b; v = static_cast<char>(b); return *this; }
CArchive& CArchive::operator>>(bool& v) { BYTE b; *this >> b; v = b != 0; return *this; }
CArchive& CArchive::operator>>(ULONGLONG& v) { BYTE b[8]; Take(b, 8); v = FromLittle<ULONGLONG>(b); return *this; }
CArchive& CArchive::operator>>(LONGLONG& v) { ULONGLONG u; *this >> u; v = static_cast<LONGLONG>(u); return *this; }
CArchive& CArchive::operator>>(float& v)
{
    DWORD bits;
    *this >> bits;
    std::memcpy(&v, &bits, 4);
    return *this;
}
CArchive& CArchive::operator>>(double& v)
{
    ULONGLONG bits;
    *this >> bits;
    std::memcpy(&v, &bits, 8);
    return *this;
}

void CArchive::WriteArchiveString(const CString& s)
{
    // The length counts UTF-16 units, so a character outside the basic plane counts as two. The
    // text abc is stored as FF FE FF 03 61 00 62 00 63 00.
    const std::u16string units = WideToUtf16(s.str());
    const size_t n = units.size();
    *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFE);
    // Each limit keeps the escape values free: 254 fits the byte, 300 becomes FF 2C 01, and 0xFFFE
    // already needs the DWORD form because that WORD marks the tag.
    if (n < 0xFF) {
        *this << static_cast<BYTE>(n);
    } else if (n < 0xFFFE) {
        *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(n);
    } else {
        *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFF) << static_cast<DWORD>(n);
    }
    std::vector<BYTE> bytes(n * 2);
    for (size_t i = 0; i < n; ++i) {
        bytes[2 * i] = static_cast<BYTE>(units[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<BYTE>(units[i] >> 8);
    }
    if (!bytes.empty())
        Put(bytes.data(), bytes.size());
}

CString CArchive::ReadArchiveString()
{
    bool wide = false;
    BYTE b;
    WORD w;
    DWORD length;
    *this >> b;
    if (b < 0xFF) {
        length = b;
    } else {
        *this >> w;
        if (w == 0xFFFE) {
            wide = true;
            *this >> b;
            if (b < 0xFF) {
                length = b;
            } else {
                *this >> w;
                // The tag may appear once; a second one is malformed.
                if (w == 0xFFFE)
                    ThrowArchive(CArchiveException::genericException);
                if (w < 0xFFFF) {
                    length = w;
                } else {
                    *this >> length;
                    if (length == 0xFFFFFFFF)
                        ThrowArchive(CArchiveException::genericException);
                }
            }
        } else if (w < 0xFFFF) {
            length = w;
        } else {
            *this >> length;
            if (length == 0xFFFFFFFF)
                ThrowArchive(CArchiveException::genericException);
        }
    }
    // Read in pieces, so a damaged length meets the end of the data before
    // any large allocation.
    const size_t total = wide ? static_cast<size_t>(length) * 2 : length;
    std::string bytes;
    size_t got = 0;
    while (got < total) {
        const size_t piece = std::min<size_t>(total - got, 65536);
        bytes.resize(got + piece);
        Take(bytes.data() + got, piece);
        got += piece;
    }
    if (!wide)
        return CString(Cp932ToWide(bytes));
    std::u16string units(length, u'\0');
    // The BYTE casts keep values from 0x80 up from being sign-extended into the other half of the
    // unit.
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(static_cast<BYTE>(bytes[2 * i]) | (static_cast<BYTE>(bytes[2 * i + 1]) << 8));
    return CString(Utf16ToWide(units));
}

CArchive& CArchive::operator<<(const CString& s)
{
    WriteArchiveString(s);
    return *this;
}

CArchive& CArchive::operator>>(CString& s)
{
    // Assigned after the whole string was read, so s keeps its old value when reading throws.
    s = ReadArchiveString();
    return *this;
}
