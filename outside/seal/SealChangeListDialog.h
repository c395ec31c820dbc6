#pragma once
// "Design Change List" (template IDD_SEAL_CHANGE_LIST): every design
// change of the drawing with its page, the number of its marks on that
// page, its date, changer and description. Read only.

#include "outside/seal/SealDatabase.h"
#include "outside/seal/SgnFile.h"
#include "platform/win/Dialog.h"

#include <vector>

class CSealChangeListDialog : public CDialog {
public:
    // counts: the mark count of each design change, in file order.
    CSealChangeListDialog(const CSgnFile& sgn, const CSealDatabase& db, const std::vector<int>& counts,
                          CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

private:
    const CSgnFile& m_sgn;
    const CSealDatabase& m_db;
    std::vector<int> m_counts;
};
