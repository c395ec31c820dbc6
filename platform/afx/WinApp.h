#pragma once
// CWinApp: the program's application object, one per process. It runs the
// message loop with idle work, owns the document templates and the profile,
// and is the last stop of command routing.
//
// The program defines one global object of its class; main() hands control
// to AfxWinMain(argc, argv), which calls InitInstance and then Run (or
// ExitInstance when InitInstance answers FALSE).

#include "platform/afx/CommandLineInfo.h"
#include "platform/core/PtrList.h"
#include "platform/core/String.h"
#include "platform/win/CmdTarget.h"
#include "platform/win/Help.h"
#include "platform/win/PrintDialog.h"
#include "platform/win/WinStructs.h"

#include <memory>

class CAppProfile;
class CDocTemplate;
class CDocument;
class CRecentFileList;
class CWnd;

class CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(LPCTSTR lpszAppName = nullptr);
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // ---- the thread's part ----
    CWnd* m_pMainWnd = nullptr;
    virtual CWnd* GetMainWnd() { return m_pMainWnd; }
    virtual BOOL InitInstance();
    virtual int ExitInstance();
    // The message loop: idle work while the queue is empty, then one message;
    // ends with ExitInstance's result when WM_QUIT arrives.
    virtual int Run();
    // Idle work: count 0 updates the main frame's bars and titles. TRUE asks
    // for more idle calls.
    virtual BOOL OnIdle(LONG lCount);
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual BOOL PumpMessage();
    // Messages after which idle work starts again from count 0.
    virtual BOOL IsIdleMessage(MSG* pMsg);
    BOOL IsRunning() const { return m_bRunning; }

    // ---- names, instance, command line ----
    // Each of these strings is allocated with malloc, as the program may
    // free one and put its own copy in its place.
    LPCTSTR m_pszAppName = nullptr;
    LPCTSTR m_pszExeName = nullptr;
    LPCTSTR m_pszHelpFilePath = nullptr;
    LPCTSTR m_pszProfileName = nullptr;
    LPCTSTR m_pszRegistryKey = nullptr;
    HINSTANCE m_hInstance = nullptr;
    LPTSTR m_lpCmdLine = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;

    void ParseCommandLine(CCommandLineInfo& rCmdInfo);
    virtual BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);

    // ---- documents ----
    void AddDocTemplate(CDocTemplate* pTemplate);
    POSITION GetFirstDocTemplatePosition() const;
    CDocTemplate* GetNextDocTemplate(POSITION& pos) const;
    int GetOpenDocumentCount();
    // An open document with that path is activated instead of opened twice.
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszFileName, BOOL bAddToMRU = TRUE);
    virtual void AddToRecentFileList(LPCTSTR lpszPathName);
    BOOL SaveAllModified();
    void CloseAllDocuments(BOOL bEndSession);

    // ---- profile ----
    void SetRegistryKey(LPCTSTR lpszRegistryKey);
    void LoadStdProfileSettings(UINT nMaxMRU = 4);
    UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault);
    CString GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault = nullptr);
    BOOL GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, BYTE** ppData, UINT* pBytes);
    BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);
    BOOL WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue);
    BOOL WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, BYTE* pData, UINT nBytes);
    HKEY GetAppRegistryKey();
    HKEY GetSectionKey(LPCTSTR lpszSection);
    CRecentFileList* m_pRecentFileList = nullptr;

    // ---- resources and cursors ----
    HCURSOR LoadCursor(UINT nIDResource) const;
    HCURSOR LoadCursor(LPCTSTR lpszResourceName) const;
    HCURSOR LoadStandardCursor(LPCTSTR lpszCursorName) const;
    HICON LoadIcon(UINT nIDResource) const;
    HICON LoadIcon(LPCTSTR lpszResourceName) const;
    HICON LoadStandardIcon(LPCTSTR lpszIconName) const;

    // ---- printer ----
    // The chosen printer's blocks; null until one is selected.
    HANDLE m_hDevMode = nullptr;
    HANDLE m_hDevNames = nullptr;
    // FALSE while no printer has been selected.
    BOOL GetPrinterDeviceDefaults(PRINTDLG* pPrintDlg);
    void SelectPrinter(HANDLE hDevNames, HANDLE hDevMode, BOOL bFreeOld = TRUE);
    void UpdatePrinterSelection(BOOL bForceDefaults);

    // ---- help ----
    // Onto the HTML pages of m_pszHelpFilePath; a missing file or topic is
    // said in a message box.
    virtual void WinHelp(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT);
    virtual void HtmlHelp(DWORD_PTR dwData, UINT nCmd = HH_HELP_CONTEXT);

protected:
    afx_msg void OnFileNew();
    afx_msg void OnFileOpen();
    afx_msg void OnAppExit();
    afx_msg void OnHelp();
    afx_msg void OnHelpIndex();
    afx_msg void OnHelpFinder();

    CPtrList m_templateList;
    std::unique_ptr<CAppProfile> m_profile;
    BOOL m_bRunning = FALSE;
    UINT m_lastMessage = 0;

private:
    CAppProfile& Profile();

    DECLARE_MESSAGE_MAP()
};

CWinApp* AfxGetApp();
// The main window of the application (null before there is one).
CWnd* AfxGetMainWnd();
LPCTSTR AfxGetAppName();
// Keeps the program's arguments for ParseCommandLine and m_lpCmdLine.
void KvSetCommandLine(int argc, char** argv);
// The program's main: InitInstance, then Run or ExitInstance.
int AfxWinMain(int argc, char** argv);
// OLE start-up: nothing to start here; always succeeds.
BOOL AfxOleInit();
// The application's lock count: each live document holds one lock. Unlocking
// with no lock held leaves the count at 0.
void AfxOleLockApp();
void AfxOleUnlockApp();
// The locks held now.
LONG KvOleLockCount();
