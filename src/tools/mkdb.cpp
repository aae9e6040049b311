// Creates a fresh Quorvel database: quorvel_mkdb <file>. Refuses an existing file.
#include "core/data/EZtDataError.h"
#include "core/data/ZtFreshDatabase.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    // Exactly one argument is needed besides the program name.
    if (args.size() != 2) {
        err << "usage: quorvel_mkdb <database file>\n";
        return 2;
    }
    // Exit codes are 2 for bad usage, 1 when creation throws, and 0 on success.
    try {
        ZtCreateFreshDatabase(args[1]);
    } catch (const EZtError &e) {
        err << "quorvel_mkdb: " << e.message() << "\n";
        return 1;
    }
    return 0;
}
