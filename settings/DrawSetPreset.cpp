/*
 * Reads and writes three kinds of INI preset file and runs the dialogs that choose them. One
 * format table supplies the extension, filter, folder key, section and recognition key, so the
 * dialog code is shared and the caller passes in the actual reader or writer. A reader first tests
 * the recognition key and then fills its record, with a fallback for each missing key. A writer
 * collects the outcome of its writes and ends with a commit. The dimension functions also convert
 * marks and lengths between the file's form and the page's.
 */
#include "settings/DrawSetPreset.h"

#include "common/NumberText.h"
#include "common/PathNames.h"
#include "controls/OriginalFileDialog.h"
#include "platform/afx/WinApp.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/PrivateProfile.h"
#include "platform/win/ButtonST.h"
#include "platform/win/WinApi.h"
#include "platform/win/Wnd.h"
#include "settings/IniFileUpdate.h"

#include <cmath>

namespace {

constexpr wchar_t kDegreeMark = 0xFF9F;

// Indexed by DrawSetPresetKind, so the rows must stay in the order of the enum: Arrow, Dimension,
// Text.
const DrawSetPresetFormat kFormats[] = {
    {L"RPS", 24373, L"SETTINGS_ARROW", L"ARROW", L"ARROWSIZE"},
    {L"DPS", 24372, L"SETTINGS_DIM", L"DIM", L"MARK"},
    {L"TPS", 24370, L"SETTINGS_TEXT", L"TEXT", L"PROPORTIONAL"},
};

// The recognition key read as a whole number; -1 (stored or missing) says
// that the file is not of this kind.
bool Recognised(const CString& path, const DrawSetPresetFormat& format)
{
    if (GetFileAttributes(path) == INVALID_FILE_ATTRIBUTES)
        return false;
    // GetPrivateProfileInt returns an unsigned value; the cast turns the fallback back into -1 for
    // the comparison.
    return static_cast<int>(GetPrivateProfileInt(format.section, format.recognition, -1, path)) != -1;
}

int ReadInt(const wchar_t* section, const wchar_t* key, int fallback, const CString& path)
{
    return static_cast<int>(GetPrivateProfileInt(section, key, fallback, path));
}

// A real key read as text and converted by its longest valid prefix.
double ReadReal(const wchar_t* section, const wchar_t* key, const wchar_t* fallback, DWORD capacity,
                const CString& path)
{
    // The fallback is text as well, so a missing key takes the same path as a stored one. Text
    // beyond the capacity is cut off before the conversion; "12.5mm" reads as 12.5.
    CString text = KvGetPrivateProfileString(section, key, fallback, path);
    if (static_cast<DWORD>(text.GetLength()) > capacity)
        text = text.Left(static_cast<int>(capacity));
    return ParseLeadingDouble(text, nullptr);
}

// Does nothing for a null button or one without a window, so callers may run a preset dialog
// without any button.
void SetLatched(CButtonST* button, int state)
{
    if (button == nullptr || button->m_hWnd == nullptr)
        return;
    button->SetCheck(state, TRUE);
    button->Invalidate();
}

// Empty when there is no application object or no stored folder; the dialogs then get no initial
// directory.
CString InitialFolder(const DrawSetPresetFormat& format)
{
    CWinApp* app = AfxGetApp();
    return app != nullptr ? app->GetProfileString(L"PATH", format.folderKey, L"") : CString();
}

void RememberFolder(const DrawSetPresetFormat& format, const CString& path)
{
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileString(L"PATH", format.folderKey, GetFolderOfPath(path));
}

}  // namespace

// The kind is used as an index without a range check, so it must be one of the enum's values.
const DrawSetPresetFormat& PresetFormatOf(DrawSetPresetKind kind)
{
    return kFormats[static_cast<int>(kind)];
}

void SetUpPresetButtons(CButtonST& load, CButtonST& save)
{
    load.SetIcon(IDI_PRESET_LOAD);
    load.SetTooltipText(static_cast<int>(IDS_PRESET_LOAD_TIP));
    save.SetIcon(IDI_PRESET_SAVE);
    save.SetTooltipText(static_cast<int>(IDS_PRESET_SAVE_TIP));
}

BOOL RunPresetLoad(CWnd* owner, DrawSetPresetKind kind, CButtonST* button,
                   const std::function<BOOL(const CString& path)>& read)
{
    const DrawSetPresetFormat& format = PresetFormatOf(kind);
    SetLatched(button, BST_CHECKED);
    CString filter;
    filter.LoadString(format.filterId);
    // The dialog structure receives only a pointer to this text, so the string must live until
    // DoModal has returned.
    const CString folder = InitialFolder(format);
    COriginalFileDialog files(TRUE, format.extension, nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, filter, owner);
    if (!folder.IsEmpty())
        files.m_ofn.lpstrInitialDir = folder;
    // Stays FALSE on Cancel too, but only a file that read refuses brings up the message. The
    // button is released on each of these ways out.
    BOOL loaded = FALSE;
    if (files.DoModal() == IDOK) {
        const CString path = files.GetPathName();
        // The next dialog opens where the user last looked, whatever the file held.
        RememberFolder(format, path);
        loaded = read(path);
        if (!loaded)
            AfxMessageBox(IDS_PRESET_LOAD_FAILED, MB_OK);
    }
    SetLatched(button, BST_UNCHECKED);
    return loaded;
}

BOOL RunPresetSave(CWnd* owner, DrawSetPresetKind kind, CButtonST* button,
                   const std::function<BOOL(const CString& path)>& write)
{
    const DrawSetPresetFormat& format = PresetFormatOf(kind);
    SetLatched(button, BST_CHECKED);
    CString filter;
    filter.LoadString(format.filterId);
    // Must outlive DoModal, as in RunPresetLoad.
    const CString folder = InitialFolder(format);
    COriginalFileDialog files(FALSE, format.extension, nullptr, OFN_OVERWRITEPROMPT | OFN_CREATEPROMPT | OFN_HIDEREADONLY,
                              filter, owner);
    if (!folder.IsEmpty())
        files.m_ofn.lpstrInitialDir = folder;
    BOOL written = FALSE;
    if (files.DoModal() == IDOK) {
        const CString path = files.GetPathName();
        // Remembered before the write, so the folder is kept even when writing fails.
        RememberFolder(format, path);
        written = write(path);
        if (!written)
            AfxMessageBox(IDS_PRESET_WRITE_FAILED, MB_OK | MB_ICONEXCLAMATION);
    }
    SetLatched(button, BST_UNCHECKED);
    return written;
}

// ---- RPS ----

BOOL ReadArrowPreset(const CString& path, ArrowPresetValues& values)
{
    const DrawSetPresetFormat& f = PresetFormatOf(DrawSetPresetKind::Arrow);
    if (!Recognised(path, f))
        return FALSE;
    // A default record supplies the fallbacks: a key missing from a recognised file resets its
    // field to the default instead of keeping what values held before.
    const ArrowPresetValues d;
    values.arrowSize = ReadInt(f.section, L"ARROWSIZE", d.arrowSize, path);
    values.arrowTextSize = ReadInt(f.section, L"ARROWTEXTSIZE", d.arrowTextSize, path);
    values.baloonR = ReadInt(f.section, L"BALOONR", d.baloonR, path);
    values.baloonTextSize = ReadInt(f.section, L"BALOONTEXTSIZE", d.baloonTextSize, path);
    values.flowFill = ReadInt(f.section, L"FLOWFILL", d.flowFill, path);
    values.flowTextSize = ReadInt(f.section, L"FLOWTEXTSIZE", d.flowTextSize, path);
    values.flowType = ReadInt(f.section, L"FLOWTYPE", d.flowType, path);
    values.arrowKind = ReadInt(f.section, L"ARROWKIND", d.arrowKind, path);
    return TRUE;
}

BOOL WriteArrowPreset(const CString& path, const ArrowPresetValues& values)
{
    const wchar_t* s = PresetFormatOf(DrawSetPresetKind::Arrow).section;
    CIniFileUpdate file(path, false);
    // ARROWSIZE is also the recognition key, so a file without it would be refused by
    // ReadArrowPreset. In the lines below, ok stands on the right of && so that each write is
    // still tried after an earlier one has failed.
    BOOL ok = file.WriteInt(s, L"ARROWSIZE", values.arrowSize);
    ok = file.WriteInt(s, L"ARROWTEXTSIZE", values.arrowTextSize) && ok;
    ok = file.WriteInt(s, L"BALOONR", values.baloonR) && ok;
    ok = file.WriteInt(s, L"BALOONTEXTSIZE", values.baloonTextSize) && ok;
    ok = file.WriteInt(s, L"FLOWFILL", values.flowFill) && ok;
    ok = file.WriteInt(s, L"FLOWTEXTSIZE", values.flowTextSize) && ok;
    ok = file.WriteInt(s, L"FLOWTYPE", values.flowType) && ok;
    ok = file.WriteInt(s, L"ARROWKIND", values.arrowKind) && ok;
    // Commit stands first so that it runs whatever ok holds; TRUE needs both the commit and all
    // the writes to succeed.
    return file.Commit() && ok ? TRUE : FALSE;
}

// ---- DPS ----

int DimMarkIndexToValue(int index)
{
    // List index 2 is stored as mark 5 and index 3 as mark 6. An index outside 0..3 is passed
    // through unchanged.
    static const int kValues[] = {0, 1, 5, 6};
    return index >= 0 && index < 4 ? kValues[index] : index;
}

int DimMarkValueToIndex(int value)
{
    // The four-mark list has one entry for the values 1 to 4, so the way back is not exact: a
    // stored 3 loads as index 1 and is saved as 1. Values outside 0..6 come back unchanged.
    if (value >= 1 && value <= 4)
        return 1;
    if (value == 5)
        return 2;
    if (value == 6)
        return 3;
    return value == 0 ? 0 : value;
}

double ScaleDimensionValue(double value, double factor, BOOL divide)
{
    // 25 divided by 2 gives 12.5 and is rounded to 13. The factor must not be 0 when dividing.
    const double scaled = divide ? value / factor : value * factor;
    return RoundToDecimals(scaled, 0);
}

namespace {
constexpr DWORD kDimRealCapacity = 511;
constexpr DWORD kTextRealCapacity = 1023;

// The nine lengths in file order, with their defaults.
struct DimLength {
    const wchar_t* key;
    // A pointer to member lets ReadDimPreset and WriteDimPreset loop over the same table, so a new
    // length needs one row here besides its field.
    double DimPresetValues::*field;
    const wchar_t* fallback;
};
// The keys are the names used in the files, DEFAULTHEUGHT included; with a changed spelling,
// values in existing presets would no longer be found and the fallback would be used.
const DimLength kDimLengths[] = {
    {L"ARROWSIZE", &DimPresetValues::arrowSize, L"20"},
    {L"BORDER", &DimPresetValues::border, L"100"},
    {L"GAP", &DimPresetValues::gap, L"10"},
    {L"DEFAULTHEUGHT", &DimPresetValues::defaultHeight, L"100"},
    {L"OVERHEAD", &DimPresetValues::overhead, L"20"},
    {L"OVERHEADOUT", &DimPresetValues::overheadOut, L"50"},
    {L"VALUEGAP", &DimPresetValues::valueGap, L"6"},
    {L"VALUESIZE", &DimPresetValues::valueSize, L"40"},
    {L"STANDARDPITCH", &DimPresetValues::standardPitch, L"50"},
};
}  // namespace

BOOL ReadDimPreset(const CString& path, const DimPresetForm& form, DimPresetValues& values)
{
    const DrawSetPresetFormat& f = PresetFormatOf(DrawSetPresetKind::Dimension);
    if (!Recognised(path, f))
        return FALSE;
    const int mark = ReadInt(f.section, L"MARK", 0, path);
    values.mark = form.ver40Form ? DimMarkValueToIndex(mark) : mark;
    values.byZero = ReadInt(f.section, L"BYZERO", 0, path);
    values.decimalLen = ReadInt(f.section, L"DECIMALLEN", 0, path);
    values.xpointsFlat = ReadInt(f.section, L"XPOINTSFLAT", 0, path);
    values.cutLine = ReadInt(f.section, L"CUTLINE", 0, path);
    for (const DimLength& length : kDimLengths) {
        const double read = ReadReal(f.section, length.key, length.fallback, kDimRealCapacity, path);
        // The fallback is scaled like a stored value: with scaleLink and a factor of 2, a missing
        // BORDER becomes 100 / 2 = 50.
        values.*length.field = form.scaleLink ? ScaleDimensionValue(read, form.scaleFactor, TRUE) : read;
    }
    return TRUE;
}

BOOL WriteDimPreset(const CString& path, const DimPresetForm& form, const DimPresetValues& values)
{
    const wchar_t* s = PresetFormatOf(DrawSetPresetKind::Dimension).section;
    CIniFileUpdate file(path, false);
    // MARK is the recognition key and holds the mark value, not the list index, so that pages with
    // and without the four-mark list can share a file.
    BOOL ok = file.WriteInt(s, L"MARK", form.ver40Form ? DimMarkIndexToValue(values.mark) : values.mark);
    ok = file.WriteInt(s, L"BYZERO", values.byZero) && ok;
    ok = file.WriteInt(s, L"DECIMALLEN", values.decimalLen) && ok;
    ok = file.WriteInt(s, L"XPOINTSFLAT", values.xpointsFlat) && ok;
    ok = file.WriteInt(s, L"CUTLINE", values.cutLine) && ok;
    for (const DimLength& length : kDimLengths) {
        const double field = values.*length.field;
        // The reverse of the division in ReadDimPreset: with a factor of 2, a field of 10 is
        // stored as 20 and loads as 10 again.
        const double stored = form.scaleLink ? ScaleDimensionValue(field, form.scaleFactor, FALSE) : field;
        ok = file.Write(s, length.key, FixedText(stored)) && ok;
    }
    return file.Commit() && ok ? TRUE : FALSE;
}

// ---- TPS ----

double PresetTextSize(const CString& text)
{
    const double size = std::fabs(ParseLeadingDouble(text, nullptr));
    // Text without a leading number parses as 0 and so gives 1, as does an infinite result;
    // "-12.5" gives 12.5.
    return size == 0.0 || !std::isfinite(size) ? 1.0 : size;
}

double PresetTextAngle(const CString& text)
{
    // The reading stops at the degree mark, like at any other letter.
    const double angle = std::fabs(ParseLeadingDouble(text, nullptr));
    // Tested before the reduction, because fmod of an infinite value is not a number.
    if (!std::isfinite(angle))
        return 0.0;
    // 450 becomes 90 and 360 becomes 0. The sign is already gone, so -90 gives 90, not 270.
    return angle >= 360.0 ? std::fmod(angle, 360.0) : angle;
}

CString PresetSizeText(double size)
{
    CString text;
    FormatDecimalMinDigits(size, text, 0);
    return text;
}

CString PresetAngleText(double angle)
{
    CString text;
    FormatDecimalMinDigits(angle, text, 0);
    // The mark makes the text match the entries of the angle list; PresetTextAngle stops reading
    // at it, so the text converts back to the number.
    text += kDegreeMark;
    return text;
}

BOOL ReadTextPreset(const CString& path, TextPresetValues& values)
{
    const DrawSetPresetFormat& f = PresetFormatOf(DrawSetPresetKind::Text);
    if (!Recognised(path, f))
        return FALSE;
    values.proportional = ReadInt(f.section, L"PROPORTIONAL", 0, path);
    values.vlfLeft = ReadInt(f.section, L"VLFLEFT", 1, path);
    values.bold = ReadInt(f.section, L"BOLD", 0, path);
    values.italic = ReadInt(f.section, L"ITALIC", 0, path);
    values.underline = ReadInt(f.section, L"UNDERLINE", 0, path);
    values.wRatio = ReadReal(f.section, L"W_RATIO", L"1", kTextRealCapacity, path);
    values.pRatio = ReadReal(f.section, L"P_RATIO", L"0", kTextRealCapacity, path);
    values.lfPitch = ReadReal(f.section, L"LFPITCH", L"0", kTextRealCapacity, path);
    values.font = KvGetPrivateProfileString(f.section, L"FONT", L"Courier New", path);
    // Set even when the file has no FONT key, since the fallback face then stands in. CHARSET is
    // not read, so values.charset keeps what the caller had there.
    values.hasFont = true;
    values.size = ReadReal(f.section, L"SIZE", L"100", kTextRealCapacity, path);
    values.angle = ReadReal(f.section, L"ANGLE", L"0", kTextRealCapacity, path);
    values.posihv = ReadInt(f.section, L"POSIHV", 0, path);
    values.hasOrigin = true;
    values.lfMethod = ReadInt(f.section, L"LFMETHOD", 0, path);
    return TRUE;
}

BOOL WriteTextPreset(const CString& path, const TextPresetValues& values)
{
    const wchar_t* s = PresetFormatOf(DrawSetPresetKind::Text).section;
    // A character preset holds these keys only: the file is made anew.
    CIniFileUpdate file(path, true);
    BOOL ok = file.WriteInt(s, L"PROPORTIONAL", values.proportional);
    ok = file.WriteInt(s, L"VLFLEFT", values.vlfLeft) && ok;
    ok = file.WriteInt(s, L"BOLD", values.bold) && ok;
    ok = file.WriteInt(s, L"ITALIC", values.italic) && ok;
    ok = file.WriteInt(s, L"UNDERLINE", values.underline) && ok;
    ok = file.Write(s, L"W_RATIO", FixedText(values.wRatio)) && ok;
    ok = file.Write(s, L"P_RATIO", FixedText(values.pRatio)) && ok;
    ok = file.Write(s, L"LFPITCH", FixedText(values.lfPitch)) && ok;
    // Without a selected font both keys are left out, and as the file is made anew no older entry
    // remains; a later read then gives Courier New. POSIHV below is handled the same way and reads
    // back as 0.
    if (values.hasFont) {
        ok = file.Write(s, L"FONT", values.font) && ok;
        ok = file.WriteInt(s, L"CHARSET", values.charset) && ok;
    }
    ok = file.Write(s, L"SIZE", FixedText(values.size)) && ok;
    ok = file.Write(s, L"ANGLE", FixedText(values.angle)) && ok;
    if (values.hasOrigin)
        ok = file.WriteInt(s, L"POSIHV", values.posihv) && ok;
    ok = file.WriteInt(s, L"LFMETHOD", values.lfMethod) && ok;
    return file.Commit() && ok ? TRUE : FALSE;
}
