#pragma once
// CPinMasterDlg ("Pin Master Registration", template 403): the registered
// models of MasterPin.dat, with their coil pins in edits and their
// contact pins in a cell matrix; Add, Overwrite and Delete change the list,
// which is saved on Close when changed.

#include "devices/pins/PinData.h"
#include "platform/win/Dialog.h"
#include "platform/win/MsgMap.h"
#include "uitools/ListCtrlEx.h"

#include <array>
#include <memory>

class CMtxWnd;

// What the fields and the matrix hold.
struct PinMasterFields {
    CString spec, rating, maker;
    CString setCoil[2], resetCoil[2];
    int contacts = 1;
    UINT symbol = 0;
    std::array<std::array<CString, 3>, kEditablePinSlots> cells;   // COM, A, B of slots 1..8
};

class CPinMasterDlg : public CDialog {
    DECLARE_DYNCREATE(CPinMasterDlg)
public:
    enum { IDD = 403 };
    static constexpr int IDC_LIST = 1475;
    static constexpr int IDC_MAKER = 1465;
    static constexpr int IDC_RESET1 = 1473;
    static constexpr int IDC_RESET2 = 1474;
    static constexpr int IDC_SET1 = 1471;
    static constexpr int IDC_SET2 = 1472;
    static constexpr int IDC_SYMBOL = 1467;
    static constexpr int IDC_SPEC = 1460;
    static constexpr int IDC_RATING = 1463;
    static constexpr int IDC_CONTACTS = 1469;
    static constexpr int IDC_CLEAR_ON_REFER = 1483;
    static constexpr int IDC_MATRIX = 1125;
    static constexpr int IDC_CONTACTS_LABEL = 1488;
    static constexpr int IDC_CLEAR = 1479;
    static constexpr int IDC_ADD = 1478;
    static constexpr int IDC_OVERWRITE = 1477;
    static constexpr int IDC_DELETE = 1481;
    static constexpr int IDC_REFER = 1480;
    static constexpr int IDC_HELP_BUTTON = 1489;
    static constexpr int kRowCommand = 1124;

    explicit CPinMasterDlg(CWnd* parent = nullptr);
    ~CPinMasterDlg() override;

    // The refusal of Add or Overwrite: 0 when the fields are fine, else the
    // message (25105, 25106, 25107) and for 25107 the pin it names.
    static UINT Validate(const PinMasterFields& fields, CString& pin);
    // The fields into the record: the slots up to the contact count from the
    // matrix, the later ones emptied (the allocation reads every slot).
    static void StoreFields(const PinMasterFields& fields, CPinMaster& record);
    static void LoadFields(const CPinMaster& record, PinMasterFields& fields);

    BOOL IsChanged() const { return m_bChanged; }
    // A row of the registration list chosen as a click would.
    void ChooseRow(int row);
    PinMasterFields GetFieldsShown() const;
    void ShowFields(const PinMasterFields& fields);

    CListCtrlEx m_List;
    CPinMasterList m_Master;
    std::unique_ptr<CMtxWnd> m_pMatrix;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCancel() override;
    afx_msg void OnListClick(NMHDR* nm, LRESULT* result);
    afx_msg void OnListKey(NMHDR* nm, LRESULT* result);
    afx_msg void OnRowCommand();
    afx_msg void OnClear();
    afx_msg void OnAdd();
    afx_msg void OnOverwrite();
    afx_msg void OnDelete();
    afx_msg void OnRefer();
    afx_msg void OnHelpButton();
    DECLARE_MESSAGE_MAP()

private:
    bool TakeFields(PinMasterFields& fields);
    void SetRowTexts(int row, const CPinMaster& record);
    int FindRow(const CString& spec, const CString& rating, int except) const;
    void EnableOverwrite(BOOL enable);
    void ClearMatrix();

    int m_nContactsValue = 1;
    UINT m_nSymbolValue = 0;
    int m_nSelectedRow = -1;
    CPinMaster* m_pSelected = nullptr;
    BOOL m_bChanged = FALSE;
};
