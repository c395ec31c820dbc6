#pragma once
// The PLC address usage list (Edit > Import > PLC Address List, command
// 33444, for drawings of PLC type 28): every address the soft circuits
// use, and where, in up to four lists (contacts, timers and counters,
// registers, labels) laid out as framed tables on A4 or A3 portrait
// drafting pages from the current page on.

#include "outside/flatten/PageInfo.h"
#include "platform/win/Dialog.h"
#include "platform/core/ObList.h"
#include "platform/core/StringList.h"
#include "platform/core/String.h"
#include "uitools/DoublePoint.h"
#include "uitools/ListCtrlEx.h"

#include <memory>
#include <vector>

class CLentraxDoc;
class CListPageWriter;

struct CPLCItem {
    BYTE m_nKind = 0;  // 0 operand, 1 a-contact, 2 b-contact, 3 coil
    WORD m_nPage = 0;
    // A copy of the page's record in the references, shared by the page's
    // uses: the references are collected again while the lists are written.
    std::shared_ptr<const CPageInfo> m_pPageInfo;
    CDoublePoint m_Pos;
};

struct CPLCAddress {
    CString m_strAddress;
    CString m_strSymbol;
    CString m_strComment;
    int m_nCount = 0;
    std::vector<CPLCItem> m_Items;
};

enum { kUseContact = 0, kUseTimerCounter = 1, kUseRegister = 2, kUseLabel = 3 };

struct KvAddressUseLists {
    std::vector<CPLCAddress> lists[4];
    BOOL checked[4] = {TRUE, TRUE, TRUE, TRUE};
};

// The operand rule of the instruction tables: no register by the digits
// for some operands of some instructions; else a number of 9000 or more.
bool KvIsRegisterOperand(const CString& operand, const CString& name, int operandNumber);
// The operands of an instruction text NAME(a,b,...); FALSE without "(" at
// position 1 or later.
BOOL KvParseInstructionOperands(const CString& text, CString& name, std::vector<CString>& operands);

// The uses of the cross-reference records (CRefManager) of the soft circuit
// pages but the start page.
void KvCollectAddressUses(const CObList& managers, int startPage, KvAddressUseLists& lists);
// Normalises the shown texts in place and sorts the list of a kind.
void KvSortAddressList(std::vector<CPLCAddress>& list, int kind);
// Comments and symbols of the SRC (contacts) and RGC (registers) rows
// (CSpecialReray).
void KvMergeSrcComments(std::vector<CPLCAddress>& contacts, const CObList& rows);
void KvMergeRgcComments(std::vector<CPLCAddress>& registers, const CObList& rows);

struct KvUseListLayout {
    int paperType = 0;  // 0 A4, 1 A3
    int lines = 60;     // lines per page
    int startPage = 1;
    int totalPages = 1;
    CString referenceFormat;
};

// The reference text of one use: page moved by the inserted pages, row and
// column by the page record, "/" for b-contacts and "*" for coils.
CString KvMakeUseReferenceText(const CPLCItem& item, const KvUseListLayout& layout);
// Pages the list needs; with a writer the pages are made and written from
// page (which moves on). 0 for an empty list.
int KvMakeUseListPages(const std::vector<CPLCAddress>& list, int kind, const KvUseListLayout& layout,
                       CListPageWriter* writer, int& page);

struct KvAddressListSettings {
    CString pageName;
    CString formatName;
    BOOL formatHidden = FALSE;
    int paperType = 0;
    int linesIndex = 10;
    BOOL lists[4] = {TRUE, TRUE, TRUE, TRUE};
};

// The whole Execute: collect, sort, ask, write. IDOK when pages were
// written, IDCANCEL when the dialog stays open (nothing found, No).
int KvImportPlcAddressList(CLentraxDoc& doc, int startPage, const KvAddressListSettings& settings);

class CPagePreview;

class CImportAddressListSateliteDialog : public CDialog {
public:
    enum { IDD = 470 };
    CImportAddressListSateliteDialog(CLentraxDoc& doc, int startPage, CWnd* parent = nullptr);
    ~CImportAddressListSateliteDialog() override;
    CImportAddressListSateliteDialog(const CImportAddressListSateliteDialog&) = delete;
    CImportAddressListSateliteDialog& operator=(const CImportAddressListSateliteDialog&) = delete;

    KvAddressListSettings m_settings;
    CListCtrlEx m_formats;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnPaperChange();
    afx_msg void OnListCheck();
    afx_msg void OnFormatClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnFormatChosen();
    afx_msg void OnHelpButton();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void FillFormatList();
    // The chosen format on the chosen paper, in the picture beside the list.
    void UpdatePreview();
    CPagePreview* m_pPreview = nullptr;  // owned
    CLentraxDoc& m_doc;
    int m_nStartPage;
    bool m_bFilling = false;
};

// Offered for a drawing whose PLC code is of type 28.
BOOL KvCanImportPlcAddressList(const CLentraxDoc* doc);
void KvOnImportPlcAddressList(CLentraxDoc& doc, int startPage);
