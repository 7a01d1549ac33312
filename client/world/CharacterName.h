// Room of a character's name, terminator included: names have fewer than
// CHARACTER_NAME_LENGTH characters.
#pragma once

constexpr int CHARACTER_NAME_LENGTH = 30;
