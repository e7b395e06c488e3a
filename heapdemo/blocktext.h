#pragma once

// Stores as much of `text` as fits in the near-heap block, always with its
// terminating zero, and writes nothing outside the block. A block of size 0,
// or none, has no room even for the zero and is left alone.
void storeText(void* block, const char* text);
