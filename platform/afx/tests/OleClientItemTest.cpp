// Embedded objects without an embedding service: item bytes kept whole,
// items owned by their document, pictures or placeholders drawn, and the
// commands that cannot work saying so.
#include <gtest/gtest.h>

#include "platform/afx/OleClientItem.h"
#include "platform/afx/WinApp.h"
#include "platform/core/Exceptions.h"
#include "platform/core/files/Archive.h"
#include "platform/core/files/MemFile.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DC.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/WinApi.h"

#include <cstring>
#include <vector>

namespace {

std::vector<BYTE> Stored(COleClientItem& item)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        item.Serialize(ar);
        ar.Close();
    }
    std::vector<BYTE> out(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    file.Read(out.data(), static_cast<UINT>(out.size()));
    return out;
}

void Load(COleClientItem& item, std::vector<BYTE> bytes)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    item.Serialize(ar);
}

TEST(OleClientItem, ItemBytesRoundTripWholeAndADamagedCountIsRefused)
{
    // Bytes of an item made elsewhere, zeros and all.
    std::vector<BYTE> foreign = {7, 0, 0, 0, 'a', 0, 'b', 0xFF, 0x00, 0x10, 0x20};
    COleClientItem item;
    Load(item, foreign);
    EXPECT_EQ(item.GetItemData(), std::vector<BYTE>(foreign.begin() + 4, foreign.end()));
    EXPECT_EQ(Stored(item), foreign);

    COleClientItem empty;
    EXPECT_EQ(Stored(empty), (std::vector<BYTE>{0, 0, 0, 0}));

    // A count beyond the archive: an error, and the item keeps what it had.
    struct Case { std::vector<BYTE> bytes; } cases[] = {{{0xFF, 0xFF, 0xFF, 0x7F, 1, 2}}, {{9, 0, 0, 0, 1}}, {{1, 0}}};
    for (const auto& c : cases) {
        bool thrown = false;
        try {
            Load(item, c.bytes);
        } catch (CArchiveException* e) {
            thrown = true;
            e->Delete();
        }
        EXPECT_TRUE(thrown) << c.bytes.size();
        EXPECT_EQ(Stored(item), foreign);
    }
}

// A document that locks the application holds one lock however often it
// asks, and gives it back when it goes; one that never asked gives back
// nothing. Unlocking with no lock held cannot take the count below 0.
TEST(OleClientItem, ADocumentHoldsTheApplicationLockWhileItLives)
{
    struct LockingDocument : COleDocument {
        LockingDocument()
        {
            LockApp();
            LockApp();
        }
    };
    const LONG before = KvOleLockCount();
    {
        LockingDocument first;
        EXPECT_EQ(KvOleLockCount(), before + 1);
        {
            LockingDocument second;
            COleDocument plain;
            EXPECT_EQ(KvOleLockCount(), before + 2);
        }
        EXPECT_EQ(KvOleLockCount(), before + 1) << "the plain document gave back none of the others' locks";
    }
    EXPECT_EQ(KvOleLockCount(), before);
    if (before == 0) {
        AfxOleUnlockApp();
        EXPECT_EQ(KvOleLockCount(), 0);
    }
}

TEST(OleClientItem, TheDocumentOwnsItsItems)
{
    auto* doc = new COleDocument();
    auto* a = new COleClientItem(doc);
    auto* b = new COleClientItem(doc);
    auto* other = new CDocItem();
    doc->AddItem(other);
    EXPECT_EQ(a->GetDocument(), doc);

    POSITION pos = doc->GetStartPosition();
    std::vector<COleClientItem*> seen;
    while (COleClientItem* item = doc->GetNextClientItem(pos))
        seen.push_back(item);
    EXPECT_EQ(seen, (std::vector<COleClientItem*>{a, b}));

    // Deleting an item takes it out of its document.
    a->Delete();
    pos = doc->GetStartPosition();
    EXPECT_EQ(doc->GetNextClientItem(pos), b);
    EXPECT_EQ(doc->GetNextClientItem(pos), nullptr);
    b->Delete(FALSE);
    EXPECT_EQ(b->GetDocument(), nullptr);
    delete b;
    EXPECT_TRUE(doc->HasItems());
    delete doc;  // deletes the remaining item
}

TEST(OleClientItem, DrawsItsPictureOrAPlaceholderFrame)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateBitmap(100, 100, 1, 32, nullptr);
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 100, 100, RGB(255, 255, 255));

    // Bytes that are no picture: a frame with the placeholder inside.
    COleClientItem unknown;
    const BYTE junk[] = {1, 2, 3, 4};
    unknown.SetItemData(junk, sizeof junk);
    const CRect box(10, 10, 90, 90);
    EXPECT_TRUE(unknown.Draw(&dc, &box));
    EXPECT_EQ(dc.GetPixel(10, 50), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetPixel(89, 50), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetPixel(30, 20), RGB(255, 255, 255));

    // A picture in the bytes (an uncompressed 2 x 1 bitmap file: red, blue) is drawn stretched.
    const BYTE bmp[] = {'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0,
                        24, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                        0, 0, 255, 255, 0, 0, 0, 0};
    COleClientItem picture;
    picture.SetItemData(bmp, sizeof bmp);
    EXPECT_TRUE(picture.Draw(&dc, &box));
    EXPECT_EQ(dc.GetPixel(20, 50), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(80, 50), RGB(0, 0, 255));
    dc.SelectObject(old);
    EXPECT_FALSE(picture.Draw(nullptr, &box));
}

TEST(OleClientItem, WhatCannotWorkHereSaysSoAndChangesNothing)
{
    CScriptedUser user;
    COleClientItem item;
    SIZE extent{5, 5};
    EXPECT_FALSE(item.GetCachedExtent(&extent));
    EXPECT_EQ(extent.cx, 0);
    EXPECT_FALSE(item.UpdateLink());
    EXPECT_FALSE(item.IsInPlaceActive());
    EXPECT_FALSE(item.DoVerb(OLEIVERB_PRIMARY, nullptr));
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    COleInsertDialog insert;
    EXPECT_EQ(insert.DoModal(), IDCANCEL);
    EXPECT_EQ(user.MessageBoxes().size(), 2u);
    EXPECT_TRUE(COleTemplateServer::RegisterAll());
}

}  // namespace
