#pragma once
// The format property sheet: the name and the paper of a format document or
// of a format embedded in a drawing, on its one page "Info." (template 286).

#include "platform/win/PropertyPage.h"
#include "platform/win/PropertySheet.h"

class CComboBox;
struct KvFormatProperties;

// The paper items (0 A4 portrait .. 6 A0 landscape) start at this string.
constexpr UINT IDS_FORMAT_PAPER_ITEMS = 25670;

class CFormatPropertyMain : public CPropertyPage {
public:
    CFormatPropertyMain();
    CString m_strFormatName;  // at most 40 characters
    int m_nPaper = -1;        // 0 A4 portrait .. 6 A0 landscape

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

class CFormatPropertySheet : public CPropertySheet {
public:
    CFormatPropertySheet(UINT captionId, CWnd* parent = nullptr, UINT firstPage = 0);
    CFormatPropertySheet(const wchar_t* caption, CWnd* parent = nullptr, UINT firstPage = 0);
    CFormatPropertyMain m_main;
};

// Runs the sheet under the caption over the two values; TRUE after OK with
// the edited values.
BOOL KvEditFormatProperties(UINT captionId, KvFormatProperties& properties);
