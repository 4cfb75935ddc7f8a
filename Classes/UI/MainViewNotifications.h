#pragma once
// The main view's appear and disappear notifications, posted with the root view controller as the
// object, and the objects that listen to those of them they answer.

struct Notification;

extern const char* const kCorvaMainViewWillAppear;
extern const char* const kCorvaMainViewDidAppear;
extern const char* const kCorvaMainViewWillDisappear;
extern const char* const kCorvaMainViewDidDisappear;

enum class MainViewMessage
{
    kViewWillAppear,
    kViewDidAppear,
    kViewWillDisappear,
    kViewDidDisappear
};

class MainViewListener
{
public:
    virtual bool Answers(MainViewMessage message) const = 0;
    virtual void OnMainViewMessage(MainViewMessage message, const Notification& notification) = 0;

protected:
    ~MainViewListener() = default;
};

void PostMainViewNotification(const char* name, const void* rootViewController);
// Observes, from any sender, the notification of each message the listener answers.
void RegisterMainViewListener(MainViewListener& listener);
void UnregisterMainViewListener(MainViewListener& listener);
