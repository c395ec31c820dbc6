#pragma once
// The drawing information dialogs: the program-wide default set in
// DacInfo.dat (template 325), the 32 entries of one drawing header
// (template 327), and the read-only list of the system keywords
// (template 326) both open.

#include "controls/ResizingDialog.h"
#include "formats/DrawingInfoKeys.h"
#include "uitools/GridListCtrl.h"
#include "uitools/ListCtrlEx.h"

#include <vector>

struct ZbnHeaderED;

// What both editing dialogs share: the three-column grid, its key check and
// the placement kept in a profile section.
class CZubanFuzuiGridDialog : public CResizingDialog {
public:
    CZubanFuzuiGridDialog(UINT templateId, const wchar_t* section, UINT valueColumnTitle, CWnd* parent);

    std::vector<KvDrawingInfoRow> GetRows() const;
    CGridListCtrl m_list;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void SetRows(const std::vector<KvDrawingInfoRow>& rows);
    // Shown when a typed key is refused; the drawing dialog says nothing.
    virtual void ReportRefusedKey(const CString& /*key*/, KvDrawingInfoKeyCheck /*why*/) {}
    afx_msg LRESULT OnCellEdited(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSystemList();
    DECLARE_MESSAGE_MAP()

private:
    void SavePlacement();
    const wchar_t* m_section;
    UINT m_valueTitle;
};

class CZubanFuzuiDefaultDialog : public CZubanFuzuiGridDialog {
public:
    explicit CZubanFuzuiDefaultDialog(CWnd* parent = nullptr);
    // Where the rows are read and written (DacInfo.dat of the program folder).
    CString m_strPath;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void ReportRefusedKey(const CString& key, KvDrawingInfoKeyCheck why) override;
    afx_msg void OnHelp();
    DECLARE_MESSAGE_MAP()
};

class CZubanFuzuiInfoDialog : public CZubanFuzuiGridDialog {
public:
    explicit CZubanFuzuiInfoDialog(CWnd* parent = nullptr);
    // The header edited; OK writes into it and nothing else.
    ZbnHeaderED* m_pHeader = nullptr;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnDefault();
    afx_msg void OnHelp();
    DECLARE_MESSAGE_MAP()
};

class CZubanFuzuiSystemDialog : public CDialog {
public:
    explicit CZubanFuzuiSystemDialog(CWnd* parent = nullptr);
    CListCtrlEx m_list;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

// File > Drawing Information Default Setting... of the main frame.
void KvRunDrawingInfoDefaultDialog(CWnd* parent);
