#pragma once
// CCommandLineInfo: what the program's command line asks for, filled by
// CWinApp::ParseCommandLine one parameter at a time.

#include "platform/core/Object.h"
#include "platform/core/String.h"

class CCommandLineInfo : public CObject {
public:
    CCommandLineInfo();
    ~CCommandLineInfo() override;

    // bFlag: the parameter was a switch ("-x", or "/x" naming a known
    // switch); the leading character is already removed.
    virtual void ParseParam(const wchar_t* pszParam, BOOL bFlag, BOOL bLast);

    enum { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppRegister, AppUnregister, RestartByRestartManager,
           FileNothing = -1 } m_nShellCommand = FileNew;
    BOOL m_bShowSplash = TRUE;
    BOOL m_bRunEmbedded = FALSE;
    BOOL m_bRunAutomated = FALSE;
    BOOL m_bRegisterPerUser = FALSE;
    CString m_strFileName;
    CString m_strPrinterName;
    CString m_strDriverName;
    CString m_strPortName;

    // The switches ParseParam knows; a "/" parameter is one of them or a path.
    static BOOL IsKnownSwitch(const wchar_t* name);

protected:
    void ParseParamFlag(const wchar_t* pszParam);
    void ParseParamNotFlag(const wchar_t* pszParam);
    void ParseLast(BOOL bLast);
};
