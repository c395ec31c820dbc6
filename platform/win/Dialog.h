#pragma once
// CDialog: a dialog built from a DIALOGEX template, modal (DoModal) or
// modeless (Create). A modal dialog under the scripted user runs the
// script instead of waiting for a person; with neither a script nor a
// display it is not shown and DoModal answers -1.

#include "platform/win/DialogTemplate.h"
#include "platform/win/Wnd.h"

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog();
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    UINT m_nIDHelp = 0;
    UINT m_nIDTemplate = 0;
    CWnd* m_pParentWnd = nullptr;

    // Modeless.
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    BOOL CreateIndirect(const CDialogTemplate& dialogTemplate, CWnd* pParentWnd = nullptr);
    // A template prepared in memory (another font, say) for the next DoModal.
    BOOL InitModalIndirect(const CDialogTemplate& dialogTemplate, CWnd* pParentWnd = nullptr);
    virtual INT_PTR DoModal();
    void EndDialog(int nResult);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // On idle (WM_KICKIDLE in a modal loop, WM_IDLEUPDATECMDUI from the
    // application for a modeless one) the items of a menu bar follow their
    // update handlers, then the message goes on as usual.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void UpdateMenuBarItems();

    void SetDefID(UINT nID);
    DWORD GetDefID() const;
    void MapDialogRect(LPRECT lpRect) const;
    void NextDlgCtrl() const { CWnd::NextDlgCtrl(); }
    void GotoDlgCtrl(CWnd* pWndCtrl) { CWnd::GotoDlgCtrl(pWndCtrl); }
    // The template the dialog was built from.
    const CDialogTemplate& GetTemplate() const { return m_template; }
    // The template number a scripted user knows this dialog by.
    virtual UINT GetScriptId() const { return m_nIDTemplate; }

    // Builds the dialog window and its controls from a template; used by
    // property sheets for their pages.
    BOOL CreateFromTemplate(const CDialogTemplate& t, HWND parent, bool modal);

protected:
    CDialogTemplate m_template;
    bool m_haveTemplate = false;
    bool m_modal = false;

    afx_msg LRESULT HandleInitDialog(WPARAM, LPARAM);
    afx_msg void OnOKCommand();
    afx_msg void OnCancelCommand();
    DECLARE_MESSAGE_MAP()
};
