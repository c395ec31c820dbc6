#pragma once
// Print and print set-up dialogs: PrintDlg and the class library's
// CPrintDialog. The printer settings travel as a DEVMODE block and a
// DEVNAMES block (driver, device and port names as UTF-16 strings after the
// offsets, counted in characters). Printers are those of the print system;
// without any, the PDF pseudo-printer "PDF" of the drawing layer.

#include "platform/core/files/GlobalMemory.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/win/Dialog.h"

#define PD_ALLPAGES 0x00000000
#define PD_SELECTION 0x00000001
#define PD_PAGENUMS 0x00000002
#define PD_NOSELECTION 0x00000004
#define PD_NOPAGENUMS 0x00000008
#define PD_COLLATE 0x00000010
#define PD_PRINTTOFILE 0x00000020
#define PD_PRINTSETUP 0x00000040
#define PD_NOWARNING 0x00000080
#define PD_RETURNDC 0x00000100
#define PD_RETURNIC 0x00000200
#define PD_RETURNDEFAULT 0x00000400
#define PD_SHOWHELP 0x00000800
#define PD_USEDEVMODECOPIES 0x00040000
#define PD_USEDEVMODECOPIESANDCOLLATE 0x00040000
#define PD_DISABLEPRINTTOFILE 0x00080000
#define PD_HIDEPRINTTOFILE 0x00100000

#define PDERR_NODEFAULTPRN 0x1008
#define PDERR_PRINTERNOTFOUND 0x100B

struct DEVNAMES {
    WORD wDriverOffset;
    WORD wDeviceOffset;
    WORD wOutputOffset;
    WORD wDefault;  // 1: the default printer
};

struct PRINTDLGW {
    DWORD lStructSize = sizeof(PRINTDLGW);
    HWND hwndOwner = nullptr;
    HGLOBAL hDevMode = nullptr;   // a DEVMODEW block; made when null
    HGLOBAL hDevNames = nullptr;  // a DEVNAMES block; made when null
    HDC hDC = nullptr;            // with PD_RETURNDC
    DWORD Flags = 0;
    WORD nFromPage = 0;
    WORD nToPage = 0;
    WORD nMinPage = 0;
    WORD nMaxPage = 0;
    WORD nCopies = 1;
    HINSTANCE hInstance = nullptr;
    LPARAM lCustData = 0;
};
using PRINTDLG = PRINTDLGW;
using LPPRINTDLG = PRINTDLGW*;

// TRUE with the printer chosen; FALSE on Cancel or with the reason in
// CommDlgExtendedError. PD_RETURNDEFAULT answers the default printer
// without asking anybody.
BOOL PrintDlg(LPPRINTDLG lppd);
// The name of the print system's default printer, or "PDF" when it has none.
CString KvDefaultPrinterName();
// Whether the print system knows a printer of this name now (the PDF
// pseudo-printer always): a printer removed since it was chosen is not.
BOOL KvIsPrinterAvailable(LPCTSTR name);
// A name of a DEVNAMES block: 0 the driver, 1 the device, 2 the output port;
// empty without a block.
CString KvDevNamesString(HGLOBAL devNames, int which);

class CPrintDialog : public CDialog {
    DECLARE_DYNAMIC(CPrintDialog)
public:
    explicit CPrintDialog(BOOL bPrintSetupOnly,
                          DWORD dwFlags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE |
                                          PD_NOSELECTION,
                          CWnd* pParentWnd = nullptr);
    ~CPrintDialog() override;

    PRINTDLG m_pd{};
    // The blocks in m_pd belong to the caller, as in the class library.
    INT_PTR DoModal() override;
    BOOL GetDefaults();
    CString GetDriverName() const;
    CString GetDeviceName() const;
    CString GetPortName() const;
    // The settings block (locked while the dialog lives); null before a choice.
    DEVMODE* GetDevMode() const;
    HDC CreatePrinterDC();
    HDC GetPrinterDC() const { return m_pd.hDC; }
    int GetCopies() const;
    BOOL PrintAll() const { return (m_pd.Flags & (PD_PAGENUMS | PD_SELECTION)) == 0; }
    BOOL PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) != 0; }
    int GetFromPage() const { return m_pd.nFromPage; }
    int GetToPage() const { return m_pd.nToPage; }

private:
    CString Name(int which) const;
};
