#pragma once
// The main frame's part of the drawing views' services (view/'s
// CViewServiceHost): the command of the shortcut key it ran last, which the
// active view reads after the frame posts it the follow-up command. Every
// other question passes to the service host under it.

class CViewServiceHost;

// Installs the answer over the service host in force (install it after the
// other subsystems' hosts); Remove puts that host back.
void KvInstallLentraxViewServiceHost();
void KvRemoveLentraxViewServiceHost();
// The installed host, null when none.
CViewServiceHost* KvLentraxViewServiceHost();
