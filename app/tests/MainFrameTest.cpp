// The main frame: its records, the services that need no window, and the
// frame itself with its layer table, progress, history file and layout.

#include "app/AppFrameLink.h"
#include "app/DrawingPageSelection.h"
#include "app/MainFrame.h"
#include "app/MainFrameServices.h"
#include "app/PageTextRecord.h"
#include "commands/TestHelpIdDialog.h"
#include "view/LentraxView.h"
#include "common/Project.h"
#include "document/FileInfomation.h"
#include "platform/afx/Document.h"
#include "platform/afx/MDIChildWnd.h"
#include "platform/afx/MultiDocTemplate.h"
#include "platform/afx/ToolBar.h"
#include "platform/afx/WinApp.h"
#include "platform/core/ResourceTable.h"
#include "platform/core/files/PrivateProfile.h"
#include "platform/core/system/Registry.h"
#include "platform/testing/ScratchFolder.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/Help.h"
#include "platform/win/ProgressCtrl.h"
#include "platform/win/WinApi.h"
#include "settings/LayerIni.h"
#include "settings/LayerTable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cwchar>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

// A document with nothing in it, for the save question at close.
class KvFrameTestDoc : public CDocument {
    // Gives the class the runtime information that RUNTIME_CLASS and the document template need to
    // create a document by class alone.
    DECLARE_DYNCREATE(KvFrameTestDoc)
};
IMPLEMENT_DYNCREATE(KvFrameTestDoc, CDocument)

namespace {

// Binary mode keeps CR LF pairs and byte order marks on disk exactly as given. An existing file is
// replaced, and the stream closes on return, so the code under test can open the file at once.
void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// A file that cannot be opened gives an empty string, so comparing with non-empty text also proves
// that the file exists.
std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Lays each code unit out low byte first whatever the host's byte order: U+6771 becomes 71 67.
// With mark set, FF FE goes in front.
std::string Utf16Bytes(const std::u16string& text, bool mark)
{
    std::string out = mark ? std::string("\xFF\xFE", 2) : std::string();
    for (char16_t unit : text) {
        out.push_back(static_cast<char>(unit & 0xFF));
        out.push_back(static_cast<char>(unit >> 8));
    }
    return out;
}

TEST(MainFrameRecords, ACopiedPageTextRecordOwnsItsTexts)
{
    PageTextRecord source;
    source.text1 = L"one";
    source.text11 = L"eleven";
    source.text23 = L"last";
    source.numberA = 1;
    source.numberE = 5;
    source.numberH = 8;
    // The source is changed after the copy, so a buffer or field still shared between the two
    // would show up in the checks below.
    PageTextRecord copy(source);
    source.text1 = L"changed";
    source.text23.Empty();
    source.numberH = 0;
    EXPECT_EQ(copy.text1, CString(L"one"));
    EXPECT_EQ(copy.text11, CString(L"eleven"));
    EXPECT_EQ(copy.text23, CString(L"last"));
    EXPECT_EQ(copy.numberA, 1);
    EXPECT_EQ(copy.numberE, 5);
    EXPECT_EQ(copy.numberH, 8);

    // Looking at the last of three elements shows that array construction initialises more than
    // the first record.
    auto* records = new PageTextRecord[3];
    EXPECT_TRUE(records[2].text20.IsEmpty());
    EXPECT_EQ(records[2].numberF, 0);
    delete[] records;

    // Both objects are deleted through CObject pointers, which relies on its virtual destructor to
    // release the derived members, here a list that already holds an entry.
    CObject* project = new CProject;
    static_cast<CProject*>(project)->m_Drawings.AddTail(L"a.pdn");
    delete project;
    CObject* selection = new DrawingPageSelection;
    delete selection;
}

TEST(MainFrameServices, HeadTagsGiveVersionCodes)
{
    // Two tags, #C50 and #CL2, share code 4. The zero rows show that the match is case-sensitive,
    // that a shortened or empty tag is no match, and that #PDN has no code of its own.
    const struct {
        const wchar_t* tag;
        int version;
    } cases[] = {{L"#ZMN", 1}, {L"#CLP", 2}, {L"#V50", 3}, {L"#C50", 4}, {L"#CL2", 4}, {L"#V70", 5},
                 {L"#C70", 6}, {L"#V71", 7}, {L"#C71", 8}, {L"#VX0", 9}, {L"#PDX", 10}, {L"#PDN", 0},
                 {L"#zmn", 0}, {L"#ZM", 0},  {L"", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(FileTagToVersion(c.tag), c.version) << c.tag;
}

TEST(MainFrameServices, ClosedFilesAnswerByTheirFirstFourBytes)
{
    CScriptedUser user;
    KvScratchFolder dir;
    // The length is given for the zero bytes because a literal would end at the first one. The
    // file is 64 bytes long and its tag maps to 8, as in the table test above.
    WriteBytes(dir.Native("a.pdn"), std::string("#C71") + std::string(60, '\0'));
    // Two bytes cannot fill a four-byte tag. The result is 0, and it comes without a message.
    WriteBytes(dir.Native("short.pdn"), "#V");
    EXPECT_EQ(ReadClosedFileVersion(dir.File("a.pdn"), nullptr), 8);
    EXPECT_EQ(ReadClosedFileVersion(dir.File("short.pdn"), nullptr), 0);
    // This has to stand before the missing file is tried. Short and missing files both return 0,
    // and the message box is what tells them apart.
    EXPECT_TRUE(user.MessageBoxes().empty());
    EXPECT_EQ(ReadClosedFileVersion(dir.File("missing.pdn"), nullptr), 0);
    EXPECT_EQ(user.MessageBoxes().size(), 1u);
}

TEST(MainFrameServices, KeyedValuesComeFromTheFirstMatchingLineWithAColon)
{
    CScriptedUser user;
    KvScratchFolder dir;
    // The second line starts with the key but has no colon, so it is passed over. The third is
    // split at its first colon, leaving "first:part", and the fourth is never the answer because
    // the third already matched.
    WriteBytes(dir.Native("plain.txt"), "Other:x\r\nName without colon\r\nName:first:part\r\nName:second\r\n");
    WriteBytes(dir.Native("wide.txt"), Utf16Bytes(u"Creator:\u6771\u4EAC\r\nCreator:later\r\n", true));
    EXPECT_EQ(ReadKeyedValue(dir.File("plain.txt"), L"Name"), CString(L"first:part"));
    EXPECT_EQ(ReadKeyedValue(dir.File("plain.txt"), L"Other"), CString(L"x"));
    EXPECT_EQ(ReadKeyedValue(dir.File("wide.txt"), L"Creator"), CString(L"\u6771\u4EAC"));
    // An empty key yields nothing, although every line could be said to begin with it.
    EXPECT_TRUE(ReadKeyedValue(dir.File("plain.txt"), L"").IsEmpty());
    EXPECT_TRUE(ReadKeyedValue(dir.File("plain.txt"), L"Nothing").IsEmpty());
    EXPECT_TRUE(user.MessageBoxes().empty());
    // A missing file gives the same empty result as an unknown key, but also raises one message
    // box.
    EXPECT_TRUE(ReadKeyedValue(dir.File("none.txt"), L"Name").IsEmpty());
    EXPECT_EQ(user.MessageBoxes().size(), 1u);
}

TEST(MainFrameServices, SavedRectanglesAreFittedToTheScreen)
{
    // The offsets are listed top first, then left. In the second row left 40 moves x from 10 to 50
    // and top 30 moves y from 20 to 50, with the size kept. In the last two rows the left or top
    // edge lies exactly at the screen limit, 1280 or 1024, which already counts as off screen: the
    // result is a full-screen rectangle, moved down by 30 in the last row.
    const struct {
        CRect saved;
        int top, left;
        CRect expected;
    } cases[] = {
        {CRect(10, 20, 810, 620), 0, 0, CRect(10, 20, 810, 620)},
        {CRect(10, 20, 810, 620), 30, 40, CRect(50, 50, 850, 650)},
        {CRect(1280, 20, 2000, 600), 0, 0, CRect(0, 0, 1280, 1024)},  // a monitor removed
        {CRect(10, 1024, 500, 1500), 30, 0, CRect(0, 30, 1280, 1054)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitFrameRect(c.saved, 1280, 1024, c.top, c.left), c.expected);
}

TEST(MainFrameServices, ViewsScrollTowardTheOtherCentreWithYFlipped)
{
    // Two device pixels per world unit.
    auto twice = [](double length, void*) { return static_cast<int>(length * 2); };
    // The other view's centre (10, 10); this one's (4, 16): right 6, down 6 on screen.
    EXPECT_EQ(ViewScrollDelta(4, 16, 10, 10, twice, nullptr), CSize(12, 12));
    // Swapping the centres reverses both signs: x gives (4 - 10) * 2 = -12 and y, flipped, gives
    // (10 - 16) * 2 = -12.
    EXPECT_EQ(ViewScrollDelta(10, 10, 4, 16, twice, nullptr), CSize(-12, -12));
    EXPECT_EQ(ViewScrollDelta(3, 3, 3, 3, twice, nullptr), CSize(0, 0));
}

TEST(MainFrameServices, TheAttributeHistoryKeepsEveryCharacterAndIsNeverDeleted)
{
    KvScratchFolder dir;
    // A UTF-16 history, with and without its mark, is read rather than deleted.
    for (bool mark : {true, false}) {
        // The same file is rewritten on each pass. On the second there is no mark, so the reader
        // has to recognise UTF-16 from the content alone.
        WriteBytes(dir.Native("rsat.txt"), Utf16Bytes(u"\u30E2\u30FC\u30BF\r\nM1\r\n", mark));
        CStringList entries;
        EXPECT_TRUE(ReadAttributeHistory(dir.File("rsat.txt"), entries));
        ASSERT_EQ(entries.GetCount(), 2);
        EXPECT_EQ(entries.GetHead(), CString(L"\u30E2\u30FC\u30BF"));
        EXPECT_EQ(entries.GetTail(), CString(L"M1"));
    }
    // A file holding nothing but the mark reads successfully as an empty list, and the byte check
    // below shows that reading leaves it untouched.
    WriteBytes(dir.Native("rsat.txt"), "\xFF\xFE");
    CStringList none;
    EXPECT_TRUE(ReadAttributeHistory(dir.File("rsat.txt"), none));
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_EQ(ReadBytes(dir.Native("rsat.txt")), std::string("\xFF\xFE"));

    CStringList plain;
    plain.AddTail(L"\u30E2\u30FC\u30BF");
    plain.AddTail(L"M1");
    ASSERT_TRUE(WriteAttributeHistory(dir.File("rsat.txt"), plain));
    // These characters all exist in CP932, so the file is written in that code page: two bytes for
    // each of the three kana, no mark, and CR LF after each entry.
    EXPECT_EQ(ReadBytes(dir.Native("rsat.txt")), std::string("\x83\x82\x81\x5B\x83\x5E\r\nM1\r\n"));

    // A character CP932 lacks makes the file UTF-16 so that it survives.
    CStringList wide;
    wide.AddTail(L"\u00E9t\u00E9 \u20AC");
    ASSERT_TRUE(WriteAttributeHistory(dir.File("rsat.txt"), wide));
    CStringList back;
    // Reading back through the partner function checks that the reader recognises whichever form
    // the writer chose.
    ASSERT_TRUE(ReadAttributeHistory(dir.File("rsat.txt"), back));
    ASSERT_EQ(back.GetCount(), 1);
    EXPECT_EQ(back.GetHead(), CString(L"\u00E9t\u00E9 \u20AC"));
}

TEST(MainFrameServices, ToolTipsMessagesAndHelpTopics)
{
    // The tip is the part after the newline. The shortcut is appended when the flag is TRUE, and
    // modifier value 2 is shown as Ctrl.
    EXPECT_EQ(MakeCommandToolTip(L"Creates a drawing\nNew", TRUE, 'N', 2), CString(L"New (Ctrl+N)"));
    EXPECT_EQ(MakeCommandToolTip(L"Creates a drawing\nNew", FALSE, 0, 0), CString(L"New"));
    // Without a newline there is no tip, and a shortcut alone does not produce one. A newline with
    // nothing after it, as in the next check, also gives an empty result.
    EXPECT_TRUE(MakeCommandToolTip(L"No tip here", TRUE, 'N', 2).IsEmpty());
    EXPECT_TRUE(MakeCommandToolTip(L"Prompt\n", FALSE, 0, 0).IsEmpty());
    EXPECT_TRUE(IsToolTipLeftToBar(32895));
    EXPECT_FALSE(IsToolTipLeftToBar(33008));

    // The flag matters just for identifiers that have a replacement: 61190 changes when it is
    // TRUE, while 57345 stays as it is.
    EXPECT_EQ(MapMessageStringId(61190, TRUE), 61445u);
    EXPECT_EQ(MapMessageStringId(61190, FALSE), 61190u);
    EXPECT_EQ(MapMessageStringId(57345, TRUE), 57345u);

    // The topic is the dialog identifier added to 0x50000: 1001 is 0x3E9, giving 0x503E9.
    // Identifier 0 still gives the base value, whereas a FALSE flag gives 0.
    EXPECT_EQ(ParentHelpTopic(1001, TRUE), 0x503E9u);
    EXPECT_EQ(ParentHelpTopic(0, TRUE), 0x50000u);
    EXPECT_EQ(ParentHelpTopic(1001, FALSE), 0u);
}

// A frame over a program folder and registry of its own.
class MainFrameWindow : public ::testing::Test {
protected:
    // As a member, the folder exists before SetUp and outlives TearDown, so the paths put into the
    // environment stay valid for the whole test.
    KvScratchFolder home;
    std::string savedHome, savedRegistry;
    // Kept apart from the saved strings because an unset variable and an empty one must be
    // restored differently.
    bool hadHome = false, hadRegistry = false;

    void SetUp() override
    {
        if (const char* h = std::getenv("KORVANE_HOME")) {
            hadHome = true;
            // The text is copied at once, since the pointer from getenv may no longer be valid
            // after the setenv calls below.
            savedHome = h;
        }
        if (const char* r = std::getenv("KORVANE_REGISTRY")) {
            hadRegistry = true;
            savedRegistry = r;
        }
        setenv("KORVANE_HOME", home.path.c_str(), 1);
        setenv("KORVANE_REGISTRY", home.Native("registry").c_str(), 1);
        // Comes after both variables are set, so that the registry is loaded from the scratch path
        // and not from what an earlier test left in memory.
        KvRegistryReload();
        KvSetApplicationModule(L"KorvaneG");
    }
    // Puts the process-wide state back. A variable that was not set before is removed, not set to
    // an empty string.
    void TearDown() override
    {
        KvSetApplicationModule(nullptr);
        if (hadHome)
            setenv("KORVANE_HOME", savedHome.c_str(), 1);
        else
            unsetenv("KORVANE_HOME");
        if (hadRegistry)
            setenv("KORVANE_REGISTRY", savedRegistry.c_str(), 1);
        else
            unsetenv("KORVANE_REGISTRY");
        // Reloading has to follow the restored variables, or later tests would go on with this
        // test's registry contents.
        KvRegistryReload();
    }

    // Loads the saved layout before creating the window, so creation can use it. Returns null when
    // LoadFrame fails, hence the ASSERT_NE in the callers. A created frame is ended through
    // DestroyWindow or WM_CLOSE, not with delete, because a frame window deletes itself when its
    // window goes.
    static CMainFrame* MakeFrame()
    {
        auto* frame = new CMainFrame;
        frame->LoadFrameLayout();
        if (!frame->LoadFrame(751, WS_OVERLAPPEDWINDOW)) {
            delete frame;
            return nullptr;
        }
        return frame;
    }
};

TEST_F(MainFrameWindow, WithoutALayerFileTheDefaultsAreWrittenAtCreation)
{
    CWinApp app(L"KvFrameTest");
    const CString ini = GetLayerIniPath();
    CMainFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->Layers().GetCount(), 256);
    CString outline;
    outline.LoadString(24183);
    // If the string resource were missing, the name comparison below could succeed with two empty
    // strings.
    ASSERT_FALSE(outline.IsEmpty());
    EXPECT_EQ(frame->GetLayerTableAt(0)->GetName(), outline);
    // 8388608 is 0x800000, which as a COLORREF is blue 128 with no red or green.
    EXPECT_EQ(frame->GetLayerTableAt(1)->GetColor(), static_cast<COLORREF>(8388608));
    EXPECT_EQ(frame->GetLayerTableAt(255)->GetLayerNo(), 255);
    // 256 and -1 are the nearest indexes outside the range 0 to 255, and both give null instead of
    // a layer.
    EXPECT_EQ(frame->GetLayerTableAt(256), nullptr);
    EXPECT_EQ(frame->GetLayerTableAt(-1), nullptr);

    wchar_t name[64] = {};
    // The default "?" separates a missing key from an empty value. Layer 10 below must come back
    // empty, which proves that its section was written even though it has no name. The -1 default
    // does the same for the colour.
    GetPrivateProfileString(L"LAYER_000", L"NAME", L"?", name, 64, ini);
    EXPECT_EQ(CString(name), outline);
    GetPrivateProfileString(L"LAYER_010", L"NAME", L"?", name, 64, ini);
    EXPECT_EQ(CString(name), CString(L""));
    EXPECT_EQ(static_cast<int>(GetPrivateProfileInt(L"LAYER_255", L"COLOR", -1, ini)), 0);

    // An edit is written back when the frame goes.
    frame->GetLayerTableAt(7)->SetName(L"Wiring");
    frame->GetLayerTableAt(7)->SetColor(RGB(1, 2, 3));
    // The file is read again after this call because the destruction is what writes the table. The
    // frame pointer must not be used from here on.
    frame->DestroyWindow();
    GetPrivateProfileString(L"LAYER_007", L"NAME", L"?", name, 64, ini);
    EXPECT_EQ(CString(name), CString(L"Wiring"));
    EXPECT_EQ(static_cast<int>(GetPrivateProfileInt(L"LAYER_007", L"COLOR", -1, ini)), static_cast<int>(RGB(1, 2, 3)));
}

TEST_F(MainFrameWindow, AFileWithOneSectionGivesThatLayerAndEmptyOthers)
{
    CWinApp app(L"KvFrameTest");
    // The section has to be in place before MakeFrame, as the frame reads the layer file while it
    // is being created.
    WritePrivateProfileString(L"LAYER_005", L"NAME", L"Only", GetLayerIniPath());
    WritePrivateProfileString(L"LAYER_005", L"COLOR", L"255", GetLayerIniPath());
    WritePrivateProfileString(L"LAYER_005", L"WIDTH", L"3", GetLayerIniPath());
    CMainFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->Layers().GetCount(), 256);
    // Once a file exists, the defaults are not mixed in: layer 0 has an empty name here, whereas
    // without a file it gets one from the string table. Missing sections still give numbered
    // layers with zero colour and width.
    for (int i = 0; i < 256; ++i) {
        const CLayerTable* layer = frame->GetLayerTableAt(i);
        EXPECT_EQ(layer->GetLayerNo(), i);
        EXPECT_EQ(layer->GetName(), CString(i == 5 ? L"Only" : L"")) << i;
        EXPECT_EQ(layer->GetColor(), static_cast<COLORREF>(i == 5 ? 255 : 0)) << i;
        EXPECT_EQ(layer->GetWidth(), i == 5 ? 3 : 0) << i;
    }
    KvLayerAttributes entry;
    // The link reaches the layers through the application's main window, so the frame must be set
    // there before the lookup.
    app.m_pMainWnd = frame;
    ASSERT_TRUE(KvAppFrameLink().GetLayerEntry(5, entry));
    EXPECT_EQ(entry.color, 255);
    EXPECT_EQ(entry.pen, 3);
    EXPECT_FALSE(KvAppFrameLink().GetLayerEntry(256, entry));
    // Cleared first so that the application does not keep a pointer to a frame that is about to be
    // destroyed.
    app.m_pMainWnd = nullptr;
    frame->DestroyWindow();
}

TEST_F(MainFrameWindow, ProgressNeedsStepsAndPopupsNeedAWindow)
{
    CWinApp app(L"KvFrameTest");
    CMainFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    // Zero steps still counts as success but creates no control, so callers must expect a null
    // GetProgressCtrl. EndProgress may be called all the same.
    EXPECT_TRUE(frame->BeginProgress(L"Reading", 0));
    EXPECT_EQ(frame->GetProgressCtrl(), nullptr);
    frame->EndProgress();

    ASSERT_TRUE(frame->BeginProgress(L"Reading pages", 4));
    ASSERT_NE(frame->GetProgressCtrl(), nullptr);
    CRect rect;
    frame->GetProgressCtrl()->GetWindowRect(&rect);
    EXPECT_EQ(rect.Width(), 200);
    // The return value is the position before the step, so the first call gives 0 and the second
    // 1.
    EXPECT_EQ(frame->StepProgress(), 0);
    EXPECT_EQ(frame->StepProgress(), 1);
    EXPECT_TRUE(frame->EndProgress());
    EXPECT_EQ(frame->GetProgressCtrl(), nullptr);

    EXPECT_FALSE(frame->CloseReferencePopups());
    auto* popup = new CWnd;
    ASSERT_TRUE(popup->CreateEx(0, L"STATIC", L"", WS_CHILD, CRect(0, 0, 10, 10), frame, 5));
    // Either popup may be absent, here the second. After one successful close the frame has
    // forgotten them, so the next call returns FALSE, as it did before any were set.
    frame->SetReferencePopups(popup, nullptr);
    EXPECT_TRUE(frame->CloseReferencePopups());
    EXPECT_FALSE(frame->CloseReferencePopups());

    wchar_t title[260] = {};
    // The caller supplies the buffer in WPARAM. The handler fills it with the product title and
    // returns 1.
    EXPECT_EQ(frame->SendMessage(FM_GETPRODUCTTITLE, reinterpret_cast<WPARAM>(title)), 1);
    EXPECT_EQ(CString(title), CMainFrame::GetProductTitle());
    EXPECT_FALSE(CString(title).IsEmpty());
    frame->DestroyWindow();
}

TEST_F(MainFrameWindow, TheHistoryIsReadAtCreationAndWrittenAtClose)
{
    CWinApp app(L"KvFrameTest");
    // Sends the profile values to the registry, which the fixture has pointed at the scratch
    // folder.
    app.SetRegistryKey(L"KvTest");
    const std::string rsat = home.Native("rsat.txt");
    WriteBytes(rsat, Utf16Bytes(u"X1\r\n\u03A9\r\n", true));
    CMainFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->AttributeHistoryCombo().GetCount(), 2);
    // Added to the combo box alone, so the third entry can reach the file only if closing writes
    // out the combo's contents.
    frame->AttributeHistoryCombo().AddString(L"Y2");
    // The arguments are position and size, while the layout is stored as edges: top 50 plus height
    // 500 gives the Bottom of 550 checked below.
    frame->MoveWindow(40, 50, 700, 500);
    frame->SendMessage(WM_CLOSE);

    CStringList back;
    ASSERT_TRUE(ReadAttributeHistory(CString(rsat.c_str()), back));
    EXPECT_EQ(back.GetCount(), 3);
    EXPECT_EQ(static_cast<int>(app.GetProfileInt(L"FrameLayout", L"Left", -1)), 40);
    EXPECT_EQ(static_cast<int>(app.GetProfileInt(L"FrameLayout", L"Bottom", -1)), 550);
    EXPECT_EQ(static_cast<int>(app.GetProfileInt(L"FrameLayout", L"Maximized", -1)), 0);

    // The next frame opens where this one was.
    auto* next = new CMainFrame;
    // Needs no window, just the stored edges: 740 - 40 gives the width of 700 and 550 - 50 the
    // height of 500.
    next->LoadFrameLayout();
    EXPECT_EQ(next->FrameRect().Width(), 700);
    EXPECT_EQ(next->FrameRect().Height(), 500);
    // A plain delete is right here because this frame never had a window whose destruction would
    // delete it.
    delete next;
}

TEST_F(MainFrameWindow, HelpWithoutItsFileSaysWhichFileIsMissing)
{
    CScriptedUser user;
    CWinApp app(L"KvFrameTest");
    const CString helpFile = home.File("none.chm");
    // The application owns this path and releases it with free, so the old one is freed the same
    // way and the new one comes from wcsdup.
    std::free(const_cast<wchar_t*>(app.m_pszHelpFilePath));
    app.m_pszHelpFilePath = wcsdup(helpFile);
    CMainFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    frame->WinHelp(0, HELP_CONTENTS);
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    // Find returns -1 when the text is absent, so any index from 0 up means that the message
    // quotes the full path.
    EXPECT_GE(user.LastMessageBoxText().Find(CString(L"'") + helpFile + L"'"), 0);
    frame->DestroyWindow();
}

// The measuring dialog the frame reads its font from: its Help button asks
// the application for help context 98330.
TEST_F(MainFrameWindow, TheMeasuringDialogsHelpOpensItsContext)
{
    // Stands in for the application object and records the help requests, so the test can inspect
    // them without opening a help viewer.
    struct HelpRecorder : CWinApp {
        HelpRecorder() : CWinApp(L"KvFrameTest") {}
        void WinHelp(DWORD_PTR data, UINT command) override { calls.emplace_back(data, command); }
        std::vector<std::pair<DWORD_PTR, UINT>> calls;
    } app;
    CTestHelpIdDialog dialog;
    // Created modeless, so control returns here and the test can drive the dialog itself.
    ASSERT_TRUE(dialog.Create(CTestHelpIdDialog::IDD, nullptr));
    for (const UINT button : {static_cast<UINT>(IDOK), static_cast<UINT>(IDCANCEL), 1388u})
        EXPECT_NE(dialog.GetDlgItem(button), nullptr) << button;
    // Builds the message a real click would send: identifier and BN_CLICKED in WPARAM, the
    // button's handle in LPARAM.
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(1388, BN_CLICKED),
                       reinterpret_cast<LPARAM>(dialog.GetDlgItem(1388)->GetSafeHwnd()));
    ASSERT_EQ(app.calls.size(), 1u);
    EXPECT_EQ(app.calls[0].first, 98330u);
    EXPECT_EQ(app.calls[0].second, static_cast<UINT>(HELP_CONTEXT));
    dialog.DestroyWindow();
}

TEST_F(MainFrameWindow, ABarDockedBesideAnotherSharesItsRow)
{
    CWinApp app(L"KvFrameTest");
    CMainFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    // Wide enough for both three-button bars to fit side by side in one row.
    frame->MoveWindow(0, 0, 1000, 700);
    static const UINT buttons[] = {33008, 33422, 33832};
    CToolBar first, second;
    ASSERT_TRUE(first.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 33069));
    ASSERT_TRUE(second.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 33071));
    first.SetButtons(buttons, 3);
    second.SetButtons(buttons, 3);
    // The frame must allow docking before a bar can be docked to it, and each bar must allow it
    // for itself as well.
    frame->EnableDocking(CBRS_ALIGN_ANY);
    first.EnableDocking(CBRS_ALIGN_ANY);
    second.EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(&first);
    frame->DockControlBar(&second);
    CRect a, b;
    first.GetWindowRect(&a);
    second.GetWindowRect(&b);
    ASSERT_NE(a.top, b.top);  // a row each at first

    // The first argument is the bar that moves, the second the one it joins. The layout must be
    // recalculated before the rectangles are read again.
    frame->DockBarBeside(&second, &first);
    frame->RecalcLayout();
    first.GetWindowRect(&a);
    second.GetWindowRect(&b);
    EXPECT_EQ(b.top, a.top);
    EXPECT_GE(b.left, a.right);
    frame->DestroyWindow();
}

TEST_F(MainFrameWindow, CancellingTheSaveQuestionStopsTheCloseBeforeAnythingIsSaved)
{
    CScriptedUser user;
    CWinApp app(L"KvFrameTest");
    app.SetRegistryKey(L"KvTest");
    auto* drawings = new CMultiDocTemplate(751, RUNTIME_CLASS(KvFrameTestDoc), RUNTIME_CLASS(CMDIChildWnd),
                                           RUNTIME_CLASS(CLentraxView));
    app.AddDocTemplate(drawings);
    CDocument* doc = drawings->CreateNewDocument();
    ASSERT_NE(doc, nullptr);
    // A modified document is what makes closing the frame ask about saving.
    doc->SetModifiedFlag(TRUE);
    CMainFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    app.m_pMainWnd = frame;
    // The handle is kept because the frame object is gone after the second close, while IsWindow
    // can still be asked about the handle.
    const HWND window = frame->GetSafeHwnd();
    const std::string rsat = home.Native("rsat.txt");

    // Queued beforehand, since the question comes up inside the SendMessage call and is answered
    // there.
    user.QueueMessageBoxAnswer(IDCANCEL);
    frame->SendMessage(WM_CLOSE);
    EXPECT_TRUE(::IsWindow(window));
    EXPECT_NE(frame->AttributeHistoryCombo().GetSafeHwnd(), nullptr);
    // Neither the history file nor the layout exists yet: -1 is the default given for a missing
    // value. The question must therefore come before the saving steps.
    EXPECT_FALSE(std::ifstream(rsat).good());
    EXPECT_EQ(static_cast<int>(app.GetProfileInt(L"FrameLayout", L"Left", -1)), -1);

    // With the document no longer modified, the same message runs through without a question, and
    // the history and layout are written.
    doc->SetModifiedFlag(FALSE);
    frame->SendMessage(WM_CLOSE);
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_TRUE(std::ifstream(rsat).good());
    EXPECT_NE(static_cast<int>(app.GetProfileInt(L"FrameLayout", L"Left", -1)), -1);
}

}  // namespace
