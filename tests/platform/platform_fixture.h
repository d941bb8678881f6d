#pragma once
// A fresh temporary folder per test, the JSON lines written into it and a capture of the engine log.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/log.h"
#include "support/process_reset.h"

namespace hollin::testing {

class PlatformTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetProcessState();
        std::string tmpl = (std::filesystem::temp_directory_path() / "hollin-platform-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
        ResetProcessState();
    }

    /// Every line of `file` parsed as JSON; a line that is not JSON fails the test.
    static std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
        std::vector<nlohmann::json> records;
        std::ifstream in(file, std::ios::binary);
        for (std::string line; std::getline(in, line);) {
            auto record = nlohmann::json::parse(line, nullptr, false);
            EXPECT_FALSE(record.is_discarded()) << line;
            records.push_back(std::move(record));
        }
        return records;
    }

    /// Whether `text` looks like "2026-01-31T12:00:00Z".
    static bool IsUtcStamp(const nlohmann::json& value) {
        if (!value.is_string()) return false;
        const std::string text = value.get<std::string>();
        if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
            text[16] != ':' || text[19] != 'Z')
            return false;
        for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18})
            if (text[i] < '0' || text[i] > '9') return false;
        return true;
    }

    bool LoggedWarning(std::string_view text) const {
        for (const auto& line : log_.Lines())
            if (line.level == engine::LogLevel::Warning && line.text.find(text) != std::string::npos)
                return true;
        return false;
    }

    std::filesystem::path dir_;
    engine::LogCapture log_;
};

}  // namespace hollin::testing
