// The scroll list's deferred destruction of the items a clear removed: each pass writes the
// frame number to the log and destroys the objects of at most the list's per-frame limit of items
// from the front of its queue (at least one, so that the queue always empties), then waits for
// the next frame. It ends when it finds the queue empty; a second clear's items join the queue.
using System.Collections.Generic;
using CorvaEngine;

public sealed class DestroyQueuedItemsRoutine : StepRoutine
{
    readonly ScrollListControl m_Owner;

    public DestroyQueuedItemsRoutine(ScrollListControl owner) : base("a scroll list's deletion of queued items")
    {
        m_Owner = owner;
    }

    protected override bool Step(int step, out object wait)
    {
        wait = null;
        Queue<IUIListObject> queue = m_Owner.ItemsToDelete;
        if (queue.Count == 0)
            return false;
        Debug.Log("Scroll list \"" + m_Owner.name + "\" destroys queued items in frame " + Time.frameCount);
        for (int left = m_Owner.ItemsDeletedPerFrame; left > 0 && queue.Count > 0; --left)
        {
            IUIListObject item = queue.Dequeue();
            // An item something else destroyed meanwhile compares equal to none.
            CorvaEngine.Object engineObject = item as CorvaEngine.Object;
            if (engineObject != null)
                CorvaEngine.Object.Destroy(item.gameObject);
        }
        return true;
    }
}
