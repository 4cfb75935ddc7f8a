// The links that sprites and batched quads carry themselves, so that the frame-animation ticker
// and the batching manager chain them without allocating.
public interface ILinkedItem
{
    ILinkedItem PrevItem { get; set; }
    ILinkedItem NextItem { get; set; }
}
