/*
 * Creates a drawing, overwrites one header field in the raw file and expects a fresh reader to
 * refuse the header with kErrDamaged. The create, the patch and the read share nothing but the
 * file on disk.
 */
#include "outside/streamer/DLL_Rawfile.h"

#include "platform/core/files/File.h"
#include "platform/core/files/Path.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A Ver4.0 drawing whose page capacity (offset 1614 of the header block)
// is damaged so that its page table runs over the FAT.
TEST(DamagedGeometry, APageTableOverTheFatIsDamageAndNoPageCountIsTaken)
{
    const fs::path root = fs::path(std::getenv("KORVANE_HOME")) / "geometry";
    fs::create_directories(root);
    const CString path = KvProgramPath((root / "D.ZMN").string());
    CDLL_Rawfile create;
    ZbnHeaderED header;
    CDLL_Rawfile::ZbnHeaderInit(&header);
    ASSERT_EQ(create.ZbnDataCreate(path, &header), 1);

    std::fstream file(root / "D.ZMN", std::ios::in | std::ios::out | std::ios::binary);
    std::vector<char> block(1792);
    file.read(block.data(), 1792);
    // The shift binds before the OR, so this reads a little-endian word: 0xB8 and 0x0B give 184 +
    // 2816 = 3000. The FF 7F written next makes it 32767.
    ASSERT_EQ(static_cast<BYTE>(block[1614]) | static_cast<BYTE>(block[1615]) << 8, 3000);
    block[1614] = static_cast<char>(0xFF);
    block[1615] = 0x7F;
    file.seekp(0);
    file.write(block.data(), 1792);
    file.close();

    CDLL_Rawfile reader;
    EXPECT_EQ(reader.ZumenHeaderRead(path), 0);
    EXPECT_EQ(reader.GetLastErrorCode(), CDLL_Rawfile::kErrDamaged);
    fs::remove_all(root);
}

}  // namespace
