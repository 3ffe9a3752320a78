// The tone generator through an SDL audio device that rests when quiet and is opened again
// by the next sound, on a device of the test's whose callback the test calls.

#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace keyfox {
namespace {

// SDL's device without PulseAudio, on SDL's dummy driver; the environment as it was after.
class SdlDeviceOnly {
 public:
  SdlDeviceOnly() {
    Set(SdlAudio::kOutputVariable, "sdl");
    Set("SDL_AUDIODRIVER", "dummy");
  }
  ~SdlDeviceOnly() {
    for (const auto& [name, value] : saved_) {
      if (value.has_value()) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }
  SdlDeviceOnly(const SdlDeviceOnly&) = delete;
  SdlDeviceOnly& operator=(const SdlDeviceOnly&) = delete;

 private:
  void Set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    saved_.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
    setenv(name, value, 1);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// The default device as a test plays it: at `deviceRate`, where the program allows that,
// its callback called by the test.
struct ScriptedDevice {
  int deviceRate = 48000;
  int opened = 0;
  int playedRate = 0;  // the rate the device was opened at
  SDL_AudioSpec wanted{};

  AudioDeviceOpener Opener() {
    return [this](const SDL_AudioSpec& asked, SDL_AudioSpec& obtained, int allowedChanges) {
      ++opened;
      wanted = asked;
      obtained = asked;
      // Without leave to change the rate SDL converts to the device's.
      if ((allowedChanges & SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0) obtained.freq = deviceRate;
      playedRate = obtained.freq;
      return static_cast<SDL_AudioDeviceID>(opened);
    };
  }
  // The device asks for `seconds` of sound at the rate it was opened with.
  void Play(double seconds) {
    std::vector<float> buffer(static_cast<std::size_t>(seconds * wanted.freq));
    wanted.callback(wanted.userdata, reinterpret_cast<Uint8*>(buffer.data()),
                    static_cast<int>(buffer.size() * sizeof(float)));
  }
};

TEST(SdlAudioTest, SoundsThatWakeARestingDeviceOfAnotherRateAreAllHeard) {
  const SdlDeviceOnly environment;
  ScriptedDevice device;
  SdlAudio audio(device.Opener());
  ASSERT_TRUE(audio.HasDevice());
  device.Play(SdlAudio::kRestAfterSeconds + 0.1);
  audio.RestWhenQuiet();
  ASSERT_TRUE(audio.Resting());

  // Meanwhile the default device became one of another rate.
  device.deviceRate = 44100;
  const ToneFeed::Ticket tone = audio.Queue(1000, 1);
  const ToneFeed::Ticket gap = audio.Queue(0, 1);
  audio.Flush();
  ASSERT_FALSE(audio.Resting());
  EXPECT_EQ(device.opened, 2);
  EXPECT_EQ(audio.SampleRate(), 48000);
  EXPECT_EQ(device.playedRate, audio.SampleRate());
  device.Play(0.01);
  EXPECT_TRUE(audio.Heard(tone));
  EXPECT_FALSE(audio.Heard(gap));
  device.Play(1 / 18.2);
  EXPECT_TRUE(audio.Heard(gap));
}

}  // namespace
}  // namespace keyfox
