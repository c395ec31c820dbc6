#pragma once
// CCircuitChangeAutoAddress ("Allocate PLC Address Automatically", template
// 453): function codes mapped to a device and a start address, the coils of
// each code to renumber, the step type; Execute allocates and stays open.

#include "plc/DeviceKind.h"
#include "platform/win/Dialog.h"
#include "uitools/ListCtrlEx.h"

class CLentraxDoc;

class CCircuitChangeAutoAddress : public CDialog {
public:
    enum {
        IDD = 453,
        IDC_KIND_LIST = 1668,
        IDC_KIND_ALL_ON = 1669,
        IDC_KIND_ALL_OFF = 1670,
        IDC_COIL_LIST = 1671,
        IDC_STEP_TYPE = 1672,
        IDC_COIL_ON = 1673,
        IDC_COIL_OFF = 1674,
        IDC_AUTO_HELP = 1675,
    };
    explicit CCircuitChangeAutoAddress(CLentraxDoc& doc, CWnd* parent = nullptr);

    CListCtrlEx m_KindList;
    CListCtrlEx m_CoilList;
    KvDeviceKinds m_Kinds;
    int m_nStepType = 1;
    CString m_strCollision;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnClickKindList(NMHDR* nmhdr, LRESULT* result);
    afx_msg void OnClickCoilList(NMHDR* nmhdr, LRESULT* result);
    afx_msg void OnKindAllOn();
    afx_msg void OnKindAllOff();
    afx_msg void OnCoilOn();
    afx_msg void OnCoilOff();
    afx_msg void OnHelpButton();
    DECLARE_MESSAGE_MAP()

private:
    void FillKindList();
    void FillDeviceList(const CDeviceKind& kind);
    void SetKindChecks(BOOL on);
    void SetCoilChecks(BOOL on);
    void StoreDeviceChecks();
    // Every view takes its page again, as the document has it now, and redraws.
    // The coils of the kinds listed, refilled after a run.
    void RebuildDeviceRows();
    void ShowPagesAgain();
    void SetLowerCaptions(BOOL allRows);
    void EnableItem(int id, BOOL on);
    CDeviceKind* ShownKind();

    CLentraxDoc& m_doc;
    CString m_strPath;
    CString m_strShownCode;
    int m_nSelectedRow = -1;
    BOOL m_bAllRows = TRUE;
    BOOL m_bOtherPage = TRUE;
};

// Document command 33402: the question about modified pages, then the dialog.
void KvOnAllocatePlcAddresses(CLentraxDoc& doc);
