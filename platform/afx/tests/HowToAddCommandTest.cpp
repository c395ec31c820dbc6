// The worked example of docs/HOW-TO-ADD-A-COMMAND.md: two commands of a
// view, their menu items and prompts in the resource script, their numbers
// in the ids header, and their headless tests.
#include <gtest/gtest.h>

#include "platform/afx/tests/Sketch.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/WinApi.h"

namespace {

// ---- the view: what a subsystem writes ----

class CMarkView : public CSketchView {
    DECLARE_DYNCREATE(CMarkView)
public:
    int m_marks = 0;

protected:
    afx_msg void OnSketchMark();
    afx_msg void OnUpdateSketchMark(CCmdUI* pCmdUI);
    afx_msg void OnSketchClear();
    afx_msg void OnUpdateSketchClear(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CMarkView, CSketchView)

BEGIN_MESSAGE_MAP(CMarkView, CSketchView)
    ON_COMMAND(ID_SKETCH_MARK, OnSketchMark)
    ON_UPDATE_COMMAND_UI(ID_SKETCH_MARK, OnUpdateSketchMark)
    ON_COMMAND(ID_SKETCH_CLEAR, OnSketchClear)
    ON_UPDATE_COMMAND_UI(ID_SKETCH_CLEAR, OnUpdateSketchClear)
END_MESSAGE_MAP()

void CMarkView::OnSketchMark()
{
    ++m_marks;
    GetDocument()->SetModifiedFlag();
    Invalidate();
}

// At most three marks; the item says how many there are.
void CMarkView::OnUpdateSketchMark(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_marks < 3);
    pCmdUI->SetCheck(m_marks > 0 ? 1 : 0);
}

void CMarkView::OnSketchClear()
{
    CString count, question;
    count.Format(L"%d", m_marks);
    AfxFormatString1(question, IDS_SKETCH_CLEAR_ASK, count);
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    m_marks = 0;
    Invalidate();
}

void CMarkView::OnUpdateSketchClear(CCmdUI* pCmdUI) { pCmdUI->Enable(m_marks > 0); }

// ---- the tests ----

class HowToAddCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(s.app.InitInstance());
        // The view class of the example in place of the sketch view.
        s.app.m_pTemplate->m_pViewClass = RUNTIME_CLASS(CMarkView);
        CDocument* doc = s.app.OpenDocumentFile(s.WriteSketch(L"marks.skt", L"t"));
        ASSERT_NE(doc, nullptr);
        POSITION pos = doc->GetFirstViewPosition();
        view = dynamic_cast<CMarkView*>(doc->GetNextView(pos));
        ASSERT_NE(view, nullptr);
    }
    // The menu item as the menu shows it when it opens.
    CCmdUI ItemState(UINT id)
    {
        CCmdUI ui;
        ui.m_nID = id;
        ui.DoUpdate(s.Main(), TRUE);
        return ui;
    }
    // What choosing the menu item does.
    void Choose(UINT id) { s.Main()->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0); }

    CSketchSession s;
    CMarkView* view = nullptr;
};

TEST_F(HowToAddCommand, MarkCountsUpToThreeAndItsItemFollows)
{
    EXPECT_EQ(ItemState(ID_SKETCH_MARK).m_nEnabled, 1);
    EXPECT_EQ(ItemState(ID_SKETCH_MARK).m_nChecked, 0);
    EXPECT_EQ(ItemState(ID_SKETCH_CLEAR).m_nEnabled, 0);
    for (int i = 0; i < 3; ++i)
        Choose(ID_SKETCH_MARK);
    EXPECT_EQ(view->m_marks, 3);
    EXPECT_TRUE(view->GetDocument()->IsModified());
    EXPECT_EQ(ItemState(ID_SKETCH_MARK).m_nEnabled, 0);
    EXPECT_EQ(ItemState(ID_SKETCH_MARK).m_nChecked, 1);
    EXPECT_EQ(ItemState(ID_SKETCH_CLEAR).m_nEnabled, 1);
    // The prompt the status bar shows for the item.
    s.Main()->SendMessage(WM_SETMESSAGESTRING, ID_SKETCH_MARK);
    EXPECT_EQ(s.Main()->GetLastMessageText(), L"Marks the sketch");
}

TEST_F(HowToAddCommand, ClearAsksFirstAndKeepsTheMarksOnNo)
{
    Choose(ID_SKETCH_MARK);
    Choose(ID_SKETCH_MARK);
    CScriptedUser user;
    user.QueueMessageBoxAnswer(IDNO);
    Choose(ID_SKETCH_CLEAR);
    EXPECT_EQ(user.LastMessageBoxText(), L"Clear all 2 marks?");
    EXPECT_EQ(view->m_marks, 2);

    user.QueueMessageBoxAnswer(IDYES);
    Choose(ID_SKETCH_CLEAR);
    EXPECT_EQ(view->m_marks, 0);
    EXPECT_EQ(user.MessageBoxes().size(), 2u);
}

}  // namespace
