/*
 * Puts the cross-reference records straight into the document, so that comment table pages have
 * rows to show without any page being analysed. The constructor prepares the document first and
 * the host window last; Page then creates dialogs as children of that window, and Side names the
 * files that belong to the same drawing.
 */
#pragma once
// An open drawing of one page whose cross references hold a general relay,
// a soft coil and a function, with a window to host comment table pages.

#include "circuit/EditCommentCoilDlg.h"
#include "circuit/tests/CircuitFixture.h"
#include "document/Reference.h"
#include "files/SideFiles.h"
#include "platform/win/WinApi.h"

#include <gtest/gtest.h>

#include <memory>

struct CommentPageDrawing : KvOpenDrawing {
    CWnd parent;
    CommentPageDrawing() : KvOpenDrawing({{KvPageRecord(L"1", 1), {}}})
    {
        doc.m_nDocKind = 1;
        doc.SetPathName(path, FALSE);
        auto* page = new CRefManager;
        page->m_nPage = 1;
        page->m_PageInfo.pageKind = 1;
        page->m_PageInfo.m_strDeviceCode = L"=A";
        Add(*page, L"*cs", L"CR1", L"X001", L"start\r\nmotor");
        Add(*page, L"*cn", L"QS", L"", L"soft");
        Add(*page, L"*cf", L"MOV", L"", L"move");
        doc.m_RefManagers.AddTail(page);
        // The window is created without WS_VISIBLE and stays hidden. A failure is recorded but
        // does not end the constructor, which is why the destructor asks for the handle.
        EXPECT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"Comments", WS_OVERLAPPEDWINDOW, 0, 0, 800, 500,
                                    nullptr, nullptr));
    }
    ~CommentPageDrawing()
    {
        if (parent.GetSafeHwnd() != nullptr)
            parent.DestroyWindow();
    }
    static void Add(CRefManager& page, const wchar_t* code, const wchar_t* name, const wchar_t* address,
                    const wchar_t* main)
    {
        auto* r = new CReference;
        r->Code = code;
        r->Name = name;
        r->DisplayName = name;
        r->Address = address;
        r->MainComment = main;
        page.m_RefList.AddTail(r);
    }
    // The caller owns the dialog and should release it before the drawing, whose document and
    // window it uses.
    std::unique_ptr<CEditCommentCoilDlg> Page(CommentTableKind kind)
    {
        auto page = std::make_unique<CEditCommentCoilDlg>(kind, doc, &parent);
        EXPECT_TRUE(page->Create(CEditCommentCoilDlg::IDD, &parent));
        return page;
    }
    CString Side(const wchar_t* extension) const { return SideFilePath(path, extension); }
};
