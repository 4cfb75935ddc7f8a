#pragma once
// The game-center bridge's friends and users loads, and the conversions they share with the
// achievement and leaderboard operations. Results reach the managed GameCenterPlatform directly
// (clear, one record per player, one image per player photo) and, at the end, through the queue.

#include <optional>
#include <string>
#include <vector>

class Texture2D;
struct GameServiceImage;
typedef struct _MonoArray MonoArray;

// The user IDs of a managed string array; null elements are skipped, a null array holds none.
std::vector<std::string> PlayerIDArrayFromScripting(MonoArray* ids);

// A texture of the photo; a failed request gives the photo's texture when one came anyway, else
// the placeholder.
Texture2D* TextureFromPhotoResult(const std::optional<GameServiceImage>& photo, const std::string& error);

namespace GameCenter
{
void LoadFriends();
void LoadUsers(MonoArray* userIDs);
} // namespace GameCenter
