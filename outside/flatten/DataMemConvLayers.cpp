// The layer table the conversion takes its colours from.
#include "outside/flatten/DataMemConv.h"

#include "platform/core/ProgramFolder.h"
#include "platform/core/files/Path.h"
#include "platform/core/files/PrivateProfile.h"

#include <array>
#include <mutex>

namespace {

struct LayerEntry {
    COLORREF color = 0;
    WORD style = 0;
    WORD width = 0;
};

// The program's default colours of layers 0 to 9, for when no settings
// file exists yet.
constexpr COLORREF kDefaultColors[10] = {0, 8388608, 32768, 128, 8421376, 32896, 8388736, 8388608, 32768, 128};

std::array<LayerEntry, 256> MakeDefaults()
{
    std::array<LayerEntry, 256> table{};
    for (int i = 0; i < 10; ++i)
        table[static_cast<std::size_t>(i)].color = kDefaultColors[i];
    return table;
}

std::mutex g_lock;
std::array<LayerEntry, 256> g_layers = MakeDefaults();

LayerEntry Entry(WORD layer)
{
    std::lock_guard lock(g_lock);
    return layer < 256 ? g_layers[layer] : LayerEntry{};
}

}  // namespace

void CDataMemConv::LayerNoSet()
{
    // The program keeps its table in "Layer.ini" (Japanese) or
    // "Layer-eng.ini" (English) beside the program; the first found counts.
    const CString folder = KvProgramFolder();
    CString path;
    for (const wchar_t* name : {L"Layer.ini", L"Layer-eng.ini"}) {
        CString candidate;
        candidate.Format(L"%s\\%s", folder.GetString(), name);
        if (PathFileExists(candidate)) {
            path = candidate;
            break;
        }
    }
    std::array<LayerEntry, 256> table = MakeDefaults();
    if (!path.IsEmpty()) {
        for (int i = 0; i < 256; ++i) {
            CString section;
            section.Format(L"LAYER_%03d", i);
            LayerEntry& e = table[static_cast<std::size_t>(i)];
            e.color = static_cast<COLORREF>(GetPrivateProfileInt(section, L"COLOR", 0, path));
            e.style = static_cast<WORD>(GetPrivateProfileInt(section, L"STYLE", 0, path));
            e.width = static_cast<WORD>(GetPrivateProfileInt(section, L"WIDTH", 0, path));
        }
    }
    std::lock_guard lock(g_lock);
    g_layers = table;
}

COLORREF CDataMemConv::GetLayerColor(WORD layer)
{
    return Entry(layer).color;
}

WORD CDataMemConv::GetLayerStyle(WORD layer)
{
    return Entry(layer).style;
}

WORD CDataMemConv::GetLayerWidth(WORD layer)
{
    return Entry(layer).width;
}

void CDataMemConv::GetLayerDefaults(WORD layer, COLORREF& color, WORD& style, WORD& width)
{
    const LayerEntry e = Entry(layer);
    color = e.color;
    style = e.style;
    width = e.width;
}
