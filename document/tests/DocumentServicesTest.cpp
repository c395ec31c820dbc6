// Pages that come with OLE items or format data, pages of symbol libraries
// and formats from the application's caches, the symbols' marker texts, the
// reference rebuilds after a page changed, and the services around a
// written drawing file.

#include "document/DocumentCaches.h"
#include "document/DocumentFrameLink.h"
#include "document/DocumentMessages.h"
#include "document/DrawingSideData.h"
#include "document/LentraxDoc.h"
#include "document/tests/LoadedPage.h"
#include "document/MainWindowLink.h"
#include "document/SymbolDefinitions.h"
#include "document/ToolLink.h"
#include "document/tests/ViewFixture.h"
#include "fileformats/kvfile/LibraryBlocks.h"
#include "outside/entcore/OleObject.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/DrawingType.h"
#include "platform/core/files/FileStatus.h"
#include "platform/win/WinApi.h"
#include "platform/testing/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Scratch = KvScratchFolder;

// The list holds plain pointers and does not own them. Each one is taken out before it is deleted,
// so the list never refers to a dead object.
void DeleteAll(CObList& list)
{
    while (!list.IsEmpty())
        delete list.RemoveHead();
}

// The stored form of one item with these object bytes.
std::vector<BYTE> OleBytes(std::vector<BYTE> data)
{
    CLentraxDoc scratch;
    // The document lives on the stack, so the framework must not delete it.
    scratch.m_bAutoDelete = FALSE;
    auto* item = new CRectItem(&scratch);
    item->SetItemData(data.data(), data.size());
    // A position that the reading test can recognise: it expects x to come back as 40.
    item->m_ptSecond = CDoublePoint(40.0, 50.0);
    CRectItemList items;
    items.AddTail(item);
    std::vector<BYTE> bytes;
    EXPECT_TRUE(CLentraxDoc::StoreItemsToBytes(items, bytes));
    return bytes;
}

COleObject* OleEntity(const std::vector<BYTE>& bytes)
{
    auto* e = new COleObject;
    e->SetData(bytes.data(), static_cast<DWORD>(bytes.size()));
    return e;
}

// Format data that goes with a page of an expanded drawing.
struct FormatData {
    // The entities belong to this struct, which deletes them. The writer is only given the list's
    // address, so the struct has to outlive the write.
    CObList list;
    BYTE block[232] = {};
    BYTE ref[136] = {};
    CRefArea area;
    ~FormatData() { DeleteAll(list); }
};

// A drawing whose page 1 holds the entities given (the list is emptied).
CString MakeDrawingOfPage(const Scratch& folder, CObList& page, const FormatData* format = nullptr)
{
    // The presence of format data decides the kind of drawing: with it an expanded one is made,
    // without it a plain one. File name, drawing type and header setup all follow that choice.
    const CString path = folder.File(format ? "X.PDX" : "A.PDW");
    CDLL_Rawfile raw;
    ZbnHeaderED header;
    if (format) {
        raw.m_nDrawingType = kDrawingTypeVX0;
        CDLL_Rawfile::ZbnHeaderInitVX(&header);
    } else {
        raw.m_nDrawingType = kDrawingTypeV70;
        CDLL_Rawfile::ZbnHeaderInitV70(&header);
    }
    EXPECT_EQ(raw.ZbnDataCreate(path, &header), 1) << raw.GetLastErrorString().GetString();
    CFile file;
    EXPECT_TRUE(file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
    CDLL_Rawfile writer(&page);
    UINT none = 0;
    // Asks for page 0 without a page record, which serves to take the header from the new file;
    // the page write below uses that header.
    EXPECT_EQ(writer.OpenedZbnDataRead(file, &header, 0, none, nullptr), 1);
    if (format)
        writer.SetWriterFormatData(&format->list, format->block, format->ref, &format->area);
    CPageInfo record;
    EXPECT_EQ(writer.OpenedZbnDataWrite(file, &header, 1, &record, 1), 1) << writer.GetLastErrorString().GetString();
    file.Close();
    // The entities are in the file now and are deleted here, so callers must not use pointers they
    // put into the list before the call.
    DeleteAll(page);
    return path;
}

// Page 1 as the file holds it.
struct FilePage {
    CObList list;
    // Must have the size of the reader's reference block, since sizeof ref sets how many bytes are
    // copied from it.
    BYTE ref[136] = {};
    bool ok = false;
    // Reads the page through a separate handle, so a test sees what was really written and not
    // what the document holds in memory. If the file cannot be opened, ok stays false and the list
    // empty.
    explicit FilePage(const CString& path)
    {
        CFile file;
        if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
            return;
        CDLL_Rawfile reader(&list);
        ZbnHeaderED header{};
        CPageInfo info;
        UINT count = 0;
        ok = reader.OpenedZbnDataRead(file, &header, 1, count, &info) != 0;
        std::memcpy(ref, reader.m_IncludeReference, sizeof ref);
    }
    ~FilePage() { DeleteAll(list); }
    // Returns copies of the bytes of each stored OLE entity in page order and skips entities of
    // other kinds. The list gives out untyped pointers, hence the two casts.
    std::vector<std::vector<BYTE>> OlePayloads() const
    {
        std::vector<std::vector<BYTE>> out;
        for (POSITION pos = list.GetHeadPosition(); pos;)
            if (auto* e = dynamic_cast<COleObject*>(static_cast<CObject*>(list.GetNext(pos))))
                out.emplace_back(e->m_pData, e->m_pData + e->m_nSize);
        return out;
    }
};

// A drawing document opened the way the open does it.
struct OpenDrawing {
    CLentraxDoc doc;
    // Leaves the file open in m_File and its header in m_ZbnHeader, the state in which the tests
    // then read and save pages. The tests pass version 5 for a plain drawing and 9 for an expanded
    // one.
    OpenDrawing(const CString& path, int version)
    {
        doc.m_bAutoDelete = FALSE;
        doc.m_nDocKind = 1;
        doc.m_nVersion = version;
        // FALSE keeps the path out of the recent file list.
        doc.SetPathName(path, FALSE);
        EXPECT_TRUE(doc.m_File.Open(path, CFile::modeRead | CFile::shareDenyNone));
        CDLL_Rawfile reader;
        UINT none = 0;
        EXPECT_EQ(reader.OpenedZbnDataRead(doc.m_File, &doc.m_ZbnHeader, 0, none, nullptr), 1);
    }
    ~OpenDrawing()
    {
        // A test may have closed the file itself, so the handle is checked first.
        if (doc.m_File.m_hFile != CFile::hFileNull)
            doc.m_File.Close();
    }
};

// Writes each call down as a short text, so a test can compare both the calls and their order. It
// registers itself for its own lifetime; a second one alive at the same time would take its place.
struct SideCalls : CDrawingSideData {
    std::vector<std::string> calls;
    SideCalls() { SetDrawingSideData(this); }
    ~SideCalls() override { SetDrawingSideData(nullptr); }
    void CollectPageReferences(CLentraxDoc&, CEntityList* list, int page, const CPageInfo&) override
    {
        // A page without an entity list is logged as -1, which keeps it apart from an empty list
        // with 0.
        calls.push_back("collect " + std::to_string(page) + " " + std::to_string(list ? list->GetCount() : -1));
    }
    void UpdateAllCoilReferences(CLentraxDoc&) override { calls.push_back("coils"); }
    void RefreshCoilContactLists(CLentraxDoc&, int page) override
    {
        calls.push_back("contacts " + std::to_string(page));
    }
    void BuildManagedTables(CLentraxDoc& doc, const CString&, int flag) override
    {
        // The word fresh is added only when the name map exists and is empty at this moment, which
        // shows that old names were gone before the tables were built.
        calls.push_back("tables " + std::to_string(flag) + (doc.m_pRefNameMap && doc.m_pRefNameMap->IsEmpty() ? " fresh" : ""));
    }
    void WriteRefFile(CLentraxDoc&, const CString&) override { calls.push_back("ref"); }
    void InvalidateAllPageViews(CLentraxDoc&) override { calls.push_back("views"); }
};

struct ProjectLink : CDocumentFrameLink {
    CString entry;
    std::vector<std::pair<CString, CTime>> stamped;
    ProjectLink() { SetDocumentFrameLink(this); }
    ~ProjectLink() override { SetDocumentFrameLink(nullptr); }
    // An empty entry stands for a project that does not list the drawing.
    BOOL HasProjectEntry(const CString& path) override { return !entry.IsEmpty() && path == entry; }
    void SetProjectEntryTime(const CString& path, const CTime& modified) override
    {
        stamped.emplace_back(path, modified);
    }
};

std::vector<CString> g_relayed;
// Copies the path out of the message at once, because the text behind wParam belongs to the
// sender.
LRESULT RelayProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == FM_RELAYFILEWRITTEN) {
        g_relayed.emplace_back(reinterpret_cast<const wchar_t*>(w));
        return 0;
    }
    return DefWindowProc(h, msg, w, l);
}

// A main window that records the relayed paths.
struct RelayFrame {
    HWND frame = nullptr;
    RelayFrame()
    {
        static bool registered = false;
        if (!registered) {
            WNDCLASS wc{};
            wc.lpfnWndProc = RelayProc;
            wc.lpszClassName = L"KvDocRelayFrame";
            // A constructor cannot use the ASSERT macros, since they return from the function, so
            // this is a non-fatal check.
            EXPECT_TRUE(AfxRegisterClass(&wc));
            registered = true;
        }
        frame = CreateWindowEx(0, L"KvDocRelayFrame", L"", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                               nullptr, nullptr);
        SetDocumentMainWindow(frame);
        g_relayed.clear();
    }
    ~RelayFrame()
    {
        // Unlinked before it is destroyed, so that no message is sent to a window that is gone.
        SetDocumentMainWindow(nullptr);
        DestroyWindow(frame);
    }
};

} // namespace

TEST(DocumentServices, StoredOleItemsAreReadIntoThePageAndWrittenBackUnchanged)
{
    const std::vector<BYTE> valid = OleBytes({1, 2, 3, 4});
    const std::vector<BYTE> damaged = {2, 0, 0, 0, 7};  // two items promised, no item data
    struct Case {
        const char* name;
        std::vector<BYTE> payload;
        int itemsLoaded;
        // Each page is written with two entities, a text and the stored OLE entity. A readable
        // payload becomes an item and its entity leaves the list, so one is left; an unreadable
        // one leaves both in place.
        int entitiesLeft;
    } cases[] = {
        {"valid", valid, 1, 1},
        {"damaged", damaged, 0, 2},  // the entity stays so that its bytes are kept
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        Scratch folder;
        CObList page;
        page.AddTail(new CText);
        page.AddTail(OleEntity(t.payload));
        const CString path = MakeDrawingOfPage(folder, page);
        OpenDrawing open(path, 5);
        ASSERT_TRUE(open.doc.ReadPage(1));
        CDataContainer* c = open.doc.GetPageData(1);
        EXPECT_EQ(c->m_LoadedOleItems.GetCount(), t.itemsLoaded);
        EXPECT_EQ(c->m_pList->GetCount(), t.entitiesLeft);
        EXPECT_EQ(c->m_nRecordCount, t.entitiesLeft);
        // Items read from the file wait in m_LoadedOleItems; the page's working list is not filled
        // by the read.
        EXPECT_TRUE(c->m_OleItems.IsEmpty());
        if (t.itemsLoaded == 1) {
            CRectItem* item = c->m_LoadedOleItems.GetHead();
            EXPECT_EQ(item->GetItemData(), std::vector<BYTE>({1, 2, 3, 4}));
            EXPECT_EQ(item->m_ptSecond.x, 40.0);
            EXPECT_TRUE(item->HasOleObject());
        }

        // The edit gives the save something to write. With TRUE as third argument the step is
        // committed at once, while the undo test further down passes FALSE and commits by itself.
        open.doc.AddEntity(1, new CText, TRUE, FALSE);
        ASSERT_TRUE(open.doc.SavePage(1, TRUE));
        FilePage file(path);
        ASSERT_TRUE(file.ok);
        const auto stored = file.OlePayloads();
        ASSERT_EQ(stored.size(), 1u);
        // Holds for both rows: the loaded item is stored again to the same bytes, and the damaged
        // payload goes back with its untouched entity.
        EXPECT_EQ(stored[0], t.payload);
        // The page in memory keeps its items, not a second stored entity.
        EXPECT_EQ(c->m_pList->GetCount(), t.entitiesLeft + 1);
        EXPECT_EQ(c->m_LoadedOleItems.GetCount(), t.itemsLoaded);
    }
}

TEST(DocumentServices, ExpandedDrawingPageKeepsItsFormatReferenceBlock)
{
    Scratch folder;
    FormatData format;
    format.list.AddTail(new CText);
    reference ref{};
    ReferenceDefaults(ref);
    // Starts from the defaults and changes a few members, so the block differs from both an empty
    // and a default one. A block rebuilt from defaults would then fail the comparison.
    ref.SetMember(0, 3);
    ref.SetMember(5, 25);
    ref.Set16(reference::kCellWidth, 400);
    std::memcpy(format.ref, ref.bytes, sizeof format.ref);
    format.block[138] = 4;  // paper size
    CObList page;
    page.AddTail(new CText);
    const CString path = MakeDrawingOfPage(folder, page, &format);

    OpenDrawing open(path, 9);
    ASSERT_TRUE(open.doc.ReadPage(1));
    // The format part of an expanded page is kept in a container of its own, next to the page's.
    // The value 4 put into the block above comes back as its paper kind.
    CDataContainer* extra = open.doc.FindExtraPageData(1);
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->m_pList->GetCount(), 1);
    EXPECT_EQ(extra->m_PageInfo.paperKind, 4);
    EXPECT_EQ(std::memcmp(extra->m_Reference.bytes, format.ref, sizeof format.ref), 0);

    open.doc.AddEntity(1, new CText, TRUE, FALSE);
    ASSERT_TRUE(open.doc.SavePage(1, TRUE));
    FilePage file(path);
    ASSERT_TRUE(file.ok);
    // The save writes the page anew, so the format's block has to be carried from memory into the
    // file byte for byte.
    EXPECT_EQ(std::memcmp(file.ref, format.ref, sizeof file.ref), 0);
}

namespace {

struct FakeCaches : CDocumentCaches {
    CDataContainer symbol;
    CDataContainer format;
    CString formatPath;
    bool formatCached = false;
    int formatLoads = 0;
    std::vector<std::tuple<CString, int, BOOL>> loads, removes;
    FakeCaches() { SetDocumentCaches(this); }
    ~FakeCaches() override { SetDocumentCaches(nullptr); }
    CDataContainer* FindCachedFormat(const CString& path) override
    {
        // Hands out the address of its own container, as LoadSymbol does. The cache remains the
        // owner, so the document has to make a copy.
        return formatCached && path.CompareNoCase(formatPath) == 0 ? &format : nullptr;
    }
    BOOL LoadFormat(const CString& path) override
    {
        ++formatLoads;
        // A successful load stays in effect, so FindCachedFormat answers from then on and a
        // further load can be seen in the counter.
        formatCached = formatCached || path.CompareNoCase(formatPath) == 0;
        return formatCached;
    }
    CDataContainer* LoadSymbol(const CString& library, int number, BOOL sign) override
    {
        loads.emplace_back(library, number, sign);
        // Number 5 is the one symbol this library has; other numbers give null, which stands for a
        // failed load.
        return number == 5 ? &symbol : nullptr;
    }
    void RemoveCachedSymbol(const CString& library, int number, BOOL sign) override
    {
        removes.emplace_back(library, number, sign);
    }
};

} // namespace

TEST(DocumentServices, LibrarySymbolsAreCopiedOutOfTheSymbolCache)
{
    // Both kinds of library take the same path and differ in the flag passed to the cache: FALSE
    // for kind 4, TRUE for kind 5.
    for (int kind : {4, 5}) {
        SCOPED_TRACE(kind);
        FakeCaches caches;
        caches.symbol.m_pList = new CEntityList(10);
        caches.symbol.m_pList->AddTail(new CText);
        caches.symbol.m_nPageNo = 5;
        caches.symbol.m_nRecordCount = 1;
        caches.symbol.m_PageInfo.m_dwLayerDisp[0] = 0x5;
        CLentraxDoc doc;
        doc.m_bAutoDelete = FALSE;
        doc.m_nDocKind = kind;
        doc.SetPathName(L"/lib/SYM.SYM", FALSE);
        const BOOL sign = kind == 5;

        // A failed read must leave no empty page behind and must not drop anything from the cache.
        // It still counts as the first entry in loads.
        EXPECT_FALSE(doc.ReadPage(6));  // not in the library
        EXPECT_TRUE(doc.m_LoadedPages.IsEmpty());
        EXPECT_TRUE(caches.removes.empty());

        ASSERT_TRUE(doc.ReadPage(5));
        CDataContainer* c = doc.GetPageData(5);
        ASSERT_NE(c, nullptr);
        EXPECT_NE(c, &caches.symbol);
        ASSERT_EQ(c->m_pList->GetCount(), 1);
        // The entities must be duplicates too; otherwise an edit or the page's destructor would
        // reach into the cache.
        EXPECT_NE(c->m_pList->GetHead(), caches.symbol.m_pList->GetHead());
        // Zero means no difference: the copied sets, with 0x5 in the first display word, were also
        // taken as the saved ones. Without that a page just read would count as modified.
        EXPECT_EQ(c->CompareLayerSets(c->m_PageInfo.m_dwLayerDisp, c->m_PageInfo.m_dwLayerLock,
                                      c->m_PageInfo.m_dwLayerPrint),
                  0);
        EXPECT_FALSE(c->IsModified());
        ASSERT_EQ(caches.loads.size(), 2u);
        // Index 1, because the refused request for symbol 6 stands at index 0.
        EXPECT_EQ(caches.loads[1], std::make_tuple(doc.GetPathName(), 5, sign));
        ASSERT_EQ(caches.removes.size(), 1u);
        // The symbol is dropped from the cache under the same library, number and flag with which
        // it was loaded.
        EXPECT_EQ(caches.removes[0], caches.loads[1]);

        // Loaded already: the edited copy stays and the cache is not asked.
        doc.AddEntity(5, new CText, TRUE, FALSE);
        ASSERT_TRUE(doc.ReadPage(5));
        EXPECT_EQ(doc.GetPageData(5), c);
        // One text from the library and the one just added; a second copy from the cache would
        // have lost the edit.
        EXPECT_EQ(c->m_pList->GetCount(), 2);
        EXPECT_EQ(caches.loads.size(), 2u);
    }
}

TEST(DocumentServices, FormatsAreCopiedOutOfTheFormatCacheWithTheirOleItems)
{
    Scratch folder;
    FakeCaches caches;
    caches.formatPath = folder.File("A3.FMT");
    caches.format.m_pList = new CEntityList(10);
    caches.format.m_pList->AddTail(new CText);
    caches.format.m_pList->AddTail(OleEntity(OleBytes({5, 6})));
    caches.format.m_nRecordCount = 2;
    CLentraxDoc doc;
    doc.m_bAutoDelete = FALSE;
    doc.m_nDocKind = 3;

    doc.SetPathName(folder.File("missing.FMT"), FALSE);
    // The path is not in the cache, so one load is tried. It fails, and no page is added.
    EXPECT_FALSE(doc.ReadPage(1));
    EXPECT_EQ(caches.formatLoads, 1);
    EXPECT_TRUE(doc.m_LoadedPages.IsEmpty());

    doc.SetPathName(folder.File("A3.FMT"), FALSE);
    ASSERT_TRUE(doc.ReadPage(7));  // the number asked does not matter
    EXPECT_EQ(caches.formatLoads, 2);
    CDataContainer* c = doc.GetPageData(1);
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c, &caches.format);
    // The format came with a text and a stored OLE entity. The copy turned the second into a
    // loaded item, so one entity is left and the record count follows.
    EXPECT_EQ(c->m_pList->GetCount(), 1);
    EXPECT_EQ(c->m_nRecordCount, 1);
    ASSERT_EQ(c->m_LoadedOleItems.GetCount(), 1);
    EXPECT_EQ(c->m_LoadedOleItems.GetHead()->GetItemData(), std::vector<BYTE>({5, 6}));
    EXPECT_EQ(caches.format.m_pList->GetCount(), 2);  // the cache's stays whole

    // Now cached: no second load, the loaded page stays the only one.
    ASSERT_TRUE(doc.ReadPage(1));
    EXPECT_EQ(caches.formatLoads, 2);
    EXPECT_EQ(doc.m_LoadedPages.GetCount(), 1);

    // Written: the items go back as the format's last entity and the cache
    // reads the format again.
    ASSERT_TRUE(doc.WritePage(1, FALSE));
    // The write itself asks for the third load, so that the cache does not keep the contents from
    // before it.
    EXPECT_EQ(caches.formatLoads, 3);
    // The stored OLE entity exists in the file only: two entities are written while the page in
    // memory keeps one.
    EXPECT_EQ(c->m_pList->GetCount(), 1);
    CObList written;
    CDLL_Rawfile reader(&written);
    SymbolHeader header{};
    SymHeader info{};
    reference ref{};
    CRefArea area;
    UINT count = 0;
    ASSERT_EQ(reader.FmtDataRead(doc.GetPathName(), &header, count, &info, &ref, &area), 1);
    ASSERT_EQ(written.GetCount(), 2);
    auto* stored = dynamic_cast<COleObject*>(static_cast<CObject*>(written.GetTail()));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(std::vector<BYTE>(stored->m_pData, stored->m_pData + stored->m_nSize), OleBytes({5, 6}));
    // Entities that the reader put into the list belong to the caller.
    DeleteAll(written);
}

namespace {

struct LibrarySource : CSymbolDefinitionSource {
    CEntityList list{10};
    std::vector<std::pair<CString, WORD>> asked;
    LibrarySource() { SetSymbolDefinitionSource(this); }
    ~LibrarySource() override
    {
        // Unregistered before the list is emptied, so that no lookup can return deleted entities.
        SetSymbolDefinitionSource(nullptr);
        DeleteAll(list);
    }
    CEntityList* FindSymbolDefinition(const CString& file, WORD number, CDoublePoint&) override
    {
        asked.emplace_back(file, number);
        // Symbol 4 has a definition and other numbers have none. The list stays with this source.
        return number == 4 ? &list : nullptr;
    }
};

CText* TextOf(const wchar_t* s)
{
    auto* t = new CText;
    t->SetText(s);
    return t;
}

} // namespace

TEST(DocumentServices, SymbolsTakeTheirDefinitionsMarkers)
{
    struct Case {
        const char* name;
        std::vector<const wchar_t*> texts;
        // The first pair is what the symbol holds before the call, the second what it must hold
        // afterwards. In the first row *PB gives form 4 and the later *OA is ignored; in the last,
        // lower-case *oa and *TC are no markers, so 2 and 1 stay.
        int formBefore, markBefore;
        int form, mark;
    } cases[] = {
        {"first form wins", {L"*PB", L"*OA"}, 0, 0, 4, 0},
        {"each form", {L"x", L"*OB"}, 0, 0, 2, 0},
        {"*TA marks", {L"*TA"}, 3, 0, 3, 1},
        {"*TB marks", {L"*TB", L"*PA"}, 0, 0, 3, 1},
        {"nothing keeps what was", {L"*oa", L"*TC"}, 2, 1, 2, 1},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        CLentraxDoc doc;
        doc.m_bAutoDelete = FALSE;
        CEntityList page(10);
        auto* own = new CSymbol;
        // The symbol brings its own definition list, so the loop runs without a definition source
        // being registered.
        own->m_bOwn = 1;
        own->m_pOwnList = new CEntityList(10);
        for (const wchar_t* s : t.texts)
            own->m_pOwnList->AddTail(TextOf(s));
        own->m_nContactForm = t.formBefore;
        own->m_nTaTbMark = t.markBefore;
        page.AddTail(own);
        page.AddTail(new CText);
        doc.ApplySymbolFileToList(L"S.SYM", &page);
        EXPECT_EQ(own->m_nContactForm, t.form);
        EXPECT_EQ(own->m_nTaTbMark, t.mark);
        DeleteAll(page);
    }

    // A drawing page read from its file takes the forms of its symbol file.
    LibrarySource library;
    // The same marker as in the second row above, so symbol 4 must end with form 2.
    library.list.AddTail(TextOf(L"*OB"));
    Scratch folder;
    CObList page;
    auto* placed = new CSymbol;
    placed->m_nSymNo = 4;
    auto* unknown = new CSymbol;
    // Has no definition in the source, so its form must stay at 0 and the page must load all the
    // same.
    unknown->m_nSymNo = 9;
    page.AddTail(placed);
    page.AddTail(unknown);
    const CString path = MakeDrawingOfPage(folder, page);
    OpenDrawing open(path, 5);
    ASSERT_TRUE(open.doc.ReadPage(1));
    CDataContainer* c = open.doc.GetPageData(1);
    std::map<int, int> forms;  // symbol number -> contact form
    for (POSITION pos = c->m_pList->GetHeadPosition(); pos;)
        if (auto* s = dynamic_cast<CSymbol*>(c->m_pList->GetNext(pos)))
            forms[s->m_nSymNo] = s->m_nContactForm;
    EXPECT_EQ(forms, (std::map<int, int>{{4, 2}, {9, 0}}));
}

// The three calls come in a fixed order: the page's references are collected first, then the coils
// are updated, and then the page's contact lists are refreshed. Undo and redo go through the same
// sequence as a commit.
TEST(DocumentServices, CommitUndoAndRedoRebuildThePagesReferences)
{
    SideCalls side;
    CLentraxDoc doc;
    AddEmptyLoadedPage(doc, 3);

    doc.CommitUndo(3);  // nothing pending: nothing rebuilt
    EXPECT_TRUE(side.calls.empty());

    doc.AddEntity(3, new CText, FALSE, FALSE);
    EXPECT_TRUE(side.calls.empty());  // not committed yet
    doc.CommitUndo(3);
    // The second number is the page's entity count at the time of the call, so it also shows that
    // the collection sees the page with the new entity in it.
    const std::vector<std::string> once = {"collect 3 1", "coils", "contacts 3"};
    EXPECT_EQ(side.calls, once);

    side.calls.clear();
    // UndoPage gives true when a step was undone, unlike the container's Undo, whose result is 0
    // in that case too.
    ASSERT_TRUE(doc.UndoPage(3));
    EXPECT_EQ(side.calls, std::vector<std::string>({"collect 3 0", "coils", "contacts 3"}));
    side.calls.clear();
    EXPECT_FALSE(doc.UndoPage(3));  // nothing left to undo: nothing rebuilt
    EXPECT_TRUE(side.calls.empty());
    ASSERT_TRUE(doc.RedoPage(3));
    EXPECT_EQ(side.calls, once);
}

namespace {
// Globals, because the hook is a plain function and has no object to keep its results in.
CDataContainer* g_toolPage = nullptr;
int g_toolCalls = 0;
void ToolTakes(CDataContainer* page)
{
    g_toolPage = page;
    ++g_toolCalls;
}

class FormatView : public CRecordingView {
public:
    using CRecordingView::CRecordingView;
    // A marker that is never dereferenced. It tells a view that was not called from one that was
    // given a null format.
    CDataContainer* format = reinterpret_cast<CDataContainer*>(1);
    void SetViewFormatData(CDataContainer* f) override { format = f; }
};
} // namespace

TEST(DocumentServices, AttachPageToViewsGivesTheViewsThePageAndItsFormat)
{
    FakeCaches caches;
    caches.formatPath = L"A3.FMT";
    caches.formatCached = true;
    SetToolPageHook(ToolTakes);
    g_toolPage = nullptr;
    g_toolCalls = 0;
    CLentraxDoc doc;
    doc.m_bAutoDelete = FALSE;
    doc.m_nDocKind = 1;
    auto* c = new CDataContainer;
    c->m_nPageNo = 2;
    c->m_pList = new CEntityList(10);
    // Spelled in lower case while the cache has A3.FMT; the cache's comparison ignores case, so
    // the format is still found.
    c->m_PageInfo.m_strFormatName = L"a3.fmt";
    doc.AddLoadedPage(c);
    FormatView shows(2), other(4);
    doc.AddView(&shows);
    doc.AddView(&other);

    doc.AttachPageToViews(2);
    EXPECT_EQ(shows.m_pPage, c);
    EXPECT_EQ(shows.format, &caches.format);
    // This view shows page 4 and must not be touched when page 2 is attached.
    EXPECT_EQ(other.m_nPageSet, 0);
    EXPECT_EQ(g_toolPage, c);

    // A page not in memory: the views let go of it, the tool is not told.
    doc.AttachPageToViews(4);
    EXPECT_EQ(other.m_pPage, nullptr);
    // The marker is still there: for a page that is not loaded, the view is given a null page but
    // no format call.
    EXPECT_EQ(other.format, reinterpret_cast<CDataContainer*>(1));
    EXPECT_EQ(g_toolCalls, 1);

    // The views live on the stack and the document holds pointers to them, so they are taken out
    // before either goes away.
    doc.RemoveView(&shows);
    doc.RemoveView(&other);
    SetToolPageHook(nullptr);
}

TEST(DocumentServices, AWrittenDrawingIsNotedInItsProjectEntryAndRelayed)
{
    Scratch folder;
    CObList page;
    page.AddTail(new CText);
    const CString path = MakeDrawingOfPage(folder, page);
    RelayFrame frame;
    ProjectLink link;
    OpenDrawing open(path, 5);

    // Not in the project list: nothing is noted.
    EXPECT_FALSE(open.doc.NoteFileWritten());
    EXPECT_TRUE(link.stamped.empty());
    EXPECT_TRUE(g_relayed.empty());

    link.entry = path;
    EXPECT_TRUE(open.doc.NoteFileWritten());
    ASSERT_EQ(link.stamped.size(), 1u);
    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus(path, status));
    // The project entry is given the modification time the file system reports for the file, not
    // the time of the call.
    EXPECT_EQ(link.stamped[0].second, status.m_mtime);
    EXPECT_EQ(g_relayed, std::vector<CString>({path}));

    // Saving a page notes the write; a failed save does not.
    link.stamped.clear();
    g_relayed.clear();
    ASSERT_TRUE(open.doc.ReadPage(1));
    open.doc.AddEntity(1, new CText, TRUE, FALSE);
    ASSERT_TRUE(open.doc.SavePage(1, TRUE));
    EXPECT_EQ(link.stamped.size(), 1u);
    EXPECT_EQ(g_relayed.size(), 1u);
    // The save fails before anything is written, so the count of relayed paths stays at one.
    EXPECT_FALSE(open.doc.SavePage(2, TRUE));  // not loaded
    EXPECT_EQ(g_relayed.size(), 1u);

    // Without its file the document has nothing to note.
    open.doc.m_File.Close();
    EXPECT_FALSE(open.doc.NoteFileWritten());
}

TEST(DocumentServices, RefreshDrawingDataSavesRebuildsAndNotes)
{
    Scratch folder;
    CObList page;
    page.AddTail(new CText);
    const CString path = MakeDrawingOfPage(folder, page);
    RelayFrame frame;
    ProjectLink link;
    link.entry = path;
    SideCalls side;
    OpenDrawing open(path, 5);
    ASSERT_TRUE(open.doc.ReadPage(1));
    open.doc.AddEntity(1, new CText, TRUE, FALSE);
    // Reading and editing the page may already have logged calls, so both logs are cleared to
    // leave only what the refresh does.
    side.calls.clear();
    g_relayed.clear();
    CMapStringToOb* oldMap = open.doc.m_pRefNameMap;
    // A leftover name: if the refresh kept it, the tables entry below would lack the word fresh.
    oldMap->SetAt(L"K1", nullptr);

    open.doc.RefreshDrawingData(1);
    EXPECT_FALSE(open.doc.GetPageData(1)->IsModified());
    // The order matters: the tables are built on the emptied map, the coils are updated next, the
    // reference file is written after both, and the views are redrawn last.
    EXPECT_EQ(side.calls, std::vector<std::string>({"tables 1 fresh", "coils", "ref", "views"}));
    ASSERT_NE(open.doc.m_pRefNameMap, nullptr);
    EXPECT_TRUE(open.doc.m_pRefNameMap->IsEmpty());
    // One note for the saved page, one for the refresh.
    EXPECT_EQ(g_relayed.size(), 2u);
    FilePage file(path);
    // One text from the created drawing and the one added above, which shows that the refresh
    // saved the edit to the file.
    EXPECT_EQ(file.list.GetCount(), 2);
}
