// Quorvel: program start.
#include "core/TFrmMainForm.h"
#include "core/TZtApplication.h"
#include "core/ZtStartup.h"

int main(int argc, char *argv[])
{
    TZtApplication app(argc, argv);
    const auto mainForm = ZtStartProgram(TZtApplication::applicationDirPath());
    return TZtApplication::exec();
}
