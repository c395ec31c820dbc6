// Drawings cut short or damaged, as a user meets them: a drawing whose
// later pages were lost opens on what can be read and names the lost pages
// once, in both file families, and no save writes over them; a damaged
// drawing named on the command line is refused at each of its two tries,
// and one whole by the second try opens there; the batch print program
// given a drawing it cannot read logs why and ends with a failure code.
#include "app/MainFrame.h"
#include "app/tests/RoadSupport.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "formats/PrintHandover.h"
#include "outside/entcore/Text.h"
#include "fileformats/kvfile/DLL_FileRw.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/core/CodePage.h"
#include "platform/testing/ScriptedUser.h"

#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr UINT ID_ROAD_DAMAGED_FILE_OPEN = 57601;
constexpr UINT ID_ROAD_DAMAGED_FILE_SAVE = 57603;
constexpr UINT IDS_ROAD_DAMAGED_LOAD_FAILED = 26950;
constexpr UINT IDS_ROAD_DAMAGED_PAGES_UNREADABLE = 26951;
constexpr UINT IDS_ROAD_DAMAGED_LOST_NOT_SAVED = 26952;
constexpr UINT IDS_ROAD_DAMAGED_PAGE_READ_FAILED = 25046;
constexpr UINT IDS_ROAD_DAMAGED_READ_ONLY = 24708;

std::string RoadDamagedFixture(const char* name)
{
    const std::string folder = std::string(KV_SOURCE_DIR) + (std::string(name).ends_with(".pdn")
                                                                   ? "/app/tests/data/"
                                                                   : "/outside/streamer/tests/data/");
    return KvReadTestBytes(folder + name);
}

// 1 when the page reads from the file, with the number of its entities.
int RoadDamagedReadPage(const CString& path, short page, int* entities = nullptr)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
        return -1;
    CObList list;
    CDLL_Rawfile reader(&list);
    UINT count = 0;
    CPageInfo info;
    const int read = reader.OpenedZbnDataRead(file, nullptr, page, count, &info);
    if (entities != nullptr)
        *entities = static_cast<int>(list.GetCount());
    while (!list.IsEmpty())
        delete static_cast<CEntity*>(list.RemoveHead());
    return read;
}

CString RoadDamagedText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

class AppRoadDamaged : public KvRoadProgramTest {
protected:
    CScriptedUser user;
    KvRecordingFrameLink link;
    KvScratchFolder dir;

    void OpenThroughFileOpen(const CString& path)
    {
        user.QueueFileDialogAnswer(path);
        Frame()->SendMessage(WM_COMMAND, ID_ROAD_DAMAGED_FILE_OPEN, 0);
        CScriptedUser::Pump();
    }
};

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadDamaged);

// Both families cut inside a later page: the drawing opens read-only on
// page 1 and one message names the pages lost; going to one says it cannot
// be read; a save, which would leave the lost pages empty, is refused.
TEST_P(AppRoadDamaged, ADrawingCutInItsLaterPagesOpensAndNamesThemOnceAndASaveKeepsThem)
{
    link.reallyOpen = true;
    ASSERT_TRUE(StartProgram());
    struct Case {
        const char* fixture;
        int percent;  // of the file kept
        const wchar_t* lost;
    };
    for (const Case& c : {Case{"road-z3.zmn", 70, L"2, 3"}, Case{"road-z3.zmn", 90, L"3"},
                          Case{"road-p3.pdn", 90, L"2, 3"}, Case{"road-p3.pdn", 99, L"3"}}) {
        const std::string whole = RoadDamagedFixture(c.fixture);
        const std::string name = std::to_string(c.percent) + "-" + c.fixture;
        SCOPED_TRACE(name);
        KvWriteTestBytes(dir.Native(name.c_str()), whole.substr(0, whole.size() * c.percent / 100));
        const CString path = dir.File(name.c_str());
        const std::string before = KvReadTestBytes(dir.Native(name.c_str()));
        user.ClearMessageBoxes();
        OpenThroughFileOpen(path);
        CLentraxView* view = ActiveView();
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(user.MessageBoxes().size(), 1u);
        CString expected;
        expected.Format(RoadDamagedText(IDS_ROAD_DAMAGED_PAGES_UNREADABLE), path.GetString(), c.lost);
        EXPECT_EQ(user.LastMessageBoxText(), expected);
        EXPECT_EQ(view->GetViewPageNo(), 1);
        EXPECT_EQ(KvReadTestBytes(dir.Native(name.c_str())), before);

        user.ClearMessageBoxes();
        EXPECT_EQ(view->GoToPage(3), 0);
        ASSERT_EQ(user.MessageBoxes().size(), 1u);
        EXPECT_EQ(user.LastMessageBoxText(), RoadDamagedText(IDS_ROAD_DAMAGED_PAGE_READ_FAILED));
        EXPECT_EQ(view->GetViewPageNo(), 1);

        // The drawing is only read: a save of an edit of page 1 would grow
        // the file over the lost pages' clusters and leave them empty, so
        // it is refused with the reason and the file stays as it was.
        CString caption;
        view->GetParentFrame()->GetWindowText(caption);
        EXPECT_NE(caption.Find(RoadDamagedText(IDS_ROAD_DAMAGED_READ_ONLY)), -1) << caption.GetString();
        CLentraxDoc* doc = view->GetDocument();
        CDataContainer* page = doc->GetPageData(1);
        ASSERT_NE(page, nullptr);
        auto* text = new CText;
        text->SetText(L"KEPT");
        text->SetPoint(CDoublePoint(300, 300));
        text->m_dHeight = 100;
        doc->AddEntity(1, text, TRUE, FALSE);
        page->SetModified(TRUE);
        user.ClearMessageBoxes();
        Frame()->SendMessage(WM_COMMAND, ID_ROAD_DAMAGED_FILE_SAVE, 0);
        CScriptedUser::Pump();
        ASSERT_EQ(user.MessageBoxes().size(), 1u);
        expected.Format(RoadDamagedText(IDS_ROAD_DAMAGED_LOST_NOT_SAVED), path.GetString(), c.lost);
        EXPECT_EQ(user.LastMessageBoxText(), expected);
        EXPECT_TRUE(page->IsModified());
        EXPECT_EQ(KvReadTestBytes(dir.Native(name.c_str())), before);
        EXPECT_EQ(RoadDamagedReadPage(path, 3), 0);
        program->CloseAllDocuments(FALSE);
        CScriptedUser::Pump();
    }

    // A page of the old family whose check byte does not match its bytes
    // opens like any other: that byte is not compared, and every record is
    // checked as it is read.
    {
        std::string bytes = RoadDamagedFixture("road-z3.zmn");
        const CString whole = dir.File("whole.zmn");
        KvWriteTestBytes(dir.Native("whole.zmn"), bytes);
        std::size_t pageAt = 0;
        {
            CFile file;
            ASSERT_TRUE(file.Open(whole, CFile::modeRead | CFile::shareDenyNone));
            CDLL_FileRw rw;
            ZbnHeader header{};
            ASSERT_EQ(rw.OpendZumenHeaderRead(file, &header), 1);
            const long first = rw.GetStartFat(file, 1);
            ASSERT_GE(first, 0);
            pageAt = static_cast<std::size_t>(header.dataOffset) +
                     static_cast<std::size_t>(first) * static_cast<std::size_t>(header.clusterLength);
        }
        int entities = 0;
        ASSERT_EQ(RoadDamagedReadPage(whole, 1, &entities), 1);
        // A byte of the page block that no field reads back as an error.
        bytes[pageAt + 250] = static_cast<char>(bytes[pageAt + 250] ^ 0x5A);
        KvWriteTestBytes(dir.Native("sum.zmn"), bytes);
        const CString path = dir.File("sum.zmn");
        user.ClearMessageBoxes();
        OpenThroughFileOpen(path);
        CLentraxView* view = ActiveView();
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(user.MessageBoxes().empty()) << user.LastMessageBoxText().GetString();
        EXPECT_EQ(view->GetViewPageNo(), 1);
        CString caption;
        view->GetParentFrame()->GetWindowText(caption);
        EXPECT_EQ(caption.Find(RoadDamagedText(IDS_ROAD_DAMAGED_READ_ONLY)), -1) << caption.GetString();
        CDataContainer* page = view->GetDocument()->GetPageData(1);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(static_cast<int>(page->m_pList->GetCount()), entities);
        program->CloseAllDocuments(FALSE);
        CScriptedUser::Pump();
    }
}

// A damaged drawing given on the command line is tried at page 1 and again
// as the last token, through the frame's open; each try says why, and the
// program comes up without it.
TEST_P(AppRoadDamaged, ADamagedDrawingOnTheCommandLineIsRefusedAtBothTries)
{
    const std::string whole = RoadDamagedFixture("road-p3.pdn");
    struct Case {
        const char* file;
        std::string bytes;
        UINT message;
    };
    const Case cases[] = {
        {"cut-in-header.pdn", whole.substr(0, 6000), IDS_ROAD_DAMAGED_LOAD_FAILED},
        {"cut-in-first-page.pdn", whole.substr(0, 150000), IDS_ROAD_DAMAGED_PAGE_READ_FAILED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        KvWriteTestBytes(dir.Native(c.file), c.bytes);
        user.ClearMessageBoxes();
        link.reallyOpen = true;
        ASSERT_TRUE(StartProgram(dir.File(c.file)));
        EXPECT_EQ(program->GetOpenDocumentCount(), 0);
        // Nothing is written beside a drawing that was refused.
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path))
            names.push_back(entry.path().filename().string());
        EXPECT_EQ(names.size(), static_cast<size_t>(&c - cases + 1)) << ::testing::PrintToString(names);
        ASSERT_EQ(user.MessageBoxes().size(), 2u);
        for (const auto& box : user.MessageBoxes()) {
            if (c.message == IDS_ROAD_DAMAGED_LOAD_FAILED) {
                CString head;
                head.Format(RoadDamagedText(c.message), dir.File(c.file).GetString(), L"");
                head.TrimRight();
                EXPECT_EQ(box.text.Find(head), 0) << box.text.GetString() << " / " << head.GetString();
            } else {
                EXPECT_EQ(box.text, RoadDamagedText(c.message));
            }
        }
        StopProgram();
    }
}

namespace {

// The user at a real message box: the box runs the program's loop while it
// waits, so windows paint and posted commands run before the answer.
class KvWaitingUser : public CScriptedUser {
public:
    bool AnswerMessageBox(HWND owner, const CString& text, const CString& caption, UINT type, int& answer) override
    {
        for (int round = 0; round < 5; ++round) {
            ::EnumWindows(
                [](HWND h, LPARAM) -> BOOL {
                    ::RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
                    return TRUE;
                },
                0);
            Pump();
        }
        return CScriptedUser::AnswerMessageBox(owner, text, caption, type, answer);
    }
};

}  // namespace

// A drawing cut 100 bytes into its data area, so that page 1 lies past its
// end, from the command line (tried twice there) and from File > Open
// (another drawing open) while its message waits with the program running:
// OK leaves the program running without it, the other drawing stays, and
// nothing is written beside the refused one.
TEST_P(AppRoadDamaged, ADrawingWhoseFirstPageIsCutOffIsRefusedWhileItsMessageWaits)
{
    const std::string whole = RoadDamagedFixture("road-p3.pdn");
    KvWriteTestBytes(dir.Native("whole.pdn"), whole);
    ZbnHeaderED header{};
    UINT count = 0;
    ASSERT_EQ(CDLL_Rawfile(nullptr).ZbnDataRead(dir.File("whole.pdn"), &header, 0, count, nullptr), 1);
    std::filesystem::remove(dir.Native("whole.pdn"));
    ASSERT_GT(header.dataOffset, 0);
    KvWriteTestBytes(dir.Native("cut.pdn"), whole.substr(0, static_cast<size_t>(header.dataOffset) + 100));
    const CString cut = dir.File("cut.pdn");
    EXPECT_EQ(RoadDamagedReadPage(cut, 1), 0);
    KvScratchFolder elsewhere;
    const CString good = KvMakeThreePageRoadDrawing(elsewhere, "good.pdn");

    KvWaitingUser waiting;
    link.reallyOpen = true;
    const auto refused = [&](size_t tries) {
        ASSERT_EQ(waiting.MessageBoxes().size(), tries);
        for (const auto& box : waiting.MessageBoxes()) {
            EXPECT_EQ(box.text, RoadDamagedText(IDS_ROAD_DAMAGED_PAGE_READ_FAILED));
            EXPECT_TRUE(box.scripted);
        }
        EXPECT_EQ(dir.Names(), std::vector<std::string>{"cut.pdn"});
        ASSERT_NE(Frame(), nullptr);
        EXPECT_TRUE(::IsWindow(Frame()->GetSafeHwnd()));
    };
    waiting.QueueMessageBoxAnswer(IDOK);
    waiting.QueueMessageBoxAnswer(IDOK);
    ASSERT_TRUE(StartProgram(cut));
    CScriptedUser::Pump();
    refused(2);
    EXPECT_EQ(program->GetOpenDocumentCount(), 0);

    waiting.QueueFileDialogAnswer(good);
    Frame()->SendMessage(WM_COMMAND, ID_ROAD_DAMAGED_FILE_OPEN, 0);
    CScriptedUser::Pump();
    ASSERT_NE(program->FindDocumentByPath(good), nullptr);
    waiting.ClearMessageBoxes();
    waiting.QueueMessageBoxAnswer(IDOK);
    waiting.QueueFileDialogAnswer(cut);
    Frame()->SendMessage(WM_COMMAND, ID_ROAD_DAMAGED_FILE_OPEN, 0);
    // Whatever the refused drawing's window had asked for runs now.
    for (int round = 0; round < 5; ++round)
        CScriptedUser::Pump();
    refused(1);
    EXPECT_EQ(program->GetOpenDocumentCount(), 1);
    EXPECT_NE(program->FindDocumentByPath(good), nullptr);
    ASSERT_NE(ActiveView(), nullptr);
    EXPECT_EQ(ActiveView()->GetDocument()->GetPathName(), good);
}

namespace {

// The user at the message of a drawing still being copied: by the time OK
// is pressed the copy is complete.
class KvCopyDoneUser : public CScriptedUser {
public:
    std::function<void()> completeCopy;
    bool AnswerMessageBox(HWND owner, const CString& text, const CString& caption, UINT type, int& answer) override
    {
        if (completeCopy) {
            completeCopy();
            completeCopy = nullptr;
        }
        return CScriptedUser::AnswerMessageBox(owner, text, caption, type, answer);
    }
};

}  // namespace

// A drawing named on the command line whose copy has not reached page 1 is
// refused at page 1; the copy done while that message waits, the second try
// of the last token opens it: its first page shows in its window.
TEST_P(AppRoadDamaged, ACommandLineDrawingRefusedAtFirstOpensAtTheLastTokensTry)
{
    KvScratchFolder elsewhere;
    KvMakeThreePageRoadDrawing(elsewhere, "source.pdn");
    const std::string whole = KvReadTestBytes(elsewhere.Native("source.pdn"));
    ZbnHeaderED header{};
    UINT count = 0;
    ASSERT_EQ(CDLL_Rawfile(nullptr).ZbnDataRead(elsewhere.File("source.pdn"), &header, 0, count, nullptr), 1);
    ASSERT_GT(header.dataOffset, 0);
    KvWriteTestBytes(dir.Native("copied.pdn"), whole.substr(0, static_cast<size_t>(header.dataOffset) + 100));
    const CString copied = dir.File("copied.pdn");
    ASSERT_EQ(RoadDamagedReadPage(copied, 1), 0);

    KvCopyDoneUser copying;
    copying.completeCopy = [&] { KvWriteTestBytes(dir.Native("copied.pdn"), whole); };
    copying.QueueMessageBoxAnswer(IDOK);
    link.reallyOpen = true;
    ASSERT_TRUE(StartProgram(copied));
    CScriptedUser::Pump();
    ASSERT_EQ(copying.MessageBoxes().size(), 1u);
    EXPECT_EQ(copying.LastMessageBoxText(), RoadDamagedText(IDS_ROAD_DAMAGED_PAGE_READ_FAILED));
    ASSERT_EQ(program->GetOpenDocumentCount(), 1);
    CLentraxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDocument()->GetPathName(), copied);
    EXPECT_EQ(view->GetViewPageNo(), 1);
    // Page 1's marker line and the border, where the view puts them; the
    // marker of page 2 is not there.
    EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(600, 300)));
    EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(1000, 100)));
    EXPECT_FALSE(KvRoadInkAt(view, CDoublePoint(600, 600)));
}

// The batch print program started on a drawing it cannot read (missing,
// cut in its header, bytes of no drawing) prints nothing, logs code 905 for
// the drawing and ends with a failure code; a good drawing still ends with 0.
TEST_P(AppRoadDamaged, TheBatchPrintProgramLogsADrawingItCannotReadAndFails)
{
    const std::string program = CStringA(KvFindPrintProgram(L"KVPTR.EXE")).GetString();
    ASSERT_FALSE(program.empty());
    const std::string whole = RoadDamagedFixture("road-p3.pdn");
    KvWriteTestBytes(dir.Native("cut.pdn"), whole.substr(0, 30000));
    KvWriteTestBytes(dir.Native("notes.pdn"), "These are notes, not a drawing.\r\n");
    KvMakeThreePageRoadDrawing(dir, "good.pdn");
    std::filesystem::create_directories(home.Native("Symbol"));
    std::filesystem::create_directories(home.Native("Format"));
    auto run = [&](const std::string& drawing) {
        const std::vector<std::string> tokens = {home.Native("Symbol"), home.Native("Format"), drawing, "1-3", "1.0",
                                                 "0", "0", "0", "0", "1", "0", "0", "0", "0.0", "0.0", "0", "0", "-1", "0"};
        std::string command = "env KORVANE_HOME='" + home.path + "' '" + program + "'";
        for (const std::string& token : tokens)
            command += " '" + token + "'";
        command += " >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    const std::string log = home.Native("LPTLOG.TXT");
    int entries = 0;
    for (const char* name : {"missing.pdn", "cut.pdn", "notes.pdn"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(run(dir.Native(name)), 1);
        const std::string bytes = KvReadTestBytes(log);
        ASSERT_GE(bytes.size(), 2u);
        const std::u16string units(reinterpret_cast<const char16_t*>(bytes.data() + 2), (bytes.size() - 2) / 2);
        const CString text(Utf16ToWide(units).c_str());
        CString last = text;
        last.TrimRight();
        last = last.Mid(last.ReverseFind(L'\n') + 1);
        EXPECT_NE(last.Find(CString(name)), -1) << last.GetString();
        EXPECT_NE(last.Find(L",905,"), -1) << last.GetString();
        int lines = 0;
        for (int i = 0; i < text.GetLength(); ++i)
            lines += text[i] == L'\n' ? 1 : 0;
        EXPECT_EQ(lines, ++entries);
    }
    EXPECT_EQ(run(dir.Native("good.pdn")), 0);
    EXPECT_TRUE(std::filesystem::exists(home.Native("PDF/good.pdf")));
}
