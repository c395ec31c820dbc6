#pragma once
// Shared by the road tests: the real program started on drawings the test
// writes, in the interface language of the run, and what they check the
// painted view and the saved file with.

#include "app/MainFrame.h"
#include "app/tests/AppTestSupport.h"
#include "commands/PDFuncManager.h"
#include "commands/PDSelect.h"
#include "commands/SelectContextMenu.h"
#include "common/AppShell.h"
#include "document/DataContainer.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "platform/core/files/File.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/ClientDC.h"
#include "platform/win/Menu.h"
#include "platform/win/WinApi.h"
#include "view/LentraxView.h"
#include "view/ViewClipboard.h"
#include "view/ViewState.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <unistd.h>

// A key pressed in a field of an input strip, through the program's message
// pre-translation as the keyboard delivers it.
inline void KvRoadKeyInField(CWnd& field, UINT key)
{
    MSG msg{};
    msg.hwnd = field.GetSafeHwnd();
    msg.message = WM_KEYDOWN;
    msg.wParam = key;
    if (!AfxGetApp()->PreTranslateMessage(&msg))
        field.SendMessage(WM_KEYDOWN, key, 0);
    CScriptedUser::Pump();
}

// The view takes a click as the user's once its page has become the active
// one (a click on a view not yet activated activates it, and the activation
// takes the click and restarts the command), and only 200 ms after that
// activation or after one of its menus (or the select command's) closed: a
// click before that belongs to the activation or the menu. The frame can make
// its view the active one before the view hears of it, so the wait compares
// the two. The scripted user waits for exactly that, handling events
// meanwhile, instead of a fixed pause; a view that never gets there fails
// the test here rather than at the lost click.
inline void KvWaitUntilTheViewTakesClicks()
{
    constexpr DWORD kGuardMs = 200;
    constexpr DWORD kNeverMs = 10000;
    const DWORD start = GetTickCount();
    for (;;) {
        CScriptedUser::Pump();
        const DWORD now = GetTickCount();
        const KvViewState& state = TheViewState();
        auto* app = dynamic_cast<CLentraxApp*>(AfxGetApp());
        auto* framesView = app != nullptr ? dynamic_cast<CLentraxView*>(app->GetActiveView()) : nullptr;
        const bool activated = framesView == nullptr || framesView->GetRenderPage() == nullptr ||
                               state.activeView == framesView;
        const bool activation = state.clickGuardArmed && now - state.clickGuardTick < kGuardMs;
        if (activated && !activation && !IsClickAfterSelectMenu(now))
            return;
        if (now - start > kNeverMs) {
            ADD_FAILURE() << "the view does not take clicks: " << (activated ? "" : "its page was never activated, ")
                          << (activation ? "its activation guard stays armed" : "")
                          << (IsClickAfterSelectMenu(now) ? "a menu closed just now" : "");
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// A road test runs once per interface language: the value is the LANGUAGE
// key of Language.ini (1 Japanese, 2 English), written into a program folder
// of the test's own so that parallel runs do not see it.
class KvRoadTest : public KvAppRunTest, public ::testing::WithParamInterface<int> {
protected:
    KvScratchFolder home;
    std::unique_ptr<KvPrivateHomeScope> homeScope;
    LANGID languageBefore = 0;

    void SetUp() override
    {
        KvAppRunTest::SetUp();
        languageBefore = KvResourceLanguage();
        homeScope = std::make_unique<KvPrivateHomeScope>(home);
        std::ofstream(home.Native("Language.ini")) << "[KORVANE]\nLANGUAGE=" << GetParam() << "\n";
    }
    void TearDown() override
    {
        // The command manager outlives the program: the next program of this
        // test process starts with the select command and the command
        // selection off, as a newly started program does, whatever command
        // this test left running.
        CPDFuncManager::SetCommandSelection(FALSE);
        CPDFuncManager::Reset();
        // So do the views' clipboard and shared view and selection state.
        KvEmptyViewClipboard();
        TheViewClipboard().list.RemoveAll();
        {
            KvViewClipboard& clip = TheViewClipboard();
            clip.sourcePath.Empty();
            clip.sourcePage = clip.sourceOldVersion = clip.cut = 0;
            clip.sourceScale = 1.0;
            clip.basePoint = clip.savedBasePoint = CDoublePoint();
        }
        TheViewState() = KvViewState{};
        TheSelectSharedState() = SelectSharedState{};
        homeScope.reset();
        KvSetResourceLanguage(languageBefore);
        KvAppRunTest::TearDown();
    }
    // The language the program should have taken from Language.ini.
    LANGID RoadLanguage() const { return GetParam() == 2 ? 1033 : 1041; }
};

inline std::string KvRoadLanguageName(const ::testing::TestParamInfo<int>& info)
{
    return info.param == 2 ? "English" : "Japanese";
}

// A road test that starts the real program once: on a drawing given on its
// command line, or with none. The program is shut down in the order it
// closes itself, before the language and folders of the run are put back.
class KvRoadProgramTest : public KvRoadTest {
protected:
    std::unique_ptr<CLentraxApp> program;

    // False when the program did not come up.
    bool StartProgram(const CString& drawing = CString())
    {
        program = std::make_unique<CLentraxApp>();
        program->m_lpCmdLine = wcsdup(drawing.IsEmpty() ? CString() : CString(L"\"") + drawing + L"\"");
        if (!program->InitInstance())
            return false;
        CScriptedUser::Pump();
        return true;
    }
    // The program started on the drawing, its active view taking clicks;
    // null when it did not come up.
    CLentraxView* StartOnDrawing(const CString& drawing)
    {
        if (!StartProgram(drawing))
            return nullptr;
        CLentraxView* view = ActiveView();
        KvWaitUntilTheViewTakesClicks();
        return view;
    }
    CMainFrame* Frame() const { return program != nullptr ? dynamic_cast<CMainFrame*>(program->m_pMainWnd) : nullptr; }
    CLentraxView* ActiveView() const
    {
        return program != nullptr ? dynamic_cast<CLentraxView*>(program->GetActiveView()) : nullptr;
    }
    void StopProgram()
    {
        if (program != nullptr)
            Shutdown(*program);
        program.reset();
    }
    void TearDown() override
    {
        StopProgram();
        KvRoadTest::TearDown();
    }
};

// True when the menu or one of its submenus carries the command.
inline bool KvMenuHoldsCommand(HMENU menu, UINT command)
{
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        if (GetMenuItemID(menu, i) == command)
            return true;
        if (HMENU sub = GetSubMenu(menu, i); sub != nullptr && KvMenuHoldsCommand(sub, command))
            return true;
    }
    return false;
}

#define KV_ROAD_IN_BOTH_LANGUAGES(suite) \
    INSTANTIATE_TEST_SUITE_P(BothLanguages, suite, ::testing::Values(1, 2), KvRoadLanguageName)

// Each page n holds the border of A4 and one marker line whose height
// tells the pages apart: (300, 300 * n) to (900, 300 * n). The pages are
// on paper of the given kind (0 is A4 portrait).
inline CString KvMakeThreePageRoadDrawing(const KvScratchFolder& folder, const char* name, short paperKind = 0)
{
    const CString path = KvMakeTestDrawing(folder, name);
    ZbnHeaderED header;
    CDLL_Rawfile::ZbnHeaderInitV70(&header);
    ZbnSetText(header.tag, L"#V70");
    CFile file;
    EXPECT_TRUE(file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
    for (short page = 1; page <= 3; ++page) {
        auto* list = new CEntityList(10);
        const CDoublePoint border[] = {{100, 100}, {2000, 100}, {2000, 2870}, {100, 2870}, {100, 100}};
        list->AddTail(new CMovePen(border[0]));
        for (int i = 1; i < 5; ++i)
            list->AddTail(new CLine(border[i]));
        list->AddTail(new CMovePen(CDoublePoint(300, 300.0 * page)));
        list->AddTail(new CLine(CDoublePoint(900, 300.0 * page)));
        CDLL_Rawfile writer(list);
        UINT none = 0;
        EXPECT_EQ(writer.OpenedZbnDataRead(file, &header, 0, none, nullptr), 1);
        CPageInfo record;
        record.m_strScale = L"1/1";
        record.paperKind = paperKind;
        EXPECT_EQ(writer.OpenedZbnDataWrite(file, &header, page, &record, 1), 1)
            << writer.GetLastErrorString().GetString();
        while (!list->IsEmpty())
            delete list->RemoveHead();
        delete list;
    }
    file.Close();
    return path;
}

// Ink within a pixel of the world point p, as the view's transform places it.
// A library symbol (number 1) at the point, with its attribute texts as
// (code, value) pairs.
inline CSymbol* KvRoadSymbol(CDoublePoint at, std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> texts)
{
    auto* symbol = new CSymbol;
    symbol->m_ptOrigin = at;
    symbol->m_nSymNo = 1;
    for (const auto& [code, value] : texts)
        symbol->m_AttList.AddTail(new CSymAttText(code, value));
    return symbol;
}

// Appends the entities (the page takes them) to a page of the drawing file
// and makes it a circuit page; `editRecord` may change the page record too.
inline void KvRoadAddToPage(const CString& path, short page, const std::vector<CEntity*>& entities,
                            const std::function<void(CPageInfo&)>& editRecord = {})
{
    CEntityList list;
    CFile file;
    CDLL_Rawfile raw(&list);
    ZbnHeaderED header;
    UINT count = 0;
    CPageInfo info;
    const bool read = file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone) &&
                      raw.OpenedZbnDataRead(file, &header, page, count, &info) == 1;
    EXPECT_TRUE(read) << "page " << page;
    for (CEntity* entity : entities)
        list.AddTail(entity);
    if (read) {
        info.pageKind = 1;
        if (editRecord)
            editRecord(info);
        EXPECT_EQ(raw.OpenedZbnDataWrite(file, &header, page, &info, 0), 1);
    }
    while (!list.IsEmpty())
        delete list.RemoveHead();
}

inline void KvRoadAddToPage(const CString& path, short page, std::initializer_list<CEntity*> entities,
                            const std::function<void(CPageInfo&)>& editRecord = {})
{
    KvRoadAddToPage(path, page, std::vector<CEntity*>(entities), editRecord);
}

// Ink within a pixel of the world point p in what the view shows now: what
// the last change left to repaint is painted, nothing more.
inline bool KvRoadShownInkAt(CLentraxView* view, CDoublePoint p)
{
    view->UpdateWindow();
    CClientDC dc(view);
    const COLORREF background = KvAppShell().GetBackgroundColor();
    const CPoint at = view->ScrolledToClient(view->WorldToDevice(p));
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dc.GetPixel(at.x + dx, at.y + dy) != background)
                return true;
    return false;
}

// Ink within a pixel of p once the whole view is painted anew.
inline bool KvRoadInkAt(CLentraxView* view, CDoublePoint p)
{
    view->Invalidate();
    return KvRoadShownInkAt(view, p);
}

// The colour the view shows at the world point p, as its transform places it.
inline COLORREF KvRoadColourAt(CLentraxView* view, CDoublePoint p)
{
    view->Invalidate();
    view->UpdateWindow();
    CClientDC dc(view);
    const CPoint at = view->ScrolledToClient(view->WorldToDevice(p));
    return dc.GetPixel(at.x, at.y);
}

// Ink pixels within the world box (corners in any order), as the view's
// transform places it; the box is cut to the client area.
inline int KvRoadInkInBox(CLentraxView* view, CDoublePoint a, CDoublePoint b)
{
    view->Invalidate();
    view->UpdateWindow();
    CClientDC dc(view);
    const COLORREF background = KvAppShell().GetBackgroundColor();
    const CPoint p = view->ScrolledToClient(view->WorldToDevice(a));
    const CPoint q = view->ScrolledToClient(view->WorldToDevice(b));
    CRect client;
    view->GetClientRect(&client);
    int ink = 0;
    for (int y = std::max(std::min(p.y, q.y), 0); y <= std::min(std::max(p.y, q.y), client.bottom - 1); ++y)
        for (int x = std::max(std::min(p.x, q.x), 0); x <= std::min(std::max(p.x, q.x), client.right - 1); ++x)
            if (dc.GetPixel(x, y) != background)
                ++ink;
    return ink;
}

// The marker line of the page: the segment that ends at x 900.
inline CLine* KvRoadMarker(CDataContainer* page)
{
    if (page == nullptr || page->m_pList == nullptr)
        return nullptr;
    for (POSITION pos = page->m_pList->GetHeadPosition(); pos != nullptr;) {
        auto* line = dynamic_cast<CLine*>(static_cast<CEntity*>(page->m_pList->GetNext(pos)));
        if (line != nullptr && std::fabs(line->m_Point.x - 900.0) < 1e-6)
            return line;
    }
    return nullptr;
}

// Where the page's segment ends lie in the file, read with the file
// library rather than through an open document.
inline std::vector<CDoublePoint> KvRoadSegmentEndsInFile(const CString& path, short page)
{
    std::vector<CDoublePoint> ends;
    CObList list;
    CDLL_Rawfile reader(&list);
    UINT count = 0;
    CPageInfo info;
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
        return ends;
    EXPECT_EQ(reader.OpenedZbnDataRead(file, nullptr, page, count, &info), 1);
    file.Close();
    while (!list.IsEmpty()) {
        auto* e = static_cast<CEntity*>(list.RemoveHead());
        if (auto* line = dynamic_cast<CLine*>(e))
            ends.push_back(line->m_Point);
        delete e;
    }
    return ends;
}

// With KV_SCREENSHOTS=<folder> the view's picture of a step is kept there.
inline void KvRoadScreenshot(CWnd* view, const char* name)
{
    if (const char* folder = std::getenv("KV_SCREENSHOTS"))
        KvWriteViewPicture(view, (std::string(folder) + "/" + name).c_str());
}


// The starter data the build generated, beside the program folder.
inline std::filesystem::path KvRoadStarterFolder()
{
    char self[4096] = {};
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return {};
    return std::filesystem::path(std::string(self, static_cast<size_t>(n))).parent_path().parent_path() / "starter";
}

// Installs the starter files (Symbol and Format folders) into the program
// folder as the build does for the program itself.
inline bool KvInstallRoadStarterData(const KvScratchFolder& home)
{
    const std::filesystem::path from = KvRoadStarterFolder();
    if (!std::filesystem::is_directory(from))
        return false;
    std::filesystem::copy(from, home.path,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
    return true;
}
