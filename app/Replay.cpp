/*
 * Records a run's input to a file of JSON lines and plays it back frame by frame. The first line
 * holds the versions, content hash, seed and flags; then comes a line for each frame whose input
 * changed, and last an end line with the frame count. The recorder is used in the order Open,
 * Attach, one Record per frame, Finish. The player's Load checks the file and overwrites the
 * launch options before the run is set up, and after Attach each frame calls Play. Both hook into
 * the host and must let go while it still exists.
 */
#include "Replay.h"

#include "platform/app/Program.h"
#include "platform/core/Log.h"
#include "platform/core/SceneHost.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

#include <cmath>
#include <fstream>
#include <map>
#include <optional>

nlohmann::json ReplayFormat::Header(const Platform::LaunchOptions& o, const std::string& contentHash) {
    nlohmann::json flags = {{"scene", o.scene},
                            {"speed", o.speed},
                            {"horde", o.horde},
                            {"oneLife", o.oneLife},
                            {"window", {o.windowWidth, o.windowHeight}},
                            {"autopilot", o.autopilot},
                            {"randomSteering", o.randomSteering}};
    // Null stands for no limit; Load turns it back into an empty optional for the seconds.
    flags["seconds"] = o.seconds ? nlohmann::json(*o.seconds) : nlohmann::json(nullptr);
    flags["frames"] = o.frames ? nlohmann::json(*o.frames) : nlohmann::json(nullptr);
    return {{"replay", Version},
            {"program", Platform::Program::Version},
            {"contentHash", contentHash},
            {"seed", o.seed},
            {"flags", flags}};
}

ReplayRecorder::ReplayRecorder() : _file("recording") {}

// Only removes a hook that Finish has not. No end line is written here, and ReadFrames refuses a
// recording without one.
ReplayRecorder::~ReplayRecorder() {
    if (_host != nullptr) {
        _host->RemovePhaseHook(_hook);
    }
}

bool ReplayRecorder::Open(const std::string& path, const Platform::LaunchOptions& options,
                          const std::string& contentHash) {
    if (!_file.Open(path)) {
        return false;
    }
    _file.Write(ReplayFormat::Header(options, contentHash).dump() + "\n");
    return true;
}

void ReplayRecorder::Attach(Platform::SceneHost& host) {
    _host = &host;
    // At the frame's end the input is what every part of the frame read.
    _hook = host.AddPhaseHook(Platform::FramePhase::EndOfFrame, [this] { Record(); });
}

void ReplayRecorder::Record() {
    InputSnapshot now = InputSnapshot::Take();
    ++_frames;
    if (_frames == 1 || now != _last) {
        nlohmann::json line = now.Changes(_last, _frames == 1);
        line["frame"] = _frames;
        _file.Write(line.dump() + "\n");
        _last = now;
    }
}

bool ReplayRecorder::Finish() {
    // The hook goes first, so no frame can be written after the end line.
    if (_host != nullptr) {
        _host->RemovePhaseHook(_hook);
        _host = nullptr;
    }
    _file.Write(nlohmann::json{{"end", _frames}}.dump() + "\n");
    return _file.Close();
}

ReplayPlayer::~ReplayPlayer() {
    Detach();
}

bool ReplayPlayer::Load(const std::string& path, const std::string& contentHash,
                        Platform::LaunchOptions& options) {
    std::ifstream in(path);
    if (!in) {
        Platform::Log::Error("The replay " + path + " could not be opened.");
        return false;
    }
    std::string first;
    std::getline(in, first);
    // With exceptions turned off, bad JSON gives a discarded value; an empty file is caught by the
    // same check.
    nlohmann::json header = nlohmann::json::parse(first, nullptr, false);
    if (header.is_discarded() || !header.is_object() || header.value("replay", 0) != ReplayFormat::Version) {
        Platform::Log::Error("The replay " + path + " is not a recording this program can play.");
        return false;
    }
    std::string program = header.value("program", "?");
    std::string recorded = header.value("contentHash", "?");
    if (program != Platform::Program::Version || recorded != contentHash) {
        Platform::Log::Error("The replay " + path + " was recorded with program " + program + " on content " +
                             recorded + "; this is program " + Platform::Program::Version + " on content " +
                             contentHash + ". A replay plays only on the content it was recorded with.");
        return false;
    }
    // The value is a temporary that the const reference keeps alive. If the flags are missing, the
    // empty object makes the reads below throw, and the catch reports it.
    const nlohmann::json& flags = header.value("flags", nlohmann::json::object());
    // In a window the asked speed is the pace of watching; the game's step stays the recorded one.
    double askedSpeed = options.speed;
    try {
        options.seed = header.at("seed").get<uint64_t>();
        options.seedGiven = true;
        options.scene = flags.at("scene").get<std::string>();
        options.speed = flags.at("speed").get<double>();
        options.horde = flags.at("horde").get<int>();
        options.oneLife = flags.at("oneLife").get<bool>();
        options.windowWidth = flags.at("window").at(0).get<int>();
        options.windowHeight = flags.at("window").at(1).get<int>();
        options.seconds = flags.at("seconds").is_null()
                              ? std::nullopt
                              : std::optional<double>(flags["seconds"].get<double>());
    } catch (const nlohmann::json::exception& ex) {
        // Options read before the failure stay overwritten, so a caller must not start the run
        // after a false return.
        Platform::Log::Error("The replay " + path + " has a broken first line: " + ex.what());
        return false;
    }
    if (!options.headless && options.speed != 1.0) {
        Platform::Log::Error("The replay " + path + " was recorded at speed " +
                             std::to_string(options.speed) +
                             "; a window steps at speed 1, so it plays only with --headless.");
        return false;
    }
    // A pace of 1 makes Play leave the frame rate alone, as in every headless replay.
    _pace = options.headless ? 1.0 : askedSpeed;
    // The recording's input replaces the autopilot's and the player's.
    options.autopilot = false;
    options.randomSteering = false;
    if (!ReadFrames(in, path)) {
        return false;
    }
    // The run lasts as many frames as the recording reached, whatever frame limit its flags held.
    options.frames = static_cast<int>(_frames.size());
    return true;
}

// Spreads the recorded changes out to one full snapshot per frame, so Play can go by index. The
// line number starts at 1 because Load has already taken the header.
bool ReplayPlayer::ReadFrames(std::istream& in, const std::string& path) {
    InputSnapshot current;
    long lineNumber = 1;
    for (std::string text; std::getline(in, text);) {
        ++lineNumber;
        nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
        std::string where = path + ":" + std::to_string(lineNumber);
        if (line.is_object() && line.contains("end")) {
            long end = line["end"].is_number_integer() ? line["end"].get<long>() : -1;
            // The end may not lie before the last frame read, and the upper bound limits how far a
            // broken number can grow the list.
            if (end < static_cast<long>(_frames.size()) || end > 100000000) {
                Platform::Log::Error("The replay " + where + " ends at a frame it cannot have reached.");
                return false;
            }
            // The last input is held to the end: with a last change at 40 and an end of 100,
            // frames 41 to 100 repeat frame 40. Lines after this one are not read.
            _frames.resize(static_cast<size_t>(end), current);
            return true;
        }
        long frame = line.is_object() && line.contains("frame") && line["frame"].is_number_integer()
                         ? line["frame"].get<long>()
                         : -1;
        // The list's size is the number of the last frame stored, so frame numbers must rise
        // strictly. A line without a usable number arrives as -1 and fails here too.
        if (frame <= static_cast<long>(_frames.size()) || frame > 100000000 ||
            !InputSnapshot::Apply(line, current)) {
            Platform::Log::Error("The replay " + where + " is not a frame's input in order.");
            return false;
        }
        // Frames without a line held the input of the one before.
        _frames.resize(static_cast<size_t>(frame - 1), _frames.empty() ? InputSnapshot{} : _frames.back());
        // After frame 1, a line for frame 40 first fills frames 2 to 39 with frame 1's input and
        // then lands at index 39.
        _frames.push_back(current);
    }
    Platform::Log::Error("The replay " + path +
                         " stops before its last line; the recorded run did not finish.");
    return false;
}

void ReplayPlayer::Attach(Platform::SceneHost& host) {
    _host = &host;
    _frame = 0;
    // Reports made now arrive with the first frame, as a device's before it would.
    if (!_frames.empty()) {
        _frames[0].ReportFrom(InputSnapshot{});
    }
    _hook = host.AddPhaseHook(Platform::FramePhase::Input, [this] { Play(); });
}

void ReplayPlayer::Detach() {
    if (_host != nullptr) {
        _host->RemovePhaseHook(_hook);
        _host = nullptr;
    }
}

void ReplayPlayer::Play() {
    // Past the last frame nothing more is reported, so the devices keep their last state.
    if (_frame >= _frames.size()) {
        return;
    }
    if (_pace != 1.0) {
        // Held every frame: the game sets its own rate once when it boots.
        Platform::Time::SetTargetFrameRate(static_cast<int>(std::lround(BaseFrameRate * _pace)));
    }
    // The stick is read as it is set; every other report arrives with the next frame.
    Platform::Input::ReplayLeftStick(_frames[_frame].stick);
    // Sent one frame ahead, since reports take effect at the next frame's start. Attach has
    // already sent the first frame's, so the call for index 0 sends the changes to index 1.
    if (_frame + 1 < _frames.size()) {
        _frames[_frame + 1].ReportFrom(_frames[_frame]);
    }
    ++_frame;
}
