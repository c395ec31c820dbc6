/*
 * Puts a real project bar on a real frame window and records what comes out of it. Commands and
 * private messages end up in the frame's lists, while requests to open something go to the host,
 * which answers with preset values. ProjectBarWindow ties them together: it creates the frame
 * first, gives it to the host, then creates the bar with both. Tests act on the bar or its tree
 * and then compare the lists, which grow until a test clears them.
 */
#pragma once
// A main window that records what the project bar sends it, and a project
// bar docked on it with a host that records what it was asked to open.

#include "files/ProjectBar.h"
#include "files/ProjectBarHost.h"
#include "platform/afx/FrameWnd.h"

#include <utility>
#include <vector>

class CRecordingProjectFrame : public CFrameWnd {
public:
    std::vector<UINT> commands;
    std::vector<std::pair<UINT, WPARAM>> messages;  // 0x81E7, 0x822B, 0x844C
    LRESULT shortcutAnswer = 0;
    // Commands no handler of this frame knows stay enabled in its popups.
    CRecordingProjectFrame() { m_bAutoMenuEnable = FALSE; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Commands from 32768 on are recorded and go no further, so nothing is carried out; lower
        // ones take the normal way through CFrameWnd.
        if (message == WM_COMMAND && LOWORD(wParam) >= 32768) {
            commands.push_back(LOWORD(wParam));
            return 0;
        }
        if (message == 0x81E7 || message == 0x822B || message == 0x844C) {
            messages.emplace_back(message, wParam);
            return message == 0x81E7 ? shortcutAnswer : 0;
        }
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
};

struct CRecordingBarHost : CProjectBarHost {
    CWnd* frame = nullptr;
    BOOL replace = TRUE;
    // Above 32 is success in the convention of ShellExecute, so by default opening works and no
    // message appears.
    INT_PTR shellResult = 33;
    std::vector<CString> opened, openedWith;
    std::vector<std::pair<int, BOOL>> pages;  // page, new window
    CWnd* GetFrameWindow() override { return frame; }
    BOOL IsReplaceContents() override { return replace; }
    INT_PTR ShellOpen(const CString& path) override
    {
        opened.push_back(path);
        return shellResult;
    }
    BOOL OpenWith(const CString& path) override
    {
        openedWith.push_back(path);
        return TRUE;
    }
    BOOL OpenDrawingAtPage(const CString&, int page, BOOL newWindow) override
    {
        pages.emplace_back(page, newWindow);
        return TRUE;
    }
};

struct ProjectBarWindow {
    // Not deleted here, because a CFrameWnd deletes itself once its window is destroyed.
    CRecordingProjectFrame* frame = new CRecordingProjectFrame;
    CProjectBar bar;
    CRecordingBarHost host;
    ProjectBarWindow()
    {
        EXPECT_TRUE(frame->Create(nullptr, L"Projects", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 480)));
        host.frame = frame;
        EXPECT_TRUE(CreateProjectBar(frame, bar, &host));
        frame->RecalcLayout();
    }
    ~ProjectBarWindow()
    {
        // The bar is a member and a child of the frame, so its window goes first, while the frame
        // still exists.
        bar.DestroyWindow();
        frame->DestroyWindow();
    }
    CProjectTree& Tree() { return bar.m_wndTree; }
    std::vector<CString> Texts(HTREEITEM parent)
    {
        std::vector<CString> out;
        for (HTREEITEM c = Tree().GetChildItem(parent); c; c = Tree().GetNextSiblingItem(c))
            out.push_back(Tree().GetItemText(c));
        return out;
    }
    int Image(HTREEITEM item)
    {
        int image = -1, selected = -1;
        Tree().GetItemImage(item, image, selected);
        // The normal and the selected picture must be the same, or an item would change its look
        // when clicked.
        EXPECT_EQ(image, selected);
        return image;
    }
};
