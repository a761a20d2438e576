// The headless backend's event script.
//
// A script is a text file (PELUMIA_SCRIPT) of one directive per line; "#"
// starts a comment. Lines that start with a number are events; the number is
// the frame (count of presented frames) at which the event happens:
//
//   watchdog 600          post quit after 600 frames
//   clock-start 4294960000  start the virtual clock here
//   clock-step 1          milliseconds the virtual clock advances per read
//   10 close              the user closes the window at frame 10
//   20 focus-lost         / 25 focus-gained
//   30 move 100 50        the window moves
//   40 quit               post the quit message
//
// Other services register their own verbs (key presses, mouse moves, frame
// dumps, the pixel layout) when they start; a line whose verb is not known yet
// waits for it. Their meaning is documented in the README.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace plat::headless {

struct ScriptLine {
  uint32_t frame = 0;       // for events; 0 for settings lines
  bool isEvent = false;
  std::string verb;
  std::vector<std::string> args;
  int lineNumber = 0;
};

// A verb's handler runs when its line is due (events) or at load (settings).
// It returns false when the arguments are wrong; the load then fails with the line.
using VerbHandler = std::function<bool(const ScriptLine& line)>;
void RegisterVerb(const std::string& verb, VerbHandler handler);

// Parses a script. On failure returns false with a message naming the line.
bool LoadScript(const std::string& text, std::string& error);
bool LoadScriptFile(const std::string& path, std::string& error);

// Runs the events due at this frame (called from EndOfFrame).
void RunEventsForFrame(uint32_t frame);

// Parses an integer argument (decimal or 0x hex); false when it is not one.
bool ParseIntArg(const std::string& text, int64_t& out);

void ClearScript();

}  // namespace plat::headless
