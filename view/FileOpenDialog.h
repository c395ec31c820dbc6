#pragma once
// The program's file-open dialog: the open dialog with a panel that shows
// what the selected file holds: a drawing's pages with a picture of the
// chosen page, a library's symbols, or a picture of a format. A double
// click on a page opens the file at that page.

#include "platform/core/ObList.h"
#include "platform/win/Dialog.h"
#include "platform/win/FileDialog.h"

#include <utility>
#include <vector>

class CPagePreview;
class CPageList;

constexpr UINT IDD_PREVIEW_FILE_PANEL = 687;
constexpr UINT IDC_PREVIEW_ANCHOR = 6000;
constexpr UINT IDC_PREVIEW_LIST = 6001;
constexpr UINT IDC_PREVIEW_DRAWING_NAME = 1790;
constexpr UINT IDC_MARK_OLD_FORMAT = 1888;
constexpr UINT IDC_MARK_OTHER = 1889;
constexpr UINT IDC_MARK_CLIP = 1890;
constexpr UINT IDC_MARK_V71 = 1891;
constexpr UINT ID_PREVIEW_OPEN_AT_PAGE = 1224;
constexpr UINT ID_PREVIEW_KEY_CHOICE = 33522;

// The version tag of a file's first four bytes: "#ZMN" 3, "#CLP"/"#CL2" 6,
// "#V50" 2, "#C50" 5, "#V70" 1, "#C70" 4, "#V71" 7, "#C71" 8, else 1.
int KvDrawingFileTag(const BYTE* head, int length);
// The file-kind mark shown for a file beginning with these bytes.
UINT KvFileKindMark(const BYTE* head, int length);
// The same for the file at path; a file that cannot be opened gets 1889.
UINT KvFileKindMarkOf(const CString& path);

enum class KvPreviewListing { Other, Drawing, Format, Symbols, SignSymbols };
// What the panel lists for the file, by its extension (case ignored).
KvPreviewListing KvPreviewListingOf(const CString& path);
// Pixel width of the list at a screen scale (1.0 at 96 dots per inch).
int KvPreviewListWidth(double scale);

// One row per existing symbol numbered 1 to 9999: (number, name). opened
// is false when the file cannot be opened; a damaged header or index gives
// no rows.
void KvListLibrarySymbols(const CString& path, bool sign, std::vector<std::pair<int, CString>>& rows,
                          bool& opened);

class CPreviewFileDialog;
class CSymbolWnd;

// The panel below the standard part (template 687); it hands its list's
// notifications and commands to the dialog.
class CPreviewFilePanel : public CDialog {
public:
    explicit CPreviewFilePanel(CPreviewFileDialog& owner) : m_owner(owner) {}
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CPreviewFileDialog& m_owner;
};

class CPreviewFileDialog : public CFileDialog {
    DECLARE_DYNAMIC(CPreviewFileDialog)
public:
    CPreviewFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                       DWORD dwFlags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, LPCTSTR lpszFilter = nullptr,
                       CWnd* pParentWnd = nullptr);
    ~CPreviewFileDialog() override;
    CPreviewFileDialog(const CPreviewFileDialog&) = delete;
    CPreviewFileDialog& operator=(const CPreviewFileDialog&) = delete;

    // The listed path when one is listed, else the dialog's path.
    CString GetSelectedPath() const;

    // The panel's set-up in host at the screen scale; its layout. A host of
    // no size yet takes the panel's own.
    BOOL OnInitDone(CWnd* host, double scale);
    // The selection of the standard part changed to path.
    void OnFileNameChange(const CString& path);
    // The same, told by the running dialog.
    void OnInitDone() override;
    void OnFileNameChange() override { OnFileNameChange(GetCurrentPath()); }
    void OnFolderChange() override {}
    // A row chosen by click or key; a double click.
    void OnChooseRow();
    void OnListDoubleClick();
    // The panel's size changed; it went away.
    void OnPanelSize(int cx, int cy);
    void OnPanelDestroy();
    // Command 1224: take the answer and end with OK.
    void OpenAtChosenPage();
    BOOL IsEnded() const { return m_bEnded; }

    CPagePreview* m_pPreview = nullptr;  // owned
    CSymbolWnd* m_pSymbolWnd = nullptr;  // owned
    CPageList* m_pList = nullptr;        // owned
    int m_bSymbolMode = 0;
    CObList m_pageRecords{10};  // CRefManager, owned
    CString m_strListedPath;
    int m_nSelected = 0;
    int m_nListWidth = 0;
    int m_nListHeight = 0;
    int m_nHeightRest = 0;
    int m_bSymbolWndShown = 0;
    CPreviewFilePanel* m_pPanel = nullptr;  // owned
    CString m_strPath;  // the selected path of the standard part

private:
    void DeletePageRecords();
    void ShowMark(UINT mark);
    // The symbol picture up in the page picture's place, or the other way round.
    void ShowSymbolPicture(bool symbol);
    void SetNameLine(const CString& text);
    void SetPageColumns();
    void FillSymbols(const CString& path, bool sign);
    BOOL m_bEnded = FALSE;
};
