/*
 * Wraps the GDI pen calls: each creation form passes the new handle to Attach and returns its
 * result, and each query checks the object type before reading.
 */
#include "platform/gdi/Pen.h"

#include "platform/gdi/Gdi.h"

#include <cstring>

CPen* CPen::FromHandle(HPEN h)
{
    return static_cast<CPen*>(CGdiObject::FromHandle(h));
}

BOOL CPen::CreatePen(int style, int width, COLORREF color)
{
    return Attach(::CreatePen(style, width, color));
}

BOOL CPen::CreatePen(int style, int width, const LOGBRUSH* brush, int count, const DWORD* entries)
{
    // A negative count becomes zero, since the cast to DWORD would turn -1 into 4294967295
    // entries.
    return Attach(::ExtCreatePen(static_cast<DWORD>(style), static_cast<DWORD>(width), brush,
                                 static_cast<DWORD>(count < 0 ? 0 : count), entries));
}

BOOL CPen::CreatePenIndirect(const LOGPEN* lp)
{
    return Attach(::CreatePenIndirect(lp));
}

int CPen::GetLogPen(LOGPEN* lp) const
{
    // An extended pen gives 0 here and leaves lp untouched.
    if (GetObjectType() != OBJ_PEN)
        return 0;
    return ::GetObject(m_hObject, sizeof(LOGPEN), lp);
}

int CPen::GetExtLogPen(EXTLOGPEN* ep) const
{
    if (GetObjectType() != OBJ_EXTPEN)
        return 0;
    return ::GetObject(m_hObject, sizeof(EXTLOGPEN), ep);
}
