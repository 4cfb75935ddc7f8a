#pragma once
// A scripted motion sensor for tests: a settable accelerometer (its presence, rate and next
// reading, or a failed reading) and a device orientation the test turns. Readings may be taken
// on the motion queue's thread while the test sets them.

#include <atomic>
#include <mutex>

#include "Platform/Input/MotionSource.h"

class FakeMotionSource final : public MotionSource
{
public:
    bool HasAccelerometer() const override { return hasAccelerometer; }
    float MaximumAccelerometerRate() const override { return maximumRate; }
    bool ReadAccelerometer(float& x, float& y, float& z, double& timestamp) override
    {
        std::lock_guard<std::mutex> hold(m_Mutex);
        ++m_Reads;
        if (m_Fails)
            return false;
        // A generator makes each reading from its number, so readers can tell torn values.
        if (m_Generate)
        {
            const float k = (float)m_Reads;
            x = k, y = 2.0f * k, z = 3.0f * k;
        }
        else
        {
            x = m_Sample[0], y = m_Sample[1], z = m_Sample[2];
        }
        timestamp = (double)m_Reads;
        return true;
    }
    int GetDeviceOrientation() const override { return orientation; }
    bool OrientationNotificationsActive() const override { return m_Notifications; }
    void SetOrientationNotificationsActive(bool active) override { m_Notifications = active; }

    void SetSample(float x, float y, float z)
    {
        std::lock_guard<std::mutex> hold(m_Mutex);
        m_Sample[0] = x, m_Sample[1] = y, m_Sample[2] = z;
        m_Generate = false;
        m_Fails = false;
    }
    // Reading n is (n, 2n, 3n).
    void GenerateSamples()
    {
        std::lock_guard<std::mutex> hold(m_Mutex);
        m_Generate = true;
    }
    void FailReadings()
    {
        std::lock_guard<std::mutex> hold(m_Mutex);
        m_Fails = true;
    }
    int Reads()
    {
        std::lock_guard<std::mutex> hold(m_Mutex);
        return m_Reads;
    }

    bool hasAccelerometer = true;
    float maximumRate = 100.0f;
    int orientation = 1;

private:
    std::mutex m_Mutex;
    float m_Sample[3] = {0.0f, 0.0f, 0.0f};
    bool m_Generate = false;
    bool m_Fails = false;
    int m_Reads = 0;
    std::atomic<bool> m_Notifications{false};
};
