#pragma once
// Device names laid out in the cells of a list column, shared by the wire
// number list and the terminal lists built on it.

#include "platform/core/String.h"

#include <vector>

// Width of a text in half-width cells: other than ASCII and half-width kana
// a character takes two.
int LinetagTextCells(const CString& text);

// Names joined by ", ", broken into lines of at most width cells (a name
// longer than a line stands alone on its line). At least one line.
std::vector<CString> LinetagNameLines(const std::vector<CString>& names, int width);
