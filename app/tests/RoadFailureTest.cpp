// The road where things go wrong: a damaged drawing and a file of no known
// kind are refused with a message and leave the open drawing alone; a
// drawing whose file may not be written opens marked read-only; a save that
// cannot write keeps the page changed, says why and leaves the file as it
// was; a window closed while a line of it is picked leaves nothing behind.
#include "app/MainFrame.h"
#include "app/tests/RoadSupport.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/Text.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/afx/MDIChildWnd.h"
#include "platform/core/Exceptions.h"
#include "platform/core/LibraryText.h"
#include "platform/core/files/File.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "resources/ids/kvfile.h"
#include "view/LentraxView.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr UINT IDS_ROAD_FILE_LOAD_FAILED = 26950;
constexpr UINT IDS_ROAD_FILE_TYPE_NOT_SUPPORTED = 24014;
constexpr UINT IDS_ROAD_READ_ONLY = 24708;
constexpr UINT IDS_ROAD_PAGE_READ_FAILED = 25046;
constexpr UINT IDS_ROAD_PAGES_UNREADABLE = 26951;
constexpr UINT IDS_ROAD_WRITE_FAILED = 24452;
constexpr UINT IDS_ROAD_TEXT_NOT_STORABLE = 28047;
constexpr UINT ID_ROAD_FILE_OPEN = 57601;

CString RoadFailureString(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

// The first line of the load failure of a drawing: it names the file; the
// reader's reason follows on the next line.
CString RoadLoadFailedHead(const CString& path)
{
    CString text;
    text.Format(RoadFailureString(IDS_ROAD_FILE_LOAD_FAILED), path.GetString(), L"");
    text.TrimRight();
    return text;
}

// A load failure of the drawing at path that names it and gives a reason.
::testing::AssertionResult RoadIsLoadFailureOf(const CString& text, const CString& path)
{
    const CString head = RoadLoadFailedHead(path);
    if (head.Find(path) < 0)
        return ::testing::AssertionFailure() << "the message names no file";
    if (text.Find(head) != 0)
        return ::testing::AssertionFailure() << "not the load failure of " << path.GetString() << ": "
                                             << text.GetString();
    CString reason = text.Mid(head.GetLength());
    reason.Trim();
    if (reason.IsEmpty())
        return ::testing::AssertionFailure() << "no reason given: " << text.GetString();
    return ::testing::AssertionSuccess();
}

// The text the class library gives a file error of that cause on the path.
CString RoadFileErrorText(int cause, const CString& path)
{
    CFileException error;
    error.m_cause = cause;
    error.m_strFileName = path;
    wchar_t text[256] = {};
    error.GetErrorMessage(text, 256);
    return text;
}

class AppRoadFailure : public KvRoadTest {
protected:
    KvRecordingFrameLink link;
    CScriptedUser user;
    std::unique_ptr<CLentraxApp> program;

    // Starts the program on the command line given; the active view.
    CLentraxView* Start(const CString& commandLine)
    {
        link.reallyOpen = true;
        program = std::make_unique<CLentraxApp>();
        program->m_lpCmdLine = wcsdup(commandLine);
        if (!program->InitInstance())
            return nullptr;
        CScriptedUser::Pump();
        return dynamic_cast<CLentraxView*>(program->GetActiveView());
    }
    CLentraxApp& App() { return *program; }
    CMainFrame* Frame() { return dynamic_cast<CMainFrame*>(program->m_pMainWnd); }

    // File Open as the user meets it: the command, the file dialog's answer.
    void OpenThroughFileOpen(const CString& path)
    {
        user.QueueFileDialogAnswer(path);
        Frame()->SendMessage(WM_COMMAND, ID_ROAD_FILE_OPEN, 0);
        CScriptedUser::Pump();
    }

    // The marker's right end moved 10 mm to the right by the mouse: a click
    // picks the line, one on its end grip and one 100 units further on.
    static void MoveMarkerEnd(CLentraxView* view)
    {
        auto client = [&](CDoublePoint p) { return view->ScrolledToClient(view->WorldToDevice(p)); };
        // A click right after the page became active belongs to the activation.
        KvWaitUntilTheViewTakesClicks();
        CScriptedMouse mouse(view);
        for (const CDoublePoint& p : {CDoublePoint(600, 300), CDoublePoint(900, 300), CDoublePoint(1000, 300)}) {
            mouse.Click(client(p));
            CScriptedUser::Pump();
        }
    }

    static CString Caption(CLentraxView* view)
    {
        CString text;
        view->GetParentFrame()->GetWindowText(text);
        return text;
    }

    void TearDown() override
    {
        if (program != nullptr)
            Shutdown(*program);
        program.reset();
        KvRoadTest::TearDown();
    }
};

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadFailure);

// Damaged drawings and files of no known kind, through File Open: one
// message each from the string table; no document or window is added, and
// the drawing that was open keeps its page, its state and its picture.
TEST_P(AppRoadFailure, DamagedAndUnknownFilesAreRefusedWithAMessageAndTheOpenDrawingStays)
{
    KvScratchFolder dir;
    const CString good = KvMakeThreePageRoadDrawing(dir, "good.pdn");
    const std::string goodBytes = KvReadTestBytes(dir.Native("good.pdn"));
    ASSERT_GT(goodBytes.size(), 160000u);
    struct Case {
        const char* file;
        std::function<std::string()> bytes;
        UINT message;
    };
    const Case cases[] = {
        {"cut-in-header.pdn", [&] { return goodBytes.substr(0, 6000); }, IDS_ROAD_FILE_LOAD_FAILED},
        {"cut-before-pages.pdn", [&] { return goodBytes.substr(0, 30000); }, IDS_ROAD_FILE_LOAD_FAILED},
        {"cut-in-its-first-page.pdn", [&] { return goodBytes.substr(0, goodBytes.size() - 20000); },
         IDS_ROAD_PAGE_READ_FAILED},
        {"garbled.pdn",
         [&] {
             std::string b = goodBytes;
             for (size_t i = 0; i < 64; ++i)
                 b[i] = static_cast<char>(0x5A ^ i);
             return b;
         },
         IDS_ROAD_FILE_LOAD_FAILED},
        {"empty.pdn", [] { return std::string(); }, IDS_ROAD_FILE_LOAD_FAILED},
        {"notes.pdn", [] { return std::string("These are notes, not a drawing.\r\n"); }, IDS_ROAD_FILE_LOAD_FAILED},
        {"road.xyz", [&] { return goodBytes; }, IDS_ROAD_FILE_TYPE_NOT_SUPPORTED},
    };

    CLentraxView* view = Start(CString(L"\"") + good + L"\"");
    ASSERT_NE(view, nullptr);
    CLentraxDoc* doc = view->GetDocument();
    CMDIChildWnd* child = Frame()->MDIGetActive();
    ASSERT_NE(child, nullptr);
    const CString caption = Caption(view);
    user.ClearMessageBoxes();

    // What the folder holds: a refused drawing leaves no side file beside it.
    auto listing = [&dir] {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path))
            names.insert(entry.path().filename().string());
        return names;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        KvWriteTestBytes(dir.Native(c.file), c.bytes());
        const std::set<std::string> before = listing();
        OpenThroughFileOpen(dir.File(c.file));
        EXPECT_EQ(listing(), before);
        EXPECT_EQ(KvReadTestBytes(dir.Native(c.file)), c.bytes());
        ASSERT_EQ(user.MessageBoxes().size(), 1u);
        if (c.message == IDS_ROAD_FILE_LOAD_FAILED)
            EXPECT_TRUE(RoadIsLoadFailureOf(user.LastMessageBoxText(), dir.File(c.file)));
        else
            EXPECT_EQ(user.LastMessageBoxText(), RoadFailureString(c.message));
        EXPECT_FALSE(user.LastMessageBoxText().IsEmpty());
        user.ClearMessageBoxes();
        EXPECT_EQ(App().GetOpenDocumentCount(), 1);
        EXPECT_EQ(Frame()->MDIGetActive(), child);
        EXPECT_EQ(App().GetActiveView(), view);
        EXPECT_EQ(view->GetViewPageNo(), 1);
        EXPECT_EQ(Caption(view), caption);
    }

    // The open drawing still works: its page is clean and painted, and it
    // goes to another page and back.
    ASSERT_NE(doc->GetPageData(1), nullptr);
    EXPECT_FALSE(doc->GetPageData(1)->IsModified());
    EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(600, 300)));
    ASSERT_EQ(view->GoToPage(2), 1);
    EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(600, 600)));
    ASSERT_EQ(view->GoToPage(1), 1);
    EXPECT_TRUE(user.MessageBoxes().empty());
    EXPECT_EQ(KvReadTestBytes(dir.Native("good.pdn")), goodBytes);
}

// A drawing another program holds for itself alone cannot be opened: the
// file error says so, and nothing opens.
TEST_P(AppRoadFailure, ADrawingAnotherProgramHoldsAloneIsRefusedWithTheFileError)
{
    KvScratchFolder dir;
    const CString good = KvMakeThreePageRoadDrawing(dir, "good.pdn");
    const CString held = KvMakeThreePageRoadDrawing(dir, "held.pdn");
    CLentraxView* view = Start(CString(L"\"") + good + L"\"");
    ASSERT_NE(view, nullptr);
    CFile other;
    ASSERT_TRUE(other.Open(held, CFile::modeRead | CFile::shareExclusive));
    OpenThroughFileOpen(held);
    // Said once: the page search before the open leaves the report to it.
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_EQ(user.LastMessageBoxText(), RoadFileErrorText(CFileException::sharingViolation, held));
    EXPECT_EQ(App().GetOpenDocumentCount(), 1);
    EXPECT_EQ(App().GetActiveView(), view);
    // Once the other program lets go, the drawing opens.
    other.Close();
    user.ClearMessageBoxes();
    OpenThroughFileOpen(held);
    EXPECT_TRUE(user.MessageBoxes().empty());
    EXPECT_EQ(App().GetOpenDocumentCount(), 2);
}

// A drawing cut short in its last page opens on its first and names the
// page lost; going to the damaged page says so again and keeps the view on
// the page it showed.
TEST_P(AppRoadFailure, ADrawingCutInItsLastPageOpensAndRefusesOnlyThatPage)
{
    KvScratchFolder dir;
    KvMakeThreePageRoadDrawing(dir, "whole.pdn");
    const std::string whole = KvReadTestBytes(dir.Native("whole.pdn"));
    KvWriteTestBytes(dir.Native("cut.pdn"), whole.substr(0, whole.size() - 4000));
    CLentraxView* view = Start(CString(L"\"") + dir.File("cut.pdn") + L"\"");
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    CString lost;
    lost.Format(RoadFailureString(IDS_ROAD_PAGES_UNREADABLE), dir.File("cut.pdn").GetString(), L"3");
    EXPECT_EQ(user.LastMessageBoxText(), lost);
    user.ClearMessageBoxes();
    EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(600, 300)));
    ASSERT_EQ(view->GoToPage(2), 1);
    EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(600, 600)));

    EXPECT_EQ(view->GoToPage(3), 0);
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_EQ(user.LastMessageBoxText(), RoadFailureString(IDS_ROAD_PAGE_READ_FAILED));
    EXPECT_EQ(App().GetOpenDocumentCount(), 1);
    EXPECT_EQ(view->GetViewPageNo(), 2);
    EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(600, 600)));
}

// Damaged drawings on the command line: each is refused with its message
// and the good drawing among them opens.
TEST_P(AppRoadFailure, DamagedDrawingsOnTheCommandLineAreRefusedAndTheGoodOneOpens)
{
    KvScratchFolder dir;
    const CString good = KvMakeThreePageRoadDrawing(dir, "good.pdn");
    const std::string goodBytes = KvReadTestBytes(dir.Native("good.pdn"));
    KvWriteTestBytes(dir.Native("cut.pdn"), goodBytes.substr(0, 6000));
    KvWriteTestBytes(dir.Native("notes.pdn"), "These are notes, not a drawing.\r\n");
    KvWriteTestBytes(dir.Native("cut-in-page.pdn"), goodBytes.substr(0, goodBytes.size() - 20000));
    // The last token goes through the frame's open, as File Open's choice does.
    KvWriteTestBytes(dir.Native("road.xyz"), goodBytes);

    // A drawing another program holds alone is refused once, with the file error.
    const CString held = KvMakeThreePageRoadDrawing(dir, "held.pdn");
    CFile other;
    ASSERT_TRUE(other.Open(held, CFile::modeRead | CFile::shareExclusive));

    CLentraxView* view = Start(CString(L"\"") + dir.File("cut.pdn") + L"\" \"" + dir.File("notes.pdn") + L"\" \"" +
                               held + L"\" \"" + dir.File("cut-in-page.pdn") + L"\" \"" + good + L"\" \"" +
                               dir.File("road.xyz") + L"\"");
    ASSERT_NE(view, nullptr);
    ASSERT_NE(Frame(), nullptr);
    EXPECT_TRUE(Frame()->IsWindowVisible());
    EXPECT_EQ(App().GetOpenDocumentCount(), 1);
    EXPECT_EQ(view->GetDocument()->GetPathName().CompareNoCase(good), 0);
    // One message for each refused file, in their order; a load failure
    // names its file.
    const auto& boxes = user.MessageBoxes();
    ASSERT_EQ(boxes.size(), 5u);
    EXPECT_TRUE(RoadIsLoadFailureOf(boxes[0].text, dir.File("cut.pdn")));
    EXPECT_TRUE(RoadIsLoadFailureOf(boxes[1].text, dir.File("notes.pdn")));
    EXPECT_EQ(boxes[2].text, RoadFileErrorText(CFileException::sharingViolation, held));
    EXPECT_EQ(boxes[3].text, RoadFailureString(IDS_ROAD_PAGE_READ_FAILED));
    EXPECT_EQ(boxes[4].text, RoadFailureString(IDS_ROAD_FILE_TYPE_NOT_SUPPORTED));
    EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(600, 300)));
    EXPECT_EQ(KvReadTestBytes(dir.Native("good.pdn")), goodBytes);
}

// A drawing whose file may not be written opens and says so in its
// caption; an edit is kept, its save (File Save, or Yes when its window
// closes) is refused with the file error, the window and the change stay
// and the file stays as it was; once the file may be written the save goes.
// Root may write any file, so the file's read-only attribute is what marks
// it: the owner's write permission, which the program reads as Windows'
// read-only attribute whoever runs it.
TEST_P(AppRoadFailure, AReadOnlyDrawingOpensReadOnlyAndItsSaveIsRefused)
{
    KvScratchFolder dir;
    KvMakeThreePageRoadDrawing(dir, "other.pdn");
    const CString path = KvMakeThreePageRoadDrawing(dir, "locked.pdn");
    const std::string before = KvReadTestBytes(dir.Native("locked.pdn"));
    ASSERT_EQ(chmod(dir.Native("locked.pdn").c_str(), 0444), 0);

    CLentraxView* first = Start(CString(L"\"") + dir.File("other.pdn") + L"\"");
    ASSERT_NE(first, nullptr);
    OpenThroughFileOpen(path);
    EXPECT_TRUE(user.MessageBoxes().empty());
    ASSERT_EQ(App().GetOpenDocumentCount(), 2);
    auto* view = dynamic_cast<CLentraxView*>(App().GetActiveView());
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view, first);
    CLentraxDoc* doc = view->GetDocument();
    ASSERT_EQ(doc->GetPathName().CompareNoCase(path), 0);
    const CString readOnly = L"(" + RoadFailureString(IDS_ROAD_READ_ONLY) + L")";
    EXPECT_NE(Caption(view).Find(readOnly), -1) << Caption(view).GetString();
    EXPECT_EQ(Caption(first).Find(readOnly), -1);

    MoveMarkerEnd(view);
    CDataContainer* page = doc->GetPageData(1);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->IsModified());
    ASSERT_EQ(KvRoadMarker(page), nullptr);
    EXPECT_NE(Caption(view).Find(L" * "), -1) << Caption(view).GetString();

    Frame()->SendMessage(WM_COMMAND, ID_FILE_SAVE, 0);
    CScriptedUser::Pump();
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_EQ(user.LastMessageBoxText(), RoadFileErrorText(CFileException::accessDenied, doc->GetPathName()));
    user.ClearMessageBoxes();
    EXPECT_TRUE(page->IsModified());
    EXPECT_EQ(KvRoadMarker(page), nullptr);
    EXPECT_EQ(KvReadTestBytes(dir.Native("locked.pdn")), before);
    // The document still reads its file: another page comes.
    EXPECT_TRUE(doc->ReadPage(2));
    // Closing the window and answering Yes to saving: the save is refused
    // the same way, and the window stays with its change.
    user.QueueMessageBoxAnswer(IDYES);
    view->GetParentFrame()->SendMessage(WM_CLOSE, 0, 0);
    CScriptedUser::Pump();
    ASSERT_EQ(user.MessageBoxes().size(), 2u);
    EXPECT_EQ(user.LastMessageBoxText(), RoadFileErrorText(CFileException::accessDenied, doc->GetPathName()));
    user.ClearMessageBoxes();
    ASSERT_EQ(App().GetOpenDocumentCount(), 2);
    ASSERT_EQ(doc->GetPageData(1), page);
    EXPECT_TRUE(page->IsModified());
    EXPECT_EQ(KvReadTestBytes(dir.Native("locked.pdn")), before);

    ASSERT_EQ(chmod(dir.Native("locked.pdn").c_str(), 0644), 0);
    Frame()->SendMessage(WM_COMMAND, ID_FILE_SAVE, 0);
    CScriptedUser::Pump();
    EXPECT_TRUE(user.MessageBoxes().empty());
    EXPECT_FALSE(page->IsModified());
    const std::vector<CDoublePoint> ends = KvRoadSegmentEndsInFile(path, 1);
    ASSERT_EQ(ends.size(), 5u);
    EXPECT_GT(ends[4].x, 950.0);
}

// A save that cannot write, each way a file can refuse it after the drawing
// opened: the page stays changed and marked so, one message says why, and
// the file reads back as it was; a later save, the obstacle gone, writes.
TEST_P(AppRoadFailure, ASaveThatCannotWriteKeepsThePageChangedAndTheFileAsItWas)
{
    struct Case {
        const char* name;
        int cause;  // of the file error shown; -1: the failed write's own message
        // Puts the obstacle in place; what it returns takes it away.
        std::function<std::function<void()>(const std::string&)> block;
    };
    const Case cases[] = {
        {"the file made read-only", CFileException::accessDenied,
         [](const std::string& native) -> std::function<void()> {
             chmod(native.c_str(), 0444);
             return [native] { chmod(native.c_str(), 0644); };
         }},
        {"another program holds the file and denies writing", CFileException::sharingViolation,
         [](const std::string& native) -> std::function<void()> {
             auto other = std::make_shared<CFile>();
             EXPECT_TRUE(other->Open(CString(native.c_str()), CFile::modeRead | CFile::shareDenyWrite));
             return [other] { other->Close(); };
         }},
        // The disk takes no byte beyond the file's present end (root too):
        // the write fails part way and the file must come back whole.
        {"the disk takes no more bytes", -1,
         [](const std::string& native) -> std::function<void()> {
             struct rlimit before {};
             getrlimit(RLIMIT_FSIZE, &before);
             struct stat st {};
             stat(native.c_str(), &st);
             const auto previous = signal(SIGXFSZ, SIG_IGN);
             struct rlimit limit = before;
             limit.rlim_cur = static_cast<rlim_t>(st.st_size);
             setrlimit(RLIMIT_FSIZE, &limit);
             return [before, previous] {
                 setrlimit(RLIMIT_FSIZE, &before);
                 signal(SIGXFSZ, previous);
             };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KvScratchFolder dir;
        const CString path = KvMakeThreePageRoadDrawing(dir, "road.pdn");
        const std::string native = dir.Native("road.pdn");
        if (program == nullptr) {
            ASSERT_NE(Start(CString(L"\"") + path + L"\""), nullptr);
        } else {
            OpenThroughFileOpen(path);
        }
        auto* view = dynamic_cast<CLentraxView*>(App().GetActiveView());
        ASSERT_NE(view, nullptr);
        CLentraxDoc* doc = view->GetDocument();
        ASSERT_EQ(doc->GetPathName().CompareNoCase(path), 0);
        user.ClearMessageBoxes();

        MoveMarkerEnd(view);
        CDataContainer* page = doc->GetPageData(1);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(page->IsModified());
        const std::string before = KvReadTestBytes(native);

        const std::function<void()> unblock = c.block(native);
        Frame()->SendMessage(WM_COMMAND, ID_FILE_SAVE, 0);
        CScriptedUser::Pump();
        ASSERT_EQ(user.MessageBoxes().size(), 1u);
        EXPECT_EQ(user.LastMessageBoxText(), c.cause >= 0 ? RoadFileErrorText(c.cause, doc->GetPathName())
                                                          : RoadFailureString(IDS_ROAD_WRITE_FAILED));
        user.ClearMessageBoxes();
        EXPECT_TRUE(page->IsModified());
        EXPECT_NE(Caption(view).Find(L" *"), -1) << Caption(view).GetString();
        EXPECT_EQ(KvReadTestBytes(native), before);
        // Nothing half-written stays beside it either.
        EXPECT_EQ(dir.Names(), std::vector<std::string>{"road.pdn"});
        const std::vector<CDoublePoint> stored = KvRoadSegmentEndsInFile(path, 1);
        ASSERT_EQ(stored.size(), 5u);
        EXPECT_NEAR(stored[4].x, 900.0, 1e-6);

        unblock();
        Frame()->SendMessage(WM_COMMAND, ID_FILE_SAVE, 0);
        CScriptedUser::Pump();
        EXPECT_TRUE(user.MessageBoxes().empty());
        EXPECT_FALSE(page->IsModified());
        const std::vector<CDoublePoint> saved = KvRoadSegmentEndsInFile(path, 1);
        ASSERT_EQ(saved.size(), 5u);
        EXPECT_GT(saved[4].x, 950.0);
        App().CloseAllDocuments(FALSE);
    }
}

// A page of an old-family drawing holding a text its Shift-JIS file cannot
// hold: the save says so, with the reason, writes nothing and keeps the page
// changed; without the text it saves.
TEST_P(AppRoadFailure, ATextTheOldFamilyCannotHoldIsNotSavedAndSaysWhy)
{
    KvScratchFolder dir;
    const CString path = dir.File("road.zmn");
    const std::string native = dir.Native("road.zmn");
    {
        // A one-page drawing of the old family with a line on it.
        ZbnHeaderED header;
        CDLL_Rawfile::ZbnHeaderInit(&header);
        CDLL_Rawfile maker;
        ASSERT_EQ(maker.ZbnDataCreate(path, &header), 1) << maker.GetLastErrorString().GetString();
        CFile file;
        ASSERT_TRUE(file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
        CEntityList list(10);
        list.AddTail(new CMovePen(CDoublePoint(300, 300)));
        list.AddTail(new CLine(CDoublePoint(900, 300)));
        CDLL_Rawfile writer(&list);
        CPageInfo record;
        EXPECT_EQ(writer.OpenedZbnDataWrite(file, &header, 1, &record, 1), 1) << writer.GetLastErrorString().GetString();
        while (!list.IsEmpty())
            delete list.RemoveHead();
        file.Close();
    }
    ASSERT_NE(Start(CString(L"\"") + path + L"\""), nullptr);
    auto* view = dynamic_cast<CLentraxView*>(App().GetActiveView());
    ASSERT_NE(view, nullptr);
    CLentraxDoc* doc = view->GetDocument();
    CDataContainer* page = doc->GetPageData(1);
    ASSERT_NE(page, nullptr);
    user.ClearMessageBoxes();
    auto* text = new CText;
    text->SetText(L"FAN \U0001F300");
    text->SetPoint(CDoublePoint(300, 600));
    text->m_dHeight = 100;
    doc->AddEntity(1, text, TRUE, FALSE);
    page->SetModified(TRUE);
    const std::string before = KvReadTestBytes(native);

    Frame()->SendMessage(WM_COMMAND, ID_FILE_SAVE, 0);
    CScriptedUser::Pump();
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    CString expected;
    expected.Format(RoadFailureString(IDS_ROAD_TEXT_NOT_STORABLE),
                    KvLibraryText(L"KVFILE", IDS_KVFILE_TEXT_WITH_CHARACTER_CODE_PAGE_932_CANNOT).GetString());
    EXPECT_EQ(user.LastMessageBoxText(), expected) << user.LastMessageBoxText().GetString();
    user.ClearMessageBoxes();
    EXPECT_TRUE(page->IsModified());
    EXPECT_TRUE(KvReadTestBytes(native) == before);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"road.zmn"});

    text->SetText(L"FAN 1");
    Frame()->SendMessage(WM_COMMAND, ID_FILE_SAVE, 0);
    CScriptedUser::Pump();
    EXPECT_TRUE(user.MessageBoxes().empty()) << user.LastMessageBoxText().GetString();
    EXPECT_FALSE(page->IsModified());
    EXPECT_TRUE(KvReadTestBytes(native) != before);
    App().CloseAllDocuments(FALSE);
}

// A drawing's window closed while a line of it is picked: the commands let
// go of the page before it goes, so the drawing left behind takes the next
// pick without reaching into the closed one.
TEST_P(AppRoadFailure, AWindowClosedWhileALineIsPickedLeavesTheCommandsNothingOfIt)
{
    KvScratchFolder dir;
    const CString stays = KvMakeThreePageRoadDrawing(dir, "stays.pdn");
    const CString goes = KvMakeThreePageRoadDrawing(dir, "goes.pdn");
    CLentraxView* first = Start(CString(L"\"") + stays + L"\"");
    ASSERT_NE(first, nullptr);
    OpenThroughFileOpen(goes);
    auto* view = dynamic_cast<CLentraxView*>(App().GetActiveView());
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view, first);
    auto client = [](CLentraxView* v, CDoublePoint p) { return v->ScrolledToClient(v->WorldToDevice(p)); };
    KvWaitUntilTheViewTakesClicks();
    {
        CScriptedMouse mouse(view);
        mouse.Click(client(view, CDoublePoint(600, 300)));
        CScriptedUser::Pump();
    }
    CLine* picked = KvRoadMarker(view->GetDocument()->GetPageData(1));
    ASSERT_NE(picked, nullptr);
    ASSERT_NE(picked->m_nSelect, 0);

    view->GetParentFrame()->SendMessage(WM_CLOSE, 0, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(App().GetOpenDocumentCount(), 1);
    ASSERT_EQ(App().GetActiveView(), first);
    KvWaitUntilTheViewTakesClicks();
    CScriptedMouse mouse(first);
    mouse.Click(client(first, CDoublePoint(600, 300)));
    CScriptedUser::Pump();
    CLine* marker = KvRoadMarker(first->GetDocument()->GetPageData(1));
    ASSERT_NE(marker, nullptr);
    EXPECT_NE(marker->m_nSelect, 0);
    EXPECT_TRUE(user.MessageBoxes().empty());
}

// The drawing's folder removed while it is open: closing its window asks
// nothing and leaves no side file for a drawing that is no longer there; the
// other drawing's close writes its cross references beside it as ever.
TEST_P(AppRoadFailure, AWindowWhoseDrawingsFolderWentClosesWithoutAMessage)
{
    KvScratchFolder dir;
    std::filesystem::create_directories(dir.Native("gone"));
    const CString stays = KvMakeThreePageRoadDrawing(dir, "stays.pdn");
    const CString goes = KvMakeThreePageRoadDrawing(dir, "gone/goes.pdn");
    CLentraxView* first = Start(CString(L"\"") + stays + L"\"");
    ASSERT_NE(first, nullptr);
    OpenThroughFileOpen(goes);
    auto* view = dynamic_cast<CLentraxView*>(App().GetActiveView());
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view, first);
    std::filesystem::remove_all(dir.Native("gone"));
    std::filesystem::remove(dir.Native("stays.ref"));

    view->GetParentFrame()->SendMessage(WM_CLOSE, 0, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(App().GetOpenDocumentCount(), 1);
    EXPECT_FALSE(std::filesystem::exists(dir.Native("gone")));
    first->GetParentFrame()->SendMessage(WM_CLOSE, 0, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(App().GetOpenDocumentCount(), 0);
    EXPECT_TRUE(std::filesystem::exists(dir.Native("stays.ref")));
    for (const auto& box : user.MessageBoxes())
        ADD_FAILURE() << CStringA(box.text).GetString();
}
