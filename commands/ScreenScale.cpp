/*
 * Derives a screen scale from the height of a dialog's font and keeps it for other code to read.
 * The measuring call stores the scale, passes it to the settings and the layer icons, and then
 * builds the note font. That font is owned here: setting a different one deletes the old, so
 * pointers from KvNoteFont do not outlast it.
 */
#include "commands/ScreenScale.h"

#include "commands/TestHelpIdDialog.h"
#include "platform/gdi/Font.h"
#include "settings/LayerTable.h"
#include "settings/SettingsHost.h"

#include <cstdlib>

namespace {

double g_screenScale = 1.0;
CFont* g_noteFont = nullptr;

}  // namespace

double KvScreenScale() { return g_screenScale; }
void KvSetScreenScale(double scale) { g_screenScale = scale > 0.0 ? scale : 1.0; }

void KvMeasureScreenScale(CWnd* frame)
{
    // The measuring dialog is made only to read its font's height.
    double scale = 1.0;
    {
        CTestHelpIdDialog measure;
        if (measure.Create(CTestHelpIdDialog::IDD, frame)) {
            LOGFONTW font{};
            if (CFont* used = measure.GetFont(); used != nullptr && used->GetLogFont(&font) != 0 &&
                                                 font.lfHeight != 0)
                scale = std::abs(font.lfHeight) / 12.0;
            measure.DestroyWindow();
        }
    }
    KvSetScreenScale(scale);
    SetSettingsUiScale(scale);
    if (scale > 1.0)
        CLayerTable::s_nIconOffset = static_cast<int>(3.0 * scale);
    auto* font = new CFont;
    if (!font->CreateFont(static_cast<int>(-14.0 * scale), 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                          OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                          L"\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF")) {
        delete font;
        font = nullptr;
    }
    KvSetNoteFont(font);
}

CFont* KvNoteFont() { return g_noteFont; }
void KvSetNoteFont(CFont* font)
{
    // Setting the same font again must not delete it.
    if (g_noteFont != font)
        delete g_noteFont;
    g_noteFont = font;
}
void KvDeleteNoteFont() { KvSetNoteFont(nullptr); }
