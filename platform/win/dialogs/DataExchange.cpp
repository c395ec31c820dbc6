/*
 * Moves values between dialog controls and variables and checks them. The direction comes from
 * m_bSaveAndValidate: when set, DDX functions read the control, and otherwise they fill it. Each
 * DDX call first prepares its control, which records it as the last one. A DDV check relies on
 * that record, so it must directly follow the DDX call for the same control. Bad input shows a
 * message and ends in Fail, whose exception stops the whole exchange.
 */
#include "platform/win/DataExchange.h"

#include "platform/core/Exceptions.h"
#include "platform/win/WinApi.h"
#include "platform/win/Wnd.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cwchar>

HWND CDataExchange::PrepareCtrl(int nIDC)
{
    HWND h = ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
    m_hWndLastControl = h;
    // Cleared for each control, so that Fail does not send an edit message to a button or list.
    m_bEditLastControl = FALSE;
    return h;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC)
{
    HWND h = PrepareCtrl(nIDC);
    // Must come after PrepareCtrl, which resets the flag.
    m_bEditLastControl = TRUE;
    return h;
}

void CDataExchange::Fail()
{
    // While controls are being filled there is no user input to return to, so only the exception
    // is raised.
    if (!m_bSaveAndValidate)
        AfxThrowUserException();
    if (m_hWndLastControl != nullptr) {
        ::SetFocus(m_hWndLastControl);
        // From 0 to -1 selects the whole text, ready to be typed over.
        if (m_bEditLastControl)
            ::SendMessage(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
    AfxThrowUserException();
}

namespace {

CString ControlText(HWND h) { return KvGetWindowText(h); }

// The message comes before Fail, since Fail throws; it also means the focus moves after the box is
// closed.
[[noreturn]] void FailWith(CDataExchange* pDX, UINT prompt)
{
    AfxMessageBox(prompt, MB_ICONEXCLAMATION);
    pDX->Fail();
}

[[noreturn]] void FailRange(CDataExchange* pDX, UINT prompt, const CString& lo, const CString& hi)
{
    CString text;
    AfxFormatString2(text, prompt, lo, hi);
    AfxMessageBox(text, MB_ICONEXCLAMATION);
    pDX->Fail();
}

// Whole text as a signed or unsigned integer, leading and trailing blanks allowed.
bool ParseInteger(const CString& text, bool isSigned, long long& out)
{
    CString t = text;
    t.Trim();
    if (t.IsEmpty())
        return false;
    // wcstoull accepts a minus sign and wraps the number, so "-1" would turn into a huge value
    // without this test.
    if (!isSigned && t[0] == L'-')
        return false;
    wchar_t* end = nullptr;
    errno = 0;
    // An unsigned number above the signed 64-bit range turns negative in the cast; the lower limit
    // of 0 in TextInteger then rejects it.
    out = isSigned ? std::wcstoll(t.GetString(), &end, 10) : static_cast<long long>(std::wcstoull(t.GetString(), &end, 10));
    // The whole text must be used up: "12a" stops at the letter and fails, and errno reports
    // overflow.
    return end != nullptr && *end == 0 && errno == 0;
}

bool ParseReal(const CString& text, double& out)
{
    CString t = text;
    t.Trim();
    if (t.IsEmpty())
        return false;
    wchar_t* end = nullptr;
    errno = 0;
    out = std::wcstod(t.GetString(), &end);
    // wcstod also accepts "inf" and "nan", which the finite test turns away.
    return end != nullptr && *end == 0 && errno != ERANGE && std::isfinite(out);
}

// Shared by the integer forms of DDX_Text. Text is parsed as 64 bits and compared with the limits
// before the cast to T, so 300 for a BYTE is refused and not cut to 44. The variable changes only
// when the text is good.
template <class T>
void TextInteger(CDataExchange* pDX, int nIDC, T& value, bool isSigned, long long lo, long long hi, UINT prompt)
{
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        long long v = 0;
        if (!ParseInteger(ControlText(h), isSigned, v) || v < lo || v > hi)
            FailWith(pDX, prompt);
        value = static_cast<T>(v);
    } else {
        CString s;
        if (isSigned)
            s.Format(L"%lld", static_cast<long long>(value));
        else
            s.Format(L"%llu", static_cast<unsigned long long>(value));
        ::SetWindowText(h, s);
    }
}

}  // namespace

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& ctrl)
{
    // A control that already has its window is left alone, so the call can be repeated in later
    // exchanges. The first time, a missing control or a failed subclassing throws.
    if (ctrl.m_hWnd == nullptr) {
        HWND h = pDX->PrepareCtrl(nIDC);
        if (h == nullptr || !ctrl.SubclassWindow(h))
            AfxThrowNotSupportedException();
    }
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = ControlText(h);
    else
        ::SetWindowText(h, value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& v) { TextInteger(pDX, nIDC, v, true, INT_MIN, INT_MAX, AFX_IDP_PARSE_INT); }
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& v) { TextInteger(pDX, nIDC, v, false, 0, UINT_MAX, AFX_IDP_PARSE_UINT); }
// Uses the int limits, so the accepted range does not depend on the size of long.
void DDX_Text(CDataExchange* pDX, int nIDC, long& v) { TextInteger(pDX, nIDC, v, true, INT_MIN, INT_MAX, AFX_IDP_PARSE_INT); }
void DDX_Text(CDataExchange* pDX, int nIDC, BYTE& v) { TextInteger(pDX, nIDC, v, false, 0, 255, AFX_IDP_PARSE_BYTE); }
void DDX_Text(CDataExchange* pDX, int nIDC, short& v) { TextInteger(pDX, nIDC, v, true, SHRT_MIN, SHRT_MAX, AFX_IDP_PARSE_INT); }

void DDX_Text(CDataExchange* pDX, int nIDC, double& value)
{
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        double v = 0;
        if (!ParseReal(ControlText(h), v))
            FailWith(pDX, AFX_IDP_PARSE_REAL);
        value = v;
    } else {
        CString s;
        // DBL_DIG is 15 digits, which shows 0.1 as 0.1 and not its binary tail. Digits beyond that
        // are lost when the text is read back.
        s.Format(L"%.*g", DBL_DIG, value);
        ::SetWindowText(h, s);
    }
}

void DDX_Text(CDataExchange* pDX, int nIDC, float& value)
{
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        double v = 0;
        // The text is parsed as double, so a number such as 1e39 parses well and must be stopped
        // before the cast to float.
        if (!ParseReal(ControlText(h), v) || std::fabs(v) > FLT_MAX)
            FailWith(pDX, AFX_IDP_PARSE_REAL);
        value = static_cast<float>(v);
    } else {
        CString s;
        s.Format(L"%.*g", FLT_DIG, static_cast<double>(value));
        ::SetWindowText(h, s);
    }
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessage(h, BM_GETCHECK, 0, 0));
    else
        ::SendMessage(h, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    if (h == nullptr)
        return;
    // Stays -1 if no button of the group is checked.
    if (pDX->m_bSaveAndValidate)
        value = -1;
    int index = 0;
    // The group runs from the first button to the next WS_GROUP control.
    for (HWND c = h; c != nullptr; c = ::GetWindow(c, GW_HWNDNEXT)) {
        // The first button may carry WS_GROUP itself, so only later controls can end the group.
        if (c != h && (::GetWindowLongPtr(c, GWL_STYLE) & WS_GROUP) != 0)
            break;
        // Other controls between the buttons are passed over without using up an index: radio,
        // label, radio count as 0 and 1.
        if ((::SendMessage(c, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) == 0)
            continue;
        if (pDX->m_bSaveAndValidate) {
            if (::SendMessage(c, BM_GETCHECK, 0, 0) != 0)
                value = index;
        } else {
            ::SendMessage(c, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        ++index;
    }
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessage(h, CB_GETCURSEL, 0, 0));
    else
        ::SendMessage(h, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = ControlText(h);
        return;
    }
    // An empty value is a prefix of every item: it selects none, so that a
    // field left alone hands back what it was given.
    if (value.IsEmpty()) {
        ::SendMessage(h, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        ::SetWindowText(h, value);
        return;
    }
    // CB_SELECTSTRING matches by beginning, so "Ar" may select "Arial". In an editable combo the
    // test below then finds a different text and puts "Ar" back.
    const LRESULT at = ::SendMessage(h, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString()));
    // The field of an editable combo shows the value itself, not the longer item it begins.
    const LONG kind = ::GetWindowLong(h, GWL_STYLE) & 3;
    const bool editable = kind == CBS_SIMPLE || kind == CBS_DROPDOWN;
    if (at == CB_ERR || (editable && ControlText(h) != value))
        ::SetWindowText(h, value);
}

void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = ControlText(h);
        return;
    }
    // Needs a match of the whole item, unlike DDX_CBString; without one the text is set and no
    // item is selected by this call.
    const LRESULT i = ::SendMessage(h, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString()));
    if (i == CB_ERR)
        ::SetWindowText(h, value);
    else
        ::SendMessage(h, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
}

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessage(h, LB_GETCURSEL, 0, 0));
    else
        ::SendMessage(h, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        const int i = static_cast<int>(::SendMessage(h, LB_GETCURSEL, 0, 0));
        // With no selection the variable ends up empty and does not keep its old text.
        value.Empty();
        if (i >= 0) {
            const int n = static_cast<int>(::SendMessage(h, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0));
            // LB_GETTEXTLEN leaves out the terminator that LB_GETTEXT writes, hence one more
            // character here and the cut back to n afterwards.
            std::wstring buf(static_cast<size_t>(n) + 1, L'\0');
            ::SendMessage(h, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf.data()));
            buf.resize(static_cast<size_t>(n));
            value = CString(buf);
        }
    } else {
        ::SendMessage(h, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString()));
    }
}

void DDX_Scroll(CDataExchange* pDX, int nIDC, int& value)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = ::GetScrollPos(h, SB_CTL);
    else
        ::SetScrollPos(h, SB_CTL, value, TRUE);
}

namespace {
// Shared by the integer DDV checks. Both limits are allowed values, and nothing is checked while
// controls are being filled. The isSigned flag only chooses how the limits are printed in the
// message.
template <class T>
void MinMaxInteger(CDataExchange* pDX, T value, T lo, T hi, bool isSigned)
{
    if (!pDX->m_bSaveAndValidate || (value >= lo && value <= hi))
        return;
    CString a, b;
    if (isSigned) {
        a.Format(L"%lld", static_cast<long long>(lo));
        b.Format(L"%lld", static_cast<long long>(hi));
    } else {
        a.Format(L"%llu", static_cast<unsigned long long>(lo));
        b.Format(L"%llu", static_cast<unsigned long long>(hi));
    }
    FailRange(pDX, AFX_IDP_PARSE_INT_RANGE, a, b);
}
}  // namespace

void DDV_MinMaxInt(CDataExchange* pDX, int v, int lo, int hi) { MinMaxInteger(pDX, v, lo, hi, true); }
void DDV_MinMaxUInt(CDataExchange* pDX, UINT v, UINT lo, UINT hi) { MinMaxInteger(pDX, v, lo, hi, false); }
void DDV_MinMaxLong(CDataExchange* pDX, long v, long lo, long hi) { MinMaxInteger(pDX, v, lo, hi, true); }
void DDV_MinMaxByte(CDataExchange* pDX, BYTE v, BYTE lo, BYTE hi) { MinMaxInteger(pDX, v, lo, hi, false); }
void DDV_MinMaxShort(CDataExchange* pDX, short v, short lo, short hi) { MinMaxInteger(pDX, v, lo, hi, true); }

void DDV_MinMaxDouble(CDataExchange* pDX, double const& v, double lo, double hi)
{
    if (!pDX->m_bSaveAndValidate || (v >= lo && v <= hi))
        return;
    CString a, b;
    // The limits are printed with as many digits as DDX_Text shows for a double.
    a.Format(L"%.*g", DBL_DIG, lo);
    b.Format(L"%.*g", DBL_DIG, hi);
    FailRange(pDX, AFX_IDP_PARSE_REAL_RANGE, a, b);
}

void DDV_MinMaxFloat(CDataExchange* pDX, float const& v, float lo, float hi)
{
    if (!pDX->m_bSaveAndValidate || (v >= lo && v <= hi))
        return;
    CString a, b;
    a.Format(L"%.*g", FLT_DIG, static_cast<double>(lo));
    b.Format(L"%.*g", FLT_DIG, static_cast<double>(hi));
    FailRange(pDX, AFX_IDP_PARSE_REAL_RANGE, a, b);
}

void DDV_MaxChars(CDataExchange* pDX, CString const& value, int nChars)
{
    if (!pDX->m_bSaveAndValidate) {
        // While filling, the limit goes to the edit control so that longer text cannot be typed;
        // this needs the edit control prepared just before.
        if (pDX->m_hWndLastControl != nullptr && pDX->m_bEditLastControl)
            ::SendMessage(pDX->m_hWndLastControl, EM_LIMITTEXT, static_cast<WPARAM>(nChars), 0);
        return;
    }
    // A text of exactly nChars passes: with a limit of 8, eight characters are accepted and nine
    // are refused.
    if (value.GetLength() > nChars) {
        CString n;
        n.Format(L"%d", nChars);
        CString text;
        AfxFormatString1(text, AFX_IDP_PARSE_STRING_SIZE, n);
        AfxMessageBox(text, MB_ICONEXCLAMATION);
        pDX->Fail();
    }
}
