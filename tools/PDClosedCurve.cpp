/*
 * Makes the inherited curve command close its curve in every case.
 */
#include "tools/PDClosedCurve.h"

UINT CPDClosedCurve::NameId() const { return 24052; }

bool CPDClosedCurve::IsClosing() const
{
    return true;
}
