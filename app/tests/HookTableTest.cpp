// The hook table of docs/ARCHITECTURE.md against the started program: every
// hook the table says the program installs holds the program's answer, not
// the lower layer's default, and the table and these checks name the same
// hooks.
#include "app/AppCommandHost.h"
#include "app/AppFrameLink.h"
#include "circuit/CircuitDetailDialog.h"
#include "circuit/CircuitCheckDialog.h"
#include "circuit/CoilReferenceSheet.h"
#include "devices/connectors/ConnectorListDialog.h"
#include "common/NumberingText.h"
#include "devices/AutoCountupDialog.h"
#include "circuit/CommentDictionary.h"
#include "symbols/SymAttEditDialog.h"
#include "controls/GridCtrl.h"
#include "app/CustomStatusBar.h"
#include "app/FrameFocus.h"
#include "app/FrameLinks.h"
#include "app/FrameToolWindowLink.h"
#include "circuit/ReferenceWindows.h"
#include "common/SystemHelpers.h"
#include "app/FormatList.h"
#include "app/FrameMessages.h"
#include "commands/InputBase.h"
#include "app/LentraxAppShell.h"
#include "app/LentraxViewServiceHost.h"
#include "outside/entcore/CircumStr.h"
#include "symbols/SymbolCache.h"
#include "app/FrameToolWindowLink.h"
#include "app/LentraxFrameLinks.h"
#include "app/FrameToolWindowLink.h"
#include "app/LentraxProgramHooks.h"
#include "app/MainFrame.h"
#include "files/GeneratedListPages.h"
#include "files/PageCopyPaste.h"
#include "formats/PagePropertyPaper.h"
#include "formats/PrintDialogs.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "app/MainFrameBars.h"
#include "app/ReferenceJumpHost.h"
#include "view/SnapModes.h"
#include "app/StyleBar.h"
#include "app/tests/AppTestSupport.h"
#include "commands/CommandHost.h"
#include "commands/PDFuncManager.h"
#include "common/AppShell.h"
#include "common/AutoAttributes.h"
#include "common/SymbolServices.h"
#include "controls/ComboBoxAc.h"
#include "outside/entcore/Text.h"
#include "common/TextSearch.h"
#include "document/OptionReferenceAdr.h"
#include "platform/core/ObList.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/ListCtrl.h"
#include "platform/win/WinApi.h"
#include "outside/entcore/MovePen.h"
#include "tools/PDTable.h"
#include "tools/TextToolSupport.h"
#include "controls/ControlServices.h"
#include "controls/FontComboBox.h"
#include "controls/NumEdit.h"
#include "document/BatchPageHost.h"
#include "document/DocumentAppState.h"
#include "document/DocumentCaches.h"
#include "document/DocumentFrameLink.h"
#include "document/DrawingSideData.h"
#include "document/LentraxDoc.h"
#include "document/MainWindowLink.h"
#include "document/PageDialogLink.h"
#include "document/SymbolDefinitions.h"
#include "document/ToolLink.h"
#include "circuit/CircuitReferenceHooks.h"
#include "circuit/CircuitSideData.h"
#include "circuit/CrossReferenceModel.h"
#include "circuit/ReferenceJump.h"
#include "document/DataContainer.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "exchange/DeviceCmpDlg.h"
#include "exchange/ExchangeHooks.h"
#include "app/FormoutHooks.h"
#include "platform/gdi/RecordingDC.h"
#include "view/ViewCommandDialogs.h"
#include "exchange/SearchDeviceWireNbDialog.h"
#include "exchange/SearchDialog.h"
#include "exchange/CheckOverlapDialog.h"
#include "exchange/TextSearchReplaceDialog.h"
#include "controls/GridDialogs.h"
#include "files/DrawingSideFiles.h"
#include "files/FrameFileHost.h"
#include "files/NewFileCommandHost.h"
#include "files/OptionAreas.h"
#include "formats/FormatSelectDialogs.h"
#include "formats/FormatsHooks.h"
#include "formats/PagePropertySheet.h"
#include "outside/entcore/Line.h"
#include "platform/core/system/AppProfile.h"
#include "render/ContactComments.h"
#include "render/EntityRenderer.h"
#include "render/PaintState.h"
#include "render/RenderPens.h"
#include "render/TextResolution.h"
#include "settings/AppSettingValues.h"
#include "settings/DssPageServices.h"
#include "settings/ProgramSettings.h"
#include "settings/SettingsHost.h"
#include "app/SymbolPreviewDialog.h"
#include "symbols/SymbolBar.h"
#include "symbols/SymbolCacheHooks.h"
#include "symbols/SymbolEditCommands.h"
#include "symbols/SymbolPlacement.h"
#include "view/LentraxView.h"
#include "view/ViewClipboard.h"
#include "view/ViewCommandHost.h"
#include "view/ViewDialogHost.h"
#include "tools/PDCutoff.h"
#include "view/ViewEditHost.h"
#include "tools/PDParameter.h"
#include "outside/entcore/Option.h"
#include "view/ViewHost.h"
#include "view/ViewScreenCommands.h"
#include "view/ViewServiceMessages.h"
#include "view/ViewState.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#ifndef KV_SOURCE_DIR
#error KV_SOURCE_DIR names the source tree
#endif

namespace {

// A cross-reference record of page 77 in the open drawing while it lives:
// a coil with its contact, a device twice and an I/O pair, all outside the
// page's grid.
struct HookReferencePage {
    // The fixture keeps a reference, not a copy, so the drawing has to outlive it; the destructor
    // goes back to the same drawing to take record 77 out again.
    CLentraxDoc& doc;
    // Holds the symbols by raw pointer and owns them. They stay in the list as long as the page
    // record made from them is in the drawing, and the destructor deletes them.
    CEntityList list;
    explicit HookReferencePage(CLentraxDoc& d) : doc(d)
    {
        // Six symbols, placed 10 apart by Add in this order: the coil HT1 at x 10 and its contact
        // at 20, the device HM7 at 30 and 40, the two ends of HSIG at 50 and 60. The checks look
        // for exactly these names and for the comment "hook coil", so a change here has to be
        // followed there.
        Add({{L"*CS", L"HT1"}, {L"*GC", L"hook coil"}});
        Add({{L"*AS", L"HT1"}});
        Add({{L"*DS", L"HM7"}});
        Add({{L"*DT", L"HM7"}});
        Add({{L"*IS", L"HSIG"}});
        Add({{L"*ID", L"HSIG"}});
        // Page 77 exists only as a cross-reference record. The drawing has two pages, so the
        // number clashes with neither page's own record, and any answer that says 77 can only have
        // come from this fixture.
        CPageInfo info;
        info.pageKind = 1;
        CCrossReferenceModel(doc).CollectPageReferences(&list, 77, info, FALSE);
    }
    ~HookReferencePage()
    {
        // The record goes first and the symbols after it, so the drawing holds no record of
        // symbols that are already deleted.
        CCrossReferenceModel(doc).RemovePageRecord(77);
        while (!list.IsEmpty())
            delete list.RemoveHead();
    }
    // Makes one symbol with one attribute text for each code and value pair, in the order given. A
    // coil with a comment is therefore one call with two pairs, while a coil and its contact are
    // two calls.
    void Add(std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> texts)
    {
        auto* symbol = new CSymbol;
        // The count is read before the symbol joins the list, so the first one gets x = 10 * (0 +
        // 1) = 10 and the sixth 10 * (5 + 1) = 60. No two symbols share a place.
        symbol->m_ptOrigin = CDoublePoint(10.0 * (list.GetCount() + 1), 10.0);
        symbol->m_nSymNo = 1;
        for (const auto& [code, value] : texts)
            symbol->m_AttList.AddTail(new CSymAttText(code, value));
        list.AddTail(symbol);
    }
};

// Keeps two of a row's four cells. ReadHookTable looks at the other two only through the number of
// cells.
struct HookTableRow {
    std::string hook;         // the first name in backticks of the hook cell
    std::string installedBy;  // the "installed by" cell
};

// Takes spaces off both ends and leaves inner ones and tabs alone. For " a b " the first other
// character is at 1 and the last at 3, so substr(1, 3) gives "a b".
std::string TrimCell(const std::string& s)
{
    // A cell of nothing but spaces, or an empty one, has no such character and comes back as an
    // empty string. Once one is found, the search from the end must find one too, so the length
    // worked out below cannot go wrong.
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The cells of a table line; a "|" inside backticks belongs to its cell.
std::vector<std::string> SplitTableLine(const std::string& line)
{
    std::vector<std::string> cells;
    std::string cell;
    bool code = false;
    // Starts at 1 to step over the bar that opens the line, which ReadHookTable has already made
    // sure of. A cell is stored only when its closing bar comes, so "| a | b |" gives "a" and "b",
    // and a line without its last bar comes out one cell short and fails the count of four.
    for (size_t i = 1; i < line.size(); ++i) {
        const char c = line[i];
        // The backtick flips the state and is still added to the cell, because ReadHookTable finds
        // the hook's name by its backticks. An unclosed one swallows the bars after it, which
        // again shows as a wrong number of cells.
        if (c == '`')
            code = !code;
        if (c == '|' && !code) {
            cells.push_back(TrimCell(cell));
            cell.clear();
        } else {
            cell += c;
        }
    }
    return cells;
}

// The rows of the table under "## Hooks the program installs".
std::vector<HookTableRow> ReadHookTable(std::string& problem)
{
    // The path is built from the source tree fixed at build time, so the test reads the same
    // document whatever folder it is started in.
    std::ifstream in(std::string(KV_SOURCE_DIR) + "/docs/ARCHITECTURE.md");
    // Failures are told through problem, with an empty result. It is not cleared on success, so
    // the caller has to pass an empty string and look at it before using the rows.
    if (!in) {
        problem = "docs/ARCHITECTURE.md cannot be read";
        return {};
    }
    std::vector<HookTableRow> rows;
    std::string line;
    // inSection holds from the matching heading to the next "## " line, inTable from the first
    // line with a bar. If the section or its table is not found at all, the result is empty with
    // no problem set; the tests then fail on the number of rows or on checks without a row.
    bool inSection = false, inTable = false;
    while (std::getline(in, line)) {
        // rfind with position 0 asks whether the line starts with the text. A "### " line does not
        // match, since its third character is another "#", so a smaller heading inside the section
        // does not end it.
        if (line.rfind("## ", 0) == 0) {
            if (inSection)
                break;
            // The whole line is compared, so the heading has to stay exactly like this, without
            // trailing blanks. A renamed heading means no rows are read.
            inSection = line == "## Hooks the program installs";
            continue;
        }
        if (!inSection)
            continue;
        // Text before the table is skipped, and the first line after it that does not begin with a
        // bar ends the reading. Only the first table of the section counts, and a blank line
        // inside it would cut off the rows below.
        if (line.rfind("|", 0) != 0) {
            if (inTable)
                break;
            continue;
        }
        const std::vector<std::string> cells = SplitTableLine(line);
        if (!inTable) {
            inTable = true;  // the heading line
            // The titles compared are those of the first and third columns, the two the rows are
            // taken from. A column put in between or swapped is noticed here instead of filling
            // the rows with the wrong cells.
            if (cells.size() != 4 || cells[0] != "hook" || cells[2] != "installed by") {
                problem = "the hook table's heading is not hook | header | installed by | not yet";
                return {};
            }
            continue;
        }
        // A bar that is written outside backticks inside a cell gives five cells and stops the
        // reading here, with the line quoted so that it can be found in the document.
        if (cells.size() != 4) {
            problem = "a row without four cells: " + line;
            return {};
        }
        // The line of dashes under the heading. It comes after the count, so it needs four cells
        // like any row.
        if (cells[0].rfind("---", 0) == 0)
            continue;
        // With no opening backtick, close takes over the "not found" value as well, so the one
        // test on close covers both a cell without backticks and one with a single backtick.
        const size_t open = cells[0].find('`');
        const size_t close = open == std::string::npos ? open : cells[0].find('`', open + 1);
        if (close == std::string::npos) {
            problem = "a row that names no hook in backticks: " + line;
            return {};
        }
        // Takes what stands between the two backticks. For "`KvSetAppShell`" open is 0 and close
        // 14, so substr(1, 13) is the bare name. Further names in backticks in the same cell are
        // left out, and the name has to match the one in the check lists letter for letter.
        rows.push_back({cells[0].substr(open + 1, close - open - 1), cells[2]});
    }
    return rows;
}

// A dash, "the default" and an empty cell mean that the program installs nothing; any other text
// is taken as the name of an installer. A new wording for "not installed" would therefore have to
// be added here, or the row would ask for a check.
bool IsMarkedInstalled(const HookTableRow& row)
{
    return row.installedBy != "—" && row.installedBy != "the default" && !row.installedBy.empty();
}

// What the checks look at: the started program with its drawing shown.
struct HookRun {
    // All members refer to objects owned elsewhere: the folder and the program by the test's body,
    // the rest by the running program. They hold until the program is shut down.
    KvScratchFolder& dir;
    CLentraxApp& app;
    CMainFrame* main;
    HWND frame;
    CLentraxView* view;
    CLentraxDoc* doc;
    CToolBarControls& controls;
};

// A check of each installed hook, by the hook's name in the table.
using HookChecks = std::vector<std::pair<std::string, std::function<void()>>>;

// The program shell, the settings and the document hooks.
void AddShellSettingsAndDocumentChecks(HookChecks& checks, HookRun& run)
{
    // These names are references to the members of run, not copies of them. The lambdas below
    // capture by reference and are called long after this function has returned; a local pointer
    // copied from run would be gone by then, while run itself lives in the test's body until all
    // checks have been made. The other Add functions do the same.
    CLentraxApp& app = run.app;
    CMainFrame* const& main = run.main;
    const HWND& frame = run.frame;
    CLentraxDoc* const& doc = run.doc;
    checks.insert(checks.end(), {
        // The shell also answers for the shown drawing: its PLC type and,
        // for a version-7.0 drawing, its own fonts 2 to 5.
        {"KvSetAppShell",
         [&] {
             // The cast succeeds only if the shell in force is the program's own class, so a lower
             // layer's default left in place gives null and fails.
             EXPECT_NE(dynamic_cast<CLentraxAppShell*>(&KvAppShell()), nullptr);
             ZbnHeaderED& header = doc->m_ZbnHeader;
             // The whole header is kept and put back. All checks look at one running program and
             // one drawing, so whatever a check changes would show up in the others.
             const ZbnHeaderED saved = header;
             header.plcType = 7;
             header.plcSubCode = 2;
             // Index 3 is written and font 5 is asked for below: the drawing's own fonts start
             // with number 2 at index 0, so font n is at n - 2.
             ZbnSetText(header.fontName[3], L"Face Five");
             header.fontCharSet[3] = 128;
             WORD type = 0, sub = 0;
             EXPECT_TRUE(KvAppShell().GetActiveDrawingPlcType(type, sub));
             EXPECT_EQ(type, 7);
             EXPECT_EQ(sub, 2);
             const struct {
                 int n;
                 bool known;
             } fonts[] = {{5, true}, {1, false}, {6, false}};
             for (const auto& f : fonts) {
                 CString face;
                 BYTE charSet = 0;
                 EXPECT_EQ(KvAppShell().GetActiveDrawingFont(f.n, face, charSet), f.known) << "font " << f.n;
                 if (f.known) {
                     EXPECT_EQ(face, L"Face Five");
                     EXPECT_EQ(charSet, 128);
                 }
             }
             // Between the copy and this line there are only EXPECTs, which go on after a failure,
             // so the header is put back even when one of them fails. An ASSERT in between would
             // leave the lambda with the changed header.
             header = saved;
             // A print date stamped into the file reaches the shown page.
             if (CDataContainer* shown = doc->GetPageData(1)) {
                 // Two different dates are written, 1234567 and then 7654321, so the second look
                 // cannot pass on what the first call left behind.
                 const std::int64_t before = shown->m_PageInfo.m_tmPrint;
                 KvAppShell().SetCachedPagePrintDate(doc->GetPathName(), 1, 1234567);
                 EXPECT_EQ(shown->m_PageInfo.m_tmPrint, 1234567);
                 // The drawing is found by its path in any letter case.
                 CString lower = doc->GetPathName();
                 lower.MakeLower();
                 KvAppShell().SetCachedPagePrintDate(lower, 1, 7654321);
                 EXPECT_EQ(shown->m_PageInfo.m_tmPrint, 7654321);
                 shown->m_PageInfo.m_tmPrint = before;
             }
             // The background colour the user set, which the inverted marks
             // are drawn against.
             const int background = TheProgramSettings().color.background;
             TheProgramSettings().color.background = 0;
             EXPECT_EQ(KvAppShell().GetBackgroundColor(), 0u);
             // The inverted colour turns round the lowest byte and keeps the others. From 0 it
             // becomes 0xFF, which is 255; from 0x102030 the 0x30 becomes 0xFF - 0x30 = 0xCF,
             // which gives 0x1020CF.
             EXPECT_EQ(GetInvertedBackColor(), 255u);
             TheProgramSettings().color.background = 0x102030;
             EXPECT_EQ(GetInvertedBackColor(), static_cast<COLORREF>(0x1020CF));
             TheProgramSettings().color.background = background;
             // The entity list of a page container.
             CDataContainer page;
             page.m_pList = new CEntityList;
             // Compared as pointers: the shell has to hand out the container's own list and not a
             // copy, as callers that change the list change the page.
             EXPECT_EQ(KvAppShell().GetPageEntityList(&page), page.m_pList);
         }},
        {"SetSettingsMainWindow", [&] { EXPECT_EQ(GetSettingsMainWindow(), frame); }},
        {"SetSettingsHelpFile",
         [&] { EXPECT_EQ(GetSettingsHelpFile(), KvPathCombine(app.m_strProgramFolder, L"Help/KVDudeviZ.chm")); }},
        {"SetSettingsUiScale", [] { EXPECT_GT(GetSettingsUiScale(), 0.0); }},
        {"SetSettingsAppServices",
         [&] {
             const SettingsAppServices& services = GetSettingsAppServices();
             // The count is called on the next line, so the entries have to be there first. An
             // ASSERT inside a lambda leaves only that lambda; the test goes on with the next hook
             // of the table.
             ASSERT_TRUE(services.pageClasses && services.pageClassCount && services.savePageClasses &&
                         services.copySettingsToUser && services.chooseFormatFile);
             EXPECT_EQ(services.pageClassCount(), CPageClassTable::kCount);
         }},
        {"SetDocumentMainWindow", [&] { EXPECT_EQ(GetDocumentMainWindow(), frame); }},
        {"KvSetSymbolServices",
         [&] { EXPECT_EQ(&KvSymbolServices(), static_cast<CSymbolServices*>(&app.SymbolHooks())); }},
        {"SetDocumentCaches",
         [&] { EXPECT_EQ(&DocumentCaches(), static_cast<CDocumentCaches*>(&app.SymbolHooks())); }},
        {"SetSymbolDefinitionSource",
         [&] {
             // One object, the program's symbol hooks, stands behind the symbol services, the
             // document caches and the symbol definitions. The cast names the base in question,
             // since the bases of one object may lie at different addresses.
             EXPECT_EQ(GetSymbolDefinitionSource(), static_cast<CSymbolDefinitionSource*>(&app.SymbolHooks()));
         }},
        {"SetDssPageServices",
         [&] {
             // An empty entry could not be called on the next line, which asks that the layer list
             // be the frame's own object.
             ASSERT_TRUE(GetDssPageServices().layerList);
             EXPECT_EQ(GetDssPageServices().layerList(), &main->Layers());
         }},
        {"SetDocumentFrameLink",
         [] {
             EXPECT_NE(dynamic_cast<CMainFrameDocumentLink*>(&DocumentFrameLink()), nullptr);
             // The symbol bar answers whether its library has a number.
             CSymbolBar* bar = KvSymbolBar();
             ASSERT_NE(bar, nullptr);
             // The names are kept by number less one: index 41 is symbol 42. Number 43 would be
             // index 42, which stays without a name, so the bar has to refuse it.
             bar->m_Numbering.m_Names[41] = L"Hook";
             EXPECT_TRUE(DocumentFrameLink().SelectSymbolBarSymbol(42));
             EXPECT_FALSE(DocumentFrameLink().SelectSymbolBarSymbol(43));
             DocumentFrameLink().ResetSymbolBar();
             // The made-up name was only in memory. Reading the library again drops it, which
             // proves the reload and tidies up after the check at once.
             EXPECT_FALSE(bar->HasSymbol(42)) << "the reload reads the library again";
         }},
        // The drawing opened without a REF file: the page table and the
        // cross-reference records of its two pages were built.
        {"SetDrawingSideData",
         [&] {
             // The same object is expected, not just the same kind, since the circuit side's data
             // is one shared instance.
             EXPECT_EQ(&DrawingSideData(), &TheCircuitSideData());
             // Both tables hold one entry for each page in the header, also when no REF file was
             // there to read them from.
             EXPECT_EQ(doc->m_PageTable.GetCount(), doc->m_ZbnHeader.pageCount);
             EXPECT_EQ(doc->m_RefManagers.GetCount(), doc->m_ZbnHeader.pageCount);
             EXPECT_NE(doc->m_pRefNameMap, nullptr);
             // The REF file is written beside the drawing, and checked.
             const CString ref = ReplaceExtWithRef(doc->GetPathName());
             DrawingSideData().WriteRefFile(*doc, doc->GetPathName());
             CFileStatus written;
             ASSERT_TRUE(CFile::GetStatus(ref, written));
             // A lower bound of four bytes for each page and two more: with two pages at least 4 *
             // 2 + 2 = 10. It shows that the page table was written and not just an empty file
             // made.
             EXPECT_GE(written.m_size, 4u * doc->m_ZbnHeader.pageCount + 2);
             // Deleting is part of the check and also leaves the folder as it was, so that the
             // drawing is again one without a REF file.
             DrawingSideData().DeleteRefFile(*doc, doc->GetPathName());
             EXPECT_FALSE(CFile::GetStatus(ref, written));
         }},
        {"SetPageDialogLink",
         [] {
             // typeid of a reference to a class with virtual functions tells the class of the
             // object behind it. If it differs from the base class, something derived has been
             // installed; which class it is stays open. The same test is used below wherever the
             // program's class is not named.
             const CPageDialogLink& installed = PageDialogLink();
             EXPECT_NE(typeid(installed), typeid(CPageDialogLink));
             // Format titles come from the frame's format list.
             ASSERT_TRUE(KvTakeFormatList());
             auto* entry = new CFormatTable;
             entry->file = L"TITLED";
             entry->title = L"Title of the format";
             // The list is changed only between taking and releasing it, and it is released before
             // the title is asked for. A reader may be turned away while the list is held, as the
             // check of KvSetFormatListSource shows.
             g_formatList.AddTail(entry);
             KvReleaseFormatList();
             // Stored in capitals and asked for in small letters, so the file name has to be found
             // in any letter case.
             EXPECT_EQ(PageDialogLink().GetFormatTitle(L"titled"), L"Title of the format");
             ASSERT_TRUE(KvTakeFormatList());
             // The list keeps plain pointers, so the entry leaves it before it is deleted, and
             // both happen while the list is held.
             g_formatList.RemoveAt(g_formatList.Find(entry));
             delete entry;
             KvReleaseFormatList();
         }},
    });
}

// The view's host, snap modes, option areas, text dialogs and edits.
void AddViewChecks(HookChecks& checks, HookRun& run)
{
    CLentraxDoc* const& doc = run.doc;
    checks.insert(checks.end(), {
        {"SetViewHost",
         [] {
             const CViewHost& installed = ViewHost();
             EXPECT_NE(typeid(installed), typeid(CViewHost));
             // The symbol bar takes a page's library once.
             CSymbolBar* bar = KvSymbolBar();
             ASSERT_NE(bar, nullptr);
             const CString was = bar->GetLibraryName();
             // A new library is taken and answers TRUE; the same name in small letters is the same
             // library and answers FALSE, and the title keeps its first spelling. At the end the
             // bar gets back the library it had.
             EXPECT_TRUE(ViewHost().SetSymbolBarFile(L"HOOKLIB"));
             EXPECT_FALSE(ViewHost().SetSymbolBarFile(L"hooklib"));
             EXPECT_EQ(bar->GetLibraryTitle(), L"HOOKLIB");
             bar->SetSymbolFile(was, TRUE);
             // The symbol property dialog answers for a symbol page.
             CScriptedUser user;
             // The answer is set up before the call, since EditSymbolPageFields opens the dialog
             // and comes back only after it has closed.
             user.OnDialog(283, [](CDialogDriver& d) {
                 d.SetText(1139, L"12");
                 d.SetText(1140, L"Relay");
                 d.Click(IDOK);
             });
             // The fields start with 3 and "Coil" and the dialog types 12 and "Relay", so the
             // values seen afterwards can only come from the dialog.
             KvSymbolPageFields fields;
             fields.number = 3;
             fields.name = L"Coil";
             EXPECT_TRUE(ViewHost().EditSymbolPageFields(fields, FALSE));
             EXPECT_EQ(fields.number, 12);
             EXPECT_EQ(fields.name, L"Relay");
             // A sign-symbol page has the Signature Symbol Registration.
             user.AnswerDialog(556, IDCANCEL);
             EXPECT_FALSE(ViewHost().EditSymbolPageFields(fields, TRUE));
             // TRUE as second argument leads to dialog 556 instead of 283. The same scripted user
             // has already answered 283, so only the last entry of its list is looked at.
             EXPECT_EQ(user.DialogsRun().back(), 556u);
             // The PLC-bar state: a changed pair once, then the same pair again.
             ViewHost().IsPlcBarStateChanged(FALSE, FALSE);
             // The call before this one serves only to set a known pair. Each call is compared
             // with the pair of the call before and then remembered: TRUE/TRUE differs from
             // FALSE/FALSE, the same pair again does not, and TRUE/FALSE differs in one half,
             // which is enough.
             EXPECT_TRUE(ViewHost().IsPlcBarStateChanged(TRUE, TRUE));
             EXPECT_FALSE(ViewHost().IsPlcBarStateChanged(TRUE, TRUE));
             EXPECT_TRUE(ViewHost().IsPlcBarStateChanged(TRUE, FALSE));
             // The command bars follow the document kind: symbols (also a drawing's
             // own), format (also a drawing's own), drawing.
             auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
             ASSERT_NE(frame, nullptr);
             // A bar the frame does not have counts as not shown, so the loop reports a wrong
             // state and does not follow a null pointer.
             const auto shown = [frame](UINT id) {
                 CControlBar* b = frame->GetControlBar(id);
                 return b != nullptr && b->IsWindowVisible() != FALSE;
             };
             // Kind 1 comes once after a symbol kind and once after a format kind, so the loop
             // also proves that each of the two bars is hidden again. It ends with kind 1, the
             // kind of the drawing that is shown.
             const struct {
                 int kind;
                 bool symbols, format;
             } kinds[] = {{4, true, false}, {3, false, true}, {5, true, false}, {1, false, false},
                          {6, true, false}, {7, false, true}, {1, false, false}};
             for (const auto& k : kinds) {
                 ViewHost().ShowCommandBars(k.kind);
                 EXPECT_EQ(shown(33074), k.symbols) << k.kind;
                 EXPECT_EQ(shown(33155), k.format) << k.kind;
             }
             // The full-screen state and the command bars' buttons are the frame's.
             EXPECT_FALSE(ViewHost().IsFullScreen());
             RECT button{};
             EXPECT_TRUE(ViewHost().GetCommandBarButtonRect(1, button));
             EXPECT_LT(button.left, button.right);
             EXPECT_TRUE(ViewHost().GetCircuitBarButtonRect(0, button));
             // The group menus open 10 right and 2 down of the button while
             // the bar is docked, at any edge, and 3 right and 11 down while
             // it floats.
             auto* commandBar = dynamic_cast<CToolBar*>(frame->GetControlBar(33070));
             ASSERT_NE(commandBar, nullptr);
             // Works out only what the view host adds to the button's place. GetItemRect is in the
             // bar's own coordinates and the host answers in screen coordinates, so the bar's
             // origin on the screen is taken off as well: with the item at 24, the origin at 100
             // and an answer of 134, the shift is 10.
             const auto shiftOfButton = [commandBar] {
                 CRect item;
                 commandBar->GetItemRect(1, &item);
                 CPoint origin(0, 0);
                 commandBar->ClientToScreen(&origin);
                 RECT shown{};
                 ViewHost().GetCommandBarButtonRect(1, shown);
                 return CPoint(shown.left - item.left - origin.x, shown.top - item.top - origin.y);
             };
             // Floating stands between two docked places, so the shift has to change from 10, 2 to
             // 3, 11 and back again. An answer worked out once and kept would fail.
             const struct {
                 UINT dock;  // 0: floating
                 CPoint shift;
             } docks[] = {{AFX_IDW_DOCKBAR_LEFT, CPoint(10, 2)},
                          {0, CPoint(3, 11)},
                          {AFX_IDW_DOCKBAR_RIGHT, CPoint(10, 2)},
                          {AFX_IDW_DOCKBAR_TOP, CPoint(10, 2)}};
             for (const auto& d : docks) {
                 if (d.dock != 0)
                     frame->DockControlBar(commandBar, d.dock);
                 else
                     frame->FloatControlBar(commandBar, CPoint(300, 300));
                 // Measured anew after each move, since both the bar's origin and its buttons may
                 // have moved with it.
                 const CPoint shift = shiftOfButton();
                 EXPECT_EQ(shift.x, d.shift.x) << d.dock;
                 EXPECT_EQ(shift.y, d.shift.y) << d.dock;
             }
             // A Ctrl zoom-window drag's area waits for the next window.
             ViewHost().SetPendingWindow(CDoubleRect(10, 200, 110, 100), TRUE);
             // The third value of the rectangle given, 110, comes back as x2. The area is then
             // cleared, so that it does not wait for a later window command.
             EXPECT_EQ(ViewHost().GetPendingWindowRect().x2, 110.0);
             ViewHost().ClearPendingWindowRect();
         }},
        // A one-shot centre snap: the view clears its switch and the
        // program's view host takes the frame's mode back with it.
        {"CSnapModes",
         [] {
             CSnapModes& modes = CSnapModes::Get();
             // Flag and lock are one state for the whole program, so both are kept and put back at
             // the end.
             const int savedFlag = modes.Flag(kSnapCenter), savedLock = modes.Lock(kSnapCenter);
             // Switched on but not locked makes the mode a one-shot. PublishToView carries it over
             // to the view's own switch, which is looked at next.
             modes.Flag(kSnapCenter) = 1;
             modes.Lock(kSnapCenter) = 0;
             modes.PublishToView();
             EXPECT_TRUE(TheViewState().snapCentre);
             // Plays the view's part after a centre snap: it clears only its own switch. The
             // frame's flag is still 1 until UpdateDetectButtons compares the two, and with a lock
             // of 0 it has to fall back to 0.
             TheViewState().snapCentre = FALSE;
             ViewHost().UpdateDetectButtons(0, 0);
             EXPECT_EQ(modes.Flag(kSnapCenter), 0);
             EXPECT_FALSE(TheViewState().snapCentre);
             // The flags are set first and published after that; without the publishing the view
             // would keep the state of this check.
             modes.Flag(kSnapCenter) = savedFlag;
             modes.Lock(kSnapCenter) = savedLock;
             modes.PublishToView();
         }},
        {"KvSetOptionAreaEditor",
         [] {
             EXPECT_NE(KvGetOptionAreaEditor(), nullptr);
             // The program's editor runs Option Area Setting (593); Cancel
             // leaves the area as it was.
             CScriptedUser user;
             // Registered before the editor is called, as the dialog waits for an answer inside
             // that call.
             user.OnDialog(593, [](CDialogDriver& d) { d.Click(IDCANCEL); });
             COption area;
             EXPECT_FALSE(KvGetOptionAreaEditor()(nullptr, area));
             ASSERT_FALSE(user.DialogsRun().empty());
             EXPECT_EQ(user.DialogsRun().back(), 593u);
             EXPECT_TRUE(area.m_strName.IsEmpty());
         }},
        {"KvSetTextDialogRunner",
         [] {
             const CTextDialogRunner& runner = KvTextDialogRunner();
             EXPECT_NE(typeid(runner), typeid(CTextDialogRunner));
             // The dialog text input takes what is typed in the frame's box.
             CScriptedUser user;
             // The text goes to the control with the frame combo's ID, read while the dialog is
             // open, so no fixed number stands here. The box is asserted because its window handle
             // is asked for on the next line.
             user.OnDialog(620, [](CDialogDriver& d) {
                 CComboBoxAc* box = CComboBoxAc::GetStatusMainCombo();
                 ASSERT_NE(box, nullptr);
                 d.SetText(::GetDlgCtrlID(box->GetSafeHwnd()), L"K1^K2");
                 d.Click(IDOK);
             });
             int vertical = 0;
             CString text;
             EXPECT_EQ(KvTextDialogRunner().RunTextInput(vertical, text), IDOK);
             EXPECT_EQ(text, L"K1^K2");
             EXPECT_EQ(vertical, 0);
             // The string change walks the picked texts in dialog 279.
             CText picked;
             // The list gets the address of a text on the stack. CObList does not delete its
             // elements, and the run with Cancel has to leave the text alone, so nothing is freed
             // here.
             picked.SetText(L"Q");
             CObList list;
             list.AddTail(&picked);
             // It shows the text in the frame's box, and leaves it in the box's
             // list only while the history is kept.
             CComboBoxAc* frameBox = CComboBoxAc::GetStatusMainCombo();
             ASSERT_NE(frameBox, nullptr);
             const int history = TheProgramSettings().text.history;
             // The order matters. Without history the "Q" must not be in the box afterwards, with
             // history it must; the other way round, the "Q" kept by the first turn would still be
             // found in the second.
             for (int keep : {0, 1}) {
                 TheProgramSettings().text.history = keep;
                 CString shown;
                 // Set up again in each turn, with a shown that is new each time, so a text from
                 // the first turn cannot pass for one of the second.
                 user.OnDialog(279, [&](CDialogDriver& d) {
                     shown = d.Text(::GetDlgCtrlID(frameBox->GetSafeHwnd()));
                     d.Click(IDCANCEL);
                 });
                 EXPECT_EQ(KvTextDialogRunner().RunTextChange(nullptr, &list), IDCANCEL);
                 ASSERT_FALSE(user.DialogsRun().empty());
                 EXPECT_EQ(user.DialogsRun().back(), 279u);
                 EXPECT_EQ(shown, CString(L"Q"));
                 // A position of 0 or more means found. It is compared with keep == 1, so one line
                 // covers both turns.
                 EXPECT_EQ(frameBox->FindStringExactCase(L"Q") >= 0, keep == 1) << "history " << keep;
                 // The frame's box is lent to the dialog for the run; afterwards it has to be
                 // hidden again.
                 EXPECT_FALSE(frameBox->IsWindowVisible());
             }
             TheProgramSettings().text.history = history;
         }},
        {"SetViewEditHost",
         [&] {
             const CViewEditHost& host = ViewEditHost();
             EXPECT_NE(typeid(host), typeid(CViewEditHost));
             // External Device Name Change asks the name in dialog 576.
             CScriptedUser user;
             // A name typed over an empty one and closed with OK has to come back through the
             // reference, with TRUE as the answer.
             user.OnDialog(576, [](CDialogDriver& d) {
                 d.SetText(1068, L"MCC-2");
                 d.Click(IDOK);
             });
             CString name;
             EXPECT_TRUE(ViewEditHost().EditDeviceName(name));
             EXPECT_EQ(name, CString(L"MCC-2"));
             // Up/Down Height Change asks the height and the mark in dialog 616.
             user.OnDialog(616, [](CDialogDriver& d) {
                 d.SetText(2171, L"-300");
                 d.Select(1936, 2);
                 d.Click(IDOK);
             });
             // The start values 50 and 0 differ from what the dialog sets, so neither result can
             // be a value left untouched. The height may be negative, and the mark is the index
             // picked in the list, here 2.
             int height = 50;
             DWORD mark = 0;
             EXPECT_TRUE(ViewEditHost().EditRiseMark(height, mark));
             EXPECT_EQ(height, -300);
             EXPECT_EQ(mark, 2u);
             // A cable's name and comment in dialog 613, shown with the old texts.
             CString shownName;
             // The handler reads the old name before it types the new one. That order shows both
             // directions: W1 goes into the dialog and W9 comes out.
             user.OnDialog(613, [&](CDialogDriver& d) {
                 shownName = d.Text(1020);
                 d.SetText(1020, L"W9");
                 d.SetText(1004, L"pump");
                 d.Click(IDOK);
             });
             CString cableName = L"W1", cableComment;
             EXPECT_TRUE(ViewEditHost().EditCable(cableName, cableComment));
             EXPECT_EQ(shownName, CString(L"W1"));
             EXPECT_EQ(cableName, CString(L"W9"));
             EXPECT_EQ(cableComment, CString(L"pump"));
             // FROM/TO display values in dialog 678; Cancel keeps them.
             user.OnDialog(678, [](CDialogDriver& d) { d.Click(IDCANCEL); });
             DWORD most = 3, rowCount = 1;
             EXPECT_FALSE(ViewEditHost().EditFromTo(most, rowCount));
             EXPECT_EQ(most, 3u);
             // A text along an arc: dialog 679 under its property caption
             // shows the copy's angles; OK gives the typed ones back.
             {
                 // The figure keeps its angles in radians, while the dialog and the two values
                 // handed over are in degrees: 0.5236 is 30 degrees and 1.5708 is 90.
                 CCircumStr arc;
                 arc.SetText(L"ARC");
                 arc.m_dStartAngle = 0.5235987755982988;  // 30 degrees
                 arc.m_dSweepAngle = 1.5707963267948966;  // 90 degrees
                 CString shownStart, shownSweep;
                 user.OnDialog(679, [&](CDialogDriver& d) {
                     shownStart = d.Text(2346);
                     shownSweep = d.Text(2348);
                     d.SetText(2348, L"120");
                     d.Click(IDOK);
                 });
                 double start = 30.0, sweep = 90.0;
                 EXPECT_TRUE(ViewEditHost().EditCircumText(*doc, arc, start, sweep));
                 // Read back as numbers, so it does not matter how many decimals the dialog shows.
                 EXPECT_EQ(std::wcstod(shownStart.GetString(), nullptr), 30.0);
                 EXPECT_EQ(std::wcstod(shownSweep.GetString(), nullptr), 90.0);
                 EXPECT_DOUBLE_EQ(start, 30.0);
                 // Only the sweep was typed over: 90 becomes 120, and the start comes back as the
                 // 30 it was. The result is handed out in the two values, and the text of the arc
                 // stays the same.
                 EXPECT_DOUBLE_EQ(sweep, 120.0);
                 EXPECT_EQ(CString(arc.m_Text), CString(L"ARC"));
             }
             // Only an embedded-symbol window edits a symbol; the drawing
             // has none. The format folder is the settings' as they are now.
             EXPECT_EQ(ViewEditHost().GetEmbeddedSymbol(*doc), nullptr);
             const CString savedFormats = TheAppSettingValues().pathFormat;
             TheAppSettingValues().pathFormat = L"/changed/formats";
             EXPECT_EQ(ViewEditHost().GetFormatFolder(), CString(L"/changed/formats"));
             TheAppSettingValues().pathFormat = savedFormats;
             // The version-4.0 group warning (template 517) stores its own
             // box on OK, 0 included; Escape keeps what was stored.
             CWinApp* app = AfxGetApp();
             ASSERT_NE(app, nullptr);
             // In the first case a stored 1 becomes 0 on OK with the box untouched, so the box
             // does not start from the stored value. The second stores a tick. The third would
             // turn 1 into 0 if Cancel stored anything, and has to leave the 1.
             const struct {
                 int stored;
                 bool check;
                 UINT button;
                 int expected;
             } cases[] = {{1, false, IDOK, 0}, {0, true, IDOK, 1}, {1, false, IDCANCEL, 1}};
             for (const auto& c : cases) {
                 app->WriteProfileInt(L"ALERT", L"DISABLE_V40GROUP", c.stored);
                 user.OnDialog(517, [&](CDialogDriver& d) {
                     // The warning sign stands beside the text.
                     EXPECT_GT(CDialogDriver::ShownPicture(d.Control(1809)).cx, 0);
                     const COLORREF sign = CDialogDriver::ShownPicturePixel(d.Control(1809), 0.4, 0.78);
                     // Much red with little blue means yellow or orange. A blank white, grey or
                     // black picture has equal parts of both and fails one of the two lines.
                     EXPECT_GT(GetRValue(sign), 200);
                     EXPECT_LT(GetBValue(sign), 80);
                     if (c.check)
                         d.Check(1810);
                     d.Click(static_cast<int>(c.button));
                 });
                 // The answer is FALSE in all three cases, OK included. What the user chose is
                 // therefore seen only in the profile.
                 EXPECT_FALSE(ViewEditHost().ShowV40GroupWarning());
                 // The default of -1 differs from both stored values, so an entry that was not
                 // written cannot be taken for a 0.
                 EXPECT_EQ(static_cast<int>(app->GetProfileInt(L"ALERT", L"DISABLE_V40GROUP", -1)), c.expected);
             }
         }},
    });
}

// The view's dialogs, title keywords, format lists and command dialogs.
void AddViewDialogChecks(HookChecks& checks, HookRun& run)
{
    KvScratchFolder& dir = run.dir;
    CLentraxView* const& view = run.view;
    CLentraxDoc* const& doc = run.doc;
    checks.insert(checks.end(), {
        {"SetViewDialogHost",
         [&] {
             ASSERT_NE(KvLentraxViewDialogHost(), nullptr);
             EXPECT_EQ(&ViewDialogHost(), KvLentraxViewDialogHost());
             EXPECT_EQ(ViewDialogHost().GetTemplateFolder(), TheAppSettingValues().pathTemplate);
             {
                 // Create Meta File: the chooser opens by itself; Create
                 // stays grey until a file is chosen.
                 CScriptedUser user;
                 // File choosers are answered in the order queued: the one that opens by itself is
                 // cancelled, and the one opened by the click on 1250 gets the path.
                 user.QueueFileDialogCancel();
                 user.QueueFileDialogAnswer(L"/tmp/hook-page.emf");
                 user.OnDialog(378, [](CDialogDriver& d) {
                     // Lets waiting messages be handled, so that the first chooser has come and
                     // gone before the button is looked at. Without it the look at OK could come
                     // too early, and the click would meet the wrong answer in the queue.
                     CScriptedUser::Pump();
                     EXPECT_FALSE(d.IsEnabled(IDOK));
                     EXPECT_FALSE(d.IsVisible(1051));
                     d.Click(1250);
                     EXPECT_TRUE(d.IsEnabled(IDOK));
                     d.Check(1401, BST_UNCHECKED);
                     d.Click(IDOK);
                 });
                 KvMetafileChoice choice;
                 EXPECT_TRUE(ViewDialogHost().AskMetafile(TRUE, choice));
                 EXPECT_EQ(choice.path, CString(L"/tmp/hook-page.emf"));
                 EXPECT_FALSE(choice.allBlack);
                 EXPECT_FALSE(choice.withFormat);
             }
             const CString saved = TheAppSettingValues().pathPattern;
             ViewDialogHost().SetPatternFolder(L"C:\\patterns\\new");
             // The host is only a door to the settings: the folder set through it has to stand in
             // the settings and come back through the host's own getter. The old folder is put
             // back after that.
             EXPECT_EQ(TheAppSettingValues().pathPattern, L"C:\\patterns\\new");
             EXPECT_EQ(ViewDialogHost().GetPatternFolder(), L"C:\\patterns\\new");
             TheAppSettingValues().pathPattern = saved;
             // The frame's write suppression and the permission read at start.
             for (BOOL on : {TRUE, FALSE}) {
                 // TRUE comes first, so the loop ends with the suppression off. Left on, it would
                 // make IsQuietClose answer TRUE in the check of SetNewFileCommandHost, which
                 // expects FALSE to begin with.
                 SetPageWriteSuppressed(on);
                 EXPECT_EQ(ViewDialogHost().IsSaveSuppressed(), on);
             }
             // The permission belongs to the whole program and is put back after both values have
             // been tried. The host has to read it at each call, since it changes between the two
             // turns.
             const int permission = TheDocumentAppState().libraryEditPermission;
             for (int value : {0, 1}) {
                 TheDocumentAppState().libraryEditPermission = value;
                 EXPECT_EQ(ViewDialogHost().HasAdminPermission(), value != 0 ? TRUE : FALSE);
             }
             TheDocumentAppState().libraryEditPermission = permission;
             // No format, nothing opened.
             EXPECT_FALSE(ViewDialogHost().OpenEmbeddedFormat(L"t", L"C:\\none.PDW", 1, nullptr));
             {
                 // Reference Table Setting: circuit/'s dialog over the block.
                 CScriptedUser user;
                 user.OnDialog(486, [](CDialogDriver& d) {
                     d.Click(1222);
                     d.SetText(1227, L"7");
                     d.Click(IDOK);
                 });
                 // The block starts as zeros, so the 7 read back as a 16-bit value at kStairs must
                 // have been written by the dialog's OK.
                 reference block{};
                 EXPECT_TRUE(ViewDialogHost().EditReferenceTable(block));
                 EXPECT_EQ(block.I16(reference::kStairs), 7);
             }
             {
                 // Page Property of a drawing page: the frame's page
                 // property sheet over the page's record; Cancel changes
                 // nothing.
                 CScriptedUser user;
                 user.AnswerDialog(24237, IDCANCEL);
                 CDataContainer* page = view->m_pPage;
                 ASSERT_NE(page, nullptr);
                 const CString name = page->m_PageInfo.m_strPageName;
                 EXPECT_FALSE(ViewDialogHost().EditPageProperties(*doc, view->m_nPage, *page));
                 // The whole list of dialogs is compared, not just the last one: the sheet ran
                 // once and no other dialog came before or after it.
                 EXPECT_EQ(user.DialogsRun(), std::vector<UINT>{24237});
                 EXPECT_EQ(page->m_PageInfo.m_strPageName, name);
             }
             {
                 // The pattern dialogs of tools/: registration (643) hands
                 // back the folder, name and texts; the paste dialog (415)
                 // without a row chosen stays open until cancelled.
                 CScriptedUser user;
                 user.OnDialog(643, [](CDialogDriver& d) {
                     d.SetText(1118, L"/tmp");
                     d.SetText(1119, L"hook-pattern");
                     d.SetText(1004, L"Motor starter");
                     d.Click(IDOK);
                 });
                 // OK without a chosen row must not close the dialog. The handler notes whether it
                 // is still open and then cancels, as the run would otherwise not come to an end.
                 bool stayed = false;
                 user.OnDialog(415, [&](CDialogDriver& d) {
                     d.Click(IDOK);
                     stayed = d.IsOpen();
                     d.Click(IDCANCEL);
                 });
                 // A document of its own, which hides the drawing's doc inside this block. It
                 // lives on the stack, so m_bAutoDelete is off to keep the framework from deleting
                 // it.
                 CLentraxDoc doc;
                 doc.m_bAutoDelete = FALSE;
                 doc.m_nDocKind = 1;
                 CDataContainer page;
                 KvPatternSaveChoice save;
                 // The three texts are read right after this, and they mean something only if the
                 // dialog was closed with OK.
                 ASSERT_TRUE(ViewDialogHost().AskPatternSave(doc, page, FALSE, save));
                 EXPECT_EQ(save.folder, L"/tmp");
                 EXPECT_EQ(save.fileName, L"hook-pattern");
                 EXPECT_EQ(save.description, L"Motor starter");
                 KvPatternLoadChoice load;
                 load.folder = L"/tmp";
                 EXPECT_FALSE(ViewDialogHost().AskPatternLoad(doc, page, FALSE, load));
                 EXPECT_TRUE(stayed);
             }
         }},
        {"KvSetCutoffPasteStarter",
         [&] {
             // Clipping's paste buffer gets its source and base point from
             // the drawing view, and the paste starts when asked.
             EXPECT_FALSE(KvCutoffPasteStarterInForce()(nullptr, L"a.PDW", 2, CDoublePoint(1, 2), FALSE));
             // One entity is put into the clipboard by hand, so there is something to paste. The
             // starter itself only fills in where it came from.
             TheViewClipboard().list.AddTail(new CMovePen(CDoublePoint(0, 0)));
             // With FALSE as last argument the source path, page and base point are set but no
             // paste begins, which is why the interrupt type must not be 5 yet. The same call with
             // TRUE then starts it.
             ASSERT_TRUE(KvCutoffPasteStarterInForce()(view, L"C:\\d\\a.PDW", 2, CDoublePoint(30, 40), FALSE));
             EXPECT_EQ(TheViewClipboard().sourcePath, L"C:\\d\\a.PDW");
             EXPECT_EQ(TheViewClipboard().sourcePage, 2);
             EXPECT_EQ(TheViewClipboard().basePoint, CDoublePoint(30, 40));
             EXPECT_NE(CPDFuncManager::GetInterruptType(), 5);
             ASSERT_TRUE(KvCutoffPasteStarterInForce()(view, L"C:\\d\\a.PDW", 2, CDoublePoint(30, 40), TRUE));
             EXPECT_EQ(CPDFuncManager::GetInterruptType(), 5);
             // The paste is ended first and the clipboard emptied after it, so the tool is not
             // left running over entities that are gone.
             CPDFuncManager::EndInterruptTool();
             KvEmptyViewClipboard();
         }},
        {"KvSetTitleKeywordSource",
         [&] {
             // The message carries the source in WPARAM and the place for the result in LPARAM,
             // but no size. The buffer therefore has to have the agreed capacity.
             std::vector<wchar_t> out(kViewExpandedTextCapacity);
             const CString source = L"P*PGZ/*TP";
             EXPECT_EQ(view->SendMessage(VM_EXPAND_TITLE_KEYWORDS, reinterpret_cast<WPARAM>(source.GetString()),
                                         reinterpret_cast<LPARAM>(out.data())),
                       1);
             // "*PGZ" becomes the number of the shown page, 1, and "*TP" the number of pages, 2.
             // The "P" and the slash are no keywords and stay as they are.
             EXPECT_STREQ(out.data(), L"P1/2");
         }},
        {"KvSetFormatListSource",
         [&] {
             // Asked first while the list is held, when the copy has to be refused instead of
             // waiting, and then again after the release. The busy count of 0 at the end shows
             // that the copying let go of the list too.
             std::vector<KvFormatListEntry> copy;
             ASSERT_TRUE(KvTakeFormatList());
             EXPECT_FALSE(KvFormatListSource().CopyFormatList(copy));
             KvReleaseFormatList();
             ASSERT_TRUE(KvFormatListSource().CopyFormatList(copy));
             EXPECT_EQ(static_cast<INT_PTR>(copy.size()), g_formatList.GetCount());
             EXPECT_EQ(g_bFormatListBusy.load(), 0);
         }},
        {"KvSetListFormatChooser",
         [&] {
             // The list dialogs' "..." runs the format selection dialog.
             CScriptedUser user;
             user.AnswerDialog(396, IDCANCEL);
             CString chosen;
             EXPECT_FALSE(KvChooseListFormat(2, chosen));
             EXPECT_EQ(user.DialogsRun(), std::vector<UINT>{396});
             // Counted by hand from the frame's list, since the number of formats depends on what
             // is found at start. It may be 0; the rows for code 2 only have to agree with it.
             int a3 = 0;
             for (POSITION pos = g_formatList.GetHeadPosition(); pos != nullptr;)
                 a3 += static_cast<const CFormatTable*>(g_formatList.GetNext(pos))->code == 2 ? 1 : 0;
             EXPECT_EQ(static_cast<int>(KvListFormatRows(2).size()), a3);
         }},
        {"SetViewCommandDialogs",
         [&] {
             // The format print draws through Formout: a page whose format
             // file cannot be read prints nothing and says so.
             ASSERT_NE(KvFormoutViewCommandDialogs(), nullptr);
             EXPECT_NE(dynamic_cast<CFormoutViewCommandDialogs*>(&ViewCommandDialogs()), nullptr);
             // Notes each drawing call instead of drawing. An empty list of calls proves that
             // nothing was begun before the format file turned out to be unreadable.
             CRecordingDC dc;
             CDataContainer page;
             page.m_strPath = dir.File("no-such-format.f70");
             EXPECT_FALSE(ViewCommandDialogs().PrintFormatData(&dc, &page, 1.0, 0, 0, 0, 0, -1));
             EXPECT_TRUE(dc.GetCalls().empty());
             // The parametric figures: the Insert Parametric dialog asks.
             {
                 CScriptedUser user;
                 // Set by the handler, so the check can tell a dialog that was cancelled from one
                 // that did not come up; the answer FALSE alone would fit both.
                 bool asked = false;
                 user.OnDialog(444, [&](CDialogDriver& d) {
                     asked = true;
                     d.Click(IDCANCEL);
                 });
                 EXPECT_FALSE(ViewCommandDialogs().RunParametricDialog(*view));
                 EXPECT_TRUE(asked);
             }
             // Create Name Plate List asks with dialog 485; Cancel makes nothing.
             {
                 CScriptedUser user;
                 user.OnDialog(485, [](CDialogDriver& d) { d.Click(IDCANCEL); });
                 EXPECT_FALSE(ViewCommandDialogs().RunNamecardListDialog(*view));
                 EXPECT_EQ(user.DialogsRun(), std::vector<UINT>{485});
             }
             // DualSelect > Export Text Strings opens its dialog (549).
             {
                 CScriptedUser user;
                 bool shown = false;
                 user.OnDialog(549, [&](CDialogDriver& d) {
                     shown = true;
                     d.Click(IDCANCEL);
                 });
                 ViewCommandDialogs().RunTextWriteCsvDialog(*view);
                 EXPECT_TRUE(shown);
             }
             // Edit > Create Table asks with the Create Table dialog (734).
             AfxGetApp()->WriteProfileInt(L"ALERT", L"DISABLE_WARNPROP_DIALOG", 1);
             // The answer follows the button. Nothing is typed, so 5 columns, 8 rows and a size of
             // 40 are the dialog's own start values, and they are looked at only after OK because
             // Cancel hands over no table to rely on.
             for (int button : {IDCANCEL, IDOK}) {
                 CScriptedUser user;
                 user.OnDialog(734, [&](CDialogDriver& d) { d.Click(button); });
                 KvTableData table;
                 EXPECT_EQ(ViewCommandDialogs().RunTableDataSetDialog(*view, table), button == IDOK);
                 if (button == IDOK) {
                     EXPECT_EQ(table.columns, 5);
                     EXPECT_EQ(table.rows, 8);
                     EXPECT_EQ(table.charSize, 40);
                 }
             }
         }},
    });
}

// The view's services, reference jumps and the tool hooks.
void AddViewServiceAndToolChecks(HookChecks& checks, HookRun& run)
{
    CMainFrame* const& main = run.main;
    CLentraxView* const& view = run.view;
    CLentraxDoc* const& doc = run.doc;
    checks.insert(checks.end(), {
        {"SetViewServiceHost",
         [&] {
             // The frame's host over the cross references' one, over the
             // formats' one.
             ASSERT_NE(KvFormatsViewServiceHost(), nullptr);
             ASSERT_NE(KvCircuitViewServiceHost(), nullptr);
             ASSERT_NE(KvLentraxViewServiceHost(), nullptr);
             // All three hosts exist, and the one in force is the frame's. The other two are
             // reached through it.
             EXPECT_EQ(&TheViewServiceHost(), KvLentraxViewServiceHost());
             // The shortcut the frame ran last, as the frame noted it.
             {
                 // Two values are tried, a command and 0, so an answer that is fixed or read only
                 // once fails in one of the turns.
                 const int before = main->m_nLastShortcutCommand;
                 for (const int command : {33580, 0}) {
                     main->m_nLastShortcutCommand = command;
                     EXPECT_EQ(TheViewServiceHost().GetLastShortcutCommand(), static_cast<UINT>(command));
                 }
                 main->m_nLastShortcutCommand = before;
             }
             // Under it the exchange subsystem's host keeps the formats'
             // answers and adds the version-4.0 cycle-data warning (627).
             ASSERT_NE(KvExchangeViewServiceHost(), nullptr);
             // The exchange host is derived from the formats' host, so a question it does not
             // answer itself goes on to the formats' answer.
             EXPECT_NE(dynamic_cast<CFormatsViewServiceHost*>(KvExchangeViewServiceHost()), nullptr);
             {
                 CScriptedUser user;
                 user.OnDialog(627, [](CDialogDriver& d) {
                     d.Check(1824);
                     d.Click(IDOK);
                 });
                 // Starts as FALSE, so the TRUE afterwards comes from the box ticked in the
                 // dialog. The return value is the OK button.
                 BOOL dontShow = FALSE;
                 EXPECT_TRUE(TheViewServiceHost().ShowV40CycleWarning(dontShow));
                 EXPECT_TRUE(dontShow);
             }
             CString value;
             EXPECT_TRUE(TheViewServiceHost().ExpandTitleKeyword(*view->GetDocument(), view->m_nPage, L"*PGZ", value));
             EXPECT_STREQ(value.GetString(), L"1");
             // Circuit offsets of pages (33513): the page and its record take
             // the offset and the answer says every page was written.
             {
                 // A list of page numbers closed by a 0. Without the 0 the host could not know
                 // where the list ends, as no count is handed over.
                 const WORD offsetPages[] = {static_cast<WORD>(view->m_nPage), 0};
                 CDataContainer* shown = doc->GetPageData(view->m_nPage);
                 ASSERT_NE(shown, nullptr);
                 const int oldX = shown->m_PageInfo.gridOriginX;
                 const int oldY = shown->m_PageInfo.gridOriginY;
                 // The values are the new origin itself, not an amount to add: handing over oldX +
                 // 10 gives oldX + 10, and the second call with oldX and oldY puts the page back.
                 EXPECT_EQ(TheViewServiceHost().SetPagesCircuitOffset(*doc, offsetPages, oldX + 10, oldY + 20), 1);
                 EXPECT_EQ(shown->m_PageInfo.gridOriginX, oldX + 10);
                 EXPECT_EQ(shown->m_PageInfo.gridOriginY, oldY + 20);
                 // The same page is kept twice, as the container shown and as the page information
                 // of its cross-reference record. Both have to take the offset. A page without a
                 // record is left out here.
                 if (const CPageInfo* record = doc->GetRefPageInfo(view->m_nPage)) {
                     EXPECT_EQ(record->gridOriginX, oldX + 10);
                 }
                 EXPECT_EQ(TheViewServiceHost().SetPagesCircuitOffset(*doc, offsetPages, oldX, oldY), 1);
             }
             // Coils, contacts and device references of a page record.
             HookReferencePage page(*doc);
             CString comment, address, position;
             // The contact HT1 finds the coil of the same name on page 77. The comment is the
             // coil's "*GC" text, and the position is the page followed by two stars, since the
             // symbols lie outside the grid and have no row or column.
             EXPECT_EQ(TheViewServiceHost().FindCoilForContact(*doc, L"HT1", L"HT1", comment, address, position), 1);
             EXPECT_EQ(comment, L"hook coil");
             EXPECT_EQ(position, L"77**");
             EXPECT_EQ(TheViewServiceHost().FindContactReference(*doc, L"HT1", 1, position, 0), 1);
             EXPECT_EQ(position, L"77**");
             CString text;
             EXPECT_TRUE(TheViewServiceHost().GetDeviceReferenceText(*doc, L"HM7", text, 1, 0, 0));
             // HM7 stands on two symbols, one with "*DS" and one with "*DT", both on page 77. Each
             // gives one line with the page in four digits.
             EXPECT_EQ(text, L"0077\r\n0077");
             // The renderer's contact texts ask the same.
             CContactTextSource* contacts = KvContactSourceFor(doc);
             ASSERT_NE(contacts, nullptr);
             EXPECT_TRUE(contacts->FindCoilForContact(L"HT1", L"HT1", comment, address, position));
             EXPECT_EQ(comment, L"hook coil");
             // The coil rename of the view's message 33396 reaches the
             // exchange subsystem's run: without a log it says so and
             // changes nothing.
             {
                 // The list of names is empty and the log's folder does not exist, so the log
                 // cannot be opened and the answer is 0. The expected text is loaded from the
                 // resources, so it need not be written out here.
                 CScriptedUser user;
                 CObList names;
                 const CString log = doc->GetPathName() + L".missing\\x\\coil.txt";
                 EXPECT_EQ(view->SendMessage(33396, reinterpret_cast<WPARAM>(&names),
                                             reinterpret_cast<LPARAM>(log.GetString())),
                           0);
                 CString failed;
                 failed.LoadString(28070);
                 EXPECT_EQ(user.LastMessageBoxText(), failed);
             }
         }},
        {"SetReferenceJumpHost",
         [&] {
             ASSERT_NE(KvLentraxReferenceJumpHost(), nullptr);
             EXPECT_EQ(&TheReferenceJumpHost(), KvLentraxReferenceJumpHost());
             // An entry of the shown page: its view comes to the place and marks it.
             CReference entry;
             // Page and drawing are the ones shown, so the jump opens nothing new and the view can
             // be looked at directly. An answer of 0 means that the place was reached.
             entry.Position = CDoublePoint(700, 900);
             entry.SymbolNumber = 3;
             EXPECT_EQ(KvJumpToReference(*doc, view->m_nPage, entry), 0);
             EXPECT_EQ(view->m_bLocationMark, 1);
             EXPECT_EQ(view->m_locationMarkPoint, entry.Position);
             // The mark is taken away again, since the other checks on the location mark look at
             // the same view and the same flag.
             view->HideLocationMark(1);
             view->m_bLocationMark = 0;
         }},
        {"SetToolDraggingQuery", [] { EXPECT_NE(GetToolDraggingQuery(), nullptr); }},
        {"SetToolPageHook", [] { EXPECT_NE(GetToolPageHook(), nullptr); }},
        {"SetToolHoldsRedrawQuery",
         [] {
             // Compared as a function address, so only the program's own query passes, not just
             // any that is set.
             EXPECT_EQ(GetToolHoldsRedrawQuery(), &KvLentraxToolHoldsRedraw);
             // The select command is current and nothing drags.
             EXPECT_FALSE(ToolHoldsViewRedraw());
         }},
    });
}

// Commands, drawing tools, file hosts and the drawing sources of render/.
void AddCommandFileAndRenderChecks(HookChecks& checks, HookRun& run)
{
    CLentraxApp& app = run.app;
    CLentraxView* const& view = run.view;
    CLentraxDoc* const& doc = run.doc;
    CToolBarControls& controls = run.controls;
    checks.insert(checks.end(), {
        {"KvSetCommandHost",
         [&] {
             // One object is seen through both classes: it has to be the program's command host
             // and the view's as well, so that the view's answers are kept under the program's.
             EXPECT_NE(dynamic_cast<CAppCommandHost*>(&KvCommandHost()), nullptr);
             EXPECT_NE(dynamic_cast<CViewCommandHost*>(&KvCommandHost()), nullptr);
             // The select command's renumbering asks the Auto Count-up dialog.
             CScriptedUser user;
             user.AnswerDialog(357, IDCANCEL);
             EXPECT_EQ(KvCommandHost().RunAutoCountupDialog(nullptr), IDCANCEL);
             EXPECT_EQ(user.DialogsRun(), std::vector<UINT>{357});
             // The connect-line bar takes back the shapes the selection remembered.
             const CommandViewState saved = TheCommandViewState();
             TheCommandViewState().endShapeActsOnSelection = 1;
             // Start and end get different shapes, 2 and 4, so two combos filled the wrong way
             // round would be noticed.
             TheCommandViewState().lineStartShape = 2;
             TheCommandViewState().lineEndShape = 4;
             KvCommandHost().RestoreBarComboSelections();
             EXPECT_EQ(controls.m_wndCrossPointCombo1.GetCurSel(), 2);
             EXPECT_EQ(controls.m_wndCrossPointCombo2.GetCurSel(), 4);
             TheCommandViewState() = saved;
         }},
        {"CPDFuncManager::RegisterInterruptTool",
         [&] {
             CPDFuncManager::StartInterruptTool(view, view->m_pPage, 11);
             EXPECT_EQ(CPDFuncManager::GetInterruptType(), 11);
             // Each interrupt tool is ended before the next one starts, so the tool looked at is
             // the one just asked for and none is left running for the next check.
             CPDFuncManager::EndInterruptTool();
             // Symbol placement (type 0) is the symbols' command.
             CPDFuncManager::StartInterruptTool(nullptr, nullptr, 0, 1, 0, 0, 1.0);
             EXPECT_EQ(CPDFuncManager::GetInterruptType(), 0);
             // The type number alone would only repeat what was asked for. The class of the active
             // tool shows that the symbols' own command was registered under it.
             EXPECT_NE(dynamic_cast<CIntSymbol*>(CPDFuncManager::GetActiveTool()), nullptr);
             CPDFuncManager::EndInterruptTool();
             // The symbol page's commands, types 7-10.
             CPDFuncManager::StartInterruptTool(nullptr, nullptr, 9, 0, 0, 0, 1.0);
             // Type 9 stands for the group here: the class has to be the symbol page's area
             // command.
             EXPECT_NE(dynamic_cast<CSymArea*>(CPDFuncManager::GetActiveTool()), nullptr);
             CPDFuncManager::EndInterruptTool();
         }},
        {"KvSetDivisionDialogRunner",
         [] {
             // Asserted because the runner is called below; calling an empty one would throw
             // instead of failing the check.
             ASSERT_TRUE(static_cast<bool>(KvGetDivisionDialogRunner()));
             CScriptedUser user;
             user.AnswerDialog(348, IDCANCEL);
             KvDivisionSettings values;
             EXPECT_EQ(KvGetDivisionDialogRunner()(nullptr, values, FALSE), IDCANCEL);
             EXPECT_EQ(user.DialogsRun(), std::vector<UINT>{348});
         }},
        {"KvSetAddressSetDialogs",
         [] {
             // Both entries are asserted, but only the loading one is run, with Cancel, so that no
             // numbering definition is read or stored.
             ASSERT_NE(KvAddressSetDialogs().load, nullptr);
             ASSERT_NE(KvAddressSetDialogs().save, nullptr);
             CScriptedUser user;
             user.AnswerDialog(589, IDCANCEL);
             NumberingDefinition parts;
             EXPECT_FALSE(KvAddressSetDialogs().load(nullptr, parts));
             EXPECT_EQ(user.DialogsRun(), std::vector<UINT>{589});
         }},
        {"KvSetSymbolAttributeDialogs",
         [] {
             EXPECT_TRUE(static_cast<bool>(KvGetSymbolAttributeDialogs().attributes));
             EXPECT_TRUE(static_cast<bool>(KvGetSymbolAttributeDialogs().camSwitch));
         }},
        {"KvSetCommandMainWindow", [&] { EXPECT_EQ(KvCommandMainWindow(), app.m_pMainWnd); }},
        {"CPDFuncManager::RegisterDrawTool",
         [] {
             // Goes through the types one by one and names the number in the message, as a failed
             // EXPECT does not stop the loop and several types may fail in one run.
             for (int type : {1, 2, 3, 4, 5, 6, 7}) {
                 CPDFuncManager::CreateDrawTool(type, 0);
                 EXPECT_NE(CPDFuncManager::GetCurrentTool(), nullptr) << "command type " << type;
             }
             // The construction group: points, divisions, projections, crossings, lines, grid.
             for (int kind : {0, 1, 2, 3, 4, 5}) {
                 // For type 8 the second argument chooses the command inside the group, so each of
                 // the kinds 0 to 5 has to lead to a tool.
                 CPDFuncManager::CreateDrawTool(8, kind);
                 EXPECT_NE(CPDFuncManager::GetCurrentTool(), nullptr) << "construction kind " << kind;
             }
             // Partial Line Delete from the menu (9) and the bar (10).
             for (int type : {9, 10}) {
                 CPDFuncManager::CreateDrawTool(type, 0);
                 EXPECT_NE(CPDFuncManager::GetCurrentTool(), nullptr) << "partial delete " << type;
             }
             // The up/down mark of the function group.
             CPDFuncManager::CreateDrawTool(11, 8);
             EXPECT_NE(CPDFuncManager::GetCurrentTool(), nullptr) << "up/down mark";
             CPDFuncManager::CreateDrawTool(11, 2);
             EXPECT_NE(CPDFuncManager::GetCurrentTool(), nullptr) << "cross section";
             CPDFuncManager::CreateDrawTool(11, 3);
             EXPECT_NE(CPDFuncManager::GetCurrentTool(), nullptr) << "object expansion";
             // The ladder lines and ORs of the circuit group, then its rows,
             // symbol information and capacity commands.
             for (int kind : {0, 1, 2, 3, 4, 5, 6, 7}) {
                 CPDFuncManager::CreateDrawTool(12, kind);
                 EXPECT_NE(CPDFuncManager::GetCurrentTool(), nullptr) << "circuit kind " << kind;
             }
             // Back to the select command. It has to be the current one for the checks of
             // SetToolHoldsRedrawQuery and CNumEdit::SetHooks, whichever of them comes after this
             // one.
             CPDFuncManager::CreateDrawTool(0, 0);
         }},
        {"SetOptionAreaHost",
         [] {
             const COptionAreaHost& installed = OptionAreaHost();
             EXPECT_NE(typeid(installed), typeid(COptionAreaHost));
         }},
        {"SetFrameFileHost",
         [&] {
             const CFrameFileHost& installed = FrameFileHost();
             EXPECT_NE(typeid(installed), typeid(CFrameFileHost));
             // A shown location mark goes.
             view->ShowLocationMark(CDoublePoint(700, 900), 0);
             // Makes sure the mark is really there; otherwise the 0 after the erasing would prove
             // nothing.
             ASSERT_EQ(view->m_bLocationMark, 1);
             FrameFileHost().EraseViewLocationMark(view);
             EXPECT_EQ(view->m_bLocationMark, 0);
             // The style bar's choices, as the profile keeps them.
             int layer = -1, color = -1, style = -1, width = -1;
             // All four start at -1, so values of 0 or more show that each of them was filled in.
             // Which ones they are depends on the profile and is left open.
             EXPECT_TRUE(FrameFileHost().GetStyleBarSelections(layer, color, style, width));
             EXPECT_GE(layer, 0);
             EXPECT_GE(color, 0);
             EXPECT_GE(style, 0);
             EXPECT_GE(width, 0);
         }},
        {"SetNewFileCommandHost",
         [] {
             const CNewFileCommandHost& installed = NewFileCommandHost();
             EXPECT_NE(typeid(installed), typeid(CNewFileCommandHost));
             // New Format asks its names in the format dialog.
             CScriptedUser user;
             user.AnswerDialog(312, IDCANCEL);
             CString folder, name, title;
             int paper = 0;
             EXPECT_FALSE(NewFileCommandHost().AskFormatFile(folder, name, title, paper));
             EXPECT_EQ(user.DialogsRun(), std::vector<UINT>{312});
             // New symbol and sign-symbol libraries ask theirs in 314.
             user.OnDialog(314, [](CDialogDriver& d) {
                 d.SetText(1119, L"Relays");
                 d.Click(IDOK);
             });
             CString symbolFolder = KvAppShell().GetProgramFolder(), symbolName;
             EXPECT_TRUE(NewFileCommandHost().AskSymbolFile(FALSE, symbolFolder, symbolName));
             EXPECT_EQ(symbolName, L"Relays");
             user.AnswerDialog(314, IDCANCEL);
             EXPECT_FALSE(NewFileCommandHost().AskSymbolFile(TRUE, symbolFolder, symbolName));
             // "Drawing Info." of the create-drawing dialog edits the header.
             EXPECT_TRUE(NewFileCommandHost().HasDrawingInformationDialog());
             ZbnHeaderED header{};
             user.OnDialog(327, [](CDialogDriver& d) {
                 // The text is put straight into the first cell of the dialog's list, as if it had
                 // been edited there. OK then has to carry row 0 into the first user entry of the
                 // header.
                 static_cast<CListCtrl*>(d.Dialog()->GetDlgItem(1412))->SetItemText(0, 0, L"*HK");
                 d.Click(IDOK);
             });
             EXPECT_TRUE(NewFileCommandHost().EditDrawingInformation(header));
             EXPECT_EQ(ZbnText(header.userEntry[0].key), L"*HK");
             // The frame's quiet close of windows holds back new drawings.
             EXPECT_FALSE(NewFileCommandHost().IsQuietClose());
             // The suppression is a setting of the whole program. It is switched on for one
             // question and off again at once, as page writes and new drawings would be held back
             // for the checks that follow.
             SetPageWriteSuppressed(TRUE);
             EXPECT_TRUE(NewFileCommandHost().IsQuietClose());
             SetPageWriteSuppressed(FALSE);
         }},
        {"SetTemplatePreviewHost",
         [] {
             const CTemplatePreviewHost& installed = TemplatePreviewHost();
             EXPECT_NE(typeid(installed), typeid(CTemplatePreviewHost));
         }},
        {"KvSetRenderPenSource",
         [] {
             const CRenderPenSource& installed = KvRenderPenSource();
             EXPECT_NE(typeid(installed), typeid(CRenderPenSource));
         }},
        {"KvSetRenderFontFunction",
         [] {
             EXPECT_NE(KvRenderCachedFont(-20, 0, 0, 0, FALSE, 0, L"MS Gothic", FALSE), nullptr);
         }},
        {"KvSetRenderCommandSource",
         [] {
             const CRenderCommandSource& installed = KvRenderCommandSource();
             EXPECT_NE(typeid(installed), typeid(CRenderCommandSource));
         }},
        {"KvSetContactSourceProvider", [&] { EXPECT_NE(KvContactSourceFor(doc), nullptr); }},
    });
}

// The texts the drawers resolve, and the frame's view and tool links.
void AddFrameViewAndToolChecks(HookChecks& checks, HookRun& run)
{
    CMainFrame* const& main = run.main;
    CLentraxView* const& view = run.view;
    CLentraxDoc* const& doc = run.doc;
    checks.insert(checks.end(), {
        // The text drawers get the shown drawing's header values.
        {"KvSetTextResolveSource",
         [&] {
             ASSERT_NE(KvLentraxTextResolveSource(), nullptr);
             EXPECT_EQ(&KvTextResolveSource(), KvLentraxTextResolveSource());
             ZbnHeaderED& header = doc->m_ZbnHeader;
             // Kept as a whole, since several header values are changed below, and put back twice:
             // after the loop and again after the alignment.
             const ZbnHeaderED saved = header;
             // One case with values other than 0 and one with zeros: an answer that does not come
             // from the header is wrong in at least one of them.
             const struct {
                 BYTE digits;
                 BYTE method;
                 std::int32_t commentFonts;
             } cases[] = {{3, 2, 1}, {0, 0, 0}};
             for (const auto& c : cases) {
                 header.digitsPG = c.digits;
                 header.referenceMethod = c.method;
                 header.commentFontsOn = c.commentFonts;
                 EXPECT_EQ(KvTextResolveSource().GetPageNumberWidth(), c.digits);
                 EXPECT_EQ(KvTextResolveSource().GetReferenceMethod(), c.method);
                 EXPECT_EQ(KvTextResolveSource().IsCommentFontOn(), c.commentFonts != 0 ? TRUE : FALSE);
             }
             header = saved;
             EXPECT_EQ(KvTextResolveSource().IsOldVersion(), doc->m_bOldHeader != 0 ? TRUE : FALSE);
             CString face;
             BYTE charSet = 0;
             EXPECT_TRUE(KvTextResolveSource().GetHeaderFont(1, face, charSet));
             // Font 1 is not among the drawing's own fonts 2 to 5, so its face comes from the
             // program's settings.
             EXPECT_EQ(face, TheProgramSettings().v40.infomationFont);
             EXPECT_FALSE(KvTextResolveSource().IsFaceInstalled(L"@No Such Face"));
             // I/O references under the key the cross references use.
             CSymbol io;
             io.m_AttList.AddTail(new CSymAttText(L"*IS", L"SIG"));
             io.m_AttList.AddTail(new CSymAttText(L"*IG", L"G1"));
             CString code, key, text;
             EXPECT_TRUE(KvTextResolveSource().GetIoReferenceKey(io, code, key, text));
             EXPECT_EQ(code, L"*IS");
             // The key is "SIG" filled with x's to eight characters, followed by the "*IG" text
             // "G1". Code and text come back unchanged beside it.
             EXPECT_EQ(key, L"SIGxxxxxG1");
             EXPECT_EQ(text, L"SIG");
             // The From and To texts of I/O references from the cross references.
             HookReferencePage page(*doc);
             const BYTE english = header.englishFromTo;
             // Chooses the English wording, so the expected texts can be written here. TRUE asks
             // for the From text and FALSE for the To text of the same signal, both on page 77 of
             // the fixture.
             header.englishFromTo = 1;
             EXPECT_EQ(KvTextResolveSource().GetReferenceTextAt(0, TRUE, L"HSIG", L"HSIG", 0, 1, CDoublePoint()),
                       L"From Page.77");
             EXPECT_EQ(KvTextResolveSource().GetReferenceTextAt(0, FALSE, L"HSIG", L"HSIG", 0, 1, CDoublePoint()),
                       L"To Page.77");
             EXPECT_EQ(KvTextResolveSource().GetReferenceText(0, TRUE, L"HSIG", L"HSIG", 0, 1), L"From Page.77");
             header.englishFromTo = english;
             // "*DE": the device's other attributes, one a line; a symbol
             // without a "*DS"/"*DT" device shows none.
             auto* device = new CSymbol;
             // A third HM7, this time on a page 78 of its own, besides the two the fixture put on
             // page 77. It is the device whose references are asked for.
             device->m_ptOrigin = CDoublePoint(30, 10);
             device->m_AttList.AddTail(new CSymAttText(L"*DS", L"HM7"));
             CEntityList other;
             other.AddTail(device);
             CPageInfo info;
             info.pageKind = 1;
             CCrossReferenceModel(*doc).CollectPageReferences(&other, 78, info, FALSE);
             // Only the two others on page 77 are listed, not the symbol itself on 78. Asked for
             // page 5, where it is not recorded, the text is empty, and so it is for the I/O
             // symbol, which has no device text.
             EXPECT_EQ(KvTextResolveSource().GetDeviceReference(*device, 78), L"0077\r\n0077");
             EXPECT_EQ(KvTextResolveSource().GetDeviceReference(*device, 5), L"");
             EXPECT_EQ(KvTextResolveSource().GetDeviceReference(io, 78), L"");
             CCrossReferenceModel(*doc).RemovePageRecord(78);
             delete other.RemoveHead();
             // The drawing's prefix character and the page's device-name
             // prefix, for the page the renderer draws; a device without
             // contacts has no terminal texts.
             CEntityRenderer renderer(view);
             header.plcPrefixSwitch = 1;
             header.plcPrefixChar = L'#';
             CString value = L"K#1";
             KvTextResolveSource().AdjustAttributeValue(renderer, *device, L"*CS", value);
             EXPECT_EQ(value, L"K1");
             value = L"K#1";
             KvTextResolveSource().AdjustAttributeValue(renderer, *device, L"*GC", value);
             EXPECT_EQ(value, L"K#1");
             // Changed in the header and asked for at once. After the header is put back the
             // answer is FALSE again, so it is read at each call.
             header.proportionalAlign = 1;
             EXPECT_TRUE(KvTextResolveSource().IsBottomAligned());
             header = saved;
             EXPECT_FALSE(KvTextResolveSource().IsBottomAligned());
             ASSERT_NE(view->GetRenderPageRecord(), nullptr);
             // A reference to the record the renderer really uses. The prefix is therefore changed
             // in place and has to be put back.
             CPageInfo& shown = *view->GetRenderPageRecord();
             const CString prefixBefore = shown.m_strDevicePrefix;
             shown.m_strDevicePrefix = L"=P";
             EXPECT_EQ(KvTextResolveSource().GetDeviceNamePrefix(renderer), L"=P");
             shown.m_strDevicePrefix = prefixBefore;
             CSymbol coil;
             coil.m_AttList.AddTail(new CSymAttText(L"*CS", L"NOCONTACTS"));
             EXPECT_EQ(KvTextResolveSource().GetTerminalText(renderer, coil, L"*TA", 0), L"");
         }},
        // The frame's paste message reaches the view's paste command with
        // a copy of the entities.
        {"KvSetFrameViewLink",
         [&] {
             EXPECT_EQ(&KvFrameViewLink(), KvLentraxFrameViewLink());
             CObList entities;
             // The line stays on the stack and the list holds only its address, which is enough
             // because SendMessage returns after the paste has been set up.
             CLine line(CDoublePoint(400, 400));
             entities.AddTail(&line);
             const CDoublePoint base(400, 400);
             main->SendMessage(FM_PASTEENTITIES, reinterpret_cast<WPARAM>(&entities),
                               reinterpret_cast<LPARAM>(&base));
             EXPECT_EQ(CPDFuncManager::GetInterruptType(), 5);
             EXPECT_EQ(TheViewClipboard().list.GetCount(), 1);
             // The clipboard has to hold a copy. The sender's line ends with this lambda, and
             // emptying the clipboard must not reach it.
             EXPECT_NE(TheViewClipboard().list.GetHead(), &line);
             CPDFuncManager::EndInterruptTool();
             KvEmptyViewClipboard();
         }},
        {"KvSetFrameToolLink", [] { EXPECT_EQ(&KvFrameToolLink(), KvLentraxFrameToolLink()); }},
        // The symbol preview follows the symbol bar's selection.
        {"KvSetFrameToolWindowLink",
         [&] {
             ASSERT_NE(KvLentraxFrameToolWindowLink(), nullptr);
             EXPECT_EQ(&KvFrameToolWindowLink(), KvLentraxFrameToolWindowLink());
             CWnd* preview =
                 KvFrameToolWindowLink().CreateToolWindow(CFrameToolWindowLink::kSymbolPreviewWindow, main, nullptr);
             ASSERT_NE(preview, nullptr);
             EXPECT_NE(dynamic_cast<CSymbolPreviewDialog*>(preview), nullptr);
             // The window handed back belongs to the caller: first the window itself is destroyed,
             // then the object behind it is deleted.
             preview->DestroyWindow();
             delete preview;
             EXPECT_EQ(KvFrameToolWindowLink().GetSymbolBarNumber(), KvSymbolBar()->GetCurrentSymbol());
             // The reference windows of the drawing.
             for (BOOL search : {FALSE, TRUE}) {
                 // search decides the class. Both classes are asked for in both turns, so the
                 // wrong window fails twice: it is not the one wanted and it is the other one.
                 CWnd* window = KvFrameToolWindowLink().CreateReferenceWindow(search, main, doc, L"K1", L"K1");
                 ASSERT_NE(window, nullptr);
                 EXPECT_EQ(dynamic_cast<CReflistSearchDialog*>(window) != nullptr, search != FALSE);
                 EXPECT_EQ(dynamic_cast<CRefListDialog*>(window) != nullptr, search == FALSE);
                 window->DestroyWindow();
                 delete window;
             }
             // The External Device List dialog on the active drawing.
             {
                 CScriptedUser user;
                 // The dialog's result is not looked at, so the flag set by the handler is the
                 // only sign that it came up.
                 bool shown = false;
                 user.OnDialog(509, [&](CDialogDriver& d) {
                     shown = true;
                     d.Click(IDCANCEL);
                 });
                 KvFrameToolWindowLink().RunDialog(CFrameToolWindowLink::kExternalDeviceList, main, CString());
                 EXPECT_TRUE(shown);
             }
             // The symbol library dialogs by their commands.
             {
                 CScriptedUser user;
                 for (UINT id : {500u, 483u, 598u})
                     user.AnswerDialog(id, IDCANCEL);
                 for (int command : {CFrameToolWindowLink::kEditSymbolFile, CFrameToolWindowLink::kOptimizeSymbolFile,
                                     CFrameToolWindowLink::kSymbolFileFonts})
                     EXPECT_EQ(KvFrameToolWindowLink().RunDialog(command, main, CString()), IDCANCEL);
                 // The order of the list ties each command to its dialog: editing opens 500,
                 // optimizing 483 and the fonts 598. Two commands swapped would show here, though
                 // all three answer Cancel.
                 EXPECT_EQ(user.DialogsRun(), (std::vector<UINT>{500, 483, 598}));
             }
             // The circuit check window of a drawing; none without one.
             EXPECT_EQ(KvFrameToolWindowLink().CreateToolWindow(CFrameToolWindowLink::kCircuitCheckWindow, main,
                                                                nullptr),
                       nullptr);
             // An empty document on the stack, so the automatic deletion is switched off. It is
             // declared before the windows made for it and lives until they have been deleted.
             CLentraxDoc drawing;
             drawing.m_bAutoDelete = FALSE;
             CWnd* check =
                 KvFrameToolWindowLink().CreateToolWindow(CFrameToolWindowLink::kCircuitCheckWindow, main, &drawing);
             ASSERT_NE(check, nullptr);
             // The window has to hold the drawing that was handed over, not the one shown in the
             // frame, which is why a document of its own is used.
             EXPECT_EQ(dynamic_cast<CCircuitCheckDialog2*>(check)->m_pDoc, &drawing);
             delete check;
             // The coil reference sheet of a drawing, with the pin functions behind it.
             EXPECT_EQ(KvFrameToolWindowLink().CreateToolWindow(CFrameToolWindowLink::kCoilReferenceWindow, main,
                                                                nullptr),
                       nullptr);
             // The coil sheet is asked for with the document set to kind 1, the drawing kind. The
             // check window above was made without it.
             drawing.m_nDocKind = 1;
             CWnd* coils =
                 KvFrameToolWindowLink().CreateToolWindow(CFrameToolWindowLink::kCoilReferenceWindow, main, &drawing);
             ASSERT_NE(coils, nullptr);
             // The sheet hands the drawing on to its page; the pointer is looked at there, where
             // it is used.
             EXPECT_EQ(dynamic_cast<CCoilRefSheet*>(coils)->m_Hard.m_pDoc, &drawing);
             EXPECT_FALSE(coils->IsWindowVisible());
             delete coils;
             EXPECT_TRUE(static_cast<bool>(KvCoilRefProgramLink().runPinAllocation));
             EXPECT_TRUE(static_cast<bool>(KvCoilRefProgramLink().placeReferenceSymbol));
             // The search window is made for the frame, not shown yet.
             CWnd* window = KvFrameToolWindowLink().CreateToolWindow(CFrameToolWindowLink::kSearchWindow, main, nullptr);
             ASSERT_NE(window, nullptr);
             EXPECT_NE(dynamic_cast<CSearchDialog*>(window), nullptr);
             EXPECT_FALSE(window->IsWindowVisible());
             window->DestroyWindow();
             delete window;
             CWnd* wires = KvFrameToolWindowLink().CreateToolWindow(CFrameToolWindowLink::kWireDeviceSearchWindow,
                                                                    main, nullptr);
             ASSERT_NE(wires, nullptr);
             EXPECT_NE(dynamic_cast<CSearchDeviceWireNbDialog*>(wires), nullptr);
             wires->DestroyWindow();
             delete wires;
             // The comparison by device code, with the frame to show its findings.
             CWnd* compare =
                 KvFrameToolWindowLink().CreateToolWindow(CFrameToolWindowLink::kDeviceCompareWindow, main, nullptr);
             ASSERT_NE(compare, nullptr);
             // The comparison window works on the frame through its pointer and through functions
             // set from outside. These have to be there before the user can pick a finding, so
             // they are checked on the new window without running it.
             auto* dialog = dynamic_cast<CDeviceCmpDlg*>(compare);
             ASSERT_NE(dialog, nullptr);
             EXPECT_EQ(dialog->m_pMainFrame, main);
             EXPECT_TRUE(static_cast<bool>(dialog->m_ShowPair));
             // The free drawing comparison goes into the frame's slot.
             ASSERT_TRUE(static_cast<bool>(dialog->m_HoldFreeDialog));
             ASSERT_TRUE(static_cast<bool>(dialog->m_SetSyncScroll));
             // No free comparison has been opened, so the frame's slot is still empty.
             EXPECT_EQ(dialog->m_HeldFreeDialog(), nullptr);
             compare->DestroyWindow();
             delete compare;
             // The connector list of the shown drawing; none without one.
             EXPECT_EQ(KvFrameToolWindowLink().CreateToolWindow(CFrameToolWindowLink::kConnectorListWindow, main,
                                                                nullptr),
                       nullptr);
             CWnd* connectors =
                 KvFrameToolWindowLink().CreateToolWindow(CFrameToolWindowLink::kConnectorListWindow, main, doc);
             ASSERT_NE(connectors, nullptr);
             EXPECT_NE(dynamic_cast<CConnectorListDialog*>(connectors), nullptr);
             // It shows itself before it reads the saved specifications.
             EXPECT_TRUE(connectors->IsWindowVisible());
             // Destroyed before it is deleted, as with the other windows of this check; this one
             // is already visible at that point.
             connectors->DestroyWindow();
             delete connectors;
         }},
    });
}

// The frame's project, bar and document links.
void AddFrameProjectBarAndDocumentChecks(HookChecks& checks, HookRun& run)
{
    CMainFrame* const& main = run.main;
    CLentraxView* const& view = run.view;
    CLentraxDoc* const& doc = run.doc;
    CToolBarControls& controls = run.controls;
    checks.insert(checks.end(), {
        {"KvSetFrameProjectLink",
         [] {
             const CFrameProjectLink& installed = KvFrameProjectLink();
             EXPECT_NE(typeid(installed), typeid(CFrameProjectLink));
         }},
        // The bar link answers from the frame's own font list.
        {"KvSetFrameBarLink",
         [&] {
             ASSERT_NE(KvLentraxFrameBarLink(), nullptr);
             EXPECT_EQ(&KvFrameBarLink(), KvLentraxFrameBarLink());
             CFontComboBox& fonts = controls.m_wndFontCombo;
             // The first entry is read next, so the list must not be empty.
             ASSERT_GT(fonts.GetCount(), 0);
             CString listed;
             fonts.GetLBText(0, listed);
             // Compared with what the combo itself says about its first face, so the check does
             // not depend on which fonts are there. A face that is not in the list answers 255.
             EXPECT_EQ(KvFrameBarLink().GetFontCharset(listed), fonts.GetCharSet(listed));
             EXPECT_EQ(KvFrameBarLink().GetFontCharset(L"No Such Face"), 255);
             // The symbol list is the symbol bar.
             CSymbolBar* bar = KvSymbolBar();
             ASSERT_NE(bar, nullptr);
             EXPECT_EQ(KvFrameBarLink().GetSymbolBar(), bar);
             EXPECT_EQ(KvFrameBarLink().GetSymbolLibraryName(), bar->GetLibraryTitle());
             // Symbol numbers begin above 0, so 0 is refused. 40 is taken and becomes the top
             // number of the bar, which shows that the call reached it.
             EXPECT_FALSE(KvFrameBarLink().SetCurrentSymbolNumber(0));
             EXPECT_TRUE(KvFrameBarLink().SetCurrentSymbolNumber(40));
             EXPECT_EQ(bar->GetTopNumber(), 40);
             CString parts;
             EXPECT_EQ(KvFrameBarLink().GetSymbolFilter(parts), bar->GetFilterType());
         }},
        {"KvSetFrameDocumentLink",
         [&] {
             const CFrameDocumentLink& installed = KvFrameDocumentLink();
             EXPECT_NE(typeid(installed), typeid(CFrameDocumentLink));
             // The Print dialog's page-class question over the drawing's records.
             CPageInfo first;
             // Reads page 1 from the drawing's open file, so the kind expected is the one stored
             // and not a number written down here.
             CDLL_Rawfile raw;
             ASSERT_TRUE(raw.GetPageInfo(doc->m_File, 1, first));
             // Page range "1" with the stored kind answers 1. The next higher kind is not in that
             // range and answers 0, which shows that the kind is really compared.
             EXPECT_EQ(KvFrameDocumentLink().HasPageTypeInRange(doc, first.pageKind, L"1"), 1);
             EXPECT_EQ(KvFrameDocumentLink().HasPageTypeInRange(doc, first.pageKind + 1, L"1"), 0);
             // The comparison windows' compared page, set and cleared.
             const CString path = doc->GetPathName();
             const KvComparisonItem item{path.GetString(), 1, 10.0, 10.0};
             KvFrameDocumentLink().SetComparisonItem(doc, item, TRUE);
             // The drawing notes page 1 of the item as the page being compared. After the clearing
             // there is no item left, so later checks find the drawing as it was.
             EXPECT_EQ(doc->m_nCurrentComparePage, 1);
             EXPECT_TRUE(KvFrameDocumentLink().HasComparisonItem(doc));
             KvFrameDocumentLink().ClearComparisonItem(doc);
             EXPECT_FALSE(KvFrameDocumentLink().HasComparisonItem(doc));
             // The unnecessary-attribute scan answers for a drawing only.
             CObList unneeded;
             EXPECT_EQ(KvFrameDocumentLink().CleanSymbolAttributes(doc, 0, &unneeded), 0);
             EXPECT_EQ(KvFrameDocumentLink().CleanSymbolAttributes(nullptr, 1, nullptr), 0);
             // What the scan puts into the list belongs to the caller and is deleted here; with a
             // result of 0 there is normally nothing in it.
             while (!unneeded.IsEmpty())
                 delete unneeded.RemoveHead();
             // The wire list's CSV (message 33746): a drawing without wire
             // numbers says so and writes no file.
             CScriptedUser wireUser;
             // The answer is queued before the call, since the message box comes up inside it.
             wireUser.QueueMessageBoxAnswer(IDOK);
             const CString csv = path + L".wires.csv";
             EXPECT_FALSE(KvFrameDocumentLink().WriteWireNumberList(doc, csv, 0));
             // Exactly one box is expected. The assertion also makes sure that the first entry,
             // read on the next line, exists.
             ASSERT_EQ(wireUser.MessageBoxes().size(), 1u);
             EXPECT_EQ(wireUser.MessageBoxes()[0].text, L"A wire number was not found.");
             // Page Display of the option-area window (0x8362): the shown
             // page zoomed to the place's area.
             COptionReferenceAdr place;
             place.m_nPage = 1;
             place.m_Rect = CDoubleRect(300, 300, 500, 400);
             CDoubleRect whole;
             // The part of the page visible before the message. It is needed afterwards to tell a
             // zoom from a view that already showed the area.
             ASSERT_TRUE(KvFrameViewLink().GetVisibleWorldRect(view, whole));
             main->SendMessage(FM_SHOWPAGEAREA, reinterpret_cast<WPARAM>(&place), 0);
             CDoubleRect shown;
             ASSERT_TRUE(KvFrameViewLink().GetVisibleWorldRect(view, shown));
             // The corners may come in either order, so the smaller and the larger x are picked
             // first. The visible part has to reach from 300 to 500, the width of the place, and
             // be narrower than before.
             EXPECT_LE(std::min(shown.x1, shown.x2), 300.0);
             EXPECT_GE(std::max(shown.x1, shown.x2), 500.0);
             EXPECT_LT(std::abs(shown.Width()), std::abs(whole.Width()));
             // The Ver4.0 separator (0x832D) reaches old-format drawings only.
             const int separator = doc->m_ZbnHeader.hidePunctuation;
             // Sends the opposite of the value now set. The header is not of the old format yet,
             // so the message has to change nothing; with m_bOldHeader set to 1 the same message
             // has to change it.
             main->SendMessage(FM_SETOLDFORMATOPTION, separator != 0 ? 0 : 1, 0);
             EXPECT_EQ(doc->m_ZbnHeader.hidePunctuation, separator);
             doc->m_bOldHeader = 1;
             main->SendMessage(FM_SETOLDFORMATOPTION, separator != 0 ? 0 : 1, 0);
             EXPECT_EQ(doc->m_ZbnHeader.hidePunctuation, separator != 0 ? 0 : 1);
             // Both values are put back, since the text and header checks read the same drawing.
             doc->m_bOldHeader = 0;
             doc->m_ZbnHeader.hidePunctuation = separator;
             // A search-and-replace window's replacement (0x839F): the hit's
             // text on the shown page, the new text in the buffer.
             CDataContainer* shownPage = doc->GetPageData(1);
             ASSERT_NE(shownPage, nullptr);
             CText* text = nullptr;
             // Stops at the first text on the page. Its content is then set by hand, so the check
             // does not depend on what the drawing was made with.
             for (POSITION pos = shownPage->m_pList->GetHeadPosition(); pos != nullptr && text == nullptr;)
                 text = dynamic_cast<CText*>(shownPage->m_pList->GetNext(pos));
             ASSERT_NE(text, nullptr);
             text->m_Text = L"Motor ab";
             // The hit tells the page, the whole text as it was found, the part searched for and
             // what to put in its place: "ab" in "Motor ab" becomes "pump", which gives "Motor
             // pump".
             CTextSearch hit;
             hit.m_nPage = 1;
             hit.m_strFound = L"Motor ab";
             hit.m_strSearch = L"ab";
             hit.m_strReplace = L"pump";
             hit.m_ptPos = CDoublePoint(100, 100);
             // All zeros and 512 characters long; the message hands over only the address, so the
             // receiver has to be given enough room.
             wchar_t replaced[512] = {};
             EXPECT_EQ(main->SendMessage(FM_REPLACETEXT, reinterpret_cast<WPARAM>(&hit),
                                         reinterpret_cast<LPARAM>(replaced)),
                       1);
             // Collected anew from the page and not read through the old pointer, so it does not
             // matter whether the text was changed in place or replaced. One entry also shows that
             // no second text was added.
             std::vector<CString> texts;
             for (POSITION pos = shownPage->m_pList->GetHeadPosition(); pos != nullptr;)
                 if (auto* t = dynamic_cast<CText*>(shownPage->m_pList->GetNext(pos)))
                     texts.push_back(CString(t->m_Text));
             EXPECT_EQ(texts, std::vector<CString>{L"Motor pump"});
             // "Motor pump" has ten characters, so only these are compared; what may follow them
             // in the buffer is left open.
             EXPECT_EQ(CString(replaced).Left(10), L"Motor pump");
         }},
    });
}

// Paste and print hosts, controls, dialogs and grids.
void AddPastePrintAndControlChecks(HookChecks& checks, HookRun& run)
{
    const HWND& frame = run.frame;
    CLentraxView* const& view = run.view;
    CLentraxDoc* const& doc = run.doc;
    CToolBarControls& controls = run.controls;
    checks.insert(checks.end(), {
        {"SetPageCopyHost",
         [] {
             const CPageCopyHost& installed = PageCopyHost();
             EXPECT_NE(typeid(installed), typeid(CPageCopyHost));
             // Continue with the box ticked turns the warning off.
             CScriptedUser user;
             user.OnDialog(499, [](CDialogDriver& d) {
                 d.Check(1810);
                 d.Click(IDOK);
             });
             EXPECT_TRUE(PageCopyHost().ConfirmDownConversion());
             EXPECT_EQ(KvAppShell().GetProfile().GetProfileInt(L"ALERT", L"DISABLE_COPY50TO40", 0), 1u);
             // Set back to 0 because the check of KvSetOldVersionPasteAsk waits for the same
             // dialog under the same profile entry. With the warning turned off it would not be
             // shown.
             KvAppShell().GetProfile().WriteProfileInt(L"ALERT", L"DISABLE_COPY50TO40", 0);
         }},
        {"KvSetTablePasteStarter",
         [&] {
             // The table command's paste is the view's: nothing without a
             // drawing view, and the paste interrupt over a view.
             EXPECT_FALSE(KvTablePasteStarterInForce()(nullptr, CDoublePoint(0, 100)));
             TheViewClipboard().list.AddTail(new CMovePen(CDoublePoint(0, 0)));
             // Unlike the clipping's starter this one has no switch: the call over a view starts
             // the paste at once, so the interrupt type is 5 straight after it.
             ASSERT_TRUE(KvTablePasteStarterInForce()(view, CDoublePoint(0, 100)));
             EXPECT_EQ(TheViewClipboard().basePoint, CDoublePoint(0, 100));
             EXPECT_EQ(TheViewClipboard().sourceOldVersion, 1);
             EXPECT_EQ(CPDFuncManager::GetInterruptType(), 5);
             CPDFuncManager::EndInterruptTool();
             KvEmptyViewClipboard();
         }},
        {"KvSetOldVersionPasteAsk",
         [] {
             // Cancel with the box ticked stops and keeps the warning on.
             CScriptedUser user;
             bool shown = false;
             // The same dialog 499 as in the check of SetPageCopyHost, there closed with OK and
             // here with Cancel. Box ticked and Cancel must store nothing, so the entry is still 0
             // at the end.
             user.OnDialog(499, [&](CDialogDriver& d) {
                 // The warning shows its icon, the yellow warning sign.
                 shown = CDialogDriver::ShownPicture(d.Control(1809)).cx > 0;
                 const COLORREF sign = CDialogDriver::ShownPicturePixel(d.Control(1809), 0.4, 0.78);
                 EXPECT_GT(GetRValue(sign), 200);
                 EXPECT_GT(GetGValue(sign), 150);
                 EXPECT_LT(GetBValue(sign), 80);
                 d.Check(1810);
                 d.Click(IDCANCEL);
             });
             EXPECT_EQ(KvConfirmOldVersionPaste(nullptr), IDCANCEL);
             EXPECT_TRUE(shown);
             EXPECT_EQ(KvAppShell().GetProfile().GetProfileInt(L"ALERT", L"DISABLE_COPY50TO40", 0), 0u);
         }},
        {"KvSetPrintHost",
         [] {
             const CPrintHost& installed = KvPrintHost();
             EXPECT_NE(typeid(installed), typeid(CPrintHost));
             EXPECT_FALSE(KvPrintHost().PrinterName().IsEmpty());
         }},
        {"CToolBarControls::SetCommandQuery",
         [] {
             const auto& query = CToolBarControls::GetCommandQuery();
             // target gives the stored function only if its type is named exactly, so Query has to
             // be the plain pointer type of KvLentraxRunningCommand. Any other callable, a lambda
             // too, gives null.
             ASSERT_TRUE(query);
             using Query = void (*)(int&, int&);
             const Query* target = query.target<Query>();
             ASSERT_NE(target, nullptr);
             EXPECT_EQ(*target, &KvLentraxRunningCommand);
         }},
        {"KvSetControlServices",
         [&] {
             EXPECT_EQ(KvControlServices().GetMainWindow(), frame);
             // The combos place their texts by the class the program runs as
             // and know the frame's style bar from a dialog.
             EXPECT_EQ(KvControlServices().GetWindowsClass(), KvWindowsClass::Windows11);
             // FromHandle gives back the frame object that belongs to the window, so the cast to
             // the program's class works and the style bar can be taken from it.
             auto* main = dynamic_cast<CMainFrame*>(CWnd::FromHandle(frame));
             ASSERT_NE(main, nullptr);
             EXPECT_TRUE(KvControlServices().IsStyleBarControl(&main->Bars()->m_wndStyleBar));
             // A window that is not the style bar has to be refused, or the line before would also
             // pass with an answer that is always TRUE.
             EXPECT_FALSE(KvControlServices().IsStyleBarControl(main));
         }},
        {"CComboBoxAc::SetHooks",
         [] {
             EXPECT_TRUE(CComboBoxAc::GetHooks().focusInFrameControl);
             EXPECT_TRUE(CComboBoxAc::GetHooks().focusInProjectTree);
         }},
        {"CNumEdit::SetHooks",
         [] {
             EXPECT_NE(CNumEdit::GetHooks().activeView, nullptr);
             EXPECT_NE(CNumEdit::GetHooks().arrowsToView, nullptr);
             ASSERT_NE(CNumEdit::GetHooks().passValue, nullptr);
             CNumEdit::GetHooks().passValue(L"7");  // the select command takes no value
         }},
        {"CInputBase::SetFocusElsewhereTest", [] { EXPECT_TRUE(CInputBase::GetFocusElsewhereTest()); }},
        {"CFontComboBox::SetFrameFontCombo",
         [&] { EXPECT_EQ(CFontComboBox::GetFrameFontCombo(), &controls.m_wndFontCombo); }},
        {"SetPagePropertySheetLink",
         [] {
             EXPECT_EQ(&PagePropertySheetLink(), KvFormatsPageSheetLink());
             // The sheet runs under its caption and hands back the record
             // only after OK.
             CScriptedUser user;
             // The handler runs inside RunPageProperties. The caption is loaded under the sheet's
             // own number and not written out here.
             user.OnDialog(24237, [](CDialogDriver& d) {
                 CString caption;
                 caption.LoadString(24237);
                 EXPECT_EQ(d.Caption(), caption);
                 // A property sheet makes a page when it is first shown, so the second page, index
                 // 1, is selected before the text is put into its field.
                 ASSERT_TRUE(d.SelectPage(1));
                 d.SetText(1320, L"hook page");
                 d.Click(IDOK);
             });
             CPageInfo info;
             EXPECT_EQ(PagePropertySheetLink().RunPageProperties(nullptr, CString(), info, nullptr, nullptr, 0), IDOK);
             EXPECT_EQ(info.m_strPageName, L"hook page");
         }},
        {"KvSetCircuitDetailEditor",
         [] {
             // The page property sheet's Details runs circuit/'s detail
             // dialog over the record; Cancel leaves it as it was.
             ASSERT_TRUE(KvGetCircuitDetailEditor());
             CScriptedUser user;
             user.AnswerDialog(CCircuitDetailDialog::IDD, IDCANCEL);
             CPageInfo info;
             // A number picked only so that it can be recognised: if the dialog filled in its own
             // values in spite of Cancel, the 17 would be gone.
             info.rowCount = 17;
             EXPECT_FALSE(KvGetCircuitDetailEditor()(nullptr, info));
             EXPECT_EQ(user.DialogsRun(), std::vector<UINT>{CCircuitDetailDialog::IDD});
             EXPECT_EQ(info.rowCount, 17);
         }},
        {"SetBatchPageHost",
         [] {
             const CBatchPageHost& installed = BatchPageHost();
             EXPECT_NE(typeid(installed), typeid(CBatchPageHost));
         }},
        // The files subsystem's clip conversion asks through the exchange dialog.
        {"GridDialogs()",
         [] {
             // The two functions are compared by address, so the grid's dialogs have to be exactly
             // the program's.
             EXPECT_EQ(GridDialogs().findReplace, &KvRunGridFindReplace);
             EXPECT_EQ(GridDialogs().duplicates, &KvShowGridDuplicates);
         }},
        {"SetClipConversionHost",
         [] {
             const CClipConversionHost& installed = ClipConversionHost();
             EXPECT_NE(dynamic_cast<const CExchangeClipHost*>(&installed), nullptr);
         }},
        {"TheAutoAttributeSettings", [] { EXPECT_EQ(TheAutoAttributeSettings().address.parts.head, L"QH"); }},
        // The dictionary was loaded at start (an empty one: there is no file).
        {"KvSetAppFrameLink",
         [&] {
             const CAppFrameLink& installed = KvAppFrameLink();
             EXPECT_NE(typeid(installed), typeid(CAppFrameLink));
             EXPECT_TRUE(g_LangDicLoaded);
             // The dictionary editor runs.
             CScriptedUser editor;
             // A dialog that is cancelled leaves the dictionary alone, so the checks that look up
             // their own entries in it are not affected.
             editor.AnswerDialog(458, IDCANCEL);
             EXPECT_EQ(KvAppFrameLink().EditCommentDictionary(nullptr), IDCANCEL);
             EXPECT_EQ(editor.DialogsRun(), std::vector<UINT>{458});
             // The timer's tidying: with no reference or check window open a
             // location mark goes; a drawing window keeps the symbol list's library.
             CSymbolBar* bar = KvSymbolBar();
             ASSERT_NE(bar, nullptr);
             // Kept to be compared after the tidying: a drawing window is active, so the symbol
             // list must not change its library.
             const CString library = bar->GetLibraryName();
             view->ShowLocationMark(CDoublePoint(700, 900), 0);
             // Called directly instead of waiting for the timer, so the result can be looked at on
             // the next line.
             KvAppFrameLink().TimerHousekeeping(AfxGetMainWnd());
             EXPECT_EQ(view->m_bLocationMark, 0);
             EXPECT_EQ(bar->GetLibraryName(), library);
             // A rewritten drawing of the project bar: its entry takes the
             // file's time; a path the bar does not list is not refreshed.
             EXPECT_TRUE(KvAppFrameLink().RefreshProjectEntry(doc->GetPathName(), TRUE));
             // The same call with a path that is in no project has to answer FALSE, which shows
             // that the TRUE before came from an entry really found.
             EXPECT_FALSE(KvAppFrameLink().RefreshProjectEntry(doc->GetPathName() + L".none", FALSE));
         }},
        {"CSymAttEditDialog::SetSubCommentLookup",
         [] {
             // The dictionary is one list for the whole program. The entry is added for this check
             // only, and it is taken out of the list before it is deleted.
             CLangDic* entry = InsertCommentSorted(L"lookup main", L"lookup sub");
             ASSERT_NE(CSymAttEditDialog::GetSubCommentLookup(), nullptr);
             EXPECT_EQ(CSymAttEditDialog::GetSubCommentLookup()(L"lookup main"), L"lookup sub");
             g_LangDicList.RemoveAt(g_LangDicList.Find(entry));
             delete entry;
         }},
        {"CCustomStatusBar::SetDictionarySource",
         [] {
             std::vector<KvDictionaryText> texts;
             EXPECT_TRUE(CCustomStatusBar::ReadDictionary(texts));
         }},
        {"CGridCtrl::SetSubTextReader",
         [] {
             // The grid keeps the entry's address as a plain number with its cell. The reader
             // turns that number back into the entry's sub text.
             CLangDic* entry = InsertCommentSorted(L"hook main", L"hook sub");
             CString sub;
             EXPECT_TRUE(CGridCtrl::ReadSubText(reinterpret_cast<DWORD_PTR>(entry), sub));
             EXPECT_EQ(sub, L"hook sub");
             g_LangDicList.RemoveAt(g_LangDicList.Find(entry));
             delete entry;
             // The number now belongs to an entry that is deleted and no longer in the list. The
             // reader has to answer FALSE, so it must look the address up among the entries and
             // not simply follow it.
             EXPECT_FALSE(CGridCtrl::ReadSubText(reinterpret_cast<DWORD_PTR>(entry), sub));
         }},
    });
}

// Adds nothing to the base; it gives the two tests below their common name.
class AppHookTable : public KvAppRunTest {};

// Looks only at the document and starts no program. It is the ground for the next test, which
// finds its checks by the names in the table.
TEST_F(AppHookTable, TheTableNamesEachHookOnceAndSaysWhoInstallsIt)
{
    std::string problem;
    const std::vector<HookTableRow> rows = ReadHookTable(problem);
    ASSERT_TRUE(problem.empty()) << problem;
    // A table cut short, for example by a blank line between its rows, is still read without a
    // problem. The lower bound catches that.
    ASSERT_GT(rows.size(), 40u);
    std::set<std::string> seen;
    for (const HookTableRow& row : rows) {
        // insert answers FALSE in second if the name is already in the set, so the second row of a
        // pair is the one reported.
        EXPECT_TRUE(seen.insert(row.hook).second) << "listed twice: " << row.hook;
        EXPECT_FALSE(row.installedBy.empty()) << "nobody named for " << row.hook;
    }
}

// Starts the program with a drawing, collects the checks by hook name and compares them with the
// table in both directions: each row marked installed needs a check, which is run, and each check
// needs such a row. After the shutdown it looks at a choice of the hooks again, which have to be
// back at their defaults.
TEST_F(AppHookTable, EveryHookMarkedInstalledHoldsTheProgramsAnswer)
{
    KvScratchFolder dir;
    // The checks count on this drawing: two pages with the first one shown, no REF file and no
    // wire numbers.
    const CString drawing = KvMakeTwoPageDrawing(dir, "hooks.pdn");
    // A value of the profile that only the settings' loading can bring in.
    {
        // Written and closed before the program exists, since InitInstance reads the settings. The
        // three names have to be those the program uses itself, or it would read another profile.
        // The value "QH" is looked for in the check of TheAutoAttributeSettings.
        CAppProfile profile(L"KorvaneG");
        profile.SetRegistryKey(L"Pavix");
        profile.SetProfileName(L"KVDudeviZ");
        profile.WriteProfileString(L"AUTO_ADDRESS", L"HEAD", L"QH");
    }
    CLentraxApp app;
    // The path stands in quotes so that blanks in the folder's name do not split it into two
    // arguments.
    app.m_lpCmdLine = wcsdup(CString(L"\"") + drawing + L"\"");
    // Everything below needs the started program, so a failure here ends the test and not just one
    // check.
    ASSERT_TRUE(app.InitInstance());
    auto* main = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
    ASSERT_NE(main, nullptr);
    ASSERT_NE(main->Bars(), nullptr);
    const HWND frame = main->GetSafeHwnd();
    CLentraxView* view = TheViewState().activeView;
    ASSERT_NE(view, nullptr);
    CLentraxDoc* doc = view->GetDocument();
    ASSERT_NE(doc, nullptr);
    CToolBarControls& controls = main->Bars()->m_controls;

    // Filled in the order of the members. It has to live until the last check has run, as the
    // lambdas refer to its members.
    HookRun run{dir, app, main, frame, view, doc, controls};
    // A list, not a map: a second check under one name would be dropped unseen.
    HookChecks checkList;
    AddShellSettingsAndDocumentChecks(checkList, run);
    AddViewChecks(checkList, run);
    AddViewDialogChecks(checkList, run);
    AddViewServiceAndToolChecks(checkList, run);
    AddCommandFileAndRenderChecks(checkList, run);
    AddFrameViewAndToolChecks(checkList, run);
    AddFrameProjectBarAndDocumentChecks(checkList, run);
    AddPastePrintAndControlChecks(checkList, run);
    std::map<std::string, std::function<void()>> checks;
    // emplace keeps the first check of a name and answers FALSE for the second, which fails here
    // with the name; the test still goes on with the first one.
    for (const auto& [hook, check] : checkList)
        EXPECT_TRUE(checks.emplace(hook, check).second) << hook << " has two checks here; make them one";

    std::string problem;
    const std::vector<HookTableRow> rows = ReadHookTable(problem);
    ASSERT_TRUE(problem.empty()) << problem;
    // The names met in the table, kept for the comparison in the other direction further down.
    std::set<std::string> installed;
    for (const HookTableRow& row : rows) {
        if (!IsMarkedInstalled(row))
            continue;
        installed.insert(row.hook);
        const auto check = checks.find(row.hook);
        if (check == checks.end()) {
            // Reported without stopping, so one run shows all the rows that lack a check.
            ADD_FAILURE() << "the table marks " << row.hook << " installed, and no check here looks at it";
            continue;
        }
        // Adds the hook's name to each failure from inside the lambda; without it, similar checks
        // could hardly be told apart in the output.
        SCOPED_TRACE(row.hook);
        // The checks run in the order of the table's rows, not in the order in which they were
        // added. A moved row changes the order, so each check has to put back what it changes and
        // must not count on another one having run.
        check->second();
    }
    // The other direction: a check whose hook was renamed in the table, or is now marked "the
    // default", was not run above and would go unnoticed without this.
    for (const auto& [hook, check] : checks)
        EXPECT_EQ(installed.count(hook), 1u) << hook << " is checked here, and the table does not mark it installed";

    // The window, the view, the drawing and the controls that run points to belong to the running
    // program, so nothing below this line uses them.
    Shutdown(app);
    // What the program installed is taken back with it.
    const CTextResolveSource& textSource = KvTextResolveSource();
    // The turned-round form of the test above: equal to the base class means that the lower
    // layer's own default is in force again and no pointer to the program's object is left behind.
    EXPECT_EQ(typeid(textSource), typeid(CTextResolveSource));
    const CFrameBarLink& barLink = KvFrameBarLink();
    EXPECT_EQ(typeid(barLink), typeid(CFrameBarLink));
    const CPagePropertySheetLink& pageSheet = PagePropertySheetLink();
    EXPECT_EQ(typeid(pageSheet), typeid(CPagePropertySheetLink));
    const CViewDialogHost& viewDialogs = ViewDialogHost();
    EXPECT_EQ(typeid(viewDialogs), typeid(CViewDialogHost));
    const CTextDialogRunner& textDialogs = KvTextDialogRunner();
    EXPECT_EQ(typeid(textDialogs), typeid(CTextDialogRunner));
    const CViewEditHost& viewEdits = ViewEditHost();
    EXPECT_EQ(typeid(viewEdits), typeid(CViewEditHost));
    // These three have no default object to fall back on; with the program gone they are simply
    // empty.
    EXPECT_EQ(GetToolHoldsRedrawQuery(), nullptr);
    EXPECT_FALSE(CToolBarControls::GetCommandQuery());
    EXPECT_EQ(CFontComboBox::GetFrameFontCombo(), nullptr);

    // The settings in memory and the profile on disk both outlast the program object. The "QH" of
    // this test is overwritten in all three places, so that a test running later does not find it.
    TheProgramSettings().autoAddress.head = L"X";
    TheAutoAttributeSettings().address.parts.head = L"X";
    CAppProfile profile(L"KorvaneG");
    profile.SetRegistryKey(L"Pavix");
    profile.SetProfileName(L"KVDudeviZ");
    profile.WriteProfileString(L"AUTO_ADDRESS", L"HEAD", L"X");
}

}  // namespace
