/*
 * Hands out references to two shared texts, each created empty on first use.
 */
#include "common/LastEnteredComments.h"

CString& KvLastMainComment()
{
    static CString text;
    return text;
}

CString& KvLastSubComment()
{
    static CString text;
    return text;
}
