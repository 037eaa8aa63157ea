#pragma once
// A store's file in a fresh folder, with the log kept quiet: the failure cases warn on purpose and
// the log's records are what those tests check.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/log.h"
#include "platform/prefs/prefs_store.h"
#include "tests/platform/prefs/temp_dir.h"

namespace vr::testing {

class PrefsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        Log::Clear();
        printLevel_ = Log::PrintLevel();
        Log::SetPrintLevel(LogLevel::Off);
    }
    void TearDown() override { Log::SetPrintLevel(printLevel_); }
    std::filesystem::path file() const { return dir / PrefsStore::kFileName; }

    TempDir dir;

private:
    LogLevel printLevel_ = LogLevel::Warning;
};

}  // namespace vr::testing
