#pragma once
// CTachiageDialog: "Up/Down Mark", the height of an up/down mark and the
// kind of mark drawn in its box. OK keeps the kind for the next mark.

#include "platform/win/Dialog.h"

class CTachiageDialog : public CDialog {
public:
    enum { IDD = 616 };
    enum { IDC_HEIGHT = 2171, IDC_MARK = 1936 };

    explicit CTachiageDialog(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    int m_nHeight = 0;  // -50000 to 50000, never 0 after OK
    int m_nMark = 0;    // 0 ellipse, 1 hatched ellipse, 2 waveform

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
