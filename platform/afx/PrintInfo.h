#pragma once
// CPrintInfo: one print job or preview of a view. The view's print loop
// hands it to OnPreparePrinting, OnBeginPrinting, OnPrepareDC, OnPrint and
// OnEndPrinting; m_rectDraw is the printable area of the current page in
// logical units.

#include "platform/core/Rect.h"
#include "platform/win/PrintDialog.h"

#define AFX_IDP_NO_PRINTER 61785
#define AFX_IDP_FAILED_TO_START_PRINT 61786
// A print job that started and could not be finished (its file not written).
#define AFX_IDP_FAILED_TO_PRINT 61810

struct CPrintInfo {
    CPrintInfo();
    ~CPrintInfo();
    CPrintInfo(const CPrintInfo&) = delete;
    CPrintInfo& operator=(const CPrintInfo&) = delete;

    CPrintDialog* m_pPD;          // the job's printer, with or without asking
    BOOL m_bDirect = FALSE;       // no dialog: the held printer and the set pages
    BOOL m_bPreview = FALSE;      // drawn for the preview, not the printer
    BOOL m_bContinuePrinting = TRUE;
    UINT m_nCurPage = 1;
    UINT m_nNumPreviewPages = 1;
    LPVOID m_lpUserData = nullptr;
    CRect m_rectDraw;
    CString m_strPageDesc;

    void SetMinPage(UINT nMinPage) { m_pPD->m_pd.nMinPage = static_cast<WORD>(nMinPage); }
    void SetMaxPage(UINT nMaxPage) { m_pPD->m_pd.nMaxPage = static_cast<WORD>(nMaxPage); }
    UINT GetMinPage() const { return m_pPD->m_pd.nMinPage; }
    UINT GetMaxPage() const { return m_pPD->m_pd.nMaxPage; }
    // The chosen range; all pages when none was chosen.
    UINT GetFromPage() const;
    UINT GetToPage() const;
    UINT GetOffsetPage() const { return m_nOffsetPage; }

    UINT m_nOffsetPage = 0;
};
