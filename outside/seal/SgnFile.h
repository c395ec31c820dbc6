#pragma once
// The design-change side file beside a drawing ("<drawing>.sgn"): a
// 256-byte header, then 256-byte records.
//
// Record (little-endian; 8-bit texts are Shift-JIS, NUL-padded, not
// necessarily terminated):
//   0      type: bit 7 deleted; low 7 bits 2 design change, 3 signature
//          (1 is never written: readers take it as "not signed")
//   1-2    page number
//   3      signature: slot 0-4 (A-E); design change: 0
//   4-5    design change: change number; signature: 0
//   6-15   seal code: of the changer (design change) or the signer
//          (signature); the name of that person's sign symbol
//   16-27  date text
//   28-47  kept as found
//   48-137 design change: description (Shift-JIS, or FF FE then UTF-16)
//   138 + 22k, 148 + 22k (k = 0..4): seal code and date of the drawer,
//          designer, first checker, second checker and approver
//   248-255 kept as found
// Header (ours): "SGNFILE" and a NUL, u16 version 1, u16 record size 256,
// u32 number of records; a header of another writer is kept as it is.

#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <array>
#include <string>
#include <vector>

class CSgnRecord {
public:
    static constexpr int kSize = 256;
    static constexpr BYTE kDesignChange = 2;
    static constexpr BYTE kSignature = 3;
    static constexpr BYTE kDeleted = 0x80;
    static constexpr int kCodeBytes = 10;
    static constexpr int kDateBytes = 12;
    static constexpr int kDescriptionBytes = 90;
    static constexpr int kDescriptionUnits = 44;
    static constexpr int kSigners = 5;

    CSgnRecord() { m_raw.fill(0); }

    std::array<BYTE, kSize> m_raw;

    BYTE Type() const { return static_cast<BYTE>(m_raw[0] & 0x7F); }
    bool IsDeleted() const { return (m_raw[0] & kDeleted) != 0; }
    bool IsDesignChange() const { return !IsDeleted() && Type() == kDesignChange; }
    bool IsSignature() const { return !IsDeleted() && Type() == kSignature; }
    void SetType(BYTE type) { m_raw[0] = type; }
    void MarkDeleted() { m_raw[0] = static_cast<BYTE>(m_raw[0] | kDeleted); }

    int Page() const { return Word(1); }
    void SetPage(int page) { SetWord(1, page); }
    int Slot() const { return m_raw[3]; }
    void SetSlot(int slot) { m_raw[3] = static_cast<BYTE>(slot); }
    int ChangeNumber() const { return Word(4); }
    void SetChangeNumber(int number) { SetWord(4, number); }

    CString Code() const { return Text(6, kCodeBytes); }
    CString Date() const { return Text(16, kDateBytes); }
    CString Description() const;
    CString SignerCode(int k) const { return Text(138 + 22 * k, kCodeBytes); }
    CString SignerDate(int k) const { return Text(148 + 22 * k, kDateBytes); }

    // The setters refuse (false, record unchanged) a text that does not fit
    // its field or that Shift-JIS cannot hold; nothing is ever cut.
    bool SetCode(const CString& code) { return SetText(6, kCodeBytes, code); }
    bool SetDate(const CString& date) { return SetText(16, kDateBytes, date); }
    bool SetDescription(const CString& text);
    bool SetSignerCode(int k, const CString& code) { return SetText(138 + 22 * k, kCodeBytes, code); }
    bool SetSignerDate(int k, const CString& date) { return SetText(148 + 22 * k, kDateBytes, date); }

    // Whether a text fits a field of that many bytes; a description whether
    // it fits in either of its forms.
    static bool Fits(const CString& text, int bytes);
    static bool DescriptionFits(const CString& text);

private:
    int Word(int at) const { return m_raw[static_cast<size_t>(at)] | (m_raw[static_cast<size_t>(at) + 1] << 8); }
    void SetWord(int at, int value)
    {
        m_raw[static_cast<size_t>(at)] = static_cast<BYTE>(value & 0xFF);
        m_raw[static_cast<size_t>(at) + 1] = static_cast<BYTE>((value >> 8) & 0xFF);
    }
    CString Text(int at, int width) const;
    bool SetText(int at, int width, const CString& text);
};

class CSgnFile {
public:
    enum { kRead = 0, kMissing = 1, kDamaged = 2 };

    std::array<BYTE, CSgnRecord::kSize> m_header{};
    std::vector<CSgnRecord> m_records;

    // The side file of a drawing: its extension after the last point (or
    // none) replaced by "sgn".
    static CString SidePath(const CString& drawingPath);

    // kRead; kMissing (an empty file to start from); kDamaged when the
    // length is not a header and whole records (nothing is taken then).
    int Read(const CString& path);
    int Decode(const std::string& bytes);
    // For the readers of the records (title blocks): a file that ends in a
    // partial record keeps its whole records (kRead), the tail left unread.
    // The writers above refuse such a file, so nothing is lost by a rewrite.
    int ReadWholeRecords(const CString& path);
    int DecodeWholeRecords(const std::string& bytes);
    // Written beside the file and renamed over it.
    BOOL Write(const CString& path);
    std::string Encode();

    // Indexes of the live design-change records, in file order.
    std::vector<size_t> DesignChanges() const;
    // The live signature record of a page and slot, -1 when none.
    int FindSignature(int page, int slot) const;
};
