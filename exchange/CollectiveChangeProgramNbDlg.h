#pragma once
// Batch Alteration for Program# (template 645, Edit > Circuit Batch
// Alteration > Batch Alteration for Program#, command 33736): the selected
// circuit pages take program 1, 2 or 3 of a PLC family with programs.

#include "exchange/CollectiveChangePageRecords.h"

constexpr UINT ID_BATCH_PROGRAM_NUMBER = 33736;

class CCollectiveChangeProgramNbDlg : public CCollectiveChangePageDlg {
public:
    enum { IDD = 645 };
    static constexpr int IDC_PROGRAM = 2264;

    CCollectiveChangeProgramNbDlg(CObList* entries, CLentraxDoc* doc, CWnd* parent = nullptr);

    CComboBox m_Program;
    int m_nProgram = 0;
    // Execute wrote at least once.
    BOOL m_bExecuted = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    bool Apply(const CWordArray& pages) override;
};

// Command 33736: drawings whose PLC is of type 3 or 4.
BOOL KvCanBatchProgramNumber(const CLentraxDoc* doc);
void KvOnBatchProgramNumber(CLentraxDoc& doc);
