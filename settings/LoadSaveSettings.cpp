/*
 * Loads and saves the program's settings through one shared list of keys, Exchange, which runs
 * with a Loader or a Saver so that both directions use the same names and fields. Some values live
 * in the settings record, some in the application values, and others directly in CEntity or a
 * shared helper object. After a load the repaired values are handed to the helpers; before a save
 * the values the helpers have changed are taken back. CompleteSettingFolders is a separate step
 * that fills the folders a load left empty.
 */
#include "settings/LoadSaveSettings.h"
#include "settings/SelectionFilter.h"

#include "common/AutoAttributes.h"
#include "common/DrawingFileSettings.h"
#include "common/CircuitLineDefaults.h"
#include "common/NumberingText.h"
#include "common/ReferenceFormat.h"

#include "common/CountUpSettings.h"
#include "outside/entcore/Entity.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/files/DeferredWrites.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/PrivateProfile.h"
#include "platform/core/system/AppProfile.h"

#include <cmath>
#include <cstdint>
#include <cwchar>

namespace {

// [PATTERN] defaults of rows 2 to 4 (row 1 is never stored).
constexpr int kPatternDefault[4][10] = {
    {1, 2, 3, 4, 0, 0, 0, 0, 0, 0},
    {12, 13, 21, 23, 31, 32, 0, 0, 0, 0},
    {123, 132, 213, 231, 312, 321, 0, 0, 0, 0},
    {1234, 1324, 2134, 2314, 3124, 3214, 0, 0, 0, 0},
};

// Defaults of the twenty keys of [PHASE_1] .. [PHASE_4], in reading order.
constexpr int kPhaseDefault[20][4] = {
    {1, 12, 123, 1234}, {1, 12, 123, 1234}, {1, 1, 1, 1},         {1, 0, 0, 0},       {1, 1, 1, 1},
    {1, 1, 1, 0},       {1, 11, 111, 1111}, {1, 11, 111, 1111},   {0, 0, 0, 0},       {0, 0, 0, 0},
    {1, 1, 1, 1},       {1, 1, 1, 1},       {1, 12, 123, 1234},   {1, 12, 123, 1234}, {1, 12, 123, 1234},
    {1, 12, 123, 1234}, {1, 1, 1, 1},       {1, 1, 1, 1},         {1, 1, 1, 1},       {1, 1, 1, 1},
};

// Real values are stored as text: the longest leading number, 0.0 when
// there is none.
double ToReal(const CString& text)
{
    // Text such as 50.0mm gives 50.0 and abc gives 0.0. The decimal separator follows the C
    // locale.
    return std::wcstod(text, nullptr);
}

// Integers stored for reals are unsigned 32-bit numbers.
double FromStoredUnsigned(int stored)
{
    // A stored -1 reads as 4294967295.0; going through uint32_t keeps the upper half of the range
    // positive.
    return static_cast<double>(static_cast<std::uint32_t>(stored));
}

// Toward zero, as the stored integer; what no 32-bit number can hold
// wraps the way the loading reads it back.
int TruncateToStored(double value)
{
    // Converting a NaN, an infinity or a number beyond 64 bits to an integer is undefined in C++,
    // so these are stored as 0.
    if (!std::isfinite(value) || std::fabs(value) >= 9.0e18)
        return 0;
    // 12.9 is stored as 12. 4294967295.0 becomes -1 here, and FromStoredUnsigned turns that back
    // into 4294967295.0.
    return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::int64_t>(std::trunc(value))));
}

CString DefaultUserToolBarPath()
{
    CString path;
    path = KvProgramFolderPath(L"default.udb");
    return path;
}

// Entcore keeps the switch for zeros below the decimal point in 16 bits;
// the stored integer is kept whole in the record beside it, and a value
// whose low half is 0 still reaches Entcore as switched on.
WORD DecimalCutForEntcore(int value)
{
    // 0x10002 gives 2, 0x10000 gives 1 because its low half is 0, and 0 stays 0.
    const auto low = static_cast<WORD>(value & 0xFFFF);
    return value != 0 && low == 0 ? WORD{1} : low;
}

// The reading side of Exchange. Its exchange methods take the same arguments as those of Saver, so
// one line in Exchange compiles for both; a new kind of value needs a method in each class.
class Loader {
public:
    // Tested with if constexpr, so code that only one of the two classes can compile is dropped
    // for the other.
    static constexpr bool kLoading = true;
    explicit Loader(CAppProfile& profile) : m_profile(profile) {}

    // ReadInt and ReadText exist only in the loader, for the places in Exchange that need a value
    // without storing it in a field straight away.
    int ReadInt(const wchar_t* section, const wchar_t* key, int defaultValue)
    {
        return static_cast<int>(m_profile.GetProfileInt(section, key, defaultValue));
    }
    CString ReadText(const wchar_t* section, const wchar_t* key, const wchar_t* defaultValue)
    {
        return m_profile.GetProfileString(section, key, defaultValue);
    }

    void Int(const wchar_t* section, const wchar_t* key, int& field, int defaultValue)
    {
        field = ReadInt(section, key, defaultValue);
    }
    void Text(const wchar_t* section, const wchar_t* key, CString& field, const wchar_t* defaultValue)
    {
        field = ReadText(section, key, defaultValue);
    }
    void Real(const wchar_t* section, const wchar_t* key, double& field, const wchar_t* defaultValue)
    {
        field = ToReal(ReadText(section, key, defaultValue));
    }
    void Byte(const wchar_t* section, const wchar_t* key, BYTE& field, int defaultValue)
    {
        // Only the low 8 bits are kept, so a stored 256 reads as 0.
        field = static_cast<BYTE>(ReadInt(section, key, defaultValue) & 0xFF);
    }
    void Word(const wchar_t* section, const wchar_t* key, WORD& field, int defaultValue)
    {
        // Only the low 16 bits are kept, so a stored 65537 reads as 1.
        field = static_cast<WORD>(ReadInt(section, key, defaultValue) & 0xFFFF);
    }
    void IntReal(const wchar_t* section, const wchar_t* key, double& field, int defaultValue)
    {
        field = FromStoredUnsigned(ReadInt(section, key, defaultValue));
    }
    void Path(const wchar_t* section, const wchar_t* key, CString& field)
    {
        field = ReadText(section, key, L"");
        field.TrimRight(L'\\');
    }
    // The Ent methods receive a setter and a getter of CEntity; the loader calls the setter and
    // the saver the getter. The value is not kept in the settings record at all.
    void EntIntReal(const wchar_t* section, const wchar_t* key, int defaultValue, void (*set)(double), double (*)())
    {
        set(FromStoredUnsigned(ReadInt(section, key, defaultValue)));
    }
    void EntReal(const wchar_t* section, const wchar_t* key, const wchar_t* defaultValue, void (*set)(double),
                 double (*)())
    {
        set(ToReal(ReadText(section, key, defaultValue)));
    }
    void EntWord(const wchar_t* section, const wchar_t* key, int defaultValue, void (*set)(WORD), WORD (*)())
    {
        set(static_cast<WORD>(ReadInt(section, key, defaultValue) & 0xFFFF));
    }
    void EntInt(const wchar_t* section, const wchar_t* key, int defaultValue, void (*set)(int), int (*)())
    {
        set(ReadInt(section, key, defaultValue));
    }

private:
    // Only a reference, so the profile must outlive the loader.
    CAppProfile& m_profile;
};

// The writing side of Exchange. The defaults are accepted and ignored, so a key is written even
// when its value equals the default, and from then on a changed default in the code no longer
// affects that profile.
class Saver {
public:
    static constexpr bool kLoading = false;
    explicit Saver(CAppProfile& profile) : m_profile(profile) {}

    void WriteReal(const wchar_t* section, const wchar_t* key, double value)
    {
        CString text;
        // Six decimals are written: 12.5 becomes 12.500000, and anything finer is rounded away.
        text.Format(L"%f", value);
        m_profile.WriteProfileString(section, key, text);
    }

    void Int(const wchar_t* section, const wchar_t* key, int field, int)
    {
        m_profile.WriteProfileInt(section, key, field);
    }
    void Text(const wchar_t* section, const wchar_t* key, const CString& field, const wchar_t*)
    {
        m_profile.WriteProfileString(section, key, field);
    }
    void Real(const wchar_t* section, const wchar_t* key, double field, const wchar_t*)
    {
        WriteReal(section, key, field);
    }
    void Byte(const wchar_t* section, const wchar_t* key, BYTE field, int)
    {
        m_profile.WriteProfileInt(section, key, static_cast<int>(field));
    }
    void Word(const wchar_t* section, const wchar_t* key, WORD field, int)
    {
        m_profile.WriteProfileInt(section, key, static_cast<int>(field));
    }
    void IntReal(const wchar_t* section, const wchar_t* key, double field, int)
    {
        // The fraction is lost on purpose of the format: a value of 12.7 comes back as 12 at the
        // next load.
        m_profile.WriteProfileInt(section, key, TruncateToStored(field));
    }
    void Path(const wchar_t* section, const wchar_t* key, const CString& field)
    {
        m_profile.WriteProfileString(section, key, field);
    }
    void EntIntReal(const wchar_t* section, const wchar_t* key, int, void (*)(double), double (*get)())
    {
        // Goes through IntReal, so a CEntity value is cut to a whole number as well. The 0 fills
        // the default's place and has no effect.
        IntReal(section, key, get(), 0);
    }
    void EntReal(const wchar_t* section, const wchar_t* key, const wchar_t*, void (*)(double), double (*get)())
    {
        WriteReal(section, key, get());
    }
    void EntWord(const wchar_t* section, const wchar_t* key, int, void (*)(WORD), WORD (*get)())
    {
        Word(section, key, get(), 0);
    }
    void EntInt(const wchar_t* section, const wchar_t* key, int, void (*)(int), int (*get)())
    {
        Int(section, key, get(), 0);
    }

private:
    CAppProfile& m_profile;
};

// Every key of the catalogue in loading order; the loader reads and
// repairs, the saver writes.
template <class V>
void Exchange(CProgramSettings& s, AppSettingValues& app, V& v)
{
    // Each line names section, key, field and default. The order matters where a later default or
    // repair uses an earlier field, as with WHEEL_ZOOM, BACKGROUND and POSITION_MARK. The spelling
    // of a key is part of the file format, odd ones such as DIVEDE_LINE included: changing it
    // would leave the stored value unread and fall back to the default.
    v.Int(L"DATA_SELECT", L"USE_ARROW", s.dataSelect.useArrow, 0);
    v.Int(L"OUT_PARTS", L"PRIORITY_GC", s.outParts.priorityGc, 0);
    v.Int(L"CONFIG", L"BASE_DRAWING_INFO", s.config.baseDrawingInfo, 1);
    v.Int(L"CONFIG", L"OFFSET_INPUT", s.config.offsetInput, 0);
    v.Int(L"CONFIG", L"BN_CHECK", s.config.bnCheck, 0);
    v.Int(L"CONFIG", L"DS_ESC", s.config.dsEsc, 1);
    v.Int(L"CONFIG", L"SPECCOMBO", s.config.speccombo, 1);
    v.Int(L"CONFIG", L"DISABLE_LMNP", s.config.disableLmnp, 0);
    v.Int(L"CONFIG", L"MEASKEEPSTYLE", s.config.measkeepstyle, 1);
    v.Int(L"CONFIG", L"PAGE_PREVIEW", s.config.pagePreview, 0);
    v.Int(L"CONFIG", L"SYMBOL_PREVIEW", s.config.symbolPreview, 0);
    v.Int(L"CONFIG", L"DISP_FORMAT_ASSISTDATA", s.config.dispFormatAssistdata, 0);
    v.Int(L"CONFIG", L"RESTORE_CONDITION", s.config.restoreCondition, 1);
    v.Int(L"CONFIG", L"REPLACECONTENTS", s.config.replacecontents, 1);
    v.Int(L"CONFIG", L"ZOOMWINTOPMOST", s.config.zoomwintopmost, 1);
    v.Int(L"CONFIG", L"SPDAXIS", s.config.spdaxis, 1);
    v.Int(L"CONFIG", L"ADJUST_PREVIEW", s.config.adjustPreview, 1);
    v.Int(L"CONFIG", L"SAPS", s.config.saps, 30);
    // Values under app belong to the application values, not to the settings record, but share the
    // same profile and the same pass.
    v.Int(L"CONFIG", L"CNP_METHOD", app.cnpMethod, 1);
    v.Text(L"CONFIG", L"DEFAULT_TEMPLATE", app.defaultTemplate, L"");
    v.Int(L"DISP", L"KEEP_ZOOM_AREA", s.disp.keepZoomArea, 0);
    v.Int(L"DISP", L"KEEP_ZOOM_RATIO", s.disp.keepZoomRatio, 0);
    v.Int(L"DISP", L"ENABLE_CLASS0", s.disp.enableClass0, 0);
    v.Int(L"DISP", L"PICTURE_OBJECT_2", s.disp.pictureObject2, 1);
    v.Int(L"DISP", L"SHOW_MINUSCULE", s.disp.showMinuscule, 1);
    v.Int(L"DISP", L"MONOCHROME", s.disp.monochrome, 1);
    v.Int(L"DISP", L"SKIP_CSP", s.disp.skipCsp, 0);
    v.Int(L"DISP", L"DRAWING_MINIMUM", s.disp.drawingMinimum, 1);
    v.Int(L"DISP", L"AREATEXTFRAME", s.disp.areatextframe, 1);
    v.Int(L"DISP", L"DISPGRID_NEWPAGE", s.disp.dispgridNewpage, 1);
    v.Int(L"DISP", L"DCNNDIZ", s.disp.dcnndiz, 1);
    v.Int(L"DISP", L"ADD_DEBNAME_PRINT", s.disp.addDebnamePrint, 1);
    v.Int(L"DISP", L"OBJECT_FRAME", s.disp.objectFrame, 1);
    v.Int(L"DISP", L"PAGE_SEL_COMBO", s.disp.pageSelCombo, 1);
    v.Int(L"DISP", L"PENWIDTH_COMPENSATION", s.disp.penwidthCompensation, 1);
    v.Int(L"DISP", L"PENWIDTH_DISABLE", s.disp.penwidthDisable, 0);
    v.Int(L"DISP", L"SELDATA_CHANGECOLOER", s.disp.seldataChangecoloer, 1);
    v.Int(L"DISP", L"FIT_WIDTH", s.disp.fitWidth, 0);
    v.Int(L"OPEN", L"FILTER_INDEX", s.open.filterIndex, 0);
    v.Int(L"SETTINGS", L"CDO", s.settings.cdo, 0);
    v.Int(L"CIRCUM_STR", L"INSTRUCT_ANGLE", s.circumStr.instructAngle, 1);
    v.Int(L"COMPARE_DATA", L"COMPARE_ADDRESS", s.compareData.compareAddress, 1);
    v.Int(L"CLIPFILE", L"NONDEVELOPMENT", s.clipfile.nondevelopment, 0);
    v.Int(L"COMMENT", L"KEEP_LAST_ENTERED", s.comment.keepLastEntered, 0);
    v.Int(L"DIMENSION", L"LINKSCALEVALUE", s.dimension.linkscalevalue, 0);
    v.Int(L"DIMENSION", L"RADIUS_CENTER_NON_ARROW", s.dimension.radiusCenterNonArrow, 0);
    // The dimension values with a CEntity setter and getter have no copy in the settings record,
    // so a command that changes them in CEntity changes what the next save writes.
    v.EntIntReal(L"DIMENSION", L"DEFAULT_HEIGHT", 100, &CEntity::SetCurrentMMHeight, &CEntity::GetCurrentMMHeight);
    v.EntIntReal(L"DIMENSION", L"VALUE_SIZE", 40, &CEntity::SetCurrentMMTextSize, &CEntity::GetCurrentMMTextSize);
    v.EntIntReal(L"DIMENSION", L"GAP", 10, &CEntity::SetCurrentMMDist, &CEntity::GetCurrentMMDist);
    v.EntIntReal(L"DIMENSION", L"OVER_HEAD", 10, &CEntity::SetCurrentMMAmount, &CEntity::GetCurrentMMAmount);
    v.EntIntReal(L"DIMENSION", L"BORDER", 100, &CEntity::SetCurrentMMChgVal, &CEntity::GetCurrentMMChgVal);
    v.EntWord(L"DIMENSION", L"DECIMAL_LEN", 2, &CEntity::SetCurrentMMKeta, &CEntity::GetCurrentMMKeta);
    v.EntIntReal(L"DIMENSION", L"OVER_HEAD_OUT", 50, &CEntity::SetCurrentMMMimi, &CEntity::GetCurrentMMMimi);
    v.EntIntReal(L"DIMENSION", L"ARROW_SIZE", 20, &CEntity::SetCurrentMMArrow, &CEntity::GetCurrentMMArrow);
    if constexpr (V::kLoading) {
        // The record keeps the whole integer, while CEntity gets the 16-bit form. The saving
        // branch needs both to tell whether the value was changed since.
        v.Int(L"DIMENSION", L"ENABLE_BY_ZERO", s.dimension.enableByZero, 0);
        CEntity::SetCurrentMMDecimalCut(DecimalCutForEntcore(s.dimension.enableByZero));
    } else {
        // Entcore's value is the truth once a command has changed it.
        const WORD current = CEntity::GetCurrentMMDecimalCut();
        // With 0x10000 in the record CEntity holds 1. If it still does, the record is left alone
        // and 0x10000 is written back whole; if a command has set 0, the record becomes 0 and that
        // is written.
        if (current != DecimalCutForEntcore(s.dimension.enableByZero))
            s.dimension.enableByZero = current;
        v.Int(L"DIMENSION", L"ENABLE_BY_ZERO", s.dimension.enableByZero, 0);
    }
    v.EntWord(L"DIMENSION", L"MARK", 1, &CEntity::SetCurrentMMMark, &CEntity::GetCurrentMMMark);
    // Kept in the record as a real number but stored as an integer, so a fraction does not survive
    // a save.
    v.IntReal(L"DIMENSION", L"VALUE_GAP", s.dimension.valueGap, 10);
    v.Int(L"DIMENSION", L"XSP_FLAT", s.dimension.xspFlat, 0);
    v.IntReal(L"DIMENSION", L"XSP_STANDARD_PITCH", s.dimension.xspStandardPitch, 50);
    v.Int(L"DIMENSION", L"CUTLINE", s.dimension.cutline, 1);
    v.Int(L"DIMENSION", L"CUTLINE_EXIMG", s.dimension.cutlineEximg, 1);
    v.Int(L"DIMENSION", L"ANGLE_OUTER", s.dimension.angleOuter, 0);
    v.Int(L"INVOPTION", L"GLAYOUT", s.invoption.glayout, 0);
    v.Int(L"INVOPTION", L"GLAYOUT_COLOR", s.invoption.glayoutColor, 0xC0C0C0);
    v.Int(L"TOOLBAR", L"FIXED", s.toolbar.fixed, 0);
    v.Int(L"JUMP", L"EXPAND", s.jump.expand, 1);
    v.Int(L"SEARCH", L"DEVICE_REFERENCE", s.search.deviceReference, 1);
    // The stored filter is read and then replaced: every run starts with
    // every kind selectable, so a click on a line picks it.
    v.Int(L"SEARCH", L"FILTER", s.search.filter, static_cast<int>(kSelectionFilterAllKinds));
    // Only the loading replaces the value. A save still writes the filter in use, although the
    // next start does not take it up.
    if constexpr (V::kLoading)
        s.search.filter = static_cast<int>(kSelectionFilterAllKinds);
    v.Int(L"SEARCH", L"OBJECTFILTER", s.search.objectfilter, 1);
    v.Int(L"SEARCH", L"ONLYALLSEE", s.search.onlyallsee, 0);
    v.Int(L"IMAGINARY", L"INVALIDATE_AREA", s.imaginary.invalidateArea, 1);
    v.Int(L"AUTO_ADDRESS", L"OTHER_PAGE", s.autoAddress.otherPage, 1);
    v.Text(L"AUTO_ADDRESS", L"HEAD", s.autoAddress.head, L"X");
    v.Text(L"AUTO_ADDRESS", L"MID", s.autoAddress.mid, L"000");
    v.Text(L"AUTO_ADDRESS", L"TAIL", s.autoAddress.tail, L"");
    v.Int(L"AUTO_ADDRESS", L"HEAD_METHOD", s.autoAddress.headMethod, 0);
    v.Int(L"AUTO_ADDRESS", L"MID_METHOD", s.autoAddress.midMethod, 3);
    v.Int(L"AUTO_ADDRESS", L"TAIL_METHOD", s.autoAddress.tailMethod, 0);
    v.Int(L"AUTO_ADDRESS", L"LFPOS", s.autoAddress.lfpos, 0);
    v.Int(L"AUTO_ADDRESS", L"COUNTUP", s.autoAddress.countup, 0);
    v.Text(L"AUTO_ADDRESS", L"SEP1", s.autoAddress.sep1, L"");
    v.Text(L"AUTO_ADDRESS", L"SEP2", s.autoAddress.sep2, L"");
    v.Int(L"AUTO_ADDRESS", L"KETAAWASE", s.autoAddress.ketaawase, 1);
    v.Int(L"CIRCUIT", L"DIVEDE_LINE", s.circuit.divedeLine, 1);
    v.Int(L"CIRCUIT", L"REPLACE_SYMBOL", s.circuit.replaceSymbol, 0);
    if constexpr (V::kLoading) {
        // The field ends up as 1 whatever the profile holds. There is no saving branch, so a save
        // leaves this key in the profile as it is.
        s.circuit.symbolnbInput = v.ReadInt(L"CIRCUIT", L"SYMBOLNB_INPUT", 1);
        s.circuit.symbolnbInput = 1;
    }
    // Read but not written back: a change made to the field while the program runs lasts only
    // until it ends.
    if constexpr (V::kLoading)
        s.circuit.symbolnbSynctbl = v.ReadInt(L"CIRCUIT", L"SYMBOLNB_SYNCTBL", 1);
    v.Int(L"CIRCUIT", L"EXCLUDE_FREELINE_OLS", s.circuit.excludeFreelineOls, 0);
    v.Int(L"CIRCUIT", L"AUTOPOWERLINE", s.circuit.autopowerline, 1);
    v.Int(L"CIRCUIT", L"LI_BLR", s.circuit.liBlr, 1);
    v.Int(L"CIRCUIT", L"GRID", s.circuit.grid, 1);
    v.Int(L"CIRCUIT", L"PHASE", s.circuit.phase, 1);
    // A stored 0 or 7 becomes 1, so the code that follows the load gets a count from 1 to 4.
    if constexpr (V::kLoading)
        s.circuit.phase = RepairPhaseCount(s.circuit.phase);
    v.Int(L"CIRCUIT", L"DOT2R", s.circuit.dot2r, 10);
    if constexpr (V::kLoading) {
        // The 16-bit copy is what CEntity and HandCircuitLineDefaults use, while a save writes the
        // full dot2r. Code that changes dot2r later must therefore update dot2r16 and CEntity too.
        // A stored 65546 would give 10 here.
        s.circuit.dot2r16 = static_cast<WORD>(s.circuit.dot2r);
        CEntity::SetCurrentMark2R(s.circuit.dot2r16);
    }
    v.Int(L"CIRCUIT", L"PITCH_X", s.circuit.pitchX, 60);
    v.Int(L"CIRCUIT", L"PITCH_Y", s.circuit.pitchY, 60);
    v.Int(L"CIRCUIT", L"PITCH_T", s.circuit.pitchT, 60);
    v.Int(L"CIRCUIT", L"POWER_PITCH_X", s.circuit.powerPitchX, 60);
    v.Int(L"CIRCUIT", L"POWER_PITCH_Y", s.circuit.powerPitchY, 60);
    v.Int(L"CIRCUIT", L"POWER_PITCH_T", s.circuit.powerPitchT, 60);
    v.Int(L"CIRCUIT", L"OR_PITCH_X", s.circuit.orPitchX, 30);
    v.Int(L"CIRCUIT", L"OR_PITCH_Y", s.circuit.orPitchY, 60);
    v.Int(L"CIRCUIT", L"OR_PITCH_T", s.circuit.orPitchT, 60);
    v.Int(L"DWG", L"TEIGHA_USE", s.dwg.teighaUse, 1);
    v.Text(L"DWG", L"TEIGHA_PATHNAME", s.dwg.teighaPathname, L"");
    v.Int(L"CAPACITY", L"RESULT_DISP", s.capacity.resultDisp, 1);
    v.Int(L"BACKUP", L"JUDGE", s.backup.judge, 0);
    v.Int(L"BACKUP", L"IND_FOLDER", s.backup.indFolder, 0);
    v.Text(L"BACKUP", L"FOLDERNAME", s.backup.foldername, L"");
    v.Int(L"BACKUP", L"LIMIT", s.backup.limit, 10);
    v.Int(L"BACKUP", L"LIMIT_HDD", s.backup.limitHdd, 200);
    v.Int(L"MOUSE", L"WHEEL_ZOOM", s.mouse.wheelZoom, 1);
    v.Int(L"MOUSE", L"WHEEL_TYPE", s.mouse.wheelType, -1);
    // -1 means that no type was stored. It is then derived from WHEEL_ZOOM, which must already
    // have been read: any non-zero value gives 1, and 0 gives 0. The next save stores the derived
    // type, so this happens once per profile.
    if constexpr (V::kLoading)
        if (s.mouse.wheelType == -1)
            s.mouse.wheelType = s.mouse.wheelZoom != 0 ? 1 : 0;
    v.Int(L"MOUSE", L"WHEEL_PITCH", s.mouse.wheelPitch, 1);
    v.Int(L"MOUSE", L"WHEEL_ZOOM_RATIO", s.mouse.wheelZoomRatio, 1);
    // The range is 0 to 10 with both ends allowed. A stored 11 becomes 5, whereas a missing key
    // gives 1 and passes the test.
    if constexpr (V::kLoading)
        if (s.mouse.wheelZoomRatio < 0 || s.mouse.wheelZoomRatio > 10)
            s.mouse.wheelZoomRatio = 5;
    v.Int(L"MOUSE", L"WHEEL_REDUCTION_CURSORPOS", s.mouse.wheelReductionCursorpos, 1);
    v.Int(L"TEXTINPUT", L"COMPATIBLE_VER4", s.textinput.compatibleVer4, 1);
    v.Int(L"TEXTINPUT", L"ROWS", s.textinput.rows, 1);
    v.Int(L"TEXTINPUT", L"MULTILINE", s.textinput.multiline, 0);
    v.Int(L"TACHIAGE", L"MARK", s.tachiage.mark, 0);
    v.Int(L"EDITCOMMENT", L"COILINGC", s.editcomment.coilingc, 0);
    v.Int(L"EDITCOMMENT", L"COMSYM1", s.editcomment.comsym1, 11);
    v.Int(L"EDITCOMMENT", L"COMSYM2", s.editcomment.comsym2, 12);
    v.Int(L"EDITCOMMENT", L"TURN", s.editcomment.turn, 1);
    v.Int(L"EDITCOMMENT", L"TURNBYTES", s.editcomment.turnbytes, 32);
    v.Int(L"EDITCOMMENT", L"WORDWRAP", s.editcomment.wordwrap, 1);
    v.Int(L"LAYER", L"KEEP", s.layer.keep, 0);
    v.Int(L"STYLE", L"KEEP", s.style.keep, 0);
    v.Text(L"COVER", L"FORMAT2", s.cover.format2, L"");
    v.Int(L"OPTION", L"STRSIZE", s.option.strsize, 40);
    v.Int(L"OPTION", L"COMMENT", s.option.comment, 0);
    v.Int(L"PARTS_LAYOUT", L"POSITION", s.partsLayout.position, 0);
    v.Int(L"V40", L"CUT_DEVSEP", s.v40.cutDevsep, 1);
    v.Int(L"V40", L"FROMTO_ENGLISH", s.v40.fromtoEnglish, 0);
    // Stored as plain integers but held in one byte, so the loader keeps only the low 8 bits.
    v.Byte(L"V40", L"ZEROSUPRES_TP", s.v40.zerosupresTp, 3);
    v.Byte(L"V40", L"ZEROSUPRES_ZP", s.v40.zerosupresZp, 3);
    v.Byte(L"V40", L"ZEROSUPRES_ETC", s.v40.zerosupresEtc, 3);
    v.Text(L"V40", L"STANDARD_FONT", s.v40.standardFont, L"ＭＳ 明朝");
    // 128 is SHIFTJIS_CHARSET in the Windows headers and goes with the Japanese face in the line
    // above.
    v.Byte(L"V40", L"STANDARD_FONT_CHARSET", s.v40.standardFontCharset, 128);
    v.Text(L"V40", L"INFOMATION_FONT", s.v40.infomationFont, L"ＭＳ 明朝");
    v.Byte(L"V40", L"INFOMATION_FONT_CHARSET", s.v40.infomationFontCharset, 128);
    v.Word(L"V40", L"DATE_FORM", s.v40.dateForm, 0);
    v.Int(L"FONT", L"USEVECT", s.font.useVect, 0);
    if constexpr (V::kLoading) {
        // Every run starts without the vector font; only the environment
        // settings switch it on.
        s.font.useVect = 0;
        CEntity::SetUseVectorFontFlag(0);
    }
    if constexpr (V::kLoading) {
        // The defaults are the face and character set start-up gave Entcore.
        s.font.name = v.ReadText(L"FONT", L"NAME", CEntity::GetCurrentTextFontName());
        s.font.charset = static_cast<BYTE>(v.ReadInt(L"FONT", L"CHARSET", CEntity::GetCurrentTextCharSet()));
        // Face and character set are passed on together, after both have been read.
        CEntity::SetCurrentTextFont(s.font.name, s.font.charset);
    } else {
        // Saving takes the font from the record, not from CEntity, so code that changes the font
        // must update the record for the choice to be kept.
        v.Text(L"FONT", L"NAME", s.font.name, L"");
        v.Byte(L"FONT", L"CHARSET", s.font.charset, 0);
    }
    v.Int(L"FONT", L"PROPORTIONAL", s.font.proportional, 0);
    v.Int(L"FONT", L"VTEXTLFLEFT", s.font.vtextlfleft, 1);
    v.Int(L"FONT", L"LEMETHOD", s.font.lemethod, 1);
    v.Int(L"FONT", L"USEVERTFONT", s.font.usevertfont, 1);
    v.EntReal(L"FONT", L"ANGLE", L"0.0", &CEntity::SetCurrentTextAngle, &CEntity::GetCurrentTextAngle);
    if constexpr (V::kLoading) {
        // Done by hand because of the repair: zero, a negative number or text without a number,
        // which ToReal reads as 0.0, becomes 1.0. A text width ratio of zero would leave no width
        // at all.
        double ratio = ToReal(v.ReadText(L"FONT", L"WRATIO", L"1.0"));
        if (ratio <= 0.0)
            ratio = 1.0;
        CEntity::SetCurrentTextWratio(ratio);
    } else {
        v.WriteReal(L"FONT", L"WRATIO", CEntity::GetCurrentTextWratio());
    }
    v.EntReal(L"FONT", L"PRATIO", L"0.0", &CEntity::SetCurrentTextPratio, &CEntity::GetCurrentTextPratio);
    v.EntReal(L"FONT", L"PITCH", L"10.0", &CEntity::SetCurrentTextPitch, &CEntity::GetCurrentTextPitch);
    v.Int(L"CIRCUITCOMP", L"DISP", s.circuitcomp.disp, 1);
    v.Int(L"CIRCUITCOMP", L"PRINT", s.circuitcomp.print, 1);
    v.Int(L"CIRCUITCOMP", L"FRAMEWIDTH", s.circuitcomp.framewidth, 2);
    v.Int(L"CIRCUITCOMP", L"FRAMECOLOR", s.circuitcomp.framecolor, 0x0000FF);
    v.Int(L"CIRCUITCOMP", L"SOURCEDISP", s.circuitcomp.sourcedisp, 1);
    v.Int(L"CIRCUITCOMP", L"SOURCECOLOR", s.circuitcomp.sourcecolor, 0xDCDCDC);
    v.Int(L"CIRCUITCOMP", L"SOURCEOFSX", s.circuitcomp.sourceofsx, 20);
    v.Int(L"CIRCUITCOMP", L"SOURCEOFSY", s.circuitcomp.sourceofsy, -20);
    v.Int(L"REFERENCE", L"FILE", s.reference.file, 1);
    v.Int(L"REFERENCE", L"PRECREATE", s.reference.precreate, 1);
    v.Int(L"GRID", L"DISP", s.grid.disp, 0);
    // Written as text with six decimals, so unlike the IntReal values the grid pitches keep their
    // fractions.
    v.Real(L"GRID", L"PITCHX", s.grid.pitchx, L"50.0");
    v.Real(L"GRID", L"PITCHY", s.grid.pitchy, L"50.0");
    v.Real(L"GRID", L"BINDING", s.grid.binding, L"100.0");
    v.Int(L"WINDOW", L"MAXSIZE", s.window.maxsize, 1);
    v.Int(L"GRIGIN", L"MARK_DISP", s.grigin.markDisp, 1);
    v.Int(L"ProjectBar", L"PageString1", s.projectBar.pageString1, 1);
    v.Int(L"ProjectBar", L"PageString2", s.projectBar.pageString2, 0);
    v.Int(L"REPLACEPAGE", L"DEVPAT_1", s.replacepage.devpat1, 1);
    v.Int(L"REPLACEPAGE", L"DEVPAT_2", s.replacepage.devpat2, 4);
    v.Int(L"REPLACEPAGE", L"DEVPAT_3", s.replacepage.devpat3, 2);
    v.Int(L"REPLACEPAGE", L"DEVPAT_4", s.replacepage.devpat4, 5);
    v.Int(L"REPLACEPAGE", L"DEVPAT_5", s.replacepage.devpat5, 7);
    v.Int(L"REPLACEPAGE", L"DEVPAT_6", s.replacepage.devpat6, 0);
    v.Int(L"REPLACEPAGE", L"DEVPAT_7", s.replacepage.devpat7, 0);
    v.Int(L"REPLACEPAGE", L"DEVPAT_8", s.replacepage.devpat8, 0);
    v.Int(L"REPLACEPAGE", L"NOTDEVICEPAGE", s.replacepage.notdevicepage, 0);
    // The default is built at each call, also while saving, where the saver ignores it.
    v.Text(L"UTB", L"PATHNAME", app.utbPathName, DefaultUserToolBarPath());
    for (int n = 1; n <= 5; ++n) {
        CString section;
        section.Format(L"DSSATT_%d", n);
        // Sections DSSATT_1 to DSSATT_5 fill elements 0 to 4.
        DssAttribute& a = app.dssAtt[n - 1];
        v.Int(section, L"ENABLE", a.enable, 0);
        v.Int(section, L"LAYER", a.layer, 0);
        v.Int(section, L"COLORBYLAYER", a.colorByLayer, 1);
        v.Int(section, L"COLOR", a.color, 0);
        v.Int(section, L"WIDTH", a.width, 0);
        v.Int(section, L"STYLEBYLAYER", a.styleByLayer, 1);
        v.Int(section, L"STYLE", a.style, 0);
    }
    v.Int(L"COIL_REFERENCE", L"DUPLICATE", s.coilReference.duplicate, 1);
    v.Int(L"COIL_REFERENCE", L"OVERFLLOW", s.coilReference.overfllow, 1);
    v.Int(L"COIL_REFERENCE", L"WRITE_LOG", s.coilReference.writeLog, 1);
    v.Int(L"COIL_REFERENCE", L"OPEN_LOG", s.coilReference.openLog, 1);
    v.Text(L"COIL_REFERENCE", L"LOGFILE", s.coilReference.logfile, L"");
    v.Int(L"ATT_INPUT", L"PIN", s.attInput.pin, 1);
    v.Int(L"ATT_INPUT", L"CAPACITY", s.attInput.capacity, 1);
    v.Int(L"ATT_INPUT", L"DEVICE", s.attInput.device, 1);
    v.Int(L"CUTOFF", L"METHOD", s.cutoff.method, 0);
    v.Int(L"CUTOFF", L"COPY", s.cutoff.copy, 0);
    v.Int(L"CUTOFF", L"RESTORE", s.cutoff.restore, 0);
    v.Int(L"CUTOFF", L"PASTE", s.cutoff.paste, 0);
    v.Int(L"CUTOFF", L"FRAME1", s.cutoff.frame1, 0);
    v.Int(L"CUTOFF", L"FRAME2", s.cutoff.frame2, 0);
    // Read straight into the shared count-up settings, so this value and COUNTDOWN below need no
    // step in HandSettingsToHelpers or TakeSettingsFromHelpers.
    v.Text(L"COUNTUP", L"ALFANOTUSE", TheCountUpSettings().alfaNotUse, L"OQIl");
    v.Text(L"NUMBERING", L"HEAD", s.numbering.head, L"X");
    v.Text(L"NUMBERING", L"MID", s.numbering.mid, L"000");
    v.Text(L"NUMBERING", L"TAIL", s.numbering.tail, L"");
    v.Int(L"NUMBERING", L"HEAD_METHOD", s.numbering.headMethod, 0);
    v.Int(L"NUMBERING", L"MID_METHOD", s.numbering.midMethod, 3);
    v.Int(L"NUMBERING", L"TAIL_METHOD", s.numbering.tailMethod, 0);
    v.Int(L"NUMBERING", L"LFPOS", s.numbering.lfpos, 0);
    v.Int(L"NUMBERING", L"COUNTUP", s.numbering.countup, 0);
    v.Text(L"NUMBERING", L"SEP1", s.numbering.sep1, L"");
    v.Text(L"NUMBERING", L"SEP2", s.numbering.sep2, L"");
    v.Int(L"NUMBERING", L"KETAAWASE", s.numbering.ketaawase, 0);
    // Cleared before LoadSettings hands the record on, so the numbering helper starts with 0 too.
    if constexpr (V::kLoading)
        s.numbering.countup = 0;  // numbering never starts counting up by itself
    v.Int(L"NUMBERING", L"SORT", s.numbering.sort, 0);
    // Also held in the shared count-up settings and not in the record.
    v.Int(L"AUTO_COUNTUP", L"COUNTDOWN", TheCountUpSettings().countDown, 0);
    v.Text(L"AUTO_DEVICE", L"NB", s.autoDevice.nb, L"1");
    v.Int(L"AUTO_DEVICE", L"METHOD", s.autoDevice.method, 1);
    v.Int(L"AUTO_DEVICE", L"COUNTUP", s.autoDevice.countup, 0);
    // The three head and tail texts are kept as separate fields here; the wire number helper holds
    // them in arrays with R, S and T at index 0, 1 and 2.
    v.Text(L"AUTO_WIRENB", L"HEAD_R", s.autoWirenb.headR, L"");
    v.Text(L"AUTO_WIRENB", L"HEAD_S", s.autoWirenb.headS, L"");
    v.Text(L"AUTO_WIRENB", L"HEAD_T", s.autoWirenb.headT, L"");
    v.Text(L"AUTO_WIRENB", L"MID", s.autoWirenb.mid, L"");
    v.Text(L"AUTO_WIRENB", L"TAIL_R", s.autoWirenb.tailR, L"");
    v.Text(L"AUTO_WIRENB", L"TAIL_S", s.autoWirenb.tailS, L"");
    v.Text(L"AUTO_WIRENB", L"TAIL_T", s.autoWirenb.tailT, L"");
    v.Int(L"AUTO_WIRENB", L"HEAD_METHOD", s.autoWirenb.headMethod, 0);
    v.Int(L"AUTO_WIRENB", L"MID_METHOD", s.autoWirenb.midMethod, 0);
    v.Int(L"AUTO_WIRENB", L"TAIL_METHOD", s.autoWirenb.tailMethod, 0);
    v.Int(L"AUTO_WIRENB", L"LFPOS", s.autoWirenb.lfpos, 0);
    v.Int(L"AUTO_WIRENB", L"COUNTUP", s.autoWirenb.countup, 0);
    v.Int(L"AUTO_WIRENB", L"ES", s.autoWirenb.es, 1);
    v.Int(L"AUTO_WIRENB", L"EO", s.autoWirenb.eo, 1);
    v.Int(L"AUTO_WIRENB", L"EN", s.autoWirenb.en, 1);
    v.Int(L"AUTO_WIRENB", L"IS", s.autoWirenb.is, 0);
    v.Int(L"AUTO_WIRENB", L"ID", s.autoWirenb.id, 0);
    v.Text(L"AUTO_WIRENB", L"SEP1", s.autoWirenb.sep1, L"");
    v.Text(L"AUTO_WIRENB", L"SEP2", s.autoWirenb.sep2, L"");
    v.Int(L"AUTO_WIRENB", L"KETA_AWASE", s.autoWirenb.ketaAwase, 0);
    v.Int(L"AUTO_WIRENB", L"METHOD", s.autoWirenb.method, 1);
    v.Text(L"AUTO_WIRENB", L"REFERENCE_FORM", s.autoWirenb.referenceForm, L"%03p%02r%02c");
    v.Int(L"TOGETHER_IO", L"DEVICE_CUT", s.togetherIo.deviceCut, 1);
    v.Int(L"PARAMS", L"EXPRESSIONRECT", s.params.expressionrect, 0);
    v.Int(L"PARAMS", L"AUTOCOMPLETE", s.params.autocomplete, 0);
    v.EntInt(L"PARAMS", L"AUTOLINECUT", 0, &CEntity::SetAutoLineCut, &CEntity::GetAutoLineCut);
    v.Int(L"PARAMS", L"POLYGON_OUTER", s.params.polygonOuter, 0);
    v.Int(L"PARAMS", L"POLYGON_EDGE", s.params.polygonEdge, 6);
    v.Int(L"PARAMS", L"ARCFAN", s.params.arcfan, 0);
    v.Int(L"PARAMS", L"CONTL_CLOSE", s.params.contlClose, 0);
    v.Int(L"PARAMS", L"PAINT_CIRCLE", s.params.paintCircle, 0);
    v.Real(L"COMBINE", L"RADIUS2", s.combine.radius2, L"100.0");
    v.Real(L"COMBINE", L"CUTLEN2", s.combine.cutlen2, L"100.0");
    v.Int(L"AUTO_SAVE", L"ENABLE", s.autoSave.enable, 0);
    v.Int(L"AUTO_SAVE", L"SPAN", s.autoSave.span, 30);
    v.Int(L"PC", L"ABSLF", s.pc.abslf, 1);
    // The field has an underscore because class is a C++ keyword; the key in the profile does not.
    v.Text(L"PIN", L"CLASS", s.pin.class_, L"CR-O");
    v.Int(L"CONCOM", L"DISP", s.concom.disp, 1);
    v.Int(L"CONCOM", L"SURGES_LEFT", s.concom.surgesLeft, 0);
    v.Int(L"CONCOM", L"STEP_LOWERED", s.concom.stepLowered, 1);
    v.Int(L"CONCOM", L"TURN_BYTES", s.concom.turnBytes, 14);
    v.Int(L"CONCOM", L"LIMIT_BYTES", s.concom.limitBytes, 28);
    v.Int(L"CONCOM", L"ROWS", s.concom.rows, 2);
    v.Int(L"CONCOM", L"TURN2BAFTER", s.concom.turn2bafter, 0);
    v.Int(L"CONCOM", L"COILBANTI", s.concom.coilbanti, 1);
    v.Int(L"CONCOM", L"PLCADDRESS", s.concom.plcaddress, 1);
    v.Int(L"CONCOM", L"SUBCOMMENT", s.concom.subcomment, 0);
    v.Int(L"COLOR", L"POSITION_MARK", s.color.positionMark, 0x008080);
    v.Int(L"COLOR", L"POSITION_MARK_ELT", s.color.positionMarkElt, -1);
    // A negative value means that the colour was never set. It then takes the colour of
    // POSITION_MARK, which has to be read first; after a save the two keys are independent.
    if constexpr (V::kLoading)
        if (s.color.positionMarkElt < 0)
            s.color.positionMarkElt = s.color.positionMark;
    v.Int(L"COLOR", L"GRIDLINE", s.color.gridline, 0xBFBF00);
    v.Int(L"COLOR", L"KASOU", s.color.kasou, 0xA0DCA0);
    v.Int(L"COLOR", L"KASOUP", s.color.kasoup, 0x008080);
    v.Int(L"COLOR", L"ORGMARK", s.color.orgmark, 0x0000FF);
    v.Int(L"COLOR", L"CIRCUITGRID", s.color.circuitgrid, 0xC0C0C0);
    v.Int(L"COLOR", L"LINENB", s.color.linenb, 0x008000);
    v.Int(L"COLOR", L"BACKGROUND", s.color.background, 0xF0FBFF);
    v.Int(L"COLOR", L"PAPERFRAME", s.color.paperframe, 0);
    v.Int(L"COLOR", L"SYMPOS", s.color.sympos, 0x0000FF);
    v.Int(L"COLOR", L"SYMAREA", s.color.symarea, 0xFF0000);
    v.Int(L"COLOR", L"SYMCP", s.color.symcp, 0x008080);
    v.Int(L"COLOR", L"SYMATTCHG", s.color.symattchg, 0);
    {
        // The defaults of the next three colours depend on the background, so BACKGROUND must come
        // before them. On a background of 0 a missing SOLIDGRIDLINE gives 0x646400, otherwise
        // 0xFFEECC. While saving, the choice has no effect.
        const bool black = s.color.background == 0;
        v.Int(L"COLOR", L"SOLIDGRIDLINE", s.color.solidGridLine, black ? 0x646400 : 0xFFEECC);
        v.Int(L"COLOR", L"GRIDFRAME", s.color.gridFrame, black ? 0x646400 : 0xFFD57D);
        v.Int(L"COLOR", L"GRIDAXIS", s.color.gridAxis, black ? 0x8E8E00 : 0xFFD57D);
    }
    v.Int(L"COLOR", L"GRIDMETHOD", s.color.gridMethod, 0);
    if constexpr (V::kLoading) {
        // A profile that never chose solid grid lines, still with the old
        // grid colour on a light background, gets the newer grid look.
        if (s.color.gridMethod == 0 && s.color.gridline == 0xBFBF00 &&
            v.ReadInt(L"COLOR", L"SOLIDGRIDLINE", -1) == -1 && s.color.background != 0)
            s.color.gridMethod = 1;
    }
    v.Int(L"COLOR", L"NPELEMENT", s.color.npelement, 0xC0C0C0);
    v.Int(L"COLOR", L"NPELEMENT_USE", s.color.npelementUse, 1);
    v.Int(L"CIRCUITGRID", L"HIDE_CTRL", s.circuitgrid.hideCtrl, 1);
    v.Int(L"CIRCUITGRID", L"HIDE_BORDER", s.circuitgrid.hideBorder, 8);
    // For the paths the loader has no default and strips closing backslashes; the saver writes the
    // field as it stands. What is missing stays empty until CompleteSettingFolders runs.
    v.Path(L"PATH", L"PROJECT", app.pathProject);
    v.Path(L"PATH", L"SYMBOL", app.pathSymbol);
    v.Path(L"PATH", L"FORMAT", app.pathFormat);
    v.Path(L"PATH", L"TEMPLATE", app.pathTemplate);
    v.Path(L"PATH", L"PLC", app.pathPlc);
    v.Path(L"PATH", L"PARTS", app.pathParts);
    v.Path(L"PATH", L"PARTS_CLASS", app.pathPartsClass);
    v.Path(L"PATH", L"ATC", app.pathAtc);
    v.Path(L"PATH", L"PATTERN", app.pathPattern);
    v.Path(L"PATH", L"PARAMETRIC", app.pathParametric);
    v.Path(L"PATH", L"SPECIALRELAY", app.pathSpecialrelay);
    // The only path of this group held in the settings record; the others are in the application
    // values.
    v.Path(L"PATH", L"LANGDIC", s.path.langdic);
    v.Path(L"PATH", L"SIGNSYMBOL", app.pathSignsymbol);
    v.Path(L"PATH", L"CAPACITY", app.pathCapacity);
    v.Int(L"DETECT", L"CROSS", s.detect.cross, 1);
    v.Int(L"DETECT", L"EDGE", s.detect.edge, 1);
    v.Int(L"DETECT", L"ONLINE", s.detect.online, 1);
    v.Int(L"DETECT", L"GRID", s.detect.grid, 1);
    v.Int(L"DETECT", L"FIT", s.detect.fit, 1);
    v.Int(L"DETECT", L"AUTOCHASE", s.detect.autochase, 0);
    v.Int(L"DETECT", L"SYMBOL_ELEMENT", s.detect.symbolElement, 1);
    v.Int(L"DETECT", L"CGRID_ONLY", s.detect.cgridOnly, 0);
    // Kept only in CEntity, which takes it as a 16-bit number.
    v.EntWord(L"TEXT", L"POSI_H", 0, &CEntity::SetCurrentTextPosiH, &CEntity::GetCurrentTextPosiH);
    v.EntWord(L"TEXT", L"POSI_V", 1, &CEntity::SetCurrentTextPosiV, &CEntity::GetCurrentTextPosiV);
    v.EntReal(L"TEXT", L"SIZE", L"100.0", &CEntity::SetCurrentTextSize, &CEntity::GetCurrentTextSize);
    v.Int(L"TEXT", L"HISTORY", s.text.history, 1);
    v.EntIntReal(L"ARROW", L"ARROW_SIZE", 20, &CEntity::SetCurrentArrowSize, &CEntity::GetCurrentArrowSize);
    v.EntIntReal(L"ARROW", L"TEXT_SIZE", 60, &CEntity::SetCurrentArrowTextSize, &CEntity::GetCurrentArrowTextSize);
    v.EntInt(L"ARROW", L"ARROW_KIND", 1, &CEntity::SetCurrentArrowKind, &CEntity::GetCurrentArrowKind);
    v.EntIntReal(L"ARROW", L"BALOON_R", 40, &CEntity::SetCurrentArrowBaloonR, &CEntity::GetCurrentArrowBaloonR);
    v.EntIntReal(L"ARROW", L"BALOON_TEXT_SIZE", 60, &CEntity::SetCurrentBaloonTextSize, &CEntity::GetCurrentBaloonTextSize);
    v.EntIntReal(L"FLOW", L"TEST_SIZE", 60, &CEntity::SetCurrentFlowTextSize, &CEntity::GetCurrentFlowTextSize);
    v.EntInt(L"FLOW", L"KIND", 0, &CEntity::SetCurrentFlowKind, &CEntity::GetCurrentFlowKind);
    v.EntInt(L"FLOW", L"FILL", 1, &CEntity::SetCurrentFlowFill, &CEntity::GetCurrentFlowFill);
    v.Int(L"FLOW", L"VERT", s.flow.vert, 0);
    // Starts at 0 in each run, whatever was stored, while a save writes the value in use.
    if constexpr (V::kLoading)
        s.flow.vert = 0;
    v.Int(L"POSMARK", L"SYMBOL", s.posmark.symbol, 0);
    v.Int(L"POSMARK", L"CIRCLE", s.posmark.circle, 0);
    v.Int(L"POSMARK", L"TEXT", s.posmark.text, 0);
    v.Int(L"POSMARK", L"CIRCUIT", s.posmark.circuit, 0);
    v.Int(L"POSMARK", L"DIM", s.posmark.dim, 0);
    // The SHAPE values are 16-bit fields, so the loader drops any higher bits of a stored integer.
    v.Word(L"SHAPE_EL", L"START_OL", s.shapeEl.startOl, 1);
    v.Word(L"SHAPE_EL", L"END_OL", s.shapeEl.endOl, 1);
    v.Word(L"SHAPE_EL", L"START", s.shapeEl.start, 0);
    v.Word(L"SHAPE_EL", L"END", s.shapeEl.end, 0);
    v.Word(L"SHAPE_PL", L"START_OL", s.shapePl.startOl, 0);
    v.Word(L"SHAPE_PL", L"END_OL", s.shapePl.endOl, 0);
    v.Word(L"SHAPE_PL", L"START", s.shapePl.start, 0);
    v.Word(L"SHAPE_PL", L"END", s.shapePl.end, 0);
    v.Word(L"SHAPE_OR", L"START_OL", s.shapeOr.startOl, 1);
    v.Word(L"SHAPE_OR", L"END_OL", s.shapeOr.endOl, 1);
    v.Word(L"SHAPE_OR", L"START", s.shapeOr.start, 0);
    v.Word(L"SHAPE_OR", L"END", s.shapeOr.end, 0);
    for (int row = 1; row < 4; ++row)
        for (int i = 0; i < 10; ++i) {
            CString key;
            // Row index 1 gives the keys POLE2_0 to POLE2_9 and index 3 gives POLE4_0 to POLE4_9.
            // Row 0 of app.pattern is neither read nor written here, so it keeps what it held
            // before.
            key.Format(L"POLE%d_%d", row + 1, i);
            v.Int(L"PATTERN", key, app.pattern[row][i], kPatternDefault[row][i]);
        }
    for (int n = 1; n <= 4; ++n) {
        CString section;
        section.Format(L"PHASE_%d", n);
        CProgramSettings::PhaseLines& p = s.phaseLines;
        // The section number counts from 1 and the arrays from 0. In kPhaseDefault the first index
        // is the key in the order below and the second is the phase set, so SPATTERN of PHASE_3
        // defaults to kPhaseDefault[0][2] = 123.
        const int i = n - 1;
        v.Int(section, L"SPATTERN", p.sPattern[i], kPhaseDefault[0][i]);
        v.Int(section, L"EPATTERN", p.ePattern[i], kPhaseDefault[1][i]);
        v.Int(section, L"SSHAPE", p.sShape[i], kPhaseDefault[2][i]);
        v.Int(section, L"ESHAPE", p.eShape[i], kPhaseDefault[3][i]);
        v.Int(section, L"SPTON", p.sPton[i], kPhaseDefault[4][i]);
        v.Int(section, L"EPTON", p.ePton[i], kPhaseDefault[5][i]);
        // The twelve keys up to POWER_EPTON form two groups of six in the same order, and the
        // eight OR keys follow. A key added between them would shift the row numbers of the
        // default table.
        v.Int(section, L"POWER_SPATTERN", p.powerSPattern[i], kPhaseDefault[6][i]);
        v.Int(section, L"POWER_EPATTERN", p.powerEPattern[i], kPhaseDefault[7][i]);
        v.Int(section, L"POWER_SSHAPE", p.powerSShape[i], kPhaseDefault[8][i]);
        v.Int(section, L"POWER_ESHAPE", p.powerEShape[i], kPhaseDefault[9][i]);
        v.Int(section, L"POWER_SPTON", p.powerSPton[i], kPhaseDefault[10][i]);
        v.Int(section, L"POWER_EPTON", p.powerEPton[i], kPhaseDefault[11][i]);
        v.Int(section, L"OR_SPATTERN", p.orSPattern[i], kPhaseDefault[12][i]);
        v.Int(section, L"OR_2PATTERN", p.or2Pattern[i], kPhaseDefault[13][i]);
        // The four-phase set has always kept its third OR pattern under this name.
        v.Int(section, n == 4 ? L"OR_4PATTERN" : L"OR_3PATTERN", p.or3Pattern[i], kPhaseDefault[14][i]);
        v.Int(section, L"OR_EPATTERN", p.orEPattern[i], kPhaseDefault[15][i]);
        v.Int(section, L"OR_SSHAPE", p.orSShape[i], kPhaseDefault[16][i]);
        v.Int(section, L"OR_ESHAPE", p.orEShape[i], kPhaseDefault[17][i]);
        v.Int(section, L"OR_SPTON", p.orSPton[i], kPhaseDefault[18][i]);
        v.Int(section, L"OR_EPTON", p.orEPton[i], kPhaseDefault[19][i]);
    }
}

}  // namespace

// Applied on loading and again when the circuit lines get their defaults, because the record may
// have been changed between the two.
int RepairPhaseCount(int phase)
{
    return phase < 1 || phase > 4 ? 1 : phase;
}

// Reads all keys, repairs what is out of range and then passes the result to the helpers. The
// hand-over comes last so that the helpers get the repaired values. The font CEntity holds
// beforehand serves as a default.
void LoadSettings(CAppProfile& profile, CProgramSettings& settings, AppSettingValues& app)
{
    // Not part of Exchange: each load starts with 0, although SaveSettings writes the value in
    // use.
    settings.visual.useTabview = 0;
    Loader loader(profile);
    Exchange(settings, app, loader);
    HandSettingsToHelpers(settings);
}

// Turns the separate arrays of the record into the tables of the circuit line helper, indexed by
// row and then by phase count. It copies one way only, so it has to run again after the record's
// pitches, shapes or patterns change.
void HandCircuitLineDefaults(const CProgramSettings& s)
{
    const CProgramSettings::PhaseLines& p = s.phaseLines;
    CircuitLineSettings& d = TheCircuitLineSettings();
    d.lineKind = RepairPhaseCount(s.circuit.phase);
    // Uses the 16-bit copy made while loading, not dot2r itself.
    d.value = s.circuit.dot2r16;
    for (int k = 1; k <= 4; ++k) {
        // The helper's columns run from 1 to 4 to match the phase count, while the record's arrays
        // start at 0. Column 0 of the tables is not touched here.
        const int i = k - 1;
        // The position in this list becomes the table row. With the default values, k = 2 puts 12
        // into elecLine.table[0][2] and 1 into elecLine.table[2][2]. The power line list must keep
        // the same order, as both are copied in one loop.
        const int el[6] = {p.sPattern[i], p.ePattern[i], p.sShape[i], p.eShape[i], p.sPton[i], p.ePton[i]};
        const int pl[6] = {p.powerSPattern[i], p.powerEPattern[i], p.powerSShape[i],
                           p.powerEShape[i],   p.powerSPton[i],    p.powerEPton[i]};
        // Eight rows instead of six, since a junction has four patterns rather than two; its shape
        // and point values therefore start at row 4.
        const int orv[8] = {p.orSPattern[i], p.or2Pattern[i], p.or3Pattern[i], p.orEPattern[i],
                            p.orSShape[i],   p.orEShape[i],   p.orSPton[i],    p.orEPton[i]};
        for (int r = 0; r < 6; ++r) {
            d.elecLine.table[r][k] = static_cast<DWORD>(el[r]);
            d.powerLine.table[r][k] = static_cast<DWORD>(pl[r]);
        }
        for (int r = 0; r < 8; ++r)
            d.orJunction.table[r][k] = static_cast<DWORD>(orv[r]);
    }
    const CProgramSettings::Circuit& c = s.circuit;
    // The pitches do not depend on the phase count, so they go into shared, with X, Y and T at
    // index 0, 1 and 2.
    const int el[3] = {c.pitchX, c.pitchY, c.pitchT};
    const int pl[3] = {c.powerPitchX, c.powerPitchY, c.powerPitchT};
    const int orv[3] = {c.orPitchX, c.orPitchY, c.orPitchT};
    for (int i = 0; i < 3; ++i) {
        d.elecLine.shared[i] = static_cast<DWORD>(el[i]);
        d.powerLine.shared[i] = static_cast<DWORD>(pl[i]);
        d.orJunction.shared[i] = static_cast<DWORD>(orv[i]);
    }
}

// Overwrites the helpers' own copies with the record. Parts that the helpers have counted up since
// are lost unless TakeSettingsFromHelpers has brought them into the record first.
void HandSettingsToHelpers(const CProgramSettings& settings)
{
    const auto& n = settings.numbering;
    TextNumbering& numbering = TheTextNumbering();
    numbering.parts.head = n.head;
    numbering.parts.middle = n.mid;
    numbering.parts.tail = n.tail;
    numbering.parts.headKind = n.headMethod;
    numbering.parts.middleKind = n.midMethod;
    numbering.parts.tailKind = n.tailMethod;
    numbering.parts.separator1 = n.sep1;
    numbering.parts.separator2 = n.sep2;
    numbering.parts.lineFeedPos = n.lfpos;
    numbering.parts.keepWidth = n.ketaawase;
    numbering.countUp = n.countup;
    // Builds the first text from the same parts the helper now holds, so the shown text and the
    // parts agree before anything is counted.
    numbering.currentText = JoinTextParts(n.head, n.mid, n.tail, n.sep1, n.sep2, n.lfpos);
    TheProjectBarSettings().pageString1 = settings.projectBar.pageString1;
    TheProjectBarSettings().pageString2 = settings.projectBar.pageString2;
    DrawingFileSettings& files = TheDrawingFileSettings();
    files.ver40Standard = settings.v40.standardFont;
    files.ver40StandardCharSet = settings.v40.standardFontCharset;
    files.dateForm = settings.v40.dateForm;
    files.zeroSuppressTP = settings.v40.zerosupresTp;
    files.zeroSuppressZP = settings.v40.zerosupresZp;
    files.zeroSuppressOther = settings.v40.zerosupresEtc;
    // Set here because HandCircuitLineDefaults does not cover this switch.
    TheCircuitLineSettings().divideLine = settings.circuit.divedeLine;
    HandCircuitLineDefaults(settings);

    // The automatic attributes of placed symbols; the I/O match switch is
    // left as it is (a menu toggle, never stored).
    AutoAttributeSettings& autos = TheAutoAttributeSettings();
    const auto& a = settings.autoAddress;
    autos.address.countUp = a.countup;
    // The values are given by position, so they must follow the member order of
    // NumberingDefinition. Several neighbours have the same type, and a swap among them would
    // compile without complaint.
    autos.address.parts = NumberingDefinition{a.head, a.mid, a.tail, a.headMethod, a.midMethod,
                                              a.tailMethod, a.sep1, a.sep2, a.lfpos, a.ketaawase};
    const auto& w = settings.autoWirenb;
    AutoAttributeSettings::WireNumber& wire = autos.wireNumber;
    wire.countUp = w.countup;
    // R, S and T take index 0, 1 and 2, for the tails as well. TakeSettingsFromHelpers relies on
    // the same order.
    wire.head[0] = w.headR;
    wire.head[1] = w.headS;
    wire.head[2] = w.headT;
    wire.middle = w.mid;
    wire.tail[0] = w.tailR;
    wire.tail[1] = w.tailS;
    wire.tail[2] = w.tailT;
    wire.headKind = w.headMethod;
    wire.middleKind = w.midMethod;
    wire.tailKind = w.tailMethod;
    wire.separator1 = w.sep1;
    wire.separator2 = w.sep2;
    wire.lineFeedPos = w.lfpos;
    wire.keepWidth = w.ketaAwase;
    wire.method = w.method;
    wire.es = w.es;
    wire.eo = w.eo;
    wire.en = w.en;
    wire.is = w.is;
    wire.id = w.id;
    wire.referenceForm = w.referenceForm;
    autos.deviceCountUp = settings.autoDevice.countup;
}

// Brings back only what changes in the helpers while the program runs: counted parts, the count-up
// switches and the page strings. Methods, separators and line feed positions stay as they are in
// the record. For the fields listed here the helper wins, so a change made in the record alone is
// overwritten at the next save.
void TakeSettingsFromHelpers(CProgramSettings& settings)
{
    // Counting rewrites the numbering parts in place; they are saved as counted.
    const NumberingDefinition& parts = TheTextNumbering().parts;
    settings.numbering.head = parts.head;
    settings.numbering.mid = parts.middle;
    settings.numbering.tail = parts.tail;
    settings.numbering.countup = TheTextNumbering().countUp;
    settings.projectBar.pageString1 = TheProjectBarSettings().pageString1;
    settings.projectBar.pageString2 = TheProjectBarSettings().pageString2;
    // Placing symbols counts the address and wire number parts up the same way.
    const AutoAttributeSettings& autos = TheAutoAttributeSettings();
    // The switches too: the Auto Count-up dialog sets them there.
    settings.autoAddress.countup = autos.address.countUp != 0 ? 1 : 0;
    // Any non-zero switch is stored as 1, as with the address switch above and the device switch
    // below.
    settings.autoWirenb.countup = autos.wireNumber.countUp != 0 ? 1 : 0;
    settings.autoDevice.countup = autos.deviceCountUp != 0 ? 1 : 0;
    settings.autoAddress.head = autos.address.parts.head;
    settings.autoAddress.mid = autos.address.parts.middle;
    settings.autoAddress.tail = autos.address.parts.tail;
    const AutoAttributeSettings::WireNumber& wire = autos.wireNumber;
    // The same index order as in HandSettingsToHelpers: 0 is R, 1 is S and 2 is T.
    settings.autoWirenb.headR = wire.head[0];
    settings.autoWirenb.headS = wire.head[1];
    settings.autoWirenb.headT = wire.head[2];
    settings.autoWirenb.mid = wire.middle;
    settings.autoWirenb.tailR = wire.tail[0];
    settings.autoWirenb.tailS = wire.tail[1];
    settings.autoWirenb.tailT = wire.tail[2];
}

// Changes the record before writing it, which is why it is not const: first the helpers' values
// are taken in, then Exchange may adjust enableByZero from CEntity. Saving without the first step
// would write the parts as they were before counting.
void SaveSettings(CAppProfile& profile, CProgramSettings& settings, AppSettingValues& app)
{
    TakeSettingsFromHelpers(settings);
    // One write of the profile for all keys, not one per key.
    CDeferredWrites batch;
    // This key and the next are written only here. Exchange has no line for them, so LoadSettings
    // does not read them back.
    profile.WriteProfileInt(L"DISP", L"DISABLE_SELECTMARK", settings.disp.disableSelectmark);
    profile.WriteProfileInt(L"VISUAL", L"USE_TABVIEW", settings.visual.useTabview);
    Saver saver(profile);
    Exchange(settings, app, saver);
}

namespace {

CString InProgramFolder(const wchar_t* name)
{
    return KvProgramFolderPath(name);
}

// An older installation's folder from DODUDA.INI: Path5 first, then Path2000.
CString FolderFromOldSetup(const wchar_t* key)
{
    // The first section with a non-empty value wins. If both are empty, the empty result tells the
    // caller to go on to its next choice.
    for (const wchar_t* section : {L"Path5", L"Path2000"}) {
        CString value = KvGetPrivateProfileString(section, key, L"", L"DODUDA.INI");
        if (!value.IsEmpty())
            return value;
    }
    return CString();
}

// Only the last level of the path is created, so the parent folder has to exist already.
void EnsureFolder(const CString& path)
{
    if (GetFileAttributes(path) == INVALID_FILE_ATTRIBUTES)
        CreateDirectory(path, nullptr);
}

}  // namespace

// Fills only the paths that are empty, so a folder read from the profile is not replaced. It
// belongs after LoadSettings, which empties the paths of missing keys. The filled paths are then
// written out by the next save like chosen ones.
void CompleteSettingFolders(CProgramSettings& settings, AppSettingValues& app)
{
    if (app.pathProject.IsEmpty())
        app.pathProject = InProgramFolder(L"Data");
    // Two steps with the same test: the older installation's folder is tried first, and the second
    // test succeeds only if that gave nothing.
    if (app.pathSymbol.IsEmpty())
        app.pathSymbol = FolderFromOldSetup(L"Symbol");
    if (app.pathSymbol.IsEmpty())
        app.pathSymbol = InProgramFolder(L"Symbol");
    if (app.pathFormat.IsEmpty())
        app.pathFormat = FolderFromOldSetup(L"Format");
    if (app.pathFormat.IsEmpty())
        app.pathFormat = InProgramFolder(L"Format");
    // Just these three folders are created when missing. The paths below are only filled in, and
    // nothing here checks that they exist.
    for (const CString* folder : {&app.pathProject, &app.pathSymbol, &app.pathFormat})
        EnsureFolder(*folder);
    if (app.pathPlc.IsEmpty())
        app.pathPlc = InProgramFolder(L"PLC");
    // The class folder goes with the parts folder: both start in the program
    // folder together, and a class folder of its own stays (or stays empty)
    // beside a parts folder that was set.
    if (app.pathParts.IsEmpty()) {
        app.pathParts = InProgramFolder(L"Parts");
        app.pathPartsClass = InProgramFolder(L"Class");
    }
    if (app.pathParametric.IsEmpty())
        app.pathParametric = InProgramFolder(L"Parametric");
    // Takes the program folder itself, without a subfolder.
    if (app.pathSpecialrelay.IsEmpty())
        app.pathSpecialrelay = KvProgramFolder();
    // Names a dictionary file, not a folder, although it is loaded with the paths.
    if (settings.path.langdic.IsEmpty())
        settings.path.langdic = InProgramFolder(L"unicode_dic.txt");
    if (app.pathSignsymbol.IsEmpty())
        app.pathSignsymbol = InProgramFolder(L"SignSymbol");
}
