/*
 * Takes typed numbers for the drawing tools and passes them on in one go. A tool calls
 * ResetFields, then SetInputMode if it wants a mode other than numeric, then SetField for each
 * field, then LayoutFields, which measures the labels, and ShowInput. The fields report back
 * through OnCommand and OnFieldClicked, which move m_nCurrentField. Confirming the last field
 * parses the texts into m_dValues and calls the command manager. A timer keeps the keyboard focus
 * on the current field unless the shared focus test says that it belongs elsewhere.
 */
#include "commands/InputBase.h"

#include "commands/PDFuncManager.h"
#include "commands/ScreenScale.h"
#include "common/NumberText.h"
#include "common/TextSearch.h"
#include "platform/afx/FrameWnd.h"
#include "platform/afx/View.h"
#include "platform/afx/WinApp.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/ClientDC.h"
#include "platform/win/PaintDC.h"
#include "platform/win/WinApi.h"

#include <cmath>

namespace {

// One test shared by all strips. While no test has been set the function is empty, and OnTimer
// takes that as nothing else wanting the focus.
std::function<bool()>& InputFocusElsewhere()
{
    static std::function<bool()> test;
    return test;
}

// "ＭＳ Ｐゴシック"
const wchar_t kInputLabelFace[] = L"\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF";

// A negative height asks for the character height instead of the cell height, so the sign has to
// survive the scaling: -12 at a screen scale of 1.5 becomes -18. Fractions are cut off.
BOOL MakeInputFont(CFont& font, int height, BYTE charSet, const wchar_t* face)
{
    const int scaled = static_cast<int>(height * KvScreenScale());
    return font.CreateFont(scaled, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, charSet, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face);
}

}  // namespace

BEGIN_MESSAGE_MAP(CInputBase, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_TIMER()
    ON_MESSAGE(CInputBase::kMsgFieldClicked, OnFieldClicked)
END_MESSAGE_MAP()

CInputBase::CInputBase() = default;
CInputBase::~CInputBase() = default;

void CInputBase::SetFocusElsewhereTest(std::function<bool()> test) { InputFocusElsewhere() = std::move(test); }
const std::function<bool()>& CInputBase::GetFocusElsewhereTest() { return InputFocusElsewhere(); }

BOOL CInputBase::PreCreateWindow(CREATESTRUCT& cs)
{
    // The fonts are made here because this runs before WM_CREATE, and OnCreate already hands them
    // to the strip and its fields.
    cs.dwExStyle |= WS_EX_CLIENTEDGE;
    MakeInputFont(m_fontLabel, -12, SHIFTJIS_CHARSET, kInputLabelFace);
    MakeInputFont(m_fontEdit, -14, ANSI_CHARSET, L"MS Sans Serif");
    MakeInputFont(m_fontChoice, -12, SHIFTJIS_CHARSET, kInputLabelFace);
    return CWnd::PreCreateWindow(cs);
}

BOOL CInputBase::Create(CWnd* parent, UINT id)
{
    // The strip starts with an empty rectangle. LayoutFields derives the field height from the
    // client height, so the strip needs its real size before that call.
    return CWnd::Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), parent, id);
}

int CInputBase::OnCreate(LPCREATESTRUCT)
{
    // Returning -1 from here or from the field loop makes the creation of the whole strip fail, so
    // a strip with a window has all its fields.
    if (Default() == -1)
        return -1;
    SetFont(&m_fontLabel, FALSE);
    for (CNumEdit& field : m_wndFields) {
        if (!field.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, 0))
            return -1;
        field.SetFont(&m_fontEdit, FALSE);
        // Typing goes straight into the field, never through the IME.
        ImmAssociateContext(field.GetSafeHwnd(), nullptr);
    }
    return 0;
}

void CInputBase::OnDestroy()
{
    KillTimer(kFocusTimer);
    Default();
    m_fontLabel.DeleteObject();
    m_fontEdit.DeleteObject();
    m_fontChoice.DeleteObject();
}

// ---- what the tools call ----

void CInputBase::ShowInput(int show)
{
    // Recorded even while there is no window, because the field commands test m_nShown and not the
    // window's visibility.
    m_nShown = show;
    if (GetSafeHwnd() == nullptr)
        return;
    if (show != 0) {
        ShowWindow(SW_SHOW);
        return;
    }
    // Hiding also gives the focus to the active drawing view, which the frame returns as a pointer
    // through the message result. Otherwise the keys could stay with a field that is no longer
    // visible.
    ShowWindow(SW_HIDE);
    auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    if (frame == nullptr)
        return;
    if (auto* view = reinterpret_cast<CView*>(frame->SendMessage(kMsgActiveView)))
        view->SetFocus();
}

void CInputBase::ResetFields(int count)
{
    if (count < 0)
        count = 0;
    if (count > kFields)
        count = kFields;
    // Runs over all fields, not just the first count: the unused ones are emptied, and the edit
    // font replaces the choice font that SetInputMode may have given field 0.
    for (int i = 0; i < kFields; ++i) {
        if (m_wndFields[i].GetSafeHwnd() == nullptr)
            continue;
        m_wndFields[i].SetFont(&m_fontEdit, FALSE);
        m_wndFields[i].SetWindowText(i < count ? L"0.0" : L"");
        // A new layout steps no field until it asks for it.
        m_wndFields[i].SetSpin(FALSE);
    }
    m_nFieldCount = count;
    m_nCurrentField = 0;
    // Every reset ends in numeric mode, so a tool that wants another mode has to set it after this
    // call.
    SetInputMode(kNumeric);
}

void CInputBase::SetField(int index, const CString& label, int kind, int maxLength, int rangeCheck, double minimum,
                          double maximum)
{
    if (index < 0 || index >= kFields)
        return;
    InputFieldSpec& spec = m_specs[index];
    spec.label = label;
    spec.kind = kind;
    spec.maxLength = maxLength;
    spec.rangeCheck = rangeCheck;
    spec.minimum = minimum;
    spec.maximum = maximum;
    if (m_wndFields[index].GetSafeHwnd() != nullptr)
        m_wndFields[index].LimitText(maxLength);
}

void CInputBase::SetInputMode(int mode)
{
    // An unknown mode falls back to numeric.
    if (mode < 0 || mode > kChoice)
        mode = kNumeric;
    m_nInputMode = mode;
    for (CNumEdit& field : m_wndFields)
        field.SetInputMode(mode);
    // In choice mode the first field shows a text instead of a number. The index comes from a
    // static member of CNumEdit, so it does not belong to this strip.
    if (mode == kChoice && m_wndFields[0].GetSafeHwnd() != nullptr) {
        m_wndFields[0].SetFont(&m_fontChoice, FALSE);
        m_wndFields[0].SetWindowText(m_wndFields[0].GetChoiceText(CNumEdit::GetChoiceIndex()));
    }
}

// Places label, field, label, field from left to right, starting at 2. With labels 30 and 20 wide
// at scale 1 the labels start at 2 and 119, the fields at 34 and 141, and the returned width is
// 226. A count of 0 returns 2.
int CInputBase::LayoutPositions(const int* labelWidths, int count, double scale, int* labelX, int* fieldX)
{
    int x = 2;
    for (int i = 0; i < count; ++i) {
        labelX[i] = x;
        const int left = x + labelWidths[i] + 2;
        fieldX[i] = left;
        x = static_cast<int>(left + 80.0 * scale + 5.0);
    }
    return x;
}

void CInputBase::LayoutFields()
{
    if (GetSafeHwnd() == nullptr)
        return;
    const double scale = KvScreenScale() * 1.0;
    const int width = static_cast<int>(80.0 * scale);
    CRect client;
    GetClientRect(&client);
    const int h = client.Height();
    int labelWidths[kFields] = {0, 0, 0};
    {
        // Measured with the label font because OnPaint draws with it; another font would let
        // labels run into their fields. The old font goes back before the device context is
        // released.
        CClientDC dc(this);
        CFont* old = dc.SelectObject(&m_fontLabel);
        for (int i = 0; i < m_nFieldCount; ++i)
            labelWidths[i] = dc.GetTextExtent(m_specs[i].label).cx;
        dc.SelectObject(old);
    }
    int labelX[kFields] = {0, 0, 0};
    int fieldX[kFields] = {0, 0, 0};
    m_nTotalWidth = LayoutPositions(labelWidths, m_nFieldCount, scale, labelX, fieldX);
    for (int i = 0; i < m_nFieldCount; ++i) {
        m_specs[i].labelX = labelX[i];
        m_wndFields[i].SetWindowPos(nullptr, fieldX[i], m_nInputMode == kChoice ? 2 : -1, width, h + 4,
                                    SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Sent after m_nTotalWidth is set, so the parent can already read the new width while it
    // handles the message.
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(kCmdLaidOut, 0), 0);
    m_wndFields[0].SetSel(0, -1);
    Invalidate(TRUE);
}

void CInputBase::SetFieldStepping(int index, int enable)
{
    if (index >= 0 && index < kFields)
        m_wndFields[index].SetSpin(enable);
}

void CInputBase::SetFieldStepRange(int index, int minimum, int maximum)
{
    if (index >= 0 && index < kFields)
        m_wndFields[index].SetSpinRange(minimum, maximum);
}

CString CInputBase::GetFieldText(int index) const
{
    CString text;
    if (index >= 0 && index < kFields && m_wndFields[index].GetSafeHwnd() != nullptr)
        m_wndFields[index].GetWindowText(text);
    return text;
}

void CInputBase::SetFieldText(int index, const CString& text)
{
    if (index >= 0 && index < kFields && m_wndFields[index].GetSafeHwnd() != nullptr)
        m_wndFields[index].SetWindowText(text);
}

// ---- values ----

CString CInputBase::NormalizeValueText(const CString& text)
{
    return EvaluateFormulaText(text, kShortText);
}

// Reads "1/50" as 0.02 and "-1/50" the same, since signs are dropped. A zero on either side of the
// slash, or a quotient that overflows, gives FALSE and leaves value untouched.
BOOL CInputBase::ReadScaleText(const CString& text, double& value)
{
    const int slash = text.Find(L'/');
    if (slash >= 0) {
        const double a = std::fabs(ParseLeadingDouble(text.Left(slash), nullptr));
        const double b = std::fabs(ParseLeadingDouble(text.Mid(slash + 1), nullptr));
        if (a == 0.0 || b == 0.0 || !std::isfinite(a / b))
            return FALSE;
        value = a / b;
        return TRUE;
    }
    const double v = std::fabs(ParseLeadingDouble(text, nullptr));
    if (v == 0.0 || !std::isfinite(v))
        return FALSE;
    value = v;
    return TRUE;
}

// ---- the fields' commands ----

BOOL CInputBase::IsShownWithField() const
{
    return m_nShown != 0 && m_nFieldCount != 0 && m_nCurrentField < m_nFieldCount;
}

void CInputBase::NormalizeCurrentField()
{
    // A ratio keeps its text as typed, because ReadScaleText still has to find the slash in it.
    if (m_nInputMode == kRatio)
        return;
    SetFieldText(m_nCurrentField, NormalizeValueText(GetFieldText(m_nCurrentField)));
}

void CInputBase::SelectField(int index)
{
    // Selects the whole text, so the next typed character replaces the old value.
    if (m_wndFields[index].GetSafeHwnd() != nullptr)
        m_wndFields[index].SetSel(0, -1);
}

// The refused field need not be the current one: a bad first scale noticed when the second is
// confirmed takes the user back to field 0.
void CInputBase::Refuse(int index)
{
    ::MessageBeep(0xFFFFFFFF);
    ++m_nRefusals;
    m_nCurrentField = index;
    SelectField(index);
}

void CInputBase::OnNextField()
{
    if (!IsShownWithField())
        return;
    NormalizeCurrentField();
    const InputFieldSpec& spec = m_specs[m_nCurrentField];
    if (spec.rangeCheck != 0) {
        // Reads the text again after it was normalised, so the check applies to the rounded value
        // that the field now shows. Both limits are accepted.
        const double value = ParseLeadingDouble(GetFieldText(m_nCurrentField), nullptr);
        if (value < spec.minimum || value > spec.maximum) {
            Refuse(m_nCurrentField);
            return;
        }
    }
    if (m_nCurrentField < m_nFieldCount - 1) {
        ++m_nCurrentField;
        SelectField(m_nCurrentField);
        return;
    }
    // Values are gathered in a copy, so a refused scale leaves m_dValues as it was. Entries
    // without a field keep their earlier value.
    double values[kFields] = {m_dValues[0], m_dValues[1], m_dValues[2]};
    if (m_nInputMode == kRatio) {
        // A scale that reads as nothing is refused rather than taken as 0.1.
        double a = 0.0;
        double b = 0.0;
        if (!ReadScaleText(GetFieldText(0), a)) {
            Refuse(0);
            return;
        }
        if (m_nFieldCount > 1 && !ReadScaleText(GetFieldText(1), b)) {
            Refuse(1);
            return;
        }
        if (m_nFieldCount < 2)
            b = 0.1;
        // The factor is the second scale over the first: 1/10 and then 1/5 gives 0.2 / 0.1 = 2.
        // With a single field the second scale counts as 0.1, so 1/10 gives 1.
        values[0] = b / a;
    } else {
        for (int i = 0; i < m_nFieldCount; ++i)
            values[i] = ParseLeadingDouble(GetFieldText(i), nullptr);
    }
    for (int i = 0; i < kFields; ++i)
        m_dValues[i] = values[i];
    CPDFuncManager::ApplyTypedInput();
}

void CInputBase::OnPreviousField()
{
    // Going back makes no range check, so a user can leave a field whose value OnNextField would
    // refuse.
    if (m_nShown == 0 || m_nFieldCount == 0 || m_nCurrentField <= 0)
        return;
    NormalizeCurrentField();
    --m_nCurrentField;
    SelectField(m_nCurrentField);
}

void CInputBase::OnToggleInput()
{
    CPDFuncManager::ToggleInputMode();
    // Posted, not sent, so the main window handles it after this command has returned.
    if (CWnd* main = AfxGetMainWnd())
        main->PostMessage(WM_COMMAND, MAKEWPARAM(kCmdViewToggled, 0), 0);
}

LRESULT CInputBase::OnFieldClicked(WPARAM wParam, LPARAM)
{
    const HWND clicked = reinterpret_cast<HWND>(wParam);
    for (int i = 0; i < m_nFieldCount; ++i) {
        if (m_wndFields[i].GetSafeHwnd() != clicked || clicked == nullptr)
            continue;
        // A click into the current field changes nothing, which leaves the caret where the user
        // put it instead of selecting the whole text.
        if (i != m_nCurrentField) {
            m_nCurrentField = i;
            m_wndFields[i].SetFocus();
            SelectField(i);
        }
        break;
    }
    return 0;
}

BOOL CInputBase::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case kCmdNextField:
        OnNextField();
        return TRUE;
    case kCmdPreviousField:
        OnPreviousField();
        return TRUE;
    case kCmdToggleInput:
        OnToggleInput();
        return TRUE;
    default:
        return CWnd::OnCommand(wParam, lParam);
    }
}

// ---- painting and the focus ----

void CInputBase::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, ::GetSysColor(COLOR_WINDOW));
    CFont* old = dc.SelectObject(&m_fontLabel);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
    for (int i = 0; i < m_nFieldCount; ++i)
        dc.TextOut(m_specs[i].labelX, 2, m_specs[i].label);
    dc.SelectObject(old);
}

void CInputBase::OnTimer(UINT_PTR id)
{
    if (id == kFocusTimer) {
        const std::function<bool()>& elsewhere = InputFocusElsewhere();
        // Returns without touching the focus while the test holds, so other controls can be typed
        // into.
        if (elsewhere && elsewhere())
            return;
        if (IsShownWithField()) {
            CNumEdit& field = m_wndFields[m_nCurrentField];
            // The focus is set just when the field lacks it, so a tick does not disturb typing.
            if (field.GetSafeHwnd() != nullptr && ::GetFocus() != field.GetSafeHwnd())
                field.SetFocus();
        }
    }
    Default();
}
