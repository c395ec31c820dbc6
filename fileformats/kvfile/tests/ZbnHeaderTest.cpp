/*
 * Checks the 1792-byte drawing header in both directions: the encoder and decoder between
 * ZbnHeader and the stored block, and the CDLL_FileRw methods that fill, copy, load, save and
 * upgrade its Header. FilledHeader supplies known values, Encode turns them into a block, and the
 * tests then compare byte ranges or alter the block before decoding it. Some fields live in memory
 * alone, so decoding a block does not bring them back. An upgrade comes after the block was loaded
 * and has to change the loaded Header and the block together.
 */
#include "fileformats/kvfile/ByteFields.h"
#include "fileformats/kvfile/DLL_FileRw.h"
#include "fileformats/kvfile/ZbnHeader.h"
#include "TestClock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Block = std::vector<BYTE>;

Block Encode(const ZbnHeader& h)
{
    // Filled with 0xCC first, so a byte the encoder fails to set does not pass for a zero.
    Block block(kZbnHeaderSize, 0xCC);
    EncodeZbnHeader(h, block.data());
    return block;
}

std::string Bytes(const Block& block, int offset, int length)
{
    return std::string(reinterpret_cast<const char*>(block.data()) + offset, static_cast<size_t>(length));
}

// The font values are numbered, as in 20 + k and 30 + k, so swapped entries would show. localText
// is filled although it is not stored, which lets the tests check that it gets lost.
ZbnHeader FilledHeader()
{
    ZbnHeader h{};
    SetFixed(h.tag, L"#ZMN");
    h.revision = 2;
    SetFixed(h.drawingName, L"Pump panel");
    SetFixed(h.secondName, L"P-2");
    SetFixed(h.localText, L"memory");
    SetFixed(h.createdDate, L"23/12/31");
    SetFixed(h.updatedDate, L"24/03/05");
    h.optionValue = 0x1234;
    SetFixed(h.optionText, L"opt");
    SetFixed(h.extraText, L"extra");
    for (int i = 0; i < kZbnInfoCount; ++i)
        SetFixed(h.infoKey[i], L"*");
    SetFixed(h.infoKey[3], L"*ab");
    SetFixed(h.infoName[3], L"name3");
    h.infoFlag[3] = 7;
    SetFixed(h.infoText[3], L"text3");
    SetFixed(h.infoText[19], L"last");
    h.typeCode = 9;
    SetFixed(h.typeText, L"TY");
    h.pageTableOffset = 1792;
    // The FAT takes two bytes for each of the 10000 clusters, so the data start at 10795 + 20000 =
    // 30795.
    h.fatOffset = 10795;
    h.dataOffset = 30795;
    h.highestPage = 12;
    h.pageCapacity = 3000;
    h.clusterCount = 10000;
    h.clusterLength = 2048;
    SetFixed(h.noteText, L"note");
    for (int k = 0; k < 4; ++k) {
        SetFixed(h.fontName[k], L"Gothic");
        h.fontValue1[k] = static_cast<BYTE>(20 + k);
        h.fontValue2[k] = static_cast<BYTE>(30 + k);
        h.fontCharSet[k] = static_cast<BYTE>(k);
    }
    SetFixed(h.fontName[1], L"Mincho");
    for (int k = 0; k < 2; ++k) {
        SetFixed(h.secondFontName[k], L"Sans");
        h.secondFontValue[k] = static_cast<BYTE>(40 + k);
        h.secondFontCharSet[k] = static_cast<BYTE>(128 + k);
    }
    h.modeCode = 2;
    h.modeFlag = 1;
    h.modeByte = 0x5A;
    SetFixed(h.modeText, L"mode text 14ch");
    return h;
}

}  // namespace

TEST(ZbnHeaderTest, EveryFieldSitsAtItsOffset)
{
    const Block b = Encode(FilledHeader());
    struct Field {
        int offset;
        std::string bytes;
    };
    // Strings holding a zero need the length form of std::string, as the plain one stops at the
    // first zero. Info rows take 75 bytes from 96 on, with the key at 0, the name at 4, the flag
    // at 34 and the text at 35; row 19 ends at 1596, where typeCode stands. Byte 1770 joins
    // modeFlag 1 and modeCode 2 into 0x12.
    const Field fields[] = {
        {0, "#ZMN"},
        {4, std::string("\x02\x00", 2)},
        {6, std::string("Pump panel\0", 11)},
        {36, std::string("P-2\0", 4)},
        {66, std::string(10, '\0')},  // no seal
        {76, "231231"},
        {82, "240305"},
        {88, "\x34\x12"},
        {90, std::string("opt\0\0\0", 6)},
        {96 + 75 * 3, std::string("*ab\0name3\0", 10)},
        {96 + 75 * 3 + 34, std::string("\x07text3\0", 7)},
        {96 + 75 * 19 + 35, std::string("last\0", 5)},
        {96 + 75 * 19 + 74, std::string("\0", 1)},
        {1596, std::string("\x09TY\0", 4)},
        {1600, std::string("\x00\x07\x00\x00", 4)},
        {1604, std::string("\x2B\x2A\x00\x00", 4)},
        {1608, std::string("\x4B\x78\x00\x00", 4)},
        {1612, std::string("\x0C\x00\xB8\x0B", 4)},
        {1616, std::string("\x10\x27\x00\x00\x00\x08", 6)},
        {1622, std::string("note\0", 5)},
        {1634, std::string("Gothic\0", 7)},
        {1654, std::string("Mincho\0", 7)},
        {1714, std::string("\x14\x15\x16\x17\x1E\x1F\x20\x21\x00\x01\x02\x03", 12)},
        {1726, std::string("Sans\0", 5)},
        {1746, std::string("Sans\0", 5)},
        {1766, std::string("\x28\x29\x80\x81", 4)},
        {1770, "\x12" "extra"},
        {1776, std::string("\0\x5Amode text 14ch", 16)},
    };
    for (const Field& f : fields)
        EXPECT_EQ(Bytes(b, f.offset, static_cast<int>(f.bytes.size())), f.bytes) << "offset " << f.offset;
    // Memory-only fields leave no trace: only named bytes are set.
    EXPECT_EQ(b[5], 0);
    // The 14 bytes of modeText run to the end of the block, with no zero after them.
    EXPECT_EQ(Bytes(b, 1792 - 4, 4), "14ch");
}

TEST(ZbnHeaderTest, DecodingGivesBackTheStoredFields)
{
    const ZbnHeader original = FilledHeader();
    const Block b = Encode(original);
    ZbnHeader h{};
    DecodeZbnHeader(b.data(), h);
    EXPECT_STREQ(h.tag, L"#ZMN");
    EXPECT_EQ(h.revision, 2);
    EXPECT_STREQ(h.drawingName, L"Pump panel");
    EXPECT_STREQ(h.createdDate, L"23/12/31");
    EXPECT_STREQ(h.updatedDate, L"24/03/05");
    EXPECT_EQ(h.optionValue, 0x1234);
    EXPECT_STREQ(h.infoKey[3], L"*ab");
    EXPECT_STREQ(h.infoName[3], L"name3");
    EXPECT_EQ(h.infoFlag[3], 7);
    EXPECT_STREQ(h.infoText[19], L"last");
    EXPECT_STREQ(h.typeText, L"TY");
    EXPECT_EQ(h.dataOffset, 30795);
    EXPECT_EQ(h.highestPage, 12);
    EXPECT_EQ(h.clusterLength, 2048);
    EXPECT_STREQ(h.fontName[1], L"Mincho");
    EXPECT_EQ(h.fontValue2[3], 33);
    EXPECT_EQ(h.secondFontCharSet[1], 129);
    EXPECT_EQ(h.modeCode, 2);
    EXPECT_EQ(h.modeFlag, 1);
    EXPECT_EQ(h.modeByte, 0x5A);
    EXPECT_STREQ(h.modeText, L"mode text 14ch");
    EXPECT_STREQ(h.localText, L"");  // never stored
    // Encoding the decoded header again must give the same block, which covers the stored fields
    // not compared above.
    EXPECT_EQ(Encode(h), b);
}

TEST(ZbnHeaderTest, SealIsReadOnlyWhenWellFormed)
{
    // A seal counts if its mark is 0xF0, both characters are letters or digits and the number is
    // at most 9999. The id joins them without padding, so z, Q and 0 give zQ0.
    struct Case {
        BYTE mark, c1, c2;
        unsigned number;
        int authenticated;
        const wchar_t* id;
    };
    const Case cases[] = {
        {0xF0, 'A', '1', 9999, 1, L"A19999"},
        {0xF0, 'z', 'Q', 0, 1, L"zQ0"},
        {0xF0, 'A', '1', 10000, 0, L""},
        {0xF0, ' ', '1', 5, 0, L""},
        {0xF0, 'A', '-', 5, 0, L""},
        {0xF1, 'A', '1', 5, 0, L""},
        {0x00, 'A', '1', 5, 0, L""},
    };
    for (const Case& c : cases) {
        Block b = Encode(FilledHeader());
        b[66] = c.mark;
        const BYTE code[5] = {0x0A, 0xB1, 0xFF, 0x00, 0x7C};
        std::memcpy(&b[67], code, 5);
        b[72] = c.c1;
        b[73] = c.c2;
        WriteLe16(&b[74], static_cast<int>(c.number));
        ZbnHeader h{};
        // Old values are put in first: a malformed seal has to clear them, not leave them
        // standing.
        h.authenticated = 5;
        SetFixed(h.authenticationCode, L"stale");
        DecodeZbnHeader(b.data(), h);
        EXPECT_EQ(h.authenticated, c.authenticated) << c.number << " " << int(c.c1);
        EXPECT_STREQ(h.authenticationId, c.id);
        EXPECT_STREQ(h.authenticationCode, c.authenticated ? L"0AB1FF007C" : L"");
    }
}

TEST(ZbnHeaderTest, SealIsWrittenOnlyForAuthenticatedOne)
{
    ZbnHeader h = FilledHeader();
    // Ten hex digits in either case become five bytes, and the id splits into XY and 1234, stored
    // low byte first as D2 04.
    SetFixed(h.authenticationCode, L"0ab1FF007C");
    SetFixed(h.authenticationId, L"XY1234");
    h.authenticated = 1;
    Block b = Encode(h);
    EXPECT_EQ(Bytes(b, 66, 10), std::string("\xF0\x0A\xB1\xFF\x00\x7CXY\xD2\x04", 10));
    h.authenticated = 2;
    b = Encode(h);
    EXPECT_EQ(Bytes(b, 66, 10), std::string(10, '\0'));
    // A short code or id never reads past its text.
    h.authenticated = 1;
    // One digit gives the single byte 0x01, and Q alone leaves the second character and the number
    // at zero.
    SetFixed(h.authenticationCode, L"1");
    SetFixed(h.authenticationId, L"Q");
    b = Encode(h);
    EXPECT_EQ(Bytes(b, 66, 10), std::string("\xF0\x01\0\0\0\0Q\0\0\0", 10));
}

TEST(ZbnHeaderTest, NamesAreCutAtThirtyBytesOnWholeCharacters)
{
    struct Case {
        std::wstring name;
        std::wstring readBack;
        int usedBytes;
    };
    const std::wstring thirtyAscii = L"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";
    const std::wstring twentyKanji = L"電気回路図面電気回路図面電気回路図面電気";
    const Case cases[] = {
        {thirtyAscii, thirtyAscii, 30},
        {thirtyAscii + L"XYZ", thirtyAscii, 30},
        {twentyKanji, twentyKanji.substr(0, 15), 30},
        // 1 + 15 x 2 bytes: the last double-byte character would cross the
        // end, so it is dropped whole and the field keeps a zero.
        {L"A" + twentyKanji, L"A" + twentyKanji.substr(0, 14), 29},
        // Half-width katakana take one byte each.
        {std::wstring(31, L'ｱ'), std::wstring(30, L'ｱ'), 30},
    };
    for (const Case& c : cases) {
        ZbnHeader h = FilledHeader();
        SetFixed(h.drawingName, c.name.c_str());
        const Block b = Encode(h);
        for (int i = c.usedBytes; i < 30; ++i)
            EXPECT_EQ(b[6 + i], 0);
        EXPECT_NE(b[6 + c.usedBytes - 1], 0);
        EXPECT_EQ(Bytes(b, 36, 3), "P-2");  // the next field is untouched
        ZbnHeader back{};
        DecodeZbnHeader(b.data(), back);
        EXPECT_EQ(std::wstring(back.drawingName), c.readBack);
    }
}

TEST(ZbnHeaderTest, HalfACharacterAtAFieldEndIsDropped)
{
    // Written by a program that cut after the first byte of 電 (0x93 0x64).
    Block b = Encode(FilledHeader());
    // Zeros after the lone 0x93 mean that it has no second byte, so the decoder has to drop it.
    std::memset(&b[6], 0, 30);
    std::memcpy(&b[6], "AB\x93\x64\x93", 5);
    ZbnHeader h{};
    DecodeZbnHeader(b.data(), h);
    EXPECT_STREQ(h.drawingName, L"AB電");
    // A full field whose last byte is a lead byte: 0x88 starts a character
    // there, while the 0x88 of 0x81 0x88 (∴) at the start is a trail byte.
    std::memcpy(&b[6], "\x81\x88", 2);
    std::memset(&b[8], 'x', 27);
    // The 27 x after the double-byte character fill bytes 8 to 34, so 0x88 lands in 35, the last
    // byte of the field; telling it from a trail byte takes a scan from the start.
    b[35] = 0x88;
    DecodeZbnHeader(b.data(), h);
    EXPECT_EQ(std::wstring(h.drawingName), L"\u2234" + std::wstring(27, L'x'));
}

TEST(ZbnHeaderTest, TextWithoutACodeIsReported)
{
    ZbnHeader h = FilledHeader();
    EXPECT_TRUE(EncodeZbnHeader(h, Encode(h).data()));
    SetFixed(h.drawingName, L"Ω\u00E9");  // Greek has a code, the accented letter not
    Block b(kZbnHeaderSize);
    EXPECT_FALSE(EncodeZbnHeader(h, b.data()));
    // The block is still written when the result is false: Ω as 83 B6, then a question mark in
    // place of the accented letter.
    EXPECT_EQ(Bytes(b, 6, 4), std::string("\x83\xB6?\0", 4));
}

TEST(ZbnHeaderTest, FontsFallBackToTheDefaultsWhenNoNameIsStored)
{
    ZbnHeader h = FilledHeader();
    // Cutting the names leaves the numbers in the header, so the defaults below show that the
    // stored 20, 30 and so on are ignored without a name.
    for (auto& name : h.fontName)
        name[0] = 0;
    for (auto& name : h.secondFontName)
        name[0] = 0;
    Block b = Encode(h);
    ZbnHeader back{};
    DecodeZbnHeader(b.data(), back);
    for (int k = 0; k < 4; ++k) {
        EXPECT_STREQ(back.fontName[k], L"ＭＳ 明朝");
        EXPECT_EQ(back.fontValue1[k], 12);
        EXPECT_EQ(back.fontValue2[k], 16);
        EXPECT_EQ(back.fontCharSet[k], 128);
    }
    for (int k = 0; k < 2; ++k) {
        EXPECT_STREQ(back.secondFontName[k], L"ＭＳ 明朝");
        EXPECT_EQ(back.secondFontValue[k], 12);
        EXPECT_EQ(back.secondFontCharSet[k], 128);
    }

    // One stored name makes the stored values count for the whole group.
    SetFixed(h.fontName[2], L"Gothic");
    b = Encode(h);
    DecodeZbnHeader(b.data(), back);
    EXPECT_STREQ(back.fontName[0], L"ＭＳ 明朝");
    EXPECT_STREQ(back.fontName[2], L"Gothic");
    // Name 0 is empty and takes the default face, but its value 20 is the stored one and not the
    // default 12.
    EXPECT_EQ(back.fontValue1[0], 20);
    EXPECT_EQ(back.fontCharSet[3], 3);
    EXPECT_EQ(back.secondFontValue[0], 12);  // the second group has none
}

TEST(ZbnHeaderTest, ModeByteSplitsIntoCodeAndFlag)
{
    struct Case {
        BYTE stored;
        short modeCode;
        BYTE modeFlag;
    };
    // The low half is modeCode, kept for 0 to 2 and set to 0 for the 3 tried here; the high half
    // sets modeFlag if it is 1, but not for 2 or 0xF. 0x13 thus gives 0 and 1, 0x21 gives 1 and 0,
    // and 0xF3 gives 0 and 0.
    const Case cases[] = {{0x13, 0, 1}, {0x12, 2, 1}, {0x01, 1, 0}, {0x21, 1, 0}, {0xF3, 0, 0}, {0x00, 0, 0}};
    for (const Case& c : cases) {
        Block b = Encode(FilledHeader());
        b[1770] = c.stored;
        ZbnHeader h{};
        DecodeZbnHeader(b.data(), h);
        EXPECT_EQ(h.modeCode, c.modeCode) << int(c.stored);
        EXPECT_EQ(h.modeFlag, c.modeFlag) << int(c.stored);
    }
}

TEST(ZbnHeaderTest, InitGivesTheNewDrawingDefaultsWithTodayFromTheClock)
{
    CDLL_FileRw rw;
    rw.SetClock([] { return LocalNoonOf(2024, 3, 5); });
    ZbnHeader h{};
    h.revision = 7;  // left as the caller had it
    h.modeCode = 1;
    SetFixed(h.drawingName, L"old");
    SetFixed(h.infoName[4], L"old");
    rw.ZbnHeaderInit(&h);
    EXPECT_STREQ(h.tag, L"#ZMN");
    EXPECT_STREQ(h.createdDate, L"24/03/05");
    EXPECT_STREQ(h.updatedDate, L"24/03/05");
    EXPECT_EQ(h.revision, 7);
    EXPECT_EQ(h.modeCode, 1);
    EXPECT_STREQ(h.drawingName, L"");
    EXPECT_STREQ(h.infoKey[19], L"*");
    EXPECT_STREQ(h.infoName[4], L"");
    EXPECT_EQ(h.pageTableOffset, 1792);
    EXPECT_EQ(h.fatOffset, 10795);
    EXPECT_EQ(h.dataOffset, 30795);
    EXPECT_EQ(h.pageCapacity, 3000);
    EXPECT_EQ(h.clusterCount, 10000);
    EXPECT_EQ(h.clusterLength, 2048);
    EXPECT_EQ(h.containerValue3, -1);
    EXPECT_STREQ(h.fontName[3], L"ＭＳ 明朝");
    EXPECT_EQ(h.fontValue2[0], 16);
    EXPECT_STREQ(h.secondFontName[1], L"ＭＳ 明朝");

    // ZbnHeaderWSet saves the object's own Header, so the new one has to be copied in first; it
    // returns the block size.
    rw.Header = h;
    Block b(kZbnHeaderSize);
    EXPECT_EQ(rw.ZbnHeaderWSet(b.data()), 1792u);
    EXPECT_EQ(Bytes(b, 0, 4), "#ZMN");
    EXPECT_EQ(Bytes(b, 76, 12), "240305240305");
    // The default face is stored in code page 932.
    EXPECT_EQ(Bytes(b, 1634, 10), std::string("\x82\x6C\x82\x72\x20\x96\xBE\x92\xA9\0", 10));
}

TEST(ZbnHeaderTest, HeaderSetKeepsTheMemoryOnlyFields)
{
    CDLL_FileRw rw;
    SetFixed(rw.Header.localText, L"mine");
    // The values differ from those in other, so a copy of the whole structure would be noticed.
    rw.Header.containerValue3 = -1;
    ZbnHeader other = FilledHeader();
    other.containerValue3 = 99;
    rw.ZbnHeaderSet(&other);
    EXPECT_STREQ(rw.Header.drawingName, L"Pump panel");
    EXPECT_EQ(rw.Header.highestPage, 12);
    EXPECT_STREQ(rw.Header.localText, L"mine");
    EXPECT_EQ(rw.Header.containerValue3, -1);
}

TEST(ZbnHeaderTest, OldRevisionsAreUpgradedInMemory)
{
    // A revision-0 block with stray bytes in the fields later revisions use.
    ZbnHeader h = FilledHeader();
    h.revision = 0;
    h.modeCode = 1;
    h.modeFlag = 1;
    // With revision 0 the encoder still writes the later fields, which gives the stray bytes the
    // upgrade has to clear.
    Block block = Encode(h);
    const Block asRead = block;

    CDLL_FileRw rw;
    // Loading comes first; the upgrade then changes both rw.Header and the block it is given, and
    // returns 1 if it had to upgrade.
    rw.ZbnHeaderRSet(block.data());
    EXPECT_EQ(rw.ZumenHeaderReversion(block.data()), 1);
    EXPECT_EQ(block[4], 2);
    EXPECT_EQ(Bytes(block, 88, 8), std::string(8, '\0'));
    EXPECT_EQ(block[1770], 0x01);  // the mode code kept, the flag cleared
    EXPECT_EQ(Bytes(block, 1771, 6), std::string(6, '\0'));
    // Byte 1777, modeByte, is left as it was while the bytes on both sides are cleared.
    EXPECT_EQ(block[1777], 0x5A);
    EXPECT_EQ(Bytes(block, 1778, 14), std::string(14, '\0'));
    EXPECT_EQ(Bytes(block, 0, 88), Bytes(asRead, 0, 88).replace(4, 1, 1, '\x02'));
    EXPECT_EQ(Bytes(block, 96, 1770 - 96), Bytes(asRead, 96, 1770 - 96));
    EXPECT_EQ(rw.Header.revision, 2);
    EXPECT_EQ(rw.Header.optionValue, 0);
    EXPECT_STREQ(rw.Header.extraText, L"");
    EXPECT_EQ(rw.Header.modeCode, 1);
    EXPECT_EQ(rw.Header.modeByte, 0x5A);
    EXPECT_EQ(rw.Header.modeFlag, 0);
    // What a later save writes is the upgraded header.
    Block saved(kZbnHeaderSize);
    rw.ZbnHeaderWSet(saved.data());
    // Equal to the upgraded block byte for byte, so Header and block were changed alike.
    EXPECT_EQ(saved, block);

    // Revision 1 gains only the revision-2 fields.
    h.revision = 1;
    block = Encode(h);
    rw.ZbnHeaderRSet(block.data());
    EXPECT_EQ(rw.ZumenHeaderReversion(block.data()), 1);
    EXPECT_EQ(block[4], 2);
    // optionValue and optionText are the fields cleared here; extraText and modeText already count
    // in revision 1 and stay.
    EXPECT_EQ(Bytes(block, 88, 8), std::string(8, '\0'));
    EXPECT_STREQ(rw.Header.extraText, L"extra");
    EXPECT_STREQ(rw.Header.modeText, L"mode text 14ch");

    // Revision 2 stays as it is.
    h.revision = 2;
    block = Encode(h);
    const Block current = block;
    rw.ZbnHeaderRSet(block.data());
    EXPECT_EQ(rw.ZumenHeaderReversion(block.data()), 0);
    EXPECT_EQ(block, current);
    EXPECT_EQ(rw.Header.optionValue, 0x1234);
}
