#include "commands/SelectEditModes.h"

namespace {
constexpr int E = static_cast<int>(SelectEditMode::EndOfOffer);
}

const int EditModeOfferTable[kGripContextRows][kOfferRowLength] = {
    {0, 1, 29, 2, 3, 4, 5, E},          // 0 several, or a kind without a row
    {0, 1, 2, 3, 4, 5, 6, 7, E},        // 1 line, grip 1
    {0, 1, 2, 3, 4, 5, 8, 16, E},       // 2 line, other grip
    {0, 1, 4, 5, E},                    // 3 circle, grip 3
    {0, 1, 2, 3, 4, 5, E},              // 4 oval, or arc at grip 3
    {0, 1, 2, 3, 4, 5, 9, 10, 11, E},   // 5 circle, other grip
    {0, 1, 2, 3, 4, 5, 9, 10, E},       // 6
    {0, 1, 2, 3, 4, 5, 12, 13, E},      // 7 arc, grip 1
    {0, 1, 2, 3, 4, 5, 12, E},          // 8
    {0, 1, 2, 3, 4, 5, 14, E},          // 9 arc, other grip
    {0, 1, 2, 3, 4, 5, E},              // 10 polyline
    {0, 1, 2, 3, 4, 5, E},              // 11 spline
    {0, 1, 2, 3, 4, 5, E},              // 12 leader
    {18, 0, 1, 2, 3, 4, 5, E},          // 13 dimension 0-2, grip 7
    {19, 17, 0, 1, 2, 3, 4, 5, E},      // 14 dimension 0-2, grip 8
    {20, 0, 1, 2, 3, 4, 5, E},          // 15 dimension above 4, grip 9
    {0, 1, 2, 3, 4, 5, E},              // 16 dimension, other grip
    {0, 1, 2, 3, 4, 5, 28, E},          // 17 balloon
    {0, 1, 29, 2, 3, 4, 5, E},          // 18 text
    {0, 1, 29, 2, 3, 4, 5, E},          // 19 symbol
    {0, 1, 2, 3, 15, E},                // 20 connect line
    {0, 1, 2, 3, 6, 7, E},              // 21 several, line grip 1
    {0, 1, 2, 3, 4, 5, 16, E},          // 22 several, line grip 2
    {0, 1, 29, 2, 3, 4, 5, 21, E},      // 23 leader, grip 22 or 23
    {0, 1, 22, E},                      // 24 option area
    {0, 1, 2, 3, E},                    // 25
    {23, 0, 1, 2, 3, E},                // 26 OR
    {0, 1, 29, 2, 3, 4, 5, 24, E},      // 27 framed text
    {19, 0, 1, 2, 3, 4, 5, E},          // 28 several dimensions
    {26, 0, 1, 29, 2, 3, 4, 5, E},      // 29 several leaders
    {20, 27, 0, 1, 2, 3, 4, 5, E},      // 30 dimension 0-2, grip 9
    {30, 20, 0, 1, 2, 3, 4, 5, E},      // 31 dimension 3 or 4, grip 9 or 11
};

const EditModeCommand EditModeCommandTable[kSelectEditModeCount] = {
    {33033, 24264}, {33034, 24265}, {33035, 24266}, {33036, 24267}, {33269, 24471}, {33270, 24472},
    {33037, 24268}, {33038, 24269}, {33039, 24270}, {33040, 24271}, {33041, 24272}, {33042, 24273},
    {33043, 24274}, {33044, 24275}, {33045, 24276}, {33166, 24406}, {33274, 24473}, {33292, 24485},
    {33295, 24583}, {33297, 24588}, {33296, 24585}, {33319, 24527}, {33635, 25033}, {33699, 25365},
    {33709, 25394}, {33297, 25419}, {33720, 25422}, {33721, 25425}, {33763, 25470}, {33766, 25474},
    {33877, 25585},
};

int OfferRowLength(int row)
{
    if (row < 0 || row >= kGripContextRows) {
        return 0;
    }
    int n = 0;
    while (n < kOfferRowLength && EditModeOfferTable[row][n] != E) {
        ++n;
    }
    return n;
}

int OfferColumnOf(int row, int mode)
{
    const int n = OfferRowLength(row);
    for (int c = 0; c < n; ++c) {
        if (EditModeOfferTable[row][c] == mode) {
            return c;
        }
    }
    return -1;
}

int OfferModeAt(int row, int column)
{
    return column >= 0 && column < OfferRowLength(row) ? EditModeOfferTable[row][column] : -1;
}

int EditModeOfCommand(UINT command)
{
    // 33297 names both height modes; the single one is meant.
    for (int m = 0; m < kSelectEditModeCount; ++m) {
        if (EditModeCommandTable[m].command == command) {
            return m;
        }
    }
    return -1;
}
