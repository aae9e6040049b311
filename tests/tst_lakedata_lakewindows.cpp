// The lake, shore-zone and document windows in the running program on a fresh database.
#include "tst_refdata_fixture.h"

#include "core/app/ZtSession.h"
#include "ui/forms/TValidator.h"
#include "ui/forms/TZtCoordinateGroup.h"
#include "ui/forms/TZtDateEdit.h"
#include "ui/forms/TZtLookupBox.h"
#include "ui/forms/TZtPictureBox.h"
#include "ui/lakedata/TFrmLakeMasterLakeDocsEditForm.h"
#include "ui/lakedata/TFrmLakeMasterLakeEditForm.h"
#include "ui/lakedata/TFrmLakeMasterShoreEditForm.h"
#include "ui/lakedata/TZtAttachmentPanel.h"
#include "ui/lakedata/TZtNumberEdit.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

// Each test starts a fresh program with its own database and folder through the fixture in p, and
// stops it afterwards in init and cleanup.
class TstLakedataLakeWindows : public QObject
{
    Q_OBJECT
    RefDataProgram p;

    // Selecting all and pressing Delete clears the box through the keyboard path before the new
    // text arrives, so the box's own key handling and validators see the input.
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
    // The call returns the window the fixture finds of this type after one pass of the event loop.
    // The fixture's callback receives the mode and record id that the window reports on save or
    // delete.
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
        // Browse gets the given path back instead of opening a file dialog. The hook ignores its
        // argument and is cleared again in cleanup.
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
    // The file is created under the fixture's folder, with any missing parent folders, so paths
    // inside that folder can be stored relative to it.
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
    // The browse hook is static, so clearing it here stops one test's file choice from reaching
    // the next.
    void cleanup()
    {
        TFrmAAttachmentEditBase::setBrowseHook({});
        p.stop();
    }

    // A new lake with coordinates, a lookup, a source and two documents: all in one save.
    void newLakeWithDocumentsSavedTogether()
    {
        // The country row must exist before CbxCountry->setKey("IT") can select it.
        p.exec(QStringLiteral(
            "INSERT INTO LakeCountry (RecordID, Code, Description) VALUES (1, 'IT', 'Italia')"));
        p.exec(
            QStringLiteral("INSERT INTO DataSource (RecordID, Source) VALUES (1, 'IGM map'), (2, 'Atlas')"));
        auto *lake = openLake(faNew);
        QVERIFY(lake);
        // A new lake has no record id yet, so its documents are held under a negative placeholder
        // owner id until the save.
        QVERIFY(lake->documentOwnerId() < 0);
        type(lake->EdtLakeName, QStringLiteral("Lago di Garda"));
        lake->CbxCountry->setKey(QStringLiteral("IT"));
        // Source selector 4 is the one that ends up in Altitude_SourceID = 2 in the row checked
        // below; Origin, which is left unset, is stored as 0.
        lake->Sources[4]->setKey(2);
        // Coordinates[2] feeds the LatitudeNorth columns, as the stored 45|30 below shows: 45.5
        // becomes 45° 30′.
        type(lake->Coordinates[2]->EdtDecimal, QStringLiteral("45.5"));
        lake->Coordinates[0]->setValues(45, 30, 30, QStringLiteral("1"));
        // setValues refreshes the decimal box right away with the same rounding as ZtDmsToDecimal:
        // 45.5083000.
        QCOMPARE(lake->Coordinates[0]->EdtDecimal->text(), QStringLiteral("45.5083000"));
        type(lake->EdtCatchmentArea, QStringLiteral("2350"));
        type(lake->EdtArea, QStringLiteral("36800"));
        // The ratio is computed from the two values while they are typed, before any save.
        QCOMPARE(lake->EdtCALARatio->text(), QStringLiteral("6.4"));
        addDocument(lake, writeFile(QStringLiteral("outside/map.png")), QStringLiteral("Map"));
        addDocument(lake, writeFile(QStringLiteral("outside/report.pdf")), QStringLiteral("Report"));
        QCOMPARE(lake->documents()->count(), 2);
        // The two documents exist only in the window's model; nothing reaches the Document table
        // before the lake itself is saved.
        QCOMPARE(p.count(QStringLiteral("SELECT COUNT(*) FROM Document")), 0);
        saveScreenshot(lake, QStringLiteral("lake-new-en.png"));
        lake->BtnSave->click();
        QCoreApplication::processEvents();
        // After the save, the fixture's callback holds the mode and the new lake's id, which is
        // used to find its documents.
        QCOMPARE(p.reported.mode, int(faNew));
        const int id = p.reported.recordId;
        QVERIFY(id > 0);
        // The columns are joined into one string, so a single comparison checks all of them at
        // once.
        QCOMPARE(p.values(QStringLiteral(
                     "SELECT LakeName || '|' || Country || '|' || Altitude_SourceID || '|' || "
                     "LatitudeNorthDeg || '|' || LatitudeNorthMin || '|' || LatitudeNorthSuf || "
                     "'|' || Origin_SourceID FROM Lake")),
                 QVariantList{QStringLiteral("Lago di Garda|IT|2|45|30|1|0")});
        // writeFile returned absolute paths, but the Document rows hold them relative to the
        // program's folder, because no copy was asked for.
        QCOMPARE(
            p.values(
                QStringLiteral("SELECT FilePath FROM Document WHERE LakeID = %1 ORDER BY FilePath").arg(id)),
            (QVariantList{QStringLiteral("outside/map.png"), QStringLiteral("outside/report.pdf")}));
        // No row keeps a placeholder id: the negative owner id was replaced by the real LakeID
        // inside the same save.
        QCOMPARE(
            p.count(QStringLiteral("SELECT COUNT(*) FROM Document WHERE DocumentID <= 0 OR LakeID <= 0")), 0);
    }

    // A failure while writing the documents leaves no lake either.
    void documentFailureRollsBackTheLake()
    {
        auto *lake = openLake(faNew);
        type(lake->EdtLakeName, QStringLiteral("Iseo"));
        addDocument(lake, writeFile(QStringLiteral("a.png")), QStringLiteral("A"));
        // The trigger makes every Document insert fail, so the lake insert has to be undone along
        // with the documents.
        p.exec(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE INSERT ON Document BEGIN SELECT RAISE(ABORT, 'no'); END"));
        // The answer closes the error dialog that the failed save shows.
        p.answers->answers << ModalAnswers::result(mrCancel);
        lake->BtnSave->click();
        QCoreApplication::processEvents();
        QCOMPARE(p.count(QStringLiteral("SELECT COUNT(*) FROM Lake")), 0);
        // The window stays open, and its pending documents stay in the model, which is what allows
        // the second save below.
        QCOMPARE(p.window<TFrmLakeMasterLakeEditForm>(), lake);
        QVERIFY(lake->documents()->hasChanges());
        // The cause is gone: the same window saves both.
        p.exec(QStringLiteral("DROP TRIGGER refuse"));
        lake->BtnSave->click();
        QCoreApplication::processEvents();
        // The retry writes the lake and its one document, with no duplicate left over from the
        // failed attempt.
        QCOMPARE(p.count(QStringLiteral("SELECT COUNT(*) FROM Lake")), 1);
        QCOMPARE(
            p.count(QStringLiteral("SELECT COUNT(*) FROM Document WHERE LakeID = (SELECT LakeID FROM Lake)")),
            1);
    }

    void duplicateNamesInAnyLetterCase_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("duplicate");
        // The comparison ignores letter case, including accented letters (É and é match), but it
        // does not fold accents: the plain E row counts as a new name.
        QTest::newRow("upper case") << "LAC LÉMAN" << true;
        QTest::newRow("lower case accent") << "lac léman" << true;
        QTest::newRow("without accent") << "Lac Leman" << false;
    }
    void duplicateNamesInAnyLetterCase()
    {
        QFETCH(QString, name);
        QFETCH(bool, duplicate);
        // Each data row gets a fresh database from init, so the existing lake is inserted again
        // every time.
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
        // Lake 2's rows act as controls: after the delete, exactly its document and its photo must
        // remain.
        p.exec(QStringLiteral("INSERT INTO Lake (LakeID, LakeName) VALUES (1, 'Garda'), (2, 'Iseo')"));
        p.exec(QStringLiteral("INSERT INTO Document (LakeID, FilePath) VALUES (1, 'a'), (1, 'b'), (2, 'c')"));
        p.exec(QStringLiteral(
            "INSERT INTO ShoreZone (ShoreID, LakeID, ShoreName) VALUES (1, 1, 'N'), (2, 2, 'S')"));
        p.exec(QStringLiteral(
            "INSERT INTO Survey (SurveyID, LakeID, ShoreID) VALUES (1, 1, 1), (2, 1, 1), (3, 2, 2)"));
        // Photos of surveys 1 and 2 belong to lake 1: 1 + 2 = 3, which matches the count in the
        // question.
        p.exec(QStringLiteral(
            "INSERT INTO Photo (SurveyID, FilePath) VALUES (1, 'p'), (2, 'q'), (2, 'r'), (3, 's')"));
        auto *lake = openLake(faDelete, 1, QStringLiteral("Garda"));
        QVERIFY(lake);
        p.answers->answers << ModalAnswers::result(mrYes);
        lake->BtnDelete->click();
        QCoreApplication::processEvents();
        // The first dialog shown is the delete confirmation, whose text lists the counts.
        const QString question = p.answers->seen.value(0).text;
        for (const char *line :
             {"Lake Documents: 2", "Lake Shores: 1", "Lake Shore Surveys: 2", "Lake Shore Survey Photos: 3"})
            QVERIFY2(question.contains(QLatin1String(line)), qPrintable(question));
        // Every dependent table is checked for lake 1, photos through their surveys, to prove the
        // cascade went all the way down.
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
        // Both corners store 10 seconds. Rederiving seconds from the four-decimal value would give
        // 45.5028° and then 10.08 s, so the stored 10.0 proves the untouched corner is written
        // from its own fields.
        p.exec(QStringLiteral(
            "INSERT INTO Lake (LakeID, LakeName, LatitudeSouthDeg, LatitudeSouthMin, LatitudeSouthSec, "
            "LatitudeSouthSuf, LatitudeNorthDeg, LatitudeNorthMin, LatitudeNorthSec, LatitudeNorthSuf) "
            "VALUES (1, 'Garda', 45, 30, 10, '1', 46, 0, 10, '1')"));
        auto *lake = openLake(faModify, 1, QStringLiteral("Garda"));
        // Loading a record must not mark the window as changed.
        QVERIFY(!lake->Changed);
        type(lake->Coordinates[2]->EdtDecimal, QStringLiteral("46.25"));
        lake->BtnSave->click();
        QCoreApplication::processEvents();
        // 46.25 sets the north corner to 46° 15′ 0″, while the south seconds stay at exactly 10.0.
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
        // The tool button opens a separate edit window for the country table, which the fixture
        // finds as a TFrmAEditBase.
        lake->findChild<QToolButton *>(QStringLiteral("SpdNewCountry"))->click();
        auto *country = p.window<TFrmAEditBase>();
        QVERIFY(country && country != lake);
        country->BtnCancel->click();
        QCoreApplication::processEvents();
        // Cancelling that window leaves the lake's current country as it was.
        QCOMPARE(lake->CbxCountry->key().toString(), QStringLiteral("CH"));
        lake->findChild<QToolButton *>(QStringLiteral("SpdNewCountry"))->click();
        country = p.window<TFrmAEditBase>();
        type(country->findChild<QLineEdit *>(QStringLiteral("EdtCode")), QStringLiteral("IT"));
        type(country->findChild<QLineEdit *>(QStringLiteral("EdtDescription")), QStringLiteral("Italia"));
        country->BtnSave->click();
        QCoreApplication::processEvents();
        // A country saved from that window becomes the lake's selection. Both controls carry
        // screen-reader names of their own.
        QCOMPARE(lake->CbxCountry->key().toString(), QStringLiteral("IT"));
        QCOMPARE(lake->CbxCountry->accessibleName(), QStringLiteral("Country"));
        QCOMPARE(lake->findChild<QToolButton *>(QStringLiteral("SpdNewCountry"))->accessibleName(),
                 QStringLiteral("New Country"));
    }

    // Closing the lake window while its "new country" window holds changes: the country window's
    // question, its save (or its refusal on the error line) and the lake's own question follow one
    // another as nested modal dialogs, and every window ends as answered.
    void nestedQuestionsOnClose_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("countryAnswer");
        QTest::addColumn<int>("countries"); // stored afterwards
        QTest::addColumn<bool>("lakeOpen");
        // "IT" is new, so Yes stores it (2 countries in all), and then the lake's No closes the
        // lake without saving.
        QTest::newRow("country saved") << "IT" << int(mrYes) << 2 << false;
        QTest::newRow("country dropped") << "IT" << int(mrNo) << 1 << false;
        // "CH" already exists, so the country save is refused on the error line, and closing stops
        // there with both windows open.
        QTest::newRow("country refused") << "CH" << int(mrYes) << 1 << true;
        // Cancel on the country's question keeps the country window open, and therefore the lake
        // window as well.
        QTest::newRow("country kept open") << "IT" << int(mrCancel) << 1 << true;
    }
    void nestedQuestionsOnClose()
    {
        QFETCH(QString, code);
        QFETCH(int, countryAnswer);
        QFETCH(int, countries);
        QFETCH(bool, lakeOpen);
        p.exec(QStringLiteral(
            "INSERT INTO LakeCountry (RecordID, Code, Description) VALUES (1, 'CH', 'Svizzera')"));
        // QPointer turns null once the window is deleted, which lets the test see whether the
        // close went through.
        QPointer<TFrmLakeMasterLakeEditForm> lake = openLake(faNew);
        type(lake->EdtLakeName, QStringLiteral("Garda"));
        lake->findChild<QToolButton *>(QStringLiteral("SpdNewCountry"))->click();
        QPointer<TFrmAEditBase> country = p.window<TFrmAEditBase>();
        QVERIFY(country && country != lake);
        type(country->findChild<QLineEdit *>(QStringLiteral("EdtCode")), code);
        type(country->findChild<QLineEdit *>(QStringLiteral("EdtDescription")), QStringLiteral("Italia"));
        // The country's question, then the lake's.
        p.answers->answers << ModalAnswers::result(countryAnswer) << ModalAnswers::result(mrNo);
        lake->frameWindow()->close();
        // Several passes let the nested modal dialogs and the deferred window deletions run their
        // course.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        if (code == QLatin1String("CH"))
            QVERIFY(p.errorLine().contains(QLatin1String("Already Exists")));
        QCOMPARE(p.count(QStringLiteral("SELECT COUNT(*) FROM LakeCountry")), countries);
        QCOMPARE(p.count(QStringLiteral("SELECT COUNT(*) FROM Lake")), 0);
        // QTRY_COMPARE keeps spinning the event loop until the deletion arrives or a timeout is
        // reached.
        QTRY_COMPARE(bool(lake), lakeOpen);
        if (lakeOpen) {
            QVERIFY(country);
            // Marking the country as saved lets its window close without asking again, so the test
            // can tidy up. Nothing was stored, so the lake shows no country.
            country->Saved = true;
            country->frameWindow()->close();
            QTRY_VERIFY(!country);
            QCOMPARE(lake->CbxCountry->currentIndex(), -1);
        }
    }

    // Documents: a failed copy keeps the path and the window; copies take only the name; two
    // documents with one description open two windows.
    void documentWindow()
    {
        p.exec(QStringLiteral("INSERT INTO Lake (LakeID, LakeName) VALUES (1, 'Garda')"));
        p.exec(QStringLiteral("INSERT INTO Document (DocumentID, LakeID, FilePath, FileDescription) VALUES "
                              "(1, 1, 'Docs/a.png', 'Same'), (2, 1, 'Docs/b.png', 'Same')"));
        auto *lake = openLake(faModify, 1, QStringLiteral("Garda"));
        // The document key, not the description they share, picks the record, so each key opens
        // its own window.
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
        // A plain file named Docs stands where the Docs folder would go, so creating that folder
        // and copying into it fail.
        writeFile(QStringLiteral("Docs"), "file, not folder");
        second->EdtFilePath->setText(QStringLiteral("pics/new.png"));
        second->ChkCopyFile->setChecked(true);
        // The answer closes the error message about the failed copy.
        p.answers->answers << ModalAnswers::result(mrCancel);
        second->BtnSave->click();
        QCoreApplication::processEvents();
        QCOMPARE(p.window<TFrmLakeMasterLakeDocsEditForm>(), second);
        QCOMPARE(second->EdtFilePath->text(), QStringLiteral("pics/new.png"));
        // The error text names the file that could not be copied.
        QVERIFY(p.answers->seen.last().text.contains(QLatin1String("new.png")));
        // The lake's document model still holds the old path for key 2, because the failed save
        // wrote nothing back.
        QCOMPARE(
            lake->documents()->value(lake->documents()->rowOfKey(2), QStringLiteral("FilePath")).toString(),
            QStringLiteral("Docs/b.png"));
        // Writable again: copied under its own name into Docs.
        QFile::remove(p.folder->path() + QStringLiteral("/Docs"));
        second->BtnSave->click();
        QCoreApplication::processEvents();
        // The copy keeps only the file name: pics/new.png is stored as Docs/new.png.
        QCOMPARE(
            lake->documents()->value(lake->documents()->rowOfKey(2), QStringLiteral("FilePath")).toString(),
            QStringLiteral("Docs/new.png"));
        QVERIFY(QFile::exists(p.folder->path() + QStringLiteral("/Docs/new.png")));
        Q_UNUSED(source);
    }

    // Closing a window opened from another one gives the focus back to its opener, not to the
    // window that was in front of the opener (the browser, another lake).
    void closingReturnsToOpener()
    {
        p.exec(QStringLiteral("INSERT INTO Lake (LakeID, LakeName) VALUES (1, 'Garda'), (2, 'Iseo')"));
        p.exec(QStringLiteral("INSERT INTO Document (DocumentID, LakeID, FilePath, FileDescription) VALUES "
                              "(1, 1, 'Docs/a.png', 'Map')"));
        QMdiArea *area = p.main->mdiArea();
        // Iseo opens after Garda, so Iseo is in front of it before Garda is activated.
        auto *garda = openLake(faView, 1, QStringLiteral("Garda"));
        auto *iseo = openLake(faView, 2, QStringLiteral("Iseo"));
        QVERIFY(garda && iseo && garda != iseo);
        area->setActiveSubWindow(static_cast<QMdiSubWindow *>(garda->frameWindow()));
        garda->PnlDocs->BtnOptView->click();
        QCoreApplication::processEvents();
        QPointer<TFrmLakeMasterLakeDocsEditForm> doc = p.window<TFrmLakeMasterLakeDocsEditForm>();
        QVERIFY(doc);
        // The document window opens in front as the active subwindow.
        QCOMPARE(area->activeSubWindow(), doc->frameWindow());
        // The user looks at another window meanwhile (it is then above the opener), and comes back.
        area->setActiveSubWindow(static_cast<QMdiSubWindow *>(iseo->frameWindow()));
        area->setActiveSubWindow(static_cast<QMdiSubWindow *>(doc->frameWindow()));
        doc->BtnClose->click();
        QTRY_VERIFY(!doc);
        // The focus returns to the document window's opener, Garda, not to Iseo.
        QTRY_COMPARE(area->activeSubWindow(), garda->frameWindow());
    }

    // Every control a screen reader meets has a name of its own: unit boxes, source selectors
    // (whatever they show), the one source of both temperatures, the copy progress bar.
    void accessibleNames()
    {
        p.exec(QStringLiteral("INSERT INTO DataSource (RecordID, Source) VALUES (1, 'IGM map')"));
        auto *lake = openLake(faNew);
        QVERIFY(lake);
        // The lambda drops '&', the mnemonic marker, so the label text matches the plain text a
        // screen reader says.
        auto labelOf = [lake](const char *name) {
            return lake->findChild<QLabel *>(QLatin1String(name))->text().remove(QLatin1Char('&'));
        };
        lake->Sources[0]->setKey(1);
        QCOMPARE(lake->Sources[0]->currentText(), QStringLiteral("IGM map"));
        // The accessible value of the source selector is the text it shows, while its name stays
        // fixed, as the cases below check.
        QAccessibleInterface *origin = QAccessible::queryAccessibleInterface(lake->Sources[0]);
        QVERIFY(origin);
        QCOMPARE(origin->text(QAccessible::Value), QStringLiteral("IGM map"));
        // A plain drop-down list, once it shows a value, is still heard by its own name.
        auto *hemisphere = lake->findChild<QComboBox *>(QStringLiteral("CbxLatitudeSouthSuf"));
        QVERIFY(hemisphere);
        hemisphere->setCurrentIndex(1);
        QVERIFY(!hemisphere->currentText().isEmpty());
        QAccessibleInterface *side = QAccessible::queryAccessibleInterface(hemisphere);
        QVERIFY(side);
        QVERIFY2(!hemisphere->accessibleName().isEmpty(), "the box has a name of its own");
        QCOMPARE(side->text(QAccessible::Name), hemisphere->accessibleName());
        QCOMPARE(side->text(QAccessible::Value), hemisphere->currentText());
        // Each expected name is the visible label of the field plus a suffix naming the control's
        // role.
        const struct
        {
            QString name;
            QString expected;
        } cases[] = {
            {origin->text(QAccessible::Name), labelOf("LblOrigin") + QStringLiteral(", source")},
            {lake->findChild<QLineEdit *>(QStringLiteral("EdtAltitudeUnit"))->accessibleName(),
             labelOf("LblAltitude") + QStringLiteral(", Unit Of Measure")},
            {lake->findChild<QLineEdit *>(QStringLiteral("EdtVolumeUnit"))->accessibleName(),
             labelOf("LblVolume") + QStringLiteral(", Unit Of Measure")},
            {lake->Sources[17]->accessibleName(), QStringLiteral("Maximum Temperatures, source")},
            {lake->SourceButtons[17]->accessibleName(), QStringLiteral("New Maximum Temperatures, source")},
            {lake->Sources[16]->accessibleName(), labelOf("LblRainFall") + QStringLiteral(", source")},
        };
        for (const auto &c : cases)
            QCOMPARE(c.name, c.expected);
        QVERIFY(!lake->Sources[17]->accessibleName().contains(labelOf("LblTempMaxJan")));

        // The added document is the selected row, so Modify opens it again.
        addDocument(lake, writeFile(QStringLiteral("missing-later.png")), QStringLiteral("Map"));
        lake->PnlDocs->BtnOptMod->click();
        auto *doc = p.window<TFrmLakeMasterLakeDocsEditForm>();
        QVERIFY(doc);
        QCOMPARE(doc->BarCopy->accessibleName(), QStringLiteral("Copy Progress"));
        // The image's accessible name follows the preview label's text.
        QCOMPARE(doc->ImgMain->accessibleName(), doc->LblPreview->text());
        doc->EdtFilePath->setText(QStringLiteral("nowhere/none.png"));
        // Pointing the path at a file that does not exist changes the image's description to the
        // not-found text.
        QCOMPARE(doc->ImgMain->accessibleDescription(), QStringLiteral("File not found..."));
    }

    // A whole number typed with a fraction is refused, not read as another number; decimals take
    // the point and the comma.
    void numbersKeepWhatWasTyped_data()
    {
        QTest::addColumn<QString>("volume");
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("stored"); // Volume|Area, empty when refused
        // In these rows the volume is whole and is accepted. The area takes a fraction with either
        // separator, and it is always stored with a point.
        QTest::newRow("whole volume, point") << "125"
                                             << "12.5"
                                             << "125|12.5";
        QTest::newRow("comma decimal") << "7"
                                       << "12,5"
                                       << "7|12.5";
        // A fraction in the whole-number volume box is refused instead of being cut or reread as
        // another number.
        QTest::newRow("fraction in volume") << "12.5"
                                            << "1"
                                            << "";
        QTest::newRow("comma fraction in volume") << "12,5"
                                                  << "1"
                                                  << "";
    }
    void numbersKeepWhatWasTyped()
    {
        QFETCH(QString, volume);
        QFETCH(QString, area);
        QFETCH(QString, stored);
        auto *lake = openLake(faNew);
        type(lake->EdtLakeName, QStringLiteral("Garda"));
        auto *edtVolume = lake->findChild<TZtNumberEdit *>(QStringLiteral("EdtVolume"));
        type(edtVolume, volume);
        // The box keeps exactly the characters typed, even when they will be refused on save.
        QCOMPARE(edtVolume->text(), volume);
        type(lake->EdtArea, area);
        lake->BtnSave->click();
        QCoreApplication::processEvents();
        if (stored.isEmpty()) {
            QCOMPARE(p.count(QStringLiteral("SELECT COUNT(*) FROM Lake")), 0);
            QVERIFY2(p.errorLine().contains(QLatin1String("Must Be A Whole Number")),
                     qPrintable(p.errorLine()));
            // On refusal nothing is stored, the error line names the rule, and the window stays
            // open.
            QCOMPARE(p.window<TFrmLakeMasterLakeEditForm>(), lake);
        } else {
            QCOMPARE(p.values(QStringLiteral("SELECT Volume || '|' || Area FROM Lake")),
                     QVariantList{stored});
        }
    }

    // "New" agrees with the record's noun in Italian; captions in English stay as they are.
    void newHeaderAgreesWithTheNoun()
    {
        p.exec(QStringLiteral("INSERT INTO Lake (LakeID, LakeName) VALUES (1, 'Garda')"));
        const struct
        {
            const char *language;
            QString lake;
            QString shore;
        } cases[] = {{"2", QStringLiteral(" Nuovo Lago"), QStringLiteral(" Nuova Fascia perilacuale")},
                     {"1", QStringLiteral(" New Lake Master"), QStringLiteral(" New Lake Shore")}};
        for (const auto &c : cases) {
            ZtCurrentUser().Language = QLatin1String(c.language);
            auto *lake = openLake(faNew);
            QCOMPARE(lake->PnlHeader->text(), c.lake);
            lake->BtnCancel->click();
            QCoreApplication::processEvents();
            // The shore window opens for a new zone of lake 1 (Garda), with no shore name and
            // shore id 0.
            TFrmLakeMasterShoreEditForm::Launch(faNew, {}, QStringLiteral("Garda"), 1, 0,
                                                p.reported.function());
            auto *shore = p.window<TFrmLakeMasterShoreEditForm>();
            QVERIFY(shore);
            QCOMPARE(shore->PnlHeader->text(), c.shore);
            shore->BtnCancel->click();
            QCoreApplication::processEvents();
        }
    }

    // At the size it opens with, the lake window shows every page's caption whole, in both
    // languages; the document window cannot be made so narrow that its labels are cut.
    void windowsShowTheirTexts()
    {
        p.exec(QStringLiteral("INSERT INTO Lake (LakeID, LakeName) VALUES (1, 'Garda')"));
        p.exec(QStringLiteral("INSERT INTO Document (DocumentID, LakeID, FilePath, FileDescription) VALUES "
                              "(1, 1, 'Docs/a.png', 'Map')"));
        for (const char *language : {"1", "2"}) {
            ZtCurrentUser().Language = QLatin1String(language);
            auto *lake = openLake(faModify, 1, QStringLiteral("Garda"));
            QCoreApplication::processEvents();
            QTabBar *tabs = lake->PgcMain->tabBar();
            QWidget *frame = lake->frameWindow();
            // Whichever page is chosen (its caption is drawn bold).
            for (int current = 0; current < tabs->count(); ++current) {
                lake->PgcMain->setCurrentIndex(current);
                QCoreApplication::processEvents();
                // Each tab must lie whole inside the tab bar, and its right edge must fall inside
                // the frame, for every selected page, since the selected caption is drawn bold and
                // wider.
                for (int i = 0; i < tabs->count(); ++i) {
                    QVERIFY2(tabs->rect().contains(tabs->tabRect(i)), qPrintable(tabs->tabText(i)));
                    const QPoint right = tabs->mapTo(frame, tabs->tabRect(i).topRight());
                    QVERIFY2(right.x() < frame->width(), qPrintable(tabs->tabText(i)));
                }
            }
            lake->PnlDocs->BtnOptMod->click();
            auto *doc = p.window<TFrmLakeMasterLakeDocsEditForm>();
            QVERIFY(doc);
            // 120×120 is an attempt to shrink the window below what its texts need. The checks
            // below pass only if its minimum size keeps the labels whole and clear of the boxes.
            doc->frameWindow()->resize(120, 120);
            QCoreApplication::processEvents();
            for (QLabel *label : {doc->LblFilePath, doc->LblFileDescription, doc->LblCopyFile}) {
                QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
                const QRect r(label->mapTo(doc, QPoint(0, 0)), label->size());
                for (QWidget *box : {static_cast<QWidget *>(doc->EdtFilePath),
                                     static_cast<QWidget *>(doc->EdtFileDescription)})
                    QVERIFY(!r.intersects(QRect(box->mapTo(doc, QPoint(0, 0)), box->size())));
            }
            doc->BtnCancel->click();
            lake->BtnCancel->click();
            QCoreApplication::processEvents();
        }
        // The language is kept in the current user, so it is set back to English for the tests
        // that follow.
        ZtCurrentUser().Language = QStringLiteral("1");
    }

    // Dates typed in the shore-zone window are read in the user's date order, digits alone too;
    // a text that is no date is refused with the form to use, never stored as no date. The
    // audit dates follow the same order.
    void datesFollowTheDateOrder_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // empty: refused
        QTest::addColumn<QString>("audit");
        // The audit creation date 2021-03-04 is shown in the same order with a two-digit year:
        // 03/04/21 for M, 04/03/21 for D and 21/03/04 for Y.
        QTest::newRow("mdy digits") << "M"
                                    << "06152024"
                                    << "2024-06-15"
                                    << "03/04/21";
        QTest::newRow("dmy digits") << "D"
                                    << "15062024"
                                    << "2024-06-15"
                                    << "04/03/21";
        QTest::newRow("ymd full") << "Y"
                                  << "2024/06/15"
                                  << "2024-06-15"
                                  << "21/03/04";
        // Read in month-first order, 15062024 would be month 15, so the date is refused and the
        // stored value stays null.
        QTest::newRow("mdy no date") << "M"
                                     << "15062024"
                                     << ""
                                     << "03/04/21";
    }
    void datesFollowTheDateOrder()
    {
        QFETCH(QString, order);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, audit);
        // The date order is global, so it is set back to "M" at the end of the test.
        ZtSetDateOrder(order);
        p.exec(QStringLiteral("INSERT INTO Lake (LakeID, LakeName) VALUES (1, 'Garda')"));
        // The row carries a change id but no change date, which the header check below relies on.
        p.exec(QStringLiteral("INSERT INTO ShoreZone (ShoreID, LakeID, ShoreName, CreateID, CreateDate, "
                              "ChangeID) VALUES (1, 1, 'Nord', 'ABC', '2021-03-04T10:00:00.000', 'XYZ')"));
        TFrmLakeMasterShoreEditForm::Launch(faModify, QStringLiteral("Nord"), QStringLiteral("Garda"), 1, 1,
                                            p.reported.function());
        auto *shore = p.window<TFrmLakeMasterShoreEditForm>();
        QVERIFY(shore);
        QCOMPARE(shore->PnlCreateDate->text(), audit);
        // A stamp without a time shows no date at all.
        QCOMPARE(shore->PnlChangeID->text(), QStringLiteral("XYZ"));
        QCOMPARE(shore->PnlChangeDate->text(), QString());
        type(shore->EdtIdentificationDate, typed);
        shore->BtnSave->click();
        QCoreApplication::processEvents();
        const QVariantList saved =
            p.values(QStringLiteral("SELECT substr(IdentificationDate, 1, 10) FROM ShoreZone"));
        if (stored.isEmpty()) {
            QVERIFY(saved.size() == 1 && saved.first().isNull());
            // The message names the form that matches the current order, mm/dd/yyyy for "M".
            QVERIFY2(p.errorLine().contains(QLatin1String("Is Not A Date In The Form mm/dd/yyyy")),
                     qPrintable(p.errorLine()));
            QCOMPARE(p.window<TFrmLakeMasterShoreEditForm>(), shore);
        } else {
            QCOMPARE(saved, QVariantList{stored});
        }
        ZtSetDateOrder(QStringLiteral("M"));
    }

    void viewModeIsReadOnly()
    {
        p.exec(QStringLiteral("INSERT INTO Lake (LakeID, LakeName) VALUES (1, 'Garda')"));
        auto *lake = openLake(faView, 1, QStringLiteral("Garda"));
        // In view mode the fields are read-only, every button that would add records is disabled,
        // and Close is shown.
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
            // Never below the size the window keeps for its texts.
            lake->frameWindow()->resize(QSize(900, 640).expandedTo(lake->frameWindow()->minimumSizeHint()));
            for (int i = 0; i < lake->PgcMain->count(); ++i) {
                lake->PgcMain->setCurrentIndex(i);
                QCoreApplication::processEvents();
                // Files are named per page and language, for example lake-page1-en.png.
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
        // The lake passed to Launch is preselected in the lake box.
        QCOMPARE(shore->CbxLake->currentText(), QStringLiteral("Garda"));
        type(shore->EdtShoreName, QStringLiteral("NORD"));
        shore->BtnSave->click();
        // "NORD" repeats "Nord" of lake 1 in another case, so the save is refused and the count
        // stays 2.
        QCOMPARE(p.count(QStringLiteral("SELECT COUNT(*) FROM ShoreZone")), 2);
        type(shore->EdtShoreName, QStringLiteral("Sud"));
        shore->Coordinates[0]->setValues(45, 30, 45, QStringLiteral("2"));
        // Hemisphere code "2" makes the latitude negative: 45° 30′ 45″ S is -45.5125000.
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

        // Shore 2 gets two surveys with five photos between them, the counts that the delete
        // question must show.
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
        // The cascade removes every survey and photo of the deleted shore, and these were the only
        // ones.
        QCOMPARE(p.count(QStringLiteral("SELECT COUNT(*) FROM Survey")), 0);
        QCOMPARE(p.count(QStringLiteral("SELECT COUNT(*) FROM Photo")), 0);
    }
};

QTEST_MAIN(TstLakedataLakeWindows)
#include "tst_lakedata_lakewindows.moc"
