#pragma once
// The text layer of a written PDF: the toolkit's writer maps each glyph
// back to the lowest character the font draws with it, so a space reads
// back as a tab and an ideograph as its radical sign. This puts the
// characters drawn back, in place (the file keeps its length).

class QByteArray;

void KvMendPdfToUnicode(QByteArray& pdf);
