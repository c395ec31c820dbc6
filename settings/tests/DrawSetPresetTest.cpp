// The preset files of the drawing-settings pages and the Load and Save
// buttons that use them.
#include <gtest/gtest.h>

#include "platform/afx/WinApp.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/ResourceTable.h"
#include "platform/core/files/File.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/PrivateProfile.h"
#include "platform/testing/ScriptedUser.h"
#include "controls/AngleComboBox.h"
#include "controls/SizeComboBox.h"
#include "settings/DrawSetPreset.h"
#include "settings/tests/MessageLogWnd.h"

#include <string>

namespace {

// Runs each test against real preset files in a folder below the program folder. Make writes a
// file's exact text, the code under test reads or rewrites it, and Value and Contents look at the
// result from outside. Nothing deletes the files afterwards, so a test has to create or overwrite
// whatever it reads, and a name meant to be missing, such as absent.rps, must not be created by
// another test.
class DrawSetPresetTest : public ::testing::Test {
protected:
    // A member is constructed before SetUp runs, so AfxGetApp() already has an application object
    // to return there and in the tests.
    CWinApp m_app{L"KorvaneG"};

    void SetUp() override
    {
        // The module, resource and language calls come first because the Load and Save tests
        // compare message texts word for word in English.
        KvSetApplicationModule(L"KorvaneG");
        AfxSetResourceHandle(AfxGetInstanceHandle());
        KvSetResourceLanguage(1033);
        // Has to come before the profile writes below, since the registry key decides where
        // profile strings are stored.
        m_app.SetRegistryKey(L"Pavix");
        m_root = KvProgramFolder() + L"\\presets";
        // The result is ignored on purpose: from the second test on the folder already exists and
        // the call fails harmlessly.
        CreateDirectory(m_root, nullptr);
        // Profile strings outlive a test. Clearing the remembered folders keeps one stored earlier
        // from satisfying an assertion in a later test.
        for (const wchar_t* key : {L"SETTINGS_ARROW", L"SETTINGS_DIM", L"SETTINGS_TEXT"})
            AfxGetApp()->WriteProfileString(L"PATH", key, L"");
    }
    void TearDown() override { KvSetResourceLanguage(0); }

    CString PathOf(const wchar_t* name) const { return m_root + L"\\" + name; }
    // modeCreate empties an existing file, so one name can be reused, as the v40.dps loop does.
    // The text is written byte for byte, which is why callers spell out \r\n. A failed open is
    // reported with EXPECT, because ASSERT cannot be used in a function that returns a value.
    CString Make(const wchar_t* name, const char* text) const
    {
        const CString path = PathOf(name);
        CFile file;
        EXPECT_TRUE(file.Open(path, CFile::modeCreate | CFile::modeWrite));
        file.Write(text, static_cast<UINT>(std::string(text).size()));
        file.Close();
        return path;
    }
    // Returns the raw bytes, for checks the profile functions cannot make, such as comments and
    // key order. The string is cut to the count actually read.
    static std::string Contents(const CString& path)
    {
        CFile file;
        if (!file.Open(path, CFile::modeRead))
            return "<missing>";
        std::string bytes(static_cast<size_t>(file.GetLength()), '\0');
        bytes.resize(file.Read(bytes.data(), static_cast<UINT>(bytes.size())));
        return bytes;
    }
    static CString Value(const wchar_t* section, const wchar_t* key, const CString& path)
    {
        return KvGetPrivateProfileString(section, key, L"<none>", path);
    }

    // Holds no trailing backslash. PathOf adds the separator, and the Save test compares this
    // exact text with the stored folder.
    CString m_root;
};

// ---- RPS ----

TEST_F(DrawSetPresetTest, LeaderLineFileFillsMissingKeysWithDefaultsAndRefusesOtherFiles)
{
    // Both fields start away from the expected results, so the test shows that a missing key is
    // overwritten with its default: arrowKind goes from 0 to 3 instead of keeping the caller's
    // value.
    ArrowPresetValues v;
    v.arrowSize = 7;
    v.arrowKind = 0;
    ASSERT_TRUE(ReadArrowPreset(Make(L"only.rps", "[ARROW]\r\nARROWSIZE=35\r\n"), v));
    EXPECT_EQ(v.arrowSize, 35);
    EXPECT_EQ(v.arrowTextSize, 100);
    EXPECT_EQ(v.baloonR, 60);
    EXPECT_EQ(v.baloonTextSize, 60);
    EXPECT_EQ(v.flowFill, 1);
    EXPECT_EQ(v.flowTextSize, 60);
    EXPECT_EQ(v.flowType, 0);
    EXPECT_EQ(v.arrowKind, 3);

    // A negative ARROWSIZE, a missing one and a file with only another section are all refused.
    // The first two carry a valid ARROWKIND=5, so a reader that copied values before deciding
    // would turn the 6 below into 5.
    const struct {
        const wchar_t* name;
        const char* text;
    } refused[] = {
        {L"minus.rps", "[ARROW]\r\nARROWSIZE=-1\r\nARROWKIND=5\r\n"},
        {L"nokey.rps", "[ARROW]\r\nARROWKIND=5\r\n"},
        {L"dim.rps", "[DIM]\r\nMARK=2\r\n"},
    };
    for (const auto& c : refused) {
        ArrowPresetValues kept;
        kept.arrowKind = 6;
        EXPECT_FALSE(ReadArrowPreset(Make(c.name, c.text), kept)) << c.name;
        EXPECT_EQ(kept.arrowKind, 6) << c.name;
    }
    ArrowPresetValues none;
    EXPECT_FALSE(ReadArrowPreset(PathOf(L"absent.rps"), none));
}

TEST_F(DrawSetPresetTest, LeaderLineWriteChangesItsKeysInPlaceAndKeepsTheRest)
{
    // The comment line, the foreign section and the unknown EXTRA key must all survive the write;
    // only the writer's own keys may change.
    const CString path =
        Make(L"shared.ini", "; kept comment\r\n[OTHER]\r\nA=1\r\n[ARROW]\r\nARROWSIZE=1\r\nEXTRA=yes\r\n");
    ArrowPresetValues v;
    v.arrowSize = 44;
    v.flowType = 1;
    ASSERT_TRUE(WriteArrowPreset(path, v));
    EXPECT_EQ(Value(L"OTHER", L"A", path), L"1");
    EXPECT_EQ(Value(L"ARROW", L"EXTRA", path), L"yes");
    EXPECT_NE(Contents(path).find("; kept comment"), std::string::npos);
    ArrowPresetValues back;
    ASSERT_TRUE(ReadArrowPreset(path, back));
    EXPECT_EQ(back.arrowSize, 44);
    EXPECT_EQ(back.flowType, 1);
    // In file order, once each.
    const std::string text = Contents(path);
    // ARROWKIND was never set here, so the 3 is the default being written. The \r in the next
    // search ends the value; without it, a longer number starting with 1 would match too.
    EXPECT_LT(text.find("ARROWSIZE=44"), text.find("ARROWKIND=3"));
    EXPECT_EQ(text.find("ARROWSIZE=1\r"), std::string::npos);
}

TEST_F(DrawSetPresetTest, WritesIntoAMissingFolderFailAndLeaveNothing)
{
    // The parent folder does not exist, and the writers are expected to fail rather than create
    // it.
    const CString path = m_root + L"\\no such folder\\x.rps";
    EXPECT_FALSE(WriteArrowPreset(path, ArrowPresetValues()));
    EXPECT_FALSE(WriteDimPreset(path, DimPresetForm(), DimPresetValues()));
    EXPECT_FALSE(WriteTextPreset(path, TextPresetValues()));
    EXPECT_EQ(GetFileAttributes(path), INVALID_FILE_ATTRIBUTES);

    // A read-only file makes the write fail on an existing target, and the old value 5 must still
    // be there afterwards.
    const CString locked = Make(L"locked.rps", "[ARROW]\r\nARROWSIZE=5\r\n");
    ASSERT_TRUE(SetFileAttributes(locked, FILE_ATTRIBUTE_READONLY));
    ArrowPresetValues v;
    v.arrowSize = 99;
    EXPECT_FALSE(WriteArrowPreset(locked, v));
    // Without this the file would stay read-only, and Make could not open it for writing on the
    // next run.
    SetFileAttributes(locked, FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(Value(L"ARROW", L"ARROWSIZE", locked), L"5");
}

// ---- DPS ----

TEST_F(DrawSetPresetTest, DimensionLengthsFollowTheScaleLinkBothWays)
{
    // Saving with the link on multiplies lengths by the factor: 50 x 2 is stored as 100 and 2.5 x
    // 2 as 5, both with six decimals.
    const CString path = PathOf(L"scaled.dps");
    DimPresetValues v;
    v.defaultHeight = 50;
    v.gap = 2.5;
    DimPresetForm form;
    form.scaleLink = true;
    form.scaleFactor = 2;
    ASSERT_TRUE(WriteDimPreset(path, form, v));
    EXPECT_EQ(Value(L"DIM", L"DEFAULTHEUGHT", path), L"100.000000");
    EXPECT_EQ(Value(L"DIM", L"GAP", path), L"5.000000");

    // Reading divides the stored 100 by the factor when the link is on: 100 / 3 gives 33, 100 / 8
    // = 12.5 gives 13, and 100 / 0.5 gives 200. With the link off the factor 8 is ignored and 100
    // comes back unchanged.
    const struct {
        bool link;
        double factor;
        double height;
    } cases[] = {{true, 3, 33}, {true, 8, 13}, {false, 8, 100}, {true, 0.5, 200}};
    for (const auto& c : cases) {
        DimPresetForm read;
        read.scaleLink = c.link;
        read.scaleFactor = c.factor;
        DimPresetValues back;
        ASSERT_TRUE(ReadDimPreset(path, read, back));
        EXPECT_DOUBLE_EQ(back.defaultHeight, c.height) << c.link << " " << c.factor;
    }
    DimPresetForm plain;
    DimPresetValues back;
    ASSERT_TRUE(ReadDimPreset(path, plain, back));
    EXPECT_DOUBLE_EQ(back.standardPitch, 100);  // 50 x 2, stored at full scale
}

TEST_F(DrawSetPresetTest, DimensionFileReadsRealsByTheirLeadingNumberAndDefaults)
{
    // A number is read up to the first character that does not belong to it, so 12.5mm gives 12.5
    // and 3x gives 3. A key that is present without a number, like GAP=abc, gives 0, while absent
    // keys such as the one behind valueGap take their defaults.
    const CString path = Make(L"reals.dps", "[DIM]\r\nMARK=2\r\nBORDER=12.5mm\r\nGAP=abc\r\nDECIMALLEN=3x\r\n");
    DimPresetValues v;
    ASSERT_TRUE(ReadDimPreset(path, DimPresetForm(), v));
    EXPECT_EQ(v.mark, 2);
    EXPECT_EQ(v.decimalLen, 3);
    EXPECT_DOUBLE_EQ(v.border, 12.5);
    EXPECT_DOUBLE_EQ(v.gap, 0);
    EXPECT_DOUBLE_EQ(v.valueGap, 6);
    EXPECT_DOUBLE_EQ(v.valueSize, 40);
    // A negative MARK refuses the whole file, and the caller's value 4 stays as it was.
    DimPresetValues kept;
    kept.mark = 4;
    EXPECT_FALSE(ReadDimPreset(Make(L"not.dps", "[DIM]\r\nMARK=-1\r\n"), DimPresetForm(), kept));
    EXPECT_EQ(kept.mark, 4);
}

TEST_F(DrawSetPresetTest, Ver40FormMapsMarksBetweenItsFourEntriesAndTheSevenValues)
{
    // Values 1 to 4 share index 1, so the mapping loses information. The way back always gives 1
    // for that index, while 0, 5 and 6 survive a round trip.
    const int toIndex[] = {0, 1, 1, 1, 1, 2, 3};
    for (int value = 0; value <= 6; ++value)
        EXPECT_EQ(DimMarkValueToIndex(value), toIndex[value]) << value;
    const int toValue[] = {0, 1, 5, 6};
    for (int index = 0; index < 4; ++index)
        EXPECT_EQ(DimMarkIndexToValue(index), toValue[index]) << index;

    DimPresetForm v40;
    v40.ver40Form = true;
    // With ver40Form set, v.mark holds a list index, not the file's value. MARK=3 is read as index
    // 1 and saved as 1, so loading and saving can change the file; MARK=6 becomes index 3 and
    // returns as 6.
    const struct {
        const char* text;
        int index;
        const wchar_t* savedBack;
    } cases[] = {{"[DIM]\r\nMARK=3\r\n", 1, L"1"}, {"[DIM]\r\nMARK=6\r\n", 3, L"6"}, {"[DIM]\r\nMARK=5\r\n", 2, L"5"}};
    for (const auto& c : cases) {
        const CString path = Make(L"v40.dps", c.text);
        DimPresetValues v;
        ASSERT_TRUE(ReadDimPreset(path, v40, v));
        EXPECT_EQ(v.mark, c.index) << c.text;
        ASSERT_TRUE(WriteDimPreset(path, v40, v));
        EXPECT_EQ(Value(L"DIM", L"MARK", path), c.savedBack) << c.text;
    }
}

TEST_F(DrawSetPresetTest, ScaleDimensionValueRoundsHalfUp)
{
    // The halves pin the rounding rule: 25 / 10 = 2.5 must give 3, where rounding to even would
    // give 2. Multiplied values are rounded too, as 0.25 x 2 = 0.5 gives 1.
    const struct {
        double value, factor;
        BOOL divide;
        double expected;
    } cases[] = {{100, 3, TRUE, 33}, {100, 8, TRUE, 13}, {50, 2, FALSE, 100}, {25, 10, TRUE, 3},
                 {3, 10, FALSE, 30}, {10, 4, TRUE, 3}, {0.25, 2, FALSE, 1}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ScaleDimensionValue(c.value, c.factor, c.divide), c.expected)
            << c.value << (c.divide ? " / " : " * ") << c.factor;
}

// ---- TPS ----

TEST_F(DrawSetPresetTest, CharacterWriteReplacesTheWholeFileAndReadsBack)
{
    // The old section and the JUNK key are there to disappear: unlike the leader line writer, this
    // one keeps nothing of the previous file.
    const CString path = Make(L"old.tps", "[OTHER]\r\nA=1\r\n[TEXT]\r\nJUNK=1\r\n");
    TextPresetValues v;
    v.bold = 1;
    v.wRatio = 0.75;
    v.hasFont = true;
    v.font = L"MS Gothic";
    v.charset = 128;
    v.size = 12.5;
    v.angle = 45;
    v.hasOrigin = true;
    v.posihv = 4;
    v.lfMethod = 2;
    ASSERT_TRUE(WriteTextPreset(path, v));
    EXPECT_EQ(Value(L"OTHER", L"A", path), L"<none>");
    EXPECT_EQ(Value(L"TEXT", L"JUNK", path), L"<none>");
    EXPECT_EQ(Value(L"TEXT", L"W_RATIO", path), L"0.750000");
    EXPECT_EQ(Value(L"TEXT", L"CHARSET", path), L"128");
    TextPresetValues back;
    ASSERT_TRUE(ReadTextPreset(path, back));
    EXPECT_EQ(back.bold, 1);
    EXPECT_EQ(back.font, L"MS Gothic");
    EXPECT_DOUBLE_EQ(back.size, 12.5);
    EXPECT_DOUBLE_EQ(back.angle, 45);
    EXPECT_EQ(back.posihv, 4);
    EXPECT_EQ(back.lfMethod, 2);

    // Without a font or origin selection those keys are left out; a reader
    // then takes the defaults.
    TextPresetValues bare;
    // Writing over the same path also shows that the earlier FONT and POSIHV are gone. The read
    // below reuses back, which still holds MS Gothic and 4, so the defaults must replace them.
    ASSERT_TRUE(WriteTextPreset(path, bare));
    EXPECT_EQ(Value(L"TEXT", L"FONT", path), L"<none>");
    EXPECT_EQ(Value(L"TEXT", L"POSIHV", path), L"<none>");
    ASSERT_TRUE(ReadTextPreset(path, back));
    EXPECT_EQ(back.font, L"Courier New");
    EXPECT_EQ(back.vlfLeft, 1);
    EXPECT_EQ(back.posihv, 0);
}

TEST_F(DrawSetPresetTest, SizeAndAngleTextsAreNormalisedForTheFile)
{
    // Each text is read both as a size and as an angle. The sign is dropped, so -30 gives 30 for
    // both. A size of zero or without a number becomes 1. Angles wrap at a full turn: 400 gives 40
    // and 720 gives 0. The character after 45, which PresetAngleText appends below, is ignored on
    // reading.
    const struct {
        const wchar_t* text;
        double size, angle;
    } cases[] = {
        {L"", 1, 0},        {L"0", 1, 0},         {L"-30", 30, 30},      {L"400", 400, 40},
        {L"12.5", 12.5, 12.5}, {L"45\xFF9F", 45, 45}, {L"720", 720, 0}, {L"abc", 1, 0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(PresetTextSize(c.text), c.size) << CStringA(c.text).GetString();
        EXPECT_DOUBLE_EQ(PresetTextAngle(c.text), c.angle) << CStringA(c.text).GetString();
    }
    EXPECT_EQ(PresetSizeText(100), L"100");
    EXPECT_EQ(PresetSizeText(2.5), L"2.5");
    EXPECT_EQ(PresetAngleText(45), L"45\xFF9F");
}

// ---- Load and Save ----

TEST_F(DrawSetPresetTest, LoadRemembersTheFolderOfEveryChosenFile)
{
    CreateDirectory(m_root + L"\\bad", nullptr);
    CreateDirectory(m_root + L"\\good", nullptr);
    const CString bad = m_root + L"\\bad\\x.rps";
    const CString good = m_root + L"\\good\\y.rps";
    {
        CFile f;
        ASSERT_TRUE(f.Open(bad, CFile::modeCreate | CFile::modeWrite));
        f.Write("[ARROW]\r\nARROWSIZE=-1\r\n", 23);
    }
    ASSERT_TRUE(WriteArrowPreset(good, ArrowPresetValues()));

    // Answers are queued before the call that uses them. Message boxes add up over the whole test,
    // so the expected counts run 1, 1, 2, 2: only the two refused files add one.
    CScriptedUser user;
    ArrowPresetValues v;
    auto read = [&](const CString& path) { return ReadArrowPreset(path, v); };
    user.QueueFileDialogAnswer(bad);
    EXPECT_FALSE(RunPresetLoad(nullptr, DrawSetPresetKind::Arrow, nullptr, read));
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_EQ(user.MessageBoxes()[0].text, L"Loading of a file failed.");
    // A refused file still moves the folder.
    EXPECT_EQ(AfxGetApp()->GetProfileString(L"PATH", L"SETTINGS_ARROW", L""), m_root + L"\\bad");

    user.QueueFileDialogAnswer(good);
    EXPECT_TRUE(RunPresetLoad(nullptr, DrawSetPresetKind::Arrow, nullptr, read));
    EXPECT_EQ(AfxGetApp()->GetProfileString(L"PATH", L"SETTINGS_ARROW", L""), m_root + L"\\good");
    EXPECT_EQ(user.MessageBoxes().size(), 1u);

    // The folder is stored before the file is read.
    user.QueueFileDialogAnswer(bad);
    CString seen;
    RunPresetLoad(nullptr, DrawSetPresetKind::Arrow, nullptr, [&](const CString& path) {
        seen = AfxGetApp()->GetProfileString(L"PATH", L"SETTINGS_ARROW", L"");
        return ReadArrowPreset(path, v);
    });
    EXPECT_EQ(seen, m_root + L"\\bad");
    EXPECT_EQ(user.MessageBoxes().size(), 2u);

    // Cancelling must neither call the reader nor show a message. The callback would return TRUE,
    // so the false result can only come from the cancel.
    user.QueueFileDialogCancel();
    bool called = false;
    EXPECT_FALSE(RunPresetLoad(nullptr, DrawSetPresetKind::Arrow, nullptr, [&](const CString&) {
        called = true;
        return TRUE;
    }));
    EXPECT_FALSE(called);
    EXPECT_EQ(user.MessageBoxes().size(), 2u);
}

TEST_F(DrawSetPresetTest, SaveReportsAFailedWrite)
{
    // Each new file is confirmed first ("create it?"), then written.
    CScriptedUser user;
    // The folder gone is never created, so the write fails after the user has agreed to it. That
    // makes two boxes: the question, then the error.
    const CString lost = m_root + L"\\gone\\z.tps";
    user.QueueFileDialogAnswer(lost);
    user.QueueMessageBoxAnswer(IDYES);
    EXPECT_FALSE(RunPresetSave(nullptr, DrawSetPresetKind::Text, nullptr,
                               [](const CString& path) { return WriteTextPreset(path, TextPresetValues()); }));
    ASSERT_EQ(user.MessageBoxes().size(), 2u);
    EXPECT_EQ(user.LastMessageBoxText(), L"The writing to a file failed.");

    const CString fine = PathOf(L"fine.tps");
    user.QueueFileDialogAnswer(fine);
    user.QueueMessageBoxAnswer(IDYES);
    EXPECT_TRUE(RunPresetSave(nullptr, DrawSetPresetKind::Text, nullptr,
                              [](const CString& path) { return WriteTextPreset(path, TextPresetValues()); }));
    // The successful save adds only its question, raising the total from 2 to 3, so the last text
    // is that question and not the failure message.
    EXPECT_EQ(user.MessageBoxes().size(), 3u);
    EXPECT_NE(user.LastMessageBoxText(), L"The writing to a file failed.");
    EXPECT_EQ(Value(L"TEXT", L"PROPORTIONAL", fine), L"0");
    // The kind selects the profile key: Text stores its folder under SETTINGS_TEXT, as Arrow does
    // under SETTINGS_ARROW.
    EXPECT_EQ(AfxGetApp()->GetProfileString(L"PATH", L"SETTINGS_TEXT", L""), m_root);
}

}  // namespace
