// Quorvel: program start.
#include "core/EZtDataError.h"
#include "core/TFrmMainDataModule.h"
#include "core/ZtAppFolders.h"
#include "core/ZtSession.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    ZtSetApplicationFolder(QCoreApplication::applicationDirPath());
    ZtSessionReset(QStringLiteral("Quorvel Project"));

    // Until the main window exists the program opens the session, stores it and ends.
    TFrmMainDataModule dataModule;
    try {
        dataModule.SessionOpen();
    } catch (const EZtError &e) {
        QTextStream(stderr) << e.message() << "\n";
        return 1;
    }
    QTextStream(stdout) << "Session open for " << ZtCurrentUser().UserName << " on " << ZtDatabaseFileName() << "\n";
    dataModule.SessionStoreOnExit();
    return 0;
}
