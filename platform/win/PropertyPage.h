#pragma once
// CPropertyPage: one page of a property sheet, a child dialog created when
// it is first shown.

#include "platform/win/Dialog.h"

class CPropertySheet;

class CPropertyPage : public CDialog {
    DECLARE_DYNAMIC(CPropertyPage)
public:
    CPropertyPage();
    explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);

    // The page's template, loaded by the sheet before its window is built
    // (BuildPropPageArray may change its font).
    CDialogTemplate m_pageTemplate;
    bool m_bTemplateLoaded = false;
    CString m_strCaption;

    // Returning FALSE keeps the page from becoming active.
    virtual BOOL OnSetActive();
    // Returning FALSE keeps the page (the data is not valid).
    virtual BOOL OnKillActive();
    // Returning FALSE stops the sheet's apply; it stays open.
    virtual BOOL OnApply();
    void OnOK() override;
    void OnCancel() override;
    virtual void OnReset();
    virtual BOOL OnQueryCancel();
    void SetModified(BOOL bChanged = TRUE);
    BOOL IsModified() const { return m_bModified; }
    CPropertySheet* GetSheet() const { return m_pSheet; }
    UINT GetScriptId() const override { return m_nIDTemplate; }
    // PSN_KILLACTIVE from the sheet (or its tab strip) asks OnKillActive;
    // the answer is nonzero when the page stays.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

protected:
    friend class CPropertySheet;
    CPropertySheet* m_pSheet = nullptr;
    BOOL m_bFirstSetActive = TRUE;
    BOOL m_bModified = FALSE;
};
