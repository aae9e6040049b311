/*
 * Keeps one process-wide set of folder paths. ZtSetApplicationFolder fills them from the program
 * folder, and the readers return them as last set, so every path is empty until that call.
 */
#include "core/app/ZtAppFolders.h"

#include <QDir>

namespace {
TZtAppFolders &folders()
{
    // Created on first use and shared by every function below.
    static TZtAppFolders f;
    return f;
}
} // namespace

void ZtSetApplicationFolder(const QString &folder)
{
    // Backslashes become slashes and a trailing slash is added, so "C:\Prog" gives "C:/Prog/" and
    // Data gives "C:/Prog/Data/".
    QString app = QDir::fromNativeSeparators(folder);
    if (!app.endsWith(QLatin1Char('/')))
        app += QLatin1Char('/');
    TZtAppFolders &f = folders();
    f.Application = app;
    f.Data = app + QStringLiteral("Data/");
    f.Diagrams = app + QStringLiteral("Diagrams/");
    f.ExportsResults = app + QStringLiteral("Exports_Results/");
    f.ExportsTemplates = app + QStringLiteral("Exports_Templates/");
    f.ReportsResults = app + QStringLiteral("Reports_Results/");
    f.ReportsTemplates = app + QStringLiteral("Reports_Templates/");
    f.Docs = app + QStringLiteral("Docs/");
    f.Help = app + QStringLiteral("Help/");
}

const TZtAppFolders &ZtAppFolders()
{
    return folders();
}

QString ZtDatabaseFileName()
{
    return folders().Data + QStringLiteral("LakeData.db");
}
