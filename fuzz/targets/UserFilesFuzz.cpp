// The user's own setting files: shortcut.set, a user bar file and the
// leader-line, dimension and character presets of the drawing settings
// (RPS, DPS, TPS). What a reader takes, written again and read back, is the
// same; a preset's reals to the six decimals it is written with.
#include "fuzz/FuzzTarget.h"

#include "app/ShortcutTable.h"
#include "app/UserToolBar.h"
#include "settings/DrawSetPreset.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Aborts instead of returning a status, so a broken round trip ends the process and the fuzzer
// keeps the input that caused it.
void Check(bool same)
{
    if (!same)
        std::abort();
}

void CheckReal(double a, double b)
{
    // The equality test comes first because two equal infinities differ by NaN, which would fail
    // the tolerance. The tolerance is absolute up to 1 and relative above it: 0.5 may drift by
    // 1e-6, 200 by 2e-4. A NaN on either side fails both tests and aborts.
    Check(a == b || std::fabs(a - b) <= 1e-6 * std::max(1.0, std::fabs(a)));
}

void Shortcuts(const CString& path)
{
    CShortcutTable table;
    // A file the reader refuses is an ordinary outcome, not a failure; the round trip is asked
    // only of what was accepted.
    if (!table.Load(path))
        return;
    const CString saved(KvFuzzWriteInput(nullptr, 0, "saved.set").c_str());
    CShortcutTable back;
    // The chain stops at the first failure, so nothing is loaded from a file that was not saved.
    // Equal counts must be settled here, since the loop below indexes both tables with the same i.
    Check(table.Save(saved) && back.Load(saved) && back.Count() == table.Count());
    for (size_t i = 0; i < table.Count(); ++i)
        Check(back.At(i).m_nCommand == table.At(i).m_nCommand && back.At(i).m_wKey == table.At(i).m_wKey &&
              back.At(i).m_bModifiers == table.At(i).m_bModifiers);
}

void UserBar(const CString& path)
{
    std::vector<UINT> palette = DefaultUserBarIds();
    palette.push_back(0xFFFFFFFFu);
    std::vector<UINT> ids, again;
    if (!ReadUserBarFile(path, palette, ids))
        return;
    const CString saved(KvFuzzWriteInput(nullptr, 0, "saved.bar").c_str());
    // Both reads get the same palette, so a difference can only come from the writing or the
    // reading of the ids. The vector comparison covers their number and order as well.
    Check(WriteUserBarFile(saved, ids) && ReadUserBarFile(saved, palette, again) && again == ids);
}

void Presets(const CString& path)
{
    ArrowPresetValues arrow;
    if (ReadArrowPreset(path, arrow)) {
        ArrowPresetValues back;
        // The preset is written over the input file itself. Once an arrow preset has been
        // accepted, the dimension and text readers below therefore meet the file as
        // WriteArrowPreset left it.
        Check(WriteArrowPreset(path, arrow) && ReadArrowPreset(path, back));
        Check(back.arrowSize == arrow.arrowSize && back.arrowTextSize == arrow.arrowTextSize &&
              back.baloonR == arrow.baloonR && back.baloonTextSize == arrow.baloonTextSize &&
              back.flowFill == arrow.flowFill && back.flowTextSize == arrow.flowTextSize &&
              back.flowType == arrow.flowType && back.arrowKind == arrow.arrowKind);
    }
    // One form serves both reads and the write, so the values are interpreted alike on each side
    // of the comparison.
    const DimPresetForm form;
    DimPresetValues dim;
    if (ReadDimPreset(path, form, dim)) {
        DimPresetValues back;
        Check(WriteDimPreset(path, form, dim) && ReadDimPreset(path, form, back));
        Check(back.mark == dim.mark && back.byZero == dim.byZero && back.decimalLen == dim.decimalLen &&
              back.xpointsFlat == dim.xpointsFlat && back.cutLine == dim.cutLine);
        // The reals go through CheckReal because their decimal text may round them; the fields
        // compared above must match exactly.
        for (double DimPresetValues::*field :
             {&DimPresetValues::arrowSize, &DimPresetValues::border, &DimPresetValues::gap,
              &DimPresetValues::defaultHeight, &DimPresetValues::overhead, &DimPresetValues::overheadOut,
              &DimPresetValues::valueGap, &DimPresetValues::valueSize, &DimPresetValues::standardPitch})
            CheckReal(dim.*field, back.*field);
    }
    TextPresetValues text;
    if (ReadTextPreset(path, text)) {
        TextPresetValues back;
        Check(WriteTextPreset(path, text) && ReadTextPreset(path, back));
        Check(back.proportional == text.proportional && back.vlfLeft == text.vlfLeft && back.bold == text.bold &&
              back.italic == text.italic && back.underline == text.underline && back.hasFont == text.hasFont &&
              back.font == text.font && back.posihv == text.posihv && back.lfMethod == text.lfMethod);
        for (double TextPresetValues::*field : {&TextPresetValues::wRatio, &TextPresetValues::pRatio,
                                                &TextPresetValues::lfPitch, &TextPresetValues::size,
                                                &TextPresetValues::angle})
            CheckReal(text.*field, back.*field);
    }
}

}  // namespace

KV_FUZZ_TARGET(user_files)
{
    KvFuzzInitialise();
    // Each reader gets the same bytes under a file name of its own, so the rewriting done by
    // Presets cannot disturb the other two.
    Shortcuts(CString(KvFuzzWriteInput(data, size, "shortcut.set").c_str()));
    UserBar(CString(KvFuzzWriteInput(data, size, "user.bar").c_str()));
    Presets(CString(KvFuzzWriteInput(data, size, "preset.ini").c_str()));
    return 0;
}
