#include "app/startup.h"

#include <string>

#include "app/win_main.h"
#include "core/app_state.h"
#include "core/frame_timer.h"
#include "core/ini_file.h"
#include "core/random.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/window.h"

GameSettings gameSettings;
int32_t renderWidth = 640;
int32_t renderHeight = 480;
int32_t execStageCount = 7;

namespace {

constexpr int32_t kLowestStartVolume = 7499;

int32_t ReadLe32(const std::string& bytes, size_t offset) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) {
    value = (value << 8) | static_cast<unsigned char>(bytes[offset + static_cast<size_t>(i)]);
  }
  return static_cast<int32_t>(value);
}

void AppendLe32(std::string& bytes, int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
}

}  // namespace

int32_t ReadExecSettings() {
  IniFile ini;
  if (ini.Open("Data//Ini//Pelumia.ini") == 0) return 0;
  int value = 1;
  fullScreen = ini.GetInt("EXEC", "fullmode", &value) != 0 ? value : 1;
  value = 7;
  execStageCount = ini.GetInt("EXEC", "numstage", &value) != 0 ? value : 7;
  return 1;
}

int32_t LoadGameSettings() {
  std::string bytes;
  if (!plat::ReadWholeFile("game.cfg", bytes) || bytes.size() < kGameSettingsSize) return 0;
  gameSettings.musicVolume = ReadLe32(bytes, 0);
  gameSettings.musicMuted = ReadLe32(bytes, 4);
  gameSettings.soundVolume = ReadLe32(bytes, 8);
  gameSettings.soundMuted = ReadLe32(bytes, 12);
  gameSettings.controlMode = ReadLe32(bytes, 16);
  return 1;
}

int32_t SaveGameSettings() {
  joystickMode = gameSettings.controlMode == 2 ? 1 : 0;
  std::string bytes;
  AppendLe32(bytes, gameSettings.musicVolume);
  AppendLe32(bytes, gameSettings.musicMuted);
  AppendLe32(bytes, gameSettings.soundVolume);
  AppendLe32(bytes, gameSettings.soundMuted);
  AppendLe32(bytes, gameSettings.controlMode);
  return plat::WriteFileAtomically("game.cfg", bytes.data(), bytes.size()) ? 1 : 0;
}

int32_t CreateMainWindow(int32_t width, int32_t height, int32_t /*bpp*/) {
  mainWindow = plat::CreateMainWindow("Pelumia", "Pelumia", width, height, MainWndProc);
  if (mainWindow == nullptr) return 0;
  plat::SetMainWindowFullScreen(fullScreen != 0);
  plat::ShowMainWindow(plat::ShowCommand::Show);
  renderWidth = width;
  renderHeight = height;
  if (fullScreen == 0) clientRectOnScreen = plat::ClientRectOnScreen();
  frameTimer.SetFps(60);
  surfacesCreated = 1;
  appActive = 1;
  return 1;
}

int32_t InitGame(int32_t width, int32_t height, int32_t bpp) {
  if (ReadExecSettings() == 0) return 0;
  if (LoadGameSettings() == 0) gameSettings = GameSettings{};
  if (gameSettings.musicVolume < kLowestStartVolume) gameSettings.musicVolume = kLowestStartVolume;
  if (gameSettings.soundVolume < kLowestStartVolume) gameSettings.soundVolume = kLowestStartVolume;
  if (CreateMainWindow(width, height, bpp) == 0) return 0;
  if (fullScreen == 0) plat::ShowCursor(true);
  SaveGameSettings();
  GameSrand(plat::NowMs());
  return 1;
}

void ShutdownGame() {
  if (fullScreen == 0) plat::ShowCursor(false);
}
