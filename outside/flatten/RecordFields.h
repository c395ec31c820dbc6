#pragma once
// Small helpers that move entity members into record fields and back:
// counted and fixed texts, point arrays and the common head.

#include "fileformats/kvfile/Entity.h"
#include "outside/entcore/Entity.h"
#include "outside/entcore/Text.h"
#include "platform/core/String.h"
#include "uitools/DoublePoint.h"

namespace flatten {

// A counted text buffer (new[], length + 1 units), null for an empty text.
wchar_t* NewCountedText(const CString& text, int& length);
CString CountedText(const wchar_t* text, int length);
// The same text into target, in the room its string already holds.
void AssignCountedText(CString& target, const wchar_t* text, int length);
// A fixed text of capacity units, the terminator included; longer texts are
// cut.
void PutFixedText(wchar_t* dst, int capacity, const CString& text);
CString FixedText(const wchar_t* src, int capacity);
void AssignFixedText(CString& target, const wchar_t* src, int capacity);
// x0, y0, x1, y1 ... (new[]), null for none.
double* NewPointArray(const CDoublePoint* points, int n);
void PointsFromArray(const double* values, int n, CDoublePoint* out);

// The common head: layer (n + 1), the group code as attr and, for the kinds
// drawn with a line, the line style (0 to 15, the upper half of the packed
// style byte).
void PutHead(entity* record, const CEntity& source, bool lineStyle);
// The entity's side: layer, group code, line style; colour, style and pen
// come from the layer table, by layer.
void GetHead(const entity& record, CEntity& target, bool lineStyle);

// A text's members into a text record (type 10) and back. The head is
// not touched.
void PutText(TextRecord& record, const CText& text);
void GetText(const TextRecord& record, CText& text);

// A double rounded into a short, kept within [lo, hi].
short RoundShort(double value, int lo, int hi);
int RoundInt(double value);

}  // namespace flatten
