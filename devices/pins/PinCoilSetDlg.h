#pragma once
// CPinCoilSetDlg ("Pin Number Allocation", template 405): the coils of a
// drawing with the model chosen for each, kept in the csr side
// file; Execute runs the pin number allocation. In the coil model
// mode only the models are edited. COverPinDlg (408) lists the
// contacts that did not fit, CIllegalPinDialog (622) the wrong existing pins.

#include "devices/pins/PinAllocation.h"
#include "devices/pins/PinData.h"
#include "platform/win/Dialog.h"
#include "platform/win/MsgMap.h"
#include "uitools/ListCtrlEx.h"

#include <functional>
#include <memory>
#include <vector>

class CFile;
struct ZbnHeaderED;

class CPinCoilSetDlg : public CDialog {
public:
    enum { IDD = 405 };
    static constexpr int IDC_COILS = 1493;
    static constexpr int IDC_SPECS = 1496;
    static constexpr int IDC_KEEP = 2193;
    static constexpr int IDC_ASSIGN = 1494;
    static constexpr int IDC_ASSIGN_ALL = 1498;
    static constexpr int IDC_CLEAR = 1497;
    static constexpr int IDC_CLEAR_ALL = 1499;
    static constexpr int IDC_REGISTER = 1501;
    static constexpr int IDC_DELETE_PINS = 2196;
    static constexpr int IDC_EXECUTE = 1500;
    static constexpr int IDC_HELP_BUTTON = 1502;
    static constexpr int kCoilClick = 1127;
    static constexpr int kSpecClick = 1126;

    explicit CPinCoilSetDlg(CWnd* parent = nullptr);

    // Given by the opener.
    CString m_strPath;
    int m_nPageCount = 0;
    int m_nActivePage = 0;
    std::vector<BYTE>* m_pWrittenFlags = nullptr;
    CFile* m_pFile = nullptr;
    ZbnHeaderED* m_pHeader = nullptr;
    // Holds the drawing file for writing while the run writes its pages;
    // null from it: the file cannot be written.
    std::function<std::shared_ptr<void>()> m_HoldForWriting;
    CString m_strSymbolFolder;
    int m_nDrawingType = 0;
    wchar_t m_Separator = 0;
    int m_bCoilSpecMode = 0;

    CPinData m_CoilPins;
    CPinMasterList m_Master;
    CListCtrlEx m_Coils;
    CListCtrlEx m_Specs;
    int m_bKeep = 0;
    BOOL m_bChanged = FALSE;

    // The rows as the clicks would leave them.
    void ClickCoilRow(int row);
    void ClickSpecRow(int row);
    // The coil pins from the coil list, in its row order.
    void RebuildCoilPins();
    // The allocation run; the dialog's end as it says.
    void RunAllocation();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCancel() override;
    afx_msg void OnCoilClick(NMHDR* nm, LRESULT* result);
    afx_msg void OnSpecClick(NMHDR* nm, LRESULT* result);
    afx_msg void OnSpecDoubleClick(NMHDR* nm, LRESULT* result);
    afx_msg void OnCoilCommand();
    afx_msg void OnSpecCommand();
    afx_msg void OnAssign();
    afx_msg void OnAssignAll();
    afx_msg void OnClear();
    afx_msg void OnClearAll();
    afx_msg void OnRegister();
    afx_msg void OnDeletePins();
    afx_msg void OnExecute();
    afx_msg void OnHelpButton();
    DECLARE_MESSAGE_MAP()

private:
    void FillSpecs();
    void AssignRow(int row, int specRow);
    void EnableButton(int id, BOOL enable);
    void WriteCsr();

    int m_nSelectedSpec = -1;
    int m_nSelectedCoil = -1;
};

class COverPinDlg : public CDialog {
public:
    enum { IDD = 408 };
    static constexpr int IDC_LIST = 1503;
    static constexpr int IDC_OUTPUT = 1504;

    COverPinDlg(const std::vector<const CPinLayout*>& overflow, CWnd* parent = nullptr);
    // The line address as shown: decimal up to 10000, else the character.
    static CString LineText(int line);
    // The file's text: one line per row, name, page and line joined by ",".
    static CString OutputText(const std::vector<const CPinLayout*>& overflow);

    CListCtrlEx m_List;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnOutput();
    DECLARE_MESSAGE_MAP()

private:
    std::vector<const CPinLayout*> m_Overflow;
};

class CIllegalPinDialog : public CDialog {
public:
    enum { IDD = 622 };
    static constexpr int IDC_LIST = 2195;

    CIllegalPinDialog(const std::vector<CDevicePinJoho*>& wrong, CWnd* parent = nullptr);
    CListCtrlEx m_List;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    std::vector<CDevicePinJoho*> m_Wrong;
};
