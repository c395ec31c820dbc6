/*
 * Shows the names and display ID of a drawing's seal, with the authenticator found for that ID in
 * the list. The caller fills the public members before the dialog opens. OnInitDialog then looks
 * up the authenticator, and the base class moves the members into the controls through
 * DoDataExchange.
 */
#include "fileformats/kvfile/AuthenticationDialog.h"

#include "fileformats/kvfile/AuthenticationSeal.h"
#include "platform/core/LibraryText.h"
#include "platform/win/DataExchange.h"
#include "resources/ids/kvfile.h"

namespace {

constexpr int kFileNameText = 1009;
constexpr int kDrawingNameText = 1011;
constexpr int kIdText = 1013;
constexpr int kAuthenticatorLabel = 1014;
constexpr int kAuthenticatorText = 1015;

}  // namespace

CAuthenticationDialog::CAuthenticationDialog(CWnd* parent) : CDialog(IDD, parent) {}

// On a miss m_authenticator keeps what it held, so only the return value tells whether a name was
// found.
int CAuthenticationDialog::LookUpAuthenticator()
{
    CString name;
    if (!FindAuthenticator(AtcListPath(), m_displayId, name))
        return 0;
    m_authenticator = name;
    return 1;
}

BOOL CAuthenticationDialog::OnInitDialog()
{
    // The ID and the name stand out: bold and four units larger.
    if (CWnd* id = GetDlgItem(kIdText)) {
        LOGFONTW lf{};
        CFont* font = id->GetFont();
        if (font && font->GetLogFont(&lf)) {
            // A negative lfHeight is a character height, so subtracting enlarges it: -12 becomes
            // -16.
            lf.lfHeight -= 4;
            lf.lfWeight = FW_BOLD;
            // WM_SETFONT hands over only the handle, so the font is a member that lives as long as
            // the dialog.
            if (m_idFont.CreateFontIndirect(&lf)) {
                id->SetFont(&m_idFont);
                if (CWnd* name = GetDlgItem(kAuthenticatorText))
                    name->SetFont(&m_idFont);
            }
        }
    }
    if (!LookUpAuthenticator()) {
        for (int control : {kAuthenticatorLabel, kAuthenticatorText}) {
            if (CWnd* w = GetDlgItem(control))
                w->ShowWindow(SW_HIDE);
        }
    }
    if (m_english) {
        // The caller asked for English whatever the interface language is.
        SetWindowText(KvLibraryText(L"KVFILE", IDS_KVFILE_SEAL_CAPTION, 1033));
        const struct {
            int control;
            UINT text;
        } english[] = {{1008, IDS_KVFILE_SEAL_FILE_NAME},
                       {1010, IDS_KVFILE_SEAL_DRAWING_NAME},
                       {1012, IDS_KVFILE_SEAL_ID},
                       {kAuthenticatorLabel, IDS_KVFILE_SEAL_AUTHENTICATOR},
                       {IDOK, IDS_KVFILE_SEAL_CLOSE}};
        for (const auto& e : english)
            SetDlgItemText(e.control, KvLibraryText(L"KVFILE", e.text, 1033));
    }
    // Must follow the lookup: the base call runs DoDataExchange, which writes m_authenticator to
    // its control.
    return CDialog::OnInitDialog();
}

void CAuthenticationDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kFileNameText, m_fileName);
    DDX_Text(pDX, kDrawingNameText, m_drawingName);
    DDX_Text(pDX, kIdText, m_displayId);
    DDX_Text(pDX, kAuthenticatorText, m_authenticator);
}
