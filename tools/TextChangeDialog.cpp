/*
 * Walks through a list of entities and lets their texts be edited one by one in a borrowed input
 * box. ShowEntity puts an entry's text into the box, ApplyText reads it back and sends a changed
 * one to the view, and OnOK and OnBack chain the two with ForgetAddedEntry between them.
 * m_pCurrent, m_nIndex and m_nCount describe the position in the caller's list, which ApplyText
 * keeps in step when an entity is replaced or deleted. Changes take effect at once, so leaving by
 * Cancel undoes nothing.
 */
#include "tools/TextChangeDialog.h"

#include "controls/ComboBoxAc.h"
#include "outside/entcore/Arrow.h"
#include "outside/entcore/CircumStr.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Text.h"
#include "platform/afx/View.h"
#include "platform/core/ObList.h"
#include "platform/win/WinApi.h"
#include "settings/ProgramSettings.h"
#include "uitools/StringEx.h"

#include "commands/CommandMessages.h"

namespace {

constexpr UINT IDS_NEXT = 24295;      // "Next >"
constexpr UINT IDS_COMPLETE = 24296;  // "Complete"
constexpr UINT IDS_CLOSE = 24297;     // "Close"
constexpr int kChangeMarkedMode = 11;
constexpr int kBoxWidth = 500;
constexpr int kChangeBoxDropHeight = 300;
constexpr int kChangeBoxFontHeight = -14;

struct ShownText {
    CString text;   // line breaks as "^"
    CString face;
    BYTE charSet = 0;
    bool frame = false;
};

bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == 0x3000;
}

// The blanks ahead of a text are not shown for editing: ShowEntity cuts them off and ApplyText
// puts the old ones back. A text "  ABC" appears as "ABC", and typing "ABD" gives "  ABD".
CString LeadingBlanks(const CString& s)
{
    int n = 0;
    while (n < s.GetLength() && IsBlank(s[n]))
        ++n;
    return s.Left(n);
}

// The entity's text in the field's form: a leader's comment, a text, or
// any other entry as a symbol attribute text.
bool TextOf(CObject* o, ShownText& out)
{
    auto* entity = dynamic_cast<CEntity*>(o);
    if (auto* arrow = dynamic_cast<CArrow*>(entity)) {
        CStringEx s(arrow->m_Text.m_Text);
        s.ConvertLfCode(0);
        out = {CString(s), arrow->m_Text.m_FontName, arrow->m_Text.m_nCharSet, false};
        return true;
    }
    if (auto* circum = dynamic_cast<CCircumStr*>(entity)) {
        // A text along an arc runs on one line.
        out = {CString(circum->m_Text), circum->m_FontName, circum->m_nCharSet, false};
        return true;
    }
    if (auto* text = dynamic_cast<CText*>(entity)) {
        CStringEx s(text->m_Text);
        s.ConvertLfCode(0);
        out = {CString(s), text->m_FontName, text->m_nCharSet, text->m_nAreaKind == 1};
        return true;
    }
    // The cast starts from o, not from entity, which is null for an attribute text.
    if (auto* att = dynamic_cast<CSymAttText*>(o)) {
        CStringEx s(att->m_Value);
        s.ConvertLfCode(0);
        out = {CString(s), att->m_FontName, att->m_nCharSet, false};
        return true;
    }
    return false;
}

} // namespace

BEGIN_MESSAGE_MAP(CTextChangeDialog, CDialog)
    ON_WM_DESTROY()
    ON_BN_CLICKED(IDC_BACK, OnBack)
END_MESSAGE_MAP()

CTextChangeDialog::CTextChangeDialog(CWnd* pParent) : CDialog(IDD, pParent) {}

CTextChangeDialog::~CTextChangeDialog() = default;

BOOL CTextChangeDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_nCount = m_pList != nullptr ? static_cast<int>(m_pList->GetCount()) : 0;
    // Settled once, so a list that shrinks to one entry during the walk keeps its Back button.
    m_bWalk = m_nCount > 1;
    if (!m_bWalk)
        if (CWnd* back = GetDlgItem(IDC_BACK))
            back->ShowWindow(SW_HIDE);
    CWnd* place = GetDlgItem(IDC_TEXT_PLACE);
    CRect at(0, 0, 0, 0);
    if (place != nullptr) {
        place->GetWindowRect(&at);
        ScreenToClient(&at);
    }
    CBorrowedInputBox::Placement p;
    p.at = at;
    p.width = kBoxWidth;
    p.height = kChangeBoxDropHeight;
    p.hideField = true;
    m_box.Borrow(this, place, p, CString(), 0, kChangeBoxFontHeight);
    // ShowEntity uses m_pList without a test, so a null or empty list has to end the dialog first.
    // The box borrowed above still goes back in OnDestroy.
    if (m_nCount == 0) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    ShowEntity(0);
    UpdateButtons();
    return TRUE;
}

CString CTextChangeDialog::FieldText() const
{
    return m_box.Text(GetDlgItem(IDC_TEXT_PLACE));
}

void CTextChangeDialog::Highlight(CObject* o, int mode)
{
    auto* entity = dynamic_cast<CEntity*>(o);
    if (entity != nullptr && m_pView != nullptr && ::IsWindow(m_pView->GetSafeHwnd()))
        m_pView->SendMessage(VM_REPAINT_ENTITY, reinterpret_cast<WPARAM>(entity), mode);
}

void CTextChangeDialog::ShowEntity(int index)
{
    m_nIndex = index;
    POSITION pos = m_pList->FindIndex(index);
    m_pCurrent = pos != nullptr ? m_pList->GetAt(pos) : nullptr;
    if (m_pCurrent == nullptr)
        return;
    Highlight(m_pCurrent, kChangeMarkedMode);
    ShownText shown;
    TextOf(m_pCurrent, shown);
    CString text = shown.text;
    if (shown.frame) {
        CStringEx s(text);
        s.RemoveLfMark();
        text = CString(s);
    }
    text = text.Mid(LeadingBlanks(text).GetLength());
    if (CComboBoxAc* box = m_box.Box()) {
        box->SetWindowText(L"");
        if (!text.IsEmpty()) {
            // A text already in the list is selected as it is. One added here is remembered by its
            // index, and that single slot is why ForgetAddedEntry has to run before the next
            // ShowEntity.
            int entry = box->FindStringExactCase(text);
            if (entry < 0) {
                entry = box->AddString(text);
                m_nAddedEntry = entry;
            }
            box->SetCurSel(entry);
            box->SetWindowText(text);
        }
        box->SetControlFont(shown.face, shown.charSet);
    } else if (CWnd* place = GetDlgItem(IDC_TEXT_PLACE)) {
        place->SetWindowText(text);
    }
}

void CTextChangeDialog::UpdateButtons()
{
    if (!m_bWalk)
        return;
    if (CWnd* back = GetDlgItem(IDC_BACK))
        back->EnableWindow(m_nIndex > 0 ? TRUE : FALSE);
    CString caption;
    // With three entities the button reads "Next >" at index 0 and 1 and "Complete" at index 2.
    caption.LoadString(m_nIndex < m_nCount - 1 ? IDS_NEXT : IDS_COMPLETE);
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->SetWindowText(caption);
}

int CTextChangeDialog::ApplyText()
{
    m_bDropped = false;
    if (m_pCurrent == nullptr)
        return 0;
    ShownText shown;
    TextOf(m_pCurrent, shown);
    CString text = FieldText();
    CString old = shown.text;
    const bool attribute = dynamic_cast<CEntity*>(m_pCurrent) == nullptr;
    if (attribute) {
        auto* att = static_cast<CSymAttText*>(m_pCurrent);
        old = CString(att->m_Value);
    }
    if (shown.frame || attribute) {
        CStringEx oldEx(old);
        // A framed text was shown without its break marks, so they are taken out of the old text
        // too; otherwise an untouched text would count as changed.
        if (shown.frame) {
            oldEx.ConvertLfCode(0);
            oldEx.RemoveLfMark();
        }
        old = CString(oldEx);
        CStringEx t(text);
        t.RemoveLfMark();
        text = CString(t);
    }
    text = LeadingBlanks(old) + text;
    // An unchanged text does not reach the document; just its highlight in the view is taken off.
    if (text == old) {
        Highlight(m_pCurrent, 0);
        return 0;
    }
    // Asked before the document may free the entity.
    const bool plainText = dynamic_cast<CText*>(m_pCurrent) != nullptr;
    LRESULT answer = 0;
    if (m_pView != nullptr && ::IsWindow(m_pView->GetSafeHwnd()))
        answer = m_pView->SendMessage(VM_ALTER_ENTITY_TEXT, reinterpret_cast<WPARAM>(m_pCurrent),
                                      reinterpret_cast<LPARAM>(text.GetString()));
    POSITION pos = m_pList->FindIndex(m_nIndex);
    // The old pointer must not be used after a replacement. The copy takes its place in the list,
    // so stepping back shows it and the caller finds it there.
    if (answer != 0) {
        m_pCurrent = reinterpret_cast<CObject*>(answer);
        if (pos != nullptr)
            m_pList->SetAt(pos, m_pCurrent);
    } else if (text.IsEmpty() && plainText) {
        // The document deleted the emptied text: it must not be shown or
        // handed on again.
        if (pos != nullptr)
            m_pList->RemoveAt(pos);
        // The next entity has moved into this index, so m_nIndex stays and the count falls: index
        // 1 of 3 becomes index 1 of 2.
        m_pCurrent = nullptr;
        --m_nCount;
        m_bDropped = true;
    }
    if (m_bWalk) {
        CString caption;
        caption.LoadString(IDS_CLOSE);
        if (CWnd* cancel = GetDlgItem(IDCANCEL))
            cancel->SetWindowText(caption);
    }
    return 1;
}

void CTextChangeDialog::ForgetAddedEntry()
{
    if (m_nAddedEntry < 0)
        return;
    // With a history the added text stays in the list; without one it was there just to be shown
    // and goes again. The index is forgotten either way, as the next text may add its own.
    if (TheProgramSettings().text.history == 0)
        if (CComboBoxAc* box = m_box.Box(); box != nullptr && box->GetSafeHwnd() != nullptr)
            box->DeleteString(static_cast<UINT>(m_nAddedEntry));
    m_nAddedEntry = -1;
}

void CTextChangeDialog::OnOK()
{
    // Taken before ApplyText, which may lower m_nCount. At index 1 of 3 a deletion leaves 2
    // entries, and a test made afterwards would end the walk with the third entity unseen.
    const bool last = !m_bWalk || m_nIndex >= m_nCount - 1;
    ApplyText();
    if (last || m_nCount <= 0 || (m_bDropped && m_nIndex >= m_nCount)) {
        EndDialog(IDOK);
        return;
    }
    ForgetAddedEntry();
    ShowEntity(m_bDropped ? m_nIndex : m_nIndex + 1);
    if (CWnd* field = m_box.Field(GetDlgItem(IDC_TEXT_PLACE)))
        field->SetFocus();
    UpdateButtons();
}

void CTextChangeDialog::OnBack()
{
    if (m_nIndex <= 0)
        return;
    ApplyText();
    ForgetAddedEntry();
    // A deletion at the current index moves the later entries alone, so the previous one is still
    // at m_nIndex - 1.
    ShowEntity(m_nIndex - 1);
    if (CWnd* field = m_box.Field(GetDlgItem(IDC_TEXT_PLACE)))
        field->SetFocus();
    UpdateButtons();
}

void CTextChangeDialog::OnCancel()
{
    if (m_pCurrent != nullptr)
        Highlight(m_pCurrent, 0);
    EndDialog(IDCANCEL);
}

void CTextChangeDialog::OnDestroy()
{
    ForgetAddedEntry();
    m_box.Return();
    CDialog::OnDestroy();
}

int RunTextChangeDialog(CView* view, CObList* entities)
{
    CTextChangeDialog dialog;
    dialog.m_pView = view;
    dialog.m_pList = entities;
    return static_cast<int>(dialog.DoModal());
}
