#pragma once
// CCircuitchgSoftAddress ("Delete all device specific addresses of PLC soft
// coils", template 716): the device names whose soft-coil addresses are
// emptied over the drawing, and whether the change-history copies follow.

#include "controls/ListBoxEx.h"
#include "controls/ListBoxExBuddy.h"
#include "platform/core/StringArray.h"
#include "platform/win/Dialog.h"

class CLentraxDoc;

class CCircuitchgSoftAddress : public CDialog {
public:
    explicit CCircuitchgSoftAddress(CLentraxDoc& doc, CWnd* parent = nullptr);

    CListBoxEx m_list;
    CListBoxExBuddy m_buddy;
    int m_bHistory = 0;
    // The names of the last run, in list order.
    CStringArray m_names;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnHelp();
    DECLARE_MESSAGE_MAP()

private:
    CLentraxDoc& m_doc;
};

// Document command 33831: the dialog over the active drawing.
void KvOnDeleteSoftAddresses(CLentraxDoc& doc);
// Enabled for drawing documents.
BOOL KvIsDrawingDocument(const CLentraxDoc* doc);
