// The kind of file a head shows, over every family this library reads.
#include "outside/streamer/DLL_Rawfile.h"

#include "fileformats/kvfile/DLL_FileRw.h"

#include <cstring>

namespace {

enum Kind {
    kNone = 0,
    kDrawing = 1,
    kSymbols = 2,
    kFormat = 3,
    kCircuit = 5,
    kSignSymbols = 6,
};

struct TagKind {
    char tag[5];
    int kind;
    int drawingType;
};

// Tags written as four 8-bit characters (the first family goes to its own
// reader). Clip files and templates are drawings; a "#CL2" clip is the
// 8192-byte "#PDN" layout, a "#C50" one the "#V50" layout.
constexpr TagKind kByteTags[] = {
    {"#PDN", kDrawing, kDrawingTypePDN},   {"#CL2", kDrawing, kDrawingTypePDN},
    {"#V50", kDrawing, kDrawingTypeV50},   {"#C50", kDrawing, kDrawingTypeV50},
    {"#STL", kSymbols, kDrawingTypePDN},   {"#FTL", kFormat, kDrawingTypePDN},
    {"#S70", kSymbols, kDrawingTypeV70},   {"#F70", kFormat, kDrawingTypeV70},
    {"#SSW", kSignSymbols, kDrawingTypeV70}, {"#PTW", kCircuit, kDrawingTypeV70},
    {"#PEX", kCircuit, kDrawingTypeVX0},
};

// Tags of the header-image family: the drawing header itself starts the
// file, so the tag is its first four UTF-16LE units.
constexpr TagKind kWideTags[] = {
    {"#V70", kDrawing, kDrawingTypeV70}, {"#C70", kDrawing, kDrawingTypeV70},
    {"#V71", kDrawing, kDrawingTypeV71}, {"#C71", kDrawing, kDrawingTypeV71},
    {"#VX0", kDrawing, kDrawingTypeVX0}, {"#PDX", kDrawing, kDrawingTypeVX0},
};

bool IsWideTag(const BYTE* head, const char* tag)
{
    for (int i = 0; i < 4; ++i) {
        if (head[2 * i] != static_cast<BYTE>(tag[i]) || head[2 * i + 1] != 0)
            return false;
    }
    return true;
}

// An expanded drawing made by copying a file and stamping "#VX0" or "#PDX"
// over its first four bytes keeps the copied file's layout. Over a header
// image the stamp leaves the last two units of the old tag behind it; over
// the 8192-byte header, bytes 4 and 5 are zero.
int StampedDrawingType(const BYTE* head, int length)
{
    if (length < 8 || head[4] == 0 || head[5] != 0 || head[7] != 0)
        return kDrawingTypePDN;
    const char tail[2] = {static_cast<char>(head[4]), static_cast<char>(head[6])};
    if (std::memcmp(tail, "70", 2) == 0)
        return kDrawingTypeV70;
    if (std::memcmp(tail, "71", 2) == 0)
        return kDrawingTypeV71;
    return kDrawingTypeVX0;
}

}  // namespace

int CDLL_Rawfile::IsKorvaneData(const BYTE* head, int length, int* drawingType)
{
    int kind = kNone;
    int type = kDrawingTypeNone;
    if (head && length >= 4) {
        char tag[5] = {};
        std::memcpy(tag, head, 4);
        if (const int old = CDLL_FileRw::IsKorvaneData(tag)) {
            kind = old;
            type = std::memcmp(tag, "#CLP", 4) == 0 ? kDrawingTypeCLP : kDrawingTypeZMN;
        } else if (length >= 8 && head[1] == 0) {
            for (const TagKind& t : kWideTags) {
                if (IsWideTag(head, t.tag)) {
                    kind = t.kind;
                    type = t.drawingType;
                    break;
                }
            }
        } else if (std::memcmp(tag, "#VX0", 4) == 0 || std::memcmp(tag, "#PDX", 4) == 0) {
            kind = kDrawing;
            type = StampedDrawingType(head, length);
        } else {
            for (const TagKind& t : kByteTags) {
                if (std::memcmp(tag, t.tag, 4) == 0) {
                    kind = t.kind;
                    type = t.drawingType;
                    break;
                }
            }
        }
    }
    if (drawingType)
        *drawingType = type;
    return kind;
}
