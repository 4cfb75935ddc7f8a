#pragma once
// Chunk buffers of web streams, recycled across streams so that a download allocates only
// while the pool is short.

#include <cstddef>
#include <cstdint>

constexpr size_t kWebStreamChunkSize = 131072;
constexpr int kWebStreamMaxSpareChunks = 4;

uint8_t* TakeWebStreamChunkFromPool();
void ReturnWebStreamChunkToPool(uint8_t* chunk);
int GetWebStreamChunkPoolSpareCount();
