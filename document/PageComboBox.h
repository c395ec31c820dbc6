#pragma once
// CPageComboBox: an owner-drawn drop-down list of pages. On the page bar it
// lists the pages of the active drawing ("n.name" or "n.[device] name" with
// the page's picture) and asks the main window to show the chosen page; in
// page-kind mode it offers "With No Setting" and the eight page kinds and
// tells its parent of a change. Each item's data is its picture (pages) or
// its page kind (kinds). Needs the owner-draw-fixed and has-strings styles.

#include "platform/gdi/Font.h"
#include "platform/win/ComboBox.h"
#include "platform/win/ImageList.h"
#include "platform/win/MsgMap.h"

class CObList;
class CPageInfo;

class CPageComboBox : public CComboBox {
public:
    CPageComboBox();
    ~CPageComboBox() override;

    // Font, selection-field height and pictures.
    void InitControl();
    // The text of a string resource; the new item's index, -1 on failure.
    int AddStringRes(UINT id);
    // Lists the pages of a document (table: CMemPageInfo in page order,
    // borrowed). Nothing happens for the path already shown unless forced.
    void FillPages(const CString& path, CObList* table, BOOL force);
    // Replaces the item of page n (1-based) after its record changed.
    void UpdatePageItem(int page, const CPageInfo& info);
    // Turns the combo into a page-kind chooser.
    void FillPageKinds();

    // The picture of a page of the table.
    static int GetPageItemIcon(const CPageInfo& info);
    BOOL IsPageKindMode() const { return m_bPageKindMode; }
    const CString& GetPath() const { return m_strPath; }

    void MeasureItem(LPMEASUREITEMSTRUCT mis) override;
    void DrawItem(LPDRAWITEMSTRUCT dis) override;

protected:
    afx_msg void OnSelchange();
    DECLARE_MESSAGE_MAP()

private:
    CString m_strPath;
    CObList* m_pPageTable = nullptr;
    CImageList m_ImageList;
    CFont m_Font;
    BOOL m_bPageKindMode = FALSE;
};
