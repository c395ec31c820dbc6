// The clipboard: text through UTF-16 and CP932 blocks, the program's own
// formats as raw bytes, and the OLE data source and object on top.
#include <gtest/gtest.h>

#include "platform/core/CodePage.h"
#include "platform/win/Clipboard.h"
#include "platform/win/OleDataSource.h"
#include "platform/win/WinApi.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Copies the bytes into a new block and returns its handle. The block is movable because
// SetClipboardData requires that, so its memory is reached only through GlobalLock. The caller
// owns the handle until the clipboard or a data source accepts it.
HGLOBAL Block(const void* data, size_t size)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size);
    std::memcpy(GlobalLock(h), data, size);
    GlobalUnlock(h);
    return h;
}

// Converts to UTF-16 first, since wchar_t is not 16 bits wide on every platform, and counts the
// terminator in the size: "K1" becomes three units, six bytes.
HGLOBAL Utf16Block(const std::wstring& text)
{
    std::u16string u = WideToUtf16(text);
    u.push_back(0);
    return Block(u.data(), u.size() * sizeof(char16_t));
}

// Takes the length from GlobalSize, so zero bytes do not end the copy and a text block comes back
// with its terminator. The handle stays with its owner.
std::vector<BYTE> Bytes(HGLOBAL h)
{
    const auto* p = static_cast<const BYTE*>(GlobalLock(h));
    std::vector<BYTE> out(p, p + GlobalSize(h));
    GlobalUnlock(h);
    return out;
}

// Needs the clipboard already open. The handle still belongs to the clipboard, so it is unlocked
// but not freed. A missing format comes back as a marker text, which then shows in the failed
// comparison.
std::wstring ReadUnicode()
{
    HGLOBAL h = GetClipboardData(CF_UNICODETEXT);
    if (h == nullptr)
        return L"<none>";
    const auto* p = static_cast<const char16_t*>(GlobalLock(h));
    const std::wstring text = Utf16ToWide(std::u16string(p));
    GlobalUnlock(h);
    return text;
}

// Replaces the whole clipboard with one format. It opens and closes the clipboard itself, so call
// it only while the clipboard is closed; once SetClipboardData succeeds, the block is no longer
// the caller's.
void Put(UINT format, HGLOBAL h)
{
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    EXPECT_EQ(SetClipboardData(format, h), h);
    ASSERT_TRUE(CloseClipboard());
}

TEST(ClipboardTest, TextRoundTripsThroughUtf16AndCp932Blocks)
{
    // A character outside the basic plane takes two UTF-16 units in the block.
    const std::wstring text = L"回路図 Relay-ÄÖ \U0001D11E end";
    Put(CF_UNICODETEXT, Utf16Block(text));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    // Only UTF-16 was put, yet 8-bit text is offered as well, because the clipboard converts
    // between the two text formats.
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(ReadUnicode(), text);
    HGLOBAL u = GetClipboardData(CF_UNICODETEXT);
    // The text is 19 units, two of them for U+1D11E; with the terminator that makes 20 units, so
    // the block must be exactly 40 bytes.
    EXPECT_EQ(GlobalSize(u), (WideToUtf16(text).size() + 1) * 2);
    ASSERT_TRUE(CloseClipboard());

    // 8-bit text is CP932 both ways.
    const std::string sjis = WideToCp932(L"接点 A1");
    // The extra byte takes in the terminating zero that c_str provides.
    Put(CF_TEXT, Block(sjis.c_str(), sjis.size() + 1));
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(ReadUnicode(), L"接点 A1");
    const std::vector<BYTE> back = Bytes(GetClipboardData(CF_TEXT));
    // Leaves out the terminator that Bytes returned with the text.
    EXPECT_EQ(std::string(back.begin(), back.end() - 1), sjis);
    ASSERT_TRUE(CloseClipboard());
}

TEST(ClipboardTest, PrivateFormatKeepsItsBytesBesideText)
{
    const UINT parts = RegisterClipboardFormat(L"KorvaneG Parts");
    EXPECT_GE(parts, 0xC000u);
    // Format names are matched without regard to case, so this finds the same number.
    EXPECT_EQ(RegisterClipboardFormat(L"korvaneg parts"), parts);
    EXPECT_NE(RegisterClipboardFormat(L"KorvaneG Other"), parts);
    wchar_t name[8];
    // Eight characters of room hold seven and the terminator, so the name is cut to "Korvane" and
    // the returned count leaves the terminator out.
    EXPECT_EQ(GetClipboardFormatName(parts, name, 8), 7);
    EXPECT_STREQ(name, L"Korvane");

    // Zeros at the start, middle and end would expose a copy made as a string, and the high bytes
    // a code page conversion.
    const BYTE raw[] = {0x00, 0xFF, 0x10, 0x00, 0x80, 0x7F, 0x00};
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    // Both formats go in after a single EmptyClipboard; emptying again in between would drop the
    // first.
    SetClipboardData(parts, Block(raw, sizeof raw));
    SetClipboardData(CF_UNICODETEXT, Utf16Block(L"K1"));
    ASSERT_TRUE(CloseClipboard());

    EXPECT_TRUE(IsClipboardFormatAvailable(parts));
    EXPECT_FALSE(IsClipboardFormatAvailable(RegisterClipboardFormat(L"KorvaneG Other")));
    std::vector<UINT> formats;
    for (UINT f = EnumClipboardFormats(0); f != 0; f = EnumClipboardFormats(f))
        formats.push_back(f);
    EXPECT_EQ(static_cast<int>(formats.size()), CountClipboardFormats());
    EXPECT_NE(std::find(formats.begin(), formats.end(), parts), formats.end());

    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(Bytes(GetClipboardData(parts)), std::vector<BYTE>(raw, raw + sizeof raw));
    EXPECT_EQ(ReadUnicode(), L"K1");
    ASSERT_TRUE(CloseClipboard());
}

TEST(ClipboardTest, CallsOutsideAnOpenClipboardAreRefused)
{
    HGLOBAL h = Utf16Block(L"x");
    // A refused block stays with the caller, which is why the test frees it at the end.
    EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, h), nullptr);
    EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), nullptr);
    EXPECT_FALSE(EmptyClipboard());
    EXPECT_FALSE(CloseClipboard());
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_FALSE(OpenClipboard(nullptr));
    // Delayed rendering is not offered.
    EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, nullptr), nullptr);
    EXPECT_TRUE(CloseClipboard());
    GlobalFree(h);
}

TEST(ClipboardTest, DataSourceOnTheClipboardIsReadByADataObjectAndLetGoWhenReplaced)
{
    const UINT parts = RegisterClipboardFormat(L"KorvaneG Parts");
    const BYTE raw[] = {1, 2, 0, 3};
    // Not deleted here: SetClipboard hands the source to the clipboard, which keeps it until the
    // content is replaced.
    auto* source = new COleDataSource;
    source->CacheGlobalData(static_cast<CLIPFORMAT>(parts), Block(raw, sizeof raw));
    source->CacheGlobalData(CF_UNICODETEXT, Utf16Block(L"first"));
    // Caching a format again replaces its earlier block, so "second" is the text read below.
    source->CacheGlobalData(CF_UNICODETEXT, Utf16Block(L"second"));
    source->SetClipboard();
    EXPECT_EQ(COleDataSource::GetClipboardOwner(), source);

    COleDataObject data;
    ASSERT_TRUE(data.AttachClipboard());
    EXPECT_TRUE(data.IsDataAvailable(static_cast<CLIPFORMAT>(parts)));
    // The caller owns this block and frees it, unlike a handle from GetClipboardData.
    HGLOBAL got = data.GetGlobalData(static_cast<CLIPFORMAT>(parts));
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(Bytes(got), std::vector<BYTE>(raw, raw + sizeof raw));
    GlobalFree(got);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(ReadUnicode(), L"second");
    ASSERT_TRUE(CloseClipboard());

    // New content through the API lets the source go (the leak check sees it).
    Put(CF_UNICODETEXT, Utf16Block(L"third"));
    EXPECT_EQ(COleDataSource::GetClipboardOwner(), nullptr);
    // The object is still attached, but it answers for what the clipboard holds now.
    EXPECT_FALSE(data.IsDataAvailable(static_cast<CLIPFORMAT>(parts)));
}

}  // namespace
