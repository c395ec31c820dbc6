// New format, symbol and sign-symbol libraries: the first page of a format,
// the proposed names, the folders made and what is opened.

#include "files/FrameViewServices.h"
#include "files/LibraryFileCommands.h"
#include "files/NewFileCommandHost.h"
#include "files/tests/FrameFixture.h"
#include "outside/streamer/SymHeaderImage.h"
#include "settings/AppSettingValues.h"

#include <cstring>
#include <filesystem>

namespace {

// The position is a plain byte address that may not be aligned for a double, so the value is
// copied out.
double DoubleAt(const BYTE* at)
{
    double value = 0;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// Puts the low byte first, as the blocks store it. The result is never negative: bytes FF FF would
// read as 65535.
int ShortAt(const BYTE* at) { return at[0] | (at[1] << 8); }

// The name dialogs answered as the test says; what was opened kept.
struct CLibraryTestHost : CNewFileCommandHost {
    // Setting this to false plays the user pressing Cancel in either name dialog.
    bool answer = true;
    CString proposedFolder, proposedName, chosenName;
    // The value -1 means that no symbol dialog has been asked for yet, which tells it apart from
    // both FALSE and TRUE.
    BOOL signMode = -1;
    std::vector<std::pair<CString, BOOL>> openedSymbols;
    // The host registers itself on construction and the destructor sets the pointer back to null,
    // so use one at a time and keep it alive while the commands run.
    CLibraryTestHost() { SetNewFileCommandHost(this); }
    ~CLibraryTestHost() override { SetNewFileCommandHost(nullptr); }
    BOOL AskFormatFile(CString& folder, CString& name, CString& formatName, int& paper) override
    {
        // Folder and name come in as the command's proposal and go out as the user's choice, so
        // the proposal is recorded before the name is replaced. An empty chosenName accepts the
        // proposal.
        proposedFolder = folder;
        proposedName = name;
        if (!chosenName.IsEmpty())
            name = chosenName;
        formatName = L"Plant frame A3";
        paper = 3;
        return answer;
    }
    BOOL AskSymbolFile(BOOL sign, CString& folder, CString& name) override
    {
        signMode = sign;
        proposedFolder = folder;
        proposedName = name;
        return answer;
    }
    BOOL OpenSymbolFileAt(const CString& path, int number, BOOL sign) override
    {
        EXPECT_EQ(number, 1);
        openedSymbols.emplace_back(path, sign);
        return TRUE;
    }
};

struct FolderSettingsScope {
    // The folder settings belong to the whole program. They are copied when the scope is declared
    // and put back at its end, so later tests don't write into this test's scratch folder.
    CString format = TheAppSettingValues().pathFormat;
    CString symbol = TheAppSettingValues().pathSymbol;
    CString sign = TheAppSettingValues().pathSignsymbol;
    ~FolderSettingsScope()
    {
        TheAppSettingValues().pathFormat = format;
        TheAppSettingValues().pathSymbol = symbol;
        TheAppSettingValues().pathSignsymbol = sign;
    }
};

// Checks the two raw blocks byte by byte. The arrays start uninitialised, so the zero and 0xFF
// checks also show that the function fills those bytes itself.
TEST(LibraryFiles, FormatBlocksHoldNamePaperGridAndReferenceValues)
{
    BYTE info[232];
    BYTE ref[136];
    CLibraryFileCommands::MakeFormatBlocks(CString(L'F', 45), 5, info, ref);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(ShortAt(info + 56 + 2 * i), L'F');
    // The name starts at 56 and takes 40 characters of 2 bytes, so the terminator lies at 136,
    // just before the paper number at 138. A 45-character name must not run into it.
    EXPECT_EQ(ShortAt(info + 56 + 80), 0) << "the name is cut to 40 characters";
    EXPECT_EQ(ShortAt(info + 138), 5);
    for (int i = 140; i < 172; ++i)
        EXPECT_EQ(info[i], 0xFF) << i;
    EXPECT_EQ(info[176], 1);
    EXPECT_EQ(DoubleAt(info + 184), 50.0);
    EXPECT_EQ(DoubleAt(info + 192), 50.0);
    EXPECT_EQ(DoubleAt(info + 200), 100.0);
    EXPECT_EQ(info[208], 0);
    // Eleven values of 2 bytes starting at 114 end at 136, the exact size of the block. The bytes
    // before them must be zero.
    const int values[11] = {113, 400, 70, 510, 70, 110, 690, 40, 150, 470, 70};
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(ShortAt(ref + 114 + 2 * i), values[i]);
    for (int i = 0; i < 114; ++i)
        EXPECT_EQ(ref[i], 0) << i;
}

// Untitled.FTL and Untitled1.ftl are both taken, the second although its extension is in lower
// case, so the proposal is Untitled2. The user then types Plant, and the file is made under that
// name.
TEST(LibraryFiles, NewFormatTakesTheFirstFreeNameAndOpensTheFile)
{
    ResourceScope resources;
    KvScratchFolder folder;
    FolderSettingsScope settings;
    const CString formats(folder.path.c_str());
    TheAppSettingValues().pathFormat = formats;
    KvWriteBytes(folder.File("Untitled.FTL"), "x");
    KvWriteBytes(folder.File("Untitled1.ftl"), "x");
    CTestFrameHost frame;
    CLibraryTestHost host;
    host.chosenName = L"Plant";
    CLibraryFileCommands::OnCreateFormatFile();
    EXPECT_EQ(host.proposedFolder, formats);
    EXPECT_EQ(host.proposedName, L"Untitled2");
    const CString path = formats + L"\\Plant.FTL";
    ASSERT_EQ(frame.opened.size(), 1u);
    EXPECT_EQ(frame.opened[0].first, path);
    EXPECT_EQ(frame.opened[0].second, 0);

    CObList entities;
    CDLL_Rawfile reader(&entities);
    SymbolHeader header{};
    SymHeader info{};
    reference ref{};
    CRefArea area;
    UINT count = 0;
    // Reading the file back shows that the title and paper from the dialog, and the same grid and
    // reference values as in the block test, really reached the disk.
    ASSERT_NE(reader.FmtDataRead(path, &header, count, &info, &ref, &area), 0);
    EXPECT_EQ(CString(info.symbolText), L"Plant frame A3");
    EXPECT_EQ(info.formatByte, 3);
    EXPECT_EQ(info.pitchX, 50.0);
    EXPECT_EQ(info.binding, 100.0);
    const short values[11] = {113, 400, 70, 510, 70, 110, 690, 40, 150, 470, 70};
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(ref.I16(reference::kCellWidth + 2 * i), values[i]) << i;

    // Cancel in the dialog makes nothing.
    host.answer = false;
    host.chosenName = L"Other";
    CLibraryFileCommands::OnCreateFormatFile();
    // After Cancel no file may exist, and the count of opened files below still stands at the one
    // from the first run.
    EXPECT_FALSE(std::filesystem::exists(folder.Native("Other.FTL")));
    EXPECT_EQ(frame.opened.size(), 1u);
}

// The symbol folder exists and the sign-symbol folder doesn't, so the second command also has to
// create its folder. The dialog host leaves the proposed names as they are, which is why both
// files are called Untitled.
TEST(LibraryFiles, SymbolAndSignSymbolLibrariesAreMadeAndOpenedAtOne)
{
    ResourceScope resources;
    KvScratchFolder folder;
    FolderSettingsScope settings;
    const CString base(folder.path.c_str());
    TheAppSettingValues().pathSymbol = base;
    TheAppSettingValues().pathSignsymbol = base + L"\\Signs";
    CTestFrameHost frame;
    CLibraryTestHost host;
    // Set to TRUE first so that the FALSE below can only come from the command.
    CFrameViewServices::SetSymbolBarSyncFlag(TRUE);
    CLibraryFileCommands::OnCreateSymbolFile();
    EXPECT_EQ(host.signMode, FALSE);
    EXPECT_FALSE(CFrameViewServices::GetSymbolBarSyncFlag());
    ASSERT_EQ(host.openedSymbols.size(), 1u);
    EXPECT_EQ(host.openedSymbols[0].first, base + L"\\Untitled.STL");
    // The first four bytes tell the two kinds of library apart: #STL here and #SSW for the sign
    // symbols.
    EXPECT_EQ(KvReadBytes(folder.File("Untitled.STL")).substr(0, 4), "#STL");

    ASSERT_FALSE(std::filesystem::exists(folder.Native("Signs")));
    CLibraryFileCommands::OnCreateSignSymbolFile();
    EXPECT_EQ(host.signMode, TRUE);
    EXPECT_TRUE(std::filesystem::is_directory(folder.Native("Signs"))) << "the sign-symbol folder is made first";
    ASSERT_EQ(host.openedSymbols.size(), 2u);
    EXPECT_EQ(host.openedSymbols[1].first, base + L"\\Signs\\Untitled.SSW");
    EXPECT_TRUE(host.openedSymbols[1].second);
    EXPECT_EQ(KvReadBytes(folder.File("Signs/Untitled.SSW")).substr(0, 4), "#SSW");
    // Untitled.SSW exists after the first run, so the second one has to propose the next number.
    CLibraryFileCommands::OnCreateSignSymbolFile();
    EXPECT_EQ(host.proposedName, L"Untitled1");
    // The flag is the program's: the tests after this one find it as it was.
    CFrameViewServices::SetSymbolBarSyncFlag(TRUE);
}

}  // namespace
