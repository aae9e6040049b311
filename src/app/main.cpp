// Quorvel: program start.
#include "ui/app/TFrmMainForm.h"
#include "ui/app/TZtApplication.h"
#include "ui/app/ZtStartup.h"

int main(int argc, char *argv[])
{
    TZtApplication app(argc, argv);
    // The program folder for startup comes from the application object, which the previous line
    // creates.
    const auto mainForm = ZtStartProgram(TZtApplication::applicationDirPath());
    // Runs the event loop until the program quits, and its result becomes the exit code.
    return TZtApplication::exec();
}
