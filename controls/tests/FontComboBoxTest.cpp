// The font combo: one entry per face with the first character set seen,
// no raster faces, the copied list of the style bar's combo, and the text
// that comes back when a name that is not listed is left in the field.
#include <gtest/gtest.h>

#include "controls/FontComboBox.h"
#include "controls/tests/GridHost.h"
#include "platform/afx/WinApp.h"
#include "platform/core/CodePage.h"
#include "platform/core/ResourceTable.h"
#include "platform/gdi/Gdi.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/Edit.h"
#include "platform/win/UserInput.h"
#include "platform/win/WinApi.h"

#include <cwchar>

namespace {

// Builds the font record an enumeration would report. The name is converted to 16-bit units and
// cut to LF_FACESIZE - 1 of them, so the last element stays zero from the initialisation and ends
// the string.
LOGFONT Face(const wchar_t* name, BYTE charSet)
{
    LOGFONT lf{};
    const std::u16string face = WideToUtf16(name);
    face.copy(lf.lfFaceName, LF_FACESIZE - 1);
    lf.lfCharSet = charSet;
    return lf;
}

class FontComboTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KvSetApplicationModule(L"KorvaneG");
        AfxSetResourceHandle(AfxGetInstanceHandle());
        // The main window and the combos' parent are separate windows, so a test can tell which of
        // them got a command.
        ASSERT_TRUE(m_main.CreateTop());
        ASSERT_TRUE(m_host.CreateTop());
        m_host.ShowWindow(SW_SHOW);
        m_app.m_pMainWnd = &m_main;
        // The style bar's list: a Japanese face seen twice, a raster face,
        // a face that is not TrueType.
        m_frame.AddEnumeratedFont(Face(L"Mincho", SHIFTJIS_CHARSET), TRUETYPE_FONTTYPE);
        // The same face with another character set must not replace the entry made just before.
        m_frame.AddEnumeratedFont(Face(L"Mincho", ANSI_CHARSET), TRUETYPE_FONTTYPE);
        m_frame.AddEnumeratedFont(Face(L"Fixedsys", ANSI_CHARSET), RASTER_FONTTYPE);
        m_frame.AddEnumeratedFont(Face(L"Courier", ANSI_CHARSET), DEVICE_FONTTYPE);
        m_frame.AddEnumeratedFont(Face(L"Arial", ANSI_CHARSET), TRUETYPE_FONTTYPE);
        // Initialize in the dialog combos copies from the combo registered here, so it must be
        // filled and registered before a test body runs.
        CFontComboBox::SetFrameFontCombo(&m_frame);
    }
    void TearDown() override
    {
        // The registration is static and would outlive the fixture, so it is cleared before
        // m_frame goes away.
        CFontComboBox::SetFrameFontCombo(nullptr);
        m_host.DestroyWindow();
        m_main.DestroyWindow();
        m_app.m_pMainWnd = nullptr;
    }
    // A combo of a dialog template: made by the window system, then subclassed.
    BOOL PlaceTemplateCombo(CFontComboBox& combo, DWORD type)
    {
        HWND h = ::CreateWindowEx(0, L"ComboBox", L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | type | CBS_OWNERDRAWFIXED |
                                      CBS_HASSTRINGS, 0, 0, 160, 200, m_host.GetSafeHwnd(),
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(50)), AfxGetInstanceHandle(), nullptr);
        // The window is already created when the object attaches to it, so the tests call
        // Initialize themselves to fill the list.
        return h != nullptr && combo.SubclassWindow(h);
    }
    CWinApp m_app;
    CGridHost m_main;
    CGridHost m_host;
    CFontComboBox m_frame;
};

TEST_F(FontComboTest, KeepsTheFirstCharacterSetAndLeavesRasterFacesOut)
{
    EXPECT_EQ(m_frame.GetCharSet(L"Mincho"), SHIFTJIS_CHARSET);
    EXPECT_EQ(m_frame.GetCharSet(L"Arial"), ANSI_CHARSET);
    // 255 is the answer for a face that is not in the list, whether it was left out as a raster
    // face or never seen.
    EXPECT_EQ(m_frame.GetCharSet(L"Fixedsys"), 255);
    EXPECT_EQ(m_frame.GetCharSet(L"Nowhere"), 255);
    // Five faces were reported: the second Mincho and the raster Fixedsys add nothing, which
    // leaves three.
    EXPECT_EQ(m_frame.m_mapFonts.GetCount(), 3);
    CFontObj* courier = nullptr;
    ASSERT_TRUE(m_frame.m_mapFonts.Lookup(L"Courier", courier));
    // A device font is kept, but without the TrueType flag that Mincho carries below.
    EXPECT_EQ(courier->m_dwFlags, 0u);
    CFontObj* mincho = nullptr;
    ASSERT_TRUE(m_frame.m_mapFonts.Lookup(L"Mincho", mincho));
    EXPECT_EQ(mincho->m_dwFlags, static_cast<DWORD>(CFontObj::kTrueType));
}

TEST_F(FontComboTest, DialogCombosCopyTheStyleBarListInCollatingOrder)
{
    CFontComboBox dialogCombo;
    ASSERT_TRUE(PlaceTemplateCombo(dialogCombo, CBS_DROPDOWNLIST));
    dialogCombo.Initialize(FALSE);
    ASSERT_EQ(dialogCombo.GetCount(), 3);
    // The faces were reported as Mincho, Courier, Arial, so this order can only come from sorting.
    const wchar_t* order[] = {L"Arial", L"Courier", L"Mincho"};
    for (int i = 0; i < 3; ++i) {
        CString item;
        dialogCombo.GetLBText(i, item);
        EXPECT_EQ(item, CString(order[i]));
        // Each item carries its face's character set as item data, equal to what the style bar's
        // combo answers.
        EXPECT_EQ(dialogCombo.GetItemData(i), static_cast<DWORD_PTR>(m_frame.GetCharSet(order[i])));
    }
    EXPECT_EQ(dialogCombo.GetCharSet(L"Mincho"), SHIFTJIS_CHARSET);

    // A choice goes to the main window and to the parent.
    m_main.log.clear();
    m_host.log.clear();
    ASSERT_TRUE(KvUserSelect(dialogCombo.GetSafeHwnd(), 2));
    CScriptedUser::Pump();
    EXPECT_EQ(m_main.Count(WM_COMMAND, CFontComboBox::kCommand), 1);
    EXPECT_EQ(m_host.Count(WM_COMMAND, CFontComboBox::kCommand), 1);
    dialogCombo.DestroyWindow();
    // Destroying the window also empties the copied face map, while the object itself lives on.
    EXPECT_EQ(dialogCombo.m_mapFonts.GetCount(), 0);
}

TEST_F(FontComboTest, AnUnlistedNameGivesWayToTheTextItHadOnEntry)
{
    CFontComboBox combo;
    CEdit other;
    ASSERT_TRUE(PlaceTemplateCombo(combo, CBS_DROPDOWN));
    ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE, CRect(200, 0, 260, 20), &m_host, 51));
    combo.Initialize(FALSE);
    // Item 1 is Courier in the sorted list; it is the text the field holds when the focus comes
    // in.
    combo.SetCurSel(1);
    combo.SetFocus();
    ASSERT_TRUE(KvUserSetText(combo.GetSafeHwnd(), L"Helvetica"));
    // Moving the focus away triggers the check: Helvetica is not listed, so the text from entry
    // returns.
    other.SetFocus();
    EXPECT_EQ(WindowTextOf(combo), CString(L"Courier"));

    // A listed name in another case stays.
    combo.SetFocus();
    // The lookup ignores case, and the typed spelling is kept rather than replaced by the listed
    // one.
    ASSERT_TRUE(KvUserSetText(combo.GetSafeHwnd(), L"mincho"));
    other.SetFocus();
    EXPECT_EQ(WindowTextOf(combo), CString(L"mincho"));

    // Closing the list checks the same way.
    ASSERT_TRUE(KvUserSetText(combo.GetSafeHwnd(), L"Nothing"));
    // The saved text is set by hand to a name the field has not shown in this test, so Arial can
    // only come back from m_strSaved.
    combo.m_strSaved = L"Arial";
    // The close-up notice is sent to the parent, as a real combo does; 50 is the control number
    // given in PlaceTemplateCombo.
    m_host.SendMessage(WM_COMMAND, MAKEWPARAM(50, CBN_CLOSEUP), reinterpret_cast<LPARAM>(combo.GetSafeHwnd()));
    EXPECT_EQ(WindowTextOf(combo), CString(L"Arial"));
    combo.DestroyWindow();
    other.DestroyWindow();
}

TEST_F(FontComboTest, TheStyleBarComboEnumeratesTheInstalledFacesOnCreation)
{
    CFontComboBox bar;
    // The two item pictures are there before any window exists, so the constructor must have
    // loaded them.
    EXPECT_EQ(bar.m_images.GetImageCount(), 2);
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                           CRect(0, 0, 160, 200), &m_host, 52));
    // The installed faces differ between machines, so only properties of the list are checked, not
    // names or a fixed count.
    ASSERT_GT(bar.GetCount(), 0);
    EXPECT_EQ(bar.GetCount(), bar.m_mapFonts.GetCount());
    for (int i = 1; i < bar.GetCount(); ++i) {
        CString a, b;
        bar.GetLBText(i - 1, a);
        bar.GetLBText(i, b);
        EXPECT_LE(a.Collate(b), 0) << i;
    }
    CString first;
    bar.GetLBText(0, first);
    // 255 would mean that a listed face is missing from the map.
    EXPECT_NE(bar.GetCharSet(first), 255);
    bar.DestroyWindow();
}

}  // namespace
