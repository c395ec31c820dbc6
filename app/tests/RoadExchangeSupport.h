#pragma once
// Shared by the road tests of the exports and imports: the Unicode text
// files they write, a plain text to put on a page, and the page-information
// dialogs answered with a chosen set of items and a file.

#include "app/MainFrame.h"
#include "app/MainFrameBars.h"
#include "app/tests/AppTestSupport.h"
#include "exchange/PageInfoDialogs.h"
#include "files/ProjectBar.h"
#include "outside/entcore/Text.h"
#include "platform/core/files/FileSystem.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedUser.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

// The text of a UTF-16LE file of the folder after its mark; empty without
// the mark.
inline std::wstring KvRoadUtf16FileText(const KvScratchFolder& dir, const char* name)
{
    std::string bytes;
    if (!KvReadWholeFile(dir.Native(name), bytes) || bytes.size() < 2 || bytes.compare(0, 2, "\xFF\xFE") != 0)
        return std::wstring();
    std::wstring text;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
        text += static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) |
                                     (static_cast<unsigned char>(bytes[i + 1]) << 8));
    return text;
}

// A text 60 high at x 600: where the road tests click to pick it.
inline CText* KvRoadTextAt(const wchar_t* s, double y)
{
    auto* t = new CText;
    t->SetText(s);
    t->SetPoint(CDoublePoint(600, y));
    t->m_dHeight = 60;
    return t;
}

// Picks the drawing in the project tree (adding it when it is not there),
// which the page-information commands act on.
inline bool KvRoadSelectTreeDrawing(CMainFrame* frame, const CString& path)
{
    CProjectBar& bar = frame->Bars()->m_wndProjectBar;
    if (bar.FindDrawingItem(bar.GetRootTreeItem(), path) == nullptr && !bar.AddToProjectBar(path, TRUE))
        return false;
    HTREEITEM item = bar.FindDrawingItem(bar.GetRootTreeItem(), path);
    if (item == nullptr)
        return false;
    bar.m_wndTree.SelectItem(item);
    return true;
}

// The answer to the page-information export or import dialog: the page
// number and the given item boxes ticked, the rest not, the file browsed
// to, then OK.
inline std::function<void(CDialogDriver&)> KvRoadPageInfoChoice(CScriptedUser& user, const CString& file,
                                                                std::vector<int> items)
{
    return [&user, file, items](CDialogDriver& d) {
        for (int id : CPageInfoDialogBase::kItemControls) {
            const bool wanted = id == CPageInfoDialogBase::IDC_PAGE_NUMBER ||
                                std::find(items.begin(), items.end(), id) != items.end();
            if ((d.CheckState(id) == BST_CHECKED) != wanted)
                d.Click(id);
        }
        user.ClearMessageBoxes();
        user.QueueFileDialogAnswer(file);
        d.Click(CPageInfoDialogBase::IDC_BROWSE);
        d.Click(IDOK);
    };
}
