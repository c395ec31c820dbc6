/*
 * Turns an existing dialog control into a style button; the Style value indexes the look table, so
 * both must keep the same order.
 */
#include "tools/StyleToggleButton.h"

namespace {

struct StyleLook {
    int picture;
    UINT tip;
};
// By Style.
constexpr StyleLook kLooks[] = {{320, 24366}, {319, 24367}, {321, 25048}};

} // namespace

bool CStyleToggleButton::Attach(CWnd* dialog, int id, Style style)
{
    if (!SubclassDlgItem(id, dialog)) {
        return false;
    }
    SetIcon(kLooks[style].picture);
    SetTooltipText(static_cast<int>(kLooks[style].tip));
    return true;
}
