#pragma once
// The Insert Parametric dialog: lists the scripts of the parametric folder,
// reads the one clicked, steps through its input variables with a preview
// that highlights the current variable's element, and on OK leaves the
// figure's entities in the paste buffer, scaled to the active page.

#include "controls/ResizingDialog.h"
#include "platform/core/String.h"
#include "tools/ParametricScript.h"
#include "uitools/ListCtrlEx.h"

class CLentraxView;
class CPagePreview;

class CParametricDialog : public CResizingDialog {
public:
    enum {
        IDD = 444,
        IDC_PREVIEW = 1621,
        ID_ENTER_LAST = 1621,  // the default button after the last variable
        IDC_VARIABLE_LABEL = 1622,
        IDC_VARIABLE_INPUT = 1623,
        IDC_BACK = 1624,
        IDC_NEXT = 1625,
        IDC_FILE_LIST = 1626,
        IDC_HELP_BUTTON = 1628,
        IDC_PROPERTY = 1629,
    };

    explicit CParametricDialog(CWnd* parent = nullptr);
    ~CParametricDialog() override;
    CParametricDialog(const CParametricDialog&) = delete;
    CParametricDialog& operator=(const CParametricDialog&) = delete;

    BOOL OnInitDialog() override;
    void OnOK() override;

    // Reads the script of the list row (its name + ".PRM"); shows the error
    // or the first input variable and the preview.
    void OnFileClick();
    void OnBack();
    void OnNext();
    void OnEnterLast();
    void OnProperty();
    void OnHelpButton();
    // Rebuilds the preview; 0, or 5 when an entity could not be made.
    int UpdatePreview();
    void FitPreview();
    void ShowScriptError(int code, int line, const CString& errorLine);

    CParametricScript m_Script;
    CListCtrlEx m_List;
    CPagePreview* m_pPreview = nullptr;  // owned
    COLORREF m_LayerColors[256] = {};
    int m_bPreviewMode = 1;

protected:
    afx_msg void OnListClick(NMHDR*, LRESULT* result);
    afx_msg void OnFollowSelection();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void CommitInput();
    void ShowCurrentVariable();
    void FillList();
};

// Runs the dialog for the view; TRUE after OK with the figure in the paste
// buffer.
BOOL KvRunParametricDialog(CLentraxView& view);
