/*
 * Converts the page information held in DataInfo and DataApl to and from a packed block of bytes.
 * Encoder and decoder use the same table of offsets, so a moved or added field has to change in
 * the table and in both functions, with the same width. Several values are stored at two offsets,
 * and the decoder reads just one of them. Neither function keeps state between calls.
 */
#include "fileformats/kvfile/PageBlock.h"

#include "fileformats/kvfile/ByteFields.h"

#include <cstring>

namespace {

// Offsets in the page block.
constexpr int kPageText1 = 0;
// Each text fills the bytes up to the next offset, so this one has 10, from 40 to 49. The width
// passed to the text calls must match that gap, or a text runs into its neighbour.
constexpr int kPageCode = 40;
constexpr int kPaperKind = 50;
constexpr int kPageText2 = 51;
constexpr int kGridValue1 = 66;
constexpr int kRowPitch = 68;
constexpr int kGridValue2 = 70;
constexpr int kColumnPitch = 72;
constexpr int kGridValue3 = 74;
constexpr int kGridValue4 = 76;
constexpr int kOriginX = 78;
constexpr int kOriginY = 80;
constexpr int kKindValue2 = 82;
constexpr int kKindValue3 = 83;
constexpr int kKindValue1 = 84;
constexpr int kPageFlags0 = 85;
// The names ending in Copy mark the second place of a value: the encoder fills both places, the
// decoder reads the other one.
constexpr int kPageFlags1Copy = 86;
constexpr int kPageFlags1 = 87;
constexpr int kPageFlags2Copy = 88;
constexpr int kPageByte6 = 89;
constexpr int kPageByte7 = 90;
// A 16-bit value at an odd offset, bytes 91 and 92: the fields are packed without alignment, so
// they are reached by offset and not by laying a struct over the block.
constexpr int kPageValue1 = 91;
constexpr int kPageByte3 = 93;
constexpr int kPageByte4 = 94;
constexpr int kPageByte5 = 95;
constexpr int kPageMarks0 = 96;
constexpr int kPageMarks1Copy = 97;
constexpr int kPageMarks1 = 98;
// Four 16-bit values, bytes 100 to 107. Byte 99 before them belongs to no field.
constexpr int kPageValues = 100;
constexpr int kPageByte8 = 108;
constexpr int kPageByte9 = 109;
constexpr int kAplText1 = 110;
// Each of the two dates has six bytes, up to the next offset.
constexpr int kPageDate = 130;
constexpr int kPageUpdatedDate = 136;
constexpr int kAplText2 = 142;
constexpr int kAplText3 = 152;
constexpr int kAplByte1 = 159;
constexpr int kAplText4 = 160;
constexpr int kPageText3 = 167;
constexpr int kPageByte1 = 179;
constexpr int kPageByte2 = 180;
constexpr int kPageByte12 = 181;
constexpr int kAplValue = 182;
constexpr int kPageByte10 = 184;
constexpr int kPageByte11 = 185;
constexpr int kRecordCountAt = 186;
constexpr int kPageNumber0 = 190;
constexpr int kLayoutCode = 194;
constexpr int kPageValue2 = 195;
constexpr int kPageFlags2 = 197;
constexpr int kPageFlags3Copy = 198;
constexpr int kPageFlags3 = 199;
constexpr int kPageByte4Copy = 200;
constexpr int kPageValue3 = 201;
// Seven 32-bit numbers, bytes 202 to 229, ending right before the memo flag. The first page number
// stands apart at kPageNumber0.
constexpr int kPageNumbers1 = 202;
constexpr int kMemoFlag = kPageBlockMemoFlag;
constexpr int kPageByte13 = 231;
constexpr int kPageByte14 = 232;
constexpr int kPageText4 = 233;
constexpr int kPageText5 = 243;
constexpr int kAplByte2 = 253;

// Keeps the low eight bits, so -1 becomes 0xFF. Only -128 to 127 survive the way back through a
// signed byte: 200 returns as -56.
BYTE SignedByte(int value) { return static_cast<BYTE>(value & 0xFF); }
// Sign-extends, so a stored 0xFF reads as -1 and not as 255.
short Widened(BYTE b) { return static_cast<signed char>(b); }

}  // namespace

bool EncodePageBlock(const DataInfo& in, const DataApl& ap, BYTE* b)
{
    // Bytes 99, 254 and 255 are set by nothing below, so the clearing is what gives them a fixed
    // value.
    std::memset(b, 0, kPageBlockSize);
    bool exact = true;
    // The &= does not short-circuit: the later texts are still written after an inexact one, so a
    // false result comes with a complete block.
    exact &= WriteFixedText(b + kPageText1, 40, in.pageText1);
    exact &= WriteFixedText(b + kPageCode, 10, in.pageCode);
    b[kPaperKind] = SignedByte(in.paperKind);
    exact &= WriteFixedText(b + kPageText2, 15, in.pageText2);
    WriteLe16(b + kGridValue1, in.gridValue1);
    WriteLe16(b + kRowPitch, in.rowPitch);
    WriteLe16(b + kGridValue2, in.gridValue2);
    WriteLe16(b + kColumnPitch, in.columnPitch);
    WriteLe16(b + kGridValue3, in.gridValue3);
    WriteLe16(b + kGridValue4, in.gridValue4);
    WriteLe16(b + kOriginX, in.originX);
    WriteLe16(b + kOriginY, in.originY);
    b[kKindValue2] = SignedByte(in.kindValue2);
    b[kKindValue3] = SignedByte(in.kindValue3);
    b[kKindValue1] = SignedByte(in.kindValue1);
    b[kPageFlags0] = SignedByte(in.pageFlags[0]);
    b[kPageFlags1Copy] = SignedByte(in.pageFlags[1]);
    b[kPageFlags1] = SignedByte(in.pageFlags[1]);
    // The value is stored again at offset 197, and that later place is the one the decoder reads.
    b[kPageFlags2Copy] = SignedByte(in.pageFlags[2]);
    b[kPageByte6] = in.pageByte6;
    b[kPageByte7] = in.pageByte7;
    WriteLe16(b + kPageValue1, in.pageValue1);
    b[kPageByte3] = in.pageByte3;
    b[kPageByte4] = in.pageByte4;
    b[kPageByte5] = in.pageByte5;
    b[kPageMarks0] = SignedByte(in.pageMarks[0]);
    b[kPageMarks1Copy] = SignedByte(in.pageMarks[1]);
    b[kPageMarks1] = SignedByte(in.pageMarks[1]);
    for (int i = 0; i < 4; ++i)
        WriteLe16(b + kPageValues + 2 * i, in.pageValues[i]);
    b[kPageByte8] = in.pageByte8;
    b[kPageByte9] = in.pageByte9;
    exact &= WriteFixedText(b + kAplText1, 20, ap.aplText1);
    WriteDateDigits(b + kPageDate, ap.pageDate, 10);
    WriteDateDigits(b + kPageUpdatedDate, ap.pageUpdatedDate, 10);
    exact &= WriteFixedText(b + kAplText2, 10, ap.aplText2);
    exact &= WriteFixedText(b + kAplText3, 7, ap.aplText3);
    b[kAplByte1] = ap.aplByte1;
    exact &= WriteFixedText(b + kAplText4, 7, ap.aplText4);
    exact &= WriteFixedText(b + kPageText3, 12, in.pageText3);
    b[kPageByte1] = in.pageByte1;
    b[kPageByte2] = in.pageByte2;
    b[kPageByte12] = in.pageByte12;
    WriteLe16(b + kAplValue, ap.aplValue);
    b[kPageByte10] = in.pageByte10;
    b[kPageByte11] = in.pageByte11;
    WriteLe32(b + kRecordCountAt, in.recordCount);
    WriteLe32(b + kPageNumber0, static_cast<std::uint32_t>(in.pageNumbers[0]));
    b[kLayoutCode] = SignedByte(in.layoutCode);
    WriteLe16(b + kPageValue2, in.pageValue2);
    b[kPageFlags2] = SignedByte(in.pageFlags[2]);
    b[kPageFlags3Copy] = SignedByte(in.pageFlags[3]);
    b[kPageFlags3] = SignedByte(in.pageFlags[3]);
    // Here the decoder uses the earlier place, offset 94, and not this one.
    b[kPageByte4Copy] = in.pageByte4;
    b[kPageValue3] = SignedByte(in.pageValue3);
    // Index 0 is already stored at kPageNumber0, hence the i - 1: number 7 lands at 202 + 24 =
    // 226.
    for (int i = 1; i < 8; ++i)
        WriteLe32(b + kPageNumbers1 + 4 * (i - 1), static_cast<std::uint32_t>(in.pageNumbers[i]));
    b[kMemoFlag] = 0;  // set by the page writer once it knows the records
    b[kPageByte13] = in.pageByte13;
    b[kPageByte14] = in.pageByte14;
    exact &= WriteFixedText(b + kPageText4, 10, in.pageText4);
    exact &= WriteFixedText(b + kPageText5, 10, in.pageText5);
    b[kAplByte2] = ap.aplByte2;
    return exact;
}

void DecodePageBlock(const BYTE* b, DataInfo& in, DataApl& ap)
{
    ReadFixedText(b + kPageText1, 40, in.pageText1);
    ReadFixedText(b + kPageCode, 10, in.pageCode);
    in.paperKind = Widened(b[kPaperKind]);
    ReadFixedText(b + kPageText2, 15, in.pageText2);
    in.gridValue1 = ReadLe16(b + kGridValue1);
    in.rowPitch = ReadLe16(b + kRowPitch);
    in.gridValue2 = ReadLe16(b + kGridValue2);
    in.columnPitch = ReadLe16(b + kColumnPitch);
    in.gridValue3 = ReadLe16(b + kGridValue3);
    in.gridValue4 = ReadLe16(b + kGridValue4);
    in.originX = ReadLe16(b + kOriginX);
    in.originY = ReadLe16(b + kOriginY);
    in.kindValue2 = Widened(b[kKindValue2]);
    in.kindValue3 = Widened(b[kKindValue3]);
    in.kindValue1 = Widened(b[kKindValue1]);
    in.pageFlags[0] = static_cast<signed char>(b[kPageFlags0]);
    // Flags 1 to 3 come from offsets 87, 197 and 199. Their copies at 86, 88 and 198 are not
    // compared, so a block in which the two differ decodes without notice.
    in.pageFlags[1] = static_cast<signed char>(b[kPageFlags1]);
    in.pageFlags[2] = static_cast<signed char>(b[kPageFlags2]);
    in.pageFlags[3] = static_cast<signed char>(b[kPageFlags3]);
    in.pageByte6 = b[kPageByte6];
    in.pageByte7 = b[kPageByte7];
    in.pageValue1 = ReadLe16(b + kPageValue1);
    in.pageByte3 = b[kPageByte3];
    in.pageByte4 = b[kPageByte4];
    in.pageByte5 = b[kPageByte5];
    // The encoder stores a mark of 0 unchanged, so the replacement happens only here, and encoding
    // the decoded page again writes 1.
    in.pageMarks[0] = static_cast<signed char>(b[kPageMarks0] == 0 ? 1 : b[kPageMarks0]);
    in.pageMarks[1] = static_cast<signed char>(b[kPageMarks1] == 0 ? 1 : b[kPageMarks1]);
    for (int i = 0; i < 4; ++i)
        in.pageValues[i] = ReadLe16(b + kPageValues + 2 * i);
    in.pageByte8 = b[kPageByte8];
    in.pageByte9 = b[kPageByte9];
    ReadFixedText(b + kAplText1, 20, ap.aplText1);
    ReadDateDigits(b + kPageDate, ap.pageDate, 10);
    ReadDateDigits(b + kPageUpdatedDate, ap.pageUpdatedDate, 10);
    ReadFixedText(b + kAplText2, 10, ap.aplText2);
    ReadFixedText(b + kAplText3, 7, ap.aplText3);
    ap.aplByte1 = b[kAplByte1];
    ReadFixedText(b + kAplText4, 7, ap.aplText4);
    ReadFixedText(b + kPageText3, 12, in.pageText3);
    in.pageByte1 = b[kPageByte1];
    in.pageByte2 = b[kPageByte2];
    in.pageByte12 = b[kPageByte12];
    ap.aplValue = ReadLe16(b + kAplValue);
    in.pageByte10 = b[kPageByte10];
    in.pageByte11 = b[kPageByte11];
    in.recordCount = ReadLeU32(b + kRecordCountAt);
    in.pageNumbers[0] = ReadLe32(b + kPageNumber0);
    const short layout = Widened(b[kLayoutCode]);
    // The byte is sign-extended first, so 0xFF arrives as -1 and becomes 0, just as 2 does.
    in.layoutCode = (layout == 0 || layout == 1 || layout == 3) ? layout : 0;
    in.pageValue2 = ReadLe16(b + kPageValue2);
    in.pageValue3 = Widened(b[kPageValue3]);
    for (int i = 1; i < 8; ++i)
        in.pageNumbers[i] = ReadLe32(b + kPageNumbers1 + 4 * (i - 1));
    // The one field read here that the encoder does not take from the structure: a block fresh
    // from EncodePageBlock gives 0, whatever memoFlag held before.
    in.memoFlag = Widened(b[kMemoFlag]);
    in.pageByte13 = b[kPageByte13];
    in.pageByte14 = b[kPageByte14];
    ReadFixedText(b + kPageText4, 10, in.pageText4);
    ReadFixedText(b + kPageText5, 10, in.pageText5);
    ap.aplByte2 = b[kAplByte2];
}
