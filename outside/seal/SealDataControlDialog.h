#pragma once
// "Data Control" (template IDD_SEAL_DATA_CONTROL): the persons of the seal
// database (seal code and name) to add, change or delete, and the symbol
// number of the design-change mark. OK writes the database; a write that
// fails keeps the dialog open.

#include "outside/seal/SealDatabase.h"
#include "platform/win/Dialog.h"

class CSealDataControlDialog : public CDialog {
public:
    explicit CSealDataControlDialog(const CSealDatabase& db, CWnd* parent = nullptr);


    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnAdd();
    afx_msg void OnChange();
    afx_msg void OnDelete();
    afx_msg void OnSelChange();

private:
    bool ReadFields(CSealDatabase::Person& person, int except);
    void FillList(int select);

    CSealDatabase m_db;

    DECLARE_MESSAGE_MAP()
};
