// Story stills: full-screen pictures with up to three caption lines at the
// bottom of the screen, paged by the player. Still 0 is the prologue (with a
// voice clip per caption page), still 1 the epilogue; the others belong to
// the start or end of particular stages and rounds.
#pragma once
#include <cstdint>

constexpr int32_t kStoryStillCount = 24;

// A caption table: caption lines with null separators. One null ends a page,
// two in a row end a picture, three in a row end the table; a null at the
// very start gives a first page without text.
using StoryCaptionTable = const char* const*;

// The caption table of still `index` (0..23), or null outside.
StoryCaptionTable StoryCaptionTableFor(int32_t index);
// The picture file of still `index` under "Data//SSI//", or null outside.
const char* StoryStillFileName(int32_t index);

// The still that belongs to a point of the game, or -1 for none.
// kind 0 stage start, 1 stage end, 2 round start, 3 round end.
int32_t StoryStillIndexFor(int32_t kind, int32_t stage, int32_t round);

// Shows still `index` (0..23). 28 when the captions ran out or the player
// cancelled, 9 on the quit message or a load failure.
int32_t StoryStillScene(int32_t index);

// Paging through a caption table: position of the current page's first
// entry, the picture it belongs to, and how many lines it has (0..3).
struct StoryPageCursor {
  int32_t position = 0;
  int32_t picture = 0;
  int32_t lines = 0;
};
// The cursor of the first page of a table.
StoryPageCursor FirstStoryPage(StoryCaptionTable table);
// Moves to the next page; false when the table has run out (the cursor is
// left where it was).
bool NextStoryPage(StoryCaptionTable table, StoryPageCursor& cursor);
