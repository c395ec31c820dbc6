// An OLE item of a page: its archive layout, its size from the object's
// extent, position changes and pictures.

#include "document/LentraxDoc.h"
#include "document/RectItem.h"
#include "platform/core/Exceptions.h"
#include "platform/core/files/Archive.h"
#include "platform/core/files/MemFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// An item whose object reports a given extent.
class ExtentItem : public CRectItem {
public:
    using CRectItem::CRectItem;
    // The test sets these two fields between UpdateExtent calls. known becomes the query's answer
    // and extent the size handed back, so known = FALSE plays an object that cannot tell its size.
    SIZE extent{0, 0};
    BOOL known = FALSE;

protected:
    BOOL QueryCachedExtent(SIZE& size) override
    {
        size = extent;
        return known;
    }
};

std::vector<BYTE> Stored(CRectItem& item)
{
    // 4096 is the step by which the memory file grows, not a limit on what an item may write.
    CMemFile file(4096);
    {
        CArchive ar(&file, CArchive::store);
        item.Serialize(ar);
        // Close flushes what the archive still buffers, so the length taken below counts every
        // byte the item wrote.
        ar.Close();
    }
    const auto length = static_cast<size_t>(file.GetLength());
    // Detach hands the block to the caller and leaves the file without it. The length therefore
    // has to be read first, and the block is freed here once it is copied.
    BYTE* block = file.Detach();
    std::vector<BYTE> bytes(block, block + length);
    std::free(block);
    return bytes;
}

template <class T>
T At(const std::vector<BYTE>& b, size_t offset)
{
    // The fields lie packed at offsets that need not suit T's alignment, so the value is copied
    // bytewise instead of read through a cast pointer. Nothing checks the range: offset +
    // sizeof(T) must stay within b.
    T v{};
    std::memcpy(&v, b.data() + offset, sizeof(T));
    return v;
}

TEST(RectItem, ArchiveLayoutAfterTheObjectsData)
{
    CRectItem item;
    const BYTE data[] = {1, 2, 3};
    item.SetItemData(data, sizeof(data));
    item.m_rect.SetRect(5, -6, 70, -80);
    item.m_sizeExtent = CSize(1000, 2000);
    item.m_ptFirst = CDoublePoint(1.5, 2.5);
    item.m_ptSecond = CDoublePoint(3.5, 4.5);
    const std::vector<BYTE> b = Stored(item);
    // The object's data: its count and bytes; then ours.
    ASSERT_EQ(b.size(), 4u + 3u + 2u + 16u + 8u + 32u);
    // The item's own fields start behind the 4-byte count and the 3 data bytes. From there the tag
    // takes 2 bytes, the rectangle 16 (at +2), the extent 8 (at +18) and the two points 32 (at
    // +26).
    const size_t at = 7;
    EXPECT_EQ(At<WORD>(b, at), 0x5500);
    EXPECT_EQ(At<std::int32_t>(b, at + 2), 5);
    EXPECT_EQ(At<std::int32_t>(b, at + 6), -6);
    EXPECT_EQ(At<std::int32_t>(b, at + 10), 70);
    EXPECT_EQ(At<std::int32_t>(b, at + 14), -80);
    EXPECT_EQ(At<std::int32_t>(b, at + 18), 1000);
    EXPECT_EQ(At<std::int32_t>(b, at + 22), 2000);
    EXPECT_EQ(At<double>(b, at + 26), 1.5);
    // +50 is the fourth double, 26 + 3 * 8, which is the y of the second point.
    EXPECT_EQ(At<double>(b, at + 50), 4.5);

    // Read back: the same item.
    CRectItem back;
    {
        CMemFile file(const_cast<BYTE*>(b.data()), static_cast<UINT>(b.size()));
        CArchive ar(&file, CArchive::load);
        back.Serialize(ar);
    }
    EXPECT_EQ(back.m_rect, item.m_rect);
    EXPECT_EQ(back.m_sizeExtent, item.m_sizeExtent);
    EXPECT_EQ(back.m_ptFirst.x, 1.5);
    EXPECT_EQ(back.GetItemData(), item.GetItemData());

    // Another tag: every field is read, then the load fails.
    std::vector<BYTE> bad = b;
    // The tag is stored low byte first, so this turns 0x5500 into 0x5501 and leaves the other
    // fields intact.
    bad[at] = 0x01;
    CRectItem broken;
    CMemFile file(bad.data(), static_cast<UINT>(bad.size()));
    CArchive ar(&file, CArchive::load);
    bool thrown = false;
    try {
        broken.Serialize(ar);
    } catch (CArchiveException* e) {
        // The handler owns the thrown object, so the cause is read before Delete.
        thrown = e->m_cause == CArchiveException::genericException;
        e->Delete();
    }
    EXPECT_TRUE(thrown);
    // This is the last field of the layout. Finding it filled shows that the tag is judged only
    // after everything was read.
    EXPECT_EQ(broken.m_ptSecond.y, 4.5);
    EXPECT_TRUE(ar.IsBufferEmpty());
}

TEST(RectItem, SizeFollowsTheObjectsExtent)
{
    ExtentItem item;
    EXPECT_FALSE(item.UpdateExtent());  // the object knows none
    EXPECT_EQ(item.m_rect, CRect(10, -10, 10, -10));

    // First extent: HIMETRIC to 0.01 inch, each side rounded.
    item.known = TRUE;
    item.extent = SIZE{2540, 1000};
    EXPECT_TRUE(item.UpdateExtent());
    // 2540 HIMETRIC units are one inch, or 100 units of 0.01 inch, so right is 10 + 100. 1000
    // units give 39.37, rounded to 39, and y grows upwards, so bottom is -10 - 39 = -49.
    EXPECT_EQ(item.m_rect, CRect(10, -10, 110, -10 - MulDiv(1000, 10, 254)));
    EXPECT_EQ(item.m_rect.bottom, -49);
    EXPECT_FALSE(item.UpdateExtent());  // unchanged

    // A known extent scales the rectangle.
    item.extent = SIZE{5080, 500};
    // Left and top stay put while each side is scaled by new extent over old: the width 100 * 5080
    // / 2540 = 200, the height -39 * 500 / 1000.
    EXPECT_TRUE(item.UpdateExtent());
    EXPECT_EQ(item.m_rect.right, 10 + 200);
    EXPECT_EQ(item.m_rect.bottom, -10 + MulDiv(-39, 500, 1000));
    EXPECT_EQ(item.m_sizeExtent, CSize(5080, 500));
}

TEST(RectItem, PositionChangeMarksTheDocumentOnlyWhenItMoves)
{
    CLentraxDoc doc;
    // The document lives on the stack, so it must not delete itself.
    doc.m_bAutoDelete = FALSE;
    auto* item = new CRectItem(&doc);
    item->m_rect.SetRect(0, 0, 100, -100);
    // An equal rectangle is accepted too: TRUE does not mean that something moved, and the
    // document stays unmodified.
    EXPECT_TRUE(item->OnChangeItemPosition(CRect(0, 0, 100, -100)));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(item->OnChangeItemPosition(CRect(5, 0, 105, -100)));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(item->m_rect, CRect(5, 0, 105, -100));
    CRect shown;
    item->OnGetItemPosition(shown);
    EXPECT_EQ(shown, item->m_rect);
}

TEST(RectItem, PicturesLoadOnlyFromWholePictureFiles)
{
    const std::string folder = (std::filesystem::temp_directory_path() / "rectitem_pictures").string();
    std::filesystem::create_directories(folder);
    const std::string png = folder + "/p.png";
    const std::string txt = folder + "/t.txt";
    // The explicit length 16 keeps the null characters inside the literal; without it the string
    // would end at the first one. The temporary stream closes at the end of the statement, so the
    // file is complete before it is loaded.
    std::ofstream(png, std::ios::binary) << std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    std::ofstream(txt, std::ios::binary) << "not a picture";
    CRectItem item;
    EXPECT_TRUE(item.LoadPicture(CString(png.c_str())));
    EXPECT_EQ(item.GetPicture().size(), 16u);
    CRectItem other;
    EXPECT_FALSE(other.LoadPicture(CString(txt.c_str())));
    EXPECT_FALSE(other.LoadPicture(CString((folder + "/missing.png").c_str())));
    EXPECT_FALSE(other.HasPicture());
    std::filesystem::remove_all(folder);
}

} // namespace
