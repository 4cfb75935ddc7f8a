// Built with every object file of the core library and nothing but what the core itself links:
// a reference from the core into the serialization library (or any library above the core) makes
// this link fail. It does nothing when run.

int main()
{
    return 0;
}
