#pragma once
// The edit modes of the select command, the modes each grip context offers
// (in menu order, the first being the one a plain click enters) and the
// menu command and text of each mode.

#include "platform/core/Types.h"

enum class SelectEditMode : int {
    Move = 0,
    Copy = 1,
    Rotate = 2,
    RotateCopy = 3,
    Mirror = 4,
    MirrorCopy = 5,
    LineCornerPoint = 6,
    LineExpansion = 7,
    MiddlePointAddition = 8,
    RadiusChange = 9,
    ArcIzing = 10,
    EllipseIzing = 11,
    CentralAngleChange = 12,
    ArcCornerPoint = 13,
    RouteChange = 14,
    ConnectLineCornerPoint = 15,
    Slide = 16,
    DimensionLengthChange = 17,
    DimensionLeaderLengthChange = 18,
    DimensionHeightChange = 19,
    DimensionValueMove = 20,
    LeaderCornerPoint = 21,
    OptionAreaSizeChange = 22,
    OrCornerPoint = 23,
    BorderRegionChange = 24,
    DimensionsHeightChange = 25,
    LeaderAlignment = 26,
    DimensionLineSplit = 27,
    BalloonResize = 28,
    CountupCopy = 29,
    EndPointDiameterChange = 30,
    EndOfOffer = 31,
};

constexpr int kSelectEditModeCount = 31;
constexpr int kGripContextRows = 32;
constexpr int kOfferRowLength = 11;   // up to 10 modes and the end value

// Rows of modes, each ended by SelectEditMode::EndOfOffer.
extern const int EditModeOfferTable[kGripContextRows][kOfferRowLength];

struct EditModeCommand {
    UINT command;    // the menu command of the mode
    UINT stringId;   // the text of its menu item
};
extern const EditModeCommand EditModeCommandTable[kSelectEditModeCount];

// Number of modes in a row (0 for a row out of range).
int OfferRowLength(int row);
// Column of mode in row, -1 when the row does not offer it.
int OfferColumnOf(int row, int mode);
// Mode at column of row, -1 out of range.
int OfferModeAt(int row, int column);
// The mode of a menu command (33297 gives DimensionHeightChange); -1 when
// the command is none of the modes'.
int EditModeOfCommand(UINT command);
