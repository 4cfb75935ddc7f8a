#pragma once
// Row-by-row copy between buffers with separate strides; fewer than one row copies nothing.
void CopyRect2D(void* destination, int destinationStride, const void* source, int sourceStride, int rowBytes,
                int rows);
