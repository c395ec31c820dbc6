// The layer table: records, their switches, the table file and the row drawing.
#include <gtest/gtest.h>

#include "platform/core/ResourceTable.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/PrivateProfile.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/RecordingDC.h"
#include "settings/IniFileUpdate.h"
#include "settings/LayerIni.h"
#include "settings/LayerTable.h"
#include "settings/SettingsHost.h"
#include "settings/tests/MessageLogWnd.h"

#include <memory>

namespace {

// Owns the records in its list and deletes them at the end of the scope. GetNext moves the
// position on before it hands out the pointer, so the deletion does not disturb the walk.
struct LayerList {
    CObList list;
    ~LayerList()
    {
        for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
            delete list.GetNext(pos);
    }
    CLayerTable* At(int i) { return static_cast<CLayerTable*>(list.GetAt(list.FindIndex(i))); }
};

class LayerTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KvSetApplicationModule(L"KorvaneG");
        // The language comes before GetLayerIniPath because it decides the file's name. The file
        // is then deleted, so every test starts without one.
        KvSetResourceLanguage(1033);
        m_path = GetLayerIniPath();
        DeleteFile(m_path);
    }
    void TearDown() override
    {
        DeleteFile(m_path);
        KvSetResourceLanguage(0);
    }
    CString Read(const wchar_t* section, const wchar_t* key)
    {
        // The default text tells a missing key apart from a key that is present but empty.
        return KvGetPrivateProfileString(section, key, L"<missing>", m_path);
    }
    CString m_path;
};

TEST_F(LayerTableTest, TheFileIsNamedByTheInterfaceLanguage)
{
    EXPECT_TRUE(m_path.Right(14) == L"\\Layer-eng.ini") << m_path.GetString();
    EXPECT_TRUE(GetColorIniPath().Right(14) == L"\\Color-eng.ini");
    KvSetResourceLanguage(1041);
    EXPECT_TRUE(GetLayerIniPath().Right(10) == L"\\Layer.ini");
}

TEST_F(LayerTableTest, TheDefaultTableIsWrittenWholeAndReadsBack)
{
    LayerList table;
    MakeDefaultLayerTable(table.list);
    ASSERT_EQ(table.list.GetCount(), 256);
    ASSERT_TRUE(SaveLayerTableFile(m_path, table.list));

    // Colours are stored as decimal COLORREFs: 8388608 is 0x800000, which is RGB(0, 0, 128), and
    // 128 is RGB(128, 0, 0). Layer 10 is the sample for layers without a preset name.
    struct Row {
        const wchar_t* section;
        const wchar_t* name;
        const wchar_t* color;
    } rows[] = {
        {L"LAYER_000", L"Outline View", L"0"},
        {L"LAYER_001", L"Outward Form", L"8388608"},
        {L"LAYER_004", L"Outside Device of The Panel(Electric Circuit)", L"8421376"},
        {L"LAYER_005", L"Free Connecting Line in Circuit", L"32896"},
        {L"LAYER_009", L"DIN Rail", L"128"},
        {L"LAYER_010", L"", L"0"},
        {L"LAYER_255", L"", L"0"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(Read(r.section, L"NAME"), r.name) << r.section;
        EXPECT_EQ(Read(r.section, L"COLOR"), r.color) << r.section;
        EXPECT_EQ(Read(r.section, L"STYLE"), L"0") << r.section;
        EXPECT_EQ(Read(r.section, L"WIDTH"), L"0") << r.section;
    }
    // An exact count, so neither a missing layer nor an extra section would pass.
    EXPECT_EQ(KvGetPrivateProfileSections(m_path).size(), 256u);

    LayerList back;
    LoadLayerTableFile(m_path, back.list);
    ASSERT_EQ(back.list.GetCount(), 256);
    for (int n : {0, 3, 7, 200}) {
        EXPECT_EQ(back.At(n)->GetLayerNo(), n);
        EXPECT_EQ(back.At(n)->GetName(), table.At(n)->GetName());
        EXPECT_EQ(back.At(n)->GetColor(), table.At(n)->GetColor());
    }
}

TEST_F(LayerTableTest, AnyFileGivesAllLayersAndASaveKeepsWhatItDoesNotOwn)
{
    WritePrivateProfileString(L"LAYER_005", L"NAME", L"Wiring", m_path);
    // Reads back as 0xFFFFFFFF, since a COLORREF is unsigned, and the save must write it as -1
    // again.
    WritePrivateProfileString(L"LAYER_005", L"COLOR", L"-1", m_path);
    // Only the low 16 bits are kept: 70000 - 65536 = 4464.
    WritePrivateProfileString(L"LAYER_005", L"STYLE", L"70000", m_path);
    WritePrivateProfileString(L"LAYER_005", L"MEMO", L"kept", m_path);
    // Longer than a load accepts: the name comes back cut to 1023 characters.
    WritePrivateProfileString(L"LAYER_006", L"NAME", CString(L'n', 1500), m_path);
    // A section and, above, a MEMO key that the table knows nothing of. Both must survive the
    // save.
    WritePrivateProfileString(L"OTHER", L"KEY", L"kept too", m_path);

    LayerList table;
    LoadLayerTableFile(m_path, table.list);
    ASSERT_EQ(table.list.GetCount(), 256);
    CLayerTable* five = table.At(5);
    EXPECT_EQ(five->GetName(), L"Wiring");
    EXPECT_EQ(five->GetColor(), 0xFFFFFFFFu);
    EXPECT_EQ(five->GetStyle(), 70000 & 0xFFFF);
    EXPECT_EQ(table.At(6)->GetName().GetLength(), 1023);
    EXPECT_EQ(table.At(4)->GetName(), L"");
    // Switches are not among the file's values, so layers with and without a section alike start
    // displayed, unlocked and printed.
    for (int n : {0, 5, 255}) {
        EXPECT_TRUE(table.At(n)->IsDisplayed());
        EXPECT_FALSE(table.At(n)->IsLocked());
        EXPECT_TRUE(table.At(n)->IsPrinted());
    }

    five->SetName(L"Wiring 2");
    five->SetWidth(3);
    ASSERT_TRUE(SaveLayerTableFile(m_path, table.list));
    EXPECT_EQ(Read(L"LAYER_005", L"NAME"), L"Wiring 2");
    EXPECT_EQ(Read(L"LAYER_005", L"WIDTH"), L"3");
    EXPECT_EQ(Read(L"LAYER_005", L"COLOR"), L"-1");
    EXPECT_EQ(Read(L"LAYER_005", L"MEMO"), L"kept");
    EXPECT_EQ(Read(L"OTHER", L"KEY"), L"kept too");
    // A finished save may not leave its temporary file behind.
    EXPECT_EQ(GetFileAttributes(m_path + L".tmp"), INVALID_FILE_ATTRIBUTES);

    // A name the 8-bit file cannot hold is kept, not turned into "?".
    five->SetName(L"Ω≠ü😀");
    ASSERT_TRUE(SaveLayerTableFile(m_path, table.list));
    EXPECT_EQ(Read(L"LAYER_005", L"NAME"), L"Ω≠ü😀");
    EXPECT_EQ(Read(L"OTHER", L"KEY"), L"kept too");

    // An empty list writes nothing.
    LayerList none;
    // Having nothing to write counts as success, and the existing file stays as it was.
    EXPECT_TRUE(SaveLayerTableFile(m_path, none.list));
    EXPECT_EQ(Read(L"LAYER_005", L"WIDTH"), L"3");
}

TEST_F(LayerTableTest, SwitchesNotifyTheMainWindowOnlyOnARequestedChange)
{
    CMessageLogWnd main;
    ASSERT_TRUE(main.CreateTop());
    SetSettingsMainWindow(main.m_hWnd);
    CLayerTable layer(7, L"seven");

    // The steps share one record and run in order, so each old value is the result of the step
    // before it. The second step hides the layer silently, which lets the third find FALSE and
    // report a real change. A message needs both a new value and the notify flag.
    struct Step {
        BOOL (CLayerTable::*set)(BOOL, BOOL);
        BOOL value, notify, old;
        UINT sent;  // 0: nothing
    } steps[] = {
        {&CLayerTable::SetDisplay, TRUE, TRUE, TRUE, 0},
        {&CLayerTable::SetDisplay, FALSE, FALSE, TRUE, 0},
        {&CLayerTable::SetDisplay, TRUE, TRUE, FALSE, WM_LAYER_DISPLAY_CHANGED},
        {&CLayerTable::SetLock, TRUE, TRUE, FALSE, WM_LAYER_LOCK_CHANGED},
        {&CLayerTable::SetLock, TRUE, TRUE, TRUE, 0},
        {&CLayerTable::SetPrint, FALSE, TRUE, TRUE, WM_LAYER_PRINT_CHANGED},
    };
    for (const Step& s : steps) {
        main.log.clear();
        // The setters return the previous value, whether or not they send a message.
        EXPECT_EQ((layer.*s.set)(s.value, s.notify), s.old);
        if (s.sent == 0) {
            EXPECT_TRUE(main.log.empty());
        } else {
            ASSERT_EQ(main.log.size(), 1u);
            EXPECT_EQ(main.log[0].message, s.sent);
            EXPECT_EQ(main.log[0].wParam, reinterpret_cast<WPARAM>(&layer));
            EXPECT_EQ(main.log[0].lParam, 0);
        }
    }
    EXPECT_TRUE(layer.IsDisplayed());
    EXPECT_TRUE(layer.IsLocked());
    EXPECT_FALSE(layer.IsPrinted());

    CLayerTable copy;
    // The copy takes the number and the switches along with the name, so the changed print switch
    // shows up in it.
    copy.Copy(layer);
    EXPECT_EQ(copy.GetLayerNo(), 7);
    EXPECT_EQ(copy.GetName(), L"seven");
    EXPECT_FALSE(copy.IsPrinted());

    // The registration is cleared first, so that no later switch can post to a window that is
    // gone.
    SetSettingsMainWindow(nullptr);
    main.DestroyWindow();
}

TEST_F(LayerTableTest, ARowIsFourSixteenPixelSlotsAndItsText)
{
    ASSERT_TRUE(CLayerTable::LoadLayerStateBitmaps());
    CLayerTable layer(12, L"Motors");
    layer.SetColor(RGB(10, 20, 30));
    layer.SetLock(TRUE, FALSE);
    // A left edge of 100 and a top of 50 make every expected coordinate below an offset from the
    // row.
    const RECT row{100, 50, 300, 68};
    CLayerTable::s_nTextOffset = 0;
    // Lowers the pictures and the swatch by one pixel but not the text, which has its own offset.
    CLayerTable::s_nIconOffset = 1;

    {
        CRecordingDC dc;
        dc.SetBkColor(RGB(255, 255, 255));
        layer.DrawItem(&dc, row, FALSE, TRUE, FALSE);
        const auto texts = dc.GetCalls("ExtTextOut");
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, L"12.Motors");
        // 100 for the row, 64 for the four slots and 2 for the gap. The y below is the row's top
        // of 50 plus 1.
        EXPECT_EQ(texts[0].Arg(0), 166);
        EXPECT_EQ(texts[0].Arg(1), 51);
        EXPECT_EQ(texts[0].textColor, RGB(0, 0, 0));
        EXPECT_EQ(texts[0].bkMode, TRANSPARENT);
        const auto blits = dc.GetCalls("BitBlt");
        ASSERT_EQ(blits.size(), 3u);
        // The slots begin at 100, 116 and 132. The first picture sits one pixel further right and
        // one higher than the others.
        const int xs[] = {101, 116, 132}, ys[] = {51, 52, 52};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(blits[i].Arg(0), xs[i]);
            EXPECT_EQ(blits[i].Arg(1), ys[i]);
            EXPECT_EQ(blits[i].Arg(2), 14);
            EXPECT_EQ(blits[i].Arg(3), 14);
        }
        const auto swatch = dc.GetCalls("Rectangle");
        ASSERT_EQ(swatch.size(), 1u);
        // The fourth slot begins at 148, and the 9-pixel colour square stands inside it. Its top
        // is 50 + 4 plus the icon offset of 1.
        EXPECT_EQ(swatch[0].args, (std::vector<int>{151, 55, 160, 64}));
        EXPECT_EQ(swatch[0].brush.lbColor, RGB(10, 20, 30));
        EXPECT_EQ(swatch[0].pen.lopnColor, RGB(0, 0, 0));
    }
    {
        // Highlighted on black: a white bar with black text.
        CRecordingDC dc;
        dc.SetBkColor(RGB(0, 0, 0));
        // The first flag asks for the highlight, the second for the text, and the third for the
        // disabled look.
        layer.DrawItem(&dc, row, TRUE, TRUE, FALSE);
        const auto texts = dc.GetCalls("ExtTextOut");
        ASSERT_EQ(texts.size(), 1u);
        // Black text suits the white bar and not the black background behind it, so its colour has
        // to follow the bar.
        EXPECT_EQ(texts[0].textColor, RGB(0, 0, 0));
        bool whiteBar = false;
        // The bar starts at 164, where the slots end, so a highlight does not cover the switch
        // pictures.
        for (const GdiCall& c : dc.GetCalls(true))
            if (c.name == "FillRect" && c.Arg(0) == 164 && c.brush.lbColor == RGB(255, 255, 255))
                whiteBar = true;
        EXPECT_TRUE(whiteBar);
    }
    {
        // Disabled: the text only, in the shadow colour, and no text without text.
        CRecordingDC dc;
        dc.SetBkColor(RGB(255, 255, 255));
        layer.DrawItem(&dc, row, FALSE, TRUE, TRUE);
        const auto texts = dc.GetCalls("ExtTextOut");
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].textColor, GetSysColor(COLOR_BTNSHADOW));
        EXPECT_TRUE(dc.GetCalls("BitBlt").empty());
        EXPECT_TRUE(dc.GetCalls("Rectangle").empty());
        // The recorder keeps adding calls, so the disabled drawing is cleared before the next one
        // is counted.
        dc.ClearCalls();
        layer.DrawItem(&dc, row, FALSE, FALSE, FALSE);
        EXPECT_TRUE(dc.GetCalls("ExtTextOut").empty());
        EXPECT_EQ(dc.GetCalls("BitBlt").size(), 3u);
    }
    // The offset is static and would shift the rows drawn by later tests.
    CLayerTable::s_nIconOffset = 0;
    CLayerTable::FreeLayerStateBitmaps();
}

}  // namespace

// The main window saves its table at every close: an unchanged table leaves
// the file alone, a changed one or a file gone is written.
TEST_F(LayerTableTest, AnUnchangedTableLeavesItsFileAlone)
{
    LayerList table;
    MakeDefaultLayerTable(table.list);
    // Remembers the table as it was last saved or loaded, so that Save can tell whether anything
    // has changed since.
    CLayerTableFileState state;
    ASSERT_TRUE(state.Save(m_path, table.list));
    EXPECT_EQ(Read(L"LAYER_001", L"NAME"), L"Outward Form");

    // Another hand's value shows whether the next save rewrote the file.
    WritePrivateProfileString(L"LAYER_002", L"NAME", L"Edited elsewhere", m_path);
    ASSERT_TRUE(state.Save(m_path, table.list));
    EXPECT_EQ(Read(L"LAYER_002", L"NAME"), L"Edited elsewhere");

    table.At(3)->SetColor(RGB(1, 2, 3));
    // One changed record rewrites the values of all layers, which is why the foreign edit in layer
    // 2 is gone afterwards.
    ASSERT_TRUE(state.Save(m_path, table.list));
    EXPECT_EQ(Read(L"LAYER_003", L"COLOR"), std::to_wstring(RGB(1, 2, 3)).c_str());
    EXPECT_EQ(Read(L"LAYER_002", L"NAME"), table.At(2)->GetName());

    // The table has not changed since the last save, so the missing file alone must cause this
    // write.
    DeleteFile(m_path);
    ASSERT_TRUE(state.Save(m_path, table.list));
    EXPECT_EQ(Read(L"LAYER_003", L"COLOR"), std::to_wstring(RGB(1, 2, 3)).c_str());

    // After a load the table is the file's: a save writes nothing.
    LayerList back;
    LoadLayerTableFile(m_path, back.list);
    CLayerTableFileState loaded;
    // Tells the state that the file already holds this table. The save below then finds no change,
    // even though this state has never saved before.
    loaded.Known(back.list);
    WritePrivateProfileString(L"LAYER_002", L"NAME", L"Edited elsewhere", m_path);
    ASSERT_TRUE(loaded.Save(m_path, back.list));
    EXPECT_EQ(Read(L"LAYER_002", L"NAME"), L"Edited elsewhere");
}

// A first start writes the new file in one piece; it must read as the
// value-by-value writes of an update would have left it, byte for byte.
TEST_F(LayerTableTest, ANewFileHasTheBytesOfAValueByValueWrite)
{
    // The cases cover a plain name, an empty name with a colour that is written as -1, and a name
    // that an 8-bit file cannot hold directly.
    struct Case {
        const wchar_t* name;
        COLORREF color;
    } cases[] = {{L"Outline", RGB(0, 0, 128)}, {L"", 0xFFFFFFFF}, {L"Ω≠ü😀 wiring", 0}};
    for (const Case& c : cases) {
        LayerList table;
        MakeDefaultLayerTable(table.list);
        table.At(1)->SetName(c.name);
        table.At(1)->SetColor(c.color);
        table.At(2)->SetWidth(5);

        const CString reference = m_path + L".reference";
        DeleteFile(reference);
        {
            CIniFileUpdate update(reference, true);
            for (POSITION pos = table.list.GetHeadPosition(); pos != nullptr;) {
                const auto* layer = static_cast<const CLayerTable*>(table.list.GetNext(pos));
                CString section;
                section.Format(L"LAYER_%03d", layer->GetLayerNo());
                // The order of sections and keys affects the bytes, so the writes go layer by
                // layer in the order NAME, COLOR, STYLE, WIDTH.
                update.Write(section, L"NAME", layer->GetName());
                update.WriteInt(section, L"COLOR", static_cast<int>(layer->GetColor()));
                update.WriteInt(section, L"STYLE", layer->GetStyle());
                update.WriteInt(section, L"WIDTH", layer->GetWidth());
            }
            // The reference has to be committed before it can be compared, and the block ends the
            // update object's life before the files are read.
            ASSERT_TRUE(update.Commit());
        }
        // Without an existing file the save has to create a new one, which is the case under test.
        DeleteFile(m_path);
        ASSERT_TRUE(SaveLayerTableFile(m_path, table.list));
        std::string expected, written;
        // Both files are read as raw bytes. Comparing them through the profile functions would
        // hide differences in encoding, spacing or line ends.
        ASSERT_TRUE(KvReadWholeFile(KvNativePath(reference), expected));
        ASSERT_TRUE(KvReadWholeFile(KvNativePath(m_path), written));
        EXPECT_EQ(written, expected) << CStringA(c.name).GetString();
        DeleteFile(reference);
    }
}
