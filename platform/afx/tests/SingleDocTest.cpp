// One document at a time (the batch program's shape): the frame is made
// once and becomes the main window; opening another file replaces the
// document after the save question.
#include <gtest/gtest.h>

#include "platform/afx/SingleDocTemplate.h"
#include "platform/afx/tests/Sketch.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/WinApi.h"

namespace {

class CSingleFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CSingleFrame)
};
IMPLEMENT_DYNCREATE(CSingleFrame, CFrameWnd)

TEST(SingleDocTemplate, OneFrameOneDocumentReplacedAfterTheQuestion)
{
    CSketchSession s;
    auto* tmpl = new CSingleDocTemplate(IDR_SKETCHTYPE, RUNTIME_CLASS(CSketchDoc), RUNTIME_CLASS(CSingleFrame),
                                        RUNTIME_CLASS(CSketchView));
    s.app.AddDocTemplate(tmpl);

    auto* first = static_cast<CSketchDoc*>(s.app.OpenDocumentFile(s.WriteSketch(L"a.skt", L"first")));
    ASSERT_NE(first, nullptr);
    auto* frame = dynamic_cast<CSingleFrame*>(s.app.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetActiveDocument(), first);
    CString caption;
    frame->GetWindowText(caption);
    EXPECT_EQ(caption, L"a.skt");  // no window title in the string: the document's alone

    first->SetModifiedFlag();
    CScriptedUser user;
    user.QueueMessageBoxAnswer(IDCANCEL);
    EXPECT_EQ(s.app.OpenDocumentFile(s.WriteSketch(L"b.skt", L"second")), nullptr);
    EXPECT_EQ(first->m_text, L"first");

    user.QueueMessageBoxAnswer(IDNO);
    CDocument* second = s.app.OpenDocumentFile(s.WriteSketch(L"c.skt", L"third"));
    EXPECT_EQ(second, first);  // the same object, read again
    EXPECT_EQ(first->m_text, L"third");
    EXPECT_EQ(s.app.m_pMainWnd, frame);
    EXPECT_EQ(s.app.GetOpenDocumentCount(), 1);
}

}  // namespace
