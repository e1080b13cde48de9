// LZ4's names for the page's own block codec (../lz4_block.h).
#pragma once

#include "lz4_block.h"

// Gives 0 for a negative or too large size.
inline int LZ4_compressBound(int size) {
  return vellamor::lz4_block::CompressBound(size);
}
// Gives 0 when the block does not fit capacity.
inline int LZ4_compress_default(const char* source, char* packed, int size, int capacity) {
  return vellamor::lz4_block::Compress(source, packed, size, capacity);
}
// Gives -1 for a malformed block or too little room.
inline int LZ4_decompress_safe(const char* packed, char* unpacked, int size, int capacity) {
  return vellamor::lz4_block::Decompress(packed, unpacked, size, capacity);
}
