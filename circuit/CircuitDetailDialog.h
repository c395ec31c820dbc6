#pragma once
// CCircuitDetailDialog ("Details of Circuit", template 235): the circuit
// grid of one page record (lines, rows, their intervals and steps, where the
// grid starts), how lines and rows are addressed and, for two-column (HH)
// pages, where the right column starts. Three pages on a tab control; a
// picture beside them explains the field that has the focus.
//
// The page record keeps one offset pair and one zero-padding flag for the
// addresses of both axes: they are those of the line address while it is
// shown, else those of the row address.

#include "controls/ChangeBgDialog.h"
#include "controls/PictureGuidanceWnd.h"
#include "outside/flatten/PageInfo.h"
#include "platform/win/Dialog.h"
#include "platform/win/Edit.h"
#include "platform/win/TabCtrl.h"

#include <initializer_list>
#include <memory>

// Messages of the pages to the dialog.
constexpr UINT KV_CIRCUIT_DETAIL_PICTURE = 33021;  // wParam: bitmap resource
constexpr UINT KV_CIRCUIT_DETAIL_METHOD = 33022;   // wParam 0 line, else row

// Address methods: the combo index.
constexpr int kCircuitAddressLetters = 0;
constexpr int kCircuitAddressNumbers = 1;
constexpr int kCircuitAddressNothing = 2;

// "0" unless the text begins with a digit; "A" unless it begins with a
// capital letter.
void MakeNumericText(CString& text);
void MakeLetterText(CString& text);
// A start value as its text ("%d" for numbers, "%c" for letters) and back
// (a decimal number, or the code of the first letter, "A" when empty).
CString KvCircuitStartText(int value, int kind);
WORD KvCircuitStartValue(const CString& text, int kind);

// A start address edit: a letter replaces the text in capitals while the
// axis counts in letters, only digits pass while it counts in numbers.
class CCircuitStartEdit : public CEdit {
public:
    int axis = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// What the three pages share: white background, Enter and Escape for the
// dialog, pictures for the fields that take the focus.
class CCircuitDetailPage : public CChangeBgDialog {
public:
    explicit CCircuitDetailPage(UINT id, CWnd* parent) : CChangeBgDialog(id, parent) {}
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The dialog the tab control belongs to.
    CWnd* DetailDialog() const;
    void ShowPicture(UINT bitmap) const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The picture of a control that took the focus (0 none).
    virtual UINT PictureOfFocus(int id) const = 0;
    void SwitchImeOff(std::initializer_list<int> ids);
    void SetSpin(int id, int low, int high);
};

class CCircuitDetailGridDialog : public CCircuitDetailPage {
public:
    enum { IDD = 236 };
    explicit CCircuitDetailGridDialog(CWnd* parent = nullptr) : CCircuitDetailPage(IDD, parent) {}

    UINT m_nLines = 0, m_nLineInterval = 0, m_nLineStep = 0;
    UINT m_nRows = 0, m_nRowInterval = 0, m_nRowStep = 0;
    UINT m_nOffsetX = 0, m_nOffsetY = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    UINT PictureOfFocus(int id) const override;
};

class CCircuitDetailLineNbDialog : public CCircuitDetailPage {
public:
    enum { IDD = 237 };
    explicit CCircuitDetailLineNbDialog(CWnd* parent = nullptr) : CCircuitDetailPage(IDD, parent) {}
    ~CCircuitDetailLineNbDialog() override;

    int m_nLineMethod = -1, m_nRowMethod = -1;
    CString m_strLineStart, m_strRowStart;
    int m_bLineZeroOff = 0, m_bRowZeroOff = 0, m_bItalic = 0;
    int m_nLineOffsetX = 0, m_nLineOffsetY = 0, m_nRowOffsetX = 0, m_nRowOffsetY = 0;
    UINT m_nSize = 0;

    // The method its combo shows now (-1 before the page exists).
    int CurrentMethod(int axis) const;
    void UpdateEnabling();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    UINT PictureOfFocus(int id) const override;
    afx_msg void OnLineMethod();
    afx_msg void OnRowMethod();
    afx_msg void OnCheckClicked();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void MethodChanged(int axis);
    int m_shownMethod[2] = {-1, -1};
    HWND m_lastFocus = nullptr;
    CCircuitStartEdit m_startEdits[2];
};

class CCircuitDetailHHDialog : public CCircuitDetailPage {
public:
    enum { IDD = 239 };
    explicit CCircuitDetailHHDialog(CWnd* parent = nullptr) : CCircuitDetailPage(IDD, parent) {}

    UINT m_nLeftLines = 0, m_nRightOffset = 0;
    CString m_strLineStart, m_strRowStart;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    UINT PictureOfFocus(int id) const override;
    afx_msg void OnShowWindow(BOOL show, UINT status);
    DECLARE_MESSAGE_MAP()

private:
    CCircuitStartEdit m_startEdits[2];
};

class CCircuitDetailDialog : public CDialog {
public:
    enum { IDD = 235, IDC_TAB = 1098, IDC_PICTURE = 1071, IDC_HELP_BUTTON = 1388 };

    explicit CCircuitDetailDialog(CWnd* parent = nullptr);
    ~CCircuitDetailDialog() override;

    // The record edited: the caller copies it in before and out after OK.
    CPageInfo m_PageInfo;

    CCircuitDetailGridDialog m_gridPage;
    CCircuitDetailLineNbDialog m_addressPage;
    CCircuitDetailHHDialog m_hhPage;
    CPictureGuidanceWnd m_picture;
    CTabCtrl m_tab;

    // The tab shown when the dialog last closed, for the process.
    static int& LastTab();
    void SelectTab(int index);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnTabChange(NMHDR* notify, LRESULT* result);
    afx_msg void OnShowWindow(BOOL show, UINT status);
    afx_msg void OnDestroy();
    afx_msg void OnHelpButton();
    afx_msg LRESULT OnPicture(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMethodQuery(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void LoadPages();
    void StoreRecord();
    BOOL m_bShownOnce = FALSE;
};

// Runs the dialog over a copy of the record; on OK the copy replaces it.
INT_PTR KvRunCircuitDetailDialog(CWnd* parent, CPageInfo& record);
