#pragma once
// "Option Area State Setting" (template 595): every option number of the
// drawing with its ON/OFF check, its comments edited in place and the use
// places of its areas. OK writes the rows back into the option map; the
// document command then writes the map into the pages.

#include "controls/ResizingDialog.h"
#include "platform/core/MapStringToOb.h"
#include "platform/core/ObList.h"
#include "platform/gdi/Font.h"
#include "uitools/ListCtrlEx.h"

class CLentraxDoc;
class COptionReference;

class COptionSetDialog : public CResizingDialog {
public:
    static constexpr UINT IDD = 595;
    // The option references (COptionReference, not owned) and the map the
    // rows come from and go back into.
    COptionSetDialog(CObList* references, CMapStringToOb* map, CLentraxDoc* doc, CWnd* parent = nullptr);

    CListCtrlEx m_List;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnDestroy();
    afx_msg void OnRowChanged(NMHDR* header, LRESULT* result);
    afx_msg void OnRowKey();
    afx_msg void OnPlaceChanged();
    afx_msg void OnPageDisplay();
    afx_msg void OnHelpButton();
    DECLARE_MESSAGE_MAP()

private:
    void ShowPlacesOfSelection();
    CObList* m_pReferences;
    CMapStringToOb* m_pMap;
    CLentraxDoc* m_pDoc;
    COptionReference* m_pShown = nullptr;
};

// Settings > Option Area State Setting (33631): the option areas collected,
// the map built when the drawing has none yet, the dialog, and on OK the
// states written into every page and the references rebuilt. FALSE when
// nothing was changed.
BOOL KvSetOptionAreaStates(CLentraxDoc& doc);
