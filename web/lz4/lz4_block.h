// The LZ4 block format, for the page's build, which has no liblz4: the history packs
// its steps with the three calls that history.cpp makes (include/lz4.h gives them
// LZ4's names). Blocks read and written here are LZ4 blocks: either side reads the
// other's.
#pragma once

namespace vellamor::lz4_block {

// The largest block that size bytes can pack into.
int CompressBound(int size);
// Packs size bytes of source into at most capacity bytes of packed; returns the
// block's size, or 0 when it does not fit or size is negative.
int Compress(const char* source, char* packed, int size, int capacity);
// Unpacks a block of size bytes into at most capacity bytes; returns the bytes
// unpacked, or a negative number for a damaged block or one that does not fit.
// Reads and writes nothing outside the two buffers whatever the block holds.
int Decompress(const char* packed, char* unpacked, int size, int capacity);

}  // namespace vellamor::lz4_block
