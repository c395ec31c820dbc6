#pragma once
// CCircuitchgFunctionOperand ("Allocate PLC Function Operand Automatically",
// template 684): the function names, the operand number, start value and
// base; kept in the profile and in settings files (.FOA).

#include "controls/ListBoxEx.h"
#include "controls/ListBoxExBuddy.h"
#include "platform/win/ButtonST.h"
#include "platform/win/Dialog.h"
#include "plc/FunctionOperands.h"

class CLentraxDoc;

class CCircuitchgFunctionOperand : public CDialog {
public:
    enum {
        IDD = 684,
        IDC_LOAD = 1214,
        IDC_SAVE = 1215,
        IDC_OPERAND_HELP = 1388,
        IDC_NAME_GROUP = 2340,
        IDC_NAME_LIST = 2341,
        IDC_OPERAND_NUMBER = 2343,
        IDC_START_VALUE = 2344,
        IDC_BASE = 2345,
    };
    explicit CCircuitchgFunctionOperand(CLentraxDoc& doc, CWnd* parent = nullptr);

    CListBoxEx m_list;
    CListBoxExBuddy m_buddy;
    CButtonST m_btnLoad;
    CButtonST m_btnSave;
    KvOperandSettings m_settings;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnLoad();
    afx_msg void OnSave();
    afx_msg void OnHelpButton();
    DECLARE_MESSAGE_MAP()

private:
    void ReadNames();
    void ShowNames();
    void PlaceNameBar();

    CLentraxDoc& m_doc;
};

// Document command 33792: the question about modified pages, then the dialog.
void KvOnAllocateFunctionOperands(CLentraxDoc& doc);
