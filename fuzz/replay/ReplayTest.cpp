// Every stored input of every fuzz target, through the same entry the fuzzer
// calls: the inputs that once crashed a reader, and a corpus that reaches
// its paths. A reader fault shows here as a sanitizer report or a crash.
#include "fuzz/FuzzTarget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class FuzzReplay : public ::testing::TestWithParam<int> {};

TEST_P(FuzzReplay, EveryStoredInputReadsWithoutFault)
{
    int count = 0;
    const KvFuzzRegistration& target = KvFuzzRegistered(count)[GetParam()];
    const fs::path folder = fs::path(KV_FUZZ_CORPUS) / target.name;
    ASSERT_TRUE(fs::is_directory(folder)) << "no corpus for " << target.name;
    std::vector<fs::path> inputs;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file())
            inputs.push_back(entry.path());
    std::sort(inputs.begin(), inputs.end());
    EXPECT_FALSE(inputs.empty()) << target.name;
    for (const fs::path& input : inputs) {
        SCOPED_TRACE(input.string());
        const std::vector<std::uint8_t> bytes = ReadAll(input);
        EXPECT_EQ(target.entry(bytes.data(), bytes.size()), 0);
    }
}

std::string TargetName(const ::testing::TestParamInfo<int>& info)
{
    int count = 0;
    return KvFuzzRegistered(count)[info.param].name;
}

int TargetCount()
{
    int count = 0;
    KvFuzzRegistered(count);
    return count;
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::Range(0, TargetCount()), TargetName);

}  // namespace
