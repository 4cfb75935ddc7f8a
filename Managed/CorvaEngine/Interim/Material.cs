// Interim: a material, as far as fonts and the texture draw record refer to one.
namespace CorvaEngine
{
    public class Material : Object
    {
    }
}
