/*
 * Pins down the bytes that CArchive writes for strings and numbers, then checks memory files and
 * global blocks. The string tests go through two helpers: one stores a string into a memory file
 * and hands back the raw bytes, the other puts given bytes into such a file and loads a string
 * from them. Expected bytes are spelled out, so a change to the stored format fails here even when
 * storing and loading still agree with each other.
 */
#include "FilesFixture.h"

#include "platform/core/files/Archive.h"
#include "platform/core/files/MemFile.h"
#include "platform/core/files/SharedFile.h"

namespace {

std::string Bytes(CMemFile& f)
{
    const ULONGLONG n = f.GetLength();
    std::string s(static_cast<size_t>(n), '\0');
    f.SeekToBegin();
    f.Read(s.data(), static_cast<UINT>(n));
    return s;
}

std::string Stored(const CString& s)
{
    CMemFile f;
    {
        // The archive ends before the file is read, so whatever it still buffers has reached the
        // file.
        CArchive ar(&f, CArchive::store);
        ar << s;
        ar.Close();
    }
    return Bytes(f);
}

CString Loaded(const std::string& bytes)
{
    CMemFile f;
    f.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    // Writing leaves the position at the end; without the seek the archive would find nothing to
    // load.
    f.SeekToBegin();
    CArchive ar(&f, CArchive::load);
    CString s;
    ar >> s;
    return s;
}

} // namespace

TEST(ArchiveTest, StringFixturesByteForByte)
{
    // The explicit sizes keep the zero bytes, at which a plain literal would stop.
    EXPECT_EQ(Stored(L""), std::string("\xFF\xFE\xFF\x00", 4));
    EXPECT_EQ(Stored(L"A"), std::string("\xFF\xFE\xFF\x01" "A\0", 6));

    // 254 still fits the single length byte (FE) after the three tag bytes: 4 bytes of header and
    // 254 * 2 = 508 of text.
    const std::string s254 = Stored(CString(L'x', 254));
    EXPECT_EQ(s254.size(), 4u + 508u);
    EXPECT_EQ(s254.substr(0, 4), std::string("\xFF\xFE\xFF\xFE", 4));
    // From 255 on, the length byte is FF and a 16-bit length follows, low byte first: FF 00 is
    // 255, so the header takes 6 bytes.
    const std::string s255 = Stored(CString(L'x', 255));
    EXPECT_EQ(s255.size(), 6u + 510u);
    EXPECT_EQ(s255.substr(0, 6), std::string("\xFF\xFE\xFF\xFF\xFF\x00", 6));
    // A character outside the basic plane counts two units.
    const std::string pair = Stored(CString(std::wstring(128, static_cast<wchar_t>(0x1F600))));
    // 128 characters of two units each are 256 units, 0x0100, stored as 00 01.
    EXPECT_EQ(pair.substr(0, 6), std::string("\xFF\xFE\xFF\xFF\x00\x01", 6));
    // 70000 is 0x11170, too big for 16 bits: FF, then FF FF, then the 32-bit length 70 11 01 00, a
    // 10-byte header.
    const std::string big = Stored(CString(L'y', 70000));
    EXPECT_EQ(big.substr(0, 10), std::string("\xFF\xFE\xFF\xFF\xFF\xFF\x70\x11\x01\x00", 10));

    for (const CString& s : {CString(L""), CString(L"\u65e5\u672c"), CString(L'x', 254), CString(L'x', 255),
                             CString(L'y', 70000)})
        EXPECT_EQ(Loaded(Stored(s)), s);
}

TEST(ArchiveTest, UntaggedCp932StringLoads)
{
    EXPECT_EQ(Loaded(std::string("\x04\x93\xfa\x96\x7b", 5)), CString(L"\u65e5\u672c"));
    EXPECT_EQ(Loaded(std::string("\x00", 1)), CString(L""));
    // Without the tag the length counts bytes: FF announces a 16-bit length, and 2C 01 is 0x012C,
    // 300.
    std::string longer("\xFF\x2C\x01", 3);
    longer += std::string(300, 'a');
    EXPECT_EQ(Loaded(longer), CString(L'a', 300));
}

TEST(ArchiveTest, ShortOrMalformedDataThrows)
{
    const std::string cases[] = {
        std::string("\xFF\xFE\xFF\x03" "A\0", 6),  // length beyond the data
        std::string("\xFF\xFE", 2),                // tag cut short
        std::string("\x05" "ab", 3),               // 8-bit text cut short
        std::string("\xFF\xFE\xFF\xFF\xFE\xFF", 6), // a second tag
        std::string("\xFF\xFE\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x7F", 10), // huge length, no data
    };
    for (const auto& bytes : cases) {
        // No cause is expected to be -1, so that value left in place means nothing was thrown.
        int cause = -1;
        try {
            Loaded(bytes);
        } catch (CArchiveException* e) {
            cause = e->m_cause;
            e->Delete();
        }
        EXPECT_NE(cause, -1) << "no exception";
    }
    CMemFile f;
    // Three bytes are one short of a DWORD.
    f.Write("\x01\x02\x03", 3);
    f.SeekToBegin();
    CArchive ar(&f, CArchive::load);
    DWORD d = 0;
    int cause = -1;
    try {
        ar >> d;
    } catch (CArchiveException* e) {
        cause = e->m_cause;
        e->Delete();
    }
    EXPECT_EQ(cause, CArchiveException::endOfFile);
}

TEST(ArchiveTest, NumbersAreLittleEndianAndCloseLeavesTheFilePositioned)
{
    CMemFile f;
    {
        CArchive ar(&f, CArchive::store);
        ar << static_cast<BYTE>(1) << static_cast<WORD>(0x0203) << static_cast<DWORD>(0x04050607) << static_cast<LONG>(-2)
           << 1.5 << static_cast<int>(7);
        ar.Close();
    }
    f.Write("\xAA\xBB", 2); // a trailer outside the archive
    const std::string b = Bytes(f);
    ASSERT_EQ(b.size(), 1u + 2 + 4 + 4 + 8 + 4 + 2);
    EXPECT_EQ(b.substr(0, 11), std::string("\x01\x03\x02\x07\x06\x05\x04\xFE\xFF\xFF\xFF", 11));
    // 1.5 is 3FF8000000000000 as a double, so its last two bytes in the file are F8 3F.
    EXPECT_EQ(b.substr(11, 8), std::string("\x00\x00\x00\x00\x00\x00\xF8\x3F", 8));

    f.SeekToBegin();
    CArchive ar(&f, CArchive::load);
    BYTE by;
    WORD w;
    DWORD d;
    LONG l;
    double x;
    int i;
    ar >> by >> w >> d >> l >> x >> i;
    EXPECT_EQ(by, 1);
    EXPECT_EQ(w, 0x0203);
    EXPECT_EQ(d, 0x04050607u);
    EXPECT_EQ(l, -2);
    EXPECT_EQ(x, 1.5);
    EXPECT_EQ(i, 7);
    // The archive took 1 + 2 + 4 + 4 + 8 + 4 = 23 bytes; the position is only right after Close.
    ar.Close();
    // Bytes read ahead are given back: the trailer is next.
    EXPECT_EQ(f.GetPosition(), 23u);
}

TEST(MemFileTest, GrowsAndDetachesToAGlobalBlock)
{
    CSharedFile f(GMEM_MOVEABLE | GMEM_SHARE | GMEM_ZEROINIT);
    std::string data(5000, 'q');
    f.Write(data.data(), static_cast<UINT>(data.size()));
    EXPECT_EQ(f.GetLength(), 5000u);
    HGLOBAL h = f.Detach();
    ASSERT_NE(h, nullptr);
    // The block is larger than the 5000 bytes written, and a file given the handle takes the whole
    // block as its length.
    EXPECT_EQ(GlobalSize(h), 8192u);
    const char* p = static_cast<const char*>(GlobalLock(h));
    EXPECT_EQ(std::string(p, 5000), data);
    GlobalUnlock(h);
    CSharedFile back;
    back.SetHandle(h);
    EXPECT_EQ(back.GetLength(), 8192u);
    // The handle now belongs to back, which frees it.
}

TEST(MemFileTest, GlobalBlocksRefuseUnknownHandles)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 104);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GlobalSize(h), 104u);
    auto* p = static_cast<BYTE*>(GlobalLock(h));
    EXPECT_EQ(p[103], 0);
    GlobalUnlock(h);
    ASSERT_EQ(GlobalReAlloc(h, 200, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
    EXPECT_EQ(GlobalSize(h), 200u);
    EXPECT_EQ(GlobalFree(h), nullptr);
    EXPECT_EQ(GlobalLock(h), nullptr);
    // Getting the handle back means the free was refused; null means success.
    EXPECT_EQ(GlobalFree(h), h);
}
