// The library maintenance dialogs on small libraries the tests write: the
// optimisation into a fresh file, the batch font change on a copy, the
// editor's plan applied by rebuilding, the new-library name checks and the
// signature symbol registration.

#include "symbols/CreateSymbolDialog.h"
#include "symbols/EditSymbolDialog.h"
#include "symbols/OptimizeSymbolDlg.h"
#include "symbols/SealSymPropertyDlg.h"
#include "symbols/SymbolChangeFontDialog.h"
#include "symbols/SymbolFileTools.h"
#include "symbols/SymbolLibraryIndex.h"
#include "symbols/tests/LibraryMaker.h"

#include "outside/seal/SealPerson.h"
#include "common/PathNames.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/ResourceTable.h"
#include "platform/core/files/Path.h"
#include "platform/afx/WinApp.h"
#include "platform/win/WinApi.h"
#include "platform/testing/ScratchFolder.h"
#include "platform/testing/ScriptedUser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace symbol_files_test {

using namespace symbols_test;

// The program's resources in English, as the program has them.
struct ResourceScope {
    // The module is named before its instance handle is taken and handed on as the resource
    // source, and the language comes last. A test declares this scope before it loads a string or
    // opens a dialog.
    ResourceScope()
    {
        KvSetApplicationModule(L"KorvaneG");
        AfxSetResourceHandle(AfxGetInstanceHandle());
        KvSetResourceLanguage(1033);
    }
    // Language and module go back to their unset values, so the English resources last only as
    // long as the test that asked for them.
    ~ResourceScope()
    {
        KvSetResourceLanguage(0);
        KvSetApplicationModule(nullptr);
    }
};

// Expected message texts are fetched by id from the same resources the dialogs use, so the
// comparisons hold whatever the wording is.
CString Loaded(UINT id)
{
    CString s;
    s.LoadString(id);
    return s;
}

// The whole file as raw bytes, so that a test can prove a library untouched, or a backup
// identical, without knowing its layout.
std::string Bytes(const CString& path)
{
    std::string bytes;
    KvReadWholeFile(KvNativePath(path), bytes);
    return bytes;
}

// Passing no ranges lists every symbol in the library. Keys are the symbol number minus one, so
// number 9999 is found under 9998. The read's result is dropped, which is why callers check the
// size of the map first.
KvSymbolNameMap Names(const CString& path)
{
    KvSymbolNameMap names;
    ReadLibrarySymbolNames(path, false, names, nullptr);
    return names;
}

// A symbol holding one text in the face "Old Face" beside a line.
int WriteTextSymbol(const CString& path, short number, const wchar_t* name)
{
    // The line points at the pen as its start, so the pen goes into the list ahead of it and both
    // must live until the write is done.
    CObList list;
    auto* pen = new CMovePen(CDoublePoint(0, 0));
    list.AddTail(pen);
    auto* line = new CLine(CDoublePoint(50, 0));
    line->m_pStart = pen;
    list.AddTail(line);
    auto* text = new CText;
    text->m_Text = CStringEx(L"*DN");
    text->m_FontName = L"Old Face";
    list.AddTail(text);
    CDLL_Rawfile rw(&list);
    SymbolHeader header{};
    SymHeader info{};
    info.symbolNumber = number;
    // At most 40 characters are copied, and a name that long would get no terminator from this
    // call. The names used here are far shorter, so the rest of the 40 is filled with zeros.
    std::wcsncpy(info.symbolText, name, 40);
    // The result is kept in a variable because the entities still have to be freed before
    // returning. Callers treat 0 as failure.
    const int ok = rw.SymDataWrite(path, &header, number, 0, nullptr, nullptr, &info, 0);
    FreeEntities(list);
    return ok;
}

// Reads the symbol back and returns the face of the last text found in it. The result is empty
// both when the read fails and when the symbol has no text, so a caller that expects a changed
// face must also check that it is not empty.
CString TextFaceOf(const CString& path, short number)
{
    CObList list;
    CDLL_Rawfile rw(&list);
    SymbolHeader header{};
    SymHeader info{};
    UINT count = 0;
    CString face;
    if (rw.SymDataRead(path, &header, number, count, &info, 0) != 0)
        for (POSITION pos = list.GetHeadPosition(); pos;)
            if (auto* t = dynamic_cast<CText*>(static_cast<CObject*>(list.GetNext(pos))))
                face = t->m_FontName;
    FreeEntities(list);
    return face;
}

// ---- optimisation ----

TEST(SymbolOptimisation, CopiesEverySymbolIntoTheChosenTypeAndKeepsTheOldFileAsBackup)
{
    ResourceScope resources;
    KvScratchFolder dir;
    const CString path = dir.File("LIB.STL");
    ASSERT_TRUE(MakeLibrary(LibraryTag::Stl, path));
    // The numbers cover the first place, its neighbour and 9999, so a copy that stopped early or
    // shifted the numbers would show in the keys checked below.
    for (short n : {1, 2, 9999})
        ASSERT_NE(WriteSymbol(LibraryTag::Stl, path, n, L"Relay"), 0);
    EXPECT_EQ(COptimizeSymbolDlg::ReadCapacityType(path), 0);
    // Taken before the run, because afterwards these bytes should be found only under the backup's
    // name.
    const std::string before = Bytes(path);

    CScriptedUser user;
    ASSERT_TRUE(OptimizeSymbolFile(path, 2));
    KvSymbolNameMap names = Names(path);
    ASSERT_EQ(names.size(), 3u);
    // Numbers 1, 2 and 9999 keep their places through the copy and appear as keys 0, 1 and 9998.
    EXPECT_TRUE(names.count(0) && names.count(1) && names.count(9998));
    EXPECT_EQ(names[9998], L"Relay");
    EXPECT_EQ(COptimizeSymbolDlg::ReadCapacityType(path), 2);
    EXPECT_EQ(Bytes(dir.File("LIB.ST_")), before) << "the old library is the backup";
    EXPECT_FALSE(FileExists(dir.File("LIB.$$_")));
    ASSERT_FALSE(user.MessageBoxes().empty());
    EXPECT_NE(user.LastMessageBoxText().Find(dir.File("LIB.ST_")), -1);

    // A second run replaces the earlier backup.
    const std::string large = Bytes(path);
    // This goes from type 2 down to type 1 with no question, since the question about a smaller
    // type belongs to the dialog and not to this function. The backup must now hold the type 2
    // file, not the first original.
    ASSERT_TRUE(OptimizeSymbolFile(path, 1));
    EXPECT_EQ(Bytes(dir.File("LIB.ST_")), large);
    EXPECT_EQ(COptimizeSymbolDlg::ReadCapacityType(path), 1);
    EXPECT_EQ(Names(path).size(), 3u);
}

TEST(SymbolOptimisation, AnEmptyLibraryIsAFailedCopyAndStaysAsItWas)
{
    ResourceScope resources;
    KvScratchFolder dir;
    const CString path = dir.File("EMPTY.STL");
    ASSERT_TRUE(MakeLibrary(LibraryTag::Stl, path));
    const std::string before = Bytes(path);
    CScriptedUser user;
    // With no symbol to copy the run reports failure, and it must do so without leaving the work
    // file or a backup behind.
    EXPECT_FALSE(OptimizeSymbolFile(path, 0));
    EXPECT_EQ(Bytes(path), before);
    EXPECT_FALSE(FileExists(dir.File("EMPTY.$$_")));
    EXPECT_FALSE(FileExists(dir.File("EMPTY.ST_")));
}

TEST(SymbolOptimisation, AFailedSecondMovePutsTheLibraryBack)
{
    ResourceScope resources;
    KvScratchFolder dir;
    const CString path = dir.File("A.STL"), backup = dir.File("A.ST_");
    // Plain words serve as contents, since the swap only moves files and does not need a real
    // library. They also make it plain which file ended up under which name.
    std::ofstream(dir.Native("A.STL")) << "old";
    std::ofstream(dir.Native("A.new")) << "new";
    // After this call the new file stands under the library's name and the previous library under
    // the backup's, so A.new no longer exists.
    EXPECT_TRUE(KvSwapInLibrary(path, dir.File("A.new"), backup));
    EXPECT_EQ(Bytes(path), "new");
    EXPECT_EQ(Bytes(backup), "old");
    // The new file is gone: the library must come back, not vanish.
    EXPECT_FALSE(KvSwapInLibrary(path, dir.File("missing"), backup));
    EXPECT_EQ(Bytes(path), "new");
}

TEST(SymbolOptimisation, TheDialogAsksBeforeASmallerTypeAndWantsAFile)
{
    ResourceScope resources;
    KvScratchFolder dir;
    const CString path = dir.File("BIG.STL");
    {
        // The inner block ends the life of this file object before WriteSymbol works on the same
        // library below.
        CDLL_Rawfile rw;
        rw.m_nDrawingType = 1;
        ASSERT_EQ(rw.CreateSybmolFile(path, 2), 1);
    }
    ASSERT_NE(WriteSymbol(LibraryTag::Stl, path, 1, L"A"), 0);
    CScriptedUser user;
    // The script is only registered here. It runs when DoModal opens dialog 483, so everything it
    // captures must still be alive then.
    user.OnDialog(483, [&](CDialogDriver& d) {
        EXPECT_EQ(d.Selection(1400), 2) << "the file's own type";
        EXPECT_EQ(d.Items(1400).size(), 3u);
        d.Select(1400, 0);
        // Answers are queued before the click because the message box appears while the click is
        // being handled. Going from type 2 to type 0 raises the question, and No keeps the dialog
        // open.
        user.QueueMessageBoxAnswer(IDNO);
        d.Click(IDOK);
        EXPECT_TRUE(d.IsOpen());
        EXPECT_EQ(user.LastMessageBoxText(), Loaded(25556));
        // With the path emptied, OK stops at the missing file and closes nothing. No answer is
        // queued for a size question here.
        d.SetText(1764, L"");
        d.Click(IDOK);
        EXPECT_EQ(user.LastMessageBoxText(), Loaded(24385));
        EXPECT_TRUE(d.IsOpen());
        d.SetText(1764, path);
        // The path is back and type 0 is still selected, so the size question comes again. This
        // time Yes lets the dialog close with that type.
        user.QueueMessageBoxAnswer(IDYES);
        d.Click(IDOK);
    });
    COptimizeSymbolDlg dialog;
    dialog.m_strPath = path;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_nType, 0);
}

// ---- batch font change ----

TEST(SymbolFontChange, OnlyTextBearingSymbolsChangeAndTheProgramIsTold)
{
    ResourceScope resources;
    KvScratchFolder dir;
    const CString path = dir.File("FONTS.STL");
    const CString wrong = dir.File("WRONG.STL");
    ASSERT_TRUE(MakeLibrary(LibraryTag::Stl, path));
    ASSERT_NE(WriteTextSymbol(path, 3, L"Texted"), 0);
    ASSERT_NE(WriteSymbol(LibraryTag::Stl, path, 4, L"Lines"), 0);
    // The name ends in STL like the good library, so the refusal has to come from the contents and
    // not from the extension.
    std::ofstream(dir.Native("WRONG.STL")) << "#SMBxxxxxxxxxxxxxxxxxxxx";
    std::vector<CString> dropped;
    KvSymbolFileHost host;
    host.symbolFolder = dir.File("");
    // Records each library the dialog reports as changed, so the test can check both how often it
    // was told and with which path.
    host.removeCachedLibrary = [&](const CString& p) { dropped.push_back(p); };

    CScriptedUser user;
    user.OnDialog(598, [&](CDialogDriver& d) {
        EXPECT_FALSE(d.IsEnabled(IDOK));
        // Another tag is refused and the file dialog comes back.
        user.QueueFileDialogAnswer(wrong);
        // Both answers are queued for one click: the first file is refused with a message, the
        // file dialog returns within the same click, and the second file is accepted.
        user.QueueFileDialogAnswer(path);
        d.Click(2115);
        EXPECT_EQ(user.MessageBoxes().front().text, Loaded(25062));
        EXPECT_EQ(d.Text(2114), path);
        EXPECT_TRUE(d.IsEnabled(IDOK));
        auto* dialog = static_cast<CSymbolChangeFontDialog*>(d.Dialog());
        // The font list may be empty where no fonts are installed. One entry is then added by
        // hand, with item data as well, so that the run has a face to apply.
        if (dialog->m_font.GetCount() == 0)
            dialog->m_font.SetItemData(dialog->m_font.AddString(L"New Face"), 0x180);
        // FindStringExact gives -1 when the face is not listed, and then the first entry is
        // selected. The face applied can therefore differ between machines, and the test later
        // asks only that it is not the old one.
        dialog->m_font.SetCurSel(dialog->m_font.FindStringExact(-1, L"New Face") >= 0
                                     ? dialog->m_font.FindStringExact(-1, L"New Face")
                                     : 0);
        // Two boxes come up during one run: the question before it starts, answered Yes, and the
        // closing message, answered OK.
        user.QueueMessageBoxAnswer(IDYES);
        user.QueueMessageBoxAnswer(IDOK);
        d.Click(IDOK);
        EXPECT_TRUE(d.IsOpen()) << "the dialog stays after a run";
        d.Click(IDCANCEL);
    });
    CSymbolChangeFontDialog dialog(nullptr, host);
    dialog.DoModal();
    CString face;
    ASSERT_FALSE(dialog.m_strPath.IsEmpty());
    CString expected;
    // The library holds two symbols, but only number 3 contains a text, so the reported count is
    // 1.
    expected.Format(Loaded(25067), 1);
    EXPECT_EQ(user.LastMessageBoxText(), expected);
    const CString changedFace = TextFaceOf(path, 3);
    EXPECT_NE(changedFace, L"Old Face");
    EXPECT_FALSE(changedFace.IsEmpty());
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_EQ(dropped[0], path);
    // Number 4 has nothing to change, yet it must still be in the library after the changed copy
    // is put back.
    EXPECT_EQ(Names(path).size(), 2u);
}

// The changed copy is put back by a file beside the library renamed over it:
// when the library cannot be replaced (another handle holds it) the library
// keeps its bytes, the failure is shown and no work file is left beside it.
TEST(SymbolFontChange, ARefusedPutBackLeavesTheLibraryAndNoFileBesideIt)
{
    ResourceScope resources;
    KvScratchFolder dir;
    const CString path = dir.File("HELD.STL");
    ASSERT_TRUE(MakeLibrary(LibraryTag::Stl, path));
    ASSERT_NE(WriteTextSymbol(path, 3, L"Texted"), 0);
    const std::string before = Bytes(path);
    KvSymbolFileHost host;
    host.symbolFolder = dir.File("");
    std::vector<CString> dropped;
    host.removeCachedLibrary = [&](const CString& p) { dropped.push_back(p); };

    CFile holder;
    // The share mode leaves others free to read the library, so the dialog can pick it and work on
    // its copy. Only the final replacement meets the open handle.
    ASSERT_TRUE(holder.Open(path, CFile::modeRead | CFile::shareDenyNone));
    CScriptedUser user;
    user.OnDialog(598, [&](CDialogDriver& d) {
        user.QueueFileDialogAnswer(path);
        d.Click(2115);
        auto* dialog = static_cast<CSymbolChangeFontDialog*>(d.Dialog());
        if (dialog->m_font.GetCount() == 0)
            dialog->m_font.SetItemData(dialog->m_font.AddString(L"New Face"), 0x180);
        dialog->m_font.SetCurSel(0);
        user.QueueMessageBoxAnswer(IDYES);
        user.QueueMessageBoxAnswer(IDOK);
        d.Click(IDOK);
        d.Click(IDCANCEL);
    });
    CSymbolChangeFontDialog dialog(nullptr, host);
    dialog.DoModal();
    holder.Close();
    EXPECT_EQ(Bytes(path), before);
    EXPECT_TRUE(dropped.empty()) << "nothing changed, so nothing is dropped";
    // The first box is the question and the second the failure. A box for the refused file type or
    // a second error would raise the count.
    ASSERT_EQ(user.MessageBoxes().size(), 2u);
    CString done;
    // This is the success text for one changed symbol. It is built only to show that the last
    // message was something else.
    done.Format(Loaded(25067), 1);
    EXPECT_NE(user.LastMessageBoxText(), done);
    EXPECT_FALSE(user.LastMessageBoxText().IsEmpty());
    // The scratch folder started with this one library, so another name found here would be a work
    // file left over from the failed put-back.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path))
        EXPECT_EQ(entry.path().filename().string(), "HELD.STL");
}

TEST(SymbolFontChange, TheFigureKindsThatCarryAFont)
{
    ResourceScope resources;
    CText text;
    text.m_nType = ENTITY_TEXT;
    EXPECT_TRUE(KvSetFigureFont(text, L"F", 0x80));
    EXPECT_EQ(text.m_FontName, L"F");
    EXPECT_EQ(text.m_nCharSet, 0x80);
    // A figure without a font is reported by the result FALSE. The text above takes both the face
    // and the character set.
    CLine line;
    EXPECT_FALSE(KvSetFigureFont(line, L"F", 0x80));
}

// ---- new library name ----

TEST(NewSymbolFile, NamesThatLeaveTheFolderOrCannotBeFilesAreRefused)
{
    ResourceScope resources;
    KvScratchFolder dir;
    std::ofstream(dir.Native("TAKEN.STL")) << "x";
    CScriptedUser user;
    // The cases are an empty name, both kinds of path separator, the parent folder with and
    // without a name after it, and a wildcard character.
    for (const wchar_t* bad : {L"", L"a\\b", L"../x", L"..", L"x/y", L"x*y"}) {
        // Emptied each round, so the count of exactly one box below belongs to the current name
        // alone.
        user.ClearMessageBoxes();
        user.OnDialog(314, [&](CDialogDriver& d) {
            d.SetText(1119, bad);
            d.Click(IDOK);
            EXPECT_TRUE(d.IsOpen()) << CStringA(bad).GetString();
            d.Click(IDCANCEL);
        });
        // The name passed in is a valid one, so the refusal can only come from the text typed into
        // the dialog.
        CString folder = dir.File(""), name = L"x";
        EXPECT_FALSE(KvAskSymbolFile(FALSE, folder, name));
        ASSERT_EQ(user.MessageBoxes().size(), 1u) << CStringA(bad).GetString();
        EXPECT_EQ(user.LastMessageBoxText(), Loaded(24291));
    }
    // An existing library asks; No keeps the dialog with the name.
    user.OnDialog(314, [&](CDialogDriver& d) {
        EXPECT_EQ(d.Caption(), Loaded(24913));
        d.SetText(1119, L"TAKEN");
        user.QueueMessageBoxAnswer(IDNO);
        d.Click(IDOK);
        EXPECT_TRUE(d.IsOpen());
        EXPECT_EQ(d.Text(1119), L"TAKEN");
        // 49 characters are one more than the field keeps, so what is read back may be at most 48
        // long.
        d.SetText(1119, std::wstring(49, L'n').c_str());
        EXPECT_LE(d.Text(1119).GetLength(), 48);
        d.SetText(1119, L"FRESH");
        d.Click(IDOK);
    });
    // The sign-symbol form looks for "SSW": TAKEN.STL does not count there,
    // but the question is asked for an STL library of that name.
    CString folder = dir.File(""), name;
    // Written after the script is registered but before the call that runs it, so the file exists
    // by the time TAKEN is typed and the question has something to find.
    std::ofstream(dir.Native("TAKEN.SSW")) << "x";
    EXPECT_TRUE(KvAskSymbolFile(TRUE, folder, name));
    // The name comes back as typed, without an extension.
    EXPECT_EQ(name, L"FRESH");
}

// ---- signature symbol registration ----

struct SealCase {
    int number;
    // Whether the dialog is expected to call m_HasNumber, the frame's check for a number already
    // in the library.
    bool asksFrame;
    // Whether the message about a number already taken is expected. It can only follow a call of
    // m_HasNumber.
    bool used;
    // Whether OK ends the dialog. When it does not, the dialog is cancelled and DoModal returns
    // something other than IDOK.
    bool closes;
};

TEST(SignatureRegistration, NumberRulesAndTheFramesQuestion)
{
    ResourceScope resources;
    // 0 and 10000 lie just outside 1 to 9999 and are refused without asking the frame. 5 is the
    // number the dialog starts with, so it is accepted unasked. 8 is asked about and found taken,
    // and 9 is asked about and free.
    const SealCase cases[] = {
        {0, false, false, false},     {10000, false, false, false}, {5, false, false, true},
        {8, true, true, false},       {9, true, false, true},
    };
    for (const SealCase& c : cases) {
        CScriptedUser user;
        int asked = 0;
        user.OnDialog(556, [&](CDialogDriver& d) {
            CString number;
            number.Format(L"%d", c.number);
            d.SetText(2008, number);
            d.SetText(2011, L"checked");
            d.Click(IDOK);  // a refused OK leaves it open: the layer cancels it
        });
        CSealSymPropertyDlg dialog;
        dialog.m_nNumber = 5;
        dialog.m_strPersonID = L"B2";
        dialog.m_strLibraryPath = L"C:\\lib.SSW";
        // Stands in for the person database. The objects are made anew on each call and the test
        // keeps no pointer to them.
        dialog.m_ReadPersons = [](CObList& persons) {
            persons.AddTail(new CSealPerson(L"A1", L"Aoki"));
            persons.AddTail(new CSealPerson(L"B2", L"Baba"));
        };
        dialog.m_HasNumber = [&](const CString& path, int n) {
            ++asked;
            EXPECT_EQ(path, L"C:\\lib.SSW");
            return n == 8 ? TRUE : FALSE;
        };
        EXPECT_EQ(dialog.DoModal() == IDOK, c.closes) << c.number;
        EXPECT_EQ(asked > 0, c.asksFrame) << c.number;
        if (c.used) {
            EXPECT_EQ(user.LastMessageBoxText(), Loaded(24407));
        }
        if (c.closes) {
            // The id was set before the dialog opened and is not touched by the script, so the
            // name Baba must have been looked up from the person list.
            EXPECT_EQ(dialog.m_strPersonID, L"B2");
            EXPECT_EQ(dialog.m_strName, L"Baba");
            EXPECT_EQ(dialog.m_strComment, L"checked");
        }
    }
}

TEST(SignatureRegistration, AnUnknownPersonTakesTheFirstAndAnEmptyDatabaseOnlyCancels)
{
    ResourceScope resources;
    CScriptedUser user;
    user.OnDialog(556, [](CDialogDriver& d) {
        // The id ZZ matches nobody in the list, so the selection falls on row 0, and the name
        // field shows that person's name.
        EXPECT_EQ(d.Selection(2009), 0);
        EXPECT_EQ(d.Text(2010), L"Aoki");
        EXPECT_EQ(d.Selection(2012), 1);
        // Changing the selected id must update the name at once, and OK then returns the newly
        // selected person instead of ZZ.
        d.Select(2009, 1);
        EXPECT_EQ(d.Text(2010), L"Baba");
        d.Click(IDOK);
    });
    CSealSymPropertyDlg dialog;
    dialog.m_strPersonID = L"ZZ";
    dialog.m_nDataType = 1;
    dialog.m_ReadPersons = [](CObList& persons) {
        persons.AddTail(new CSealPerson(L"A1", L"Aoki"));
        persons.AddTail(new CSealPerson(L"B2", L"Baba"));
    };
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_strPersonID, L"B2");

    user.OnDialog(556, [](CDialogDriver& d) {
        // With no person to choose, OK stays grey and Cancel is the way out.
        EXPECT_FALSE(d.IsEnabled(IDOK));
        d.Click(IDCANCEL);
    });
    CSealSymPropertyDlg empty;
    empty.m_ReadPersons = [](CObList&) {};
    EXPECT_EQ(empty.DoModal(), IDCANCEL);
}

// ---- the editor ----

class SymbolEditing : public ::testing::Test {
protected:
    // Declared first, so the resources are set up before the other members and put back after
    // them.
    ResourceScope resources;
    KvScratchFolder dir;
    KvSymbolFileHost host;
    int cleared = 0;
    void SetUp() override
    {
        host.symbolFolder = CString(dir.path.c_str());
        // Counts how often the symbol cache is cleared. The lambda holds the fixture itself, which
        // outlives the dialogs made in each test body.
        host.clearSymbolCache = [this] { ++cleared; };
    }
    // Builds the path of a library from its bare name, the form in which the editor takes it. The
    // dialog finds it through host.symbolFolder, which is the same folder.
    CString Lib(const char* name) const
    {
        return CString(dir.path.c_str()) + L"\\" + CString(name) + L".STL";
    }
};

TEST_F(SymbolEditing, RowsCarryTheirLibraryNumberAndPresenceAndNamesReadInTheirEncoding)
{
    ASSERT_TRUE(MakeLibrary(LibraryTag::Stl, Lib("EDIT")));
    ASSERT_NE(WriteSymbol(LibraryTag::Stl, Lib("EDIT"), 2, L"Two"), 0);
    ASSERT_TRUE(MakeLibrary(LibraryTag::S70, Lib("WIDE")));
    ASSERT_NE(WriteSymbol(LibraryTag::S70, Lib("WIDE"), 1, L"継電器コイル"), 0);
    ASSERT_TRUE(MakeLibrary(LibraryTag::Smb, Lib("OLD")));
    ASSERT_NE(WriteSymbol(LibraryTag::Smb, Lib("OLD"), 1, L"接点"), 0);
    CScriptedUser user;
    user.OnDialog(500, [&](CDialogDriver& d) {
        auto* dialog = static_cast<CEditSymbolDialog*>(d.Dialog());
        // The list has a row for each possible number whether or not a symbol is there, so row r
        // stands for number r + 1. An ASSERT that fails here leaves only the script, not the test.
        ASSERT_EQ(dialog->m_EditList.GetItemCount(), 9999);
        const DWORD tag = static_cast<DWORD>(dialog->m_EditList.GetItemData(1));
        EXPECT_TRUE(CEditSymbolDialog::TagPresent(tag));
        EXPECT_EQ(CEditSymbolDialog::TagLibrary(tag), 0);
        EXPECT_EQ(CEditSymbolDialog::TagNumber(tag), 2);
        EXPECT_EQ(dialog->m_EditList.GetItemText(1, 1), L"Two");
        // Number 1 does not exist in this library. Its row shows the text for an empty place, and
        // its tag has the presence mark off.
        EXPECT_EQ(dialog->m_EditList.GetItemText(0, 1), Loaded(24000));
        EXPECT_FALSE(CEditSymbolDialog::TagPresent(static_cast<DWORD>(dialog->m_EditList.GetItemData(0))));
        EXPECT_FALSE(d.IsEnabled(IDOK));
        EXPECT_FALSE(d.IsEnabled(1821));
        std::vector<BYTE> index;
        for (const char* name : {"WIDE", "OLD"}) {
            // The edited library has index 0, and the others get the next index as they are first
            // read: WIDE becomes 1 and OLD becomes 2.
            ASSERT_TRUE(dialog->ReadLibraryIntoList(CString(name), dialog->m_RefList, index));
            EXPECT_EQ(dialog->m_RefList.GetItemText(0, 1), std::string(name) == "WIDE" ? L"継電器コイル" : L"接点");
            EXPECT_EQ(CEditSymbolDialog::TagLibrary(static_cast<DWORD>(dialog->m_RefList.GetItemData(0))),
                      std::string(name) == "WIDE" ? 1 : 2);
        }
        d.Click(IDCANCEL);
    });
    CEditSymbolDialog dialog(nullptr, host);
    dialog.m_strEditName = L"EDIT";
    dialog.DoModal();
}

TEST_F(SymbolEditing, ApplyRebuildsMovedCopiedAndEmptiedPlacesAndKeepsNothingStale)
{
    ASSERT_TRUE(MakeLibrary(LibraryTag::Stl, Lib("EDIT")));
    for (short n : {3, 5})
        ASSERT_NE(WriteSymbol(LibraryTag::Stl, Lib("EDIT"), n, n == 3 ? L"Three" : L"Five"), 0);
    ASSERT_TRUE(MakeLibrary(LibraryTag::Stl, Lib("REF")));
    ASSERT_NE(WriteSymbol(LibraryTag::Stl, Lib("REF"), 1, L"Foreign"), 0);
    CScriptedUser user;
    user.OnDialog(500, [&](CDialogDriver& d) {
        auto* dialog = static_cast<CEditSymbolDialog*>(d.Dialog());
        CListCtrlEx& list = dialog->m_EditList;
        // Number 5 moves to place 7 (its old place is taken by 7's empty row).
        const DWORD five = static_cast<DWORD>(list.GetItemData(4));
        const DWORD seven = static_cast<DWORD>(list.GetItemData(6));
        // The two tags are exchanged, so row 4 now carries the empty number 7 and row 6 the symbol
        // that was number 5. No file is touched until OK.
        list.SetItemData(6, five);
        list.SetItemData(4, seven);
        // The reference's number 1 comes over onto place 1.
        const int ref = dialog->FindOrAddLibrary(L"REF");
        list.SetItemData(0, CEditSymbolDialog::MakeTag(ref, 1, true));
        // Place 3 is emptied with the Delete key's handler.
        list.UnselectItemAll();
        // Row 2 is number 3, the symbol that has to disappear from the rebuilt library.
        list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
        dialog->EmptySelected();
        EXPECT_TRUE(d.IsEnabled(IDOK));
        user.QueueMessageBoxAnswer(IDYES);
        user.QueueMessageBoxAnswer(IDOK);
        d.Click(IDOK);
        EXPECT_EQ(user.LastMessageBoxText(), Loaded(24790));
        EXPECT_FALSE(d.IsEnabled(IDOK)) << "Decide greys again after an apply";
        // After the apply the rows describe the rebuilt file. Row 0 no longer refers to REF, and
        // row 6 carries its own number 7 instead of the 5 it was copied from. Stale tags would
        // make a second apply copy the wrong symbols.
        for (int r : {0, 6})
            EXPECT_EQ(CEditSymbolDialog::TagLibrary(static_cast<DWORD>(list.GetItemData(r))), 0);
        EXPECT_EQ(CEditSymbolDialog::TagNumber(static_cast<DWORD>(list.GetItemData(6))), 7);
        d.Click(IDCANCEL);
    });
    CEditSymbolDialog dialog(nullptr, host);
    dialog.m_strEditName = L"EDIT";
    dialog.DoModal();
    KvSymbolNameMap names = Names(Lib("EDIT"));
    // Only the keys 0 and 6 may remain. Number 3 was emptied, and number 5 now exists only at
    // place 7.
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], L"Foreign");
    EXPECT_EQ(names[6], L"Five");
    EXPECT_FALSE(FileExists(KvWithExtension(Lib("EDIT"), L"$$_")));
    EXPECT_FALSE(FileExists(KvWithExtension(Lib("EDIT"), L"$$~")));
    // Two symbols were moved or copied in one apply, but the cache is cleared once for the whole
    // run.
    EXPECT_EQ(cleared, 1);
}

TEST_F(SymbolEditing, InsertNeedsOneRowAndAnEmptyPlaceBelow)
{
    ASSERT_TRUE(MakeLibrary(LibraryTag::Stl, Lib("EDIT")));
    for (short n : {1, 2, 9999})
        ASSERT_NE(WriteSymbol(LibraryTag::Stl, Lib("EDIT"), n, L"S"), 0);
    CScriptedUser user;
    user.OnDialog(500, [&](CDialogDriver& d) {
        auto* dialog = static_cast<CEditSymbolDialog*>(d.Dialog());
        CListCtrlEx& list = dialog->m_EditList;
        list.UnselectItemAll();
        list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
        dialog->InsertEmpty();
        EXPECT_FALSE(list.IsModified()) << "two rows selected: nothing";
        list.UnselectItemAll();
        list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        // Inserting at row 0 pushes numbers 1 and 2 down by one, and the empty place 3 below them
        // takes up the shift. The list therefore keeps its 9999 rows, and the symbol at 9999 stays
        // where it is.
        dialog->InsertEmpty();
        EXPECT_TRUE(list.IsModified());
        EXPECT_EQ(list.GetItemCount(), 9999);
        EXPECT_FALSE(CEditSymbolDialog::TagPresent(static_cast<DWORD>(list.GetItemData(0))));
        EXPECT_EQ(CEditSymbolDialog::TagNumber(static_cast<DWORD>(list.GetItemData(1))), 1);
        // The first column shows the place and not the symbol's old number, so row 2 still reads 3
        // although number 2 now stands there.
        EXPECT_EQ(list.GetItemText(2, 0), L"3");
        list.UnselectItemAll();
        // The last row holds a symbol and has no place below it to take the shift, so the insert
        // is refused with a message.
        list.SetItemState(9998, LVIS_SELECTED, LVIS_SELECTED);
        dialog->InsertEmpty();
        EXPECT_EQ(user.LastMessageBoxText(), Loaded(24785));
        // The earlier insert left the list modified, so cancelling needs an answer queued for its
        // question.
        user.QueueMessageBoxAnswer(IDYES);
        d.Click(IDCANCEL);
    });
    CEditSymbolDialog dialog(nullptr, host);
    dialog.m_strEditName = L"EDIT";
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(SymbolEditing, TheCsvListHasEveryNumberQuoted)
{
    ASSERT_TRUE(MakeLibrary(LibraryTag::Stl, Lib("EDIT")));
    ASSERT_NE(WriteSymbol(LibraryTag::Stl, Lib("EDIT"), 2, L"Coil"), 0);
    CScriptedUser user;
    CEditSymbolDialog dialog(nullptr, host);
    const CString csv = CString(dir.path.c_str()) + L"\\list.csv";
    // The export works from the library name alone. The dialog is never opened in this test.
    ASSERT_TRUE(dialog.ExportList(L"EDIT", csv));
    const std::string text = Bytes(csv);
    size_t lines = 0;
    for (char c : text)
        lines += c == '\n';
    EXPECT_EQ(lines, 9999u);
    // The file is written in narrow characters, so the text for an empty place is converted before
    // it is compared.
    const std::string empty = CStringA(Loaded(24000)).GetString();
    // Number 1 is missing from the library but still gets its line, with both fields quoted and a
    // carriage return before the line feed.
    EXPECT_EQ(text.substr(0, text.find('\n') + 1), "\"1\",\"" + empty + "\"\r\n");
    EXPECT_NE(text.find("\"2\",\"Coil\"\r\n"), std::string::npos);
    EXPECT_NE(text.find("\"9999\",\""), std::string::npos);
    // A library that cannot be read writes nothing.
    EXPECT_FALSE(dialog.ExportList(L"MISSING", CString(dir.path.c_str()) + L"\\none.csv"));
    EXPECT_FALSE(FileExists(CString(dir.path.c_str()) + L"\\none.csv"));
}

}  // namespace symbol_files_test
