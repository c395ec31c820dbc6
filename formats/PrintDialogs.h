#pragma once
// The print dialogs: CPrintoutDialog ("Print", template 625) of drawings,
// CFmtoutDialog ("Print Format File", 433) and CVelumarkDlg ("Symbol List
// Output", 398), with the per-printer magnification and offsets of
// printer.ini. The program's printer comes from the print host the
// program installs (its PRINTER.DAT choice).

#include "formats/DetailsFold.h"
#include "formats/PrintHandover.h"
#include "platform/win/Dialog.h"

class CLentraxDoc;
struct KvFormatOutFields;

// The program's chosen printer.
class CPrintHost {
public:
    virtual ~CPrintHost() = default;
    // The name of the program's printer.
    virtual CString PrinterName();
    // The print set-up over parent, the choice saved at once; the printer's
    // name afterwards.
    virtual CString ChoosePrinter(CWnd* parent);
};
CPrintHost& KvPrintHost();
// The caller keeps ownership; nullptr restores the default (the print
// system's default printer, never changed).
void KvSetPrintHost(CPrintHost* host);

// printer.ini of the program folder: a printer's section counts when its
// SCALE has a value.
BOOL KvLoadPrinterIni(const CString& iniPath, const CString& printer, double& scale, int offsets[4]);
BOOL KvSavePrinterIni(const CString& iniPath, const CString& printer, double scale, const int offsets[4]);

class CPrintoutDialog : public CDialog {
public:
    explicit CPrintoutDialog(CWnd* parent = nullptr);

    double m_dScale = 0.0;
    int m_nOffsetHX = 0, m_nOffsetHY = 0, m_nOffsetVX = 0, m_nOffsetVY = 0;
    CString m_strPrinter;
    int m_bMonochrome = 0;
    UINT m_nLineWidth = 0;
    int m_nFineness = 0;
    CString m_strPages;
    int m_nRange = 4;
    int m_nAreaMode = 1;
    int m_nCoilComment = -1;
    int m_nCopies = 1;
    int m_bCollate = 0;
    int m_bOptionAreas = 0;
    int m_nPageType = 0;
    CString m_strDrawing;
    int m_bAutoClose = 0;
    int m_bRemakeReference = 0;
    int m_bProgramNumber = 1;
    int m_bPaintW2B = 1;
    CString m_strCoverFormat, m_strCoverFormat2;
    int m_bCoverLfCut = 0;
    // Cover sheets of m_strCoverFormat ahead of the pages; offered only while
    // a cover format is named.
    int m_bCoverSheets = 0;
    // Each page on the paper of its own format (A4 to A2) where the printer
    // has it, rather than on the printer's paper.
    int m_bTruePaperSize = 1;
    int m_nPageCount = 0;
    int m_nCurrentPage = 0;
    CString m_strDocumentPath;
    // Set by the caller when the current command holds a selection: "Only
    // Selected Elements" is offered and chosen.
    int m_bSelection = 0;
    // The document printed when the dialog stays open after Print.
    CLentraxDoc* m_pDocument = nullptr;

    BOOL LoadPrinterIni(const CString& printer);
    void SavePrinterIni(const CString& printer);
    BOOL IsValidPageList(const CString& text) const { return KvIsValidPageList(text, m_nPageCount); }
    KvPrintRequest ToRequest() const;
    // The range rules: what each range button enables.
    void ApplyRangeRules();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnRangeClicked();
    afx_msg void OnPageList();
    afx_msg void OnChangePrinter();
    afx_msg void OnChangeDrawing();
    afx_msg void OnDetails();
    afx_msg void OnHelpButton();
    afx_msg void OnChooseCoverFormat();
    afx_msg void OnChooseCoverFormat2();
    afx_msg void OnCollate();
    afx_msg void OnPaint();
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

private:
    void ShowCoverFormats();
    void OnCoverChosen(CString& field, const CString& chosen);
    CDetailsFold m_details;
    // The collate picture: its place (client pixels) and the three pages.
    CPoint m_ptCollate;
    HICON m_hPages[3] = {};
};

class CFmtoutDialog : public CDialog {
public:
    explicit CFmtoutDialog(CWnd* parent = nullptr);
    CString m_strPrinter;
    CString m_strFileName;
    int m_nOffsetHX = 0, m_nOffsetHY = 0, m_nOffsetVX = 0, m_nOffsetVY = 0;
    double m_dScale = 0.0;
    int m_nOrientation = 0;  // 1 vertical, 2 horizontal

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnChange();
    DECLARE_MESSAGE_MAP()
};

class CVelumarkDlg : public CDialog {
public:
    explicit CVelumarkDlg(CWnd* parent = nullptr);
    CString m_strSymbolFile;
    UINT m_nFirstNumber = 1;
    UINT m_nLastNumber = 1;
    int m_bAttributeTexts = 0;
    int m_bPositionMarks = 0;
    int m_bEmptyNumbers = 0;
    // Whether a chosen file is a symbol library (SMW, STW, SMB or STL).
    static BOOL IsSymbolLibrary(const CString& path);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnBrowse();
    afx_msg void OnAllSymbols();
    DECLARE_MESSAGE_MAP()
};

// Print Format File for the view's own format print: TRUE after Print,
// with the magnification and offsets in the fields.
BOOL KvRunFormatOutDialog(KvFormatOutFields& fields);

// File > Print of a format document: Print Format File, then KVPTR with the
// format file itself (kept after the print).
void KvPrintFormatDocument(CLentraxDoc& doc);
// File > Print of a symbol library: Symbol List Output, then Velumark with
// a temporary copy of the chosen library.
void KvPrintSymbolList(CLentraxDoc& doc, int currentNumber);
