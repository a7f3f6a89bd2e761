// front_tone_probe FREQUENCY SECONDS: plays one tone through the program's OpenAL player and waits
// until it has sounded. Exit 77 when there is no sound device to play it on.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "console/front/openal_sound.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: front_tone_probe FREQUENCY SECONDS\n");
        return 2;
    }
    double frequency = std::atof(argv[1]);
    double seconds = std::atof(argv[2]);
    lm::OpenAlSound sound;
    if (!sound.available()) {
        std::fprintf(stderr, "no sound device\n");
        return 77;
    }
    double left = sound.play(frequency, seconds, 0);
    std::this_thread::sleep_for(std::chrono::duration<double>(left + 0.3));
    return 0;
}
