#pragma once
// CCumSwitchSet ("Cam Operated Switch Setting"): the number of notches of a
// cam operated switch symbol and the notch positions where its contacts
// close. The window reopens where it was last closed.

#include "platform/win/Dialog.h"

class CLentraxView;

class CCumSwitchSet : public CDialog {
public:
    static constexpr UINT IDD = 316;
    static constexpr int IDC_NOTCHES = 1199;
    static constexpr int IDC_POSITION_FIRST = 1200;  // "1" .. "15": 1200 .. 1214
    static constexpr int kPositions = 15;
    static constexpr int kNoStoredPosition = -10000;

    explicit CCumSwitchSet(CWnd* parent = nullptr);

    int m_nIndex = -1;             // the combo's selection: notches - 2
    int m_bPosition[kPositions] = {};

    BOOL OnInitDialog() override;
    // Positions 1 and 2 always; 3 to index + 2 as the notch count allows.
    void EnablePositions();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnNotchesChanged();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};

// The view's cam-switch step of a symbol's attribute edit: index is the
// notch count - 2, mask bit i the position i + 1; both change only on OK.
int RunCamSwitchDialog(CLentraxView* view, int& index, WORD& mask);
