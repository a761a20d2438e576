// Text on surfaces, through the platform's text service.
#include <cstring>
#include <string_view>

#include "graphics/surface.h"
#include "platform/text.h"

namespace {
// Face names are cut at 31 bytes.
constexpr size_t kMaxFaceName = 31;
constexpr int32_t kWeightBold = 700;
constexpr int32_t kWeightNormal = 400;
}  // namespace

// The old handle is destroyed and hasFontDesc cleared first. If the surface cannot be reached for
// text, the result is 0 and the surface keeps neither a font nor a description.
int32_t Surface::SetFont(const char* faceName, int32_t height, int32_t width, int32_t style,
                         int32_t weight) {
  if (font != nullptr) {
    plat::DestroyTextFont(font);
    font = nullptr;
  }
  hasFontDesc = false;
  plat::TextTarget probe;
  if (!BeginText(probe)) return 0;
  EndText();

  plat::FontDesc desc;
  if (faceName != nullptr) desc.face.assign(faceName, strnlen(faceName, kMaxFaceName));
  desc.height = height;
  // The width is halved: 16 becomes 8.
  desc.width = width >> 1;
  // Style bits: 1 bold (this overrides weight), 2 italic, 4 underline, 8 strike-out. A weight of 0
  // or less becomes 400.
  desc.weight = (style & 1) != 0 ? kWeightBold : (weight > 0 ? weight : kWeightNormal);
  desc.italic = (style & 2) != 0;
  desc.underline = (style & 4) != 0;
  desc.strikeOut = (style & 8) != 0;
  fontDesc = desc;
  hasFontDesc = true;
  font = plat::CreateTextFont(desc);
  return 1;
}

int32_t Surface::DrawText(int32_t x, int32_t y, const char* text, uint32_t colour) {
  return DrawText(x, y, text, text != nullptr ? std::strlen(text) : 0, colour);
}

// Returns 1 whenever text access began, even when nothing was drawn because the text was empty or
// null.
int32_t Surface::DrawText(int32_t x, int32_t y, const char* text, size_t length, uint32_t colour) {
  plat::TextTarget target;
  if (!BeginText(target)) return 0;
  // A surface created again after a release gets its font back.
  if (font == nullptr && hasFontDesc) font = plat::CreateTextFont(fontDesc);
  if (text != nullptr && length > 0) {
    plat::DrawTextLine(font, target, x, y, std::string_view(text, length), colour);
  }
  EndText();
  return 1;
}
