#pragma once

#include <QString>

// Creates a new database file with every table and index and the preloaded dictionary.
// Refuses to touch an existing file. Throws EZtError on failure (and leaves no file behind).
// Only the build tool and tests call this; the program never creates a database.
void ZtCreateFreshDatabase(const QString &fileName);

// The bundled schema and dictionary texts.
QString ZtFreshDatabaseSchema();
QByteArray ZtFreshDatabaseDictionary();
