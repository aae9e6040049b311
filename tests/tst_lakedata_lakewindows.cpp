// The lake, shore-zone and document windows in the running program on a fresh database.
#include "tst_refdata_fixture.h"

#include "ui/forms/TValidator.h"
#include "ui/forms/TZtCoordinateGroup.h"
#include "ui/forms/TZtLookupBox.h"
#include "ui/lakedata/TFrmLakeMasterLakeDocsEditForm.h"
#include "ui/lakedata/TFrmLakeMasterLakeEditForm.h"
#include "ui/lakedata/TFrmLakeMasterShoreEditForm.h"
#include "ui/lakedata/TZtAttachmentPanel.h"
#include "ui/lakedata/TZtNumberEdit.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

class TstLakedataLakeWindows : public QObject
{
    Q_OBJECT
    RefDataProgram p;

    static void type(QLineEdit *e, const QString &text)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        // QTest types ASCII keys only; other letters arrive as the keyboard's text would.
        bool ascii = true;
        for (QChar c : text)
            ascii = ascii && c.unicode() < 128;
        if (ascii)
            QTest::keyClicks(e, text);
        else
            e->insert(text);
    }
    TFrmLakeMasterLakeEditForm *openLake(int mode, int id = 0, const QString &name = {})
    {
        TFrmLakeMasterLakeEditForm::Launch(mode, name, id, p.reported.function());
        QCoreApplication::processEvents();
        return p.window<TFrmLakeMasterLakeEditForm>();
    }
    // A document added through the panel's New and the document window's Save.
    void addDocument(TFrmLakeMasterLakeEditForm *lake, const QString &file, const QString &description,
                     bool copy = false)
    {
        TFrmAAttachmentEditBase::setBrowseHook([file](const QString &) { return file; });
        lake->PnlDocs->BtnOptNew->click();
        auto *doc = p.window<TFrmLakeMasterLakeDocsEditForm>();
        QVERIFY(doc);
        doc->BtnBrowse->click();
        type(doc->EdtFileDescription, description);
        doc->ChkCopyFile->setChecked(copy);
        doc->BtnSave->click();
        QCoreApplication::processEvents();
    }
    QString writeFile(const QString &relative, const QByteArray &content = "x") const
    {
        const QString path = p.folder->path() + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(content);
        return path;
    }

private slots:
    void init() { p.start(); }
    void cleanup()
    {
        TFrmAAttachmentEditBase::setBrowseHook({});
        p.stop();
    }

    // A new lake with coordinates, a lookup, a source and two documents: all in one save.
    void newLakeWithDocumentsSavedTogether()
    {
        p.exec(QStringLiteral(
            "INSERT INTO LakeCountry (RecordID, Code, Description) VALUES (1, 'IT', 'Italia')"));
        p.exec(
            QStringLiteral("INSERT INTO DataSource (RecordID, Source) VALUES (1, 'IGM map'), (2, 'Atlas')"));
        auto *lake = openLake(faNew);
        QVERIFY(lake);
        QVERIFY(lake->documentOwnerId() < 0);
        type(lake->EdtLakeName, QStringLiteral("Lago di Garda"));
        lake->CbxCountry->setKey(QStringLiteral("IT"));
        lake->Sources[4]->setKey(2);
        type(lake->Coordinates[2]->EdtDecimal, QStringLiteral("45.5"));
        lake->Coordinates[0]->setValues(45, 30, 30, QStringLiteral("1"));
        QCOMPARE(lake->Coordinates[0]->EdtDecimal->text(), QStringLiteral("45.5083000"));
        type(lake->EdtCatchmentArea, QStringLiteral("2350"));
        type(lake->EdtArea, QStringLiteral("36800"));
        QCOMPARE(lake->EdtCALARatio->text(), QStringLiteral("6.4"));
        addDocument(lake, writeFile(QStringLiteral("outside/map.png")), QStringLiteral("Map"));
        addDocument(lake, writeFile(QStringLiteral("outside/report.pdf")), QStringLiteral("Report"));
        QCOMPARE(lake->documents()->count(), 2);
        QCOMPARE(p.count(QStringLiteral("SELECT COUNT(*) FROM Document")), 0);
        saveScreenshot(lake, QStringLiteral("lake-new-en.png"));
        lake->BtnSave->click();
        QCoreApplication::processEvents();
        QCOMPARE(p.reported.mode, int(faNew));
        const int id = p.reported.recordId;
        QVERIFY(id > 0);
        QCOMPARE(p.values(QStringLiteral(
                     "SELECT LakeName || '|' || Country || '|' || Altitude_SourceID || '|' || "
                     "LatitudeNorthDeg || '|' || LatitudeNorthMin || '|' || LatitudeNorthSuf || "
                     "'|' || Origin_SourceID FROM Lake")),
                 QVariantList{QStringLiteral("Lago di Garda|IT|2|45|30|1|0")});
        QCOMPARE(
            p.values(
                QStringLiteral("SELECT FilePath FROM Document WHERE LakeID = %1 ORDER BY FilePath").arg(id)),
            (QVariantList{QStringLiteral("outside/map.png"), QStringLiteral("outside/report.pdf")}));
        QCOMPARE(
            p.count(QStringLiteral("SELECT COUNT(*) FROM Document WHERE DocumentID <= 0 OR LakeID <= 0")), 0);
    }

    // A failure while writing the documents leaves no lake either.
    void documentFailureRollsBackTheLake()
    {
        auto *lake = openLake(faNew);
        type(lake->EdtLakeName, QStringLiteral("Iseo"));
        addDocument(lake, writeFile(QStringLiteral("a.png")), QStringLiteral("A"));
        p.exec(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE INSERT ON Document BEGIN SELECT RAISE(ABORT, 'no'); END"));
        p.answers->answers << ModalAnswers::result(mrCancel);
        lake->BtnSave->click();
        QCoreApplication::processEvents();
        QCOMPARE(p.count(QStringLiteral("SELECT COUNT(*) FROM Lake")), 0);
        QCOMPARE(p.window<TFrmLakeMasterLakeEditForm>(), lake);
        QVERIFY(lake->documents()->hasChanges());
        // The cause is gone: the same window saves both.
        p.exec(QStringLiteral("DROP TRIGGER refuse"));
        lake->BtnSave->click();
        QCoreApplication::processEvents();
        QCOMPARE(p.count(QStringLiteral("SELECT COUNT(*) FROM Lake")), 1);
        QCOMPARE(
            p.count(QStringLiteral("SELECT COUNT(*) FROM Document WHERE LakeID = (SELECT LakeID FROM Lake)")),
            1);
    }

    void duplicateNamesInAnyLetterCase_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("duplicate");
        QTest::newRow("upper case") << "LAC LÉMAN" << true;
        QTest::newRow("lower case accent") << "lac léman" << true;
        QTest::newRow("without accent") << "Lac Leman" << false;
    }
    void duplicateNamesInAnyLetterCase()
    {
        QFETCH(QString, name);
        QFETCH(bool, duplicate);
        p.exec(QStringLiteral("INSERT INTO Lake (LakeID, LakeName) VALUES (5, 'Lac Léman')"));
        auto *lake = openLake(faNew);
        type(lake->EdtLakeName, name);
        lake->BtnSave->click();
        QCoreApplication::processEvents();
        QCOMPARE(p.count(QStringLiteral("SELECT COUNT(*) FROM Lake")), duplicate ? 1 : 2);
        if (duplicate)
            QVERIFY(p.errorLine().contains(QLatin1String("Already Exists")));
    }

    // Deleting a lake asks with the four counts and takes every row of the lake, documents too.
    void deleteCascadesWithCounts()
    {
        p.exec(QStringLiteral("INSERT INTO Lake (LakeID, LakeName) VALUES (1, 'Garda'), (2, 'Iseo')"));
        p.exec(QStringLiteral("INSERT INTO Document (LakeID, FilePath) VALUES (1, 'a'), (1, 'b'), (2, 'c')"));
        p.exec(QStringLiteral(
            "INSERT INTO ShoreZone (ShoreID, LakeID, ShoreName) VALUES (1, 1, 'N'), (2, 2, 'S')"));
        p.exec(QStringLiteral(
            "INSERT INTO Survey (SurveyID, LakeID, ShoreID) VALUES (1, 1, 1), (2, 1, 1), (3, 2, 2)"));
        p.exec(QStringLiteral(
            "INSERT INTO Photo (SurveyID, FilePath) VALUES (1, 'p'), (2, 'q'), (2, 'r'), (3, 's')"));
        auto *lake = openLake(faDelete, 1, QStringLiteral("Garda"));
        QVERIFY(lake);
        p.answers->answers << ModalAnswers::result(mrYes);
        lake->BtnDelete->click();
        QCoreApplication::processEvents();
        const QString question = p.answers->seen.value(0).text;
        for (const char *line :
             {"Lake Documents: 2", "Lake Shores: 1", "Lake Shore Surveys: 2", "Lake Shore Survey Photos: 3"})
            QVERIFY2(question.contains(QLatin1String(line)), qPrintable(question));
        for (const char *sql :
             {"SELECT COUNT(*) FROM Lake WHERE LakeID = 1", "SELECT COUNT(*) FROM Document WHERE LakeID = 1",
              "SELECT COUNT(*) FROM ShoreZone WHERE LakeID = 1",
              "SELECT COUNT(*) FROM Survey WHERE LakeID = 1",
              "SELECT COUNT(*) FROM Photo WHERE SurveyID IN (1, 2)"})
            QCOMPARE(p.count(QLatin1String(sql)), 0);
        QCOMPARE(p.count(QStringLiteral("SELECT COUNT(*) FROM Photo")), 1);
        QCOMPARE(p.count(QStringLiteral("SELECT COUNT(*) FROM Document")), 1);
        QCOMPARE(p.reported.mode, int(faDelete));
    }

    // Editing one decimal box leaves the other corners' stored seconds exact.
    void decimalEditDoesNotDriftOtherCorners()
    {
        p.exec(QStringLiteral(
            "INSERT INTO Lake (LakeID, LakeName, LatitudeSouthDeg, LatitudeSouthMin, LatitudeSouthSec, "
            "LatitudeSouthSuf, LatitudeNorthDeg, LatitudeNorthMin, LatitudeNorthSec, LatitudeNorthSuf) "
            "VALUES (1, 'Garda', 45, 30, 10, '1', 46, 0, 10, '1')"));
        auto *lake = openLake(faModify, 1, QStringLiteral("Garda"));
        QVERIFY(!lake->Changed);
        type(lake->Coordinates[2]->EdtDecimal, QStringLiteral("46.25"));
        lake->BtnSave->click();
        QCoreApplication::processEvents();
        QCOMPARE(
            p.values(QStringLiteral(
                "SELECT LatitudeSouthSec || '|' || LatitudeNorthMin || '|' || LatitudeNorthSec FROM Lake")),
            QVariantList{QStringLiteral("10.0|15|0.0")});
    }

    // "New country": Cancel changes nothing; a saved country is chosen.
    void newCountryButton()
    {
        p.exec(QStringLiteral(
            "INSERT INTO LakeCountry (RecordID, Code, Description) VALUES (1, 'CH', 'Svizzera')"));
        auto *lake = openLake(faNew);
        lake->CbxCountry->setKey(QStringLiteral("CH"));
        lake->findChild<QToolButton *>(QStringLiteral("SpdNewCountry"))->click();
        auto *country = p.window<TFrmAEditBase>();
        QVERIFY(country && country != lake);
        country->BtnCancel->click();
        QCoreApplication::processEvents();
        QCOMPARE(lake->CbxCountry->key().toString(), QStringLiteral("CH"));
        lake->findChild<QToolButton *>(QStringLiteral("SpdNewCountry"))->click();
        country = p.window<TFrmAEditBase>();
        type(country->findChild<QLineEdit *>(QStringLiteral("EdtCode")), QStringLiteral("IT"));
        type(country->findChild<QLineEdit *>(QStringLiteral("EdtDescription")), QStringLiteral("Italia"));
        country->BtnSave->click();
        QCoreApplication::processEvents();
        QCOMPARE(lake->CbxCountry->key().toString(), QStringLiteral("IT"));
        QCOMPARE(lake->CbxCountry->accessibleName(), QStringLiteral("Country"));
        QCOMPARE(lake->findChild<QToolButton *>(QStringLiteral("SpdNewCountry"))->accessibleName(),
                 QStringLiteral("New Country"));
    }

    // Documents: a failed copy keeps the path and the window; copies take only the name; two
    // documents with one description open two windows.
    void documentWindow()
    {
        p.exec(QStringLiteral("INSERT INTO Lake (LakeID, LakeName) VALUES (1, 'Garda')"));
        p.exec(QStringLiteral("INSERT INTO Document (DocumentID, LakeID, FilePath, FileDescription) VALUES "
                              "(1, 1, 'Docs/a.png', 'Same'), (2, 1, 'Docs/b.png', 'Same')"));
        auto *lake = openLake(faModify, 1, QStringLiteral("Garda"));
        lake->PnlDocs->selectKey(1);
        lake->PnlDocs->BtnOptMod->click();
        auto *first = p.window<TFrmLakeMasterLakeDocsEditForm>();
        lake->PnlDocs->selectKey(2);
        lake->PnlDocs->BtnOptMod->click();
        auto *second = p.window<TFrmLakeMasterLakeDocsEditForm>();
        QVERIFY(first && second && first != second);
        QCOMPARE(first->EdtFilePath->text(), QStringLiteral("Docs/a.png"));
        QCOMPARE(second->EdtFilePath->text(), QStringLiteral("Docs/b.png"));

        // Docs cannot be written: the copy fails, the path stays, the window stays open.
        const QString source = writeFile(QStringLiteral("pics/new.png"));
        writeFile(QStringLiteral("Docs"), "file, not folder");
        second->EdtFilePath->setText(QStringLiteral("pics/new.png"));
        second->ChkCopyFile->setChecked(true);
        p.answers->answers << ModalAnswers::result(mrCancel);
        second->BtnSave->click();
        QCoreApplication::processEvents();
        QCOMPARE(p.window<TFrmLakeMasterLakeDocsEditForm>(), second);
        QCOMPARE(second->EdtFilePath->text(), QStringLiteral("pics/new.png"));
        QVERIFY(p.answers->seen.last().text.contains(QLatin1String("new.png")));
        QCOMPARE(
            lake->documents()->value(lake->documents()->rowOfKey(2), QStringLiteral("FilePath")).toString(),
            QStringLiteral("Docs/b.png"));
        // Writable again: copied under its own name into Docs.
        QFile::remove(p.folder->path() + QStringLiteral("/Docs"));
        second->BtnSave->click();
        QCoreApplication::processEvents();
        QCOMPARE(
            lake->documents()->value(lake->documents()->rowOfKey(2), QStringLiteral("FilePath")).toString(),
            QStringLiteral("Docs/new.png"));
        QVERIFY(QFile::exists(p.folder->path() + QStringLiteral("/Docs/new.png")));
        Q_UNUSED(source);
    }

    void viewModeIsReadOnly()
    {
        p.exec(QStringLiteral("INSERT INTO Lake (LakeID, LakeName) VALUES (1, 'Garda')"));
        auto *lake = openLake(faView, 1, QStringLiteral("Garda"));
        QVERIFY(lake->EdtLakeName->isReadOnly());
        QVERIFY(!lake->findChild<QToolButton *>(QStringLiteral("SpdNewCountry"))->isEnabled());
        QVERIFY(!lake->SourceButtons[0]->isEnabled());
        QVERIFY(!lake->PnlDocs->BtnOptNew->isEnabled());
        QVERIFY(lake->BtnClose->isVisible());
    }

    void screenshots()
    {
        p.exec(QStringLiteral("INSERT INTO Lake (LakeID, LakeName) VALUES (1, 'Garda')"));
        p.exec(
            QStringLiteral("INSERT INTO ShoreZone (ShoreID, LakeID, ShoreName) VALUES (1, 1, 'Sirmione')"));
        p.exec(QStringLiteral("INSERT INTO Document (DocumentID, LakeID, FilePath, FileDescription) VALUES "
                              "(1, 1, 'Docs/a.png', 'Map')"));
        for (const char *language : {"1", "2"}) {
            ZtCurrentUser().Language = QLatin1String(language);
            const QString suffix =
                QLatin1String(language) == QLatin1String("1") ? QStringLiteral("en") : QStringLiteral("it");
            auto *lake = openLake(faModify, 1, QStringLiteral("Garda"));
            lake->frameWindow()->resize(900, 640);
            for (int i = 0; i < lake->PgcMain->count(); ++i) {
                lake->PgcMain->setCurrentIndex(i);
                saveScreenshot(lake, QStringLiteral("lake-page%1-%2.png").arg(i + 1).arg(suffix));
            }
            QVERIFY(!lake->PgcMain->tabText(0).isEmpty());
            lake->PnlDocs->BtnOptMod->click();
            auto *doc = p.window<TFrmLakeMasterLakeDocsEditForm>();
            QVERIFY(doc);
            doc->frameWindow()->resize(900, 520);
            saveScreenshot(doc, QStringLiteral("document-%1.png").arg(suffix));
            doc->BtnCancel->click();
            lake->BtnCancel->click();
            TFrmLakeMasterShoreEditForm::Launch(faModify, QStringLiteral("Sirmione"), QStringLiteral("Garda"),
                                                1, 1, p.reported.function());
            auto *shore = p.window<TFrmLakeMasterShoreEditForm>();
            QVERIFY(shore);
            shore->frameWindow()->resize(820, 560);
            saveScreenshot(shore, QStringLiteral("shore-%1.png").arg(suffix));
            shore->BtnCancel->click();
            QCoreApplication::processEvents();
        }
        ZtCurrentUser().Language = QStringLiteral("1");
    }

    // Shore zones: unique within the lake in any letter case, the lake checked in the save
    // transaction, the delete cascade with its counts.
    void shoreZone()
    {
        p.exec(QStringLiteral("INSERT INTO Lake (LakeID, LakeName) VALUES (1, 'Garda'), (2, 'Iseo')"));
        p.exec(QStringLiteral(
            "INSERT INTO ShoreZone (ShoreID, LakeID, ShoreName) VALUES (1, 1, 'Nord'), (2, 2, 'Sud')"));
        TFrmLakeMasterShoreEditForm::Launch(faNew, {}, QStringLiteral("Garda"), 1, 0, p.reported.function());
        auto *shore = p.window<TFrmLakeMasterShoreEditForm>();
        QVERIFY(shore);
        QCOMPARE(shore->CbxLake->currentText(), QStringLiteral("Garda"));
        type(shore->EdtShoreName, QStringLiteral("NORD"));
        shore->BtnSave->click();
        QCOMPARE(p.count(QStringLiteral("SELECT COUNT(*) FROM ShoreZone")), 2);
        type(shore->EdtShoreName, QStringLiteral("Sud"));
        shore->Coordinates[0]->setValues(45, 30, 45, QStringLiteral("2"));
        QCOMPARE(shore->Coordinates[0]->EdtDecimal->text(), QStringLiteral("-45.5125000"));
        // The lake goes away meanwhile: a clear message, nothing stored, the window stays.
        p.exec(QStringLiteral("DELETE FROM Lake WHERE LakeID = 1"));
        p.answers->answers << ModalAnswers::result(mrCancel);
        shore->BtnSave->click();
        QCoreApplication::processEvents();
        QVERIFY(p.answers->seen.last().text.contains(QLatin1String("No Longer Exists")));
        QCOMPARE(p.window<TFrmLakeMasterShoreEditForm>(), shore);
        QCOMPARE(p.count(QStringLiteral("SELECT COUNT(*) FROM ShoreZone")), 2);
        shore->BtnCancel->click();
        QCoreApplication::processEvents();

        p.exec(QStringLiteral("INSERT INTO Survey (SurveyID, LakeID, ShoreID) VALUES (1, 2, 2), (2, 2, 2)"));
        p.exec(QStringLiteral("INSERT INTO Photo (SurveyID) VALUES (1), (1), (2), (2), (2)"));
        TFrmLakeMasterShoreEditForm::Launch(faDelete, QStringLiteral("Sud"), QStringLiteral("Iseo"), 2, 2,
                                            p.reported.function());
        shore = p.window<TFrmLakeMasterShoreEditForm>();
        p.answers->answers << ModalAnswers::result(mrYes);
        shore->BtnDelete->click();
        QCoreApplication::processEvents();
        const QString question = p.answers->seen.last().text;
        QVERIFY2(question.contains(QLatin1String("Lake Shore Surveys: 2")) &&
                     question.contains(QLatin1String("Lake Shore Survey Photos: 5")),
                 qPrintable(question));
        QCOMPARE(p.count(QStringLiteral("SELECT COUNT(*) FROM ShoreZone WHERE ShoreID = 2")), 0);
        QCOMPARE(p.count(QStringLiteral("SELECT COUNT(*) FROM Survey")), 0);
        QCOMPARE(p.count(QStringLiteral("SELECT COUNT(*) FROM Photo")), 0);
    }
};

QTEST_MAIN(TstLakedataLakeWindows)
#include "tst_lakedata_lakewindows.moc"
