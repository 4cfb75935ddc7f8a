#pragma once
// The accelerometer and the device orientation as the engine reads them. Samples arrive on the
// motion queue's thread, are turned into the axes of the game view's content orientation and kept
// as the last acceleration under the accelerometer lock; scripts read it on the main thread.

class MotionSource;

// The source the sensors read; installed by the shell (or a test) before StartMotionSensors. Not
// owned. Without one, SDL's sensors as the device description has them.
void SetMotionSource(MotionSource* source);
// Where the content orientation comes from (1-4); without one, portrait.
void SetContentOrientationSource(int (*orientation)());

void StartMotionSensors();
void StopMotionSensors();
// The gyroscope and device motion are never started: nothing to read.
void PumpMotionSensors();
bool MotionSensorsRunning();
// Seconds between two readings of the running motion queue; 0 when none runs.
double GetMotionSensorsInterval();

// Device axes to content-orientation axes; z is never changed.
void RemapToContentOrientation(int orientation, float x, float y, float z, float out[3]);
// One sample from the motion queue (none: the platform reported an error).
void OnAccelerometerData(const float* sample, double timestamp);
void EngineOnAccelerometerSample(float x, float y, float z, double timestamp);
void AddAccelerometerSample(float x, float y, float z);
void ClearAccelerometerState();
void GetAcceleration(float out[3]);

int GetDeviceOrientation();
void StopOrientationNotifications();

// Posted (sender null) when the device turns to another orientation.
extern const char* const kDeviceOrientationDidChangeNotification;
// The device turned to the orientation (1-6): the sensors report it from now on, the change is
// posted, and the shell follows it with the game view where the engine permits (scripted input's
// "orientation N", as a turned phone).
void TurnDevice(int orientation);
// Whether the device turned since launch: until then the shell keeps the orientation it started in,
// whatever the device description says the device is held in.
bool DeviceHasTurned();
