// The kept printer: PRINTER.DAT written and read back, the application's
// printer when the file is missing or refused, copies, and the
// application's own printer given back when a selected one goes.
#include "view/PrinterSettings.h"

#include "platform/afx/WinApp.h"
#include "platform/core/LastError.h"
#include "platform/core/files/GlobalMemory.h"
#include "platform/core/files/Path.h"
#include "platform/testing/ScratchFolder.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/PrintDialog.h"
#include "platform/win/PrinterBlocksFile.h"
#include "resources/ids/formatprint.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteAll(const fs::path& p, const std::string& s)
{
    std::ofstream(p, std::ios::binary | std::ios::trunc).write(s.data(), static_cast<std::streamsize>(s.size()));
}

unsigned SizeAt(const std::string& s, size_t at)
{
    unsigned n = 0;
    for (size_t i = 0; i < 4; ++i)
        n |= static_cast<unsigned>(static_cast<unsigned char>(s[at + i])) << (8 * i);
    return n;
}

CString AppDevice() { return KvDevNamesString(AfxGetApp()->m_hDevNames, 1); }
CString AppPort() { return KvDevNamesString(AfxGetApp()->m_hDevNames, 2); }

class PrinterSettingsTest : public ::testing::Test {
protected:
    // The PDF printer writing to a file of the folder, chosen as a user would.
    CString ChooseFilePrinter(CPrinterSettings& settings, const char* pdf)
    {
        KvPrintDialogAnswer answer;
        answer.file = dir.File(pdf);
        user.QueuePrintDialogChoice(answer);
        return settings.ChoosePrinter(nullptr);
    }
    CString Folder() const { return CString(dir.path.c_str()); }
    CString NotSet() const
    {
        CString text;
        text.LoadString(IDS_PRINTER_NOT_SET);
        return text;
    }

    CWinApp app{L"KvPrinterSettingsTest"};
    CScriptedUser user;
    KvScratchFolder dir;
};

TEST_F(PrinterSettingsTest, SavedPrinterReadsBackInTheFileLayoutTheBatchProgramReads)
{
    CPrinterSettings chosen;
    EXPECT_EQ(chosen.GetPrinterName(), NotSet());
    EXPECT_FALSE(NotSet().IsEmpty());
    EXPECT_EQ(ChooseFilePrinter(chosen, "out.pdf"), CString(L"PDF"));
    // The folder is made when it is missing.
    const CString folder = dir.File("Prog\\Sub");
    EXPECT_EQ(chosen.SetFolder(folder), folder);
    ASSERT_EQ(chosen.Save(L"PRINTER.DAT"), 0);

    // A 4-byte size and the DEVMODE, a 4-byte size and the DEVNAMES.
    const std::string bytes = ReadAll(dir.Native("Prog/Sub/PRINTER.DAT"));
    ASSERT_GE(bytes.size(), 8u + sizeof(DEVMODEW));
    const unsigned d = SizeAt(bytes, 0);
    ASSERT_GE(d, sizeof(DEVMODEW));
    ASSERT_LE(8u + d, bytes.size());
    EXPECT_EQ(8u + d + SizeAt(bytes, 4 + d), bytes.size());
    EXPECT_EQ(bytes.substr(4, 8), std::string("P\0D\0F\0\0\0", 8));

    CPrinterSettings loaded;
    loaded.SetFolder(folder);
    ASSERT_EQ(loaded.Load(L"printer.dat"), 0);
    EXPECT_EQ(loaded.GetPrinterName(), CString(L"PDF"));
    EXPECT_TRUE(loaded.IsPrinterAvailable(loaded.GetPrinterName()));
    // The same blocks: written again, the same bytes.
    loaded.SetFolder(dir.File("Again"));
    ASSERT_EQ(loaded.Save(L"PRINTER.DAT"), 0);
    EXPECT_EQ(ReadAll(dir.Native("Again/PRINTER.DAT")), bytes);

    // Cancelled, the set-up keeps the held printer.
    user.QueuePrintDialogCancel();
    EXPECT_EQ(loaded.ChoosePrinter(nullptr), CString(L"PDF"));
    ASSERT_EQ(loaded.Save(L"PRINTER.DAT"), 0);
    EXPECT_EQ(ReadAll(dir.Native("Again/PRINTER.DAT")), bytes);
}

TEST_F(PrinterSettingsTest, MissingOrRefusedFilesLeaveTheApplicationsPrinter)
{
    CPrinterSettings chosen;
    ChooseFilePrinter(chosen, "out.pdf");
    chosen.SetFolder(Folder());
    ASSERT_EQ(chosen.Save(L"PRINTER.DAT"), 0);
    const std::string good = ReadAll(dir.Native("PRINTER.DAT"));
    const CString appPrinter = KvDefaultPrinterName();

    struct Case {
        const char* what;
        std::function<void()> make;
        bool heldAfterLoad;  // Load itself falls back only when the file cannot be opened
    };
    const Case cases[] = {
        {"missing", [&] { fs::remove(dir.Native("PRINTER.DAT")); }, true},
        {"cut short", [&] { WriteAll(dir.Native("PRINTER.DAT"), good.substr(0, good.size() - 3)); }, false},
        {"empty", [&] { WriteAll(dir.Native("PRINTER.DAT"), ""); }, false},
        // Sizes that agree, but no names block: no printer to print on.
        {"settings only",
         [&] {
             std::string s = good.substr(0, 4 + SizeAt(good, 0));
             s.append(4, '\0');
             WriteAll(dir.Native("PRINTER.DAT"), s);
         },
         false},
        {"nothing held", [&] { WriteAll(dir.Native("PRINTER.DAT"), std::string(8, '\0')); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        CPrinterSettings settings;
        settings.SetFolder(Folder());
        EXPECT_NE(settings.Load(L"PRINTER.DAT"), 0);
        EXPECT_EQ(settings.GetPrinterName(), c.heldAfterLoad ? appPrinter : NotSet());
        EXPECT_EQ(settings.HoldsDevMode(), c.heldAfterLoad ? TRUE : FALSE);

        CPrinterSettings started;
        KvLoadPrinterOrDefault(started, Folder());
        EXPECT_EQ(started.GetPrinterName(), appPrinter);
        EXPECT_TRUE(started.HoldsDevMode());
    }

    // A printer taken away since it was chosen gives way too.
    HGLOBAL mode = ::GlobalAlloc(GHND, sizeof(DEVMODEW));
    auto* dm = static_cast<DEVMODEW*>(::GlobalLock(mode));
    dm->dmSize = sizeof(DEVMODEW);
    const std::u16string gone = u"Printer Taken Away Long Ago";
    std::copy(gone.begin(), gone.end(), dm->dmDeviceName);
    ::GlobalUnlock(mode);
    const std::u16string tail = u"winspool" + std::u16string(1, u'\0') + gone + u'\0' + u'\0';
    HGLOBAL names = ::GlobalAlloc(GHND, sizeof(DEVNAMES) + tail.size() * 2);
    auto* dn = static_cast<DEVNAMES*>(::GlobalLock(names));
    const WORD first = sizeof(DEVNAMES) / 2;
    *dn = DEVNAMES{first, static_cast<WORD>(first + 9), static_cast<WORD>(first + 10 + gone.size()), 0};
    std::memcpy(dn + 1, tail.data(), tail.size() * 2);
    ::GlobalUnlock(names);
    ASSERT_EQ(KvSavePrinterBlocks(dir.File("PRINTER.DAT"), mode, names), static_cast<DWORD>(ERROR_SUCCESS));
    ::GlobalFree(mode);
    ::GlobalFree(names);
    CPrinterSettings stale;
    stale.SetFolder(Folder());
    ASSERT_EQ(stale.Load(L"PRINTER.DAT"), 0);
    EXPECT_EQ(stale.GetPrinterName(), CString(L"Printer Taken Away Long Ago"));
    EXPECT_FALSE(stale.IsPrinterAvailable(stale.GetPrinterName()));
    KvLoadPrinterOrDefault(stale, Folder());
    EXPECT_EQ(stale.GetPrinterName(), appPrinter);

    // A folder that is not there yet is made, and the default printer taken.
    CPrinterSettings fresh;
    fresh.SetFolder(dir.File("Made"));
    EXPECT_NE(fresh.Load(L"PRINTER.DAT"), 0);
    EXPECT_TRUE(fs::is_directory(dir.Native("Made")));
    EXPECT_EQ(fresh.GetPrinterName(), appPrinter);
}

TEST_F(PrinterSettingsTest, CopiesAreTheirOwnAndTheApplicationGetsItsPrinterBack)
{
    // The application had no printer yet: it has none again afterwards.
    ASSERT_EQ(app.m_hDevNames, nullptr);
    {
        CPrinterSettings printer;
        ChooseFilePrinter(printer, "one.pdf");
        printer.SelectIntoApplication();
        EXPECT_EQ(AppPort(), dir.File("one.pdf"));
    }
    EXPECT_EQ(app.m_hDevNames, nullptr);
    EXPECT_EQ(app.m_hDevMode, nullptr);

    // Its own printer comes back, unchanged.
    PRINTDLG held{};
    ASSERT_TRUE(app.GetPrinterDeviceDefaults(&held));
    const HANDLE ownNames = app.m_hDevNames;
    const CString ownDevice = AppDevice();
    auto copy = std::make_unique<CPrinterSettings>();
    {
        CPrinterSettings first;
        ChooseFilePrinter(first, "one.pdf");
        first.SetFolder(dir.File("kept"));
        *copy = first;
        EXPECT_EQ(copy->GetPrinterName(), CString(L"PDF"));
        first.SelectIntoApplication();
        EXPECT_EQ(AppPort(), dir.File("one.pdf"));
        // A new choice of the selected object is the application's at once.
        ChooseFilePrinter(first, "two.pdf");
        EXPECT_EQ(AppPort(), dir.File("two.pdf"));
    }
    EXPECT_EQ(app.m_hDevNames, ownNames);
    EXPECT_EQ(AppDevice(), ownDevice);

    // The copy outlives its source with blocks of its own, and its folder.
    ASSERT_EQ(copy->Save(copy->GetFileName()), 0);
    CPrinterSettings back;
    back.SetFolder(dir.File("kept"));
    ASSERT_EQ(back.Load(L"PRINTER.DAT"), 0);
    back.SelectIntoApplication();
    EXPECT_EQ(AppPort(), dir.File("one.pdf"));
    back.RestoreApplicationPrinter();
    EXPECT_EQ(app.m_hDevNames, ownNames);
    // Restoring twice gives nothing more back.
    back.RestoreApplicationPrinter();
    EXPECT_EQ(app.m_hDevNames, ownNames);
}

}  // namespace
