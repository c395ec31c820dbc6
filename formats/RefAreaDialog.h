#pragma once
// "Reference Area Setting" (template 334): the divisions, labels, colours
// and font of a format's reference area.

#include "controls/FontComboBox.h"
#include "outside/streamer/RefArea.h"
#include "platform/win/Dialog.h"
#include "settings/ColorComboBox.h"

class CRefAreaDialog : public CDialog {
public:
    explicit CRefAreaDialog(CWnd* parent = nullptr);
    // In before DoModal, out after OK.
    CRefArea m_area;

    CColorComboBox m_lineColor;
    CColorComboBox m_labelColor;
    CFontComboBox m_font;

    // One direction's controls; [0] columns (horizontal), [1] rows.
    struct Side {
        int divided = 0;
        int place = 0;
        int count = 2;
        int labelKind = 0;
        int letter = 0;
        int firstNumber = 0;
        int zeroPad = 0;
        int digits = 2;
    };
    Side m_side[2];
    int m_areaOnly = 0;
    int m_frameShown = 0;
    int m_signsInside = 0;
    int m_framePrinted = 0;
    int m_verticalPriority = 0;
    CString m_skipLetters;

    // The controls of a side, enabled as its division and label kind say,
    // and the shared ones as either division says.
    void ApplyEnabling();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnDivide();
    afx_msg void OnColumnLabelKind();
    afx_msg void OnRowLabelKind();
    DECLARE_MESSAGE_MAP()

private:
    void FillLetters(int side);
};

// Runs the dialog over a copy of the area; TRUE after OK with the area
// changed.
BOOL KvEditReferenceArea(CRefArea& area);
