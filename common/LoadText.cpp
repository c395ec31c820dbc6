#include "common/LoadText.h"

CString KvLoadText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}
