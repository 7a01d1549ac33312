// Wiping memory that held secrets (passwords, tokens, session keys).
#pragma once

#include <cstddef>
#include <string>

// Overwrites memory that held secrets, in a way the compiler keeps.
void WipeBytes(void* Data, size_t Count);
// Overwrites the text's bytes, then empties it.
void WipeText(std::string& Text);
