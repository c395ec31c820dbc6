#pragma once
// CLayerDialog ("Edit Layers"): all 256 layers in one list. The dialog
// works on copies of the frame's records; the switches, though, reach the
// active page at once through the records' notifications.

#include "platform/core/ObList.h"
#include "platform/win/Dialog.h"
#include "platform/win/ImageList.h"
#include "settings/LayerListCtrl.h"

class CLayerDialog : public CDialog {
public:
    CLayerDialog(const CObList& layers, CWnd* parent = nullptr);
    ~CLayerDialog() override;

    // Runs the dialog over the frame's records. After OK they take the
    // dialog's records whole; after Cancel they still take its switches,
    // which the active page already holds, so the two never disagree.
    static INT_PTR Run(CObList& frameLayers, CWnd* parent = nullptr);
    void CopyRecordsTo(CObList& target, BOOL switchesOnly) const;

    // 0 dark, 1 bright.
    void SetColorPreset(int preset);

    CLayerListCtrl m_list;
    CObList m_layers;
    CImageList m_images;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnToDark();
    afx_msg void OnToBright();
    afx_msg void OnImport();
    afx_msg void OnHelp();
    DECLARE_MESSAGE_MAP()
};
