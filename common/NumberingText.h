#pragma once
// Numbered texts kept as three parts (head, middle, tail) with two
// separators, composed into one text and counted up like an odometer whose
// digits may be octal, decimal, hexadecimal, word-and-bit or letters.

#include "platform/core/String.h"
#include "platform/core/Types.h"

// How a part counts: 0 fixed, 1 octal, 2 decimal, 3 hexadecimal,
// 4 word-and-bit (decimal whose last two digits run 00..15), 5 one letter.
// lineFeedPos: 0 none, 1 a '^' before separator 1, 2 before separator 2.
struct NumberingDefinition {
    CString head = L"X";
    CString middle = L"000";
    CString tail;
    int headKind = 0;
    int middleKind = 3;
    int tailKind = 0;
    CString separator1;
    CString separator2;
    int lineFeedPos = 0;
    BOOL keepWidth = FALSE;
};

// The text tools' numbering (section NUMBERING of the settings, which load
// and save it): the parts, the count-up switch and the text the next placed
// text gets.
struct TextNumbering {
    NumberingDefinition parts;
    BOOL countUp = FALSE;
    CString currentText;
};
TextNumbering& TheTextNumbering();

// The composed text, line-feed marks left as '^'.
CString JoinTextParts(const CString& head, const CString& middle, const CString& tail, const CString& separator1,
                      const CString& separator2, int lineFeedPos);
// The text of the parts as they are, then the parts counted up from the
// right; with convert, '^' becomes a line break in the returned text.
CString JoinTextPartsChecked(CString& head, int headKind, CString& middle, int middleKind, CString& tail,
                             int tailKind, const CString& separator1, const CString& separator2, int lineFeedPos,
                             BOOL keepWidth, BOOL convert);
// One step of a part (down while the count direction is downwards); 1 when
// it carried into the part to its left.
int CountUpTextPart(CString& part, int kind, BOOL keepWidth);
// Counts the text numbering up (when its switch is on) and recomposes the
// current numbering text.
void RebuildRemarkText();
