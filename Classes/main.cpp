// The process entry: the application's run without hooks of its own.
#include "Classes/ApplicationMain.h"

int main(int argc, char** argv)
{
    return RunApplicationMain(argc, argv, ApplicationMainHooks());
}
