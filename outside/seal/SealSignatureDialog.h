#pragma once
// "Signature" (template IDD_SEAL_SIGNATURE): the five signatures (slots A
// to E: drawer, designer, first and second checker, approver) of a page,
// each a person and a date. The page list holds every page of the drawing;
// the rows go into the records when another page is chosen and on OK: a
// chosen person makes or updates the slot's signature record, nobody marks
// it deleted.

#include "outside/seal/SealDatabase.h"
#include "outside/seal/SealDialogSupport.h"
#include "outside/seal/SgnFile.h"
#include "platform/win/Dialog.h"

class CSealSignatureDialog : public CDialog {
public:
    CSealSignatureDialog(const CSgnFile& sgn, const CSealDatabase& db, int pageCount, int page,
                         CWnd* parent = nullptr);

    CSgnFile& File() { return m_sgn; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnPageChange();
    afx_msg void OnPerson(UINT id);

private:
    void ShowPage(int page);
    bool StorePage();

    CSgnFile m_sgn;
    const CSealDatabase& m_db;
    int m_nPageCount;
    int m_nPage;
    int m_nShown = 0;  // page whose rows are shown
    CSignerRows m_rows;

    DECLARE_MESSAGE_MAP()
};
