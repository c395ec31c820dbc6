#pragma once
// CCreatePageMethodDialog (229): a page template chosen from a template
// folder, with a preview of the selected one. Initialize mode picks the
// template for the page of a view; select mode picks one from the caller's
// folder (I/O drawing generation); in both only the template method can be
// chosen. Outside the two modes (a missing page to create) every method is
// offered, the active page's only when there is one. The dialog hands back
// the method, the folder, the template name and the hold-data check, and the
// caller changes or creates the page.

#include "controls/IconListBox.h"
#include "outside/flatten/PageInfo.h"
#include "platform/core/ObList.h"
#include "platform/win/Dialog.h"
#include "platform/win/ImageList.h"

class CCreatePageMethodDialog : public CDialog {
public:
    enum { IDD = 229 };
    enum {
        IDC_METHOD_WIZARD = 1054, IDC_METHOD_ACTIVE = 1055, IDC_METHOD_MANUAL = 1056, IDC_METHOD_TEMPLATE = 1057,
        IDC_LOCATION = 1060, IDC_CHANGE = 1061, IDC_DESCRIPTION = 1062, IDC_TEMPLATES = 1063, IDC_PREVIEW = 1064,
        IDC_HOLD_DATA = 1515, IDC_LOCATION_LABEL = 1058, IDC_TEMPLATES_LABEL = 1059
    };
    static constexpr UINT kRepaintPreview = 33017;
    explicit CCreatePageMethodDialog(CWnd* parent = nullptr);
    ~CCreatePageMethodDialog() override;

    int m_nMethod = 3;
    CString m_strFolder;
    CString m_strTemplateName;   // preselected on entry, chosen on IDOK
    int m_bHoldData = 0;
    int m_bInitializeMode = 0;
    int m_bSelectMode = 0;
    int m_bOfferActivePage = 1;  // outside the modes: an active drawing page to copy
    int m_bTemplateKind = 1;     // nonzero "TPX", zero "TLW"

    // The preview: the page read from the template shown last.
    CObList m_previewEntities;
    CPageInfo m_previewInfo;
    int m_nShownIndex = -1;
    int m_nTemplateReads = 0;    // reads of a template for the preview

    CIconListBox m_listTemplates;

    BOOL OnInitDialog() override;
    void OnOK() override;
    CString Extension() const { return m_bTemplateKind ? L"TPX" : L"TLW"; }
    CString TemplatePath(const CString& name) const;
    // The preview's offset: vertical sheets (paper 0 and 2) (-37, -4), else (-4, -35).
    static POINT PreviewOffset(WORD paperKind);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnSelectionChanged();
    afx_msg void OnDoubleClicked();
    afx_msg void OnChange();
    afx_msg void OnRepaintPreview();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void FillList(BOOL readTemplates);
    void ApplyTemplateMethod();
    void ShowPreview();
    void ClearPreview();
    CImageList m_images;
};
