// Templates open files into a document, a child frame and a view; documents
// tell their views, ask before a modified document closes, and save beside
// the file before replacing it.
#include <gtest/gtest.h>

#include "platform/afx/tests/Sketch.h"
#include "platform/core/StringList.h"
#include "platform/core/files/Archive.h"
#include "platform/core/files/File.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/WinApi.h"

namespace {

// Reads the file back as a single archived string without going through a document, so a test
// checks what is really on disk. A file that can't be opened gives "<missing>", which shows up as
// a failed comparison. The archive is declared after the file, so it is destroyed first, while the
// file is still open.
CString ReadSketch(const CString& path)
{
    CFile f;
    if (!f.Open(path, CFile::modeRead))
        return L"<missing>";
    CArchive ar(&f, CArchive::load);
    CString text;
    ar >> text;
    return text;
}

// The document must have at least one view, and that view must be a CSketchView, because the
// static_cast checks nothing.
CSketchView* FirstView(CDocument* doc)
{
    POSITION pos = doc->GetFirstViewPosition();
    return static_cast<CSketchView*>(doc->GetNextView(pos));
}

// GetNextView moves pos on and leaves it null after the last view, which ends the loop. A document
// without views counts as 0.
int ViewCount(CDocument* doc)
{
    int n = 0;
    POSITION pos = doc->GetFirstViewPosition();
    while (pos != nullptr) {
        doc->GetNextView(pos);
        ++n;
    }
    return n;
}

TEST(DocTemplate, OpensAFileIntoDocumentChildFrameAndView)
{
    CSketchSession s;
    ASSERT_TRUE(s.app.InitInstance());
    const CString path = s.WriteSketch(L"Motor.skt", L"M1 contactor");

    auto* doc = dynamic_cast<CSketchDoc*>(s.app.OpenDocumentFile(path));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->m_text, L"M1 contactor");
    EXPECT_EQ(doc->GetPathName(), path);
    EXPECT_EQ(doc->GetTitle(), L"Motor.skt");
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->GetDocTemplate(), s.app.m_pTemplate);

    CSketchView* view = FirstView(doc);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDocument(), doc);
    EXPECT_EQ(view->m_initialUpdates, 1);
    // AFX_IDW_PANE_FIRST is the control ID by which a frame finds the pane that fills its client
    // area.
    EXPECT_EQ(view->GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
    auto* frame = dynamic_cast<CSketchFrame*>(view->GetParentFrame());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetActiveView(), view);
    EXPECT_EQ(s.Main()->MDIGetActive(), frame);
    // An MDI child's parent window is the MDI client window, not the main frame itself.
    EXPECT_EQ(::GetParent(frame->GetSafeHwnd()), s.Main()->m_hWndMDIClient);
    CString caption;
    frame->GetWindowText(caption);
    EXPECT_EQ(caption, L"Motor.skt");
    s.Main()->GetWindowText(caption);
    EXPECT_EQ(caption, L"Sketcher - Motor.skt");

    // The template lists it; a second open of the same path activates it.
    POSITION pos = s.app.m_pTemplate->GetFirstDocPosition();
    EXPECT_EQ(s.app.m_pTemplate->GetNextDoc(pos), doc);
    // GetNextDoc has set pos to null, so the template lists exactly one document.
    EXPECT_EQ(pos, nullptr);
    EXPECT_EQ(s.app.OpenDocumentFile(path), doc);
    EXPECT_EQ(s.app.GetOpenDocumentCount(), 1);
}

TEST(DocTemplate, AFileThatCannotBeReadLeavesNoDocumentOrFrame)
{
    CSketchSession s;
    ASSERT_TRUE(s.app.InitInstance());
    CScriptedUser user;
    // The counter is static, so the test compares with its value at the start. A document that
    // leaked without being listed by the template would still show up here.
    const int before = CSketchDoc::s_alive;
    // Missing, and too short for its string.
    const CString missing = KvPathCombine(s.m_folder, L"none.skt");
    const CString truncated = KvPathCombine(s.m_folder, L"short.skt");
    {
        // The inner scope closes the file before the application tries to open it.
        CFile f(truncated, CFile::modeCreate | CFile::modeWrite);
        // The missing file fails on opening. This one opens, but 32 wide characters need 64 bytes
        // and none follow, so it fails while the string is being read.
        const BYTE partial[] = {0xFF, 0xFE, 0xFF, 0x20};  // a wide string of 32 characters, then nothing
        f.Write(partial, sizeof partial);
    }
    for (const CString& path : {missing, truncated}) {
        // Cleared on each pass so that the count below covers only this path's message.
        user.ClearMessageBoxes();
        EXPECT_EQ(s.app.OpenDocumentFile(path), nullptr) << path.GetString();
        ASSERT_EQ(user.MessageBoxes().size(), 1u);
        EXPECT_NE(user.LastMessageBoxText().Find(path), -1);
        EXPECT_EQ(s.Main()->MDIGetActive(), nullptr);
        EXPECT_EQ(CSketchDoc::s_alive, before);
        EXPECT_EQ(s.app.GetOpenDocumentCount(), 0);
    }
}

TEST(Document, UpdateAllViewsReachesEveryOtherViewWithTheHint)
{
    CSketchSession s;
    ASSERT_TRUE(s.app.InitInstance());
    CDocument* doc = s.app.OpenDocumentFile(s.WriteSketch(L"a.skt", L"x"));
    ASSERT_NE(doc, nullptr);
    // A second window on the same document (Window New).
    s.Main()->SendMessage(WM_COMMAND, ID_WINDOW_NEW, 0);
    // Fatal on failure, because the two GetNextView calls below need two views.
    ASSERT_EQ(ViewCount(doc), 2);
    POSITION pos = doc->GetFirstViewPosition();
    auto* first = static_cast<CSketchView*>(doc->GetNextView(pos));
    auto* second = static_cast<CSketchView*>(doc->GetNextView(pos));
    // Opening the windows may already have recorded updates, so both lists start empty for the
    // counts below.
    first->m_updates.clear();
    second->m_updates.clear();

    CStringList hint;  // any object
    // The sender is the view that made the change and is skipped. The hint and the object must
    // reach the other view unaltered.
    doc->UpdateAllViews(first, 7, &hint);
    EXPECT_TRUE(first->m_updates.empty());
    ASSERT_EQ(second->m_updates.size(), 1u);
    EXPECT_EQ(second->m_updates[0].sender, first);
    EXPECT_EQ(second->m_updates[0].hint, 7);
    EXPECT_EQ(second->m_updates[0].object, &hint);

    // With a null sender no view is skipped, so the first list grows from 0 to 1 and the second
    // from 1 to 2.
    doc->UpdateAllViews(nullptr, 3);
    EXPECT_EQ(first->m_updates.size(), 1u);
    EXPECT_EQ(second->m_updates.size(), 2u);

    // Two frames on one document number their captions.
    CString caption;
    first->GetParentFrame()->GetWindowText(caption);
    EXPECT_EQ(caption, L"a.skt:1");
    second->GetParentFrame()->GetWindowText(caption);
    EXPECT_EQ(caption, L"a.skt:2");
}

// One row of the save question: the button pressed, whether the frame and document then go away,
// and the text the file must hold afterwards.
struct CloseCase {
    int answer;
    bool closed;
    const wchar_t* fileAfter;
};

class CloseModified : public ::testing::TestWithParam<CloseCase> {};

TEST_P(CloseModified, AsksTheSaveQuestionAndDoesWhatTheAnswerSays)
{
    CSketchSession s;
    ASSERT_TRUE(s.app.InitInstance());
    const CString path = s.WriteSketch(L"Pump.skt", L"old");
    auto* doc = static_cast<CSketchDoc*>(s.app.OpenDocumentFile(path));
    ASSERT_NE(doc, nullptr);
    doc->m_text = L"new";
    // Writing m_text directly does not mark the document, and without the flag closing would not
    // ask.
    doc->SetModifiedFlag();
    CFrameWnd* frame = FirstView(doc)->GetParentFrame();
    // Taken before the close, since the frame pointer must not be used once the window is
    // destroyed. The handle can still be tested with IsWindow.
    const HWND frameHandle = frame->GetSafeHwnd();

    const CloseCase c = GetParam();
    CScriptedUser user;
    // Queued first, because SendMessage returns only after the question has been answered.
    user.QueueMessageBoxAnswer(c.answer);
    frame->SendMessage(WM_CLOSE);

    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_EQ(user.LastMessageBoxText(), CString(L"Save changes to ") + path + L"?");
    // The mask keeps the button bits and drops the icon and default button bits.
    EXPECT_EQ(user.MessageBoxes()[0].type & MB_TYPEMASK, static_cast<UINT>(MB_YESNOCANCEL));
    EXPECT_EQ(::IsWindow(frameHandle) == FALSE, c.closed);
    EXPECT_EQ(s.app.GetOpenDocumentCount(), c.closed ? 0 : 1);
    EXPECT_EQ(ReadSketch(path), c.fileAfter);
    // The temporary file beside the original must be gone whichever answer was given.
    EXPECT_FALSE(::PathFileExists(path + L".kvsave"));
}

// Yes writes "new" and closes, No closes and leaves "old", and Cancel leaves both the window and
// the file as they were.
INSTANTIATE_TEST_SUITE_P(Answers, CloseModified,
                         ::testing::Values(CloseCase{IDYES, true, L"new"}, CloseCase{IDNO, true, L"old"},
                                           CloseCase{IDCANCEL, false, L"old"}));

TEST(Document, MainFrameCloseAsksForEachModifiedDocumentAndCancelKeepsAll)
{
    CSketchSession s;
    ASSERT_TRUE(s.app.InitInstance());
    CDocument* a = s.app.OpenDocumentFile(s.WriteSketch(L"a.skt", L"a"));
    CDocument* b = s.app.OpenDocumentFile(s.WriteSketch(L"b.skt", L"b"));
    ASSERT_TRUE(a != nullptr && b != nullptr);
    a->SetModifiedFlag();
    b->SetModifiedFlag();
    const HWND main = s.Main()->GetSafeHwnd();

    CScriptedUser user;
    user.QueueMessageBoxAnswer(IDNO);
    // The first document has already been answered with No when the second cancels. Both must
    // still be open, so no document may close until every question has been passed.
    user.QueueMessageBoxAnswer(IDCANCEL);
    s.Main()->SendMessage(WM_CLOSE);
    EXPECT_EQ(user.MessageBoxes().size(), 2u);
    EXPECT_TRUE(::IsWindow(main));
    EXPECT_EQ(s.app.GetOpenDocumentCount(), 2);

    // The cancelled close used up both earlier answers, so the second attempt needs its own.
    user.QueueMessageBoxAnswer(IDNO);
    user.QueueMessageBoxAnswer(IDNO);
    s.Main()->SendMessage(WM_CLOSE);
    EXPECT_FALSE(::IsWindow(main));
    EXPECT_EQ(s.app.m_pMainWnd, nullptr);
    EXPECT_EQ(s.app.GetOpenDocumentCount(), 0);
}

TEST(Document, AFailedSaveLeavesTheOldFileWholeAndTheDocumentModified)
{
    CSketchSession s;
    ASSERT_TRUE(s.app.InitInstance());
    const CString path = s.WriteSketch(L"Valve.skt", L"kept");
    auto* doc = static_cast<CSketchDoc*>(s.app.OpenDocumentFile(path));
    ASSERT_NE(doc, nullptr);
    doc->m_text = L"a much longer text that would have replaced the old one";
    doc->SetModifiedFlag();
    // Makes storing fail, so the save breaks off with the longer text not yet in place of "kept".
    doc->m_failStore = true;

    CScriptedUser user;
    EXPECT_FALSE(doc->DoFileSave());
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_NE(user.LastMessageBoxText().Find(L"Failed to save document."), -1);
    EXPECT_EQ(ReadSketch(path), L"kept");
    EXPECT_FALSE(::PathFileExists(path + L".kvsave"));
    EXPECT_TRUE(doc->IsModified());

    // A folder that does not exist: the same, and nothing is created.
    doc->m_failStore = false;
    const CString nowhere = KvPathCombine(s.m_folder, L"no\\such\\folder\\x.skt");
    EXPECT_FALSE(doc->DoSave(nowhere));
    // A failed save under a new name must not move the document to that name or clear its modified
    // flag.
    EXPECT_EQ(doc->GetPathName(), path);
    EXPECT_TRUE(doc->IsModified());

    // Save As through the file dialog moves the document to the new name.
    const CString other = KvPathCombine(s.m_folder, L"Other.skt");
    user.QueueFileDialogAnswer(other);
    // The command goes to the main frame and is routed on to the active document. The dialog runs
    // inside this call, so its answer is queued beforehand.
    s.Main()->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS, 0);
    EXPECT_EQ(ReadSketch(other), doc->m_text);
    EXPECT_EQ(doc->GetPathName(), other);
    EXPECT_FALSE(doc->IsModified());
    // Save As writes only the new file, and the one the document came from keeps its text.
    EXPECT_EQ(ReadSketch(path), L"kept");
}

TEST(DocTemplate, FileNewMakesNumberedUntitledDocuments)
{
    CSketchSession s;
    ASSERT_TRUE(s.app.InitInstance());
    s.Main()->SendMessage(WM_COMMAND, ID_FILE_NEW, 0);
    s.Main()->SendMessage(WM_COMMAND, ID_FILE_NEW, 0);
    ASSERT_EQ(s.app.GetOpenDocumentCount(), 2);
    POSITION pos = s.app.m_pTemplate->GetFirstDocPosition();
    // Each call moves pos on, so these two checks depend on their order: the template lists
    // documents in the order they were created.
    EXPECT_EQ(s.app.m_pTemplate->GetNextDoc(pos)->GetTitle(), L"Sketch1");
    EXPECT_EQ(s.app.m_pTemplate->GetNextDoc(pos)->GetTitle(), L"Sketch2");
}

}  // namespace
