#pragma once
// CTableDataInput (template 728): the table type with its picture, the two
// text sizes, and the sizes and line widths of a table. Nothing in the
// program opens it.

#include "controls/PictureGuidanceWnd.h"
#include "controls/SizeComboBox.h"
#include "platform/win/Dialog.h"
#include "platform/win/MsgMap.h"

class CTableDataInput : public CDialog {
public:
    enum { IDD = 728 };
    enum {
        IDC_PICTURE = 1071, IDC_TABLE_TYPE = 2428, IDC_TITLE_SIZE = 2435, IDC_TEXT_SIZE = 2436,
    };
    // The entries of the type list and the picture of each type.
    static constexpr UINT IDS_FIRST_TYPE = 62480;
    static constexpr UINT kFirstPicture = 730;

    explicit CTableDataInput(CWnd* parent = nullptr);

    // 0 title with headings, 1 headings only, 2 data only.
    int m_nTableType = 0;
    CSizeComboBox m_TitleSize;
    CSizeComboBox m_TextSize;
    CPictureGuidanceWnd m_Picture;

    static UINT PictureOf(int type) { return type == 0 ? kFirstPicture : type == 1 ? kFirstPicture + 1 : kFirstPicture + 2; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnTableTypeChange();
    DECLARE_MESSAGE_MAP()

private:
    void ShowPicture();
};
