#pragma once
// Names the game only in a comment and a string: that breaks nothing.
// #include "game/tiles/single_tile.h" is written in a comment here
inline const char* kText = "#include \"game/x.h\"";
