/*
 * Loads a line-based script of verbs and arguments: a line without a frame number is a setting and
 * runs at load, a line starting with a number is an event queued for that frame and run by
 * RunEventsForFrame. Handlers sit in a map keyed by verb name, filled by RegisterCoreVerbs and by
 * services through RegisterVerb. A setting whose verb is not registered yet waits and runs when
 * RegisterVerb adds it. Events are queued whatever their verb and looked up only when due. A
 * handler returning false fails the load during loading, but afterwards only prints a message.
 */
#include "platform/script.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "platform/clock.h"
#include "platform/window.h"

namespace plat::headless {
namespace {

// A function-local static exists on first use, so a verb can be registered before any other
// initialization has run.
std::map<std::string, VerbHandler>& Verbs() {
  static std::map<std::string, VerbHandler> verbs;
  return verbs;
}

// Settings lines whose verb no service has registered yet: a service registers
// its verbs when it starts, which may be after the script was read.
std::multimap<std::string, ScriptLine>& PendingSettings() {
  static std::multimap<std::string, ScriptLine> pending;
  return pending;
}

// Keyed by frame; a multimap inserts a duplicate key after its equals, so events of one frame run
// in file order.
std::multimap<uint32_t, ScriptLine>& Events() {
  static std::multimap<uint32_t, ScriptLine> events;
  return events;
}

// Rejects negatives and values above 0xFFFFFFFF, so "-1" fails instead of wrapping.
bool ParseUnsigned(const std::string& text, uint32_t& out) {
  int64_t value = 0;
  if (!ParseIntArg(text, value) || value < 0 || value > 0xFFFFFFFFLL) return false;
  out = static_cast<uint32_t>(value);
  return true;
}

// The verbs of the window and the clock; other services add theirs.
void RegisterCoreVerbs() {
  static std::once_flag once;
  std::call_once(once, [] {
    auto& verbs = Verbs();
    // The core verbs ignore isEvent, so each works both as a setting and as an event.
    verbs["watchdog"] = [](const ScriptLine& line) {
      uint32_t frames = 0;
      if (line.args.size() != 1 || !ParseUnsigned(line.args[0], frames)) return false;
      SetWatchdog(frames);
      return true;
    };
    verbs["clock-start"] = [](const ScriptLine& line) {
      uint32_t ms = 0;
      if (line.args.size() != 1 || !ParseUnsigned(line.args[0], ms)) return false;
      SetClock(ms);
      return true;
    };
    verbs["clock-step"] = [](const ScriptLine& line) {
      uint32_t ms = 0;
      if (line.args.size() != 1 || !ParseUnsigned(line.args[0], ms)) return false;
      SetClockStep(ms);
      return true;
    };
    // calendar 2026-12-14 19:38:00: the wall clock stands still at that time,
    // in a zone without offset, so that save times do not vary between runs.
    verbs["calendar"] = [](const ScriptLine& line) {
      // tail catches any text after the last number: "14x" makes four conversions instead of three
      // and fails. StopCalendarAt can still refuse the parsed time.
      CalendarTime t;
      char tail = 0;
      return line.args.size() == 2 &&
             std::sscanf(line.args[0].c_str(), "%d-%d-%d%c", &t.year, &t.month, &t.day, &tail) == 3 &&
             std::sscanf(line.args[1].c_str(), "%d:%d:%d%c", &t.hour, &t.minute, &t.second, &tail) == 3 &&
             StopCalendarAt(t);
    };
    verbs["close"] = [](const ScriptLine& line) {
      if (!line.args.empty()) return false;
      RaiseClose();
      return true;
    };
    verbs["quit"] = [](const ScriptLine& line) {
      if (!line.args.empty()) return false;
      PostQuitMessage(0);
      return true;
    };
    verbs["focus-lost"] = [](const ScriptLine& line) {
      if (!line.args.empty()) return false;
      RaiseFocus(false);
      return true;
    };
    verbs["focus-gained"] = [](const ScriptLine& line) {
      if (!line.args.empty()) return false;
      RaiseFocus(true);
      return true;
    };
    verbs["move"] = [](const ScriptLine& line) {
      int64_t x = 0, y = 0;
      if (line.args.size() != 2 || !ParseIntArg(line.args[0], x) || !ParseIntArg(line.args[1], y))
        return false;
      RaiseMove(static_cast<int>(x), static_cast<int>(y));
      return true;
    };
  });
}

}  // namespace

// Core verbs are registered first, so a service that replaces one keeps its own handler. Each
// waiting setting for this verb then runs in file order; since loading is over, a failure is only
// printed. Those lines are then erased.
void RegisterVerb(const std::string& verb, VerbHandler handler) {
  RegisterCoreVerbs();
  Verbs()[verb] = handler;
  auto& pending = PendingSettings();
  const auto range = pending.equal_range(verb);
  for (auto it = range.first; it != range.second; ++it) {
    if (!handler(it->second)) {
      std::fprintf(stderr, "script line %d: bad arguments to '%s'\n", it->second.lineNumber,
                   verb.c_str());
    }
  }
  pending.erase(range.first, range.second);
}

// Base 0: "0x1C" is hex, "28" decimal and a leading 0 means octal, so "010" is 8. All the text
// must be consumed, and overflow fails through errno.
bool ParseIntArg(const std::string& text, int64_t& out) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 0);
  if (errno != 0 || end == nullptr || *end != '\0') return false;
  out = value;
  return true;
}

bool LoadScript(const std::string& text, std::string& error) {
  RegisterCoreVerbs();
  std::istringstream input(text);
  std::string raw;
  int number = 0;
  while (std::getline(input, raw)) {
    ++number;
    // '#' starts a comment anywhere on the line, so no argument can contain it.
    const size_t hash = raw.find('#');
    if (hash != std::string::npos) raw.erase(hash);
    std::istringstream words(raw);
    std::vector<std::string> tokens;
    for (std::string word; words >> word;) tokens.push_back(word);
    if (tokens.empty()) continue;

    ScriptLine line;
    line.lineNumber = number;
    size_t first = 0;
    // An event's number must fit in 32 bits and be followed by a verb; a line holding only "12" is
    // an error.
    if (tokens[0][0] >= '0' && tokens[0][0] <= '9') {
      if (!ParseUnsigned(tokens[0], line.frame) || tokens.size() < 2) {
        error = "script line " + std::to_string(number) + ": expected '<frame> <event> ...'";
        return false;
      }
      line.isEvent = true;
      first = 1;
    }
    line.verb = tokens[first];
    line.args.assign(tokens.begin() + static_cast<long>(first) + 1, tokens.end());
    const auto verb = Verbs().find(line.verb);
    if (verb == Verbs().end()) {
      // Known once its service starts; events are checked when they are due.
      if (line.isEvent) {
        Events().emplace(line.frame, line);
      } else {
        PendingSettings().emplace(line.verb, line);
      }
      continue;
    }
    // Events with a known verb are not checked now either; their arguments are checked when the
    // frame comes.
    if (line.isEvent) {
      Events().emplace(line.frame, line);
    } else if (!verb->second(line)) {
      error = "script line " + std::to_string(number) + ": bad arguments to '" + line.verb + "'";
      return false;
    }
  }
  return true;
}

bool LoadScriptFile(const std::string& path, std::string& error) {
  // getline splits at '\n' and the tokenizer treats a trailing '\r' as whitespace, so CRLF files
  // parse the same.
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "cannot open the script " + path;
    return false;
  }
  std::stringstream text;
  text << file.rdbuf();
  return LoadScript(text.str(), error);
}

// Due lines are copied and erased before any runs, so handlers that add or clear events cannot
// disturb the loop. An event added for this same frame waits for the next call with that frame.
void RunEventsForFrame(uint32_t frame) {
  auto& events = Events();
  const auto range = events.equal_range(frame);
  std::vector<ScriptLine> due;
  for (auto it = range.first; it != range.second; ++it) due.push_back(it->second);
  events.erase(range.first, range.second);
  for (const ScriptLine& line : due) {
    const auto verb = Verbs().find(line.verb);
    if (verb == Verbs().end()) {
      std::fprintf(stderr, "script line %d: unknown event '%s'\n", line.lineNumber,
                   line.verb.c_str());
    } else if (!verb->second(line)) {
      std::fprintf(stderr, "script line %d: bad arguments to '%s'\n", line.lineNumber,
                   line.verb.c_str());
    }
  }
}

// Registered verbs stay; only queued events and waiting settings are dropped.
void ClearScript() {
  Events().clear();
  PendingSettings().clear();
}

}  // namespace plat::headless
