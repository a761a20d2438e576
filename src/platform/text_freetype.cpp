// The text service on FreeType, with fontconfig to find the faces.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include <iconv.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/text.h"

// fontconfig's own configuration parser drops a few small blocks while it reads
// the system's configuration files once per process; the leak checker of the
// sanitizer builds is told to ignore leaks that start inside that library.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif
#endif

namespace plat {

namespace {

// Face names the game asks for, and the installed families that stand in for them.
struct FaceAlias {
  const char* name;
  const char* family;
};
// Matched against the requested face after ASCII lowercasing, so "Dotum" and "DOTUM" both hit the
// first entry. Non-ASCII bytes are compared exactly as given. A match puts the alias family ahead
// of the face itself in the fontconfig pattern.
constexpr FaceAlias kAliases[] = {
    {"dotum", "NanumGothic"},          {"dotumche", "NanumGothicCoding"},
    {"gulim", "NanumGothic"},          {"gulimche", "NanumGothicCoding"},
    {"batang", "NanumMyeongjo"},       {"batangche", "NanumGothicCoding"},
    {"gungsuh", "NanumMyeongjo"},      {"gungsuhche", "NanumGothicCoding"},
    {"\xEB\x8F\x8B\xEC\x9B\x80", "NanumGothic"},  // the Korean name of Dotum
    {"\xEA\xB5\xB4\xEB\xA6\xBC", "NanumGothic"},  // the Korean name of Gulim
};

// The first precomposed Hangul syllable. It is used to tell which fonts cover Hangul and, in
// SizeFace, as the glyph whose advance a full-width cell must hold.
constexpr char32_t kHangulProbe = 0xAC00;
constexpr char32_t kReplacement = 0xFFFD;

// Cached per font, so each code point and cell count is rendered once. An empty Glyph with zero
// size and zero advance stands for a character that could not be rendered.
struct Glyph {
  int32_t left = 0;     // bitmap offset from the pen
  int32_t top = 0;      // rows above the baseline
  int32_t width = 0;
  int32_t rows = 0;
  int32_t advance = 0;  // in pixels
  std::vector<uint8_t> bits;  // one byte per pixel, 0 or 1
};

// The public functions below all take this mutex before using the library, the iconv descriptor,
// the test buffer or any font's glyph cache.
struct Globals {
  std::mutex mutex;
  FT_Library library = nullptr;
  bool fontconfigReady = false;
  iconv_t cp949 = reinterpret_cast<iconv_t>(-1);
  std::u32string rendered;  // for tests
};

Globals& G() {
  static Globals* globals = new Globals();  // lives for the process
  return *globals;
}

// Runs under the mutex. A failed FreeType init leaves library null, so the next call tries again.
// FcInit is likewise retried until it succeeds. The return value covers FreeType only, which is
// why CreateTextFont checks fontconfigReady separately.
bool EnsureLibrary(Globals& g) {
  if (g.library == nullptr && FT_Init_FreeType(&g.library) != 0) {
    g.library = nullptr;
    return false;
  }
  if (!g.fontconfigReady) g.fontconfigReady = FcInit() != FcFalse;
  return true;
}

// Only ASCII letters are changed. Multibyte face names pass through byte for byte, so they can
// still match the alias table exactly.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

struct FontFile {
  std::string path;
  int index = 0;
};

// Fonts that fontconfig offers for the pattern, best first.
std::vector<FontFile> CandidatesFor(const std::vector<std::string>& families, bool bold,
                                    bool italic) {
  std::vector<FontFile> out;
  // Families are added in order, and fontconfig weights earlier ones more strongly. The "ko"
  // language entry favours fonts with Korean coverage.
  FcPattern* pattern = FcPatternCreate();
  if (pattern == nullptr) return out;
  for (const std::string& family : families) {
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  }
  FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ko"));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  // With trimming off, FcFontSort returns every installed font in preference order rather than
  // just the best match. That is why a candidate is found whenever any font is installed.
  FcFontSet* set = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
  if (set != nullptr) {
    // Fonts that have Hangul come first, in fontconfig's order.
    std::vector<FontFile> withoutHangul;
    for (int i = 0; i < set->nfont; ++i) {
      FcChar8* file = nullptr;
      if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
      int index = 0;
      // A font without an index entry keeps index 0, the first face in its file.
      FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
      FcCharSet* charset = nullptr;
      bool hangul = FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &charset) == FcResultMatch &&
                    FcCharSetHasChar(charset, kHangulProbe);
      // The file string belongs to the font set. It is copied into the std::string here, before
      // FcFontSetDestroy frees it.
      FontFile f{reinterpret_cast<const char*>(file), index};
      (hangul ? out : withoutHangul).push_back(f);
    }
    // A stable split: Hangul-capable fonts first, then the rest, each group keeping fontconfig's
    // order.
    out.insert(out.end(), withoutHangul.begin(), withoutHangul.end());
    FcFontSetDestroy(set);
  }
  FcPatternDestroy(pattern);
  return out;
}

}  // namespace

// glyphs is keyed by (code point << 2) | cells. The fallback face is opened at most once, on the
// first character the main face lacks.
struct TextFont {
  FontDesc desc;
  FontFile file;
  FT_Face face = nullptr;
  FT_Face fallback = nullptr;  // a Hangul face for characters the main face lacks
  bool fallbackTried = false;
  bool embolden = false;
  int32_t ascent = 0;   // pixels from the cell top to the baseline
  int32_t cellHeight = 0;
  double xPixels = 0, yPixels = 0;  // the face's pixel sizes
  std::unordered_map<uint64_t, Glyph> glyphs;  // by code point and cell count
};

namespace {

// Declared early because SizeFace resets the transform before SetFaceTransform is defined.
void SetFaceTransform(const TextFont& font, FT_Face face, FT_Fixed squeeze);

// Sizes the face so that ascent + descent fills the cell height and, when a
// width is given, a full-width glyph fits two cells.
void SizeFace(TextFont& font, FT_Face face) {
  const double upem = face->units_per_EM > 0 ? face->units_per_EM : 1000;
  double extent = static_cast<double>(face->ascender) - static_cast<double>(face->descender);
  if (extent <= 0) extent = upem;
  const double height = font.cellHeight;
  double yPixels = height * upem / extent;
  double xPixels = yPixels;
  if (font.desc.width > 0) {
    FT_UInt index = FT_Get_Char_Index(face, kHangulProbe);
    if (index == 0) index = FT_Get_Char_Index(face, 'M');
    if (index != 0 && FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE) == 0 &&
        face->glyph->advance.x > 0) {
      const double fullCell = 2.0 * font.desc.width;
      const double natural = face->glyph->advance.x * xPixels / upem;
      if (natural > fullCell) xPixels = xPixels * fullCell / natural;
    }
  }
  // Only the main face sets the stored sizes and ascent. A fallback face is sized the same way but
  // shares the main face's baseline.
  if (font.face == face) {
    font.xPixels = xPixels;
    font.yPixels = yPixels;
    font.ascent = static_cast<int32_t>(std::lround(face->ascender * yPixels / upem));
  }
  FT_Set_Char_Size(face, static_cast<FT_F26Dot6>(xPixels * 64), static_cast<FT_F26Dot6>(yPixels * 64),
                   72, 72);
  // Leaves the face with no squeeze and only the italic shear.
  SetFaceTransform(font, face, 0x10000);
}

FT_Face OpenFace(Globals& g, const FontFile& file) {
  FT_Face face = nullptr;
  if (FT_New_Face(g.library, file.path.c_str(), file.index, &face) != 0) return nullptr;
  // A face with no Unicode charmap is rejected, so the caller moves on to the next candidate.
  if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
    FT_Done_Face(face);
    return nullptr;
  }
  return face;
}

// The face's transform: the italic shear, and a horizontal squeeze (16.16) for
// a glyph wider than its cell.
void SetFaceTransform(const TextFont& font, FT_Face face, FT_Fixed squeeze) {
  FT_Matrix m;
  m.xx = squeeze;
  m.xy = font.desc.italic ? 0x3800 : 0;  // about 12 degrees
  m.yx = 0;
  m.yy = 0x10000;
  FT_Set_Transform(face, &m, nullptr);
}

// Renders glyph index; with cellWidth above 0 a glyph whose advance is wider
// than the cell is squeezed into it.
bool RenderGlyph(TextFont& font, FT_Face face, FT_UInt index, int32_t cellWidth, Glyph& out) {
  if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO) != 0) return false;
  FT_GlyphSlot slot = face->glyph;
  const FT_Pos advance = slot->advance.x;
  if (cellWidth > 0 && advance > static_cast<FT_Pos>(cellWidth) * 64) {
    const auto squeeze = static_cast<FT_Fixed>((static_cast<int64_t>(cellWidth) * 64 << 16) / advance);
    SetFaceTransform(font, face, squeeze);
    const FT_Error error = FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO);
    SetFaceTransform(font, face, 0x10000);
    if (error != 0) return false;
    slot = face->glyph;
  }
  if (font.embolden && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    // Synthetic bold widens the outline by one pixel (64 units) horizontally only, so the height
    // stays within the cell.
    FT_Outline_EmboldenXY(&slot->outline, 64, 0);
  }
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return false;
  const FT_Bitmap& bm = slot->bitmap;
  out.left = slot->bitmap_left;
  out.top = slot->bitmap_top;
  out.width = static_cast<int32_t>(bm.width);
  out.rows = static_cast<int32_t>(bm.rows);
  // The advance is rounded to the nearest whole pixel: +32 then shift by 6.
  out.advance = static_cast<int32_t>((slot->advance.x + 32) >> 6);
  out.bits.assign(static_cast<size_t>(out.width) * out.rows, 0);
  for (int32_t r = 0; r < out.rows; ++r) {
    const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(r) * bm.pitch;
    for (int32_t c = 0; c < out.width; ++c) {
      uint8_t bit = 0;
      // Mono bitmaps pack eight pixels per byte with the most significant bit leftmost. Gray
      // bitmaps are thresholded at half coverage. Rows are read through pitch, which may exceed
      // width.
      if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
        bit = (row[c >> 3] >> (7 - (c & 7))) & 1;
      } else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
        bit = row[c] >= 128 ? 1 : 0;
      }
      out.bits[static_cast<size_t>(r) * out.width + c] = bit;
    }
  }
  return true;
}

// The glyph of c drawn in a cell of `cells` half-width cells.
const Glyph* GlyphFor(Globals& g, TextFont& font, char32_t c, int32_t cells) {
  const uint64_t key = (static_cast<uint64_t>(c) << 2) | static_cast<uint64_t>(cells & 3);
  auto found = font.glyphs.find(key);
  if (found != font.glyphs.end()) return &found->second;
  const int32_t cellWidth = font.desc.width > 0 ? font.desc.width * cells : 0;
  Glyph glyph;
  bool ok = false;
  FT_UInt index = FT_Get_Char_Index(font.face, c);
  if (index != 0) {
    ok = RenderGlyph(font, font.face, index, cellWidth, glyph);
  } else {
    if (!font.fallbackTried) {
      font.fallbackTried = true;
      // Uses the first openable NanumGothic candidate that is not the main font's own file and
      // index. If none opens, fallback stays null and fallbackTried stops any retry.
      for (const FontFile& f : CandidatesFor({"NanumGothic"}, false, false)) {
        if (f.path == font.file.path && f.index == font.file.index) continue;
        font.fallback = OpenFace(g, f);
        if (font.fallback != nullptr) {
          SizeFace(font, font.fallback);
          break;
        }
      }
    }
    if (font.fallback != nullptr) {
      FT_UInt other = FT_Get_Char_Index(font.fallback, c);
      if (other != 0) ok = RenderGlyph(font, font.fallback, other, cellWidth, glyph);
    }
    if (!ok) {
      // The font's missing-glyph box keeps the text's shape visible.
      ok = RenderGlyph(font, font.face, 0, cellWidth, glyph);
    }
  }
  // A failed render is cached as an empty glyph, so it is not retried and draws nothing. In
  // fixed-width mode the character still takes its cells.
  if (!ok) glyph = Glyph{};
  return &font.glyphs.emplace(key, std::move(glyph)).first->second;
}

// One decoded character and the number of half-width cells it takes.
struct TextChar {
  char32_t code;
  int32_t cells;
};

// Rejects overlong forms: C0 and C1 leads are outside the accepted ranges, and short 3- and 4-byte
// values are caught below. Also rejects surrogates and values above U+10FFFF. On failure, out
// keeps the characters already decoded, so the caller must clear it. Example: E2 82 AC decodes to
// 0x20AC, which takes one cell.
bool DecodeUtf8(std::string_view s, std::vector<TextChar>& out) {
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    char32_t c = 0;
    size_t n = 0;
    if (b < 0x80) {
      c = b;
      n = 1;
    } else if (b >= 0xC2 && b <= 0xDF) {
      c = b & 0x1F;
      n = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
      c = b & 0x0F;
      n = 3;
    } else if (b >= 0xF0 && b <= 0xF4) {
      c = b & 0x07;
      n = 4;
    } else {
      return false;
    }
    if (i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k) {
      const auto t = static_cast<unsigned char>(s[i + k]);
      if ((t & 0xC0) != 0x80) return false;
      c = (c << 6) | (t & 0x3F);
    }
    if ((n == 3 && c < 0x800) || (n == 4 && (c < 0x10000 || c > 0x10FFFF)) ||
        (c >= 0xD800 && c <= 0xDFFF)) {
      return false;
    }
    out.push_back({c, IsFullWidth(c) ? 2 : 1});
    i += n;
  }
  return true;
}

// The descriptor is opened on first use and kept. If opening fails it stays invalid, so the next
// call tries again. The state reset keeps one pair's conversion from affecting the next. Anything
// other than exactly one 4-byte UTF-32LE result becomes U+FFFD.
char32_t Cp949Pair(Globals& g, unsigned char lead, unsigned char trail) {
  if (g.cp949 == reinterpret_cast<iconv_t>(-1)) {
    g.cp949 = iconv_open("UTF-32LE", "CP949");
    if (g.cp949 == reinterpret_cast<iconv_t>(-1)) return kReplacement;
  }
  iconv(g.cp949, nullptr, nullptr, nullptr, nullptr);
  char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
  unsigned char outBuf[8] = {};
  char* inPtr = in;
  size_t inLeft = 2;
  char* outPtr = reinterpret_cast<char*>(outBuf);
  size_t outLeft = sizeof(outBuf);
  const size_t done = iconv(g.cp949, &inPtr, &inLeft, &outPtr, &outLeft);
  if (done == static_cast<size_t>(-1) || inLeft != 0 || sizeof(outBuf) - outLeft != 4) {
    return kReplacement;
  }
  return static_cast<char32_t>(outBuf[0] | (outBuf[1] << 8) | (outBuf[2] << 16) |
                               (static_cast<uint32_t>(outBuf[3]) << 24));
}

// CP949: one byte below 0x80, otherwise a lead and a trail byte; every
// double-byte character is full-width, as the game's captions count it.
void DecodeCp949(Globals& g, std::string_view s, std::vector<TextChar>& out) {
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      out.push_back({b, 1});
      ++i;
      continue;
    }
    if (b >= 0x81 && b <= 0xFE && i + 1 < s.size()) {
      const auto t = static_cast<unsigned char>(s[i + 1]);
      const bool trailOk = (t >= 0x41 && t <= 0x5A) || (t >= 0x61 && t <= 0x7A) || (t >= 0x81 && t <= 0xFE);
      if (trailOk) {
        out.push_back({Cp949Pair(g, b, t), 2});
        i += 2;
        continue;
      }
    }
    out.push_back({kReplacement, 1});
    ++i;
  }
}

// Decoding never produces more characters than there are bytes, hence the reserve. In Auto mode
// pure ASCII is valid UTF-8 and never reaches the CP949 decoder.
std::vector<TextChar> Decode(Globals& g, std::string_view bytes, TextEncoding encoding) {
  std::vector<TextChar> out;
  out.reserve(bytes.size());
  if (encoding != TextEncoding::Cp949) {
    if (DecodeUtf8(bytes, out)) return out;
    out.clear();
    if (encoding == TextEncoding::Utf8) {
      // Invalid UTF-8 asked for as UTF-8: each bad byte is a replacement.
      for (unsigned char b : bytes) out.push_back({b < 0x80 ? char32_t{b} : kReplacement, 1});
      return out;
    }
  }
  DecodeCp949(g, bytes, out);
  return out;
}

// Channels are truncated to their top bits. Example: 0x0000FF (red) packs to 0xF800 in 5-6-5 and
// 0x7C00 in 5-5-5.
uint16_t PackColorRef(uint32_t colorRef, int32_t is565) {
  const uint32_t r = colorRef & 0xFF;
  const uint32_t gr = (colorRef >> 8) & 0xFF;
  const uint32_t b = (colorRef >> 16) & 0xFF;
  if (is565 != 0) return static_cast<uint16_t>(((r >> 3) << 11) | ((gr >> 2) << 5) | (b >> 3));
  return static_cast<uint16_t>(((r >> 3) << 10) | ((gr >> 3) << 5) | (b >> 3));
}

// Built on first use and never destroyed. A failed creation leaves null cached for good. Callers
// must reach this before taking the mutex, because CreateTextFont locks it and std::mutex is not
// recursive.
TextFont* DefaultFont() {
  static TextFont* font = [] {
    FontDesc desc;
    desc.face = "Dotum";
    desc.height = 16;
    return CreateTextFont(desc);
  }();
  return font;
}

int32_t CellWidth(const TextFont& font, const TextChar& ch, const Glyph* glyph) {
  if (font.desc.width > 0) return font.desc.width * ch.cells;
  return glyph != nullptr ? glyph->advance : 0;
}

// Clipped on both axes. Nothing is drawn when x0 >= x1.
void FillRow(const TextTarget& t, int32_t y, int32_t x0, int32_t x1, uint16_t pixel) {
  if (y < 0 || y >= t.height) return;
  x0 = std::max(x0, 0);
  x1 = std::min(x1, t.width);
  auto* row = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(t.pixels) +
                                          static_cast<ptrdiff_t>(y) * t.pitch);
  for (int32_t x = x0; x < x1; ++x) row[x] = pixel;
}

}  // namespace

// Covers Hangul Jamo, CJK symbols and ideographs, Hangul syllables, compatibility ideographs,
// vertical and fullwidth forms, and the supplementary ideograph planes. Only the UTF-8 path
// consults it; CP949 pairs are always two cells.
bool IsFullWidth(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) ||
         (c >= 0x3041 && c <= 0x33FF) || (c >= 0x3400 && c <= 0x4DBF) ||
         (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
         (c >= 0xA960 && c <= 0xA97F) || (c >= 0xAC00 && c <= 0xD7A3) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
         (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) ||
         (c >= 0x20000 && c <= 0x3FFFD);
}

TextFontHandle CreateTextFont(const FontDesc& desc) {
  Globals& g = G();
  std::lock_guard<std::mutex> lock(g.mutex);
  if (!EnsureLibrary(g) || !g.fontconfigReady) return nullptr;

  std::vector<std::string> families;
  // Example: "GULIMCHE" lowers to "gulimche", giving families NanumGothicCoding, GULIMCHE,
  // NanumGothic, in that order.
  const std::string lowered = Lower(desc.face);
  for (const FaceAlias& alias : kAliases) {
    if (lowered == alias.name) families.emplace_back(alias.family);
  }
  if (!desc.face.empty()) families.push_back(desc.face);
  families.emplace_back("NanumGothic");  // the fallback with Hangul

  const bool bold = desc.weight >= 700;
  auto font = std::make_unique<TextFont>();
  font->desc = desc;
  // A negative height is taken by its absolute value; zero means 16.
  font->cellHeight = desc.height > 0 ? desc.height : (desc.height < 0 ? -desc.height : 16);
  for (const FontFile& f : CandidatesFor(families, bold, desc.italic)) {
    font->face = OpenFace(g, f);
    if (font->face != nullptr) {
      font->file = f;
      break;
    }
  }
  if (font->face == nullptr) return nullptr;
  // Bold is synthesized only when the chosen face is not already bold.
  font->embolden = bold && (font->face->style_flags & FT_STYLE_FLAG_BOLD) == 0;
  SizeFace(*font, font->face);
  return font.release();
}

// Takes the mutex because the faces belong to the shared FreeType library.
void DestroyTextFont(TextFontHandle font) {
  if (font == nullptr) return;
  Globals& g = G();
  std::lock_guard<std::mutex> lock(g.mutex);
  if (font->fallback != nullptr) FT_Done_Face(font->fallback);
  if (font->face != nullptr) FT_Done_Face(font->face);
  delete font;
}

// Takes no lock, since the path is set once at creation.
std::string TextFontFile(TextFontHandle font) { return font != nullptr ? font->file.path : std::string(); }

std::u32string DecodeText(std::string_view bytes, TextEncoding encoding) {
  Globals& g = G();
  std::lock_guard<std::mutex> lock(g.mutex);
  std::u32string out;
  for (const TextChar& ch : Decode(g, bytes, encoding)) out.push_back(ch.code);
  return out;
}

// Skips the same control characters as DrawTextLine, so the two agree. With a fixed width no glyph
// is loaded. Example: width 6 and "A가" give 6 + 12 = 18.
int32_t MeasureTextLine(TextFontHandle font, std::string_view text, TextEncoding encoding) {
  if (font == nullptr) font = DefaultFont();
  if (font == nullptr) return 0;
  Globals& g = G();
  std::lock_guard<std::mutex> lock(g.mutex);
  int32_t width = 0;
  for (const TextChar& ch : Decode(g, text, encoding)) {
    if (ch.code < 0x20) continue;
    width += CellWidth(*font, ch, font->desc.width > 0 ? nullptr : GlyphFor(g, *font, ch.code, ch.cells));
  }
  return width;
}

int32_t DrawTextLine(TextFontHandle font, const TextTarget& target, int32_t x, int32_t y,
                     std::string_view text, uint32_t colorRef, TextEncoding encoding) {
  if (font == nullptr) font = DefaultFont();
  if (font == nullptr || target.pixels == nullptr || target.width <= 0 || target.height <= 0) return x;
  Globals& g = G();
  std::lock_guard<std::mutex> lock(g.mutex);
  const uint16_t pixel = PackColorRef(colorRef, target.is565);
  const int32_t baseline = y + font->ascent;
  const int32_t startX = x;
  int32_t pen = x;
  for (const TextChar& ch : Decode(g, text, encoding)) {
    if (ch.code < 0x20) continue;  // control characters take no room
    g.rendered.push_back(ch.code);
    const Glyph* glyph = GlyphFor(g, *font, ch.code, ch.cells);
    const int32_t cell = CellWidth(*font, ch, glyph);
    // Inside a fixed cell the glyph is centred on its own advance.
    const int32_t originX = pen + (font->desc.width > 0 ? (cell - glyph->advance) / 2 : 0);
    for (int32_t r = 0; r < glyph->rows; ++r) {
      // glyph->top counts rows above the baseline, so row r lands at baseline - top + r. Pixels
      // are tested one by one against the target, giving clipping on every side.
      const int32_t dy = baseline - glyph->top + r;
      if (dy < 0 || dy >= target.height) continue;
      auto* row = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(target.pixels) +
                                              static_cast<ptrdiff_t>(dy) * target.pitch);
      const uint8_t* bits = glyph->bits.data() + static_cast<size_t>(r) * glyph->width;
      for (int32_t c = 0; c < glyph->width; ++c) {
        const int32_t dx = originX + glyph->left + c;
        if (bits[c] != 0 && dx >= 0 && dx < target.width) row[dx] = pixel;
      }
    }
    pen += cell;
  }
  // One row per 16 pixels of cell height, at least one. Example: 32 gives 2. Both lines run from
  // the start x to the final pen, covering every cell drawn.
  const int32_t thickness = std::max(1, font->cellHeight / 16);
  if (font->desc.underline) {
    for (int32_t k = 0; k < thickness; ++k) FillRow(target, baseline + 1 + k, startX, pen, pixel);
  }
  if (font->desc.strikeOut) {
    // Example: ascent 13 puts the strike 4 rows above the baseline.
    const int32_t strikeY = baseline - font->ascent / 3;
    for (int32_t k = 0; k < thickness; ++k) FillRow(target, strikeY + k, startX, pen, pixel);
  }
  return pen;
}

namespace text_test {
// Swapping with an empty string hands over the code points and clears the buffer in one step,
// under the lock.
std::u32string TakeRenderedCodePoints() {
  Globals& g = G();
  std::lock_guard<std::mutex> lock(g.mutex);
  std::u32string out;
  out.swap(g.rendered);
  return out;
}
}  // namespace text_test

}  // namespace plat
