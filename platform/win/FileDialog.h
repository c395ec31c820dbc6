#pragma once
// CFileDialog: the class library's open and save dialog over
// GetOpenFileName/GetSaveFileName. Filters use the class library's syntax
// ("Text (*.txt)|*.txt|All (*.*)|*.*||"); multi-select answers are walked
// with GetStartPosition/GetNextPathName.

#include "platform/win/CommDlg.h"
#include "platform/win/Dialog.h"

#include <vector>

class CFileDialog : public CDialog {
    DECLARE_DYNAMIC(CFileDialog)
public:
    explicit CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
                         CWnd* pParentWnd = nullptr, DWORD dwSize = 0, BOOL bVistaStyle = TRUE);
    ~CFileDialog() override;

    // The settings the program may change before DoModal; lpstrFile may be
    // pointed at the program's own larger buffer (with nMaxFile).
    OPENFILENAME m_ofn{};

    // IDOK or IDCANCEL.
    INT_PTR DoModal() override;

    CString GetPathName() const;
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    CString GetFolderPath() const;
    BOOL GetReadOnlyPref() const { return (m_ofn.Flags & OFN_READONLY) != 0; }
    POSITION GetStartPosition() const;
    CString GetNextPathName(POSITION& pos) const;
    // A child template of the program's: the toolkit's dialog then shows a
    // panel host below its own part, which a derived dialog fills in
    // OnInitDone (the template is the derived dialog's to create).
    void SetTemplate(UINT nWin3ID, UINT nWin4ID);

    // What happens in a dialog with a child template, while it runs.
    virtual void OnInitDone() {}
    virtual void OnFileNameChange() {}
    virtual void OnFolderChange() {}
    // The panel's host while the dialog runs, else null.
    CWnd* GetPanelHost() const;
    // The file under the selection while it runs (empty: none).
    CString GetCurrentPath() const { return m_strCurrentPath; }
    // Ends the running dialog with OK and the path; FALSE when none runs.
    BOOL AcceptPath(const CString& path);
    // A label for a control of the dialog (the OK button's, IDOK).
    void SetControlText(int nID, LPCTSTR lpsz);
    CString GetControlText(int nID) const;

protected:
    BOOL m_bOpenFileDialog;
    CString m_strFilter;           // the filter with its separators made NULs
    std::vector<wchar_t> m_szFileName;
    std::vector<wchar_t> m_szFileTitle;
    CString m_strDefExt;
    UINT m_nChildTemplate = 0;
    std::vector<std::pair<int, CString>> m_controlTexts;
    // The answer as a list of full paths.
    std::vector<CString> Paths() const;

private:
    class CPanelLink;
    friend class CPanelLink;
    HWND m_hPanelHost = nullptr;
    CString m_strCurrentPath;
};
