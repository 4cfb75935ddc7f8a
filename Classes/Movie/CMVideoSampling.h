#pragma once
// Decoded video frames into GL textures. There is no platform texture cache here, so every frame
// is uploaded into the back one of two textures, which then becomes the front one: the texture a
// renderer still samples from is never written while it draws. Main thread, with the main
// display's context current.

class VideoSampleBuffer;

struct CMVideoSampling
{
    // Front, then back; both 0 when there are none.
    unsigned glTex[2] = {0, 0};
    // The size each texture's storage was last given, so that a frame of the same size only
    // replaces the texels.
    int texWidth[2] = {0, 0};
    int texHeight[2] = {0, 0};
};

void VideoSamplingInit(CMVideoSampling* sampling);
void VideoSamplingRelease(CMVideoSampling* sampling);
// Uploads the frame at the given size and answers the texture that now holds it.
unsigned VideoSamplingUploadFrame(CMVideoSampling* sampling, VideoSampleBuffer* buffer, int width, int height);
unsigned VideoSamplingCurrentTexture(const CMVideoSampling* sampling);
