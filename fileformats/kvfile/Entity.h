#pragma once
// The flat records in which the file library exchanges a page: a doubly
// linked list of nodes that all begin with the same head (`simple`), each
// followed by the body of its type. A record is allocated as its body struct
// (NewRecord) and released by its type (FreeRecord), so a record's type code
// must always name the body it was made as; only 0 and 1 (the same body)
// and 12 and 13 made anew may change.
//
// Coordinates are 0.1 mm, y up; arc angles radians, text angles degrees.
// Counted texts are `new[]` buffers of length + 1 units ending in 0 (null
// for length 0); the symbol name is a `malloc` byte string. Everything a
// record points to belongs to the record.

#include "platform/core/BlockPool.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <cstdint>

struct entity;

// Set on a record made in a page's arena (RecordArena.h), whose room
// FreeRecord leaves to the arena. A copy of a record is never in the arena,
// so the mark is not copied.
struct ArenaMark {
    bool set = false;
    ArenaMark() = default;
    ArenaMark(const ArenaMark&) noexcept {}
    ArenaMark& operator=(const ArenaMark&) noexcept { return *this; }
};

struct simple {
    WORD type;
    ArenaMark inArena;  // in the padding behind the type
    entity* next;
    entity* prev;  // ListHeadMark() in the first record of a list
    short mark;  // working mark of the list's user; never stored
    unsigned layer;  // 1 to 256
    short style;
    short attr;
    short extra[4];
};

struct entity : simple {
    // Pages make and free thousands of records at a time (BlockPool.h).
    // Records are always freed through their own type (FreeRecord).
    static void* operator new(std::size_t size) { return KvBlockPool::Take(size); }
    static void operator delete(void* block, std::size_t size) noexcept { KvBlockPool::Give(block, size); }
};

// Record type codes.
enum : WORD {
    kRecPenMove = 0,
    kRecLine = 1,
    kRecCircle = 2,
    kRecArc = 3,
    kRecPolyline = 4,
    kRecValuePair = 6,
    kRecPaint = 8,
    kRecText = 10,
    kRecCircularText = 11,
    kRecDimension2 = 12,
    kRecDimension = 13,
    kRecSymbol = 20,
    kRecPoint = 21,
    kRecTable = 30,
    kRecBlock = 31,
    kRecPointList = 32,
    kRecAttributeSheet = 50,
    kRecCodePair = 51,
    kRecLabelledValue = 52,
    kRecMemoNoStrokes = 60,  // only in files; read as a memo
    kRecMemo = 61,
    kRecPlacedItemA = 104,
    kRecPlacedItemB = 105,
    kRecGroup = 110,
    kRecRaisedMark = 111,
    kRecObjectFrame = 200,
    kRecRectangle = 201,
    kRecByteBlock = 202,
};

// Types 0 and 1: a pen move starts a run of segments; each segment ends at
// its point and starts at the point of the record before it.
struct LineRecord : entity {
    double x, y;
    short lineEtc;
};

// Type 2. The point array exists only in memory.
struct CircleRecord : entity {
    double x, y;
    double radius;
    short pointCount;
    double* points;
};

// Type 3.
struct ArcRecord : entity {
    double x, y;
    double radius;
    double startAngle;
    double sweepAngle;
    short pointCount;
    double* points;
};

// Types 4 (polyline) and 8 (paint).
struct PolylineRecord : entity {
    double x, y;
    short pointCount;
    double* points;  // x0, y0, x1, y1, ...
};

// Type 6.
struct ValuePairRecord : entity {
    double values[2];
};

// Type 10.
struct TextRecord : entity {
    double x, y;
    short height;
    int angle;
    short textMode;
    short textFrame;
    int textSlant;
    double textWidthRatio;
    double textPitchRatio;
    double textBox[4];  // memory only
    int textLength;
    wchar_t* text;
    wchar_t textTag[4];  // memory only
    int textTagValue;  // memory only
};

// Type 11.
struct CircularTextRecord : entity {
    double x, y;
    short height;
    int angle;
    short textMode;
    short textFrame;
    int textSlant;
    double textWidthRatio;
    double textPitchRatio;
    int textLength;
    wchar_t* text;
    double values[5];
    short arrayCount;  // memory only
    double* array;
};

// Type 12: a dimension's definition. extra[1] is not used by dimensions;
// its place in the file holds inchUnits and keepZeroFraction.
struct dimension2 : entity {
    BYTE inchUnits;
    BYTE keepZeroFraction;
    double textPos[2];
    double pickPoint[2];
    short placeMode;
    double extGap;
    double lineOffset;
    double extOver;
    double minInside;
    short textHeight;
    short decimals;
    double arrowLength;
    BYTE kind;
    BYTE kind2;
    wchar_t textA[10];
    wchar_t textB[10];  // memory only
    BYTE flagA2;
    BYTE offsetByPick;
    BYTE isometric;
    BYTE isoFlip;
    double refPoint[2];
    double arcRadius;
    double arcStart;
    double arcSweep;
    short textSlant;
    double textWidthRatio;
    double textPitchRatio;
    double scale;
    short pointCount;
    double* points;
};

// Type 13: the definition with its value text.
struct DimensionRecord : dimension2 {
    TextRecord* text;  // owned, type 10
    double textGap;
    signed char endFlag1;
    signed char endFlag2;
    BYTE kindHigh;
    // Memory only: made from a definition (type 12) that gave this one
    // dimension; a first-family writer stores it as that definition again,
    // with the definition's own extra[0].
    BYTE fromDefinition;
    short definitionExtra0;
    // The definition's own text position (its value text is placed anew on
    // reading); set when definitionTextPosKept is.
    BYTE definitionTextPosKept;
    double definitionTextPos[2];
    // Memory only: one link of a chained definition (kinds 5 and 6) that
    // gave chainLength dimensions. The first link owns a copy of that
    // definition; the writer stores the definition again while every link
    // is still what it gives.
    short chainIndex;
    short chainLength;
    dimension2* chainDefinition;
};

// Type 20.
struct SymbolRecord : entity {
    double x, y;
    short symbolValue;
    int symbolValue2;
    int nameLength;  // bytes
    char* name;  // malloc, nameLength + 1 bytes, the last 0
    double area[4];  // memory only, -1.0 by default
    short symbolKind;
    double symbolValue3;
    short entryCount;
    std::uint32_t* entries;  // four bytes each
};

// Type 21.
struct PointRecord : entity {
    double x, y;
};

// Type 30: a step of an action chart.
struct TableRecord : entity {
    double x, y;  // the centre of the step symbol
    double branchOffset;  // x offset of a middle branch step's branch line
    double stepWidth;  // width of the step's row
    double stepLength;  // from the centre down to the end of the down line
    BYTE stepKind;  // 0 to 12
    BYTE lineKind;  // action line: 1 solid, 2 line style 2, 3 double, 4 link mark
    BYTE sideFlag;
    BYTE leftLinkFlag;
    signed char linkNumber;  // negative: no number shown
    BYTE loopLabel;  // letter index of the loop label
    wchar_t stepName[257];  // "^" marks a line break
    short signCounts[10];
    BYTE* signLists[10];  // signCounts[i] x 220 bytes
    double value6;
    CString text2;  // 11-byte field
    CString text3;  // 45-byte field
};

constexpr int kTableRowSize = 220;

// Type 31: a comment of a cycle chart.
struct BlockRecord : entity {
    double x, y;
    double commentEndX;
    double value4;
    double commentHeight;
    BYTE block[220];  // a sign entry whose second text is the comment
};

// Type 32: a line of a cycle chart.
struct PointListRecord : entity {
    double x, y;
    BYTE arrowKind;  // 0 to 3
    BYTE boxFlag;  // 0 none, 1 a box at the start, else at the end
    BYTE boxNumber;
    DWORD pointCount;
    double* points;
};

// Type 50.
struct AttributeSheetRecord : entity {
    double values[4];
    DWORD number;
    wchar_t texts[12][31];
    double values2[3];
    wchar_t texts2[6][31];
    int textLengths[6];
    wchar_t* counted[6];
};

// Type 51.
struct CodePairRecord : entity {
    double values[4];
    wchar_t code1[5];
    wchar_t code2[5];
};

// Type 52.
struct LabelledValueRecord : entity {
    wchar_t label[10];
    wchar_t text1[31];
    DWORD number;
    wchar_t text2[31];
    int textLength;  // at most 256
    wchar_t* text;
};

// A hand-drawn stroke of a memo.
struct MemoStroke {
    DWORD pointCount;
    std::int32_t* values;  // 2 x pointCount
    DWORD value1;
    DWORD value2;
};

// Type 61 (a stored 60 is a memo without strokes).
struct MemoRecord : entity {
    double values[4];
    wchar_t text[1281];
    DWORD strokeCount;  // 0 to 1280
    MemoStroke* strokes;
};

// Type 104.
struct PlacedItemARecord : entity {
    double values[4];
    BYTE bytes[4];  // the fourth a copy of the third
    BYTE bytes2[2];
    double value5;
    BYTE bytes3[6];
    short short1;
    double values2[2];
    short short2;
    DWORD number;
    BYTE byte1;
    short short3;
    short textLength;
    wchar_t* text;
};

// Type 105.
struct PlacedItemBRecord : entity {
    double values[8];
    BYTE bytes[5];
    double values2[2];
    BYTE bytes3[6];
    short short1;
    double values3[2];
    short short2;
    DWORD number;
    BYTE byte1;
    short short3;
    short textLength;
    wchar_t* text;
};

// Type 110: a group owns its members' list and one record per set flag bit
// 0 to 3.
struct GroupRecord : entity {
    double x, y;
    DWORD memberCount;
    entity* memberHead;
    entity* memberTail;
    BYTE flags;
    entity* flagRecords[4];
};

// Type 111.
struct RaisedMarkRecord : entity {
    double values[4];
    BYTE byte1;
    TextRecord* text;  // owned, type 10
};

// Type 200. Has no stored layer, style, attr or extra.
struct ObjectFrameRecord : entity {
    double rect[4];
    wchar_t text[256];
};

// Type 201.
struct RectangleRecord : entity {
    double values[4];
};

// Type 202.
struct ByteBlockRecord : entity {
    DWORD byteCount;
    BYTE* bytes;
};

// An element of the arrays the selective writers take.
struct search {
    entity* record;
    short flag;  // 0: skip the record
};
