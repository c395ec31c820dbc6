#pragma once
// CPageInfo: the record a drawing keeps for each page. This holds the
// members the page blocks of the file library carry; the page-file library
// adds the rest of what a page record stores.
//
// m_FileInfo and m_FileApl keep the page block as last read, so that the
// block's fields that no member names come back unchanged when the page is
// written again. Equality compares the named members only.

#include "fileformats/kvfile/DataApl.h"
#include "fileformats/kvfile/DataInfo.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <cstdint>

class CPageInfo {
public:
    CPageInfo();
    CPageInfo(const CPageInfo& src) = default;
    CPageInfo& operator=(const CPageInfo& src) = default;

    bool operator==(const CPageInfo& other) const;
    bool operator!=(const CPageInfo& other) const { return !(*this == other); }

    // Stamps the edit time with now.
    void CurrentTimeSet();

    int m_nRecordCount = 0;        // entities on the page
    CString m_strPageName;         // page name (40)
    CString m_strDeviceCode;       // *DV (10)
    CString m_strSheetName;        // sheet name (14)
    CString m_strTitle;            // title (20)
    CString m_strDrafter;          // drafted by (9 in the old block)
    CString m_strText4;            // page texts 4 and 5 (10 each)
    CString m_strText5;
    WORD paperKind = 0;            // 0 A4 portrait .. 6 A0
    WORD pageKind = 0;             // 0 hard, 1 ladder ... 9 cycle diagram
    WORD gridLayout = 0;           // 0 normal, 1 exchanged, 2 two columns
    std::int32_t gridOriginX = 0;
    std::int32_t gridOriginY = 0;  // from the top of the sheet
    WORD rowCount = 0;
    WORD columnCount = 0;
    WORD rowPitch = 0;
    WORD columnPitch = 0;
    std::int64_t m_tmCreate = 0;   // seconds since 1970, 0 none
    std::int64_t m_tmUpdate = 0;
    int m_bMarking = 0;            // the page holds review markings

    // Kept by the page-file library beside the page block (lost in the old
    // family's block until its extension records come).
    std::int64_t m_tmPrint = 0;    // last printed, 0 never
    int m_bPrintMark = 0;          // marked for printing
    CString m_strFormatName;       // the page's format file
    CString m_strSymbolLibrary;    // the page's symbol library
    // Layer sets: bit n is bit n % 32 of word n / 32.
    DWORD m_dwLayerDisp[8] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
                              0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    DWORD m_dwLayerLock[8] = {};
    DWORD m_dwLayerPrint[8] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
                               0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};

    DataInfo m_FileInfo;
    DataApl m_FileApl;
};
