#pragma once
// Replace Main/Sub Comment (template 571, Edit > Circuit Batch Alteration >
// Replace Main/Sub Comment, command 33398): the user chooses pages; after
// the question the command swaps the main and sub comments of their
// symbols and builds the drawing's references again.

#include "exchange/CollectiveChangePageRecords.h"

#include <memory>

constexpr UINT ID_SWAP_MAIN_SUB_COMMENTS = 33398;

class CCollectiveChangeCommentMS : public CCollectiveChangePageDlg {
public:
    enum { IDD = 571 };

    // entries: the document's page records (borrowed); currentPage: the row
    // selected when the dialog opens.
    CCollectiveChangeCommentMS(CObList* entries, int currentPage, CWnd* parent = nullptr);

    // The pages chosen with OK, in row order; null before OK. The caller
    // takes them.
    std::unique_ptr<CWordArray> m_pPages;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    // This member has no Execute: OK chooses the pages.
    bool Apply(const CWordArray&) override { return false; }

private:
    int m_nCurrentPage;
};

// The swap of the chosen pages (through the shared page walk) and the
// rebuild of the references; the number of pages changed, -1 when the
// dialog was cancelled.
int KvSwapMainSubComments(CLentraxDoc& doc, const CWordArray& pages);
// Command 33398 on a drawing document.
void KvOnSwapMainSubComments(CLentraxDoc& doc);
