#pragma once
// CPageInfo: the record a drawing keeps for each page. The page blocks of
// the file library carry part of it; the page-file library keeps the whole
// record in a record of its own beside them.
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

    // ---- Identity ----
    int m_nRecordCount = 0;        // entities on the page
    int m_nPageNumber = 0;
    CString m_strPageName;         // page name (40)
    CString m_strDeviceCode;       // *DV (10)
    CString m_strDevicePrefix;     // put before the device names of the page
    CString m_strSheetName;        // sheet name (14)
    CString m_strSourceDrawing;    // base (original) drawing file name
    CString m_strBasicDrawingInfo;
    CString m_strBasicDrawingNo;
    WORD m_nProgramNo = 0;         // program number index 0..2
    WORD m_nChangingNo = 0;
    WORD m_nClassNo = 0;           // classification number
    WORD m_nPageClass = 0;
    CString m_strTitle;            // title (20)
    CString m_strText1;            // page texts 1 to 7
    CString m_strText2;
    CString m_strText3;
    CString m_strText4;            // (10 each in the page block)
    CString m_strText5;
    CString m_strText6;
    CString m_strText7;
    CString m_strComment[5];       // page comments 1 to 5
    CString m_strDrafter;          // drafted by (9 in the old block)
    CString m_strReviser;          // revised by
    CString m_strPlcLabel;
    int m_nPlcUnit = 0;            // PLC unit number
    int m_nCpuIndex = 0;

    // ---- Dates (seconds since 1970, 0 none) ----
    std::int64_t m_tmCreate = 0;
    std::int64_t m_tmUpdate = 0;
    std::int64_t m_tmPrint = 0;    // last printed, 0 never
    std::int32_t m_nV70Carry = 0;  // carried over from version-70 files
    std::int64_t m_tmOriginal = 0; // when the original drawing was set, 0 none
    int m_bOriginalDiffers = 0;    // the original drawing differs from the page
    std::int32_t m_nCompare = 0;   // comparison state
    std::int64_t m_nMarkedObjects = 0;  // stamp kept after the edit date

    // ---- Files ----
    CString m_strSymbolLibrary;    // the page's symbol library
    CString m_strFormatName;       // the page's format file (the format is looked up by it)
    int m_nFormatValue = 0;        // the two format fields after the name
    CString m_strFormatText;
    DWORD formatKey = 0;           // the page's own format inside a drawing that carries its formats
    int m_bFormatHidden = 0;
    CString m_strScale;            // scale text

    // ---- Paper and kind ----
    WORD paperKind = 0;            // 0 A4 portrait .. 6 A0
    int m_bOwnPaperSize = 0;       // the size below instead of the kind's
    int m_nPaperWidth = 0;         // 0.1 mm
    int m_nPaperHeight = 0;
    WORD pageKind = 0;             // 0 hard, 1 ladder ... 9 cycle diagram
    WORD m_nDirection = 0;

    // ---- Layers: bit n is bit n % 32 of word n / 32 ----
    DWORD m_dwLayerDisp[8] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
                              0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    DWORD m_dwLayerLock[8] = {};
    DWORD m_dwLayerPrint[8] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
                               0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    BYTE m_LayerFlags[32] = {};

    // ---- View grid ----
    int m_bGridShow = 1;
    double m_dGridPitchX = 50.0;
    double m_dGridPitchY = 50.0;
    double m_dGridBind = 100.0;    // binding
    double m_dGridOffset = 0.0;
    WORD m_nOriginMode = 0;        // 0 centre of the page, 1 lower left, 2 free position
    double m_dOriginX = 0.0;       // the free position
    double m_dOriginY = 0.0;

    // ---- Circuit grid ----
    WORD gridLayout = 0;           // 0 normal, 1 exchanged, 2 two columns
    std::int32_t gridOriginX = 0;
    std::int32_t gridOriginY = 0;  // from the top of the sheet
    WORD rowCount = 0;
    WORD columnCount = 0;
    WORD rowPitch = 0;
    WORD columnPitch = 0;
    std::int32_t labelShown[2] = {};    // per axis (rows, columns)
    WORD labelStart[3] = {};            // rows, columns, rows of the right half
    std::int32_t labelNumeric[2] = {};
    WORD labelStep[2] = {};             // cells per label, 0 and 1 mean one
    WORD leftRows = 0;                  // two columns: rows from here on lie right
    WORD rightOffset = 0;               // two columns: x of the right half from gridOriginX
    int m_bTwoCircuit = 0;
    int m_nSecondCircuitOffset = 0;
    int m_nCircuitType = 0;
    int m_nCircuitOffset = 0;

    // ---- Circuit numbering (address display) ----
    double m_dAddrSize = 0.0;
    int m_bAddrItalic = 0;
    int m_bAddrShown[2] = {};      // per axis
    int m_nAddrMethod = 0;
    int m_nAddrStart = 0;
    int m_nAddrRightStart = 0;     // first number of the right half
    int m_nAddrStep = 0;
    // Per axis (lines, rows): where the address texts stand from the grid,
    // and whole numbers keep their leading zeros (zero suppression off).
    std::int32_t m_nAddrOffsetX[2] = {};
    std::int32_t m_nAddrOffsetY[2] = {};
    std::int32_t m_bAddrZeros[2] = {};
    int m_nAddrStyle = 0;
    int m_nHHLeftLines = 0;        // HH layout: lines of the left column
    int m_nHHOffset = 0;
    int m_nHHRightStart[2] = {};   // first numbers of the right column

    // ---- Flags ----
    int m_bMarking = 0;            // the page holds review markings (marker flag B)
    int m_bMarkerA = 0;
    int m_bOptionData = 0;         // the page holds option areas
    int m_bUpdate = 0;
    int m_bPrintMark = 0;          // marked for printing

    DataInfo m_FileInfo;
    DataApl m_FileApl;

    // Hands every named member (not the two blocks) to f, the members of
    // each record given side by side: f(a.m_x) for one record, f(a.m_x,
    // b.m_x) for two. Equality walks this list. The page-file library codes
    // the two parts around the address offsets as the first record version
    // laid them out, and the offsets itself (outside/streamer/PageInfoCoder.cpp):
    // a member added to the record is coded there, behind the page blocks,
    // under a new record version.
    template <class F, class... P>
    static void VisitMembers(F&& f, P&... p)
    {
        VisitMembersBeforeAddressOffsets(f, p...);
        f(p.m_nAddrOffsetX...);
        f(p.m_nAddrOffsetY...);
        f(p.m_bAddrZeros...);
        VisitMembersAfterAddressOffsets(f, p...);
    }

    template <class F, class... P>
    static void VisitMembersBeforeAddressOffsets(F&& f, P&... p)
    {
        f(p.m_nRecordCount...);
        f(p.m_nPageNumber...);
        f(p.m_strPageName...);
        f(p.m_strDeviceCode...);
        f(p.m_strDevicePrefix...);
        f(p.m_strSheetName...);
        f(p.m_strSourceDrawing...);
        f(p.m_strBasicDrawingInfo...);
        f(p.m_strBasicDrawingNo...);
        f(p.m_nProgramNo...);
        f(p.m_nChangingNo...);
        f(p.m_nClassNo...);
        f(p.m_nPageClass...);
        f(p.m_strTitle...);
        f(p.m_strText1...);
        f(p.m_strText2...);
        f(p.m_strText3...);
        f(p.m_strText4...);
        f(p.m_strText5...);
        f(p.m_strText6...);
        f(p.m_strText7...);
        f(p.m_strComment...);
        f(p.m_strDrafter...);
        f(p.m_strReviser...);
        f(p.m_strPlcLabel...);
        f(p.m_nPlcUnit...);
        f(p.m_nCpuIndex...);

        f(p.m_tmCreate...);
        f(p.m_tmUpdate...);
        f(p.m_tmPrint...);
        f(p.m_nV70Carry...);
        f(p.m_tmOriginal...);
        f(p.m_bOriginalDiffers...);
        f(p.m_nCompare...);
        f(p.m_nMarkedObjects...);

        f(p.m_strSymbolLibrary...);
        f(p.m_strFormatName...);
        f(p.m_nFormatValue...);
        f(p.m_strFormatText...);
        f(p.formatKey...);
        f(p.m_bFormatHidden...);
        f(p.m_strScale...);

        f(p.paperKind...);
        f(p.m_bOwnPaperSize...);
        f(p.m_nPaperWidth...);
        f(p.m_nPaperHeight...);
        f(p.pageKind...);
        f(p.m_nDirection...);

        f(p.m_dwLayerDisp...);
        f(p.m_dwLayerLock...);
        f(p.m_dwLayerPrint...);
        f(p.m_LayerFlags...);

        f(p.m_bGridShow...);
        f(p.m_dGridPitchX...);
        f(p.m_dGridPitchY...);
        f(p.m_dGridBind...);
        f(p.m_dGridOffset...);
        f(p.m_nOriginMode...);
        f(p.m_dOriginX...);
        f(p.m_dOriginY...);

        f(p.gridLayout...);
        f(p.gridOriginX...);
        f(p.gridOriginY...);
        f(p.rowCount...);
        f(p.columnCount...);
        f(p.rowPitch...);
        f(p.columnPitch...);
        f(p.labelShown...);
        f(p.labelStart...);
        f(p.labelNumeric...);
        f(p.labelStep...);
        f(p.leftRows...);
        f(p.rightOffset...);
        f(p.m_bTwoCircuit...);
        f(p.m_nSecondCircuitOffset...);
        f(p.m_nCircuitType...);
        f(p.m_nCircuitOffset...);

        f(p.m_dAddrSize...);
        f(p.m_bAddrItalic...);
        f(p.m_bAddrShown...);
        f(p.m_nAddrMethod...);
        f(p.m_nAddrStart...);
        f(p.m_nAddrRightStart...);
        f(p.m_nAddrStep...);
    }

    template <class F, class... P>
    static void VisitMembersAfterAddressOffsets(F&& f, P&... p)
    {
        f(p.m_nAddrStyle...);
        f(p.m_nHHLeftLines...);
        f(p.m_nHHOffset...);
        f(p.m_nHHRightStart...);

        f(p.m_bMarking...);
        f(p.m_bMarkerA...);
        f(p.m_bOptionData...);
        f(p.m_bUpdate...);
        f(p.m_bPrintMark...);
    }
};
