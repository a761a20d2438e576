// A small data tree with everything start-up, the common resources and the
// loading screens read, written into the current folder with the data writers.
// Pictures are flat colours so tests can find them in a captured frame.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "datafiles/ani_writer.h"
#include "datafiles/avi_writer.h"
#include "datafiles/ini_writer.h"
#include "datafiles/map_writer.h"
#include "datafiles/spr_writer.h"

namespace startup_tree {

inline void MakeFolders() {
  for (const char* folder : {"Data/Ini", "Data/Object", "Data/Item", "Data/Effect", "Data/Menu"}) {
    std::filesystem::create_directories(folder);
  }
}

// A solid width x height picture of colour (5-6-5, nonzero).
inline SprPicture Solid(int32_t width, int32_t height, uint16_t colour) {
  SprPicture p;
  p.width = width;
  p.height = height;
  p.pixels.assign(static_cast<size_t>(width) * height, colour);
  return p;
}

// count solid sprites; sprite i has colour ColourOf(i).
inline uint16_t ColourOf(int i) { return static_cast<uint16_t>(0x0841 * (i + 1) + 0x1000); }
inline SprFile SolidSet(int count, int32_t width = 8, int32_t height = 8) {
  SprFile f;
  for (int i = 0; i < count; ++i) f.pictures.push_back(Solid(width, height, ColourOf(i)));
  return f;
}

inline AniFile OneFrameAnimations(int count) {
  AniFile f;
  for (int i = 0; i < count; ++i) {
    AniAnimationRecord a;
    a.name = "a" + std::to_string(i);
    a.frames.push_back(AniFrameRecord{0, 0, 0, 1});
    f.animations.push_back(a);
  }
  return f;
}

// One opaque layer of width x height in colour.
inline MapSpec Backdrop(int32_t width, int32_t height, uint16_t colour) {
  MapSpec m;
  MapLayerSpec layer;
  layer.width = width;
  layer.height = height;
  layer.pixels.assign(static_cast<size_t>(width) * height, colour);
  m.layers.push_back(layer);
  return m;
}

constexpr uint16_t kBackdropColour = 0x2104;

inline void WritePair(const std::string& base, int sprites, int animations) {
  SaveSpriteFile(base + ".spr", SolidSet(sprites));
  SaveAnimationFile(base + ".ani", OneFrameAnimations(animations));
}

inline void WriteList(const std::string& path, const std::string& countKey, const std::string& nameKey,
                      const std::string& folder, int count) {
  IniWriter ini;
  ini.Section("STAGE001-ROUND001");
  ini.Int(countKey, count);
  for (int i = 0; i < count; ++i) {
    const std::string name = nameKey.substr(0, 1) + std::to_string(i);
    ini.String(nameKey + std::to_string(i), name);
    WritePair(folder + name, 2, 2);
  }
  ini.SaveToFile(path);
}

// Everything but the "EXEC" settings.
inline void WriteAll() {
  MakeFolders();
  IniWriter names;
  names.Section("GAMEINTERFACE");
  names.String("sprite", "Interface.spr");
  names.SaveToFile("Data/Ini/Spritename.ini");
  SaveSpriteFile("Data/Interface.spr", SolidSet(83));
  WritePair("Data/Object/Pelumia", 4, 36);
  WritePair("Data/Object/Boom", 2, 2);
  WriteList("Data/Ini/ItemList.ini", "Item", "Item", "Data/Item/", 3);
  WriteList("Data/Ini/EffectList.ini", "effect", "effect", "Data/Effect/", 3);
  SaveSpriteFile("Data/time.spr", SolidSet(11));
  SaveSpriteFile("Data/score.spr", SolidSet(11));
  SaveSpriteFile("Data/warring.spr", SolidSet(6));
  SaveSpriteFile("Data/number.spr", SolidSet(11));
  SaveSpriteFile("Data/loading_cat.spr", SolidSet(4));
  SaveSpriteFile("Data/Menu/LoadStg.spr", SolidSet(8, 64, 48));
  SaveMapFile("Data/ItemAttack.map", Backdrop(640, 400, kBackdropColour));
  SaveMapFile("Data/loading_cat.map", Backdrop(640, 480, kBackdropColour));
  AviMovie movie;
  movie.width = 16;
  movie.height = 16;
  movie.framesPerSecond = 10;
  movie.pictures.assign(3, std::vector<uint8_t>(16 * 16 * 3, 200));
  WriteAvi("Data/TarvoLogo.avi", movie);
}

}  // namespace startup_tree
