#pragma once
// CDevClipDialog ("Convert a clip file into a drawing file", template 565):
// lists the symbols and formats stored in a clip file and asks how they are
// to be stored: over the files of the same names, under aliases, or inside a
// ZMX drawing. It only reads the clip file; the frame converts.

#include "controls/FontComboBox.h"
#include "platform/win/Dialog.h"
#include "platform/win/MsgMap.h"
#include "uitools/ListCtrlEx.h"

#include <vector>

#define IDD_DEV_CLIP 565

class CFile;

// One stored item as the listing found it.
struct KvClipListEntry {
    CString fileName;  // the library or format path the record names
    int number = 0;    // symbols: the header's number
    CString name;      // the name in the item's header
};

class CDevClipDialog : public CDialog {
public:
    static constexpr int IDC_GENERAL_FONT_LABEL = 1862;
    static constexpr int IDC_GENERAL_FONT = 1863;
    static constexpr int IDC_SYMBOL_LIST = 1864;
    static constexpr int IDC_FORMAT_LIST = 1865;
    static constexpr int IDC_MODE_OVERWRITE = 1866;
    static constexpr int IDC_MODE_ALIAS = 1867;
    static constexpr int IDC_MODE_ZMX = 1868;
    static constexpr int IDC_SYMBOL_ALIAS = 1869;
    static constexpr int IDC_FORMAT_ALIAS = 1870;
    static constexpr int IDC_SYMBOL_ALIAS_LABEL = 1871;
    static constexpr int IDC_FORMAT_ALIAS_LABEL = 1872;
    static constexpr int IDC_ALIAS_NOTE = 1873;
    static constexpr int IDC_CAUTION_TITLE = 1874;
    static constexpr int IDC_CAUTION_SAME = 1875;
    static constexpr int IDC_CAUTION_ADVICE = 1876;
    static constexpr int IDC_HELP_BUTTON = 1388;
    static constexpr int kAliasLimit = 10;

    explicit CDevClipDialog(CWnd* pParent = nullptr);
    ~CDevClipDialog() override;

    // Reads the stored items of a clip file; FALSE (after its message) when
    // the file cannot be read or is no clip file.
    static BOOL ListClipFile(const CString& path, std::vector<KvClipListEntry>& symbols,
                             std::vector<KvClipListEntry>& formats);

    CFontComboBox m_FontCombo;
    CListCtrlEx m_SymbolList;
    CListCtrlEx m_FormatList;
    int m_nMode = 0;
    CString m_strSymbolAlias;
    CString m_strFormatAlias;
    CString m_strClipPath;
    int m_bGeneralFont = 0;
    // After OK: the chosen general font (empty when none).
    CString m_strGeneralFont;
    BYTE m_nGeneralFontCharSet = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    afx_msg void OnModeClicked();
    afx_msg void OnHelpButton();
    DECLARE_MESSAGE_MAP()

private:
    void EnableModeControls();
    BOOL CheckAlias(int editId, const CString& alias);
};
