/*
 * Drives a real CSymbolBar in a frame window, with a fake host answering what the bar asks of the
 * program around it. Tests set up the host's names, PLC list or parts, load a library path with
 * SetSymbolFile, then send the window messages a user would cause and read cell numbers, combos or
 * the selection back. Message boxes and dialogs are answered by a CScriptedUser prepared
 * beforehand. The last tests work on real library files through a symbol cache; its hooks must be
 * removed and the fixture's host put back before the test's local objects go away.
 */
#include "symbols/SymbolBar.h"

#include "commands/tests/CommandTestKit.h"
#include "common/AppShell.h"
#include "common/SymParts.h"
#include "common/SymPartsKubun.h"
#include "document/DataContainer.h"
#include "platform/afx/View.h"
#include "platform/afx/FrameWnd.h"
#include "platform/afx/WinApp.h"
#include "platform/core/files/Path.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/ClientDC.h"
#include "platform/win/WinApi.h"
#include "platform/testing/ScratchFolder.h"
#include "symbols/SymbolBarDialogs.h"
#include "symbols/SymbolCache.h"
#include "symbols/SymbolCacheHooks.h"
#include "symbols/SymbolLibraryIndex.h"
#include "symbols/tests/LibraryMaker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// A program with a drawing open whose library holds the given symbols.
struct FakeBarHost : CSymbolBarHost {
    // Keyed by number less one, so key 2 is symbol 3.
    KvSymbolNameMap names;
    // While this is empty, GetPlcSymbolList reports FALSE and the bar numbers its cells from the
    // names.
    std::vector<WORD> plc;
    const CObList* parts = nullptr;
    CView* view = nullptr;
    CDataContainer* page = nullptr;
    int frameFills = 0;
    int ActiveDocumentKind() override { return 1; }
    CView* ActiveView() override { return view; }
    CDataContainer* ActivePage() override { return page; }
    const CObList* PartsClassifications() override { return parts; }
    void FillFramePartsCombo(CWnd*) override { ++frameFills; }
    // Copies the names that fall in one of the ranges, or all of them when ranges is null. Both
    // ends of a range belong to it, and keys are raised by one first because ranges hold symbol
    // numbers. Names are added to out, which is not cleared.
    BOOL ReadLibrarySymbolNames(const CString&, BOOL, KvSymbolNameMap& out,
                                const std::vector<KvSymbolRange>* ranges) override
    {
        for (const auto& [key, name] : names) {
            bool inside = ranges == nullptr;
            if (ranges != nullptr)
                for (const KvSymbolRange& r : *ranges)
                    inside = inside || (key + 1 >= r.first && key + 1 <= r.last);
            if (inside)
                out[key] = name;
        }
        return TRUE;
    }
    BOOL GetPlcSymbolList(std::vector<WORD>& list) override
    {
        list = plc;
        return !plc.empty();
    }
};

// Puts a bar with three named symbols, 3, 5 and 10, into a frame, with a scratch folder for its
// layout file.
class SymbolBarWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = std::filesystem::path(std::getenv("KORVANE_HOME")) / "symbolbar";
        std::filesystem::create_directories(m_root);
        m_host.names = {{2, L"Relay coil"}, {4, L"Lamp red"}, {9, L"Relay contact"}};
        m_frame = new CFrameWnd;
        m_frame->Create(nullptr, L"Bar", WS_OVERLAPPEDWINDOW, CRect(0, 0, 900, 600));
        m_bar.SetHost(&m_host);
        ASSERT_TRUE(m_bar.Create(m_frame, L"Symbol list", 32774, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                                 CRect(0, 0, 50, 202)));
        // Setting the field does not place anything by itself; the layout call after it does. The
        // tests count on the small cells and wide bar to have enough of them visible.
        m_bar.m_nCellSize = 40;
        m_bar.RecalcLayout(CRect(0, 0, 880, 300));
    }
    void TearDown() override
    {
        // The bar is a child of the frame, so it goes first, while its parent still exists.
        if (::IsWindow(m_bar.GetSafeHwnd()))
            m_bar.DestroyWindow();
        if (::IsWindow(m_frame->GetSafeHwnd()))
            m_frame->DestroyWindow();
        std::filesystem::remove_all(m_root);
    }
    CString Library() const { return KvProgramPath((m_root / "relay.stl").string()); }
    int ComboCount(UINT id) { return static_cast<int>(m_bar.GetDlgItem(id)->SendMessage(CB_GETCOUNT)); }
    // Returns void because the ASSERT inside may leave the function early, which gtest allows in
    // void functions only.
    void ExpectCellsBelowLastToolRow(int above);

    // Members are destroyed in reverse order, so the bar goes while the host, the resources and
    // the application it may use are still there.
    CWinApp m_app{L"KvSymbolBarTest"};
    CommandResourceScope m_resources;
    std::filesystem::path m_root;
    FakeBarHost m_host;
    CFrameWnd* m_frame = nullptr;
    CSymbolBar m_bar;
};

// Docked, the cells start 3 above the bottom of the last tool row, 3 times
// the screen scale on a scaled screen.
TEST_F(SymbolBarWindow, TheCellsStartJustBelowTheLastToolRow)
{
    // An application shell whose only difference is a scale the test can set.
    struct ScaledShell : CAppShell {
        double scale = 1.0;
        double GetScreenScale() const override { return scale; }
    } shell;
    // 3 times the scale, rounded: 1.5 gives 4.5 and so 5.
    const struct {
        double scale;
        int above;
    } cases[] = {{1.0, 3}, {1.5, 5}, {2.0, 6}};
    CAppShell* before = &KvAppShell();
    for (const auto& c : cases) {
        shell.scale = c.scale;
        KvSetAppShell(&shell);
        m_bar.RecalcLayout(CRect(0, 0, 880, 300));
        // The old shell goes back before anything is checked. The scaled one is a local object,
        // and a check that ends the test must not leave the program pointing at it.
        KvSetAppShell(before);
        SCOPED_TRACE(c.scale);
        ExpectCellsBelowLastToolRow(c.above);
    }
}

void SymbolBarWindow::ExpectCellsBelowLastToolRow(int above)
{
    // Window rectangles come in screen coordinates; turning them into the bar's own makes them
    // comparable with each other.
    auto rectOf = [&](UINT id) {
        CRect r;
        m_bar.GetDlgItem(id)->GetWindowRect(&r);
        m_bar.ScreenToClient(&r);
        return r;
    };
    auto shown = [&](UINT id) { return (m_bar.GetDlgItem(id)->GetStyle() & WS_VISIBLE) != 0; };
    ASSERT_TRUE(shown(CSymbolBar::IDC_SET));
    const CRect set = rectOf(CSymbolBar::IDC_SET);
    EXPECT_EQ(set.top, rectOf(CSymbolBar::IDC_SCROLL_BACK).top) << "the tools share the scroll buttons' row";
    // The tools may wrap into several rows, so the lowest top among the visible ones marks the
    // last row. Hidden tools are left out, since their position says nothing about the rows on
    // screen.
    int lastRowTop = set.top;
    for (UINT id : {CSymbolBar::IDC_BLANK, CSymbolBar::IDC_NUMBER, CSymbolBar::IDC_NAME, CSymbolBar::IDC_HEAD,
                    CSymbolBar::IDC_AREA, CSymbolBar::IDC_INIT, CSymbolBar::IDC_FILTER_SWITCH})
        if (shown(id))
            lastRowTop = std::max(lastRowTop, rectOf(id).top);
    CRect cell;
    m_bar.GetCell(0)->GetWindowRect(&cell);
    m_bar.ScreenToClient(&cell);
    // For example, a last row at 30 with buttons 22 high and 3 above puts the cells at 49.
    EXPECT_EQ(cell.top, lastRowTop + set.Height() - above);
}

TEST_F(SymbolBarWindow, TheLibrarysLayoutFileFillsTheCombosAndAHeadJumps)
{
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the bar reads it. The library itself is not created; its names come from the host.
    std::ofstream(m_root / "relay.DPL", std::ios::binary)
        << "<HEAD>\r\nLamps$$5\r\n<AREA>\r\nRelays$$3,10\r\n";
    ASSERT_EQ(m_bar.SetSymbolFile(Library(), FALSE), 1);
    EXPECT_EQ(m_bar.SetSymbolFile(Library(), FALSE), 0) << "the same library again does nothing";
    EXPECT_EQ(m_bar.GetLibraryTitle(), L"relay");
    // One entry from the file and one fixed entry before it, so the head sits at index 1.
    EXPECT_EQ(ComboCount(CSymbolBar::IDC_HEAD), 2);
    EXPECT_EQ(ComboCount(CSymbolBar::IDC_AREA), 2);
    m_bar.RefreshCells();
    ASSERT_GE(m_bar.GetVisibleCount(), 3);
    EXPECT_EQ(m_bar.GetCellNumber(0), 3);
    EXPECT_EQ(m_bar.GetCellNumber(1), 5);
    EXPECT_EQ(m_bar.GetCellNumber(2), 10);
    EXPECT_EQ(m_bar.GetCellNumber(3), 0) << "the numbers came round";

    auto* head = static_cast<CComboBox*>(m_bar.GetDlgItem(CSymbolBar::IDC_HEAD));
    // SetCurSel sends no notification, so the test sends the CBN_SELCHANGE a user's choice would
    // cause.
    head->SetCurSel(1);
    m_bar.SendMessage(WM_COMMAND, MAKEWPARAM(CSymbolBar::IDC_HEAD, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(head->GetSafeHwnd()));
    EXPECT_EQ(m_bar.GetTopNumber(), 5);
    EXPECT_EQ(m_bar.GetCellNumber(0), 5);

    // The name box filters by words.
    m_bar.GetDlgItem(CSymbolBar::IDC_NAME)->SetWindowText(L"relay");
    m_bar.SendMessage(WM_COMMAND, MAKEWPARAM(CNameFilterInput::kApplyCommand, 0), 0);
    // The top is still 5 from the jump. The first match from there is 10, "Relay contact", and the
    // search then wraps to 3, "Relay coil".
    EXPECT_EQ(m_bar.GetCellNumber(0), 10);
    EXPECT_EQ(m_bar.GetCellNumber(1), 3);
    EXPECT_EQ(m_bar.GetCellNumber(2), 0);
}

TEST_F(SymbolBarWindow, APlcPageShowsThePlcsListFromTheTopNumberOn)
{
    m_bar.SetSymbolFile(Library(), FALSE);
    m_host.plc = {3, 7, 9};
    ASSERT_GE(m_bar.GetVisibleCount(), 5);
    // 8 is not in the PLC's list, so the top becomes the next entry, 9. The list repeats to fill
    // the cells, unlike the numbering by names, which stops when it comes round.
    EXPECT_EQ(m_bar.SetTopNumber(8), 1);
    EXPECT_EQ(m_bar.GetTopNumber(), 9);
    const int expected[5] = {9, 3, 7, 9, 3};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(m_bar.GetCellNumber(i), expected[i]) << i;
    // Tops outside 1 to 9999 are refused with 0.
    EXPECT_EQ(m_bar.SetTopNumber(0), 0);
    EXPECT_EQ(m_bar.SetTopNumber(10000), 0);
}

TEST_F(SymbolBarWindow, AFailedImportLeavesNoComboOnTheDeletedLists)
{
    std::ofstream(m_root / "relay.DPL", std::ios::binary) << "<HEAD>\r\nLamps$$5\r\n<AREA>\r\nRelays$$3,10\r\n";
    m_bar.SetSymbolFile(Library(), FALSE);
    auto* area = static_cast<CComboBox*>(m_bar.GetDlgItem(CSymbolBar::IDC_AREA));
    area->SetCurSel(1);
    m_bar.SendMessage(WM_COMMAND, MAKEWPARAM(CSymbolBar::IDC_AREA, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(area->GetSafeHwnd()));
    // The numbering points straight at an object owned by the bar's list. Once an import deletes
    // the lists, this pointer has to be cleared with them, or the next numbering would read freed
    // memory.
    EXPECT_EQ(m_bar.m_Numbering.m_pArea, static_cast<CSymDispAreaManager*>(m_bar.m_lstAreas.GetHead()));

    CScriptedUser user;
    // Answers are used in the order queued: Yes lets the import go ahead, OK closes the message
    // that it failed.
    user.QueueMessageBoxAnswer(IDYES);
    user.QueueMessageBoxAnswer(IDOK);
    // A layout file that went away after it was chosen.
    m_bar.m_ChooseImportFile = [this](CString& path) {
        path = KvProgramPath((m_root / "GONE.DPL").string());
        return TRUE;
    };
    // Has to be in place before the command is sent, because the dialog runs and closes inside
    // that SendMessage.
    user.OnDialog(CSymbarSetDialog::IDD, [](CDialogDriver& d) {
        d.Click(CSymbarSetDialog::IDC_IMPORT);
        d.Click(IDCANCEL);
    });
    m_bar.SendMessage(WM_COMMAND, MAKEWPARAM(CSymbolBar::IDC_SET, 0), 0);
    CString failed;
    // Loaded by its id, so the test does not depend on the wording.
    failed.LoadString(24647);
    EXPECT_EQ(user.LastMessageBoxText(), failed);
    EXPECT_TRUE(m_bar.m_lstHeads.IsEmpty());
    EXPECT_TRUE(m_bar.m_lstAreas.IsEmpty());
    // Just the fixed entry remains in each combo.
    EXPECT_EQ(ComboCount(CSymbolBar::IDC_HEAD), 1);
    EXPECT_EQ(ComboCount(CSymbolBar::IDC_AREA), 1);
    EXPECT_EQ(m_bar.m_Numbering.m_pArea, nullptr);
    m_bar.RefreshCells();
    // With the area gone, the numbering falls back to all named symbols and begins at 3.
    EXPECT_EQ(m_bar.GetCellNumber(0), 3);
    // The file on disk was not replaced by the emptied lists.
    std::ifstream in(m_root / "relay.DPL", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("Lamps$$5"), std::string::npos);
}

// OnDraw is left empty because the test needs a view to exist, not one that draws.
struct PartsTestView : CView {
    void OnDraw(CDC*) override {}
};

// The parts filter: listing every class steps the progress over every part
// and refills the frame's parts combo; a class of its own does neither. A
// spec chosen on a drafting page (kind above 6) selects its drafting symbol,
// elsewhere its circuit symbol, each falling back to the other.
TEST_F(SymbolBarWindow, PartsSpecsListTheClassesAndFollowThePageKind)
{
    CObList classes;
    auto* kubun = new CSymPartsKubun;
    kubun->m_strName = L"Relays";
    // Adds a part with its circuit and drafting symbol numbers; 0 stands for no symbol.
    auto addPart = [kubun](const wchar_t* name, int circuit, int drafting) {
        auto* part = new CSymParts;
        part->m_strName = name;
        part->m_nNo1 = static_cast<WORD>(circuit);
        part->m_nNo2 = static_cast<WORD>(drafting);
        kubun->m_Members.AddTail(part);
    };
    addPart(L"Both", 3, 5);
    addPart(L"DraftOnly", 0, 6);
    addPart(L"None", 0, 0);
    classes.AddTail(kubun);
    PartsTestView view;
    CDataContainer page;
    m_host.parts = &classes;
    m_host.view = &view;
    m_host.page = &page;
    // Counted from here on, so that fills made while the bar was set up do not matter.
    m_host.frameFills = 0;

    m_bar.RefreshClassCombo();
    EXPECT_EQ(m_host.frameFills, 1);
    // One step for each of the three parts, also for the one without symbols, which is left out of
    // the spec combo further down.
    EXPECT_EQ(m_bar.m_nPartsProgressSteps, 3);
    EXPECT_EQ(ComboCount(CSymbolBar::IDC_PARTS_CLASS), 2);
    // The fixed entry, "Both" and "DraftOnly".
    EXPECT_EQ(ComboCount(CSymbolBar::IDC_PARTS_SPEC), 3) << "parts without symbols are not offered";

    auto* classCombo = static_cast<CComboBox*>(m_bar.GetDlgItem(CSymbolBar::IDC_PARTS_CLASS));
    auto chooseClass = [&](int index) {
        // A value no run of the progress leaves behind: if it is still -1 afterwards, the choice
        // did not step the progress at all.
        m_bar.m_nPartsProgressSteps = -1;
        classCombo->SetCurSel(index);
        m_bar.SendMessage(WM_COMMAND, MAKEWPARAM(CSymbolBar::IDC_PARTS_CLASS, CBN_SELCHANGE),
                          reinterpret_cast<LPARAM>(classCombo->GetSafeHwnd()));
    };
    chooseClass(1);
    EXPECT_EQ(m_bar.m_nPartsProgressSteps, -1);
    EXPECT_EQ(ComboCount(CSymbolBar::IDC_PARTS_SPEC), 3);
    chooseClass(0);
    EXPECT_EQ(m_bar.m_nPartsProgressSteps, 3);
    EXPECT_EQ(m_host.frameFills, 1) << "a class choice leaves the frame's combo alone";

    // Every number shows while blank skipping is off, so each symbol has a cell.
    m_bar.SendMessage(WM_COMMAND, MAKEWPARAM(CSymbolBar::IDC_BLANK, BN_CLICKED), 0);
    m_bar.SendMessage(WM_COMMAND, MAKEWPARAM(CSymbolBar::IDC_FILTER_SWITCH, BN_CLICKED), 0);
    // The switch turns type 1 into type 2, so the test relies on the stored setting being 1 at its
    // start.
    ASSERT_EQ(m_bar.GetFilterType(), 2);
    m_bar.RecalcLayout(CRect(0, 0, 880, 300));
    // Numbers count up from 1 here, and 6 is the highest symbol chosen below, so it needs a cell.
    EXPECT_GE(m_bar.GetVisibleCount(), 6);
    auto* specCombo = static_cast<CComboBox*>(m_bar.GetDlgItem(CSymbolBar::IDC_PARTS_SPEC));
    struct Case {
        int pageKind;
        const wchar_t* spec;
        int selected;
    };
    // Kind 1 takes the circuit symbol of "Both", 3, and kind 7 its drafting symbol, 5. "DraftOnly"
    // has no circuit symbol, so kind 1 ends at 6 just as kind 9 does.
    const Case cases[] = {{1, L"Both", 3}, {7, L"Both", 5}, {1, L"DraftOnly", 6}, {9, L"DraftOnly", 6}};
    for (const Case& c : cases) {
        page.m_PageInfo.pageKind = static_cast<WORD>(c.pageKind);
        // Clears the selection left by the row before. The last two rows both expect 6, and
        // without this the second could pass without selecting anything.
        m_bar.SelectSymbol(0);
        specCombo->SetCurSel(specCombo->FindStringExact(-1, c.spec));
        m_bar.SendMessage(WM_COMMAND, MAKEWPARAM(CSymbolBar::IDC_PARTS_SPEC, CBN_SELCHANGE),
                          reinterpret_cast<LPARAM>(specCombo->GetSafeHwnd()));
        CScriptedUser::Pump();
        EXPECT_EQ(m_bar.GetCurrentSymbol(), c.selected) << c.pageKind << CStringA(c.spec).GetString();
    }
    // Both switches are stored settings: put them back for the next bar.
    m_bar.SendMessage(WM_COMMAND, MAKEWPARAM(CSymbolBar::IDC_FILTER_SWITCH, BN_CLICKED), 0);
    m_bar.SendMessage(WM_COMMAND, MAKEWPARAM(CSymbolBar::IDC_BLANK, BN_CLICKED), 0);
    EXPECT_EQ(m_bar.GetFilterType(), 1);
    // The classes, view and page are local, while the bar lives until TearDown. The host forgets
    // them and the combo is filled again before the parts are deleted.
    m_host.parts = nullptr;
    m_host.view = nullptr;
    m_host.page = nullptr;
    m_bar.RefreshClassCombo();
    // The class is deleted after its members; the list in classes holds a plain pointer and
    // deletes neither.
    kubun->DeleteMembers();
    delete kubun;
}

// A cell reads its symbol's header as the cache lends it: the tip names the
// symbol, and the picture is fitted to the symbol's display range, so it
// spans the cell.
TEST_F(SymbolBarWindow, ACellsTipNamesItsSymbolAndItsPictureFillsTheCell)
{
    KvScratchFolder dir;
    const CString lib = dir.File("Relay.STL");
    ASSERT_TRUE(MakeLibrary(LibraryTag::Stl, lib));
    {
        // A line across the range, 100 wide.
        CObList list;
        // A line has no start point of its own but refers to the pen move before it, so both go
        // into the list, and this one runs from (10, 40) to (110, 40).
        auto* pen = new CMovePen(CDoublePoint(10, 40));
        list.AddTail(pen);
        auto* line = new CLine(CDoublePoint(110, 40));
        line->m_pStart = pen;
        list.AddTail(line);
        CDLL_Rawfile rw(&list);
        SymbolHeader header{};
        SymHeader info{};
        info.symbolNumber = 2;
        // Left, bottom, right and top, copied to places 2 to 5 of symbolValues. The line covers
        // the full width of 100 at half the height of 80, so a picture fitted to this range must
        // reach from side to side.
        const double range[4] = {10, 0, 110, 80};
        std::copy(range, range + 4, info.symbolValues + 2);
        std::wcsncpy(info.symbolText, L"Relay coil", 40);
        ASSERT_EQ(rw.SymDataWrite(lib, &header, 2, 0, nullptr, nullptr, &info, 0), 1);
        // The entities are needed until the write is done; after that the symbol is read from the
        // library file.
        symbols_test::FreeEntities(list);
    }
    CSymbolCache cache;
    CSymbolCacheHooks hooks(cache);
    hooks.Install();
    // Key 1 is number 2, the number the symbol was written under.
    m_host.names = {{1, L"Relay coil"}};
    m_bar.SetSymbolFile(lib, TRUE);
    m_bar.RefreshCells();
    ASSERT_EQ(m_bar.GetCellNumber(0), 2);
    CSymbolBarCell* cell = m_bar.GetCell(0);
    EXPECT_EQ(cell->GetTipText(), L"2:Relay coil");

    // UpdateWindow paints at once, so the pixels can be read on the next lines without waiting for
    // messages.
    cell->Invalidate();
    cell->UpdateWindow();
    CRect client;
    cell->GetClientRect(&client);
    CClientDC dc(cell);
    // Columns with ink away from the frame and the number.
    const COLORREF paper = dc.GetPixel(client.Width() / 2, client.bottom - 3);
    int inked = 0;
    // Leaves out one pixel at each side for the frame and the top 20 rows for the number. A column
    // counts once, however many inked pixels it has.
    for (int x = 1; x < client.right - 1; ++x) {
        bool ink = false;
        for (int y = 20; y < client.bottom - 2 && !ink; ++y)
            ink = dc.GetPixel(x, y) != paper;
        inked += ink ? 1 : 0;
    }
    // With a client width of 40, more than 30 columns must hold ink.
    EXPECT_GT(inked, client.Width() * 3 / 4) << "the line spans the cell";
    // The hooks refer to the local cache, so they come off before it is destroyed.
    hooks.Remove();
    m_host.names = {{2, L"Relay coil"}, {4, L"Lamp red"}, {9, L"Relay contact"}};
}

// A drag in a sign-symbol library writes and deletes in that library, as in
// an ordinary one.
TEST_F(SymbolBarWindow, DraggingASignSymbolOntoAnEmptyNumberMovesIt)
{
    KvScratchFolder dir;
    const CString lib = dir.File("Seal.SSW");
    ASSERT_TRUE(MakeLibrary(LibraryTag::Ssw, lib));
    ASSERT_EQ(WriteSymbol(LibraryTag::Ssw, lib, 2, L"Mark", 10.0, 4.0), 1);
    CSymbolCache cache;
    CSymbolCacheHooks hooks(cache);
    hooks.Install();
    // Acts as the host of a sign-symbol document, kind 5, with the right to change the library.
    // Deletion goes to the real library and to the real cache, so the test can look at the file
    // afterwards.
    struct SignHost : FakeBarHost {
        CString path;
        CSymbolCache* cache = nullptr;
        int ActiveDocumentKind() override { return 5; }
        BOOL HasAdminPermission() override { return TRUE; }
        CString SignLibraryPath(const CString&) override { return path; }
        BOOL DeleteLibrarySymbol(const CString& p, int n, BOOL ask) override
        {
            // The leading :: reaches the free function, which the member of the same name would
            // otherwise hide.
            return ::DeleteLibrarySymbol(p, n, ask, [] {}) ? TRUE : FALSE;
        }
        void RemoveCachedSymbol(const CString& p, int n) override { cache->RemoveCachedSymbol(p, n); }
    } host;
    host.path = lib;
    host.cache = &cache;
    host.names = {{1, L"Mark"}};
    m_bar.SetHost(&host);
    m_bar.SetSymbolFile(lib, TRUE);
    // Switches blank skipping off so that empty numbers get cells too. Cell i then shows number i
    // + 1, which makes cell 4 the empty number 5.
    m_bar.SendMessage(WM_COMMAND, MAKEWPARAM(CSymbolBar::IDC_BLANK, BN_CLICKED), 0);
    ASSERT_GT(m_bar.GetVisibleCount(), 4);
    ASSERT_EQ(m_bar.GetCellNumber(1), 2);
    ASSERT_EQ(m_bar.GetCellNumber(4), 5);

    CRect from, to;
    m_bar.GetCell(1)->GetWindowRect(&from);
    m_bar.GetCell(4)->GetWindowRect(&to);
    CScriptedUser user;
    ::SetCursorPos(from.CenterPoint().x, from.CenterPoint().y);
    // The cursor is put on the source cell first and on the target after this call. The move
    // message carries no position of its own, so the real cursor shows where the drag is.
    m_bar.BeginDrag(2);
    ::SetCursorPos(to.CenterPoint().x, to.CenterPoint().y);
    m_bar.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, 0);
    EXPECT_TRUE(m_bar.IsDragging());
    CPoint up = to.CenterPoint();
    // The position in a button message is relative to the window that gets it, here the bar and
    // not the cell.
    m_bar.ScreenToClient(&up);
    m_bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(up.x, up.y));
    // Number 5 is empty, so nothing is overwritten and no question may appear.
    EXPECT_TRUE(user.MessageBoxes().empty());

    // A new cache has nothing loaded yet, so it shows what the library file holds and not what the
    // first cache remembers.
    CSymbolCache fresh;
    EXPECT_NE(fresh.LoadSignSymbol(lib, 5), nullptr) << "written at the target";
    EXPECT_EQ(fresh.LoadSignSymbol(lib, 2), nullptr) << "gone from the source";
    hooks.Remove();
    // The local host ends with this test, but the bar is destroyed later in TearDown and must not
    // be left pointing at it.
    m_bar.SetHost(&m_host);
}

// The overwrite question asks the library, not the name list: a number the
// filter leaves out of the list still holds its symbol.
TEST_F(SymbolBarWindow, DroppingOntoANumberOutsideTheNameListStillAsks)
{
    KvScratchFolder dir;
    const CString lib = dir.File("Seal.SSW");
    ASSERT_TRUE(MakeLibrary(LibraryTag::Ssw, lib));
    ASSERT_EQ(WriteSymbol(LibraryTag::Ssw, lib, 2, L"Mark", 10.0, 4.0), 1);
    // The target is taken in the library, although the host's name list below leaves it out.
    ASSERT_EQ(WriteSymbol(LibraryTag::Ssw, lib, 5, L"Kept", 10.0, 4.0), 1);
    CSymbolCache cache;
    CSymbolCacheHooks hooks(cache);
    hooks.Install();
    // Same sign-document host as in the drag test before, with deletion and cache removal passed
    // on to the real ones.
    struct SignHost : FakeBarHost {
        CString path;
        CSymbolCache* cache = nullptr;
        int ActiveDocumentKind() override { return 5; }
        BOOL HasAdminPermission() override { return TRUE; }
        CString SignLibraryPath(const CString&) override { return path; }
        BOOL DeleteLibrarySymbol(const CString& p, int n, BOOL ask) override
        {
            return ::DeleteLibrarySymbol(p, n, ask, [] {}) ? TRUE : FALSE;
        }
        void RemoveCachedSymbol(const CString& p, int n) override { cache->RemoveCachedSymbol(p, n); }
    } host;
    host.path = lib;
    host.cache = &cache;
    host.names = {{1, L"Mark"}};  // 5 is filtered out of the list
    m_bar.SetHost(&host);
    m_bar.SetSymbolFile(lib, TRUE);
    // Empty numbers shown, whatever an earlier run left in the profile.
    if (m_bar.GetDlgItem(CSymbolBar::IDC_BLANK)->SendMessage(BM_GETCHECK) == 0)
        m_bar.SendMessage(WM_COMMAND, MAKEWPARAM(CSymbolBar::IDC_BLANK, BN_CLICKED), 0);
    ASSERT_GT(m_bar.GetVisibleCount(), 4);
    // The cell shows number 5 like an empty one, since the bar has no name for it.
    ASSERT_EQ(m_bar.GetCellNumber(4), 5);

    CRect from, to;
    m_bar.GetCell(1)->GetWindowRect(&from);
    m_bar.GetCell(4)->GetWindowRect(&to);
    CScriptedUser user;
    // Queued before the drop, because the question comes up while the button message is being
    // handled.
    user.QueueMessageBoxAnswer(IDNO);
    ::SetCursorPos(from.CenterPoint().x, from.CenterPoint().y);
    m_bar.BeginDrag(2);
    ::SetCursorPos(to.CenterPoint().x, to.CenterPoint().y);
    m_bar.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, 0);
    CPoint up = to.CenterPoint();
    m_bar.ScreenToClient(&up);
    m_bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(up.x, up.y));
    // Exactly one question: it must come although the name list has no entry for 5, and No must
    // not lead to another.
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_NE(user.LastMessageBoxText().Find(L"No.2 -> No.5"), -1);

    // Read from the file through a new cache: a refused move must not have deleted number 2.
    CSymbolCache fresh;
    EXPECT_NE(fresh.LoadSignSymbol(lib, 2), nullptr) << "No keeps the source";
    hooks.Remove();
    m_bar.SetHost(&m_host);
}

}  // namespace
