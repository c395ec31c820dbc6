#pragma once
// The face name of a LOGFONTW is a UTF-16 field of 32 units.

#include "platform/core/CodePage.h"
#include "platform/gdi/GdiTypes.h"

#include <algorithm>
#include <string>

inline void SetLogFontFace(LOGFONTW& lf, const wchar_t* face)
{
    std::fill(std::begin(lf.lfFaceName), std::end(lf.lfFaceName), WCHAR(0));
    if (face == nullptr)
        return;
    const std::u16string units = WideToUtf16(face);
    const size_t n = std::min<size_t>(units.size(), LF_FACESIZE - 1);
    std::copy_n(units.begin(), n, lf.lfFaceName);
}
