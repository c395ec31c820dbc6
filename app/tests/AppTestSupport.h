/*
 * Puts a test's own frame link, application module, environment variables and files in place of
 * the real ones. The link, the module and the variables are process-wide, so the types here set
 * them on entry and undo them on exit, which ties a test's lifetime rules to the order in which
 * its objects are destroyed. Both KvPrivateHomeScope and KvAppRunTest set the module and end by
 * passing null, so a scope that closes early inside such a test also ends the module the fixture
 * had set. The free functions write or read files and keep no state.
 */
#pragma once
// Shared by the application's tests: a frame link that records what the
// application asks of it, and small drawing and format files.

#include "app/AppFrameLink.h"
#include "app/LentraxApp.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/DrawingType.h"
#include "outside/streamer/SymHeaderImage.h"
#include "outside/entcore/Text.h"
#include "platform/core/files/File.h"
#include "platform/core/ResourceTable.h"
#include "platform/core/system/Registry.h"
#include "platform/testing/ScratchFolder.h"
#include "platform/win/ClientDC.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cwchar>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

// Registers itself for its own lifetime. The destructor sets the link to null and does not bring
// back an earlier one, so keep one instance alive at a time.
struct KvRecordingFrameLink : CAppFrameLink {
    std::vector<std::wstring> calls;
    BOOL openResult = TRUE;
    bool reallyOpen = false;  // opens through the defaults after noting the call
    BOOL projectHas = FALSE;
    BOOL backupDue = FALSE;
    int backupResult = 0;
    INT_PTR dictionaryAnswer = IDCANCEL;

    KvRecordingFrameLink() { KvSetAppFrameLink(this); }
    ~KvRecordingFrameLink() override { KvSetAppFrameLink(nullptr); }

    // Builds one entry from the parts that are present: L"atPage", path a.pdn and page 2 give
    // "atPage a.pdn @2". An empty path or page 0 leaves no trace, so an expected entry must omit
    // it too.
    void Log(const wchar_t* what, const CString& path = CString(), int page = 0)
    {
        std::wstring line = what;
        if (!path.IsEmpty())
            line += std::wstring(L" ") + path.GetString();
        if (page != 0)
            line += L" @" + std::to_wstring(page);
        calls.push_back(line);
    }
    BOOL OpenDrawingAtPage(const CString& path, int page, int) override
    {
        Log(L"atPage", path, page);
        // The qualified call bypasses virtual dispatch, so it does not come back to this override.
        // On this route openResult is ignored and the caller's show argument is replaced by
        // SW_SHOWNORMAL.
        return reallyOpen ? CAppFrameLink::OpenDrawingAtPage(path, page, SW_SHOWNORMAL) : openResult;
    }
    BOOL OpenDrawingOrProject(const CString& path, int page) override
    {
        Log(L"frameOpen", path, page);
        return reallyOpen ? CAppFrameLink::OpenDrawingOrProject(path, page) : openResult;
    }
    int RestoreOpenWindows() override
    {
        Log(L"restore");
        return 0;
    }
    // Not logged, so asking whether a backup is due never shows up in calls.
    BOOL IsBackupDue() override { return backupDue; }
    int BackupDocument(CDocument*, const CString& folder, int) override
    {
        Log(L"backup", folder);
        return backupResult;
    }
    BOOL RefreshProjectEntry(const CString& path, BOOL reread) override
    {
        Log(reread ? L"reread" : L"refresh", path);
        return projectHas;
    }
    void SaveCommentDictionary() override { Log(L"saveDictionary"); }
    void SaveFrameLayout(CWnd*) override { Log(L"saveLayout"); }
    INT_PTR EditCommentDictionary(CWnd*) override
    {
        Log(L"editDictionary");
        return dictionaryAnswer;
    }
};

// An empty drawing of the header-image family.
inline CString KvMakeTestDrawing(const KvScratchFolder& folder, const char* name)
{
    const CString path = folder.File(name);
    CDLL_Rawfile raw;
    raw.m_nDrawingType = kDrawingTypeV70;
    ZbnHeaderED header;
    CDLL_Rawfile::ZbnHeaderInitV70(&header);
    // Set after the header defaults, which could otherwise overwrite it.
    ZbnSetText(header.tag, L"#V70");
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one. The path therefore comes back even after a failure.
    EXPECT_EQ(raw.ZbnDataCreate(path, &header), 1) << raw.GetLastErrorString().GetString();
    return path;
}

// A drawing of two named pages, a text on page 1; authenticated when asked.
inline CString KvMakeTwoPageDrawing(const KvScratchFolder& folder, const char* name, bool authenticated = false)
{
    const CString path = folder.File(name);
    CDLL_Rawfile raw;
    raw.m_nDrawingType = kDrawingTypeV70;
    ZbnHeaderED header;
    CDLL_Rawfile::ZbnHeaderInitV70(&header);
    ZbnSetText(header.tag, L"#V70");
    header.authenticated = authenticated ? 1 : 0;
    EXPECT_EQ(raw.ZbnDataCreate(path, &header), 1);
    CFile file;
    EXPECT_TRUE(file.Open(path, CFile::modeReadWrite));
    for (short page = 1; page <= 2; ++page) {
        CObList list;
        if (page == 1) {
            auto* text = new CText;
            text->SetPoint(CDoublePoint(100, 100));
            list.AddTail(text);
        }
        CPageInfo info;
        info.m_strPageName = page == 1 ? L"one" : L"two";
        CDLL_Rawfile writer(&list);
        UINT none = 0;
        EXPECT_EQ(writer.OpenedZbnDataRead(file, &header, 0, none, nullptr), 1);
        EXPECT_EQ(writer.OpenedZbnDataWrite(file, &header, page, &info, 0), 1);
        // CObList does not delete the objects it points to, so the text is freed here, after the
        // write that needs it. For page 2 the list is already empty.
        while (!list.IsEmpty())
            delete list.RemoveHead();
    }
    return path;
}

// A format file of the given library type (5 "#FMT", 7 "#F70", else "#FTL").
inline void KvMakeTestFormat(const CString& path, const wchar_t* title, short formatType, int type)
{
    CObList none;
    CDLL_Rawfile writer(&none);
    SymHeader info{};
    CSymHeaderImage::Defaults(info);
    // Follows Defaults so that the title and format byte are not overwritten. At most 40
    // characters are copied; a title that long gets no terminator from this call.
    std::wcsncpy(info.symbolText, title, 40);
    info.formatByte = formatType;
    EXPECT_EQ(writer.FmtDataWrite(path, &info, nullptr, nullptr, type), 1) << writer.GetLastErrorString().GetString();
}

// The window's client area as a binary PPM picture, to look at.
inline void KvWriteViewPicture(CWnd* view, const char* path)
{
    CRect client;
    view->GetClientRect(&client);
    CClientDC dc(view);
    // Binary mode keeps pixel bytes that equal a newline from being translated.
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << client.Width() << " " << client.Height() << "\n255\n";
    for (int y = 0; y < client.Height(); ++y)
        for (int x = 0; x < client.Width(); ++x) {
            const COLORREF c = dc.GetPixel(x, y);
            // Three bytes per pixel, red first, rows from the top: a 2 by 1 area gives 6 bytes
            // after the header. A COLORREF holds red in its low byte, so 0x000000FF is written as
            // FF 00 00.
            out.put(static_cast<char>(GetRValue(c))).put(static_cast<char>(GetGValue(c))).put(static_cast<char>(GetBValue(c)));
        }
}

inline void KvWriteTestBytes(const std::string& path, const std::string& bytes)
{
    // The temporary stream closes at the end of the statement, so the bytes can be read back as
    // soon as this returns. An existing file is replaced.
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string KvReadTestBytes(const std::string& path)
{
    // A file that cannot be opened yields an empty string, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A home and registry of the test's own for the program's profile, and the
// program's resources; what was there before comes back at the end.
class KvPrivateHomeScope {
public:
    explicit KvPrivateHomeScope(const KvScratchFolder& home)
    {
        // Both old values are kept before either is overwritten, and the registry is reloaded only
        // once the new variables are in place.
        Keep("KORVANE_HOME", m_home);
        Keep("KORVANE_REGISTRY", m_registry);
        setenv("KORVANE_HOME", home.path.c_str(), 1);
        setenv("KORVANE_REGISTRY", home.Native("registry").c_str(), 1);
        KvRegistryReload();
        KvSetApplicationModule(L"KorvaneG");
    }
    ~KvPrivateHomeScope()
    {
        KvSetApplicationModule(nullptr);
        Restore("KORVANE_HOME", m_home);
        Restore("KORVANE_REGISTRY", m_registry);
        // Reloaded last, after the variables are back.
        KvRegistryReload();
    }
    // A copy would run the restoring destructor a second time.
    KvPrivateHomeScope(const KvPrivateHomeScope&) = delete;
    KvPrivateHomeScope& operator=(const KvPrivateHomeScope&) = delete;

private:
    struct Saved {
        // Tells a variable that was unset from one set to an empty value, so Restore can unset the
        // first and set the second.
        bool had = false;
        std::string value;
    };
    static void Keep(const char* name, Saved& saved)
    {
        if (const char* v = std::getenv(name)) {
            saved.had = true;
            // Copied into a string, since a later setenv may invalidate the pointer getenv
            // returned.
            saved.value = v;
        }
    }
    static void Restore(const char* name, const Saved& saved)
    {
        if (saved.had)
            setenv(name, saved.value.c_str(), 1);
        else
            unsetenv(name);
    }
    Saved m_home;
    Saved m_registry;
};

// What every test that runs the real application needs: its own runtime
// folder (so the relay socket lands beside nothing else), the program's
// resources, and a shutdown in the order the program itself closes.
class KvAppRunTest : public ::testing::Test {
protected:
    // Being a member, it is built before SetUp and destroyed after TearDown, so it outlasts the
    // variable that points to it.
    KvScratchFolder runtime;
    std::string savedRuntime;
    bool hadRuntime = false;

    // A derived fixture with its own SetUp or TearDown must call these, or the variable and module
    // are not switched or put back.
    void SetUp() override
    {
        if (const char* r = std::getenv("XDG_RUNTIME_DIR")) {
            hadRuntime = true;
            savedRuntime = r;
        }
        setenv("XDG_RUNTIME_DIR", runtime.path.c_str(), 1);
        KvSetApplicationModule(L"KorvaneG");
    }
    void TearDown() override
    {
        if (hadRuntime)
            setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        KvSetApplicationModule(nullptr);
    }

    // TearDown does not call this; the test does, with its own application object. Documents close
    // while the main window still exists, and the pointer is cleared before ExitInstance so that
    // it cannot reach a destroyed window. The null check covers an application without a main
    // window.
    static void Shutdown(CLentraxApp& app)
    {
        app.CloseAllDocuments(TRUE);
        if (app.m_pMainWnd != nullptr)
            app.m_pMainWnd->DestroyWindow();
        app.m_pMainWnd = nullptr;
        app.ExitInstance();
    }
};
