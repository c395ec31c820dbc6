// The layer combo box over the real layer records.
#include <gtest/gtest.h>

#include "controls/ComboBoxLayer.h"
#include "outside/entcore/Entity.h"
#include "platform/core/ResourceTable.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/testing/ScriptedUser.h"
#include "settings/LayerTable.h"
#include "settings/SettingsControlServices.h"
#include "settings/SettingsHost.h"
#include "settings/tests/MessageLogWnd.h"

#include <memory>
#include <vector>

namespace {

// The records belong to m_layers while m_list holds bare pointers to them, so both must outlive
// the combo's use of the list. Declaring m_combo last makes it the first member to be destroyed.
class LayerComboServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KvSetApplicationModule(L"KorvaneG");
        AfxSetResourceHandle(AfxGetInstanceHandle());
        KvSetResourceLanguage(1033);
        ASSERT_TRUE(m_main.CreateTop());
        m_main.ShowWindow(SW_SHOW);
        SetSettingsMainWindow(m_main.m_hWnd);
        KvSetControlServices(&m_services);
        for (WORD i = 0; i < 256; ++i) {
            CString name;
            name.Format(L"Layer %d", i);
            m_layers.push_back(std::make_unique<CLayerTable>(i, name));
            // The list takes the record's address rather than the unique_ptr's, so later growth of
            // the vector moves the owners but not the records.
            m_list.AddTail(m_layers.back().get());
        }
        ASSERT_TRUE(m_combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED,
                                   RECT{0, 0, 220, 20}, &m_main, 32923));
        m_combo.SetLayerList(&m_list);
        ASSERT_TRUE(m_combo.CreateDropList(0, 300));
        CComboBoxLayer::SetItemDrawOffsets(0, 2);
        CEntity::SetCurrentLayer(0);
    }
    void TearDown() override
    {
        m_combo.DestroyWindow();
        KvSetControlServices(nullptr);
        SetSettingsMainWindow(nullptr);
        m_main.DestroyWindow();
        // These offsets are static and would carry over into later tests, so they go back to zero
        // here.
        CLayerTable::s_nTextOffset = 0;
        CLayerTable::s_nIconOffset = 0;
        KvSetResourceLanguage(0);
    }
    // Scrolls the row to the top first so that its rectangle lies in the visible part of the list.
    // The x argument counts from the row's left edge and so decides which slot, or the text, is
    // hit.
    void ClickRow(int row, int x)
    {
        CComboListBox& list = m_combo.GetDropList();
        list.SetTopIndex(row);
        CRect item;
        list.GetItemRect(row, &item);
        list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(item.left + x, item.top + 3));
        CScriptedUser::Pump();
    }

    CMessageLogWnd m_main;
    CSettingsControlServices m_services;
    std::vector<std::unique_ptr<CLayerTable>> m_layers;
    CObList m_list;
    CComboBoxLayer m_combo;
};

TEST_F(LayerComboServicesTest, SwitchClicksNotifyTheMainWindowWithTheRecord)
{
    m_combo.ShowDropList();
    ASSERT_EQ(m_combo.GetDropList().GetCount(), 256);
    // The state slots are 16 pixels wide: x 2 falls in the first, 20 in the second (16 to 31) and
    // 40 in the third (32 to 47).
    struct Case {
        int x;
        UINT message;
    } cases[] = {{2, WM_LAYER_DISPLAY_CHANGED}, {20, WM_LAYER_LOCK_CHANGED}, {40, WM_LAYER_PRINT_CHANGED}};
    for (const Case& c : cases) {
        m_main.log.clear();
        ClickRow(3, c.x);
        const auto sent = m_main.Of(c.message);
        ASSERT_EQ(sent.size(), 1u) << c.x;
        EXPECT_EQ(sent[0].wParam, reinterpret_cast<WPARAM>(m_layers[3].get()));
        // A switch click must leave the list open, since the next round clicks without showing it
        // again.
        EXPECT_TRUE(m_combo.IsDropListVisible());
    }
    EXPECT_FALSE(m_layers[3]->IsDisplayed());
    EXPECT_TRUE(m_layers[3]->IsLocked());
    EXPECT_FALSE(m_layers[3]->IsPrinted());
}

TEST_F(LayerComboServicesTest, ChoosingAHiddenLayerOfTheTable)
{
    CScriptedUser user;
    // The second FALSE suppresses the notification, so the layer is hidden without a message to
    // the main window.
    m_layers[9]->SetDisplay(FALSE, FALSE);
    m_combo.ShowDropList();
    // The four slots end at 64, so 150 lands on the text and chooses the row instead of flipping a
    // switch.
    ClickRow(9, 150);
    EXPECT_EQ(CEntity::GetCurrentLayer(), 9);
    EXPECT_EQ(m_combo.GetCurSel(), 9);
    int chosen = 0, closed = 0;
    for (const LoggedMessage& m : m_main.Of(WM_COMMAND)) {
        chosen += m.wParam == ID_LAYER_COMBO_CHANGED ? 1 : 0;
        closed += m.wParam == ID_POPUP_LIST_CLOSED ? 1 : 0;
    }
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(user.LastMessageBoxText(), L"Non-display layer was selected.");
}

TEST_F(LayerComboServicesTest, SelectionFieldIsALayerRow)
{
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(90, L"MS Gothic"));
    m_main.SetFont(&font, FALSE);
    m_combo.SetCurSel(7);
    // Renaming after the selection shows that the field reads the record when it draws, not a text
    // stored by SetCurSel.
    m_layers[7]->SetName(L"Wiring");
    CRecordingDC dc;
    DRAWITEMSTRUCT dis{};
    // An item number of -1 names no row, so the row drawn has to come from the current selection,
    // 7.
    dis.itemID = static_cast<UINT>(-1);
    dis.hDC = dc.GetSafeHdc();
    dis.rcItem = RECT{0, 2, 220, 16};
    m_combo.DrawItem(&dis);
    const auto texts = dc.GetCalls("ExtTextOut");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, L"7.Wiring");
    // Four 16-pixel slots and a gap of 2 put the text at 66.
    EXPECT_EQ(texts[0].Arg(0), 66);
    EXPECT_EQ(texts[0].Arg(1), 1);  // top 0, text offset 0, + 1
    const auto swatch = dc.GetCalls("Rectangle");
    ASSERT_EQ(swatch.size(), 1u);
    EXPECT_EQ(swatch[0].args, (std::vector<int>{51, 5, 60, 14}));  // icon offset 1
}

}  // namespace
