#pragma once
// The dialog of the authentication view (template 132 of the library's own
// resources): file name, drawing name, display ID and authenticator.

#include "platform/gdi/Font.h"
#include "platform/win/Dialog.h"

class CAuthenticationDialog : public CDialog {
public:
    enum { IDD = 132 };
    explicit CAuthenticationDialog(CWnd* parent = nullptr);

    CString m_fileName;
    CString m_drawingName;
    CString m_displayId;
    CString m_authenticator;
    // Non-zero: the English texts, whatever the resource language.
    int m_english = 0;

    // Fills m_authenticator from "ATC.txt" for m_displayId; 1 when the list
    // names someone.
    int LookUpAuthenticator();

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CFont m_idFont;
};
