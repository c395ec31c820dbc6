#pragma once
// CDrawingFileState: what the drawing-file services keep per open drawing
// beside the document core: the SRC and RGC relay lists, the device-code
// prefix list, the contact-comment map read from the CTB table, the
// soft-address mode and the file time of the last backup. The document
// core knows nothing of it; a state is made on first use and dropped when
// the document closes or its object goes (DropDrawingFileState).

#include "platform/core/MapStringToString.h"
#include "platform/core/ObList.h"
#include "platform/core/StringList.h"
#include "platform/core/Time.h"
#include "platform/core/Types.h"

class CLentraxDoc;

class CDrawingFileState {
public:
    CDrawingFileState() = default;
    ~CDrawingFileState();
    CDrawingFileState(const CDrawingFileState&) = delete;
    CDrawingFileState& operator=(const CDrawingFileState&) = delete;

    CObList m_SrcList;               // CSpecialReray, owned
    CObList m_RgcList;               // CSpecialReray, owned
    CStringList m_PrefixList;        // page device codes, in page order
    CMapStringToString m_ContactComments;  // PLC address or device name -> main comment
    BOOL m_bSoftAddressMode = FALSE;
    CTime m_BackupTime;              // the file's time at the last backup
};

// The document's state, made when it has none.
CDrawingFileState& DrawingFileState(const CLentraxDoc& doc);
// The document's state, NULL when none was made.
CDrawingFileState* FindDrawingFileState(const CLentraxDoc& doc);
// Deletes the document's state with its rows.
void DropDrawingFileState(const CLentraxDoc& doc);
