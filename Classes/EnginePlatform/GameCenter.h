#pragma once
// The game-center bridge's player operations over the game-service layer: availability, the
// local player's authentication, name, ID and image. Results reach the managed GameCenterPlatform
// through GameCenterResultQueue's deliveries. Main thread.

#include <string>

class Texture2D;

struct GameCenterSupport
{
    bool available = false;
    // The cached local-user image; none until an authentication or an image request.
    Texture2D* userImage = nullptr;
};
// Made on first use: available when the service is installed and loaded and the device's OS
// version is at least 4.1.
GameCenterSupport& GetGameCenterSupport();
// Forgets the support record (tests install another service).
void ResetGameCenterSupport();

namespace GameCenter
{
void Authenticate();
bool IsAuthenticated();
bool IsUnderage();
std::string UserName();
std::string UserID();
// The cached image when authenticated and one is cached; else a fresh placeholder, now cached.
Texture2D* UserImage();
} // namespace GameCenter
