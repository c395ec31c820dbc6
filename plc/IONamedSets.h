#pragma once
// The named address settings (ioadr.dat) and I/O units (iounit.dat) the
// card editor reads and registers: the list dialogs that pick, reorder,
// rename and delete them, and the dialogs that name a new one. The list
// dialogs write their file again when they close, whichever button closed
// them; a damaged file is refused with a message and left as it is.

#include "devices/WireNoSetDialogs.h"
#include "platform/core/String.h"
#include "platform/core/StringArray.h"
#include "platform/win/ButtonST.h"
#include "platform/win/Dialog.h"
#include "settings/NamedSettingSets.h"
#include "uitools/ListCtrlEx.h"

// One named address setting while a list shows it; the values apart from
// the object, so that they copy as a whole.
struct AddressSetValues {
    CString m_strHead, m_strMid, m_strTail;
    int m_nHeadMethod = 0, m_nMidMethod = 0, m_nTailMethod = 0;
    int m_nTurn = 0;
    int m_nKetaAwase = 1;
    CString m_strSep1, m_strSep2;
};

class CAddressSet : public CObject, public AddressSetValues {
public:
    using Values = AddressSetValues;
    ~CAddressSet() override;
};

void KvLoadAddressSet(const CString& name, CAddressSet& set);
BOOL KvSaveAddressSet(const CString& name, const CAddressSet& set, BOOL ask);

// TRUE when the file of the address sets or of the units is missing or
// reads as the program writes it; otherwise problem says what is wrong.
BOOL KvIOSetFileIsSound(NamedSetKind kind, CString* problem = nullptr);
// Says that the file is damaged, naming it, and answers TRUE, when it is.
// Kept: a file read only in part would be written back without the rest of
// its sets, so the set dialogs and buttons refuse it first.
BOOL KvRefuseDamagedIOSetFile(NamedSetKind kind);

// Lends the address-set dialogs below to the count-up settings of the
// devices subsystem (its "Auto Count-up" dialog).
void KvInstallAddressSetDialogs();

class CCreateIOLoadAddress : public CNamedSetLoadOf<CAddressSet> {
public:
    enum { IDD = 589 };
    explicit CCreateIOLoadAddress(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
};

class CCreateIOSaveAddress : public CNamedSetSaveDialog {
public:
    enum { IDD = 590 };
    explicit CCreateIOSaveAddress(CWnd* parent = nullptr) : CNamedSetSaveDialog(IDD, NamedSetKind::Address, parent) {}
};

// Message to the unit list: is the name (LPARAM, const wchar_t*) held by
// a row other than WPARAM? Exact comparison.
constexpr UINT WM_KV_IO_UNIT_NAME_IN_USE = 33626;

// Picks a unit; on IDOK its templates, repeated "Number of Units" times,
// are appended to paths.
class CCreateIOLoadUnit : public CDialog {
public:
    enum {
        IDD = 585,
        IDC_UNITS = 2440, IDC_UNIT_TEMPLATES = 2441, IDC_COUNT = 2442, IDC_EDIT = 2443, IDC_DELETE = 2444,
        IDC_UNIT_HELP = 1388,
    };
    CCreateIOLoadUnit(CStringArray& paths, CWnd* parent = nullptr);
    ~CCreateIOLoadUnit() override;

    CListCtrlEx m_units;
    CListCtrlEx m_templates;
    int m_nCount = 1;
    BOOL m_bModified = FALSE;
    // FALSE when the list could not be written back (the old file stays).
    BOOL Rewritten() const { return m_bRewritten; }

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnUnitClick(NMHDR* nmhdr, LRESULT* result);
    afx_msg void OnUnitDoubleClick(NMHDR* nmhdr, LRESULT* result);
    afx_msg void OnEdit();
    afx_msg void OnDelete();
    afx_msg void OnHelpButton();
    afx_msg LRESULT OnNameInUse(WPARAM row, LPARAM name);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CStringArray* TemplatesOf(int row) const;
    void ShowTemplates(int row);
    void UpdateButtons();

    CStringArray& m_paths;
    CButtonST m_buttons[2];
    BOOL m_bListed = FALSE;
    BOOL m_bRewritten = TRUE;
};

// One unit's name, manufacturer, type (0 Input, 1 Output) and quantity.
class CCreateIOEditUnit : public CDialog {
public:
    enum { IDD = 588, IDC_NAME = 2450, IDC_MAKER = 2451, IDC_TYPE = 2452, IDC_QUANTITY = 2453 };
    CCreateIOEditUnit(const CString& name, const CString& maker, int type, int quantity, int row,
                      CWnd* parent = nullptr);

    CString m_strName, m_strMaker;
    int m_nType = 0;
    int m_nQuantity = 0;

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    CCreateIOEditUnit(UINT templateId, CWnd* parent);
    void DoDataExchange(CDataExchange* pDX) override;
    int m_nRow = -1;
};

// Registers the card's templates as a unit.
class CCreateIOSaveUnit : public CCreateIOEditUnit {
public:
    enum { IDD = 584, IDC_SAVE_HELP = 1388 };
    explicit CCreateIOSaveUnit(const CStringArray& templates, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnHelpButton();
    DECLARE_MESSAGE_MAP()

private:
    const CStringArray& m_templatesToSave;
};
