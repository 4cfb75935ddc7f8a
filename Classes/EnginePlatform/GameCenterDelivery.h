#pragma once
// Direct game-center deliveries that carry records, objects or arrays: static methods of the
// managed GameCenterPlatform and instance methods of a managed GcLeaderboard, called at once.
// Callers on a foreign thread hold a GameCenterThreadAttachment while they make the managed
// values and call, so strings and arrays are made on an attached thread.

#include <cstdint>

typedef struct _MonoObject MonoObject;
typedef struct _MonoArray MonoArray;
typedef struct _MonoClass MonoClass;
typedef struct _MonoThread MonoThread;

// Attaches the calling thread to the runtime unless it is the main thread; detaches at the end.
class GameCenterThreadAttachment
{
public:
    GameCenterThreadAttachment();
    ~GameCenterThreadAttachment();
    GameCenterThreadAttachment(const GameCenterThreadAttachment&) = delete;
    GameCenterThreadAttachment& operator=(const GameCenterThreadAttachment&) = delete;

private:
    MonoThread* m_Attachment = nullptr;
};

// A record class of the game-center namespace ("GcScoreData" ...); null with a logged error.
MonoClass* GameCenterRecordClass(const char* name);
// An array of count records of the class, each copied from records + i * size.
MonoArray* GameCenterRecordArray(MonoClass* recordClass, const void* records, int count, int size);

// The static method with a value-type record (by address) and an index.
void CallGameCenterPlatformWithRecord(const char* method, void* record, int32_t index);
// The static method with a managed object (or null) and an index.
void CallGameCenterPlatformWithData(const char* method, MonoObject* object, int32_t index);
void CallGameCenterPlatformWithArray(const char* method, MonoArray* array);
// The owner's instance method with one argument: a reference, or a value by address.
void CallGameCenterOwner(MonoObject* owner, const char* method, void* argument);
