#pragma once
// Turns a dimension's definition (type 12) into complete dimensions (type 13)
// with their value texts: the value measured and formatted, the text placed,
// turned and boxed. A chain dimension becomes one dimension per link.
// The settings of the dimension being converted are held by the builder
// itself, so builders on different objects never share state.

#include "fileformats/kvfile/Entity.h"
#include "platform/core/String.h"

class CDimensionBuilder {
public:
    CDimensionBuilder() = default;

    // The value text of a dimension being read: a type-12 record becomes
    // one or more type-13 records appended to the list. Returns the number
    // of records appended, or -1 when the definition's numbers give no
    // direction (not finite, or beyond what a text angle holds): the
    // record is damaged.
    int Convert(const dimension2& definition, entity*& head, entity*& tail, DWORD& count);
    // Whether Convert takes the definition: a writer stores no definition
    // that its reader would refuse.
    static bool IsConvertible(const dimension2& definition);

    // Appends a type-13 copy of the definition with its value text and the
    // given end flags; 0, or -1 when it could not be made.
    int DimensionDataCopy(const dimension2& definition, signed char endFlag1, signed char endFlag2,
                          entity*& head, entity*& tail, DWORD& count);
    // Appends a type-13 dimension made from the settings of the definition
    // last given (Convert, DimensionDataCopy or UseSettings) and the
    // arguments. values: textPos (2), refPoint (2), arcRadius, arcStart,
    // arcSweep. 0, or -1 when it could not be made.
    int DimensionMemorySet(const double* points, const double* values, int pointCount, int kind, int kind2,
                           int flagA2, signed char endFlag1, signed char endFlag2, entity*& head, entity*& tail,
                           DWORD& count);
    // Splits a chain dimension (direction 1 horizontal, 2 vertical) into one
    // dimension per link. Returns the number of records appended.
    int DivisionDimX(const double* points, int pointCount, const double* values, int direction, entity*& head,
                     entity*& tail, DWORD& count);
    // Takes the settings of a definition without making anything.
    void UseSettings(const dimension2& definition);

    // A value text as a dimension shows it: rounded as the library rounds
    // (FormatDecimals), and without a fraction of zeros unless it is kept.
    static CString ValueText(double value, int decimals, bool keepZeroFraction);
    // Whole degrees snapped to the axes (1 and 359 to 0, 89 and 91 to 90 ...).
    static int SnapTextAngle(int degrees);
    // Cells a text takes: two for a character the code page holds in two
    // bytes, one for any other.
    static int DisplayWidth(const wchar_t* text);
    // The two lines of an arrow head at tip pointing along direction (0 +x,
    // 1 +y, 2 -x, 3 -y): each of the given length, at 15 degrees either side
    // of the way back. ends receives their far points (x1, y1, x2, y2).
    static void ArrowHeadLines(const double tip[2], double length, int direction, double ends[4]);

private:
    struct TextPlacement {
        CString text;
        double position[2] = {0, 0};
        double box[4] = {0, 0, 0, 0};
        int angle = 0;
        short textMode = 0;
        short textSlant = 0;
        bool made = true;
        bool damaged = false;
    };

    // Builds the value text of the dimension and attaches it.
    int AttachText(DimensionRecord* dim);
    // What both dimension builders do last: the text gap and end marks set,
    // the value text attached, the record appended to the list.
    int AppendDimension(DimensionRecord* dim, signed char endFlag1, signed char endFlag2, entity*& head,
                        entity*& tail, DWORD& count);
    TextPlacement LinearText(const dimension2& d) const;
    TextPlacement AngularText(const dimension2& d) const;
    TextPlacement IsometricText(const dimension2& d) const;
    double LinearValue(double length) const;
    // The value text record (type 10) at the placement, with the layer,
    // attributes, height and ratios of the dimension's settings.
    static TextRecord* StringsDataMemorySet(const dimension2& settings, const TextPlacement& placement);

    dimension2 m_settings{};
    bool m_bDamaged = false;
};
