#pragma once
// Whether the captions of a dialog template fit their controls: each text is
// laid out in the template's own font, in the room the control leaves for
// text, the way a dialog on the system lays it out.

#include "platform/core/CodePage.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/DialogTemplate.h"
#include "platform/win/WinApi.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace textfit {

// Room a control keeps from its text, in pixels at 96 DPI: a push button's
// raised edge and focus rectangle on each side, the check box or radio
// circle and the gap after it, a group box's line ends beside its caption.
constexpr int kPushInset = 3;
constexpr int kBoxSpace = 16;
constexpr int kGroupInset = 8;

struct Room {
    bool hasText = false;  // false: the control shows no caption (icons, owner-drawn, ...)
    bool wraps = false;
    bool prefix = true;    // & marks a mnemonic
    int width = 0, height = 0;
};

// The room item leaves for its caption, its rectangle px in pixels.
inline Room RoomFor(const KvDialogItem& item, const CRect& px)
{
    Room r;
    r.width = px.Width();
    r.height = px.Height();
    if (item.text.IsEmpty())
        return r;
    if (item.className.CompareNoCase(L"Static") == 0) {
        const DWORD type = item.style & SS_TYPEMASK;
        if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT && type != SS_SIMPLE && type != SS_LEFTNOWORDWRAP)
            return r;
        // An ellipsis is the answer to a text that does not fit.
        if ((item.style & (SS_ENDELLIPSIS | SS_PATHELLIPSIS)) != 0)
            return r;
        r.hasText = true;
        r.wraps = type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT;
        r.prefix = (item.style & SS_NOPREFIX) == 0;
        return r;
    }
    if (item.className.CompareNoCase(L"Button") != 0 || (item.style & (BS_ICON | BS_BITMAP)) != 0)
        return r;
    const DWORD type = item.style & BS_TYPEMASK;
    r.wraps = (item.style & BS_MULTILINE) != 0;
    if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_PUSHBOX || (item.style & BS_PUSHLIKE) != 0) {
        r.width -= 2 * kPushInset;
    } else if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON || type == BS_3STATE ||
               type == BS_AUTO3STATE || type == BS_AUTORADIOBUTTON) {
        r.width -= kBoxSpace;
    } else if (type == BS_GROUPBOX) {
        r.width -= 2 * kGroupInset;
        r.wraps = false;
    } else {
        return r;
    }
    r.hasText = true;
    return r;
}

// The dialog font of a template, as the dialog creates it.
inline bool CreateTemplateFont(const CDialogTemplate& t, CFont& font)
{
    LOGFONTW lf{};
    lf.lfHeight = -MulDiv(t.m_fontSize > 0 ? t.m_fontSize : 9, 96, 72);
    lf.lfWeight = t.m_fontWeight > 0 ? t.m_fontWeight : FW_NORMAL;
    lf.lfItalic = t.m_fontItalic ? 1 : 0;
    lf.lfCharSet = DEFAULT_CHARSET;
    const std::wstring face = t.m_fontFace.IsEmpty() ? std::wstring(L"MS Shell Dlg") : t.m_fontFace.str();
    for (size_t i = 0; i < face.size() && i + 1 < LF_FACESIZE; ++i)
        lf.lfFaceName[i] = static_cast<WCHAR>(face[i]);
    return font.CreateFontIndirect(&lf) != FALSE;
}

// The size text takes in room (one line, or wrapped to room.width).
inline CSize Layout(CDC& dc, const CString& text, const Room& room)
{
    CRect r(0, 0, std::max(1, room.width), 0);
    const UINT format = DT_CALCRECT | DT_LEFT | (room.wraps ? DT_WORDBREAK : DT_SINGLELINE) |
                        (room.prefix ? 0u : static_cast<UINT>(DT_NOPREFIX));
    dc.DrawText(text, &r, format);
    return r.Size();
}

// One line per caption that does not fit, naming where (the caller's words
// for the template), the control and the pixels it needs and has.
inline std::vector<std::string> Overflows(const CDialogTemplate& t, const std::string& where)
{
    std::vector<std::string> out;
    CFont font;
    CDC dc;
    if (!CreateTemplateFont(t, font) || !dc.CreateCompatibleDC(nullptr)) {
        out.push_back(where + ": no font or device to measure with");
        return out;
    }
    CFont* old = dc.SelectObject(&font);
    for (const KvDialogItem& item : t.m_items) {
        const Room room = RoomFor(item, t.DialogUnitsToPixels(item.x, item.y, item.cx, item.cy));
        if (!room.hasText)
            continue;
        const CSize need = Layout(dc, item.text, room);
        // A control lower than its text's lines cuts their bottom.
        const bool tooWide = need.cx > room.width;
        const bool tooHigh = need.cy > room.height;
        if (tooWide || tooHigh) {
            char buf[160];
            std::snprintf(buf, sizeof buf, " needs %dx%d px, has %dx%d", static_cast<int>(need.cx),
                          static_cast<int>(need.cy), room.width, room.height);
            out.push_back(where + ": control " + std::to_string(item.id) + " \"" + WideToUtf8(item.text.str()) +
                          "\"" + buf);
        }
    }
    dc.SelectObject(old);
    return out;
}

}  // namespace textfit
