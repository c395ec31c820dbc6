#pragma once
// "Signature Symbol Registration" (template 556): number, person (from the
// seal database), comment and data type of the sign symbol a view shows.

#include "platform/core/ObList.h"
#include "platform/win/ComboBox.h"
#include "platform/win/Dialog.h"

#include <functional>

class CSealSymPropertyDlg : public CDialog {
public:
    explicit CSealSymPropertyDlg(CWnd* parent = nullptr);
    ~CSealSymPropertyDlg() override;

    int m_nNumber = 1;
    int m_nPerson = 0;
    CString m_strName;
    CString m_strComment;  // at most 30 characters
    int m_nDataType = 0;   // 0 signature, 1 design change
    CString m_strLibraryPath;
    CString m_strPersonID;
    // Whether the library's open document has a sign symbol of that number
    // (default: the main frame's answer to message 0x8190).
    std::function<BOOL(const CString& path, int number)> m_HasNumber;
    // The seal database's persons (default: the seal library's).
    std::function<void(CObList& persons)> m_ReadPersons;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnSelectPerson();
    DECLARE_MESSAGE_MAP()

private:
    CObList m_Persons;  // CSealPerson, owned
    int m_nOpeningNumber = 0;
    CComboBox m_PersonBox;
    CComboBox m_TypeBox;
};
