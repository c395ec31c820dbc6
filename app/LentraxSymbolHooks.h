#pragma once
// The program's symbol placement and attribute input: the placement
// commands join the command manager (interrupt types 0, 24, 25) and the
// view's attribute-input message runs the Symbol Attribute Input dialog
// with the frame's text-input combo boxes.

void KvInstallLentraxSymbolHooks();
void KvRemoveLentraxSymbolHooks();
