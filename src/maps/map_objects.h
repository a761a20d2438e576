// The objects placed on a map layer: an array of GameObject read from 40-byte
// placement records (kMapObjectRecordSize, sprites/sprite_object.h).
#pragma once
#include <cstdint>
#include <cstdio>

#include "sprites/sprite_object.h"

class AniSprite;
class GameObject;

// new[] of count objects (null when the heap refuses); DeleteMapObjects takes null.
GameObject* NewMapObjects(int32_t count);
void DeleteMapObjects(GameObject* objects);

// Reads count records into the objects. False on a short read or a record
// whose size field is not 40.
bool ReadMapObjects(std::FILE* stream, GameObject* objects, int32_t count);

// The image-table index (subKind) of object i.
int32_t MapObjectImage(const GameObject* objects, int32_t i);

// Gives object i the sprite and animation sets of its image.
void AttachMapObjectImage(GameObject* objects, int32_t i, const AniSprite& image);
