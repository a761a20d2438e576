// The SDL backend's sound start-up, on whatever sound hardware this machine
// has (none on a build server): what reaches stderr is the game's own line at
// most, never the ALSA library's complaints while SDL looks for a device.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/audio_backend.h"

TEST(SdlAudio, OpeningTheDevicePrintsNoLineOfTheAlsaLibrary) {
  std::FILE* capture = std::tmpfile();
  ASSERT_NE(capture, nullptr);
  std::fflush(stderr);
  const int saved = dup(2);
  ASSERT_GE(saved, 0);
  ASSERT_GE(dup2(fileno(capture), 2), 0);
  // The process's mixer lives as long as the process: the device keeps
  // playing it after the test.
  const bool opened = plat::sdl::OpenAudioDevice(plat::TheMixer());
  std::fflush(stderr);
  dup2(saved, 2);
  close(saved);

  std::string printed;
  std::rewind(capture);
  char line[512];
  while (std::fgets(line, sizeof line, capture) != nullptr) printed += line;
  std::fclose(capture);
  EXPECT_TRUE(opened) << "not even the dummy driver opened: " << printed;
  EXPECT_EQ(printed.find("ALSA lib"), std::string::npos) << printed;
  // Our own line, when there is one, is the only line.
  if (!printed.empty()) {
    EXPECT_EQ(printed.rfind("Pelumia: ", 0), 0u) << printed;
    EXPECT_EQ(printed.find('\n'), printed.size() - 1) << printed;
  }
}
