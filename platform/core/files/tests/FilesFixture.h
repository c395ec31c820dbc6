/*
 * Gives a test its own folder and lets it name any place there in two ways: as a native path for
 * direct access, or as the backslash path the program would use. Relative names take forward
 * slashes in both.
 */
#pragma once
// A fresh folder per test, removed afterwards.

#include "platform/core/String.h"
#include "platform/core/files/Path.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the unique name over the X's, so it needs a string it may change.
        std::string tmpl = (std::filesystem::temp_directory_path() / "kvfiles-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        m_root = tmpl;
    }
    void TearDown() override
    {
        std::error_code ec;
        // A test may have taken rights away from the folder; without them the removal would fail.
        // Errors go to ec, so cleaning up does not throw.
        std::filesystem::permissions(m_root, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(m_root, ec);
    }
    std::string Native(const std::string& rel) const { return m_root + "/" + rel; }
    // The same place as the program writes it: backslashes.
    CString Win(const std::string& rel) const
    {
        CString s = KvProgramPath(m_root + "/" + rel);
        s.Replace(L'/', L'\\');
        return s;
    }
    void Put(const std::string& rel, const std::string& bytes) const
    {
        std::filesystem::create_directories(std::filesystem::path(Native(rel)).parent_path());
        std::ofstream(Native(rel), std::ios::binary) << bytes;
    }
    std::string Get(const std::string& rel) const
    {
        std::ifstream in(Native(rel), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::string m_root;
};
