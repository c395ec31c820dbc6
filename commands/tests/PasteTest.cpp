// The paste command: buffer and text placements, the reference point, typed
// positions, the magnification keys, the bar steps and the clipboard text.

#include "commands/tests/SelectTestKit.h"

#include "commands/Paste.h"
#include "outside/entcore/Text.h"
#include "platform/core/CodePage.h"
#include "platform/core/StringList.h"
#include "platform/core/files/GlobalMemory.h"
#include "platform/win/Clipboard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace pastetest {

// What the view side of a paste sees: its buffer, each placement and the
// numeric-input bar.
class CPasteHost : public CRecordingBarHost {
public:
    // One recorded placement. The list pointer is only borrowed, but texts and points are copied
    // during the call, so they stay readable after the tool deletes or changes its entities.
    struct Placement {
        CObList* list;
        TransformedCopyArgs args;
        std::vector<std::wstring> texts;
        std::vector<CDoublePoint> points;
    };
    // The tool receives a pointer to the host's own buffer, which the host keeps and frees. The
    // origin is optional and is written only when asked for.
    CObList* GetPasteBuffer(CView*, CDoublePoint* origin) override
    {
        if (origin != nullptr) {
            *origin = m_origin;
        }
        return &m_buffer;
    }
    void ClearCreateTableFollowUp(CView*) override { ++m_tableCleared; }
    // Nothing is added to the page: the call is only recorded. Each entity gives a point, but only
    // text entities give a text, so the two vectors can differ in length.
    POSITION AddTransformedCopies(CView*, CDataContainer*, CObList* list, const TransformedCopyArgs& args) override
    {
        Placement p{list, args, {}, {}};
        for (POSITION pos = list->GetHeadPosition(); pos;) {
            auto* e = static_cast<CEntity*>(list->GetNext(pos));
            p.points.push_back(e->GetFirstPoint());
            if (e->m_nType == ENTITY_TEXT) {
                p.texts.emplace_back(static_cast<const wchar_t*>(CString(static_cast<CText*>(e)->m_Text)));
            }
        }
        m_placed.push_back(p);
        // The address of the record stands in for the position of the first copy, so a test can
        // recognise it later. Another placement may reallocate the vector, so compare it before
        // placing again.
        return reinterpret_cast<POSITION>(&m_placed.back());
    }
    void MoveBackEntitiesToHead(CView*, CDataContainer*, POSITION pos) override { m_movedBack.push_back(pos); }
    // The field number indexes m_texts directly, so it must be 0 to 2.
    CString GetFieldText(CWnd*, int n) override { return m_texts[n].c_str(); }
    void Beep(UINT type) override { m_beeps.push_back(type); }

    ~CPasteHost() override
    {
        // The buffer entities were created with new by AddToBuffer and are owned here; the paste
        // command only reads them.
        while (!m_buffer.IsEmpty()) {
            delete static_cast<CEntity*>(m_buffer.RemoveHead());
        }
    }

    CObList m_buffer;
    CDoublePoint m_origin;
    int m_tableCleared = 0;
    std::vector<Placement> m_placed;
    std::vector<POSITION> m_movedBack;
    std::vector<UINT> m_beeps;
    std::wstring m_texts[3];
};

void PutClipboard(const std::wstring& text)
{
    // Clipboard Unicode text is made of 16-bit units ending in a zero, while wchar_t can be wider,
    // so the text is converted and the zero added by hand.
    std::u16string u = WideToUtf16(text);
    u.push_back(0);
    // The clipboard takes movable memory only, so the block must be locked to get an address and
    // unlocked before it is handed over.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, u.size() * sizeof(char16_t));
    std::memcpy(GlobalLock(h), u.data(), u.size() * sizeof(char16_t));
    GlobalUnlock(h);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // Once this succeeds the clipboard owns the block, so it is not freed here.
    SetClipboardData(CF_UNICODETEXT, h);
    CloseClipboard();
}

class PasteCommand : public SelectFixture {
protected:
    void SetUp() override
    {
        SelectFixture::SetUp();
        // The unit factor is shared by the whole program. It is saved, set to 1 so that typed
        // values and status texts equal drawing coordinates, and restored in TearDown.
        savedUnit = TheCommandViewState().unitFactor;
        TheCommandViewState().unitFactor = 1.0;
    }
    void TearDown() override
    {
        // The tool is ended before the unit factor goes back, so it never runs with a factor other
        // than the one it was tested with.
        CPDFuncManager::Reset();
        TheCommandViewState().unitFactor = savedUnit;
        SelectFixture::TearDown();
    }
    // Type 5 pastes the buffer. The magnification becomes the starting scale of the rubber band.
    CPaste* StartBuffer(double magnification = 1.0)
    {
        CPDFuncManager::StartInterruptTool(&view, page, 5, 0, 0, 0, magnification);
        return dynamic_cast<CPaste*>(CPDFuncManager::GetActiveTool());
    }
    // Type 6 pastes clipboard text, which is read at the start, so the clipboard must be filled
    // before this call.
    CPaste* StartText()
    {
        CPDFuncManager::StartInterruptTool(&view, page, 6);
        return dynamic_cast<CPaste*>(CPDFuncManager::GetActiveTool());
    }
    void Place(double x, double y)
    {
        CDoublePoint p(x, y);
        CPDFuncManager::OnPoint(&p, nullptr, 0);
    }
    // A pen move and a line make one segment from a to b. The host's buffer takes ownership of
    // both.
    void AddToBuffer(CDoublePoint a, CDoublePoint b)
    {
        host.m_buffer.AddTail(new CMovePen(a));
        host.m_buffer.AddTail(new CLine(b));
    }
    // Only the bar's first field is read, which is enough to tell the one-field steps apart.
    std::wstring LastFieldLabel() const { return host.m_fields[0].label; }

    CPasteHost host;
    double savedUnit = 1.0;
};

TEST_F(PasteCommand, BufferPlacementsMoveByTheClickLessTheOriginAndKeepTheCommand)
{
    AddToBuffer(CDoublePoint(10, 10), CDoublePoint(20, 10));
    host.m_origin = CDoublePoint(10, 10);
    CPaste* paste = StartBuffer();
    ASSERT_NE(paste, nullptr);
    EXPECT_EQ(paste->GetInterruptType(), 5);
    EXPECT_EQ(frame.LastPrompt(),
              L"[ Paste ] Specify a position. ([Space bar] switches the parameter/[Up/Down] Change magnification/"
              L"'[ALT] +Click' switches an origin.)");
    ASSERT_NE(paste->m_pRubberBand, nullptr);
    EXPECT_EQ(paste->m_pRubberBand->m_bFromPastePoint, 1);
    EXPECT_EQ(paste->m_pRubberBand->m_bFromReference, 0);
    EXPECT_DOUBLE_EQ(paste->m_pRubberBand->m_dScale, 1.0);

    // The offset is the click less the buffer's origin: (30, 10) - (10, 10) = (20, 0). The origin
    // passed on is the click itself, not the buffer's origin.
    Place(30, 10);
    ASSERT_EQ(host.m_placed.size(), 1u);
    const TransformedCopyArgs& a = host.m_placed[0].args;
    EXPECT_EQ(host.m_placed[0].list, &host.m_buffer);
    EXPECT_EQ(a.offset, CDoublePoint(20, 0));
    EXPECT_EQ(a.origin, CDoublePoint(30, 10));
    EXPECT_DOUBLE_EQ(a.scale, 1.0);
    EXPECT_DOUBLE_EQ(a.angle, 0.0);
    // Copies that draw behind the rest go to the head from the first copy on.
    ASSERT_EQ(host.m_movedBack.size(), 1u);
    // This comparison has to come before the second placement, which may move the records in
    // memory.
    EXPECT_EQ(host.m_movedBack[0], reinterpret_cast<POSITION>(&host.m_placed[0]));
    EXPECT_EQ(TheSelectSharedState().pasteReference, CDoublePoint(30, 10));
    EXPECT_EQ(view.Count(WM_COMMAND, 33226), 1);
    EXPECT_EQ(view.Count(WM_COMMAND, VC_POINTER_MOVE), 1);
    EXPECT_EQ(CPDFuncManager::GetActiveTool(), paste);

    // A turned and magnified placement: the angle in radians within 0..2pi.
    paste->m_pRubberBand->m_dRotation = -90.0;
    paste->m_pRubberBand->m_dScale = 2.0;
    Place(0, 0);
    ASSERT_EQ(host.m_placed.size(), 2u);
    EXPECT_NEAR(host.m_placed[1].args.angle, 2.0 * M_PI - 90.0 * kDegToRad, 1e-12);
    EXPECT_DOUBLE_EQ(host.m_placed[1].args.scale, 2.0);
    // The offset stays a plain difference, (0, 0) - (10, 10), and is neither turned nor scaled.
    EXPECT_EQ(host.m_placed[1].args.offset, CDoublePoint(-10, -10));
}

TEST_F(PasteCommand, AltClickMovesOnlyTheReferenceAndTypedPositionsCountFromIt)
{
    AddToBuffer(CDoublePoint(0, 0), CDoublePoint(5, 0));
    CPaste* paste = StartBuffer();
    ASSERT_NE(paste, nullptr);
    Place(30, 10);
    ASSERT_EQ(host.m_placed.size(), 1u);

    // Typed (5, 5) from the last placement: Y counts downward.
    host.m_values[0] = 5;
    host.m_values[1] = 5;
    CPDFuncManager::ApplyTypedInput();
    ASSERT_EQ(host.m_placed.size(), 2u);
    // The reference is the last click, (30, 10). X adds and Y subtracts: 30 + 5 = 35 and 10 - 5 =
    // 5.
    EXPECT_EQ(host.m_placed[1].args.origin, CDoublePoint(35, 5));

    // The key is held for this one click only. Left down, it would turn later clicks into
    // reference moves as well.
    KvUserSetKeyDown(VK_MENU, TRUE);
    Place(100, 100);
    KvUserSetKeyDown(VK_MENU, FALSE);
    EXPECT_EQ(host.m_placed.size(), 2u);
    EXPECT_EQ(TheSelectSharedState().pasteReference, CDoublePoint(100, 100));
    EXPECT_EQ(view.Count(VM_INFO_TEXT, 25411), 1);
    CPDFuncManager::ApplyTypedInput();
    ASSERT_EQ(host.m_placed.size(), 3u);
    // The reference is now (100, 100), so the same typed values give (105, 95).
    EXPECT_EQ(host.m_placed[2].args.origin, CDoublePoint(105, 95));

    // The status text counts from the reference point too.
    CString status;
    // The typed placement moved the reference to (105, 95). The cursor at (110, 90) is 5 to the
    // right and 5 below, and downward counts as positive, so both read 5.00.
    CDoublePoint cursor(110, 90);
    paste->GetStatusText(status, &cursor);
    EXPECT_NE(std::wstring(status).find(L"X:5.00 Y:5.00"), std::wstring::npos) << std::wstring(status);
}

// With nothing to copy, a click must neither reach the host nor send the command that follows a
// placement, yet the tool stays active.
TEST_F(PasteCommand, AnEmptyBufferPlacesNothing)
{
    CPaste* paste = StartBuffer();
    ASSERT_NE(paste, nullptr);
    Place(30, 10);
    EXPECT_TRUE(host.m_placed.empty());
    EXPECT_EQ(view.Count(WM_COMMAND, 33226), 0);
    EXPECT_EQ(CPDFuncManager::GetActiveTool(), paste);
}

TEST_F(PasteCommand, ArrowsChangeTheMagnificationWithoutFloatNoiseAndStopAtTheFloor)
{
    AddToBuffer(CDoublePoint(0, 0), CDoublePoint(5, 0));
    CPaste* paste = StartBuffer();
    ASSERT_NE(paste, nullptr);
    CPDFuncManager::ToggleInputMode();   // the magnification step
    for (int i = 0; i < 3; ++i) {
        CPDFuncManager::OnArrowUp();
    }
    // Each press adds 0.1, so three presses take 1.0 to 1.3. The scale is compared with a
    // tolerance, but the text must be exact.
    EXPECT_NEAR(paste->m_pRubberBand->m_dScale, 1.3, 1e-12);
    ASSERT_FALSE(view.m_texts.empty());
    EXPECT_EQ(view.m_texts.back(), L"1.3 x");
    EXPECT_EQ(host.m_fields[0].text, L"1.3");   // the bar follows

    // The scale is set on the band directly to start at the floor. One step down would reach 0, so
    // it is refused with a warning and the scale stays.
    paste->m_pRubberBand->m_dScale = 0.1;
    CPDFuncManager::OnArrowDown();
    EXPECT_DOUBLE_EQ(paste->m_pRubberBand->m_dScale, 0.1);
    EXPECT_EQ(view.Count(VM_WARNING_TEXT, 25346), 1);
    // From 0.3 a step down is still allowed. In doubles 0.3 - 0.1 falls just short of 0.2, yet the
    // text must read 0.2.
    paste->m_pRubberBand->m_dScale = 0.3;
    CPDFuncManager::OnArrowDown();
    EXPECT_NEAR(paste->m_pRubberBand->m_dScale, 0.2, 1e-12);
    EXPECT_EQ(view.m_texts.back(), L"0.2 x");
}

TEST_F(PasteCommand, SpaceCyclesTheBarStepsAndTypedValuesAreChecked)
{
    AddToBuffer(CDoublePoint(0, 0), CDoublePoint(5, 0));
    CPaste* paste = StartBuffer(0.5);
    ASSERT_NE(paste, nullptr);
    EXPECT_DOUBLE_EQ(paste->m_pRubberBand->m_dScale, 0.5);   // the starter's magnification
    EXPECT_EQ(LastFieldLabel(), L"Offset X:");
    // The null entry marks the scale step, which is checked by its two fields instead of a label.
    // Four toggles lead from step 0 through 1, 2 and 3 and back to 0.
    const wchar_t* labels[] = {L"Magnification", nullptr, L"Angle", L"Offset X:"};
    for (const wchar_t* label : labels) {
        CPDFuncManager::ToggleInputMode();
        if (label != nullptr) {
            EXPECT_EQ(LastFieldLabel(), label) << paste->m_inputMode;
        } else {
            EXPECT_EQ(host.m_fieldCount, 2);
            EXPECT_EQ(host.m_fields[0].text, L"1/10");   // no scale from the page
        }
    }
    EXPECT_EQ(paste->m_inputMode, 0);

    struct Case {
        int step;
        double value;
        double scale;
        double rotation;
        int beeps;
    };
    // The rows build on each other: scale and rotation carry over from row to row, and beeps is a
    // running total because the host's list is never cleared. The order of the rows therefore
    // matters.
    const Case cases[] = {
        {1, 2.5, 2.5, 0.0, 0},      // magnification taken
        {1, 0.0, 2.5, 0.0, 1},      // not above 0: beep, unchanged
        {3, 359.99, 2.5, 359.99, 1},
        {3, -360.0, 2.5, 359.99, 2}, // outside the range: beep
        {2, 0.25, 0.25, 359.99, 2},  // the scale step's ratio
    };
    for (const Case& c : cases) {
        // Setting the step directly avoids toggling the bar between rows.
        paste->m_inputMode = c.step;
        host.m_values[0] = c.value;
        // These two texts are the scales before and after. Going from 1/5 to 1/20 is a ratio of 5
        // / 20 = 0.25, the value typed in the last row.
        host.m_texts[0] = L"1/5";
        host.m_texts[1] = L"1/20";
        CPDFuncManager::ApplyTypedInput();
        EXPECT_DOUBLE_EQ(paste->m_pRubberBand->m_dScale, c.scale) << c.step << " " << c.value;
        EXPECT_DOUBLE_EQ(paste->m_pRubberBand->m_dRotation, c.rotation) << c.step << " " << c.value;
        EXPECT_EQ(static_cast<int>(host.m_beeps.size()), c.beeps) << c.step << " " << c.value;
    }
    EXPECT_EQ(std::wstring(paste->m_scaleBefore), L"1/5");
    EXPECT_EQ(std::wstring(paste->m_scaleAfter), L"1/20");
    for (UINT b : host.m_beeps) {
        EXPECT_EQ(b, 64u);
    }
    // Typed input places copies only in the offset step; in the other steps it just changes the
    // band.
    EXPECT_TRUE(host.m_placed.empty());
}

TEST_F(PasteCommand, BackAlwaysEndsTheCommandAndTellsTheView)
{
    CPaste* paste = StartBuffer();
    ASSERT_NE(paste, nullptr);
    // HasInput is already 1 after the start, even with an empty buffer and no click, and still one
    // Back ends the command.
    EXPECT_EQ(paste->HasInput(), 1);
    CPDFuncManager::Back();
    EXPECT_EQ(CPDFuncManager::IsInterruptActive(), 0);
    // Ending the command must send its closing message, drop the band and clear the table
    // follow-up, each exactly once.
    EXPECT_EQ(view.Count(WM_COMMAND, 33225), 1);
    EXPECT_EQ(view.Count(VM_BAND_DROP, 1), 1);
    EXPECT_EQ(host.m_tableCleared, 1);
}

TEST_F(PasteCommand, ClipboardLinesBecomeTextsStackedDownward)
{
    // The tab becomes four spaces, and each CR LF ends a line.
    PutClipboard(L"AB\tC\r\nD\r\n");
    CPaste* paste = StartText();
    ASSERT_NE(paste, nullptr);
    EXPECT_EQ(paste->GetInterruptType(), 6);
    EXPECT_EQ(frame.LastPrompt(),
              L"[ Paste ] Specify a position. ([Space bar] switches the parameter/[Up/Down] Change magnification)");
    // The trailing line break places no empty text.
    ASSERT_EQ(paste->m_textList.GetCount(), 2);
    auto* first = static_cast<CText*>(paste->m_textList.GetHead());
    auto* second = static_cast<CText*>(paste->m_textList.GetTail());
    EXPECT_EQ(paste->GetPastedText(), first);
    EXPECT_EQ(std::wstring(CString(first->m_Text)), L"AB    C");
    EXPECT_EQ(std::wstring(CString(second->m_Text)), L"D");
    EXPECT_DOUBLE_EQ(first->m_ptOrigin.y, 0.0);
    // Y grows upward, so the second line sits one text height below the first, at a negative Y.
    EXPECT_DOUBLE_EQ(second->m_ptOrigin.y, -first->m_dHeight);
    EXPECT_EQ(first->m_nLeMethod, TheProgramSettings().font.lemethod);

    Place(100, 50);
    ASSERT_EQ(host.m_placed.size(), 1u);
    // The texts are laid out from zero, so the offset equals the click.
    EXPECT_EQ(host.m_placed[0].args.offset, CDoublePoint(100, 50));
    EXPECT_EQ(host.m_placed[0].args.origin, CDoublePoint(100, 50));
    EXPECT_EQ(host.m_placed[0].texts, (std::vector<std::wstring>{L"AB    C", L"D"}));
    // Pasted texts are not sent behind the other entities, unlike copies from the buffer.
    EXPECT_TRUE(host.m_movedBack.empty());
    // The texts stay and place again.
    Place(0, 0);
    EXPECT_EQ(host.m_placed.size(), 2u);

    // Text mode: magnification, scale, angle, magnification.
    EXPECT_EQ(LastFieldLabel(), L"Magnification");
    CPDFuncManager::ToggleInputMode();
    EXPECT_EQ(host.m_fieldCount, 2);
    CPDFuncManager::ToggleInputMode();
    EXPECT_EQ(LastFieldLabel(), L"Angle");
    CPDFuncManager::ToggleInputMode();
    EXPECT_EQ(LastFieldLabel(), L"Magnification");

    // Back deletes the texts and answers 1, so the manager ends the command.
    EXPECT_EQ(paste->Back(), 1);
    EXPECT_TRUE(paste->m_textList.IsEmpty());
    EXPECT_EQ(paste->HasInput(), 0);
    CPDFuncManager::Back();
    EXPECT_EQ(CPDFuncManager::IsInterruptActive(), 0);
}

TEST_F(PasteCommand, AClipboardWithoutTextPlacesNothing)
{
    // Emptying the clipboard first keeps the result independent of what an earlier test or program
    // left there.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    CPaste* paste = StartText();
    ASSERT_NE(paste, nullptr);
    EXPECT_TRUE(paste->m_textList.IsEmpty());
    // With no texts there is no first one to return, so callers of GetPastedText must allow for
    // null.
    EXPECT_EQ(paste->GetPastedText(), nullptr);
    Place(10, 10);
    EXPECT_TRUE(host.m_placed.empty());
}

TEST(PastedText, LinesAreSplitTabbedTrimmedAtTheEndAndCutToTheTextLimit)
{
    struct Case {
        const wchar_t* text;
        std::vector<std::wstring> lines;
    };
    const std::wstring longLine(300, L'x');
    // 254 units plus a surrogate pair make 256, one over the limit of 255. The pair is dropped
    // whole, which leaves 254 and no half character.
    const std::wstring wide = std::wstring(254, L'y') + L"\U0001F600";   // a pair would pass 255 units
    // Empty lines inside the text are kept, but those at the end are dropped, so a lone CR LF
    // gives no lines at all. The pointers into longLine and wide stay valid because both strings
    // outlive the table.
    const Case cases[] = {
        {L"A\r\nB", {L"A", L"B"}},
        {L"A\r\n\r\nB\r\n\r\n", {L"A", L"", L"B"}},
        {L"\t\t", {L"        "}},
        {L"A\nB\rC", {L"A\nB\rC"}},   // only CR LF breaks a line
        {L"", {}},
        {L"\r\n", {}},
        {longLine.c_str(), {std::wstring(255, L'x')}},
        {wide.c_str(), {std::wstring(254, L'y')}},
    };
    for (const Case& c : cases) {
        CStringList lines;
        CPaste::SplitPastedText(c.text, lines);
        std::vector<std::wstring> got;
        for (POSITION pos = lines.GetHeadPosition(); pos;) {
            got.emplace_back(static_cast<const wchar_t*>(lines.GetNext(pos)));
        }
        // The failure message shows at most 20 characters, which keeps the long cases readable.
        EXPECT_EQ(got, c.lines) << std::wstring(c.text).substr(0, 20);
    }
}

TEST(PastedText, MagnificationTextsShowTheShortestDecimals)
{
    // The sum is slightly above 1.3 in doubles and must still read 1.3. A whole number keeps one
    // decimal, and 0.25 is not rounded to one place.
    EXPECT_EQ(std::wstring(CPaste::FormatMagnification(1.0 + 0.1 + 0.1 + 0.1)), L"1.3");
    EXPECT_EQ(std::wstring(CPaste::FormatMagnification(1.0)), L"1.0");
    EXPECT_EQ(std::wstring(CPaste::FormatMagnification(0.25)), L"0.25");
}

} // namespace pastetest
