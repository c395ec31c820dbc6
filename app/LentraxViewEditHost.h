#pragma once
// The application's text dialogs: the drawing views' text property change
// (view/'s CViewEditHost) and the text command's dialog input (tools/'s
// CTextDialogRunner), both through Input String; the other edit dialogs and
// the string change keep their hosts' defaults until they are built.

// Installs the host; Remove puts the default back.
void KvInstallLentraxViewEditHost();
void KvRemoveLentraxViewEditHost();
