#pragma once
// Screenshots asked for by scripts: the request is kept until the shell presents the next frame,
// which captures the render manager's window rectangle from the graphics device; a writer thread
// encodes the image as PNG so the frame does not wait for it.

#include <string>

// The Documents folder joined with the file name; the factor limited to 0..16. Replaces a request
// still pending.
void CaptureScreenshot(const std::string& fileName, int superSize);
bool IsScreenshotPending();
// The path and factor of the pending request (empty path when none).
std::string GetPendingScreenshotPath();
int GetPendingScreenshotSuperSize();
// At present time: captures the pending request, hands the image to the writer, clears the
// request. Nothing when none is pending.
void CaptureScreenshotNow();
