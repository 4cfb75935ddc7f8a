// How often the host registered the handler of exceptions no script caught.
namespace CorvaEngine
{
    public static class UnhandledExceptionProbe
    {
        public static int Registrations() { return UnhandledExceptionHandler.registrations; }
    }
}
