#include "outside/flatten/PageInfo.h"

#include "platform/core/Time.h"

#include <algorithm>
#include <cstring>
#include <iterator>

CPageInfo::CPageInfo()
{
    std::memset(&m_FileInfo, 0, sizeof m_FileInfo);
    std::memset(&m_FileApl, 0, sizeof m_FileApl);
}

void CPageInfo::CurrentTimeSet()
{
    m_tmUpdate = CTime::GetCurrentTime().GetTime();
}

bool CPageInfo::operator==(const CPageInfo& o) const
{
    return m_nRecordCount == o.m_nRecordCount && m_strPageName == o.m_strPageName &&
           m_strDeviceCode == o.m_strDeviceCode && m_strSheetName == o.m_strSheetName &&
           m_strTitle == o.m_strTitle && m_strDrafter == o.m_strDrafter && m_strText4 == o.m_strText4 &&
           m_strText5 == o.m_strText5 && paperKind == o.paperKind && pageKind == o.pageKind &&
           gridLayout == o.gridLayout && gridOriginX == o.gridOriginX && gridOriginY == o.gridOriginY &&
           rowCount == o.rowCount && columnCount == o.columnCount && rowPitch == o.rowPitch &&
           columnPitch == o.columnPitch && m_tmCreate == o.m_tmCreate && m_tmUpdate == o.m_tmUpdate &&
           m_bMarking == o.m_bMarking && m_tmPrint == o.m_tmPrint && m_bPrintMark == o.m_bPrintMark &&
           m_strFormatName == o.m_strFormatName && m_strSymbolLibrary == o.m_strSymbolLibrary &&
           std::equal(std::begin(m_dwLayerDisp), std::end(m_dwLayerDisp), std::begin(o.m_dwLayerDisp)) &&
           std::equal(std::begin(m_dwLayerLock), std::end(m_dwLayerLock), std::begin(o.m_dwLayerLock)) &&
           std::equal(std::begin(m_dwLayerPrint), std::end(m_dwLayerPrint), std::begin(o.m_dwLayerPrint));
}
