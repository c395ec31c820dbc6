// The layer combo box, its popup list and the popup-closed stamp.
#include <gtest/gtest.h>

#include "controls/ComboBoxLayer.h"
#include "controls/ControlServices.h"
#include "controls/PopupCloseStamp.h"
#include "controls/tests/ComboHost.h"
#include "outside/entcore/Entity.h"
#include "platform/core/ObList.h"
#include "platform/core/ResourceTable.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/testing/ScriptedUser.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

namespace {

constexpr UINT kComboId = 32923;

// Stands in for a layer record. The combo sees it only as a CObject pointer, and CFakeServices
// casts it back.
struct CFakeLayer : public CObject {
    CString name;
    BOOL display = TRUE;
    BOOL lock = FALSE;
    BOOL print = TRUE;
    COLORREF color = 0;
};

// One DrawLayerRow call, together with the device and offset state at that moment. The state is
// copied because the caller may restore the device afterwards.
struct DrawnRow {
    const CObject* record;
    RECT rect;
    BOOL highlighted, withText, disabled;
    COLORREF background;
    int textOffset, iconOffset;
    LONG fontHeight;
};

// The layer records and row drawing as the settings would give them.
class CFakeServices : public CControlServices {
public:
    HWND main = nullptr;
    double scale = 1.0;
    // A start value the tests never expect, so a check for 0 passes only once SetLayerRowOffsets
    // has run.
    int textOffset = 99, iconOffset = 99;
    std::vector<DrawnRow> drawn;
    std::vector<std::pair<const CObject*, int>> toggled;

    HWND GetMainWindow() const override { return main; }
    double GetUiScale() const override { return scale; }
    CString GetLayerName(const CObject* r) const override { return static_cast<const CFakeLayer*>(r)->name; }
    BOOL IsLayerDisplayed(const CObject* r) const override { return static_cast<const CFakeLayer*>(r)->display; }
    COLORREF GetLayerColor(const CObject* r) const override { return static_cast<const CFakeLayer*>(r)->color; }
    void SetLayerColor(CObject* r, COLORREF color) override { static_cast<CFakeLayer*>(r)->color = color; }
    // The slot indexes display, lock and print in that order and must be 0 to 2. Each call is
    // logged too, because two toggles of one switch leave no trace in the record.
    void ToggleLayerSwitch(CObject* r, int slot) override
    {
        auto* layer = static_cast<CFakeLayer*>(r);
        BOOL* fields[3] = {&layer->display, &layer->lock, &layer->print};
        *fields[slot] = !*fields[slot];
        toggled.emplace_back(r, slot);
    }
    // Keeps the offsets until the next call, so a row drawn later is logged with whichever pair
    // was set last.
    void SetLayerRowOffsets(int text, int icon) override
    {
        textOffset = text;
        iconOffset = icon;
    }
    void DrawLayerRow(CDC* dc, const CObject* record, const RECT& rect, BOOL highlighted, BOOL withText,
                      BOOL disabled) override
    {
        // Zeroed first, so a device without a font is logged with height 0.
        LOGFONTW lf{};
        if (CFont* font = dc->GetCurrentFont())
            font->GetLogFont(&lf);
        drawn.push_back(DrawnRow{record, rect, highlighted, withText, disabled, dc->GetBkColor(), textOffset,
                                 iconOffset, lf.lfHeight});
    }
};

class LayerComboTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KvSetApplicationModule(L"KorvaneG");
        AfxSetResourceHandle(AfxGetInstanceHandle());
        KvSetResourceLanguage(1033);
        ASSERT_TRUE(m_host.CreateTop());
        // The selection field is expected to draw with this height, -12.
        m_host.GiveFont(-12);
        m_host.ShowWindow(SW_SHOW);
        m_services.main = m_host.m_hWnd;
        KvSetControlServices(&m_services);
        // Layers L0 to L7, each with its own red value. m_layers owns the records, while m_list
        // holds bare pointers to them, so the records must outlive any combo that uses the list.
        for (int i = 0; i < 8; ++i) {
            auto layer = std::make_unique<CFakeLayer>();
            layer->name.Format(L"L%d", i);
            layer->color = RGB(i, 0, 0);
            m_list.AddTail(layer.get());
            m_layers.push_back(std::move(layer));
        }
        // The current layer is static and outlasts a test, so it is put back to a known value
        // here.
        CEntity::SetCurrentLayer(0);
        // Called for its side effect: asking clears the flag that an earlier test's popup may have
        // left set.
        IsClickAfterPopupClose();
    }
    void TearDown() override
    {
        // The services object is a member of this fixture, so the global pointer to it must be
        // cleared before the fixture goes.
        KvSetControlServices(nullptr);
        m_host.DestroyWindow();
        KvSetResourceLanguage(0);
    }
    // Made the way every host makes it.
    void Create(CComboBoxLayer& combo, CWnd* notify = nullptr)
    {
        ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, RECT{10, 10, 300, 30},
                                 &m_host, kComboId));
        // Without a notify window the choice goes to the main window and changes the current
        // layer; with one, the choice goes there instead.
        if (notify != nullptr)
            combo.SetNotifyWindow(notify);
        // The list of records is set before the popup is made, as the tests expect its rows to be
        // there right after this helper.
        combo.SetLayerList(&m_list);
        // A width of 0 stands for the combo's own client width.
        ASSERT_TRUE(combo.CreateDropList(0, 300));
        // Static, so the offsets hold for all layer combos and not only this one.
        CComboBoxLayer::SetItemDrawOffsets(0, 2);
    }
    // A click in the open list at x on a row, and what it posts.
    static void ClickRow(CComboBoxLayer& combo, int row, int x)
    {
        CRect item;
        combo.GetDropList().GetItemRect(row, &item);
        combo.GetDropList().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(item.left + x, item.top + 3));
        CScriptedUser::Pump();
    }
    // Follows a message loop: PreTranslateMessage sees the key first, and the window gets it only
    // if it was not consumed there.
    static void Key(CWnd& wnd, UINT message, WPARAM key)
    {
        MSG msg{};
        msg.hwnd = wnd.m_hWnd;
        msg.message = message;
        msg.wParam = key;
        if (!wnd.PreTranslateMessage(&msg))
            wnd.SendMessage(message, key, 0);
        CScriptedUser::Pump();
    }

    CComboHost m_host;
    CFakeServices m_services;
    CObList m_list;
    std::vector<std::unique_ptr<CFakeLayer>> m_layers;
};

TEST_F(LayerComboTest, DropListHoldsOneRowPerRecordAndTheComboItsSize)
{
    // Added behind the eight real records before the combo is made, so a row for it would raise
    // the count to 9.
    m_list.AddTail(static_cast<CObject*>(nullptr));  // skipped
    CComboBoxLayer combo;
    Create(combo);
    CRect window;
    combo.GetWindowRect(&window);
    // The rectangle passed to Create is 290 wide, so 220 is the combo's own width; the height of
    // 20 is kept as given.
    EXPECT_EQ(window.Width(), 220);
    EXPECT_EQ(window.Height(), 20);

    CComboListBox& list = combo.GetDropList();
    ASSERT_EQ(list.GetCount(), 8);
    for (int i = 0; i < 8; ++i) {
        CString text;
        list.GetText(i, text);
        EXPECT_EQ(text, m_layers[static_cast<size_t>(i)]->name);
        EXPECT_EQ(list.GetItemDataPtr(i), m_layers[static_cast<size_t>(i)].get());
    }
    EXPECT_FALSE(combo.IsDropListVisible());
    EXPECT_EQ(combo.GetCurSel(), 0);
    EXPECT_EQ(list.GetOwnerCombo(), &combo);
    CRect client;
    combo.GetClientRect(&client);
    EXPECT_EQ(combo.GetDropListWidth(), client.Width());
    EXPECT_EQ(combo.GetDropListHeight(), 300);
    EXPECT_EQ(combo.GetItemHeight(-1), 14);
    EXPECT_EQ(m_services.textOffset, 0);
    EXPECT_EQ(m_services.iconOffset, 2);

    // Four tips per row that fits the opened list.
    CRect listClient;
    list.GetClientRect(&listClient);
    // The integer division leaves out a row that is only partly visible at the bottom.
    EXPECT_EQ(list.GetToolTips().GetToolCount(), 4 * (listClient.Height() / list.GetItemHeight(0)));
    CString tip;
    // Tool 4 is the fourth tip of the first row, which matches the colour slot, the fourth from
    // the left.
    list.GetToolTips().GetText(tip, &list, 4);
    EXPECT_EQ(tip, CString(L"Color"));

    // A second list is never made; a height of 0 means 100.
    EXPECT_FALSE(combo.CreateDropList(50, 0));
    CComboBoxLayer other;
    ASSERT_TRUE(other.Create(WS_CHILD | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, RECT{0, 0, 100, 20}, &m_host, 5));
    other.SetLayerList(&m_list);
    ASSERT_TRUE(other.CreateDropList(150, 0));
    // A width other than 0 is taken as it is, here wider than the combo's 100.
    EXPECT_EQ(other.GetDropListWidth(), 150);
    EXPECT_EQ(other.GetDropListHeight(), 100);
}

TEST_F(LayerComboTest, FirstOpeningHighlightsRowZeroLaterOpeningsKeepTheLastRow)
{
    CComboBoxLayer combo;
    Create(combo);
    // Choosing row 5 beforehand shows that the first opening ignores the combo's selection and
    // highlights row 0.
    combo.SetCurSel(5);
    combo.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
    ASSERT_TRUE(combo.IsDropListVisible());
    EXPECT_EQ(combo.GetDropList().GetCurSel(), 0);
    CRect window, list;
    combo.GetWindowRect(&window);
    combo.GetDropList().GetWindowRect(&list);
    EXPECT_EQ(list.left, window.left);
    // The popup hangs one pixel below the combo, with its left edge in line.
    EXPECT_EQ(list.top, window.bottom + 1);
    EXPECT_EQ(list.Height(), 300);

    // The mouse moves the highlight; a click on the combo closes the list.
    CRect row3;
    combo.GetDropList().GetItemRect(3, &row3);
    combo.GetDropList().SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(80, row3.top + 2));
    EXPECT_EQ(combo.GetDropList().GetCurSel(), 3);
    // Windows reports a quick second click as a double click, so this message has to close the
    // list too.
    combo.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, 0);
    EXPECT_FALSE(combo.IsDropListVisible());

    // Choose row 3, then open again after the host showed another layer.
    combo.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
    ClickRow(combo, 3, 100);
    EXPECT_FALSE(combo.IsDropListVisible());
    EXPECT_EQ(combo.GetCurSel(), 3);
    // Moves the combo away from the clicked row. The next opening highlights the combo's
    // selection, 6, while GetChosenRow still gives 3, the last row picked in the list itself.
    combo.SetCurSel(6);
    combo.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
    EXPECT_EQ(combo.GetDropList().GetCurSel(), 6);
    EXPECT_EQ(combo.GetDropList().GetChosenRow(), 3);
}

TEST_F(LayerComboTest, ClickSlotsToggleSwitchesAndKeepTheListOpen)
{
    CComboBoxLayer combo;
    Create(combo);
    combo.ShowDropList();
    // The switch slots are 16 pixels wide: 0 to 15 display, 16 to 31 lock, 32 to 47 print. Both
    // edges of each are clicked, so a border off by one picks the wrong slot or none.
    struct Case {
        int x;
        int slot;
    } cases[] = {{0, 0}, {15, 0}, {16, 1}, {31, 1}, {32, 2}, {47, 2}};
    for (const Case& c : cases) {
        m_services.toggled.clear();
        ClickRow(combo, 2, c.x);
        // An ASSERT, because the next lines read element 0.
        ASSERT_EQ(m_services.toggled.size(), 1u) << c.x;
        EXPECT_EQ(m_services.toggled[0].first, m_layers[2].get());
        EXPECT_EQ(m_services.toggled[0].second, c.slot) << c.x;
        EXPECT_TRUE(combo.IsDropListVisible()) << c.x;
    }
    // Each switch went twice: all back as they were.
    EXPECT_TRUE(m_layers[2]->display);
    EXPECT_FALSE(m_layers[2]->lock);
    EXPECT_EQ(m_host.Count(WM_COMMAND, ID_LAYER_COMBO_CHANGED), 0);

    // Below the last row nothing happens.
    m_services.toggled.clear();
    combo.GetDropList().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 290));
    CScriptedUser::Pump();
    EXPECT_TRUE(m_services.toggled.empty());
    EXPECT_TRUE(combo.IsDropListVisible());

    // Above 63 chooses.
    ClickRow(combo, 4, 64);
    EXPECT_FALSE(combo.IsDropListVisible());
    EXPECT_EQ(combo.GetCurSel(), 4);
}

TEST_F(LayerComboTest, StyleBarChoiceMakesTheLayerCurrentAndWarnsOfAHiddenLayer)
{
    CScriptedUser user;
    CComboBoxLayer combo;
    Create(combo);
    // Must be hidden before the click, as the warning depends on the layer's state when it is
    // chosen.
    m_layers[5]->display = FALSE;
    combo.ShowDropList();
    // Taken before the click, so that the stamp can be shown to belong to this closing.
    const DWORD beforeClick = GetTickCount();
    ClickRow(combo, 5, 120);

    EXPECT_EQ(combo.GetCurSel(), 5);
    EXPECT_EQ(CEntity::GetCurrentLayer(), 5);
    EXPECT_FALSE(combo.IsDropListVisible());
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_EQ(user.LastMessageBoxText(), L"Non-display layer was selected.");
    // Both commands reach the main window: the choice first.
    std::vector<WPARAM> commands;
    // The log holds other messages as well; only these two commands are kept, so that their order
    // can be compared.
    for (const ComboHostMessage& m : m_host.log)
        if (m.message == WM_COMMAND && (m.wParam == ID_LAYER_COMBO_CHANGED || m.wParam == ID_POPUP_LIST_CLOSED))
            commands.push_back(m.wParam);
    EXPECT_EQ(commands, (std::vector<WPARAM>{ID_LAYER_COMBO_CHANGED, ID_POPUP_LIST_CLOSED}));
    // The stamp is this close's; its 200 ms window has a test of its own (a loaded machine may pass it here).
    EXPECT_TRUE(IsPopupClosedFlagSet());
    // Both sides are unsigned distances from beforeClick, so the check survives a wrap of the tick
    // counter. A stamp from before the click wraps to a huge number and fails: 5 ms too early
    // gives 4294967291.
    EXPECT_LE(static_cast<DWORD>(GetPopupClosedTick() - beforeClick), static_cast<DWORD>(GetTickCount() - beforeClick));
    // Uses up the stamp so that the second half starts without one.
    IsClickAfterPopupClose();

    // A displayed layer is chosen without a word; Enter chooses the highlighted row.
    combo.ShowDropList();
    combo.GetDropList().SetCurSel(2);
    Key(combo.GetDropList(), WM_KEYDOWN, VK_RETURN);
    EXPECT_EQ(CEntity::GetCurrentLayer(), 2);
    EXPECT_EQ(combo.GetCurSel(), 2);
    // Still the one warning from layer 5; choosing the displayed layer 2 added none.
    EXPECT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_EQ(m_host.Count(WM_COMMAND, ID_LAYER_COMBO_CHANGED), 2);
}

TEST_F(LayerComboTest, DialogHostKeepsTheChoiceAndTheCurrentLayerStays)
{
    // A second top-level window, so that commands to the notify window and to the main window land
    // in different logs.
    CComboHost dialog;
    ASSERT_TRUE(dialog.CreateTop());
    CComboBoxLayer combo;
    Create(combo, &dialog);
    CEntity::SetCurrentLayer(1);
    combo.ShowDropList();
    ClickRow(combo, 6, 100);

    EXPECT_EQ(combo.GetCurSel(), 6);
    // With a notify window set, the combo's selection moves but the static current layer stays at
    // 1.
    EXPECT_EQ(CEntity::GetCurrentLayer(), 1);
    EXPECT_EQ(dialog.Count(WM_COMMAND, ID_LAYER_COMBO_CHANGED), 1);
    EXPECT_EQ(m_host.Count(WM_COMMAND, ID_LAYER_COMBO_CHANGED), 0);
    // Only the choice is redirected. The closed notice still goes to the main window.
    EXPECT_EQ(m_host.Count(WM_COMMAND, ID_POPUP_LIST_CLOSED), 1);
    // The combo goes before the dialog, which is still its notify window.
    combo.DestroyWindow();
    dialog.DestroyWindow();
}

TEST_F(LayerComboTest, EscapeAndFocusLossChooseNothing)
{
    CComboBoxLayer combo;
    Create(combo);
    combo.ShowDropList();
    // A real choice comes first, so the list remembers row 4. Combo and layer then move to 2, and
    // a cancel that fell back on the remembered row would show up as 4.
    ClickRow(combo, 4, 100);
    ASSERT_EQ(CEntity::GetCurrentLayer(), 4);
    combo.SetCurSel(2);
    CEntity::SetCurrentLayer(2);
    m_host.log.clear();
    // Clears the flag set by closing the list above, so the later check sees the one set by
    // Escape.
    IsClickAfterPopupClose();

    combo.ShowDropList();
    // Highlights a row that is neither the combo's selection nor the remembered one; Escape must
    // not take it.
    combo.GetDropList().SetCurSel(7);
    Key(combo.GetDropList(), WM_KEYDOWN, VK_ESCAPE);
    EXPECT_FALSE(combo.IsDropListVisible());
    EXPECT_EQ(combo.GetCurSel(), 2);
    EXPECT_EQ(CEntity::GetCurrentLayer(), 2);
    EXPECT_EQ(m_host.Count(WM_COMMAND, ID_LAYER_COMBO_CHANGED), 0);
    EXPECT_EQ(m_host.Count(WM_COMMAND, ID_POPUP_LIST_CLOSED), 1);
    EXPECT_TRUE(IsPopupClosedFlagSet());

    // Focus going elsewhere closes the list the same way.
    combo.ShowDropList();
    // The message is sent by hand, and its WPARAM names the window that gets the focus. The list
    // reacts without the real focus having to move.
    combo.GetDropList().SendMessage(WM_KILLFOCUS, reinterpret_cast<WPARAM>(m_host.m_hWnd), 0);
    CScriptedUser::Pump();
    EXPECT_FALSE(combo.IsDropListVisible());
    EXPECT_EQ(combo.GetCurSel(), 2);
    EXPECT_EQ(m_host.Count(WM_COMMAND, ID_LAYER_COMBO_CHANGED), 0);
    // The log has not been cleared since before Escape, so this counts both closings.
    EXPECT_EQ(m_host.Count(WM_COMMAND, ID_POPUP_LIST_CLOSED), 2);
}

TEST_F(LayerComboTest, ColourSlotChangesTheLayerColour)
{
    CScriptedUser user;
    CComboBoxLayer combo;
    Create(combo);
    combo.ShowDropList();

    // Same colour: the command, but no colour array.
    user.QueueColorDialogAnswer(RGB(3, 0, 0));
    ClickRow(combo, 3, 50);
    EXPECT_EQ(m_host.Count(WM_COMMAND, ID_LAYER_COLOR_CHANGED), 1);
    EXPECT_TRUE(m_host.colorArrays.empty());
    EXPECT_TRUE(combo.IsDropListVisible());

    // A new colour: the array holds it for this layer only.
    user.QueueColorDialogAnswer(RGB(0, 128, 255));
    // 63 is the last pixel of the colour slot; one further to the right would choose the layer
    // instead.
    ClickRow(combo, 3, 63);
    EXPECT_EQ(m_layers[3]->color, RGB(0, 128, 255));
    EXPECT_EQ(m_host.Count(WM_COMMAND, ID_LAYER_COLOR_CHANGED), 2);
    ASSERT_EQ(m_host.colorArrays.size(), 1u);
    // The array has 256 entries indexed by layer. All but number 3 are expected to hold
    // 0xFFFFFFFF.
    std::vector<COLORREF> expected(256, 0xFFFFFFFF);
    expected[3] = RGB(0, 128, 255);
    EXPECT_EQ(m_host.colorArrays[0], expected);
    EXPECT_FALSE(combo.GetDropList().IsColorDialogOpen());
    EXPECT_TRUE(combo.IsDropListVisible());
    EXPECT_EQ(combo.GetCurSel(), 0) << "a colour is no choice of layer";

    // Cancelled: nothing changes, nothing is sent.
    user.QueueColorDialogCancel();
    ClickRow(combo, 3, 55);
    EXPECT_EQ(m_layers[3]->color, RGB(0, 128, 255));
    // The counts are the same as before the cancelled dialog, as the log runs through the whole
    // test.
    EXPECT_EQ(m_host.Count(WM_COMMAND, ID_LAYER_COLOR_CHANGED), 2);
    EXPECT_EQ(m_host.colorArrays.size(), 1u);
}

TEST_F(LayerComboTest, ArrowKeysNeverStepAltDownOpens)
{
    CComboBoxLayer combo;
    Create(combo);
    combo.SetCurSel(3);
    // An ordinary drop-down list changes its selection on these keys even while closed; this combo
    // must not.
    for (WPARAM key : {VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN})
        Key(combo, WM_KEYDOWN, key);
    EXPECT_EQ(combo.GetCurSel(), 3);
    EXPECT_FALSE(combo.IsDropListVisible());
    // With Alt held, Windows sends the key as WM_SYSKEYDOWN, which is why it can be told from the
    // plain arrow above.
    Key(combo, WM_SYSKEYDOWN, VK_DOWN);
    EXPECT_TRUE(combo.IsDropListVisible());
    EXPECT_EQ(m_host.Count(WM_COMMAND, ID_LAYER_COMBO_CHANGED), 0);
}

TEST_F(LayerComboTest, SelectionFieldDrawsTheCurrentRecord)
{
    CComboBoxLayer combo;
    Create(combo);
    // Index 8 lies just past the last of the eight records and -1 means no selection; in both
    // cases the field is cleared but no row is drawn.
    struct Case {
        int index;
        BOOL enabled;
        bool drawn;
    } cases[] = {{3, TRUE, true}, {0, FALSE, true}, {8, TRUE, false}, {-1, TRUE, false}};
    for (const Case& c : cases) {
        combo.SetCurSel(c.index);
        combo.EnableWindow(c.enabled);
        m_services.drawn.clear();
        CRecordingDC dc;
        // An unusual background, so that a device left changed is noticed.
        dc.SetBkColor(RGB(1, 2, 3));
        DRAWITEMSTRUCT dis{};
        // The item index is -1 although a record is selected: the field draws the combo's own
        // selection, not the item it is handed.
        dis.itemID = static_cast<UINT>(-1);
        dis.hDC = dc.GetSafeHdc();
        dis.rcItem = RECT{3, 3, 200, 17};
        combo.DrawItem(&dis);
        // The field is always cleared; the device's background comes back.
        const auto fills = dc.GetCalls("FillRect");
        ASSERT_FALSE(fills.empty());
        EXPECT_EQ(fills[0].brush.lbColor, GetSysColor(COLOR_WINDOW));
        EXPECT_EQ(dc.GetBkColor(), RGB(1, 2, 3));
        ASSERT_EQ(m_services.drawn.size(), c.drawn ? 1u : 0u) << c.index;
        if (!c.drawn)
            continue;
        const DrawnRow& row = m_services.drawn[0];
        EXPECT_EQ(row.record, m_layers[static_cast<size_t>(c.index)].get());
        // The row starts at the top of the control although the item starts at 3, while the left
        // edge is taken over unchanged.
        EXPECT_EQ(row.rect.top, 0);
        EXPECT_EQ(row.rect.left, 3);
        EXPECT_FALSE(row.highlighted);
        EXPECT_TRUE(row.withText);
        EXPECT_EQ(row.disabled, !c.enabled);
        // This is the colour set while the row was drawn. A disabled field uses the button face
        // here, even though the first fill was the window colour.
        EXPECT_EQ(row.background, GetSysColor(c.enabled ? COLOR_WINDOW : COLOR_BTNFACE));
        EXPECT_EQ(row.textOffset, 0);
        // The field draws with its own offsets, 0 and 1, not with the 0 and 2 set in Create.
        EXPECT_EQ(row.iconOffset, 1);
        EXPECT_EQ(row.fontHeight, -12);
    }
    combo.EnableWindow(TRUE);
}

TEST_F(LayerComboTest, ListRowsAreDrawnWithTheirOwnFontAndOffsets)
{
    // Set before the combo is made, so that row height and font are built for it: 16 * 1.25 = 20
    // and -12 * 1.25 = -15.
    m_services.scale = 1.25;
    CComboBoxLayer combo;
    Create(combo);
    combo.ShowDropList();
    CComboListBox& list = combo.GetDropList();
    EXPECT_EQ(list.GetItemHeight(0), 20);
    MEASUREITEMSTRUCT mis{};
    list.MeasureItem(&mis);
    EXPECT_EQ(mis.itemHeight, 20u);

    // ODS_FOCUS by itself is enough to highlight a list row.
    for (UINT state : {0u, static_cast<UINT>(ODS_FOCUS)}) {
        m_services.drawn.clear();
        CRecordingDC dc;
        DRAWITEMSTRUCT dis{};
        dis.itemID = 2;
        dis.itemState = state;
        // Each row carries its record pointer as item data, and the drawing starts from that.
        dis.itemData = reinterpret_cast<ULONG_PTR>(m_layers[2].get());
        dis.hDC = dc.GetSafeHdc();
        dis.rcItem = RECT{0, 40, 200, 60};
        list.DrawItem(&dis);
        ASSERT_EQ(m_services.drawn.size(), 1u);
        EXPECT_EQ(m_services.drawn[0].record, m_layers[2].get());
        EXPECT_EQ(m_services.drawn[0].highlighted, state != 0);
        // -2 and 0 are the popup's offsets. The painting test uses this pair to tell list rows
        // from the field.
        EXPECT_EQ(m_services.drawn[0].textOffset, -2);
        EXPECT_EQ(m_services.drawn[0].iconOffset, 0);
        EXPECT_EQ(m_services.drawn[0].fontHeight, -15);
    }
    // A row without a record draws nothing.
    m_services.drawn.clear();
    CRecordingDC dc;
    // The zeroed structure has a null record pointer.
    DRAWITEMSTRUCT empty{};
    empty.itemID = 1;
    empty.hDC = dc.GetSafeHdc();
    list.DrawItem(&empty);
    EXPECT_TRUE(m_services.drawn.empty());
}

TEST_F(LayerComboTest, OpenListIsPaintedThroughItsRows)
{
    CComboBoxLayer combo;
    Create(combo);
    m_services.drawn.clear();
    combo.ShowDropList();
    // The window system paints the list in its own time.
    // List rows are told apart from the selection field by their offsets.
    const auto listRows = [this] {
        std::vector<const CObject*> rows;
        for (const DrawnRow& row : m_services.drawn)
            if (row.textOffset == -2 && row.iconOffset == 0)
                rows.push_back(row.record);
        return rows;
    };
    // Pumps up to 500 times with 2 ms pauses, so at least a second passes before giving up. It
    // stops at the first list row seen.
    for (int i = 0; i < 500 && listRows().empty(); ++i) {
        CScriptedUser::Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const std::vector<const CObject*> rows = listRows();
    // Finding both the first and the last record shows that the painting reached the whole list.
    EXPECT_NE(std::find(rows.begin(), rows.end(), m_layers[0].get()), rows.end());
    EXPECT_NE(std::find(rows.begin(), rows.end(), m_layers[7].get()), rows.end());
}

TEST(PopupCloseStampTest, ClickWithin200msIsIgnoredOnceAndTheFlagClears)
{
    // The limit is exclusive: a click 199 ms after closing is ignored, one at 200 ms counts.
    struct Case {
        DWORD age;
        BOOL ignored;
    } cases[] = {{0, TRUE}, {150, TRUE}, {199, TRUE}, {200, FALSE}, {5000, FALSE}};
    for (const Case& c : cases) {
        // The stamp is dated back instead of waiting, so the 5000 ms case takes no time.
        SetPopupClosedStamp(GetTickCount() - c.age);
        EXPECT_TRUE(IsPopupClosedFlagSet());
        // The question answers and clears in one call, whatever the answer, which is why the
        // second call below is false even at age 0.
        EXPECT_EQ(IsClickAfterPopupClose(), c.ignored) << c.age;
        EXPECT_FALSE(IsPopupClosedFlagSet());
        EXPECT_FALSE(IsClickAfterPopupClose()) << "only the first click is ignored";
    }
    // Without an argument the stamp is the current tick. The limit of 50 ms leaves room for a slow
    // machine.
    SetPopupClosedStamp();
    EXPECT_LE(static_cast<DWORD>(GetTickCount() - GetPopupClosedTick()), 50u);
}

}  // namespace
