/*
 * Reads animation sets from ".ani" files or embedded streams, and answers frame queries with
 * fallbacks. An index outside the set gives a shared empty animation, and a frame outside an
 * animation gives kNoPictureFrame. Animation::Read fills every slot past the frames it read with
 * that frame. AnimationSet::ReadBody stops at the first animation that fails to read.
 */
#include "sprites/animation_set.h"

#include <algorithm>
#include <iterator>
#include <type_traits>

#include "core/load_error.h"
#include "platform/files.h"
#include "sprites/stream_read.h"

// The static tables of sets hold these as plain bytes (see the header).
static_assert(!std::is_polymorphic_v<AnimFrame>);
static_assert(!std::is_polymorphic_v<Animation>);
static_assert(!std::is_polymorphic_v<AnimationSet>);

namespace {

// A function-local static, built on the first call, so lookups outside the set can return a
// reference to an animation with frameCount 0.
const Animation& EmptyAnimation() {
  static const Animation animation;
  return animation;
}

}  // namespace

bool AnimFrame::ReadFields(std::FILE* stream) {
  return sprites_io::ReadI32(stream, sprite) && sprites_io::ReadI32(stream, hotX) &&
         sprites_io::ReadI32(stream, hotY) && sprites_io::ReadI32(stream, delay);
}

int Animation::Read(std::FILE* stream) {
  // Without frames, every slot is a frame that was never read.
  const auto fail = [this] {
    frameCount = 0;
    std::fill(std::begin(frames), std::end(frames), kNoPictureFrame);
    return 0;
  };
  int32_t n = 0;
  // The range check comes before any frame is read, so n never indexes past frames[49].
  if (!sprites_io::ReadI32(stream, n) || n < 0 || n > kMaxFrames) return fail();
  if (!sprites_io::ReadBytes(stream, name, kNameSize)) {
    name[0] = 0;
    return fail();
  }
  name[kNameSize - 1] = 0;
  for (int32_t i = 0; i < n; ++i) {
    if (!frames[i].ReadFields(stream)) return fail();
  }
  // Slots from n on get the no-picture frame; with n = 3, that is slots 3 to 49.
  std::fill(std::begin(frames) + n, std::end(frames), kNoPictureFrame);
  frameCount = n;
  return 1;
}

const AnimFrame& Animation::GetFrame(int32_t frame) const {
  if (frame < 0 || frame >= frameCount) return kNoPictureFrame;
  return frames[frame];
}

int AnimationSet::LoadFile(std::string_view path) {
  plat::FileFault fault = plat::FileFault::kNone;
  std::FILE* f = plat::OpenFile(path, "rb", &fault);
  if (f == nullptr) {
    NoteLoadError(path, plat::DescribeFileFault(fault));
    return 0;
  }
  const int result = ReadBody(f);
  std::fclose(f);
  if (result == kAnimBadCount) NoteLoadError(path, "animation count missing or beyond 50");
  // ReadBody's only other failure code is kAnimBadRecord, so this reports an animation that failed
  // to read.
  if (result != kAnimReadOk && result != kAnimBadCount) NoteLoadError(path, "an animation is cut short or damaged");
  return result == kAnimReadOk ? 1 : 0;
}

int AnimationSet::Read(std::FILE* stream) { return ReadBody(stream) == kAnimReadOk ? 1 : 0; }

int AnimationSet::ReadBody(std::FILE* stream) {
  int32_t n = 0;
  if (!sprites_io::ReadI32(stream, n) || n < 0 || n > kMaxAnimations) return kAnimBadCount;
  count = n;
  for (int32_t i = 0; i < n; ++i)
    if (animations[i].Read(stream) == 0) return kAnimBadRecord;
  return kAnimReadOk;
}

int AnimationSet::ReadVersion(std::FILE* stream) {
  uint8_t version[2];
  if (!sprites_io::ReadBytes(stream, version, 2)) return kAnimBadVersion;
  return (version[0] == 0 && version[1] == 1) ? kAnimReadOk : kAnimBadVersion;
}

const Animation& AnimationSet::GetAnimation(int32_t animation) const {
  if (animation < 0 || animation >= count) return EmptyAnimation();
  return animations[animation];
}
