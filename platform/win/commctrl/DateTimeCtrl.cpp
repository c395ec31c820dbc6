/*
 * Converts between the program's time classes and the SYSTEMTIME records a date-time picker
 * exchanges by message. The setters convert first and send only what converted; the getters write
 * to the caller's variable only when the control's answer vouches for the value. The dialog
 * exchange functions at the end run on these same getters and setters.
 */
#include "platform/win/DateTimeCtrl.h"

#include "platform/win/WinApi.h"

IMPLEMENT_DYNAMIC(CDateTimeCtrl, CWnd)

BOOL CDateTimeCtrl::Create(DWORD style, const RECT& r, CWnd* parent, UINT id)
{
    return CWnd::CreateEx(0, L"SysDateTimePick32", L"", style | WS_CHILD, r, parent, id);
}

DWORD CDateTimeCtrl::GetTime(CTime& dest) const
{
    SYSTEMTIME st{};
    const DWORD r = GetTime(&st);
    // On any other answer dest keeps its old value, so the caller has to look at the result.
    if (r == GDT_VALID)
        dest = CTime(st);
    return r;
}

BOOL CDateTimeCtrl::GetTime(COleDateTime& dest) const
{
    SYSTEMTIME st{};
    if (GetTime(&st) != GDT_VALID)
        return FALSE;
    dest = COleDateTime(st);
    return TRUE;
}

BOOL CDateTimeCtrl::SetTime(const CTime* t)
{
    // The cast picks the SYSTEMTIME overload; a bare nullptr would fit both pointer overloads.
    if (t == nullptr)
        return SetTime(static_cast<LPSYSTEMTIME>(nullptr));
    SYSTEMTIME st{};
    // A time that cannot be converted stops here with FALSE, and the control keeps what it shows.
    return t->GetAsSystemTime(st) && SetTime(&st);
}

BOOL CDateTimeCtrl::SetTime(const COleDateTime& t)
{
    SYSTEMTIME st{};
    return t.GetAsSystemTime(st) && SetTime(&st);
}

BOOL CDateTimeCtrl::SetRange(const CTime* lo, const CTime* hi)
{
    SYSTEMTIME st[2]{};
    WPARAM flags = 0;
    // A bound that is null or fails to convert leaves its flag unset, and the control then ignores
    // that half of the array.
    if (lo != nullptr && lo->GetAsSystemTime(st[0]))
        flags |= GDTR_MIN;
    if (hi != nullptr && hi->GetAsSystemTime(st[1]))
        flags |= GDTR_MAX;
    return static_cast<BOOL>(SendMessage(DTM_SETRANGE, flags, reinterpret_cast<LPARAM>(st)));
}

DWORD CDateTimeCtrl::GetRange(CTime* lo, CTime* hi) const
{
    SYSTEMTIME st[2]{};
    const DWORD r = static_cast<DWORD>(SendMessage(DTM_GETRANGE, 0, reinterpret_cast<LPARAM>(st)));
    // Each bound is written only if the caller asked for it and the control reports having one.
    if (lo != nullptr && (r & GDTR_MIN) != 0)
        *lo = CTime(st[0]);
    if (hi != nullptr && (r & GDTR_MAX) != 0)
        *hi = CTime(st[1]);
    return r;
}

namespace {

CDateTimeCtrl* Picker(CDataExchange* pDX, int id)
{
    HWND h = pDX->PrepareCtrl(id);
    return static_cast<CDateTimeCtrl*>(CWnd::FromHandle(h));
}

// One name for both types, so that ExchangeTime need not know that CTime goes by pointer and
// COleDateTime by reference.
void Show(CDateTimeCtrl* c, const CTime& value) { c->SetTime(&value); }
void Show(CDateTimeCtrl* c, const COleDateTime& value) { c->SetTime(value); }

// Both time types cross the same way: read back on save, shown otherwise.
template <class Time>
void ExchangeTime(CDataExchange* pDX, int id, Time& value)
{
    CDateTimeCtrl* c = Picker(pDX, id);
    if (c == nullptr)
        return;
    // The result is not checked: if the picker has no valid time, value stays as it was.
    if (pDX->m_bSaveAndValidate)
        c->GetTime(value);
    else
        Show(c, value);
}

}  // namespace

void DDX_DateTimeCtrl(CDataExchange* pDX, int id, CTime& value) { ExchangeTime(pDX, id, value); }

void DDX_DateTimeCtrl(CDataExchange* pDX, int id, COleDateTime& value) { ExchangeTime(pDX, id, value); }
