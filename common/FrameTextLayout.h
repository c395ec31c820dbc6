#pragma once
// Texts laid out in a frame: broken into rows by width, narrowed when the
// rows do not fit the frame's height, anchored by the frame and the text's
// alignment. A leading mark code ("!MN " and the like) is not laid out.

#include "platform/core/String.h"

class CText;
struct CDoublePoint;

// The text without its leading mark code and blank, when it has one.
CString StripMarkPrefix(const CString& text);
// Fits a framed text into its frame; other texts are left alone.
void LayoutAreaText(CText& text);
// Sets the anchor of a framed text for drawing from the frame placed at
// origin, turned about origin by angle degrees.
void PlaceFrameTextAnchor(CText& text, const CDoublePoint& origin, double angle);
