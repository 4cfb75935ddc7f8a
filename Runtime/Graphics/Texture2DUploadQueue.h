#pragma once
// Textures read on the loading thread wait here, under one mutex, until the main thread uploads
// them in Texture2D::UploadQueuedTextures.

class Mutex;
class Texture2D;

// Loading thread: appends the texture and pauses 1 ms.
void QueueTextureForUpload(Texture2D* texture);
// Batches whose image sizes sum above this keep the queue locked while they upload.
constexpr int kUploadQueueLockedBatchBytes = 524288;
Mutex& GetTextureUploadQueueMutex();
// Drops a texture that is destroyed before its upload.
void RemoveTextureFromUploadQueue(Texture2D* texture);
