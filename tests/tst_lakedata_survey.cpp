// The survey window in the running program on a fresh database: entering, checking, calculating
// and saving a survey, in both validation modes and both languages.
#include "tst_refdata_fixture.h"

#include "core/app/ZtMessages.h"
#include "core/app/ZtSession.h"
#include "core/data/TZtCachedRows.h"
#include "ui/forms/TValidator.h"
#include "ui/forms/TZtDateEdit.h"
#include "ui/lakedata/TFrmLakeMasterSurveyEditForm.h"
#include "ui/lakedata/TFrmLakeMasterSurveyPicsEditForm.h"
#include "ui/lakedata/TZtAttachmentPanel.h"
#include "ui/lakedata/TZtSurveySpin.h"
#include "ui/sfi/TFrmCalcIFPResultViewForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>

using TSurvey = TFrmLakeMasterSurveyEditForm;

// Qt Test case for the survey window. Each private slot is one test, and init and cleanup run
// around every one of them, so each test starts on a fresh database holding one lake and one shore
// zone. The shared fixture program p holds the database helpers, the open windows, the save report
// callback and the queue of answers for modal questions.
class TstSurveyWindow : public QObject
{
    Q_OBJECT

    RefDataProgram p;
    // Key of the lake inserted by init. It is zero until init runs, and addSurvey, open and the
    // window titles all depend on it.
    int m_lake = 0;
    // Key of the "North Bay" shore zone inserted by init under m_lake.
    int m_shore = 0;

    // Reads the newest key of a table as one scalar through the fixture's count helper. Callers
    // use it right after an insert, which assumes keys grow with each new row.
    int lastId(const QString &table, const QString &key) const
    {
        // The table and key names are pasted into the SQL text as they stand, so they must be
        // plain identifiers.
        return p.count(QStringLiteral("SELECT MAX(%1) FROM %2").arg(key, table));
    }

    // A survey row of the fixture shore zone; the values name columns and their values.
    int addSurvey(int formNumber, const QString &date, const QVariantMap &values = {})
    {
        // The six fixed columns place the row on the fixture lake and shore zone, with 'ABC' as
        // both creator and changer.
        QStringList columns{QStringLiteral("LakeID"),     QStringLiteral("ShoreID"),
                            QStringLiteral("FormNumber"), QStringLiteral("SurveyDate"),
                            QStringLiteral("CreateID"),   QStringLiteral("ChangeID")};
        // Literals go into the SQL text unquoted. Only the date is wrapped in quotes here, so a
        // text value in the map must carry its own quotes, as screenshots does with "'Low water'".
        QStringList literals{QString::number(m_lake),     QString::number(m_shore),
                             QString::number(formNumber), QLatin1Char('\'') + date + QLatin1Char('\''),
                             QStringLiteral("'ABC'"),     QStringLiteral("'ABC'")};
        // The map is walked in key order, and a column and its literal are appended together, so
        // both lists stay aligned position by position.
        for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
            columns << it.key();
            literals << it.value().toString();
        }
        // Both lists are joined with commas into one INSERT.
        p.exec(QStringLiteral("INSERT INTO Survey (%1) VALUES (%2)")
                   .arg(columns.join(QLatin1Char(',')), literals.join(QLatin1Char(','))));
        // Returns the SurveyID of the row just inserted, read as the table's largest key.
        return lastId(QStringLiteral("Survey"), QStringLiteral("SurveyID"));
    }

    // Opens a survey window through the form's own Launch entry point, passing the mode, form
    // number, shore name, lake and shore keys, survey key, lake name and date. For New the
    // defaults give key 0, form number 0 and a null date. The fixture's report callback records
    // what the window reports when it saves, deletes or closes.
    TSurvey *open(int mode, int surveyId = 0, int formNumber = 0, const QDateTime &date = {})
    {
        TSurvey::Launch(mode, formNumber, QStringLiteral("North Bay"), m_lake, m_shore, surveyId,
                        QStringLiteral("Lago Alto"), date, p.reported.function());
        // Launch shows the window through the event loop, so events are processed before p.window
        // looks the window up.
        QCoreApplication::processEvents();
        // Returns null if no survey window is open.
        return p.window<TSurvey>();
    }

    // Leaves a field for the next one, as the user's Tab would.
    static void leave(QWidget *from, QWidget *to)
    {
        // Focusing the source field first means the move to the target is a real focus change, so
        // the source's leave check runs even if it did not have the focus before.
        from->setFocus();
        to->setFocus();
        // Delivers the focus events, so the error line is up to date when the caller reads it.
        QCoreApplication::processEvents();
    }

    // Writes a photograph row straight into the database, bypassing the windows, and returns its
    // new PhotoID.
    int addPhoto(int surveyId, const QString &path, const QString &description)
    {
        p.exec(
            QStringLiteral("INSERT INTO Photo (SurveyID, FilePath, ImgDescription) VALUES (%1, '%2', '%3')")
                .arg(surveyId)
                .arg(path, description));
        return lastId(QStringLiteral("Photo"), QStringLiteral("PhotoID"));
    }

    // Enters a photograph through the panel's New command and the photo window's Save.
    void newPhoto(TSurvey *w, const QString &path, const QString &description)
    {
        // New on the attachment panel opens the photograph window for this survey. Its Save puts
        // the photograph into the survey window's cache, not into the database, as
        // newSurveyWithPhotographs shows.
        w->PnlPics->BtnOptNew->click();
        QCoreApplication::processEvents();
        auto *pic = p.window<TFrmLakeMasterSurveyPicsEditForm>();
        QVERIFY(pic);
        pic->EdtFilePath->setText(path);
        pic->EdtFileDescription->setText(description);
        pic->BtnSave->click();
        QCoreApplication::processEvents();
    }

    // Reads one column of one stored survey through the fixture's folder, for checks made after a
    // save.
    QVariant stored(const QString &column, int id) const
    {
        return p.folder->value(
            QStringLiteral("SELECT %1 FROM Survey WHERE SurveyID = %2").arg(column).arg(id));
    }

private slots:
    // Runs before every test. It starts the program on a fresh database and adds the one lake and
    // its shore zone that every survey here hangs on.
    void init()
    {
        p.start();
        p.exec(QStringLiteral("INSERT INTO Lake (LakeName) VALUES ('Lago Alto')"));
        m_lake = lastId(QStringLiteral("Lake"), QStringLiteral("LakeID"));
        // The shore zone takes the lake's key just read, so it belongs to the fixture lake.
        p.exec(
            QStringLiteral("INSERT INTO ShoreZone (LakeID, ShoreName) VALUES (%1, 'North Bay')").arg(m_lake));
        m_shore = lastId(QStringLiteral("ShoreZone"), QStringLiteral("ShoreID"));
    }
    // Stops the program after every test, closing whatever windows a test left open.
    void cleanup() { p.stop(); }

    // A new survey typed and saved: the whole tree result of the saved values is stored, empty
    // parameters as 0, the date as the day at midnight.
    void newSurveyTypedAndSaved()
    {
        // New mode, so no survey key, form number or date is given.
        TSurvey *w = open(faNew);
        QVERIFY(w);
        // The title is built from the shore and lake names passed to Launch.
        QCOMPARE(w->frameWindow()->windowTitle(),
                 QStringLiteral("Setup New Survey On Shore \"North Bay\" On Lake \"Lago Alto\""));
        QCOMPARE(w->PnlHeader->text(), QStringLiteral(" New Lake Shore Survey"));
        QCOMPARE(w->CbxLake->currentText(), QStringLiteral("Lago Alto"));
        QCOMPARE(w->CbxShore->currentText(), QStringLiteral("North Bay"));
        // Lake and shore are fixed by the caller and cannot be changed in this window.
        QVERIFY(!w->CbxLake->isEnabled() && !w->CbxShore->isEnabled());
        // The initial focus arrives through events after the window is shown, so the check waits
        // for it.
        QTRY_VERIFY(w->EdtFormNumber->hasFocus());
        QCOMPARE(w->EdtFormNumber->text(), QString());
        QTest::keyClicks(w->EdtFormNumber, QStringLiteral("12"));
        w->setSurveyDate(QDate(2024, 5, 1));
        // The survey identifier joins the form number and the date in month/day/year order: 12 and
        // 1 May 2024 give "12:05/01/2024".
        QCOMPARE(w->GetSurveyID(), QStringLiteral("12:05/01/2024"));
        // The surveyor is typed with leading and trailing spaces; the stored value checked below
        // has them trimmed.
        w->EdtSurveyor->setText(QStringLiteral("  A. Rossi "));
        w->spin(QStringLiteral("Artif"))->setValue(0.40);
        w->spin(QStringLiteral("Inter"))->setValue(0.30);
        w->spin(QStringLiteral("Eterv"))->setValue(0.20);
        w->spin(QStringLiteral("Nigr"))->setValue(0.05);
        w->spin(QStringLiteral("Ampie"))->setValue(3);
        w->MmoNotes->setPlainText(QStringLiteral("Low water"));
        // Typing in the fields has marked the window as changed.
        QVERIFY(w->Changed);
        QTest::mouseClick(w->BtnSave, Qt::LeftButton);
        // The save completes through events, so the check waits until the report callback has been
        // called once.
        QTRY_COMPARE(p.reported.calls, 1);
        // No modal message may appear during the save; if one does, its text becomes the failure
        // message.
        QVERIFY2(p.answers->seen.isEmpty(), qPrintable(p.answers->seen.value(0).text));
        // The callback names the form unit, the mode and the key of the record just written.
        QCOMPARE(p.reported.unit, fuLakeMasterSurveyEditForm);
        QCOMPARE(p.reported.mode, int(faNew));
        const int id = p.reported.recordId;
        QCOMPARE(id, lastId(QStringLiteral("Survey"), QStringLiteral("SurveyID")));
        // All stored values are concatenated into one string per row, so a single compare checks
        // the only row. CreateID is expected as "SFI", and the date is stored at midnight of the
        // day.
        QCOMPARE(p.values(QStringLiteral(
                     "SELECT LakeID || '|' || ShoreID || '|' || FormNumber || '|' || SurveyDate || '|' || "
                     "Surveyor || '|' || Ampie || '|' || Notes || '|' || CreateID FROM Survey")),
                 QVariantList{QStringLiteral("%1|%2|12|2024-05-01T00:00:00.000|A. Rossi|3|Low water|SFI")
                                  .arg(m_lake)
                                  .arg(m_shore)});
        // Leaf 22 (Nigr exactly 0.05 counts as above it): class 5, points 4.73.
        QCOMPARE(
            p.values(QStringLiteral("SELECT IFP || '|' || IFP_leaf || '|' || IFP_score || '|' || IFP_Pc1 || "
                                    "'|' || IFP_Pc2 || '|' || IFP_Pc3 || '|' || IFP_Pc4 || '|' || IFP_Pc5 "
                                    "FROM Survey")),
            QVariantList{QStringLiteral("5|22|4.73|0.0|0.0|0.03|0.21|0.76")});
        // Parameters never touched on screen must be stored as 0. The count is 1 only if the
        // single row has all five of these at 0.
        QCOMPARE(
            p.count(QStringLiteral("SELECT COUNT(*) FROM Survey WHERE Arbo = 0 AND Co_va = 0 AND Val = 0 "
                                   "AND Usete = 0 AND Concp = 0 AND Arbo IS NOT NULL")),
            1);
    }

    // Each rule as the user meets it when leaving the field: a warning first or an error at once,
    // the value shown as normalised, the focus held in the field.
    void fieldChecks()
    {
        // Each case is one field check: the values set beforehand, the field entered and the value
        // typed, the expected text on the error line, and the value expected to remain shown.
        const struct
        {
            // Used only to label failures.
            const char *name;
            QVariantMap before; // set first, without leaving the fields
            // Column of the spin box obtained through spin(); FormNumber also resolves to a spin
            // box.
            const char *column;
            // Vegetation sums: 0.35+0.35+0.35 = 1.05 is over 1, 0.30+0.30+0.40 = 1.00 passes, and
            // 0+0.05+0.55+0.30+0.10 = 1.00 passes exactly. 0.33 is no multiple of 0.05, and
            // FormNumber 0 counts as empty.
            double value;
            // An empty message means the field passes, with no level and the focus free to move
            // on.
            const char *message; // empty: passes
            // A refused value stays shown as typed, unrounded: 0.33 remains 0.33.
            double shown;
        } cases[] = {
            {"fraction 0.35", {}, "Arbo", 0.35, "", 0.35},
            {"fraction 0.33",
             {},
             "Artif",
             0.33,
             "\"Artificial Banks\" Percent May Not Be In Increments Smaller Than .05..",
             0.33},
            {"vegetation over 1",
             {{"Arbo", 0.35}, {"Arbu", 0.35}},
             "Cann",
             0.35,
             "\"Reed Beds (Helophytes)\" The sum of all the field in this section must not be grater than "
             "1..",
             0.35},
            {"vegetation 0.30+0.30+0.40", {{"Arbo", 0.30}, {"Arbu", 0.30}}, "Cann", 0.40, "", 0.40},
            {"vegetation exactly 1.00",
             {{"Arbo", 0.0}, {"Arbu", 0.05}, {"Cann", 0.55}, {"Erbe", 0.30}},
             "Nudo",
             0.10,
             "",
             0.10},
            {"continuity 0.5", {}, "Co_va", 0.5, "", 0.5},
            {"continuity 0.7",
             {},
             "Co_va",
             0.7,
             "\"Trees and Shrubs\" Allowed Values Are 0 (Absent), 0.5 (Discontinuous) And 1 (Continuous)..",
             0.7},
            {"typology 0.7",
             {},
             "Tipol",
             0.7,
             "\"Type of Interruptions\" Allowed Values Are 0 (Uncultivated), 0.5 (Sparse Urban) And 1 "
             "(Urbanized)..",
             0.7},
            {"typology 1", {}, "Tipol", 1.0, "", 1.0},
            {"form number empty", {}, "FormNumber", 0, "\"Survey Form Number\" Is A Required Field..", 0},
            {"form number 32767", {}, "FormNumber", 32767, "", 32767},
        };
        // Each case runs in both validation modes. The messages are the same, but mode 1 marks a
        // warning and mode 2 an error, as the expected level below shows.
        for (const char *mode : {"1", "2"}) {
            ZtCurrentUser().ValWarnMode = QLatin1String(mode);
            for (const auto &c : cases) {
                // Names the case and the mode in each failure message.
                const QByteArray what = QByteArray(c.name) + " in mode " + mode;
                // The window closed last in error re-checks its field as it goes and leaves its
                // message on the error line (edit base).
                TValidator::clearErrorLine();
                // A fresh window for each case, so values from an earlier case cannot change a
                // sum.
                TSurvey *w = open(faNew);
                // The form number has the focus first. A valid value keeps its own required-field
                // check off the error line when the focus moves away.
                w->EdtFormNumber->setValue(1); // the field that has the focus first
                // The earlier values are set without leaving their fields, so only the field under
                // test is checked on leaving.
                for (auto it = c.before.constBegin(); it != c.before.constEnd(); ++it)
                    w->spin(it.key())->setValue(it.value().toDouble());
                TZtSurveySpin *s = w->spin(QLatin1String(c.column));
                // The field gets the focus before its value is set, so moving to the surveyor
                // afterwards is a leave that runs its check.
                s->setFocus();
                s->setValue(c.value);
                w->EdtSurveyor->setFocus();
                // Delivers the focus change and the check it triggers.
                QCoreApplication::processEvents();
                const QString message = QString::fromUtf8(c.message);
                QVERIFY2(p.errorLine() == message, what + ": " + p.errorLine().toUtf8());
                // Maps the expected message to a level: none when empty, otherwise warning in mode
                // 1 and error in mode 2.
                const int level = message.isEmpty() ? vlNone : (*mode == '1' ? vlWarning : vlError);
                QVERIFY2(TValidator::levelOfControl(s) == level, what);
                QVERIFY2(s->value() == c.shown, what);
                // The focus is held in the field exactly when a message was raised.
                QVERIFY2(s->hasFocus() == (level != vlNone), what);
                // Marks the window as saved so the close goes through without the save question
                // its changed fields would otherwise raise.
                w->Saved = true;
                w->frameWindow()->close();
                QCoreApplication::processEvents();
                // After the close only the lake browser remains, so a survey window left behind
                // would change the count.
                QVERIFY2(p.windowCount() == 1, what); // the lake browser opened at start
            }
        }
    }

    // A field refused at Save is scrolled into view, not only focused.
    void saveShowsTheRefusedField()
    {
        // Error mode, so the refused value blocks the save instead of only warning.
        ZtCurrentUser().ValWarnMode = QStringLiteral("2");
        TSurvey *w = open(faNew);
        w->EdtFormNumber->setValue(7);
        // With a valid form number and date, the only field Save can refuse is Artif.
        w->setSurveyDate(QDate(2024, 5, 2));
        TZtSurveySpin *first = w->spin(QStringLiteral("Artif"));
        // 0.33 is no multiple of 0.05. It is set without leaving the field, so nothing is checked
        // until Save.
        first->setValue(0.33);
        QScrollBar *bar = w->ScrlBoxMain->verticalScrollBar();
        // The form must be taller than its viewport for the scroll check to mean anything.
        QVERIFY(bar->maximum() > 0);
        // Scrolled to the bottom, the first field of the parameters lies above the visible area.
        bar->setValue(bar->maximum());
        QCoreApplication::processEvents();
        QWidget *viewport = w->ScrlBoxMain->viewport();
        // The field's top-left corner, mapped into viewport coordinates, is outside the viewport's
        // rectangle.
        QVERIFY(!viewport->rect().contains(first->mapTo(viewport, QPoint(0, 0))));
        QTest::mouseClick(w->BtnSave, Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY(first->hasFocus());
        // After the refused Save the corner is inside the viewport, so the form scrolled to the
        // field and did not only focus it.
        QVERIFY2(viewport->rect().contains(first->mapTo(viewport, QPoint(0, 0))),
                 qPrintable(QStringLiteral("field at y=%1").arg(first->mapTo(viewport, QPoint(0, 0)).y())));
        // The refused Save wrote nothing.
        QCOMPARE(p.count(QStringLiteral("SELECT COUNT(*) FROM Survey")), 0);
        // Saved is set so the close asks nothing.
        w->Saved = true;
        w->frameWindow()->close();
        QCoreApplication::processEvents();
    }

    // The same form number, lake, shore and day is refused, whatever time the other survey carries;
    // that survey itself may be saved again.
    void duplicateSurvey()
    {
        // The stored survey has the same form number and day, but at 10:30 instead of midnight.
        const int existing = addSurvey(12, QStringLiteral("2024-05-01 10:30:00"));
        TSurvey *w = open(faNew);
        w->EdtFormNumber->setValue(12);
        w->setSurveyDate(QDate(2024, 5, 1));
        // Leaving the date box runs the uniqueness check, which compares the day alone and so
        // finds the 10:30 row.
        leave(w->EdtSurveyDate, w->EdtSurveyor);
        QCOMPARE(p.errorLine(),
                 QStringLiteral("\"Survey Date\" Already Exists - MUST Be Unique When Combined With "
                                "\"Survey Form Number\".."));
        // Save is refused for the same duplicate, so the table still holds one row.
        QTest::mouseClick(w->BtnSave, Qt::LeftButton);
        QCOMPARE(p.count(QStringLiteral("SELECT COUNT(*) FROM Survey")), 1);
        // Moving to 2 May makes the combination unique, and the save goes through with the result
        // arriving through events.
        w->setSurveyDate(QDate(2024, 5, 2));
        QTest::mouseClick(w->BtnSave, Qt::LeftButton);
        QTRY_COMPARE(p.count(QStringLiteral("SELECT COUNT(*) FROM Survey")), 2);

        // Modify on the stored survey, passing its original date and time.
        w = open(faModify, existing, 12, QDateTime(QDate(2024, 5, 1), QTime(10, 30)));
        // The title shows the survey identifier, built from the form number and the day only.
        QCOMPARE(w->frameWindow()->windowTitle(),
                 QStringLiteral(
                     "Setup For Survey \"12:05/01/2024\" On Shore \"North Bay\" On Lake \"Lago Alto\""));
        // The date box holds the day without the stored time.
        QCOMPARE(w->surveyDate(), QDate(2024, 5, 1));
        w->EdtSurveyor->setText(QStringLiteral("B. Verdi"));
        // A survey saved again is not taken as a duplicate of itself.
        QTest::mouseClick(w->BtnSave, Qt::LeftButton);
        QTRY_COMPARE(stored(QStringLiteral("Surveyor"), existing).toString(), QStringLiteral("B. Verdi"));
        // Saving rewrote the stored date to midnight, dropping the 10:30.
        QCOMPARE(stored(QStringLiteral("SurveyDate"), existing).toString(),
                 QStringLiteral("2024-05-01T00:00:00.000"));
    }

    // Calculate SFI uses the values on screen; New and Modify take the class into the SFI field, the
    // record keeps its old result until Save stores the whole new one; View changes nothing.
    void calculateSfi()
    {
        // Stored: all zero, leaf 14, class 1.
        const int id = addSurvey(7, QStringLiteral("2024-06-01T00:00:00.000"),
                                 {{QStringLiteral("IFP"), 1}, {QStringLiteral("IFP_leaf"), 14}});
        // Modify on a survey whose stored class is 1.
        TSurvey *w = open(faModify, id, 7, QDateTime(QDate(2024, 6, 1), QTime(0, 0)));
        // The class field shows the stored class before any calculation.
        QCOMPARE(w->EdtIFP->value(), 1.0);
        w->spin(QStringLiteral("Artif"))->setValue(0.30);
        w->spin(QStringLiteral("Inter"))->setValue(0.30);
        w->spin(QStringLiteral("Eterv"))->setValue(0.25);
        // The calculation reads the values on screen (0.30, 0.30, 0.25, nothing saved yet) and
        // opens the result view.
        QTest::mouseClick(w->BtnCalcSFI1, Qt::LeftButton);
        auto *view = p.window<TFrmCalcIFPResultViewForm>();
        QVERIFY(view);
        QCOMPARE(view->result().Leaf, 12);
        // The class of the result, 3, is copied into the class field.
        QCOMPARE(w->EdtIFP->value(), 3.0);
        // The stored class is still 1, since only Save writes the result.
        QCOMPARE(stored(QStringLiteral("IFP"), id).toInt(), 1);

        // Calculating again with the view open shows the changed values there.
        w->spin(QStringLiteral("Eterv"))->setValue(0.20);
        // With Inter still 0.30, the screen now holds 0.40, 0.30 and 0.20, the values of the first
        // test without Nigr.
        w->spin(QStringLiteral("Artif"))->setValue(0.40);
        w->BtnCalcSFI2->click();
        // The second button reuses the open view instead of opening another.
        QCOMPARE(p.window<TFrmCalcIFPResultViewForm>(), view);
        QCOMPARE(view->result().Leaf, 21);
        // The new result, class 4 at leaf 21, replaces the value in the class field.
        QCOMPARE(w->EdtIFP->value(), 4.0);
        // The count is the browser, the survey window and a single result view.
        QCOMPARE(p.windowCount(), 3); // with the lake browser opened at start

        // The result view is the active window after the calculation; the survey window is
        // activated before its Save is clicked.
        w->activateWindow();
        QTest::mouseClick(w->BtnSave, Qt::LeftButton);
        QTRY_COMPARE(p.reported.calls, 1);
        // Save stores the whole result of the screen values: class 4, leaf 21, score 4.14 and the
        // last share 0.32.
        QCOMPARE(
            p.values(QStringLiteral("SELECT IFP || '|' || IFP_leaf || '|' || IFP_score || '|' || IFP_Pc5 "
                                    "FROM Survey")),
            QVariantList{QStringLiteral("4|21|4.14|0.32")});

        // View: the view opens, the field stays.
        w = open(faView, id, 7, QDateTime(QDate(2024, 6, 1), QTime(0, 0)));
        // In View mode both calculate buttons stay enabled.
        QVERIFY(w->BtnCalcSFI1->isEnabled() && w->BtnCalcSFI2->isEnabled());
        w->spin(QStringLiteral("Artif"))->setValue(0.0); // read-only: only a program can do this
        // The calculation uses the changed screen values: with Artif at 0 the leaf becomes 15.
        w->BtnCalcSFI1->click();
        QCOMPARE(p.window<TFrmCalcIFPResultViewForm>()->result().Leaf, 15);
        // In View the class field keeps the stored 4 instead of taking the new class.
        QCOMPARE(w->EdtIFP->value(), 4.0);
        // A calculation in View does not mark the window as changed.
        QVERIFY(!w->Changed);
    }

    // Delete mode cannot calculate from the button column.
    void deleteModeDisablesCalculation()
    {
        // Any stored survey will do; Delete mode only needs a key to show.
        const int id = addSurvey(3, QStringLiteral("2024-06-02T00:00:00.000"));
        TSurvey *w = open(faDelete, id, 3, QDateTime(QDate(2024, 6, 2), QTime(0, 0)));
        // Both calculate buttons are disabled in Delete mode, unlike in View.
        QVERIFY(!w->BtnCalcSFI2->isEnabled());
        QVERIFY(!w->BtnCalcSFI1->isEnabled());
        // The parameter fields are disabled too.
        QVERIFY(!w->spin(QStringLiteral("Arbo"))->isEnabled());
    }

    // A new survey whose shore zone was deleted meanwhile is not saved; the window stays open with
    // what was typed.
    void deletedShoreZoneKeepsTheWindowOpen()
    {
        // The window is opened while the shore zone still exists.
        TSurvey *w = open(faNew);
        w->EdtFormNumber->setValue(5);
        w->setSurveyDate(QDate(2024, 7, 1));
        w->spin(QStringLiteral("Arbo"))->setValue(0.5);
        // The shore zone disappears between opening and saving, as if another user had deleted it.
        p.exec(QStringLiteral("DELETE FROM ShoreZone"));
        // Queues the answer for the one modal message the failed save shows.
        p.answers->answers << ModalAnswers::result(mrCancel);
        QTest::mouseClick(w->BtnSave, Qt::LeftButton);
        // Waits until that one message has been shown.
        QTRY_COMPARE(int(p.answers->seen.size()), 1);
        QCOMPARE(p.answers->seen.first().text,
                 QStringLiteral("The Shore Zone Of This Survey No Longer Exists - Another User Deleted It.\n"
                                "Unable To Complete Save Operation."));
        // The survey was not written.
        QCOMPARE(p.count(QStringLiteral("SELECT COUNT(*) FROM Survey")), 0);
        // The same window is still open and still holds the typed value.
        QCOMPARE(p.window<TSurvey>(), w);
        QCOMPARE(w->spin(QStringLiteral("Arbo"))->value(), 0.5);
        // The report callback is never called for a failed save.
        QCOMPARE(p.reported.calls, 0);
    }

    // A new survey and its photographs are written in one transaction: a photograph that cannot be
    // written leaves no survey behind and the window open; then both are saved under the new key.
    void newSurveyWithPhotographs()
    {
        TSurvey *w = open(faNew);
        w->EdtFormNumber->setValue(8);
        w->setSurveyDate(QDate(2024, 8, 1));
        // New is available on a fresh survey, while Modify stays disabled with no photograph
        // listed.
        QVERIFY(w->PnlPics->BtnOptNew->isEnabled());
        QVERIFY(!w->PnlPics->BtnOptMod->isEnabled());
        // Each photograph goes into the window's cache only, not into the Photo table.
        newPhoto(w, QStringLiteral("Docs/north.jpg"), QStringLiteral("North end"));
        newPhoto(w, QStringLiteral("Docs/south.jpg"), QStringLiteral("South end"));
        QCOMPARE(w->photos()->count(), 2);
        // A cached photograph not yet written has a key below zero.
        QVERIFY(w->photos()->keyAt(0) < 0);
        // Cached photographs point at the window's own survey key, which the save then replaces
        // with the new SurveyID.
        QCOMPARE(w->photos()->value(1, QStringLiteral("SurveyID")).toInt(), w->surveyKey());
        // The panel's record count follows the cache.
        QCOMPARE(w->PnlPics->EdtRecords->text(), QStringLiteral("2"));
        QVERIFY(w->Changed);
        // Entering photographs leaves the survey window open.
        QCOMPARE(p.window<TSurvey>(), w);

        // Too long for its column: the database refuses the second photograph.
        w->photos()->setValues(1, {{QStringLiteral("ImgDescription"), QString(300, QLatin1Char('x'))}});
        // The database error (Cancel), then the failed save.
        p.answers->answers << ModalAnswers::result(mrCancel) << ModalAnswers::result(mrCancel);
        // The survey and both photographs are written in one transaction, so the refused second
        // photograph rolls the survey back as well.
        QTest::mouseClick(w->BtnSave, Qt::LeftButton);
        // Two messages: the database error answered with Cancel, then the failed save.
        QTRY_COMPARE(int(p.answers->seen.size()), 2);
        QVERIFY(p.answers->seen.last().text.endsWith(QStringLiteral("Unable To Complete Save Operation.")));
        // Neither the survey nor the first photograph remains.
        QCOMPARE(p.count(QStringLiteral("SELECT COUNT(*) FROM Survey")), 0);
        QCOMPARE(p.count(QStringLiteral("SELECT COUNT(*) FROM Photo")), 0);
        QCOMPARE(p.window<TSurvey>(), w);
        // The cache still holds both photographs, so the user can correct them and save again.
        QCOMPARE(w->photos()->count(), 2);
    }

    // A new survey with two new photographs: one Save stores the survey and both photographs
    // under its new id and closes the window without a message. After a refused photograph, the
    // database error's Retry, or a second Save, stores each photograph once. The grid lists the
    // photographs by path.
    void newSurveySavesItsPhotographs_data()
    {
        // Selects how the first save fails: an empty value means it does not fail at all.
        QTest::addColumn<QString>("failure");
        QTest::newRow("first time") << "";
        QTest::newRow("retry") << "retry";
        QTest::newRow("save again") << "save again";
    }
    // Each row enters the same two photographs and ends with one successful save.
    void newSurveySavesItsPhotographs()
    {
        QFETCH(QString, failure);
        TSurvey *w = open(faNew);
        w->EdtFormNumber->setValue(12);
        w->setSurveyDate(QDate(2024, 7, 2));
        // The photographs are entered with b before a.
        newPhoto(w, QStringLiteral("Docs/b.jpg"), QStringLiteral("B"));
        newPhoto(w, QStringLiteral("Docs/a.jpg"), QStringLiteral("A"));
        const QAbstractItemModel *grid = w->PnlPics->Grid->model();
        // The grid is sorted by path, so a.jpg is listed first although it was entered second.
        QCOMPARE(grid->index(0, 0).data().toString(), QStringLiteral("Docs/a.jpg"));
        QCOMPARE(grid->index(1, 0).data().toString(), QStringLiteral("Docs/b.jpg"));
        // The current photograph is the last one entered, a.jpg, which sits at index 1 in the
        // cache while listed first in the grid.
        QCOMPARE(w->PnlPics->currentKey(), w->photos()->keyAt(1));
        if (failure == QLatin1String("retry")) {
            // Refuses the first insert only: the trigger's own row survives a FAIL.
            p.exec(QStringLiteral("CREATE TABLE Gate (n INTEGER)"));
            // Each attempt first adds a row to Gate and is refused only while Gate holds exactly
            // one row. The first insert raises FAIL with one row; on Retry the count is 2 and the
            // insert passes.
            p.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Photo BEGIN INSERT INTO Gate VALUES "
                                  "(1); SELECT RAISE(FAIL, 'refused') WHERE (SELECT COUNT(*) FROM Gate) = 1; END"));
            // Retry is the answer to the database error, so the save carries on within the same
            // Save click.
            p.answers->answers << ModalAnswers::result(mrRetry);
        } else if (failure == QLatin1String("save again")) {
            // ABORT refuses every photograph insert while the trigger exists.
            p.exec(QStringLiteral(
                "CREATE TRIGGER refuse BEFORE INSERT ON Photo BEGIN SELECT RAISE(ABORT, 'refused'); END"));
            // Cancel for the database error and Cancel for the failed save.
            p.answers->answers << ModalAnswers::result(mrCancel) << ModalAnswers::result(mrCancel);
            QTest::mouseClick(w->BtnSave, Qt::LeftButton);
            // Waits for both messages before checking the outcome.
            QTRY_COMPARE(int(p.answers->seen.size()), 2);
            QCOMPARE(p.window<TSurvey>(), w);
            QCOMPARE(p.count(QStringLiteral("SELECT COUNT(*) FROM Survey")), 0);
            // Without the trigger the next Save can succeed.
            p.exec(QStringLiteral("DROP TRIGGER refuse"));
            // Clears the messages so the final count only sees the second Save.
            p.answers->seen.clear();
        }
        // In every row this Save must succeed and close the window.
        QTest::mouseClick(w->BtnSave, Qt::LeftButton);
        QTRY_COMPARE(p.reported.calls, 1);
        QCOMPARE(p.reported.mode, int(faNew));
        // The reported key is the newly inserted survey.
        const int id = p.reported.recordId;
        QCOMPARE(lastId(QStringLiteral("Survey"), QStringLiteral("SurveyID")), id);
        // Each photograph is stored once, under the new survey's key, whatever failure came first.
        QCOMPARE(p.values(QStringLiteral("SELECT FilePath || '|' || ImgDescription || '|' || SurveyID FROM Photo "
                                         "ORDER BY FilePath")),
                 (QVariantList{QStringLiteral("Docs/a.jpg|A|%1").arg(id), QStringLiteral("Docs/b.jpg|B|%1").arg(id)}));
        // Only the database error of the retry was shown.
        QCOMPARE(int(p.answers->seen.size()), failure == QLatin1String("retry") ? 1 : 0);
        // A successful New save closes the window.
        QVERIFY(!p.window<TSurvey>());
    }

    // The survey date is the shared date box in the user's date order: it may be emptied (and is
    // then required), takes digits alone, and refuses what is no date with the form to use.
    void surveyDateBox()
    {
        // Day-first date order, so the box expects and shows dd/mm/yyyy.
        ZtSetDateOrder(QStringLiteral("D"));
        TSurvey *w = open(faNew);
        QCOMPARE(w->EdtSurveyDate->placeholderText(), QStringLiteral("dd/mm/yyyy"));
        // A valid form number keeps its own check off the error line.
        w->EdtFormNumber->setValue(3);
        const struct
        {
            QString typed;
            QDate date;
            QString error;
        } cases[] = {
            {QStringLiteral("02072024"), QDate(2024, 7, 2), QString()},
            {QString(), QDate(), QStringLiteral("\"Survey Date\" Is A Required Field..")},
            {QStringLiteral("07/31/2024"), QDate(),
             QStringLiteral("\"Survey Date\" Is Not A Date In The Form dd/mm/yyyy..")},
        };
        // Each case empties the box by selecting all and pressing Delete before typing, so the
        // text does not pile up on the previous case.
        for (const auto &c : cases) {
            w->EdtSurveyDate->setFocus();
            w->EdtSurveyDate->selectAll();
            QTest::keyClick(w->EdtSurveyDate, Qt::Key_Delete);
            QTest::keyClicks(w->EdtSurveyDate, c.typed);
            // The date is read as soon as it is typed, before the box is left. An invalid or empty
            // text gives a null date.
            QCOMPARE(w->surveyDate(), c.date);
            leave(w->EdtSurveyDate, w->EdtSurveyor);
            // Leaving the box puts the case's message on the error line, or clears it.
            QCOMPARE(p.errorLine(), c.error);
        }
        // The last case leaves the date invalid, so Save writes nothing and keeps the window.
        QTest::mouseClick(w->BtnSave, Qt::LeftButton);
        QCOMPARE(p.count(QStringLiteral("SELECT COUNT(*) FROM Survey")), 0);
        QCOMPARE(p.window<TSurvey>(), w);
        // Restores the month-first order that the expected texts in the other tests, such as
        // "12:05/01/2024", use.
        ZtSetDateOrder(QStringLiteral("M"));
    }

    // Delete asks with the photograph count and removes the survey with its photographs; without
    // photographs it says so.
    void deleteWithPhotographs()
    {
        // The survey to delete, with three photographs.
        const int with = addSurvey(4, QStringLiteral("2024-09-01T00:00:00.000"));
        for (int i = 0; i < 3; ++i)
            addPhoto(with, QStringLiteral("Docs/p%1.jpg").arg(i), QStringLiteral("Photo %1").arg(i));
        // A survey without photographs, for the second question.
        const int without = addSurvey(5, QStringLiteral("2024-09-02T00:00:00.000"));
        // Another survey whose photograph must survive the first delete.
        const int other = addSurvey(6, QStringLiteral("2024-09-03T00:00:00.000"));
        addPhoto(other, QStringLiteral("Docs/keep.jpg"), QStringLiteral("Kept"));

        TSurvey *w = open(faDelete, with, 4, QDateTime(QDate(2024, 9, 1), QTime(0, 0)));
        // The panel counts the three photographs of the survey being deleted.
        QCOMPARE(w->PnlPics->EdtRecords->text(), QStringLiteral("3"));
        // Photographs cannot be viewed or deleted one by one in Delete mode.
        QVERIFY(!w->PnlPics->BtnOptView->isEnabled() && !w->PnlPics->BtnOptDel->isEnabled());
        // Yes to the delete question.
        p.answers->answers << ModalAnswers::result(mrYes);
        QTest::mouseClick(w->BtnDelete, Qt::LeftButton);
        QTRY_COMPARE(p.reported.calls, 1);
        QCOMPARE(p.answers->seen.first().text,
                 QStringLiteral("Lake Shore Survey Record Has Related Records That Will Be Deleted:\n"
                                "Lake Shore Survey Photos: 3\n\n"
                                "Delete This Record And All Related Records - Are You Sure?"));
        QCOMPARE(p.reported.mode, int(faDelete));
        // The survey is gone and so are its photographs, while the other survey's photograph is
        // kept.
        QCOMPARE(p.count(QStringLiteral("SELECT COUNT(*) FROM Survey WHERE SurveyID = %1").arg(with)), 0);
        QCOMPARE(p.values(QStringLiteral("SELECT FilePath FROM Photo")),
                 QVariantList{QStringLiteral("Docs/keep.jpg")});

        // Clears the messages so first() below is the second question.
        p.answers->seen.clear();
        // No to the delete question.
        p.answers->answers << ModalAnswers::result(mrNo);
        w = open(faDelete, without, 5, QDateTime(QDate(2024, 9, 2), QTime(0, 0)));
        QTest::mouseClick(w->BtnDelete, Qt::LeftButton);
        QTRY_COMPARE(p.reported.calls, 2);
        QCOMPARE(p.answers->seen.first().text,
                 QStringLiteral("Lake Shore Survey Record Has No Related Photos To Delete.\n\n"
                                "Delete This Record - Are You Sure?"));
        // Answering No reports the window as cancelled.
        QCOMPARE(p.reported.mode, int(faCancelled));
        // Nothing was deleted: the surveys without photographs and with the kept photograph
        // remain.
        QCOMPARE(p.count(QStringLiteral("SELECT COUNT(*) FROM Survey")), 2);
    }

    // A photograph deleted in its window is only gone from the cache; "No" at the close question
    // gives it back, "Cancel" keeps the window with the change.
    void closeQuestionUndoesPhotographChanges()
    {
        const int id = addSurvey(9, QStringLiteral("2024-10-01T00:00:00.000"));
        const int photo = addPhoto(id, QStringLiteral("Docs/a.jpg"), QStringLiteral("Shore"));
        TSurvey *w = open(faModify, id, 9, QDateTime(QDate(2024, 10, 1), QTime(0, 0)));
        // The panel selects the only photograph.
        QCOMPARE(w->PnlPics->currentKey(), photo);
        // Del opens the photograph window in delete mode with the photograph's values shown.
        w->PnlPics->BtnOptDel->click();
        QCoreApplication::processEvents();
        auto *pic = p.window<TFrmLakeMasterSurveyPicsEditForm>();
        QVERIFY(pic);
        QCOMPARE(pic->EdtFileDescription->text(), QStringLiteral("Shore"));
        // Yes to that window's delete question.
        p.answers->answers << ModalAnswers::result(mrYes);
        pic->BtnDelete->click();
        // The photograph leaves the cache while its row is still in the Photo table.
        QTRY_COMPARE(w->photos()->count(), 0);
        QVERIFY(w->Changed);
        QCOMPARE(p.count(QStringLiteral("SELECT COUNT(*) FROM Photo")), 1);

        // Cancel at the close question.
        p.answers->answers << ModalAnswers::result(mrCancel);
        w->frameWindow()->close();
        QCoreApplication::processEvents();
        // Cancel keeps the window open with the photograph still removed from the cache.
        QCOMPARE(p.window<TSurvey>(), w);
        QCOMPARE(w->photos()->count(), 0);

        // No at the close question closes the window without saving.
        p.answers->answers << ModalAnswers::result(mrNo);
        w->frameWindow()->close();
        // The close is reported through the callback.
        QTRY_COMPARE(p.reported.calls, 1);
        QCOMPARE(p.answers->seen.last().text, QStringLiteral("Save Changes To This Record?"));
        // No also gives the photograph back to the cache, and the table is untouched.
        QCOMPARE(w->photos()->count(), 1);
        QCOMPARE(p.count(QStringLiteral("SELECT COUNT(*) FROM Photo WHERE SurveyID = %1").arg(id)), 1);
    }

    // Two surveys on two shore zones share form number and date, so their photo windows' captions
    // are alike: each survey still finds its own photograph window, and a new photograph lands
    // on the survey it was entered in.
    void photoWindowsKnownByKeys()
    {
        // A second shore zone on the same lake.
        p.exec(
            QStringLiteral("INSERT INTO ShoreZone (LakeID, ShoreName) VALUES (%1, 'South Bay')").arg(m_lake));
        const int southShore = lastId(QStringLiteral("ShoreZone"), QStringLiteral("ShoreID"));
        const int north = addSurvey(1, QStringLiteral("2024-11-01T00:00:00.000"));
        const int northPhoto = addPhoto(north, QStringLiteral("Docs/n.jpg"), QStringLiteral("Reeds"));
        // The south survey has the same form number and day as the north one, so both photograph
        // windows get the same title.
        p.exec(
            QStringLiteral("INSERT INTO Survey (LakeID, ShoreID, FormNumber, SurveyDate) VALUES (%1, %2, 1, "
                           "'2024-11-01T00:00:00.000')")
                .arg(m_lake)
                .arg(southShore));
        const int south = lastId(QStringLiteral("Survey"), QStringLiteral("SurveyID"));
        addPhoto(south, QStringLiteral("Docs/s.jpg"), QStringLiteral("Reeds"));

        const QDateTime day(QDate(2024, 11, 1), QTime(0, 0));
        TSurvey *a = open(faModify, north, 1, day);
        // The second window is launched directly, with no report callback.
        TSurvey::Launch(faModify, 1, QStringLiteral("South Bay"), m_lake, southShore, south,
                        QStringLiteral("Lago Alto"), day, {});
        QCoreApplication::processEvents();
        TSurvey *b = p.window<TSurvey>();
        // The second Launch opened a new window and did not return the first.
        QVERIFY(a != b);
        a->PnlPics->BtnOptView->click();
        QCoreApplication::processEvents();
        auto *first = p.window<TFrmLakeMasterSurveyPicsEditForm>();
        QCOMPARE(first->frameWindow()->windowTitle(),
                 QStringLiteral("Setup For Photograph \"Reeds\" On Survey n. \"1:11/01/2024\""));
        // The photograph window holds the key of the north photograph.
        QCOMPARE(first->RecordId, northPhoto);
        b->PnlPics->BtnOptView->click();
        QCoreApplication::processEvents();
        auto *second = p.window<TFrmLakeMasterSurveyPicsEditForm>();
        QVERIFY(second != first);
        // The titles are equal, so a search by title would not tell the two windows apart.
        QCOMPARE(second->frameWindow()->windowTitle(), first->frameWindow()->windowTitle());
        // The second photograph window belongs to the south survey.
        QCOMPARE(second->ParentKey, south);
        // Asking again for the first brings that very window forward, with the browser open too.
        QPointer<TFrmLakeMasterSurveyPicsEditForm> firstWindow(first);
        bool browserOpen = false;
        // The lake browser is looked up among the MDI subwindows by its class name.
        for (QMdiSubWindow *w : p.main->mdiArea()->subWindowList())
            browserOpen = browserOpen || QLatin1String(w->widget()->metaObject()->className()) ==
                                             QLatin1String("TFrmLakeMasterBrowserForm");
        QVERIFY(browserOpen);
        // Viewing the same photograph again from the first survey must reuse its window.
        a->PnlPics->BtnOptView->click();
        QCoreApplication::processEvents();
        QVERIFY(firstWindow);
        // The reused window is the active subwindow.
        QCOMPARE(p.main->mdiArea()->activeSubWindow(), firstWindow->frameWindow());
        // Found by its keys: no third photo window opens for the same photograph.
        int photoWindows = 0;
        // Counts the open photograph windows: one per survey.
        for (QMdiSubWindow *w : p.main->mdiArea()->subWindowList())
            photoWindows += qobject_cast<TFrmLakeMasterSurveyPicsEditForm *>(w->widget()) != nullptr;
        QCOMPARE(photoWindows, 2);

        b->PnlPics->BtnOptNew->click();
        QCoreApplication::processEvents();
        // The new photograph window for the south survey.
        auto *added = p.window<TFrmLakeMasterSurveyPicsEditForm>();
        QCOMPARE(added->frameWindow()->windowTitle(),
                 QStringLiteral("Setup New Photograph On Survey \"1:11/01/2024\""));
        added->EdtFilePath->setText(QStringLiteral("Docs/s2.jpg"));
        added->EdtFileDescription->setText(QStringLiteral("Beach"));
        added->BtnSave->click();
        QCoreApplication::processEvents();
        // The new photograph goes into the south window's cache only.
        QCOMPARE(a->photos()->count(), 1);
        QCOMPARE(b->photos()->count(), 2);
        // The new photograph becomes the panel's current one.
        QCOMPARE(b->PnlPics->currentKey(), b->photos()->keyAt(1));
        // Saving the south survey writes its cached photograph under the south key.
        QTest::mouseClick(b->BtnSave, Qt::LeftButton);
        QTRY_COMPARE(p.count(QStringLiteral("SELECT COUNT(*) FROM Photo WHERE SurveyID = %1").arg(south)), 2);
        // The north survey still has only its own photograph.
        QCOMPARE(p.count(QStringLiteral("SELECT COUNT(*) FROM Photo WHERE SurveyID = %1").arg(north)), 1);
    }

    // Steps stay on the grid of 0.05 (0.1 with Page Up/Down); the wheel scrolls the form one step.
    void stepsAndScrolling()
    {
        TSurvey *w = open(faNew);
        TZtSurveySpin *s = w->spin(QStringLiteral("Erbe"));
        s->setFocus();
        // Starts off the grid of 0.05.
        s->setValue(0.33);
        // Up from 0.33 goes to the next grid point, 0.35, not to 0.38.
        QTest::keyClick(s, Qt::Key_Up);
        QCOMPARE(s->value(), 0.35);
        // Page Up adds 0.1: 0.35 gives 0.45.
        QTest::keyClick(s, Qt::Key_PageUp);
        QCOMPARE(s->value(), 0.45);
        // Eleven steps from 0.45 already reach 1.0; the twelfth stays at the upper limit.
        for (int i = 0; i < 12; ++i)
            QTest::keyClick(s, Qt::Key_Up);
        QCOMPARE(s->value(), 1.0);
        // Page Down from 1.0 gives 0.9.
        QTest::keyClick(s, Qt::Key_PageDown);
        QCOMPARE(s->value(), 0.9);
        TZtSurveySpin *t = w->spin(QStringLiteral("Tipol"));
        t->setFocus();
        // Type of interruption steps from 0 straight to the next allowed value, 0.5.
        QTest::keyClick(t, Qt::Key_Up);
        QCOMPARE(t->value(), 0.5);

        QScrollBar *bar = w->ScrlBoxMain->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        // Starts at the top, so the scroll can be measured from 0.
        bar->setValue(0);
        // An angle delta of -360 is three wheel notches of 120 each, downwards.
        QWheelEvent down(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -360), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        // The event goes to the viewport, as a real wheel over the form would.
        QCoreApplication::sendEvent(w->ScrlBoxMain->viewport(), &down);
        // The form moves by one single step, not three.
        QCOMPARE(bar->value(), bar->singleStep());
    }

    // Pictures of the window in both languages: the top with a value refused, the bottom with the
    // SFI class, the notes and the photographs (QUORVEL_SCREENSHOTS).
    void screenshots()
    {
        // Parameters and class are written straight into the row. Notes carries its own quotes
        // because addSurvey puts values into the SQL unquoted.
        const int id = addSurvey(12, QStringLiteral("2024-05-01T00:00:00.000"),
                                 {{QStringLiteral("Artif"), 0.40},
                                  {QStringLiteral("Inter"), 0.30},
                                  {QStringLiteral("Eterv"), 0.20},
                                  {QStringLiteral("Nigr"), 0.05},
                                  {QStringLiteral("IFP"), 5},
                                  {QStringLiteral("Notes"), QStringLiteral("'Low water'")}});
        addPhoto(id, QStringLiteral("Docs/north-shore.jpg"), QStringLiteral("Reed belt, north shore"));
        addPhoto(id, QStringLiteral("Docs/harbour.jpg"), QStringLiteral("Harbour wall"));
        // Fixes the main window size so the screenshots keep the same size.
        p.main->resize(1280, 960);
        // Language "1" gives the English shots and "2" the Italian ones.
        for (const char *language : {"1", "2"}) {
            ZtCurrentUser().Language = QLatin1String(language);
            const QString suffix = QLatin1String(*language == '1' ? "en" : "it");
            TSurvey *w = open(faModify, id, 12, QDateTime(QDate(2024, 5, 1), QTime(0, 0)));
            w->frameWindow()->showMaximized();
            QCoreApplication::processEvents();
            TZtSurveySpin *arbu = w->spin(QStringLiteral("Arbu"));
            arbu->setFocus();
            // 0.33 is refused on leaving, so the top shot shows a message on the error line.
            arbu->setValue(0.33);
            w->spin(QStringLiteral("Cann"))->setFocus();
            QCoreApplication::processEvents();
            QVERIFY(!p.errorLine().isEmpty());
            w->ScrlBoxMain->verticalScrollBar()->setValue(0);
            // Short waits let the window repaint before each shot.
            QTest::qWait(20);
            saveScreenshot(p.main.get(), QStringLiteral("survey-%1-top.png").arg(suffix));
            w->ScrlBoxMain->verticalScrollBar()->setValue(w->ScrlBoxMain->verticalScrollBar()->maximum());
            QTest::qWait(20);
            saveScreenshot(p.main.get(), QStringLiteral("survey-%1-bottom.png").arg(suffix));
            w->PnlPics->BtnOptView->click();
            QCoreApplication::processEvents();
            auto *pic = p.window<TFrmLakeMasterSurveyPicsEditForm>();
            QVERIFY(pic);
            // The photograph window hides the file-copy option and has no default-photo checkbox.
            QVERIFY(pic->ChkCopyFile->isHidden());
            QVERIFY(!pic->findChild<QWidget *>(QStringLiteral("ChkDefaultPhoto")));
            pic->frameWindow()->showMaximized();
            QTest::qWait(20);
            saveScreenshot(p.main.get(), QStringLiteral("survey-photo-%1.png").arg(suffix));
            // The photograph window is closed before the survey window so no subwindow is left.
            pic->frameWindow()->close();
            // Saved is set so the close asks nothing about the field just refused.
            w->Saved = true;
            w->frameWindow()->close();
            QCoreApplication::processEvents();
        }
    }

    // Every text of the window in Italian; screen readers hear each editor by its label and help.
    void italianAndAccessible()
    {
        // Language "2" shows every text in Italian.
        ZtCurrentUser().Language = QStringLiteral("2");
        TSurvey *w = open(faNew);
        QCOMPARE(w->frameWindow()->windowTitle(),
                 QStringLiteral(
                     "Nuova rilevazione sulla fascia perilacuale \"North Bay\" del lago \"Lago Alto\""));
        QCOMPARE(w->PnlHeader->text(), QStringLiteral(" Nuova Rilevazione"));
        QCOMPARE(w->findChild<QLabel *>(QStringLiteral("LblArbo"))->text(),
                 QStringLiteral("Vegetazione arborea"));
        QCOMPARE(w->BtnCalcSFI1->text(), QStringLiteral("Calcola &IFP..."));
        TZtSurveySpin *arbo = w->spin(QStringLiteral("Arbo"));
        // The spin box is announced by its label's text.
        QCOMPARE(arbo->accessibleName(), QStringLiteral("Vegetazione arborea"));
        QVERIFY(arbo->accessibleDescription().startsWith(QStringLiteral("Frazione della lunghezza")));
        // The unit field is announced as the label followed by its unit.
        QCOMPARE(w->findChild<QLineEdit *>(QStringLiteral("EdtArboUnit"))->accessibleName(),
                 QStringLiteral("Vegetazione arborea, unità di misura"));
        QCOMPARE(w->findChild<QLineEdit *>(QStringLiteral("EdtArboUnit"))->text(),
                 QStringLiteral("frazione 0–1"));
        // Group headings are translated too.
        QCOMPARE(w->findChild<QLabel *>(QStringLiteral("LblGroup040100"))->text(),
                 QStringLiteral("Dati ecologici – Tipologia della vegetazione perilacuale"));
    }
};

QTEST_MAIN(TstSurveyWindow)
#include "tst_lakedata_survey.moc"
