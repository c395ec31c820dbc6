#pragma once
// The warnings about data of version-4.0 drawings that does not survive:
// CV40CycleMessageViewerDialog (template 627, cycle-diagram data shown as
// general elements) and CV40GroupMsgDialog (template 517, grouping lost).
// Each has a check box that turns it off for good (profile section ALERT).

#include "platform/win/Dialog.h"

#define IDD_V40_CYCLE_MESSAGE 627
#define IDD_V40_GROUP_MESSAGE 517

class CV40CycleMessageViewerDialog : public CDialog {
public:
    static constexpr int IDC_DONT_SHOW = 1824;
    explicit CV40CycleMessageViewerDialog(CWnd* pParent = nullptr);
    // The check box after IDOK; the caller stores it.
    int m_bDontShow = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CV40GroupMsgDialog : public CDialog {
public:
    static constexpr int IDC_DONT_SHOW = 1810;
    explicit CV40GroupMsgDialog(CWnd* pParent = nullptr);
    int m_bDontShow = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Stores the check box in ALERT DISABLE_V40GROUP, 0 included.
    void OnOK() override;
};
