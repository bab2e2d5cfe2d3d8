#pragma once
// A header that breaks the layering on purpose: the layering test must reject this tree.
#  include <game/actors/player.h>
