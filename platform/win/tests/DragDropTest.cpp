// Drops through the toolkit's drag events: files arrive as CF_HDROP, the
// program's own data as its bytes, and a refusing target gets no drop.
#include <gtest/gtest.h>

#include "platform/core/CodePage.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/Clipboard.h"
#include "platform/win/MsgMap.h"
#include "platform/win/OleDataSource.h"
#include "platform/win/OleDropTarget.h"
#include "platform/win/WinApi.h"
#include "platform/win/Wnd.h"

#include <cstring>
#include <vector>

namespace {

// DragQueryFile answers three questions here: index 0xFFFFFFFF gives the number of files, a null
// buffer gives a name's length without its terminator, and a real buffer gets the name. Hence the
// + 1: a name of 10 characters needs room for 11. The caller keeps the handle and frees it.
std::vector<CString> Names(HDROP drop)
{
    std::vector<CString> out;
    const UINT n = DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < n; ++i) {
        std::vector<wchar_t> buf(DragQueryFile(drop, i, nullptr, 0) + 1);
        DragQueryFile(drop, i, buf.data(), static_cast<UINT>(buf.size()));
        out.emplace_back(buf.data());
    }
    return out;
}

// Takes WM_DROPFILES itself and keeps the names and the point for the test; other messages go to
// CWnd.
class CDropWnd : public CWnd {
public:
    std::vector<CString> dropped;
    CPoint droppedAt;
    // The default extended style leaves the window not accepting files, so a test can switch that
    // on by itself.
    BOOL Make(DWORD exStyle = 0)
    {
        return CreateEx(exStyle, AfxRegisterWndClass(0), L"drop", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr,
                        nullptr);
    }

protected:
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override
    {
        if (msg == WM_DROPFILES) {
            auto drop = reinterpret_cast<HDROP>(w);
            dropped = Names(drop);
            POINT p{};
            DragQueryPoint(drop, &p);
            droppedAt = p;
            // Frees the drop, so names and point have to be copied out before it.
            DragFinish(drop);
            return 0;
        }
        return CWnd::WindowProc(msg, w, l);
    }
};

// Answers a drag with the effect set in answer and writes down the calls in order, so a test can
// compare the whole sequence. OnDrop also keeps the data that arrived.
class CRecordingTarget : public COleDropTarget {
public:
    DROPEFFECT answer = DROPEFFECT_COPY;
    std::vector<std::string> calls;
    std::vector<CString> files;
    std::vector<BYTE> bytes;
    // 0 means OnDrop looks for no format besides CF_HDROP.
    UINT privateFormat = 0;
    CPoint at;

    DROPEFFECT OnDragEnter(CWnd*, COleDataObject*, DWORD keys, CPoint) override
    {
        calls.push_back(keys & MK_LBUTTON ? "enter left" : "enter");
        return answer;
    }
    DROPEFFECT OnDragOver(CWnd*, COleDataObject*, DWORD keys, CPoint) override
    {
        calls.push_back(keys & MK_SHIFT ? "over shift" : "over");
        // Shift narrows the answer to a move: copy and move together become move, and a copy-only
        // answer becomes none.
        return (keys & MK_SHIFT) ? (answer & DROPEFFECT_MOVE) : answer;
    }
    BOOL OnDrop(CWnd*, COleDataObject* data, DROPEFFECT effect, CPoint point) override
    {
        calls.push_back(effect == DROPEFFECT_MOVE ? "drop move" : "drop copy");
        at = point;
        // A null handle means the data has no such format. A handle that is returned belongs to
        // the caller, so it is freed once the names are copied.
        if (HGLOBAL h = data->GetGlobalData(CF_HDROP)) {
            files = Names(h);
            GlobalFree(h);
        }
        if (privateFormat != 0)
            if (HGLOBAL h = data->GetGlobalData(static_cast<CLIPFORMAT>(privateFormat))) {
                const auto* p = static_cast<const BYTE*>(GlobalLock(h));
                // The bytes carry no length of their own, so the block's size gives it.
                bytes.assign(p, p + GlobalSize(h));
                GlobalUnlock(h);
                GlobalFree(h);
            }
        return TRUE;
    }
    void OnDragLeave(CWnd*) override { calls.push_back("leave"); }
};

TEST(DragDropTest, DroppedFilesArriveAsHdropWithTheirNames)
{
    CDropWnd wnd;
    ASSERT_TRUE(wnd.Make());
    CRecordingTarget target;
    ASSERT_TRUE(target.Register(&wnd));
    // Blanks and characters outside ASCII have to come through unchanged.
    const std::vector<CString> files = {L"/tmp/kv drop/a.kvd", L"/tmp/kv drop/回路 2.kvd"};
    EXPECT_EQ(KvDragFilesOnto(wnd.m_hWnd, files, POINT{40, 25}), static_cast<DROPEFFECT>(DROPEFFECT_COPY));
    EXPECT_EQ(target.files, files);
    EXPECT_EQ(target.at, CPoint(40, 25));
    // The target hears a leave after the drop too.
    EXPECT_EQ(target.calls, (std::vector<std::string>{"enter left", "over", "drop copy", "leave"}));
    wnd.DestroyWindow();
}

TEST(DragDropTest, WindowThatAcceptsFilesGetsWmDropFiles)
{
    CDropWnd wnd;
    ASSERT_TRUE(wnd.Make());
    // Not yet accepting: the drag is refused.
    EXPECT_EQ(KvDragFilesOnto(wnd.m_hWnd, {L"/tmp/x.txt"}, POINT{1, 1}), static_cast<DROPEFFECT>(DROPEFFECT_NONE));
    // No drop target is registered here; this call alone turns drops on, and they arrive as
    // WM_DROPFILES.
    wnd.DragAcceptFiles();
    EXPECT_TRUE(wnd.GetExStyle() & WS_EX_ACCEPTFILES);
    const std::vector<CString> files = {L"/tmp/one.txt", L"/tmp/two.csv"};
    EXPECT_EQ(KvDragFilesOnto(wnd.m_hWnd, files, POINT{12, 34}), static_cast<DROPEFFECT>(DROPEFFECT_COPY));
    EXPECT_EQ(wnd.dropped, files);
    EXPECT_EQ(wnd.droppedAt, CPoint(12, 34));
    wnd.DragAcceptFiles(FALSE);
    // Emptied so that names from the first drop cannot be mistaken for a second one.
    wnd.dropped.clear();
    EXPECT_EQ(KvDragFilesOnto(wnd.m_hWnd, files, POINT{1, 1}), static_cast<DROPEFFECT>(DROPEFFECT_NONE));
    EXPECT_TRUE(wnd.dropped.empty());
    wnd.DestroyWindow();
}

TEST(DragDropTest, ProgramDataDropsAsItsBytesAndShiftMoves)
{
    CDropWnd wnd;
    ASSERT_TRUE(wnd.Make());
    CRecordingTarget target;
    target.answer = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    target.privateFormat = RegisterClipboardFormat(L"KorvaneG Cells");
    ASSERT_TRUE(target.Register(&wnd));
    COleDataSource source;
    // The zero bytes show that the data is carried by size and not as text that ends at a zero.
    const BYTE raw[] = {9, 0, 8, 0, 7};
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, sizeof raw);
    std::memcpy(GlobalLock(h), raw, sizeof raw);
    GlobalUnlock(h);
    // The source owns the memory from here on, so the test does not free it.
    source.CacheGlobalData(static_cast<CLIPFORMAT>(target.privateFormat), h);
    // With Shift held, OnDragOver reduces copy and move to move, and that effect reaches OnDrop
    // and the return value.
    EXPECT_EQ(KvDragOnto(wnd.m_hWnd, source, POINT{5, 6}, MK_LBUTTON | MK_SHIFT),
              static_cast<DROPEFFECT>(DROPEFFECT_MOVE));
    EXPECT_EQ(target.bytes, std::vector<BYTE>(raw, raw + sizeof raw));
    EXPECT_EQ(target.calls.at(2), "drop move");
    EXPECT_TRUE(target.files.empty());
    wnd.DestroyWindow();
}

TEST(DragDropTest, RefusingTargetGetsNoDropAndRevokeStopsDrops)
{
    CDropWnd wnd;
    ASSERT_TRUE(wnd.Make());
    CRecordingTarget target;
    target.answer = DROPEFFECT_NONE;
    ASSERT_TRUE(target.Register(&wnd));
    EXPECT_EQ(KvDragFilesOnto(wnd.m_hWnd, {L"/tmp/a.txt"}, POINT{1, 1}), static_cast<DROPEFFECT>(DROPEFFECT_NONE));
    // A refusal on entry ends it: no over, drop or leave follows.
    EXPECT_EQ(target.calls, std::vector<std::string>{"enter left"});
    // The target would accept now, so a refusal after Revoke comes from the revocation.
    target.answer = DROPEFFECT_COPY;
    target.Revoke();
    EXPECT_EQ(KvDragFilesOnto(wnd.m_hWnd, {L"/tmp/a.txt"}, POINT{1, 1}), static_cast<DROPEFFECT>(DROPEFFECT_NONE));
    EXPECT_EQ(target.calls.size(), 1u);
    wnd.DestroyWindow();
}

TEST(DragDropTest, ScriptedUserCarriesAProgramDragToATargetOrLetsItGo)
{
    CDropWnd wnd;
    ASSERT_TRUE(wnd.Make());
    CRecordingTarget target;
    target.answer = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    target.privateFormat = RegisterClipboardFormat(L"KorvaneG Cells");
    ASSERT_TRUE(target.Register(&wnd));
    COleDataSource source;
    const BYTE raw[] = {1, 2, 3};
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, sizeof raw);
    std::memcpy(GlobalLock(h), raw, sizeof raw);
    GlobalUnlock(h);
    source.CacheGlobalData(static_cast<CLIPFORMAT>(target.privateFormat), h);

    // From here on DoDragDrop takes its outcome from this user's queue rather than from a mouse.
    CScriptedUser user;
    // Without a queued answer nobody drags: nothing reaches the target.
    EXPECT_EQ(source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE), static_cast<DROPEFFECT>(DROPEFFECT_NONE));
    EXPECT_TRUE(target.calls.empty());

    // Two outcomes are queued and each DoDragDrop takes one, in order: first the drop, then the
    // cancel.
    user.QueueDragDrop(wnd.m_hWnd, POINT{30, 20}, MK_LBUTTON | MK_SHIFT);
    user.QueueDragCancel();
    EXPECT_EQ(source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE), static_cast<DROPEFFECT>(DROPEFFECT_MOVE));
    EXPECT_EQ(target.at, CPoint(30, 20));
    EXPECT_EQ(target.bytes, std::vector<BYTE>(raw, raw + sizeof raw));
    EXPECT_EQ(target.calls, (std::vector<std::string>{"enter left", "over shift", "drop move", "leave"}));

    // Cancelled: the source keeps its data and the target hears nothing.
    target.calls.clear();
    EXPECT_EQ(source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE), static_cast<DROPEFFECT>(DROPEFFECT_NONE));
    EXPECT_TRUE(target.calls.empty());
    EXPECT_EQ(source.CachedData().size(), 1u);
    wnd.DestroyWindow();
}

}  // namespace
