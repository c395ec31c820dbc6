#pragma once
// The screen scale: the measuring dialog's font height over 12 (1.0 on a
// standard screen); control sizes and bitmap sets follow it. Either
// program's frame measures it when it is created.

class CFont;
class CWnd;

double KvScreenScale();
void KvSetScreenScale(double scale);

// Measures the scale with the measuring dialog (683) made hidden on the
// frame, hands it to the settings dialogs and the layer icons, and makes the
// bold note font (14 pixels times the scale).
void KvMeasureScreenScale(CWnd* frame);

// The bold font of the view's on-screen notes, made with the frame; NULL
// before that and after KvDeleteNoteFont.
CFont* KvNoteFont();
void KvSetNoteFont(CFont* font);
void KvDeleteNoteFont();
