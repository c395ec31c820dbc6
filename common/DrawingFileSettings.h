#pragma once
// Program settings the drawing-file helpers read; the settings module loads
// them at start-up and hands them over here.

#include "platform/core/String.h"
#include "platform/core/Types.h"

struct DrawingFileSettings {
    // [FONT] VER40STANDARD and VER40STANDARD_CS: the text font of drawings
    // converted from "#V70" files.
    CString ver40Standard = L"ＭＳ 明朝";
    BYTE ver40StandardCharSet = 128;
    // [V40] DATE_FORM, ZEROSUPRES_TP, ZEROSUPRES_ZP, ZEROSUPRES_ETC.
    WORD dateForm = 0;
    BYTE zeroSuppressTP = 0;
    BYTE zeroSuppressZP = 0;
    BYTE zeroSuppressOther = 0;
};
DrawingFileSettings& TheDrawingFileSettings();
