#pragma once
// The clip conversion's host in the program: the exchange subsystem's dialog,
// and a format file the conversion rewrote leaves the program's format cache,
// so the drawings that use it show the new one.

void KvInstallLentraxClipHost();
