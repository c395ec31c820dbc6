// The application's services: line styles, pen and font caches, system
// version classes, the interface language, opening at a page and the
// start-up steps of these services.
#include "app/AppDrawingCache.h"
#include "common/StrokeFonts.h"
#include "app/tests/AppTestSupport.h"
#include "app/SearchHitDisplay.h"
#include "files/DrawingScans.h"
#include "view/FileOpenDialog.h"
#include "files/NewFileCommandHost.h"
#include "document/DataContainer.h"
#include "view/LentraxView.h"
#include "common/AppShell.h"
#include "document/DocumentAppState.h"
#include "document/LentraxDoc.h"
#include "document/Reference.h"
#include "outside/entcore/Symbol.h"
#include "platform/core/Locale.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/files/PrivateProfile.h"
#include "platform/core/system/AppProfile.h"
#include "platform/core/system/Registry.h"
#include "platform/gdi/Gdi.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/WinApi.h"
#include "platform/win/Menu.h"
#include "platform/win/Wnd.h"
#include "settings/AppSettingValues.h"
#include "settings/ProgramSettings.h"
#include "settings/SettingsHost.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

// SelectObject returns the object it replaces, so a stock pen is swapped in to learn the current
// one and then swapped out again. The device context ends as it began, and the pen still belongs
// to whoever created it.
HGDIOBJ KvPenSelectedIn(HDC dc)
{
    HGDIOBJ current = SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, current);
    return current;
}

}  // namespace

// Runs the eight line styles through the pen style and dash tables. In the dashed styles the thick
// lengths are three times the thin ones: style 5 has 10, 2, 3, 2 for the last argument 1 and 30,
// 6, 9, 6 for 2. Style 0 keeps a single 1 in both.
TEST(LineStyles, PenStylesAndThinAndThickDashes)
{
    const struct {
        int style;
        int pen;
        std::vector<DWORD> thin, thick;
    } rows[] = {
        {0, PS_SOLID, {1}, {1}},
        {1, PS_DOT, {1, 1}, {3, 3}},
        {2, PS_DASH, {2, 2}, {6, 6}},
        {3, PS_DASH, {4, 4}, {12, 12}},
        {4, PS_DASHDOT, {5, 1, 1, 1}, {15, 3, 3, 3}},
        {5, PS_DASHDOT, {10, 2, 3, 2}, {30, 6, 9, 6}},
        {6, PS_DASHDOTDOT, {5, 1, 1, 1, 1, 1}, {15, 3, 3, 3, 3, 3}},
        {7, PS_DASHDOTDOT, {10, 2, 3, 2, 3, 2}, {30, 6, 9, 6, 9, 6}},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(KvLineStylePenStyle(r.style), r.pen) << r.style;
        int count = 0;
        const DWORD* thin = KvLineStyleDashes(r.style, count, 1);
        EXPECT_EQ(std::vector<DWORD>(thin, thin + count), r.thin) << r.style;
        const DWORD* thick = KvLineStyleDashes(r.style, count, 2);
        EXPECT_EQ(std::vector<DWORD>(thick, thick + count), r.thick) << r.style;
    }
    // Starts at 5 so that the 0 expected below must have been written by the call. Style 8 is one
    // past the last row of the table.
    int count = 5;
    EXPECT_EQ(KvLineStyleDashes(8, count, 1), nullptr);
    EXPECT_EQ(count, 0);
}

// Checks the pair of classes derived from platform, version and build. For version 10.0 only the
// build separates them: 19045 gives class 5, shared with 6.2, while 22000 gives 6. NT 5.0 and the
// platforms that aren't NT have Windows class 0.
TEST(WindowsClass, ByPlatformVersionAndBuild)
{
    const struct {
        DWORD platform, major, minor, build;
        int platformClass, windowsClass;
    } rows[] = {
        {VER_PLATFORM_WIN32_NT, 5, 1, 2600, 0, 1},    {VER_PLATFORM_WIN32_NT, 6, 0, 6000, 0, 2},
        {VER_PLATFORM_WIN32_NT, 6, 1, 7601, 0, 3},    {VER_PLATFORM_WIN32_NT, 6, 2, 9200, 0, 5},
        {VER_PLATFORM_WIN32_NT, 10, 0, 19045, 0, 5},  {VER_PLATFORM_WIN32_NT, 10, 0, 22000, 0, 6},
        {VER_PLATFORM_WIN32_NT, 5, 0, 2195, 0, 0},    {VER_PLATFORM_WIN32_WINDOWS, 4, 10, 0, 1, 0},
        {VER_PLATFORM_WIN32s, 3, 1, 0, -1, 0},
    };
    for (const auto& r : rows) {
        // 9 occurs in no row, so an output that the function failed to set would show up.
        int p = 9, w = 9;
        KvClassifyWindows(r.platform, r.major, r.minor, r.build, p, w);
        EXPECT_EQ(p, r.platformClass) << r.major << "." << r.minor << " " << r.build;
        EXPECT_EQ(w, r.windowsClass) << r.major << "." << r.minor << " " << r.build;
    }
    CLentraxApp app;
    // Here the version comes from the platform layer and not from a row; the three questions must
    // agree on one answer.
    app.DetectWindowsVersion();
    EXPECT_TRUE(app.IsWindows11());
    EXPECT_FALSE(app.IsWindows8To10());
    EXPECT_FALSE(app.IsWindowsVistaOr7());
}

// Fills the caches past their limits, two for each kind of pen and twenty for fonts, and looks at
// which handle dies. GetObjectType returns 0 for a handle that is no longer valid, which is how an
// eviction is seen. A hit returns the stored handle but does not renew its place in the order.
TEST(DrawingCache, PensKeepTwoFontsTwentyInCreationOrder)
{
    CAppDrawingCache cache;
    HPEN red = cache.GetSimplePen(0, 1, RGB(255, 0, 0));
    HPEN green = cache.GetSimplePen(0, 1, RGB(0, 255, 0));
    EXPECT_EQ(cache.GetSimplePen(0, 1, RGB(255, 0, 0)), red);  // a hit, order kept
    EXPECT_EQ(cache.SimplePenCount(), 2u);
    // The third distinct pen pushes out the oldest (red), in spite of the hit.
    HPEN blue = cache.GetSimplePen(0, 1, RGB(0, 0, 255));
    EXPECT_EQ(cache.SimplePenCount(), 2u);
    EXPECT_EQ(GetObjectType(red), 0u);
    EXPECT_NE(GetObjectType(green), 0u);
    EXPECT_NE(GetObjectType(blue), 0u);
    // Styles 2 and 3 share the pen style, so they share the simple pen.
    EXPECT_EQ(cache.GetSimplePen(2, 1, RGB(0, 255, 0)), cache.GetSimplePen(3, 1, RGB(0, 255, 0)));

    // An evicted pen still selected into a device stays usable until it is
    // deselected.
    HDC dc = CreateCompatibleDC(nullptr);
    const DWORD dashes[] = {4, 4};
    // The same style, width, colour and dashes give the same handle back on the second call.
    HPEN dashed = cache.GetExtPen(PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_FLAT, 3, RGB(1, 2, 3), 2, dashes);
    EXPECT_EQ(cache.GetExtPen(PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_FLAT, 3, RGB(1, 2, 3), 2, dashes), dashed);
    HGDIOBJ before = SelectObject(dc, dashed);
    // Two more distinct pens fill the limit of two and push out the dashed one while it is still
    // selected in dc.
    cache.GetExtPen(PS_SOLID, 1, RGB(0, 0, 0), 0, nullptr);
    cache.GetExtPen(PS_SOLID, 1, RGB(9, 9, 9), 0, nullptr);
    EXPECT_EQ(cache.ExtPenCount(), 2u);
    EXPECT_EQ(GetObjectType(dashed), static_cast<DWORD>(OBJ_EXTPEN));
    // Taking the pen out of the device completes its deletion, so the type drops from OBJ_EXTPEN
    // to 0.
    SelectObject(dc, before);
    EXPECT_EQ(GetObjectType(dashed), 0u);
    DeleteDC(dc);

    std::vector<HFONT> fonts;
    // Heights 1 to 20 fill the font cache exactly. Height 21 then pushes out height 1, though
    // height 1 was asked for again just before, and height 2 stays.
    for (int h = 1; h <= 20; ++h)
        fonts.push_back(cache.GetFont(h, 0, 0, 0, FALSE, 0, L"Arial", FALSE));
    EXPECT_EQ(cache.GetFont(1, 0, 0, 0, FALSE, 0, L"Arial", FALSE), fonts[0]);
    cache.GetFont(21, 0, 0, 0, FALSE, 0, L"Arial", FALSE);
    EXPECT_EQ(cache.FontCount(), 20u);
    EXPECT_EQ(GetObjectType(fonts[0]), 0u);
    EXPECT_NE(GetObjectType(fonts[1]), 0u);
}

// Outside a metafile the italic argument is ignored: an orientation of 900 gives italic without
// being asked, and 0 gives upright even with TRUE. In a metafile the argument alone decides. The
// weight is 700 in the four rows, however italic comes out.
TEST(DrawingCache, ItalicFollowsOrientationOutsideMetafiles)
{
    CAppDrawingCache cache;
    const struct {
        BOOL metafile;
        int orientation;
        BOOL italic;
        BYTE expected;
    } rows[] = {{FALSE, 900, FALSE, 1}, {FALSE, 0, TRUE, 0}, {TRUE, 900, FALSE, 0}, {TRUE, 0, TRUE, 1}};
    for (const auto& r : rows) {
        cache.m_bMetafileOutput = r.metafile;
        HFONT font = cache.GetFont(12, 0, r.orientation, r.orientation, TRUE, 128, L"MS Gothic", r.italic);
        LOGFONTW lf{};
        ASSERT_NE(GetObject(font, sizeof lf, &lf), 0);
        EXPECT_EQ(lf.lfItalic, r.expected) << r.metafile << " " << r.orientation;
        EXPECT_EQ(lf.lfWeight, 700);
    }
}

// Follows one device context through three kinds of pen. Width 3 with dashes gives a geometric
// user-style pen with flat ends, a plain solid line of width 1 gives a cosmetic one, and metafile
// output gives a simple pen in place of an extended one.
TEST(DrawingCache, SelectDrawPenPicksThePenKind)
{
    CAppDrawingCache cache;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ original = KvPenSelectedIn(dc);
    int count = 0;
    const DWORD* dashes = KvLineStyleDashes(4, count, 3);
    // SelectDrawPen returns the pen it replaced, as SelectObject does, so the caller can put it
    // back.
    EXPECT_EQ(cache.SelectDrawPen(dc, 4, 3, count, dashes, RGB(0, 0, 0)), original);
    EXTLOGPEN pen{};
    ASSERT_NE(GetObject(KvPenSelectedIn(dc), sizeof pen, &pen), 0);
    EXPECT_EQ(pen.elpPenStyle & PS_STYLE_MASK, static_cast<DWORD>(PS_USERSTYLE));
    EXPECT_EQ(pen.elpPenStyle & PS_TYPE_MASK, static_cast<DWORD>(PS_GEOMETRIC));
    EXPECT_EQ(pen.elpPenStyle & PS_ENDCAP_MASK, static_cast<DWORD>(PS_ENDCAP_FLAT));
    cache.SelectDrawPen(dc, 0, 1, 0, nullptr, RGB(0, 0, 0));
    ASSERT_NE(GetObject(KvPenSelectedIn(dc), sizeof pen, &pen), 0);
    EXPECT_EQ(pen.elpPenStyle & PS_STYLE_MASK, static_cast<DWORD>(PS_SOLID));
    EXPECT_EQ(pen.elpPenStyle & PS_TYPE_MASK, static_cast<DWORD>(PS_COSMETIC));
    cache.m_bMetafileOutput = TRUE;
    cache.SelectDrawPen(dc, 2, 1, 0, nullptr, RGB(0, 0, 0));
    EXPECT_EQ(GetObjectType(KvPenSelectedIn(dc)), static_cast<DWORD>(OBJ_PEN));
    // The cache owns the pens, so its last one must leave the device before the device is deleted
    // and the cache goes out of scope.
    SelectObject(dc, original);
    DeleteDC(dc);
}

// Request 0 follows the system: it is stored as 0 under locale 1041 (Japanese) and as 2 under 1033
// (US English). Requests 1 and 2 force 1041 and 1033 whatever the system has. An unknown request
// such as 7 is stored but returns FALSE and leaves the locale as it was. The resource language
// follows the resulting locale, 1 for 1041 and 2 for 1033.
TEST(InterfaceLanguage, TheRuleAgainstTheSystemLocale)
{
    KvSetApplicationModule(L"KorvaneG");
    const LCID saved = GetThreadLocale();
    const struct {
        LCID system;
        int requested;
        int stored;
        LCID locale;
        int resources;
    } rows[] = {
        {1041, 0, 0, 1041, 1}, {1033, 0, 2, 1033, 2}, {1033, 1, 1, 1041, 1},
        {1041, 2, 2, 1033, 2}, {1041, 7, 7, 1041, 1}, {1033, 7, 7, 1033, 2},
    };
    for (const auto& r : rows) {
        // Plays the system's locale, so it must be set before SetUiLanguage looks at it. Each row
        // sets it afresh because the row before may have changed it.
        SetThreadLocale(r.system);
        CLentraxApp app;
        const BOOL result = app.SetUiLanguage(r.requested);
        EXPECT_EQ(app.m_nUiLanguage, r.stored) << r.system << "/" << r.requested;
        EXPECT_EQ(GetThreadLocale(), r.locale) << r.system << "/" << r.requested;
        EXPECT_EQ(CLentraxApp::GetResourceLanguage(), r.resources) << r.system << "/" << r.requested;
        EXPECT_EQ(result != FALSE, r.requested != 7) << r.system << "/" << r.requested;
    }
    // The thread locale would otherwise carry over into later tests.
    SetThreadLocale(saved);
    KvSetApplicationModule(nullptr);
}

namespace {

// A started application in a program folder of its own, with a private
// runtime folder for its relay channel.
class AppServicesRun : public ::testing::Test {
protected:
    KvScratchFolder home;
    KvScratchFolder runtime;
    std::string savedHome, savedRuntime;
    // Tell a variable that was not set from one that was set to an empty text; TearDown must unset
    // the first and restore the second.
    bool hadHome = false, hadRuntime = false;

    void SetUp() override
    {
        // The value is copied into a string at once, because the setenv below may invalidate the
        // pointer getenv returned.
        if (const char* h = std::getenv("KORVANE_HOME")) {
            hadHome = true;
            savedHome = h;
        }
        if (const char* r = std::getenv("XDG_RUNTIME_DIR")) {
            hadRuntime = true;
            savedRuntime = r;
        }
        // Both variables must point to the scratch folders before a test creates its application,
        // so SetUp is the place for it.
        setenv("KORVANE_HOME", home.path.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", runtime.path.c_str(), 1);
        KvSetApplicationModule(L"KorvaneG");
    }
    void TearDown() override
    {
        if (hadHome)
            setenv("KORVANE_HOME", savedHome.c_str(), 1);
        else
            unsetenv("KORVANE_HOME");
        if (hadRuntime)
            setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        KvSetApplicationModule(nullptr);
    }
    // Shuts down in the order the parts depend on each other: documents first, then the main
    // window, then ExitInstance, which writes the shortcut file. A test calls it last, while
    // objects its documents point to are still alive.
    static void Stop(CLentraxApp& app)
    {
        app.CloseAllDocuments(TRUE);
        if (app.m_pMainWnd != nullptr)
            app.m_pMainWnd->DestroyWindow();
        app.m_pMainWnd = nullptr;
        app.ExitInstance();
    }
};

}  // namespace

// Takes one running application through a good open, a page that doesn't exist, an unknown file
// type and a damaged drawing. The count of open documents stays at 1 after the first, so a failed
// open leaves no empty document behind.
TEST_F(AppServicesRun, OpenDrawingAtPageOutcomes)
{
    KvScratchFolder dir;
    const CString drawing = KvMakeTestDrawing(dir, "plan.pdn");
    // The damaged file has a drawing's extension and fails only when it is read; notes.xyz is
    // turned down for its type.
    KvWriteTestBytes(dir.Native("broken.pdn"), "not a drawing at all");
    KvWriteTestBytes(dir.Native("notes.xyz"), "text");
    CLentraxApp app;
    // An empty command line, so start-up opens no drawing and the document counts below begin at
    // zero.
    app.m_lpCmdLine = wcsdup(L"");
    ASSERT_TRUE(app.InitInstance());
    CScriptedUser user;

    const RECT placement{10, 20, 300, 400};
    ASSERT_TRUE(app.OpenDrawingAtPage(drawing, 1, &placement, SW_SHOWNORMAL));
    EXPECT_EQ(app.GetOpenDocumentCount(), 1);
    ASSERT_NE(app.FindDocumentByPath(drawing), nullptr);
    // A path in capitals must find the same document, since paths are compared without regard to
    // case.
    CString upper = drawing;
    upper.MakeUpper();
    EXPECT_EQ(app.FindDocumentByPath(upper), app.FindDocumentByPath(drawing));
    EXPECT_EQ(app.GetActiveDocumentPath(), drawing);
    // The placement belongs to the one call.
    EXPECT_EQ(app.m_rcNextWindow.right, 0);

    // A page the open drawing does not have: FALSE, nothing new.
    EXPECT_FALSE(app.OpenDrawingAtPage(upper, 3));
    EXPECT_EQ(app.GetOpenDocumentCount(), 1);

    // An unknown kind of file: one message, FALSE.
    EXPECT_FALSE(app.OpenDrawingAtPage(dir.File("notes.xyz"), 1));
    CString unsupported;
    // The expected text is loaded from the resources, so the check holds in whichever language
    // they are.
    unsupported.LoadString(IDS_FILE_TYPE_NOT_SUPPORTED);
    ASSERT_FALSE(user.MessageBoxes().empty());
    EXPECT_EQ(user.LastMessageBoxText(), unsupported);
    EXPECT_EQ(app.GetOpenDocumentCount(), 1);

    // A document that fails to open is a failure, not a success.
    const size_t messages = user.MessageBoxes().size();
    EXPECT_FALSE(app.OpenDrawingAtPage(dir.File("broken.pdn"), 1));
    EXPECT_EQ(app.GetOpenDocumentCount(), 1);
    // Leaves open whether the failure shows a message; only the return value and the document
    // count are fixed.
    EXPECT_GE(user.MessageBoxes().size(), messages);
    Stop(app);
}

// Asking for page 2 of a drawing that is open at page 1 must reuse the window. The view's address
// is kept from the first open and compared after the second, which tells a moved view from a new
// one.
TEST_F(AppServicesRun, AnotherPageOfAnOpenDrawingMovesItsViewThere)
{
    KvScratchFolder dir;
    const CString drawing = KvMakeTwoPageDrawing(dir, "two.PDW");
    CLentraxApp app;
    app.m_lpCmdLine = wcsdup(L"");
    ASSERT_TRUE(app.InitInstance());
    CScriptedUser user;
    ASSERT_TRUE(app.OpenDrawingAtPage(drawing, 1));
    auto* view = dynamic_cast<CLentraxView*>(app.GetActiveView());
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->m_nPage, 1);

    // The same window shows page 2 now, read from the file.
    ASSERT_TRUE(app.OpenDrawingAtPage(drawing, 2));
    EXPECT_EQ(app.GetActiveView(), view);
    EXPECT_EQ(view->m_nPage, 2);
    auto* doc = dynamic_cast<CLentraxDoc*>(app.FindDocumentByPath(drawing));
    ASSERT_NE(doc, nullptr);
    // The view's page number alone would not show that the page was loaded, so the document's data
    // for page 2 and its name are checked too.
    ASSERT_NE(doc->GetPageData(2), nullptr);
    EXPECT_EQ(doc->GetPageData(2)->m_PageInfo.m_strPageName, L"two");
    Stop(app);
}

TEST_F(AppServicesRun, FileOpenShowsWhatTheChosenFileHolds)
{
    CLentraxApp app;
    app.m_lpCmdLine = wcsdup(L"");
    ASSERT_TRUE(app.InitInstance());
    // The dialog is built but not run; the test sets the chosen page in it directly and asks the
    // host what it makes of that.
    std::unique_ptr<CFileDialog> dialog = NewFileCommandHost().MakeOpenFileDialog(L"", nullptr);
    auto* preview = dynamic_cast<CPreviewFileDialog*>(dialog.get());
    ASSERT_NE(preview, nullptr);
    preview->m_nSelected = 3;
    EXPECT_EQ(NewFileCommandHost().ChosenPage(*dialog), 3);
    // A chosen symbol is no page.
    preview->m_bSymbolMode = 1;
    // m_nSelected is still 3 here, so the 0 comes from symbol mode alone.
    EXPECT_EQ(NewFileCommandHost().ChosenPage(*dialog), 0);
    dialog.reset();
    Stop(app);
}

// Sends the main window the messages for a search hit and for a cross-reference, then steps
// through the compared pages. It watches which view becomes active and what the document
// remembers.
TEST_F(AppServicesRun, ASearchHitBringsItsPageUpAndShowsItsMark)
{
    KvScratchFolder dir;
    const CString drawing = KvMakeTwoPageDrawing(dir, "hits.PDW");
    CLentraxApp app;
    app.m_lpCmdLine = wcsdup(L"");
    ASSERT_TRUE(app.InitInstance());
    CScriptedUser user;
    ASSERT_TRUE(app.OpenDrawingAtPage(drawing, 1));
    auto* doc = dynamic_cast<CLentraxDoc*>(app.FindDocumentByPath(drawing));
    ASSERT_NE(doc, nullptr);

    // The current hit on page 2: that page comes up in a window of its own.
    // The document keeps its own copy: the search window frees its rows
    // whichever drawing is active then.
    CTextSearch hit;
    hit.m_nPage = 2;
    hit.m_ptPos = CDoublePoint(100, 100);
    {
        // The row lives only to the end of this block. SendMessage returns after the handler has
        // run, so the pointer is good during the call, and the checks below read the document's
        // copy after the row is gone.
        auto row = std::make_unique<CTextSearch>(hit);
        row->m_strFound = L"gone row";
        app.m_pMainWnd->SendMessage(0x826A, reinterpret_cast<WPARAM>(row.get()), 0);
    }
    auto* view = dynamic_cast<CLentraxView*>(app.GetActiveView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->m_nPage, 2);
    const CTextSearch* kept = KvCurrentSearchHit(*doc);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->m_nPage, 2);
    EXPECT_EQ(kept->m_strFound, L"gone row");
    // Paints the view now, with the row already freed, so drawing the mark has to work from the
    // document's copy.
    view->Invalidate(TRUE);
    view->UpdateWindow();

    // A cross-reference entry shown with its mark in the view that shows
    // the page.
    CReference place;
    place.Page = 2;
    place.Position = CDoublePoint(150, 120);
    app.m_pMainWnd->SendMessage(0x826E, 2, reinterpret_cast<LPARAM>(&place));
    EXPECT_EQ(app.GetActiveView(), view);
    EXPECT_TRUE(view->m_bLocationMark);
    EXPECT_EQ(view->m_locationMarkPoint, place.Position);

    // None: the document forgets it.
    app.m_pMainWnd->SendMessage(0x826A, 0, 0);
    EXPECT_EQ(doc->m_pCurrentSearchHit, nullptr);

    // The compared page: page 1 comes up in the window that shows it.
    KvShowComparePage(app, *doc, 1, drawing);
    EXPECT_EQ(doc->m_nCurrentComparePage, 1);
    auto* first = dynamic_cast<CLentraxView*>(app.GetActiveView());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_nPage, 1);
    KvShowComparePage(app, *doc, 0, drawing);
    EXPECT_EQ(doc->m_nCurrentComparePage, 0);
    Stop(app);
}

// Puts the files and registry values in place first, then starts the application and looks for
// each of them in the service that should have read it. A change made while it runs must be on
// disk after Stop.
TEST_F(AppServicesRun, StartUpLoadsTheServicesAndExitSavesTheKeys)
{
    // A user's binding saved by an earlier run comes back.
    CShortcutTable saved;
    saved.AddDefaults();
    saved.Assign(33384, 'E', 2);
    ASSERT_TRUE(saved.Save(home.File("shortcut.set")));
    // One class to a line, the fields parted by tabs: number 4, the name Panel and a short form.
    KvWriteTestBytes(home.Native("pgclass.set"), "4\tPanel\tPN\r\n");
    // Files of the full size, glyph count times record length, filled with zeros. That is enough
    // for the loader to report the fonts as loaded.
    KvWriteTestBytes(home.Native("ank.vfn"), std::string(kHalfWidthGlyphs * kHalfWidthRecord, '\0'));
    KvWriteTestBytes(home.Native("knj.vfn"), std::string(kFullWidthGlyphs * kFullWidthRecord, '\0'));
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, L"Software\\Pavix\\AUTHORITY\\Administrator", &key), 0);
        // Permit 0 must arrive as libraryEditPermission 0, checked below.
        KvRegSetDword(key, L"Permit", 0);
        RegCloseKey(key);
    }

    CLentraxApp app;
    app.m_lpCmdLine = wcsdup(L"");
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(app.FindShortcutCommand('E', 2), 33384);
    EXPECT_EQ(app.FindShortcutCommand('F', 2), 0);
    KvShortcutKey key;
    // The other direction from FindShortcutCommand: the shell gives the key for a command, out of
    // the same table.
    ASSERT_TRUE(KvAppShell().FindShortcut(33384, key));
    EXPECT_EQ(key.virtualKey, 'E');
    ASSERT_NE(app.GetPageClass(4), nullptr);
    EXPECT_EQ(std::wstring(app.GetPageClass(4)->m_strName.GetString()), L"Panel");
    ASSERT_TRUE(GetSettingsAppServices().pageClasses);
    // Compares addresses, so the settings side must see the application's own page class object
    // and not a copy.
    EXPECT_EQ(GetSettingsAppServices().pageClasses()[4], app.GetPageClass(4));
    EXPECT_EQ(g_nVectorFontLoaded, 1);
    EXPECT_EQ(TheDocumentAppState().libraryEditPermission, 0);
    EXPECT_EQ(std::wstring(app.m_strCurrentUser.GetString()), L"Default User");
    HKEY version = nullptr;
    ASSERT_EQ(RegOpenKey(HKEY_CURRENT_USER, L"Software\\Pavix\\KVV7", &version), 0);
    CString location;
    KvRegGetString(version, L"Location", location);
    RegCloseKey(version);
    EXPECT_EQ(location, app.m_strProgramFolder);

    // The English menu needs its library: without it the menu stays.
    CMenu* before = app.m_pMainWnd->GetMenu();
    ASSERT_NE(before, nullptr);
    // The handle is kept and not the CMenu pointer, because GetMenu may return a temporary object.
    const HMENU menu = before->GetSafeHmenu();
    app.m_pMainWnd->SendMessage(WM_COMMAND, ID_LOAD_ENGLISH_MENU, 0);
    ASSERT_NE(app.m_pMainWnd->GetMenu(), nullptr);
    EXPECT_EQ(app.m_pMainWnd->GetMenu()->GetSafeHmenu(), menu);

    // Assigned only in memory; the file gets it when Stop reaches ExitInstance, and the fresh
    // table below reads it back from there.
    app.m_shortcuts.Assign(33003, 'W', 0);
    Stop(app);
    CShortcutTable again;
    ASSERT_TRUE(again.Load(home.File("shortcut.set")));
    EXPECT_EQ(again.FindCommand('W', 0), 33003);
    // These globals and the registry key outlast the application, so they are put back for the
    // tests that follow.
    g_nVectorFontLoaded = 0;
    TheDocumentAppState().libraryEditPermission = 1;
    RegDeleteKey(HKEY_CURRENT_USER, L"Software\\Pavix\\AUTHORITY\\Administrator");
}

// The copy takes values from two places: the window size of 85 is stored in the running profile,
// while the span of 13 exists only in the settings in memory. Both must turn up in the other
// user's profile, and the application must be back on its own profile afterwards.
TEST_F(AppServicesRun, CopySettingsToUserWritesTheirProfileAndSwitchesBack)
{
    KvRecordingFrameLink link;
    CLentraxApp app;
    app.m_lpCmdLine = wcsdup(L"");
    ASSERT_TRUE(app.InitInstance());
    const CString own = app.AppProfile().GetProfileName();
    EXPECT_EQ(std::wstring(own.GetString()), L"KVDudeviZ");
    app.AppProfile().WriteProfileInt(L"Symbol Table", L"WindowSize", 85);
    TheProgramSettings().autoSave.span = 13;
    // Drops what start-up recorded, so that saveLayout is the only call expected from the copy.
    link.calls.clear();

    app.CopySettingsToUser(L"tanaka");
    EXPECT_EQ(app.AppProfile().GetProfileName(), own);
    EXPECT_EQ(link.calls, std::vector<std::wstring>{L"saveLayout"});
    // A separate profile object reads the result, independent of the application's own profile and
    // of its switching back.
    CAppProfile theirs(L"KorvaneG");
    theirs.SetRegistryKey(L"Pavix");
    theirs.SetProfileName(L"KVDudeviZ - tanaka");
    EXPECT_EQ(theirs.GetProfileInt(L"Symbol Table", L"WindowSize", 0), 85u);
    EXPECT_EQ(theirs.GetProfileInt(L"AUTO_SAVE", L"SPAN", 0), 13u);
    // The default user's profile is the program's own.
    EXPECT_EQ(std::wstring(app.UserProfileName(L"default user").GetString()), L"KVDudeviZ");
    // The program settings are global, so the span is set back for later tests.
    TheProgramSettings().autoSave.span = 30;
    Stop(app);
}

// With the language library present the English menu 539 replaces the
// present one, whatever the interface language; without it nothing changes.
TEST_F(AppServicesRun, EnglishMenuReplacesThePresentMenuWhenTheLibraryIsThere)
{
    CLentraxApp app;
    app.m_lpCmdLine = wcsdup(L"");
    ASSERT_TRUE(app.InitInstance());
    const HMENU menu = app.m_pMainWnd->GetMenu()->GetSafeHmenu();
    // TRUE is returned with the library absent as well, so only the menu handle tells whether the
    // menu was replaced.
    EXPECT_TRUE(app.LoadEnglishMenu());
    EXPECT_EQ(app.m_pMainWnd->GetMenu()->GetSafeHmenu(), menu);

    std::filesystem::create_directories(home.Native("LangageDlls"));
    // The content is plain text and no real library; its presence is enough for the menu to
    // change.
    KvWriteTestBytes(home.Native("LangageDlls/Korvane_english.dll"), "library");
    EXPECT_TRUE(app.LoadEnglishMenu());
    ASSERT_NE(app.m_pMainWnd->GetMenu(), nullptr);
    const HMENU english = app.m_pMainWnd->GetMenu()->GetSafeHmenu();
    EXPECT_NE(english, menu);
    // The replaced menu is destroyed, so a handle kept from before must not be used after the
    // change.
    EXPECT_FALSE(::IsMenu(menu));
    wchar_t first[64] = {};
    ::GetMenuString(english, 0, first, 63, MF_BYPOSITION);
    EXPECT_EQ(std::wstring(first), L"&File");
    Stop(app);
}

// Opens the same drawing and page for two kinds of edited object. The type of the pointer selects
// the kind of document, 6 for a symbol and 7 for a data container, and an equal request must
// return the document that is already open.
TEST_F(AppServicesRun, EditBackViewsOpenOnceByTheirName)
{
    KvScratchFolder dir;
    const CString drawing = KvMakeTestDrawing(dir, "source.pdn");
    CLentraxApp app;
    app.m_lpCmdLine = wcsdup(L"");
    ASSERT_TRUE(app.InitInstance());
    // Real objects: the edit-back view reads its page from them.
    CSymbol edited;
    CEntity* symbol = &edited;
    auto* first = dynamic_cast<CLentraxDoc*>(app.OpenNamedView(drawing, 2, symbol));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_nDocKind, 6);
    EXPECT_EQ(first->m_pEditSymbol, symbol);
    EXPECT_EQ(first->m_nEditSourcePage, 2);
    // The request flag is down again after the open, so the next document is not taken for a
    // symbol edit.
    EXPECT_FALSE(TheDocumentAppState().request.symbolEdit);
    EXPECT_EQ(app.OpenNamedView(drawing, 2, symbol), first);
    EXPECT_EQ(app.GetOpenDocumentCount(), 1);

    CDataContainer edit;
    auto* format = dynamic_cast<CLentraxDoc*>(app.OpenNamedView(drawing, 2, &edit));
    ASSERT_NE(format, nullptr);
    // The path and page equal those of the first document, so the edited object must also count
    // when an open view is looked up.
    EXPECT_NE(format, first);
    EXPECT_EQ(format->m_nDocKind, 7);
    EXPECT_FALSE(TheDocumentAppState().request.formatEdit);
    Stop(app);
}
