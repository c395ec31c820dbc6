#pragma once
// CPageList: the report list of a drawing's pages that the page dialogs
// embed. Its mode (0..15) fixes the columns, the texts of a row and which
// pages are listed; it hands out and takes back sets of page numbers, read
// from column 0 (what the rows show after any drag or sort).

#include "platform/core/WordArray.h"
#include "platform/win/ImageList.h"
#include "uitools/ListCtrlEx.h"

class CObList;
class CPageInfo;
struct ZbnHeaderED;

class CPageList : public CListCtrlEx {
public:
    static constexpr UINT kPageBitmap = 342;     // 33 pictures, 16 wide
    static constexpr int kModeCount = 16;

    CPageList();
    ~CPageList() override;

    // entries: CRefManager in page order, borrowed (it must outlive the list).
    void Init(CObList* entries, int mode, BOOL rememberWidths);
    void BuildColumns();
    void FillList();
    void SetPageEntries(CObList* entries);
    // Refreshes one row of a mode 10 list from its entry.
    void UpdateRow(int row);
    // The page numbers of the selected rows in row order, from column 0;
    // null when no row is selected. The caller deletes the array.
    CWordArray* GetSelectedPages() const;
    // Selects (and focuses) the rows whose column-0 number is in pages; no
    // row is deselected.
    void SelectPages(const CWordArray* pages);
    static int GetPageIcon(const CPageInfo& page, BOOL inUse);

    // The document's drawing header (borrowed; mode 0 reads its letter byte).
    void SetDrawingHeader(const ZbnHeaderED* header) { m_pHeader = header; }
    int GetMode() const { return m_nMode; }

    BOOL m_bRememberWidths = FALSE;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void SaveWidths();
    BOOL IsListed(int inUse, int kind) const;
    void SetRowTexts(int row, const CPageInfo& page, BOOL inUse);
    void SetSoftHistoryTexts(int row, const CPageInfo& page);

    CImageList m_ImageList;
    CObList* m_pEntries = nullptr;
    int m_nMode = 0;
    const ZbnHeaderED* m_pHeader = nullptr;
};
