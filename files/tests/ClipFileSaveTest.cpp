// Save As Clip File: the proposed name, the stored formats and symbols (the
// numbers 1 to 9999 only), the clip tag, an existing file kept until the new
// one is whole; and Save As of a drawing to another path or its own.

#include "files/ClipFileSave.h"
#include "files/ClipFileConversion.h"
#include "files/tests/FrameFixture.h"

#include "document/DataContainer.h"
#include "document/DocumentCaches.h"
#include "files/DrawingHeaderRecords.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "outside/streamer/SymHeaderImage.h"
#include "platform/testing/ScriptedUser.h"

#include <cstring>
#include <map>
#include <memory>

namespace {

// A container with a single text, enough for an item to be stored and read back. Its symbol header
// gets defaults, as a plain new container is not relied on to have usable values.
CDataContainer* CachedItem(const wchar_t* text)
{
    auto* c = new CDataContainer;
    c->m_pList = new CEntityList;
    auto* t = new CText;
    t->SetText(text);
    t->SetPoint(CDoublePoint(1, 1));
    c->m_pList->AddTail(t);
    CSymHeaderImage::Defaults(c->m_SymHeader);
    return c;
}

// Caches that know every symbol asked for and the format "A3".
struct TestCaches : CDocumentCaches {
    // Owns what the caches hand out, under the key "format" or "library/number". A filled slot is
    // never replaced, so a returned pointer stays valid until the caches are destroyed.
    std::map<CString, std::unique_ptr<CDataContainer>> items;
    std::vector<std::pair<CString, int>> symbolsAsked;
    TestCaches() { SetDocumentCaches(this); }
    ~TestCaches() override { SetDocumentCaches(nullptr); }
    CDataContainer* FindCachedFormat(const CString& path) override
    {
        // The whole argument is compared, without case. The name must come as a bare "A3" or "a3";
        // with a folder or an extension it would find nothing.
        if (path.CompareNoCase(L"A3") != 0)
            return nullptr;
        auto& slot = items[L"format"];
        if (!slot)
            slot.reset(CachedItem(L"frame"));
        return slot.get();
    }
    CDataContainer* LoadSymbol(const CString& library, int number, BOOL) override
    {
        symbolsAsked.emplace_back(library, number);
        CString key;
        key.Format(L"%s/%d", library.GetString(), number);
        // The key keeps the case of the library name, so STD/5 and std/5 would be two separate
        // items here.
        auto& slot = items[key];
        if (!slot)
            slot.reset(CachedItem(key));
        return slot.get();
    }
};

CSymbol* SymbolNo(int number)
{
    auto* s = new CSymbol;
    // The number is kept as a WORD, so values up to 65535 pass unchanged, the test's 12000 among
    // them.
    s->m_nSymNo = static_cast<WORD>(number);
    s->m_ptOrigin = CDoublePoint(10, 10);
    return s;
}

KvTestPage PageWith(const wchar_t* library, const wchar_t* format, std::vector<CEntity*> entities)
{
    KvTestPage page{KvPageRecord(L"page"), std::move(entities)};
    page.info.m_strSymbolLibrary = library;
    page.info.m_strFormatName = format;
    return page;
}

struct ClipItemSeen {
    bool symbol;
    CString name;
    int number;
};

// Walks the clip area record by record and reads each one with the reader for its kind. The length
// at the head of a record counts from the record's own start, so one at 1000 with length 200 is
// followed by the next at 1200. A file without a clip area has offset 0 and gives an empty result.
std::vector<ClipItemSeen> StoredItems(const CString& path)
{
    std::vector<ClipItemSeen> out;
    CFile file;
    EXPECT_TRUE(file.Open(path, CFile::modeRead | CFile::shareDenyNone));
    CDLL_Rawfile raw;
    EXPECT_TRUE(raw.ZumenHeaderRead(file));
    long long at = raw.m_ZbnHeader.clipAreaOffset;
    const long long end = static_cast<long long>(file.GetLength());
    while (at > 0 && at + 5 <= end) {
        BYTE head[5];
        file.Seek(at, CFile::begin);
        file.Read(head, 5);
        std::int32_t length = 0;
        std::memcpy(&length, head, 4);
        // A length of 0 would keep the walk on the same record for ever, and a negative one would
        // send it backwards.
        if (length <= 0)
            break;
        CObList list;
        CDLL_Rawfile reader(&list);
        CString name;
        UINT count = 0;
        SymHeader info{};
        reference ref{};
        CRefArea area;
        if (head[4] == 1)
            EXPECT_TRUE(reader.ClipSymbolRead(file, static_cast<long>(at), name, count, &info));
        else
            EXPECT_TRUE(reader.ClipFormatRead(file, static_cast<long>(at), name, count, &info, &ref, &area));
        // Only symbols carry a number, taken from the symbol header just read; formats get 0.
        out.push_back({head[4] == 1, name, head[4] == 1 ? info.symbolNumber : 0});
        while (!list.IsEmpty())
            delete static_cast<CEntity*>(list.RemoveHead());
        at += length;
    }
    return out;
}

} // namespace

TEST(ClipFileSave, TheProposedNameIsTheFirstFreeBase)
{
    KvOpenDrawing d(KvNamedPages(1), false, "Drawing.PDW");
    ASSERT_TRUE(d.Open());
    // Twelve characters take in the separator as well, which proves that the name has no other
    // text in front of it.
    EXPECT_EQ(CClipFileSave::ProposeClipPath(d.doc).Right(12), CString(L"\\Drawing.CLP"));
    // With the plain name and number 1 both taken, the search has to go on to Drawing2.
    KvWriteBytes(d.folder.File("Drawing.CLP"), "x");
    KvWriteBytes(d.folder.File("Drawing1.CLP"), "x");
    const CString proposed = CClipFileSave::ProposeClipPath(d.doc);
    EXPECT_EQ(proposed.Right(12), CString(L"Drawing2.CLP"));
    EXPECT_TRUE(CClipFileSave::CanSaveAsClipFile(d.doc, FALSE));
    EXPECT_FALSE(CClipFileSave::CanSaveAsClipFile(d.doc, TRUE));
}

TEST(ClipFileSave, UsedFormatsAndSymbolsAreStoredBehindThePages)
{
    std::vector<KvTestPage> pages;
    // Symbol 5 appears twice and must be stored once. The numbers 0 and 12000 lie on either side
    // of the range 1 to 9999.
    pages.push_back(PageWith(L"STD", L"A3", {SymbolNo(5), SymbolNo(0), SymbolNo(5), SymbolNo(12000)}));
    // Names the same library and format in lower case, so only symbol 7 may be added, not a second
    // A3.
    pages.push_back(PageWith(L"std", L"a3", {SymbolNo(7)}));
    pages.push_back(PageWith(L"", L"", {SymbolNo(9)}));
    KvOpenDrawing d(std::move(pages));
    ASSERT_TRUE(d.Open());
    TestCaches caches;
    const CString clip = d.folder.File("out.CLP");
    // The target already exists, so the write also has to replace an older file.
    KvWriteBytes(clip, "an older file");
    ASSERT_TRUE(CClipFileSave::WriteClipFile(d.doc, clip));
    const std::vector<ClipItemSeen> items = StoredItems(clip);
    // One format (names compared without case), then library STD's 5 and 7;
    // number 0, a number beyond 9999 and a page without library add none.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_FALSE(items[0].symbol);
    EXPECT_EQ(items[0].name, CString(L"A3"));
    EXPECT_TRUE(items[1].symbol);
    EXPECT_EQ(items[1].number, 5);
    EXPECT_EQ(items[2].number, 7);
    CDLL_Rawfile raw;
    ASSERT_TRUE(raw.ZumenHeaderRead(clip));
    EXPECT_TRUE(IsClipVersionCode(HeaderVersionCode(raw.m_ZbnHeader)));
    EXPECT_EQ(KvPageNames(clip).size(), 3u);
    // The document stays on its own file; no working copy is left.
    EXPECT_EQ(d.doc.GetPathName(), d.path);
    // The document must still have its own file open after the clip file has been written.
    EXPECT_NE(d.doc.m_File.m_hFile, CFile::hFileNull);
    EXPECT_EQ(KvReadBytes(d.folder.File("CLIP.$$$")), "");
}

TEST(ClipFileSave, AClipFileConvertsBackIntoTheDrawing)
{
    std::vector<KvTestPage> pages;
    pages.push_back(PageWith(L"STD", L"", {SymbolNo(3)}));
    KvOpenDrawing d(std::move(pages));
    ASSERT_TRUE(d.Open());
    TestCaches caches;
    CString clip = d.folder.File("back.CLP");
    ASSERT_TRUE(CClipFileSave::WriteClipFile(d.doc, clip));

    struct Folders : CClipConversionHost {
        CString symbols, formats;
        CString GetSymbolFolder() override { return symbols; }
        CString GetFormatFolder() override { return formats; }
    } folders;
    // Both libraries go straight into the scratch folder, which already exists, as the conversion
    // requires.
    folders.symbols = folders.formats = d.folder.File("");
    SetClipConversionHost(&folders);
    CTestFrameHost host;
    KvClipConversionChoice choice;
    CScriptedUser user;
    EXPECT_TRUE(CClipFileConversion::Convert(clip, choice));
    // Unlike TestClipHost, this local host does not take itself out, so it is done here before the
    // object goes out of scope.
    SetClipConversionHost(nullptr);
    EXPECT_EQ(clip, d.folder.File("back.PDN"));
    CDLL_Rawfile raw;
    ASSERT_TRUE(raw.ZumenHeaderRead(clip));
    // The converted file has the version code of the open drawing again, so the clip tag was only
    // a temporary mark on the same format.
    EXPECT_EQ(HeaderVersionCode(raw.m_ZbnHeader), HeaderVersionCode(d.doc.m_ZbnHeader));
    EXPECT_EQ(raw.m_ZbnHeader.clipAreaOffset, 0);
}

TEST(ClipFileSave, SaveAsMovesTheDocumentOrSavesInPlace)
{
    KvOpenDrawing d(KvNamedPages(2));
    ASSERT_TRUE(d.Open());
    CTestFrameHost host;
    host.docs = {&d.doc};
    ASSERT_TRUE(d.doc.ReadPage(2));
    CDataContainer* c = d.doc.GetPageData(2);
    c->m_PageInfo.m_strPageName = L"renamed";
    // The name is changed directly in the page data, so the modified flag is set by hand to tell
    // the save that the page has changed.
    c->m_bModified = 1;

    // To its own path: a plain save.
    EXPECT_TRUE(CClipFileSave::SaveDrawingAs(d.doc, d.path));
    EXPECT_EQ(KvPageNames(d.path)[1], CString(L"renamed"));

    const CString other = d.folder.File("copy.PDW");
    // A second change, made after the first save. It can reach only the new file, which lets the
    // checks tell the two files apart.
    c->m_PageInfo.m_strPageName = L"only in the copy";
    c->m_bModified = 1;
    CScriptedUser user;
    EXPECT_TRUE(CClipFileSave::SaveDrawingAs(d.doc, other));
    EXPECT_EQ(d.doc.GetPathName(), other);
    EXPECT_EQ(KvPageNames(other)[1], CString(L"only in the copy"));
    EXPECT_EQ(KvPageNames(d.path)[1], CString(L"renamed"));
    EXPECT_TRUE(user.MessageBoxes().empty());
}

TEST(ClipFileSave, APrintCopyHoldsTheSelectionOnItsPage)
{
    std::vector<KvTestPage> pages = KvNamedPages(3);
    KvOpenDrawing d(std::move(pages));
    ASSERT_TRUE(d.Open());
    const CString copy = d.folder.File("print.PDW");
    CDoubleRect extent;
    auto measure = [](CObList* list) { return CDoubleRect(0.0, 0.0, static_cast<double>(list->GetCount()), 1.0); };
    // Nothing selected: TRUE and no file.
    CObList none;
    EXPECT_TRUE(CClipFileSave::WritePrintCopy(d.doc, copy, 2, &none, nullptr, CPageInfo(), measure, extent));
    EXPECT_EQ(KvReadBytes(copy), "");

    auto* text = new CText;
    text->SetText(L"chosen");
    text->SetPoint(CDoublePoint(3, 3));
    // Marked as selected, so the checks can tell the written entity, which must read back as 0,
    // from the original, which must keep 1.
    text->m_nSelect = 1;
    CObList selection;
    selection.AddTail(text);
    CPageInfo record = KvPageRecord(L"shown");
    // The format name and both label flags are filled in so that the copy can be seen to drop
    // them, while the page name "shown" is kept.
    record.m_strFormatName = L"A3";
    record.labelShown[0] = record.labelShown[1] = 1;
    EXPECT_TRUE(CClipFileSave::WritePrintCopy(d.doc, copy, 2, &selection, nullptr, record, measure, extent));
    EXPECT_DOUBLE_EQ(extent.x2, 1.0);
    // Page 2 takes its name from the record passed in; the pages on either side keep theirs.
    EXPECT_EQ(KvPageNames(copy), (std::vector<CString>{L"P1", L"shown", L"P3"}));
    // Stays -1 when the page has no entity, so an empty page cannot pass for an unselected one.
    int selected = -1;
    const CPageInfo written = KvReadFilePage(copy, 2, [&](CEntity* e) { selected = e->m_nSelect; });
    EXPECT_EQ(selected, 0);
    EXPECT_TRUE(written.m_strFormatName.IsEmpty());
    EXPECT_EQ(written.labelShown[0], 0);
    EXPECT_EQ(text->m_nSelect, 1);  // the selection itself is left alone
    // Neither the list nor WritePrintCopy takes over the text, so the test frees it.
    delete text;
}
