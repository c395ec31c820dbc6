/*
 * Registers the view's clipped paste with the clipping command; removal sets null.
 */
#include "app/CutoffPasteHook.h"

#include "tools/PDCutoff.h"
#include "view/ViewPasteStarters.h"

void KvInstallCutoffPasteStarter() { KvSetCutoffPasteStarter(&KvStartClippedPaste); }
void KvRemoveCutoffPasteStarter() { KvSetCutoffPasteStarter(nullptr); }
