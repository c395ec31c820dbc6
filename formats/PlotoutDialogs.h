#pragma once
// Plotter output of a drawing: CPlotoutDialog ("Plotter Output", template
// 519) with the settings of its output place, CPlotoutFileDialog (HPGL
// files, 524), CPlotoutComDialog (serial ports, 521) and
// CPlotoutNetworkDialog (a network plotter, 523), all kept in plot.ini of
// the program folder. The command stamps the print date, copies the drawing
// for the plotter program and builds that program's command line; it
// starts nothing.

#include "formats/DetailsFold.h"
#include "platform/core/String.h"
#include "platform/win/Dialog.h"

class CLentraxDoc;

// plot.ini of the program folder.
CString KvPlotIniPath();

class CPlotoutFileDialog : public CDialog {
public:
    enum { IDD = 524 };
    explicit CPlotoutFileDialog(CWnd* parent = nullptr);
    CString m_strFolder;
    CString m_strFileName;  // in: the base name offered; out: the one chosen
    CString m_strExtension;
    CString m_strBefore, m_strAfter;
    int m_bSameDigits = 0;
    int m_nDigits = 0;  // 0 two, 1 three, 2 four digits

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnBrowse();
    afx_msg void OnSameDigits();
    DECLARE_MESSAGE_MAP()
};

class CPlotoutComDialog : public CDialog {
public:
    enum { IDD = 521 };
    explicit CPlotoutComDialog(CWnd* parent = nullptr);
    int m_nBaudRate = 0, m_nDataLength = 1, m_nStopBit = 2, m_nParity = 2;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
};

class CPlotoutNetworkDialog : public CDialog {
public:
    enum { IDD = 523 };
    explicit CPlotoutNetworkDialog(CWnd* parent = nullptr);
    CString m_strHost;
    CString m_strPrinter;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnHelpButton();
    DECLARE_MESSAGE_MAP()
};

class CPlotoutDialog : public CDialog {
public:
    enum { IDD = 519 };
    explicit CPlotoutDialog(CWnd* parent = nullptr);

    CString m_strPages;
    int m_nRange = 2;  // 0 all, 1 marked, 2 present page, 3 typed list
    int m_nDevice = 1;
    int m_nOffsetHX = 0, m_nOffsetHY = 0, m_nOffsetVX = 0, m_nOffsetVY = 0;
    double m_dScale = 1.0;
    int m_nUnit = 0;
    int m_nPenMode = 0;
    UINT m_nPenNumber = 1;
    int m_nCharacter = 0;
    int m_bProgress = 1;
    int m_bOrigin = 1;
    CString m_strDrawing;   // set by the command
    CString m_strFileName;  // the base name chosen in the file setting

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnRangeClicked();
    afx_msg void OnPenModeChanged();
    afx_msg void OnDeviceChanged();
    afx_msg void OnSetting();
    afx_msg void OnPageList();
    afx_msg void OnDetails();
    afx_msg void OnHelpButton();
    DECLARE_MESSAGE_MAP()

private:
    void ApplyRules();
    // The setting dialog of the place; TRUE after OK (LPT ports have none).
    BOOL RunPlaceSetting(int place);
    CDetailsFold m_details;
};

// The plotter command line: the quoted program, copy, page text, symbol
// folder and format folder, then 1.
CString KvPlotterCommandLine(const CString& program, const CString& copy, const CString& pages,
                             const CString& symbolFolder, const CString& formatFolder);

// Drawing plotter output of a drawing document: the dialog, the print date,
// the "~UPO" copy in the temporary folder with its SRC and CTB side files,
// the drawing settings in plot.ini and the command line. TRUE with the
// command line when it was built.
BOOL KvPlotterOutput(CLentraxDoc& doc, CString* commandLine = nullptr);
// Whether the command is offered: drawing documents only.
BOOL KvCanPlotterOutput(const CLentraxDoc* doc);
