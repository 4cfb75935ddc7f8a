#pragma once
// The device's motion sensor and orientation as the engine reads them: whether there is an
// accelerometer, the fastest rate it samples at, one reading, and the device orientation with its
// notifications switch.

class MotionSource
{
public:
    virtual ~MotionSource() = default;

    virtual bool HasAccelerometer() const = 0;
    // Samples per second the sensor can deliver at most.
    virtual float MaximumAccelerometerRate() const = 0;
    // One reading in units of g along the device's axes; false when there is none (an error).
    virtual bool ReadAccelerometer(float& x, float& y, float& z, double& timestamp) = 0;

    // 0 unknown, 1 portrait, 2 portrait upside down, 3 landscape left, 4 landscape right, 5 face
    // up, 6 face down.
    virtual int GetDeviceOrientation() const = 0;
    virtual bool OrientationNotificationsActive() const = 0;
    virtual void SetOrientationNotificationsActive(bool active) = 0;
};
