#pragma once
// The application's dialogs for the drawing views' edit commands, through
// view/'s CViewEditHost: the text property dialog (Input String) for now;
// the other edit dialogs keep the host's defaults until they are built.

// Installs the host; Remove puts the default back.
void KvInstallLentraxViewEditHost();
void KvRemoveLentraxViewEditHost();
