#pragma once
// The page information of a drawing exported to and imported from a
// comma-separated file: CExportPageInfoDialog (template 675) and
// CImportPageInfoDialog (template 676) choose the file and the columns;
// the import dialog also reads and checks the whole file and asks before
// the frame changes anything.

#include "platform/core/String.h"
#include "platform/win/Dialog.h"
#include "platform/win/MsgMap.h"

#include <vector>

#define IDD_EXPORT_PAGEINFO 675
#define IDD_IMPORT_PAGEINFO 676

inline constexpr UINT ID_EXPORT_PAGE_INFO = 33782;
inline constexpr UINT ID_IMPORT_PAGE_INFO = 33781;

// One accepted line of an imported file: its page number and every field
// of the line in file order, the page number field first.
struct KvPageInfoLine {
    int page = 0;
    std::vector<CString> fields;
};

// What a read of a page information file found. The records are sorted by
// page; a repeated page goes before the earlier line of that page.
struct KvPageInfoFile {
    std::vector<KvPageInfoLine> records;
    bool incomplete = false;  // a line was dropped or a page repeated
    size_t maxFields = 0;     // the largest field count of the accepted lines
};

// The page number a line's first field gives: its leading decimal number
// after blanks and an optional sign, 0 without digits.
int KvPageInfoLineNumber(const CString& field);
// Splits the text into lines (a trailing CR removed) and files each.
void KvParsePageInfoText(const CString& text, KvPageInfoFile& file);
// The bytes of a file: UTF-16LE after the mark FF FE, else 8-bit text.
// FALSE for bytes that are no text (a UTF-16 body of odd length, a NUL).
BOOL KvDecodePageInfoBytes(const std::string& bytes, CString& text);

// The ten column switches of both dialogs, page number first.
inline constexpr int kPageInfoItemCount = 10;

class CPageInfoDialogBase : public CDialog {
public:
    static constexpr int IDC_PATH = 1119;
    static constexpr int IDC_BROWSE = 1300;
    static constexpr int IDC_PAGE_NUMBER = 2316;
    static constexpr int IDC_DEVICE_CODE = 2301;
    static const int kItemControls[kPageInfoItemCount];

    CString m_strPath;
    int m_nItems[kPageInfoItemCount] = {};

    // The nine page-record columns switched on, as files/'s field bits.
    UINT CheckedFields() const;
    int CheckedCount() const;

protected:
    CPageInfoDialogBase(UINT templateId, BOOL import, CWnd* parent);
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Reads the controls; FALSE (with a message when no file is named) to
    // keep the dialog open, else the page number column is always on and
    // the other switches are kept for the next time.
    BOOL TakeChoices();

    afx_msg void OnBrowse();
    afx_msg void OnPageNumber();
    DECLARE_MESSAGE_MAP()

private:
    BOOL m_bImport;
};

class CExportPageInfoDialog : public CPageInfoDialogBase {
public:
    explicit CExportPageInfoDialog(CWnd* parent = nullptr);

protected:
    void OnOK() override;
};

class CImportPageInfoDialog : public CPageInfoDialogBase {
public:
    explicit CImportPageInfoDialog(CWnd* parent = nullptr);

    // Filled by OK: the lines to apply, in the order the frame applies them.
    KvPageInfoFile m_File;

protected:
    void OnOK() override;
    afx_msg void OnDeviceCode();
    DECLARE_MESSAGE_MAP()
};

// The frame's commands on a drawing (the project tree's, of kind ZMW,
// PDW, ZMX or PDG): the dialog, then the file or the page records.
void KvOnExportPageInfo(const CString& drawing);
void KvOnImportPageInfo(const CString& drawing);
