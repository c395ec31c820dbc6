/*
 * Checks that a printer choice, held as a DEVMODEW and a DEVNAMES block in global memory, survives
 * a save to a file and a load from it, and that the loader turns down contents that do not hold
 * together. The helpers build both blocks by hand; the tests pass them to KvSavePrinterBlocks,
 * load new handles with KvLoadPrinterBlocks and compare the two. The layout relied on throughout
 * is a four-byte size, the mode block, another four-byte size, the names block. The damage cases
 * start from the bytes of a well-formed save and edit copies of them at computed offsets.
 */
#include "platform/core/CodePage.h"
#include "platform/core/LastError.h"
#include "platform/win/PrinterBlocksFile.h"

#include <algorithm>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;

// The folder name depends only on the process id, so two of these alive at once would share a
// folder and the first destroyed would delete the other's files. Each test therefore holds just
// one.
struct TempDir {
    fs::path path = fs::temp_directory_path() / ("kvprn-" + std::to_string(getpid()));
    TempDir() { fs::create_directories(path); }
    ~TempDir() { fs::remove_all(path); }
};

// The name is copied without a length check and relies on the zeroed memory for its terminator, so
// it must be shorter than CCHDEVICENAME characters.
HGLOBAL MakeDevMode(const std::u16string& name, short orientation, short copies, short collate, WORD extra)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVMODEW) + extra);
    auto* dm = static_cast<DEVMODEW*>(GlobalLock(h));
    std::copy(name.begin(), name.end(), dm->dmDeviceName);
    dm->dmSize = sizeof(DEVMODEW);
    dm->dmDriverExtra = extra;
    dm->dmFields = DM_ORIENTATION | DM_COPIES | DM_COLLATE;
    dm->dmOrientation = orientation;
    dm->dmCopies = copies;
    dm->dmCollate = collate;
    // The driver's private bytes follow the public structure directly. A non-zero fill makes a
    // lost or zeroed tail show up in the memcmp after loading.
    std::memset(reinterpret_cast<BYTE*>(dm) + sizeof(DEVMODEW), 0x5A, extra);
    GlobalUnlock(h);
    return h;
}

// DEVNAMES offsets count 16-bit characters from the start of the block, not bytes. The header's
// four WORDs take 4 characters, so "winspool" starts at 4, the device at 4 + 8 + 1 = 13, and after
// the 12 letters of "Office Laser" the port is at 4 + 8 + 12 + 2 = 26.
HGLOBAL MakeDevNames(const std::u16string& driver, const std::u16string& device, const std::u16string& port)
{
    std::u16string tail = driver + u'\0' + device + u'\0' + port + u'\0';
    const WORD first = sizeof(DEVNAMES) / 2;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVNAMES) + tail.size() * 2);
    auto* p = static_cast<BYTE*>(GlobalLock(h));
    DEVNAMES head{first, static_cast<WORD>(first + driver.size() + 1),
                  static_cast<WORD>(first + driver.size() + device.size() + 2), 0};
    std::memcpy(p, &head, sizeof head);
    std::memcpy(p + sizeof head, tail.data(), tail.size() * 2);
    GlobalUnlock(h);
    return h;
}

std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteAll(const fs::path& p, const std::string& s)
{
    // Truncation keeps the tail of a longer earlier file from surviving behind shorter damaged
    // bytes. The temporary stream closes at the end of the statement, so the contents are on file
    // before the loader opens it.
    std::ofstream(p, std::ios::binary | std::ios::trunc).write(s.data(), static_cast<std::streamsize>(s.size()));
}

// Stops only at a terminator, so it may be used only on a names block whose device name is known
// to end inside it.
std::u16string DeviceOfNames(HGLOBAL names)
{
    const auto* p = static_cast<const BYTE*>(GlobalLock(names));
    DEVNAMES head;
    std::memcpy(&head, p, sizeof head);
    std::u16string s;
    for (const auto* c = reinterpret_cast<const char16_t*>(p) + head.wDeviceOffset; *c != 0; ++c)
        s.push_back(*c);
    GlobalUnlock(names);
    return s;
}

TEST(PrinterBlocksFile, SavedChoiceReadsBackTheSame)
{
    TempDir dir;
    const fs::path file = dir.path / "PRINTER.DAT";
    HGLOBAL mode = MakeDevMode(u"Office Laser", DMORIENT_LANDSCAPE, 3, 1, 16);
    HGLOBAL names = MakeDevNames(u"winspool", u"Office Laser", u"IP_10.0.0.5");
    ASSERT_EQ(KvSavePrinterBlocks(file.wstring().c_str(), mode, names), ERROR_SUCCESS);
    // The 8 is the two four-byte size fields, one before each block.
    EXPECT_EQ(fs::file_size(file), 8 + GlobalSize(mode) + GlobalSize(names));

    HGLOBAL m2 = nullptr, n2 = nullptr;
    ASSERT_EQ(KvLoadPrinterBlocks(file.wstring().c_str(), &m2, &n2), ERROR_SUCCESS);
    ASSERT_NE(m2, nullptr);
    ASSERT_NE(n2, nullptr);
    EXPECT_EQ(GlobalSize(m2), GlobalSize(mode));
    EXPECT_EQ(GlobalSize(n2), GlobalSize(names));
    EXPECT_EQ(std::memcmp(GlobalLock(m2), GlobalLock(mode), GlobalSize(mode)), 0) << "driver tail kept";
    const auto* dm = static_cast<const DEVMODEW*>(GlobalLock(m2));
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(dm->dmDeviceName)), u"Office Laser");
    EXPECT_EQ(dm->dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(dm->dmCopies, 3);
    EXPECT_EQ(dm->dmCollate, 1);
    EXPECT_EQ(DeviceOfNames(n2), u"Office Laser");
    for (HGLOBAL h : {mode, names, m2, n2}) {
        GlobalUnlock(h);
        GlobalFree(h);
    }

    // A block that is not held is stored as size 0 and read back as null.
    ASSERT_EQ(KvSavePrinterBlocks(file.wstring().c_str(), nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(fs::file_size(file), 8u);
    // Non-null starting values show that the loader itself writes null for an absent block; they
    // are never dereferenced.
    m2 = n2 = reinterpret_cast<HGLOBAL>(1);
    EXPECT_EQ(KvLoadPrinterBlocks(file.wstring().c_str(), &m2, &n2), ERROR_SUCCESS);
    EXPECT_EQ(m2, nullptr);
    EXPECT_EQ(n2, nullptr);
}

TEST(PrinterBlocksFile, WindowsFormPathsReachTheSameFile)
{
    // The program names the file "<folder>\\PRINTER.DAT", in any letter case.
    TempDir dir;
    // The folder on disk is "Prog" while the path asks for "PROG" with backslashes throughout, so
    // the save succeeds in the right place only if both separators and letter case are resolved.
    fs::create_directory(dir.path / "Prog");
    std::wstring folder = dir.path.wstring() + L"\\PROG";
    std::replace(folder.begin(), folder.end(), L'/', L'\\');
    const std::wstring windowsPath = folder + L"\\PRINTER.DAT";
    HGLOBAL names = MakeDevNames(u"winspool", u"Office Laser", u"IP_10.0.0.5");
    ASSERT_EQ(KvSavePrinterBlocks(windowsPath.c_str(), nullptr, names), ERROR_SUCCESS);
    EXPECT_TRUE(fs::exists(dir.path / "Prog" / "PRINTER.DAT"));
    HGLOBAL m2 = nullptr, n2 = nullptr;
    ASSERT_EQ(KvLoadPrinterBlocks(windowsPath.c_str(), &m2, &n2), ERROR_SUCCESS);
    ASSERT_NE(n2, nullptr);
    EXPECT_EQ(DeviceOfNames(n2), u"Office Laser");
    GlobalFree(names);
    GlobalFree(n2);
}

TEST(PrinterBlocksFile, DamagedFilesAreRefused)
{
    TempDir dir;
    const fs::path file = dir.path / "PRINTER.DAT";
    HGLOBAL mode = MakeDevMode(u"Office Laser", DMORIENT_PORTRAIT, 1, 0, 8);
    HGLOBAL names = MakeDevNames(u"winspool", u"Office Laser", u"");
    ASSERT_EQ(KvSavePrinterBlocks(file.wstring().c_str(), mode, names), ERROR_SUCCESS);
    GlobalFree(mode);
    GlobalFree(names);
    const std::string good = ReadAll(file);
    // The length of the stored mode block: the public structure plus the 8 driver bytes requested
    // above. The offsets below depend on it.
    const size_t d = sizeof(DEVMODEW) + 8;
    // Writes a WORD low byte first, as the file stores it: 200 becomes C8 00.
    auto put16 = [](std::string& s, size_t at, unsigned v) {
        s[at] = static_cast<char>(v & 0xFF);
        s[at + 1] = static_cast<char>(v >> 8);
    };
    const size_t dmSizeAt = 4 + offsetof(DEVMODEW, dmSize);
    const size_t extraAt = 4 + offsetof(DEVMODEW, dmDriverExtra);
    // Skips the first size field, the mode block and the second size field: 4 + d + 4.
    const size_t namesAt = 8 + d;
    struct Damage {
        const char* what;
        std::function<void(std::string&)> apply;
    };
    // Each entry breaks one thing in an otherwise good file, so a failure points at a single
    // check. The later entries keep the total length consistent and can be caught only by looking
    // inside the blocks.
    const Damage damages[] = {
        {"cut short", [](std::string& s) { s.resize(s.size() - 5); }},
        {"trailing bytes", [](std::string& s) { s += "xx"; }},
        {"only a few bytes", [](std::string& s) { s.resize(3); }},
        {"empty", [](std::string& s) { s.clear(); }},
        {"first size past the end", [](std::string& s) { s[3] = '\x7F'; }},
        {"dmDriverExtra disagrees", [&](std::string& s) { put16(s, extraAt, 200); }},
        {"dmSize too large", [&](std::string& s) { put16(s, dmSizeAt, sizeof(DEVMODEW) + 4); }},
        {"dmSize too small", [&](std::string& s) { put16(s, dmSizeAt, 10); }},
        {"device name unterminated",
         [](std::string& s) {
             // Fills every character of the name with 'A', leaving no zero within the field.
             for (size_t i = 0; i < CCHDEVICENAME; ++i)
                 s[4 + 2 * i] = 'A', s[5 + 2 * i] = 0;
         }},
        {"name offset outside the block", [&](std::string& s) { put16(s, namesAt + 2, 0x7000); }},
        {"names without their end",
         [&](std::string& s) {
             // The sizes still agree; only the last name runs off the block.
             s.resize(s.size() - 2);
             // The port is empty, so the two bytes removed were its terminator. The names size is
             // rewritten to match, which leaves the port offset pointing exactly at the end of the
             // block.
             const size_t n = s.size() - namesAt;
             for (size_t i = 0; i < 4; ++i)
                 s[4 + d + i] = static_cast<char>((n >> (8 * i)) & 0xFF);
         }},
    };
    for (const Damage& dmg : damages) {
        std::string bad = good;
        dmg.apply(bad);
        WriteAll(file, bad);
        HGLOBAL m = nullptr, n = nullptr;
        EXPECT_EQ(KvLoadPrinterBlocks(file.wstring().c_str(), &m, &n), ERROR_INVALID_DATA) << dmg.what;
        // Both handles must stay null even when only the names block is bad and the mode block
        // before it was well formed.
        EXPECT_EQ(m, nullptr) << dmg.what;
        EXPECT_EQ(n, nullptr) << dmg.what;
    }
    HGLOBAL m = nullptr, n = nullptr;
    // A file that is not there has its own error code, distinct from the empty file above, which
    // counts as damaged.
    EXPECT_EQ(KvLoadPrinterBlocks((dir.path / "missing.dat").wstring().c_str(), &m, &n), ERROR_FILE_NOT_FOUND);
}

}  // namespace
