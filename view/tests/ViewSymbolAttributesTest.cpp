// Message 32997: a symbol without attribute texts, the cam-switch setting
// before the attribute dialog (positions beyond two, the contact mask, the
// result on a change), and the tips suppressed until two timer ticks later.

#include "view/tests/ViewTestKit.h"

#include "outside/entcore/EntityKind.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "view/ViewChangeMessages.h"
#include "view/ViewFeedbackSources.h"
#include "view/ViewScreenCommands.h"

#include <gtest/gtest.h>

namespace {

// A symbol with an own definition (a cam-switch mark text when asked) and
// one attribute text.
CSymbol* AttributeSymbol(bool camSwitch, bool withAttributes = true)
{
    // Both flags shape the result: camSwitch puts a mark text into the symbol's own entity list,
    // and withAttributes adds the one attribute text that the view needs before it opens the
    // attribute dialog.
    auto* s = new CSymbol;
    s->m_ptOrigin = CDoublePoint(400, 400);
    s->m_nSymNo = 5;
    s->m_bOwn = 1;
    s->m_pOwnList = new CEntityList(10);
    if (camSwitch) {
        auto* mark = new CText;
        mark->m_Text = L"%%x1p2h3m4 cam";
        s->m_pOwnList->AddTail(mark);
    }
    if (withAttributes)
        s->m_AttList.AddTail(new CSymAttText(L"*DN", L"SW1"));
    return s;
}

// Stands in for both dialogs while it lives. The constructor installs the two callbacks, which
// return the preset answers and record what the view passed in; the destructor takes them out
// again.
struct AttributeDialogScript {
    int camAnswer = IDOK;
    // A negative value leaves the cam-switch dialog's numbers alone; from 0 upwards, newPositions
    // and newMask are written back together.
    int newPositions = -1;
    WORD newMask = 0;
    int attributeAnswer = IDCANCEL;
    // Starts at -1, so a cam-switch dialog that never opened differs from one that was shown 0
    // positions.
    int camSeenPositions = -1;
    WORD camSeenMask = 0;
    int attributeCalls = 0;
    KvSymbolAttributeRequest seen;
    BOOL tipsSuppressedInside = FALSE;
    AttributeDialogScript()
    {
        KvSymbolAttributeDialogs d;
        // positions and mask are in-out. The values are written back even when the answer is
        // IDCANCEL, so the cancelled case proves that the view drops them.
        d.camSwitch = [this](CLentraxView*, int& positions, WORD& mask) {
            camSeenPositions = positions;
            camSeenMask = mask;
            if (newPositions >= 0) {
                positions = newPositions;
                mask = newMask;
            }
            return camAnswer;
        };
        d.attributes = [this](CLentraxView*, const KvSymbolAttributeRequest& r) {
            ++attributeCalls;
            seen = r;
            // Read while the dialog is open, since the flag is expected to outlast the dialog and
            // a later look could not tell when it was set.
            tipsSuppressedInside = TheTrackingState().tipsSuppressed;
            return attributeAnswer;
        };
        KvSetSymbolAttributeDialogs(d);
    }
    ~AttributeDialogScript()
    {
        KvSetSymbolAttributeDialogs(KvSymbolAttributeDialogs());
        // The tracking state is shared by the program; without this reset a countdown left running
        // would reach the next case.
        TheTrackingState() = KvTrackingState();
    }
    // The callbacks hold this, so a copy would leave them writing into the first object.
    AttributeDialogScript(const AttributeDialogScript&) = delete;
    AttributeDialogScript& operator=(const AttributeDialogScript&) = delete;
};

} // namespace

TEST(ViewSymbolAttributes, WithoutAttributeTextsTheAnswerIsOneAndNoDialogOpens)
{
    ViewHarness h;
    AttributeDialogScript script;
    CDataContainer* page = MakeTestPage(1);
    CSymbol* symbol = AttributeSymbol(false, false);
    page->m_pList->AddTail(symbol);
    CNotingView* view = h.OpenView(h.NewDocument(1, L"A", {page}));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->SendMessage(VM_EDIT_SYMBOL_ATTRIBUTES, reinterpret_cast<WPARAM>(symbol), 0), 1);
    EXPECT_EQ(script.attributeCalls, 0);
}

TEST(ViewSymbolAttributes, CamSwitchCountsBeyondTwoAndAChangeAnswersOne)
{
    struct Case {
        const char* name;
        WORD count, mask;
        int camAnswer;
        int newPositions;
        WORD newMask;
        int attributeAnswer;
        int seenPositions;
        LRESULT result;
        WORD countAfter, maskAfter;
        int attributeCalls;
    };
    // The dialog counts positions from 0 where the symbol counts from 2: a count of 5 is shown as
    // 3, and an entered 4 is stored as 6. A count of 1 is shown as 0 and comes back as 2 although
    // the dialog changed nothing.
    const Case cases[] = {
        {"cancelled: nothing changes", 5, 0x0003, IDCANCEL, 7, 0x00FF, IDOK, 3, 0, 5, 0x0003, 0},
        {"unchanged, attributes cancelled", 5, 0x8003, IDOK, -1, 0, IDCANCEL, 3, 0, 5, 0x8003, 1},
        {"changed, attributes cancelled", 5, 0x0003, IDOK, 4, 0x0101, IDCANCEL, 3, 1, 6, 0x0101, 1},
        {"count below two shows 0", 1, 0, IDOK, -1, 0, IDOK, 0, 1, 2, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewHarness h;
        // Declared after the harness and so destroyed first: the callbacks are gone before the
        // windows close.
        AttributeDialogScript script;
        script.camAnswer = c.camAnswer;
        script.newPositions = c.newPositions;
        script.newMask = c.newMask;
        script.attributeAnswer = c.attributeAnswer;
        CDataContainer* page = MakeTestPage(1);
        CSymbol* symbol = AttributeSymbol(true);
        symbol->m_nNotchCount = c.count;
        symbol->m_nNotchMask = c.mask;
        page->m_pList->AddTail(symbol);
        CNotingView* view = h.OpenView(h.NewDocument(1, L"C", {page}));
        ASSERT_NE(view, nullptr);
        // Makes 0x80070003. The high word is 0x8007, yet the row must come out as 7, so the top
        // bit may not leak into it; the low bits set the two flags checked below.
        const LPARAM flags = static_cast<LPARAM>(0x80000000u | (7u << 16) | 3u);
        EXPECT_EQ(view->SendMessage(VM_EDIT_SYMBOL_ATTRIBUTES, reinterpret_cast<WPARAM>(symbol), flags), c.result);
        EXPECT_EQ(script.camSeenPositions, c.seenPositions);
        // The dialog never sees the mask's top bit: 0x8003 is shown as 0x0003, while the symbol
        // still holds 0x8003 after an unchanged OK.
        EXPECT_EQ(script.camSeenMask, static_cast<WORD>(c.mask & 0x7FFF));
        EXPECT_EQ(symbol->m_nNotchCount, c.countAfter);
        EXPECT_EQ(symbol->m_nNotchMask, c.maskAfter);
        EXPECT_EQ(script.attributeCalls, c.attributeCalls);
        if (c.attributeCalls != 0) {
            EXPECT_TRUE(script.seen.startAtRow);
            EXPECT_EQ(script.seen.row, 7);
            EXPECT_EQ(script.seen.eraseAround, 1);
            EXPECT_EQ(script.seen.passedFlag, 1);
            EXPECT_EQ(script.seen.symbol, symbol);
            EXPECT_TRUE(script.tipsSuppressedInside);
            // Tips come back two ticks later.
            EXPECT_EQ(TheTrackingState().tipCountdown, 2);
            // The ticks are sent by hand, so the test needs no waiting: the first leaves the tips
            // suppressed, the second releases them.
            view->SendMessage(WM_TIMER, 12, 0);
            EXPECT_TRUE(TheTrackingState().tipsSuppressed);
            view->SendMessage(WM_TIMER, 12, 0);
            EXPECT_FALSE(TheTrackingState().tipsSuppressed);
        }
        // Checked in each case, so the edit state must also be cleared when the cam-switch dialog
        // is cancelled.
        EXPECT_FALSE(TheSymbolAttributeEditState().editing);
    }
}
