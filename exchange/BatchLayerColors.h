#pragma once
// Edit > Batch Alteration > Batch Alteration for Color by Layer (document
// command 33360): every element of the present page, or of all pages, takes
// the colour of its layer. CChangeLayerColorZumen (template 427) asks which.

#include "platform/core/Types.h"
#include "platform/win/Dialog.h"

#include <vector>

#define IDD_CHANGE_LAYER_COLOR_ZUMEN 427

class CLentraxDoc;

class CChangeLayerColorZumen : public CDialog {
public:
    static constexpr int IDC_PRESENT_PAGE = 1179;
    static constexpr int IDC_ALL_PAGES = 1555;
    explicit CChangeLayerColorZumen(CWnd* pParent = nullptr);
    int m_nChoice = 0;  // 0 the present page, 1 all pages

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

struct KvLayerColorRun {
    int changed = 0;          // elements whose colour changed on written pages
    int failedPage = 0;       // the page that could not be written, 0 none
    std::vector<int> written;
};
// The elements of the pages take their layers' colours (the program's layer
// table); a page with a change is saved and its views repainted. Stops at
// the first page it cannot write.
void KvApplyLayerColors(CLentraxDoc& doc, const std::vector<int>& pages, KvLayerColorRun& run);

// The command on the active drawing (activePage: the view's page) or format.
void KvOnBatchLayerColors(CLentraxDoc& doc, int activePage);
BOOL KvCanBatchLayerColors(const CLentraxDoc* doc);
