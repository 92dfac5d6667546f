#pragma once

#include "tools/soundbaker/SampleBuffer.h"

namespace SoundBaker {

// The background music: sixteen bars of A minor, F, C, G at 120 beats a minute
// (32 seconds) with pad, bass, arpeggio, lead and light drums. It loops without a
// seam: the arrangement is rendered twice and the second pass is kept, so notes
// and echoes ringing over the loop point are already in its opening.
class MusicTrack {
public:
    static constexpr double Tempo = 120;
    static constexpr int Bars = 16;
    static constexpr double BeatSeconds = 60.0 / Tempo;
    static constexpr double BarSeconds = 4 * BeatSeconds;
    static constexpr double LoopSeconds = Bars * BarSeconds;

    static SampleBuffer Render();

private:
    static void Arrange(SampleBuffer& mix, SampleBuffer& lead, double offset);
};

} // namespace SoundBaker
