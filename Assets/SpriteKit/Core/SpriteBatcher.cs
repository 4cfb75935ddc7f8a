// The batching manager that draws many sprites as one mesh. Sprites keep a reference to it; what
// it does comes with the batched quads.
using CorvaEngine;

public class SpriteBatcher : MonoBehaviour
{
}
