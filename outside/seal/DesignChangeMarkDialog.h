#pragma once
// "Design Change Mark" (template IDD_SEAL_DESIGN_CHANGE_MARK): the user
// picks the design change whose mark is to be placed; the symbol number of
// the mark is shown as the database has it.

#include "outside/seal/SealDatabase.h"
#include "outside/seal/SgnFile.h"
#include "platform/win/Dialog.h"

class CDesignChangeMarkDialog : public CDialog {
public:
    CDesignChangeMarkDialog(const CSgnFile& sgn, const CSealDatabase& db, CWnd* parent = nullptr);

    int ChangeNumber() const { return m_nChange; }

    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    const CSgnFile& m_sgn;
    const CSealDatabase& m_db;
    std::vector<size_t> m_changes;
    int m_nChange = 0;
};
