#pragma once
// The one table from Windows face names to the faces installed here.

#include "platform/gdi/GdiTypes.h"

#include <string>
#include <vector>

struct FontFaceMapping {
    const wchar_t* windowsName;   // as drawings and settings store it
    const wchar_t* installedFace; // what draws it here
    BYTE pitchAndFamily;          // FIXED_PITCH / VARIABLE_PITCH | FF_...
    BYTE charSet;                 // the charset it enumerates with first
};

// The table itself, in a fixed order.
const std::vector<FontFaceMapping>& FontFaceTable();
// The installed face for a Windows face name (case-insensitive, full-width
// names too). Unknown names choose by pitch and family: fixed or FF_MODERN
// gets the monospaced face, FF_ROMAN the serif face, anything else the sans.
// A name beginning with '@' is a vertical face, which does not exist here.
std::wstring MapFontFace(const std::wstring& windowsName, BYTE pitchAndFamily = 0);
// The table entry for a name, or null.
const FontFaceMapping* FindFontFace(const std::wstring& windowsName);
// True for names the table knows and for faces installed under their own
// name; always false for "@" vertical faces.
bool IsFontFaceInstalled(const std::wstring& name);
