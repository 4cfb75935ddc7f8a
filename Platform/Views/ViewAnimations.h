#pragma once
// The platform's view animations and animation transactions: nothing animates here, so they are
// recorded, for the rotation code and its tests to see what was asked.

struct ViewAnimationRecord
{
    bool enabled = true;
    int transactionsBegun = 0;
    int transactionsCommitted = 0;
};

ViewAnimationRecord& GetViewAnimations();
inline void SetViewAnimationsEnabled(bool enabled)
{
    GetViewAnimations().enabled = enabled;
}
inline void BeginAnimationTransaction()
{
    ++GetViewAnimations().transactionsBegun;
}
inline void CommitAnimationTransaction()
{
    ++GetViewAnimations().transactionsCommitted;
}
