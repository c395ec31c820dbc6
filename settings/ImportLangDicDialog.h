#pragma once
// CImportLangDicDialog ("Import to Dictionary"): the step between choosing
// a CSV or tab-separated file and importing it into the comment
// dictionary. It shows a sample of the file and asks how many leading lines
// to skip, which file column holds the main and which the sub comment, and
// whether the import adds to the dictionary or replaces it. The choices are
// remembered under IMPORT_LANGDIC once an import is confirmed.

#include "platform/core/StringArray.h"
#include "platform/win/Dialog.h"
#include "settings/ImportDicList.h"

class CAppProfile;

class CImportLangDicDialog : public CDialog {
public:
    static constexpr int kMaxSampleRows = 16;
    static constexpr int kMaxColumns = 10;

    explicit CImportLangDicDialog(CWnd* parent = nullptr);

    CImportDicList m_listRowOrder;
    CListCtrlEx m_listSample;
    CString m_strSampleCaption;
    int m_nSkipRows = 1;
    BOOL m_bAdd = TRUE;
    CString m_strFilePath;
    int m_nSampleRows = 0;
    CStringArray m_sampleRows[kMaxSampleRows];
    int m_nColTypes[kMaxColumns] = {};
    // The profile the choices are kept in; the application's when null.
    CAppProfile* m_pProfile = nullptr;

    void ReadSample();
    void FillRowOrder();
    void FillSample();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnDestroy();
    afx_msg void OnSkipRowsChange();
    afx_msg void OnDefault();
    afx_msg void OnTypeChanged();
    DECLARE_MESSAGE_MAP()

private:
    int ReadInt(const wchar_t* key, int defaultValue) const;
    void WriteInt(const wchar_t* key, int value) const;
    void EmptySample();
};
