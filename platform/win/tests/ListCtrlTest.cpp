// The report list: sorting through the program's callback, label editing
// with its notifications, item states and LVN_ITEMCHANGED, clicks, check
// boxes, the header and custom draw.
#include <gtest/gtest.h>

#include "platform/win/ListCtrl.h"
#include "platform/win/WinApi.h"
#include "platform/win/tests/CommonControlsHost.h"

#include <memory>

namespace {

// Exercises CListCtrl in report mode against a host window that counts its notifications and
// answers them through a function each test can install. Every test builds its own Fixture with
// two columns, fills in rows, then changes the list through its methods or by sending mouse and
// key messages. The results are read from two sides: what the list says of itself afterwards, and
// what the host heard on the way. The host's answer also steers the list, since it can refuse a
// label edit or a state change and can ask for per-item drawing calls.
constexpr UINT kList = 100;

// A plain struct made inside the test body and not a gtest fixture class, so a test can choose the
// list style and a loop over cases can start each one with a new window and list.
struct Fixture {
    CNotifyHost host;
    CListCtrl list;

    explicit Fixture(DWORD style = LVS_REPORT | LVS_SHOWSELALWAYS | LVS_EDITLABELS)
    {
        // EXPECT and not ASSERT, because gtest's fatal assertions return from the function and
        // cannot be used in a constructor.
        EXPECT_TRUE(host.CreateHost());
        EXPECT_TRUE(list.Create(style | WS_VISIBLE | WS_BORDER, CRect(0, 0, 300, 200), &host, kList));
        list.InsertColumn(0, L"Name", LVCFMT_LEFT, 100);
        list.InsertColumn(1, L"Size", LVCFMT_RIGHT, 60);
    }
    ~Fixture()
    {
        // The child window goes before its parent, while both objects are still alive.
        list.DestroyWindow();
        host.DestroyWindow();
    }
    void Add(const wchar_t* name, const wchar_t* size, DWORD_PTR data)
    {
        // Inserting at the current count appends. The returned index, not the count, addresses the
        // row for its second column and its data.
        const int i = list.InsertItem(list.GetItemCount(), name);
        list.SetItemText(i, 1, size);
        list.SetItemData(i, data);
    }
    CPoint RowCentre(int i)
    {
        CRect r;
        list.GetItemRect(i, &r, LVIR_LABEL);
        return r.CenterPoint();
    }
};

// Compares the item data of two rows, not their indices, so the data must hold the size. With
// direction 1, the pair 30 and 10 gives 20 and 30 sorts later; with -1 it gives -20 and 30 sorts
// first. The subtraction relies on values small enough not to overflow an int.
int BySize(LPARAM a, LPARAM b, LPARAM direction)
{
    return static_cast<int>(direction) * (static_cast<int>(a) - static_cast<int>(b));
}

TEST(ListCtrl, SortsThroughTheCallbackAndRowsKeepTheirSubitemsAndStates)
{
    Fixture f;
    f.Add(L"gamma", L"30", 30);
    f.Add(L"alpha", L"10", 10);
    f.Add(L"beta", L"20", 20);
    // Row 1 is "alpha" at this point. The sort moves it to row 0, and the selection has to travel
    // with the row instead of staying at index 1.
    f.list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);

    ASSERT_TRUE(f.list.SortItems(&BySize, 1));
    EXPECT_EQ(f.list.GetItemText(0, 0), CString(L"alpha"));
    EXPECT_EQ(f.list.GetItemText(1, 0), CString(L"beta"));
    EXPECT_EQ(f.list.GetItemText(2, 1), CString(L"30"));
    EXPECT_EQ(f.list.GetItemData(0), 10u);
    EXPECT_EQ(f.list.GetNextItem(-1, LVNI_SELECTED), 0);  // "alpha" kept its selection

    // The -1 crosses the call as an unsigned value and is -1 again once the callback receives it
    // as a signed LPARAM.
    ASSERT_TRUE(f.list.SortItems(&BySize, static_cast<DWORD_PTR>(-1)));
    EXPECT_EQ(f.list.GetItemText(0, 0), CString(L"gamma"));
    EXPECT_EQ(f.list.GetItemText(2, 1), CString(L"10"));
}

TEST(ListCtrl, LabelEditEndsWithTheNotificationAndTheParentDecides)
{
    struct Case {
        const char* name;
        bool refuseBegin;
        UINT key;           // how the edit ends
        LRESULT accept;     // the parent's answer to LVN_ENDLABELEDIT
        // Null only in the case refused at the start, where no editor opens and the text is never
        // used.
        const wchar_t* typed;
        bool expectNullText;
        const wchar_t* expectLabel;
    };
    const Case cases[] = {
        {"accepted", false, VK_RETURN, TRUE, L"delta", false, L"delta"},
        {"refused by the parent", false, VK_RETURN, FALSE, L"delta", false, L"beta"},
        {"cancelled with Escape", false, VK_ESCAPE, TRUE, L"delta", true, L"beta"},
        {"refused before it starts", true, 0, TRUE, nullptr, false, L"beta"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.Add(L"alpha", L"1", 1);
        f.Add(L"beta", L"2", 2);
        bool sawEnd = false, nullText = false;
        std::wstring endText;
        int endItem = -1;
        f.host.answer = [&](const CNotifyHost::Note& n) -> LRESULT {
            if (n.code == LVN_BEGINLABELEDIT) {
                auto* di = reinterpret_cast<NMLVDISPINFO*>(n.hdr);
                EXPECT_EQ(di->item.iItem, 1);
                EXPECT_STREQ(di->item.pszText, L"beta");
                // The two notifications read the answer in opposite senses: TRUE here forbids the
                // edit, while TRUE to LVN_ENDLABELEDIT accepts the new text.
                return c.refuseBegin ? TRUE : FALSE;
            }
            if (n.code == LVN_ENDLABELEDIT) {
                auto* di = reinterpret_cast<NMLVDISPINFO*>(n.hdr);
                sawEnd = true;
                endItem = di->item.iItem;
                nullText = di->item.pszText == nullptr;
                // A cancelled edit reports a null text pointer, which must not be assigned to a
                // std::wstring.
                if (!nullText)
                    endText = di->item.pszText;
                return c.accept;
            }
            return 0;
        };
        CEdit* edit = f.list.EditLabel(1);
        if (c.refuseBegin) {
            EXPECT_EQ(edit, nullptr);
            EXPECT_EQ(f.list.GetEditControl(), nullptr);
            EXPECT_FALSE(sawEnd);
        } else {
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(f.list.GetEditControl(), edit);
            EXPECT_EQ(KvGetWindowText(edit->m_hWnd), CString(L"beta"));
            // The text is replaced before the closing key is sent, so the Escape case shows that
            // changed text is dropped, not merely that nothing was typed.
            edit->SetWindowText(c.typed);
            ::SendMessage(edit->m_hWnd, WM_KEYDOWN, c.key, 0);
            EXPECT_TRUE(sawEnd);
            EXPECT_EQ(endItem, 1);
            EXPECT_EQ(nullText, c.expectNullText);
            if (!c.expectNullText) {
                EXPECT_EQ(endText, std::wstring(c.typed));
            }
            EXPECT_EQ(f.list.GetEditControl(), nullptr);  // the editor is gone
        }
        // Checked whichever way the edit went. Row 0 is looked at too, so a label written to the
        // wrong row would be caught.
        EXPECT_EQ(f.list.GetItemText(1, 0), CString(c.expectLabel));
        EXPECT_EQ(f.list.GetItemText(0, 0), CString(L"alpha"));
    }
}

TEST(ListCtrl, StateChangesNotifyWithOldAndNewStateAndSingleSelectionMoves)
{
    Fixture f(LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS);
    for (int i = 0; i < 4; ++i)
        f.Add(L"row", L"", static_cast<DWORD_PTR>(100 + i));
    struct Change {
        int item;
        UINT oldState, newState;
        LPARAM data;
    };
    std::vector<Change> changes;
    bool refuse = false;
    f.host.answer = [&](const CNotifyHost::Note& n) -> LRESULT {
        // The cast is made before the code is known; the structure is read only for
        // LVN_ITEMCHANGED, which does carry an NMLISTVIEW.
        auto* lv = reinterpret_cast<NMLISTVIEW*>(n.hdr);
        if (n.code == LVN_ITEMCHANGING)
            return refuse ? TRUE : FALSE;
        if (n.code == LVN_ITEMCHANGED) {
            EXPECT_EQ(lv->uChanged, static_cast<UINT>(LVIF_STATE));
            changes.push_back({lv->iItem, lv->uOldState, lv->uNewState, lv->lParam});
        }
        return 0;
    };

    f.list.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].item, 1);
    EXPECT_EQ(changes[0].oldState, 0u);
    EXPECT_EQ(changes[0].newState, static_cast<UINT>(LVIS_SELECTED | LVIS_FOCUSED));
    // Row 1 was added with 100 + 1, so the notification carries the row's item data and not its
    // index.
    EXPECT_EQ(changes[0].data, 101);

    // Setting the same state again tells nobody.
    changes.clear();
    f.list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_TRUE(changes.empty());

    // One selection and one focus: item 1 lets go of both.
    f.list.SetItemState(3, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // Order matters here: the row that loses its states is reported first, then the one that gains
    // them.
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].item, 1);
    EXPECT_EQ(changes[0].newState, 0u);
    EXPECT_EQ(changes[1].item, 3);
    EXPECT_EQ(f.list.GetSelectedCount(), 1u);
    EXPECT_EQ(f.list.GetNextItem(-1, LVNI_SELECTED), 3);
    EXPECT_EQ(f.list.GetNextItem(-1, LVNI_FOCUSED), 3);

    // LVN_ITEMCHANGING may refuse.
    changes.clear();
    refuse = true;
    // State 0 under the mask LVIS_SELECTED asks to clear only the selection; the focus bit lies
    // outside the mask.
    f.list.SetItemState(3, 0, LVIS_SELECTED);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(f.list.GetItemState(3, LVIS_SELECTED), static_cast<UINT>(LVIS_SELECTED));
}

TEST(ListCtrl, ClicksSelectAndReportTheItem)
{
    Fixture f;
    for (int i = 0; i < 5; ++i)
        f.Add(L"row", L"", static_cast<DWORD_PTR>(i));
    // Starts at -2, which is neither a row nor the -1 that stands for no item, so a notification
    // that never came cannot pass for either.
    int clicked = -2;
    f.host.answer = [&](const CNotifyHost::Note& n) -> LRESULT {
        if (n.code == NM_CLICK)
            clicked = reinterpret_cast<NMITEMACTIVATE*>(n.hdr)->iItem;
        return 0;
    };
    const CPoint p2 = f.RowCentre(2);
    f.list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p2.x, p2.y));
    f.list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(p2.x, p2.y));
    EXPECT_EQ(clicked, 2);
    EXPECT_EQ(f.list.GetNextItem(-1, LVNI_SELECTED), 2);

    // Control adds to the selection, Shift selects a range from the mark.
    const CPoint p4 = f.RowCentre(4);
    f.list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, MAKELPARAM(p4.x, p4.y));
    EXPECT_EQ(f.list.GetSelectedCount(), 2u);
    const CPoint p0 = f.RowCentre(0);
    f.list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(p0.x, p0.y));
    // The Control click left the mark on row 4, so Shift on row 0 spans 0 to 4. Had the mark
    // stayed on row 2, only 0 to 2 would be selected.
    std::vector<int> selected;
    POSITION pos = f.list.GetFirstSelectedItemPosition();
    while (pos != nullptr)
        selected.push_back(f.list.GetNextSelectedItem(pos));
    EXPECT_EQ(selected, (std::vector<int>{0, 1, 2, 3, 4}));

    // A click below the rows clears the selection and reports no item.
    f.list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 190));
    EXPECT_EQ(f.list.GetSelectedCount(), 0u);
    // Only presses have been sent since the first click, so this report does not depend on a
    // button release.
    EXPECT_EQ(clicked, -1);
}

TEST(ListCtrl, CheckBoxesAreStateImagesAndTheHeaderShowsTheColumns)
{
    Fixture f;
    f.Add(L"one", L"1", 1);
    // Set between the two insertions, so the checks below cover a row that was there before the
    // check boxes and one added after them.
    f.list.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    f.Add(L"two", L"2", 2);
    EXPECT_FALSE(f.list.GetCheck(0));
    EXPECT_FALSE(f.list.GetCheck(1));
    f.list.SetCheck(1);
    EXPECT_TRUE(f.list.GetCheck(1));
    // Exactly one: checking a box is a state change and notifies, while adding the rows and
    // turning the style on did not count as one.
    EXPECT_EQ(f.host.Count(LVN_ITEMCHANGED), 1);

    CHeaderCtrl* header = f.list.GetHeaderCtrl();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->GetDlgCtrlID(), 0);
    EXPECT_EQ(header->GetItemCount(), 2);
    HDITEM hi{};
    hi.mask = HDI_WIDTH;
    ASSERT_TRUE(header->GetItem(1, &hi));
    EXPECT_EQ(hi.cxy, 60);
    // Column 0 spans x 0 to 99 and column 1 spans 100 to 159, so x 120 hits column 1. Once column
    // 0 is 140 wide, the same point falls in column 0.
    HDHITTESTINFO hit{POINT{120, 5}, 0, -1};
    EXPECT_EQ(header->HitTest(&hit), 1);
    EXPECT_EQ(hit.flags, static_cast<UINT>(HHT_ONHEADER));
    f.list.SetColumnWidth(0, 140);
    EXPECT_EQ(header->HitTest(&hit), 0);

    // A header click reaches the parent as HDN_ITEMCLICK and LVN_COLUMNCLICK.
    header->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(150, 5));
    // With column 0 widened to 140, x 150 lies in column 1. One release on the header must produce
    // each of the two notifications once.
    EXPECT_EQ(f.host.Count(HDN_ITEMCLICKW), 1);
    EXPECT_EQ(f.host.Count(LVN_COLUMNCLICK), 1);
}

TEST(ListCtrl, CustomDrawAsksPerItemWithADeviceToDrawOn)
{
    Fixture f;
    for (int i = 0; i < 3; ++i)
        f.Add(L"row", L"", static_cast<DWORD_PTR>(i));
    std::vector<DWORD_PTR> items;
    bool dcs = true;
    f.host.answer = [&](const CNotifyHost::Note& n) -> LRESULT {
        if (n.code != NM_CUSTOMDRAW)
            return 0;
        auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(n.hdr);
        // The per-item calls come only because this stage is answered with CDRF_NOTIFYITEMDRAW;
        // with the default answer the vector would stay empty.
        if (cd->nmcd.dwDrawStage == CDDS_PREPAINT)
            return CDRF_NOTIFYITEMDRAW;
        if (cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
            items.push_back(cd->nmcd.dwItemSpec);
            // Starts true and turns false for good at the first null device. With no calls at all
            // it would stay true, which the check of the item list rules out.
            dcs = dcs && cd->nmcd.hdc != nullptr;
            cd->clrText = RGB(255, 0, 0);
        }
        return CDRF_DODEFAULT;
    };
    f.host.ShowWindow(SW_SHOW);
    f.list.Invalidate();
    // UpdateWindow paints before it returns, so the list of items is complete at the next line.
    // The exact comparison also means each row was asked for once and in order.
    f.list.UpdateWindow();
    EXPECT_EQ(items, (std::vector<DWORD_PTR>{0, 1, 2}));
    EXPECT_TRUE(dcs);
}

}  // namespace
