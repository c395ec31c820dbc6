/*
 * Runs a symbol cache behind the global entry points that lower layers call, and checks that their
 * answers come from that cache. Each test writes a real library into a scratch folder, builds a
 * cache and its hooks, and calls Install before using the global functions. Results are compared
 * with the cache itself. Remove comes last, while the hooks and the cache still exist, because the
 * global functions refer to them until then.
 */
#include "symbols/SymbolCacheHooks.h"

#include "common/AppShell.h"
#include "common/SymbolAttTexts.h"
#include "outside/entcore/Symbol.h"
#include "outside/streamer/SymHeaderImage.h"
#include "platform/testing/ScratchFolder.h"
#include "symbols/tests/LibraryMaker.h"

#include <gtest/gtest.h>

using namespace symbols_test;

TEST(SymbolCacheHooks, TheLowerLayersReachTheCache)
{
    KvScratchFolder dir;
    const CString lib = dir.File("Relay.STW");
    ASSERT_TRUE(MakeLibrary(LibraryTag::S70, lib));
    ASSERT_EQ(WriteSymbol(LibraryTag::S70, lib, 4, L"R4", 10.0, 12.5), 1);

    CSymbolCache cache;
    CSymbolCacheHooks hooks(cache);
    hooks.Install();

    // The helpers: a placed symbol's definition, loaded on a miss, with
    // its header as bytes.
    CSymbol symbol;
    symbol.m_nSymNo = 4;
    BYTE header[CSymbol::HEADER_SIZE] = {};
    CObList* definition = GetSymbolEntityList(lib, symbol, header);
    ASSERT_NE(definition, nullptr);
    EXPECT_EQ(definition->GetCount(), 3);
    EXPECT_EQ(cache.GetSymbolCount(), 1);

    // The renderer's definitions: origin from the symbol header.
    CDoublePoint origin;
    // An equal list pointer shows that the renderer gets the entry the helper loaded, not a second
    // read of the library.
    EXPECT_EQ(GetSymbolDefinitionSource()->FindSymbolDefinition(lib, 4, origin), definition);
    EXPECT_EQ(origin.x, 12.5);

    // The document's caches: a symbol page that does not exist yet is empty.
    CDataContainer* page = DocumentCaches().LoadSymbol(lib, 6, FALSE);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->m_pList->IsEmpty());
    DocumentCaches().RemoveCachedSymbol(lib, 6, FALSE);
    EXPECT_FALSE(cache.FindCachedSymbol(lib, 6));
    EXPECT_EQ(DocumentCaches().FindCachedFormat(dir.File("none.FTW")), nullptr);
    EXPECT_FALSE(DocumentCaches().LoadFormat(dir.File("none.FTW")));

    hooks.Remove();
    EXPECT_NE(&DocumentCaches(), static_cast<CDocumentCaches*>(&hooks));
    EXPECT_EQ(GetSymbolDefinitionSource(), nullptr);
    KvCachedSymbol entry;
    // Symbol 4 was never dropped from the cache, so this miss comes from the disconnected hooks.
    EXPECT_FALSE(KvSymbolServices().FindCachedSymbol(lib, 4, entry));
}

TEST(SymbolCacheHooks, SignSymbolsAreFoundLoadedAndDropped)
{
    KvScratchFolder dir;
    const CString lib = dir.File("Seal.SSW");
    ASSERT_TRUE(MakeLibrary(LibraryTag::Ssw, lib));
    ASSERT_EQ(WriteSymbol(LibraryTag::Ssw, lib, 2, L"Mark", 10.0, 4.0), 1);
    CSymbolCache cache;
    CSymbolCacheHooks hooks(cache);
    hooks.Install();

    KvCachedSymbol entry;
    // A lookup does not read the library, so symbol 2 is missed until LoadSignSymbol has cached
    // it.
    EXPECT_FALSE(KvSymbolServices().FindCachedSignSymbol(lib, 2, entry));
    ASSERT_TRUE(KvSymbolServices().LoadSignSymbol(lib, 2, entry));
    ASSERT_TRUE(KvSymbolServices().FindCachedSignSymbol(lib, 2, entry));
    ASSERT_NE(entry.header232, nullptr);
    SymHeader header{};
    CSymHeaderImage::Read(entry.header232, header);
    EXPECT_EQ(header.symbolValues[0], 4.0);  // the base point the drawer places
    // Number 9 was never written, and a sign symbol load reports that instead of making an empty
    // page.
    EXPECT_FALSE(KvSymbolServices().LoadSignSymbol(lib, 9, entry));

    KvSymbolServices().RemoveCachedSignSymbol(lib, 2);
    EXPECT_FALSE(KvSymbolServices().FindCachedSignSymbol(lib, 2, entry));
    hooks.Remove();
}
