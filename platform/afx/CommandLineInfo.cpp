/*
 * Sorts command line parameters, handed over one per call, into a shell command, a few flags and
 * up to four names. ParseParam sends switches to ParseParamFlag and the rest to ParseParamNotFlag,
 * then lets ParseLast settle the command once the last one is in. The results build up in the
 * object's members, so the order of the parameters matters.
 */
#include "platform/afx/CommandLineInfo.h"

#include <cwchar>

namespace {

bool Same(const wchar_t* a, const wchar_t* b) { return wcscasecmp(a, b) == 0; }

}  // namespace

CCommandLineInfo::CCommandLineInfo() = default;
CCommandLineInfo::~CCommandLineInfo() = default;

BOOL CCommandLineInfo::IsKnownSwitch(const wchar_t* name)
{
    // Holds the same names that ParseParamFlag acts on; a new switch has to go into both. Case is
    // ignored.
    static const wchar_t* const known[] = {L"Embedding", L"Automation", L"p", L"pt", L"dde", L"Register",
                                           L"Regserver", L"RegisterPerUser", L"RegserverPerUser", L"Unregister",
                                           L"Unregserver", L"UnregisterPerUser", L"UnregserverPerUser", L"nosplash"};
    if (name == nullptr)
        return FALSE;
    for (const wchar_t* k : known)
        if (Same(name, k))
            return TRUE;
    return FALSE;
}

void CCommandLineInfo::ParseParam(const wchar_t* param, BOOL bFlag, BOOL bLast)
{
    if (param == nullptr)
        return;
    if (bFlag)
        ParseParamFlag(param);
    else
        ParseParamNotFlag(param);
    ParseLast(bLast);
}

// Whole names are compared, so "p" cannot catch "pt". A later command switch replaces an earlier
// one, and an unknown name changes nothing.
void CCommandLineInfo::ParseParamFlag(const wchar_t* p)
{
    if (Same(p, L"pt")) {
        m_nShellCommand = FilePrintTo;
    } else if (Same(p, L"p")) {
        m_nShellCommand = FilePrint;
    } else if (Same(p, L"Register") || Same(p, L"Regserver")) {
        m_nShellCommand = AppRegister;
    } else if (Same(p, L"RegisterPerUser") || Same(p, L"RegserverPerUser")) {
        m_nShellCommand = AppRegister;
        m_bRegisterPerUser = TRUE;
    } else if (Same(p, L"Unregister") || Same(p, L"Unregserver")) {
        m_nShellCommand = AppUnregister;
    } else if (Same(p, L"UnregisterPerUser") || Same(p, L"UnregserverPerUser")) {
        m_nShellCommand = AppUnregister;
        m_bRegisterPerUser = TRUE;
    } else if (Same(p, L"dde")) {
        m_nShellCommand = FileDDE;
    } else if (Same(p, L"Embedding")) {
        m_bRunEmbedded = TRUE;
        m_bShowSplash = FALSE;
    } else if (Same(p, L"Automation")) {
        m_bRunAutomated = TRUE;
        m_bShowSplash = FALSE;
    } else if (Same(p, L"nosplash")) {
        m_bShowSplash = FALSE;
    }
}

// Names are taken by position: "/pt a.txt P D Q" gives file, printer, driver and port. The
// printer, driver and port count only once "pt" has been seen; any further name is dropped.
void CCommandLineInfo::ParseParamNotFlag(const wchar_t* p)
{
    if (m_strFileName.IsEmpty())
        m_strFileName = p;
    else if (m_nShellCommand == FilePrintTo && m_strPrinterName.IsEmpty())
        m_strPrinterName = p;
    else if (m_nShellCommand == FilePrintTo && m_strDriverName.IsEmpty())
        m_strDriverName = p;
    else if (m_nShellCommand == FilePrintTo && m_strPortName.IsEmpty())
        m_strPortName = p;
}

void CCommandLineInfo::ParseLast(BOOL bLast)
{
    // FileNew is also the starting value, so a lone "a.txt" becomes FileOpen, while "/p a.txt"
    // stays FilePrint.
    if (bLast && m_nShellCommand == FileNew && !m_strFileName.IsEmpty())
        m_nShellCommand = FileOpen;
}
