#include "view/PrinterSettings.h"

#include "platform/afx/WinApp.h"
#include "platform/core/LastError.h"
#include "platform/core/files/GlobalMemory.h"
#include "platform/win/PrintDialog.h"
#include "platform/win/PrinterBlocksFile.h"

CPrinterSettings::~CPrinterSettings()
{
    if (m_bKept) {
        if (CWinApp* app = AfxGetApp())
            app->SelectPrinter(m_hPrevNames, m_hPrevMode, FALSE);
        if (m_hOwnMode != nullptr)
            ::GlobalFree(m_hOwnMode);
        if (m_hOwnNames != nullptr)
            ::GlobalFree(m_hOwnNames);
    }
    FreeLoaded();
}

void CPrinterSettings::FreeLoaded()
{
    if (m_hDevMode != nullptr)
        ::GlobalFree(m_hDevMode);
    if (m_hDevNames != nullptr)
        ::GlobalFree(m_hDevNames);
    m_hDevMode = m_hDevNames = nullptr;
}

CString CPrinterSettings::GetFilePath() const
{
    CString path;
    path.Format(L"%s\\PRINTER.DAT", m_strFolder.GetString());
    return path;
}

void CPrinterSettings::Select(HANDLE devNames, HANDLE devMode)
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr) {
        if (devMode != nullptr)
            ::GlobalFree(devMode);
        if (devNames != nullptr)
            ::GlobalFree(devNames);
        return;
    }
    if (!m_bKept) {
        m_hPrevMode = app->m_hDevMode;
        m_hPrevNames = app->m_hDevNames;
        m_bKept = TRUE;
    } else {
        // A second choice replaces our first; the kept one stays kept.
        if (m_hOwnMode != nullptr)
            ::GlobalFree(m_hOwnMode);
        if (m_hOwnNames != nullptr)
            ::GlobalFree(m_hOwnNames);
    }
    m_hOwnMode = devMode;
    m_hOwnNames = devNames;
    app->SelectPrinter(devNames, devMode, FALSE);
}

void CPrinterSettings::UseDefaultPrinter()
{
    PRINTDLG pd{};
    pd.Flags = PD_RETURNDEFAULT;
    if (PrintDlg(&pd))
        Select(pd.hDevNames, pd.hDevMode);
}

int CPrinterSettings::Load(const CString& fileName)
{
    FreeLoaded();
    HGLOBAL devMode = nullptr;
    HGLOBAL devNames = nullptr;
    const DWORD error = KvLoadPrinterBlocks(fileName, &devMode, &devNames);
    if (error != ERROR_SUCCESS)
        return static_cast<int>(error);
    if (devNames == nullptr) {
        // A file without a printer name holds no printer to use.
        if (devMode != nullptr)
            ::GlobalFree(devMode);
        return static_cast<int>(ERROR_INVALID_DATA);
    }
    m_hDevMode = devMode;
    m_hDevNames = devNames;
    return 0;
}

BOOL CPrinterSettings::SelectSaved()
{
    if (m_hDevNames == nullptr)
        return FALSE;
    Select(m_hDevNames, m_hDevMode);
    m_hDevMode = m_hDevNames = nullptr;
    return TRUE;
}
