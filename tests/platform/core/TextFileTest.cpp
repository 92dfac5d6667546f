/*
 * Checks that TextFile::Read returns a file's exact bytes, or nullopt when it cannot. Each case
 * makes something at a path in a temporary folder, reads it back and compares the result, covering
 * empty, missing, oversized and odd content as well as a folder. A separate test reads an endless
 * device and checks the logged warning.
 */
#include "platform/core/TextFile.h"
#include "platform/core/Log.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <unistd.h>

using Platform::TextFile;

namespace {

namespace fs = std::filesystem;

struct ReadCase {
    const char* name;
    // Makes what sits at `path` (nothing, a file, a folder).
    void (*make)(const fs::path& path);
    // Nullopt means the read must fail, which is a different result from an empty string.
    std::optional<std::string> expected;
};

std::ostream& operator<<(std::ostream& os, const ReadCase& c) {
    return os << c.name;
}

void Write(const fs::path& path, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // Read opens it.
    std::ofstream(path, std::ios::binary) << bytes;
}

constexpr char kOddRaw[] = "{\"a\":1}\r\nline\0two\xff\xfe";
// The length is passed because the text holds a zero byte that would otherwise end it early; the 1
// taken off is the literal's own terminator. It must stay defined above kCases, which copies it
// during initialization.
const std::string kOddBytes(kOddRaw, sizeof kOddRaw - 1);

const ReadCase kCases[] = {
    {"BytesComeBackAsStored", [](const fs::path& p) { Write(p, kOddBytes); }, kOddBytes},
    {"AnEmptyFileIsEmptyTextNotAFailure", [](const fs::path& p) { Write(p, ""); }, std::string()},
    {"ALargeFileIsReadToItsEnd", [](const fs::path& p) { Write(p, std::string(100000, 'x') + "end"); },
     std::string(100000, 'x') + "end"},
    {"AMissingFileFails", [](const fs::path&) {}, std::nullopt},
    {"AFolderFailsRatherThanReadingAsEmpty", [](const fs::path& p) { fs::create_directory(p); },
     std::nullopt},
    // Sparse, so the test writes nothing: only its length is past the limit.
    {"AFilePastTheLimitIsRefusedNotSwallowed",
     [](const fs::path& p) {
         Write(p, "");
         fs::resize_file(p, TextFile::MaxBytes + 1);
     },
     std::nullopt},
    {"AFileAtTheLimitIsRead",
     [](const fs::path& p) {
         Write(p, "");
         fs::resize_file(p, TextFile::MaxBytes);
     },
     std::string(TextFile::MaxBytes, '\0')},
};

class TextFileTest : public ::testing::TestWithParam<ReadCase> {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        // TearDown removes it, so the missing-file case finds nothing at its path.
        _dir = fs::temp_directory_path() / ("textfile-" + std::to_string(::getpid()));
        fs::create_directories(_dir);
    }
    void TearDown() override { fs::remove_all(_dir); }
    fs::path _dir;
};

TEST_P(TextFileTest, ReadsAWholeFileOrSaysItCouldNot) {
    fs::path path = _dir / "subject.json";
    GetParam().make(path);
    EXPECT_EQ(TextFile::Read(path), GetParam().expected);
}

TEST(TextFileLimit, AnEndlessDeviceIsCutAtTheLimitWithAWarningNamingIt) {
    Platform::LogCapture log;
    // The device never reaches an end, so the limit has to hold while reading and cannot rest on a
    // length known beforehand.
    EXPECT_EQ(TextFile::Read("/dev/zero"), std::nullopt);
    EXPECT_TRUE(
        log.Contains(Platform::LogLevel::Warning, "'/dev/zero' is larger than 64 MiB; it is not read."));
}

INSTANTIATE_TEST_SUITE_P(Cases, TextFileTest, ::testing::ValuesIn(kCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
