#pragma once
// Where a dropped or inserted object lands on a page, on plain values.

#include "platform/core/Rect.h"

// The size an item is placed with, from its rectangle (the cached extent's)
// and the picture it holds: with a picture the width is five times the
// rectangle's and the height follows the picture's aspect; an inverted side
// is turned over and an empty one becomes 100.
CSize KvOleItemSize(const CRect& rect, const SIZE* picture);
// Halves rounded toward zero: the rectangle of dx by dy centred on p.
CRect KvCentredRect(CPoint p, int dx, int dy);
// The factor by which a dropped item's size becomes world units.
constexpr double kOleDropWorldFactor = 2.545584416543142;
