// The Symbol Attribute Input dialog through the scripted user, without the
// main window's combo boxes (the dialog's own field takes the value).

#include "symbols/SymAttEditDialog.h"

#include "commands/tests/CommandTestKit.h"
#include "common/AutoAttributes.h"
#include "common/SymbolServices.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "outside/flatten/PageInfo.h"
#include "platform/afx/WinApp.h"
#include "platform/testing/ScriptedUser.h"
#include "settings/ProgramSettings.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <utility>

namespace {

using Ids = CSymAttEditDialog;

void AddAtts(CSymbol& symbol, std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> atts)
{
    for (const auto& [code, value] : atts)
        symbol.m_AttList.AddTail(new CSymAttText(code, value));
}

// Gives the values in list order, so tests compare position by position. The cast relies on the
// list holding nothing but CSymAttText objects, which is what AddAtts puts there.
std::vector<CString> Values(const CSymbol& symbol)
{
    std::vector<CString> out;
    for (POSITION pos = symbol.m_AttList.GetHeadPosition(); pos;)
        out.emplace_back(static_cast<CSymAttText*>(symbol.m_AttList.GetNext(pos))->m_Value);
    return out;
}

// Wires a symbol, a page record and a view into the dialog and runs it against the scripted user.
// The resource scope is declared first, so it is set up before the other members and released
// after them.
class SymAttEdit : public ::testing::Test {
protected:
    CommandResourceScope resources;
    CScriptedUser user;
    CSymbol symbol;
    CPageInfo record;
    CCommandTestView view;

    // The dialog gets plain pointers to the fixture's members, so edits land directly in symbol,
    // where Values reads them after the run.
    int Run(CSymAttEditDialog& dialog)
    {
        dialog.m_pSymbol = &symbol;
        dialog.m_pView = &view;
        dialog.m_pPageInfo = &record;
        return static_cast<int>(dialog.DoModal());
    }
    // These settings are shared by the whole process and would change which attributes later tests
    // are asked for. The framework calls this even after a failed assertion. speccombo is not
    // reset here; tests that change it set it back to 1 themselves.
    void TearDown() override
    {
        TheProgramSettings().attInput.pin = 1;
        TheProgramSettings().attInput.capacity = 1;
        TheProgramSettings().attInput.device = 1;
        TheSymbolPlacementTexts().pendingDesignChangeNumber.Empty();
    }
};

}  // namespace

TEST_F(SymAttEdit, NothingToAskEndsWithOkBeforeShowing)
{
    // *NT is not among the attributes the dialog asks for, so nothing is left to ask and DoModal
    // returns without running the handler.
    AddAtts(symbol, {{L"*NT", L"note"}});
    bool shown = false;
    user.OnDialog(Ids::IDD, [&](CDialogDriver&) { shown = true; });
    CSymAttEditDialog dialog;
    EXPECT_EQ(Run(dialog), IDOK);
    EXPECT_FALSE(shown);
    EXPECT_EQ(Values(symbol), (std::vector<CString>{L"note"}));
}

TEST_F(SymAttEdit, ValuesAreTypedOneByOneAndTheMarkBecomesALineBreak)
{
    AddAtts(symbol, {{L"*DN", L"old"}, {L"*SP", L""}});
    TheProgramSettings().config.speccombo = 0;
    std::vector<CString> shown;
    user.OnDialog(Ids::IDD, [&](CDialogDriver& d) {
        shown.push_back(d.Text(Ids::IDC_VALUE));
        EXPECT_FALSE(d.IsEnabled(Ids::IDC_PREVIOUS));
        d.SetText(Ids::IDC_VALUE, L"CR1");
        d.Click(Ids::IDC_NEXT);
        // *SP is the last of the two attributes, so there is nothing to go on to.
        EXPECT_FALSE(d.IsEnabled(Ids::IDC_NEXT));
        // The mark stays as typed while the dialog is open, which the trip back and forth
        // confirms. In the symbol it ends up as a carriage return and line feed.
        d.SetText(Ids::IDC_VALUE, L"A^B");
        d.Click(Ids::IDC_PREVIOUS);
        shown.push_back(d.Text(Ids::IDC_VALUE));
        d.Click(Ids::IDC_NEXT);
        shown.push_back(d.Text(Ids::IDC_VALUE));
        d.Click(IDOK);
    });
    CSymAttEditDialog dialog;
    EXPECT_EQ(Run(dialog), IDOK);
    TheProgramSettings().config.speccombo = 1;
    EXPECT_EQ(shown, (std::vector<CString>{L"old", L"CR1", L"A^B"}));
    EXPECT_EQ(Values(symbol), (std::vector<CString>{L"CR1", L"A\r\nB"}));
}

TEST_F(SymAttEdit, CancelPutsBackEveryValueAlsoThoseLeftWithTheArrows)
{
    // The first two values are changed and left with Next, so they have already been accepted when
    // Cancel comes. The third is shown but not edited.
    AddAtts(symbol, {{L"*DN", L"X1"}, {L"*GC", L"Pump"}, {L"*SP", L"10A"}});
    user.OnDialog(Ids::IDD, [&](CDialogDriver& d) {
        d.SetText(Ids::IDC_VALUE, L"Y1");
        d.Click(Ids::IDC_NEXT);
        d.SetText(Ids::IDC_VALUE, L"Fan");
        d.Click(Ids::IDC_NEXT);
        d.Click(IDCANCEL);
    });
    CSymAttEditDialog dialog;
    EXPECT_EQ(Run(dialog), IDCANCEL);
    EXPECT_EQ(Values(symbol), (std::vector<CString>{L"X1", L"Pump", L"10A"}));
}

TEST_F(SymAttEdit, UserCodesAreEnteredOnceWithEachPrefix)
{
    // The symbol knows the user codes just as *UC; the letter that tells them apart comes from the
    // definition's texts *UCA, *UCB and *UCC.
    AddAtts(symbol, {{L"*DN", L""}, {L"*UC", L""}, {L"*UC", L""}, {L"*UC", L""}, {L"*GC", L""}});
    CObList definition;
    for (const wchar_t* text : {L"*DN", L"*UCA", L"*UCB", L"*UCC", L"*GC"}) {
        auto* t = new CText;
        t->m_Text = text;
        definition.AddTail(t);
    }
    std::vector<CString> remarks;
    user.OnDialog(Ids::IDD, [&](CDialogDriver& d) {
        d.SetText(Ids::IDC_VALUE, L"K1");
        d.Click(Ids::IDC_NEXT);
        d.SetText(Ids::IDC_VALUE, L"12");
        d.Click(Ids::IDC_NEXT);  // past all three user codes at once
        d.SetText(Ids::IDC_VALUE, L"Lamp");
        EXPECT_FALSE(d.IsEnabled(Ids::IDC_NEXT));
        d.Click(Ids::IDC_PREVIOUS);
        // Going back shows the number as typed, 12, although the symbol stores A12, B12 and C12.
        remarks.push_back(d.Text(Ids::IDC_VALUE));
        d.Click(IDOK);
    });
    CSymAttEditDialog dialog;
    // The dialog reads the definition through this pointer, so the list and its texts must live
    // until the run is over.
    dialog.m_pDefinition = &definition;
    EXPECT_EQ(Run(dialog), IDOK);
    EXPECT_EQ(remarks, std::vector<CString>{L"12"});
    EXPECT_EQ(Values(symbol), (std::vector<CString>{L"K1", L"A12", L"B12", L"C12", L"Lamp"}));
    // CObList does not delete what it points to, so the texts made above are freed here.
    while (!definition.IsEmpty())
        delete static_cast<CText*>(definition.RemoveHead());
}

TEST_F(SymAttEdit, DeviceCodeOnlyAsksTheFirstDeviceCode)
{
    // *DN comes first but is passed over in this mode. *KN is asked, and *KP stays empty since one
    // device code ends the input.
    AddAtts(symbol, {{L"*DN", L"X1"}, {L"*KN", L""}, {L"*KP", L""}});
    user.OnDialog(Ids::IDD, [&](CDialogDriver& d) {
        EXPECT_FALSE(d.IsEnabled(Ids::IDC_NEXT));
        d.SetText(Ids::IDC_VALUE, L"MCC-1");
        d.Click(IDOK);
    });
    CSymAttEditDialog dialog;
    dialog.m_bDeviceCodeOnly = TRUE;
    EXPECT_EQ(Run(dialog), IDOK);
    EXPECT_EQ(Values(symbol), (std::vector<CString>{L"X1", L"MCC-1", L""}));
}

TEST_F(SymAttEdit, SwitchedOffGroupsAndADesignChangeAreNotAsked)
{
    // Four of the five attributes belong to something switched off or already decided, which
    // leaves *DN as the single question.
    AddAtts(symbol, {{L"*CB", L""}, {L"*JI", L""}, {L"*FC", L""}, {L"*KP", L""}, {L"*DN", L""}});
    TheProgramSettings().attInput.pin = 0;
    TheProgramSettings().attInput.capacity = 0;
    TheProgramSettings().attInput.device = 0;
    TheSymbolPlacementTexts().pendingDesignChangeNumber = L"3";
    std::vector<CString> skipped;
    user.OnDialog(Ids::IDD, [&](CDialogDriver& d) {
        EXPECT_FALSE(d.IsEnabled(Ids::IDC_NEXT));  // only *DN is asked
        d.SetText(Ids::IDC_VALUE, L"T1");
        d.Click(IDOK);
    });
    CSymAttEditDialog dialog;
    EXPECT_EQ(Run(dialog), IDOK);
    for (POSITION pos = dialog.SkipList().GetHeadPosition(); pos;)
        skipped.push_back(dialog.SkipList().GetNext(pos));
    // The skip list names whole groups rather than what the symbol has: *JO, *JC, *FN and *KN are
    // in it although the symbol carries none of them.
    EXPECT_EQ(skipped, (std::vector<CString>{L"*JI", L"*JO", L"*JC", L"*FC", L"*FN", L"*KP", L"*KN", L"*CB"}));
    EXPECT_EQ(Values(symbol).back(), CString(L"T1"));
}

// With the dictionary lookup installed, a main comment entered registers the
// dictionary's sub comment, and the sub comment asked next starts with it.
TEST_F(SymAttEdit, AMainCommentBringsItsDictionarySubComment)
{
    AddAtts(symbol, {{L"*GC", L""}, {L"*GS", L""}});
    // The lookup is static, so it applies to every dialog in the process until it is set back to
    // null after the run.
    CSymAttEditDialog::SetSubCommentLookup(
        [](const CString& main) { return main == L"Pump" ? CString(L"P sub") : CString(); });
    CString offered, registered;
    user.OnDialog(Ids::IDD, [&](CDialogDriver& d) {
        auto* dialog = static_cast<CSymAttEditDialog*>(d.Dialog());
        d.SetText(Ids::IDC_VALUE, L"Pump");
        d.Click(Ids::IDC_NEXT);
        // Read straight after Next, because leaving the main comment is what triggers the lookup.
        // The handler needs the real dialog class to get at it.
        registered = dialog->RegisteredSubComment();
        offered = d.Text(Ids::IDC_VALUE);
        d.Click(IDOK);
    });
    CSymAttEditDialog dialog;
    EXPECT_EQ(Run(dialog), IDOK);
    CSymAttEditDialog::SetSubCommentLookup(nullptr);
    EXPECT_EQ(registered, L"P sub");
    EXPECT_EQ(offered, L"P sub");
    EXPECT_EQ(Values(symbol), (std::vector<CString>{L"Pump", L"P sub"}));
}

// A start index past the asked attributes starts at the first one; with a
// start index Enter completes the input. The dialog comes back where it was
// closed.
TEST_F(SymAttEdit, AStartIndexMakesEnterCompleteAndTheDialogKeepsItsPlace)
{
    AddAtts(symbol, {{L"*DN", L"X1"}, {L"*SP", L"10A"}});
    TheProgramSettings().config.speccombo = 0;
    CWinApp app{L"KvSymAttEditPlace"};
    // Profile values can outlast a run, so a position left by an earlier one is overwritten before
    // the dialog first opens.
    app.WriteProfileInt(L"SYMATTEDITDLG", L"POS_X", -10000);
    CString first;
    // Both flags start at the opposite of what is expected, so the checks fail if the handler
    // never runs.
    bool enterHint = false, ctrlEnterHint = true;
    user.OnDialog(Ids::IDD, [&](CDialogDriver& d) {
        first = d.Text(Ids::IDC_VALUE);
        enterHint = d.IsVisible(Ids::IDC_ENTER_HINT);
        ctrlEnterHint = d.IsVisible(Ids::IDC_CTRL_ENTER_HINT);
        d.SetText(Ids::IDC_VALUE, L"Y1");
        // Moves the window without resizing it; the second run must open with its corner at 37,
        // 41.
        d.Dialog()->SetWindowPos(nullptr, 37, 41, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        // Enter closes the dialog from the first attribute, so *SP is never shown and keeps 10A.
        d.Key(VK_RETURN);
    });
    CSymAttEditDialog dialog;
    // The symbol has indexes 0 and 1, so 5 is out of range and the dialog falls back to *DN with
    // X1.
    dialog.m_nStartIndex = 5;
    EXPECT_EQ(Run(dialog), IDOK);
    EXPECT_EQ(first, L"X1");
    EXPECT_TRUE(enterHint);
    EXPECT_FALSE(ctrlEnterHint);
    EXPECT_EQ(Values(symbol), (std::vector<CString>{L"Y1", L"10A"}));

    CRect again;
    user.OnDialog(Ids::IDD, [&](CDialogDriver& d) {
        d.Dialog()->GetWindowRect(&again);
        EXPECT_TRUE(d.IsVisible(Ids::IDC_CTRL_ENTER_HINT));
        d.Click(IDCANCEL);
    });
    // Leaves the start index at its default, which brings back the Ctrl+Enter hint and so shows
    // that the hint depends on that index.
    CSymAttEditDialog reopened;
    EXPECT_EQ(Run(reopened), IDCANCEL);
    TheProgramSettings().config.speccombo = 1;
    EXPECT_EQ(again.TopLeft(), CPoint(37, 41));
}
