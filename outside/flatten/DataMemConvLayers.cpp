// The layer table the conversion takes its colours from.
#include "outside/flatten/DataMemConv.h"

#include "platform/core/ProgramFolder.h"
#include "platform/core/files/DeferredWrites.h"
#include "platform/core/files/Path.h"
#include "platform/core/files/PrivateProfile.h"

#include <array>
#include <atomic>
#include <cstdint>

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

// Each layer's entry packed in one word: every entity read looks its layer
// up, and a word read needs no lock, while an entry is never seen half
// written.
// The defaults are set before any code runs: the colours of layers 0 to 9.
std::array<std::atomic<std::uint64_t>, 256> g_layers{{kDefaultColors[0], kDefaultColors[1], kDefaultColors[2],
                                                      kDefaultColors[3], kDefaultColors[4], kDefaultColors[5],
                                                      kDefaultColors[6], kDefaultColors[7], kDefaultColors[8],
                                                      kDefaultColors[9]}};

std::uint64_t Pack(const LayerEntry& e)
{
    return e.color | static_cast<std::uint64_t>(e.style) << 32 | static_cast<std::uint64_t>(e.width) << 48;
}

void Store(const std::array<LayerEntry, 256>& table)
{
    for (std::size_t i = 0; i < table.size(); ++i)
        g_layers[i].store(Pack(table[i]), std::memory_order_relaxed);
}

LayerEntry Entry(WORD layer)
{
    if (layer >= 256)
        return LayerEntry{};
    const std::uint64_t packed = g_layers[layer].load(std::memory_order_relaxed);
    return LayerEntry{static_cast<COLORREF>(packed & 0xFFFFFFFFu), static_cast<WORD>(packed >> 32),
                      static_cast<WORD>(packed >> 48)};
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
        // The file is read once for its 768 values: a file changed within
        // the last second is not kept between reads, and was read whole for each.
        CDeferredWrites held;
        for (int i = 0; i < 256; ++i) {
            CString section;
            section.Format(L"LAYER_%03d", i);
            LayerEntry& e = table[static_cast<std::size_t>(i)];
            e.color = static_cast<COLORREF>(GetPrivateProfileInt(section, L"COLOR", 0, path));
            e.style = static_cast<WORD>(GetPrivateProfileInt(section, L"STYLE", 0, path));
            e.width = static_cast<WORD>(GetPrivateProfileInt(section, L"WIDTH", 0, path));
        }
    }
    Store(table);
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
