#pragma once
// "Design Change" (template IDD_SEAL_DESIGN_CHANGE): the design changes of
// a drawing as a list, and the fields of one (page, change number, date,
// changer, description) to add, change or delete it. Deleting marks the
// record deleted; the caller writes the file after OK.

#include "outside/seal/SealDatabase.h"
#include "outside/seal/SealDialogSupport.h"
#include "outside/seal/SgnFile.h"
#include "platform/win/Dialog.h"

class CDesignChangeDialog : public CDialog {
public:
    CDesignChangeDialog(const CSgnFile& sgn, const CSealDatabase& db, int pageCount, int page, CWnd* parent = nullptr);

    CSgnFile& File() { return m_sgn; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnAdd();
    afx_msg void OnChange();
    afx_msg void OnDelete();
    afx_msg void OnSelChange();

private:
    bool ReadFields(CSgnRecord& record, int except);
    void FillList(int selectRecord);
    int SelectedRecord() const;
    int NextChangeNumber() const;

    CSgnFile m_sgn;
    const CSealDatabase& m_db;
    int m_nPageCount;
    int m_nPage;
    CPersonChoices m_changer;

    DECLARE_MESSAGE_MAP()
};
