#pragma once
// Edit > Batch Alteration > Batch Alteration for Color by Layer (document
// command 33360): every element of the present page, or of all pages, takes
// the colour of its layer. CChangeLayerColorZumen (template 427) asks which;
// for a symbol document CChangeLayerColorSymbol (template 428).

#include "platform/core/Types.h"
#include "platform/win/Dialog.h"

#define IDD_CHANGE_LAYER_COLOR_ZUMEN 427
#define IDD_CHANGE_LAYER_COLOR_SYMBOL 428

class CLentraxDoc;

class CChangeLayerColorZumen : public CDialog {
public:
    static constexpr int IDC_PRESENT_PAGE = 1179;
    static constexpr int IDC_ALL_PAGES = 1555;
    explicit CChangeLayerColorZumen(CWnd* pParent = nullptr);
    CChangeLayerColorZumen(UINT templateId, CWnd* pParent);
    int m_nChoice = 0;  // 0 the present page, 1 all pages

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// The same question for a symbol document (template 428); "All the symbols
// in a file" is disabled when m_bNoAll is set (a symbol shown apart from
// its library).
class CChangeLayerColorSymbol : public CChangeLayerColorZumen {
public:
    explicit CChangeLayerColorSymbol(CWnd* pParent = nullptr);
    BOOL m_bNoAll = FALSE;

protected:
    BOOL OnInitDialog() override;
};

// The command on the active drawing, symbol document or format (activePage:
// the view's page or symbol). The recolouring is the document's.
void KvOnBatchLayerColors(CLentraxDoc& doc, int activePage);
BOOL KvCanBatchLayerColors(const CLentraxDoc* doc);
