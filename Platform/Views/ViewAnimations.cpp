/*
 * Keeps one shared record, built on first use, for all callers.
 */
#include "Platform/Views/ViewAnimations.h"

ViewAnimationRecord& GetViewAnimations()
{
    static ViewAnimationRecord record;
    return record;
}
