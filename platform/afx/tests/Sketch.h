#pragma once
// A small program of the framework's tests: a text document ("sketch") shown
// in scroll views inside MDI child frames. Every handler writes its owner's
// name to the log, so a test can tell who took a command.

#include "platform/afx/Document.h"
#include "platform/afx/MDIChildWnd.h"
#include "platform/afx/MDIFrameWnd.h"
#include "platform/afx/MultiDocTemplate.h"
#include "platform/afx/ScrollView.h"
#include "platform/afx/WinApp.h"
#include "platform/win/CmdUI.h"
#include "resources/ids/platformafxtest.h"

#include <functional>
#include <string>
#include <vector>

// Commands of the routing tests; each kind of object maps some of them.
enum : UINT {
    ID_ONLY_VIEW = 40001,
    ID_ONLY_DOC,
    ID_ONLY_CHILD,
    ID_ONLY_MAIN,
    ID_ONLY_APP,
    ID_ALL,          // everyone: the view wins
    ID_NOT_VIEW,     // document, child, main, application: the document wins
    ID_MAIN_AND_APP, // the main frame wins
    ID_NOBODY,
};

std::vector<std::string>& SketchLog();

class CSketchDoc : public CDocument {
    DECLARE_DYNCREATE(CSketchDoc)
public:
    CString m_text;
    bool m_failStore = false;  // Serialize throws half-way through a store
    static int s_alive;

    CSketchDoc() { ++s_alive; }
    ~CSketchDoc() override { --s_alive; }
    void Serialize(CArchive& ar) override;
    void DeleteContents() override { m_text.Empty(); }

protected:
    void OnOnlyDoc() { SketchLog().push_back("doc"); }
    void OnAll() { SketchLog().push_back("doc"); }
    void OnNotView() { SketchLog().push_back("doc"); }
    void OnUpdateNotView(CCmdUI* ui) { ui->SetText(L"from doc"); }
    DECLARE_MESSAGE_MAP()
};

class CSketchView : public CScrollView {
    DECLARE_DYNCREATE(CSketchView)
public:
    CSketchDoc* GetDocument() const { return static_cast<CSketchDoc*>(m_pDocument); }
    void SetDocument(CDocument* doc) { m_pDocument = doc; }  // for a view without a frame

    struct Update {
        CView* sender;
        LPARAM hint;
        CObject* object;
    };
    std::vector<Update> m_updates;
    std::vector<CPoint> m_drawOrigins;  // viewport origin at each OnDraw
    int m_initialUpdates = 0;
    bool m_markEnabled = true;
    int m_marks = 0;

    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* object) override;
    void OnDraw(CDC* pDC) override;

protected:
    void OnOnlyView() { SketchLog().push_back("view"); }
    void OnAll() { SketchLog().push_back("view"); }
    void OnUpdateAll(CCmdUI* ui)
    {
        ui->Enable(FALSE);
        ui->SetCheck(1);
        ui->SetText(L"from view");
    }
    DECLARE_MESSAGE_MAP()
};

class CSketchFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CSketchFrame)
public:
    std::vector<std::pair<BOOL, HWND>> m_activations;  // (activate, other frame)

protected:
    void OnOnlyChild() { SketchLog().push_back("child"); }
    void OnAll() { SketchLog().push_back("child"); }
    void OnNotView() { SketchLog().push_back("child"); }
    void OnMDIActivate(BOOL bActivate, CWnd* pActivate, CWnd* pDeactivate);
    DECLARE_MESSAGE_MAP()
};

class CMainFrame : public CMDIFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
protected:
    void OnOnlyMain() { SketchLog().push_back("main"); }
    void OnAll() { SketchLog().push_back("main"); }
    void OnNotView() { SketchLog().push_back("main"); }
    void OnMainAndApp() { SketchLog().push_back("main"); }
    void OnUpdateMainAndApp(CCmdUI* ui) { ui->SetCheck(1); }
    DECLARE_MESSAGE_MAP()
};

class CSketchApp : public CWinApp {
public:
    CSketchApp() : CWinApp(L"Sketcher") {}
    std::vector<LONG> m_idleCounts;
    std::function<void()> m_onFirstIdle;  // runs once, at the first idle call
    BOOL OnIdle(LONG count) override
    {
        m_idleCounts.push_back(count);
        if (m_onFirstIdle) {
            auto f = std::move(m_onFirstIdle);
            m_onFirstIdle = nullptr;
            f();
        }
        return CWinApp::OnIdle(count);
    }
    // The main frame with one document template, as a program's InitInstance makes them.
    BOOL InitInstance() override;
    CMultiDocTemplate* m_pTemplate = nullptr;

protected:
    void OnOnlyApp() { SketchLog().push_back("app"); }
    void OnAll() { SketchLog().push_back("app"); }
    void OnNotView() { SketchLog().push_back("app"); }
    void OnMainAndApp() { SketchLog().push_back("app"); }
    DECLARE_MESSAGE_MAP()
};

// Sets the tests' resource module for the object's life and tears down what
// a test left open.
class CSketchSession {
public:
    CSketchSession();
    ~CSketchSession();
    CSketchApp app;
    CMainFrame* Main() const { return static_cast<CMainFrame*>(app.m_pMainWnd); }
    // Writes a sketch file with this text and answers its path.
    CString WriteSketch(const wchar_t* name, const wchar_t* text) const;
    CString m_folder;
};
