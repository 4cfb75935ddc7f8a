#pragma once
// The skins waiting for the next transform-feedback pass, in program order so that consecutive
// skins share a program.

class GfxDeviceGLES30;
class TransformFeedbackSkinningInfo;
struct TFSkinProgram;

// Queues (object, program, info) unless an equal entry is queued.
void QueueTFSkin(unsigned transformFeedback, const TFSkinProgram* program, TransformFeedbackSkinningInfo* info);
// Drops the info's entries (its vertex array or the info itself goes).
void RemoveFromTFSkinQueue(const TransformFeedbackSkinningInfo* info);
int GetQueuedTFSkinCount();
// Runs every queued skin with rasterization off and empties the queue.
void FlushTransformFeedbackSkins(GfxDeviceGLES30& device);
