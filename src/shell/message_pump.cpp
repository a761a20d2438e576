#include "shell/message_pump.h"

#include "core/app_state.h"
#include "input/game_actions.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "platform/window.h"

PumpResult PumpScreenMessages() {
  plat::Message message;
  while (plat::PeekMessage(message)) {
    if (!plat::GetMessage(message)) return PumpResult::Quit;
    plat::DispatchMessage(message);
  }
  if (appActive == 0) {
    // Nothing to do until the focus comes back. The headless backend counts
    // these passes like frames so that a script can give the focus back.
    if (plat::IsHeadless()) {
      plat::EndOfFrame();
    } else {
      plat::SleepMs(5);
    }
    return PumpResult::Inactive;
  }
  if (joystickMode != 0) UpdateJoystickActions();
  return PumpResult::Active;
}
