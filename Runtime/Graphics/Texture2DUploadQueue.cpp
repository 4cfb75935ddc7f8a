/*
 * Holds raw texture pointers in one function-local vector, which adding, removing and the main
 * thread's batch swap all reach under the same mutex.
 */
#include "Runtime/Graphics/Texture2DUploadQueue.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Graphics/Texture2D.h"

namespace
{
std::vector<Texture2D*>& Queue()
{
    static std::vector<Texture2D*> queue;
    return queue;
}
} // namespace

Mutex& GetTextureUploadQueueMutex()
{
    static Mutex mutex;
    return mutex;
}

void QueueTextureForUpload(Texture2D* texture)
{
    {
        Mutex::AutoLock lock(GetTextureUploadQueueMutex());
        Queue().push_back(texture);
    }
    // The lock's scope has ended, so the uploading thread can take the mutex during the pause.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void RemoveTextureFromUploadQueue(Texture2D* texture)
{
    Mutex::AutoLock lock(GetTextureUploadQueueMutex());
    std::vector<Texture2D*>& queue = Queue();
    // Removes every entry for the texture, including duplicates.
    queue.erase(std::remove(queue.begin(), queue.end(), texture), queue.end());
}

void Texture2D::UploadQueuedTextures()
{
    Mutex& mutex = GetTextureUploadQueueMutex();
    mutex.Lock();
    std::vector<Texture2D*> batch;
    // Textures queued after the swap wait for the next call.
    batch.swap(Queue());
    long long total = 0;
    for (Texture2D* texture : batch)
        total += texture->GetImageDataSize();
    bool locked = true;
    // A batch of exactly the limit still unlocks early.
    if (total <= kUploadQueueLockedBatchBytes)
    {
        mutex.Unlock();
        locked = false;
    }
    for (Texture2D* texture : batch)
    {
        // Without this test UploadTexture would log an error for a texture that has no pixels.
        if (texture->GetRawImageData())
            texture->UploadTexture(false);
    }
    if (locked)
        mutex.Unlock();
}
