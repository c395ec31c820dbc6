#pragma once
// The register address list (Edit > Import > Register Address List,
// command 33622): every register the soft circuits name as an instruction
// operand, by the rules of the drawing's PLC code, with its instruction,
// page and line, laid out in blocks of consecutive addresses on A3
// portrait drafting pages written into the drawing.

#include "files/GeneratedListPages.h"
#include "outside/flatten/PageInfo.h"
#include "platform/win/Dialog.h"
#include "platform/core/ObList.h"
#include "platform/core/StringList.h"
#include "platform/core/String.h"

#include <vector>

class CLentraxDoc;

// Groups of PLC codes: 'A' (11, 25, 37, 38), 'B' (24, 35), 'C' (28, 30,
// 31, 32, 40, 43); 0 for a code that has no register list.
char KvRegisterGroup(int plcCode);
// The device kind of a register's first letter (or two) in a group's table.
int KvRegisterDeviceKind(char group, const CString& text);

bool KvIsGroupARegisterText(const CString& text);
bool KvIsSubOperandRegister(const CString& name, int operand, const CString& text);
// Fills the modifier (a "Z" part or "K" with a digit) and the operand left.
bool KvIsGroupCRegisterText(CString& text, CString& modifier);

struct CRegister {
    CString m_strRegister;
    CString m_strInstruction;
    CString m_strModifier;
    int m_nPage = 0;
    int m_nLine = 0;
    int m_nCPU = 0;
    int m_nKind = 0;
};

struct CRegister_Index {
    CString m_strRegister;
    int m_nCPU = 0;
    int m_nRows = 0;
};

// Makes the operand canonical and appends its use (two in group C when an
// operand with its own "Z" part came with a digit modifier). FALSE when
// the operand is no register of the group.
bool KvAddRegisterUse(std::vector<CRegister>& uses, char group, int plcCode, const CString& instruction,
                      const CString& operand, const CString& modifier, int page, int line, int cpu);

// The operands of one page (entities in reading order) of the group's
// collector. symbolTable: the PLC's symbol-number table (may be null).
void KvCollectPageRegisters(std::vector<CRegister>& uses, char group, int plcCode, CObList& entities,
                            const CPageInfo& info, int page, const WORD* symbolTable);
void KvSortRegisters(std::vector<CRegister>& uses, char group);
std::vector<CRegister_Index> KvBuildRegisterIndex(const std::vector<CRegister>& uses);

struct KvRegisterListSettings : KvListPageChoice {
    BOOL english = FALSE;
    CString plcModel;
    BOOL printModel = FALSE;
};

// One list page's entities, as the layout hands them to the writer.
class KvRegisterPageSink {
public:
    virtual ~KvRegisterPageSink() = default;
    // FALSE stops the layout.
    virtual BOOL WritePage(CObList& entities) = 0;
    // Before each use is placed; FALSE (Cancel) ends the layout, and the
    // page in progress is still written.
    virtual BOOL StepUse() { return TRUE; }
};

// Lays the sorted uses out in pages. The page-number x positions of the use
// cells are those of KvRegisterPagePositions.
void KvLayoutRegisterPages(const std::vector<CRegister>& uses, char group, int plcCode,
                           const KvRegisterListSettings& settings, KvRegisterPageSink& sink);
std::vector<double> KvRegisterPagePositions();
// Raises every page number above the start page by shift; the count.
int KvRenumberRegisterPage(CObList& entities, int startPage, int shift);

// Reads the pages, collects and writes the list. 1 written, 2 the reading
// cancelled (nothing written), 0 nothing found (told), -1 the page making
// cancelled or stopped by a failed write.
int KvMakeRegisterList(CLentraxDoc& doc, int startPage, const KvRegisterListSettings& settings);

class CRegisterDlg : public CDialog {
public:
    enum { IDD = 543 };
    CRegisterDlg(CLentraxDoc& doc, int startPage, CWnd* parent = nullptr);

    KvRegisterListSettings m_settings;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnBrowse();
    afx_msg void OnCheck();
    afx_msg void OnHelpButton();
    DECLARE_MESSAGE_MAP()

private:
    void UpdateEnabling();
    CLentraxDoc& m_doc;
    int m_nStartPage;
    int m_nPaperKind = 2;
};

void KvOnRegisterAddressList(CLentraxDoc& doc, int startPage);
