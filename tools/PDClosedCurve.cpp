#include "tools/PDClosedCurve.h"

CString CPDClosedCurve::GetName(CString& name)
{
    name.LoadString(24052);
    return name;
}

bool CPDClosedCurve::IsClosing() const
{
    return true;
}
