#pragma once

#include "InputSnapshot.h"
#include "platform/app/LaunchOptions.h"
#include "platform/app/OutputFile.h"

#include <string>
#include <vector>

namespace Platform {
class SceneHost;
}

// A recorded run: a first line with the program's version, the content's hash, the seed
// and the flags that shape the game; then one line for each frame whose input changed
// (what changed); then a last line with the frame count. The game is deterministic on a
// fixed step, so that is all it takes to play the run again.
class ReplayFormat {
public:
    static constexpr int Version = 1;
    static nlohmann::json Header(const Platform::LaunchOptions& options, const std::string& contentHash);
};

// Writes a recording while the run plays.
class ReplayRecorder {
public:
    ReplayRecorder();
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    bool Open(const std::string& path, const Platform::LaunchOptions& options,
              const std::string& contentHash);
    void Attach(Platform::SceneHost& host);
    // Writes the last line and closes the file; false when it could not all be written.
    bool Finish();

private:
    void Record();

    Platform::OutputFile _file;
    Platform::SceneHost* _host = nullptr;
    int _hook = 0;
    long _frames = 0;
    InputSnapshot _last;
};

// Plays a recording's input back through the devices' path, frame by frame.
class ReplayPlayer {
public:
    ReplayPlayer() = default;
    ~ReplayPlayer();
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    // Frames a second of a window's replay at pace 1.
    static constexpr double BaseFrameRate = 60.0;

    // Reads the file and puts its seed and flags into `options`. False, with the reason
    // logged, when it cannot be read or was recorded on other content. In a window the
    // asked --speed is the pace it is shown at, any from 0.01 to 20.
    bool Load(const std::string& path, const std::string& contentHash, Platform::LaunchOptions& options);
    void Attach(Platform::SceneHost& host);
    void Detach();

private:
    void Play();
    bool ReadFrames(std::istream& in, const std::string& path);

    Platform::SceneHost* _host = nullptr;
    int _hook = 0;
    size_t _frame = 0;
    double _pace = 1.0;
    // Index i holds frame i + 1 as the game read it.
    std::vector<InputSnapshot> _frames;
};
