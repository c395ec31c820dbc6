#pragma once
// The two pages of the page property sheet that draw the page while it is
// edited: Paper (template 226: paper kind, size, own width and height, the
// format and its hiding, the grid) and Circuit (232: circuit layout, device
// code, PLC program number, the circuit details). Each owns a preview, a
// drawing view over a private document whose only page is a copy of the
// working record, fastened onto the page's frame control.

#include "controls/DlgItemResizer.h"
#include "formats/FormatSelectDialogs.h"
#include "formats/PagePropertyPages.h"
#include "formats/PagePropertyRules.h"
#include "uitools/ListCtrlEx.h"
#include "view/PagePreview.h"

#include <functional>
#include <memory>
#include <vector>

class CDataContainer;

// The preview of one page of the sheet: it holds an empty page whose record
// the page sets, and a format from the format cache (never freed here).
class CPagePropertyPreview : public CPagePreview {
public:
    // The page is drawn from this record and format; offset as the page says.
    void ShowRecord(const CPageInfo& info, CDataContainer* format, CPoint offset);
    CDataContainer* Page() const { return m_pPage; }
    CDataContainer* Format() const { return m_pFormat; }

private:
    int m_nShown = 0;
};

// The Circuit page's Details: edits a copy of the record, TRUE after OK.
// Unset (no circuit detail dialog in the program) the button stays grey.
using KvCircuitDetailEditor = std::function<BOOL(CWnd* parent, CPageInfo& info)>;
void KvSetCircuitDetailEditor(KvCircuitDetailEditor editor);
const KvCircuitDetailEditor& KvGetCircuitDetailEditor();

class CPagePropertyPaper : public CPagePropertyPageBase {
public:
    enum { IDD = 226 };
    // Posted to itself after a click or key in the format list, so it runs
    // once the list has moved its selection.
    static constexpr UINT ID_FOLLOW_LIST = 1382;
    CPagePropertyPaper();
    ~CPagePropertyPaper() override;
    CPagePropertyPaper(const CPagePropertyPaper&) = delete;
    CPagePropertyPaper& operator=(const CPagePropertyPaper&) = delete;

    int m_nPaperKind = 0;      // 0 regular size, 1 own size
    int m_nSizeCode = 0;
    UINT m_nWidth = 0;
    UINT m_nHeight = 0;
    int m_bFormatHidden = 0;
    int m_bGridShow = 0;
    CString m_strFormatName;   // the name looked for and chosen

    // The rows listed now, in list order.
    const std::vector<KvFormatListEntry>& Rows() const { return m_rows; }
    CPagePropertyPreview* Preview() const { return m_pPreview.get(); }
    // The sheet's OK: may embed the chosen format; FALSE keeps the sheet open.
    BOOL OnApply() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();
    void FillFormatList();
    void UpdateEnabling();
    void RefreshPreview();
    void TakeListSelection();
    // The paper fields of the page record, its format name left out.
    void ReadRecord(const CPageInfo& info);
    void WriteRecord(CPageInfo& info) const;
    static bool ActiveDrawingEmbedsFormats();

    CListCtrlEx m_list;
    CDlgItemResizer m_resizer;
    std::unique_ptr<CPagePropertyPreview> m_pPreview;
    std::vector<KvFormatListEntry> m_rows;
    bool m_bFilling = false;
    bool m_bFilled = false;
    DECLARE_MESSAGE_MAP()
};

class CPagePropertyCircuit : public CPagePropertyPageBase {
public:
    enum { IDD = 232 };
    CPagePropertyCircuit();
    ~CPagePropertyCircuit() override;
    CPagePropertyCircuit(const CPagePropertyCircuit&) = delete;
    CPagePropertyCircuit& operator=(const CPagePropertyCircuit&) = delete;

    int m_nLayout = 0;
    CString m_strDeviceCode;
    CPagePropertyPreview* Preview() const { return m_pPreview.get(); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnDestroy();
    void PrepareProgramList();
    void ShowPreview();

    std::unique_ptr<CPagePropertyPreview> m_pPreview;
    std::vector<KvProgramEntry> m_programs;
    DECLARE_MESSAGE_MAP()
};
