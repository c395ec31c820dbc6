#pragma once
// The external device list (Edit > Import > External Device List, command
// 33504): every symbol that names an external device (*KP, *KN) drawn in a
// cell of list pages, one device's symbols together, with the wire numbers
// the drawing brings to its terminals; the pages are written into the
// drawing. CImportOuterpartsListDialog (509) gives the layout.

#include "common/MarkText.h"
#include "devices/ExternalDeviceCells.h"
#include "outside/flatten/PageInfo.h"
#include "platform/core/String.h"
#include "platform/win/Dialog.h"

#include <vector>

class CLentraxDoc;
class CSymbol;

// One symbol of an external device, as the scan found it.
class COuterInfo : public CObject {
public:
    ~COuterInfo() override;
    CSymbol* m_pSymbol = nullptr;  // a copy, owned
    CString m_strSymbolFile;
    CString m_strDevice;           // device name attribute value
    CString m_strOuter;            // *KP / *KN value
    CString m_strComment;          // *GC / *GE value
    CString m_strDeviceCode;       // the page's *DV
    int m_nPage = 0;
    int m_bMark = 0;               // the library symbol's figure holds a reference mark
    CamSwitchMark m_Mark;          // that mark
};

// The wire ends (CSenban*, owned) at one device (device code + name).
class CWireParts : public CObject {
public:
    ~CWireParts() override { FreeObjects(m_Connects); }
    CString m_strDevice;
    CObList m_Connects;
};

// One format the pages may take: paper kind 2 (A3 vertical) or 3.
struct KvOuterFormat {
    int paperKind = 0;
    CString file;
    CString title;
};

struct KvOuterLayout {
    int method = 0;      // 0 over the present page, 1 after it, 2 at the end
    int paperType = 0;   // 0 A3 vertical, 1 A3 horizontal
    int offsetX = 180;
    int offsetY = 200;
    int columns = 5;
    int rows = 7;
    int drawFrame = 1;
    CString pageName;
    CString formatName;
};

class CImportOuterpartsListDialog : public CDialog {
public:
    enum : UINT {
        IDD = 509,
        IDC_PAPER = 1042, IDC_OFFSET_Y = 1008, IDC_SPIN_X = 1084, IDC_SPIN_Y = 1085, IDC_OFFSET_X = 1086,
        IDC_SPIN_COLS = 1087, IDC_COLS = 1088, IDC_ROWS = 1336, IDC_SPIN_ROWS = 1337, IDC_PAGE_NAME = 1852,
        IDC_METHOD = 2148, IDC_INITIALIZE = 2269, IDC_DRAW_FRAME = 2270, IDC_FORMAT_V = 2272, IDC_FORMAT_H = 2273,
    };
    CImportOuterpartsListDialog(CLentraxDoc* doc, int currentPage, std::vector<KvOuterFormat> formats,
                                CWnd* parent = nullptr);

    KvOuterLayout m_Layout;
    int m_nWritten = -1;  // pages written by Execute; -1 when it did not run

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnInitialize();
    afx_msg void OnPaperChanged();
    DECLARE_MESSAGE_MAP()

private:
    void LoadOuterPartsLayout();
    CString SaveSelectedFormatName(int combo, const wchar_t* key);

    CLentraxDoc* m_pDoc;
    int m_nCurrentPage;
    std::vector<KvOuterFormat> m_Formats;
};

// The symbols of the external devices on pages 1..count (the current page
// left out with method 0), sorted by external device name.
int ScanPagesForOuterParts(CLentraxDoc& doc, int currentPage, int method, CObList& outers, CString& library);
// The wire ends of the drawing by device.
int CollectWireParts(CLentraxDoc& doc, CObList& wireParts);
CWireParts* FindWirePartOfSymbol(const COuterInfo& record, const CObList& wireParts);
int CountOuterPartsPages(const CObList& outers, const CObList& wireParts, int columns, int rows);
// The list pages (CEntityList*) laid out; pageCount is the count the "P-%d"
// references are raised by. FALSE when an entity could not be made (the
// pages finished before stay in pages).
BOOL BuildOuterPartsPages(const CObList& outers, CObList& wireParts, const KvOuterLayout& layout, int currentPage,
                          int pageCount, int cutSeparator, wchar_t separator, CObList& pages);
// Scans, lays out and writes the pages; the number of pages written, -1
// when no external device was found.
int KvWriteExternalDeviceList(CLentraxDoc& doc, int currentPage, const KvOuterLayout& layout);

BOOL KvCanExternalDeviceList(const CLentraxDoc* doc);
INT_PTR KvOnExternalDeviceList(CLentraxDoc& doc, int currentPage, std::vector<KvOuterFormat> formats);
