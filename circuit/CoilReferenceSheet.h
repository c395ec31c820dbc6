#pragma once
// CCoilRefSheet ("Coil Reference"): the modeless window of the coil
// reference pages. Hard (template 465) lists the coils of hard drawings
// ("*CS", "*CN", "*CZ") with their contact count and coil comment, Input +
// Soft (466) the soft coils ("*cs", "*ds") with their address; the contact
// list beside shows where the selected coil's contacts are. A double click
// on a row shows its place. The Hard page also carries the error check
// (dialog 467), the coil model setup and the reference symbol,
// whose buttons it hides when it opens. The main frame owns the sheet
// (command 33438 opens it, 33439 deletes it); it goes with its drawing.

#include "circuit/CoilReference.h"
#include "platform/core/ObList.h"
#include "platform/gdi/Font.h"
#include "platform/win/Dialog.h"
#include "platform/win/ImageList.h"
#include "platform/win/MsgMap.h"
#include "platform/win/PropertyPage.h"
#include "platform/win/PropertySheet.h"
#include "uitools/ListCtrlEx.h"

#include <functional>
#include <vector>

class CLentraxDoc;

// What the pages ask of the program above them.
struct CoilRefProgramLink {
    // The pin number allocation dialog on the drawing (Coil Spec. Setup).
    std::function<void(CLentraxDoc&)> runPinAllocation;
    // Places the attribute texts as a reference symbol of that library
    // symbol number through the active view's paste (Arrange Reference);
    // FALSE when it cannot be placed.
    std::function<BOOL(CLentraxDoc&, int symbol, const std::vector<std::pair<CString, CString>>& texts)>
        placeReferenceSymbol;
    // The texts of the library symbol (text entities in order); FALSE when
    // the symbol cannot be read.
    std::function<BOOL(CLentraxDoc&, int symbol, std::vector<CString>& texts)> readSymbolTexts;
    // Opens a text file for the user; the default hands it to the desktop.
    std::function<void(const CString& path)> openTextFile;
};
CoilRefProgramLink& KvCoilRefProgramLink();

class CCoilRefPage : public CPropertyPage {
public:
    static constexpr int IDC_CONTACTS = 1688;
    static constexpr int IDC_COILS = 1606;

    CCoilRefPage(UINT templateId, BOOL soft);

    void FillCoilList();
    void FillContactList();
    // The coil name column (1, or 2 once the error column is there).
    virtual int NameColumn() const { return 1; }
    // Shows the place of the row's entry; nothing without one.
    void JumpToRow(CListCtrlEx& list, int row);
    BOOL HasFocusWithin() const;
    // The drawing is going: the rows lose their entries.
    void ForgetDocument();

    CListCtrlEx m_Contacts;
    CListCtrlEx m_Coils;
    CImageList m_Images;
    CLentraxDoc* m_pDoc = nullptr;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    virtual void AddCoilColumns() = 0;
    virtual void FillCoilRow(int row, const CoilRefCoilRow& coil) = 0;
    virtual void OnCoilSelectionChanged() { FillContactList(); }
    afx_msg void OnCoilsChanged(NMHDR* nm, LRESULT* result);
    afx_msg void OnCoilsDblclk(NMHDR* nm, LRESULT* result);
    afx_msg void OnContactsDblclk(NMHDR* nm, LRESULT* result);
    DECLARE_MESSAGE_MAP()

    BOOL m_bSoft = FALSE;
};

class CCoilRefHard : public CCoilRefPage {
public:
    enum { IDD = 465 };
    static constexpr int IDC_COIL_SPEC = 1689;
    static constexpr int IDC_DETECT_ERROR = 1690;
    static constexpr int IDC_ARRANGE = 1691;

    CCoilRefHard();
    ~CCoilRefHard() override;
    int NameColumn() const override { return m_bErrorColumn ? 2 : 1; }
    void UpdateArrangeButton();
    // The check with the program-wide settings (after Execute).
    void RunErrorCheck();
    void AddErrorColumn();
    BOOL m_bErrorColumn = FALSE;

    // The count column: 1 per contact symbol, 2 or 3 per symbol with a
    // contact form, over the drawing's page records (CRefManager*).
    int CountCoilContacts(const CString& coil) const;
    static int CountCoilContacts(const CObList& records, const CString& coil);

    // The error check over the coil rows in their shown order; errors go to
    // the page's list, log lines (without line ends) to log.
    void CheckDuplicateCoils(const std::vector<CoilRefCheckRow>& rows, std::vector<CString>& log);
    void CheckContactOverflow(const std::vector<CoilRefCheckRow>& rows, const CoilRefCheckSource& source,
                              std::vector<CString>& log);
    void CheckCoilContacts(const CString& coil, const CoilPinSpec& spec, const std::vector<CoilRefWire>& wires,
                           wchar_t separator, std::vector<CString>& log);
    // The first error of the coil; null when none.
    CCoilRefError* FindError(const CString& coil) const;
    void AddError(const CString& coil, int kind);
    void ClearErrors();

    // The pin master models, read afresh and sorted by name.
    void ReloadPinMaster();
    // The first model of that name (case-sensitive); null when none.
    const CoilPinSpec* FindPinMaster(const CString& name) const;
    // The coil's contacts on the wires, one per contact (its two ends
    // merged); separator: removed once from the device names first (0: none).
    static void CollectContactWires(const CString& coil, const std::vector<CoilRefWire>& wires,
                                    CContactorPinList& out, BOOL withPins, wchar_t separator);
    // Fits the contacts to the model's groups: kCoilPinsFitted, or why not.
    static int AssignContactPins(CContactorPinList& contacts, const CoilPinSpec& spec);
    // The page-and-row text of the contact carrying the pin pair (either
    // order); empty when none does.
    static CString MakeContactReferenceText(const CContactorPinList& contacts, const CString& common,
                                            const CString& pin, const CoilRefTextSource& source);
    // The attribute texts of the coil's reference symbol from the library
    // symbol's texts; FALSE (after the message) when the contacts do not fit.
    BOOL BuildReferenceSymbol(std::vector<std::pair<CString, CString>>& texts, const std::vector<CString>& symbolTexts,
                              const CString& coil, const CString& spec, const CoilPinSpec& model,
                              BOOL useDrawingPins);

    CObList m_Errors;                       // CCoilRefError, owned; emptied after every run
    std::vector<CoilPinSpec> m_PinMasters;  // sorted by name

    afx_msg void OnDetectError();
    afx_msg void OnCoilSpecSetup();
    afx_msg void OnArrangeReference();

protected:
    BOOL OnInitDialog() override;
    void AddCoilColumns() override;
    void FillCoilRow(int row, const CoilRefCoilRow& coil) override;
    void OnCoilSelectionChanged() override;
    DECLARE_MESSAGE_MAP()

private:
    CFont m_Font;
};

class CCoilRefSoft : public CCoilRefPage {
public:
    enum { IDD = 466 };
    CCoilRefSoft();

protected:
    void AddCoilColumns() override;
    void FillCoilRow(int row, const CoilRefCoilRow& coil) override;
};

class CCoilRefErrCheckDialog : public CDialog {
public:
    enum { IDD = 467 };
    static constexpr int IDC_DUPLICATES = 1691;
    static constexpr int IDC_OVERFLOW = 1692;
    static constexpr int IDC_LOG = 1693;
    static constexpr int IDC_OPEN_AFTER = 1696;
    static constexpr int IDC_PATH = 1695;
    static constexpr int IDC_PATH_LABEL = 1697;
    static constexpr int IDC_BROWSE = 1300;

    explicit CCoilRefErrCheckDialog(CWnd* parent = nullptr);
    void UpdateControls();

    CoilRefCheckSettings m_Settings;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnOptionChanged();
    afx_msg void OnBrowse() {}
    DECLARE_MESSAGE_MAP()
};

class CCoilRefSheet : public CPropertySheet {
public:
    static constexpr UINT kClosedCommand = 33439;
    static constexpr UINT kMinimizeCommand = 33440;

    CCoilRefSheet();
    ~CCoilRefSheet() override;
    // Made modeless with the frame as its owner on the drawing (not
    // owned), not shown yet.
    BOOL Create(CWnd* owner, CLentraxDoc* doc);
    BOOL HasFocusWithin() const;

    CCoilRefHard m_Hard;
    CCoilRefSoft m_Soft;

protected:
    BOOL OnInitDialog() override;
    void BuildPropPageArray() override;
    afx_msg void OnMinimize();
    afx_msg void OnDestroy();
    afx_msg LRESULT OnDocumentClosing(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CFont m_Font;
};
