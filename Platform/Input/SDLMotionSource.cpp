/*
 * Opens an accelerometer at construction and converts its readings on demand; the sensor and the
 * subsystem are held until destruction.
 */
#include "Platform/Input/SDLMotionSource.h"

#include <SDL.h>

SDLMotionSource::SDLMotionSource(bool hasAccelerometer, int orientation) : m_Orientation(orientation)
{
    if (!hasAccelerometer || SDL_InitSubSystem(SDL_INIT_SENSOR) != 0)
        return;
    m_SubsystemStarted = true;
    // Stops at the first accelerometer that opens; one that fails to open leaves m_Sensor null and
    // the search goes on.
    for (int i = 0; i < SDL_NumSensors() && !m_Sensor; ++i)
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL)
            m_Sensor = SDL_SensorOpen(i);
}

SDLMotionSource::~SDLMotionSource()
{
    if (m_Sensor)
        SDL_SensorClose(m_Sensor);
    if (m_SubsystemStarted)
        SDL_QuitSubSystem(SDL_INIT_SENSOR);
}

bool SDLMotionSource::ReadAccelerometer(float& x, float& y, float& z, double& timestamp)
{
    float data[3] = {0.0f, 0.0f, 0.0f};
    // On failure the caller's outputs are left untouched.
    if (!m_Sensor || SDL_SensorGetData(m_Sensor, data, 3) != 0)
        return false;
    // SDL reports metres per second squared; the engine's samples are in g.
    x = data[0] / SDL_STANDARD_GRAVITY;
    y = data[1] / SDL_STANDARD_GRAVITY;
    z = data[2] / SDL_STANDARD_GRAVITY;
    // The time of this read in seconds since SDL started, not the time of the sample: 1500 ticks
    // give 1.5.
    timestamp = (double)SDL_GetTicks64() / 1000.0;
    return true;
}
