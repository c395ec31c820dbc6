// Owner-drawn combo and list boxes ask their owner to measure and draw.
#include <gtest/gtest.h>

#include "platform/core/ResourceTable.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/ComboBox.h"
#include "platform/win/Dialog.h"
#include "platform/win/ListBox.h"
#include "platform/win/WinApi.h"
#include "platform/win/Wnd.h"

#include <vector>

namespace {

// What is kept of one draw request after its message has ended. The device is reduced to a flag
// because it belongs to the message. COwnerDrawDlg stores the control id and the item index in ctl
// and item; CDrawItemHost stores the control type and the control id there.
struct Drawn {
    UINT ctl;
    UINT item;
    UINT state;
    ULONG_PTR data;
    bool hasDc;
};

class COwnerDrawDlg : public CDialog {
public:
    COwnerDrawDlg() : CDialog(104) {}
    std::vector<MEASUREITEMSTRUCT> measured;
    std::vector<Drawn> drawn;

    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        auto* combo = static_cast<CComboBox*>(GetDlgItem(3001));
        auto* list = static_cast<CListBox*>(GetDlgItem(3002));
        for (const wchar_t* s : {L"Red", L"Green", L"Blue"}) {
            const int c = combo->AddString(s);
            // The item data is 100 plus the index in the combo box and 200 plus the index in the
            // list box, so a draw request shows which control and item it came from.
            combo->SetItemData(c, 100 + static_cast<DWORD_PTR>(c));
            const int l = list->AddString(s);
            list->SetItemData(l, 200 + static_cast<DWORD_PTR>(l));
        }
        return TRUE;
    }

protected:
    afx_msg void OnMeasureItem(int id, LPMEASUREITEMSTRUCT mis)
    {
        // The height is the answer to the request and has to be written before returning. The copy
        // is taken afterwards and so includes it.
        mis->itemHeight = id == 3001 ? 21 : 16;
        measured.push_back(*mis);
    }
    afx_msg void OnDrawItem(int, LPDRAWITEMSTRUCT dis)
    {
        drawn.push_back(Drawn{dis->CtlID, dis->itemID, dis->itemState, dis->itemData, dis->hDC != nullptr});
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(COwnerDrawDlg, CDialog)
    ON_WM_MEASUREITEM()
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

TEST(OwnerDraw, ComboAndListAreMeasuredAndDrawnWithTheItemState)
{
    // Dialog template 104 is looked up in the test module, so this must come before DoModal; the
    // handle is set back once the dialog has closed.
    AfxSetResourceHandle(KvModuleHandle(L"platformwintest"));
    CScriptedUser user;
    COwnerDrawDlg* seen = nullptr;
    // Registered before DoModal, which does not return until the dialog ends. The steps run while
    // the dialog is open.
    user.OnDialog(104, [&](CDialogDriver& d) {
        seen = static_cast<COwnerDrawDlg*>(d.Dialog());
        d.Select(3002, 1);
        EnableWindow(d.Control(3001), FALSE);
        // Drops the draws made so far. The selection and the disabling were done just before, so
        // the updates that follow draw the new states, and those are what the test looks at.
        seen->drawn.clear();
        UpdateWindow(d.Control(3002));
        UpdateWindow(d.Control(3001));
        d.Click(IDOK);
    });
    COwnerDrawDlg dlg;
    ASSERT_EQ(dlg.DoModal(), IDOK);
    AfxSetResourceHandle(AfxGetInstanceHandle());

    // Fixed owner-drawn controls ask once, at creation, for their item height.
    ASSERT_EQ(dlg.measured.size(), 2u);
    EXPECT_EQ(dlg.measured[0].CtlType, static_cast<UINT>(ODT_COMBOBOX));
    EXPECT_EQ(dlg.measured[1].CtlType, static_cast<UINT>(ODT_LISTBOX));
    EXPECT_EQ(dlg.SendDlgItemMessage(3001, CB_GETITEMHEIGHT, 0, 0), 0);  // the window is gone

    std::vector<Drawn> list;
    for (const Drawn& x : dlg.drawn)
        if (x.ctl == 3002)
            list.push_back(x);
    // One draw for each of Red, Green and Blue. For item 1, Green, the data must be 201 and the
    // state selected.
    ASSERT_EQ(list.size(), 3u);
    for (const Drawn& x : list) {
        EXPECT_EQ(x.data, 200u + x.item);
        EXPECT_TRUE(x.hasDc);
        EXPECT_EQ((x.state & ODS_SELECTED) != 0, x.item == 1u) << x.item;
        EXPECT_EQ(x.state & ODS_DISABLED, 0u);
    }
    // The closed combo shows its selection (none), drawn disabled.
    for (const Drawn& x : dlg.drawn) {
        if (x.ctl == 3001) {
            EXPECT_NE(x.state & ODS_DISABLED, 0u);
        }
    }
}

// Keeps the WM_DRAWITEM requests its children send.
class CDrawItemHost : public CWnd {
public:
    std::vector<Drawn> drawn;

protected:
    // Takes WM_DRAWITEM before the message map can see it and returns TRUE to say that it was
    // drawn. Other messages go on to CWnd.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_DRAWITEM) {
            const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            drawn.push_back(Drawn{dis->CtlType, dis->CtlID, dis->itemState, 0, dis->hDC != nullptr});
            return TRUE;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST(OwnerDraw, AnOwnerDrawnButtonIsDrawnByItsParent)
{
    CDrawItemHost host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                              nullptr, nullptr));
    // For a child window the menu argument carries the control id, here 11 and for the next button
    // 12.
    HWND plain = ::CreateWindowEx(0, L"Button", L"Plain", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 4, 4, 60, 24,
                                  host.m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(11)), nullptr, nullptr);
    // Created with the same styles as the plain button, so that the style change below is what
    // makes it owner-drawn.
    HWND drawn = ::CreateWindowEx(0, L"Button", L"", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 70, 4, 24, 24,
                                  host.m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(12)), nullptr, nullptr);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(drawn, nullptr);
    // A class may make its button owner-drawn after it was created.
    CWnd::FromHandle(drawn)->ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
    ::RedrawWindow(host.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    CScriptedUser::Pump();
    // Without this check the loop below would pass on an empty list.
    ASSERT_FALSE(host.drawn.empty());
    for (const Drawn& x : host.drawn) {
        EXPECT_EQ(x.ctl, static_cast<UINT>(ODT_BUTTON));
        EXPECT_EQ(x.item, 12u);  // the plain button draws itself
        EXPECT_TRUE(x.hasDc);
    }
    host.DestroyWindow();
}

}  // namespace
