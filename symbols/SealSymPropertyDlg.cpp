/*
 * Lets the user edit a sign symbol's number, person, comment and data type, and hands the result
 * back in the public members. The caller fills those members first; OnInitDialog loads the persons
 * and matches m_strPersonID to a combo row, and OnOK writes the chosen person back. Combo rows and
 * positions in m_Persons must stay equal, since SpPersonAt turns one into the other.
 */
#include "symbols/SealSymPropertyDlg.h"

#include "controls/DialogItems.h"
#include "outside/seal/SealPerson.h"
#include "outside/seal/SealSet.h"
#include "platform/afx/WinApp.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WinApi.h"

namespace {
constexpr UINT SP_IDD_SEAL_SYMBOL = 556;
constexpr int SP_IDC_NUMBER = 2008;
constexpr int SP_IDC_PERSON = 2009;
constexpr int SP_IDC_NAME = 2010;
constexpr int SP_IDC_COMMENT = 2011;
constexpr int SP_IDC_TYPE = 2012;
constexpr UINT SP_IDS_FIRST_TYPE = 29033;  // "Signature", "Design change"
constexpr UINT SP_IDS_NUMBER_USED = 24407;
constexpr UINT SP_FM_ISPAGELOADED = 0x8190;
constexpr int SP_kCommentChars = 30;

CSealPerson* SpPersonAt(CObList& persons, int index)
{
    // A combo without a selection gives -1, which ends here as null, so callers need a single
    // test.
    if (index < 0 || index >= persons.GetCount())
        return nullptr;
    POSITION pos = persons.FindIndex(index);
    return pos != nullptr ? dynamic_cast<CSealPerson*>(static_cast<CObject*>(persons.GetAt(pos))) : nullptr;
}
}  // namespace

BEGIN_MESSAGE_MAP(CSealSymPropertyDlg, CDialog)
    ON_CBN_SELCHANGE(SP_IDC_PERSON, OnSelectPerson)
END_MESSAGE_MAP()

CSealSymPropertyDlg::CSealSymPropertyDlg(CWnd* parent) : CDialog(SP_IDD_SEAL_SYMBOL, parent) {}

CSealSymPropertyDlg::~CSealSymPropertyDlg()
{
    while (!m_Persons.IsEmpty())
        delete static_cast<CObject*>(m_Persons.RemoveHead());
}

void CSealSymPropertyDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, SP_IDC_PERSON, m_PersonBox);
    DDX_Control(pDX, SP_IDC_TYPE, m_TypeBox);
    DDX_Text(pDX, SP_IDC_NUMBER, m_nNumber);
    // A DDV check has to follow the DDX of its own field directly: when it fails, the focus goes
    // back to the control exchanged last.
    DDV_MinMaxInt(pDX, m_nNumber, 1, 9999);
    DDX_CBIndex(pDX, SP_IDC_PERSON, m_nPerson);
    DDX_Text(pDX, SP_IDC_NAME, m_strName);
    DDX_Text(pDX, SP_IDC_COMMENT, m_strComment);
    DDV_MaxChars(pDX, m_strComment, SP_kCommentChars);
    DDX_CBIndex(pDX, SP_IDC_TYPE, m_nDataType);
}

BOOL CSealSymPropertyDlg::OnInitDialog()
{
    // The symbol already uses its own number, so OnOK asks about a number only when it differs
    // from this one.
    m_nOpeningNumber = m_nNumber;
    if (m_ReadPersons) {
        m_ReadPersons(m_Persons);
    } else {
        CSealSet seals(1.0);
        seals.GetSealDB(m_Persons);
    }
    // The combos exist only once the base has made the controls.
    const int dataType = m_nDataType;
    // Both combos are still empty while the base exchanges data, so no row is selected yet; the
    // data type is put back once the strings are in.
    m_nPerson = -1;
    m_nDataType = -1;
    CDialog::OnInitDialog();
    KvFillComboFromStrings(m_TypeBox, SP_IDS_FIRST_TYPE, 2);
    if (m_Persons.IsEmpty()) {
        KvEnableDlgItem(this, IDOK, FALSE);
    } else {
        int index = 0;
        for (POSITION pos = m_Persons.GetHeadPosition(); pos; ++index) {
            const auto* person = dynamic_cast<CSealPerson*>(static_cast<CObject*>(m_Persons.GetNext(pos)));
            // An entry that is no CSealPerson still gets an empty row, which keeps row and list
            // position equal.
            const CString id = person != nullptr ? person->m_strID : CString();
            m_PersonBox.AddString(id);
            if (person != nullptr && id == m_strPersonID) {
                m_nPerson = index;
                m_strName = person->m_strName;
            }
        }
        // Without a name the first person is proposed. A given name whose id matches nobody stays,
        // with m_nPerson at -1, and OnOK then keeps the id as it was.
        if (m_strName.IsEmpty()) {
            m_nPerson = 0;
            if (const CSealPerson* first = SpPersonAt(m_Persons, 0))
                m_strName = first->m_strName;
        }
    }
    m_nDataType = dataType;
    UpdateData(FALSE);
    return TRUE;
}

void CSealSymPropertyDlg::OnSelectPerson()
{
    if (const CSealPerson* person = SpPersonAt(m_Persons, m_PersonBox.GetCurSel()))
        SetDlgItemText(SP_IDC_NAME, person->m_strName);
}

void CSealSymPropertyDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (const CSealPerson* person = SpPersonAt(m_Persons, m_nPerson)) {
        m_strPersonID = person->m_strID;
        m_strName = person->m_strName;
    }
    if (m_nNumber != m_nOpeningNumber) {
        BOOL used = FALSE;
        if (m_HasNumber) {
            used = m_HasNumber(m_strLibraryPath, m_nNumber);
        } else if (CWnd* frame = AfxGetMainWnd()) {
            // SendMessage returns only after the frame has answered, so the string's own buffer
            // can be passed without a copy.
            used = frame->SendMessage(SP_FM_ISPAGELOADED, reinterpret_cast<WPARAM>(m_strLibraryPath.GetString()),
                                      m_nNumber) != 0;
        }
        if (used) {
            AfxMessageBox(SP_IDS_NUMBER_USED, MB_OK | MB_ICONEXCLAMATION);
            if (CWnd* edit = GetDlgItem(SP_IDC_NUMBER))
                edit->SetFocus();
            return;
        }
    }
    EndDialog(IDOK);
}
