#pragma once
// The motion sensor through SDL's sensor API: the first accelerometer SDL lists, opened when the
// device description says there is one. The device orientation is the one the description gives.

#include "Platform/Input/MotionSource.h"

struct _SDL_Sensor;

class SDLMotionSource final : public MotionSource
{
public:
    // hasAccelerometer and orientation come from the device's configuration record.
    SDLMotionSource(bool hasAccelerometer, int orientation);
    ~SDLMotionSource() override;
    SDLMotionSource(const SDLMotionSource&) = delete;
    SDLMotionSource& operator=(const SDLMotionSource&) = delete;

    bool HasAccelerometer() const override { return m_Sensor != nullptr; }
    float MaximumAccelerometerRate() const override { return kMaximumRate; }
    bool ReadAccelerometer(float& x, float& y, float& z, double& timestamp) override;
    int GetDeviceOrientation() const override { return m_Orientation; }
    bool OrientationNotificationsActive() const override { return m_Notifications; }
    void SetOrientationNotificationsActive(bool active) override { m_Notifications = active; }

    // Phone accelerometers sample at 100 Hz at most.
    static constexpr float kMaximumRate = 100.0f;

private:
    _SDL_Sensor* m_Sensor = nullptr;
    bool m_SubsystemStarted = false;
    int m_Orientation;
    bool m_Notifications = false;
};
