#pragma once
// CChangeTextParameterDialog ("Batch Alteration for Character Setting",
// template 529): new character settings, each with a switch that says
// whether it is to be changed.

#include "controls/FontComboBox.h"
#include "platform/win/Dialog.h"
#include "platform/win/MsgMap.h"

#define IDD_CHANGE_TEXT_PARAMETER 529

class CChangeTextParameterDialog : public CDialog {
public:
    static constexpr int IDC_FONT = 1201;
    static constexpr int IDC_SIZE = 1898;
    static constexpr int IDC_WIDTH_RATIO = 1209;
    static constexpr int IDC_INTERVAL_RATIO = 1210;
    static constexpr int IDC_LINE_FEED = 1211;
    static constexpr int IDC_PROPORTIONAL = 1212;
    static constexpr int IDC_LF_PITCH = 1022;
    static constexpr int IDC_FLAG_FONT = 1893;
    static constexpr int IDC_FLAG_SIZE = 1894;
    static constexpr int IDC_FLAG_WIDTH = 1895;
    static constexpr int IDC_FLAG_INTERVAL = 1896;
    static constexpr int IDC_FLAG_LINE_FEED = 1897;
    static constexpr int IDC_FLAG_PROPORTIONAL = 2147;
    static constexpr int IDC_FLAG_LF_PITCH = 2293;

    CChangeTextParameterDialog(const CString& fontName, double size, double widthRatio, double intervalRatio,
                               double lineFeed, int proportional, int lineFeedPitch, int confirm,
                               CWnd* pParent = nullptr);

    // The bit set of the change switches: 0x1 font, 0x2 size, 0x4 width
    // ratio, 0x8 interval ratio, 0x10 line-feed interval, 0x20 proportional
    // state, 0x40 line-feed pitch.
    WORD GetChangeMask() const;

    CFontComboBox m_FontCombo;
    CString m_strFontName;
    BYTE m_nCharSet = 0;
    double m_dSize;
    double m_dWidthRatio;
    double m_dIntervalRatio;
    double m_dLineFeed;
    int m_bProportional;
    int m_nLineFeedPitch;
    int m_bConfirm;
    int m_bFlags[7] = {};
    // Set by the caller: the active document's kind (1 drawing) and whether
    // it is of the old file family (no proportional settings then).
    int m_nDocKind = 1;
    BOOL m_bOldFormat = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    afx_msg void OnFlagClicked(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    void UpdateEnabledStates();
};
