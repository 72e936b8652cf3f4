// Every fuzz harness runs each file of its seed corpus once, so the properties the fuzzers
// check, and the inputs that once broke them, stay checked by the normal suite.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/FuzzTarget.h"
#include "platform/Log.h"

namespace {

// The parameter is a harness name, which is also the name of its corpus directory.
class CorpusReplayTest : public ::testing::TestWithParam<const char*> {
  protected:
    // Harnesses change the log settings through fuzz::QuietLog, so the settings are put back here,
    // also after a failed check.
    void TearDown() override {
        platform::Debug::SetEchoLevel(platform::LogLevel::Warning);
        platform::Debug::SetCapture(false);
        platform::Debug::ClearCaptured();
    }
};

TEST_P(CorpusReplayTest, EverySeedKeepsTheHarnessProperties) {
    const fuzz::Harness harness = fuzz::Find(GetParam());
    ASSERT_NE(harness, nullptr) << GetParam() << " is not linked into the tests";
    const std::filesystem::path dir = std::filesystem::path(QUORVALE_FUZZ_CORPUS) / GetParam();
    std::vector<std::filesystem::path> files;
    // A missing directory throws here, which gtest reports as a failure.
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.is_regular_file()) files.push_back(e.path());
    // Without this an empty directory would pass with nothing checked.
    ASSERT_FALSE(files.empty()) << dir << " holds no seeds";
    for (const auto& file : files) {
        // Binary mode keeps line ends as stored, so the harness gets the exact bytes of the seed.
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
        // The data pointer refers into bytes, which has to stay alive until the harness returns.
        fuzz::SetInput(data, bytes.size(), file.string());
        harness(data, bytes.size());
    }
}

// A new harness is replayed only once its name is added here, and it needs a corpus directory of
// the same name. The last argument makes the name part of the test's name.
INSTANTIATE_TEST_SUITE_P(Harnesses, CorpusReplayTest,
                         ::testing::Values("NumberText", "CSVLoader", "TouchScript", "FacilityDocument",
                                           "StoredValues", "StageLayout", "Recording"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
