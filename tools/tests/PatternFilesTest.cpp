// Pattern files as the dialogs list them: the beginning each file must
// have, which kind a document takes, the preview's square, the folder
// handed to the desktop, and the two dialogs' checks.

#include "commands/tests/CommandTestKit.h"
#include "tools/PatternFiles.h"
#include "tools/PatternLoadDialog.h"
#include "tools/PatternSave2Dialog.h"

#include "common/PatternHead.h"
#include "common/SymConnect.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "document/SymbolDefinitions.h"
#include "outside/entcore/ContPoint.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/Symbol.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/afx/WinApp.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScratchFolder.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/WinApi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

// Makes sure an application object exists while the dialogs run. It creates one only if AfxGetApp
// finds none, since there is one such object per process, and m_own then destroys just the one
// created here. If the test program already has an application, it is left untouched.
class KvPatternTestApp {
public:
    KvPatternTestApp()
    {
        if (AfxGetApp() == nullptr) {
            m_own = std::make_unique<CWinApp>(L"KvPatternTests");
            m_own->SetRegistryKey(L"KvPatternTests");
        }
    }

private:
    std::unique_ptr<CWinApp> m_own;
};

// A pattern of one segment (and a symbol when asked) written by the file library.
bool WritePattern(const CString& path, const wchar_t* tag, const wchar_t* description, bool symbol = false)
{
    // The list holds bare pointers and does not free them, so this function has to delete the
    // entities itself.
    CObList list;
    // A segment takes two entities: the pen move gives its start (0,0) and the line its end
    // (100,50).
    list.AddTail(new CMovePen(CDoublePoint(0, 0)));
    list.AddTail(new CLine(CDoublePoint(100, 50)));
    if (symbol)
        list.AddTail(new CSymbol);
    PatternHead head;
    head.basePoint = CDoublePoint(10, 20);
    head.extent = CDoubleRect(0, 50, 100, 0);
    head.description = description;
    head.drafter = L"Abe";
    head.symbolLibrary = L"LIB1";
    // The buffer starts zeroed, so a byte that ToBytes does not set goes into the file as 0 and
    // not as stack garbage.
    BYTE bytes[CDLL_Rawfile::kPatternHeadSize] = {};
    head.ToBytes(bytes);
    CDLL_Rawfile raw(&list);
    // The result is held until the entities are deleted, so they are freed after a failed write
    // too.
    const int ok = raw.PatternWrite(path, bytes, tag);
    while (!list.IsEmpty())
        delete static_cast<CEntity*>(list.RemoveHead());
    return ok != 0;
}

// Reduces the rows to their titles and sorts them, because a folder gives its files in no fixed
// order and the tests compare whole lists.
std::vector<CString> Titles(const std::vector<KvPatternListRow>& rows)
{
    std::vector<CString> out;
    for (const KvPatternListRow& r : rows)
        out.push_back(r.title);
    std::sort(out.begin(), out.end(), [](const CString& a, const CString& b) { return a.Compare(b) < 0; });
    return out;
}

// Writes a pattern with the file library, then reads the raw bytes to fix the layout: four
// characters of tag, the version in bytes 4 and 5 with the low byte first, then the head. The
// parser gets the same bytes, once intact and then with one thing wrong at a time.
TEST(PatternFiles, TheBeginningIsTagVersionOneAndTheHeadAtSix)
{
    KvScratchFolder dir;
    ASSERT_TRUE(WritePattern(dir.File("a.PFW"), L"#PTW", L"Motor"));
    std::ifstream in(dir.Native("a.PFW"), std::ios::binary);
    // The extra brackets around the first iterator are needed; without them the line would declare
    // a function.
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), static_cast<size_t>(kPatternBeginningSize));
    EXPECT_EQ(std::string(bytes.data(), 4), "#PTW");
    EXPECT_EQ(bytes[4], 1);
    EXPECT_EQ(bytes[5], 0);
    PatternHead head;
    ASSERT_TRUE(KvParsePatternBeginning(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size(), FALSE, head));
    EXPECT_EQ(head.description, L"Motor");
    EXPECT_EQ(head.drafter, L"Abe");
    EXPECT_EQ(head.symbolLibrary, L"LIB1");
    EXPECT_EQ(head.basePoint, CDoublePoint(10, 20));
    // The other kind's tag, another version, or too few bytes: no pattern.
    EXPECT_FALSE(KvParsePatternBeginning(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size(), TRUE, head));
    bytes[4] = 2;
    EXPECT_FALSE(KvParsePatternBeginning(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size(), FALSE, head));
    // The version is put right again so that only the missing byte can cause the next refusal.
    bytes[4] = 1;
    EXPECT_FALSE(KvParsePatternBeginning(reinterpret_cast<const BYTE*>(bytes.data()), kPatternBeginningSize - 1,
                                         FALSE, head));
}

// Fills one folder with good files and near misses, then lists it once for each kind. A file must
// pass both the extension and the tag: renamed.PEX fails the first for the plain list and the
// second for the newer one, so it appears in neither.
TEST(PatternFiles, AFolderListsOnlyFilesOfTheKindWithTheirOwnTag)
{
    KvScratchFolder dir;
    ASSERT_TRUE(WritePattern(dir.File("plain.PFW"), L"#PTW", L"one"));
    // The extension in small letters must be found too, also where the file system tells case
    // apart.
    ASSERT_TRUE(WritePattern(dir.File("lower.pfw"), L"#PTW", L"two"));
    ASSERT_TRUE(WritePattern(dir.File("newer.PEX"), L"#PEX", L"three"));
    // A PFW file renamed to PEX keeps its "#PTW" tag.
    ASSERT_TRUE(WritePattern(dir.File("renamed.PEX"), L"#PTW", L"four"));
    // This file has the right tag but ends after it, so there is no head to read.
    std::ofstream(dir.Native("short.PFW")) << "#PTW";
    // The 700 characters leave the tag as the thing that is wrong here.
    std::ofstream(dir.Native("text.PFW")) << std::string(700, 'x');
    // A folder whose name ends in the extension must not be taken for a file.
    std::filesystem::create_directory(dir.Native("folder.PFW"));

    const std::vector<CString> plain = Titles(KvListPatternFiles(CString(dir.path.c_str()), FALSE));
    EXPECT_EQ(plain, (std::vector<CString>{L"lower", L"plain"}));
    const std::vector<CString> newer = Titles(KvListPatternFiles(CString(dir.path.c_str()), TRUE));
    EXPECT_EQ(newer, (std::vector<CString>{L"newer"}));
    EXPECT_TRUE(KvListPatternFiles(CString(), FALSE).empty());
}

TEST(PatternFiles, TheKindFollowsTheDocument)
{
    CLentraxDoc doc;
    // The document is a local variable, so it must not delete itself when it is closed.
    doc.m_bAutoDelete = FALSE;
    struct Case {
        int kind, version;
        BOOL expanded;
    };
    // Kind 1 takes the expanded pattern at versions 9 and 10 but not at 8; kinds 2 and 3 stay with
    // the plain one even at those versions.
    const Case cases[] = {{1, 9, TRUE}, {1, 10, TRUE}, {1, 8, FALSE}, {2, 10, FALSE}, {3, 9, FALSE}};
    for (const Case& c : cases) {
        doc.m_nDocKind = c.kind;
        doc.m_nVersion = c.version;
        EXPECT_EQ(KvPatternExpanded(&doc), c.expanded) << c.kind << "/" << c.version;
    }
    EXPECT_FALSE(KvPatternExpanded(nullptr));
    EXPECT_STREQ(KvPatternExtension(TRUE), L"PEX");
    EXPECT_STREQ(KvPatternExtension(FALSE), L"PFW");
}

// An extent without size gives a square of 5940 from the origin. Otherwise the longer side becomes
// the side of the square, around the centre of the extent, with y mirrored.
TEST(PatternFiles, ThePreviewSquareIsMirroredOnTheSheetAndSquared)
{
    const CDoubleRect none = KvPatternPreviewRect(CDoubleRect(0, 0, 0, 0));
    EXPECT_EQ(none.x1, 0.0);
    EXPECT_EQ(none.y1, 0.0);
    EXPECT_EQ(none.x2, 5940.0);
    EXPECT_EQ(none.y2, 5940.0);
    // Left 100, top 300, right 500, bottom 100: 400 wide, 200 high.
    const CDoubleRect r = KvPatternPreviewRect(CDoubleRect(100, 300, 500, 100));
    EXPECT_DOUBLE_EQ(r.x1, 100);
    EXPECT_DOUBLE_EQ(r.x2, 500);
    // The centre lies at y 200 and is mirrored to 4200-200 = 4000. Half of the 400 side goes
    // either way, so the square runs from 3800 to 4200.
    EXPECT_DOUBLE_EQ(r.y1, 4200 - 200 - 200);
    EXPECT_DOUBLE_EQ(r.y2, 4200 - 200 + 200);
    // Corners given the other way round come out the same.
    const CDoubleRect back = KvPatternPreviewRect(CDoubleRect(500, 100, 100, 300));
    EXPECT_DOUBLE_EQ(back.x1, r.x1);
    EXPECT_DOUBLE_EQ(back.y1, r.y1);
    EXPECT_DOUBLE_EQ(back.x2, r.x2);
    EXPECT_DOUBLE_EQ(back.y2, r.y2);
}

// An empty path, a missing one and a plain file must all be turned down, so a script file is never
// handed over to be run.
TEST(PatternFiles, OnlyAnExistingFolderGoesToTheDesktop)
{
    KvScratchFolder dir;
    std::ofstream(dir.Native("run.sh")) << "echo no\n";
    EXPECT_FALSE(KvOpenPatternFolder(CString()));
    EXPECT_FALSE(KvOpenPatternFolder(dir.File("missing")));
    EXPECT_FALSE(KvOpenPatternFolder(dir.File("run.sh")));
}

// Gives each dialog test a folder with two patterns, motor without a symbol and relay with one,
// and a document whose kind and version select the PFW format. Members are destroyed in reverse
// order, so the resources and the application outlive the document and the page.
class PatternDialogs : public testing::Test {
protected:
    void SetUp() override
    {
        doc.m_bAutoDelete = FALSE;
        doc.m_nDocKind = 1;
        doc.m_nVersion = 8;
        ASSERT_TRUE(WritePattern(dir.File("motor.PFW"), L"#PTW", L"Motor"));
        ASSERT_TRUE(WritePattern(dir.File("relay.PFW"), L"#PTW", L"Relay", true));
    }
    // Selects the row of the name and clicks it, as the mouse would.
    static bool ClickRow(CPatternListDialog& dialog, const wchar_t* name)
    {
        CListCtrlEx& list = dialog.List();
        for (int row = 0; row < list.GetItemCount(); ++row) {
            if (list.GetItemText(row, 0).CompareNoCase(name) != 0)
                continue;
            list.SelectItem(row);
            // The notification carries only the plain header and no row number, so the dialog has
            // to take the row from the selection, which is why SelectItem comes first.
            NMHDR nm{list.m_hWnd, static_cast<UINT_PTR>(CPatternListDialog::IDC_PATTERN_LIST), NM_CLICK};
            dialog.SendMessage(WM_NOTIFY, CPatternListDialog::IDC_PATTERN_LIST, reinterpret_cast<LPARAM>(&nm));
            // Messages still waiting are handled before the return, so the caller sees the dialog
            // after the click has taken effect.
            CScriptedUser::Pump();
            return true;
        }
        return false;
    }

    CommandResourceScope resources;
    KvPatternTestApp app;
    KvScratchFolder dir;
    CLentraxDoc doc;
    CDataContainer page;
};

// Tries the symbol pattern twice. With m_bNotDrawing set, OK must show a message and leave the
// dialog open; without it the same click closes the dialog and fills in the name and path.
TEST_F(PatternDialogs, ASymbolPatternIsRefusedOutsideADrawing)
{
    for (BOOL notDrawing : {TRUE, FALSE}) {
        CScriptedUser user;
        CString shownPath;
        bool stayed = false;
        // The steps are registered before DoModal, which does not return until the dialog closes.
        // What must be checked later, such as stayed, is copied out of the lambda.
        user.OnDialog(CPatternLoadDialog::IDD, [&](CDialogDriver& d) {
            auto& dialog = *static_cast<CPatternLoadDialog*>(d.Dialog());
            EXPECT_EQ(dialog.List().GetItemCount(), 2);
            ASSERT_TRUE(ClickRow(dialog, L"relay"));
            ASSERT_NE(dialog.Preview(), nullptr);
            EXPECT_TRUE(dialog.Preview()->HasSymbols());
            d.Click(IDOK);
            if (notDrawing) {
                stayed = d.IsOpen();
                d.Click(IDCANCEL);
            }
        });
        CPatternLoadDialog dialog;
        dialog.SetViewObjects(&doc, &page);
        dialog.m_bNotDrawing = notDrawing;
        dialog.m_strLocation = CString(dir.path.c_str());
        const INT_PTR result = dialog.DoModal();
        if (notDrawing) {
            EXPECT_TRUE(stayed);
            EXPECT_EQ(result, IDCANCEL);
            // Find gives -1 when the text is absent, so this asks only that the message mentions
            // the symbol.
            EXPECT_NE(user.LastMessageBoxText().Find(L"symbol"), -1);
        } else {
            EXPECT_TRUE(user.MessageBoxes().empty());
            EXPECT_EQ(result, IDOK);
            // The name comes back without its extension, while the path holds the folder and the
            // full file name.
            EXPECT_EQ(dialog.m_strFileName, L"relay");
            EXPECT_EQ(dialog.m_strPath, CString(dir.path.c_str()) + L"\\relay.PFW");
        }
    }
}

// Picks an existing pattern, edits it, tries a bad name and then saves over the old file,
// answering No first and Yes second.
TEST_F(PatternDialogs, RegistrationTakesAClickedRowAndAsksBeforeOverwriting)
{
    CScriptedUser user;
    // The two answers are for the overwrite questions. The message about the bad name comes before
    // them and uses up neither, or the first question would already be answered Yes and close the
    // dialog.
    user.QueueMessageBoxAnswer(IDNO);
    user.QueueMessageBoxAnswer(IDYES);
    int boxesAfterNo = -1;
    user.OnDialog(CPatternSave2Dialog::IDD, [&](CDialogDriver& d) {
        auto& dialog = *static_cast<CPatternSave2Dialog*>(d.Dialog());
        ASSERT_TRUE(ClickRow(dialog, L"motor"));
        EXPECT_EQ(d.Text(CPatternSave2Dialog::IDC_PATTERN_FILE_NAME), L"motor");
        EXPECT_EQ(d.Text(CPatternSave2Dialog::IDC_PATTERN_DESCRIPTION), L"Motor");
        EXPECT_EQ(d.Text(CPatternSave2Dialog::IDC_PATTERN_DRAFTER), L"Abe");
        // A second click on the row shown reloads nothing: what was typed stays.
        d.SetText(CPatternSave2Dialog::IDC_PATTERN_DESCRIPTION, L"Motor 2");
        ASSERT_TRUE(ClickRow(dialog, L"motor"));
        EXPECT_EQ(d.Text(CPatternSave2Dialog::IDC_PATTERN_DESCRIPTION), L"Motor 2");
        d.SetText(CPatternSave2Dialog::IDC_PATTERN_FILE_NAME, L"bad/name");
        d.Click(IDOK);
        EXPECT_TRUE(d.IsOpen());
        d.SetText(CPatternSave2Dialog::IDC_PATTERN_FILE_NAME, L"motor");
        d.Click(IDOK);  // No
        // Counted inside the dialog, since the later Yes adds a third box: one for the bad name
        // and one for each overwrite question.
        boxesAfterNo = static_cast<int>(user.MessageBoxes().size());
        EXPECT_TRUE(d.IsOpen());
        // After No the focus returns to the file name, ready for another one.
        EXPECT_EQ(d.FocusId(), static_cast<int>(CPatternSave2Dialog::IDC_PATTERN_FILE_NAME));
        d.Click(IDOK);  // Yes
    });
    CPatternSave2Dialog dialog;
    dialog.SetViewObjects(&doc, &page);
    dialog.m_strLocation = CString(dir.path.c_str());
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(boxesAfterNo, 2);
    ASSERT_EQ(user.MessageBoxes().size(), 3u);
    // A result of 0 means the question begins with the full path of the file, followed by a blank
    // line. Box 0 is the one about the bad name.
    EXPECT_EQ(user.MessageBoxes()[1].text.Find(CString(dir.path.c_str()) + L"\\motor.PFW\n\n"), 0);
    EXPECT_EQ(dialog.m_strFileName, L"motor");
    EXPECT_EQ(dialog.m_strDrafter, L"Abe");
}

// No location is set, so the list stays empty although the folder of the fixture holds patterns. A
// file name is typed in first, which leaves the missing location as the reason for the refusal,
// shown with text 24027.
TEST_F(PatternDialogs, AnEmptyLocationListsNothingAndIsRefused)
{
    CScriptedUser user;
    user.OnDialog(CPatternSave2Dialog::IDD, [&](CDialogDriver& d) {
        auto& dialog = *static_cast<CPatternSave2Dialog*>(d.Dialog());
        EXPECT_EQ(dialog.List().GetItemCount(), 0);
        d.SetText(CPatternSave2Dialog::IDC_PATTERN_FILE_NAME, L"x");
        d.Click(IDOK);
        EXPECT_TRUE(d.IsOpen());
        d.Click(IDCANCEL);
    });
    CPatternSave2Dialog dialog;
    dialog.SetViewObjects(&doc, &page);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    CString expected;
    expected.LoadString(24027);
    EXPECT_EQ(user.MessageBoxes()[0].text, expected);
}

} // namespace

namespace {

// Symbol definitions of the test: number 5 has one connection point at
// (10, 0) from its base (0, 0).
class PatternTestSymbols : public CSymbolDefinitionSource {
public:
    // Registers itself as the source of symbol definitions, so the lookups of the document reach
    // this object for as long as it lives.
    PatternTestSymbols()
    {
        auto* point = new CContPoint;
        point->SetPoint(CDoublePoint(10, 0));
        m_definition.AddTail(point);
        SetSymbolDefinitionSource(this);
    }
    // Withdraws the registration before freeing the definition, so no lookup can reach deleted
    // entities.
    ~PatternTestSymbols() override
    {
        SetSymbolDefinitionSource(nullptr);
        while (!m_definition.IsEmpty())
            delete m_definition.RemoveHead();
    }
    // Notes every library asked for, even when the number is unknown. The returned list still
    // belongs to this object, and the caller must not free it.
    CEntityList* FindSymbolDefinition(const CString& file, WORD number, CDoublePoint& origin) override
    {
        asked.push_back(file);
        origin = CDoublePoint(0, 0);
        return number == 5 ? &m_definition : nullptr;
    }
    std::vector<CString> asked;

private:
    CEntityList m_definition;
};

}  // namespace

// The preview has the document build the connection points of the
// pattern's symbols against the page's symbol library, on its own copies.
TEST_F(PatternDialogs, ThePreviewBuildsTheConnectionPointsOfItsSymbols)
{
    {
        // The inner block deletes the original symbol once the file is written, so the one
        // examined later can only have come from the file.
        CObList list;
        auto* symbol = new CSymbol;
        symbol->m_nSymNo = 5;
        symbol->m_ptOrigin = CDoublePoint(100, 200);
        symbol->m_dScale = 0.1;
        list.AddTail(symbol);
        PatternHead head;
        head.extent = CDoubleRect(0, 300, 300, 0);
        BYTE bytes[CDLL_Rawfile::kPatternHeadSize] = {};
        head.ToBytes(bytes);
        CDLL_Rawfile raw(&list);
        ASSERT_NE(raw.PatternWrite(dir.File("coil.PFW"), bytes, L"#PTW"), 0);
        while (!list.IsEmpty())
            delete static_cast<CEntity*>(list.RemoveHead());
    }
    // Declared before the dialog and therefore destroyed after it, so the definitions last as long
    // as the preview may need them.
    PatternTestSymbols symbols;
    // The pattern's own head names no library, and the page gets a distinct name, so the last
    // check shows that the page's library is the one used.
    page.m_PageInfo.m_strSymbolLibrary = L"PAGELIB";
    std::vector<CDoublePoint> points;
    CScriptedUser user;
    user.OnDialog(CPatternLoadDialog::IDD, [&](CDialogDriver& d) {
        auto& dialog = *static_cast<CPatternLoadDialog*>(d.Dialog());
        ASSERT_TRUE(ClickRow(dialog, L"coil"));
        ASSERT_NE(dialog.Preview(), nullptr);
        CObList& shown = dialog.Preview()->Entities();
        ASSERT_EQ(shown.GetCount(), 1);
        const auto* s = static_cast<const CSymbol*>(shown.GetHead());
        // The points are copied by value because the preview and its entities go away with the
        // dialog.
        for (POSITION pos = s->m_ConnectList.GetHeadPosition(); pos;)
            points.push_back(static_cast<const CSymConnect*>(s->m_ConnectList.GetNext(pos))->m_Point);
        d.Click(IDCANCEL);
    });
    CPatternLoadDialog dialog;
    dialog.SetViewObjects(&doc, &page);
    dialog.m_strLocation = CString(dir.path.c_str());
    dialog.DoModal();
    ASSERT_EQ(points.size(), 1u);
    // The symbol stands at (100,200) and its definition puts the point 10 to the right, which
    // gives 110. A stored scale of 0.1 therefore leaves the offset at its full length.
    EXPECT_DOUBLE_EQ(points[0].x, 110);
    EXPECT_DOUBLE_EQ(points[0].y, 200);
    ASSERT_FALSE(symbols.asked.empty());
    EXPECT_EQ(symbols.asked.front(), L"PAGELIB");
}
