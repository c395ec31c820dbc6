/*
 * Builds a real list window inside a host window and gives tests short ways to fill, read and
 * click it. The constructor creates the host first, since it is the list's parent, and then adds
 * the columns; rows come later from the test. The host also receives the list's commands, which
 * tests count there. Sizes are fixed, so tests may rely on 100 wide columns.
 */
#pragma once
// A report list on a host, with a few columns and rows made by the test.

#include "platform/testing/ScriptedMouse.h"
#include "uitools/ListCtrlEx.h"
#include "uitools/tests/UiHost.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

template <class List = CListCtrlEx>
struct ListFixture {
    CUiHost host;
    List list;
    explicit ListFixture(int cols = 3, DWORD style = LVS_REPORT | LVS_SHOWSELALWAYS, CRect where = CRect(0, 0, 360, 200),
                         UINT id = 100, bool makeHost = true)
    {
        if (makeHost) {
            EXPECT_TRUE(host.CreateHost(400, 300));
        }
        EXPECT_TRUE(list.Create(style | WS_CHILD | WS_VISIBLE | WS_BORDER, where, &host, id));
        const wchar_t* titles[] = {L"A", L"B", L"C", L"D", L"E"};
        for (int c = 0; c < cols; ++c)
            list.AddColumn(titles[c], c, -1, LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM, LVCFMT_LEFT, 100);
    }
    // Destroys the child before its parent while both C++ objects are still alive. The host may
    // have no window when makeHost was false.
    ~ListFixture()
    {
        list.DestroyWindow();
        if (host.GetSafeHwnd() != nullptr)
            host.DestroyWindow();
    }
    // The text for column 0 creates the row and the rest fill its cells, so at least one text is
    // needed.
    int Add(std::initializer_list<const wchar_t*> texts, DWORD_PTR data = 0)
    {
        const int row = list.GetItemCount();
        int c = 0;
        for (const wchar_t* t : texts) {
            list.AddItem(row, c, t);
            ++c;
        }
        list.SetItemData(row, data);
        return row;
    }
    std::vector<std::wstring> Column(int col)
    {
        std::vector<std::wstring> out;
        for (int i = 0; i < list.GetItemCount(); ++i)
            out.emplace_back(static_cast<const wchar_t*>(list.GetItemText(i, col)));
        return out;
    }
    // A point inside a cell.
    CPoint Cell(int row, int col)
    {
        CRect r;
        list.GetItemRect(row, &r, LVIR_BOUNDS);
        int x = r.left;
        for (int c = 0; c < col; ++c)
            x += list.GetColumnWidth(c);
        // The middle of the cell: for column 1 of an unscrolled row, 0 + 100 + 50 = 150.
        return CPoint(x + list.GetColumnWidth(col) / 2, (r.top + r.bottom) / 2);
    }
    void ClickHeader(int col)
    {
        CHeaderCtrl* header = list.GetHeaderCtrl();
        ASSERT_NE(header, nullptr);
        CRect r;
        header->GetItemRect(col, &r);
        CScriptedMouse mouse(header->GetSafeHwnd());
        mouse.Click(r.CenterPoint());
        // Lets posted messages arrive before the test looks at the result.
        Pump();
    }
};

using Words = std::vector<std::wstring>;
