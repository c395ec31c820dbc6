#pragma once
// CPrinterSettings: the printer kept for format printing in PRINTER.DAT of
// a folder. It makes the kept (or the default) printer the application's
// for as long as it lives and gives the application its previous printer
// back when it is destroyed.

#include "platform/core/String.h"
#include "platform/core/Types.h"

class CPrinterSettings {
public:
    CPrinterSettings() = default;
    ~CPrinterSettings();
    CPrinterSettings(const CPrinterSettings&) = delete;
    CPrinterSettings& operator=(const CPrinterSettings&) = delete;

    void SetFolder(const CString& folder) { m_strFolder = folder; }
    const CString& GetFolder() const { return m_strFolder; }
    // "<folder>\PRINTER.DAT".
    CString GetFilePath() const;
    // The print system's default printer becomes the application's.
    void UseDefaultPrinter();
    // Reads the kept printer from the file in the folder; 0 on success,
    // else the system error code (nothing held then).
    int Load(const CString& fileName);
    // Whether the loaded printer may be used.
    BOOL IsPrinterAvailable() const { return TRUE; }
    // The loaded printer becomes the application's; FALSE without one.
    BOOL SelectSaved();

private:
    void Select(HANDLE devNames, HANDLE devMode);
    void FreeLoaded();

    CString m_strFolder;
    HANDLE m_hDevMode = nullptr;   // loaded, ours until selected
    HANDLE m_hDevNames = nullptr;
    // The application's printer before ours, and ours while it is selected.
    BOOL m_bKept = FALSE;
    HANDLE m_hPrevMode = nullptr;
    HANDLE m_hPrevNames = nullptr;
    HANDLE m_hOwnMode = nullptr;
    HANDLE m_hOwnNames = nullptr;
};
