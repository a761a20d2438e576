// The program's entry and its window procedure.
#pragma once
#include <cstdint>

#include "platform/window.h"

// How the last WinMain ended; main turns it into the exit status.
enum class WinMainEnd { NotRun, Normal, AnotherInstance, StartupFailed };
extern WinMainEnd winMainEnd;

// 0 when another instance runs or start-up fails, 1 after a normal end.
int32_t WinMain();

intptr_t MainWndProc(const plat::Message& message);

// ShutdownGame, then the desktop's display mode back: the destroy handler.
void ShutdownAndRestoreDisplay();
