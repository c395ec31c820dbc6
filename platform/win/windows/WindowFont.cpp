// Window fonts: WM_SETFONT shows the font on the window's widget, and a
// dialog template's font becomes a font handle that the dialog and its
// controls answer to WM_GETFONT, as the dialog manager's font does.
#include <QFont>
#include <QWidget>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiImpl.h"
#include "platform/win/WinImpl.h"

#include <map>
#include <tuple>

namespace kvwin {

void ApplyFont(WndData* d, HFONT font, bool redraw)
{
    LOGFONTW lf{};
    if (d == nullptr || !d->widget || font == nullptr || GetObject(font, sizeof lf, &lf) != sizeof lf)
        return;
    d->widget->setFont(*kvgdi::Realize(lf).font);
    if (redraw)
        d->widget->update();
}

HFONT TemplateFont(const std::wstring& face, int pointSize, int weight, bool italic)
{
    using Key = std::tuple<std::wstring, int, int, bool>;
    // Shared by every dialog with this font and kept for the process, as
    // templates are few.
    static auto* cache = new std::map<Key, HFONT>;
    const Key key{face, pointSize, weight, italic};
    auto it = cache->find(key);
    if (it != cache->end())
        return it->second;
    LOGFONTW lf{};
    lf.lfHeight = -MulDiv(pointSize > 0 ? pointSize : 9, 96, 72);
    lf.lfWeight = weight > 0 ? weight : FW_NORMAL;
    lf.lfItalic = italic ? 1 : 0;
    lf.lfCharSet = DEFAULT_CHARSET;
    const size_t n = std::min<size_t>(face.size(), LF_FACESIZE - 1);
    for (size_t i = 0; i < n; ++i)
        lf.lfFaceName[i] = static_cast<WCHAR>(face[i]);
    HFONT f = CreateFontIndirectW(&lf);
    (*cache)[key] = f;
    return f;
}

}  // namespace kvwin
