#pragma once
// CPrinterSettings: a chosen printer as its DEVMODE and DEVNAMES blocks,
// kept in PRINTER.DAT of a folder. The application keeps one from start-up
// to exit; a print selects a short-lived one into the application, which
// gets its previous printer back when that object goes.

#include "platform/core/Object.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

class CWnd;

class CPrinterSettings : public CObject {
public:
    CPrinterSettings();
    CPrinterSettings(const CPrinterSettings&) = delete;
    // Copies of both blocks and the texts; the application's printer stays
    // as it is.
    CPrinterSettings& operator=(const CPrinterSettings& other);
    // Gives the application its previous printer back, then frees the blocks.
    ~CPrinterSettings() override;

    const CString& SetFolder(const CString& folder);
    const CString& GetFileName() const { return m_strFileName; }
    // Copies of the application's printer, or the print system's default
    // while it has none (the application's choice left alone).
    void UseDefaultPrinter();
    // The print set-up dialog over parent, primed with the held printer; on
    // OK its choice is held. The printer's name either way.
    // `taken`, when given, says whether the user confirmed the dialog.
    CString ChoosePrinter(CWnd* parent, BOOL* taken = nullptr);
    // Writes the file in the folder (made when missing) beside and renames
    // it over the old one; 0, else the system error code.
    int Save(const CString& fileName);
    // Reads the file from the folder; 0, else the system error code with no
    // printer held, or the application's one when the file cannot be opened.
    int Load(const CString& fileName);
    const CString& GetPrinterName() const { return m_strPrinterName; }
    BOOL HoldsDevMode() const { return m_hDevMode != nullptr; }
    // Whether the print system still has the printer: one removed since it
    // was chosen would print nowhere.
    BOOL IsPrinterAvailable(const CString& name) const;
    // The application prints with the held blocks (still ours) until
    // RestoreApplicationPrinter.
    void SelectIntoApplication();
    void RestoreApplicationPrinter();

private:
    // Takes both blocks, frees the old ones; the application, while it
    // prints with ours, moves on to the new ones.
    void Hold(HANDLE devMode, HANDLE devNames);
    BOOL AppUsesOurs() const;
    CString FilePath(const CString& fileName) const;
    void UpdateName();

    HANDLE m_hDevMode = nullptr;
    HANDLE m_hDevNames = nullptr;
    // The application's blocks before ours; it may have had none.
    HANDLE m_hSavedDevMode = nullptr;
    HANDLE m_hSavedDevNames = nullptr;
    BOOL m_bSaved = FALSE;
    CString m_strPrinterName;
    CString m_strFileName;
    CString m_strFolder;
};

// The folder's PRINTER.DAT, or the application's printer when the file is
// missing, cannot be read or names a printer that is gone.
void KvLoadPrinterOrDefault(CPrinterSettings& settings, const CString& folder);
