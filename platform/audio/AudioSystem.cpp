/*
 * Manages the voices' lives on the game thread and tells the mixer about them through numbered
 * commands. Start takes a free slot, keeps a reference to the clip and makes the slot busy; Stop
 * leaves it draining. Retire frees a slot when the mixer reports the voice's end or has applied
 * the stop. Until then the clip reference must stay, because the mixer reads the samples through
 * raw pointers. Handles pair a slot with a voice id, so an old handle cannot reach a newer voice
 * in the same slot.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/audio/SdlAudioDevice.h"
#include "platform/core/Log.h"
#include "platform/core/SceneHost.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Platform {

namespace {
std::unique_ptr<AudioDevice> OpenOutput(AudioSystem::Output output) {
    if (output == AudioSystem::Output::Device) {
        try {
            // A device that fails to open throws from its constructor; the game then runs on with
            // the null output, where voices still progress and end.
            return std::make_unique<SdlAudioDevice>(AudioSystem::MaxVoices);
        } catch (const std::exception& ex) {
            Log::Warning(std::string("Sound is off: ") + ex.what());
        }
    }
    return std::make_unique<NullAudioDevice>(AudioSystem::MaxVoices);
}
} // namespace

AudioSystem::AudioSystem(Output output) : AudioSystem(OpenOutput(output)) {}

AudioSystem::AudioSystem(std::unique_ptr<AudioDevice> device) : _device(std::move(device)) {
    // Throwing here leaves _current alone: the destructor does not run for an object whose
    // constructor failed, so the first system stays registered.
    if (_current != nullptr) {
        throw std::logic_error("Only one audio system may exist at a time.");
    }
    if (!_device) {
        _device = std::make_unique<NullAudioDevice>(MaxVoices);
    }
    // Slots and mixer voices share their indices, so there must be exactly as many of one as of
    // the other.
    _slots.resize(static_cast<size_t>(_device->Mixer().VoiceCapacity()));
    _current = this;
    if (SceneHost* host = SceneHost::Current()) {
        _host = host;
        // The clock is read now so that the first Hook passes on the time since construction, not
        // since the clock's zero.
        _lastClock = Time::UnscaledTime();
        _hookId = host->AddPhaseHook(FramePhase::Audio, [this] { Hook(); });
    }
}

AudioSystem::~AudioSystem() {
    // The stored host may be gone or replaced by now, so it is touched only while it is still the
    // current one.
    if (_hookId != 0 && SceneHost::Current() == _host) {
        _host->RemovePhaseHook(_hookId);
    }
    // The device goes first: once it is closed no thread reads the clips the slots hold.
    _device.reset();
    _current = nullptr;
}

void AudioSystem::Hook() {
    double now = Time::UnscaledTime();
    // A clock that jumped back counts as no time passed, as the device must not be advanced by a
    // negative span.
    double elapsed = now >= _lastClock ? now - _lastClock : 0.0;
    _lastClock = now;
    Advance(elapsed);
}

void AudioSystem::Advance(double seconds) {
    // The device moves first, so voices that end during this step can be retired in the same call.
    _device->Advance(seconds);
    Retire();
}

void AudioSystem::SetMasterVolume(float volume) {
    _masterVolume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    _device->Mixer().SetMasterGain(_masterVolume);
}

void AudioSystem::SetPaused(bool paused) {
    _paused = paused;
    _device->Mixer().SetHeld(paused);
}

// Paused voices count, while stopped ones and those that ended but are not yet retired do not.
int AudioSystem::PlayingVoices() const {
    int n = 0;
    for (size_t i = 0; i < _slots.size(); ++i) {
        n += IsAlive({static_cast<int>(i), _slots[i].id});
    }
    return n;
}

uint64_t AudioSystem::Send(VoiceCommand command) {
    // Numbers rise in the order of submission. A device must apply commands in that order, because
    // an applied number is taken to cover all commands before it.
    command.sequence = ++_sequence;
    _device->Submit(command);
    return command.sequence;
}

const AudioSystem::Slot* AudioSystem::Find(const VoiceHandle& voice) const {
    if (voice.slot < 0 || voice.slot >= static_cast<int>(_slots.size())) {
        return nullptr;
    }
    const Slot& s = _slots[static_cast<size_t>(voice.slot)];
    // The id check rejects handles from a slot's earlier voices; the state check rejects a voice
    // as soon as it is stopped.
    return s.state == SlotState::Busy && s.id == voice.id ? &s : nullptr;
}

void AudioSystem::Retire() {
    const AudioMixer& mixer = _device->Mixer();
    uint64_t applied = mixer.LastAppliedSequence();
    for (size_t i = 0; i < _slots.size(); ++i) {
        Slot& s = _slots[i];
        // A busy slot waits for its voice's end report. A draining one waits for its last command:
        // with the stop sent as 12, it is freed once the applied number reaches 12.
        bool done = (s.state == SlotState::Busy && mixer.HasEnded(static_cast<int>(i), s.id)) ||
                    (s.state == SlotState::Draining && applied >= s.lastSequence);
        if (done) {
            s.state = SlotState::Free;
            // This may drop the last reference to the clip, which is why it waits until the mixer
            // is done with the samples.
            s.clip.reset();
        }
    }
}

int AudioSystem::TakeFreeSlot() {
    auto scan = [this] {
        for (size_t i = 0; i < _slots.size(); ++i) {
            if (_slots[i].state == SlotState::Free) {
                return static_cast<int>(i);
            }
        }
        return -1;
    };
    // The first scan avoids Flush, which blocks, as long as a free slot is at hand.
    int slot = scan();
    if (slot < 0) {
        // Stopped voices free up once the mixer has seen their stop; make sure it has.
        _device->Flush();
        Retire();
        slot = scan();
    }
    return slot;
}

VoiceHandle AudioSystem::Start(std::shared_ptr<const AudioClip> clip, const VoiceParams& params,
                               double startFrame) {
    if (!clip || clip->Frames() == 0) {
        return {};
    }
    int slot = TakeFreeSlot();
    if (slot < 0) {
        // One warning covers a whole run of dropped sounds; the next successful start arms it
        // again.
        if (!_warnedFull) {
            _warnedFull = true;
            Log::Warning("Too many sounds at once (" + std::to_string(_slots.size()) + "); '" + clip->Name() +
                         "' and further new sounds are dropped until some end.");
        }
        return {};
    }
    _warnedFull = false;
    Slot& s = _slots[static_cast<size_t>(slot)];
    VoiceCommand c;
    c.kind = VoiceCommand::Kind::Start;
    c.slot = slot;
    c.voiceId = ++_nextVoiceId;
    c.params = params;
    // These pointers stay valid through the reference stored in the slot below, not through the
    // command.
    c.samples = clip->Samples().Floats();
    c.pcm16 = clip->Samples().Pcm16();
    c.frames = static_cast<uint32_t>(clip->Frames());
    c.channels = static_cast<uint8_t>(clip->Channels());
    c.sampleRate = clip->SampleRate();
    // A start frame equal to the clip's length is let through, and the mixer then ends the voice
    // at once.
    c.position = std::clamp(startFrame, 0.0, static_cast<double>(clip->Frames()));
    s.state = SlotState::Busy;
    s.id = c.voiceId;
    s.clip = std::move(clip);
    s.expectedPosition = c.position;
    // positionSequence marks the last command that moved the voice, lastSequence the last command
    // of any kind.
    s.lastSequence = s.positionSequence = Send(c);
    return {slot, c.voiceId};
}

void AudioSystem::Update(const VoiceHandle& voice, const VoiceParams& params) {
    if (Find(voice) == nullptr) {
        return;
    }
    VoiceCommand c;
    c.kind = VoiceCommand::Kind::Update;
    c.slot = voice.slot;
    c.voiceId = voice.id;
    c.params = params;
    // An update does not move the voice, so positionSequence stays and Position keeps trusting the
    // mixer's report.
    _slots[static_cast<size_t>(voice.slot)].lastSequence = Send(c);
}

void AudioSystem::Seek(const VoiceHandle& voice, double frame) {
    const Slot* found = Find(voice);
    if (found == nullptr) {
        return;
    }
    Slot& s = _slots[static_cast<size_t>(voice.slot)];
    VoiceCommand c;
    c.kind = VoiceCommand::Kind::Seek;
    c.slot = voice.slot;
    c.voiceId = voice.id;
    // A frame that is not finite becomes 0 before the clamp, which would pass NaN on.
    c.position = std::clamp(std::isfinite(frame) ? frame : 0.0, 0.0, static_cast<double>(s.clip->Frames()));
    s.expectedPosition = c.position;
    s.lastSequence = s.positionSequence = Send(c);
}

void AudioSystem::Stop(const VoiceHandle& voice) {
    if (Find(voice) == nullptr) {
        return;
    }
    Slot& s = _slots[static_cast<size_t>(voice.slot)];
    VoiceCommand c;
    c.kind = VoiceCommand::Kind::Stop;
    c.slot = voice.slot;
    c.voiceId = voice.id;
    // The slot must remember the stop's own number; an older one could free the clip while the
    // mixer still plays it.
    s.lastSequence = Send(c);
    s.state = SlotState::Draining;
}

bool AudioSystem::IsAlive(const VoiceHandle& voice) const {
    // The mixer is asked directly because Retire has not yet seen a voice that ended since the
    // last Advance.
    return Find(voice) != nullptr && !_device->Mixer().HasEnded(voice.slot, voice.id);
}

double AudioSystem::Position(const VoiceHandle& voice) const {
    if (!IsAlive(voice)) {
        return 0;
    }
    const Slot& s = _slots[static_cast<size_t>(voice.slot)];
    const AudioMixer& mixer = _device->Mixer();
    // Until the mixer has applied the last start or seek, its report is out of date. After a seek
    // to frame 48000 sent as number 20, the answer is 48000 while the mixer is still at 19.
    if (mixer.LastAppliedSequence() < s.positionSequence) {
        return s.expectedPosition;
    }
    double p = mixer.Position(voice.slot, voice.id);
    // A negative value means the slot's report belongs to another voice, so the requested position
    // stands in.
    return p < 0 ? s.expectedPosition : p;
}

} // namespace Platform
