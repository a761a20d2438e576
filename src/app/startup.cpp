/*
 * Brings the program up and takes it down. InitGame runs its steps in order and returns 0 at the
 * first required step that fails: the EXEC settings, leftover temporary files, the saved settings,
 * the window with its graphics device and surfaces, input, interface sprites, then sound and
 * music. ShutdownGame releases music, sound, input, sprites and graphics, then the window. The
 * globals in app_state tell later steps and the window procedure what exists.
 */
#include "app/startup.h"

#include <cstdlib>
#include <string>

#include "app/win_main.h"
#include "audio/music_player.h"
#include "audio/sound_player.h"
#include "core/app_state.h"
#include "core/frame_timer.h"
#include "core/ini_file.h"
#include "core/random.h"
#include "graphics/blend.h"
#include "graphics/graphics_device.h"
#include "graphics/graphics_globals.h"
#include "graphics/present.h"
#include "input/game_actions.h"
#include "input/input_devices.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/window.h"
#include "round/round_state.h"
#include "round/run_state.h"
#include "round/save_files.h"
#include "shell/common_resources.h"
#include "shell/settings.h"

namespace {
// Saved music and sound volumes below this are raised to it at start: a saved 5000 becomes 7499,
// and a saved 9000 stays 9000.
constexpr int32_t kLowestStartVolume = 7499;
}  // namespace

int32_t ReadExecSettings() {
  IniFile ini;
  if (ini.Open("Data//Ini//Pelumia.ini") == 0) return 0;
  // Its keys have defaults, but a file without the section is not the game's.
  if (ini.RequireSection("EXEC") == 0) return 0;
  int value = 1;
  // GetInt writes value only on success, so a missing or non-numeric fullmode gives full screen
  // (1) and a missing numstage gives 7 stages.
  fullScreen = ini.GetInt("EXEC", "fullmode", &value) != 0 ? value : 1;
  value = 7;
  runState.stageCount = ini.GetInt("EXEC", "numstage", &value) != 0 ? value : 7;
  return 1;
}

// The render size is recorded only after the device opens. surfacesCreated is set last, and it
// lets the focus handler recreate surfaces only once they exist. Any device or surface failure
// returns 0 through ReportDirectXFailure.
int32_t CreateMainWindow(int32_t width, int32_t height, int32_t bpp) {
  mainWindow = plat::CreateMainWindow("Pelumia", "Pelumia", width, height, MainWndProc);
  if (mainWindow == nullptr) return 0;
  plat::SetMainWindowFullScreen(fullScreen != 0);
  plat::ShowMainWindow(plat::ShowCommand::Show);
  graphicsDevice = new GraphicsDevice();
  if (graphicsDevice->Open(mainWindow, fullScreen, width, height, bpp, 0, nullptr) != 0) {
    return ReportDirectXFailure();
  }
  renderWidth = width;
  renderHeight = height;
  if (CreateSurfaces() == 0) return ReportDirectXFailure();
  // Windowed only: the window procedure keeps this rectangle current on move and size.
  if (fullScreen == 0) clientRectOnScreen = plat::ClientRectOnScreen();
  stageMap.Reset(0);
  frameTimer.SetFps(60);
  surfacesCreated = 1;
  appActive = 1;
  return 1;
}

int32_t ReportDirectXFailure() {
  plat::ShowMainWindow(plat::ShowCommand::Hide);
  plat::MessageBox("DirectX init failed !!!", "Error");
  if (mainWindow != nullptr) plat::DestroyMainWindow();
  return 0;
}

void ReleaseGraphics() {
  appActive = 1;
  surfacesCreated = 0;
  frameTimer.Reset();
  stageMap.Free();
  DeleteSurfaces();
  delete graphicsDevice;
  graphicsDevice = nullptr;
}

int32_t InitGame(int32_t width, int32_t height, int32_t bpp) {
  ResetProgramState();
  if (ReadExecSettings() == 0) return 0;
  EnsureSaveFolder();
  // A write cut short by a kill leaves its temporary file beside its target.
  const std::string written[] = {"game.cfg", kAutoSavePath, kContinueRecordPath, ScreenshotFileName()};
  for (const std::string& path : written) plat::RemoveWriteLeftovers(path);
  // Settings that fail to load are replaced by defaults, and start-up goes on.
  if (LoadGameSettings() == 0) gameSettings = GameSettings{};
  if (gameSettings.musicVolume < kLowestStartVolume) gameSettings.musicVolume = kLowestStartVolume;
  if (gameSettings.soundVolume < kLowestStartVolume) gameSettings.soundVolume = kLowestStartVolume;
  // A static flag keeps the exit hook that restores the display mode to one registration, even
  // when InitGame runs more than once.
  if (fullScreen == 0 && ChangeDisplayMode(0, 0, 16) != 0) {
    static bool restoreRegistered = false;
    if (!restoreRegistered) std::atexit([] { RestoreDisplayMode(); });
    restoreRegistered = true;
  }
  if (CreateMainWindow(width, height, bpp) == 0) return 0;
  if (InitInput(mainWindow, gameSettings.controlMode, 1) == 0) {
    plat::ShowMainWindow(plat::ShowCommand::Hide);
    plat::MessageBox("DirectInput init failed !!!", "Error");
    return 0;
  }
  // A saved control mode of 1 (mouse) or 2 (joystick) falls back to 0 when its device bit is
  // absent from the mask.
  const uint32_t devices = GetInputDeviceMask();
  if ((gameSettings.controlMode == 1 && (devices & kMouseDeviceBit) == 0) ||
      (gameSettings.controlMode == 2 && (devices & kJoystickDeviceBit) == 0)) {
    gameSettings.controlMode = 0;
  }
  // The blend functions follow the primary surface's pixel layout: 565 when is565 is set, else
  // 555.
  InstallBlendFunctions(primarySurface->is565 != 0 ? kLayout565 : kLayout555);
  if (LoadInterfaceSprites() == 0) return 0;
  if (fullScreen == 0) plat::ShowCursor(true);
  soundPlayer.Init(mainWindow);
  soundPlayer.LoadSoundList("Data//Ini//SoundList.ini", 1, 1);
  musicPlayer.SetHwnd(mainWindow);
  SaveGameSettingsOrSay();
  GameSrand(plat::NowMs());
  return 1;
}

void ShutdownGame() {
  musicPlayer.ReleaseGraph();
  soundPlayer.ReleaseAll();
  ShutdownInput(mainWindow);
  FreeInterfaceSprites();
  if (fullScreen == 0) plat::ShowCursor(false);
  ReleaseGraphics();
  // The window goes last, so that a start after this one finds none. Its
  // destroy handler runs this once more, with everything above released
  // already, and gives the desktop mode back.
  if (mainWindow != nullptr) plat::DestroyMainWindow();
}
