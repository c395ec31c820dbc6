#pragma once
// How far a restored main window must move clear of panels (taskbars)
// docked at the top or left edge of the screen, and the last system error
// shown to the user.

#include "platform/core/Rect.h"
#include "platform/core/Types.h"

#include <vector>

// Summed height of the horizontal panels whose top lies above limitY.
int TopTaskbarHeightOf(const std::vector<CRect>& panels, int limitY);
// Summed width of the vertical panels at the left edge (left 0).
int LeftTaskbarWidthOf(const std::vector<CRect>& panels);

// The desktop's panels are the bands of the screen outside its work area.
std::vector<CRect> GetDesktopPanels();
int GetTopTaskbarHeight();
int GetLeftTaskbarWidth();

// 0 when the last error is 0; else shows its text (caption "Error") and
// answers 1.
int ShowLastErrorMessage();
