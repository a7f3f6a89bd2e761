// The console's tones through OpenAL Soft. Without a sound device the tones are silent, and
// nothing is printed over the screen.
#pragma once

#include <cstdint>
#include <vector>

namespace lm {

// One tone as 16-bit mono samples: a square wave, as the PC speaker makes it. Frequencies the
// sample rate cannot carry give silence of the same length.
std::vector<int16_t> square_wave(double frequency, double seconds, int sample_rate, int16_t amplitude);

class OpenAlSound {
public:
    static constexpr int SAMPLE_RATE = 44100;
    static constexpr int16_t AMPLITUDE = 6000;
    // The range of frequencies the PC's tone generator accepts; others are rests.
    static constexpr double LOWEST_FREQUENCY = 37;
    static constexpr double HIGHEST_FREQUENCY = 32767;

    // Opens the default device (quietly: the audio libraries report a missing device on stderr).
    OpenAlSound();
    ~OpenAlSound();
    OpenAlSound(const OpenAlSound&) = delete;
    OpenAlSound& operator=(const OpenAlSound&) = delete;

    bool available() const { return source_ != 0; }
    // Queues a tone after those still playing. Returns the seconds from now until all queued tones
    // have played (just the tone's length when there is no device, so pacing stays the same).
    double play(double frequency, double seconds, double now);
    // Called while the program waits: once every tone has played, the device is paused, so that
    // its mixer does not keep a core busy mixing silence.
    void rest(double now);

private:
    void reclaim_played_buffers();
    void start_if_stopped();

    // ALCdevice and ALCcontext, kept opaque so that the audio headers stay in one file.
    void* device_ = nullptr;
    void* context_ = nullptr;
    unsigned source_ = 0;
    double queued_until_ = 0;  // on the caller's clock
    // alcDevicePauseSOFT and alcDeviceResumeSOFT, when the device offers them.
    void* pause_device_ = nullptr;
    void* resume_device_ = nullptr;
    bool paused_ = false;
};

}  // namespace lm
