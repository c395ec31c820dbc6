#pragma once
// Edit > Export > Convert External Device into TXT (33572) and Convert
// External Device/Coil into TXT (33650): text lists of what the circuit
// pages of a drawing connect to. Both files are UTF-16LE with their mark,
// comma-separated for a ".csv" name (every field quoted), tab-separated
// otherwise, lines closed by CR LF.

#include "devices/ExternalDeviceList.h"
#include "outside/entcore/Symbol.h"
#include "platform/core/ObList.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"


class CLentraxDoc;
class CPageInfo;
class CWireNumber;
class CWireConnect;

inline constexpr UINT ID_EXPORT_OUTER_PARTS = 33572;
inline constexpr UINT ID_EXPORT_COILS_AND_OUTER_PARTS = 33650;

// The records of one external device and of the wire numbers at it are the
// external device list pages' own (devices/ExternalDeviceList.h): COuterInfo,
// CWireParts (key: device code and device name) and CSenban.
inline CString KvOuterKey(const COuterInfo& record) { return record.m_strDeviceCode + record.m_strDevice; }

// One line of the coil list.
class CExpCoilAndOuter : public CObject {
public:
    CString m_strName;
    CString m_strMainComment;
    CString m_strSubComment;
    CString m_strIoName;
    CString m_strAddress;
    CString m_strOuterName;
};

// TRUE when the text after the last "." is "CSV" in any case.
BOOL IsCsvFileName(const CString& path);
// FALSE for a second character above 'Z' or one of A B M Q R Z.
BOOL IsCoilDeviceCode(const CString& code);
// FALSE for *CZ, *DZ and *DC.
BOOL IsPrefixedDeviceCode(const CString& code);
// The nearest symbol with *ds/*es on the circuit line of point (both
// directions): its I/O device name and its *fw address.
BOOL FindIoSymbolOnLine(CEntityList* list, const CDoublePoint& point, const CPageInfo& info, CString& ioName,
                        CString& address);

class COuterPartsExport {
public:
    COuterPartsExport(CLentraxDoc* doc, CObList* outers, CObList* wireParts);

    int ExportOuterParts(const CString& path);
    void CollectOuterParts(CEntityList* list, const CPageInfo& info, int page);
    // FALSE when the drawing's wire numbers could not be traced.
    BOOL CollectWireNumbers(int pageCount);
    // The same from wires already built (and sorted).
    void CollectWireNumbers(CWireNumber& wires);
    void AddWireNumber(const CWireConnect& connect, const CString& wireNo);
    void SortOuterParts();
    CWireParts* FindWireParts(const COuterInfo& device, const CString& key) const;
    // The file's text (mark not included).
    CString OuterPartsText(BOOL csv) const;
    BOOL WriteOuterParts(const CString& path);

    int ExportCoilsAndOuterParts(const CString& path);
    void CollectCoilsAndOuterParts(CEntityList* list, const CPageInfo& info, CObList& output);
    static CString CoilsAndOuterPartsText(BOOL csv, const CObList& list);
    BOOL WriteCoilsAndOuterParts(const CString& path, const CObList& list);

    // Deletes the records of both lists (groups with their wire numbers).
    static void FreeLists(CObList& outers, CObList& wireParts);

    CString m_strSymbolExt;
    CLentraxDoc* m_pDoc = nullptr;
    CObList* m_pOuters = nullptr;     // COuterInfo*
    CObList* m_pWireParts = nullptr;  // CWireParts*
    int m_nLayout = 0;
    CString m_strSymbolLibrary;
};

// The document commands: the save dialog (EXPCSV/OP_PATH or COILOP_PATH),
// then the export. TRUE when a file was written.
BOOL KvOnExportOuterParts(CLentraxDoc& doc);
BOOL KvOnExportCoilsAndOuterParts(CLentraxDoc& doc);
