// The command-group buttons, the interrupt launchers, the generate-and-paste
// commands, the terminal import's failures and Print Format File.

#include "view/tests/ViewTestKit.h"

#include "commands/PDFunc.h"
#include "commands/PDSelect.h"
#include "outside/sheetkit/Terminal.h"
#include "platform/afx/WinApp.h"
#include "platform/core/ResourceTable.h"
#include "platform/core/files/GlobalMemory.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Gdi.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/CmdUI.h"
#include "platform/win/PrintDialog.h"
#include "platform/win/PrinterBlocksFile.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/files/Path.h"
#include "document/DocumentFrameLink.h"
#include "document/DocumentAppState.h"
#include "files/FrameFileHost.h"
#include "outside/entcore/Symbol.h"
#include "symbols/tests/LibraryMaker.h"
#include "view/ViewBandMessages.h"
#include "view/ViewInputMessages.h"
#include "platform/core/LastError.h"
#include "view/ViewClipboard.h"
#include "view/ViewCommandDialogs.h"
#include "view/ViewCommandGroups.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

// The tool factory is a plain function that can keep no state of its own, so the types it was
// asked for go into this shared list, in order. SetUp empties it for each test.
std::vector<int>& GroupsStarted()
{
    static std::vector<int> started;
    return started;
}

// A tool that does nothing except report the type it was made for, so the manager's
// GetInterruptType shows which command started it.
class CGroupsProbe : public CPDFunc {
public:
    explicit CGroupsProbe(int type) : m_type(type) {}
    int GetInterruptType() override { return m_type; }

private:
    int m_type;
};

// Has the signature the manager expects of a factory, ignores the three extra arguments and notes
// the type before handing over a new probe. A launch can thus be checked twice, through the list
// and through the running tool.
CPDFunc* MakeGroupsProbe(int type, INT_PTR, INT_PTR, INT_PTR)
{
    GroupsStarted().push_back(type);
    return new CGroupsProbe(type);
}

// The initial -1 is neither of the values the tests compare with, so a state that was not filled
// in cannot pass for enabled or disabled.
struct GroupsUpdate {
    int enabled = -1;
    int checked = -1;
};

// Sends the update request through the view's command routing and returns both the enabled and the
// checked state.
GroupsUpdate GroupsUpdateOf(CView* view, UINT id)
{
    CCmdUI ui;
    ui.m_nID = id;
    view->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr);
    return {ui.m_nEnabled, ui.m_nChecked};
}

// The posted pop-up request, taken off the queue: its message and id; 0 for none.
std::pair<UINT, WPARAM> TakeGroupPopup(CWnd* view)
{
    MSG msg{};
    // The same number as lower and upper bound picks out just this message and leaves the others
    // in the queue. PM_REMOVE takes it off, so the next case cannot find an old request.
    for (UINT m : {VM_COMMAND_GROUP_MENU, VM_CIRCUIT_GROUP_MENU})
        if (::PeekMessage(&msg, view->GetSafeHwnd(), m, m, PM_REMOVE))
            return {msg.message, msg.wParam};
    return {0, 0};
}

// Puts probes in place of the tools of types 5 and 12 to 16, so a command under test only notes
// its type and no real tool runs. The registrations and the dialogs hook reach beyond one test, so
// TearDown takes them back.
class ViewCommandGroups : public ::testing::Test {
protected:
    void SetUp() override
    {
        GroupsStarted().clear();
        for (int type : {5, 12, 13, 14, 15, 16})
            CPDFuncManager::RegisterInterruptTool(type, &MakeGroupsProbe);
        page = MakeTestPage(1);
        doc = h.NewDocument(1, L"Groups", {page});
        view = h.OpenView(doc);
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override
    {
        // The running probe is ended first, while its type is still registered.
        CPDFuncManager::EndInterruptTool();
        for (int type : {5, 12, 13, 14, 15, 16})
            CPDFuncManager::RegisterInterruptTool(type, nullptr);
        // The dialogs objects are locals of the test bodies and are gone by now, so the pointer to
        // them must not stay.
        SetViewCommandDialogs(nullptr);
        KvEmptyViewClipboard();
    }

    ViewHarness h;
    CDataContainer* page = nullptr;
    CLentraxDoc* doc = nullptr;
    CNotingView* view = nullptr;
};

} // namespace

// A button does not open its menu at once but posts a request carrying the button's id. Button
// 33055 posts 33086, the others 32914.
TEST_F(ViewCommandGroups, GroupButtonsPostTheirPopupAndStayUncheckedInTheMainProgram)
{
    struct Case {
        UINT id;
        int type;
        // The number of the posted message; the id column is expected back as its WPARAM.
        UINT posted;
    } cases[] = {{32829, 2, 32914}, {32816, 5, 32914}, {32885, 6, 32914}, {33128, 9, 32914}, {32817, 10, 32914},
                 {33115, 8, 32914}, {33351, 11, 32914}, {33084, 7, 32914}, {33055, 12, 33086}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(KvGroupButtonType(c.id), c.type);
        view->SendMessage(WM_COMMAND, c.id, 0);
        const auto [message, id] = TakeGroupPopup(view);
        EXPECT_EQ(message, c.posted);
        EXPECT_EQ(id, c.id);
        // The type selection does nothing here: the select command stays.
        EXPECT_EQ(CPDFuncManager::GetFuncType(), 0);
        const GroupsUpdate u = GroupsUpdateOf(view, c.id);
        EXPECT_EQ(u.checked, 0);
        EXPECT_EQ(u.enabled, 1);
    }
    // In a format document the electric button is disabled, the others not.
    doc->m_nDocKind = 3;
    // Kind 3 disables just button 33055 of the two asked here; 32829 stays enabled.
    EXPECT_EQ(GroupsUpdateOf(view, 33055).enabled, 0);
    EXPECT_EQ(GroupsUpdateOf(view, 33055).checked, 0);
    EXPECT_EQ(GroupsUpdateOf(view, 32829).enabled, 1);
    doc->m_nDocKind = 1;
}

// Each launcher must start exactly one tool, of the type beside its id in the table, and that tool
// must be the one the manager reports as running.
TEST_F(ViewCommandGroups, InterruptLaunchersStartTheirTypes)
{
    struct Case {
        UINT id;
        int type;
    } cases[] = {{33180, 12}, {33227, 13}, {33361, 14}, {33310, 15}, {33311, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        GroupsStarted().clear();
        view->SendMessage(WM_COMMAND, c.id, 0);
        ASSERT_EQ(GroupsStarted().size(), 1u);
        EXPECT_EQ(GroupsStarted().front(), c.type);
        EXPECT_EQ(CPDFuncManager::GetInterruptType(), c.type);
        // Button 33180 is checked while its tool runs; after the loop, with the tool ended, it
        // must be unchecked again but still enabled.
        if (c.id == 33180) {
            EXPECT_EQ(GroupsUpdateOf(view, 33180).checked, 1);
        }
        CPDFuncManager::EndInterruptTool();
    }
    EXPECT_EQ(GroupsUpdateOf(view, 33180).checked, 0);
    EXPECT_EQ(GroupsUpdateOf(view, 33180).enabled, 1);
    // A document of kind 4 disables the launcher that kind 1 allows.
    doc->m_nDocKind = 4;
    EXPECT_EQ(GroupsUpdateOf(view, 33180).enabled, 0);
    doc->m_nDocKind = 1;
}

// The same entity is selected before each launch. Command 33310 leaves it selected, 33180 cancels
// the selection.
TEST_F(ViewCommandGroups, OnlyMarkingCancelsTheSelection)
{
    CEntity* first = static_cast<CEntity*>(page->m_pList->GetHead());
    for (UINT id : {33310u, 33180u}) {
        SCOPED_TRACE(id);
        CPDFuncManager::SelectEntity(first);
        ASSERT_NE(CPDFuncManager::HasSelection(), 0);
        view->SendMessage(WM_COMMAND, id, 0);
        // The interrupt tool runs on top of the current tool, so the current tool itself is asked
        // whether it still has its selection.
        CPDFunc* select = CPDFuncManager::GetCurrentTool();
        ASSERT_NE(select, nullptr);
        EXPECT_EQ(select->HasSelection() != 0, id == 33310u);
        // The interrupt tool has to end before Cancel, which then clears the selection that 33310
        // left behind.
        CPDFuncManager::EndInterruptTool();
        CPDFuncManager::Cancel();
    }
}

namespace {

// Both dialogs share one result. A refusal returns before the clipboard is touched; a success
// empties it and leaves one pen at (5, 5), ready for the paste that should follow.
class CGenerateDialogs : public CViewCommandDialogs {
public:
    BOOL ok = TRUE;
    int runs = 0;
    BOOL Generate()
    {
        ++runs;
        if (!ok)
            return FALSE;
        KvEmptyViewClipboard();
        TheViewClipboard().list.AddTail(new CMovePen(CDoublePoint(5, 5)));
        return TRUE;
    }
    BOOL RunParametricDialog(CLentraxView&) override { return Generate(); }
    BOOL RunNamecardListDialog(CLentraxView&) override { return Generate(); }
};

} // namespace

// For both commands, an accepted dialog starts the paste tool, type 5, with the base point and the
// shared reference at the origin. The entities therefore hang at the pointer by their own
// coordinates.
TEST_F(ViewCommandGroups, GeneratedEntitiesArePastedFromTheOrigin)
{
    CGenerateDialogs dialogs;
    SetViewCommandDialogs(&dialogs);
    for (UINT id : {33394u, 33477u}) {
        SCOPED_TRACE(id);
        // Cancel changes nothing.
        dialogs.ok = FALSE;
        // A base point other than zero shows whether a cancelled dialog resets it by mistake; it
        // must still be (3, 4) afterwards.
        TheViewClipboard().basePoint = CDoublePoint(3, 4);
        GroupsStarted().clear();
        view->SendMessage(WM_COMMAND, id, 0);
        EXPECT_TRUE(GroupsStarted().empty());
        EXPECT_EQ(TheViewClipboard().basePoint, CDoublePoint(3, 4));

        dialogs.ok = TRUE;
        // Left over from an earlier copy, such a reference would shift the generated figure, so
        // the command has to set it to zero as well.
        TheSelectSharedState().pasteReference = CDoublePoint(8, 9);
        view->SendMessage(WM_COMMAND, id, 0);
        ASSERT_EQ(GroupsStarted().size(), 1u);
        EXPECT_EQ(GroupsStarted().front(), 5);
        EXPECT_EQ(TheViewClipboard().basePoint, CDoublePoint(0, 0));
        EXPECT_EQ(TheSelectSharedState().pasteReference, CDoublePoint(0, 0));
        CPDFuncManager::EndInterruptTool();
    }
    // Update rules: drawings only; the name-plate list not while saving is suppressed.
    EXPECT_EQ(GroupsUpdateOf(view, 33394).enabled, 1);
    EXPECT_EQ(GroupsUpdateOf(view, 33477).enabled, 1);
    // The suppression is a setting outside the document, so it is switched off again right after
    // the two checks.
    SetPageWriteSuppressed(TRUE);
    EXPECT_EQ(GroupsUpdateOf(view, 33477).enabled, 0);
    EXPECT_EQ(GroupsUpdateOf(view, 33614).enabled, 0);
    SetPageWriteSuppressed(FALSE);
    doc->m_nDocKind = 3;
    EXPECT_EQ(GroupsUpdateOf(view, 33394).enabled, 0);
    EXPECT_EQ(GroupsUpdateOf(view, 33614).enabled, 0);
    doc->m_nDocKind = 1;
}

namespace {

// The parametric figure: one symbol of the library "LIB", number 3.
class CSymbolFigureDialogs : public CViewCommandDialogs {
public:
    // Points to the symbol that also lies in the clipboard's list, so the test can look at what
    // the command did to it after the dialog returned. Each run of Make replaces it.
    CSymbol* made = nullptr;
    BOOL Make()
    {
        KvEmptyViewClipboard();
        made = new CSymbol;
        made->m_nSymNo = 3;
        TheViewClipboard().list.AddTail(made);
        return TRUE;
    }
    BOOL RunParametricDialog(CLentraxView&) override { return Make(); }
    BOOL RunNamecardListDialog(CLentraxView&) override { return Make(); }
};

} // namespace

// In an expanded drawing the parametric symbols get their definitions from
// the program's symbol folder before they hang at the pointer; elsewhere, and
// for the name-plate list, they stay as made.
TEST_F(ViewCommandGroups, ParametricSymbolsOfAnExpandedDrawingCarryTheirDefinitions)
{
    namespace fs = std::filesystem;
    // The library goes into the folder the program itself searches, because the page names it just
    // as LIB; folder, name and the extension STL together give the file to open.
    const CString folder = FrameFileHost().GetSymbolFolder();
    fs::create_directories(KvNativePath(folder));
    const CString library = folder + L"\\LIB.STL";
    ASSERT_TRUE(symbols_test::MakeLibrary(symbols_test::LibraryTag::Stl, library));
    ASSERT_EQ(symbols_test::WriteSymbol(symbols_test::LibraryTag::Stl, library, 3, L"relay"), 1);
    // The extension is state of the whole program, so the old value is kept and put back at the
    // end.
    const CString savedExtension = TheDocumentAppState().symbolExtension;
    TheDocumentAppState().symbolExtension = L"STL";
    page->m_PageInfo.m_strSymbolLibrary = L"LIB";
    CSymbolFigureDialogs dialogs;
    SetViewCommandDialogs(&dialogs);
    // Both conditions are needed: the parametric command in an expanded drawing gives the
    // definition, while either the other command or the answer 0 leaves the symbol without one.
    struct Case {
        const char* name;
        UINT id;
        LRESULT expanded;
        bool definitions;
    } cases[] = {{"parametric, expanded", 33394, 1, true},
                 {"parametric, not expanded", 33394, 0, false},
                 {"name plates, expanded", 33477, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The view answers message 33805 from this table, so the value decides whether the command
        // takes the drawing for an expanded one.
        view->answers[33805] = c.expanded;
        view->SendMessage(WM_COMMAND, c.id, 0);
        ASSERT_NE(dialogs.made, nullptr);
        // The symbol counts as defined when it has both the mark and the list; one without the
        // other counts as not defined.
        EXPECT_EQ(dialogs.made->m_bOwn == 1 && dialogs.made->m_pOwnList != nullptr, c.definitions);
        // The paste tool starts in all three cases, with or without definitions.
        EXPECT_EQ(CPDFuncManager::GetInterruptType(), 5);
        CPDFuncManager::EndInterruptTool();
    }
    view->answers.erase(33805);
    TheDocumentAppState().symbolExtension = savedExtension;
    fs::remove_all(KvNativePath(folder));
}

namespace {

// Puts a preset error and result into the terminal generator and returns the preset answer, so
// each failure can be produced without a real file. It also keeps the address of the page
// information it was given.
class CTerminalDialogs : public CViewCommandDialogs {
public:
    int error = 0;
    BOOL result = FALSE;
    int cancelled = 0;
    CPageInfo* infoSeen = nullptr;
    BOOL SelectTerminalMode(CTerminal& terminal, CFile&, const CString&, const CString&, CPageInfo& info) override
    {
        infoSeen = &info;
        terminal.m_nError = error;
        terminal.m_nResult = cancelled;
        return result;
    }
};

} // namespace

// Errors 1 to 4 each bring one message with an OK button; error 5 stays silent. Error number 0 has
// no string, so its lookup gives 0.
TEST_F(ViewCommandGroups, TerminalImportFailuresShowTheirMessage)
{
    CTerminalDialogs dialogs;
    SetViewCommandDialogs(&dialogs);
    CScriptedUser user;
    struct Case {
        int error;
        const wchar_t* text;  // null: nothing shown
    } cases[] = {{1, L"Loading of a file failed."},
                 {2, L"There is no wire number."},
                 {3, L"An external wire number does not exist."},
                 {4, L"A relay terminal does not exist."},
                 {5, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        user.ClearMessageBoxes();
        dialogs.error = c.error;
        dialogs.result = FALSE;
        view->SendMessage(WM_COMMAND, ID_VIEW_IMPORT_TERMINALS, 0);
        // The addresses are compared, since the dialog has to work on the page's own information
        // and not on a copy.
        EXPECT_EQ(dialogs.infoSeen, &page->m_PageInfo);
        if (c.text == nullptr) {
            EXPECT_TRUE(user.MessageBoxes().empty());
        } else {
            ASSERT_EQ(user.MessageBoxes().size(), 1u);
            EXPECT_EQ(user.MessageBoxes()[0].text, CString(c.text));
            // The low four bits of the type hold the set of buttons. The mask drops the icon bits,
            // so a box of MB_OK with an icon, 0x30 for a warning, still gives 0.
            EXPECT_EQ(user.MessageBoxes()[0].type & 0xF, static_cast<UINT>(MB_OK));
        }
    }
    // Cancelled in the generator's own choice: nothing written, nothing said.
    user.ClearMessageBoxes();
    // Here the dialog reports success while the terminal's result says cancelled; the page must
    // keep the six entities it was made with.
    dialogs.result = TRUE;
    dialogs.cancelled = 1;
    view->SendMessage(WM_COMMAND, ID_VIEW_IMPORT_TERMINALS, 0);
    EXPECT_TRUE(user.MessageBoxes().empty());
    EXPECT_EQ(page->m_pList->GetCount(), 6);
    EXPECT_EQ(KvTerminalErrorString(0), 0u);
}

// ---- Print Format File ----

namespace {

// Follows one print job through its stages: the settings dialog, the start of the job, then the
// drawing of the page. Each stage notes what the view passed in, and the switches ok and
// startFails stop the job at the first or second stage.
class CFormatPrintDialogs : public CViewCommandDialogs {
public:
    BOOL ok = TRUE;
    BOOL startFails = FALSE;
    KvFormatOutFields seen;
    CString jobName;
    CString printerAtStart;
    BOOL mainEnabledWhilePrinting = TRUE;
    int printed = 0;
    SIZE pageSize{};
    CString output;
    BOOL RunFormatOutDialog(CLentraxView&, KvFormatOutFields& fields) override
    {
        // The fields are copied before they are changed, so the test sees what the view proposed.
        // The new scale 0.5 and offset 11 must then arrive in PrintFormatData.
        seen = fields;
        fields.scale = 0.5;
        fields.offsetHX = 11;
        return ok;
    }
    int StartPrintJob(CDC& dc, const DOCINFOW& info) override
    {
        jobName = info.lpszDocName;
        // The view should have put its printer into the application by now, so the name is read
        // from there. With no block at all, printerAtStart keeps its former value, which is why
        // the test empties it before the last run.
        if (AfxGetApp()->m_hDevNames != nullptr) {
            auto* names = static_cast<const DEVNAMES*>(::GlobalLock(AfxGetApp()->m_hDevNames));
            // The names are UTF-16, their offsets counted in those units.
            printerAtStart.Empty();
            // The cast comes before the addition so that the offset moves in 16-bit units from the
            // start of the block; the name ends at the zero.
            for (const char16_t* c = reinterpret_cast<const char16_t*>(names) + names->wDeviceOffset; *c != 0; ++c)
                printerAtStart += static_cast<wchar_t>(*c);
            ::GlobalUnlock(AfxGetApp()->m_hDevNames);
        }
        if (startFails)
            return SP_ERROR;
        // The base class starts the real job, which is how the PDF file comes to exist.
        return CViewCommandDialogs::StartPrintJob(dc, info);
    }
    BOOL PrintFormatData(CDC* dc, CDataContainer*, double scale, int hx, int, int, int, int) override
    {
        ++printed;
        // Read in the middle of the job, since the main window is enabled again by the time the
        // command returns.
        mainEnabledWhilePrinting = AfxGetMainWnd()->IsWindowEnabled();
        pageSize = {dc->GetDeviceCaps(PHYSICALWIDTH), dc->GetDeviceCaps(PHYSICALHEIGHT)};
        EXPECT_DOUBLE_EQ(scale, 0.5);
        EXPECT_EQ(hx, 11);
        return TRUE;
    }
};

} // namespace

// Papers 0 and 2 give orientation 1; papers 1, 3 and 4 give 2. A short title passes unchanged,
// while the 49 characters of the long one are cut to the first 31, ending with the blank after
// "runs".
TEST(FormatPrintRules, OrientationAndJobName)
{
    for (auto [paper, orientation] : {std::pair{0, 1}, std::pair{2, 1}, std::pair{1, 2}, std::pair{3, 2},
                                      std::pair{4, 2}})
        EXPECT_EQ(KvFormatPrintOrientation(paper), orientation) << paper;
    EXPECT_EQ(KvFormatPrintJobName(L"short"), CString(L"short"));
    const CString longTitle(L"A title of a drawing that runs on past thirty-one");
    EXPECT_EQ(KvFormatPrintJobName(longTitle).GetLength(), 31);
    EXPECT_EQ(KvFormatPrintJobName(longTitle), longTitle.Left(31));
}

// A printer block saved in the program folder must serve the job and then make way for the
// application's own. The cases run through both orientations, a job that fails to start, a run
// without the saved file and a cancelled dialog.
TEST_F(ViewCommandGroups, FormatPrintUsesTheKeptPrinterAndGivesTheOldOneBack)
{
    namespace fs = std::filesystem;
    const fs::path home = KvNativePath(KvProgramFolder());
    const fs::path pdf = home / "format.pdf";
    // PRINTER.DAT keeps the PDF printer with its output file.
    PRINTDLG pd{};
    // Fetches the default printer's blocks without showing a dialog. The device mode from it is
    // saved with the names built by hand below.
    pd.Flags = PD_RETURNDEFAULT;
    ASSERT_TRUE(PrintDlg(&pd));
    {
        const CString device = L"PDF";
        const CString out = CString(pdf.wstring().c_str());
        // Room for an empty driver name, "PDF" with its zero and the output path with its zero.
        // That needs the path's length plus 6 units; the sum allows 10.
        const size_t chars = 4 + 4 + static_cast<size_t>(out.GetLength()) + 1 + 1;
        HGLOBAL names = ::GlobalAlloc(GHND, sizeof(DEVNAMES) + chars * sizeof(char16_t));
        auto* dn = static_cast<DEVNAMES*>(::GlobalLock(names));
        auto* text = reinterpret_cast<char16_t*>(dn + 1);
        // The header is four 16-bit fields, so the text begins at unit 4. The driver name is then
        // at 4, the device at 5 and the output file at 9, which match text[0], text[1] and
        // text[5]. Moving a string means changing its offset too.
        const WORD base = sizeof(DEVNAMES) / sizeof(char16_t);
        dn->wDriverOffset = base;
        text[0] = 0;
        dn->wDeviceOffset = static_cast<WORD>(base + 1);
        for (int i = 0; i < 3; ++i)
            text[1 + i] = static_cast<char16_t>(device[i]);
        text[4] = 0;
        dn->wOutputOffset = static_cast<WORD>(base + 5);
        for (int i = 0; i < out.GetLength(); ++i)
            text[5 + i] = static_cast<char16_t>(out[i]);
        text[5 + out.GetLength()] = 0;
        ::GlobalUnlock(names);
        const CString file = KvProgramFolder() + L"\\PRINTER.DAT";
        // The blocks are now in the file, so the handles can be freed before the view reads them
        // back.
        ASSERT_EQ(KvSavePrinterBlocks(file, pd.hDevMode, names), static_cast<DWORD>(ERROR_SUCCESS));
        ::GlobalFree(names);
    }
    ::GlobalFree(pd.hDevMode);
    ::GlobalFree(pd.hDevNames);

    // Each way out of the command, whether printed, failed or cancelled, should leave this handle
    // in the application; it is compared after the printed and the failed jobs.
    const HANDLE before = AfxGetApp()->m_hDevNames;
    CFormatPrintDialogs dialogs;
    SetViewCommandDialogs(&dialogs);
    doc->SetTitle(L"A title of a drawing that runs on past thirty-one");
    struct Case {
        int paper;
        bool portrait;
    } cases[] = {{0, true}, {2, true}, {1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paper);
        page->m_PageInfo.paperKind = static_cast<WORD>(c.paper);
        dialogs.printed = 0;
        view->SendMessage(WM_COMMAND, ID_VIEW_PRINT_FORMAT, 0);
        EXPECT_EQ(dialogs.seen.orientation, c.portrait ? 1 : 2);
        ASSERT_EQ(dialogs.printed, 1);
        EXPECT_EQ(dialogs.printerAtStart, CString(L"PDF"));
        EXPECT_EQ(dialogs.jobName.GetLength(), 31);
        EXPECT_FALSE(dialogs.mainEnabledWhilePrinting);
        EXPECT_TRUE(AfxGetMainWnd()->IsWindowEnabled());
        // Portrait means a physical page narrower than high. Paper 1 has orientation 2, so there
        // the width must not be the smaller side.
        EXPECT_EQ(dialogs.pageSize.cx < dialogs.pageSize.cy, c.portrait);
        EXPECT_TRUE(fs::exists(pdf));
        EXPECT_EQ(AfxGetApp()->m_hDevNames, before);
    }

    // A job that cannot start: the class library's message, the window enabled.
    CScriptedUser user;
    // The start returns SP_ERROR, so the page is never drawn, one message appears, and the window
    // and the old printer must still come back.
    dialogs.startFails = TRUE;
    dialogs.printed = 0;
    view->SendMessage(WM_COMMAND, ID_VIEW_PRINT_FORMAT, 0);
    EXPECT_EQ(dialogs.printed, 0);
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_EQ(user.MessageBoxes()[0].text, CString(L"Failed to start print."));
    EXPECT_TRUE(AfxGetMainWnd()->IsWindowEnabled());
    EXPECT_EQ(AfxGetApp()->m_hDevNames, before);

    // Without PRINTER.DAT the print system's default printer serves (the job
    // is refused here so that no real printer prints); the old one comes back.
    fs::remove(home / "PRINTER.DAT");
    dialogs.printerAtStart.Empty();
    user.ClearMessageBoxes();
    view->SendMessage(WM_COMMAND, ID_VIEW_PRINT_FORMAT, 0);
    EXPECT_EQ(dialogs.printed, 0);
    EXPECT_EQ(user.MessageBoxes().size(), 1u);
    // A machine may have no default printer, and then no name was noted and there is nothing to
    // compare.
    if (!dialogs.printerAtStart.IsEmpty()) {
        EXPECT_EQ(dialogs.printerAtStart, KvDefaultPrinterName());
    }
    EXPECT_EQ(AfxGetApp()->m_hDevNames, before);
    EXPECT_TRUE(AfxGetMainWnd()->IsWindowEnabled());
    // Cancelling the dialog ends the command before a job starts: the emptied job name stays empty
    // and no message appears.
    dialogs.ok = FALSE;
    dialogs.jobName.Empty();
    user.ClearMessageBoxes();
    view->SendMessage(WM_COMMAND, ID_VIEW_PRINT_FORMAT, 0);
    EXPECT_TRUE(dialogs.jobName.IsEmpty());
    EXPECT_TRUE(user.MessageBoxes().empty());
    fs::remove(pdf);
}
