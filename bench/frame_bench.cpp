// Whole round frames: the real round loop, headless, on the demo tree.
//
// The demo tree is written by the demodata program of this build into a
// temporary folder; the game is started headless in it as the game's own
// start does it (the hero's, items' and effects' pictures loaded once), and
// round 1 of stage 1 is loaded and played by PlayRoundScene, three ways:
//
//   plain  the round as the demo tree has it, the player standing still;
//   busy   the same round with 150 enemies (brawlers and gunners, spread over
//          the whole stage) and 30 item boxes: about 50 objects are on screen,
//          the player standing still;
//   fight  a crowd of 60 enemies and 8 item boxes placed ahead of the
//          player's start (the item pool keeps room for what the beaten
//          enemies drop), and the player fighting into it with the keys of
//          play, pressed by the headless input script: a step right, ten
//          quick shots, attack held until the charge shot goes, over and
//          over. Shots, hits, explosions and drops fill the screen; each run
//          prints how many it saw, the enemies beaten and the items the
//          player picked up.
//
// In busy and fight the player's hit points are topped up every frame, so
// that the round goes on for the whole run. The crowds are placed from the
// player's start and the round's own ground, not from where the demo round
// puts its things, so the cases keep working when the demo round changes.
//
// A frame is one pass of the loop (messages, input, object handlers, camera,
// world, drawing, presenting, frame timer, and in these headless runs the
// mixing of a frame's sound). Each run loads the round, skips its first 30
// frames (the loading and the first mirror images) and takes the CPU time of
// the game's thread over the next N as a whole: that clock is read only where
// they start and end, since one reading of it costs several microseconds
// here. Between every tenth pair of frames the same run times a plain
// 640 x 480 frame copy (614,400 bytes, memcpy, between two buffers in the
// cache; wall clock, median), the unit the frame costs are given in: the ratio
// of the mean frame to that copy compares across machines and loads better
// than the times do. The CPU time spent on those copies is taken off the frames.
//
//   bench_frame [--frames N] [--runs R] [--dump DIR | --compare DIR]
//
// --dump writes every 5th presented frame of the first run of each round to
// DIR/<case>.frames (raw 16-bit pixels); --compare reads
// them back and counts the pixels that differ in the frames of this build.
// Medians over the runs are printed at the end.
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/startup.h"
#include "datafiles/ini_writer.h"
#include "input/key_latches.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "platform/script.h"
#include "platform/window.h"
#include "round/frame_dispatch.h"
#include "round/game_scene.h"
#include "round/items.h"
#include "round/pools.h"
#include "round/round_load.h"
#include "round/round_loop.h"
#include "round/run_state.h"
#include "shell/common_resources.h"

#ifndef PELUMIA_DEMODATA
#error "PELUMIA_DEMODATA must name the demodata program"
#endif

namespace {

constexpr int kWidth = 640, kHeight = 480;
constexpr size_t kFramePixels = static_cast<size_t>(kWidth) * kHeight;
constexpr int kWarmUpFrames = 30;
constexpr int kDumpEvery = 5;
constexpr int kCopyEvery = 10;
constexpr int kBusyEnemies = 150;
constexpr int kBusyItems = 30;
constexpr int kFightEnemies = 60;
constexpr int kFightItems = 8;
constexpr int kPlayerHp = 300;
constexpr const char* kRoundIni = "Data/Ini/Pelumia.ini";
constexpr const char* kRoundSection = "[STAGE001-ROUND001]";

double CpuMicros() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

double WallMicros() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

// The key of an INI line ("key = value"), or "" for other lines.
std::string KeyOf(const std::string& line) {
  const size_t eq = line.find('=');
  if (eq == std::string::npos) return "";
  size_t end = eq;
  while (end > 0 && (line[end - 1] == ' ' || line[end - 1] == '\t')) --end;
  return line.substr(0, end);
}

// The integers after the "=" of a line.
std::vector<int> IntsOf(const std::string& line) {
  std::vector<int> v;
  const size_t eq = line.find('=');
  if (eq == std::string::npos) return v;
  std::istringstream in(line.substr(eq + 1));
  std::string item;
  while (std::getline(in, item, ',')) v.push_back(std::atoi(item.c_str()));
  return v;
}

bool IsPlacementKey(const std::string& key) {
  if (key == "total" || key == "item") return true;
  for (const char* prefix : {"spritepos", "sprite", "Itemtype", "Item"}) {
    const size_t n = std::strlen(prefix);
    if (key.size() > n && key.compare(0, n, prefix) == 0 &&
        key.find_first_not_of("0123456789", n) == std::string::npos) {
      return true;
    }
  }
  return false;
}

// One placement of enemies and items: enemy kinds cycle through `kinds`
// (brawlers 9 and 13 of set 0, gunner 17 of set 1); items are boxes of kinds
// 2..8.
struct Crowd {
  int enemies = 0, firstX = 0, enemyStep = 0;
  int items = 0, firstItemX = 0, itemStep = 0;
  std::vector<int> kinds;
};

// The demo's round section with its enemies and items replaced by a crowd
// standing on the ground the player starts on. Everything else of the round
// (map, sets, lift, door, music, the player's start) stays. "" when the
// section or the player's start is missing.
std::string RoundIniWithCrowd(const std::string& demo, Crowd crowd, bool fromPlayer) {
  const size_t at = demo.find(kRoundSection);
  if (at == std::string::npos) return "";
  const size_t bodyStart = demo.find('\n', at) + 1;
  size_t bodyEnd = demo.find("\n[", bodyStart);
  bodyEnd = bodyEnd == std::string::npos ? demo.size() : bodyEnd + 1;

  std::string body;
  std::vector<int> start;
  std::istringstream lines(demo.substr(bodyStart, bodyEnd - bodyStart));
  for (std::string line; std::getline(lines, line);) {
    const std::string key = KeyOf(line);
    if (key == "pelumiapos") start = IntsOf(line);
    if (!IsPlacementKey(key)) body += line + "\n";
  }
  if (start.size() < 2) return "";
  const int originX = fromPlayer ? start[0] : 0, ground = start[1];
  IniWriter added;
  added.Int("total", crowd.enemies);
  for (int i = 0; i < crowd.enemies; ++i) {
    const int x = originX + crowd.firstX + i * crowd.enemyStep;
    const int kind = crowd.kinds[static_cast<size_t>(i) % crowd.kinds.size()];
    added.IntList("sprite" + std::to_string(i), {x, ground, kind, kind >= 17 ? 1 : 0});
    added.IntList("spritepos" + std::to_string(i), {x - 60, ground});
  }
  added.Int("item", crowd.items);
  for (int i = 0; i < crowd.items; ++i) {
    added.IntList("Item" + std::to_string(i), {originX + crowd.firstItemX + i * crowd.itemStep, ground, 2 + i % 7, 0});
    added.IntList("Itemtype" + std::to_string(i), {1, 0});
  }
  return demo.substr(0, bodyStart) + body + added.Text() + demo.substr(bodyEnd);
}

// 150 enemies over the whole stage and 30 boxes.
std::string BusyRoundIni(const std::string& demo) {
  return RoundIniWithCrowd(demo, Crowd{kBusyEnemies, 120, 1760 / kBusyEnemies, kBusyItems, 200, 57, {9, 13, 17}}, false);
}

// 60 enemies close together from 300 pixels right of the player's start,
// mostly brawlers (the gunners take three times the hits), and 8 boxes among
// them.
std::string FightRoundIni(const std::string& demo) {
  return RoundIniWithCrowd(demo, Crowd{kFightEnemies, 300, 24, kFightItems, 200, 120, {9, 13, 9, 13, 17}}, true);
}

// The fight's keys, as a headless input script from frame `first` on, in
// rounds of 280 frames: a step right (facing the crowd and onto what it
// dropped), ten quick presses of attack (a shot each), then attack held for
// 140 frames (the charge is ready after one second of holding and the
// charge shot goes on the release after two), and again until frame `last`.
std::string FightScript(uint32_t first, uint32_t last) {
  constexpr uint32_t kRound = 280, kTaps = 10, kTapEvery = 8, kTapFirst = 34, kChargeFirst = 128,
                     kChargeFrames = 140;
  std::string script;
  auto press = [&](uint32_t down, uint32_t up, int key) {
    if (up >= last) return;
    script += std::to_string(down) + " key-down " + std::to_string(key) + "\n";
    script += std::to_string(up) + " key-up " + std::to_string(key) + "\n";
  };
  for (uint32_t c = first; c < last; c += kRound) {
    press(c, c + 30, kScanRight);
    for (uint32_t t = 0; t < kTaps; ++t) press(c + kTapFirst + t * kTapEvery, c + kTapFirst + t * kTapEvery + 3, kScanLeftAlt);
    press(c + kChargeFirst, c + kChargeFirst + kChargeFrames, kScanLeftAlt);
  }
  return script;
}

// A plain frame copy at its best: frames copied back and forth between two
// buffers, the first copy (which brings them into the cache) untimed.
double FrameCopyMicros() {
  static std::vector<uint16_t> a(kFramePixels, 0x1234), b(kFramePixels);
  constexpr int kTimed = 4;
  std::memcpy(b.data(), a.data(), kFramePixels * 2);
  const double t0 = WallMicros();
  for (int i = 0; i < kTimed; ++i) {
    uint16_t* to = i % 2 == 0 ? a.data() : b.data();
    std::memcpy(to, i % 2 == 0 ? b.data() : a.data(), kFramePixels * 2);
    asm volatile("" : : "r"(to) : "memory");
  }
  return (WallMicros() - t0) / kTimed;
}

// --- one timed run of the round loop ----------------------------------------

enum class Play { kStill, kStillTopUp, kFight };

// Enemies standing and score, where the timed frames start and end.
struct Tally {
  int enemiesStanding = 0;
  int32_t score = 0;
};

Tally CurrentTally() {
  Tally t;
  for (int32_t i = 1; i < std::min(roundObjectCount, kRoundPoolSize); ++i)
    t.enemiesStanding += roundPool[i].active != 0 && roundPool[i].hp > 0;
  t.score = runState.score;
  return t;
}

struct RunState {
  Play play = Play::kStill;
  int timedFrames = 0;
  int frames = 0;  // frames started so far
  double cpuStart = 0, cpuEnd = 0;
  double excluded = 0;  // CPU time of the work between frames that is not the game's
  std::vector<double> copyMicros;  // frame copies timed every kCopyEvery frames, between frames
  long long shown = 0;    // enemies and items on screen, summed over the timed frames
  long long shots = 0;    // shots in flight, summed likewise
  long long effects = 0;  // effects playing (hits, explosions, glows), summed likewise
  long long drops = 0;    // what beaten enemies dropped, lying or flying, summed likewise
  int pickedUp = 0;       // items the player picked up in the timed frames
  Tally startScore, endScore;
  std::vector<uint16_t>* dumpTo = nullptr;
};
RunState run;

// Active objects whose last drawn rectangle lies in the 640-wide view.
int OnScreen(const GameObject* pool, int32_t first, int32_t end) {
  int n = 0;
  for (int32_t i = first; i < end; ++i) n += pool[i].active != 0 && pool[i].rect.right > 0 && pool[i].rect.left < kWidth;
  return n;
}

bool TimedFrame() { return run.frames > kWarmUpFrames && run.frames <= kWarmUpFrames + run.timedFrames; }

// The player's handler of the round, wrapped to count pickups: an item other
// than a locked box that the handler takes out of the pool was picked up (the
// handler's pool timer removes only opened boxes).
ObjectHandler playerHandler = nullptr;

void CountingPlayerHandler(int32_t index) {
  bool before[kItemPoolSize];
  for (int i = 0; i < kItemPoolSize; ++i) before[i] = itemPool[i].active != 0 && itemPool[i].kind != kItemBox;
  playerHandler(index);
  if (!TimedFrame()) return;
  for (int i = 0; i < kItemPoolSize; ++i) run.pickedUp += before[i] && itemPool[i].active == 0;
}

int Active(const GameObject* pool, int32_t count) {
  int n = 0;
  for (int32_t i = 0; i < count; ++i) n += pool[i].active != 0;
  return n;
}

// Runs at the start of every frame. The CPU clock is read only where the
// timed frames start and end: a reading costs several microseconds here.
void TimedPlayerControl() {
  ++run.frames;
  if (run.frames == kWarmUpFrames + 1) run.cpuStart = CpuMicros();
  if (run.frames == kWarmUpFrames + run.timedFrames + 1) run.cpuEnd = CpuMicros();
  if (run.frames == kWarmUpFrames + 1) run.startScore = CurrentTally();
  if (run.frames == kWarmUpFrames + run.timedFrames + 1) run.endScore = CurrentTally();
  if (TimedFrame()) {
    run.shown += OnScreen(roundPool, 1, std::min(roundObjectCount, kRoundPoolSize)) +
                 OnScreen(itemPool, 0, kItemPoolSize);
    run.shots += Active(projectilePool, kProjectilePoolSize);
    run.effects += Active(effectPool, kEffectPoolSize);
    for (const GameObject& item : itemPool) run.drops += item.active != 0 && item.kind == kItemDrop;
    const bool extra = (run.dumpTo != nullptr && run.frames % kDumpEvery == 0) || run.frames % kCopyEvery == 0;
    const double t0 = extra ? CpuMicros() : 0;
    if (run.dumpTo != nullptr && run.frames % kDumpEvery == 0) {
      if (const plat::headless::CapturedFrame* f = plat::headless::LastPresentedFrame()) {
        run.dumpTo->insert(run.dumpTo->end(), f->pixels.begin(), f->pixels.end());
      }
    }
    if (run.frames % kCopyEvery == 0) run.copyMicros.push_back(FrameCopyMicros());
    if (extra) run.excluded += CpuMicros() - t0;
  }
  if (run.play != Play::kStill) roundPool[0].hp = kPlayerHp;
  // The round installs its handlers at its start and after a death.
  if (ObjectHandlerTable[kKindPlayer] != CountingPlayerHandler) {
    playerHandler = ObjectHandlerTable[kKindPlayer];
    ObjectHandlerTable[kKindPlayer] = CountingPlayerHandler;
  }
  DefaultRoundFrameSteps().playerControl();
}

int32_t Done() { return 28; }

// Loads stage 1 round 1 and plays it; the mean CPU time of the frames after
// the warm-up (run.shown counts what they showed, run.copyMicros has the frame
// copies timed between them).
double PlayRound(Play play, int frames, std::vector<uint16_t>* dumpTo) {
  run = RunState{};
  run.play = play;
  run.timedFrames = frames;
  run.dumpTo = dumpTo;
  runState.stage = 1;
  runState.round = 1;
  runState.lives = 3;
  runState.maxHp = kPlayerHp;
  // The fighter has the strongest weapon, as after a few power-ups.
  runValues.carriedWeaponLevel = play == Play::kFight ? 2 : 0;
  if (StartRound() != 28) {
    std::fprintf(stderr, "bench_frame: the round did not load\n");
    std::exit(1);
  }
  // Without its picture the player is a point: nothing would be drawn for it
  // and nothing it walks over touched.
  if (roundPool[0].GetFrameWidth() <= 0) {
    std::fprintf(stderr, "bench_frame: the player has no picture\n");
    std::exit(1);
  }
  const uint32_t first = plat::FrameCount();
  const uint32_t last = first + static_cast<uint32_t>(frames + kWarmUpFrames + 2);
  plat::headless::ClearScript();
  if (play == Play::kFight) {
    std::string error;
    if (!plat::headless::LoadScript(FightScript(first + 1, last), error)) {
      std::fprintf(stderr, "bench_frame: %s\n", error.c_str());
      std::exit(1);
    }
  }
  plat::headless::SetWatchdog(last);
  PlayRoundScene();
  if (run.cpuEnd == 0) {
    std::fprintf(stderr, "bench_frame: the round ended after %d frames\n", run.frames);
    std::exit(1);
  }
  return (run.cpuEnd - run.cpuStart - run.excluded) / frames;
}

struct Args {
  int frames = 600;
  int runs = 5;
  std::string dump, compare;
};

Args ParseArgs(int argc, char** argv) {
  Args a;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--frames" && hasValue) {
      a.frames = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--runs" && hasValue) {
      a.runs = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--dump" && hasValue) {
      a.dump = std::filesystem::absolute(argv[++i]).string();
    } else if (arg == "--compare" && hasValue) {
      a.compare = std::filesystem::absolute(argv[++i]).string();
    } else {
      std::fprintf(stderr, "usage: bench_frame [--frames N] [--runs R] [--dump DIR | --compare DIR]\n");
      std::exit(2);
    }
  }
  return a;
}

// Pixels of dumped frames that differ; -1 when the frame counts differ.
long long DifferingPixels(const std::vector<uint16_t>& before, const std::vector<uint16_t>& after) {
  if (before.size() != after.size()) return -1;
  long long n = 0;
  for (size_t i = 0; i < before.size(); ++i) n += before[i] != after[i];
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  // Static objects of the game read the backend before main: run again with
  // it chosen in the environment.
  const char* backend = std::getenv("PELUMIA_BACKEND");
  if (backend == nullptr || std::strcmp(backend, "headless") != 0) {
    setenv("PELUMIA_BACKEND", "headless", 1);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    execv(self.c_str(), argv);
    std::perror("bench_frame: execv");
    return 1;
  }
  const Args args = ParseArgs(argc, argv);
  char folderTemplate[] = "/tmp/pelumia-frame-bench-XXXXXX";
  if (mkdtemp(folderTemplate) == nullptr) {
    std::perror("bench_frame: mkdtemp");
    return 1;
  }
  const std::string folder = folderTemplate;
  const std::string tree = folder + "/tree";
  const std::string command = std::string(PELUMIA_DEMODATA) + " '" + tree + "' > /dev/null";
  if (std::system(command.c_str()) != 0) {
    std::fprintf(stderr, "bench_frame: %s failed\n", command.c_str());
    return 1;
  }
  if (chdir(tree.c_str()) != 0) return 1;
  const std::string demoIni = ReadText(kRoundIni);
  const std::string busyIni = BusyRoundIni(demoIni);
  if (busyIni.empty()) {
    std::fprintf(stderr, "bench_frame: %s has no %s\n", kRoundIni, kRoundSection);
    return 1;
  }

  if (!plat::SelectBackend(plat::Backend::Headless)) {
    std::fprintf(stderr, "bench_frame: the headless backend cannot be chosen\n");
    return 1;
  }
  plat::headless::RegisterInputVerbs();
  // As the game starts: the hero, item and effect pictures are loaded once
  // for the whole program.
  if (InitGame(kWidth, kHeight, 16) != 1 || LoadCommonResources(1, 1) != 1) {
    std::fprintf(stderr, "bench_frame: the game did not start\n");
    return 1;
  }
  runValues.skipIntros = 1;
  roundScenes.briefingScene = Done;
  roundScenes.roundLoadingScene = Done;
  roundFrameSteps.playerControl = TimedPlayerControl;

  const std::string fightIni = FightRoundIni(demoIni);
  if (fightIni.empty()) {
    std::fprintf(stderr, "bench_frame: %s has no player start in %s\n", kRoundIni, kRoundSection);
    return 1;
  }

  struct Case {
    const char* name;
    Play play;
    const std::string* ini;
    std::vector<double> frameMeans, copyMedians, ratios, beaten, pickedUp;
    std::vector<uint16_t> frames;
  };
  Case cases[] = {{"plain", Play::kStill, &demoIni, {}, {}, {}, {}, {}, {}},
                  {"busy", Play::kStillTopUp, &busyIni, {}, {}, {}, {}, {}, {}},
                  {"fight", Play::kFight, &fightIni, {}, {}, {}, {}, {}, {}}};
  for (int r = 0; r < args.runs; ++r) {
    for (Case& c : cases) {
      if (!WriteText(kRoundIni, *c.ini)) return 1;
      const bool keep = r == 0 && (!args.dump.empty() || !args.compare.empty());
      const double frame = PlayRound(c.play, args.frames, keep ? &c.frames : nullptr);
      const double copy = Median(run.copyMicros);
      c.frameMeans.push_back(frame);
      c.copyMedians.push_back(copy);
      c.ratios.push_back(copy > 0 ? frame / copy : 0);
      c.beaten.push_back(run.startScore.enemiesStanding - run.endScore.enemiesStanding);
      c.pickedUp.push_back(run.pickedUp);
      std::printf("run %d %-5s: %d frames, on screen %.1f enemies and items, %.1f shots, %.1f effects, %.1f drops; "
                  "%d enemies beaten, score +%d, %d items picked up; %.1f us a frame, frame copy %.2f us, ratio %.1f\n",
                  r + 1, c.name, args.frames, static_cast<double>(run.shown) / args.frames,
                  static_cast<double>(run.shots) / args.frames, static_cast<double>(run.effects) / args.frames,
                  static_cast<double>(run.drops) / args.frames,
                  run.startScore.enemiesStanding - run.endScore.enemiesStanding,
                  run.endScore.score - run.startScore.score, run.pickedUp, frame, copy,
                  c.ratios.back());
    }
  }
  ReleaseCommonResources();
  ShutdownGame();
  if (chdir("/") == 0) std::filesystem::remove_all(folder);

  std::printf("\nmedians of %d runs (frame copy: 640 x 480 16-bit pixels, memcpy, timed between the frames)\n",
              args.runs);
  for (const Case& c : cases) {
    std::printf("%-5s round frame: %.1f us, frame copy %.2f us, ratio %.1f frame copies; %.0f enemies beaten, "
                "%.0f items picked up\n",
                c.name, Median(c.frameMeans), Median(c.copyMedians), Median(c.ratios), Median(c.beaten),
                Median(c.pickedUp));
  }
  std::printf("(goal: a fight frame costs at most 12 frame copies)\n");
  for (const Case& c : cases) std::printf("summary frame/%s:frame-copies %.1f\n", c.name, Median(c.ratios));

  for (const Case& c : cases) {
    const std::string path = (args.dump.empty() ? args.compare : args.dump) + "/" + c.name + ".frames";
    if (!args.dump.empty()) {
      std::filesystem::create_directories(args.dump);
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(c.frames.data()), static_cast<std::streamsize>(c.frames.size() * 2));
      std::printf("%s: %zu frames written to %s\n", c.name, c.frames.size() / kFramePixels, path.c_str());
    } else if (!args.compare.empty()) {
      std::vector<uint16_t> before(std::filesystem::exists(path) ? std::filesystem::file_size(path) / 2 : 0);
      std::ifstream in(path, std::ios::binary);
      in.read(reinterpret_cast<char*>(before.data()), static_cast<std::streamsize>(before.size() * 2));
      const long long differing = DifferingPixels(before, c.frames);
      if (differing < 0) {
        std::printf("%s: %zu frames before, %zu now: not comparable\n", c.name, before.size() / kFramePixels,
                    c.frames.size() / kFramePixels);
      } else {
        std::printf("%s: %zu frames compared with %s: %lld differing pixels\n", c.name,
                    c.frames.size() / kFramePixels, path.c_str(), differing);
      }
    }
  }
  return 0;
}
