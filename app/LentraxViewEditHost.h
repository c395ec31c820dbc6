#pragma once
// The application's answers to the drawing views' edit commands (view/'s
// CViewEditHost: the property, cable, mark and character dialogs, the
// reference windows, the symbol libraries and embedded symbols, the format
// folder) and the text command's dialog input and string change (tools/'s
// CTextDialogRunner).

// Installs the host; Remove puts the default back.
void KvInstallLentraxViewEditHost();
void KvRemoveLentraxViewEditHost();
