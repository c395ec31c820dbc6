#pragma once
// The erase dialogs of Edit > Batch Alteration:
// - CEraseLayerDataDialog (template 610): the layer whose data command
//   33657 removes; Remove... asks 25251 and ends only on Yes.
// - CEraseUnnecessarySymAttDialog (template 647, command 33737): the
//   attributes of placed symbols that their definition does not use, found
//   and removed through the frame (message 0x83CA).
// - CEraseBaseDrawingInfoDialog (template 744, command 33892): clears the
//   base file name and basic drawing number of the selected pages.

#include "controls/ComboBoxLayer.h"
#include "exchange/CollectiveChangePageRecords.h"
#include "platform/win/Dialog.h"
#include "platform/win/ImageList.h"
#include "platform/win/MsgMap.h"
#include "uitools/ListCtrlEx.h"

class CLentraxDoc;
class CObList;

constexpr UINT ID_BATCH_UNNECESSARY_ATTRIBUTES = 33737;
constexpr UINT ID_BATCH_BASIC_DRAWING_INFO = 33892;
// The frame's scan (wParam 0, lParam the CObList to fill) and removal
// (wParam 1) of unnecessary symbol attributes.
constexpr UINT WM_KV_CLEAN_SYMBOL_ATTRIBUTES = 0x83CA;

class CEraseLayerDataDialog : public CDialog {
public:
    enum { IDD = 610 };
    static constexpr int IDC_LAYER_PLACE = 1543;
    static constexpr int IDC_LAYER_COMBO = 32923;

    // layers: the frame's layer records, borrowed.
    explicit CEraseLayerDataDialog(CObList* layers, CWnd* parent = nullptr);

    int m_nLayer = -1;  // the chosen layer after OK
    CComboBoxLayer m_Layer;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CObList* m_pLayers;
};

class CEraseUnnecessarySymAttDialog : public CDialog {
public:
    enum { IDD = 647 };
    static constexpr int IDC_LIST = 1349;
    static constexpr int IDC_DELETE = 2265;
    static constexpr int IDC_HELP_BUTTON = 1388;

    explicit CEraseUnnecessarySymAttDialog(CWnd* parent = nullptr);

    CListCtrlEx m_List;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnDelete();
    afx_msg void OnHelp();
    DECLARE_MESSAGE_MAP()

private:
    // The rows of a fresh scan; FALSE when it found nothing.
    BOOL Fill();

    CImageList m_Images;
};

class CEraseBaseDrawingInfoDialog : public CCollectiveChangePageDlg {
public:
    enum { IDD = 744 };

    CEraseBaseDrawingInfoDialog(CObList* entries, CLentraxDoc* doc, CWnd* parent = nullptr);

protected:
    bool Apply(const CWordArray& pages) override;
};

BOOL KvCanBatchUnnecessaryAttributes(const CLentraxDoc* doc);
BOOL KvCanBatchBasicDrawingInfo(const CLentraxDoc* doc);
void KvOnBatchUnnecessaryAttributes();
void KvOnBatchBasicDrawingInfo(CLentraxDoc& doc);
