#pragma once

// The one layout of contact comments: the renderer draws them with it, the
// symbol attribute readers offer it to the rest of the program.

#include "platform/core/String.h"
#include "platform/core/Types.h"

// The settings WrapContactComment reads (section CONCOM).
struct ContactCommentLayout {
    int rows = 2;
    int turnBytes = 14;
    int turn2bAfter = 0;
    int stepLowered = 1;
};
// The layout of the program settings in force.
ContactCommentLayout CurrentContactCommentLayout();
// Lays a contact comment out in rows of whole characters, counted in
// Shift-JIS bytes.
CString WrapContactComment(const CString& text, BOOL keepUnbroken);
CString WrapContactComment(const CString& text, BOOL keepUnbroken, const ContactCommentLayout& layout);
