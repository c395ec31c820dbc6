// The line-style and line-width combos of the style bar and the dialogs.
#include <gtest/gtest.h>

#include "controls/ControlServices.h"
#include "controls/StyleComboBox.h"
#include "controls/WidthComboBox.h"
#include "controls/tests/ComboHost.h"
#include "platform/core/ResourceTable.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/testing/ScriptedUser.h"

#include <algorithm>

namespace {

constexpr UINT kLineComboId = 31;
// CBS_HASSTRINGS lets GetLBText return the item texts although the combo draws itself. Without
// CBS_SORT the items keep the order in which they were added.
constexpr DWORD kComboStyle = WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;

// Overrides just the two services these combos are tested with. Both fields can be changed by a
// test, as the scale is read when a combo is made or measured.
class CHostServices : public CControlServices {
public:
    HWND main = nullptr;
    double scale = 1.0;
    HWND GetMainWindow() const override { return main; }
    double GetUiScale() const override { return scale; }
};

class LineComboTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KvSetApplicationModule(L"KorvaneG");
        AfxSetResourceHandle(AfxGetInstanceHandle());
        KvSetResourceLanguage(1033);
        ASSERT_TRUE(m_host.CreateTop());
        m_services.main = m_host.m_hWnd;
        KvSetControlServices(&m_services);
    }
    void TearDown() override
    {
        // Cleared before the fixture, and m_services with it, is destroyed.
        KvSetControlServices(nullptr);
        m_host.DestroyWindow();
        KvSetResourceLanguage(0);
    }
    // Both combos get the same control ID, so a parent's notifications count for the two together.
    // A parent of its own keeps messages to the parent apart from those to the main window.
    void Create(CComboBox& combo, CWnd* parent = nullptr)
    {
        ASSERT_TRUE(combo.Create(kComboStyle, RECT{0, 0, 160, 200}, parent != nullptr ? parent : &m_host, kLineComboId));
    }
    // What the user's choice in the drop-down list does.
    void UserSelects(CComboBox& combo, int index)
    {
        // SetCurSel does not send CBN_SELCHANGE, so the notification is sent by hand to the
        // parent, with the combo's handle as LPARAM, as Windows does. The pump then delivers what
        // the combo posts in answer.
        combo.SetCurSel(index);
        combo.GetParent()->SendMessage(WM_COMMAND, MAKEWPARAM(kLineComboId, CBN_SELCHANGE),
                                       reinterpret_cast<LPARAM>(combo.m_hWnd));
        CScriptedUser::Pump();
    }
    static std::vector<CString> Texts(const CComboBox& combo)
    {
        std::vector<CString> out;
        for (int i = 0; i < combo.GetCount(); ++i) {
            CString text;
            combo.GetLBText(i, text);
            out.push_back(text);
        }
        return out;
    }
    static std::vector<DWORD_PTR> Data(const CComboBox& combo)
    {
        std::vector<DWORD_PTR> out;
        for (int i = 0; i < combo.GetCount(); ++i)
            out.push_back(combo.GetItemData(i));
        return out;
    }
    // Builds the structure Windows would pass to DrawItem. It carries only the handle of dc, so dc
    // must live until the drawing is done.
    static DRAWITEMSTRUCT Item(CRecordingDC& dc, int index, DWORD_PTR data, UINT state, RECT rect)
    {
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_COMBOBOX;
        dis.itemID = static_cast<UINT>(index);
        dis.itemState = state;
        dis.itemData = data;
        dis.hDC = dc.GetSafeHdc();
        dis.rcItem = rect;
        return dis;
    }

    CComboHost m_host;
    CHostServices m_services;
};

TEST_F(LineComboTest, ItemsAndTheirDataWithAndWithoutTheLayerItem)
{
    const std::vector<CString> styles = {L"Solid line",     L"Dotted line",    L"Dashed line",    L"Dashed line-2",
                                         L"Chained line-1", L"Chained line-2", L"Chained line-3", L"Chained line-4"};
    std::vector<CString> widths;
    for (int i = 1; i <= 10; ++i) {
        CString text;
        text.Format(L"%d", i);
        widths.push_back(text);
    }
    // With the flag set, "(*) Layer" takes position 0 and pushes the rest down by one, but their
    // data stays the same: "Solid line" moves to item 1 and still carries 0.
    for (BOOL flag : {FALSE, TRUE}) {
        CStyleComboBox style(flag);
        CWidthComboBox width(flag);
        Create(style);
        Create(width);
        style.Initialize();
        width.Initialize();

        std::vector<CString> expectStyles = styles, expectWidths = widths;
        std::vector<DWORD_PTR> expectStyleData, expectWidthData;
        for (DWORD_PTR i = 0; i < 8; ++i)
            expectStyleData.push_back(i);
        for (DWORD_PTR i = 0; i < 10; ++i)
            expectWidthData.push_back(i);
        if (flag) {
            expectStyles.insert(expectStyles.begin(), L"(*) Layer");
            expectWidths.insert(expectWidths.begin(), L"(*) Layer");
            // The layer item starts with 0, the same data as the first real item, until
            // SetLayerStyle or SetLayerWidth changes it.
            expectStyleData.insert(expectStyleData.begin(), 0);
            expectWidthData.insert(expectWidthData.begin(), 0);
        }
        EXPECT_EQ(Texts(style), expectStyles) << flag;
        EXPECT_EQ(Texts(width), expectWidths) << flag;
        EXPECT_EQ(Data(style), expectStyleData) << flag;
        EXPECT_EQ(Data(width), expectWidthData) << flag;
        EXPECT_EQ(style.GetCurSel(), 0);
        EXPECT_EQ(width.GetCurSel(), 0);
        EXPECT_EQ(style.GetItemHeight(-1), 14);
        style.DestroyWindow();
        width.DestroyWindow();
    }

    // The Japanese table names the same styles in its own words.
    KvSetResourceLanguage(1041);
    CStyleComboBox japanese(FALSE);
    Create(japanese);
    japanese.Initialize();
    ASSERT_EQ(japanese.GetCount(), 8);
    EXPECT_EQ(Texts(japanese)[4], CString(L"一点鎖線"));
    japanese.DestroyWindow();
}

TEST_F(LineComboTest, LayerItemCarriesTheLayersValue)
{
    CStyleComboBox style(TRUE);
    CWidthComboBox width(TRUE);
    Create(style);
    Create(width);
    style.Initialize();
    width.Initialize();
    style.SetLayerStyle(5);
    width.SetLayerWidth(3);
    EXPECT_EQ(style.GetItemData(0), 5u);
    EXPECT_EQ(width.GetItemData(0), 3u);
    // The other items keep their own index.
    EXPECT_EQ(style.GetItemData(6), 5u);
    EXPECT_EQ(width.GetItemData(4), 3u);
}

TEST_F(LineComboTest, FlagDecidesWhetherChoicesArePostedFocusLossAlwaysTellsTheParent)
{
    // The flag decides whether a choice is posted at all; the notify window decides only where to.
    // Without one it goes to the main window.
    struct Case {
        BOOL flag;
        bool ownNotifyWindow;
        int toMain;
        int toNotify;
    } cases[] = {
        {TRUE, false, 1, 0},
        {TRUE, true, 0, 1},
        {FALSE, false, 0, 0},
        {FALSE, true, 0, 0},
    };
    for (const Case& c : cases) {
        CComboHost notify;
        ASSERT_TRUE(notify.CreateTop());
        // Parent, notify window and main window are three different windows, so each log shows one
        // receiver only.
        CComboHost parent;
        ASSERT_TRUE(parent.CreateTop());
        CStyleComboBox style(c.flag);
        CWidthComboBox width(c.flag);
        Create(style, &parent);
        Create(width, &parent);
        if (c.ownNotifyWindow) {
            style.SetNotifyWindow(&notify);
            width.SetNotifyWindow(&notify);
        }
        style.Initialize();
        width.Initialize();
        // The main window lives through all four cases, while the other two are new each time and
        // start with empty logs.
        m_host.log.clear();

        UserSelects(style, 3);
        UserSelects(width, 2);
        EXPECT_EQ(m_host.Count(WM_COMMAND, ID_STYLE_COMBO_CHANGED), c.toMain) << c.flag << c.ownNotifyWindow;
        EXPECT_EQ(m_host.Count(WM_COMMAND, ID_WIDTH_COMBO_CHANGED), c.toMain) << c.flag << c.ownNotifyWindow;
        EXPECT_EQ(notify.Count(WM_COMMAND, ID_STYLE_COMBO_CHANGED), c.toNotify) << c.flag << c.ownNotifyWindow;
        EXPECT_EQ(notify.Count(WM_COMMAND, ID_WIDTH_COMBO_CHANGED), c.toNotify) << c.flag << c.ownNotifyWindow;
        // The parent hears of the choice only through the commands above.
        EXPECT_EQ(parent.Count(WM_COMMAND, MAKEWPARAM(kLineComboId, CBN_SELCHANGE)), 2);
        EXPECT_EQ(parent.Count(WM_COMMAND, ID_STYLE_COMBO_CHANGED), 0);

        style.SendMessage(WM_KILLFOCUS, 0, 0);
        width.SendMessage(WM_KILLFOCUS, 0, 0);
        // Unlike a choice, the loss of focus reaches the parent with either flag, and never the
        // main window.
        EXPECT_EQ(parent.Count(WM_COMMAND, ID_LINE_STYLE_KILLFOCUS), 1) << c.flag;
        EXPECT_EQ(parent.Count(WM_COMMAND, ID_LINE_WIDTH_KILLFOCUS), 1) << c.flag;
        EXPECT_EQ(m_host.Count(WM_COMMAND, ID_LINE_STYLE_KILLFOCUS), 0);
        // The combos go before their parent and notify windows.
        style.DestroyWindow();
        width.DestroyWindow();
        parent.DestroyWindow();
        notify.DestroyWindow();
    }
}

TEST_F(LineComboTest, WidthSampleIsABarOfWidthPlusOneLines)
{
    CWidthComboBox width(TRUE);
    Create(width);
    width.Initialize();
    // The bar is centred by integer division: firstY = top + height / 2 - (data / 2 + 1). For data
    // 9 in the item from 28 to 42 that is 28 + 7 - 5 = 30, and its ten lines end at 39.
    struct Case {
        DWORD_PTR data;
        RECT item;
        int firstY;
        int lines;
    } cases[] = {
        {0, {0, 0, 150, 14}, 6, 1},
        {2, {0, 0, 150, 14}, 5, 3},  // top + 7 - 2
        {9, {0, 28, 150, 42}, 30, 10},
        {1, {30, 0, 150, 15}, 6, 2},  // the bar starts at the control's edge, not the item's
        {12, {0, 0, 150, 14}, 0, 13},  // a layer width outside the offered ones
    };
    for (const Case& c : cases) {
        CRecordingDC dc;
        dc.SetBkColor(RGB(255, 255, 255));
        // The index is 1 in all cases, so the thickness can only come from the item data.
        DRAWITEMSTRUCT dis = Item(dc, 1, c.data, 0, c.item);
        width.DrawItem(&dis);
        const auto moves = dc.GetCalls("MoveTo");
        const auto lines = dc.GetCalls("LineTo");
        ASSERT_EQ(static_cast<int>(moves.size()), c.lines) << c.data;
        ASSERT_EQ(lines.size(), moves.size());
        for (size_t i = 0; i < moves.size(); ++i) {
            // Each line runs from x 4 to 20. LineTo leaves out its end point, so 16 pixels are
            // drawn.
            EXPECT_EQ(moves[i].args, (std::vector<int>{4, c.firstY + static_cast<int>(i)})) << c.data;
            EXPECT_EQ(lines[i].args, (std::vector<int>{20, c.firstY + static_cast<int>(i)})) << c.data;
            EXPECT_EQ(lines[i].pen.lopnWidth.x, 1);
            EXPECT_EQ(lines[i].pen.lopnColor, RGB(0, 0, 0));
        }
    }
    // Nothing for the item index -1.
    CRecordingDC none;
    DRAWITEMSTRUCT dis = Item(none, -1, 0, 0, RECT{0, 0, 150, 14});
    width.DrawItem(&dis);
    EXPECT_TRUE(none.GetCalls().empty());
}

TEST_F(LineComboTest, ItemTextAndColoursFollowStateAndBackground)
{
    CStyleComboBox style(FALSE);
    CWidthComboBox width(FALSE);
    Create(style);
    Create(width);
    style.Initialize();
    width.Initialize();
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    // The colours depend on the state and on the background already set in the device. Selection
    // uses the highlight colour on white but turns black into white with black text. Disabled wins
    // over selected and is the only case where the sample is not black.
    struct Case {
        UINT state;
        COLORREF background;
        COLORREF fill;
        COLORREF text;
        COLORREF sample;
    } cases[] = {
        {0, RGB(255, 255, 255), RGB(255, 255, 255), RGB(0, 0, 0), RGB(0, 0, 0)},
        {ODS_SELECTED, RGB(255, 255, 255), GetSysColor(COLOR_HIGHLIGHT), RGB(255, 255, 255), RGB(0, 0, 0)},
        {ODS_SELECTED, RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0), RGB(0, 0, 0)},
        {0, RGB(0, 0, 0), RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0)},
        {ODS_DISABLED | ODS_SELECTED, RGB(255, 255, 255), RGB(255, 255, 255), shadow, shadow},
    };
    // textStart is the left edge of the text area, two pixels past the end of the sample: the
    // style line ends at 80, the width bar at 20.
    struct Combo {
        CComboBox* combo;
        int index;
        int textStart;
        const wchar_t* text;
    } combos[] = {{&style, 2, 82, L"Dashed line"}, {&width, 2, 22, L"3"}};
    for (const Combo& k : combos) {
        for (const Case& c : cases) {
            CRecordingDC dc;
            dc.SetBkColor(c.background);
            // An item that does not start at 0 shows that the text area moves with it. For the
            // style combo the fill starts at 10 + 82 = 92 and the text two pixels later, at 94.
            const RECT item{10, 20, 160, 34};
            DRAWITEMSTRUCT dis = Item(dc, k.index, k.combo->GetItemData(k.index), c.state, item);
            k.combo->DrawItem(&dis);
            const auto texts = dc.GetCalls("ExtTextOut");
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_EQ(texts[0].text, k.text);
            EXPECT_EQ(texts[0].Arg(0), 10 + k.textStart + 2);
            // The text is placed two pixels above the item's top of 20.
            EXPECT_EQ(texts[0].Arg(1), 18);
            EXPECT_EQ(texts[0].textColor, c.text) << k.text << c.state;
            // Only the text area is filled, and the device keeps its background.
            const auto fills = dc.GetCalls("FillRect");
            ASSERT_EQ(fills.size(), 1u) << k.text;
            EXPECT_EQ(fills[0].args, (std::vector<int>{10 + k.textStart, 20, 160, 34}));
            EXPECT_EQ(fills[0].brush.lbColor, c.fill) << k.text << c.state;
            EXPECT_EQ(dc.GetBkColor(), c.background);
            for (const GdiCall& line : dc.GetCalls("LineTo"))
                EXPECT_EQ(line.pen.lopnColor, c.sample) << k.text << c.state;
            // The text colour set for the item must not stay in the device, so black is expected
            // again.
            EXPECT_EQ(dc.GetTextColor(), RGB(0, 0, 0));
        }
    }
}

TEST_F(LineComboTest, StyleSampleUsesTheStylesPen)
{
    CStyleComboBox style(TRUE);
    Create(style);
    style.Initialize();
    // Gives the layer item style 4, so item 0 must be drawn with that style's dashes and not with
    // its own index.
    style.SetLayerStyle(4);
    // Behind the layer item the style is one less than the index: item 1 draws style 0, item 2
    // style 1 and item 8 style 7.
    struct Case {
        int index;
        std::vector<DWORD> dashes;  // empty: solid
    } cases[] = {{0, {5, 1, 1, 1}}, {1, {}}, {2, {1, 1}}, {8, {10, 2, 3, 2, 3, 2}}};
    for (const Case& c : cases) {
        CRecordingDC dc;
        CPen* before = dc.GetCurrentPen();
        DRAWITEMSTRUCT dis = Item(dc, c.index, style.GetItemData(c.index), 0, RECT{0, 14, 150, 29});
        style.DrawItem(&dis);
        const auto moves = dc.GetCalls("MoveTo");
        const auto lines = dc.GetCalls("LineTo");
        ASSERT_EQ(moves.size(), 1u);
        ASSERT_EQ(lines.size(), 1u);
        // The line lies in the middle of the item: 14 + 15 / 2 = 21.
        EXPECT_EQ(moves[0].args, (std::vector<int>{4, 21}));
        EXPECT_EQ(lines[0].args, (std::vector<int>{80, 21}));
        EXPECT_EQ(lines[0].penStyleEntries, c.dashes) << c.index;
        EXPECT_EQ(lines[0].pen.lopnColor, RGB(0, 0, 0));
        // Compared as pointers, so an equal pen in its place would not pass.
        EXPECT_EQ(dc.GetCurrentPen(), before) << "the previous pen is selected back";
    }
}

TEST_F(LineComboTest, FontAndHeightsFollowTheScale)
{
    // Differs from -12, so it shows whether a combo's font height came from the scale or from its
    // parent.
    m_host.GiveFont(-15);
    m_services.scale = 1.5;
    CWidthComboBox width(FALSE);
    Create(width);
    width.Initialize();
    LOGFONTW lf{};
    ASSERT_NE(width.GetFont(), nullptr);
    width.GetFont()->GetLogFont(&lf);
    // -12 * 1.5 = -18, and the item height below follows the same scale: 14 * 1.5 = 21.
    EXPECT_EQ(lf.lfHeight, -18);
    EXPECT_EQ(lf.lfFaceName[0], static_cast<WCHAR>('M'));
    EXPECT_EQ(lf.lfFaceName[3], static_cast<WCHAR>('G'));
    EXPECT_EQ(width.GetItemHeight(-1), 21);
    MEASUREITEMSTRUCT mis{};
    width.MeasureItem(&mis);
    EXPECT_EQ(mis.itemHeight, 21u);

    // A scale that makes -12 vanish keeps the parent's height.
    m_services.scale = 0.05;
    CStyleComboBox style(FALSE);
    Create(style);
    style.Initialize();
    style.GetFont()->GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, -15);
}

}  // namespace
