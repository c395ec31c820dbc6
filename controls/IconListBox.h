#pragma once
// CIconListBox: an owner-drawn list box that shows a small picture from an
// image list before each text. Each item's data is its picture's index in
// that list, -1 for none.

#include "platform/win/ImageList.h"
#include "platform/win/ListBox.h"

class CIconListBox : public CListBox {
public:
    CIconListBox();

    // Not owned; the host sets it.
    CImageList* m_pImageList = nullptr;

    int AddString(LPCTSTR lpszItem);
    int AddString(LPCTSTR lpszItem, int nImage);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
};
