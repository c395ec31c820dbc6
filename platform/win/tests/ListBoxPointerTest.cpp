// The pointer over a list box: the toolkit hands its events to the list's
// viewport, and the scripted mouse must land there too. Either way the
// program's handlers hear of the click and of moves, and the list selects
// as a list box does.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>

#include "platform/testing/ScriptedUser.h"
#include "platform/win/ListBox.h"
#include "platform/win/MouseInput.h"
#include "platform/win/WinApi.h"
#include "platform/win/WinImpl.h"
#include "platform/win/tests/ListHost.h"

namespace {

// Drives a list box along two input routes, Qt mouse events sent to the list widget's viewport and
// KvUserMouse calls carrying Win32 messages, and expects the same outcome from both. The derived
// list counts the presses and moves that its message map delivers and passes them on to CListBox,
// so a test can check that the program heard the click and that the selection followed. The
// fixture builds a new host and a three-row list for each test, so the counters start at zero.
class CPointerLogList : public CListBox {
public:
    int downs = 0;
    int moves = 0;

protected:
    afx_msg void OnLButtonDown(UINT flags, CPoint p)
    {
        ++downs;
        CListBox::OnLButtonDown(flags, p);
    }
    afx_msg void OnMouseMove(UINT flags, CPoint p)
    {
        ++moves;
        CListBox::OnMouseMove(flags, p);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPointerLogList, CListBox)
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

struct PointerListFixture : ::testing::Test {
    // Declared before the list, so the list object is destroyed first; by then TearDown has
    // already destroyed the host window.
    CListHost host;
    CPointerLogList list;
    void SetUp() override
    {
        ASSERT_TRUE(host.CreateHost());
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_NOTIFY | LBS_HASSTRINGS | LBS_OWNERDRAWFIXED,
                                CRect(10, 10, 200, 200), &host, 77));
        for (const wchar_t* s : {L"Wire", L"Relay", L"Fuse"})
            list.AddString(s);
    }
    void TearDown() override { host.DestroyWindow(); }
};

TEST_F(PointerListFixture, TheToolkitsClickOnTheItemsReachesTheProgramAndSelects)
{
    auto* widget = qobject_cast<QListWidget*>(kvwin::Data(list.GetSafeHwnd())->widget.data());
    ASSERT_NE(widget, nullptr);
    QWidget* viewport = widget->viewport();
    // visualItemRect answers in viewport coordinates, so the centre of row 1 serves as the local
    // position and, once mapped, as the global one.
    const QPoint at = widget->visualItemRect(widget->item(1)).center();
    QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    // On a release the changed button is still the left one, but the set of held buttons is
    // already empty.
    QMouseEvent release(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(viewport, &release);
    CScriptedUser::Pump();
    EXPECT_EQ(list.moves, 1);
    EXPECT_EQ(list.downs, 1);
    EXPECT_EQ(list.GetCurSel(), 1);
}

TEST_F(PointerListFixture, TheScriptedClickDoesWhatTheToolkitsDoes)
{
    CRect item;
    list.GetItemRect(2, &item);
    // Halfway down row 2, so a small difference in borders or row height cannot move the click to
    // a neighbour.
    const POINT p{item.left + 30, (item.top + item.bottom) / 2};
    KvUserMouse(list.GetSafeHwnd(), WM_MOUSEMOVE, p, 0);
    KvUserMouse(list.GetSafeHwnd(), WM_LBUTTONDOWN, p, MK_LBUTTON);
    KvUserMouse(list.GetSafeHwnd(), WM_LBUTTONUP, p, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(list.moves, 1);
    EXPECT_EQ(list.downs, 1);
    EXPECT_EQ(list.GetCurSel(), 2);
}

}  // namespace
