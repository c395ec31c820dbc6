#pragma once
// What a window shows of its texts, judged on its drawn picture: every
// control with a text (labels, buttons, check boxes, radio buttons, group
// boxes) and every column head of its lists must show the text whole in the
// room the control draws it in, measured with the control's font and the
// wrapping its painting uses, and must show ink there.

#include "platform/win/WinDefs.h"

#include <string>
#include <vector>

struct KvShownTexts {
    // One line per text that is cut or shows no ink: "control <id> "<text>"
    // needs WxH px, has WxH" or "... shows no ink".
    std::vector<std::string> faults;
};

// Draws window (a top-level window and everything in it) offscreen and
// judges its texts; with picturePath the picture is kept there as PNG.
KvShownTexts KvCheckShownTexts(HWND window, const char* picturePath = nullptr);
