/*
 * Tests the preferences store against real files: typed round trips, whole-file replacement,
 * damaged files, refused values and writers killed at random moments. The store is static, so
 * UseFile points it at the scratch file before a value is read or changed; Save and Reload then
 * move values between memory and disk. Many checks parse the file directly, so that a mistake
 * shared by the store's reading and writing cannot hide. Tables of named cases feed the
 * parameterised tests, and the last tests fork child processes that write until they are killed.
 */
#include "PreferencesFixture.h"

#include "platform/core/Log.h"

#include <chrono>
#include <cmath>
#include <csignal>
#include <functional>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace Platform;
using ServicesTest::PreferencesFixture;
namespace fs = std::filesystem;

namespace {
class PreferencesTest : public PreferencesFixture {};
} // namespace

TEST_F(PreferencesTest, ValuesSurviveAReloadWithTheirTypes) {
    Preferences::UseFile(_file);
    Preferences::SetInt("AppCore.VibroManager.Enabled", 1);
    Preferences::SetFloat("AudioSettingsManager.MasterVolume", 0.25f);
    // A whole number may look like an integer in JSON, yet must still read back as a float.
    Preferences::SetFloat("Whole", 2.0f);
    Preferences::SetString("Name", "héro ✓");
    // No Save comes before this, so the reads below pass only if Reload keeps pending changes
    // instead of dropping them.
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("AppCore.VibroManager.Enabled", 0), 1);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("AudioSettingsManager.MasterVolume", 1), 0.25f);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("Whole", 0), 2.0f);
    EXPECT_EQ(Preferences::GetString("Name"), "héro ✓");
    EXPECT_EQ(Preferences::GetInt("Missing", 7), 7);
    // Asking for a missing key with a default must not create it.
    EXPECT_FALSE(Preferences::HasKey("Missing"));
    Preferences::DeleteKey("Name");
    // The deletion has to reach the file too, or the reload would bring the name back.
    Preferences::Reload();
    EXPECT_FALSE(Preferences::HasKey("Name"));
}

TEST_F(PreferencesTest, SaveReplacesTheFileWholeAndLeavesNoTemporaryFile) {
    Preferences::UseFile(_file);
    Preferences::SetInt("A", 1);
    ASSERT_TRUE(Preferences::Save());
    // Lists the whole folder, so a leftover file shows up whatever its name is.
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"preferences.json"});
    EXPECT_EQ(OnDisk(), (nlohmann::json{{"A", 1}}));
    // This save meets an existing file, unlike the first, and must carry A over along with B.
    Preferences::SetInt("B", 2);
    ASSERT_TRUE(Preferences::Save());
    EXPECT_EQ(OnDisk(), (nlohmann::json{{"A", 1}, {"B", 2}}));
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"preferences.json"});
}

TEST_F(PreferencesTest, AFailedWriteKeepsThePreviousFileAndRetriesLater) {
    Preferences::UseFile(_file);
    Preferences::SetInt("Kept", 5);
    ASSERT_TRUE(Preferences::Save());
    std::string before = ReadFile(_file);

    // A file size limit makes the write fail part way, even for root.
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // The default action of this signal ends the process; once ignored, the write that passes the
    // limit returns an error instead.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = old;
    // Even the shortest form, {"Kept":6}, takes 10 bytes and cannot fit in 8. Only the soft limit
    // drops, because an ordinary process could not raise the hard one again.
    tiny.rlim_cur = 8;
    ::setrlimit(RLIMIT_FSIZE, &tiny);
    LogCapture log;
    Preferences::SetInt("Kept", 6);
    // The result is kept and checked after the limit is restored, since the limit covers every
    // file this process writes, including test output sent to a file.
    bool saved = Preferences::Save();
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(ReadFile(_file), before);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"preferences.json"}) << "the partial file is removed";
    EXPECT_TRUE(Preferences::HasUnsavedChanges());
    EXPECT_EQ(Preferences::GetInt("Kept"), 6) << "memory keeps the change for the next attempt";
    // The failed save left the change marked as unsaved, so Flush has something to write and now
    // succeeds.
    EXPECT_TRUE(Preferences::Flush());
    EXPECT_EQ(OnDisk()["Kept"], 6);
}

// One damaged file; the name becomes the test's suffix and may hold only letters and digits.
struct CorruptCase {
    const char* name;
    const char* content;
};

std::ostream& operator<<(std::ostream& os, const CorruptCase& c) {
    return os << c.name;
}

class CorruptPreferences : public PreferencesFixture, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptPreferences, AreSetAsideAndTheStoreStartsFromDefaults) {
    // The damage must be on disk before UseFile, which is where the store meets it.
    WriteFile(GetParam().content);
    LogCapture log;
    Preferences::UseFile(_file);
    EXPECT_EQ(Preferences::GetInt("AppCore.VibroManager.Enabled", 1), 1);
    // An assertion, because the next line indexes the first message.
    ASSERT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_NE(log.Messages(LogLevel::Warning)[0].find("started from defaults"), std::string::npos);
    fs::path backup = _file.string() + ".corrupt";
    ASSERT_TRUE(fs::exists(backup));
    EXPECT_EQ(ReadFile(backup), GetParam().content) << "the damaged file is kept byte for byte";
    // Stores 0 and reads with a default of 1, so the final check cannot pass on the default: the
    // new file must really have been written and read.
    Preferences::SetInt("AppCore.VibroManager.Enabled", 0);
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("AppCore.VibroManager.Enabled", 1), 0);
}

// The cases fail at different stages: some are not JSON at all, one is valid JSON but an array,
// and the last two have sound JSON structure around bytes that are not UTF-8. The empty file
// counts as damaged as well, unlike a missing one.
INSTANTIATE_TEST_SUITE_P(Files, CorruptPreferences,
                         ::testing::Values(CorruptCase{"Truncated", "{\"A\": 1,"},
                                           CorruptCase{"NotJson", "\x01\x02garbage"},
                                           CorruptCase{"NotAnObject", "[1, 2, 3]"}, CorruptCase{"Empty", ""},
                                           CorruptCase{"TextNotUtf8", "{\"Name\": \"\xff\xfe\", \"A\": 1}"},
                                           CorruptCase{"KeyNotUtf8", "{\"\xc3\": 1}"}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A second damaged file must not overwrite the first backup, so later ones get a number: .corrupt,
// .corrupt.2, .corrupt.3.
TEST_F(PreferencesTest, EveryCorruptFileKeepsABackupOfItsOwn) {
    const std::vector<std::string> damaged = {"{\"first\":", "[\"second\"]", "third"};
    for (const std::string& content : damaged) {
        WriteFile(content);
        // A new capture for each round, so the count of 1 belongs to this file alone.
        LogCapture log;
        Preferences::UseFile(_file);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1) << content;
    }
    EXPECT_EQ(ReadFile(_file.string() + ".corrupt"), damaged[0]);
    EXPECT_EQ(ReadFile(_file.string() + ".corrupt.2"), damaged[1]);
    EXPECT_EQ(ReadFile(_file.string() + ".corrupt.3"), damaged[2]);
    EXPECT_FALSE(fs::exists(_file)) << "nothing was stored yet, so there is no file to keep";
}

struct RefusedCase {
    const char* name;
    // Performs the single change that the store must refuse; it runs after the old values are
    // saved.
    std::function<void()> change;
};

std::ostream& operator<<(std::ostream& os, const RefusedCase& c) {
    return os << c.name;
}

class RefusedValues : public PreferencesFixture, public ::testing::WithParamInterface<RefusedCase> {};

// A value the file cannot hold faithfully never gets in, so it cannot spoil later saves.
TEST_P(RefusedValues, WarnKeepTheOldValueAndLeaveSavingIntact) {
    Preferences::UseFile(_file);
    Preferences::SetFloat("Volume", 0.5f);
    Preferences::SetString("Name", "hero");
    ASSERT_TRUE(Preferences::Save());
    // Starts after the valid setup and lives to the end, so it counts the refusal and would also
    // catch a warning from the reload.
    LogCapture log;

    GetParam().change();

    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("Volume"), 0.5f);
    EXPECT_EQ(Preferences::GetString("Name"), "hero");
    // A valid change after the refused one, which makes the next Save write the file again.
    Preferences::SetInt("Later", 3);
    EXPECT_TRUE(Preferences::Save()) << "later changes are still stored";
    Preferences::Reload();
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "the file reads back cleanly";
    EXPECT_EQ(Preferences::GetInt("Later"), 3);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("Volume"), 0.5f);
    EXPECT_EQ(Preferences::GetString("Name"), "hero");
    // Volume, Name and Later: a refused key must not turn up as a fourth entry.
    EXPECT_EQ(OnDisk().size(), 3u);
}

// The text cases break UTF-8 in different ways, since a check for stray bytes alone would let
// overlong forms or surrogates pass. The last three are floats for which JSON has no number form.
INSTANTIATE_TEST_SUITE_P(
    Values, RefusedValues,
    ::testing::Values(RefusedCase{"StrayByte", [] { Preferences::SetString("Name", "he\xffro"); }},
                      RefusedCase{"TruncatedSequence", [] { Preferences::SetString("Name", "caf\xc3"); }},
                      RefusedCase{"OverlongSlash", [] { Preferences::SetString("Name", "\xc0\xaf"); }},
                      RefusedCase{"Surrogate", [] { Preferences::SetString("Name", "\xed\xa0\x80"); }},
                      RefusedCase{"BeyondUnicode",
                                  [] { Preferences::SetString("Name", "\xf4\x90\x80\x80"); }},
                      RefusedCase{"KeyNotUtf8", [] { Preferences::SetInt("Bad\xfe", 1); }},
                      RefusedCase{"NaN", [] { Preferences::SetFloat("Volume", std::nanf("")); }},
                      RefusedCase{"Infinity", [] { Preferences::SetFloat("Volume", INFINITY); }},
                      RefusedCase{"MinusInfinity", [] { Preferences::SetFloat("Volume", -INFINITY); }}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

struct NumberCase {
    const char* name;
    // Kept as text so that a case can hold numbers no int or float could.
    const char* number; // as written in the file
    bool isFloat;
    // A double holds every 32-bit int exactly, so the cast back in the test loses nothing.
    double expected; // what reading the key gives, with a default of 7
    bool warned;
};

std::ostream& operator<<(std::ostream& os, const NumberCase& c) {
    return os << c.name;
}

class NumbersFromTheFile : public PreferencesFixture, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(NumbersFromTheFile, OutOfRangeGiveTheDefaultWithAWarningNeverAWrappedValue) {
    const NumberCase& c = GetParam();
    // The second key is a control: one bad number must not cost the rest of the file.
    WriteFile(std::string("{\"Key\": ") + c.number + ", \"Other\": 1}");
    LogCapture log;
    Preferences::UseFile(_file);
    if (c.isFloat) {
        // Compares exactly, as both sides come from the same decimal rounded to float.
        EXPECT_EQ(Preferences::GetFloat("Key", 7), static_cast<float>(c.expected));
    } else {
        EXPECT_EQ(Preferences::GetInt("Key", 7), static_cast<int>(c.expected));
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), c.warned ? 1 : 0);
    EXPECT_EQ(Preferences::GetInt("Other"), 1) << "the rest of the file is used";
    Preferences::SetInt("Other", 2);
    ASSERT_TRUE(Preferences::Save());
    // The JSON library writes a non-finite number as null, so finding one would mean that 1e300
    // had become infinity in the store and was then saved.
    EXPECT_EQ(ReadFile(_file).find("null"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Values, NumbersFromTheFile,
                         ::testing::Values(NumberCase{"IntTooLarge", "9999999999", false, 7, true},
                                           NumberCase{"IntTooSmall", "-9999999999", false, 7, true},
                                           NumberCase{"UnsignedTooLarge", "4294967295", false, 7, true},
                                           NumberCase{"LargestInt", "2147483647", false, 2147483647, false},
                                           NumberCase{"SmallestInt", "-2147483648", false, -2147483648.0,
                                                      false},
                                           NumberCase{"FloatTooLarge", "1e300", true, 7, true},
                                           NumberCase{"FloatTooSmall", "-1e300", true, 7, true},
                                           NumberCase{"LargeFloat", "3.0e38", true, 3.0e38, false}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Several instances saving at once: whatever is on disk at any moment, and after they
// are all killed mid-write, is a whole preferences file.
TEST_F(PreferencesTest, InstancesWritingAtOnceNeverLeaveABrokenFile) {
    constexpr int Writers = 3;
    std::vector<pid_t> children;
    for (int w = 0; w < Writers; ++w) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child never leaves this block: it saves in an endless loop until the parent kills
        // it, so it cannot go on to run the remaining tests.
        if (pid == 0) {
            Preferences::UseFile(_file);
            // Each writer fills its padding with its own letter, a, b or c, and the length makes a
            // write take longer, which gives the reader more chances to see one in progress.
            Preferences::SetString("Padding", std::string(16000, 'a' + w));
            for (int i = 0;; ++i) {
                Preferences::SetInt("Writer" + std::to_string(w), i);
                Preferences::Save();
            }
        }
        children.push_back(pid);
    }
    int reads = 0, broken = 0;
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
    while (std::chrono::steady_clock::now() < until) {
        // Until the first child has saved there is no file, and that is not counted as a broken
        // read.
        if (!fs::exists(_file)) {
            continue;
        }
        ++reads;
        // Parsing runs without exceptions, so broken text gives a discarded value, which is not an
        // object.
        broken += OnDisk().is_object() ? 0 : 1;
    }
    // All writers are killed and waited for before the final read, so nothing can change the file
    // after that.
    for (pid_t pid : children) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    // Without a single read, zero broken files would prove nothing.
    EXPECT_GT(reads, 0);
    EXPECT_EQ(broken, 0) << "of " << reads << " reads";
    nlohmann::json last = OnDisk();
    ASSERT_TRUE(last.is_object());
    // Whichever writer came last, its padding has this length.
    EXPECT_EQ(last["Padding"].get<std::string>().size(), 16000u);
}

TEST_F(PreferencesTest, DefaultFileFollowsTheConfigFolder) {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Copied because setenv may invalidate the pointer that getenv returned. The pointer still
    // tells an unset variable from an empty one when it is restored below.
    std::string saved = old ? old : "";
    ::setenv("XDG_CONFIG_HOME", _dir.c_str(), 1);
    EXPECT_EQ(Preferences::DefaultFilePath(), _dir / "patchwork-hero" / "preferences.json");
    if (old) {
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_CONFIG_HOME");
    }
}

// A player's settings change killed at a random moment, again and again: afterwards the
// file always holds one whole set of values, the last one written or the one before,
// never a mix, a broken file or no file. Every value of a set carries its generation,
// and the padding makes each write long enough for kills to land inside it.
TEST_F(PreferencesTest, ASettingsChangeKilledAtAnyMomentLeavesTheOldOrTheNewValues) {
    constexpr int Rounds = 150;
    const std::string padding(16000, 'p');
    // Derives all four values from g, so any one of them reveals a mix. Generation 3 has volume
    // 0.75, the name "generation 3" and padding that ends in 3; quarters are exact in a float.
    auto writeGeneration = [&](int g) {
        Preferences::SetInt("Generation", g);
        Preferences::SetFloat("Volume", static_cast<float>(g) / 4);
        Preferences::SetString("Name", "generation " + std::to_string(g));
        Preferences::SetString("Padding", padding + std::to_string(g));
    };
    Preferences::UseFile(_file);
    // Saved before any child starts, so even a child killed before its first write leaves a whole
    // file to check.
    writeGeneration(0);
    // A child lives up to three of this machine's writes past its start, so kills land inside
    // writes and between them however fast or loaded the disk is.
    auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(Preferences::Save());
    auto oneWrite =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);

    std::mt19937 random(20);
    // If a write takes 800 microseconds, children live from 0 to 3400. The extra 1000 keeps a
    // useful spread when writes are very quick.
    std::uniform_int_distribution<long long> life(0, 3 * oneWrite.count() + 1000);
    int before = 0, advanced = 0;
    for (int round = 0; round < Rounds; ++round) {
        // Lets the child report that it has started: the parent blocks on the read until the byte
        // arrives.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Loads the file the last child left, and does so before the signal, so loading takes
            // nothing from the child's time to write.
            Preferences::UseFile(_file);
            char go = 1;
            (void)!::write(ready[1], &go, 1);
            for (;;) {
                // Counts on from the generation on disk. If the load had found none, -1000 would
                // lead to -999 and fail the check against older values.
                writeGeneration(Preferences::GetInt("Generation", -1000) + 1);
                Preferences::Save();
            }
        }
        ::close(ready[1]);
        // The parent's write end is closed by now, so if the child dies early the read ends
        // instead of waiting forever.
        char go = 0;
        // The clock starts once the child runs, not when it was forked: a busy machine may
        // take longer to start it than a write takes.
        (void)!::read(ready[0], &go, 1);
        ::close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(life(random)));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);

        // These three are assertions because the lines after them read values out of the document.
        ASSERT_TRUE(fs::exists(_file)) << "round " << round;
        nlohmann::json doc = OnDisk();
        ASSERT_TRUE(doc.is_object()) << "round " << round << ": " << ReadFile(_file).substr(0, 200);
        ASSERT_TRUE(doc.contains("Generation") && doc["Generation"].is_number_integer()) << "round " << round;
        int g = doc["Generation"].get<int>();
        // Equal means the child was killed before it finished a write; a larger step means that
        // several went through.
        EXPECT_GE(g, before) << "round " << round << " went back to older values";
        EXPECT_FLOAT_EQ(doc.value("Volume", -1.0f), static_cast<float>(g) / 4) << "round " << round;
        EXPECT_EQ(doc.value("Name", ""), "generation " + std::to_string(g)) << "round " << round;
        EXPECT_EQ(doc.value("Padding", ""), padding + std::to_string(g)) << "round " << round;
        // Counts the rounds in which at least one write landed; more than 150 / 10 = 15 are
        // required below.
        advanced += g > before ? 1 : 0;
        before = g;
    }
    // Without rounds that got a write through, the kills only ever hit an idle child.
    EXPECT_GT(advanced, Rounds / 10);
    // The parent's memory still holds generation 0 with nothing pending, so the value checked next
    // has to come from the children's file.
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("Generation", -1), before) << "the store reads the last whole file";
    // A backup would mean that some child, or the reload above, had found a damaged file. Other
    // leftovers of killed writers are not checked here.
    for (const std::string& name : FolderEntries()) {
        EXPECT_EQ(name.find(".corrupt"), std::string::npos) << name;
    }
}
