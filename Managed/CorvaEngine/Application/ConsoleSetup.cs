// Routes the class library's console output into the engine log; the scripting host calls Init once
// after the assemblies load, before any script runs.
namespace CorvaEngine
{
    public static class ConsoleSetup
    {
        public static void Init()
        {
            CorvaLogWriter.Init();
        }
    }
}
