#pragma once
// The screen scale: the measuring dialog's font height over 12 (1.0 on a
// standard screen); control sizes and bitmap sets follow it. The main
// frame sets it; the value input strip of either program reads it.

double KvScreenScale();
void KvSetScreenScale(double scale);
