#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QVariantList>
#include <memory>

class TFrmMainDataModule;

// A temporary program folder with a fresh database, set as the application folder, with the
// session defaults restored.
class TestProgramFolder
{
public:
    explicit TestProgramFolder(bool withDatabase = true);
    ~TestProgramFolder();

    QString path() const { return m_dir.path(); }
    QString databaseFile() const;
    // A data module whose session is open on the folder's database.
    TFrmMainDataModule *openSession();
    TFrmMainDataModule *dataModule() const { return m_dm.get(); }
    // Runs one statement on a connection of its own (outside the data-access routines).
    void exec(const QString &sql) const;
    // The first column of every row a query returns, read on a connection of its own.
    QVariantList values(const QString &sql) const;
    // The first value a query returns (invalid when none).
    QVariant value(const QString &sql) const { return values(sql).value(0); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TFrmMainDataModule> m_dm;
};
