#pragma once
// The GL half of _Render: uploads the staging buffer into the caller's texture. Needs a current GL ES
// context; the caller's texture must already hold at least width x height texels of the buffer's format.

class StagingBuffer;

// glBindTexture(GL_TEXTURE_2D, texture), then glTexSubImage2D at level 0, offset (0, 0), width x height,
// GL_RGB or GL_RGBA by the buffer's pixel size, GL_UNSIGNED_BYTE. Sizes are those BeginRender accepted.
// The active unit's 2D binding and the unpack alignment are as they were afterwards, on failure too.
// A GL error (e.g. a texture smaller than width x height) is logged naming `entry`; returns false then.
bool UploadStagingBuffer(const char* entry, const StagingBuffer& buffer, int texture, int width, int height);
