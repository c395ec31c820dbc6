#pragma once
// CProgressDialog: the modeless progress window of long operations. It runs
// on the operation's thread: each advance and each cancel test drains the
// message queue, so the window paints and Cancel reacts without a second
// thread. The owner stays disabled while it exists.

#include "platform/win/Dialog.h"
#include "platform/win/ProgressCtrl.h"

class CProgressDialog : public CDialog {
public:
    CProgressDialog();
    ~CProgressDialog() override;

    BOOL Create(CWnd* pParent = nullptr);
    int SetRange(int nLower, int nUpper);
    int SetStep(int nStep);
    int SetPos(int nPos);
    int StepIt();
    void SetStatus(LPCTSTR lpszMessage);
    BOOL CheckCancelButton();
    void HideCancelButton();
    void HideProgressBar();
    void PumpMessages();
    void ReEnableParent();

    BOOL DestroyWindow() override;
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnOK() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // What the dialog holds, for readers of its state.
    BOOL IsParentDisabled() const { return m_bParentDisabled; }
    CProgressCtrl& GetBar() { return m_Progress; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool IsEnterKey(const MSG& msg) const;

    CProgressCtrl m_Progress;
    CString m_strCaption;
    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nStep = 10;
    BOOL m_bCancel = FALSE;
    BOOL m_bParentDisabled = FALSE;
    CWnd* m_pOwner = nullptr;  // the window disabled while the dialog runs
};
