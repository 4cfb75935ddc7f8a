#pragma once
// The records the game-center bridge writes into managed value-type arrays, mirrored field for
// field from their managed StructLayout (sequential). Managed references are pointer-sized, so
// on 64-bit the records are the 32-bit ones restated: same fields, same order, natural alignment.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Math/FloatConversion.h"

typedef struct _MonoString MonoString;
typedef struct _MonoObject MonoObject;

struct GcUserProfileData
{
    MonoString* userName;
    MonoString* userID;
    int32_t isFriend;
    MonoObject* image;
};
static_assert(offsetof(GcUserProfileData, userName) == 0 && offsetof(GcUserProfileData, userID) == 8 &&
                  offsetof(GcUserProfileData, isFriend) == 16 && offsetof(GcUserProfileData, image) == 24 &&
                  sizeof(GcUserProfileData) == 32,
              "GcUserProfileData must match its managed layout");

struct GcAchievementDescriptionData
{
    MonoString* identifier;
    MonoString* title;
    MonoObject* image;
    MonoString* achievedDescription;
    MonoString* unachievedDescription;
    int32_t hidden;
    int32_t points;
};
static_assert(offsetof(GcAchievementDescriptionData, image) == 16 &&
                  offsetof(GcAchievementDescriptionData, unachievedDescription) == 32 &&
                  offsetof(GcAchievementDescriptionData, hidden) == 40 &&
                  offsetof(GcAchievementDescriptionData, points) == 44 && sizeof(GcAchievementDescriptionData) == 48,
              "GcAchievementDescriptionData must match its managed layout");

struct GcAchievementData
{
    MonoString* identifier;
    double percentCompleted;
    int32_t completed;
    int32_t hidden;
    // Whole seconds since 1970, fraction dropped.
    int32_t lastReportedDate;
};
static_assert(offsetof(GcAchievementData, percentCompleted) == 8 && offsetof(GcAchievementData, completed) == 16 &&
                  offsetof(GcAchievementData, hidden) == 20 && offsetof(GcAchievementData, lastReportedDate) == 24 &&
                  sizeof(GcAchievementData) == 32,
              "GcAchievementData must match its managed layout");

struct GcScoreData
{
    MonoString* category;
    int64_t value;
    int32_t date;
    MonoString* formattedValue;
    MonoString* playerID;
    int32_t rank;
};
static_assert(offsetof(GcScoreData, value) == 8 && offsetof(GcScoreData, date) == 16 &&
                  offsetof(GcScoreData, formattedValue) == 24 && offsetof(GcScoreData, playerID) == 32 &&
                  offsetof(GcScoreData, rank) == 40 && sizeof(GcScoreData) == 48,
              "GcScoreData must match its managed layout");

// A date in seconds since 1970 (negative before) for a 32-bit record field: the fraction dropped,
// saturating outside the range.
inline int32_t GameCenterDateSeconds(double secondsSince1970)
{
    return DoubleToIntSaturated(secondsSince1970);
}
