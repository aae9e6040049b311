// The lake browser in the whole program, started in-process on a temporary program folder.
#include "ModalAnswers.h"
#include "ProgramTeardown.h"
#include "Screenshots.h"
#include "TestProgramFolder.h"
#include "tst_browser_fixture.h"

#include "core/app/ZtSession.h"
#include "core/browser/TFrmLakeMasterBrowserDataModule.h"
#include "core/data/TFrmMainDataModule.h"
#include "core/data/ZtConnection.h"
#include "core/data/ZtDataSet.h"
#include "core/sfi/TCalcIFPBatch.h"
#include "core/sfi/TIFPTree.h"
#include "ui/app/TFrmMainForm.h"
#include "ui/app/ZtStartup.h"
#include "ui/browser/TFrmLakeMasterBrowserForm.h"
#include "ui/browser/TZtLakeDataPanels.h"
#include "ui/forms/TZtFilterHeader.h"
#include "ui/forms/TZtGridPanel.h"
#include "ui/forms/TZtGridView.h"
#include "ui/forms/TZtPictureBox.h"
#include "ui/lakedata/TFrmLakeMasterSurveyEditForm.h"
#include "ui/sfi/TBarEdit.h"
#include "ui/sfi/TFrmCalcIFPResultFrame.h"
#include "ui/sfi/TIFPValueEdit.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStackedBarSeries>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

// Each private slot runs against its own program folder: init builds the folder, its database
// fixture and the pictures, start() launches the whole program, and cleanup closes it again. The
// slots then drive the browser through its public widgets and methods, and read the database
// directly to check what it stored.
class TstBrowserWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestProgramFolder> m_folder;
    // Dialog answers are queued in answers before the step that raises a modal dialog; seen
    // collects each dialog that came up, with its text and class name, so a slot can count and
    // inspect them.
    std::unique_ptr<ModalAnswers> m_answers;
    // Owns the running main form; cleanup hands it to closeProgram.
    std::unique_ptr<TFrmMainForm> m_main;
    // Working folder at init, put back in cleanup because lakeData points it at a temporary folder
    // that is deleted when that slot returns.
    QString m_startFolder;

    // The user row must exist before ZtStartProgram runs, so the language passed here ("1"
    // English, "2" Italian, as in localized_data) is the one the browser starts in. Every slot
    // that needs extra fixture rows inserts them through m_folder before calling start().
    void start(const QString &language = QStringLiteral("1"))
    {
        // Navy headers with light text, as a new user gets them.
        m_folder->exec(
            QStringLiteral("INSERT INTO Users (RecordID, UserID, UserInitials, UserName, SysLanguage, "
                           "SysHeaderColor, SysHeaderFontColor) "
                           "VALUES (1, 'MR', 'MRO', 'Maria Rossi', '%1', '8388608', '-16777201')")
                .arg(language));
        // The program opens its main form and the browser itself; only the main form comes back to
        // the test.
        m_main = ZtStartProgram(m_folder->path());
        // Polls the event loop until exactly one modal dialog, the About box shown at start-up,
        // has been seen.
        QTRY_COMPARE(int(m_answers->seen.size()), 1); // About
        // Cleared so each slot counts only the dialogs its own steps raise, for example the single
        // warning in lakeData.
        m_answers->seen.clear();
        // A fixed frame size, so the geometry checks in opensAtStartup and columnLayout do not
        // depend on the screen.
        m_main->resize(1400, 950);
        // Lets the resize and layout events run before any slot reads geometry.
        QCoreApplication::processEvents();
    }

    // Looked up again on every call rather than cached, so after reopensAfterBackup destroys the
    // first window this returns the new one.
    TFrmLakeMasterBrowserForm *browser() { return TFrmLakeMasterBrowserForm::instance(); }

    // Returns the values of the first row, or an empty list when the query fails or finds nothing;
    // value(0) on an empty list gives an invalid QVariant, so toInt() reads 0.
    QVariantList row(const QString &sql)
    {
        // The program's own main connection, so these reads see what the browser has just stored.
        QSqlQuery q(ZtMainDataModule()->ADOConnMain->database());
        QVariantList out;
        if (q.exec(sql) && q.next())
            for (int i = 0; i < q.record().count(); ++i)
                out << q.value(i);
        return out;
    }

    // Runs on the same connection as the browser; used only after start(), while rows needed
    // before start-up go through m_folder->exec.
    void exec(const QString &sql)
    {
        // On failure the driver's error text becomes the test message.
        QSqlQuery q(ZtMainDataModule()->ADOConnMain->database());
        QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
    }

    // Finds a widget by object name anywhere below the browser; findChild returns null when no
    // child has that name and type.
    template <class T> T *child(const char *name) { return browser()->findChild<T *>(QLatin1String(name)); }

    // The picture files of the fixture, below the program folder.
    void writePictures()
    {
        // mkpath also succeeds when Docs already exists.
        QDir(m_folder->path()).mkpath(QStringLiteral("Docs"));
        // A 40 x 30 solid picture is enough for the browser to load it; lakeData expects the photo
        // of the first lake at Docs/garda.png.
        QImage img(40, 30, QImage::Format_RGB32);
        img.fill(Qt::darkCyan);
        QVERIFY(img.save(m_folder->path() + QStringLiteral("/Docs/garda.png")));
    }

    // Focuses a lake in the lake grid by key, then runs pending events so titles, edits and
    // pictures for that lake are filled before the caller asserts.
    void focusLake(int lakeId)
    {
        // focusKey is false when no row has that key, which fails the slot at once.
        QVERIFY(browser()->GrdMain->focusKey(lakeId));
        QCoreApplication::processEvents();
    }

private slots:
    // Runs before every slot: locale, program folder, database fixture, pictures, then the dialog
    // answerer, each ready before a slot calls start().
    void init()
    {
        // US English as default, so numbers are expected as "1,234" and "45.5000000"; localized
        // shows the Italian forms with the separators swapped.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        m_startFolder = QDir::currentPath();
        m_folder = std::make_unique<TestProgramFolder>();
        // Writes the lakes, shore zones, surveys and documents that the slots assert on.
        fillBrowserFixture(*m_folder);
        // Needs the folder path, so it comes after the folder exists.
        writePictures();
        m_answers = std::make_unique<ModalAnswers>();
    }

    // Undoes init in reverse order: the working folder first, since lakeData's temporary folder is
    // already gone by now.
    void cleanup()
    {
        QDir::setCurrent(m_startFolder);
        // Leftover answers from a slot are dropped so they cannot answer a dialog raised while
        // closing.
        m_answers->answers.clear();
        // The answerer and the folder stay alive until the program is closed, since the program
        // still uses the folder's database during shutdown.
        closeProgram(m_main);
        m_answers.reset();
        m_folder.reset();
    }

    // Start-up opens the browser behind the About dialog, fitted to the frame, on the Lakes tab
    // with the first lake; the menu brings the same window forward.
    void opensAtStartup()
    {
        // The browser window is the only MDI child right after start-up.
        start();
        QVERIFY(browser());
        QCOMPARE(m_main->mdiArea()->subWindowList().size(), 1);
        QMdiSubWindow *sub = browser()->mdiSubWindow();
        QCOMPARE(sub->windowTitle(), QStringLiteral("Lake Browser"));
        // Fitted to the frame: top at 0 and width equal to the client width less 4.
        QCOMPARE(sub->geometry().top(), 0);
        QCOMPARE(sub->width(), m_main->clientRect().width() - 4);
        QCOMPARE(browser()->tpMain->currentWidget(), browser()->tpLakeList);
        // The Calculate tab stays disabled on the Lakes tab; surveyGrid sees it enabled once a
        // survey row is focused.
        QVERIFY(!browser()->tpMain->isTabEnabled(browser()->tpMain->indexOf(browser()->tpCalculate)));
        // Tab 0 is hidden, so Lakes shows as tab 1.
        QVERIFY(!browser()->tpMain->isTabVisible(0));
        QCOMPARE(browser()->TitleLakeName->text(), QStringLiteral("Garda"));
        QCOMPARE(browser()->tpMain->tabText(1), QStringLiteral("Lakes"));
        // Triggering the menu item again must bring the existing browser forward: the MDI child
        // count stays at 1.
        m_main->findChild<QAction *>(QStringLiteral("ItmLakeBrowser"))->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(m_main->mdiArea()->subWindowList().size(), 1);
    }

    // Switching lakes: record with formats, lookups and sources, centre, pictures resolved against
    // the program folder whatever the working folder, documents in path order.
    void lakeData()
    {
        // The working folder is moved to an empty temporary folder, so a picture path resolved
        // against it would not be found; the photo must still load from the program folder.
        QTemporaryDir elsewhere;
        QDir::setCurrent(elsewhere.path());
        // An unreadable map picture.
        QFile bad(m_folder->path() + QStringLiteral("/Docs/bad.png"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("not a picture");
        bad.close();
        // The backslash is doubled for C++, so the stored path is Docs\bad.png, marked as the
        // default map of lake 2.
        m_folder->exec(QStringLiteral(
            "INSERT INTO Document (LakeID, FilePath, DefaultMap) VALUES (2, 'Docs\\bad.png', 1)"));
        start();
        auto *b = browser();
        QCOMPARE(b->TitleLakeList_Info->text(), QStringLiteral("Lombardia | Brescia"));
        // Thousands separators follow the US locale; the catchment area keeps four decimals, the
        // transparency one.
        QCOMPARE(child<QLineEdit>("EdtAltitude")->text(), QStringLiteral("1,234"));
        QCOMPARE(child<QLineEdit>("EdtArea")->text(), QStringLiteral("370,000,000"));
        QCOMPARE(child<QLineEdit>("EdtCatchmentArea")->text(), QStringLiteral("2,350.1235"));
        QCOMPARE(child<QLineEdit>("EdtTransparency")->text(), QStringLiteral("12.4"));
        QCOMPARE(child<QLineEdit>("EdtLKUPOrigin")->text(), QStringLiteral("Glacial"));
        QCOMPARE(child<QLineEdit>("EdtSrcLKUPOrigin")->text(), QStringLiteral("Survey 2020"));
        // Each value edit has its caption label filled.
        QVERIFY(!child<QLabel>("LblAltitude")->text().isEmpty());
        // Coordinates are shown with seven decimals.
        QCOMPARE(b->EdtLatitude->text(), QStringLiteral("45.5000000"));
        QCOMPARE(b->EdtLongitude->text(), QStringLiteral("10.6666700"));
        // The photo path is absolute and cleaned, built from the program folder and not the
        // working folder.
        QCOMPARE(b->photoFile(), QDir::cleanPath(m_folder->path() + QStringLiteral("/Docs/garda.png")));
        QCOMPARE(b->ImgPic->status(), TZtPictureBox::psLoaded);
        QCOMPARE(b->ImgPic->text(), QString());
        QVERIFY(b->BtnPicLaunch->isEnabled());
        // Garda has no map file, so the box shows the text and the map launch button is off.
        QCOMPARE(b->ImgMap->text(), QStringLiteral("File not found..."));
        QVERIFY(b->mapFile().isEmpty());
        QVERIFY(!b->BtnMapPicLaunch->isEnabled());
        QCOMPARE(b->GrdDocs->rowCount(), 2);
        // Two documents, the first shown with a forward slash.
        QCOMPARE(b->GrdDocs->value(QStringLiteral("FilePath")).toString(), QStringLiteral("Docs/garda.png"));
        QVERIFY(b->BtnDocLaunch->isEnabled());

        // Province only; no photograph; an unreadable map; the South bound at 0°30' N counts.
        focusLake(2);
        QCOMPARE(b->TitleLakeName->text(), QStringLiteral("Iseo"));
        QCOMPARE(b->TitleLakeData_Info->text(), QStringLiteral("Brescia"));
        // No photograph gives the "..." text and an empty state; the unreadable map gives the
        // failed state and its own text.
        QCOMPARE(b->ImgPic->text(), QStringLiteral("..."));
        QCOMPARE(b->ImgPic->status(), TZtPictureBox::psEmpty);
        QVERIFY(b->photoFile().isEmpty());
        QVERIFY(!b->BtnPicLaunch->isEnabled());
        QCOMPARE(b->ImgMap->status(), TZtPictureBox::psFailed);
        QCOMPARE(b->ImgMap->text(), QStringLiteral("Failed to load image..."));
        QCOMPARE(b->EdtLatitude->text(), QStringLiteral("0.7500000"));
        // A value with no data shows an empty edit, not 0.
        QCOMPARE(child<QLineEdit>("EdtAltitude")->text(), QString());
        QCOMPARE(b->GrdDocs->rowCount(), 1);

        // Launching a file that is not there warns.
        m_answers->answers << ModalAnswers::result(mrOk);
        focusLake(1);
        // Removed after focusing, so the photo path was set while the file existed and the launch
        // itself finds it gone.
        QFile::remove(m_folder->path() + QStringLiteral("/Docs/garda.png"));
        b->BtnPicLaunch->click();
        // QTRY because the warning may come up through the event loop after click() returns.
        QTRY_COMPARE(int(m_answers->seen.size()), 1);
        QCOMPARE(m_answers->seen.first().text, QStringLiteral("File Not Found - Unable To Launch Document."));
    }

    // Growing the scrolling panel moves and widens the four columns by quarters of the growth.
    void columnLayout()
    {
        start();
        auto *b = browser();
        b->tpMain->setCurrentWidget(b->tpLakeData);
        TZtLakeDataPanels *panel = b->PnlRight;
        // 610 and then 612 make sure the next layout starts from the designed columns.
        panel->resize(610, panel->height());
        panel->applyColumnLayout();
        const QList<QWidget *> heads = {b->findChild<QWidget *>(QStringLiteral("LblHdrParameter")),
                                        b->findChild<QWidget *>(QStringLiteral("LblHdrValue")),
                                        b->findChild<QWidget *>(QStringLiteral("LblHdrUnit")),
                                        b->findChild<QWidget *>(QStringLiteral("LblHdrSrc"))};
        // Back to the designed columns first.
        panel->resize(612, panel->height());
        panel->applyColumnLayout();
        // At width 612 the value column starts at x 224.
        QCOMPARE(heads[1]->x(), 224);
        QList<QRect> before;
        for (QWidget *w : heads)
            before << w->geometry();
        // Growth of 10: each of the four columns widens by 10 / 4 = 2 (rounded down) and column i
        // shifts right by 2 * i, so the source column moves 6.
        panel->resize(panel->columnLayout().currentWidth() + 10, panel->height());
        panel->applyColumnLayout();
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(heads[i]->x(), before[i].x() + 2 * i);
            QCOMPARE(heads[i]->width(), before[i].width() + 2);
        }
        // The altitude edit follows its value column, which moved from 224 to 226.
        QCOMPARE(child<QLineEdit>("EdtAltitude")->x(), 226);
    }

    // Grouping by shore zone and by date with the texts of each row kind; a lake without shore
    // zones; previous and next at the ends, passing over group rows.
    void surveyGrid()
    {
        start();
        auto *b = browser();
        b->tpMain->setCurrentWidget(b->tpSurvey);
        TZtGridPanel *g = b->GrdSurvey;
        // By shore zone: survey 2 (form 1) and survey 1 (form 2) under North, then the South row
        // without survey.
        QCOMPARE(g->rowCount(), 3);
        QVERIFY(g->currentIsData());
        // Within a shore zone, rows sort by form number, so form 1 (survey 2) comes first and is
        // focused.
        QCOMPARE(g->value(QStringLiteral("SurveyID")).toInt(), 2); // form 1 first
        QCOMPARE(b->TitleLakeSurvey_Selected->text(),
                 QStringLiteral("Survey 1 on 07/01/2023 on Shorezone North"));
        QCOMPARE(b->surveyPopup(), b->PopOptSurvey);
        QVERIFY(b->BtnOptSurveyCalc->isEnabled());
        QVERIFY(b->tpMain->isTabEnabled(b->tpMain->indexOf(b->tpCalculate)));
        // At the first data row, previous is off and next is on.
        QVERIFY(!b->FrmCalcIFPResultFrame->BtnPrevSurveySFI->isEnabled());
        QVERIFY(b->FrmCalcIFPResultFrame->BtnNextSurveySFI->isEnabled());
        // Grouped by shore zone, the shore name column is hidden because the group rows carry it.
        QVERIFY(g->columnHidden(QStringLiteral("ShoreName")));
        QVERIFY(!g->columnHidden(QStringLiteral("SurveyDate")));
        saveScreenshot(b->frameWindow(), QStringLiteral("browser_survey_en.png"));

        // Moves to survey 1; previous turns on.
        QVERIFY(g->focusNextDataRow());
        QCOMPARE(b->TitleLakeSurvey_Selected->text(),
                 QStringLiteral("Survey 2 performed by Rossi on 06/15/2023 on Shorezone North"));
        QVERIFY(b->FrmCalcIFPResultFrame->BtnPrevSurveySFI->isEnabled());
        // The group row of "South" is passed over.
        QVERIFY(g->focusNextDataRow());
        // After North's surveys comes South's row: it has no survey ID, and being the last row,
        // next is off.
        QVERIFY(g->value(QStringLiteral("SurveyID")).isNull());
        QCOMPARE(g->value(QStringLiteral("ShoreGroupData")).toString(), QStringLiteral("South"));
        QVERIFY(!b->FrmCalcIFPResultFrame->BtnNextSurveySFI->isEnabled());
        QVERIFY(!g->focusNextDataRow());
        // A group row: the shore menu, the shore zone's name.
        QVERIFY(g->focusGroup(QStringLiteral("North - Rocky banks")));
        QCOMPARE(b->TitleLakeSurvey_Selected->text(), QStringLiteral("Shorezone North"));
        QCOMPARE(b->surveyPopup(), b->PopOptShore);
        QVERIFY(!b->BtnOptSurveyCalc->isEnabled());
        QVERIFY(b->BtnEditRow->isEnabled());

        // Date grouping swaps the hidden column, from shore name to survey date, and keeps focus
        // on a data row.
        b->BtnSurveyGroupSurveyDate->click();
        QVERIFY(b->BtnSurveyGroupSurveyDate->isChecked());
        QVERIFY(g->columnHidden(QStringLiteral("SurveyDate")));
        QVERIFY(!g->columnHidden(QStringLiteral("ShoreName")));
        QVERIFY(g->currentIsData());
        // Top-level row 1 is a date group row; it has no menu and cannot be edited.
        g->view()->setCurrentIndex(g->model()->index(1, 0)); // a date group
        QVERIFY(g->currentIsGroup());
        QVERIFY(b->TitleLakeSurvey_Selected->text().startsWith(QStringLiteral("Survey Date ")));
        QVERIFY(!b->surveyPopup());
        QVERIFY(!b->BtnEditRow->isEnabled());
        // Back to shore grouping, so the rest of the slot sees the default layout.
        b->BtnSurveyGroupShoreZone->click();

        // No shore zones: nothing to show, only a shore zone can be added.
        b->tpMain->setCurrentWidget(b->tpLakeList);
        // The lake grid is on the Lakes tab, so the slot goes there to focus lake 3, which has no
        // shore zones.
        focusLake(3);
        b->tpMain->setCurrentWidget(b->tpSurvey);
        QVERIFY(g->isEmpty());
        QCOMPARE(b->surveyPopup(), b->PopOptShore);
        // Without a shore zone no survey can be added, and nothing can be calculated.
        QVERIFY(!b->BtnAddSurvey->isEnabled());
        QVERIFY(!b->BtnOptSurveyCalc->isEnabled());
        QVERIFY(!b->PopOptSurveyCalc->isEnabled());
    }

    // Calculate stores the result of the values as stored now, equal to the batch's result;
    // a survey deleted meanwhile stores nothing.
    void calculateStores()
    {
        start();
        auto *b = browser();
        b->tpMain->setCurrentWidget(b->tpSurvey);
        // The grid now holds survey 1 as read at start-up.
        QVERIFY(b->GrdSurvey->focusKey(1));
        // Saved in another window after the grid was read.
        exec(QStringLiteral("UPDATE Survey SET Artif = 0.5 WHERE SurveyID = 1"));
        // Calculating switches to the Calculate tab and stores the result of the focused survey.
        b->PopOptSurveyCalc->trigger();
        QCOMPARE(b->tpMain->currentWidget(), b->tpCalculate);
        QCOMPARE(b->lastStoredSurvey(), 1);
        const TIFPResult expected = TIFPTree::Calculate(0.5, 0.1, 0.5, 0.2, 0.1, 0.4, 0.1, 0.3, 0.02);
        const QString columns =
            QStringLiteral("IFP, IFP_leaf, IFP_score, IFP_Pc1, IFP_Pc2, IFP_Pc3, IFP_Pc4, IFP_Pc5");
        const QVariantList stored =
            row(QStringLiteral("SELECT %1 FROM Survey WHERE SurveyID = 1").arg(columns));
        // Column 0 (IFP) holds the class number, column 1 the leaf.
        QCOMPARE(stored.value(0).toInt(), expected.ClassNo);
        QCOMPARE(stored.value(1).toInt(), expected.Leaf);
        QCOMPARE(b->FrmCalcIFPResultFrame->EdtArtif->value(), 0.5);
        saveScreenshot(b->frameWindow(), QStringLiteral("browser_calculate_en.png"));
        // The batch stores the very same values.
        exec(QStringLiteral(
            "UPDATE Survey SET IFP = NULL, IFP_leaf = NULL, IFP_score = NULL, IFP_Pc1 = NULL"));
        TCalcIFPBatch(*ZtMainDataModule()).Run();
        QCOMPARE(row(QStringLiteral("SELECT %1 FROM Survey WHERE SurveyID = 1").arg(columns)), stored);

        // Previous passes to the first survey and computes it.
        b->PriorSurvey();
        QCOMPARE(b->lastStoredSurvey(), 2);
        QVERIFY(!b->FrmCalcIFPResultFrame->BtnPrevSurveySFI->isEnabled());

        // Deleted meanwhile: a warning, nothing stored, the surveys read again.
        QVERIFY(b->GrdSurvey->focusKey(1));
        // The survey is deleted behind the browser after it was focused.
        exec(QStringLiteral("DELETE FROM Survey WHERE SurveyID = 1"));
        m_answers->answers << ModalAnswers::result(mrOk);
        const int before = b->lastStoredSurvey();
        // The warning is counted, nothing is stored, and the grid is read again: survey 2 and the
        // South row remain and key 1 is gone.
        b->CalculateSFI();
        QCOMPARE(int(m_answers->seen.size()), 1);
        QVERIFY(m_answers->seen.first().text.startsWith(QStringLiteral("The survey no longer exists")));
        QCOMPARE(b->lastStoredSurvey(), before);
        QCOMPARE(b->GrdSurvey->rowCount(), 2);
        QVERIFY(!b->GrdSurvey->focusKey(1));
    }

    // Grouped by date, a row says which shore zone it belongs to: the shore name (sorted) and
    // description lead the visible columns, also on a shore zone without survey.
    void surveysByDateNameTheirShoreZone()
    {
        // Shore zone Bay with survey 4 on the same date as survey 1 (06/15/2023) but with form 9,
        // so the order within that date shows whether rows sort by shore name or by form number.
        m_folder->exec(QStringLiteral("INSERT INTO ShoreZone (ShoreID, LakeID, ShoreName, Description) "
                                      "VALUES (4, 1, 'Bay', 'Harbour')"));
        m_folder->exec(
            QStringLiteral("INSERT INTO Survey (SurveyID, LakeID, ShoreID, FormNumber, SurveyDate) "
                           "VALUES (4, 1, 4, 9, '2023-06-15T00:00:00')"));
        start();
        auto *b = browser();
        b->tpMain->setCurrentWidget(b->tpSurvey);
        b->BtnSurveyGroupSurveyDate->click();
        QCoreApplication::processEvents();
        TZtGridPanel *g = b->GrdSurvey;
        QHeaderView *h = g->view()->header();
        // Walks the header in visual order, skips hidden sections, and returns the keys of the
        // first three shown columns.
        const auto leadingColumns = [&] {
            QStringList keys;
            for (int v = 0; v < h->count() && keys.size() < 3; ++v)
                if (!h->isSectionHidden(h->logicalIndex(v)))
                    keys << g->model()->columns()[h->logicalIndex(v)].key;
            return keys;
        };
        QCOMPARE(leadingColumns(), (QStringList{"ShoreName", "Description", "FormNumber"}));
        const int shoreName = g->model()->columnOf(QStringLiteral("ShoreName"));
        // The sort indicator sits on the shore name.
        QCOMPARE(h->sortIndicatorSection(), shoreName);

        // The undated group holds the shore zone without survey; its name is in sight.
        TZtGridModel *m = g->model();
        // The undated group comes first and holds only South, which has no survey and no
        // description.
        const QModelIndex undated = m->index(0, 0);
        QVERIFY(m->isGroupRow(undated));
        QCOMPARE(m->rowCount(undated), 1);
        const QModelIndex south = m->index(0, shoreName, undated);
        QCOMPARE(m->data(south).toString(), QStringLiteral("South"));
        QCOMPARE(m->data(m->index(0, m->columnOf(QStringLiteral("Description")), undated)).toString(),
                 QString());
        // The centre of South's cell lies inside the viewport, so its name is in sight without
        // scrolling.
        QVERIFY(g->view()->viewport()->rect().contains(g->view()->visualRect(south).center()));
        // One date, two shore zones: by shore name, not by form number.
        const QModelIndex june = m->index(1, 0);
        QCOMPARE(m->rowCount(june), 2);
        QCOMPARE(m->data(m->index(0, shoreName, june)).toString(), QStringLiteral("Bay"));
        QCOMPARE(m->data(m->index(1, shoreName, june)).toString(), QStringLiteral("North"));
        saveScreenshot(b->frameWindow(), QStringLiteral("browser_survey_bydate_en.png"));

        // Back to shore grouping, the form number leads again and carries the sort.
        b->BtnSurveyGroupShoreZone->click();
        QCOMPARE(leadingColumns(), (QStringList{"FormNumber", "SurveyDate", "Surveyor"}));
        QCOMPARE(h->sortIndicatorSection(), g->model()->columnOf(QStringLiteral("FormNumber")));
    }

    // On the Calculate SFI tab the result panel shows the focused survey or nothing, never the
    // result of another row: after a move to a row without survey, and after a survey deleted
    // by another user made the browser read the surveys again.
    void calculatePanelFollowsFocus_data()
    {
        // byDate chooses the grouping, computed is the survey calculated first, deleted is a
        // survey removed before pressing next (0: none), and header is the text after the region
        // prefix.
        QTest::addColumn<bool>("byDate");
        QTest::addColumn<int>("computed");
        QTest::addColumn<int>("deleted");
        QTest::addColumn<int>("shown"); // the survey in the panel afterwards, 0: none
        QTest::addColumn<QString>("header");
        // By shore zone: 2 (form 1), 1 (form 2), 4 (form 3), then South; by date: South, 1, 2, 4.
        QTest::newRow("next is a shore zone without survey")
            << false << 4 << 0 << 0 << QStringLiteral("Survey  on  on Shorezone South");
        // Survey 1 is computed, and its next survey, 4, is deleted; the reload focuses the first
        // row, survey 2, which is computed and shown.
        QTest::newRow("next deleted, first row a survey")
            << false << 1 << 4 << 2 << QStringLiteral("Survey 1 on 07/01/2023 on Shorezone North");
        // By date the order is South, 1, 2, 4; survey 2 is computed and its next survey, 4,
        // deleted, so the reload focuses the undated South row and the panel stays empty.
        QTest::newRow("next deleted, first row without survey")
            << true << 2 << 4 << 0 << QStringLiteral("Survey  on  on Shorezone South");
    }

    void calculatePanelFollowsFocus()
    {
        QFETCH(bool, byDate);
        QFETCH(int, computed);
        QFETCH(int, deleted);
        QFETCH(int, shown);
        QFETCH(QString, header);
        // Survey 4 is added under North (shore 1) as form 3 with its own Artif of 0.9 in every
        // row.
        m_folder->exec(
            QStringLiteral("INSERT INTO Survey (SurveyID, LakeID, ShoreID, FormNumber, SurveyDate, Artif) "
                           "VALUES (4, 1, 1, 3, '2023-08-01T00:00:00', 0.9)"));
        start();
        auto *b = browser();
        TFrmCalcIFPResultFrame *panel = b->FrmCalcIFPResultFrame;
        b->tpMain->setCurrentWidget(b->tpSurvey);
        (byDate ? b->BtnSurveyGroupSurveyDate : b->BtnSurveyGroupShoreZone)->click();
        QVERIFY(b->GrdSurvey->focusKey(computed));
        b->PopOptSurveyCalc->trigger();
        QCOMPARE(b->tpMain->currentWidget(), b->tpCalculate);
        QVERIFY(panel->hasResult());
        if (deleted) {
            exec(QStringLiteral("DELETE FROM Survey WHERE SurveyID = %1").arg(deleted));
            // The warning for the deleted survey is modal, so its answer is queued only in those
            // rows.
            m_answers->answers << ModalAnswers::result(mrOk);
        }
        QVERIFY(panel->BtnNextSurveySFI->isEnabled());
        panel->BtnNextSurveySFI->click();
        // One dialog exactly when a survey was deleted, none otherwise.
        QCOMPARE(int(m_answers->seen.size()), deleted ? 1 : 0);

        // The header always starts with region and province of the lake.
        QCOMPARE(panel->LblResultHdr->text(), QStringLiteral("Lombardia | Brescia >> ") + header);
        QCOMPARE(b->GrdSurvey->value(QStringLiteral("SurveyID")).toInt(), shown);
        QCOMPARE(panel->hasResult(), shown != 0);
        if (shown) {
            QCOMPARE(b->lastStoredSurvey(), shown);
            const QVariantList artif =
                row(QStringLiteral("SELECT Artif FROM Survey WHERE SurveyID = %1").arg(shown));
            // The panel holds the Artif stored for the shown survey, not that of the survey
            // computed before.
            QCOMPARE(panel->EdtArtif->value(), artif.value(0).toDouble());
        } else {
            // With no survey, the edits are empty, the probability series has no entries, and
            // every bar is at its minimum.
            QVERIFY(panel->EdtArtif->isEmpty());
            QVERIFY(panel->EdtLeaf->isEmpty());
            QCOMPARE(panel->probabilitySeries()->count(), 0);
            for (const TBarEdit &bar : panel->barEdits())
                QCOMPARE(bar.Bar->value(), bar.Bar->minimum());
        }
    }

    // The survey-result list computed by the result panel keeps each drawn tree as JPEG bytes
    // (a fraction of the bitmap's 3.6 MB); shore zones without survey get no result.
    void surveyResultsAsJpeg()
    {
        start();
        auto *b = browser();
        TFrmLakeMasterBrowserDataModule *dm = b->dataModule();
        // Gathering starts from the first survey row.
        dm->QrySurvey->first();
        // The calculator draws each tree on the browser's result frame.
        dm->GatherSurveyResults(TFrmLakeMasterBrowserForm::PanelResultCalculator(b->FrmCalcIFPResultFrame));
        // Surveys 1 and 2 get results; South, without survey, gets none.
        QCOMPARE(dm->surveyResults().count(), 2);
        const TSurveyResult *r = dm->LookupResult(1);
        QVERIFY(r);
        // Survey 1 with its stored Artif of 0.3 and the fixture's other values.
        const TIFPResult expected = TIFPTree::Calculate(0.3, 0.1, 0.5, 0.2, 0.1, 0.4, 0.1, 0.3, 0.02);
        QCOMPARE(r->Leaf, expected.Leaf);
        QCOMPARE(r->Class, expected.ClassNo);
        QCOMPARE(r->Points, float(expected.Score));
        QCOMPARE(r->Probability[0], float(expected.Pc1));
        QImage picture;
        QVERIFY(picture.loadFromData(r->Picture, "JPG"));
        // 1050 x 865 pixels at 4 bytes each is about 3.6 MB as a bitmap; the JPEG must stay below
        // 400 KiB.
        QCOMPARE(picture.size(), QSize(1050, 865));
        QVERIFY(r->Picture.size() < 400 * 1024);
        // Key 0 has no result.
        QVERIFY(!dm->LookupResult(0));
    }

    // Edit windows report back: the browser reloads and seeks the reported record; changes of
    // another lake leave the surveys alone.
    void refreshAfterEdit()
    {
        start();
        auto *b = browser();
        b->tpMain->setCurrentWidget(b->tpSurvey);
        // Survey 10 is inserted under shore 2; South's row without survey is replaced by it.
        exec(QStringLiteral(
            "INSERT INTO Survey (SurveyID, LakeID, ShoreID, FormNumber) VALUES (10, 1, 2, 7)"));
        // The edit window's report: unit, action and the key of the changed record; the browser
        // reloads and focuses survey 10.
        b->BrowserCallback(fuLakeMasterSurveyEditForm, faNew, 10, 0);
        QCOMPARE(b->GrdSurvey->value(QStringLiteral("SurveyID")).toInt(), 10);
        QCOMPARE(b->GrdSurvey->rowCount(), 3); // the South row without survey is gone
        // The reload has finished when the callback returns.
        QVERIFY(!b->busy());

        // Another lake's survey: untouched.
        exec(QStringLiteral(
            "INSERT INTO Survey (SurveyID, LakeID, ShoreID, FormNumber) VALUES (11, 2, 3, 8)"));
        // The survey belongs to lake 2 while lake 1 is shown, so focus stays on survey 10.
        b->BrowserCallback(fuLakeMasterSurveyEditForm, faNew, 11, 0);
        QCOMPARE(b->GrdSurvey->value(QStringLiteral("SurveyID")).toInt(), 10);

        // A new shore zone: its group row.
        exec(QStringLiteral("INSERT INTO ShoreZone (ShoreID, LakeID, ShoreName, Description) "
                            "VALUES (20, 1, 'West', 'Reeds')"));
        // A new shore zone is focused on its group row, and the title names it.
        b->BrowserCallback(fuLakeMasterShoreEditForm, faNew, 20, 0);
        QVERIFY(b->GrdSurvey->currentIsGroup());
        QCOMPARE(b->TitleLakeSurvey_Selected->text(), QStringLiteral("Shorezone West"));

        // Not while the lake tabs show.
        b->tpMain->setCurrentWidget(b->tpLakeList);
        exec(QStringLiteral("DELETE FROM ShoreZone WHERE ShoreID = 20"));
        b->BrowserCallback(fuLakeMasterShoreEditForm, faDelete, 20, 0);
        QCOMPARE(b->tpMain->currentWidget(), b->tpLakeList);

        // A new lake: the lake list is read again and the lake shown on the Lake Data tab.
        exec(QStringLiteral("INSERT INTO Lake (LakeID, LakeName) VALUES (30, 'Como')"));
        // A new lake reloads the lake grid (three fixture lakes plus this one) and shows the lake
        // on the Lake Data tab.
        b->BrowserCallback(fuLakeMasterLakeEditForm, faNew, 30, 0);
        QCOMPARE(b->tpMain->currentWidget(), b->tpLakeData);
        QCOMPARE(b->TitleLakeName->text(), QStringLiteral("Como"));
        QCOMPARE(b->GrdMain->rowCount(), 4);
        exec(QStringLiteral("DELETE FROM Lake WHERE LakeID = 30"));
        // After the lake is deleted, the browser falls back to Garda.
        b->BrowserCallback(fuLakeMasterLakeEditForm, faDelete, 30, 0);
        QCOMPARE(b->TitleLakeName->text(), QStringLiteral("Garda"));
    }

    // The survey edit window opens from the browser on the focused survey and, once saved,
    // the browser shows the saved row focused.
    void surveyEditRoundTrip()
    {
        start();
        auto *b = browser();
        b->tpMain->setCurrentWidget(b->tpSurvey);
        QVERIFY(b->GrdSurvey->focusKey(2));
        // The modify item opens the survey edit window for the focused survey 2.
        b->findChild<QAction *>(QStringLiteral("PopOptSurveyMod"))->trigger();
        QCoreApplication::processEvents();
        // The new window must be the active MDI child; with none active, w is null and the slot
        // fails.
        auto *w = qobject_cast<TFrmLakeMasterSurveyEditForm *>(
            m_main->mdiArea()->activeSubWindow() ? m_main->mdiArea()->activeSubWindow()->widget() : nullptr);
        QVERIFY(w);
        // The title names the form number and date, then the shore zone and the lake.
        QCOMPARE(w->frameWindow()->windowTitle(),
                 QStringLiteral("Setup For Survey \"1:07/01/2023\" On Shore \"North\" On Lake \"Garda\""));
        w->EdtSurveyor->setText(QStringLiteral("Bianchi"));
        // Saving reports back to the browser, which reloads the surveys.
        QTest::mouseClick(w->BtnSave, Qt::LeftButton);
        // QTRY because the reload may come through the event loop after the click.
        QTRY_COMPARE(b->GrdSurvey->value(QStringLiteral("Surveyor")).toString(), QStringLiteral("Bianchi"));
        QCOMPARE(b->GrdSurvey->value(QStringLiteral("SurveyID")).toInt(), 2);
        QCOMPARE(b->tpMain->currentWidget(), b->tpSurvey);
    }

    // Export opens the report dialog of the tab's report.
    void exportFollowsTab()
    {
        start();
        auto *b = browser();
        // Each tab with its grouping maps to one report kind; the survey tab gives 2 by shore zone
        // and 3 by date.
        const struct
        {
            QWidget *tab;
            bool byDate;
            int kind;
        } cases[] = {{b->tpLakeList, false, 0},
                     {b->tpLakeData, false, 1},
                     {b->tpSurvey, false, 2},
                     {b->tpSurvey, true, 3},
                     {b->tpCalculate, false, 4}};
        for (const auto &c : cases) {
            // The grouping is set before the tab switch, so exportKind reads the grouping chosen
            // for this case.
            if (c.tab == b->tpSurvey)
                (c.byDate ? b->BtnSurveyGroupSurveyDate : b->BtnSurveyGroupShoreZone)->click();
            // The Calculate tab is disabled until a survey is computed, so the calculation is
            // triggered first.
            if (c.tab == b->tpCalculate)
                b->PopOptSurveyCalc->trigger();
            b->tpMain->setCurrentWidget(c.tab);
            QCOMPARE(b->exportKind(), c.kind);
        }
        // Cancel closes the report dialog without exporting.
        m_answers->answers << ModalAnswers::result(mrCancel);
        b->BtnOptExport->click();
        QTRY_COMPARE(int(m_answers->seen.size()), 1);
        // The dialog seen is the report dialog, named by its class.
        QCOMPARE(m_answers->seen.first().className, QStringLiteral("TFrmFleXlsReportDialog"));
    }

    // Italian texts and number formats; screenshots of every tab in both languages.
    void localized_data()
    {
        // language is the user's code at start-up, and the other columns are the texts expected in
        // that language.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("lakes");
        QTest::addColumn<QString>("altitude");
        QTest::addColumn<QString>("latitude");
        QTest::addColumn<QString>("origin");
        QTest::newRow("en") << "1"
                            << "Lakes"
                            << "1,234"
                            << "45.5000000"
                            << "Glacial";
        // Italian swaps the separators: "1.234" and "45,5000000".
        QTest::newRow("it") << "2"
                            << "Laghi"
                            << "1.234"
                            << "45,5000000"
                            << "Glaciale";
    }

    void localized()
    {
        QFETCH(QString, language);
        QFETCH(QString, lakes);
        QFETCH(QString, altitude);
        QFETCH(QString, latitude);
        QFETCH(QString, origin);
        start(language);
        auto *b = browser();
        QCOMPARE(b->tpMain->tabText(b->tpMain->indexOf(b->tpLakeList)), lakes);
        QCOMPARE(child<QLineEdit>("EdtAltitude")->text(), altitude);
        QCOMPARE(b->EdtLatitude->text(), latitude);
        QCOMPARE(child<QLineEdit>("EdtLKUPOrigin")->text(), origin);
        // The lake grid carries one origin column per language, with suffix ENG or ITA.
        const int originColumn = b->GrdMain->model()->columnOf(
            QStringLiteral("LKUPOrigin") + (language == QLatin1String("1") ? "ENG" : "ITA"));
        QCOMPARE(b->GrdMain->model()->index(0, originColumn).data().toString(), origin);
        QVERIFY(!b->BtnSelectLake->text().isEmpty());
        // The data tag gives file names such as browser_lakes_en.png and browser_lakes_it.png.
        const QString suffix =
            QStringLiteral("_") + QLatin1String(QTest::currentDataTag()) + QStringLiteral(".png");
        saveScreenshot(b->frameWindow(), QStringLiteral("browser_lakes") + suffix);
        b->tpMain->setCurrentWidget(b->tpLakeData);
        QCoreApplication::processEvents();
        saveScreenshot(b->frameWindow(), QStringLiteral("browser_lakedata") + suffix);
        b->tpMain->setCurrentWidget(b->tpSurvey);
        QCoreApplication::processEvents();
        saveScreenshot(b->frameWindow(), QStringLiteral("browser_survey") + suffix);
        // Survey 1 is focused and computed, so the Calculate tab has a result in its screenshot.
        QVERIFY(b->GrdSurvey->focusKey(1));
        b->PopOptSurveyCalc->trigger();
        QCoreApplication::processEvents();
        saveScreenshot(b->frameWindow(), QStringLiteral("browser_calculate") + suffix);
        QCOMPARE(b->lastStoredSurvey(), 1);
    }

    // The lake grid's coordinate texts sort by the bound's value (South below North), and its
    // derived columns (lookup descriptions, coordinate texts) filter from their drop-downs.
    void lakeGridSortsAndFilters()
    {
        start();
        // Lake Sud is added with a latitude of 10° on the South side.
        exec(QStringLiteral("INSERT INTO Lake (LakeID, LakeName, LatitudeNorthDeg, LatitudeNorthSuf) VALUES (4, "
                            "'Sud', 10, '2')"));
        auto *b = browser();
        // Inserted after start-up, so the lake grid must be read again.
        b->GrdMain->reload();
        TZtGridModel *m = b->GrdMain->model();
        const int latitude = m->columnOf(QStringLiteral("CALCLatitudeN"));
        // Lake names in the order the model shows them.
        auto names = [m] {
            QStringList out;
            for (int r = 0; r < m->rowCount(); ++r)
                out << m->valueOf(m->index(r, 0), m->columnOf(QStringLiteral("LakeName"))).toString();
            return out;
        };
        // Empty, 10° S, 1° N, 45° 40' N; as text "10° ..." would come after "1° ...".
        b->GrdMain->view()->header()->setSortIndicator(latitude, Qt::AscendingOrder);
        // Ascending by value: Empty has no coordinate and comes first, then 10° South, then 1°
        // North, then 45° 40' North.
        QCOMPARE(names(), (QStringList{"Empty", "Sud", "Iseo", "Garda"}));
        b->GrdMain->view()->header()->setSortIndicator(latitude, Qt::DescendingOrder);
        QCOMPARE(names(), (QStringList{"Garda", "Iseo", "Sud", "Empty"}));

        // Garda's coordinate text must lie past the two leading entries of the drop-down; the
        // whole list is printed if not.
        const QStringList coordinates = b->GrdMain->dropDownEntries(latitude);
        const int garda = int(coordinates.indexOf(QStringLiteral("45° 40' 0.00\" North")));
        QVERIFY2(garda > 1, qPrintable(coordinates.join(QLatin1Char('|'))));
        // Choosing a coordinate entry leaves only the lake with that latitude.
        b->GrdMain->chooseDropDownEntry(latitude, garda);
        QCOMPARE(names(), QStringList{"Garda"});
        // The coordinate filter is cleared so the origin filter acts alone.
        b->GrdMain->clearFilter();
        const int origin = m->columnOf(QStringLiteral("LKUPOriginENG"));
        const QStringList origins = b->GrdMain->dropDownEntries(origin);
        // Entries 2 and 3 of a drop-down are the blank and non-blank choices.
        QCOMPARE(origins.mid(2, 2), (QStringList{"(Blanks)", "(Non Blanks)"}));
        b->GrdMain->chooseDropDownEntry(origin, int(origins.indexOf(QStringLiteral("Glacial"))));
        QCOMPARE(names(), QStringList{"Garda"});
        // Choosing a value writes an equality filter, "=Glacial", into the filter header.
        QCOMPARE(b->GrdMain->view()->filterHeader()->filterText(origin), QStringLiteral("=Glacial"));
    }

    // File > Backup closes every window and opens the browser again.
    void reopensAfterBackup()
    {
        start();
        // QPointer becomes null once the first browser is destroyed.
        QPointer<TFrmLakeMasterBrowserForm> first = browser();
        // Answers the dialog raised by the backup.
        m_answers->answers << ModalAnswers::result(mrOk);
        m_main->BackupDatabase();
        QCoreApplication::processEvents();
        // Backup destroys the first browser and opens a new, loaded one, again as the only MDI
        // child, on Garda.
        QVERIFY(!first);
        QVERIFY(browser());
        QVERIFY(browser()->loaded());
        QCOMPARE(m_main->mdiArea()->subWindowList().size(), 1);
        QCOMPARE(browser()->TitleLakeName->text(), QStringLiteral("Garda"));
    }
};

// Creates the application object and runs each private slot, with init before and cleanup after
// each; the moc include below is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TstBrowserWindow)
#include "tst_browser_window.moc"
