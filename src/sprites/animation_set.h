// Animation sets: up to 50 numbered animations of up to 50 frames each. A frame
// names a sprite of the companion sprite set, its hot spot and how many ticks
// it stays. Loaded from ".ani" files (no header):
//   int32 animation count; per animation int32 frame count, 32-byte name,
//   then per frame int32 sprite, hot x, hot y, delay.
// Inside containers and map image tables the same body follows the version
// bytes 0, 1.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string_view>

constexpr int kAnimReadOk = 0;
constexpr int kAnimBadVersion = 2;
constexpr int kAnimBadCount = 3;    // count missing or outside 0..50
constexpr int kAnimBadRecord = 5;   // an animation could not be read or does not fit

// No virtual functions, and zero bytes until something loads (as sprite sets):
// the game keeps hundreds of sets in static tables.

// A frame that was never read is the no-picture frame, kNoPictureFrame (sprite
// -1, hot spot (0, 0), delay 1): reading an animation gives every frame slot
// past its frame count that frame, and Animation::GetFrame gives it for any
// index outside the count. The slots themselves start as zero bytes, so that
// the static tables of sets stay in zero-filled storage until something loads.
class AnimFrame {
 public:
  // Reads sprite, hot x, hot y and delay. False on a short read.
  bool ReadFields(std::FILE* stream);

  int32_t GetSprite() const { return sprite; }
  int32_t GetHotSpotX() const { return hotX; }
  int32_t GetHotSpotY() const { return hotY; }
  int32_t GetDelay() const { return delay; }

  int32_t sprite = 0;  // index into the companion sprite set; -1 = no sprite
  int32_t hotX = 0;
  int32_t hotY = 0;
  int32_t delay = 0;   // ticks the frame stays
};

inline constexpr AnimFrame kNoPictureFrame{-1, 0, 0, 1};

class Animation {
 public:
  static constexpr int32_t kMaxFrames = 50;
  static constexpr size_t kNameSize = 32;

  Animation() = default;
  ~Animation() = default;
  Animation(const Animation&) = default;
  Animation& operator=(const Animation&) = default;

  // Frame count, name, frames. 1 when all were read; 0 on a short read or a
  // frame count outside 0..50 (the animation is then left without frames).
  // Every frame slot not read from the stream becomes kNoPictureFrame.
  int Read(std::FILE* stream);

  // Frames outside the animation read as the default frame (no sprite, hot
  // spot (0, 0), delay 1).
  int32_t GetFrameCount() const { return frameCount; }
  const AnimFrame& GetFrame(int32_t frame) const;
  int32_t GetFrameSprite(int32_t frame) const { return GetFrame(frame).GetSprite(); }
  int32_t GetHotSpotX(int32_t frame) const { return GetFrame(frame).GetHotSpotX(); }
  int32_t GetHotSpotY(int32_t frame) const { return GetFrame(frame).GetHotSpotY(); }
  int32_t GetFrameDelay(int32_t frame) const { return GetFrame(frame).GetDelay(); }

  int32_t frameCount = 0;
  AnimFrame frames[kMaxFrames];
  char name[kNameSize] = {};  // always 0-terminated
};

class AnimationSet {
 public:
  static constexpr int32_t kMaxAnimations = 50;

  AnimationSet() = default;
  ~AnimationSet() = default;
  AnimationSet(const AnimationSet&) = default;
  AnimationSet& operator=(const AnimationSet&) = default;

  // Opens path through the file resolver and reads it: 1 on success, else 0.
  int LoadFile(std::string_view path);
  // 1 when ReadBody gave 0.
  int Read(std::FILE* stream);
  // 0; 3 when the count is missing or outside 0..50; 5 when an animation
  // fails. Animations read before a failure stay, and the count stays as read.
  int ReadBody(std::FILE* stream);
  // The embedded version bytes: 0 for 0, 1; 2 for anything else, a short read included.
  static int ReadVersion(std::FILE* stream);
  void Free() { count = 0; }

  // Animations outside the set read as an empty animation (no frames).
  int32_t GetCount() const { return count; }
  const Animation& GetAnimation(int32_t animation) const;
  int32_t GetFrameCount(int32_t animation) const { return GetAnimation(animation).GetFrameCount(); }
  int32_t GetFrameSprite(int32_t animation, int32_t frame) const {
    return GetAnimation(animation).GetFrameSprite(frame);
  }
  int32_t GetHotSpotX(int32_t animation, int32_t frame) const { return GetAnimation(animation).GetHotSpotX(frame); }
  int32_t GetHotSpotY(int32_t animation, int32_t frame) const { return GetAnimation(animation).GetHotSpotY(frame); }
  int32_t GetFrameDelay(int32_t animation, int32_t frame) const {
    return GetAnimation(animation).GetFrameDelay(frame);
  }

  Animation animations[kMaxAnimations];
  int32_t count = 0;
};
