// A page's OLE items on their way into the drawing file and back: the
// temporary file's name, the kind-200 entity written last and taken out again
// when the page is read, and a page write stopped when the items' bytes
// cannot be had in full.

#include "document/LentraxDoc.h"
#include "document/RectItem.h"
#include "document/tests/ResourceScope.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/OleObject.h"
#include "outside/entcore/Text.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/DrawingType.h"
#include "platform/testing/ScratchFolder.h"
#include "platform/testing/ScriptedUser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

// The temporary folder the document uses (TMP) pointed at a folder of the test.
class OleTempFolderScope {
public:
    explicit OleTempFolderScope(const std::string& folder)
    {
        // The old value is copied before setenv runs, because the pointer from getenv may not
        // survive the change.
        if (const char* v = std::getenv("TMP"))
            m_old = v;
        setenv("TMP", folder.c_str(), 1);
    }
    // Puts the old value back, or removes the variable if there was none, so later tests see the
    // environment as it was.
    ~OleTempFolderScope()
    {
        if (m_old)
            setenv("TMP", m_old->c_str(), 1);
        else
            unsetenv("TMP");
    }
    // A copy would restore the variable a second time, possibly in the middle of another scope.
    OleTempFolderScope(const OleTempFolderScope&) = delete;
    OleTempFolderScope& operator=(const OleTempFolderScope&) = delete;

private:
    // Empty if TMP was not set, which is different from being set to an empty text.
    std::optional<std::string> m_old;
};

// Reads in binary so that comparisons are exact; a file that cannot be opened gives an empty
// string.
std::string OleFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A drawing with pages 1 and 2, one text each.
CString MakeOleTestDrawing(const KvScratchFolder& folder)
{
    const CString path = folder.File("OLE.PDW");
    CDLL_Rawfile raw;
    raw.m_nDrawingType = kDrawingTypeV70;
    ZbnHeaderED header;
    CDLL_Rawfile::ZbnHeaderInitV70(&header);
    EXPECT_EQ(raw.ZbnDataCreate(path, &header), 1);
    CFile file;
    EXPECT_TRUE(file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
    for (short page = 1; page <= 2; ++page) {
        CObList list;
        list.AddTail(new CText);
        CDLL_Rawfile writer(&list);
        CPageInfo record;
        UINT none = 0;
        // Asking for page 0 reads the header. It is read again in each round, so page 2 is written
        // with the header as the file holds it after page 1.
        EXPECT_EQ(writer.OpenedZbnDataRead(file, &header, 0, none, nullptr), 1);
        EXPECT_EQ(writer.OpenedZbnDataWrite(file, &header, page, &record, 0), 1);
        // The text is still in the list after the write, and the test has to delete it.
        delete list.RemoveHead();
    }
    file.Close();
    return path;
}

// The kinds of a page's entities as the file holds them, and its count.
std::vector<int> OleFilePageKinds(const CString& path, short page, UINT* count = nullptr)
{
    CFile file;
    std::vector<int> kinds;
    // Without a file the result is empty and count is left untouched.
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
        return kinds;
    CObList list;
    CDLL_Rawfile reader(&list);
    ZbnHeaderED header{};
    CPageInfo info;
    UINT n = 0;
    EXPECT_EQ(reader.OpenedZbnDataRead(file, &header, page, n, &info), 1);
    if (count)
        *count = n;
    // Notes each kind in file order and frees the entity, so the last element of the result is the
    // last entity of the page.
    while (!list.IsEmpty()) {
        auto* e = static_cast<CEntity*>(list.RemoveHead());
        kinds.push_back(e->m_nType);
        delete e;
    }
    return kinds;
}

// A document that notes the temporary file it reads back and can be told to
// come up short.
class COleTestDoc : public CLentraxDoc {
public:
    bool shortRead = false;
    // One path for each call, so its size tells how often a temporary file was read back.
    std::vector<CString> readFrom;

protected:
    UINT ReadOleTempFile(CFile& file, BYTE* buffer, UINT size) override
    {
        readFrom.push_back(file.GetFilePath());
        const UINT got = CLentraxDoc::ReadOleTempFile(file, buffer, size);
        // The real read has been done; only the reported size is one byte short. The test for 0
        // keeps the unsigned value from wrapping round.
        return shortRead && got > 0 ? got - 1 : got;
    }
};

// Opens an existing drawing the way the tests need it: path set, file open for reading and header
// loaded, which has to happen before a page is read.
struct OleOpenDrawing {
    COleTestDoc doc;
    explicit OleOpenDrawing(const CString& path)
    {
        // The document is a member of this struct and must not delete itself.
        doc.m_bAutoDelete = FALSE;
        doc.m_nDocKind = 1;
        doc.m_nVersion = 5;
        doc.SetPathName(path, FALSE);
        EXPECT_TRUE(doc.m_File.Open(path, CFile::modeRead | CFile::shareDenyNone));
        CDLL_Rawfile reader;
        UINT none = 0;
        EXPECT_EQ(reader.OpenedZbnDataRead(doc.m_File, &doc.m_ZbnHeader, 0, none, nullptr), 1);
    }
    ~OleOpenDrawing()
    {
        // Closes the file only if the document still has it open.
        if (doc.m_File.m_hFile != CFile::hFileNull)
            doc.m_File.Close();
    }
    OleOpenDrawing(const OleOpenDrawing&) = delete;
    OleOpenDrawing& operator=(const OleOpenDrawing&) = delete;

    // Page 1 loaded and changed, with two embedded objects.
    CDataContainer* PageWithTwoItems()
    {
        EXPECT_TRUE(doc.ReadPage(1));
        // The page now has two texts, one from the file and this one, and counts as changed.
        doc.AddEntity(1, new CText, TRUE, FALSE);
        CDataContainer* c = doc.GetPageData(1);
        // Each object is filled with its own byte value, so the order of the two can be recognised
        // after loading.
        for (BYTE b : {BYTE(5), BYTE(6)}) {
            auto* item = new CRectItem(&doc);
            const BYTE data[] = {b, b, b};
            item->SetItemData(data, sizeof(data));
            c->m_OleItems.AddTail(item);
        }
        return c;
    }
};

std::vector<std::string> OleTempNames(const KvScratchFolder& folder)
{
    std::vector<std::string> names = folder.Names();
    // The order of a folder listing is not fixed, so the names are sorted before they are
    // compared.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(OleItems, TheTemporaryFileTakesTheFirstFreeName)
{
    // In the last row 1 and 3 are taken and 2 is free: the first gap is used, not the number after
    // the highest.
    const struct {
        std::vector<const char*> existing;
        const char* expected;
    } cases[] = {
        {{}, "OBJECT.TMP"},
        {{"OBJECT.TMP"}, "OBJECT1.TMP"},
        {{"OBJECT.TMP", "OBJECT1.TMP", "OBJECT3.TMP"}, "OBJECT2.TMP"},
    };
    for (const auto& c : cases) {
        KvScratchFolder folder;
        OleTempFolderScope temp(folder.path);
        for (const char* name : c.existing)
            std::ofstream(folder.Native(name)) << "someone else's";
        const CString path = CLentraxDoc::CreateOleTempFile();
        // Compares only what follows the last backslash; without one, ReverseFind gives -1 and
        // Mid(0) keeps the whole path.
        EXPECT_EQ(CStringA(path.Mid(path.ReverseFind(L'\\') + 1)), CStringA(c.expected));
        for (const char* name : c.existing)
            EXPECT_EQ(OleFileBytes(folder.Native(name)), "someone else's") << name;
    }
}

TEST(OleItems, ItemsTravelAsTheLastEntityAndComeBackAsThePagesItems)
{
    ResourceScope resources;
    KvScratchFolder files;
    KvScratchFolder tempFolder;
    OleTempFolderScope temp(tempFolder.path);
    // Occupies the first name, so the document has to use OBJECT1.TMP and leave this file alone.
    std::ofstream(tempFolder.Native("OBJECT.TMP")) << "not ours";

    const CString path = MakeOleTestDrawing(files);
    {
        // The inner scope closes the drawing before its pages are read back from disk.
        OleOpenDrawing open(path);
        CDataContainer* c = open.PageWithTwoItems();
        ASSERT_TRUE(open.doc.SavePage(1, TRUE));
        // Page 2 has no items: no extra entity.
        ASSERT_TRUE(open.doc.ReadPage(2));
        open.doc.AddEntity(2, new CText, TRUE, FALSE);
        ASSERT_TRUE(open.doc.SavePage(2, TRUE));

        // Page 1 read its two items back in a single call, and page 2, having none, made no call.
        ASSERT_EQ(open.doc.readFrom.size(), 1u);
        EXPECT_NE(open.doc.readFrom[0].Find(L"OBJECT1.TMP"), -1);
        EXPECT_EQ(c->m_pList->GetCount(), 2);  // the entity left the list again
    }
    // The existing file is left alone and ours is gone.
    EXPECT_EQ(OleTempNames(tempFolder), std::vector<std::string>{"OBJECT.TMP"});
    EXPECT_EQ(OleFileBytes(tempFolder.Native("OBJECT.TMP")), "not ours");

    UINT count = 0;
    const std::vector<int> kinds = OleFilePageKinds(path, 1, &count);
    // Two texts and one OLE entity, which holds both items.
    ASSERT_EQ(kinds.size(), 3u);
    EXPECT_EQ(kinds.back(), ENTITY_OLEOBJECT);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), ENTITY_OLEOBJECT), 1);
    EXPECT_EQ(OleFilePageKinds(path, 2), (std::vector<int>{ENTITY_TEXT, ENTITY_TEXT}));

    OleOpenDrawing again(path);
    ASSERT_TRUE(again.doc.ReadPage(1));
    CDataContainer* c = again.doc.GetPageData(1);
    EXPECT_EQ(c->m_pList->GetCount(), 2);
    // The OLE entity is taken out when the page is read, so it is not counted: one less than the
    // count in the file.
    EXPECT_EQ(c->m_nRecordCount, static_cast<int>(count) - 1);
    // Items read from the file arrive in this list, in the order in which they were stored.
    ASSERT_EQ(c->m_LoadedOleItems.GetCount(), 2);
    std::vector<BYTE> firstBytes;
    for (POSITION pos = c->m_LoadedOleItems.GetHeadPosition(); pos;)
        firstBytes.push_back(c->m_LoadedOleItems.GetNext(pos)->GetItemData().at(0));
    EXPECT_EQ(firstBytes, (std::vector<BYTE>{5, 6}));
    EXPECT_EQ(OleTempNames(tempFolder), std::vector<std::string>{"OBJECT.TMP"});
}

TEST(OleItems, AShortReadStopsThePageWriteAndSaysSo)
{
    ResourceScope resources;
    KvScratchFolder files;
    KvScratchFolder tempFolder;
    OleTempFolderScope temp(tempFolder.path);
    const CString path = MakeOleTestDrawing(files);
    // Kept as a whole, so that even a partial write would show.
    const std::string before = OleFileBytes(std::string(CStringA(path)));

    OleOpenDrawing open(path);
    CDataContainer* c = open.PageWithTwoItems();
    open.doc.shortRead = true;
    // Catches the message box that the failed save shows, so its text can be checked.
    CScriptedUser user;
    EXPECT_FALSE(open.doc.SavePage(1, TRUE));
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_NE(user.MessageBoxes()[0].text.Find(L"page 1 could not be stored"), -1);

    // Nothing written, nothing lost: the page keeps its items and its change.
    EXPECT_EQ(OleFileBytes(std::string(CStringA(path))), before);
    EXPECT_TRUE(c->IsModified());
    // The OLE entity must not stay behind after a failure: the list has its two texts, not three
    // entities.
    EXPECT_EQ(c->m_pList->GetCount(), 2);
    EXPECT_EQ(c->m_OleItems.GetCount(), 2);
    // The temporary file is removed on the failing path as well.
    EXPECT_TRUE(tempFolder.Names().empty());

    // Once the items can be had, the same page saves with them.
    open.doc.shortRead = false;
    EXPECT_TRUE(open.doc.SavePage(1, TRUE));
    EXPECT_FALSE(c->IsModified());
    EXPECT_EQ(OleFilePageKinds(path, 1).back(), ENTITY_OLEOBJECT);
}

TEST(OleItems, APagesFormatItemsComeFromTheFormatsLastEntity)
{
    KvScratchFolder tempFolder;
    OleTempFolderScope temp(tempFolder.path);
    CLentraxDoc doc;
    doc.m_bAutoDelete = FALSE;
    std::vector<BYTE> payload;
    {
        // Turns two one-byte items into the bytes that a format's entity would carry; the rows
        // below reuse them.
        CRectItemList items;
        for (BYTE b : {BYTE(1), BYTE(2)}) {
            auto* item = doc.CreateRectItem();
            item->SetItemData(&b, 1);
            items.AddTail(item);
        }
        ASSERT_TRUE(CLentraxDoc::StoreItemsToBytes(items, payload));
    }
    // Wraps given bytes in an OLE entity, so that valid and damaged contents are built the same
    // way.
    auto stored = [&](const std::vector<BYTE>& bytes) {
        auto* e = new COleObject;
        e->SetData(bytes.data(), static_cast<DWORD>(bytes.size()));
        return e;
    };
    // Only the last entity is looked at. A format without items there is no error and gives TRUE
    // with nothing copied, while an OLE entity whose two bytes cannot be read as items gives
    // FALSE.
    const struct {
        const char* name;
        std::vector<int> layout;  // 0 a text, 1 the items' entity, 2 a damaged entity
        BOOL result;
        int items;
    } cases[] = {
        {"items last", {0, 1}, TRUE, 2},
        {"no entity", {0}, TRUE, 0},
        {"entity not last", {1, 0}, TRUE, 0},
        {"damaged", {0, 2}, FALSE, 0},
    };
    for (const auto& c : cases) {
        CDataContainer page;
        CDataContainer format;
        format.m_pList = new CEntityList;
        for (int k : c.layout)
            format.m_pList->AddTail(k == 0 ? static_cast<CEntity*>(new CText)
                                           : stored(k == 1 ? payload : std::vector<BYTE>{9, 9}));
        // Twice: the second copy replaces the first.
        for (int pass = 0; pass < 2; ++pass) {
            EXPECT_EQ(doc.CopyOleItems(&page, &format), c.result) << c.name;
            // In the first row a copy that appended would give 4 items in the second pass instead
            // of 2.
            EXPECT_EQ(page.m_FormatOleItems.GetCount(), c.items) << c.name;
        }
        // Unlike reading a page, copying leaves the entity in the format's list.
        EXPECT_EQ(format.m_pList->GetCount(), static_cast<INT_PTR>(c.layout.size())) << c.name;
    }
    // With neither a page nor a format there is nothing to copy, and that counts as success.
    EXPECT_TRUE(doc.CopyOleItems(nullptr, nullptr));
    EXPECT_TRUE(tempFolder.Names().empty());
}

} // namespace
