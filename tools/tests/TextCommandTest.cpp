// The text commands on a test page: where the string comes from, the flags
// of new texts, texts fitted into a box, string change and size change.

#include "tools/tests/TextToolTestKit.h"

#include "tools/PDTextArea.h"
#include "tools/PDTextSizeChange.h"
#include "tools/PDTextYoko.h"

namespace {

// Runs the text commands on a test page and checks the preview, the placed entities and the
// messages sent to the view. The second argument of Begin chooses the form: 0 and 1 place
// horizontal and vertical text, 2 fits text into a box, 5 changes strings and 6 changes sizes. A
// placed string comes from numbering, the dialog or the input box, and a ^ typed in it becomes a
// line break except in box text. Tests that loop over cases share one fixture, so they clear the
// page and reset what the previous round changed before calling Begin again.
constexpr UINT kTextViewPaintAgain = 33900;

} // namespace

TEST_F(TextToolFixture, PlacedStringComesFromDialogBoxOrNumberingBySettings)
{
    struct Case {
        int dialogInput;
        int numbering;
        const wchar_t* placed;  // null: from the numbering
        bool dialogRuns;
        bool preview;
    };
    // Numbering wins over the dialog: with both on, no dialog runs and the number is placed. The
    // AB row uses the string the fixture's input box holds without being set here.
    const Case cases[] = {
        {1, 0, L"DLG", true, false},
        {1, 1, nullptr, false, true},
        {0, 0, L"AB", false, true},
        {0, 1, nullptr, false, true},
    };
    for (const Case& c : cases) {
        TheProgramSettings().textinput.compatibleVer4 = c.dialogInput;
        // Switched off in each round, since the round before may have turned numbering on.
        TheProgramSettings().numbering.countup = 0;
        if (c.numbering != 0) {
            NumberingOn();
        }
        dialogs.m_inputRuns = 0;
        dialogs.m_answerText = L"DLG";
        ClearPage();
        Begin(4, 0);
        // A preview exists when the string is known before the click. In plain dialog mode it is
        // known only afterwards, so there is nothing to show.
        EXPECT_EQ(Preview() != nullptr, c.preview) << c.dialogInput << c.numbering;
        Click(50, 60);
        const std::vector<CText*> placed = AddedOf<CText>();
        ASSERT_EQ(placed.size(), 1u) << c.dialogInput << c.numbering;
        EXPECT_EQ(CString(placed[0]->m_Text), CString(c.placed != nullptr ? c.placed : L"N01"));
        EXPECT_TRUE(placed[0]->m_ptOrigin.IsSame(CDoublePoint(50, 60), 1e-9));
        EXPECT_EQ(dialogs.m_inputRuns, c.dialogRuns ? 1 : 0);
        // The result follows the dialog setting alone, and so is 1 even in the row where numbering
        // kept the dialog from running.
        EXPECT_EQ(CPDFuncManager::GetActiveTool()->CancelOnUndo(), c.dialogInput);
    }
}

TEST_F(TextToolFixture, NumberedTextsCountUpAndThePreviewShowsTheNextOne)
{
    NumberingOn();
    Begin(4, 0);
    EXPECT_EQ(texts.LastInputBox(), 0);
    ASSERT_NE(Preview(), nullptr);
    EXPECT_EQ(CString(Preview()->m_Text), CString(L"N01"));
    Click(10, 10);
    // The preview runs one ahead of the page: placing N01 moves it to N02, and after two clicks it
    // shows N03.
    EXPECT_EQ(CString(Preview()->m_Text), CString(L"N02"));
    Click(20, 10);
    const std::vector<CText*> placed = AddedOf<CText>();
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(CString(placed[0]->m_Text), CString(L"N01"));
    EXPECT_EQ(CString(placed[1]->m_Text), CString(L"N02"));
    EXPECT_EQ(CString(Preview()->m_Text), CString(L"N03"));
    // Numbered strings do not join the typed-text history.
    EXPECT_TRUE(texts.m_history.empty());
}

TEST_F(TextToolFixture, BoxStringWithMarksBreaksLinesAndJoinsTheHistoryAsTyped)
{
    texts.m_inputText = L"A^B";
    Begin(4, 0);
    EXPECT_EQ(texts.LastInputBox(), 1);
    ASSERT_NE(Preview(), nullptr);
    // The mark becomes a CR LF pair in the preview and the placed text, while the history keeps
    // A^B so that the string can be entered again as typed.
    EXPECT_EQ(CString(Preview()->m_Text), CString(L"A\r\nB"));
    Click(30, 40);
    const std::vector<CText*> placed = AddedOf<CText>();
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(CString(placed[0]->m_Text), CString(L"A\r\nB"));
    ASSERT_EQ(texts.m_history.size(), 1u);
    EXPECT_EQ(texts.m_history[0], L"A^B");
    EXPECT_EQ(view.Count(WM_COMMAND, kTextViewPaintAgain), 1);
    EXPECT_EQ(view.Count(WM_COMMAND, VC_POINTER_MOVE), 1);
}

TEST_F(TextToolFixture, NothingIsPlacedWithoutAString)
{
    // In box mode an empty string is reported to the user by a notice; the dialog mode further
    // down must stay silent.
    texts.m_inputText = L"";
    Begin(4, 0);
    Click(30, 40);
    EXPECT_TRUE(Added().empty());
    EXPECT_EQ(view.Count(VM_INFO_TEXT, IDS_TEXT_NO_STRING), 1);

    // The dialog's Cancel and its empty string place nothing, silently.
    TheProgramSettings().textinput.compatibleVer4 = 1;
    Begin(4, 0);
    // Cancel comes with a filled string to show that the answer alone stops the placement, and OK
    // comes with an empty one to show that the string is tested too.
    for (int answer : {IDCANCEL, IDOK}) {
        dialogs.m_answer = answer;
        dialogs.m_answerText = answer == IDOK ? L"" : L"X";
        Click(30, 40);
    }
    EXPECT_EQ(dialogs.m_inputRuns, 2);
    EXPECT_TRUE(Added().empty());
    // The notice counted in the first half is no longer in the record, so this zero speaks for the
    // two dialog runs alone.
    EXPECT_EQ(view.Count(VM_INFO_TEXT, IDS_TEXT_NO_STRING), 0);
}

TEST_F(TextToolFixture, DialogModeMarksThePositionAndTakesTheDialogsDirection)
{
    TheProgramSettings().textinput.compatibleVer4 = 1;
    dialogs.m_answerText = L"P^Q";
    // The dialog hands back vertical although it was opened with horizontal, so the placed text
    // shows which of the two directions wins.
    dialogs.m_verticalOut = 1;
    Begin(4, 0);
    EXPECT_EQ(Band(), nullptr);
    Click(70, 80);
    // The mark has to be there while the dialog is open and gone afterwards; hence one mark and
    // one clear command, and an empty textDocument at the end.
    EXPECT_TRUE(dialogs.m_markOnDuringDialog);
    EXPECT_TRUE(dialogs.m_markedPoint.IsSame(CDoublePoint(70, 80), 1e-9));
    EXPECT_EQ(dialogs.m_verticalIn, 0);
    EXPECT_FALSE(TheDrawingToolState().textFollowUp);
    EXPECT_EQ(TheDrawingToolState().textDocument, nullptr);
    EXPECT_EQ(texts.CommandCount(FC_MARK_TEXT_POSITION), 1);
    EXPECT_EQ(texts.CommandCount(FC_CLEAR_TEXT_POSITION), 1);
    const std::vector<CText*> placed = AddedOf<CText>();
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0]->m_bVertical, 1);
    EXPECT_EQ(CString(placed[0]->m_Text), CString(L"P\r\nQ"));
    ASSERT_EQ(texts.m_history.size(), 1u);
    EXPECT_EQ(texts.m_history[0], L"P^Q");
    // The next text starts from the direction the dialog chose.
    Click(90, 80);
    EXPECT_EQ(dialogs.m_verticalIn, 1);
}

TEST_F(TextToolFixture, NewTextFlagsFollowTheSettingsExceptOnTheOlderDrawingForm)
{
    struct Case {
        int kind;
        LRESULT older;
        int vertical, proportional, leftward;
    };
    // Proportional reaches horizontal texts and the leftward flag vertical ones, each on the
    // current form only. The older form sets both to 0 but leaves the direction as chosen.
    const Case cases[] = {
        {0, 0, 0, 1, 0},
        {0, 1, 0, 0, 0},
        {1, 0, 1, 0, 1},
        {1, 1, 1, 0, 0},
    };
    // All settings are switched on, so a 0 in the table means that the command held the flag back
    // and not that the setting was off.
    TheProgramSettings().font.proportional = 1;
    TheProgramSettings().font.vtextlfleft = 1;
    TheProgramSettings().font.lemethod = 2;
    for (const Case& c : cases) {
        texts.m_olderForm = c.older;
        ClearPage();
        Begin(4, c.kind);
        ASSERT_NE(Preview(), nullptr);
        // The preview must carry the same flag as the text placed later, or it would show lines
        // running the wrong way.
        EXPECT_EQ(Preview()->m_bLfLeft, c.leftward);
        Click(10, 20);
        const std::vector<CText*> placed = AddedOf<CText>();
        ASSERT_EQ(placed.size(), 1u);
        const CText& t = *placed[0];
        EXPECT_EQ(t.m_bVertical, c.vertical) << c.kind << c.older;
        EXPECT_EQ(t.m_bProportional, c.proportional) << c.kind << c.older;
        EXPECT_EQ(t.m_bLfLeft, c.leftward) << c.kind << c.older;
        // The line-end method is taken over on both forms, unlike the two flags above.
        EXPECT_EQ(t.m_nLeMethod, 2);
    }
}

TEST_F(TextToolFixture, TextsTakeTheTextAttributePreset)
{
    DssAttribute& preset = TheAppSettingValues().dssAtt[kTextAttributePreset];
    preset.enable = 1;
    preset.layer = 7;
    // Colour comes from the layer but style from the preset, so both routes are covered. The layer
    // is therefore given values that differ from the preset's.
    preset.colorByLayer = 1;
    preset.styleByLayer = 0;
    preset.style = 2;
    preset.width = 3;
    texts.AddLayer(7, RGB(1, 2, 3), 4, 5);
    Begin(4, 0);
    Click(10, 20);
    const std::vector<CText*> placed = AddedOf<CText>();
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0]->m_nLayer, 7);
    EXPECT_EQ(placed[0]->m_Color, RGB(1, 2, 3));
    EXPECT_EQ(placed[0]->m_nLst, 2);
    // The pen is stored one below the preset width: 3 gives 2.
    EXPECT_EQ(placed[0]->m_nPen, 2);
}

TEST(TextAreaSize, IsTheCurrentSizeOrTheWholeBoxHeightButNeverBelowOne)
{
    struct Case {
        double current, height, size;
    };
    // All rows agree with one rule: cut the height to a whole number, raise it to at least 1, then
    // take the smaller of that and the current size. So 4.6 gives 4 and 0.4 gives 1, but a current
    // size of 0.5 stays 0.5 because the lower limit applies to the height.
    const Case cases[] = {
        {7.0, 5.0, 5.0}, {7.0, 4.6, 4.0}, {3.5, 10.0, 3.5}, {7.0, 7.0, 7.0},
        {7.0, 0.4, 1.0}, {7.0, 0.0, 1.0}, {0.5, 0.3, 0.5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CPDTextArea::SizeForBoxHeight(c.current, c.height), c.size) << c.current << " " << c.height;
    }
}

TEST_F(TextToolFixture, BoxTextFitsTheBoxInOneLine)
{
    texts.m_inputText = L"AB^CD";
    Begin(4, 2);
    Click(100, 50);
    EXPECT_EQ(PointCount(), 1);
    Click(160, 45.4);  // 4.6 high, drawn upwards from the lower corner
    const std::vector<CText*> placed = AddedOf<CText>();
    ASSERT_EQ(placed.size(), 1u);
    const CText& t = *placed[0];
    // The box is 50 - 45.4 = 4.6 high, which is cut to 4 and is below the current size.
    EXPECT_EQ(t.m_dHeight, 4.0);
    EXPECT_EQ(t.m_nAreaKind, 1);
    EXPECT_EQ(t.m_bProportional, 0);
    EXPECT_EQ(t.m_dAngle, 0.0);
    EXPECT_DOUBLE_EQ(t.m_rcArea.x1, 100.0);
    EXPECT_DOUBLE_EQ(t.m_rcArea.x2, 160.0);
    // The absolute value is used because the test leaves open which of y1 and y2 is the larger.
    EXPECT_DOUBLE_EQ(std::fabs(t.m_rcArea.y2 - t.m_rcArea.y1), 4.6);
    // Box text stays on one line, so the mark is removed and not turned into a break as in placed
    // texts.
    EXPECT_EQ(CString(t.m_Text).Find(L'\n'), -1);
    EXPECT_EQ(CString(t.m_Text).Find(L'^'), -1);
    EXPECT_EQ(PointCount(), 0);
    EXPECT_EQ(texts.m_history, std::vector<std::wstring>{L"AB^CD"});

    // A box lower than one unit still makes a text that can be seen.
    Click(0, 0);
    Click(50, 0.4);
    ASSERT_EQ(AddedOf<CText>().size(), 2u);
    EXPECT_EQ(AddedOf<CText>()[1]->m_dHeight, 1.0);
}

TEST_F(TextToolFixture, BoxTextRefusesTheSameCornerAndAnEmptyStringAndStepsBack)
{
    Begin(4, 2);
    Click(10, 10);
    Click(10, 10);
    EXPECT_EQ(Warnings(IDS_TOOL_SAME_POINT), 1);
    EXPECT_EQ(PointCount(), 1);
    // The string is emptied after the first corner, which shows that it is read when the second
    // corner is clicked. The refusal keeps the first corner, so the user can enter a string and
    // click again.
    texts.m_inputText = L"";
    Click(40, 20);
    EXPECT_EQ(view.Count(VM_INFO_TEXT, IDS_TEXT_NO_STRING), 1);
    EXPECT_EQ(PointCount(), 1);
    EXPECT_TRUE(Added().empty());
    EXPECT_EQ(BackStep(), 1);
    EXPECT_EQ(PointCount(), 0);
    EXPECT_EQ(BackStep(), 0);
}

TEST_F(TextToolFixture, StringChangeTakesOneTextOrTheTextsOfAnArea)
{
    CText* a = PageText(CDoublePoint(50, 50), L"A");
    CText* b = PageText(CDoublePoint(150, 50), L"B");
    // The segment lies inside the area picked below and must be left out of the list of changed
    // texts.
    AddPageSegment(CDoublePoint(100, 20), CDoublePoint(120, 20));
    Begin(4, 5);
    EXPECT_EQ(CPDFuncManager::WantsSnap(), 0);
    Click(50, 50);
    EXPECT_EQ(dialogs.m_changeRuns, 1);
    EXPECT_EQ(dialogs.m_changed, std::vector<CEntity*>{a});
    EXPECT_EQ(PointCount(), 0);

    Click(20, 90);  // empty paper: an area starts
    EXPECT_EQ(PointCount(), 1);
    EXPECT_EQ(dialogs.m_changeRuns, 1);
    // The area from (20, 90) to (190, 10) holds both texts and the segment; one dialog run takes
    // both texts together, in the order they were put on the page.
    Click(190, 10);
    EXPECT_EQ(dialogs.m_changeRuns, 2);
    EXPECT_EQ(dialogs.m_changed, (std::vector<CEntity*>{a, b}));

    // An area without texts changes nothing.
    Click(200, 200);
    Click(250, 250);
    EXPECT_EQ(dialogs.m_changeRuns, 2);

    // With numbering on the view renumbers the picked texts instead.
    NumberingOn();
    // Numbering replaces the dialog: the view gets one renumber message and the run count stays at
    // 2.
    Click(150, 50);
    EXPECT_EQ(dialogs.m_changeRuns, 2);
    EXPECT_EQ(view.CountMessage(VM_RENUMBER_TEXTS), 1);
    EXPECT_EQ(page->m_pList->GetCount(), 4);
}

TEST_F(TextToolFixture, SizeChangeStepsWholeSizesAndBackRestoresTheStartingSize)
{
    CText* t = PageText(CDoublePoint(50, 50), L"AB", 3.5);
    Begin(4, 6);
    Click(50, 50);
    EXPECT_EQ(PointCount(), 1);
    EXPECT_EQ(t->m_nSelect, 1);
    // The bar steps in whole sizes, so 3.5 is shown as 3. The text itself still has 3.5, and that
    // value is what Back must restore.
    EXPECT_EQ(bar.m_fields[0].text, L"3");
    EXPECT_EQ(bar.m_fields[0].kind, 1);
    EXPECT_EQ(bar.m_fields[0].bounded, 1);
    EXPECT_EQ(bar.m_fields[0].minimum, 1.0);
    EXPECT_EQ(bar.m_fields[0].maximum, 1280.0);
    // Bar values act at once on the picked text in the page, without a confirming click.
    CPDFuncManager::OnInputBarValue(4);
    CPDFuncManager::OnInputBarValue(5);
    EXPECT_EQ(t->m_dHeight, 5.0);
    EXPECT_EQ(BackStep(), 1);
    EXPECT_EQ(t->m_dHeight, 3.5);
    EXPECT_EQ(t->m_nSelect, 0);
    EXPECT_EQ(PointCount(), 0);
    // Stepping back must leave no trace for undo: the text was changed in place, so nothing may be
    // removed or added.
    EXPECT_EQ(view.CountMessage(VM_REMOVE_ENTITY), 0);
    EXPECT_TRUE(Added().empty());
}

TEST_F(TextToolFixture, SizeChangeReplacesTheTextInOneUndoStep)
{
    struct Case {
        bool typed;
        double value;
        double placed;  // 0: nothing placed
    };
    // A click confirms the size last set on the bar, 6, while a typed 12 replaces it. The values 0
    // and 2000 fall outside the range 1 to 1280, so nothing is placed and the text stays picked.
    const Case cases[] = {{false, 6, 6}, {true, 12, 12}, {true, 0, 0}, {true, 2000, 0}};
    for (const Case& c : cases) {
        ClearPage();
        CText* t = PageText(CDoublePoint(50, 50), L"AB", 3.5);
        Begin(4, 6);
        Click(50, 50);
        CPDFuncManager::OnInputBarValue(6);
        if (c.typed) {
            Type(c.value);
        } else {
            Click(300, 200);
        }
        const std::vector<CEntity*> added = Added();
        if (c.placed == 0.0) {
            EXPECT_TRUE(added.empty()) << c.value;
            EXPECT_EQ(PointCount(), 1) << c.value;
            // Lets go of the text that is still picked before the next round clears the page.
            BackStep();
            continue;
        }
        // The page's text goes (no commit), its copy comes (commit): one step.
        const KvSentMessage* removal = nullptr;
        // Both positions start at 0, so if no addition was sent, the strict comparison below fails
        // instead of passing by chance.
        size_t removalAt = 0, additionAt = 0;
        for (size_t i = 0; i < view.m_sent.size(); ++i) {
            if (view.m_sent[i].message == VM_REMOVE_ENTITY) {
                removal = &view.m_sent[i];
                removalAt = i;
            }
            if (view.m_sent[i].message == VM_ADD_ENTITIES) {
                additionAt = i;
            }
        }
        ASSERT_NE(removal, nullptr);
        EXPECT_EQ(removal->wParam, reinterpret_cast<WPARAM>(t));
        EXPECT_EQ(removal->lParam, 0);
        EXPECT_LT(removalAt, additionAt);
        EXPECT_EQ(t->m_dHeight, 3.5);  // undo brings it back as it was picked
        EXPECT_EQ(t->m_nSelect, 0);
        ASSERT_EQ(added.size(), 1u) << c.value;
        auto* copy = dynamic_cast<CText*>(added[0]);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->m_dHeight, c.placed);
        EXPECT_EQ(copy->m_nSelect, 0);
        EXPECT_EQ(PointCount(), 0);
    }
}

TEST_F(TextToolFixture, SizeChangeRefusesATextInAGroupAndChangesTextsAlongAnArc)
{
    // Both texts carry group number 1, which makes them one group. Resizing one member alone is
    // refused with a warning and nothing is picked.
    CText* grouped = PageText(CDoublePoint(50, 50), L"G");
    grouped->m_nGroup = 1;
    grouped->m_nGroupNo = 1;
    auto* last = PageText(CDoublePoint(52, 80), L"H");
    last->m_nGroup = 3;
    last->m_nGroupNo = 1;
    Begin(4, 6);
    Click(50, 50);
    EXPECT_EQ(Warnings(24524), 1);
    EXPECT_EQ(PointCount(), 0);

    auto* arcText = new CCircumStr;
    arcText->m_ptCenter = CDoublePoint(200, 150);
    arcText->m_dRadius = 30;
    // The full sweep puts the click at (230, 150), 30 to the right of the centre, on the text's
    // circle.
    arcText->m_dSweepAngle = 2 * M_PI;
    arcText->m_dHeight = 8;
    arcText->SetText(L"ARC");
    page->m_pList->AddTail(arcText);
    Click(230, 150);
    ASSERT_EQ(PointCount(), 1);
    EXPECT_EQ(bar.m_fields[0].text, L"8");
    CPDFuncManager::OnInputBarValue(9);
    Click(300, 250);
    const std::vector<CCircumStr*> onPage = AddedOf<CCircumStr>();  // the picked one stays in this test page
    ASSERT_EQ(onPage.size(), 2u);
    EXPECT_EQ(onPage[1]->m_dHeight, 9.0);
    // The picked text was at 9 while the bar was in use and must be back at 8, with the new size
    // in the copy only.
    EXPECT_EQ(arcText->m_dHeight, 8.0);
}

TEST_F(TextToolFixture, ThePreviewFollowsTheCurrentTextSettings)
{
    Begin(4, 0);
    ASSERT_NE(Preview(), nullptr);
    CEntity::SetCurrentTextSize(11.0);
    CEntity::SetCurrentTextAngle(90.0);
    CEntity::SetCurrentTextPosiH(2);
    texts.m_inputText = L"NEW^LINE";
    // One call announces all the changes made above; the preview then has the new size, angle,
    // position and string, and the view gets a single pointer move.
    CPDFuncManager::OnTextSettingsChanged();
    EXPECT_EQ(Preview()->m_dHeight, 11.0);
    EXPECT_EQ(Preview()->m_dAngle, 90.0);
    EXPECT_EQ(Preview()->m_nPosiH, 2);
    EXPECT_EQ(CString(Preview()->m_Text), CString(L"NEW\r\nLINE"));
    EXPECT_EQ(view.Count(WM_COMMAND, VC_POINTER_MOVE), 1);

    // Leaving the command takes the preview away and hides the box.
    CPDFuncManager::SetFuncType(&view, page, 1);
    EXPECT_EQ(texts.LastInputBox(), 0);
}
