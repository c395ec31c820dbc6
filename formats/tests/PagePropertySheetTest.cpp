// The page property sheet driven by the scripted user over a page record the
// test makes: what OK hands back and Cancel keeps, the changing number in
// both styles, the designer order, the Circuit tab that follows the page
// type, the page the sheet reopens on, the Paper page's format list and own
// size, the program-number entries of the PLC families, a missing symbol
// file, and a printed date of 0.

#include "formats/PagePropertySheet.h"

#include "common/AppShell.h"
#include "common/DesignerList.h"
#include "outside/streamer/ZbnHeaderED.h"
#include "platform/core/ResourceTable.h"
#include "platform/core/system/AppProfile.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/WinApi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Sheet tests hand Run a page record; it opens the property sheet modally over it, plays the
// test's script, and copies the result back on OK so the test can compare fields. The script runs
// while DoModal blocks, so it has to close the sheet itself with OK or Cancel. Format rows reach
// the Paper page through SheetFormats, which SetUp installs as a global source, and the remembered
// page is static as well, so both are reset around each test. The changing-number and
// program-number rules are checked by calling their functions directly, with no sheet open.
constexpr UINT kSheet = 24237;
// The order is the tab order: these values go to SelectPage and SetActiveTab and are compared with
// ActivePage and the remembered page. kType must stay 0, the page SetUp and TearDown reset to.
enum Page { kType, kInfo, kSource, kPaper, kEnvironment, kDate, kCircuit };

class SheetFormats : public CFormatListSource {
public:
    bool CopyFormatList(std::vector<KvFormatListEntry>& entries) override
    {
        // Emptied before the busy check, so a refused copy also leaves the caller without rows
        // from an earlier call.
        entries.clear();
        if (busy)
            return false;
        entries = list;
        return true;
    }
    bool busy = false;
    bool IsActiveDocOldFormat() override { return false; }
    // Sizes 0 and 3 are interleaved so that a row's place in the filtered list differs from its
    // place here: A4TATE2 is entry 3 here but row 1 among the size 0 formats.
    std::vector<KvFormatListEntry> list{{0, L"A4TATE", L"A4 portrait", L""},
                                        {3, L"A3YOKO", L"A3 landscape", L""},
                                        {3, L"A3YOKO2", L"A3 landscape 2", L""},
                                        {0, L"A4TATE2", L"A4 portrait 2", L""}};
};

class PagePropertySheet : public ::testing::Test {
protected:
    void SetUp() override
    {
        KvSetApplicationModule(L"KorvaneG");
        AfxSetResourceHandle(AfxGetInstanceHandle());
        // The tests compare English texts such as "Un-Set" and the missing-symbol message, so the
        // language is fixed at 1033, US English.
        KvSetResourceLanguage(1033);
        KvSetFormatListSource(&formats);
        // The remembered page outlives each sheet object. Without this reset a test would open on
        // whatever page an earlier sheet left.
        CPagePropertySheet::SetRememberedPage(0);
        KvAppShell().GetProfile().WriteProfileString(L"DESIGNER", nullptr, nullptr);
        KvAppShell().GetProfile().WriteProfileString(L"PAGE_PROPERTY", nullptr, nullptr);
        record.pageKind = 0;
        record.m_strPageName = L"Motor";
        record.m_strSymbolLibrary = L"";
        record.m_tmCreate = 1700000000;
        record.m_tmUpdate = 1700003600;
        // Stands for a page without a printed date; the OK test checks that the value is still 0
        // afterwards.
        record.m_tmPrint = 0;
        record.paperKind = 0;
        // Lower case on purpose: the list spells it A4TATE2, so the Paper page finds the row only
        // if it ignores case.
        record.m_strFormatName = L"a4tate2";
        // Zeroing the header also sets changingNumberKind to 0, the number style. A test that
        // wants letters sets it to 1 before calling Run.
        std::memset(&header, 0, sizeof header);
    }
    void TearDown() override
    {
        // The global source points at the formats member, so it has to be cleared before the
        // fixture is destroyed or it would be left dangling.
        KvSetFormatListSource(nullptr);
        CPagePropertySheet::SetRememberedPage(0);
        KvSetResourceLanguage(0);
    }
    // Runs the sheet over the record; the script gets the sheet too.
    INT_PTR Run(const std::function<void(CDialogDriver&, CPagePropertySheet&)>& script, CPageInfo& info)
    {
        CPagePropertySheet sheet(kSheet, info, &header);
        // Registered before DoModal, which does not return until the script has closed the sheet.
        user.OnDialog(kSheet, [&](CDialogDriver& d) { script(d, sheet); });
        const INT_PTR result = sheet.DoModal();
        // Only OK copies the sheet's working record into info. After Cancel this helper leaves
        // info alone, so a changed field there could only have come from the sheet itself.
        if (result == IDOK)
            info = sheet.m_PageInfo;
        return result;
    }
    static std::vector<CString> Files(const CPagePropertyPaper& paper)
    {
        // Reads the page's own row data rather than the text of a control, keeping the row order.
        std::vector<CString> files;
        for (const KvFormatListEntry& row : paper.Rows())
            files.push_back(row.file);
        return files;
    }

    CScriptedUser user;
    SheetFormats formats;
    CPageInfo record;
    ZbnHeaderED header{};
};

TEST(PagePropertyRules, ChangingNumberByStyle)
{
    // Number style accepts whole numbers up to 255: 300, -1, an empty text and the half-numeric 1a
    // all store 0. Letter style looks at the first character only and wants a capital, so "Zed"
    // stores the code of Z, 90, while "b" and "7" store 0.
    const struct {
        const wchar_t* typed;
        bool letters;
        WORD stored;
    } cases[] = {
        {L"12", false, 12}, {L"255", false, 255}, {L"300", false, 0}, {L"", false, 0},   {L"1a", false, 0},
        {L"-1", false, 0},  {L"B", true, L'B'},   {L"b", true, 0},    {L"7", true, 0},   {L"Zed", true, L'Z'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KvParseChangingNumber(c.typed, c.letters), c.stored) << CStringA(c.typed).GetString();
    // The way back from stored value to text. A value that does not fit the style, such as 5 as a
    // letter or 300 as a number, shows as an empty text.
    EXPECT_EQ(KvChangingNumberText(L'B', true), L"B");
    EXPECT_EQ(KvChangingNumberText(5, true), L"");
    EXPECT_EQ(KvChangingNumberText(12, false), L"12");
    EXPECT_EQ(KvChangingNumberText(300, false), L"");
}

TEST_F(PagePropertySheet, ProgramNumberEntriesFollowThePlcFamilyAndPageType)
{
    // A label of 0 goes with an empty entry list: the family has no program number for that page
    // type. Within family 3 the sub number picks the entries, for example 0 and 2 for sub 1, and
    // the unlisted sub 99 gets the same three as sub 5.
    const struct {
        int family, sub, pageType;
        UINT label;
        std::vector<int> values;  // the first values, all when short
        size_t count;
    } cases[] = {
        {3, 8, 1, 28240, {0}, 1},          {3, 1, 3, 28240, {0, 2}, 2},   {3, 2, 6, 28240, {0, 1}, 2},
        {3, 5, 1, 28240, {0, 1, 2}, 3},    {3, 99, 1, 28240, {0, 1, 2}, 3}, {4, 0, 4, 28240, {0, 1, 2}, 3},
        {3, 5, 7, 0, {}, 0},               {38, 0, 1, 28240, {0, 1}, 2},  {38, 0, 2, 0, {}, 0},
        {22, 0, 1, 28241, {0, 1, 2}, 37},  {23, 0, 1, 28242, {-1, 0, 1}, 289}, {23, 0, 0, 0, {}, 0},
        {1, 0, 1, 0, {}, 0},
    };
    for (const auto& c : cases) {
        std::vector<KvProgramEntry> entries;
        SCOPED_TRACE(testing::Message() << "family " << c.family << " sub " << c.sub << " type " << c.pageType);
        EXPECT_EQ(KvProgramNumberEntries(c.family, c.sub, c.pageType, entries), c.label);
        // Has to stop the test on a mismatch, because the loop below indexes entries by the
        // expected values and would run past a shorter list.
        ASSERT_EQ(entries.size(), c.count);
        for (size_t i = 0; i < c.values.size(); ++i)
            EXPECT_EQ(entries[i].value, c.values[i]);
    }
    std::vector<KvProgramEntry> tasks;
    KvProgramNumberEntries(23, 0, 1, tasks);
    EXPECT_EQ(tasks[0].text, L"Un-Set");
    // Round trip of the unset state: the first entry has value -1, is stored as
    // kProgramNumberUnset, and that stored number finds the entry again.
    EXPECT_EQ(tasks[KvProgramEntryIndex(tasks, kProgramNumberUnset)].text, L"Un-Set");
    EXPECT_EQ(tasks.back().text, L"Interrupt Task 255");
    EXPECT_EQ(KvProgramEntryStored(tasks[0]), kProgramNumberUnset);
    std::vector<KvProgramEntry> programs;
    KvProgramNumberEntries(3, 1, 1, programs);
    // The text counts from 1 while the value counts from 0, so value 2 reads Program.3. Sub 1 has
    // no value 1, and looking it up gives -1 rather than a neighbouring row.
    EXPECT_EQ(programs[1].text, L"Program.3");
    EXPECT_EQ(KvProgramEntryIndex(programs, 1), -1);
}

// OK hands back what the pages wrote, the page left last included; Cancel
// hands back nothing.
TEST_F(PagePropertySheet, OkTakesTheWorkingCopyAndCancelKeepsTheRecord)
{
    header.changingNumberKind = 0;
    CPageInfo info = record;
    ASSERT_EQ(Run(
                  [](CDialogDriver& d, CPagePropertySheet&) {
                      ASSERT_TRUE(d.SelectPage(kInfo));
                      EXPECT_EQ(d.Text(1320), L"Motor");
                      d.SetText(1320, L"Pump control");
                      d.SetText(1321, L"Drafter A");
                      d.SetText(1322, L"Reviser B");
                      d.SetText(1327, L"fifth");
                      ASSERT_TRUE(d.SelectPage(kEnvironment));
                      d.SetText(1353, L"12");
                      d.SetText(1352, L"SH-1");
                      ASSERT_TRUE(d.SelectPage(kSource));
                      d.SetText(1340, L"ORIGIN.ZMW");
                      // The Type page is edited last and OK is clicked while it is still showing,
                      // so its values must be collected by OK itself and not by a change of page.
                      ASSERT_TRUE(d.SelectPage(kType));
                      d.Click(1301);
                      d.Select(1310, 4);
                      d.Click(IDOK);
                  },
                  info),
              IDOK);
    EXPECT_EQ(info.m_strPageName, L"Pump control");
    EXPECT_EQ(info.m_strDrafter, L"Drafter A");
    EXPECT_EQ(info.m_strReviser, L"Reviser B");
    // Control 1327 is the fifth comment field, hence index 4.
    EXPECT_EQ(info.m_strComment[4], L"fifth");
    EXPECT_EQ(info.m_nChangingNo, 12);
    EXPECT_EQ(info.m_strSheetName, L"SH-1");
    EXPECT_EQ(info.m_strSourceDrawing, L"ORIGIN.ZMW");
    EXPECT_EQ(info.pageKind, 1);
    EXPECT_EQ(info.m_nClassNo, 4);
    EXPECT_EQ(info.m_tmPrint, 0) << "a printed date of 0 stays when its pickers are not touched";
    EXPECT_EQ(info.m_tmCreate, record.m_tmCreate);
    // The drafted-by name ends first.
    CStringArray designers;
    GetDesignerNames(designers);
    // Guards the two index reads below.
    ASSERT_GE(designers.GetSize(), 2);
    EXPECT_EQ(designers[0], L"Drafter A");
    EXPECT_EQ(designers[1], L"Reviser B");

    CPageInfo kept = record;
    EXPECT_EQ(Run(
                  [](CDialogDriver& d, CPagePropertySheet&) {
                      ASSERT_TRUE(d.SelectPage(kInfo));
                      d.SetText(1320, L"Thrown away");
                      // Leaving the Info page first lets its edit pass through the page change, so
                      // Cancel has to drop a value the sheet may already have taken over, not just
                      // text in a control.
                      ASSERT_TRUE(d.SelectPage(kType));
                      d.Click(IDCANCEL);
                  },
                  kept),
              IDCANCEL);
    EXPECT_EQ(kept.m_strPageName, L"Motor");
}

// Input stops at the field's width; letter style stores the code of a
// capital letter only.
TEST_F(PagePropertySheet, FieldsStopAtTheirWidthAndLettersNeedCapitals)
{
    header.changingNumberKind = 1;
    // The int{} around the letter gives both pairs the same type; with a plain wchar_t the braced
    // list could not be deduced.
    for (const auto& [typed, stored] : {std::pair{L"b", 0}, std::pair{L"B", int{L'B'}}}) {
        CPageInfo info = record;
        // Starts from a valid letter, so the 0 expected for "b" shows that the refused input
        // replaced the old value rather than leaving C in place.
        info.m_nChangingNo = L'C';
        CString shown;
        ASSERT_EQ(Run(
                      [&](CDialogDriver& d, CPagePropertySheet&) {
                          ASSERT_TRUE(d.SelectPage(kEnvironment));
                          shown = d.Text(1353);
                          // Eleven characters for a field that holds ten: the final S is lost.
                          d.SetText(1352, L"ELEVENCHARS");
                          d.SetText(1353, typed);
                          d.Click(IDOK);
                      },
                      info),
                  IDOK);
        EXPECT_EQ(shown, L"C");
        EXPECT_EQ(info.m_strSheetName, L"ELEVENCHAR");
        EXPECT_EQ(info.m_nChangingNo, stored) << CStringA(typed).GetString();
    }
}

// A drafting or parts-list page offers no Circuit tab until the type becomes
// a circuit again; the sheet reopens on the page last left, unless that is
// the Circuit page of a page that has none.
TEST_F(PagePropertySheet, CircuitTabFollowsThePageTypeAndTheLastPageIsRemembered)
{
    CPageInfo info = record;
    info.pageKind = 8;
    bool before = true, after = false;
    int stayedOn = -1;
    ASSERT_EQ(Run(
                  [&](CDialogDriver& d, CPagePropertySheet& sheet) {
                      before = sheet.IsCircuitTabEnabled() != FALSE;
                      auto* tabs = dynamic_cast<CTabCtrlEx*>(sheet.GetTabControl());
                      ASSERT_NE(tabs, nullptr);
                      // Goes straight to the tab control, so the greyed tab itself has to refuse
                      // the activation. The page still showing is read right after.
                      tabs->SetActiveTab(kCircuit);
                      stayedOn = d.ActivePage();
                      ASSERT_TRUE(d.SelectPage(kType));
                      // Control 1301 sets the page type to 1, a circuit, which has to enable the
                      // tab at once, while the sheet is still open.
                      d.Click(1301);
                      after = sheet.IsCircuitTabEnabled() != FALSE;
                      ASSERT_TRUE(d.SelectPage(kCircuit));
                      d.Click(IDOK);
                  },
                  info),
              IDOK);
    EXPECT_FALSE(before);
    EXPECT_NE(stayedOn, kCircuit) << "the grey tab cannot be chosen";
    EXPECT_TRUE(after);
    EXPECT_EQ(info.pageKind, 1);
    EXPECT_EQ(CPagePropertySheet::GetRememberedPage(), kCircuit);

    // Type 0 has a Circuit page and reopens on it; type 7 has none and falls back to the Type
    // page. Type 9 reopens on Date, since that page does not depend on the page type.
    const struct {
        WORD pageKind;
        int remembered;
        int opensOn;
    } cases[] = {{0, kCircuit, kCircuit}, {7, kCircuit, kType}, {9, kDate, kDate}};
    for (const auto& c : cases) {
        // Set for each case, as the run before it may have left another page remembered.
        CPagePropertySheet::SetRememberedPage(c.remembered);
        CPageInfo page = record;
        page.pageKind = c.pageKind;
        int opened = -1;
        Run(
            [&](CDialogDriver& d, CPagePropertySheet&) {
                opened = d.ActivePage();
                d.Click(IDCANCEL);
            },
            page);
        EXPECT_EQ(opened, c.opensOn) << "page type " << c.pageKind;
    }
}

// The format list shows the formats of the chosen size only, refilled when
// the size changes; an own size holds to 500..256000.
TEST_F(PagePropertySheet, PaperListsTheFormatsOfItsSizeAndHoldsOwnSizesToTheirRange)
{
    CPageInfo info = record;
    std::vector<CString> a4, a3;
    CString chosen;
    ASSERT_EQ(Run(
                  [&](CDialogDriver& d, CPagePropertySheet& sheet) {
                      ASSERT_TRUE(d.SelectPage(kPaper));
                      a4 = Files(sheet.m_Paper);
                      chosen = sheet.m_Paper.m_strFormatName;
                      // Changes the size without leaving the page, so the rows read next show that
                      // the selection alone refills the list.
                      d.Select(1372, 3);
                      a3 = Files(sheet.m_Paper);
                      // Switches to an own size; the range check below applies to the width and
                      // height typed for it.
                      d.Click(1371);
                      // Each limit is tried from both sides: 499 and 256001 are just outside, 500
                      // and 256000 are the extremes still accepted.
                      for (const auto& [width, refused] : {std::pair{L"499", true}, std::pair{L"256001", true},
                                                           std::pair{L"500", false}, std::pair{L"256000", false}}) {
                          d.SetText(1374, width);
                          d.SetText(1375, L"600");
                          // The refusal message comes up inside SelectPage, so its answer must be
                          // waiting beforehand. It is queued only for refused widths, so no unused
                          // answer is left over.
                          if (refused)
                              user.QueueMessageBoxAnswer(IDOK);
                          // The range is enforced on leaving the page: a refused width makes
                          // SelectPage return false and the sheet stays on Paper, ready for the
                          // next one.
                          const bool left = d.SelectPage(kDate);
                          EXPECT_EQ(left, !refused) << CStringA(width).GetString();
                          if (left) {
                              // An accepted width really leaves the page, so the script has to
                              // come back before typing the next one.
                              ASSERT_TRUE(d.SelectPage(kPaper));
                          }
                      }
                      d.Click(IDOK);
                  },
                  info),
              IDOK);
    EXPECT_EQ(a4, (std::vector<CString>{L"A4TATE", L"A4TATE2"}));
    EXPECT_EQ(chosen, L"a4tate2") << "the page's format is found ignoring case";
    EXPECT_EQ(a3, (std::vector<CString>{L"A3YOKO", L"A3YOKO2"}));
    // Turning on the own size does not clear the chosen standard size; both are stored.
    EXPECT_EQ(info.paperKind, 3);
    EXPECT_EQ(info.m_bOwnPaperSize, 1);
    // The last width typed, 256000, is the one that remains.
    EXPECT_EQ(info.m_nPaperWidth, 256000);
    EXPECT_EQ(info.m_nPaperHeight, 600);
    EXPECT_TRUE(info.m_strFormatName.IsEmpty()) << "no A3 row held the A4 format";
}

// A format list the collector holds at the moment decides nothing: the
// page keeps its format.
TEST_F(PagePropertySheet, BusyFormatListKeepsThePagesFormat)
{
    formats.busy = true;
    CPageInfo info = record;
    // Filled with a marker so that an empty result shows the script really read the rows.
    std::vector<CString> listed{L"not looked"};
    ASSERT_EQ(Run(
                  [&](CDialogDriver& d, CPagePropertySheet& sheet) {
                      ASSERT_TRUE(d.SelectPage(kPaper));
                      listed = Files(sheet.m_Paper);
                      d.Click(IDOK);
                  },
                  info),
              IDOK);
    EXPECT_TRUE(listed.empty());
    // With the list free, a format missing from the rows is emptied, as the size change in the
    // test above shows. A busy list also gives no rows, yet the name must survive.
    EXPECT_EQ(info.m_strFormatName, L"a4tate2");
}

// A symbol file the folder does not hold is named once and survives a
// combo left empty.
TEST_F(PagePropertySheet, MissingSymbolFileIsNamedAndKept)
{
    CPageInfo info = record;
    info.m_strSymbolLibrary = L"GONE";
    ASSERT_EQ(Run(
                  [&](CDialogDriver& d, CPagePropertySheet&) {
                      // Queued before the page is opened, because the message may come up during
                      // SelectPage.
                      user.QueueMessageBoxAnswer(IDOK);
                      ASSERT_TRUE(d.SelectPage(kEnvironment));
                      // Lets waiting messages run before the combo is read.
                      CScriptedUser::Pump();
                      // No entry matches GONE, so nothing is selected. Leaving the page in this
                      // state must not write an empty name over the record.
                      EXPECT_EQ(d.Selection(1350), -1);
                      ASSERT_TRUE(d.SelectPage(kType));
                      d.Click(IDOK);
                  },
                  info),
              IDOK);
    EXPECT_EQ(user.LastMessageBoxText(), L"The symbol 'GONE' set to this page does not exist!");
    EXPECT_EQ(info.m_strSymbolLibrary, L"GONE");
}

}  // namespace

// Scale and device code are plain figures and letters: their combos take no input-method composition.
TEST_F(PagePropertySheet, ScaleAndDeviceCodeTakeNoComposition)
{
    // Both start as a non-null dummy, so a control that is not found leaves it in place and fails
    // the null checks below.
    HIMC scale = reinterpret_cast<HIMC>(1), device = reinterpret_cast<HIMC>(1);
    ASSERT_EQ(Run(
                  [&](CDialogDriver& d, CPagePropertySheet& sheet) {
                      ASSERT_TRUE(d.SelectPage(kEnvironment));
                      // ImmGetContext returns null for a window with no input context attached,
                      // which is how a control that takes no composition is recognised. The
                      // control is looked up on the active page, so that page has to be selected
                      // first.
                      if (CWnd* item = sheet.GetActivePage()->GetDlgItem(1351))
                          scale = ImmGetContext(item->GetSafeHwnd());
                      ASSERT_TRUE(d.SelectPage(kCircuit));
                      if (CWnd* item = sheet.GetActivePage()->GetDlgItem(1391))
                          device = ImmGetContext(item->GetSafeHwnd());
                      d.Click(IDCANCEL);
                  },
                  record),
              IDCANCEL);
    EXPECT_EQ(scale, nullptr);
    EXPECT_EQ(device, nullptr);
}
