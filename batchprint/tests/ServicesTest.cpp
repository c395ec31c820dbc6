/*
 * Exercises batch printing's helpers: a page class table and a comment dictionary loaded from text
 * files, a pen and font cache, and a printer choice made without showing a dialog. The file-based
 * tests put bytes into a scratch folder, load them and compare the lookups, with a missing file as
 * a case too. The dictionary loads on a worker, so its results are read after a join. The printer
 * test follows one flag from a DEVMODE into the dialog data and back.
 */
#include "batchprint/BatchRun.h"
#include "batchprint/BatchServices.h"
#include "batchprint/tests/BatchTestSupport.h"

#include "platform/afx/WinApp.h"
#include "platform/core/files/GlobalMemory.h"
#include "platform/win/PrintDialog.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

TEST(BatchPageClasses, OnlyWholeLinesOfValidNumbersFillSlots)
{
    KvScratchFolder folder;
    CBatchPageClasses classes;
    // Nothing has been written to the folder yet, so the load finds no file and lookups give null,
    // as do the indexes -1 and 256 outside the slots.
    classes.Load(folder.File("pgclass.set"));
    for (int i : {-1, 0, 1, 255, 256})
        EXPECT_EQ(classes.Get(i), nullptr) << i;

    batch_test::WriteBytes(folder.Native("pgclass.set"),
                           "1\tPower\tP\r\n300\tFar\tF\n2\tTwo only\n3\tA\tB\tC\nx\tNo\tN\n255\tLast\t\n");
    classes.Load(folder.File("pgclass.set"));
    ASSERT_NE(classes.Get(1), nullptr);
    EXPECT_EQ(classes.Get(1)->m_strName, CString(L"Power"));
    EXPECT_EQ(classes.Get(1)->m_strSign, CString(L"P"));
    ASSERT_NE(classes.Get(255), nullptr);
    EXPECT_EQ(classes.Get(255)->m_strSign, CString(L""));
    EXPECT_EQ(classes.Get(2), nullptr);
    EXPECT_EQ(classes.Get(3), nullptr);
    EXPECT_EQ(classes.Get(0), nullptr);
}

TEST(BatchCommentDictionary, LinesSplitAtTheFirstTab)
{
    std::vector<CBatchLangDic> pairs;
    // Four lines give three pairs: the one without a tab is dropped, but the lone tab makes a pair
    // with an empty main text. Trailing blanks and tabs go, so the third line's rest becomes B,
    // tab, C.
    CBatchCommentDictionary::ParseLines({L"ABC\tDEF   ", L"no tab", L"A\tB\tC \t", L"\t"}, pairs);
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_EQ(pairs[0].m_strMain, CString(L"ABC"));
    EXPECT_EQ(pairs[0].m_strSub, CString(L"DEF"));
    EXPECT_EQ(pairs[1].m_strSub, CString(L"B\tC"));
    EXPECT_EQ(pairs[2].m_strMain, CString(L""));
}

TEST(BatchCommentDictionary, WorkerFillsTheListBeforeItSaysReady)
{
    KvScratchFolder folder;
    batch_test::WriteBytes(folder.Native("dic.txt"), "KM\tContactor\r\nKM\tSecond\r\nTR\tTimer \r\n");
    for (const char* file : {"dic.txt", "missing.txt"}) {
        // Both flags stand outside the inner block so that they outlive the dictionary whose
        // callback writes to them.
        std::atomic<int> notified{0};
        std::atomic<bool> readyAtNotice{false};
        {
            CBatchCommentDictionary dictionary;
            SetBatchCommentDictionary(&dictionary);
            dictionary.Start(folder.File(file), [&]() {
                readyAtNotice = dictionary.IsReady();
                ++notified;
            });
            // The checks below need the callback to have run. A missing file must also end in one
            // notice and the ready state, with a count of 0.
            dictionary.Join();
            EXPECT_EQ(notified.load(), 1);
            EXPECT_TRUE(readyAtNotice.load());
            const bool present = std::string(file) == "dic.txt";
            // KM occurs twice in the file: the lookup returns the first entry, yet both count
            // towards the 3.
            EXPECT_EQ(FindDictionarySubText(L"KM"), CString(present ? L"Contactor" : L""));
            EXPECT_EQ(dictionary.FindSubText(L"TR"), CString(present ? L"Timer" : L""));
            EXPECT_EQ(dictionary.Count(), present ? 3u : 0u);
            // Unregisters the dictionary before the block destroys it, so no later lookup reaches
            // a dead object.
            SetBatchCommentDictionary(nullptr);
        }
    }
    // A dictionary that goes while its worker runs waits for it.
    auto dictionary = std::make_unique<CBatchCommentDictionary>();
    dictionary->Start(folder.File("dic.txt"));
    dictionary.reset();
}

TEST(BatchDrawingCache, PenChoiceByPlatformClass)
{
    // Style 2 at width 1 shows the split: class 0 gets a geometric user-style pen, class 1 a
    // cosmetic PS_DASH. In class 1 a width above 1 turns the pen geometric.
    struct Case {
        int style, width, platformClass;
        DWORD expected;
    } cases[] = {
        {0, 1, 0, PS_COSMETIC | PS_ENDCAP_FLAT | PS_SOLID},
        {0, 3, 1, PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_SOLID},
        {2, 1, 0, PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_USERSTYLE},
        {2, 1, 1, PS_COSMETIC | PS_ENDCAP_FLAT | PS_DASH},
        {7, 2, 1, PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_DASHDOTDOT},
        {1, 1, 1, PS_COSMETIC | PS_ENDCAP_FLAT | PS_DOT},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CBatchDrawingCache::DrawPenStyle(c.style, c.width, c.platformClass), c.expected) << c.style;
    const int stock[8] = {PS_SOLID, PS_DOT, PS_DASH, PS_DASH, PS_DASHDOT, PS_DASHDOT, PS_DASHDOTDOT, PS_DASHDOTDOT};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(GetBatchStockPenStyle(i), stock[i]);
}

TEST(BatchDrawingCache, PensAndFontsAreKeptWithoutLimit)
{
    CBatchDrawingCache cache;
    HFONT first = cache.GetCachedFont(-10, 0, 0, 0, FALSE, 128, L"MS Gothic");
    ASSERT_NE(first, nullptr);
    // Heights -11 to -40 add 30 fonts to the first, making 31. Getting the first handle back
    // afterwards shows that it was neither dropped nor created anew.
    for (int h = 1; h <= 30; ++h)
        ASSERT_NE(cache.GetCachedFont(-10 - h, 0, 0, 0, TRUE, 128, L"MS Gothic"), nullptr);
    EXPECT_EQ(cache.FontCount(), 31u);
    EXPECT_EQ(cache.GetCachedFont(-10, 0, 0, 0, FALSE, 128, L"MS Gothic"), first);

    const DWORD dashes[2] = {6, 6};
    const LOGBRUSH brush{BS_SOLID, RGB(0, 0, 0), 0};
    HPEN pen = cache.GetCachedPen(PS_GEOMETRIC | PS_USERSTYLE, 1, brush, 2, dashes);
    ASSERT_NE(pen, nullptr);
    for (DWORD w = 2; w < 10; ++w)
        cache.GetCachedPen(PS_GEOMETRIC | PS_USERSTYLE, w, brush, 2, dashes);
    EXPECT_EQ(cache.PenCount(), 9u);
    EXPECT_EQ(cache.GetCachedPen(PS_GEOMETRIC | PS_USERSTYLE, 1, brush, 2, dashes), pen);
}

} // namespace

namespace {

// The collate choice travels from the application's DEVMODE to the print
// dialog that is never shown, and what the dialog holds goes back.
TEST(BatchPrinter, SelectionWithoutDialogCarriesTheCollateFlag)
{
    // The DEVMODE wins over the flag already in the dialog, and only 1 means collate: a 2 clears
    // the flag and comes back as 0.
    struct Case {
        short devCollate;
        bool dialogCollate, wantFlag;
        short wantDev;
    } cases[] = {{1, false, true, 1}, {0, true, false, 0}, {2, true, false, 0}};
    CWinApp app(L"BatchPrinterTest");
    for (const Case& c : cases) {
        HGLOBAL names = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVNAMES) + 16);
        HGLOBAL mode = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVMODEW));
        auto* dm = static_cast<DEVMODEW*>(GlobalLock(mode));
        dm->dmSize = sizeof(DEVMODEW);
        dm->dmCollate = c.devCollate;
        GlobalUnlock(mode);
        app.SelectPrinter(names, mode);

        CPrintDialog dialog(FALSE);
        if (c.dialogCollate)
            dialog.m_pd.Flags |= PD_COLLATE;
        EXPECT_TRUE(CBatchRun::SelectPrinterWithoutDialog(dialog));
        // The application's printer is the one chosen, not the default.
        EXPECT_EQ(dialog.m_pd.hDevMode, mode);
        EXPECT_EQ(app.m_hDevNames, names);
        EXPECT_EQ((dialog.m_pd.Flags & PD_COLLATE) != 0, c.wantFlag) << c.devCollate;
        // The block is movable, so the pointer from the earlier lock can't be reused after the
        // unlock; the handle is locked again.
        dm = static_cast<DEVMODEW*>(GlobalLock(app.m_hDevMode));
        EXPECT_EQ(dm->dmCollate, c.wantDev) << c.devCollate;
        GlobalUnlock(app.m_hDevMode);
    }
}

} // namespace
