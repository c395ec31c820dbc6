#pragma once
// The printer choice the program keeps in PRINTER.DAT of its folder: loaded
// at start-up (the print system's default printer when the file is missing
// or damaged), changed by File > Printer Setting and saved there.

#include "platform/core/String.h"
#include "platform/core/Types.h"

class CWnd;

class CAppPrinterTable {
public:
    CAppPrinterTable() = default;
    ~CAppPrinterTable();
    CAppPrinterTable(const CAppPrinterTable&) = delete;
    CAppPrinterTable& operator=(const CAppPrinterTable&) = delete;

    void Load(const CString& programFolder);
    // The printer-setup dialog over parent; TRUE when the user chose OK.
    BOOL Setup(CWnd* parent);
    // Writes PRINTER.DAT; FALSE when the write failed (the old file stays).
    BOOL Save();
    BOOL HasSettings() const { return m_devMode != nullptr || m_devNames != nullptr; }
    const CString& FilePath() const { return m_path; }
    // The device name of the held choice; empty without one.
    CString PrinterName() const;

private:
    void FreeBlocks();

    CString m_path;
    HANDLE m_devMode = nullptr;
    HANDLE m_devNames = nullptr;
};
