/*
 * Polls the accelerometer on a thread of its own and keeps the last sample for readers on other
 * threads. StartMotionSensors makes the queue, whose thread reads the source, remaps each sample
 * to the content orientation and stores it under the lock that GetAcceleration also takes. The
 * running queue keeps the source pointer it was started with, so that source must outlive
 * StopMotionSensors. Device orientation is a separate path: it is the last turn made through
 * TurnDevice or, until there is one, the source's own reading.
 */
#include "Classes/EnginePlatform/MotionSensors.h"

#include <atomic>

#include "Classes/EnginePlatform/DeviceDescription.h"
#include "Platform/AppHost/NotificationCenter.h"
#include "Platform/Input/MotionSource.h"
#include "Platform/Input/SDLMotionSource.h"
#include "Runtime/Core/Managers/PlayerSettings.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/Thread.h"

namespace
{
MotionSource* g_Source = nullptr;
int (*g_ContentOrientation)() = nullptr;

Mutex& AccelerometerLock()
{
    // Made on first use, so the lock does not depend on the order in which static objects are
    // initialised.
    static Mutex lock;
    return lock;
}
float g_LastAcceleration[3] = {0.0f, 0.0f, 0.0f};

// The motion queue: one thread that reads the sensor every interval and hands the sample on.
struct MotionQueue
{
    Thread thread;
    double interval = 0.0;
    MotionSource* source = nullptr;
};
MotionQueue* g_Queue = nullptr;

void* RunMotionQueue(void* data)
{
    auto* queue = static_cast<MotionQueue*>(data);
    while (!queue->thread.IsQuitSignaled())
    {
        float sample[3];
        double timestamp = 0.0;
        const bool read = queue->source->ReadAccelerometer(sample[0], sample[1], sample[2], timestamp);
        // A failed read is passed on as null and ends up stored as zero acceleration; the previous
        // sample is not kept.
        OnAccelerometerData(read ? sample : nullptr, timestamp);
        // The sleep follows the read, so the real period is the interval plus the time the read
        // and the store take.
        Thread::Sleep(queue->interval);
    }
    return nullptr;
}

// The installed source, else SDL's sensors as the device description has them; made once and
// kept until exit.
MotionSource* Source()
{
    static MotionSource* platform = nullptr;
    // Looked at on each call, so an installed source wins even after the SDL one was made.
    if (g_Source)
        return g_Source;
    if (!platform)
    {
        const DeviceDescription& device = GetDeviceDescription();
        platform = NewObjectWithLabel<SDLMotionSource>(kMemInput, device.hasAccelerometer, device.deviceOrientation);
    }
    return platform;
}

int ContentOrientation()
{
    return g_ContentOrientation ? g_ContentOrientation() : 1;
}
} // namespace

void SetMotionSource(MotionSource* source)
{
    g_Source = source;
}

void SetContentOrientationSource(int (*orientation)())
{
    g_ContentOrientation = orientation;
}

void StartMotionSensors()
{
    MotionSource* source = Source();
    // A second start while the queue runs changes nothing, so a new source or frequency takes
    // effect only after a stop.
    if (g_Queue || !source->HasAccelerometer())
        return;
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    float frequency = settings ? (float)settings->accelerometerFrequency : 0.0f;
    // Rates below 1, including the 0 used when there are no player settings, leave the sensors
    // off. The negated test also refuses NaN.
    if (!(frequency >= 1.0f))
        return;
    // The sensor cannot deliver faster than it samples.
    if (frequency > source->MaximumAccelerometerRate())
        frequency = source->MaximumAccelerometerRate();
    g_Queue = NewObjectWithLabel<MotionQueue>(kMemInput);
    // A setting of 100 with a source maximum of 60 is cut to 60 and gives about 0.0167 seconds.
    g_Queue->interval = (double)(1.0f / frequency);
    g_Queue->source = source;
    g_Queue->thread.SetName("Motion queue");
    // The thread reads interval and source without a lock, so both are set before it runs.
    g_Queue->thread.Run(&RunMotionQueue, g_Queue);
}

void StopMotionSensors()
{
    if (!g_Queue)
        return;
    // The thread works on the queue through its data pointer, so it must have ended before the
    // queue is deleted.
    g_Queue->thread.WaitForExit(true);
    DeleteObjectWithLabel(g_Queue, kMemInput);
    g_Queue = nullptr;
}

void PumpMotionSensors() {}

bool MotionSensorsRunning()
{
    return g_Queue != nullptr;
}

double GetMotionSensorsInterval()
{
    return g_Queue ? g_Queue->interval : 0.0;
}


void RemapToContentOrientation(int orientation, float x, float y, float z, float out[3])
{
    // Orientation 2 is a half turn, 3 and 4 are quarter turns in opposite directions, and other
    // values leave the axes alone. With x 0.5 and y -0.25, 2 gives (-0.5, 0.25), 3 gives (0.25,
    // 0.5) and 4 gives (-0.25, -0.5).
    switch (orientation)
    {
        case 2:
            out[0] = -x, out[1] = -y;
            break;
        case 3:
            out[0] = -y, out[1] = x;
            break;
        case 4:
            out[0] = y, out[1] = -x;
            break;
        default:
            out[0] = x, out[1] = y;
            break;
    }
    out[2] = z;
}

void OnAccelerometerData(const float* sample, double timestamp)
{
    float remapped[3];
    RemapToContentOrientation(ContentOrientation(), sample ? sample[0] : 0.0f, sample ? sample[1] : 0.0f,
                              sample ? sample[2] : 0.0f, remapped);
    EngineOnAccelerometerSample(remapped[0], remapped[1], remapped[2], timestamp);
}

void EngineOnAccelerometerSample(float x, float y, float z, double)
{
    AddAccelerometerSample(x, y, z);
}

void AddAccelerometerSample(float x, float y, float z)
{
    Mutex::AutoLock lock(AccelerometerLock());
    g_LastAcceleration[0] = x;
    g_LastAcceleration[1] = y;
    g_LastAcceleration[2] = z;
}

void ClearAccelerometerState()
{
    Mutex::AutoLock lock(AccelerometerLock());
    g_LastAcceleration[0] = g_LastAcceleration[1] = g_LastAcceleration[2] = 0.0f;
}

void GetAcceleration(float out[3])
{
    // The motion queue writes while scripts read: the same lock keeps the three values together.
    Mutex::AutoLock lock(AccelerometerLock());
    out[0] = g_LastAcceleration[0];
    out[1] = g_LastAcceleration[1];
    out[2] = g_LastAcceleration[2];
}

const char* const kDeviceOrientationDidChangeNotification = "DeviceOrientationDidChangeNotification";

namespace
{
// A turn's orientation; 0 until the device turned.
int g_TurnedOrientation = 0;
} // namespace

int GetDeviceOrientation()
{
    MotionSource* source = Source();
    // The first query switches the source's orientation notifications on, so asking for the
    // orientation has a side effect.
    if (!source->OrientationNotificationsActive())
        source->SetOrientationNotificationsActive(true);
    if (g_TurnedOrientation != 0)
        return g_TurnedOrientation;
    return source->GetDeviceOrientation();
}

bool DeviceHasTurned()
{
    return g_TurnedOrientation != 0;
}

void TurnDevice(int orientation)
{
    // A turn to the orientation already reported is dropped, so the notification is posted only
    // for a real change.
    if (orientation < 1 || orientation > 6 || orientation == GetDeviceOrientation())
        return;
    // Stored before the post, so an observer that asks for the orientation gets the new one.
    g_TurnedOrientation = orientation;
    GetDefaultNotificationCenter().Post(kDeviceOrientationDidChangeNotification, nullptr);
}

void StopOrientationNotifications()
{
    if (g_Source && g_Source->OrientationNotificationsActive())
        g_Source->SetOrientationNotificationsActive(false);
}
