#pragma once
// The "Register Rated Capacity" editor (template IDD_CAPACITY_REGISTER of
// the module "Capacity"): the entries of the capacity data as a list, four
// fields to add, change or delete one, and whether the setting also sets
// wire sizes. OK writes the data; a write that fails keeps the dialog open.

#include "outside/capacity/CapacityData.h"
#include "platform/win/Dialog.h"

class CCapacityDialog : public CDialog {
public:
    CCapacityDialog(const CCapacityData& data, const CString& folder, CWnd* parent = nullptr);

    const CCapacityData& Data() const { return m_data; }

    BOOL OnInitDialog() override;
    void OnOK() override;

    afx_msg void OnAdd();
    afx_msg void OnChange();
    afx_msg void OnDelete();
    afx_msg void OnSelChange();

private:
    // The fields as an entry; false (after saying why) when they do not make one.
    bool ReadFields(CCapacityEntry& entry);
    void FillList(int select);
    void Warn(UINT id, int value = 0);

    CCapacityData m_data;
    CString m_folder;

    DECLARE_MESSAGE_MAP()
};
