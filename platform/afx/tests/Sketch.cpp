/*
 * Gives the tests a small document, view and frame program whose parts record what happens to
 * them. Command handlers append to one shared log, while views and child frames keep their own
 * lists of updates, drawing origins and activations. A session object points resource lookup at
 * the test module and makes a temporary folder before InitInstance builds the template and main
 * frame. Its destructor undoes this in order: documents, main window, pending messages, folder,
 * resource module.
 */
#include "platform/afx/tests/Sketch.h"

#include "platform/core/CodePage.h"
#include "platform/core/ResourceTable.h"
#include "platform/core/files/Archive.h"
#include "platform/core/files/File.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "platform/gdi/DC.h"
#include "platform/win/WinApi.h"

#include <cstdlib>
#include <filesystem>

std::vector<std::string>& SketchLog()
{
    // One log serves the whole process and outlives each session, so the session constructor
    // empties it.
    static std::vector<std::string> log;
    return log;
}

int CSketchDoc::s_alive = 0;

IMPLEMENT_DYNCREATE(CSketchDoc, CDocument)
BEGIN_MESSAGE_MAP(CSketchDoc, CDocument)
    ON_COMMAND(ID_ONLY_DOC, OnOnlyDoc)
    ON_COMMAND(ID_ALL, OnAll)
    ON_COMMAND(ID_NOT_VIEW, OnNotView)
    ON_UPDATE_COMMAND_UI(ID_NOT_VIEW, OnUpdateNotView)
END_MESSAGE_MAP()

void CSketchDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_text;
        if (m_failStore) {
            ar.Flush();  // part of the file is out when the failure comes
            AfxThrowArchiveException(CArchiveException::genericException);
        }
    } else {
        ar >> m_text;
    }
}

IMPLEMENT_DYNCREATE(CSketchView, CScrollView)
BEGIN_MESSAGE_MAP(CSketchView, CScrollView)
    ON_COMMAND(ID_ONLY_VIEW, OnOnlyView)
    ON_COMMAND(ID_ALL, OnAll)
    ON_UPDATE_COMMAND_UI(ID_ALL, OnUpdateAll)
END_MESSAGE_MAP()

void CSketchView::OnInitialUpdate()
{
    ++m_initialUpdates;
    SetScrollSizes(MM_TEXT, CSize(1000, 1000));
    CScrollView::OnInitialUpdate();
}

void CSketchView::OnUpdate(CView* sender, LPARAM hint, CObject* object)
{
    // The pointers are stored as given and not owned, so compare them but do not follow them once
    // their objects may be gone.
    m_updates.push_back({sender, hint, object});
    CScrollView::OnUpdate(sender, hint, object);
}

void CSketchView::OnDraw(CDC* pDC) { m_drawOrigins.push_back(pDC->GetViewportOrg()); }

IMPLEMENT_DYNCREATE(CSketchFrame, CMDIChildWnd)
BEGIN_MESSAGE_MAP(CSketchFrame, CMDIChildWnd)
    ON_COMMAND(ID_ONLY_CHILD, OnOnlyChild)
    ON_COMMAND(ID_ALL, OnAll)
    ON_COMMAND(ID_NOT_VIEW, OnNotView)
    ON_WM_MDIACTIVATE()
END_MESSAGE_MAP()

void CSketchFrame::OnMDIActivate(BOOL bActivate, CWnd* pActivate, CWnd* pDeactivate)
{
    // The recorded window is the other party: going from A to B, A stores (FALSE, B) and B stores
    // (TRUE, A). With no other frame the handle is null.
    CWnd* other = bActivate ? pDeactivate : pActivate;
    m_activations.emplace_back(bActivate, other != nullptr ? other->GetSafeHwnd() : nullptr);
    CMDIChildWnd::OnMDIActivate(bActivate, pActivate, pDeactivate);
}

IMPLEMENT_DYNCREATE(CMainFrame, CMDIFrameWnd)
BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
    ON_COMMAND(ID_ONLY_MAIN, OnOnlyMain)
    ON_COMMAND(ID_ALL, OnAll)
    ON_COMMAND(ID_NOT_VIEW, OnNotView)
    ON_COMMAND(ID_MAIN_AND_APP, OnMainAndApp)
    ON_UPDATE_COMMAND_UI(ID_MAIN_AND_APP, OnUpdateMainAndApp)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CSketchApp, CWinApp)
    ON_COMMAND(ID_ONLY_APP, OnOnlyApp)
    ON_COMMAND(ID_ALL, OnAll)
    ON_COMMAND(ID_NOT_VIEW, OnNotView)
    ON_COMMAND(ID_MAIN_AND_APP, OnMainAndApp)
END_MESSAGE_MAP()

BOOL CSketchApp::InitInstance()
{
    m_pTemplate = new CMultiDocTemplate(IDR_SKETCHTYPE, RUNTIME_CLASS(CSketchDoc), RUNTIME_CLASS(CSketchFrame),
                                        RUNTIME_CLASS(CSketchView));
    AddDocTemplate(m_pTemplate);
    auto* main = new CMainFrame();
    if (!main->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE))
        return FALSE;
    // Set only after the frame has loaded, so after a failed load the session destructor finds
    // null and skips closing windows.
    m_pMainWnd = main;
    main->MoveWindow(0, 0, 800, 600);
    main->ShowWindow(SW_SHOW);
    return TRUE;
}

CSketchSession::CSketchSession()
{
    AfxSetResourceHandle(KvModuleHandle(L"platformafxtest"));
    SketchLog().clear();
    namespace fs = std::filesystem;
    // mkdtemp overwrites the X's in place, so it needs this writable string, not a literal.
    std::string tmpl = (fs::temp_directory_path() / "kvafx-XXXXXX").string();
    m_folder = Utf8ToWide(mkdtemp(tmpl.data())).c_str();
}

CSketchSession::~CSketchSession()
{
    // Modified documents are dropped without a question at the end of a test.
    POSITION pos = app.GetFirstDocTemplatePosition();
    while (pos != nullptr) {
        CDocTemplate* t = app.GetNextDocTemplate(pos);
        POSITION d = t->GetFirstDocPosition();
        while (d != nullptr)
            t->GetNextDoc(d)->SetModifiedFlag(FALSE);
    }
    // A test may have destroyed the main window already, hence the check of the handle as well as
    // the pointer.
    if (app.m_pMainWnd != nullptr && ::IsWindow(app.m_pMainWnd->GetSafeHwnd())) {
        app.CloseAllDocuments(TRUE);
        if (app.m_pMainWnd != nullptr)
            app.m_pMainWnd->DestroyWindow();
    }
    KvPumpPendingMessages();
    // With an error code a failed removal is reported here instead of thrown out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(WideToUtf8(static_cast<LPCTSTR>(m_folder)), ec);
    AfxSetResourceHandle(AfxGetInstanceHandle());
}

CString CSketchSession::WriteSketch(const wchar_t* name, const wchar_t* text) const
{
    const CString path = KvPathCombine(m_folder, name);
    CFile f(path, CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&f, CArchive::store);
    // Written as a CString because CSketchDoc::Serialize reads one back.
    ar << CString(text);
    // The archive buffers its output, so it must close while the file is still open.
    ar.Close();
    f.Close();
    return path;
}
