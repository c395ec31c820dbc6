/*
 * Converts symbol and sign symbol records to and from their 232-byte block, copies reference
 * blocks, and fills in default values. For both kinds of record the shared helpers handle the
 * start, the extra values and the grid, while each Write and Read adds its own texts between bytes
 * 56 and 139. Every offset used in a Write has its twin in the matching Read, so the two must
 * change together.
 */
#include "outside/streamer/SymHeaderImage.h"

#include "fileformats/kvfile/ByteFields.h"
#include "fileformats/rawfile/Utf16Fields.h"

#include <cstring>

namespace {

// Members of the grid behind the tail byte.
constexpr int kGridAt = 176;

// Bytes 212 to 215 lie between originMode and the first double of originPoint and are not written
// here; they are zero because Write clears the block first. The last double ends at 224 + 8 = 232,
// which is kSize.
template <class Header>
void WriteGrid(const Header& s, BYTE* b)
{
    WriteLe32(b + kGridAt, static_cast<std::uint32_t>(s.gridDisplay));
    WriteLeDouble(b + 184, s.pitchX);
    WriteLeDouble(b + 192, s.pitchY);
    WriteLeDouble(b + 200, s.binding);
    WriteLe32(b + 208, static_cast<std::uint32_t>(s.originMode));
    WriteLeDouble(b + 216, s.originPoint[0]);
    WriteLeDouble(b + 224, s.originPoint[1]);
}

template <class Header>
void ReadGrid(const BYTE* b, Header& s)
{
    s.gridDisplay = ReadLe32(b + kGridAt);
    s.pitchX = ReadLeDouble(b + 184);
    s.pitchY = ReadLeDouble(b + 192);
    s.binding = ReadLeDouble(b + 200);
    s.originMode = ReadLe32(b + 208);
    s.originPoint[0] = ReadLeDouble(b + 216);
    s.originPoint[1] = ReadLeDouble(b + 224);
}

// The fields a symbol's and a sign symbol's block keep at the same places:
// the number, the record count, the six values, the eight extra values and
// the tail byte. Each kind has its own texts between them.
template <class Header>
void WriteShared(const Header& s, BYTE* b)
{
    WriteLe16(b + 0, s.symbolNumber);
    WriteLe32(b + 4, s.recordCount);
    // The last of the six doubles starts at 8 + 8 * 5 = 48 and ends at 56, where the texts begin.
    for (int i = 0; i < 6; ++i)
        WriteLeDouble(b + 8 + 8 * i, s.symbolValues[i]);
    // The eight values fill 140 to 171, so the tail byte follows directly at 172.
    for (int i = 0; i < 8; ++i)
        WriteLe32(b + 140 + 4 * i, static_cast<std::uint32_t>(s.extraValues[i]));
    b[172] = s.tailByte;
}

template <class Header>
void ReadShared(const BYTE* b, Header& s)
{
    s.symbolNumber = ReadLe16(b + 0);
    s.recordCount = ReadLeU32(b + 4);
    for (int i = 0; i < 6; ++i)
        s.symbolValues[i] = ReadLeDouble(b + 8 + 8 * i);
    for (int i = 0; i < 8; ++i)
        s.extraValues[i] = ReadLe32(b + 140 + 4 * i);
    s.tailByte = b[172];
}

}  // namespace

void CSymHeaderImage::Write(const SymHeader& s, BYTE* b)
{
    // Clears the gaps the field writes skip, such as bytes 2, 3 and 173 to 175, so equal records
    // give equal blocks. The caller's buffer must hold kSize bytes.
    std::memset(b, 0, kSize);
    WriteShared(s, b);
    WriteUtf16Field(b + 56, 82, s.symbolText);
    WriteLe16(b + 138, s.formatByte);
    WriteGrid(s, b);
}

void CSymHeaderImage::Read(const BYTE* b, SymHeader& s)
{
    s = SymHeader{};
    ReadShared(b, s);
    ReadUtf16Field(b + 56, 82, s.symbolText);
    s.formatByte = ReadLe16(b + 138);
    ReadGrid(b, s);
}

void CSymHeaderImage::Write(const SignSymHeader& s, BYTE* b)
{
    std::memset(b, 0, kSize);
    WriteShared(s, b);
    // The two texts share the span of the other kind's single text: 56 + 22 = 78 and 78 + 60 =
    // 138. Bytes 138 and 139, which hold formatByte there, stay zero here.
    WriteUtf16Field(b + 56, 22, s.signCode);
    WriteUtf16Field(b + 78, 60, s.signText);
    WriteGrid(s, b);
}

void CSymHeaderImage::Read(const BYTE* b, SignSymHeader& s)
{
    s = SignSymHeader{};
    ReadShared(b, s);
    ReadUtf16Field(b + 56, 22, s.signCode);
    ReadUtf16Field(b + 78, 60, s.signText);
    ReadGrid(b, s);
}

// The block is kept whole in memory.
void CSymHeaderImage::WriteReference(const reference& ref, BYTE* b)
{
    std::memcpy(b, ref.bytes, kReferenceSize);
}

void CSymHeaderImage::ReadReference(const BYTE* b, reference& ref)
{
    std::memcpy(ref.bytes, b, kReferenceSize);
}

// Sets the grid members only, so it can run on a record whose number and texts are already filled
// in.
void CSymHeaderImage::GridDefaults(SignSymHeader& s)
{
    s.gridDisplay = 1;
    s.pitchX = 50.0;
    s.pitchY = 50.0;
    s.binding = 100.0;
    s.originMode = 0;
    s.originPoint[0] = s.originPoint[1] = 0.0;
}

void CSymHeaderImage::Defaults(SymHeader& s)
{
    s = SymHeader{};
    s.symbolValues[2] = -1.0;  // x1 of the extent: none
    // As a 32-bit pattern -1 has all bits set, which turns on every layer flag in each value.
    for (int& v : s.extraValues)
        v = -1;
    s.gridDisplay = 1;
    s.pitchX = 50.0;
    s.pitchY = 50.0;
    s.binding = 100.0;
}
