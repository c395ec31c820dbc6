/*
 * Checks that a seal library is loaded into memory once and that its symbols are found by kind and
 * name. The test builds a real library file, deletes one of its symbols, and then queries the
 * loaded index.
 */
#include "symbols/SignLibraries.h"

#include "outside/entcore/Text.h"
#include "platform/testing/ScratchFolder.h"
#include "symbols/SignFile.h"
#include "symbols/SignSym.h"
#include "symbols/SymbolLibraryIndex.h"
#include "symbols/tests/LibraryMaker.h"

#include <gtest/gtest.h>

using namespace symbols_test;

TEST(SignLibraries, IndexLoadedOnceAndMatchedByKindAndName)
{
    KvScratchFolder dir;
    const CString folder = CString(dir.path.c_str()) + L"\\";
    const CString path = folder + L"Seals.SSW";
    ASSERT_TRUE(MakeLibrary(LibraryTag::Ssw, path));
    ASSERT_EQ(WriteSignSymbol(path, 1, L"TANAKA", 0), 1);
    // The same name under kinds 0 and 1 makes the kind decide: kind 1 must give number 2 and kind
    // 0 number 1.
    ASSERT_EQ(WriteSignSymbol(path, 2, L"TANAKA", 1), 1);
    ASSERT_EQ(WriteSignSymbol(path, 3, L"SATO", 1), 1);
    ASSERT_EQ(WriteSignSymbol(path, 4, L"GONE", 1), 1);
    ASSERT_TRUE(DeleteLibrarySymbol(path, 4, FALSE, nullptr));

    CSignLibraries libraries;
    libraries.LoadSignLibrary(folder, L"Seals");
    ASSERT_EQ(libraries.GetCount(), 1);
    const CSignFile* file = libraries.FindLibrary(L"Seals");
    ASSERT_NE(file, nullptr);
    // Four symbols were written and one deleted, so three are indexed.
    EXPECT_EQ(file->m_Symbols.GetCount(), 3);

    const CSignSym* mark = libraries.FindSignSymbol(L"Seals", 1, L"TANAKA");
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->m_nNumber, 2);
    EXPECT_EQ(libraries.FindSignSymbol(L"Seals", 0, L"TANAKA")->m_nNumber, 1);
    EXPECT_EQ(libraries.FindSignSymbol(L"Seals", 0, L"SATO"), nullptr);
    // Symbol names are matched with their case, unlike the library name, for which SEALS finds
    // Seals below.
    EXPECT_EQ(libraries.FindSignSymbol(L"Seals", 1, L"tanaka"), nullptr);
    EXPECT_EQ(libraries.FindSignSymbol(L"Seals", 1, L"GONE"), nullptr);
    // A header that spells the library otherwise loads nothing more and
    // still draws from it.
    libraries.LoadSignLibrary(folder, L"SEALS");
    EXPECT_EQ(libraries.GetCount(), 1);
    EXPECT_NE(libraries.FindSignSymbol(L"SEALS", 1, L"SATO"), nullptr);

    // Missing libraries and no name leave nothing to draw.
    libraries.LoadSignLibrary(folder, L"None");
    libraries.LoadSignLibrary(folder, L"");
    EXPECT_EQ(libraries.GetCount(), 1);
    EXPECT_EQ(libraries.FindLibrary(L"None"), nullptr);
}

