#pragma once
// Alerts in a window worked by hand: from launch on, the platform's alerts are shown as the window
// system's message boxes, each at the start of the turn after it opens; the turn waits for the
// user's button. A run with scripted input leaves them to the script's alert lines instead.
void InstallWindowAlertsAtLaunch();
