// New entities take the process-wide current values (text style, angle,
// layer ...). Several tests change them on purpose; each test here starts
// from the values the previous one found, so a test's outcome never depends
// on which tests ran before it in the same process (or shard).
#include "outside/entcore/Entity.h"

#include <gtest/gtest.h>

namespace {

class EntityStateGuard : public ::testing::EmptyTestEventListener {
    CEntityCurrentState m_saved;
    void OnTestStart(const ::testing::TestInfo&) override { m_saved = CEntity::SaveCurrentState(); }
    void OnTestEnd(const ::testing::TestInfo&) override { CEntity::RestoreCurrentState(m_saved); }
};

const bool g_installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new EntityStateGuard);
    return true;
}();

}  // namespace
