#pragma once

#include <QString>

// Folders below the program folder; every path ends with "/".
struct TZtAppFolders
{
    QString Application;
    QString Data;
    QString Diagrams;
    QString ExportsResults;
    QString ExportsTemplates;
    QString ReportsResults;
    QString ReportsTemplates;
    QString Docs;
    QString Help;
};

// Derives every folder from the program folder (plain concatenation; nothing is created).
void ZtSetApplicationFolder(const QString &folder);
const TZtAppFolders &ZtAppFolders();
// The database file of the data folder.
QString ZtDatabaseFileName();
