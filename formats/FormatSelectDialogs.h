#pragma once
// The two format pickers over the program-wide format list, each with a
// small preview of the format under the selection:
// CSelectFormatDialog (template 597) picks any format by file name;
// CFormatDetailDlg (template 396) picks one among the formats of a paper kind.
// The list belongs to the main frame, whose worker thread rebuilds it; the
// dialogs read a copy taken under the list's busy flag, so an entry they
// hand back stays valid whatever the worker does afterwards.

#include "controls/ResizingDialog.h"
#include "platform/core/String.h"
#include "platform/win/Dialog.h"
#include "uitools/ListCtrlEx.h"

#include <functional>
#include <vector>

class CPagePreview;

// One format of the list: paper kind (0..6), file name without folder and
// extension, the format's own name, and the file's full path.
struct KvFormatListEntry {
    int paperKind = 0;
    CString file;
    CString title;
    CString path;
};

// What the pickers need of the program: the format list, whether the
// active drawing is of the old file family (whose pages hold 12-character
// format names) and where a format file lies. The defaults answer an empty
// list, "no" and the name itself.
class CFormatListSource {
public:
    virtual ~CFormatListSource();
    // A copy of the list in its order; false (and nothing) while another
    // party holds the list.
    virtual bool CopyFormatList(std::vector<KvFormatListEntry>& entries);
    virtual bool IsActiveDocOldFormat();
    // The full path of a format file from its name (the program's format
    // folder and the extension the active drawing's family uses); by
    // default the name as given.
    virtual CString GetFormatFilePath(const CString& name);
};

// The source in force; KvSetFormatListSource(nullptr) puts the default back.
// The caller keeps ownership.
CFormatListSource& KvFormatListSource();
void KvSetFormatListSource(CFormatListSource* source);

// The rows a picker lists: every entry (paperKind < 0) or those of one paper
// kind; with oldFamily, file names longer than 12 characters are left out.
std::vector<KvFormatListEntry> KvFormatRowsFor(const std::vector<KvFormatListEntry>& list, int paperKind,
                                               bool oldFamily);

// Format Selection over parent, starting at the file name: the chosen
// format's full path, empty when nothing was chosen.
CString KvChooseFormatFile(HWND parent, const CString& current);

// What both pickers share: the rows they list (file name, format name) and
// the preview of the format under the selection.
class CFormatPickerPart {
public:
    CFormatPickerPart() = default;
    ~CFormatPickerPart();
    CFormatPickerPart(const CFormatPickerPart&) = delete;
    CFormatPickerPart& operator=(const CFormatPickerPart&) = delete;

    // The preview over the dialog's frame control, and the list's columns.
    void Open(CWnd* dialog, int previewFrameId, CListCtrlEx& list, int width0, int width1);
    // Lists the rows of a paper kind (every kind: -1); onRow(index, row)
    // after each row is added.
    void Fill(CListCtrlEx& list, int paperKind, const std::function<void(int index, int row)>& onRow);
    // Previews the format of a file name, unless it is the one shown.
    void Preview(const CString& file);
    void Close();

    std::vector<KvFormatListEntry> rows;
    CString previewed;
    int previewCount = 0;

private:
    void Draw();
    CPagePreview* m_pPreview = nullptr;  // owned
};

class CSelectFormatDialog : public CDialog {
public:
    enum { IDD = 597 };
    explicit CSelectFormatDialog(CWnd* parent = nullptr);
    ~CSelectFormatDialog() override;
    CSelectFormatDialog(const CSelectFormatDialog&) = delete;
    CSelectFormatDialog& operator=(const CSelectFormatDialog&) = delete;

    // In: the current file name (may be empty). Out after OK: the chosen
    // name, empty when nothing was chosen (the caller then keeps its value).
    CString m_strFileName;
    // Out: the paper kind of the chosen format.
    int m_nPaperKind = 0;

    CListCtrlEx m_list;
    // The file name previewed now.
    const CString& PreviewedName() const { return m_part.previewed; }
    int PreviewCount() const { return m_part.previewCount; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnDestroy();
    afx_msg void OnListClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnFollowSelection();
    DECLARE_MESSAGE_MAP()

private:
    void FillList();
    CFormatPickerPart m_part;
};

class CFormatDetailDlg : public CResizingDialog {
public:
    enum { IDD = 396 };
    explicit CFormatDetailDlg(CWnd* parent = nullptr);
    ~CFormatDetailDlg() override;
    CFormatDetailDlg(const CFormatDetailDlg&) = delete;
    CFormatDetailDlg& operator=(const CFormatDetailDlg&) = delete;

    // In: the paper kind of the pages the format is for.
    int m_nPaperKind = 0;
    // Out after OK: the chosen entry (always set after OK).
    bool m_bChosen = false;
    KvFormatListEntry m_chosen;

    CListCtrlEx m_list;
    const CString& PreviewedName() const { return m_part.previewed; }
    int PreviewCount() const { return m_part.previewCount; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnDestroy();
    afx_msg void OnListClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnFollowSelection();
    DECLARE_MESSAGE_MAP()

private:
    CFormatPickerPart m_part;  // item data indexes its rows
};
