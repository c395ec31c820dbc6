#pragma once
// What the page list and page dialog tests share: page entries made by
// hand, a drawing file with chosen page records (a page left out cannot be
// read), and a stand-in main window that keeps the page requests and page
// orders it is sent.

#include "document/DocumentMessages.h"
#include "document/PageDialogLink.h"
#include "document/MainWindowLink.h"
#include "document/RefManager.h"
#include "outside/entcore/Circle.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/core/ObList.h"
#include "platform/core/files/File.h"
#include "platform/core/files/Path.h"
#include "platform/testing/ScratchFolder.h"
#include "platform/win/WinApi.h"
#include "platform/win/Wnd.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

inline CPageInfo PagesRecord(const wchar_t* name, const wchar_t* device = L"", int kind = 0)
{
    CPageInfo info;
    info.m_strPageName = name;
    info.m_strDeviceCode = device;
    info.pageKind = static_cast<WORD>(kind);
    return info;
}

// CRefManager entries, owned; page numbers from 1 in the order added.
struct PagesEntries {
    CObList list;
    ~PagesEntries()
    {
        while (!list.IsEmpty())
            delete static_cast<CRefManager*>(list.RemoveHead());
    }
    CRefManager& Add(const CPageInfo& info, bool inUse = true)
    {
        auto* e = new CRefManager;
        e->m_nPage = static_cast<WORD>(list.GetCount() + 1);
        e->m_PageInfo = info;
        e->m_bFlag = inUse ? 0 : 1;
        list.AddTail(e);
        return *e;
    }
};

// A drawing whose page count is pages.size(); a missing record is a page
// that was never written.
inline CString PagesMakeDrawing(const KvScratchFolder& folder, const char* name,
                                const std::vector<std::optional<CPageInfo>>& pages)
{
    const CString path = folder.File(name);
    CDLL_Rawfile create;
    create.m_nDrawingType = kDrawingTypePDN;
    ZbnHeaderED header;
    CDLL_Rawfile::ZbnHeaderInitPDN(&header);
    EXPECT_EQ(create.ZbnDataCreate(path, &header), 1);
    CFile file;
    EXPECT_TRUE(file.Open(path, CFile::modeReadWrite));
    for (size_t i = 0; i < pages.size(); ++i) {
        if (!pages[i])
            continue;
        CObList list;
        list.AddTail(new CCircle);
        CDLL_Rawfile writer(&list);
        CPageInfo info = *pages[i];
        EXPECT_EQ(writer.OpenedZbnDataWrite(file, &header, static_cast<short>(i + 1), &info, 0), 1);
        delete static_cast<CEntity*>(list.RemoveHead());
    }
    file.Close();
    // The header counts every page, written or not.
    CDLL_Rawfile reader;
    if (reader.ZumenHeaderRead(static_cast<const wchar_t*>(path)) && reader.m_ZbnHeader.pageCount != static_cast<int>(pages.size())) {
        ADD_FAILURE() << "page count " << reader.m_ZbnHeader.pageCount;
    }
    return path;
}

// The main window of the page tests.
class CPagesMainWindow : public CWnd {
public:
    std::vector<WPARAM> shownPages;
    std::vector<CString> orderPaths;
    std::vector<std::vector<WORD>> orders;
    size_t orderSize = 0;        // how many entries an order array has
    LRESULT orderAnswer = 1;

    CPagesMainWindow()
    {
        CreateEx(0, AfxRegisterWndClass(0), L"main", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr);
        SetDocumentMainWindow(m_hWnd);
    }
    ~CPagesMainWindow() override
    {
        SetDocumentMainWindow(nullptr);
        DestroyWindow();
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == FM_SHOWPAGE) {
            shownPages.push_back(wParam);
            return 1;
        }
        if (message == FM_APPLYPAGEORDER) {
            orderPaths.emplace_back(reinterpret_cast<const wchar_t*>(wParam));
            const auto* order = reinterpret_cast<const WORD*>(lParam);
            orders.emplace_back(order, order + orderSize);
            return orderAnswer;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A plain top-level window that stands as a list's or combo's parent.
class CPagesHost : public CWnd {
public:
    std::vector<std::pair<WPARAM, LPARAM>> kindChanges;
    CPagesHost() { CreateEx(0, AfxRegisterWndClass(0), L"host", WS_OVERLAPPEDWINDOW, 0, 0, 600, 400, nullptr, nullptr); }
    ~CPagesHost() override { DestroyWindow(); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_PAGEKIND_SELECTED)
            kindChanges.emplace_back(wParam, lParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The preview the dialogs get: it keeps every page it is asked to show.
class CPagesPreviewLink : public CPageDialogLink {
public:
    std::vector<std::pair<CString, int>> shown;
    int created = 0;
    CPagesPreviewLink() { SetPageDialogLink(this); }
    ~CPagesPreviewLink() override { SetPageDialogLink(nullptr); }
    std::unique_ptr<IPagePreview> CreatePagePreview(CWnd*, UINT frameId) override
    {
        EXPECT_EQ(frameId, 1064u);
        ++created;
        return std::make_unique<Preview>(*this);
    }
    CString GetFormatTitle(const CString& file) override
    {
        return file.CompareNoCase(L"a3.fmt") == 0 ? CString(L"A3 frame") : CString();
    }

private:
    struct Preview : IPagePreview {
        CPagesPreviewLink& link;
        explicit Preview(CPagesPreviewLink& l) : link(l) {}
        void SetDrawing(const CString& path, int page) override { link.shown.emplace_back(path, page); }
    };
};

// The list's click as the dialog hears it.
inline void PagesClickRow(CWnd* dialog, CWnd& list, int row, UINT code = NM_CLICK)
{
    NMITEMACTIVATE nm{};
    nm.hdr.hwndFrom = list.GetSafeHwnd();
    nm.hdr.idFrom = static_cast<UINT_PTR>(list.GetDlgCtrlID());
    nm.hdr.code = code;
    nm.iItem = row;
    dialog->SendMessage(WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}
