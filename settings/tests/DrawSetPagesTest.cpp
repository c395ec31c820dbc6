// The Dimension, Character and Attributes pages of the drawing settings,
// each run in a sheet of its own and driven as the user drives them.
#include <gtest/gtest.h>

#include "common/MeasureGripEdit.h"
#include "controls/CBPropertySheet.h"
#include "controls/FontComboBox.h"
#include "outside/entcore/Entity.h"
#include "platform/afx/WinApp.h"
#include "platform/core/ResourceTable.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/CommCtrl.h"
#include "settings/AppSettingValues.h"
#include "settings/DssAttPage.h"
#include "settings/DssMesurementPage.h"
#include "settings/DssTextPage.h"
#include "settings/DssPageServices.h"
#include "settings/LayerTable.h"
#include "settings/ProgramSettings.h"
#include "settings/SettingsHost.h"
#include "settings/tests/MessageLogWnd.h"

#include <functional>
#include <memory>

namespace {

// This string id serves twice: as the title of the sheet and as the key by which the scripted user
// finds it.
constexpr UINT kSheetCaption = 24348;

// The main window: answers the Ver4.0 question and logs the rest.
class FrameWnd : public CMessageLogWnd {
public:
    // Set by a test before its page opens; FALSE leaves the page in its ordinary form.
    BOOL m_ver40 = FALSE;

protected:
    // The Ver4.0 question is answered here and so stays out of the log. A font command is acted on
    // and still falls through to the base class, so tests can find it in the log afterwards.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_QUERY_VER40_FORM)
            return m_ver40;
        // The frame hands a new font to Entcore, as the real one does.
        if (message == WM_COMMAND && LOWORD(wParam) == ID_TEXT_FONT_CHANGED)
            CEntity::SetCurrentTextFont(TheProgramSettings().font.name, TheProgramSettings().font.charset);
        return CMessageLogWnd::WindowProc(message, wParam, lParam);
    }
};

// Entcore's dimension and text defaults, kept and put back around a test.
struct EntityDefaults {
    // The slots have no names, so Save and Restore must agree on the order: height, text size,
    // arrow, change value, mimi, amount, distance.
    double mm[7];
    WORD keta, cut, mark;
    double textSize, textAngle, slant, wratio, pratio, pitch;
    BOOL bold, underline;
    WORD posiH, posiV;
    CString face;
    BYTE charSet;

    // Must run before the first Restore, since the numeric fields have no initial values of their
    // own.
    void Save()
    {
        mm[0] = CEntity::GetCurrentMMHeight();
        mm[1] = CEntity::GetCurrentMMTextSize();
        mm[2] = CEntity::GetCurrentMMArrow();
        mm[3] = CEntity::GetCurrentMMChgVal();
        mm[4] = CEntity::GetCurrentMMMimi();
        mm[5] = CEntity::GetCurrentMMAmount();
        mm[6] = CEntity::GetCurrentMMDist();
        keta = CEntity::GetCurrentMMKeta();
        cut = CEntity::GetCurrentMMDecimalCut();
        mark = CEntity::GetCurrentMMMark();
        textSize = CEntity::GetCurrentTextSize();
        textAngle = CEntity::GetCurrentTextAngle();
        slant = CEntity::GetCurrentTextSlant();
        wratio = CEntity::GetCurrentTextWratio();
        pratio = CEntity::GetCurrentTextPratio();
        pitch = CEntity::GetCurrentTextPitch();
        bold = CEntity::GetCurrentTextBold();
        underline = CEntity::GetCurrentTextUnderLine();
        posiH = CEntity::GetCurrentTextPosiH();
        posiV = CEntity::GetCurrentTextPosiV();
        face = CEntity::GetCurrentTextFontName();
        charSet = CEntity::GetCurrentTextCharSet();
    }
    // Mirrors Save slot by slot. The face and the character set were read separately but go back
    // in one call. A default added to one method has to be added to the other, or a test's value
    // leaks into the next test.
    void Restore() const
    {
        CEntity::SetCurrentMMHeight(mm[0]);
        CEntity::SetCurrentMMTextSize(mm[1]);
        CEntity::SetCurrentMMArrow(mm[2]);
        CEntity::SetCurrentMMChgVal(mm[3]);
        CEntity::SetCurrentMMMimi(mm[4]);
        CEntity::SetCurrentMMAmount(mm[5]);
        CEntity::SetCurrentMMDist(mm[6]);
        CEntity::SetCurrentMMKeta(keta);
        CEntity::SetCurrentMMDecimalCut(cut);
        CEntity::SetCurrentMMMark(mark);
        CEntity::SetCurrentTextSize(textSize);
        CEntity::SetCurrentTextAngle(textAngle);
        CEntity::SetCurrentTextSlant(slant);
        CEntity::SetCurrentTextWratio(wratio);
        CEntity::SetCurrentTextPratio(pratio);
        CEntity::SetCurrentTextPitch(pitch);
        CEntity::SetCurrentTextBold(bold);
        CEntity::SetCurrentTextUnderLine(underline);
        CEntity::SetCurrentTextPosiH(posiH);
        CEntity::SetCurrentTextPosiV(posiV);
        CEntity::SetCurrentTextFont(face, charSet);
    }
};

// Settings, Entcore defaults and page services are global, so the fixture saves or resets them
// around each test. A test sets the globals it needs, builds a page, passes a script to Run, and
// then checks the globals, m_boxes and the frame's log.
class DrawSetPagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KvSetApplicationModule(L"KorvaneG");
        AfxSetResourceHandle(AfxGetInstanceHandle());
        KvSetResourceLanguage(1033);
        // The window has to exist before its handle is handed to the settings code on the next
        // line.
        ASSERT_TRUE(m_frame.CreateTop());
        SetSettingsMainWindow(m_frame.m_hWnd);
        // Both copies are taken before the globals are overwritten with default objects; the other
        // way round, TearDown would put back the defaults instead of the earlier settings.
        m_savedSettings = TheProgramSettings();
        m_savedApp = TheAppSettingValues();
        TheProgramSettings() = CProgramSettings();
        TheAppSettingValues() = AppSettingValues();
        m_entity.Save();
        // At factor 1 lengths are neither multiplied nor divided. Tests of the linked display set
        // their own factor afterwards.
        SetMeasureScaleFactor(1.0);
        DssPageServices services;
        // A fixed text, so the scale note on the Dimension page can be compared word for word.
        services.scaleText = [] { return CString(L"1/1"); };
        SetDssPageServices(services);
    }
    // The services and the main window handle are withdrawn before the frame window is destroyed,
    // so the settings code is not left holding a handle to a dead window.
    void TearDown() override
    {
        SetDssPageServices(DssPageServices());
        SetMeasureScaleFactor(1.0);
        m_entity.Restore();
        SetSettingsMainWindow(nullptr);
        m_frame.DestroyWindow();
        TheProgramSettings() = m_savedSettings;
        TheAppSettingValues() = m_savedApp;
        KvSetResourceLanguage(0);
    }
    // Runs a sheet holding the one page with the script; answers its result.
    INT_PTR Run(CPropertyPage& page, std::function<void(CDialogDriver&)> script)
    {
        // The scripted user lives for one Run. Answers are queued and the script registered before
        // DoModal, because nothing after that call runs until the sheet has closed.
        CScriptedUser user;
        for (int answer : m_answers)
            user.QueueMessageBoxAnswer(answer);
        CCBPropertySheet sheet(kSheetCaption);
        sheet.AddPage(&page);
        user.OnDialog(kSheetCaption, [&](CDialogDriver& d) { script(d); });
        const INT_PTR result = sheet.DoModal();
        // Pages may post commands to the frame while closing. Pumping here delivers them, so the
        // log is filled before the caller looks at it.
        CScriptedUser::Pump();
        // Copied out because the scripted user ends with this function. Each Run replaces the
        // boxes of the one before.
        m_boxes = user.MessageBoxes();
        return result;
    }
    // Gives the command ids in the order they arrived. The low word of wParam is the id; the high
    // word holds the notification code and is dropped.
    std::vector<UINT> Commands() const
    {
        std::vector<UINT> ids;
        for (const LoggedMessage& m : m_frame.log)
            if (m.message == WM_COMMAND)
                ids.push_back(LOWORD(m.wParam));
        return ids;
    }
    // Tells a script whether an OK click was refused: once the sheet has accepted it, the modal
    // loop is told to stop and ContinueModal gives FALSE, although the script is still running.
    static bool Running(CDialogDriver& d) { return d.Dialog()->ContinueModal() != FALSE; }

    FrameWnd m_frame;
    CProgramSettings m_savedSettings;
    AppSettingValues m_savedApp;
    EntityDefaults m_entity;
    std::vector<int> m_answers;
    std::vector<CScriptedUser::MessageBoxShown> m_boxes;
};

// ---- Dimension ----

constexpr int kHeightBox = 1151;
constexpr int kArrowBox = 1160;
constexpr int kMarkList = 1161;
constexpr int kDecimalBox = 1156;
constexpr int kLinkBox = 2312;
constexpr int kLinkNote = 2313;
// This box is on the Character page and the function list below is on the Attributes page. They
// serve as probes when all three pages are opened in turn.
constexpr int kSizeBox = 1202;
constexpr int kFunctionList = 1412;

TEST_F(DrawSetPagesTest, DimensionScaleHelpersRoundHalfUpAndMapTheFourVer40Marks)
{
    // 100 / 3 is 33.3 and gives 33, while 100 / 8 is 12.5 and gives 13. A half goes up in
    // multiplication too: 2.5 * 1 gives 3. A factor below one enlarges on division: 100 / 0.5 is
    // 200.
    const struct {
        double value, factor;
        BOOL divide;
        double expected;
    } scaled[] = {
        {100, 3, TRUE, 33}, {100, 8, TRUE, 13}, {25, 10, TRUE, 3}, {50, 2, FALSE, 100}, {2.5, 1, FALSE, 3},
        {100, 0.5, TRUE, 200},
    };
    for (const auto& c : scaled)
        EXPECT_EQ(ScaleDimensionValue(c.value, c.factor, c.divide), c.expected)
            << c.value << (c.divide ? " / " : " * ") << c.factor;
    // Seven mark values share four list entries: 1 to 4 all fall on entry 1, 5 on entry 2 and 6 on
    // entry 3.
    const int valueToIndex[7] = {0, 1, 1, 1, 1, 2, 3};
    for (int v = 0; v < 7; ++v)
        EXPECT_EQ(DimMarkValueToIndex(v), valueToIndex[v]) << v;
    // The way back is not an exact inverse. Entry 1 gives 1, so a mark of 3 sent through both
    // helpers comes out as 1.
    const int indexToValue[4] = {0, 1, 5, 6};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(DimMarkIndexToValue(i), indexToValue[i]) << i;
}

TEST_F(DrawSetPagesTest, DimensionAtFactorOneGreysTheLinkAndShowsLengthsAsTheyAre)
{
    CEntity::SetCurrentMMHeight(100);
    // The link is switched on in the settings, so the greyed box must come from the factor of 1
    // and not from the stored flag.
    TheProgramSettings().dimension.linkscalevalue = 1;
    CDssMesurementPage page;
    CString height, scale;
    // These start as true, the opposite of what is expected, so a script that did not run cannot
    // pass.
    bool linkEnabled = true, noteEnabled = true;
    Run(page, [&](CDialogDriver& d) {
        height = d.Text(kHeightBox);
        scale = d.Text(2314);
        linkEnabled = d.IsEnabled(kLinkBox);
        noteEnabled = d.IsEnabled(kLinkNote);
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(height.Trim(), L"100");
    EXPECT_EQ(scale, L"( Current Scale : 1/1 )");
    EXPECT_FALSE(linkEnabled);
    EXPECT_FALSE(noteEnabled);
}

// With the link on at 1/1 the lengths show divided by ten; a typed length
// goes back multiplied, one left alone goes back exactly as it was, even
// when its display had to round it.
TEST_F(DrawSetPagesTest, DimensionLinkedLengthsApplyTypedValuesScaledAndUntouchedOnesExactly)
{
    // At factor 10 the height 100 shows as 10 and the arrow 25 as 2.5, rounded to 3. The distance
    // 12.34 divides to 1.234, so its rounded display could not give the exact value back.
    SetMeasureScaleFactor(10);
    TheProgramSettings().dimension.linkscalevalue = 1;
    CEntity::SetCurrentMMHeight(100);
    CEntity::SetCurrentMMArrow(25);
    CEntity::SetCurrentMMDist(12.34);
    CDssMesurementPage page;
    CString height, arrow;
    Run(page, [&](CDialogDriver& d) {
        height = d.Text(kHeightBox);
        arrow = d.Text(kArrowBox);
        // The typed 15 is a linked length, so OK stores 15 * 10 = 150.
        d.SetText(kHeightBox, L"15");
        d.Click(IDOK);
    });
    EXPECT_EQ(height.Trim(), L"10");
    EXPECT_EQ(arrow.Trim(), L"3");
    EXPECT_DOUBLE_EQ(CEntity::GetCurrentMMHeight(), 150);
    // Taking the arrow back from its display would give 3 * 10 = 30. Getting 25 proves that an
    // untouched box keeps its stored value.
    EXPECT_DOUBLE_EQ(CEntity::GetCurrentMMArrow(), 25);
    EXPECT_DOUBLE_EQ(CEntity::GetCurrentMMDist(), 12.34);
    EXPECT_EQ(TheProgramSettings().dimension.linkscalevalue, 1);
}

TEST_F(DrawSetPagesTest, DimensionLinkToggleRescalesAtOnceAndKeepsUntouchedLengthsExact)
{
    // The link starts on, so the three clicks in the script leave it off, on and off again.
    SetMeasureScaleFactor(10);
    TheProgramSettings().dimension.linkscalevalue = 1;
    CEntity::SetCurrentMMHeight(100);
    CEntity::SetCurrentMMArrow(25);
    CDssMesurementPage page;
    CString clearedHeight, clearedArrow, relinkedHeight;
    Run(page, [&](CDialogDriver& d) {
        d.Click(kLinkBox);  // clear
        clearedHeight = d.Text(kHeightBox);
        clearedArrow = d.Text(kArrowBox);
        // Typed while the link is off, so 70 is stored as it stands; after relinking it shows as
        // 70 / 10 = 7.
        d.SetText(kHeightBox, L"70");
        d.Click(kLinkBox);  // set again: the typed 70 is a full-scale value now
        relinkedHeight = d.Text(kHeightBox);
        d.Click(kLinkBox);  // and clear for OK
        d.Click(IDOK);
    });
    EXPECT_EQ(clearedHeight.Trim(), L"100");
    EXPECT_EQ(clearedArrow.Trim(), L"25");
    EXPECT_EQ(relinkedHeight.Trim(), L"7");
    // The link is off at OK, so the result is 70 and not 700. The arrow has been through three
    // toggles and is still 25, although its linked display is the rounded 3.
    EXPECT_DOUBLE_EQ(CEntity::GetCurrentMMHeight(), 70);
    EXPECT_DOUBLE_EQ(CEntity::GetCurrentMMArrow(), 25);
    EXPECT_EQ(TheProgramSettings().dimension.linkscalevalue, 0);
}

TEST_F(DrawSetPagesTest, DimensionVer40MarkKeepsAnUntouchedValueAndMapsAChosenEntry)
{
    // The page asks the main window for its form, and this answer gives it the short list of four
    // marks.
    m_frame.m_ver40 = TRUE;
    const struct {
        WORD current;
        int choose;  // -1: leave the list alone
        // The entry selected when the page opens, read before the script chooses anything. In the
        // third case mark 3 shows as entry 1, and choosing entry 2 then stores 5.
        int shownIndex;
        WORD applied;
    } cases[] = {
        {3, -1, 1, 3},  // "Painted arrow" shows as "Opened arrow" but stays 3
        {6, -1, 3, 6},
        {3, 2, 1, 5},   // choosing "Painted circle"
        {0, 3, 0, 6},
    };
    for (const auto& c : cases) {
        CEntity::SetCurrentMMMark(c.current);
        CDssMesurementPage page;
        std::vector<CString> items;
        int shown = -1;
        Run(page, [&](CDialogDriver& d) {
            items = d.Items(kMarkList);
            shown = d.Selection(kMarkList);
            // The list is left alone for -1. Selecting even the entry already shown would count as
            // the user's act and could hide the difference between untouched and chosen.
            if (c.choose >= 0)
                d.Select(kMarkList, c.choose);
            d.Click(IDOK);
        });
        EXPECT_EQ(items, (std::vector<CString>{L"Nothing", L"Opened arrow", L"Painted circle", L"Slash"}));
        EXPECT_EQ(shown, c.shownIndex) << c.current;
        EXPECT_EQ(CEntity::GetCurrentMMMark(), c.applied) << c.current << " choose " << c.choose;
    }
}

TEST_F(DrawSetPagesTest, DimensionRefusesSevenDecimalPlacesAndStoresNothing)
{
    CEntity::SetCurrentMMKeta(2);
    CEntity::SetCurrentMMHeight(100);
    CDssMesurementPage page;
    bool stayed = false;
    int focus = 0;
    const INT_PTR result = Run(page, [&](CDialogDriver& d) {
        // A valid height is typed beside the invalid decimal count, so the page has both a value
        // to accept and one to refuse.
        d.SetText(kHeightBox, L"80");
        d.SetText(kDecimalBox, L"7");
        d.Click(IDOK);
        // Read straight after the refused OK, while the sheet is still open. The focus is read at
        // the same moment and must be on the box at fault.
        stayed = Running(d);
        focus = d.FocusId();
        // Six is the largest count shown to be accepted. The same sheet goes on after the refusal,
        // and the second OK stores both the 6 and the 80 typed earlier.
        d.SetText(kDecimalBox, L"6");
        d.Click(IDOK);
    });
    EXPECT_TRUE(stayed);
    EXPECT_EQ(focus, kDecimalBox);
    // One box for two OK clicks: the refusal speaks once and the accepted click is silent.
    EXPECT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(CEntity::GetCurrentMMKeta(), 6);
    EXPECT_DOUBLE_EQ(CEntity::GetCurrentMMHeight(), 80);
}

// A click that cannot take the values must not rescale with a stale flag.
TEST_F(DrawSetPagesTest, DimensionLinkClickWithAFailingValueKeepsTheBoxAndTheLengths)
{
    SetMeasureScaleFactor(10);
    TheProgramSettings().dimension.linkscalevalue = 1;
    CEntity::SetCurrentMMHeight(100);
    CDssMesurementPage page;
    int link = -1;
    CString height;
    Run(page, [&](CDialogDriver& d) {
        // The link click has to read the boxes before it can rescale, and the 7 makes that reading
        // fail.
        d.SetText(kDecimalBox, L"7");
        d.Click(kLinkBox);
        link = d.CheckState(kLinkBox);
        height = d.Text(kHeightBox);
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(m_boxes.size(), 1u);
    // The click itself cleared the box, so the page has to tick it again when the values are
    // refused. The height stays at 100 / 10 = 10; rescaling with the cleared flag would show 100.
    EXPECT_EQ(link, BST_CHECKED);
    EXPECT_EQ(height.Trim(), L"10");
}

TEST_F(DrawSetPagesTest, DimensionFlagsGoToTheirSettingsAndTheCutlineBoxGreysItsDependent)
{
    // With the cutline off, box 2103 starts greyed. The click on 1415 must enable it at once,
    // without waiting for OK.
    TheProgramSettings().dimension.cutline = 0;
    CDssMesurementPage page;
    bool greyed = false, enabled = false;
    Run(page, [&](CDialogDriver& d) {
        greyed = !d.IsEnabled(2103);
        d.Click(1415);
        enabled = d.IsEnabled(2103);
        // One click on each of these boxes turns its flag on from the default settings made in
        // SetUp.
        d.Click(1398);
        d.Click(2289);
        d.Click(2298);
        d.Click(1157);
        d.Click(IDOK);
    });
    EXPECT_TRUE(greyed);
    EXPECT_TRUE(enabled);
    const CProgramSettings::Dimension& dim = TheProgramSettings().dimension;
    EXPECT_EQ(dim.cutline, 1);
    EXPECT_EQ(dim.xspFlat, 1);
    EXPECT_EQ(dim.angleOuter, 1);
    EXPECT_EQ(dim.radiusCenterNonArrow, 1);
    // This flag lives in Entcore and not in the program settings, and is checked for being set
    // rather than for a particular value.
    EXPECT_NE(CEntity::GetCurrentMMDecimalCut(), 0);
}

// The preset buttons hand the sheet full-scale values with the mark value
// and take them back into the linked display.
TEST_F(DrawSetPagesTest, DimensionPresetSeamHandsOutFullScaleValuesAndTakesThemBack)
{
    // Factor 2 makes rounding visible: the arrow 25 shows as 12.5 rounded up to 13, and 13 * 2
    // would be 26.
    SetMeasureScaleFactor(2);
    TheProgramSettings().dimension.linkscalevalue = 1;
    CEntity::SetCurrentMMHeight(90);
    CEntity::SetCurrentMMArrow(25);
    CDssMesurementPage page;
    DimPresetValues saved;
    int saves = 0;
    // The callbacks stand in for the sheet and capture locals of this test by reference, so those
    // locals must outlive the page's run. The counter shows how often the page really handed
    // values out.
    page.m_savePreset = [&](const DimPresetValues& v) { saved = v; ++saves; };
    DimPresetValues toLoad;
    toLoad.defaultHeight = 101;
    toLoad.arrowSize = 27;
    toLoad.mark = 4;
    toLoad.decimalLen = 3;
    // The load callback first answers FALSE without touching its argument, then TRUE with toLoad.
    // One page thus goes through both outcomes.
    BOOL loadAnswer = FALSE;
    page.m_loadPreset = [&](DimPresetValues& v) {
        if (loadAnswer)
            v = toLoad;
        return loadAnswer;
    };
    CString afterRefused, afterLoad;
    Run(page, [&](CDialogDriver& d) {
        d.SetText(kHeightBox, L"50");
        d.Click(1215);
        d.SetText(kDecimalBox, L"9");
        d.Click(1215);  // refused by the check: nothing handed out
        // Puts a valid count back, because the 9 would make the later checks fail as well.
        d.SetText(kDecimalBox, L"1");
        d.SetText(kHeightBox, L"44");
        // With FALSE from the callback the boxes must stay as typed, so the 44 is still there.
        d.Click(1214);  // the sheet loaded nothing
        afterRefused = d.Text(kHeightBox);
        loadAnswer = TRUE;
        d.Click(1214);
        afterLoad = d.Text(kHeightBox);
        d.Click(IDOK);
    });
    // The save button was pressed twice, but the press with 9 decimals was refused before the
    // callback.
    EXPECT_EQ(saves, 1);
    EXPECT_DOUBLE_EQ(saved.defaultHeight, 100);  // typed 50 at factor 2
    EXPECT_DOUBLE_EQ(saved.arrowSize, 25);       // untouched: not 26 from a shown 13
    EXPECT_EQ(afterRefused.Trim(), L"44");
    EXPECT_EQ(afterLoad.Trim(), L"51");          // 101 / 2 rounded half up
    EXPECT_EQ(CEntity::GetCurrentMMMark(), 4);
    EXPECT_EQ(CEntity::GetCurrentMMKeta(), 3);
    // The loaded height shows as 51, which would give 102 if read back. Storing 101 shows that a
    // loaded value counts as untouched.
    EXPECT_DOUBLE_EQ(CEntity::GetCurrentMMHeight(), 101);
    EXPECT_DOUBLE_EQ(CEntity::GetCurrentMMArrow(), 27);
}

// The Ver4.0 preset form has four marks only: a loaded mark is a choice in
// that list and is handed back as the listed one.
TEST_F(DrawSetPagesTest, DimensionVer40PresetMarksGoThroughTheFourMarkList)
{
    m_frame.m_ver40 = TRUE;
    const struct {
        // A loaded 3 selects entry 1 and comes back as 1. That differs from a current mark of 3
        // left alone, which the page keeps. Marks 0, 5 and 6 have entries of their own and come
        // back unchanged.
        int loaded, shownIndex, savedBack;
    } cases[] = {{3, 1, 1}, {6, 3, 6}, {5, 2, 5}, {0, 0, 0}};
    for (const auto& c : cases) {
        CDssMesurementPage page;
        DimPresetValues saved;
        // A value outside the marks, so a save callback that was not called shows up as a
        // mismatch.
        saved.mark = -1;
        page.m_loadPreset = [&](DimPresetValues& v) {
            v.mark = c.loaded;
            return TRUE;
        };
        page.m_savePreset = [&](const DimPresetValues& v) { saved = v; };
        int shown = -1;
        Run(page, [&](CDialogDriver& d) {
            d.Click(1214);
            shown = d.Selection(kMarkList);
            // Saving directly after loading checks the mark handed out, and the OK that follows
            // checks the mark applied to Entcore.
            d.Click(1215);
            d.Click(IDOK);
        });
        EXPECT_EQ(shown, c.shownIndex) << c.loaded;
        EXPECT_EQ(saved.mark, c.savedBack) << c.loaded;
        EXPECT_EQ(CEntity::GetCurrentMMMark(), c.savedBack) << c.loaded;
    }
}

TEST_F(DrawSetPagesTest, EveryPageOpensInBothLanguagesWithItsCaption)
{
    const struct {
        LANGID language;
        const wchar_t* captions[3];
    } cases[] = {
        {1033, {L"Dimension", L"Character", L"Attributes"}},
        {1041, {L"寸法", L"文字", L"属性"}},
    };
    for (const auto& c : cases) {
        // Switched before the pages are built, so that their texts load in this language. TearDown
        // puts the language back to 0, also after the last case.
        KvSetResourceLanguage(c.language);
        CDssMesurementPage dimension;
        CDssTextPage text;
        CDssAttPage attributes;
        CPropertyPage* pages[] = {&dimension, &text, &attributes};
        // One control of each page, in the order of the pages array. Finding it shows that the
        // page's own window was created.
        const int probe[] = {kMarkList, kSizeBox, kFunctionList};
        for (int i = 0; i < 3; ++i) {
            bool open = false;
            CString tab;
            Run(*pages[i], [&](CDialogDriver& d) {
                open = d.Has(probe[i]);
                wchar_t buffer[256] = {};
                TCITEM item{};
                item.mask = TCIF_TEXT;
                item.pszText = buffer;
                // One less than the buffer, which is zeroed, so the text stays terminated.
                item.cchTextMax = 255;
                auto* sheet = static_cast<CPropertySheet*>(d.Dialog());
                // The sheet holds a single page, so its tab is item 0. If the read fails, tab
                // stays empty and the caption check fails.
                if (sheet->GetTabControl()->GetItem(0, &item))
                    tab = buffer;
                d.Click(IDCANCEL);
            });
            EXPECT_TRUE(open) << c.language << " page " << i;
            EXPECT_EQ(tab, c.captions[i]) << c.language << " page " << i;
        }
    }
}

// ---- Character ----

constexpr int kAngleBox = 1203;
constexpr int kOriginList = 1204;
constexpr int kFontList = 1201;

// The style bar's font list, which the page copies.
class FrameFonts {
public:
    // Registers the list through a static pointer, so a test must create this object before its
    // page opens and keep it until the page has closed.
    FrameFonts()
    {
        m_combo.AddFont(L"Courier New", 0, 0);
        m_combo.AddFont(L"MS Gothic", 128, 0);
        m_combo.AddFont(L"Arial", 0, 0);
        CFontComboBox::SetFrameFontCombo(&m_combo);
    }
    // Clears the static pointer before m_combo is destroyed, so later pages do not copy from a
    // dead list.
    ~FrameFonts() { CFontComboBox::SetFrameFontCombo(nullptr); }

private:
    CFontComboBox m_combo;
};

// Keeps the commands of the text settings and drops the frame's other ones, in order. The test is
// on an inclusive id range, so it relies on the font, size, angle and origin ids lying between its
// two ends.
std::vector<UINT> TextCommands(const std::vector<UINT>& commands)
{
    std::vector<UINT> out;
    for (UINT id : commands)
        if (id >= ID_TEXT_FONT_CHANGED && id <= ID_TEXT_ORIGIN_CHANGED)
            out.push_back(id);
    return out;
}

TEST_F(DrawSetPagesTest, CharacterSizeAndAngleTextsGiveNormalisedValues)
{
    // Each text is read both as a size and as an angle. A size that is empty or zero becomes 1,
    // and a minus sign is dropped. Angles also lose full turns: 370 gives 10 and 720 gives 0. The
    // mark after -45 is passed over.
    const struct {
        const wchar_t* text;
        double size, angle;
    } cases[] = {
        {L"", 1, 0}, {L"0", 1, 0}, {L"-20", 20, 20}, {L"370", 370, 10}, {L"-45\xFF9F", 45, 45},
        {L"12.5", 12.5, 12.5}, {L"400", 400, 40}, {L"-30", 30, 30}, {L"720", 720, 0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(PresetTextSize(c.text), c.size) << CStringA(c.text).GetString();
        EXPECT_DOUBLE_EQ(PresetTextAngle(c.text), c.angle) << CStringA(c.text).GetString();
    }
}

TEST_F(DrawSetPagesTest, CharacterOkWithoutChangesPostsNothingAndKeepsEveryValue)
{
    FrameFonts fonts;
    TheProgramSettings().font.name = L"MS Gothic";
    // The spelling differs from the setting in case alone. The page must select the listed name
    // and must not take the difference for a change of font.
    CEntity::SetCurrentTextFont(L"ms gothic", 128);
    CEntity::SetCurrentTextSize(12.34);  // the list shows it rounded
    CEntity::SetCurrentTextAngle(30);
    CEntity::SetCurrentTextPosiH(1);
    CEntity::SetCurrentTextPosiV(1);
    // Any slant other than zero counts as italic. The 15 comes back as 1.0 even though the user
    // changed nothing.
    CEntity::SetCurrentTextSlant(15);
    CEntity::SetCurrentTextBold(TRUE);
    CEntity::SetCurrentTextUnderLine(FALSE);
    CDssTextPage page;
    CString font;
    Run(page, [&](CDialogDriver& d) {
        font = d.Text(kFontList);
        d.Click(IDOK);
    });
    // Run has already pumped once; emptying the queue again makes it surer that no late command is
    // missed before the log is expected to be empty.
    CScriptedUser::Pump();
    EXPECT_EQ(font, L"MS Gothic");
    EXPECT_TRUE(TextCommands(Commands()).empty());
    EXPECT_DOUBLE_EQ(CEntity::GetCurrentTextSize(), 12.34);
    EXPECT_DOUBLE_EQ(CEntity::GetCurrentTextAngle(), 30);
    EXPECT_EQ(CEntity::GetCurrentTextSlant(), 1.0);  // the latch knows on or off only
    EXPECT_TRUE(CEntity::GetCurrentTextBold());
    EXPECT_FALSE(CEntity::GetCurrentTextUnderLine());
}

TEST_F(DrawSetPagesTest, CharacterAppliesChangedValuesAndPostsOneCommandEach)
{
    FrameFonts fonts;
    TheProgramSettings().font.name = L"Courier New";
    CEntity::SetCurrentTextFont(L"Courier New", 0);
    CEntity::SetCurrentTextSize(100);
    CEntity::SetCurrentTextAngle(0);
    // Entry 0 is translated into its two position values, so the page opens on a known origin and
    // choosing entry 8 is a real change.
    WORD h = 0, v = 0;
    CTextOrgComboBox::IndexToOrigin(0, h, v);
    CEntity::SetCurrentTextPosiH(h);
    CEntity::SetCurrentTextPosiV(v);
    // The cases build on each other, because each OK stores into the same globals. The order
    // matters: the size is still 100 when "100.0" is typed, and that equal number posts nothing.
    const struct {
        const char* name;
        std::function<void(CDialogDriver&)> change;
        std::vector<UINT> posted;
    } cases[] = {
        {"size typed as it was", [](CDialogDriver& d) { d.SetText(kSizeBox, L"100.0"); }, {}},
        {"font", [](CDialogDriver& d) { d.Select(kFontList, L"MS Gothic"); }, {ID_TEXT_FONT_CHANGED}},
        {"empty size", [](CDialogDriver& d) { d.SetText(kSizeBox, L""); }, {ID_TEXT_SIZE_CHANGED}},
        {"angle", [](CDialogDriver& d) { d.SetText(kAngleBox, L"370"); }, {ID_TEXT_ANGLE_CHANGED}},
        {"origin", [](CDialogDriver& d) { d.Select(kOriginList, 8); }, {ID_TEXT_ORIGIN_CHANGED}},
    };
    for (const auto& c : cases) {
        // Clears the commands of the case before, so each comparison sees those of its own page
        // run.
        m_frame.log.clear();
        CDssTextPage page;
        Run(page, [&](CDialogDriver& d) {
            c.change(d);
            d.Click(IDOK);
        });
        CScriptedUser::Pump();
        EXPECT_EQ(TextCommands(Commands()), c.posted) << c.name;
    }
    // What the cases have left behind together: the chosen font with the 128 it was listed with,
    // size 1 from the empty text, and angle 10 from 370.
    EXPECT_EQ(TheProgramSettings().font.name, L"MS Gothic");
    EXPECT_EQ(TheProgramSettings().font.charset, 128);
    EXPECT_DOUBLE_EQ(CEntity::GetCurrentTextSize(), 1);
    EXPECT_DOUBLE_EQ(CEntity::GetCurrentTextAngle(), 10);
    CTextOrgComboBox::IndexToOrigin(8, h, v);
    EXPECT_EQ(CEntity::GetCurrentTextPosiH(), h);
    EXPECT_EQ(CEntity::GetCurrentTextPosiV(), v);
}

TEST_F(DrawSetPagesTest, CharacterRatiosAreRangeCheckedAndFlagsAndLatchesApplied)
{
    // The limits lie between neighbouring rows: box 1209 takes 0.01 but not 0, while box 1210 does
    // take 0. Box 1211 takes -128 and refuses -129.
    const struct {
        int box;
        const wchar_t* text;
        bool accepted;
    } cases[] = {
        {1209, L"0", false}, {1209, L"200", false}, {1209, L"0.01", true},
        {1210, L"0", true},  {1211, L"-128", true}, {1211, L"-129", false},
    };
    for (const auto& c : cases) {
        CDssTextPage page;
        bool stayed = false;
        Run(page, [&](CDialogDriver& d) {
            d.SetText(c.box, c.text);
            d.Click(IDOK);
            // An accepted OK has already ended the sheet. After a refusal it is still open and
            // needs the Cancel, or DoModal would not return.
            stayed = Running(d);
            if (stayed)
                d.Click(IDCANCEL);
        });
        EXPECT_EQ(stayed, !c.accepted) << c.box << " " << CStringA(c.text).GetString();
    }
    // Known starting values, since the clicks below toggle: italic goes on, bold goes on and off
    // again, proportional goes from 0 to 1 and history from 1 to 0.
    CEntity::SetCurrentTextBold(FALSE);
    CEntity::SetCurrentTextSlant(0);
    TheProgramSettings().font.proportional = 0;
    TheProgramSettings().text.history = 1;
    CDssTextPage page;
    Run(page, [&](CDialogDriver& d) {
        d.Click(1206);  // Italic
        d.Click(1207);  // Bold
        d.Click(1207);  // and back
        d.Click(1212);
        d.Click(1757);
        d.Select(1022, 2);
        d.SetText(1211, L"-128");
        d.Click(IDOK);
    });
    // A pressed italic button stores 1.0, the same value that an untouched slant of 15 is reduced
    // to.
    EXPECT_EQ(CEntity::GetCurrentTextSlant(), 1.0);
    EXPECT_FALSE(CEntity::GetCurrentTextBold());
    EXPECT_EQ(TheProgramSettings().font.proportional, 1);
    EXPECT_EQ(TheProgramSettings().text.history, 0);
    EXPECT_EQ(TheProgramSettings().font.lemethod, 2);
    EXPECT_DOUBLE_EQ(CEntity::GetCurrentTextPitch(), -128);
}

TEST_F(DrawSetPagesTest, CharacterCircumferenceAngleForcesTheDialogAndClearingRestoresTheSetting)
{
    TheProgramSettings().circumStr.instructAngle = 0;
    TheProgramSettings().textinput.compatibleVer4 = 0;
    CDssTextPage page;
    // Each variable starts opposite to its expected result, so a missed step in the script shows
    // as a failure.
    int forced = 0, restored = 1;
    bool greyed = false, enabledAgain = false;
    Run(page, [&](CDialogDriver& d) {
        // Box 2349 forces box 2226 on and greys it, as the circumference angle needs the dialog.
        // Clearing 2349 must bring back the user's own choice, here unticked, and not just enable
        // the box.
        d.Click(2349);
        forced = d.CheckState(2226);
        greyed = !d.IsEnabled(2226);
        d.Click(2349);
        restored = d.CheckState(2226);
        enabledAgain = d.IsEnabled(2226);
        d.Click(2226);  // ticked by hand, then the angle again
        d.Click(2349);
        d.Click(IDOK);
    });
    EXPECT_EQ(forced, BST_CHECKED);
    EXPECT_TRUE(greyed);
    EXPECT_EQ(restored, BST_UNCHECKED);
    EXPECT_TRUE(enabledAgain);
    EXPECT_EQ(TheProgramSettings().circumStr.instructAngle, 1);
    EXPECT_EQ(TheProgramSettings().textinput.compatibleVer4, 1);
}

// Entcore may hold a ratio the page would refuse: showing it is no error.
TEST_F(DrawSetPagesTest, CharacterFirstShowingWithAnOutOfRangeRatioShowsNoMessage)
{
    // Typed into the page, a ratio of 0 is refused at OK. Here it comes from Entcore, and the work
    // done at opening must not run that range check.
    CEntity::SetCurrentTextWratio(0);
    TheProgramSettings().circumStr.instructAngle = 1;
    CDssTextPage page;
    int dialogInput = -1;
    Run(page, [&](CDialogDriver& d) {
        dialogInput = d.CheckState(2226);
        // Leaves by Cancel, because OK would check the ratio and raise the message that must be
        // absent.
        d.Click(IDCANCEL);
    });
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_EQ(dialogInput, BST_CHECKED);
}

TEST_F(DrawSetPagesTest, CharacterDeleteHistoriesAsksFirstAndVer40GreysWhatItLacks)
{
    m_frame.m_ver40 = TRUE;
    // Used in order: the first press of the delete button is answered No and the second Yes.
    m_answers = {IDNO, IDYES};
    CDssTextPage page;
    // Starts at a number that cannot be mistaken for the expected 0.
    size_t afterNo = 9;
    bool proportional = true, bold = true, underline = true, italic = false;
    Run(page, [&](CDialogDriver& d) {
        d.Click(1758);
        // Counted between the two presses, so the message sent after Yes cannot hide one wrongly
        // sent after No.
        afterNo = m_frame.Of(WM_DELETE_INPUT_HISTORY).size();
        d.Click(1758);
        proportional = d.IsEnabled(1212);
        bold = d.IsEnabled(1207);
        underline = d.IsEnabled(1208);
        italic = d.IsEnabled(1206);
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(afterNo, 0u);
    EXPECT_EQ(m_frame.Of(WM_DELETE_INPUT_HISTORY).size(), 1u);
    // A fatal check, because the next line reads the first element and would be out of range on an
    // empty list.
    ASSERT_EQ(m_boxes.size(), 2u);
    EXPECT_NE(m_boxes[0].text.Find(L"history of a character input"), -1);
    EXPECT_FALSE(proportional);
    EXPECT_FALSE(bold);
    EXPECT_FALSE(underline);
    EXPECT_TRUE(italic);
}

TEST_F(DrawSetPagesTest, CharacterPresetSeamHandsOutNormalisedValuesAndSelectsLoadedOnes)
{
    FrameFonts fonts;
    CEntity::SetCurrentTextFont(L"Courier New", 0);
    CDssTextPage page;
    TextPresetValues saved;
    page.m_savePreset = [&](const TextPresetValues& v) { saved = v; };
    TextPresetValues toLoad;
    toLoad.hasFont = true;
    // The start of a name in lower case: the page has to find the listed "MS Gothic" from it.
    toLoad.font = L"ms go";
    toLoad.size = 12.5;
    toLoad.angle = 45;
    toLoad.hasOrigin = true;
    toLoad.posihv = 4;
    toLoad.bold = 1;
    toLoad.wRatio = 2;
    page.m_loadPreset = [&](TextPresetValues& v) {
        v = toLoad;
        return TRUE;
    };
    CString font, size, angle, wratio;
    int origin = -1, bold = 0;
    Run(page, [&](CDialogDriver& d) {
        // Neither text is normal: -30 must be handed out as 30, and size 0 as 1. The save press
        // takes them from the boxes without an OK.
        d.SetText(kAngleBox, L"-30");
        d.SetText(kSizeBox, L"0");
        d.Click(1215);
        // Loading comes after saving, so the values read from here on are those of toLoad and not
        // the typed ones.
        d.Click(1214);
        font = d.Text(kFontList);
        size = d.Text(kSizeBox);
        angle = d.Text(kAngleBox);
        origin = d.Selection(kOriginList);
        wratio = d.Text(1209);
        bold = page.m_btnBold.GetCheck();
        // Cancel is enough, since the test looks at what was handed out and what is shown, not at
        // what is stored.
        d.Click(IDCANCEL);
    });
    EXPECT_DOUBLE_EQ(saved.angle, 30);
    EXPECT_DOUBLE_EQ(saved.size, 1);
    EXPECT_EQ(saved.font, L"Courier New");
    EXPECT_EQ(font, L"MS Gothic");
    EXPECT_EQ(size, L"12.5");
    // A loaded angle is shown with its trailing mark, while the size appears as the bare number.
    EXPECT_EQ(angle, L"45\xFF9F");
    EXPECT_EQ(origin, 4);
    // Compares the first character, so the number of decimals shown for the ratio does not matter.
    EXPECT_EQ(wratio.Trim().Left(1), L"2");
    EXPECT_EQ(bold, 1);
}

// ---- Attributes ----

constexpr int kColorCombo = 1544;
constexpr int kWidthCombo = 1545;
constexpr int kStyleCombo = 1546;

// Sixteen layers; layer n has colour RGB(n, 0, 0) except layer 5, which
// is red, style n % 4 and width n % 3.
class AttPageTest : public DrawSetPagesTest {
protected:
    // The base runs first, because it installs services of its own that are replaced below.
    void SetUp() override
    {
        DrawSetPagesTest::SetUp();
        for (WORD i = 0; i < 16; ++i) {
            CString name;
            name.Format(L"Layer %d", i);
            // m_layers owns the layers and m_list holds plain pointers to them, in layer order, so
            // list position and layer number agree.
            m_layers.push_back(std::make_unique<CLayerTable>(i, name));
            m_layers.back()->SetColor(i == 5 ? RGB(255, 0, 0) : RGB(i, 0, 0));
            m_layers.back()->SetStyle(i % 4);
            m_layers.back()->SetWidth(i % 3);
            m_list.AddTail(m_layers.back().get());
        }
        DssPageServices services;
        // The callback holds this fixture. The base TearDown resets the services before the
        // fixture is destroyed.
        services.layerList = [this] { return &m_list; };
        SetDssPageServices(services);
    }
    // RemoveAll drops the pointers without deleting the layers, which are freed with m_layers. The
    // two offsets are static and would carry over into the next test. The base comes last, as it
    // takes down the services and the window.
    void TearDown() override
    {
        m_list.RemoveAll();
        CLayerTable::s_nTextOffset = 0;
        CLayerTable::s_nIconOffset = 0;
        DrawSetPagesTest::TearDown();
    }
    // The combos post their change to the page.
    static void Pick(CDialogDriver& d, int combo, int index)
    {
        d.Select(combo, index);
        // Without the pump the page would not yet have handled the choice, and a script reading
        // the record next would see the old value.
        CScriptedUser::Pump();
    }
    // SetCurSel sends no notification, so the change command is sent by hand. SendMessage returns
    // after the page has handled it, and no pump is needed.
    static void ChooseLayer(CDssAttPage& page, int layer)
    {
        page.m_cbLayer.SetCurSel(layer);
        page.SendMessage(WM_COMMAND, ID_LAYER_COMBO_CHANGED, 0);
    }
    // The order of the results is box 1548, layer, colour, style, width. Style comes before width,
    // although the control ids run the other way.
    static std::vector<bool> Enabled(CDialogDriver& d, CDssAttPage& page)
    {
        return {d.IsEnabled(1548), page.m_cbLayer.IsWindowEnabled() != FALSE, d.IsEnabled(kColorCombo),
                d.IsEnabled(kStyleCombo), d.IsEnabled(kWidthCombo)};
    }

    std::vector<std::unique_ptr<CLayerTable>> m_layers;
    CObList m_list;
};

TEST_F(AttPageTest, AFreshProfileShowsEverythingByLayerAndGreyedAndCharacterHasNoLines)
{
    CDssAttPage page;
    std::vector<CString> names;
    int color = -1, width = -1, style = -1, layer = -1;
    std::vector<bool> fresh, character, crossLine;
    Run(page, [&](CDialogDriver& d) {
        names = d.Items(kFunctionList);
        color = d.Selection(kColorCombo);
        width = d.Selection(kWidthCombo);
        style = d.Selection(kStyleCombo);
        layer = page.m_cbLayer.GetCurSel();
        fresh = Enabled(d, page);
        d.Select(kFunctionList, 3);
        // Flips the tick of row 3, which enables its controls. Characters have a colour and a
        // layer but no line style or width, so the last two stay greyed.
        page.m_lbFunction.FlipCheckCondition(3);
        character = Enabled(d, page);
        d.Select(kFunctionList, 0);
        page.m_lbFunction.FlipCheckCondition(0);
        crossLine = Enabled(d, page);
        d.Click(IDOK);
    });
    EXPECT_EQ(names, (std::vector<CString>{L"Cross Line", L"Dimension line", L"Balloon/Leader Line", L"Character",
                                           L"Option Area"}));
    EXPECT_EQ(color, 0);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(style, 0);
    EXPECT_EQ(layer, 0);
    EXPECT_EQ(fresh, (std::vector<bool>{false, false, false, false, false}));
    EXPECT_EQ(character, (std::vector<bool>{true, true, true, false, false}));
    EXPECT_EQ(crossLine, (std::vector<bool>{true, true, true, true, true}));
    // Read after OK has copied the page's records back: the two ticked rows are enabled, and row
    // 1, which was left alone, is not.
    const DssAttribute* att = TheAppSettingValues().dssAtt;
    EXPECT_EQ(att[0].enable, 1);
    EXPECT_EQ(att[3].enable, 1);
    EXPECT_EQ(att[1].enable, 0);
}

TEST_F(AttPageTest, AColorTheTableLacksShowsAsOthersAndLayerSwitchFollowsColorByLayer)
{
    DssAttribute* app = TheAppSettingValues().dssAtt;
    app[1].enable = 1;
    // An explicit colour, so a later change of layer must leave it as it is. Record 2 keeps the
    // default, where the colour follows the layer.
    app[1].colorByLayer = 0;
    app[1].color = 0x123456;
    app[2].enable = 1;  // colour by layer
    CDssAttPage page;
    CString shown;
    Run(page, [&](CDialogDriver& d) {
        d.Select(kFunctionList, 1);
        page.m_cbColor.GetLBText(page.m_cbColor.GetCurSel(), shown);
        ChooseLayer(page, 7);  // colour by layer clear: the colour stays
        d.Select(kFunctionList, 2);
        ChooseLayer(page, 9);  // by layer: the record takes layer 9's colour
        d.Click(IDOK);
    });
    EXPECT_EQ(shown, L"Others");
    EXPECT_EQ(app[1].layer, 7);
    EXPECT_EQ(app[1].color, 0x123456);
    EXPECT_EQ(app[1].colorByLayer, 0);
    EXPECT_EQ(app[2].layer, 9);
    EXPECT_EQ(app[2].color, static_cast<int>(RGB(9, 0, 0)));
    EXPECT_EQ(app[2].colorByLayer, 1);
}

TEST_F(AttPageTest, ColorStyleAndWidthChoicesAndTheirLayerEntries)
{
    DssAttribute* app = TheAppSettingValues().dssAtt;
    app[0].enable = 1;
    app[0].layer = 5;
    app[0].width = 3;
    CDssAttPage page;
    // The two colours start at different values, so they cannot compare equal by both being unset.
    int styleData = -1, chosenColor = -1, recordColor = -2, byLayer = -1;
    Run(page, [&](CDialogDriver& d) {
        d.Select(kFunctionList, 0);
        Pick(d, kColorCombo, 2);
        chosenColor = static_cast<int>(page.m_cbColor.GetItemData(2));
        // Reads the page's working copy while the sheet is open; the application's record is
        // written at OK.
        recordColor = page.m_att[0].color;
        byLayer = page.m_att[0].colorByLayer;
        Pick(d, kStyleCombo, 2);
        styleData = static_cast<int>(page.m_cbStyle.GetItemData(2));
        // Entry 0 sets the by-layer flag and leaves the style number from entry 2 in the record.
        Pick(d, kStyleCombo, 0);  // by layer: the explicit style is kept
        Pick(d, kWidthCombo, 0);
        // Colour behaves differently from style: the by-layer entry also overwrites the number
        // with the colour of layer 5, which is RGB(255, 0, 0).
        Pick(d, kColorCombo, 0);  // back to the layer's colour
        d.Click(IDOK);
    });
    EXPECT_EQ(recordColor, chosenColor);
    EXPECT_EQ(byLayer, 0);
    EXPECT_EQ(app[0].colorByLayer, 1);
    EXPECT_EQ(app[0].color, static_cast<int>(RGB(255, 0, 0)));
    EXPECT_EQ(app[0].styleByLayer, 1);
    EXPECT_EQ(app[0].style, styleData);
    // Width has no flag checked beside it: entry 0 stores 0 in place of the 3 set at the start.
    EXPECT_EQ(app[0].width, 0);
}

TEST_F(AttPageTest, CancelLeavesTheApplicationsRecordsAfterEditingAllFive)
{
    DssAttribute* app = TheAppSettingValues().dssAtt;
    // Record 4 starts ticked, so the flip in the script clears it, while the flip sets the other
    // four.
    app[4].enable = 1;
    app[4].layer = 2;
    DssAttribute before[5];
    // Copied before the page is built, so the comparison is with the state the user started from.
    for (int i = 0; i < 5; ++i)
        before[i] = app[i];
    CDssAttPage page;
    Run(page, [&](CDialogDriver& d) {
        // Goes through all five rows in one sheet, so switching rows has to store edits in the
        // page's copies before Cancel throws them away.
        for (int i = 0; i < 5; ++i) {
            d.Select(kFunctionList, i);
            page.m_lbFunction.FlipCheckCondition(i);
            ChooseLayer(page, 11);
            Pick(d, kWidthCombo, 4);
            Pick(d, kStyleCombo, 1);
            Pick(d, kColorCombo, 3);
        }
        d.Click(IDCANCEL);
    });
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(app[i].enable, before[i].enable) << i;
        EXPECT_EQ(app[i].layer, before[i].layer) << i;
        EXPECT_EQ(app[i].width, before[i].width) << i;
        EXPECT_EQ(app[i].styleByLayer, before[i].styleByLayer) << i;
        EXPECT_EQ(app[i].colorByLayer, before[i].colorByLayer) << i;
    }
}

}  // namespace
