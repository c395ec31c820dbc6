/*
 * Checks the symbol and format cache against real files: how names become paths, which entries
 * share a key, and when an entry is replaced, refilled, evicted or dropped. Most tests build a
 * fixture with its own folder, host and cache, write a library or format, load it, then look it
 * up. Comparing KvCacheEntry handles tells a reused entry from a new one with equal contents. A
 * reloaded symbol gets a new entry, while a reloaded format refills the old one. The host's
 * answers affect path and source choices, so tests change them between calls.
 */
#include "symbols/SymbolCache.h"

#include "platform/core/files/File.h"
#include "platform/testing/ScratchFolder.h"
#include "symbols/tests/LibraryMaker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace symbols_test;

namespace {

// A program around the cache with a settable active document, preview and
// clip file.
struct FakeCacheHost : CSymbolCacheHost {
    CString active;
    bool previewOpen = false;
    CString preview;
    // Not owned. Null stands for no clip document, and a test that sets it keeps the CFile open
    // for as long as the cache may read from it.
    CFile* clip = nullptr;
    CString ActiveDocumentPath() override { return active; }
    CFile* ActiveClipFile() override { return clip; }
    // The path is filled in even when no preview is open, so the return value alone tells the two
    // apart. An open preview with an empty path is a state of its own, which PathRules tests.
    bool PreviewDrawingPath(CString& path) override
    {
        path = preview;
        return previewOpen;
    }
};

struct CacheFixture {
    KvScratchFolder dir;
    FakeCacheHost host;
    // Takes the address of host, so it must be declared after it. Members are destroyed in reverse
    // order: the cache goes first, then the host, then the scratch folder.
    CSymbolCache cache{&host};
    CacheFixture()
    {
        CString folder(dir.path.c_str());
        cache.m_strSymbolFolder = folder;
        // The format and sign folders are only named here. A test that writes files into one of
        // them has to create it first.
        cache.m_strFormatFolder = folder + L"\\fmt";
        cache.m_strSignSymbolFolder = folder + L"\\sign";
    }
    CString Folder() const { return CString(dir.path.c_str()); }
};

} // namespace

// The extension of the drawing picks the library extension, and symbols and formats have separate
// mappings: a ZMX drawing takes SMW symbols but FMT formats.
TEST(SymbolCache, PathRules)
{
    FakeCacheHost host;
    CSymbolCache cache(&host);
    cache.m_strSymbolFolder = L"C:\\sym";
    cache.m_strFormatFolder = L"C:\\fmt";
    cache.m_strSignSymbolFolder = L"C:\\sgn";
    struct Case {
        const char* name;
        const wchar_t* active;
        bool previewOpen;
        const wchar_t* preview;
        const wchar_t* defaultExt;
        const wchar_t* symbol;
        const wchar_t* format;
    };
    // An empty expected path means that no extension could be found. In "preview" the PDW path
    // gives STW although the default says SMB. In "empty preview" the default is still SMB, yet
    // both paths are empty: an open preview without a path does not fall back to it. In "default
    // ext" only the symbol path is filled, since the default does not serve formats.
    const Case cases[] = {
        {"pdn drawing", L"D:\\a.PDN", false, L"", L"", L"C:\\sym\\R.STL", L"C:\\fmt\\R.FTL"},
        {"zmw drawing", L"D:\\a.zmw", false, L"", L"", L"C:\\sym\\R.SMW", L"C:\\fmt\\R.FMW"},
        {"pdw drawing", L"D:\\a.PDW", false, L"", L"", L"C:\\sym\\R.STW", L"C:\\fmt\\R.FTW"},
        {"zmn drawing", L"D:\\a.ZMN", false, L"", L"", L"C:\\sym\\R.SMB", L"C:\\fmt\\R.FMT"},
        // Expanded drawings keep their family's libraries.
        {"zmx drawing", L"D:\\a.ZMX", false, L"", L"", L"C:\\sym\\R.SMW", L"C:\\fmt\\R.FMT"},
        {"pdg drawing", L"D:\\a.PDG", false, L"", L"", L"C:\\sym\\R.STW", L"C:\\fmt\\R.FMT"},
        {"preview", L"", true, L"D:\\p.PDW", L"SMB", L"C:\\sym\\R.STW", L"C:\\fmt\\R.FTW"},
        {"empty preview", L"", true, L"", L"SMB", L"", L""},
        {"default ext", L"", false, L"", L"SMW", L"C:\\sym\\R.SMW", L""},
        {"nothing", L"", false, L"", L"", L"", L""},
    };
    for (const Case& c : cases) {
        host.active = c.active;
        host.previewOpen = c.previewOpen;
        host.preview = c.preview;
        // Host answers and default extension are all set again for every case, so nothing carries
        // over from the case before.
        cache.m_strDefaultSymbolExt = c.defaultExt;
        EXPECT_EQ(cache.GetSymbolFilePath(L"R"), CString(c.symbol)) << c.name;
        EXPECT_EQ(cache.GetFormatFilePath(L"R"), CString(c.format)) << c.name;
    }
    // A name with an extension stands as it is; a given extension wins.
    host.active = L"D:\\a.PDN";
    EXPECT_EQ(cache.GetSymbolFilePath(L"R.SMB"), L"R.SMB");
    EXPECT_EQ(cache.GetSymbolFilePath(L"E:\\x\\R.smw"), L"E:\\x\\R.smw");
    EXPECT_EQ(cache.GetSymbolFilePath(L"R", L"STW"), L"C:\\sym\\R.STW");
    // Sign symbols get SSW even though the active drawing is a PDN, whose ordinary symbols would
    // be STL.
    EXPECT_EQ(cache.GetSignSymbolFilePath(L"S"), L"C:\\sgn\\S.SSW");
    EXPECT_EQ(cache.GetSignSymbolFilePath(L"S.SSG"), L"S.SSG");
    EXPECT_TRUE(cache.GetSymbolFilePath(L"").IsEmpty());

    // Stores the symbol extension that belongs to the drawing's family, not the drawing's own: PDG
    // gives STW, as in the table above.
    cache.SetDefaultSymbolExtFromDrawing(L"D:\\x.PDG");
    EXPECT_EQ(cache.m_strDefaultSymbolExt, L"STW");
}

TEST(SymbolCache, KeysIgnoreCaseAndEntriesOutliveReplacement)
{
    CacheFixture f;
    const CString lib = f.Folder() + L"\\Relay.STW";
    ASSERT_TRUE(MakeLibrary(LibraryTag::S70, lib));
    ASSERT_EQ(WriteSymbol(LibraryTag::S70, lib, 3, L"R3", 10.0, 7.5), 1);
    const CString other = f.Folder() + L"\\Other.STW";
    ASSERT_TRUE(MakeLibrary(LibraryTag::S70, other));
    // The same number in a second library shows that the path is part of the key, not the number
    // alone.
    ASSERT_EQ(WriteSymbol(LibraryTag::S70, other, 3, L"O3"), 1);

    KvCacheEntry first = f.cache.LoadSymbol(lib, 3);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->m_pList->GetCount(), 3);
    EXPECT_EQ(first->m_nPageNo, 3);
    EXPECT_EQ(first->m_SymHeader.symbolValues[0], 7.5);
    EXPECT_EQ(first->m_PageInfo.paperKind, 6);
    EXPECT_EQ(first->m_PageInfo.m_LayerFlags[31], 0xFF);
    EXPECT_EQ(first->m_PageInfo.m_strPageName, lib);

    CString upper = lib;
    upper.MakeUpper();
    // Comparing handles compares pointers, so this asks for the very same entry, not just one with
    // equal contents.
    EXPECT_EQ(f.cache.FindCachedSymbol(upper, 3), first);
    EXPECT_FALSE(f.cache.FindCachedSymbol(lib, 4));
    ASSERT_TRUE(f.cache.LoadSymbol(other, 3));
    EXPECT_EQ(f.cache.GetSymbolCount(), 2);

    // A reload replaces the entry; the holder of the old one still has it whole.
    KvCacheEntry second = f.cache.LoadSymbol(upper, 3);
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(f.cache.GetSymbolCount(), 2);
    EXPECT_EQ(f.cache.FindCachedSymbol(lib, 3), second);
    EXPECT_EQ(first->m_pList->GetCount(), 3);
    // The cache has let go of its own handle, so the test is the last owner and the old entry
    // lives exactly as long as this variable.
    EXPECT_EQ(first.use_count(), 1);

    // A private read leaves the cached entry alone and is not cached.
    KvCacheEntry own = f.cache.LoadSymbol(lib, 3, 0, 0, 1);
    ASSERT_TRUE(own);
    EXPECT_EQ(f.cache.FindCachedSymbol(lib, 3), second);
    EXPECT_EQ(f.cache.GetSymbolCount(), 2);
    std::unique_ptr<CDataContainer> read = f.cache.ReadSymbol(lib, 3);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->m_pList->GetCount(), 3);
    EXPECT_FALSE(f.cache.ReadSymbol(lib, 9));

    // The library's file-format code comes from its cached symbols, by path in any case.
    EXPECT_EQ(f.cache.GetCachedLibraryFormatCode(upper), second->m_nDrawingType);
    EXPECT_NE(f.cache.GetCachedLibraryFormatCode(upper), 0);
    EXPECT_EQ(f.cache.GetCachedLibraryFormatCode(f.Folder() + L"\\None.STW"), 0);

    // Removal by symbol and by library.
    EXPECT_EQ(f.cache.RemoveCachedSymbol(upper, 3), 1);
    // The return value tells whether something was dropped: 1 for the call above, 0 now that the
    // entry is gone.
    EXPECT_EQ(f.cache.RemoveCachedSymbol(lib, 3), 0);
    EXPECT_EQ(second->m_pList->GetCount(), 3);
    ASSERT_TRUE(f.cache.LoadSymbol(lib, 3));
    // Symbol 3 of this library was just loaded again, so one entry goes and the other library's
    // symbol 3 is the one left.
    EXPECT_EQ(f.cache.RemoveCachedLibrary(upper), 1);
    EXPECT_EQ(f.cache.GetSymbolCount(), 1);
    // The other library's symbol of the same number stays found.
    EXPECT_FALSE(f.cache.FindCachedSymbol(lib, 3));
    EXPECT_TRUE(f.cache.FindCachedSymbol(other, 3));
    f.cache.ClearSymbols();
    EXPECT_EQ(f.cache.GetSymbolCount(), 0);
    EXPECT_FALSE(f.cache.FindCachedSymbol(other, 3));
    // Loading the same key after a clear shows that the cleared cache still files and finds
    // entries properly.
    ASSERT_TRUE(f.cache.LoadSymbol(other, 3));
    EXPECT_TRUE(f.cache.FindCachedSymbol(other, 3));
}

TEST(SymbolCache, MissingSymbolsAndCreateIfMissing)
{
    CacheFixture f;
    const CString lib = f.Folder() + L"\\Relay.STW";
    ASSERT_TRUE(MakeLibrary(LibraryTag::S70, lib));
    EXPECT_FALSE(f.cache.LoadSymbol(lib, 8));
    // A failed load must not leave an entry behind, or a later lookup would take the missing
    // symbol for a cached one.
    EXPECT_EQ(f.cache.GetSymbolCount(), 0);
    // With the create flag, the missing symbol becomes an empty page that is cached like a loaded
    // one, so the lookup below returns this same entry.
    KvCacheEntry empty = f.cache.LoadSymbol(lib, 8, 1, 0, 0);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->m_pList->IsEmpty());
    EXPECT_EQ(f.cache.FindCachedSymbol(lib, 8), empty);
    // Defaults of a symbol header that nothing filled.
    EXPECT_EQ(empty->m_SymHeader.symbolValues[2], -1.0);
    EXPECT_EQ(empty->m_SymHeader.extraValues[0], -1);
    EXPECT_EQ(empty->m_SymHeader.gridDisplay, 1);
    EXPECT_EQ(empty->m_SymHeader.pitchX, 50.0);
    EXPECT_EQ(empty->m_SymHeader.binding, 100.0);

    // A bare name with nowhere to take an extension from finds nothing.
    EXPECT_FALSE(f.cache.LoadSymbol(L"Relay", 8));
    EXPECT_FALSE(f.cache.FindCachedSymbol(L"Relay", 8));
    // The create flag does not help an empty name, since there is no path to file the page under.
    EXPECT_FALSE(f.cache.LoadSymbol(L"", 8, 1, 0, 0));
    f.cache.m_strDefaultSymbolExt = L"STW";
    // With the default extension set, "relay" becomes Relay.STW in the symbol folder apart from
    // case. The bare name therefore finds the entry that was loaded by its full path.
    EXPECT_EQ(f.cache.FindCachedSymbol(L"relay", 8), empty);
}

TEST(SymbolCache, EvictionKeepsTheNewest1023ByLoadOrder)
{
    CacheFixture f;
    // No such library is ever written. The create flag supplies empty pages, so the cache can be
    // filled to its limit without any file.
    const CString lib = f.Folder() + L"\\none.STW";
    KvCacheEntry firstHeld;
    for (int n = 1; n <= 1023; ++n) {
        KvCacheEntry e = f.cache.LoadSymbol(lib, n, 1, 0, 0);
        ASSERT_TRUE(e);
        if (n == 1)
            firstHeld = e;
    }
    EXPECT_EQ(f.cache.GetSymbolCount(), 1023);
    // Looking it up does not make it younger.
    EXPECT_EQ(f.cache.FindCachedSymbol(lib, 1), firstHeld);
    // The 1024th entry pushes out number 1, the oldest by load order, although it was looked up
    // just before. Numbers 2 to 1024 remain, which is 1023 entries.
    ASSERT_TRUE(f.cache.LoadSymbol(lib, 1024, 1, 0, 0));
    EXPECT_EQ(f.cache.GetSymbolCount(), 1023);
    EXPECT_FALSE(f.cache.FindCachedSymbol(lib, 1));
    EXPECT_TRUE(f.cache.FindCachedSymbol(lib, 2));
    EXPECT_TRUE(f.cache.FindCachedSymbol(lib, 1024));
    // Loaded again it is the newest, and the oldest left goes.
    KvCacheEntry again = f.cache.LoadSymbol(lib, 1, 1, 0, 0);
    EXPECT_EQ(f.cache.FindCachedSymbol(lib, 1), again);
    EXPECT_FALSE(f.cache.FindCachedSymbol(lib, 2));
    EXPECT_TRUE(f.cache.FindCachedSymbol(lib, 3));
    EXPECT_EQ(f.cache.GetSymbolCount(), 1023);
    // The evicted entry stays usable for whoever holds it.
    EXPECT_EQ(firstHeld->m_nPageNo, 1);
    EXPECT_TRUE(firstHeld->m_pList->IsEmpty());
}

// Entries are shared: a holder that renumbers one it holds leaves the cache
// able to drop it and to answer for both numbers.
TEST(SymbolCache, AnEntryRenumberedByItsHolderIsDroppedWhole)
{
    CacheFixture f;
    const CString lib = f.Folder() + L"\\none.STW";
    KvCacheEntry held = f.cache.LoadSymbol(lib, 3, 1, 0, 0);
    ASSERT_TRUE(held);
    held->m_nPageNo = 9;
    // The entry was filed under 3 but now says 9, so a lookup for 3 must not hand it out as symbol
    // 3.
    EXPECT_FALSE(f.cache.FindCachedSymbol(lib, 3));
    // Removal has to reach the entry in spite of its changed number. Otherwise it would stay in
    // the count with no lookup able to find it.
    EXPECT_EQ(f.cache.RemoveCachedLibrary(lib), 1);
    EXPECT_EQ(f.cache.GetSymbolCount(), 0);
    EXPECT_FALSE(f.cache.FindCachedSymbol(lib, 3));
    EXPECT_FALSE(f.cache.FindCachedSymbol(lib, 9));
    // Loading number 3 once more shows that nothing left over from the renumbered entry gets in
    // the way of the new one.
    ASSERT_TRUE(f.cache.LoadSymbol(lib, 3, 1, 0, 0));
    EXPECT_TRUE(f.cache.FindCachedSymbol(lib, 3));
}

TEST(SymbolCache, SignSymbolsGoThroughTheSymbolOperations)
{
    CacheFixture f;
    // The fixture names the sign folder without creating it, and the library below is written into
    // it.
    std::filesystem::create_directories(f.dir.Native("sign"));
    const CString lib = f.Folder() + L"\\sign\\Seal.SSW";
    ASSERT_TRUE(MakeLibrary(LibraryTag::Ssw, lib));
    ASSERT_EQ(WriteSymbol(LibraryTag::Ssw, lib, 2, L"Mark", 10.0, 4.0), 1);

    KvCacheEntry e = f.cache.LoadSymbol(L"Seal.SSW", 2);
    ASSERT_FALSE(e);  // a name with an extension is a path as it stands
    e = f.cache.LoadSymbol(lib, 2);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->m_SymHeader.symbolValues[0], 4.0);
    EXPECT_EQ(e->m_SymHeader.symbolNumber, 2);
    EXPECT_EQ(e->m_SymHeader.pitchX, 50.0);
    EXPECT_EQ(CString(e->m_SignSymHeader.signText), L"Mark");
    EXPECT_EQ(f.cache.FindCachedSymbol(lib, 2), e);
    // The bare name resolves to Seal.SSW in the sign folder, which is the path loaded above, so
    // both lookups share one entry.
    EXPECT_EQ(f.cache.FindCachedSignSymbol(L"Seal", 2), e);
    CString lower = lib;
    lower.MakeLower();
    EXPECT_EQ(f.cache.RemoveCachedSymbol(lower, 2), 1);
    EXPECT_EQ(f.cache.GetSymbolCount(), 0);
    // The other direction: what the sign symbol call loads is found by the ordinary lookup,
    // because both file it under the same path and number.
    ASSERT_TRUE(f.cache.LoadSignSymbol(L"Seal", 2));
    EXPECT_TRUE(f.cache.FindCachedSymbol(lib, 2));
}

// A sign symbol's page grid reaches the cached symbol header from our
// libraries; the first family's block keeps none, so its symbols keep the
// defaults.
TEST(SymbolCache, ASignSymbolsGridIsMappedWhereTheLibraryKeepsIt)
{
    // The SSW row expects the grid values written below. The SSG row expects the defaults of a
    // header that nothing filled: display 1, pitches 50, binding 100, origin mode 0.
    const struct {
        LibraryTag tag;
        const wchar_t* file;
        int display;
        double pitchX, pitchY, binding;
        int originMode;
    } cases[] = {{LibraryTag::Ssw, L"Grid.SSW", 0, 25.0, 30.0, 70.0, 2},
                 {LibraryTag::Ssg, L"Grid.SSG", 1, 50.0, 50.0, 100.0, 0}};
    for (const auto& c : cases) {
        CacheFixture f;
        const CString lib = f.Folder() + L"\\" + c.file;
        ASSERT_TRUE(MakeLibrary(c.tag, lib));
        // The symbol is written without entities, since only its header values matter here.
        CObList list;
        CDLL_Rawfile rw(&list);
        SymbolHeader header{};
        SignSymHeader info{};
        info.symbolNumber = 3;
        std::wcsncpy(info.signCode, L"G", 10);
        // Each grid value differs from its default, so a value that got lost cannot pass for one
        // that was read. The two pitches also differ from each other, which would show a swap.
        info.gridDisplay = 0;
        info.pitchX = 25.0;
        info.pitchY = 30.0;
        info.binding = 70.0;
        info.originMode = 2;
        ASSERT_EQ(rw.SignSymDataWrite(lib, &header, 3, 0, nullptr, nullptr, &info, 0), 1);
        KvCacheEntry e = f.cache.LoadSymbol(lib, 3);
        ASSERT_TRUE(e);
        const SymHeader& h = e->m_SymHeader;
        // The file name is converted to narrow characters because the test message is a narrow
        // stream.
        EXPECT_EQ(h.gridDisplay, c.display) << CStringA(c.file).GetString();
        EXPECT_EQ(h.pitchX, c.pitchX);
        EXPECT_EQ(h.pitchY, c.pitchY);
        EXPECT_EQ(h.binding, c.binding);
        EXPECT_EQ(h.originMode, c.originMode);
        // Zero comes from the zeroed headers written above. An unfilled symbol header would hold
        // -1.0 here, so even the SSG symbol has had this part filled in.
        EXPECT_EQ(h.symbolValues[2], 0.0) << "the range is the sign symbol's";
    }
}

TEST(SymbolCache, AClipDocumentIsTheOnlySource)
{
    CacheFixture f;
    const CString lib = f.Folder() + L"\\Relay.STW";
    ASSERT_TRUE(MakeLibrary(LibraryTag::S70, lib));
    ASSERT_EQ(WriteSymbol(LibraryTag::S70, lib, 3, L"R3"), 1);
    // The clip file is 512 zero bytes: enough to open, but the loads below get no symbol or format
    // from it.
    std::ofstream(f.dir.Native("a.clp"), std::ios::binary) << std::string(512, '\0');
    CFile clip;
    ASSERT_TRUE(clip.Open(f.dir.File("a.clp"), CFile::modeRead));
    f.host.clip = &clip;
    EXPECT_FALSE(f.cache.LoadSymbol(lib, 3));
    // Even the create flag yields nothing here: with a clip document active, a missing symbol is
    // not replaced by an empty page.
    EXPECT_FALSE(f.cache.LoadSymbol(lib, 3, 1, 0, 0));
    EXPECT_EQ(f.cache.LoadFormat(L"F.FTW"), 0);
    // The same library loads as soon as the clip file is gone, so the failures above were due to
    // the clip document and not to the library.
    f.host.clip = nullptr;
    EXPECT_TRUE(f.cache.LoadSymbol(lib, 3));
}

// The symbol document's own open file is read even while a clip document is
// active, and the read always replaces the cached copy.
TEST(SymbolCache, ASymbolFromTheOpenLibraryFileReplacesTheCachedCopy)
{
    CacheFixture f;
    const CString lib = f.Folder() + L"\\Relay.STW";
    ASSERT_TRUE(MakeLibrary(LibraryTag::S70, lib));
    ASSERT_EQ(WriteSymbol(LibraryTag::S70, lib, 3, L"R3", 10.0, 7.5), 1);
    KvCacheEntry cached = f.cache.LoadSymbol(lib, 3);
    ASSERT_TRUE(cached);
    std::ofstream(f.dir.Native("a.clp"), std::ios::binary) << std::string(512, '\0');
    CFile clip;
    ASSERT_TRUE(clip.Open(f.dir.File("a.clp"), CFile::modeRead));
    // From here on LoadSymbol would look in the clip file and fail, as the test before shows. A
    // successful load must therefore come from the file passed in.
    f.host.clip = &clip;

    CFile file;
    ASSERT_TRUE(file.Open(lib, CFile::modeRead));
    KvCacheEntry e = f.cache.LoadSymbolFromFile(file, lib, 3, 0);
    ASSERT_TRUE(e);
    EXPECT_NE(e, cached);
    EXPECT_EQ(f.cache.FindCachedSymbol(lib, 3), e);
    // Still one entry: the new read took the place of the cached one under the same path and
    // number.
    EXPECT_EQ(f.cache.GetSymbolCount(), 1);
    EXPECT_EQ(e->m_pList->GetCount(), 3);
    EXPECT_EQ(e->m_SymHeader.symbolValues[0], 7.5);
    EXPECT_EQ(e->m_nDrawingType, cached->m_nDrawingType);
    EXPECT_EQ(e->m_PageInfo.m_strPageName, lib);

    // The last argument is the create flag: 0 reports a missing symbol as a failure, 1 caches an
    // empty page for it.
    EXPECT_FALSE(f.cache.LoadSymbolFromFile(file, lib, 8, 0));
    KvCacheEntry empty = f.cache.LoadSymbolFromFile(file, lib, 8, 1);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->m_pList->IsEmpty());
    EXPECT_EQ(f.cache.FindCachedSymbol(lib, 8), empty);
    // Symbol 3 is in the open file, but without a path there is no key to cache it under, so the
    // load is refused.
    EXPECT_FALSE(f.cache.LoadSymbolFromFile(file, L"", 3, 1));
}

TEST(SymbolCache, FormatsLoadReplaceAndKeepOnFailure)
{
    CacheFixture f;
    // An empty name counts as success with nothing to load, unlike an empty symbol name, which
    // fails.
    EXPECT_EQ(f.cache.LoadFormat(L""), 1);
    EXPECT_EQ(f.cache.GetFormatCount(), 0);
    const CString path = f.Folder() + L"\\A3.FTW";
    // Writes the format with a single circle. Its radius marks which version of the file a later
    // load has read, and formatByte 3 should come back as paperKind 3.
    auto write = [&](double radius) {
        CObList list;
        auto* circle = new CCircle;
        circle->m_dRadius = radius;
        list.AddTail(circle);
        CDLL_Rawfile writer(&list);
        SymHeader info{};
        info.formatByte = 3;
        const int ok = writer.FmtDataWrite(path, &info, nullptr, nullptr, 7);
        // The list holds plain pointers and does not delete them, so the circle has to be freed
        // once the file is written.
        FreeEntities(list);
        return ok;
    };
    ASSERT_EQ(write(5.0), 1);
    EXPECT_EQ(f.cache.LoadFormat(path), 1);
    KvCacheEntry e = f.cache.FindCachedFormat(path);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->m_pList->GetCount(), 1);
    EXPECT_EQ(e->m_PageInfo.paperKind, 3);
    CString upper = path;
    upper.MakeUpper();
    EXPECT_EQ(f.cache.FindCachedFormat(upper), e);
    // The file dialog names it with the other separator.
    CString slashed = path;
    slashed.Replace(L'\\', L'/');
    EXPECT_EQ(f.cache.FindCachedFormat(slashed), e);
    // The serial names a cached format without holding a handle to it. Zero is the answer for an
    // entry that is not in the cache.
    const unsigned long long serial = f.cache.GetCachedFormatSerial(e.get());
    EXPECT_NE(serial, 0u);
    EXPECT_EQ(f.cache.FindCachedFormatBySerial(serial), e);
    EXPECT_EQ(f.cache.GetCachedFormatCode(upper), e->m_nDrawingType);
    EXPECT_NE(f.cache.GetCachedFormatCode(upper), 0);
    EXPECT_EQ(f.cache.GetCachedFormatCode(f.Folder() + L"\\B4.FTW"), 0);

    // A reload reuses the entry; a failed one leaves it as it was.
    ASSERT_EQ(write(9.0), 1);
    EXPECT_EQ(f.cache.LoadFormat(upper), 1);
    EXPECT_EQ(f.cache.FindCachedFormat(path), e);
    // A holder of a format sees its contents change on reload: the same handle now shows radius
    // 9.0. Pointers into the old entity list must not be kept across a load.
    EXPECT_EQ(static_cast<CCircle*>(e->m_pList->GetHead())->m_dRadius, 9.0);
    std::filesystem::remove(f.dir.Native("A3.FTW"));
    EXPECT_EQ(f.cache.LoadFormat(path), 0);
    EXPECT_EQ(f.cache.FindCachedFormat(path), e);
    EXPECT_EQ(f.cache.GetFormatCount(), 1);
    // The reload kept the serial; once removed, the serial finds nothing,
    // and a format loaded again gets a new one.
    EXPECT_EQ(f.cache.FindCachedFormatBySerial(serial), e);
    EXPECT_EQ(f.cache.RemoveCachedFormat(upper), 1);
    EXPECT_EQ(f.cache.GetFormatCount(), 0);
    EXPECT_EQ(f.cache.FindCachedFormatBySerial(serial), nullptr);
    // The handle still keeps the entry alive, but since it has left the cache it no longer has a
    // serial.
    EXPECT_EQ(f.cache.GetCachedFormatSerial(e.get()), 0u);
    EXPECT_FALSE(f.cache.ReadFormat(path));
    ASSERT_EQ(write(4.0), 1);
    ASSERT_EQ(f.cache.LoadFormat(path), 1);
    // A fresh serial keeps an old one from pointing at a format that was loaded later from the
    // same path.
    EXPECT_NE(f.cache.GetCachedFormatSerial(f.cache.FindCachedFormat(path).get()), serial);
    EXPECT_EQ(f.cache.FindCachedFormatBySerial(serial), nullptr);
}

// The format list shows the folder's FTW and FTL files to every drawing: a
// bare name is read from the drawing's own extension when that file is
// there, else from the other listed one, and then found by the name.
TEST(SymbolCache, ABareFormatNameTakesTheListedFileOfTheOtherExtension)
{
    CacheFixture f;
    std::filesystem::create_directories(f.dir.Native("fmt"));
    const auto write = [&](const wchar_t* file, double radius) {
        CObList list;
        auto* circle = new CCircle;
        circle->m_dRadius = radius;
        list.AddTail(circle);
        CDLL_Rawfile writer(&list);
        SymHeader info{};
        const int ok = writer.FmtDataWrite(f.cache.m_strFormatFolder + L"\\" + file, &info, nullptr, nullptr, 7);
        FreeEntities(list);
        return ok;
    };
    // Returns -1.0 for a missing entry or an empty list, a radius no file here has, so a failed
    // lookup shows up as a wrong value and not as a null access.
    const auto radiusOf = [](const KvCacheEntry& e) {
        return e && e->m_pList != nullptr && !e->m_pList->IsEmpty()
                   ? static_cast<CCircle*>(e->m_pList->GetHead())->m_dRadius
                   : -1.0;
    };
    ASSERT_EQ(write(L"NEWA3.FTL", 3.0), 1);
    ASSERT_EQ(write(L"BOTH.FTW", 1.0), 1);
    ASSERT_EQ(write(L"BOTH.FTL", 2.0), 1);
    // Nothing is opened at this path. Only its extension counts: a PDW drawing looks for FTW
    // formats first.
    f.host.active = L"C:\\work\\panel.PDW";

    EXPECT_EQ(f.cache.LoadFormat(L"NEWA3"), 1);
    const KvCacheEntry e = f.cache.FindCachedFormat(L"NEWA3");
    EXPECT_EQ(radiusOf(e), 3.0);
    ASSERT_TRUE(e);
    // The entry records the file actually read, so it ends in FTL although the drawing's own
    // extension is FTW.
    EXPECT_EQ(e->m_strPath.Right(9), L"NEWA3.FTL");
    EXPECT_EQ(f.cache.LoadFormat(L"BOTH"), 1);
    EXPECT_EQ(radiusOf(f.cache.FindCachedFormat(L"BOTH")), 1.0);
    EXPECT_EQ(f.cache.GetFormatCount(), 2);
    // A drawing of the FTL family finds its own files.
    f.host.active = L"C:\\work\\panel.PDN";
    // The same bare name now means BOTH.FTL, radius 2.0, where the PDW drawing got BOTH.FTW,
    // radius 1.0. The two files are cached as separate entries.
    EXPECT_EQ(f.cache.LoadFormat(L"BOTH"), 1);
    EXPECT_EQ(radiusOf(f.cache.FindCachedFormat(L"BOTH")), 2.0);
    EXPECT_EQ(f.cache.FindCachedFormat(L"NEWA3"), e);
    // The uncached reads take the same file.
    f.host.active = L"C:\\work\\panel.PDW";
    // ReadFormat hands over a container of its own, and wrapping it in a handle lets radiusOf
    // check it like a cached entry.
    EXPECT_EQ(radiusOf(KvCacheEntry(f.cache.ReadFormat(L"NEWA3"))), 3.0);
    CObList entities;
    // The entities are added to the caller's list, and the caller has to free them.
    EXPECT_EQ(f.cache.ReadFormatEntities(L"NEWA3", entities), 1);
    EXPECT_EQ(entities.GetCount(), 1);
    FreeEntities(entities);
    // A name that no listed file has, and a path, which is read as given.
    EXPECT_EQ(f.cache.LoadFormat(L"NONE"), 0);
    // With a full path there is no switch to the other extension, so the load fails even though
    // NEWA3.FTL lies in the same folder.
    EXPECT_EQ(f.cache.LoadFormat(f.cache.m_strFormatFolder + L"\\NEWA3.FTW"), 0);
    // The file of a page of a given drawing, whichever document is active.
    EXPECT_EQ(f.cache.GetFormatFilePathForDrawing(L"NEWA3", L"C:\\work\\other.PDN"),
              f.cache.m_strFormatFolder + L"\\NEWA3.FTL");
    // Without a drawing path the answer is the FTW name, though only NEWA3.FTL exists. A returned
    // path is thus no proof that the file is there.
    EXPECT_EQ(f.cache.GetFormatFilePathForDrawing(L"NEWA3", CString()), f.cache.m_strFormatFolder + L"\\NEWA3.FTW");
}

TEST(SymbolCache, DeletingFromTheLibraryDropsTheCachedCopy)
{
    CacheFixture f;
    const CString lib = f.Folder() + L"\\Relay.STW";
    ASSERT_TRUE(MakeLibrary(LibraryTag::S70, lib));
    ASSERT_EQ(WriteSymbol(LibraryTag::S70, lib, 3, L"R3"), 1);
    ASSERT_EQ(WriteSymbol(LibraryTag::S70, lib, 4, L"R4"), 1);
    KvCacheEntry held = f.cache.LoadSymbol(lib, 3);
    ASSERT_TRUE(held);
    ASSERT_TRUE(f.cache.LoadSymbol(lib, 4));

    // The fixture has no active drawing, so the bare name "Relay" below needs this default to
    // become Relay.STW.
    f.cache.m_strDefaultSymbolExt = L"STW";
    KvSymbolNameMap names;
    ASSERT_TRUE(f.cache.ReadLibrarySymbolNames(L"Relay", false, names, nullptr));
    EXPECT_EQ(names.size(), 2u);

    // Deletes the symbol from the library file and drops its cached copy in one call. If the copy
    // stayed, lookups would go on finding a symbol that the library no longer has.
    EXPECT_TRUE(f.cache.DeleteLibrarySymbol(lib, 3, FALSE));
    EXPECT_FALSE(f.cache.FindCachedSymbol(lib, 3));
    EXPECT_TRUE(f.cache.FindCachedSymbol(lib, 4));
    EXPECT_EQ(held->m_pList->GetCount(), 3);  // the holder keeps its copy
    // The same map is passed again and shrinks from two names to one, so the call replaces its
    // contents and does not add to them.
    ASSERT_TRUE(f.cache.ReadLibrarySymbolNames(L"Relay", false, names, nullptr));
    EXPECT_EQ(names.size(), 1u);
    EXPECT_TRUE(names.count(3));
    // A load goes back to the file, so this failure shows that the symbol is gone from the library
    // as well as from the cache.
    EXPECT_FALSE(f.cache.LoadSymbol(lib, 3));
}
