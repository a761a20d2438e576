// Full-screen picture viewers over sprite files (one sprite = one page):
// the title stills (credits, demo end) and the tutorial, which also holds
// the switch of the debug mode.
#pragma once
#include <cstdint>

// Title stills: 0 "Credit.tsi", 1 "DemoEnd.tsi" under "Data//SSI//". With
// timeoutMs non-zero, a confirm on the last page (or opening a file of one
// page) starts a time-out after which the viewer closes. 28 when the player
// left or the time-out ran out, 9 on the quit message or a load failure.
int32_t TitleStillScene(int32_t index, uint32_t timeoutMs);

// The tutorial viewer ("Tutorial.vsi"). 28 when the player left, 9 on the
// quit message or a load failure.
int32_t ViewStillScene(int32_t index);

// The debug-mode switch keys (scan codes): the trigger that opens the key
// entry, the key that closes it, and the two sequences.
constexpr int32_t kDebugOnSequenceLength = 9;
constexpr int32_t kDebugOffSequenceLength = 6;
constexpr int32_t kDebugEntryMaxKeys = 10;
extern const uint8_t kDebugTriggerKey;
extern const uint8_t kDebugCloseKey;
extern const uint8_t kDebugOnSequence[kDebugOnSequenceLength];
extern const uint8_t kDebugOffSequence[kDebugOffSequenceLength];
