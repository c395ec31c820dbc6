/*
 * Runs the replacement dialog on the stack and ignores how it was closed.
 */
#include "exchange/ReplaceDialog.h"

void KvOnStringReplacement()
{
    CReplaceDialog dialog;
    dialog.DoModal();
}
