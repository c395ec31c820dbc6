/*
 * Writes one PLC program number into the records of the selected pages. The base dialog supplies
 * the page list and buttons; Apply carries the chosen combo index into the records, then brings
 * the frame, list, symbol connections and page views up to date. The document's drawing data is
 * refreshed just once, after the modal dialog closes, if Apply wrote anything.
 */
#include "exchange/CollectiveChangeProgramNbDlg.h"

#include "circuit/PageServices.h"
#include "document/LentraxDoc.h"
#include "files/DocumentHeaderServices.h"
#include "files/DocumentPageWalk.h"
#include "outside/flatten/PageInfo.h"
#include "outside/streamer/PcTable.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WaitCursor.h"

namespace {

constexpr DWORD kProgramHelpContext = 99272;
constexpr UINT IDS_PROGRAM_NB_ITEM = 24846;
constexpr int kProgramNbChoices = 3;

}  // namespace

CCollectiveChangeProgramNbDlg::CCollectiveChangeProgramNbDlg(CObList* entries, CLentraxDoc* doc, CWnd* parent)
    : CCollectiveChangePageDlg(IDD, 14, kProgramHelpContext, entries, doc, parent)
{
}

void CCollectiveChangeProgramNbDlg::DoDataExchange(CDataExchange* pDX)
{
    CCollectiveChangePageDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PROGRAM, m_Program);
    DDX_CBIndex(pDX, IDC_PROGRAM, m_nProgram);
}

BOOL CCollectiveChangeProgramNbDlg::OnInitDialog()
{
    CString pattern;
    pattern.LoadString(IDS_PROGRAM_NB_ITEM);
    CCollectiveChangePageDlg::OnInitDialog();
    SetControlInfo(IDC_PROGRAM, kStretch, kFixed, FALSE);
    m_Program.ResetContent();
    for (int i = 1; i <= kProgramNbChoices; ++i) {
        CString item;
        item.Format(pattern.GetString(), i);
        m_Program.AddString(item);
    }
    // The base OnInitDialog has already moved m_nProgram to the combo, but it was still empty
    // then, so the choice is set again once the items exist.
    m_Program.SetCurSel(m_nProgram);
    return TRUE;
}

bool CCollectiveChangeProgramNbDlg::Apply(const CWordArray& pages)
{
    // A combo with no choice yields -1, which is refused here before anything is marked as
    // executed.
    if (m_nProgram < 0 || m_nProgram >= kProgramNbChoices)
        return false;
    m_bExecuted = TRUE;
    CWaitCursor wait;
    CPageInfo source;
    // The record holds the zero-based index: the item numbered 2 is stored as 1.
    source.m_nProgramNo = static_cast<WORD>(m_nProgram);
    BatchSetPageInfo(*m_pDoc, pages, source, kPageInfoProgramNumber, FALSE);
    SendPageInfosToFrame(*m_pDoc, pages);
    Refill(pages);
    m_pDoc->ReconnectSymbolsOfPages(pages);
    CPageServices(*m_pDoc).InvalidatePageListViews(pages);
    return true;
}

BOOL KvCanBatchProgramNumber(const CLentraxDoc* doc)
{
    if (!KvCanBatchPageRecords(doc))
        return FALSE;
    const int type = CPcTable::GetType(doc->m_ZbnHeader.plcType);
    return type == 3 || type == 4 ? TRUE : FALSE;
}

void KvOnBatchProgramNumber(CLentraxDoc& doc)
{
    CCollectiveChangeProgramNbDlg dialog(&doc.m_RefManagers, &doc);
    dialog.DoModal();
    if (dialog.m_bExecuted)
        doc.RefreshDrawingData(0);
}
