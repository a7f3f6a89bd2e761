/*
 * Plays the console's tones through one OpenAL source. Each tone is rendered as a square-wave
 * buffer and queued behind those still queued, while queued_until_, on the caller's clock, marks
 * when the queue drains. play returns that time for pacing even when there is no device. Buffers
 * that finished playing are unqueued and deleted before each new tone and at destruction. Where
 * the device offers the pause extension, rest pauses it once the queue has drained, and play
 * resumes it.
 */
#include "console/front/openal_sound.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace lm {
namespace {

// Sends stderr to /dev/null while it lives: ALSA and OpenAL describe a missing device there, which
// would land in the middle of the terminal's screen.
class QuietStderr {
public:
    // stderr is pointed at /dev/null only when both the saved copy and /dev/null opened; otherwise
    // it is left as it was.
    QuietStderr() : saved_(dup(STDERR_FILENO)) {
        int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null_fd >= 0) dup2(null_fd, STDERR_FILENO);
        // stderr now holds its own copy of /dev/null, so this descriptor can go.
        if (null_fd >= 0) close(null_fd);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_;
};

}  // namespace

std::vector<int16_t> square_wave(double frequency, double seconds, int sample_rate, int16_t amplitude) {
    // The length rounds seconds times the rate: 0.25 s at 44100 gives 11025 samples. A length of
    // zero or less gives none.
    size_t count = seconds > 0 ? static_cast<size_t>(std::lround(seconds * sample_rate)) : 0;
    std::vector<int16_t> samples(count, 0);
    // Above half the sample rate (22050 Hz at 44100) the wave cannot be carried, so the buffer
    // stays silent at full length; so does a frequency of zero or less.
    if (frequency <= 0 || frequency * 2 > sample_rate) return samples;
    for (size_t i = 0; i < count; ++i) {
        // The phase is how far into its cycle the sample lies. At 441 Hz and 44100 samples a
        // second a cycle is 100 samples: 50 at +amplitude, then 50 at -amplitude.
        double phase = std::fmod(static_cast<double>(i) * frequency / sample_rate, 1.0);
        samples[i] = phase < 0.5 ? amplitude : static_cast<int16_t>(-amplitude);
    }
    return samples;
}

OpenAlSound::OpenAlSound() {
    // OpenAL Soft's own log would also go to stderr later, from its mixer.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    QuietStderr quiet;
    ALCdevice* device = alcOpenDevice(nullptr);
    device_ = device;
    if (!device) return;
    ALCcontext* context = alcCreateContext(device, nullptr);
    context_ = context;
    // Returning here leaves source_ at 0, so available() is false and play only keeps time.
    if (!context || !alcMakeContextCurrent(context)) return;
    alGetError();
    alGenSources(1, &source_);
    if (alGetError() != AL_NO_ERROR) source_ = 0;
    if (alcIsExtensionPresent(device, "ALC_SOFT_pause_device")) {
        pause_device_ = alcGetProcAddress(device, "alcDevicePauseSOFT");
        resume_device_ = alcGetProcAddress(device, "alcDeviceResumeSOFT");
        // Both pointers are kept only when both were found, so a paused device can always be
        // resumed.
        if (!pause_device_ || !resume_device_) pause_device_ = resume_device_ = nullptr;
    }
}

void OpenAlSound::rest(double now) {
    // The device is paused only once now has reached the end of the queue, and only once per rest.
    if (!available() || paused_ || !pause_device_ || now < queued_until_) return;
    reinterpret_cast<LPALCDEVICEPAUSESOFT>(pause_device_)(static_cast<ALCdevice*>(device_));
    paused_ = true;
}

OpenAlSound::~OpenAlSound() {
    if (source_) {
        alSourceStop(source_);
        reclaim_played_buffers();
        alDeleteSources(1, &source_);
    }
    alcMakeContextCurrent(nullptr);
    if (context_) alcDestroyContext(static_cast<ALCcontext*>(context_));
    if (device_) alcCloseDevice(static_cast<ALCdevice*>(device_));
}

void OpenAlSound::reclaim_played_buffers() {
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source_, 1, &buffer);
        alDeleteBuffers(1, &buffer);
    }
}

void OpenAlSound::start_if_stopped() {
    ALint state = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) alSourcePlay(source_);
}

double OpenAlSound::play(double frequency, double seconds, double now) {
    // A tone of no length queues nothing and returns the time left in the queue, never below zero.
    if (seconds <= 0) return std::max(0.0, queued_until_ - now);
    // A tone starts at the later of now and the queue's end. With the queue ending at 10.5, now at
    // 10.2 and a 0.3 s tone, the queue ends at 10.8 and play returns 0.6.
    queued_until_ = std::max(queued_until_, now) + seconds;
    if (!available()) return queued_until_ - now;
    bool audible = frequency >= LOWEST_FREQUENCY && frequency <= HIGHEST_FREQUENCY;
    std::vector<int16_t> samples = square_wave(audible ? frequency : 0, seconds, SAMPLE_RATE, AMPLITUDE);
    if (samples.empty()) return queued_until_ - now;
    if (paused_) {
        reinterpret_cast<LPALCDEVICERESUMESOFT>(resume_device_)(static_cast<ALCdevice*>(device_));
        paused_ = false;
    }
    reclaim_played_buffers();
    // Earlier errors are cleared so that the check below sees only this tone's. On failure the
    // buffer is deleted, but its time still counts.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, samples.data(), static_cast<ALsizei>(samples.size() * sizeof(int16_t)),
                 SAMPLE_RATE);
    alSourceQueueBuffers(source_, 1, &buffer);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return queued_until_ - now;
    }
    // A source that ran dry has stopped and must be started again; a playing one simply goes on
    // into the new buffer.
    start_if_stopped();
    return queued_until_ - now;
}

}  // namespace lm
