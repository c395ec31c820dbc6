#pragma once
// The application's answers to what the drawing views ask of it (the next
// view's placement, its world window and jump target, the system class,
// the screen) through view/'s CViewHost. The main frame's own answers (symbol
// bar, project tree, command bars) keep their defaults until the frame gives them.

class CLentraxApp;

// Installs the host over the application; Remove puts the default back.
void KvInstallLentraxViewHost(CLentraxApp& app);
void KvRemoveLentraxViewHost();
