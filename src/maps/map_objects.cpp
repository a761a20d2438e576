/*
 * Manages the GameObject arrays placed on map layers: nothrow new[] and delete[], reading records
 * in order, and giving each object the sets of the image its subKind names.
 */
#include "maps/map_objects.h"

#include <new>

#include "sprites/ani_sprite.h"
#include "sprites/game_object.h"

GameObject* NewMapObjects(int32_t count) {
  // Zero or negative counts give null without allocating.
  if (count <= 0) return nullptr;
  return new (std::nothrow) GameObject[static_cast<size_t>(count)];
}

void DeleteMapObjects(GameObject* objects) { delete[] objects; }

bool ReadMapObjects(std::FILE* stream, GameObject* objects, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    if (objects[i].ReadRecord(stream) != 0) return false;
  }
  return true;
}

int32_t MapObjectImage(const GameObject* objects, int32_t i) { return objects[i].subKind; }

void AttachMapObjectImage(GameObject* objects, int32_t i, const AniSprite& image) {
  objects[i].SetSpriteSet(image.GetSpriteSet());
  objects[i].SetAnimationSet(image.GetAnimationSet());
}
