// File > Drawing File Property on the open drawing and Settings > Drawing
// Setting on a closed drawing chosen in the project tree, in the started
// program: each dialog's change reaches the drawing file's header, and the
// project tree shows the new drawing name; Drawing Setting shows the names
// of its settings whole in both of its forms.
#include "app/LentraxApp.h"
#include "app/MainFrame.h"
#include "app/MainFrameBars.h"
#include "app/tests/RoadSupport.h"
#include "document/LentraxDoc.h"
#include "files/DrawingSettingDialogs.h"
#include "files/ProjectBar.h"
#include "files/tests/DrawingFixture.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/ZbnHeaderED.h"
#include "platform/core/CodePage.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/testing/ShownTexts.h"
#include "view/LentraxView.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A text of the string table in the interface language.
CString NewFileTableText(UINT id)
{
    // Expected messages come from the same string table the program is given, so one test body
    // holds in each interface language.
    CString text;
    text.LoadString(id);
    return text;
}

// The first two are menu commands sent to the frame. Dialog 274 answers both File > Drawing File
// Property and File > New, so a handler for it serves whichever command was chosen.
constexpr UINT kDrawingFileProperty = 33597;
constexpr UINT kDrawingSetting = 33403;
constexpr UINT kCreateDrawingDialog = 274;
constexpr int kDrawingNameEdit = 1020;

// Reads through a fresh reader on each call, so the result shows what is in the file and not what
// the open document holds in memory. A failed read is recorded as a failure but does not stop the
// test.
ZbnHeaderED PropertyFileHeader(const CString& path)
{
    CDLL_Rawfile reader;
    EXPECT_NE(reader.ZumenHeaderRead(path), 0);
    return reader.m_ZbnHeader;
}

// The labels of the Drawing Setting dialog that name the header's settings.
std::vector<CString> SettingLabels(bool english, bool inputAddressCheck)
{
    // The order does not matter, because the caller looks up each text with std::find. The
    // spelling does: a label must match to the last space and colon.
    std::vector<CString> labels =
        english ? std::vector<CString>{L"Zero Suppression for Page Attributes",
                                       L"Total # of pages (*TP) :",
                                       L"Drawing + Page # (*ZP) :",
                                       L"Others (*PG...):",
                                       L"The amount of extension for the power lines drawn to the last lines :",
                                       L"Form of '*IE' when not using the above form specification",
                                       L"Form Specification for 'FROM' (*IE) :",
                                       L"Form Specification for 'TO' (*IE) :",
                                       L"Font of Page / Line Addresses :",
                                       L"The contact reference for diplophases is normalized"}
                : std::vector<CString>{L"ページ属性のゼロサプレス",
                                       L"総ページ数 (*TP) :",
                                       L"図面＋ページ番号 (*ZP) :",
                                       L"その他 (*PG...) :",
                                       L"最終ラインまで引く母線の延長量 :",
                                       L"上記の書式指定を使用しない時の '*IE' の書式",
                                       L"'FROM' (*IE) の書式指定 :",
                                       L"'TO' (*IE) の書式指定 :",
                                       L"ページ / ライン番地のフォント :",
                                       L"2相の接点参照を正規化する"};
    // The caller passes true only for dialog 691, so dialog 451 is checked for ten labels and 691
    // for eleven.
    if (inputAddressCheck)
        labels.push_back(english ? L"Don't display references of input address(*ds) without contacts"
                                 : L"接点のない入力番地 (*ds) の参照を表示しない");
    return labels;
}

// gtest builds a new fixture for each test and language, so handlers, recorded dialogs and scratch
// files never carry over from one test to the next.
class AppRoadDrawingProperty : public KvRoadProgramTest {
protected:
    CScriptedUser user;
    KvScratchFolder dir;

    // Goes through the main frame, so it can be used only after StartProgram has succeeded.
    CProjectBar& Bar() { return Frame()->Bars()->m_wndProjectBar; }
    CString ItemText(const CString& path)
    {
        // A path without an item gives an empty text, so a missing item shows up as a failed
        // comparison and not as a call on a null item.
        HTREEITEM item = Bar().FindDrawingItem(Bar().GetRootTreeItem(), path);
        return item != nullptr ? Bar().m_wndTree.GetItemText(item) : CString();
    }
};

} // namespace

// The language arrives as GetParam(); the value 2 is the one for which the English labels are
// expected, and any other value takes the Japanese ones.
KV_ROAD_IN_BOTH_LANGUAGES(AppRoadDrawingProperty);

// Renames the open drawing through the dialog, then looks for the new name in the document's
// header in memory, in the header on disk and in the tree.
TEST_P(AppRoadDrawingProperty, TheOpenDrawingsNameReachesItsFileAndTheTree)
{
    const CString path = dir.File("Plant.PDW");
    KvWriteTestDrawing(path, {{KvPageRecord(L"first", 1), {}}});
    ASSERT_TRUE(StartProgram(path));
    ASSERT_NE(ActiveView(), nullptr);
    CLentraxDoc* doc = ActiveView()->GetDocument();
    // The tree may already list the drawing that was started with, so it is added only when no
    // entry is found.
    if (Bar().FindProjectEntry(path) == nullptr) {
        ASSERT_TRUE(Bar().AddToProjectBar(path, FALSE));
    }

    CString shownName;
    // The handler is set before the menu command, because the dialog is answered while that
    // command and the pump after it run. It writes to a local by reference, so that local must
    // live until then.
    user.OnDialog(kCreateDrawingDialog, [&](CDialogDriver& d) {
        shownName = d.Text(1119);
        d.SetText(kDrawingNameEdit, L"Pump house");
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), kDrawingFileProperty));
    CScriptedUser::Pump();
    // Comparing the whole list proves that exactly one dialog ran, not merely that this one was
    // among them.
    EXPECT_EQ(user.DialogsRun(), std::vector<UINT>{kCreateDrawingDialog});
    // The dialog shows the file name without its extension: Plant.PDW gives "Plant".
    EXPECT_EQ(shownName, L"Plant");
    EXPECT_EQ(ZbnText(doc->m_ZbnHeader.drawingName), L"Pump house");
    EXPECT_EQ(ZbnText(PropertyFileHeader(path).drawingName), L"Pump house");
    // The tree puts the file name first and the drawing name after it in brackets.
    EXPECT_EQ(ItemText(path), L"Plant.PDW (Pump house)");
}

// The drawing to change is never opened: it is only listed and selected in the tree, and the
// result is read back from its file.
TEST_P(AppRoadDrawingProperty, TheSettingOfAClosedDrawingChosenInTheTreeIsWritten)
{
    const CString path = dir.File("Closed.PDW");
    KvWriteTestDrawing(path, {{KvPageRecord(L"first", 1), {}}});
    // Another drawing is open, so the menu bar is the drawing one.
    const CString open = dir.File("Open.PDW");
    KvWriteTestDrawing(open, {{KvPageRecord(L"only", 1), {}}});
    ASSERT_TRUE(StartProgram(open));
    ASSERT_TRUE(Bar().AddToProjectBar(path, FALSE));
    HTREEITEM item = Bar().FindDrawingItem(Bar().GetRootTreeItem(), path);
    ASSERT_NE(item, nullptr);
    // The command works on the item chosen in the tree, so the old selection is dropped and the
    // closed drawing selected before the menu is used.
    Bar().m_wndTree.ClearSelection();
    Bar().m_wndTree.SelectItem(item);
    // Guards the last check: if the new file already had date form 7, finding 7 afterwards would
    // prove nothing.
    ASSERT_NE(PropertyFileHeader(path).dateForm, 7);

    // Whichever of the two "Drawing Setting" dialogs the file's family takes.
    const auto setDate = [](CDialogDriver& d) {
        d.Select(CCreateDrawingSettingDialog::IDC_DATE_FORM, 7);
        d.Click(IDOK);
    };
    // Both dialogs get the same answer, and the count below still demands that just one of them
    // came up.
    user.OnDialog(451, setDate);
    user.OnDialog(691, setDate);
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), kDrawingSetting));
    CScriptedUser::Pump();
    ASSERT_EQ(user.DialogsRun().size(), 1u);
    EXPECT_EQ(PropertyFileHeader(path).dateForm, 7);
    EXPECT_TRUE(user.MessageBoxes().empty());
}

// File > New with a folder that is not there, or one with "..", stays open
// with everything typed and says why; a file that cannot be created brings
// the dialog back filled; the mended entry creates the drawing.
TEST_P(AppRoadDrawingProperty, NewDrawingIntoAWrongFolderKeepsTheDialogAndWhatWasTyped)
{
    const CString path = dir.File("Plant.PDW");
    KvWriteTestDrawing(path, {{KvPageRecord(L"first", 1), {}}});
    ASSERT_TRUE(StartProgram(path));
    const CString folder = dir.File("Drawings");
    // CreateDirectory makes one level at a time, so the outer folder has to exist before the one
    // inside it.
    ASSERT_TRUE(CreateDirectory(folder, nullptr));
    // A folder with the new drawing's name: its creation fails.
    ASSERT_TRUE(CreateDirectory(folder + L"/Busy.PDN", nullptr));

    // The first field only labels a failure; the location is typed into the dialog, and the
    // message is the exact text expected in return.
    struct Case {
        const char* what;
        CString location;
        CString message;
    };
    CString missingText;
    // This message has a place for the folder, so the expected text is completed with the same
    // path that is typed.
    missingText.Format(NewFileTableText(29718), dir.File("Nowhere").GetString());
    // The second location leads back to the existing Drawings folder, so it is refused for its
    // ".." and not because the folder is missing.
    const std::vector<Case> refused = {
        {"a folder that is not there", dir.File("Nowhere"), missingText},
        {"a climb out of the folder", folder + L"\\..\\Drawings", NewFileTableText(29721)},
        {"a forbidden character", folder + L"\\a|b", NewFileTableText(29721)},
        {"a control character", folder + L"\\a\tb", NewFileTableText(29721)},
    };
    // Filled in step inside the handler, one entry for each refused case, so that index i means
    // the same case in all of them.
    std::vector<CString> shown;
    std::vector<bool> open;
    std::vector<CString> keptName;
    // One showing of the dialog goes through all the refused locations, which works only because
    // each refusal leaves it open. The name is typed once, before the loop, so that reading it
    // back each time shows it was kept.
    user.OnDialog(kCreateDrawingDialog, [&](CDialogDriver& d) {
        d.SetText(1119, L"Busy");
        d.SetText(kDrawingNameEdit, L"Pump house");
        for (const Case& c : refused) {
            d.SetText(1118, c.location);
            // The answer must be queued before the click, since the message box comes up during
            // the click and its text is read straight after.
            user.QueueMessageBoxAnswer(IDOK);
            d.Click(IDOK);
            shown.push_back(user.LastMessageBoxText());
            open.push_back(d.IsOpen());
            keptName.push_back(d.Text(kDrawingNameEdit));
        }
        // The folder is now right, but the file would be Busy.PDN, a name already taken by a
        // folder. The overwrite question is answered with yes, and the creation then fails.
        d.SetText(1118, folder);
        user.QueueMessageBoxAnswer(IDYES);  // the file exists: overwrite it
        d.Click(IDOK);
    });
    CString again;
    // Handles the second showing, after the failed creation. The three fields are joined into one
    // text before anything is changed, so a single comparison covers them all; then only the file
    // name is mended.
    user.OnDialog(kCreateDrawingDialog, [&](CDialogDriver& d) {
        again = d.Text(kDrawingNameEdit) + L"|" + d.Text(1118) + L"|" + d.Text(1119);
        d.SetText(1119, L"Pump");
        d.Click(IDOK);
    });
    // File > New..., "Drawing".
    user.OnDialog(310, [](CDialogDriver& d) {
        // This handler is registered last but runs first: handlers are matched by dialog id, and
        // 310 comes up before 274.
        d.Click(1031);
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), 57600));
    CScriptedUser::Pump();

    // Stops the test if the handler did not run through every case, because the loop below indexes
    // the collected lists by the cases.
    ASSERT_EQ(shown.size(), refused.size());
    for (size_t i = 0; i < refused.size(); ++i) {
        SCOPED_TRACE(refused[i].what);
        EXPECT_EQ(shown[i], refused[i].message);
        EXPECT_TRUE(open[i]);
        EXPECT_EQ(keptName[i], L"Pump house");
    }
    const CString busy = KvPathCombine(folder, L"Busy.PDN");
    // The refusals and the overwrite question are recorded too, so the failure message is searched
    // for among all boxes and not expected at a fixed place.
    bool failedShown = false;
    for (const auto& box : user.MessageBoxes())
        failedShown = failedShown || box.text == busy + L" " + NewFileTableText(24284);
    EXPECT_TRUE(failedShown);
    EXPECT_EQ(again, L"Pump house|" + folder + L"|Busy");
    EXPECT_EQ(user.DialogsRun(), (std::vector<UINT>{310, kCreateDrawingDialog, kCreateDrawingDialog}));
    // Only the file name was typed in the second showing, so finding the drawing name here proves
    // that the value kept from the first showing was written.
    const CString made = KvPathCombine(folder, L"Pump.PDN");
    EXPECT_EQ(ZbnText(PropertyFileHeader(made).drawingName), L"Pump house");
}

// The setting dialog of a closed drawing follows the kind its tag names: the
// V70 dialog for "#V70" and "#VX0", the general one for a "#C70" file.
TEST_P(AppRoadDrawingProperty, AClosedDrawingsSettingDialogFollowsItsTag)
{
    const CString open = dir.File("Open.PDW");
    KvWriteTestDrawing(open, {{KvPageRecord(L"only", 1), {}}});
    ASSERT_TRUE(StartProgram(open));
    // Each tag is paired with the dialog it must bring up; two different tags share 691.
    const struct {
        const char* tag;
        UINT dialog;
    } cases[] = {{"#C70", 451}, {"#V70", 691}, {"#VX0", 691}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        // A new file name for each turn, Closed1.PDW to Closed3.PDW, gives each case its own tree
        // item, as the earlier ones stay listed.
        const std::string name = "Closed" + std::to_string(++n) + ".PDW";
        const CString path = dir.File(name.c_str());
        KvWriteTestDrawing(path, {{KvPageRecord(L"first", 1), {}}});
        {
            CFile file;
            ASSERT_TRUE(file.Open(path, CFile::modeReadWrite | CFile::shareExclusive));
            CDLL_Rawfile raw;
            // The header is read first and written back whole, so that nothing but the tag differs
            // from what the fixture wrote.
            ASSERT_NE(raw.ZumenHeaderRead(file), 0);
            // Copies the four characters of the tag, each widened to 16 bits, without the closing
            // zero of the literal.
            for (int i = 0; i < 4; ++i)
                raw.m_ZbnHeader.tag[i] = static_cast<char16_t>(c.tag[i]);
            ASSERT_NE(raw.ZumenHeaderWrite(file, 0), 0);
            // The file was opened for exclusive use, so it has to be closed before the program can
            // read it.
            file.Close();
        }
        ASSERT_TRUE(Bar().AddToProjectBar(path, FALSE));
        HTREEITEM item = Bar().FindDrawingItem(Bar().GetRootTreeItem(), path);
        ASSERT_NE(item, nullptr);
        Bar().m_wndTree.ClearSelection();
        Bar().m_wndTree.SelectItem(item);
        user.OnDialog(c.dialog, [&](CDialogDriver& d) {
            // The labels read whole, as the settings are named elsewhere
            // (the defaults file, Ver4.0 compatibility), and fit their room.
            std::vector<CString> labels;
            // Walks the dialog's direct children only; the text of each is kept, whatever kind of
            // control it is.
            for (HWND child = ::GetWindow(d.Dialog()->GetSafeHwnd(), GW_CHILD); child != nullptr;
                 child = ::GetWindow(child, GW_HWNDNEXT)) {
                CString text;
                CWnd::FromHandle(child)->GetWindowText(text);
                labels.push_back(text);
            }
            for (const CString& want : SettingLabels(GetParam() == 2, c.dialog == 691))
                EXPECT_NE(std::find(labels.begin(), labels.end(), want), labels.end()) << WideToUtf8(want.GetString());
            // This control tells the two forms apart: it must be there in 691 and absent in 451.
            EXPECT_EQ(d.Has(2360), c.dialog == 691);
            // A picture is written only when KV_SCREENSHOTS is set, for example
            // road-drawing-setting-691-en.png in that folder. Without it the path is empty and a
            // null pointer is passed on.
            const std::string picture =
                std::getenv("KV_SCREENSHOTS") != nullptr
                    ? std::string(std::getenv("KV_SCREENSHOTS")) + "/road-drawing-setting-" +
                          std::to_string(c.dialog) + (GetParam() == 2 ? "-en" : "-ja") + ".png"
                    : std::string();
            for (const std::string& fault :
                 KvCheckShownTexts(d.Dialog()->GetSafeHwnd(), picture.empty() ? nullptr : picture.c_str()).faults)
                ADD_FAILURE() << fault;
            // Cancelling ends the dialog without taking its values, as only the choice of dialog
            // and its texts are tested.
            d.Click(IDCANCEL);
        });
        // The list of dialogs grows over all the cases, so each turn compares with its own
        // starting count: 0 to 1, 1 to 2, then 2 to 3.
        const size_t before = user.DialogsRun().size();
        ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), kDrawingSetting));
        CScriptedUser::Pump();
        ASSERT_EQ(user.DialogsRun().size(), before + 1);
        EXPECT_EQ(user.DialogsRun().back(), c.dialog);
    }
}
