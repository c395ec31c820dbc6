#pragma once
// The clipping command's paste buffer is placed by the drawing view.

void KvInstallCutoffPasteStarter();
void KvRemoveCutoffPasteStarter();
