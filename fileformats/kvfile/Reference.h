#pragma once
// How a format forms the grid references of a page: sixteen values the
// library only stores. values[i] is member i + 1; the reference area of a
// format keeps some of them as signed bytes and some as i16.

// Size of the reference area in a format header and a clip entry.
constexpr int kReferenceAreaSize = 20;

struct reference {
    short values[16];
};
