/*
 * Turns voice commands into sound and reports progress back. Apply changes the voices and Mix
 * moves them on; both work on plain, unlocked voice state and so must run on the same thread or be
 * kept apart. Publish and Finish copy the outcome into atomic reports, which HasEnded and Position
 * read from the game thread. A clip's samples are borrowed pointers, so their owner must keep them
 * until the voice is reported ended or its stop is reported applied.
 */
#include "platform/audio/AudioMixer.h"

#include "platform/audio/AudioSamples.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Platform {

namespace {
constexpr double FixedOne = 4294967296.0; // 2^32
constexpr float MaxPitch = 64.0f;

// Clip frames become 32.32 fixed point: 1.5 turns into 0x180000000, whole frame 1 above and one
// half below. Negative positions become 0.
uint64_t ToFixed(double frames) {
    return frames <= 0 ? 0 : static_cast<uint64_t>(frames * FixedOne);
}

// The finite check comes first because std::clamp lets NaN through, and one NaN gain would spoil
// the whole sum.
float SafeGain(float gain) {
    return std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 0.0f;
}
float SafePitch(float pitch) {
    return std::isfinite(pitch) ? std::clamp(pitch, 0.0f, MaxPitch) : 0.0f;
}
} // namespace

AudioMixer::AudioMixer(int outputRate, int voiceCapacity)
    : _outputRate(outputRate > 0 ? outputRate : 48000), _voices(std::max(1, voiceCapacity)),
      _reports(std::make_unique<Report[]>(_voices.size())) {}

void AudioMixer::SetMasterGain(float gain) {
    _masterGain.store(SafeGain(gain), std::memory_order_relaxed);
}

// The curve leaves the knee with slope 1, so there is no kink. A sample of 1.0 is 0.1 above the
// knee with 0.1 of room, giving 0.9 + 0.1 * tanh(1), about 0.976.
float AudioMixer::Limit(float sample) {
    float a = std::fabs(sample);
    if (a <= LimiterKnee) {
        return sample;
    }
    constexpr float room = 1.0f - LimiterKnee;
    return std::copysign(LimiterKnee + room * std::tanh((a - LimiterKnee) / room), sample);
}

void AudioMixer::SetParams(Voice& v, const VoiceParams& p) {
    v.gain = SafeGain(p.gain);
    v.loop = p.loop;
    v.paused = p.paused;
    // Rounding the step up means a voice never outlasts its clip by a rounding error:
    // at the frame the clip's time is used up, it has ended.
    v.step =
        static_cast<uint64_t>(std::ceil(static_cast<double>(SafePitch(p.pitch)) * v.rateRatio * FixedOne));
}

void AudioMixer::Apply(const VoiceCommand& c) {
    if (c.slot >= 0 && c.slot < VoiceCapacity()) {
        Voice& v = _voices[c.slot];
        // A command may arrive after its voice ended or its slot was given to a newer voice; the
        // id check makes it do nothing then.
        bool matches = v.active && v.id == c.voiceId;
        switch (c.kind) {
        case VoiceCommand::Kind::Start:
            // A start on a slot that is still active replaces its voice, so it must not be counted
            // twice.
            if (!v.active) {
                _active.fetch_add(1, std::memory_order_relaxed);
            }
            v.active = true;
            v.id = c.voiceId;
            v.samples = c.pcm16 != nullptr ? nullptr : c.samples;
            v.pcm16 = c.pcm16;
            v.frames = c.frames;
            v.channels = c.channels == 2 ? 2 : 1;
            // A 44100 Hz clip on a 48000 Hz output moves 0.91875 clip frames per output frame. An
            // unknown rate is taken as the output rate, a ratio of 1.
            v.rateRatio = static_cast<double>(c.sampleRate > 0 ? c.sampleRate : _outputRate) / _outputRate;
            v.position = ToFixed(c.position);
            SetParams(v, c.params);
            // The gain starts at its target, so the first buffer does not ramp from whatever the
            // slot's previous voice left behind.
            v.currentGain = v.gain * MasterGain();
            _reports[c.slot].id.store(c.voiceId, std::memory_order_relaxed);
            Publish(c.slot);
            // This also ends a clip of 0 frames. MixVoice relies on that, since it uses frames - 1
            // and takes the remainder by the clip's length.
            if ((v.samples == nullptr && v.pcm16 == nullptr) || v.position >= (uint64_t(v.frames) << 32)) {
                Finish(c.slot);
            }
            break;
        case VoiceCommand::Kind::Update:
            if (matches) {
                SetParams(v, c.params);
            }
            break;
        case VoiceCommand::Kind::Seek:
            if (matches) {
                v.position = ToFixed(c.position);
                Publish(c.slot);
                // Seeking to the end finishes a looping voice too; wrapping happens only while
                // mixing.
                if (v.position >= (uint64_t(v.frames) << 32)) {
                    Finish(c.slot);
                }
            }
            break;
        // A stop leaves endedId alone, so HasEnded stays false for it. The sender recognises a
        // finished stop by its sequence number.
        case VoiceCommand::Kind::Stop:
            if (matches) {
                v.active = false;
                v.samples = nullptr;
                v.pcm16 = nullptr;
                _active.fetch_sub(1, std::memory_order_relaxed);
            }
            break;
        }
    }
    // Even a command with an invalid slot or a stale id counts as applied, or its sender would
    // wait for it forever. The release makes the changes above visible to a thread that reads this
    // sequence, including that a stopped voice has let go of its samples.
    _applied.store(c.sequence, std::memory_order_release);
}

void AudioMixer::Publish(int slot) {
    _reports[slot].position.store(_voices[slot].position, std::memory_order_relaxed);
}

void AudioMixer::Finish(int slot) {
    Voice& v = _voices[slot];
    v.active = false;
    v.samples = nullptr; // from here on the game thread may free the clip
    v.pcm16 = nullptr;
    _active.fetch_sub(1, std::memory_order_relaxed);
    _reports[slot].position.store(0, std::memory_order_relaxed);
    // This store must stay last: whoever sees the id through HasEnded may release the clip, so no
    // sample may be read after it.
    _reports[slot].endedId.store(v.id, std::memory_order_release);
}

bool AudioMixer::HasEnded(int slot, uint64_t voiceId) const {
    return slot >= 0 && slot < VoiceCapacity() &&
           _reports[slot].endedId.load(std::memory_order_acquire) == voiceId;
}

// The id is compared first because a slot is reused, and the position of another voice would look
// just as valid.
double AudioMixer::Position(int slot, uint64_t voiceId) const {
    if (slot < 0 || slot >= VoiceCapacity() || _reports[slot].id.load(std::memory_order_acquire) != voiceId) {
        return -1;
    }
    return static_cast<double>(_reports[slot].position.load(std::memory_order_relaxed)) / FixedOne;
}

namespace {
float Read(float s) {
    return s;
}
float Read(int16_t s) {
    return AudioSamples::FromPcm16(s);
}
} // namespace

// Sample format and channel count are chosen once per buffer, so the inner loops are compiled
// without those tests.
bool AudioMixer::MixVoice(Voice& v, float* out, int frames, float master) {
    if (v.pcm16 != nullptr) {
        return v.channels == 1 ? MixVoice<1>(v, v.pcm16, out, frames, master)
                               : MixVoice<2>(v, v.pcm16, out, frames, master);
    }
    return v.channels == 1 ? MixVoice<1>(v, v.samples, out, frames, master)
                           : MixVoice<2>(v, v.samples, out, frames, master);
}

template <int ClipChannels, class Sample>
bool AudioMixer::MixVoice(Voice& v, const Sample* s, float* out, int frames, float master) {
    const uint64_t end = uint64_t(v.frames) << 32;
    const uint64_t lastPair = uint64_t(v.frames - 1) << 32; // below this, frame idx+1 exists
    const uint64_t step = v.step;
    const float target = v.gain * master;
    float g = v.currentGain;
    // The gain moves in equal steps across the buffer: from 1 to 0.5 over 500 frames, each frame
    // takes off 0.001.
    const float dg = (target - g) / static_cast<float>(frames);
    uint64_t pos = v.position;
    constexpr float fracScale = 1.0f / 4294967296.0f;

    int i = 0;
    while (i < frames) {
        if (pos >= end) {
            if (!v.loop) {
                v.position = pos;
                return false;
            }
            // The remainder keeps the overshoot, so a loop stays in time instead of restarting
            // exactly at frame 0.
            pos %= end;
            continue;
        }
        if (pos < lastPair) {
            // Interpolate freely until the read would need the frame past the clip's end.
            uint64_t room = lastPair - pos;
            // Division rounded up counts the steps that begin below lastPair: with 2.5 frames of
            // room and a step of 1, the reads at 0, 1 and 2 fit, so 3. A step of 0 never gets
            // there and would divide by zero, so it takes the rest of the buffer.
            uint64_t span = step == 0 ? uint64_t(frames - i) : (room + step - 1) / step;
            // The minimum is taken in 64 bits, as a tiny step can give a span too large for int.
            int count = static_cast<int>(std::min<uint64_t>(span, uint64_t(frames - i)));
            float* o = out + 2 * i;
            for (int k = 0; k < count; ++k) {
                // The high half is the frame and the low half the fraction: 0x180000000 reads
                // frame 1 and blends halfway to frame 2.
                uint32_t idx = static_cast<uint32_t>(pos >> 32);
                float frac = static_cast<float>(static_cast<uint32_t>(pos)) * fracScale;
                if constexpr (ClipChannels == 1) {
                    float a = Read(s[idx]);
                    float x = (a + (Read(s[idx + 1]) - a) * frac) * g;
                    o[0] += x;
                    o[1] += x;
                } else {
                    const Sample* p = s + 2 * idx;
                    float l = Read(p[0]);
                    float r = Read(p[1]);
                    o[0] += (l + (Read(p[2]) - l) * frac) * g;
                    o[1] += (r + (Read(p[3]) - r) * frac) * g;
                }
                o += 2;
                g += dg;
                pos += step;
            }
            i += count;
            continue;
        }
        // The last frame blends into the loop's start, or into silence.
        uint32_t idx = v.frames - 1;
        float frac = static_cast<float>(static_cast<uint32_t>(pos)) * fracScale;
        for (int c = 0; c < 2; ++c) {
            int ch = ClipChannels == 1 ? 0 : c;
            float a = Read(s[idx * ClipChannels + ch]);
            // Without a loop, a last sample of 0.8 at fraction 0.25 gives 0.6 on its way to
            // silence.
            float b = v.loop ? Read(s[ch]) : 0.0f;
            out[2 * i + c] += (a + (b - a) * frac) * g;
        }
        g += dg;
        pos += step;
        ++i;
    }
    v.position = pos;
    // Setting the target outright drops the rounding error that adding dg many times builds up.
    v.currentGain = target;
    // A voice that used up its clip exactly at the buffer's end is reported now, not one buffer
    // later.
    if (pos >= end) {
        if (!v.loop) {
            return false;
        }
        v.position = pos % end;
    }
    return true;
}

// One multiplication lands on the same position as stepping frame by frame in MixVoice, so voices
// end at the same time with or without sound.
bool AudioMixer::AdvanceVoice(Voice& v, int frames) {
    const uint64_t end = uint64_t(v.frames) << 32;
    v.position += v.step * static_cast<uint64_t>(frames);
    v.currentGain = v.gain * MasterGain();
    if (v.position >= end) {
        if (!v.loop) {
            return false;
        }
        v.position %= end;
    }
    return true;
}

void AudioMixer::Mix(float* out, int frames) {
    // MixVoice divides by the frame count, so an empty request must stop here.
    if (frames <= 0) {
        return;
    }
    // Clearing comes before the held check, since a held mixer must still deliver silence and the
    // voices below add to what is in the buffer.
    if (out != nullptr) {
        std::memset(out, 0, sizeof(float) * Channels * static_cast<size_t>(frames));
    }
    if (Held()) {
        return;
    }
    // Read once, so a volume change during the loop cannot give voices in the same buffer
    // different master gains.
    const float master = MasterGain();
    const int count = VoiceCapacity();
    for (int slot = 0; slot < count; ++slot) {
        Voice& v = _voices[slot];
        if (!v.active || v.paused) {
            continue;
        }
        bool alive = out == nullptr ? AdvanceVoice(v, frames) : MixVoice(v, out, frames, master);
        if (alive) {
            Publish(slot);
        } else {
            Finish(slot);
        }
    }
    // The limiter works on the finished sum; limiting voices one by one would still let their
    // total pass full scale.
    if (out != nullptr) {
        for (int i = 0; i < frames * Channels; ++i) {
            out[i] = Limit(out[i]);
        }
    }
}

} // namespace Platform
