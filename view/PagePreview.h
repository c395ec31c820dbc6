#pragma once
// Read-only pictures of one page of a drawing file, or of a format, in a
// drawing view fastened onto a static control of a dialog:
// CPagePreview (the owner dialogs, the map window, the file-open dialog)
// and CPagePreviewDlg, the main frame's floating Page Preview window.
// Pages come from the main frame (which reads them from the open document
// or the file) and belong to the preview; a format belongs to the format
// cache and is never freed here.

#include "document/PageDialogLink.h"
#include "platform/win/Dialog.h"
#include "view/LentraxView.h"

#include <memory>

class CDataContainer;
class CLentraxDoc;

// ---- what the previews ask of the main frame ----
// wParam: the path (const wchar_t*), lParam: the page number; the answer is
// a new CDataContainer with a copy of that page owned by the caller, or 0.
constexpr UINT FM_READ_PREVIEW_PAGE = 33492;      // 0x82D4: for CPagePreview
constexpr UINT FM_READ_PREVIEW_DLG_PAGE = 32992;  // 0x80E0: for the Page Preview dialog
// wParam: CDoublePoint* (world, valid during the call): centre the active view there.
constexpr UINT FM_CENTRE_ACTIVE_VIEW = 33521;     // 0x82F1
// Posted when the Page Preview dialog has closed; the frame deletes it.
constexpr UINT ID_FRAME_PAGE_PREVIEW_CLOSED = 33322;  // 0x822A

constexpr UINT IDD_PAGE_PREVIEW = 401;
constexpr UINT IDC_PREVIEW_FRAME = 1064;

// The offset that centres a paper of paperW × paperH pixels in a client of
// clientW × clientH; the renderer subtracts it from every point.
CPoint KvPreviewCentringOffset(int clientW, int clientH, int paperW, int paperH);

class CPagePreview : public CLentraxView {
public:
    CPagePreview();
    ~CPagePreview() override;
    CPagePreview(const CPagePreview&) = delete;
    CPagePreview& operator=(const CPagePreview&) = delete;

    // Replaces control nID of the owner by the preview and sets it up.
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);

    // Shows page n of the drawing; nothing when path (case ignored) and
    // page are the ones shown.
    void SetDrawing(const CString& path, int page);
    // Reads the current path and page again.
    void LoadPage();
    // Shows the format file; nothing when it is the one shown.
    void SetFormat(const CString& path);
    void SetDocumentKind(int kind);
    // Scroll sizes = the client size; the page fitted again.
    void ResetScrollSizes();
    // Asks the main frame to centre the active view on the world point
    // under the pointer.
    void CentreActiveViewOnPointer();
    // The same for a pixel relative to the preview's window corner.
    void CentreActiveViewOn(CPoint windowPixel);

    // Fits the paper of that kind in the client and centres it there.
    void FitAndCentre(int paperKind);
    // Takes a page read for the preview (owned from now on; a cached page
    // held is let go, any other deleted) and looks up its format.
    void TakePage(CDataContainer* page);
    // Shows a page that others share (a cached symbol) on a sheet of the
    // paper kind; the preview holds its share while it shows it.
    void ShowSharedPage(std::shared_ptr<CDataContainer> page, int paperKind);

    CLentraxDoc* m_pPreviewDoc = nullptr;  // owned
    CString m_strPath;
    int m_nPreviewPage = 0;
    int m_bPageFromCache = 0;
    std::shared_ptr<CDataContainer> m_pSharedPage;  // set while a shared page is shown

protected:
    void SetUpPreview();
    void ReleasePage();
    void ShowHeldPage(CDataContainer* page, int fromCache, int paperKind);
    // The window's mouse input goes to the owner, as through a static
    // control that takes none.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The owner deletes the preview, not its window.
    void PostNcDestroy() override {}
};

class CPagePreviewDlg : public CDialog {
public:
    explicit CPagePreviewDlg(CWnd* pParent = nullptr);
    ~CPagePreviewDlg() override;
    CPagePreviewDlg(const CPagePreviewDlg&) = delete;
    CPagePreviewDlg& operator=(const CPagePreviewDlg&) = delete;

    // Shows page n of the drawing; the old page stays when it cannot be read.
    void SetPage(const CString& path, int page);

    BOOL OnInitDialog() override;
    void OnCancel() override;

    CString m_strPath;
    int m_nPage = 0;
    CPagePreview* m_pView = nullptr;  // owned

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnClose();
    void DeleteView();
    DECLARE_MESSAGE_MAP()
};

// A preview for the document core's page dialogs.
class CViewPagePreviewAdapter : public IPagePreview {
public:
    explicit CViewPagePreviewAdapter(CPagePreview* preview) : m_pPreview(preview) {}
    ~CViewPagePreviewAdapter() override;
    CViewPagePreviewAdapter(const CViewPagePreviewAdapter&) = delete;
    CViewPagePreviewAdapter& operator=(const CViewPagePreviewAdapter&) = delete;
    void SetDrawing(const CString& path, int page) override;
    CPagePreview* Preview() const { return m_pPreview; }

private:
    CPagePreview* m_pPreview;  // owned
};

// The page dialogs' link with the drawing view's previews; the program
// derives from it to add the format titles.
class CViewPageDialogLink : public CPageDialogLink {
public:
    std::unique_ptr<IPagePreview> CreatePagePreview(CWnd* dialog, UINT frameId) override;
    // The title the frame's format list holds for the file.
    CString GetFormatTitle(const CString& formatFile) override;
};

// Puts the view's page-dialog link and the template preview in force
// (program-wide objects).
void KvInstallViewPageDialogLink();
