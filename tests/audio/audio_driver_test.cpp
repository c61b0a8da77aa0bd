/*
 * Exercises how audio drivers are registered, listed and made current, with a headless output
 * standing in for a real device. Each test turns the headless output on before it starts the
 * Sonvra module, because the module looks at the outputs when it registers its drivers. The
 * current driver is shared by the whole process: selecting by name, loading a sound or asking for
 * the current driver can all settle it, and Null takes over when nothing else opens.
 */
#include "audio/audio_driver.h"

#include <gtest/gtest.h>

#include "audio/modules.h"
#include "audio/sonvra_driver.h"
#include "audio/sound.h"
#include "platform/audio_playback.h"
#include "sonvra_test_support.h"
#include "tests/support/own_process.h"

namespace {

std::vector<TString> names(std::initializer_list<const char*> list) {
  std::vector<TString> out;
  for (const char* n : list) out.push_back(Str(n));
  return out;
}

TEST(AudioDrivers, ListedNewestFirstWithTheStreamingDriverWhenItsOutputExists) {
  UseHeadlessAudioOutput();
  InitSonvraDriverModule();
  EXPECT_EQ(ListAudioDrivers(),
            names({"Sonvra", "Sonvra Multimedia", "Sonvra DirectSound", "Null"}));
  EXPECT_EQ(HasAudioDriver(Str("SONVRA directsound")), 1);
  EXPECT_EQ(HasAudioDriver(Str("Sonvra Wave")), 0);
}

TEST(AudioDrivers, SelectingIgnoresCaseAndAnUnknownNameLeavesTheSilentDriver) {
  UseHeadlessAudioOutput();
  InitSonvraDriverModule();
  EXPECT_EQ(SelectAudioDriver(Str("sonvra multimedia")), 1);
  EXPECT_EQ(CurrentAudioDriver()->DriverName(), Str("Sonvra Multimedia"));
  EXPECT_EQ(SelectAudioDriver(Str("Sonvra DirectSound")), 1);
  EXPECT_EQ(CurrentAudioDriver()->DriverName(), Str("Sonvra DirectSound"));
  EXPECT_EQ(SelectAudioDriver(Str("no such driver")), 0);
  EXPECT_EQ(CurrentAudioDriver()->DriverName(), Str("Null"));
}

TEST(AudioDrivers, FirstUseSelectsSonvra) {
  UseHeadlessAudioOutput();
  InitSonvraDriverModule();
  // No driver is named in this test; loading a sound is the use that has to bring one up.
  const auto sound = LoadSoundFile(sonvratest::sample_of({1, 2, 3, 4}, 2, 44100), 0);
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(CurrentAudioDriver()->DriverName(), Str("Sonvra"));
  EXPECT_TRUE(CurrentAudioDriver().Is<TSonvraAudioDriver>());
  ShutdownAudioDriver();
  // Forgotten: the next use selects again.
  EXPECT_EQ(CurrentAudioDriver()->DriverName(), Str("Sonvra"));
}

TEST(AudioDrivers, WithoutAnyOutputNullBecomesCurrentAndSoundsStaySilent) {
  // Which drivers register is decided when the module starts, once per process.
  owntest::InOwnProcess([] {
    UseHeadlessAudioOutput();
    // Has to come before the module starts, or Sonvra DirectSound would still be registered and
    // the list below would have four names.
    SetHeadlessAudioAvailable(false);
    InitSonvraDriverModule();
    EXPECT_EQ(ListAudioDrivers(), names({"Sonvra", "Sonvra Multimedia", "Null"}));
    const auto sound = LoadSoundFile(sonvratest::sample_of({1, 2, 3, 4}, 2, 44100), SOUNDFLAG_LOOP);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(CurrentAudioDriver()->DriverName(), Str("Null"));
    const auto channel = PlaySoundOn(sound, nullptr);
    ASSERT_NE(channel, nullptr);
    // The Null driver hands out a real channel object, but nothing plays on it, so each call
    // reports 0 instead of failing.
    EXPECT_EQ(ChannelActive(channel), 0);
    EXPECT_EQ(SetChannelGain(channel, 0.5f), 0);
    EXPECT_EQ(HaltChannel(channel), 0);
    // Being listed does not mean a driver can open: Sonvra is in the list above, yet selecting it
    // returns 0 and Null stays current.
    EXPECT_EQ(SelectAudioDriver(Str("Sonvra")), 0);
    EXPECT_EQ(CurrentAudioDriver()->DriverName(), Str("Null"));
  });
}

TEST(AudioDrivers, SoundFromAMissingFileIsNull) {
  UseHeadlessAudioOutput();
  InitSonvraDriverModule();
  InitOggLoaderModule();
  EXPECT_EQ(LoadSoundFile(Str("/no/such/file.ogg"), 0), nullptr);
}

}  // namespace
