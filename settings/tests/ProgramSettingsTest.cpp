// Program settings: defaults, repairs, conversions and the round trip
// through the registry profile.
#include <gtest/gtest.h>
#include "settings/SelectionFilter.h"

#include "common/AutoAttributes.h"
#include "common/CircuitLineDefaults.h"
#include "common/CountUpSettings.h"
#include "common/DrawingFileSettings.h"
#include "common/NumberingText.h"
#include "common/ReferenceFormat.h"
#include "outside/entcore/ElecLine.h"
#include "outside/entcore/Entity.h"
#include "outside/entcore/OR.h"
#include "outside/entcore/Symbol.h"
#include "outside/flatten/PageInfo.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/PrivateProfile.h"
#include "platform/core/system/AppProfile.h"
#include "settings/LoadSaveSettings.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Checks how LoadSettings and SaveSettings turn stored profile keys into settings and back. A test
// plants raw values with Put, calls Reload to load them into fresh records, and looks at
// m_settings, m_app or the global state that the load also fills, such as CEntity. Save gathers
// the values from those places and writes them to the profile, where GetInt and GetText read them
// raw. Keys stay in the profile for the length of a test, so later steps build on what earlier
// ones stored.
class ProgramSettingsIo : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_profile.SetRegistryKey(L"Pavix");
        CString name(::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The profile name contains the test's name, so keys stored by one test do not turn up in
        // another.
        m_profile.SetProfileName(CString(L"KVDudeviZ_") + name);
        // With nothing stored, a load is expected to give this font and character set, so both are
        // fixed before any test loads.
        CEntity::SetCurrentTextFont(L"MS Mincho", 0);
        m_savedCountUp = TheCountUpSettings();
    }
    // The count-up settings are global and loads change them. Other globals are not restored here;
    // tests that change those put them back themselves.
    void TearDown() override { TheCountUpSettings() = m_savedCountUp; }

    void Load() { LoadSettings(m_profile, m_settings, m_app); }
    void Save() { SaveSettings(m_profile, m_settings, m_app); }
    // A fresh record and application values, loaded from the profile.
    void Reload()
    {
        // Both records are replaced first, so a value left from an earlier load cannot pass for a
        // loaded one. Global values are not cleared and change only as far as the load sets them.
        m_settings = CProgramSettings();
        m_app = AppSettingValues();
        Load();
    }
    void Put(const wchar_t* section, const wchar_t* key, int value) { m_profile.WriteProfileInt(section, key, value); }
    void Put(const wchar_t* section, const wchar_t* key, const wchar_t* value)
    {
        m_profile.WriteProfileString(section, key, value);
    }
    // The default for a missing key is a number no test stores, so getting it back proves that the
    // key was not written.
    int GetInt(const wchar_t* section, const wchar_t* key, int missing = 0x7EADBEEF)
    {
        return static_cast<int>(m_profile.GetProfileInt(section, key, missing));
    }
    CString GetText(const wchar_t* section, const wchar_t* key)
    {
        return m_profile.GetProfileString(section, key, L"<missing>");
    }
    // Reads the whole file named by KORVANE_REGISTRY, which must be set because a stream cannot be
    // opened from a null name. Binary mode keeps the bytes as they are, so two snapshots can be
    // compared exactly.
    static std::string RegistryFile()
    {
        std::ifstream in(std::getenv("KORVANE_REGISTRY"), std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        return all.str();
    }

    CAppProfile m_profile{L"KorvaneG"};
    CProgramSettings m_settings;
    AppSettingValues m_app;
    CountUpSettings m_savedCountUp;
};

TEST_F(ProgramSettingsIo, AFreshProfileGivesTheDefaultsAndTheStartValues)
{
    Load();
    const CProgramSettings& s = m_settings;
    // Every kind selectable at the start, whatever was stored.
    EXPECT_EQ(s.search.filter, static_cast<int>(kSelectionFilterAllKinds));
    EXPECT_EQ(s.font.useVect, 0);
    EXPECT_FALSE(CEntity::GetUseVectorFontFlag());
    EXPECT_EQ(s.mouse.wheelType, 1);
    EXPECT_EQ(s.color.gridMethod, 1);
    EXPECT_EQ(s.color.solidGridLine, 0xFFEECC);
    EXPECT_EQ(s.color.gridAxis, 0xFFD57D);
    EXPECT_EQ(s.color.positionMarkElt, 0x008080);
    // The default mark size has to arrive in two places, the settings record and CEntity.
    EXPECT_EQ(s.circuit.dot2r16, 10);
    EXPECT_EQ(CEntity::GetCurrentMark2R(), 10);
    EXPECT_EQ(s.v40.standardFont, L"ＭＳ 明朝");
    EXPECT_EQ(s.autoWirenb.referenceForm, L"%03p%02r%02c");
    EXPECT_DOUBLE_EQ(s.grid.binding, 100.0);
    EXPECT_DOUBLE_EQ(s.dimension.xspStandardPitch, 50.0);
    EXPECT_EQ(s.font.name, L"MS Mincho");
    EXPECT_EQ(s.font.charset, 0);
    EXPECT_EQ(CEntity::GetCurrentTextFontName(), L"MS Mincho");

    // Entcore receives its values as the catalogue gives them.
    EXPECT_DOUBLE_EQ(CEntity::GetCurrentMMHeight(), 100.0);
    EXPECT_DOUBLE_EQ(CEntity::GetCurrentMMMimi(), 50.0);
    EXPECT_EQ(CEntity::GetCurrentMMKeta(), 2);
    EXPECT_EQ(CEntity::GetCurrentMMMark(), 1);
    EXPECT_DOUBLE_EQ(CEntity::GetCurrentTextWratio(), 1.0);
    EXPECT_DOUBLE_EQ(CEntity::GetCurrentTextPitch(), 10.0);
    EXPECT_DOUBLE_EQ(CEntity::GetCurrentTextSize(), 100.0);
    EXPECT_EQ(CEntity::GetCurrentTextPosiV(), 1);
    EXPECT_DOUBLE_EQ(CEntity::GetCurrentBaloonTextSize(), 60.0);
    EXPECT_EQ(CEntity::GetCurrentArrowKind(), 1);
    EXPECT_TRUE(CEntity::GetCurrentFlowFill());

    // The default is a full path below the program folder, not the bare file name.
    EXPECT_EQ(m_app.utbPathName, KvProgramFolderPath(L"default.udb"));
    EXPECT_EQ(m_app.cnpMethod, 1);
    EXPECT_EQ(m_app.dssAtt[4].colorByLayer, 1);
    EXPECT_EQ(m_app.pattern[0][3], 4);
    EXPECT_EQ(m_app.pattern[3][5], 3214);
    EXPECT_EQ(TheCountUpSettings().alfaNotUse, L"OQIl");
}

TEST_F(ProgramSettingsIo, StoredValuesAreRepairedAndCut)
{
    struct Case {
        const wchar_t* section;
        const wchar_t* key;
        int stored;
        // A plain function pointer, so the lambdas below must not capture anything.
        int (*read)(const CProgramSettings&);
        int expected;
    };
    const auto ratio = [](const CProgramSettings& s) { return s.mouse.wheelZoomRatio; };
    const auto phase = [](const CProgramSettings& s) { return s.circuit.phase; };
    const auto tp = [](const CProgramSettings& s) { return static_cast<int>(s.v40.zerosupresTp); };
    const auto dateForm = [](const CProgramSettings& s) { return static_cast<int>(s.v40.dateForm); };
    const auto dot = [](const CProgramSettings& s) { return static_cast<int>(s.circuit.dot2r16); };
    const auto dotFull = [](const CProgramSettings& s) { return s.circuit.dot2r; };
    // A value out of range falls back to the default and is not moved to the nearest limit: ratio
    // 11 becomes 5, not 10, and phase 5 becomes 1, not 4. Narrow fields keep only the low bits:
    // 259 is 0x103, which leaves 3, and 0x10002 leaves 2. DOT2R feeds two fields, so 0x10005 gives
    // 5 in the narrow one and stays whole in the other.
    const Case cases[] = {
        {L"MOUSE", L"WHEEL_ZOOM_RATIO", 11, ratio, 5},
        {L"MOUSE", L"WHEEL_ZOOM_RATIO", 10, ratio, 10},
        {L"MOUSE", L"WHEEL_ZOOM_RATIO", -1, ratio, 5},
        {L"CIRCUIT", L"PHASE", 0, phase, 1},
        {L"CIRCUIT", L"PHASE", 5, phase, 1},
        {L"CIRCUIT", L"PHASE", 4, phase, 4},
        {L"V40", L"ZEROSUPRES_TP", 259, tp, 3},
        {L"V40", L"DATE_FORM", 0x10002, dateForm, 2},
        {L"CIRCUIT", L"DOT2R", 0x10005, dot, 5},
        {L"CIRCUIT", L"DOT2R", 0x10005, dotFull, 0x10005},
    };
    for (const Case& c : cases) {
        Put(c.section, c.key, c.stored);
        Reload();
        EXPECT_EQ(c.read(m_settings), c.expected) << c.key << " " << c.stored;
    }
    // The last case left DOT2R at 0x10005, and CEntity receives the narrow copy of it.
    EXPECT_EQ(CEntity::GetCurrentMark2R(), 5);

    // The 8- and 16-bit fields are written back without sign.
    Put(L"V40", L"STANDARD_FONT_CHARSET", -1);
    Reload();
    Save();
    // -1 cut to eight bits is 0xFF, which is written as 255.
    EXPECT_EQ(GetInt(L"V40", L"STANDARD_FONT_CHARSET"), 255);
    // 259 was still stored from the table above. The load cut it to 3, and the save writes the cut
    // value back.
    EXPECT_EQ(GetInt(L"V40", L"ZEROSUPRES_TP"), 3);
}

TEST_F(ProgramSettingsIo, TheZeroBelowTheDecimalPointSwitchIsAPlainInteger)
{
    struct Case {
        int stored;
        bool on;
    };
    // 0x10000 has only zeros in its low 16 bits, so a switch read through a narrower type would
    // wrongly be off. Any value other than 0 counts as on.
    for (const Case c : {Case{0x10000, true}, Case{-1, true}, Case{0x20001, true}, Case{1, true}, Case{0, false}}) {
        Put(L"DIMENSION", L"ENABLE_BY_ZERO", c.stored);
        Reload();
        EXPECT_EQ(m_settings.dimension.enableByZero, c.stored);
        EXPECT_EQ(CEntity::GetCurrentMMDecimalCut() != 0, c.on) << c.stored;
        Save();
        // The save writes the stored integer back unchanged and does not reduce it to 1, as long
        // as the switch itself was not changed.
        EXPECT_EQ(GetInt(L"DIMENSION", L"ENABLE_BY_ZERO"), c.stored);
    }
    // A switch changed through Entcore is what the save keeps.
    Put(L"DIMENSION", L"ENABLE_BY_ZERO", 0x10000);
    Reload();
    CEntity::SetCurrentMMDecimalCut(0);
    Save();
    EXPECT_EQ(GetInt(L"DIMENSION", L"ENABLE_BY_ZERO"), 0);
    CEntity::SetCurrentMMDecimalCut(1);
    Save();
    // Switching on again gives a plain 1; the 0x10000 from before the change is not brought back.
    EXPECT_EQ(GetInt(L"DIMENSION", L"ENABLE_BY_ZERO"), 1);
    // The switch is global and the fixture does not restore it, so it is left off here.
    CEntity::SetCurrentMMDecimalCut(0);
}

TEST_F(ProgramSettingsIo, RulesThatDependOnEarlierKeys)
{
    // Without a wheel type the type follows whether the wheel zooms.
    Put(L"MOUSE", L"WHEEL_ZOOM", 0);
    Reload();
    EXPECT_EQ(m_settings.mouse.wheelType, 0);
    // WHEEL_ZOOM is still 0 in the profile, which shows that a stored type wins over the derived
    // one.
    Put(L"MOUSE", L"WHEEL_TYPE", 2);
    Reload();
    EXPECT_EQ(m_settings.mouse.wheelType, 2);

    Put(L"COLOR", L"POSITION_MARK", 0x123456);
    Put(L"COLOR", L"POSITION_MARK_ELT", -7);
    Reload();
    // The stored -7 is not accepted as a colour, so this mark takes the colour just read from
    // POSITION_MARK.
    EXPECT_EQ(m_settings.color.positionMarkElt, 0x123456);

    // A black background takes the dark grid colours and keeps the grid method.
    Put(L"COLOR", L"BACKGROUND", 0);
    Reload();
    EXPECT_EQ(m_settings.color.solidGridLine, 0x646400);
    EXPECT_EQ(m_settings.color.gridFrame, 0x646400);
    EXPECT_EQ(m_settings.color.gridAxis, 0x8E8E00);
    // Without a stored method a fresh profile ends at 1; here the switch to 1 does not take place.
    EXPECT_EQ(m_settings.color.gridMethod, 0);

    // On a light background a chosen grid line colour or a stored solid
    // grid line keeps it too.
    Put(L"COLOR", L"BACKGROUND", 0xFFFFFF);
    Put(L"COLOR", L"GRIDLINE", 0x00FF00);
    Reload();
    EXPECT_EQ(m_settings.color.gridMethod, 0);
    // This grid line colour does not count as a chosen one, so the method becomes 1 again.
    Put(L"COLOR", L"GRIDLINE", 0xBFBF00);
    Reload();
    EXPECT_EQ(m_settings.color.gridMethod, 1);
    Put(L"COLOR", L"SOLIDGRIDLINE", 0x111111);
    Reload();
    // The grid line still has the colour that gave 1 a moment ago, so the stored solid line alone
    // brings the method back to 0.
    EXPECT_EQ(m_settings.color.gridMethod, 0);
    EXPECT_EQ(m_settings.color.solidGridLine, 0x111111);
}

TEST_F(ProgramSettingsIo, RealsAreTextAndIntegersForRealsTruncate)
{
    struct Case {
        const wchar_t* stored;
        double pitch;
        const wchar_t* written;
    } cases[] = {
        {L"12.5", 12.5, L"12.500000"},
        {L"  3.25mm", 3.25, L"3.250000"},
        {L"abc", 0.0, L"0.000000"},
        {L"-1e2", -100.0, L"-100.000000"},
    };
    for (const Case& c : cases) {
        Put(L"GRID", L"PITCHX", c.stored);
        Reload();
        EXPECT_DOUBLE_EQ(m_settings.grid.pitchx, c.pitch) << c.stored;
        Save();
        EXPECT_EQ(GetText(L"GRID", L"PITCHX"), c.written);
    }

    // A width ratio must be greater than zero. 0, a negative number and text that reads as 0 are
    // all replaced by 1.0.
    for (const wchar_t* bad : {L"0", L"-2", L"x"}) {
        Put(L"FONT", L"WRATIO", bad);
        Reload();
        EXPECT_DOUBLE_EQ(CEntity::GetCurrentTextWratio(), 1.0) << bad;
    }
    Put(L"FONT", L"WRATIO", L"0.75");
    Reload();
    EXPECT_DOUBLE_EQ(CEntity::GetCurrentTextWratio(), 0.75);

    // Entcore's values are read back at save time, cut toward zero.
    CEntity::SetCurrentMMHeight(99.9);
    // -2.5 tells cutting from rounding down: it must be stored as -2, not -3.
    CEntity::SetCurrentArrowSize(-2.5);
    // This value comes from the settings record, while the two above are read from CEntity; both
    // are cut in the same way.
    m_settings.dimension.valueGap = 7.99;
    Save();
    EXPECT_EQ(GetInt(L"DIMENSION", L"DEFAULT_HEIGHT"), 99);
    EXPECT_EQ(GetInt(L"ARROW", L"ARROW_SIZE"), -2);
    EXPECT_EQ(GetInt(L"DIMENSION", L"VALUE_GAP"), 7);
    // The ratio is stored as text and keeps its decimals, unlike the integers above.
    EXPECT_EQ(GetText(L"FONT", L"WRATIO"), L"0.750000");

    // The stored integer is unsigned: -1 loads as 4294967295 and goes back as -1.
    Put(L"DIMENSION", L"VALUE_GAP", -1);
    Reload();
    EXPECT_DOUBLE_EQ(m_settings.dimension.valueGap, 4294967295.0);
    // 4294967295.0 does not fit a signed int, so the save has to go through an unsigned or wider
    // type to get back to -1.
    Save();
    EXPECT_EQ(GetInt(L"DIMENSION", L"VALUE_GAP"), -1);
}

TEST_F(ProgramSettingsIo, FoldersLoseTrailingBackslashes)
{
    Put(L"PATH", L"SYMBOL", L"C:\\Data\\Symbol\\\\");
    // Three backslashes and nothing else: all are removed and the folder counts as empty, so the
    // completion below fills it.
    Put(L"PATH", L"PROJECT", L"\\\\\\");
    Put(L"PATH", L"LANGDIC", L"D:\\dic.txt\\");
    Reload();
    EXPECT_EQ(m_app.pathSymbol, L"C:\\Data\\Symbol");
    EXPECT_EQ(m_app.pathProject, L"");
    EXPECT_EQ(m_settings.path.langdic, L"D:\\dic.txt");

    // Start-up then fills what is empty, the old setup's folders first.
    WritePrivateProfileString(L"Path2000", L"Format", L"E:\\OldFormat", L"DODUDA.INI");
    // Emptied by hand to show that the completion fills this folder again, while the stored
    // langdic path stays as it is.
    m_app.pathSymbol.Empty();
    CompleteSettingFolders(m_settings, m_app);
    const CString home = KvProgramFolder();
    EXPECT_EQ(m_app.pathProject, KvProgramFolderPath(L"Data"));
    EXPECT_EQ(m_app.pathSymbol, KvProgramFolderPath(L"Symbol"));
    EXPECT_EQ(m_app.pathFormat, L"E:\\OldFormat");
    // The completion must not only name these two folders; they have to exist on disk afterwards.
    EXPECT_NE(GetFileAttributes(home + L"\\Data"), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(GetFileAttributes(home + L"\\Symbol"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(m_app.pathPartsClass, KvProgramFolderPath(L"Class"));
    EXPECT_EQ(m_app.pathSpecialrelay, home);
    EXPECT_EQ(m_settings.path.langdic, L"D:\\dic.txt");
    // Not every folder has a default: these two stay empty.
    EXPECT_TRUE(m_app.pathTemplate.IsEmpty());
    EXPECT_TRUE(m_app.pathCapacity.IsEmpty());
    // A null key removes the whole section, so the old setup's folder does not affect a later run.
    WritePrivateProfileString(L"Path2000", nullptr, nullptr, L"DODUDA.INI");

    // The class folder starts in the program folder only with the parts folder.
    struct Case {
        const wchar_t* parts;
        const wchar_t* partsClass;
        CString expectedParts;
        CString expectedClass;
    };
    // The parts folder decides for both. If it is given, the class folder stays as it was, even
    // empty; if it is empty, the class folder is replaced too, even when "E:\Class" was chosen.
    const Case cases[] = {
        {L"E:\\Parts", L"", L"E:\\Parts", L""},
        {L"E:\\Parts", L"E:\\Class", L"E:\\Parts", L"E:\\Class"},
        {L"", L"E:\\Class", KvProgramFolderPath(L"Parts"), KvProgramFolderPath(L"Class")},
        {L"", L"", KvProgramFolderPath(L"Parts"), KvProgramFolderPath(L"Class")},
    };
    for (const Case& c : cases) {
        m_app.pathParts = c.parts;
        m_app.pathPartsClass = c.partsClass;
        CompleteSettingFolders(m_settings, m_app);
        EXPECT_EQ(m_app.pathParts, c.expectedParts);
        EXPECT_EQ(m_app.pathPartsClass, c.expectedClass) << CStringA(c.parts).GetString();
    }
}

TEST_F(ProgramSettingsIo, TheFourPhaseSetKeepsItsThirdOrPatternUnderItsOwnKey)
{
    Put(L"PHASE_4", L"OR_4PATTERN", 4321);
    // A decoy: the four-phase set must not read this key, or 9999 would appear below.
    Put(L"PHASE_4", L"OR_3PATTERN", 9999);
    Put(L"PHASE_3", L"OR_3PATTERN", 321);
    Reload();
    // The index is the number of phases less one, so PHASE_4 fills entry 3 and PHASE_3 entry 2.
    EXPECT_EQ(m_settings.phaseLines.or3Pattern[3], 4321);
    EXPECT_EQ(m_settings.phaseLines.or3Pattern[2], 321);

    // Removing the section also removes the decoy, so an OR_3PATTERN found after the save could
    // only have been written by it.
    m_profile.WriteProfileString(L"PHASE_4", nullptr, nullptr);
    m_settings.phaseLines.or3Pattern[3] = 2143;
    Save();
    EXPECT_EQ(GetInt(L"PHASE_4", L"OR_4PATTERN"), 2143);
    EXPECT_EQ(GetInt(L"PHASE_4", L"OR_3PATTERN"), 0x7EADBEEF);
    EXPECT_EQ(GetInt(L"PHASE_3", L"OR_3PATTERN"), 321);
}

TEST_F(ProgramSettingsIo, ASaveThenLoadReproducesEveryKeyButTheResetOnes)
{
    // Stored values that the load resets on every run.
    Put(L"SEARCH", L"FILTER", 5);
    Put(L"FONT", L"USEVECT", 1);
    Put(L"FLOW", L"VERT", 1);
    Put(L"NUMBERING", L"COUNTUP", 1);
    Put(L"VISUAL", L"USE_TABVIEW", 1);
    // And some that survive.
    Put(L"COUNTUP", L"ALFANOTUSE", L"IO");
    Put(L"AUTO_COUNTUP", L"COUNTDOWN", 1);
    Put(L"DSSATT_3", L"LAYER", 12);
    Put(L"PATTERN", L"POLE2_9", 21);
    Put(L"FONT", L"NAME", L"MS Gothic");
    Put(L"FONT", L"CHARSET", 128);
    Put(L"ProjectBar", L"PageString2", 1);
    Reload();
    EXPECT_EQ(TheCountUpSettings().alfaNotUse, L"IO");
    EXPECT_TRUE(TheCountUpSettings().countDown);
    EXPECT_EQ(CEntity::GetCurrentTextFontName(), L"MS Gothic");
    EXPECT_EQ(CEntity::GetCurrentTextCharSet(), 128);

    Save();
    // The load had already replaced the stored 5 in memory, so the save overwrites it in the
    // profile. The four zeros below come about in the same way.
    EXPECT_EQ(GetInt(L"SEARCH", L"FILTER"), static_cast<int>(kSelectionFilterAllKinds));
    EXPECT_EQ(GetInt(L"FONT", L"USEVECT"), 0);
    EXPECT_EQ(GetInt(L"FLOW", L"VERT"), 0);
    EXPECT_EQ(GetInt(L"NUMBERING", L"COUNTUP"), 0);
    EXPECT_EQ(GetInt(L"VISUAL", L"USE_TABVIEW"), 0);
    EXPECT_EQ(GetInt(L"DISP", L"DISABLE_SELECTMARK"), 0);
    EXPECT_EQ(GetText(L"COUNTUP", L"ALFANOTUSE"), L"IO");
    EXPECT_EQ(GetInt(L"DSSATT_3", L"LAYER"), 12);
    EXPECT_EQ(GetInt(L"PATTERN", L"POLE2_9"), 21);
    EXPECT_EQ(GetInt(L"ProjectBar", L"PageString2"), 1);
    // The two read-only keys are never written.
    EXPECT_EQ(GetInt(L"CIRCUIT", L"SYMBOLNB_INPUT"), 0x7EADBEEF);
    EXPECT_EQ(GetInt(L"CIRCUIT", L"SYMBOLNB_SYNCTBL"), 0x7EADBEEF);

    // From here on nothing moves: the profile after a second round is the same.
    const std::string first = RegistryFile();
    Reload();
    Save();
    EXPECT_EQ(RegistryFile(), first);

    // A value switched on in memory is saved as it stands.
    m_settings.font.useVect = 1;
    Save();
    // The reset belongs to the load, not the save, so this 1 would be lost only at the next load.
    EXPECT_EQ(GetInt(L"FONT", L"USEVECT"), 1);
}

}  // namespace

namespace {

TEST_F(ProgramSettingsIo, TheHelpersCountAndConvertWithTheLoadedSettings)
{
    Put(L"NUMBERING", L"HEAD", L"K");
    Put(L"NUMBERING", L"MID", L"009");
    Put(L"NUMBERING", L"MID_METHOD", 2);
    Put(L"ProjectBar", L"PageString2", 7);
    Put(L"V40", L"DATE_FORM", 4);
    Load();
    // The load also builds the current text, here from the head "K" and the middle part "009".
    EXPECT_STREQ(TheTextNumbering().currentText, L"K009");
    EXPECT_EQ(TheProjectBarSettings().pageString2, 7);
    EXPECT_EQ(TheDrawingFileSettings().dateForm, 4);

    // The text tools count the numbering up; the save keeps the counted parts.
    TheTextNumbering().countUp = TRUE;
    RebuildRemarkText();
    // Counting 009 up gives 010: the leading zero stays and the width does not change.
    EXPECT_STREQ(TheTextNumbering().currentText, L"K010");
    Save();
    EXPECT_EQ(GetText(L"NUMBERING", L"MID"), CString(L"010"));
    // These three records are global and not covered by the fixture, so they return to their
    // defaults here.
    TheTextNumbering() = TextNumbering();
    TheProjectBarSettings() = ProjectBarSettings();
    TheDrawingFileSettings() = DrawingFileSettings();
}

TEST_F(ProgramSettingsIo, PlacedSymbolsTakeTheLoadedAutomaticAttributesAndTheSaveKeepsTheirCount)
{
    Put(L"AUTO_ADDRESS", L"COUNTUP", 1);
    Put(L"AUTO_ADDRESS", L"HEAD", L"Y");
    Put(L"AUTO_ADDRESS", L"MID", L"010");
    Put(L"AUTO_WIRENB", L"COUNTUP", 1);
    Put(L"AUTO_WIRENB", L"HEAD_R", L"R");
    Put(L"AUTO_WIRENB", L"HEAD_S", L"S");
    Put(L"AUTO_WIRENB", L"MID", L"001");
    Put(L"AUTO_WIRENB", L"MID_METHOD", 2);
    Put(L"AUTO_WIRENB", L"EO", 0);
    Put(L"AUTO_WIRENB", L"IS", 1);
    Put(L"AUTO_WIRENB", L"REFERENCE_FORM", L"%p-%r");
    Put(L"AUTO_DEVICE", L"COUNTUP", 1);
    // Set before the load, so that the check below can show the load neither clears nor replaces
    // it.
    TheAutoAttributeSettings().ioMatch = TRUE;
    Load();
    const AutoAttributeSettings& autos = TheAutoAttributeSettings();
    EXPECT_TRUE(autos.deviceCountUp);
    EXPECT_EQ(autos.wireNumber.method, 1);
    EXPECT_EQ(autos.wireNumber.referenceForm, CString(L"%p-%r"));
    EXPECT_TRUE(autos.ioMatch);  // a menu toggle the load leaves alone

    // The list holds bare pointers and does not delete what they point to, which is why the symbol
    // is deleted by hand below.
    CObList page;
    auto* symbol = new CSymbol;
    for (const wchar_t* code : {L"*fw", L"*ES", L"*EO", L"*IS"})
        symbol->m_AttList.AddTail(new CSymAttText(code, L""));
    page.AddTail(symbol);
    TheAutoAttributeSettings().ioMatch = FALSE;
    FillSymbolAutoAttributes(&page, 1, CPageInfo(), FALSE);
    std::vector<CString> values;
    for (POSITION pos = symbol->m_AttList.GetHeadPosition(); pos != nullptr;)
        values.push_back(CString(static_cast<CSymAttText*>(symbol->m_AttList.GetNext(pos))->m_Value));
    // The values follow the order in which the attributes were added. The address joins Y and 010;
    // the wire numbers join R or S with 001. The *EO text stays empty because its switch was
    // stored as 0.
    EXPECT_EQ(values, (std::vector<CString>{L"Y010", L"R001", L"", L"S001"}));
    delete symbol;  // with its attribute texts

    // The Auto Count-up dialog turned the device names off: saved so.
    TheAutoAttributeSettings().deviceCountUp = FALSE;
    Save();
    // Each number moved on by one step. Two attributes took the wire number 001, yet it is counted
    // up only once, to 002.
    EXPECT_EQ(GetText(L"AUTO_ADDRESS", L"MID"), CString(L"011"));
    EXPECT_EQ(GetText(L"AUTO_WIRENB", L"MID"), CString(L"002"));
    EXPECT_EQ(GetInt(L"AUTO_DEVICE", L"COUNTUP"), 0);
    EXPECT_EQ(GetInt(L"AUTO_ADDRESS", L"COUNTUP"), 1);
    // The fixture does not restore the automatic attributes, so the defaults are put back here.
    TheAutoAttributeSettings() = AutoAttributeSettings();
}

}  // namespace

TEST_F(ProgramSettingsIo, NewCircuitLinesTakeTheLoadedLineKindPatternsAndPitches)
{
    // Three phases make the patterns of the PHASE_3 section the ones that new lines take.
    Put(L"CIRCUIT", L"PHASE", 3);
    Put(L"CIRCUIT", L"PITCH_X", 45);
    Put(L"CIRCUIT", L"OR_PITCH_Y", 75);
    Put(L"PHASE_3", L"SPATTERN", 321);
    Put(L"PHASE_3", L"POWER_EPATTERN", 213);
    Put(L"PHASE_3", L"OR_3PATTERN", 132);
    Load();

    CElecLine connect;
    // The connecting line takes its start pattern from SPATTERN and its pitch from PITCH_X.
    SetCircuitLineDefaults2(connect);
    EXPECT_EQ(connect.m_nPhaseStart, 3);
    EXPECT_EQ(connect.m_nPatternStart, 321u);
    EXPECT_EQ(connect.m_nPitchX, 45);
    CElecLine power;
    // The power line has pattern keys of its own: its end pattern comes from POWER_EPATTERN.
    SetCircuitLineDefaults3(power);
    EXPECT_EQ(power.m_nPatternEnd, 213u);
    COR junction;
    SetCircuitLineDefaults(junction);
    // A junction keeps one pattern for each phase count, so three phases use entry 2. Its pitch
    // comes from OR_PITCH_Y, separate from the pitch of lines.
    EXPECT_EQ(junction.m_nPattern[2], 132u);
    EXPECT_EQ(junction.m_nPitchY, 75);

    // A phase count outside 1..4 draws single lines.
    Put(L"CIRCUIT", L"PHASE", 7);
    Reload();
    // The same line object is used again. It still holds 3 from before, so the 1 below must have
    // been set by this call.
    SetCircuitLineDefaults2(connect);
    EXPECT_EQ(connect.m_nPhaseStart, 1);
    // The line settings are global, so the values loaded here are replaced by defaults before the
    // next test.
    TheCircuitLineSettings() = CircuitLineSettings();
}
