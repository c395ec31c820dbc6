#pragma once
// CCircuitChgBanti ("Batch Alteration for Line/Row Address", template
// 515): the line and row address settings written into many circuit pages
// at once, picked in a page list with a preview or copied from one page.
//
// The page record keeps one offset pair and one zero-padding flag for both
// axes: the record takes those of the line address while it is shown, else
// those of the row address, and a copy from a page gives both axes the
// record's values.

#include "document/PageList.h"
#include "platform/core/String.h"
#include "platform/win/Dialog.h"
#include "platform/win/Edit.h"

#include <memory>

class CLentraxDoc;
class CPageInfo;
class IPagePreview;

// One axis of the dialog: method 0 letters, 1 numbers, 2 nothing.
struct KvAddressAxisSettings {
    int method = 1;
    CString start;
    CString rightStart;
    int step = 1;
    int offsetX = 0;
    int offsetY = 0;
    int zeroPad = 1;
};

// Line address (axis 0) and row address (axis 1), the size and italic.
struct KvLineRowSettings {
    KvAddressAxisSettings axis[2];
    int size = 30;
    int italic = 0;
};

// "0" unless the text begins with a digit; "A" unless it begins with a
// capital letter.
void KvMakeNumericText(CString& text);
void KvMakeLetterText(CString& text);
// The settings from the profile section CCBANTI with their defaults, and
// back.
KvLineRowSettings KvReadLineRowProfile();
void KvWriteLineRowProfile(const KvLineRowSettings& settings);
// The page record Execute hands to the document.
CPageInfo KvLineRowRecord(const KvLineRowSettings& settings);
// The settings a page record holds, as the copy from a page shows them.
KvLineRowSettings KvLineRowSettingsOf(const CPageInfo& page);

// A start edit: letters alone (in capitals, replacing the text) while its
// axis counts in letters, digits alone while it counts in numbers.
class CLineRowStartEdit : public CEdit {
public:
    int (*method)(const CWnd* dialog, int axis) = nullptr;
    int axis = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CCircuitChgBanti : public CDialog {
public:
    enum {
        IDD = 515,
        IDC_PAGE_LIST = 1427,
        IDC_SELECT_ALL = 1431,
        IDC_EXECUTE = 1607,
        IDC_COPY_PAGE = 1847,
        IDC_HELP_BUTTON = 1388,
        IDC_PREVIEW_FRAME = 1064,
        IDC_SIZE = 1111,
        IDC_SIZE_SPIN = 1112,
        IDC_ITALIC = 1095,
    };
    // Per axis (line, row): method, start, right half, step, spin, X, spin,
    // Y, spin, zero padding.
    static constexpr UINT kAxisIds[2][10] = {{1089, 1087, 1088, 1076, 1077, 1103, 1104, 1105, 1106, 1090},
                                             {1093, 1091, 1092, 1082, 1083, 1107, 1108, 1109, 1110, 1094}};

    // view: the active view that takes message 33515; null sends the
    // settings to the document's service host directly.
    CCircuitChgBanti(CLentraxDoc& doc, CWnd* view, CWnd* parent = nullptr);
    ~CCircuitChgBanti() override;

    KvLineRowSettings m_settings;

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnDestroy();
    afx_msg void OnListClick(NMHDR* notify, LRESULT* result);
    afx_msg void OnListDoubleClick(NMHDR* notify, LRESULT* result);
    afx_msg void OnListKeyDown(NMHDR* notify, LRESULT* result);
    afx_msg void OnPreviewCommand();
    afx_msg void OnSelectAll();
    afx_msg void OnLineMethod();
    afx_msg void OnRowMethod();
    afx_msg void OnCopyPage();
    afx_msg void OnExecute();
    afx_msg void OnHelpButton();
    DECLARE_MESSAGE_MAP()

private:
    void UpdateEnabling();
    void ShowPreview();
    void MethodChanged(int axis);

    CLentraxDoc& m_doc;
    CWnd* m_pView;
    CPageList m_PageList;
    CLineRowStartEdit m_startEdits[2][2];
    std::unique_ptr<IPagePreview> m_pPreview;
};

// Edit > Circuit Batch Alteration > Batch Alteration for Line/Row Address
// (command 33514) over the active drawing and its view.
void KvOnBatchLineRowAddresses(CLentraxDoc& doc, CWnd* view);
