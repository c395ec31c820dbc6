#pragma once
// The preset files of the drawing-settings pages: leader line (RPS),
// dimension (DPS) and character (TPS). Each format has a plain record, a
// reader that refuses a file without the format's recognition key and a
// writer that reports whether the file was really written (RPS and DPS are
// changed in place, TPS is replaced whole; both go through a copy beside
// the file). RunPresetLoad and RunPresetSave carry out the Load and Save
// buttons of a page: file dialog, folder memory, messages, latched look.

#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <functional>

class CWnd;
class CButtonST;

enum class DrawSetPresetKind { Arrow, Dimension, Text };

// What tells the three kinds apart on disk and in the file dialogs.
struct DrawSetPresetFormat {
    const wchar_t* extension;    // "RPS"
    UINT filterId;               // string of the dialog's filter
    const wchar_t* folderKey;    // key under PATH of the profile
    const wchar_t* section;      // INI section of the values
    const wchar_t* recognition;  // key whose absence (or -1) refuses a file
};
const DrawSetPresetFormat& PresetFormatOf(DrawSetPresetKind kind);

// Control numbers and pictures of the two buttons every preset page has.
constexpr int IDC_PRESET_LOAD = 1214;
constexpr int IDC_PRESET_SAVE = 1215;
constexpr int IDI_PRESET_LOAD = 742;
constexpr int IDI_PRESET_SAVE = 743;
constexpr UINT IDS_PRESET_LOAD_TIP = 24368;
constexpr UINT IDS_PRESET_SAVE_TIP = 24369;
constexpr UINT IDS_PRESET_LOAD_FAILED = 24371;
constexpr UINT IDS_PRESET_WRITE_FAILED = 24452;
// Item texts of the mark lists ("Nothing" .. "Slash", by mark value) and of
// the balloon comment types ("Box with R", "Ellipse").
constexpr UINT IDS_DSS_MARK_FIRST = 26530;
constexpr int kDssMarkCount = 7;
constexpr UINT IDS_DSS_FLOW_TYPE_FIRST = 26537;
constexpr int kDssFlowTypeCount = 2;

// Gives the two buttons their icons and tool tips.
void SetUpPresetButtons(CButtonST& load, CButtonST& save);

// Load: asks for an existing file of the kind, starting in the kind's
// remembered folder, remembers the chosen file's folder and hands its path
// to read; a refused file gets "Loading of a file failed." Answers whether
// values were loaded. The button (may be null)
// shows latched while the dialog is open.
BOOL RunPresetLoad(CWnd* owner, DrawSetPresetKind kind, CButtonST* button,
                   const std::function<BOOL(const CString& path)>& read);
// Save: the caller has taken its controls' values already. Asks for the
// file, remembers its folder, hands the path to write and reports a failed
// write. Answers whether the file was written.
BOOL RunPresetSave(CWnd* owner, DrawSetPresetKind kind, CButtonST* button,
                   const std::function<BOOL(const CString& path)>& write);

// ---- RPS: section ARROW, eight whole numbers ----
struct ArrowPresetValues {
    int arrowSize = 20;
    int arrowTextSize = 100;
    int baloonR = 60;
    int baloonTextSize = 60;
    int flowFill = 1;
    int flowTextSize = 60;
    int flowType = 0;  // 0 box with R, 1 ellipse
    int arrowKind = 3;  // mark list index 0..6
};
// FALSE, with values unchanged, for a file that is not a leader-line preset.
BOOL ReadArrowPreset(const CString& path, ArrowPresetValues& values);
BOOL WriteArrowPreset(const CString& path, const ArrowPresetValues& values);

// ---- DPS: section DIM ----
struct DimPresetValues {
    int mark = 0;  // list index of the page (see ver40Form below)
    int byZero = 0;
    int decimalLen = 0;
    int xpointsFlat = 0;
    int cutLine = 0;
    double arrowSize = 20;
    double border = 100;
    double gap = 10;
    double defaultHeight = 100;
    double overhead = 20;
    double overheadOut = 50;
    double valueGap = 6;
    double valueSize = 40;
    double standardPitch = 50;
};
// How the page holds its values. ver40Form: the mark field is an index of
// the four-mark list. scaleLink: the lengths are relative to the drawing
// scale, whose factor is scaleFactor (1 at 1/10).
struct DimPresetForm {
    bool ver40Form = false;
    bool scaleLink = false;
    double scaleFactor = 1;
};
BOOL ReadDimPreset(const CString& path, const DimPresetForm& form, DimPresetValues& values);
BOOL WriteDimPreset(const CString& path, const DimPresetForm& form, const DimPresetValues& values);

// The four marks of the Ver4.0 form against the seven mark values.
int DimMarkIndexToValue(int index);
int DimMarkValueToIndex(int value);
// value / factor (divide) or value * factor, rounded half up to a whole number.
double ScaleDimensionValue(double value, double factor, BOOL divide);

// ---- TPS: section TEXT, the whole file ----
struct TextPresetValues {
    int proportional = 0;
    int vlfLeft = 1;
    int bold = 0;
    int italic = 0;
    int underline = 0;
    double wRatio = 1;
    double pRatio = 0;
    double lfPitch = 0;
    bool hasFont = false;  // a font entry is selected (written) / FONT found (read)
    CString font = L"Courier New";
    int charset = 0;  // written only; the font entry carries its own
    double size = 100;
    double angle = 0;
    bool hasOrigin = false;  // an origin is selected; always true after a read
    int posihv = 0;
    int lfMethod = 0;
};
BOOL ReadTextPreset(const CString& path, TextPresetValues& values);
BOOL WriteTextPreset(const CString& path, const TextPresetValues& values);

// The size and angle as the character page writes them from its boxes'
// texts: the size as an absolute value, 1 for an empty text or 0; the angle
// read up to the degree mark, absolute, reduced below 360.
double PresetTextSize(const CString& text);
double PresetTextAngle(const CString& text);
// The text the size and angle lists look a read value up by: as few
// decimals as it needs; the angle followed by the degree mark.
CString PresetSizeText(double size);
CString PresetAngleText(double angle);
