#pragma once
// "Design Change Signature" (template IDD_SEAL_DESIGN_CHANGE_SEAL): the
// design changes as a list; for the chosen one, the five signers (drawer,
// designer, first and second checker, approver) with their dates. The rows
// go into the record when another change is chosen and on OK.

#include "outside/seal/SealDatabase.h"
#include "outside/seal/SealDialogSupport.h"
#include "outside/seal/SgnFile.h"
#include "platform/win/Dialog.h"

class CDesignChangeSealDialog : public CDialog {
public:
    CDesignChangeSealDialog(const CSgnFile& sgn, const CSealDatabase& db, CWnd* parent = nullptr);

    CSgnFile& File() { return m_sgn; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnSelChange();
    afx_msg void OnPerson(UINT id);

private:
    void ShowRecord(int index);
    bool StoreRecord();

    CSgnFile m_sgn;
    const CSealDatabase& m_db;
    std::vector<size_t> m_changes;
    int m_nCurrent = -1;  // record shown
    CSignerRows m_rows;

    DECLARE_MESSAGE_MAP()
};
