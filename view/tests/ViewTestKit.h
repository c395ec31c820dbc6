#pragma once
// What the view tests run the drawing view in: the program's document and
// view classes in a multi-document template, an MDI main frame that records
// what the views send it, and documents with pages made by the test.

#include "commands/PDFuncManager.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "platform/afx/MDIChildWnd.h"
#include "platform/afx/MDIFrameWnd.h"
#include "platform/afx/MultiDocTemplate.h"
#include "platform/afx/WinApp.h"
#include "platform/core/ResourceTable.h"
#include "platform/win/WinApi.h"
#include "settings/ProgramSettings.h"
#include "view/LentraxView.h"
#include "view/ViewMessages.h"
#include "view/ViewState.h"

#include <map>
#include <string>
#include <vector>

// A drawing view that notes the commands it receives.
class CNotingView : public CLentraxView {
    DECLARE_DYNCREATE(CNotingView)
public:
    std::vector<UINT> commands;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        commands.push_back(LOWORD(wParam));
        return CLentraxView::OnCommand(wParam, lParam);
    }
    bool Got(UINT id) const
    {
        for (UINT c : commands)
            if (c == id)
                return true;
        return false;
    }
    // Private messages the test answers in place of the view.
    std::map<UINT, LRESULT> answers;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (auto it = answers.find(message); it != answers.end())
            return it->second;
        return CLentraxView::WindowProc(message, wParam, lParam);
    }
};

// The drawing window: its caption is the view's to write.
class CQuietChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CQuietChildFrame)
public:
    void OnUpdateFrameTitle(BOOL) override {}
};

// The main frame: notes the private messages and commands the views send.
class CNotingFrame : public CMDIFrameWnd {
public:
    std::vector<UINT> messages;
    std::vector<UINT> commands;
    CDoubleRect lastVisible;
    int visibleReports = 0;
    LRESULT pageKindAnswer = 1;
    int activePageNumber = 0;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND) {
            commands.push_back(LOWORD(wParam));
        } else if (message >= 0x8000 && message < 0xC000) {
            messages.push_back(message);
            if (message == FM_VISIBLE_AREA) {
                lastVisible = *reinterpret_cast<const CDoubleRect*>(wParam);
                ++visibleReports;
            }
            if (message == FM_ACTIVE_PAGE)
                activePageNumber = static_cast<int>(lParam);
            if (message == FM_ACTIVE_PAGE_KIND)
                return pageKindAnswer;
            // The program is in front: the views take pointer moves.
            if (message == 0x80DC)
                return 1;
        }
        return CMDIFrameWnd::WindowProc(message, wParam, lParam);
    }
    bool GotCommand(UINT id) const
    {
        for (UINT c : commands)
            if (c == id)
                return true;
        return false;
    }
};

// A page of a drawing with a frame of lines around A4 and a diagonal.
inline CDataContainer* MakeTestPage(int number, const wchar_t* scale = L"1/1", int paper = 0)
{
    auto* page = new CDataContainer;
    page->m_nPageNo = number;
    page->m_PageInfo.m_strScale = scale;
    page->m_PageInfo.paperKind = static_cast<WORD>(paper);
    page->m_pList = new CEntityList(10);
    const CDoublePoint corners[] = {{100, 100}, {2000, 100}, {2000, 2870}, {100, 2870}, {100, 100}, {2000, 2870}};
    page->m_pList->AddTail(new CMovePen(corners[0]));
    for (int i = 1; i < 6; ++i)
        page->m_pList->AddTail(new CLine(corners[i]));
    page->SaveLayerSets();
    return page;
}

class ViewHarness {
public:
    ViewHarness()
    {
        KvSetApplicationModule(L"KorvaneG");
        AfxSetResourceHandle(AfxGetInstanceHandle());
        KvSetResourceLanguage(1033);
        TheViewState() = KvViewState();
        m_savedDisp = TheProgramSettings().disp;
        m_savedWindow = TheProgramSettings().window;
        m_template = new CMultiDocTemplate(0, RUNTIME_CLASS(CLentraxDoc), RUNTIME_CLASS(CQuietChildFrame),
                                           RUNTIME_CLASS(CNotingView));
        app.AddDocTemplate(m_template);
        frame = new CNotingFrame;
        frame->Create(nullptr, L"View test");
        app.m_pMainWnd = frame;
        frame->MoveWindow(0, 0, 1000, 800);
        frame->ShowWindow(SW_SHOW);
        KvPumpPendingMessages();
        CPDFuncManager::CreateDrawTool(0, 0);
    }
    ~ViewHarness()
    {
        // The command manager forgets the views before they go.
        CPDFuncManager::CreateDrawTool(0, 0);
        for (POSITION pos = m_template->GetFirstDocPosition(); pos != nullptr;)
            m_template->GetNextDoc(pos)->SetModifiedFlag(FALSE);
        app.CloseAllDocuments(TRUE);
        if (app.m_pMainWnd != nullptr && ::IsWindow(app.m_pMainWnd->GetSafeHwnd()))
            app.m_pMainWnd->DestroyWindow();
        app.m_pMainWnd = nullptr;
        KvPumpPendingMessages();
        TheProgramSettings().disp = m_savedDisp;
        TheProgramSettings().window = m_savedWindow;
        TheViewState() = KvViewState();
        KvSetResourceLanguage(0);
        KvSetApplicationModule(nullptr);
    }
    ViewHarness(const ViewHarness&) = delete;
    ViewHarness& operator=(const ViewHarness&) = delete;

    // A document of a kind and title whose loaded pages are the given ones
    // (taken over); the first view will show page `shown`.
    CLentraxDoc* NewDocument(int kind, const wchar_t* title, std::vector<CDataContainer*> pages, int shown = 1)
    {
        auto* doc = static_cast<CLentraxDoc*>(m_template->CreateNewDocument());
        doc->m_nDocKind = kind;
        doc->SetTitle(title);
        for (CDataContainer* p : pages)
            doc->AddLoadedPage(p);
        doc->m_nFirstPage = shown;
        return doc;
    }
    // The document template opens a file, as File Open does.
    CLentraxDoc* OpenFile(const CString& path)
    {
        auto* doc = dynamic_cast<CLentraxDoc*>(m_template->OpenDocumentFile(path));
        KvPumpPendingMessages();
        return doc;
    }
    // A new child frame with its view on the document, initial update done.
    CNotingView* OpenView(CLentraxDoc* doc)
    {
        CFrameWnd* child = m_template->CreateNewFrame(doc, nullptr);
        if (child == nullptr)
            return nullptr;
        m_template->InitialUpdateFrame(child, doc, TRUE);
        KvPumpPendingMessages();
        return dynamic_cast<CNotingView*>(child->GetActiveView());
    }
    std::wstring Caption(CView* view) const
    {
        CString text;
        view->GetParentFrame()->GetWindowText(text);
        return std::wstring(text.GetString());
    }

    CWinApp app{L"KvViewTest"};
    CNotingFrame* frame = nullptr;

private:
    CMultiDocTemplate* m_template = nullptr;
    CProgramSettings::Disp m_savedDisp;
    CProgramSettings::Window m_savedWindow;
};
