/*
 * Loads string-table texts; KvFormatText uses the loaded text itself as the format.
 */
#include "common/LoadText.h"

CString KvLoadText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

CString KvFormatText(UINT id, const CString& value)
{
    CString text;
    text.Format(KvLoadText(id).GetString(), value.GetString());
    return text;
}
