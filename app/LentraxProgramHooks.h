#pragma once
// The program's answers to the hooks of the renderer's text resolution, the
// frame's bar link, its tool-window link (the symbol preview), the view's folder and open questions, the document's
// redraw question and the style bar's command question. Installed at start-up with the other hooks, taken back
// at exit.

#include "platform/core/Types.h"

class CFrameBarLink;
class CFrameToolWindowLink;
class CTextResolveSource;
class CViewDialogHost;

void KvInstallLentraxProgramHooks();
void KvRemoveLentraxProgramHooks();

// The installed objects, for the start-up tests; null when none is installed.
CTextResolveSource* KvLentraxTextResolveSource();
CFrameBarLink* KvLentraxFrameBarLink();
CViewDialogHost* KvLentraxViewDialogHost();

// A text or dimension command that drags keeps the view from repainting
// after a removal: it refreshes the view itself when it drops.
BOOL KvLentraxToolHoldsRedraw();
// The running command's type and kind as the command manager has them.
void KvLentraxRunningCommand(int& type, int& kind);
