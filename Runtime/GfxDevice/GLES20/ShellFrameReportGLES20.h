#pragma once
// What PresentToScreen asks of the shell: present the frame the device finished. The shell installs its
// reporter; until one is installed a presented frame goes nowhere.

using ShellFrameReporter = void (*)(void* context);

void SetShellFrameReporter(ShellFrameReporter reporter, void* context);
// Called by PresentToScreen: hands the finished frame to the installed reporter.
void PresentFrameToShell();
