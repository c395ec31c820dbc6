#pragma once
// CContactorCommentDialog ("Display Setting for Contacts", template 346):
// what the renderer writes beside a contact symbol: the contact comment
// with its line breaking, the coil address and the PLC address. The opener
// fills the members and reads them back after OK.

#include "platform/win/Dialog.h"

class CContactorCommentDialog : public CDialog {
public:
    enum {
        IDD = 346,
        IDC_DISP = 1325,
        IDC_LIMIT_BYTES = 1326,
        IDC_LIMIT_SPIN = 1327,
        IDC_TURN_BYTES = 1328,
        IDC_TURN_SPIN = 1329,
        IDC_STEP_LOWERED = 1330,
        IDC_SURGES_LEFT = 1331,
        IDC_ROWS = 1336,
        IDC_ROWS_SPIN = 1337,
        IDC_COILBANTI = 1404,
        IDC_PLCADDRESS = 1405,
        IDC_TURN2BAFTER = 1977,
        IDC_SUBCOMMENT = 2003,
        IDC_HELP_BUTTON = 1388,
    };
    static constexpr DWORD kHelpContext = 0x10000 + 33185;

    explicit CContactorCommentDialog(CWnd* parent = nullptr);

    int m_bDisp = 0;
    int m_bStepLowered = 0;
    int m_bSurgesLeft = 0;
    UINT m_nLimitBytes = 0;
    UINT m_nTurnBytes = 0;
    int m_bCoilBanti = 0;
    int m_nRows = 0;
    int m_bPlcAddress = 0;
    int m_bTurn2bAfter = 0;
    int m_nSubComment = 0;

    // The controls that follow "Display Contact Comments (*IC)".
    static const UINT kCommentControls[14];

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnDispClicked();
    afx_msg void OnHelpButton();
    DECLARE_MESSAGE_MAP()

private:
    void UpdateEnabling();
};
