// The road of symbol library maintenance from the File menu: a new library
// named in its dialog, a library optimised into a larger type, its fonts
// changed in one pass and its places rearranged in the editor, with a
// symbol dragged over from a reference library.

#include "app/MainFrame.h"
#include "app/tests/RoadSupport.h"
#include "commands/ScreenScale.h"
#include "document/DocumentAppState.h"
#include "common/PathNames.h"
#include "platform/core/files/FileSystem.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/UserInput.h"
#include "settings/AppSettingValues.h"
#include "symbols/EditSymbolDialog.h"
#include "symbols/OptimizeSymbolDlg.h"
#include "symbols/SymbolChangeFontDialog.h"
#include "symbols/SymbolLibraryIndex.h"
#include "symbols/tests/LibraryMaker.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Drives the running program through scripted menu choices, dialogs and mouse moves, then judges
// the outcome mainly by the library files left on disk. The fixture starts the program on a
// drawing, raises the library edit permission and settles the symbol folder, so each test calls
// StartAsAdministrator before anything else. A test registers a handler for a dialog number,
// chooses the menu command that opens it, pumps messages and then checks the result. Answers to
// message boxes and file dialogs are queued ahead of the click that needs them. The helpers write
// a symbol with known text, read names back from a library and keep dialog pictures.
class AppRoadSymbolFiles : public KvRoadProgramTest {
protected:
    // Read before the permission is set to 1 and written back in TearDown; read any later, it
    // would hold the test's own 1.
    int permissionBefore = 0;
    CString folder;

    // A member rather than a local of StartAsAdministrator, so the scratch folder outlives that
    // call and stays until the fixture is destroyed, after TearDown.
    KvScratchFolder drawings;
    // On a drawing: the Tool menu with its Symbol popup is the document's.
    void StartAsAdministrator()
    {
        // A failed ASSERT returns from this helper alone, not from the calling test, so the tests
        // check Frame() for null themselves.
        ASSERT_TRUE(StartProgram(KvMakeThreePageRoadDrawing(drawings, "symbolfiles.pdn")));
        permissionBefore = TheDocumentAppState().libraryEditPermission;
        TheDocumentAppState().libraryEditPermission = 1;
        folder = TheAppSettingValues().pathSymbol;
        if (folder.IsEmpty())
            folder = KvAppShell().GetProgramFolder();
        // An existing folder is no error here; a folder that can't be created throws.
        std::filesystem::create_directories(KvNativePath(folder));
    }
    void TearDown() override
    {
        TheDocumentAppState().libraryEditPermission = permissionBefore;
        KvRoadProgramTest::TearDown();
    }
    CString Library(const wchar_t* name) const { return folder + L"\\" + name + L".STL"; }
    // The map is keyed by place counted from 0, so symbol 1 is under key 0 and symbol 4 under key
    // 3. A place without a symbol has no entry, which lets size() count the symbols present.
    static KvSymbolNameMap Names(const CString& path)
    {
        KvSymbolNameMap names;
        ReadLibrarySymbolNames(path, false, names, nullptr);
        return names;
    }
};

// Writes a symbol holding a single text in the face "Old Face", a known starting point for the
// font change. The result is nonzero on success.
int WriteTextSymbol(const CString& path, short number)
{
    CObList list;
    auto* text = new CText;
    text->m_Text = CStringEx(L"*DN");
    text->m_FontName = L"Old Face";
    list.AddTail(text);
    // The writer works on the list it is given by address, so the text is added before the write
    // and freed only after it.
    CDLL_Rawfile rw(&list);
    SymbolHeader header{};
    SymHeader info{};
    info.symbolNumber = number;
    std::wcsncpy(info.symbolText, L"Lamp", 40);
    const int ok = rw.SymDataWrite(path, &header, number, 0, nullptr, nullptr, &info, 0);
    symbols_test::FreeEntities(list);
    return ok;
}

// With KV_SCREENSHOTS=<folder> each dialog's picture is kept there to look at.
void DialogPicture(CDialogDriver& d, const char* name)
{
    if (const char* folder = std::getenv("KV_SCREENSHOTS")) {
        const std::string lang = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The running test's name tells the language: one containing "Japanese" gives a file such
        // as 483-ja.png, anything else 483-en.png.
        const bool ja = lang.find("Japanese") != std::string::npos;
        const std::string path = std::string(folder) + "/" + name + (ja ? "-ja.png" : "-en.png");
        KvScriptedWindowPicture(d.Dialog()->GetSafeHwnd(), path.c_str());
    }
}

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadSymbolFiles);

// The steps build on each other: the font change works on the ROADLIB file that the optimisation
// has just rewritten, and needs symbol 9999 still in it.
TEST_P(AppRoadSymbolFiles, NewLibraryOptimisationAndFontChangeFromTheFileMenu)
{
    using namespace symbols_test;
    StartAsAdministrator();
    CWnd* frame = Frame();
    ASSERT_NE(frame, nullptr);
    CScriptedUser user;

    // The library commands stand in the File menu.
    HMENU file = ::GetSubMenu(::GetMenu(frame->GetSafeHwnd()), 0);
    ASSERT_NE(file, nullptr);
    // GetMenuState gives -1 for a command the menu doesn't hold, popups included. A greyed command
    // still passes.
    for (UINT id : {33141u, 33587u, 33497u, 33474u, 33647u})
        EXPECT_NE(::GetMenuState(file, id, MF_BYCOMMAND), static_cast<UINT>(-1)) << id;

    // File > New Symbol File: a name that climbs out of the folder is
    // refused, a plain one makes the library.
    user.OnDialog(314, [&](CDialogDriver& d) {
        d.SetText(1118, folder);
        d.SetText(1119, L"ROADNEW");
        DialogPicture(d, "314");
        // Both separators are tried, since Windows takes either one in a path. The dialog has to
        // stay open after each refusal, or the later steps would have nothing to type into.
        d.SetText(1119, L"..\\..\\Outside");
        d.Click(IDOK);
        EXPECT_TRUE(d.IsOpen());
        d.SetText(1119, L"../Outside");
        d.Click(IDOK);
        EXPECT_TRUE(d.IsOpen());
        d.SetText(1119, L"ROADNEW");
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), 33141));
    CScriptedUser::Pump();
    EXPECT_TRUE(FileExists(Library(L"ROADNEW")));
    // This is where "../Outside" would have landed, one level above the symbol folder.
    EXPECT_FALSE(FileExists(folder + L"\\..\\Outside.STL"));


    // File > Optimize Symbol File: into the medium type; the old file
    // stays as the backup.
    const CString lib = Library(L"ROADLIB");
    ASSERT_TRUE(MakeLibrary(LibraryTag::Stl, lib));
    ASSERT_NE(WriteSymbol(LibraryTag::Stl, lib, 1, L"One"), 0);
    // Symbol 9999 takes the last of the 9999 places the editor lists, so with symbol 1 both ends
    // have to survive the optimisation.
    ASSERT_NE(WriteTextSymbol(lib, 9999), 0);
    user.OnDialog(483, [&](CDialogDriver& d) {
        d.SetText(1764, lib);
        // The 1 selected here is the same number ReadCapacityType reports from the file
        // afterwards.
        d.Select(1400, 1);
        DialogPicture(d, "483");
        user.QueueMessageBoxAnswer(IDOK);
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), 33474));
    CScriptedUser::Pump();
    EXPECT_EQ(COptimizeSymbolDlg::ReadCapacityType(lib), 1);
    EXPECT_TRUE(FileExists(KvWithExtension(lib, L"ST_")));
    EXPECT_EQ(Names(lib).size(), 2u);

    // File > Batch Alteration for Symbol Fonts: the text of 9999 takes
    // the chosen face.
    CString face;
    user.OnDialog(598, [&](CDialogDriver& d) {
        user.QueueFileDialogAnswer(lib);
        d.Click(2115);
        auto* dialog = static_cast<CSymbolChangeFontDialog*>(d.Dialog());
        ASSERT_GT(dialog->m_font.GetCount(), 0) << "the frame's font list fills the box";
        // Any installed face will do, so the last row is taken instead of a name the machine might
        // lack.
        const int last = dialog->m_font.GetCount() - 1;
        dialog->m_font.SetCurSel(last);
        dialog->m_font.GetLBText(last, face);
        DialogPicture(d, "598");
        // Answers are used in the order queued: Yes for the question, then OK for the closing
        // message, whose text is compared below.
        user.QueueMessageBoxAnswer(IDYES);
        user.QueueMessageBoxAnswer(IDOK);
        d.Click(IDOK);
        // OK carries out the change but leaves the dialog open, so Cancel ends it.
        d.Click(IDCANCEL);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), 33647));
    CScriptedUser::Pump();
    CString expected;
    // Building the expected text from the string resource lets one check serve both languages.
    expected.LoadString(25067);
    CString done;
    done.Format(expected, 1);
    EXPECT_EQ(user.LastMessageBoxText(), done);
    CObList list;
    CDLL_Rawfile rw(&list);
    SymbolHeader header{};
    SymHeader info{};
    UINT count = 0;
    // Reading fills the list bound to rw. The entities in it belong to the test, which frees them
    // below.
    ASSERT_NE(rw.SymDataRead(lib, &header, 9999, count, &info, 0), 0);
    ASSERT_FALSE(list.IsEmpty());
    auto* text = dynamic_cast<CText*>(static_cast<CObject*>(list.GetHead()));
    ASSERT_NE(text, nullptr);
    // A Japanese face is stored under the file's own name for it.
    EXPECT_NE(text->m_FontName, L"Old Face");
    // An empty name would also differ from "Old Face", so it is ruled out separately.
    EXPECT_FALSE(text->m_FontName.IsEmpty());
    FreeEntities(list);

    // File > New Signature Symbol File asks under its own caption and makes
    // an "SSW" library; New Creation's symbol choice reaches the same dialog.
    CString signFolder;
    user.OnDialog(314, [&](CDialogDriver& d) {
        CString caption;
        caption.LoadString(24913);
        EXPECT_EQ(d.Caption(), caption);
        signFolder = d.Text(1118);
        d.SetText(1119, L"ROADSIGN");
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), 33587));
    CScriptedUser::Pump();
    // Empty if the handler never ran, and the path below would then point at the root of the
    // drive.
    ASSERT_FALSE(signFolder.IsEmpty());
    EXPECT_TRUE(FileExists(signFolder + L"\\ROADSIGN.SSW"));
    // Cancel leaves no file behind to look for, so this flag is the only proof that the dialog
    // opened.
    bool asked = false;
    user.OnDialog(310, [&](CDialogDriver& d) {
        d.Check(1032);
        d.Click(IDOK);
    });
    user.OnDialog(314, [&](CDialogDriver& d) {
        asked = true;
        d.Click(IDCANCEL);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), 57600));
    CScriptedUser::Pump();
    EXPECT_TRUE(asked);
}

// On a screen whose scale is 1.5 the editor's Number and Name columns are
// 54 and 212 pixels times that scale, in both lists.
TEST_P(AppRoadSymbolFiles, TheEditorsColumnsFollowTheScreenScale)
{
    StartAsAdministrator();
    CWnd* frame = Frame();
    ASSERT_NE(frame, nullptr);
    // The destructor puts the scale back even when an ASSERT leaves the test early, so later tests
    // don't inherit 1.5.
    struct ScaleBack {
        ~ScaleBack() { KvSetScreenScale(1.0); }
    } scaleBack;
    // Set before the menu command, so the dialog is already created under the new scale.
    KvSetScreenScale(1.5);
    CScriptedUser user;
    bool shown = false;
    user.OnDialog(500, [&](CDialogDriver& d) {
        shown = true;
        auto* dialog = static_cast<CEditSymbolDialog*>(d.Dialog());
        for (CListCtrlEx* list : {&dialog->m_EditList, &dialog->m_RefList}) {
            // 54 * 1.5 = 81 for Number, and 212 * 1.5 = 318 for Name.
            EXPECT_EQ(list->GetColumnWidth(0), 81);
            EXPECT_EQ(list->GetColumnWidth(1), 318);
        }
        d.Click(IDCANCEL);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), 33497));
    CScriptedUser::Pump();
    EXPECT_TRUE(shown);
}

// EDITED starts with symbols 1 and 2, SOURCE with symbol 1. Emptying place 2 and dragging SOURCE's
// symbol onto place 4 must leave EDITED with 1 and 4, and SOURCE unchanged.
TEST_P(AppRoadSymbolFiles, TheEditorMovesEmptiesAndTakesOverSymbolsByDragAndDrop)
{
    using namespace symbols_test;
    StartAsAdministrator();
    CWnd* frame = Frame();
    ASSERT_NE(frame, nullptr);
    const CString lib = Library(L"EDITED"), ref = Library(L"SOURCE");
    ASSERT_TRUE(MakeLibrary(LibraryTag::Stl, lib));
    ASSERT_NE(WriteSymbol(LibraryTag::Stl, lib, 1, L"Kept"), 0);
    ASSERT_NE(WriteSymbol(LibraryTag::Stl, lib, 2, L"Emptied"), 0);
    ASSERT_TRUE(MakeLibrary(LibraryTag::Stl, ref));
    ASSERT_NE(WriteSymbol(LibraryTag::Stl, ref, 1, L"Dragged"), 0);

    CScriptedUser user;
    user.OnDialog(500, [&](CDialogDriver& d) {
        auto* dialog = static_cast<CEditSymbolDialog*>(d.Dialog());
        // The library outside the symbol folder is refused first.
        KvScratchFolder elsewhere;
        // One click uses both answers: after the refusal the file dialog asks again.
        user.QueueFileDialogAnswer(elsewhere.File("X.STL"));
        user.QueueFileDialogAnswer(lib);
        d.Click(1816);
        // The list has a row for every place, filled or not, so a row index is the symbol number
        // less 1. The row numbers used below rely on this.
        ASSERT_EQ(dialog->m_EditList.GetItemCount(), 9999);
        user.QueueFileDialogAnswer(ref);
        d.Click(1818);
        ASSERT_EQ(dialog->m_RefList.GetItemCount(), 9999);
        EXPECT_TRUE(d.IsEnabled(1821));

        // Delete empties the selected place.
        dialog->m_EditList.SetFocus();
        dialog->m_EditList.UnselectItemAll();
        // Row 1 is symbol 2, the only row selected when Delete arrives.
        dialog->m_EditList.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        d.Key(VK_DELETE);
        CScriptedUser::Pump();
        EXPECT_FALSE(CEditSymbolDialog::TagPresent(static_cast<DWORD>(dialog->m_EditList.GetItemData(1))));
        EXPECT_TRUE(d.IsEnabled(IDOK));

        // The reference's symbol 1 dragged onto place 4.
        CRect target;
        dialog->m_EditList.GetItemRect(3, &target, LVIR_BOUNDS);
        // The drop point, in the edit list's own coordinates, is queued first because it must be
        // waiting when the drag begins. Row 3 is place 4.
        user.QueueDragDrop(dialog->m_EditList.GetSafeHwnd(), POINT{target.left + 30, target.top + 1});
        CRect source;
        dialog->m_RefList.GetItemRect(0, &source, LVIR_BOUNDS);
        dialog->m_RefList.UnselectItemAll();
        CScriptedMouse mouse(&dialog->m_RefList);
        const CPoint start(source.left + 30, source.CenterPoint().y);
        // Marks the button as held for code that asks for the key state rather than reading mouse
        // messages; it is released again after the drag.
        KvUserSetKeyDown(VK_LBUTTON, TRUE);
        mouse.Down(start);
        // 12 pixels across and 6 down goes past the system's usual drag threshold of a few pixels,
        // so the press counts as a drag and not a click.
        mouse.Move(CPoint(start.x + 12, start.y + 6));
        mouse.Up(CPoint(start.x + 12, start.y + 6));
        KvUserSetKeyDown(VK_LBUTTON, FALSE);
        CScriptedUser::Pump();
        EXPECT_EQ(dialog->m_EditList.GetItemText(3, 1), L"Dragged");
        EXPECT_EQ(dialog->m_RefList.GetItemCount(), 9999) << "a copy keeps the reference's row";

        // Rows take the colour of their state against the list's library:
        // own in place none, emptied pink, copied from the reference orange.
        dialog->m_EditList.UnselectItemAll();
        dialog->m_RefList.UnselectItemAll();
        // Row 1 of the reference never held a symbol, yet it is expected in the same pink as the
        // row emptied by Delete.
        const struct {
            CListCtrlEx& list;
            int row;
            COLORREF colour;
        } rows[] = {{dialog->m_EditList, 0, ::GetSysColor(COLOR_WINDOW)},
                    {dialog->m_EditList, 1, RGB(255, 192, 192)},
                    {dialog->m_EditList, 3, RGB(255, 192, 0)},
                    {dialog->m_RefList, 0, ::GetSysColor(COLOR_WINDOW)},
                    {dialog->m_RefList, 1, RGB(255, 192, 192)}};
        for (const auto& r : rows) {
            CRecordingDC dc;
            // Filled by hand as Windows would for an owner-drawn row, so DrawItem can paint into
            // the recording DC instead of the screen.
            DRAWITEMSTRUCT dis{};
            dis.CtlType = ODT_LISTVIEW;
            dis.itemID = static_cast<UINT>(r.row);
            dis.itemAction = ODA_DRAWENTIRE;
            dis.hDC = dc.GetSafeHdc();
            r.list.GetItemRect(r.row, &dis.rcItem, LVIR_BOUNDS);
            dis.itemData = r.list.GetItemData(r.row);
            r.list.DrawItem(&dis);
            const auto calls = dc.GetCalls();
            // The first FillRect recorded is taken as the row's background.
            const auto fill = std::find_if(calls.begin(), calls.end(), [](const GdiCall& g) { return g.name == "FillRect"; });
            ASSERT_NE(fill, calls.end());
            EXPECT_EQ(fill->brush.lbColor, r.colour) << r.row;
        }
        // The open and CSV buttons are pictures with their tips.
        const struct {
            CButtonST& button;
            UINT tip;
        } buttons[] = {{dialog->m_btnOpenEdit, 24775}, {dialog->m_btnOpenRef, 24777},
                       {dialog->m_btnExportEdit, 25452}, {dialog->m_btnExportRef, 25452}};
        for (const auto& b : buttons) {
            CString tip;
            tip.LoadString(b.tip);
            EXPECT_EQ(b.button.GetTooltipText(), tip);
        }
        // The legend's three swatches.
        int swatches = 0;
        for (CWnd* child = dialog->GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT)) {
            wchar_t cls[32] = {};
            ::GetClassName(child->GetSafeHwnd(), cls, 32);
            // The static's type shares the style word with other flags, hence the mask. The width
            // test leaves out bitmap controls with no picture loaded.
            if (std::wstring(cls) == L"Static" && (child->GetStyle() & SS_TYPEMASK) == SS_BITMAP &&
                CDialogDriver::ShownPicture(child->GetSafeHwnd()).cx > 0)
                ++swatches;
        }
        EXPECT_EQ(swatches, 3);
        DialogPicture(d, "500");

        user.QueueMessageBoxAnswer(IDYES);
        user.QueueMessageBoxAnswer(IDOK);
        d.Click(IDOK);
        // Saving leaves nothing pending, so OK, enabled since the deletion, goes grey again.
        EXPECT_FALSE(d.IsEnabled(IDOK));
        d.Click(IDCANCEL);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), 33497));
    CScriptedUser::Pump();
    KvSymbolNameMap names = Names(lib);
    EXPECT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], L"Kept");
    // The emptied symbol 2 must have no entry at all, not merely an empty name.
    EXPECT_EQ(names.count(1), 0u);
    EXPECT_EQ(names[3], L"Dragged");
    EXPECT_EQ(Names(ref).size(), 1u);
}
