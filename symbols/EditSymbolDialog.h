#pragma once
// "Edit Symbol File" (template 500): the 9999 places of a library beside
// those of a reference library. Symbols move within the edited list, come
// over from the reference list, places are emptied and inserted; Decide
// rebuilds the library in a new file and puts it in place of the old one.

#include "platform/core/StringArray.h"
#include "platform/win/ButtonST.h"
#include "platform/win/Dialog.h"
#include "symbols/SymbolFileTools.h"
#include "symbols/SymbolWnd.h"
#include "uitools/ListCtrlEx.h"

#include <memory>
#include <vector>

class CEditSymbolDialog : public CDialog {
public:
    // A row's tag: bit 0 holds a symbol, bits 1-15 the library index, bits
    // 16-31 the symbol's number in that library.
    static DWORD MakeTag(int library, int number, bool present)
    {
        return (static_cast<DWORD>(number & 0xFFFF) << 16) | (static_cast<DWORD>(library & 0x7FFF) << 1) |
               (present ? 1u : 0u);
    }
    static bool TagPresent(DWORD tag) { return (tag & 1u) != 0; }
    static int TagLibrary(DWORD tag) { return static_cast<int>((tag >> 1) & 0x7FFF); }
    static int TagNumber(DWORD tag) { return static_cast<int>(tag >> 16); }

    explicit CEditSymbolDialog(CWnd* parent = nullptr, KvSymbolFileHost host = {});
    ~CEditSymbolDialog() override;

    CString m_strEditName;  // handed over: the library the symbol bar shows
    CListCtrlEx m_EditList;
    CListCtrlEx m_RefList;
    // Open and CSV of each list, the edited one first.
    CButtonST m_btnOpenEdit, m_btnOpenRef, m_btnExportEdit, m_btnExportRef;

    // Reads a library into a list; false (the list kept) when it cannot be
    // read. index receives the library's index copy.
    bool ReadLibraryIntoList(const CString& name, CListCtrlEx& list, std::vector<BYTE>& index);
    // The list's names as "number","name" lines (9999, CR LF); false after
    // a message when the file cannot be written.
    bool ExportList(const CString& name, const CString& csvPath);
    // Applies the edited list to the library; false when nothing changed.
    bool Apply();
    int FindOrAddLibrary(const CString& name);
    CString LibraryPath(const CString& name) const;
    CString m_strRefName;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    afx_msg void OnOpenEdit();
    afx_msg void OnOpenReference();
    afx_msg void OnExportEdit();
    afx_msg void OnExportReference();
    afx_msg void OnHelp();
    afx_msg void OnListChanged();
    afx_msg void OnEditKey();
    afx_msg void OnRefKey();
    afx_msg void OnClickEdit(NMHDR* nm, LRESULT* result);
    afx_msg void OnClickRef(NMHDR* nm, LRESULT* result);
    afx_msg LRESULT OnOverwriteQuestion(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

public:
    void InsertEmpty();
    void EmptySelected();

private:
    CString ChooseLibrary(bool forEdit);
    void Export(const CString& name);
    void ShowPreview(CListCtrlEx& list, int row);
    void UpdateButtons();
    void SetupList(CListCtrlEx& list);

    KvSymbolFileHost m_host;
    CStringArray m_Libraries;
    int m_nEditLib = -1;
    std::vector<BYTE> m_EditIndex;
    std::vector<BYTE> m_RefIndex;
    CSymbolWnd m_Preview{TRUE};
    CString m_strPreviewName;
};
