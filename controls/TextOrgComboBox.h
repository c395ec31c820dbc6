#pragma once
// CTextOrgComboBox: the text origin combo; nine pictures, one per origin.

#include "platform/win/ComboBox.h"
#include "platform/win/ImageList.h"

class CTextOrgComboBox : public CComboBox {
    DECLARE_DYNAMIC(CTextOrgComboBox)
public:
    enum : UINT { kCommand = 32972, kBitmap = 733 };

    void Initialize();
    BOOL GetOrigin(WORD& nPosiH, WORD& nPosiV) const;
    void SetOrigin(WORD nPosiH, WORD nPosiV);
    // Entcore's horizontal (0 centre, 1 left, 2 right) and vertical (0 top,
    // 1 middle, 2 bottom) codes and the item index 3 x row + column, rows
    // from the bottom, columns from the left. Codes out of range give 0; an
    // index out of range leaves the codes alone.
    static int OriginToIndex(int nPosiH, int nPosiV);
    static void IndexToOrigin(int index, WORD& nPosiH, WORD& nPosiV);

    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    CImageList m_images;
    int m_nDialog = 0;

protected:
    afx_msg BOOL OnSelChange();
    DECLARE_MESSAGE_MAP()
};
