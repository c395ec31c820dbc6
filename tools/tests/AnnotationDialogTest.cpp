// The dialogs of the annotation commands and of the text change: the walk
// of Alter Character String over texts the view replaces or deletes, the
// height range of the up/down mark, the warning before a table in a
// proportional font; and the list builders of code-made figures.

#include "commands/tests/CommandTestKit.h"
#include "controls/ComboBoxAc.h"

#include "outside/entcore/Circle.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/Text.h"
#include "platform/afx/WinApp.h"
#include "platform/core/ObList.h"
#include "platform/testing/ScriptedUser.h"
#include "settings/ProgramSettings.h"
#include "tools/EntityListBuilders.h"
#include "tools/TachiageDialog.h"
#include "tools/TextChangeDialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using TC = CTextChangeDialog;

// A view whose document changes texts as the program's does: a changed
// copy takes the entity's place; an emptied text is deleted.
class CChangeTextView : public CCommandTestView {
public:
    // The page list holds bare pointers, so the view frees what is still on it. WindowProc takes a
    // text off the list, or puts its copy in the place, before deleting it, so none is freed
    // twice.
    ~CChangeTextView() override
    {
        for (POSITION pos = m_page.GetHeadPosition(); pos;)
            delete static_cast<CEntity*>(m_page.GetNext(pos));
    }
    // Stands in for the document. VM_REPAINT_ENTITY is only recorded. VM_ALTER_ENTITY_TEXT frees
    // the entity it is given and returns the copy that took its place, or 0 when the text was
    // emptied or is not on the page, so the sender must drop its old pointer either way. Other
    // messages go to the base view.
    LRESULT WindowProc(UINT message, WPARAM w, LPARAM l) override
    {
        if (message == VM_REPAINT_ENTITY) {
            m_painted.push_back({reinterpret_cast<CEntity*>(w), static_cast<int>(l)});
            return 1;
        }
        if (message != VM_ALTER_ENTITY_TEXT)
            return CCommandTestView::WindowProc(message, w, l);
        auto* e = reinterpret_cast<CText*>(w);
        const CString text(reinterpret_cast<const wchar_t*>(l));
        // Find compares pointer values only, so a pointer to a deleted text is turned away before
        // anything reads through it.
        POSITION at = m_page.Find(e);
        if (at == nullptr)
            return 0;  // a deleted entity was handed again
        // Recorded before the branch for emptied texts, so a deletion appears in m_changes as an
        // empty string.
        m_changes.push_back(text);
        if (text.IsEmpty()) {
            m_page.RemoveAt(at);
            delete e;
            return 0;
        }
        auto* copy = static_cast<CText*>(e->Duplicate());
        CStringEx lines(text);
        lines.ConvertLfCode(1);
        copy->m_Text = lines;
        // SetAt keeps the position in the list, so TextAt(i) still means the same text after a
        // change. The old entity goes last because Duplicate has to read it first.
        m_page.SetAt(at, copy);
        delete e;
        return reinterpret_cast<LRESULT>(copy);
    }
    CText* Add(const wchar_t* s)
    {
        auto* t = new CText;
        t->SetText(s);
        m_page.AddTail(t);
        return t;
    }
    CString TextAt(int i) const
    {
        POSITION pos = m_page.FindIndex(i);
        return pos ? CString(static_cast<CText*>(m_page.GetAt(pos))->m_Text) : CString(L"<none>");
    }

    // Owns its entities. The pointers in m_painted are not owned and may outlive their entity, so
    // compare them or read the int beside them, but do not follow them.
    CObList m_page;
    std::vector<CString> m_changes;
    std::vector<std::pair<CEntity*, int>> m_painted;
};

// Keeps a copy of the global settings taken before the test body and writes it back at the end, so
// a test may change them freely. The list picked only borrows pointers; the view's page owns the
// texts.
struct TextChangeFixture : testing::Test {
    CommandResourceScope resources;
    CProgramSettings saved = TheProgramSettings();
    CChangeTextView view;
    CObList picked;
    ~TextChangeFixture() override { TheProgramSettings() = saved; }

    // Puts each text on the page and in the selection in the same order, so index i means the same
    // text in both until one is deleted.
    void Pick(const std::vector<const wchar_t*>& texts)
    {
        for (const wchar_t* s : texts)
            picked.AddTail(view.Add(s));
    }
    // Runs the dialog to its end and returns its answer. The script has to be registered before
    // DoModal, which does not return until the dialog is closed, and the script must close it, or
    // the check for dialogs left open fails.
    int Run(const std::function<void(CDialogDriver&)>& script)
    {
        CScriptedUser user;
        user.OnDialog(TC::IDD, script);
        TC dialog;
        dialog.m_pView = &view;
        dialog.m_pList = &picked;
        const int answer = static_cast<int>(dialog.DoModal());
        EXPECT_TRUE(user.DialogsLeftOpen().empty());
        return answer;
    }
};

TEST_F(TextChangeFixture, OneTextHasNoBackAndClosesOnOk)
{
    Pick({L"ABC"});
    bool backShown = true;
    CString ok;
    // Captions and states are copied out inside the script, since the controls no longer exist
    // once DoModal has returned.
    const int answer = Run([&](CDialogDriver& d) {
        backShown = d.IsVisible(TC::IDC_BACK);
        ok = d.Text(IDOK);
        d.SetText(TC::IDC_TEXT_PLACE, L"XYZ");
        d.Click(IDOK);
    });
    EXPECT_EQ(answer, IDOK);
    EXPECT_FALSE(backShown);
    EXPECT_EQ(ok, CString(L"OK"));
    EXPECT_EQ(view.TextAt(0), CString(L"XYZ"));
}

// Walks A, B and C: A becomes A2, B is passed unchanged, and Cancel is pressed on C. Cancel ends
// the walk but does not take A2 back, which is why its caption turns to "Close" after the first
// change.
TEST_F(TextChangeFixture, ThreeTextsWalkWithNextCompleteAndCancelKeepsTheFirstChange)
{
    Pick({L"A", L"B", L"C"});
    std::vector<CString> okCaptions;
    std::vector<bool> backEnabled;
    CString cancelAfterChange, shownSecond;
    Run([&](CDialogDriver& d) {
        okCaptions.push_back(d.Text(IDOK));
        backEnabled.push_back(d.IsEnabled(TC::IDC_BACK));
        d.SetText(TC::IDC_TEXT_PLACE, L"A2");
        d.Click(IDOK);
        cancelAfterChange = d.Text(IDCANCEL);
        shownSecond = d.Text(TC::IDC_TEXT_PLACE);
        okCaptions.push_back(d.Text(IDOK));
        backEnabled.push_back(d.IsEnabled(TC::IDC_BACK));
        d.Click(IDOK);
        okCaptions.push_back(d.Text(IDOK));
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(okCaptions, (std::vector<CString>{L"Next >", L"Next >", L"Complete"}));
    EXPECT_EQ(backEnabled, (std::vector<bool>{false, true}));
    EXPECT_EQ(cancelAfterChange, CString(L"Close"));
    EXPECT_EQ(shownSecond, CString(L"B"));
    EXPECT_EQ(view.TextAt(0), CString(L"A2"));
    EXPECT_EQ(view.TextAt(1), CString(L"B"));
    // The list names the changed copy.
    EXPECT_EQ(picked.GetHead(), view.m_page.GetHead());
}

// The box shows a text without its leading blanks and the walk puts them back: "  ABC" is shown as
// "ABC", and typing "XYZ" stores "  XYZ". A line break is shown as "^", and a typed "^" is stored
// as CR LF.
TEST_F(TextChangeFixture, LeadingBlanksAreKeptAndMarksBecomeLineBreaks)
{
    Pick({L"  ABC", L"X\r\nY"});
    CString shownFirst, shownSecond;
    Run([&](CDialogDriver& d) {
        shownFirst = d.Text(TC::IDC_TEXT_PLACE);
        d.SetText(TC::IDC_TEXT_PLACE, L"XYZ");
        d.Click(IDOK);
        shownSecond = d.Text(TC::IDC_TEXT_PLACE);
        d.SetText(TC::IDC_TEXT_PLACE, L"A^B");
        d.Click(IDOK);
    });
    EXPECT_EQ(shownFirst, CString(L"ABC"));
    EXPECT_EQ(shownSecond, CString(L"X^Y"));
    EXPECT_EQ(view.TextAt(0), CString(L"  XYZ"));
    EXPECT_EQ(view.TextAt(1), CString(L"A\r\nB"));
}

// The frame's input box lent to the dialog keeps the texts shown only while
// TEXT/HISTORY is on.
TEST_F(TextChangeFixture, TheBorrowedBoxKeepsTheShownTextsOnlyWithHistory)
{
    // Picked once for both passes: the script only presses OK, so no text changes and the second
    // pass walks the same two entities.
    Pick({L"FIRST", L"SECOND"});
    for (int history : {1, 0}) {
        SCOPED_TRACE(history);
        TheProgramSettings().text.history = history;
        CWnd frame;
        ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), L"frame", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                                   nullptr));
        CComboBoxAc box;
        ASSERT_TRUE(box.Create(WS_CHILD | CBS_DROPDOWN | CBS_AUTOHSCROLL, CRect(10, 5, 110, 25), &frame, 1));
        box.AddString(L"RELAY");
        CComboBoxAc::PublishStatusCombos(&box, nullptr);
        CString shown;
        Run([&](CDialogDriver& d) {
            d.Click(IDOK);
            // Checked between the two clicks, while the dialog still has the box as its child;
            // after the walk the box must be back under the frame.
            shown = box.GetParent() == d.Dialog() ? L"borrowed" : L"";
            d.Click(IDOK);
        });
        EXPECT_EQ(shown, L"borrowed");
        EXPECT_EQ(box.GetParent(), &frame);
        // "RELAY" is there from the start. With history on, FIRST and SECOND join it, which makes
        // 3; with history off it stays alone.
        EXPECT_EQ(box.GetCount(), history != 0 ? 3 : 1);
        // Withdrawn before the box and its frame go away, so no later dialog can borrow a
        // destroyed window.
        CComboBoxAc::PublishStatusCombos(nullptr, nullptr);
        frame.DestroyWindow();
    }
}

TEST_F(TextChangeFixture, AnUnchangedTextIsNotHandedToTheDocumentAndIsPaintedNormallyAgain)
{
    Pick({L"SAME"});
    Run([](CDialogDriver& d) { d.Click(IDOK); });
    EXPECT_TRUE(view.m_changes.empty());
    // One repaint with 11 when the text comes up in the dialog and one with 0 when the walk leaves
    // it. Both come even though nothing was changed.
    ASSERT_EQ(view.m_painted.size(), 2u);
    EXPECT_EQ(view.m_painted[0].second, 11);
    EXPECT_EQ(view.m_painted[1].second, 0);
}

// With B deleted, Back from C goes straight to A, and Back is then disabled because A is the
// first. The next OK must lead to C, and the last one ends the walk. Handing B on again would
// follow a freed pointer.
TEST_F(TextChangeFixture, ATextTheDocumentDeletedIsNeverShownOrHandedOnAgain)
{
    Pick({L"A", L"B", L"C"});
    CString shownAfterDelete, shownAfterBack;
    bool backAfterBack = true;
    const int answer = Run([&](CDialogDriver& d) {
        d.Click(IDOK);                       // A stays
        d.SetText(TC::IDC_TEXT_PLACE, L"");  // B is deleted
        d.Click(IDOK);
        shownAfterDelete = d.Text(TC::IDC_TEXT_PLACE);
        d.Click(TC::IDC_BACK);
        shownAfterBack = d.Text(TC::IDC_TEXT_PLACE);
        backAfterBack = d.IsEnabled(TC::IDC_BACK);
        d.Click(IDOK);
        d.Click(IDOK);
    });
    EXPECT_EQ(answer, IDOK);
    EXPECT_EQ(shownAfterDelete, CString(L"C"));
    EXPECT_EQ(shownAfterBack, CString(L"A"));
    EXPECT_FALSE(backAfterBack);
    EXPECT_EQ(picked.GetCount(), 2);
    EXPECT_EQ(view.m_changes, (std::vector<CString>{L""}));
    EXPECT_EQ(view.m_page.GetCount(), 2);
}

TEST_F(TextChangeFixture, DeletingTheLastTextEndsTheWalk)
{
    Pick({L"A", L"B"});
    const int answer = Run([&](CDialogDriver& d) {
        d.Click(IDOK);
        d.SetText(TC::IDC_TEXT_PLACE, L"");
        d.Click(IDOK);
    });
    // No text is left to move on to after the deletion, so the walk ends as completed, not as
    // cancelled.
    EXPECT_EQ(answer, IDOK);
    EXPECT_EQ(picked.GetCount(), 1);
    EXPECT_EQ(view.m_page.GetCount(), 1);
}

// ---- up/down mark ----

TEST(TachiageDialog, HeightsOutsideTheRangeOrZeroKeepTheDialogOpen)
{
    CommandResourceScope resources;
    const CProgramSettings saved = TheProgramSettings();
    const struct {
        const wchar_t* typed;
        bool closes;
        bool message;
    } cases[] = {{L"0", false, false},      {L"50000", true, false}, {L"-50000", true, false},
                 {L"50001", false, true},   {L"-50001", false, true}, {L"7", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << CString(c.typed).GetString());
        CScriptedUser user;
        user.OnDialog(CTachiageDialog::IDD, [&](CDialogDriver& d) {
            d.SetText(CTachiageDialog::IDC_HEIGHT, c.typed);
            d.Select(CTachiageDialog::IDC_MARK, 1);
            d.Click(IDOK);
        });
        // Reset for each case, so a mark of 1 afterwards can only come from this dialog's OK. The
        // script selects mark 1 every time, and a refused height must leave the setting at 0.
        TheProgramSettings().tachiage.mark = 0;
        CTachiageDialog dialog;
        const int answer = static_cast<int>(dialog.DoModal());
        // A dialog OK did not close is left open, and the layer cancels it.
        EXPECT_EQ(user.DialogsLeftOpen().empty(), c.closes);
        EXPECT_EQ(answer, c.closes ? IDOK : IDCANCEL);
        EXPECT_EQ(!user.MessageBoxes().empty(), c.message);
        EXPECT_EQ(TheProgramSettings().tachiage.mark, c.closes ? 1 : 0);
    }
    TheProgramSettings() = saved;
}

// ---- builders and the proportional-font warning ----

TEST(EntityListBuilders, ARectangleIsFourPenAndLinePairsRoundFromTheTopLeft)
{
    CObList list;
    // Pen and layer stay as the constructors give them (the page lists' builder sets its own).
    const WORD oldLayer = CEntity::GetCurrentLayer();
    // Set before both the plain line and the builder's entities are made, so each takes its layer
    // under the same conditions. It is put back before the first ASSERT, which could leave the
    // test early.
    CEntity::SetCurrentLayer(7);
    const CLine plain;
    AppendRectangleEntities(&list, CDoublePoint(10, 5), CDoublePoint(0, 0));
    CEntity::SetCurrentLayer(oldLayer);
    ASSERT_EQ(list.GetCount(), 8);
    const CDoublePoint corners[] = {{0, 0}, {10, 0}, {10, 5}, {0, 5}, {0, 0}};
    int i = 0;
    // Each pass takes two entries, a pen and its line. The count of 8 checked above keeps the
    // second GetNext within the list. On the last pass i is 3 and corners[4] repeats the start,
    // which closes the outline.
    for (POSITION pos = list.GetHeadPosition(); pos; ++i) {
        auto* pen = dynamic_cast<CMovePen*>(list.GetNext(pos));
        auto* line = dynamic_cast<CLine*>(list.GetNext(pos));
        ASSERT_NE(pen, nullptr);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(pen->m_Point, corners[i]);
        EXPECT_EQ(line->m_Point, corners[i + 1]);
        EXPECT_EQ(line->m_pStart, pen);
        for (const CEntity* e : {static_cast<CEntity*>(pen), static_cast<CEntity*>(line)}) {
            EXPECT_EQ(e->m_nLayer, plain.m_nLayer) << i;
            EXPECT_EQ(e->m_nPen, plain.m_nPen) << i;
        }
    }
    // The builders append bare pointers and the list does not free them, so the caller has to.
    for (POSITION pos = list.GetHeadPosition(); pos;)
        delete static_cast<CEntity*>(list.GetNext(pos));
}

// With a null font name the character set passed in is ignored as well: 128 reaches only the text
// that names "Mono", and the other keeps both values of the constructor.
TEST(EntityListBuilders, ATextWithoutFontKeepsTheConstructorsFont)
{
    CObList list;
    const CText plain;
    CText* t = AppendTextEntity(&list, CDoublePoint(3, 4), L"T", 5, 1, 2, 0.8, nullptr, 128);
    CText* named = AppendTextEntity(&list, CDoublePoint(3, 4), L"T", 5, 1, 2, 0.8, L"Mono", 128);
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(t->m_FontName, plain.m_FontName);
    EXPECT_EQ(t->m_nCharSet, plain.m_nCharSet);
    EXPECT_EQ(t->m_dHeight, 5.0);
    EXPECT_EQ(t->m_nPosiH, 1);
    EXPECT_EQ(t->m_nPosiV, 2);
    EXPECT_EQ(named->m_FontName, CString(L"Mono"));
    EXPECT_EQ(named->m_nCharSet, 128);
    AppendCircleEntity(&list, CDoublePoint(1, 1), 4.0);
    auto* c = dynamic_cast<CCircle*>(list.GetTail());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->m_dRadius, 4.0);
    // One radius is passed in and both radius fields take it, which makes the entity a true circle
    // and not an ellipse.
    EXPECT_EQ(c->m_dRadius2, 4.0);
    for (POSITION pos = list.GetHeadPosition(); pos;)
        delete static_cast<CEntity*>(list.GetNext(pos));
}

TEST(WarnPropFontDialog, TheChoiceIsStoredOnlyOnOk)
{
    CommandResourceScope resources;
    // An application object is made only when the process has none yet, and the pointer frees it
    // at the end of the test. An existing one is used as it is.
    std::unique_ptr<CWinApp> own;
    if (AfxGetApp() == nullptr) {
        own = std::make_unique<CWinApp>(L"KvAnnotationTest");
        own->SetRegistryKey(L"KvToolTests");
    }
    CWinApp* app = AfxGetApp();
    ASSERT_NE(app, nullptr);
    app->WriteProfileInt(L"ALERT", L"DISABLE_WARNPROP_DIALOG", 0);
    // Cancel comes first, while the stored value is still 0. After OK it would be 1, and a Cancel
    // that wrongly stored the choice could not be told from one that did not.
    for (int button : {IDCANCEL, IDOK}) {
        CScriptedUser user;
        user.OnDialog(CWarnPropFontDialog::IDD, [&](CDialogDriver& d) {
            d.Check(CWarnPropFontDialog::IDC_DONT_SHOW);
            d.Click(button);
        });
        CWarnPropFontDialog dialog;
        EXPECT_EQ(dialog.DoModal(), button);
        // The default of -1 tells a missing entry from a stored 0.
        EXPECT_EQ(app->GetProfileInt(L"ALERT", L"DISABLE_WARNPROP_DIALOG", -1), button == IDOK ? 1 : 0);
    }
    // The profile may outlast this test, so the entry goes back to 0.
    app->WriteProfileInt(L"ALERT", L"DISABLE_WARNPROP_DIALOG", 0);
}

} // namespace
