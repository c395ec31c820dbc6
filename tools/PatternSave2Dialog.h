#pragma once
// CPatternSave2Dialog ("Pattern Registration", template 643): the folder,
// the file name, the description and the drafter a selection is registered
// under; clicking a listed pattern starts from its name and texts.

#include "controls/ComboBoxAc.h"
#include "tools/PatternListDialog.h"

class CPatternSave2Dialog : public CPatternListDialog {
public:
    enum : UINT {
        IDD = 643,
        IDC_PATTERN_FILE_NAME = 1119,
        IDC_PATTERN_DESCRIPTION = 1004,
        IDC_PATTERN_DRAFTER = 1038,
    };
    static constexpr int kFileNameLimit = 32;
    static constexpr int kDescriptionLimit = 64;
    static constexpr int kDrafterLimit = 24;

    explicit CPatternSave2Dialog(CWnd* parent = nullptr);

    CString m_strFileName;  // without folder and extension
    CString m_strDescription;
    CString m_strDrafter;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnRowClicked(int row) override;

    CComboBoxAc m_Drafter;
};
