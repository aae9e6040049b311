// The country list in the running program: commands, relocation, filters, groups, layouts.
#include "ModalAnswers.h"
#include "ProgramTeardown.h"
#include "Screenshots.h"
#include "TestProgramFolder.h"

#include "ui/app/TFrmMainForm.h"
#include "ui/app/TZtApplication.h"
#include "ui/app/ZtStartup.h"
#include "ui/forms/TFrmAGridBase.h"
#include "ui/forms/TFrmSystemGridEditDialogs.h"
#include "ui/forms/TZtFilterHeader.h"
#include "ui/forms/TZtGridView.h"
#include "ui/refdata/TFrmLakeCountryEditForm.h"
#include "ui/refdata/TFrmLakeCountryGridForm.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <memory>

class TstGridWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestProgramFolder> m_folder;
    std::unique_ptr<ModalAnswers> m_answers;
    std::unique_ptr<TFrmMainForm> m_main;

    void startProgram()
    {
        m_main = ZtStartProgram(m_folder->path());
        QTRY_VERIFY(!m_answers->seen.isEmpty()); // About
        m_answers->seen.clear();
        QApplication::setActiveWindow(m_main.get());
    }

    TFrmLakeCountryGridForm *openList()
    {
        m_main->findChild<QAction *>(QStringLiteral("ItmLakeIdenCountry"))->trigger();
        QCoreApplication::processEvents();
        for (QMdiSubWindow *s : m_main->mdiArea()->subWindowList())
            if (auto *g = qobject_cast<TFrmLakeCountryGridForm *>(s->widget()))
                return g;
        return nullptr;
    }

    TFrmLakeCountryEditForm *editWindow()
    {
        for (QMdiSubWindow *s : m_main->mdiArea()->subWindowList())
            if (auto *e = qobject_cast<TFrmLakeCountryEditForm *>(s->widget()))
                return e;
        return nullptr;
    }

    QString focusedCode(TFrmLakeCountryGridForm *g)
    {
        return g->focusedValue(QStringLiteral("Code")).toString();
    }

    void addCountries()
    {
        m_folder->exec(
            QStringLiteral("INSERT INTO LakeCountry (Code, Description) VALUES ('IT', 'Italia'), "
                           "('CH', 'Svizzera'), ('FR', 'France'), ('AT', 'Austria'), ('SI', 'Slovenia')"));
    }

    // Types a name into the layout or filter dialog and saves it.
    static ModalAnswers::Answer saveNamed(const QString &name)
    {
        return [name](TFrmAABase *d) {
            auto *dialog = static_cast<TFrmASystemGridEditDialog *>(d);
            dialog->EdtName->setText(name);
            dialog->BtnSave->click();
        };
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<TestProgramFolder>();
        m_answers = std::make_unique<ModalAnswers>();
    }

    void cleanup()
    {
        m_answers->answers.clear();
        closeProgram(m_main);
        m_answers.reset();
        m_folder.reset();
    }

    void emptyTable()
    {
        startProgram();
        TFrmLakeCountryGridForm *g = openList();
        QVERIFY(g);
        QCOMPARE(g->frameWindow()->windowTitle(), QStringLiteral("Lake Country Setup"));
        QCOMPARE(g->EdtRecords->text(), QStringLiteral("0"));
        QVERIFY(!g->BtnOptView->isEnabled() && !g->BtnOptMod->isEnabled() && !g->BtnOptDel->isEnabled());
        QVERIFY(g->BtnOptNew->isEnabled());
        QVERIFY(m_main->menuBar()->actions().contains(g->BarOptions->menuAction()));
        // The menu item a second time brings the same window forward.
        QCOMPARE(openList(), g);
        QCOMPARE(m_main->mdiArea()->subWindowList().size(), 2); // with the lake browser opened at start
    }

    // New, Modify and Delete through the edit window, with the grid following the record.
    void editRoundTrips()
    {
        addCountries();
        startProgram();
        TFrmLakeCountryGridForm *g = openList();
        QCOMPARE(g->EdtRecords->text(), QStringLiteral("5"));
        QCOMPARE(focusedCode(g), QStringLiteral("AT")); // sorted by code

        g->BtnOptNew->click();
        TFrmLakeCountryEditForm *e = editWindow();
        QVERIFY(e);
        QTest::keyClicks(e->EdtCode, QStringLiteral("de"));
        e->EdtDescription->setText(QStringLiteral("Germania"));
        e->BtnSave->click();
        QTRY_COMPARE(focusedCode(g), QStringLiteral("DE"));
        QCOMPARE(g->EdtRecords->text(), QStringLiteral("6"));

        g->BtnOptMod->click();
        e = editWindow();
        QCOMPARE(e->EdtCode->text(), QStringLiteral("DE"));
        e->EdtCode->setText(QStringLiteral("ZZ"));
        e->BtnSave->click();
        QTRY_COMPARE(focusedCode(g), QStringLiteral("ZZ"));

        m_answers->answers << ModalAnswers::result(mrYes);
        g->BtnOptDel->click();
        editWindow()->BtnDelete->click();
        QTRY_COMPARE(g->EdtRecords->text(), QStringLiteral("5"));
        QCOMPARE(focusedCode(g), QStringLiteral("AT"));
    }

    void filterRowAndSavedFilters()
    {
        addCountries();
        startProgram();
        TFrmLakeCountryGridForm *g = openList();
        g->SpdFilterDisplay->click();
        QLineEdit *nameFilter = g->grid()->filterHeader()->editor(1);
        QVERIFY(nameFilter && nameFilter->isVisible());
        QTest::keyClicks(nameFilter, QStringLiteral("IA"));
        QCOMPARE(g->EdtRecords->text(), QStringLiteral("3")); // Italia, Austria, Slovenia
        saveScreenshot(m_main.get(), QStringLiteral("country-grid-filtered.png"));
        QVERIFY(g->SpdFilterClear->isEnabled() && g->SpdFilterAdd->isEnabled());

        m_answers->answers << saveNamed(QStringLiteral("Ending in ia"));
        g->SpdFilterAdd->click();
        QTRY_COMPARE(g->CbxFilters->currentText(), QStringLiteral("Ending in ia"));
        g->SpdFilterClear->click();
        QCOMPARE(g->EdtRecords->text(), QStringLiteral("5"));
        QVERIFY(!g->grid()->filterHeader()->filterRowVisible());

        g->CbxFilters->setCurrentIndex(0); // applies the saved filter
        QCOMPARE(g->EdtRecords->text(), QStringLiteral("3"));
        QVERIFY(g->SpdFilterDisplay->isChecked());
        QCOMPARE(nameFilter->text(), QStringLiteral("IA"));

        m_answers->answers << ModalAnswers::click(QStringLiteral("BtnDelete")) << ModalAnswers::result(mrYes);
        g->SpdFilterDel->click();
        QTRY_COMPARE(g->CbxFilters->count(), 0);
        QCOMPARE(g->EdtRecords->text(), QStringLiteral("5"));
        QVERIFY(!g->SpdFilterDisplay->isChecked());
    }

    // Grouped, a new row is revealed inside its group.
    void groupsAndRelocation()
    {
        m_folder->exec(QStringLiteral("INSERT INTO LakeCountry (Code, Description) VALUES ('IT', 'Italia'), "
                                      "('CH', 'Svizzera'), ('FR', 'France')"));
        startProgram();
        TFrmLakeCountryGridForm *g = openList();
        g->SpdLayoutGroupDisplay->click();
        QVERIFY(g->PnlGroupBy->isVisible());
        emit g->PnlGroupBy->columnDropped(1);
        QCOMPARE(g->model()->rowCount(), 3);
        QVERIFY(g->model()->isGroupRow(g->model()->index(0, 0)));
        QVERIFY(!g->BtnOptMod->isEnabled() || g->focusedIsDataRow());

        g->BtnOptNew->click();
        TFrmLakeCountryEditForm *e = editWindow();
        QTest::keyClicks(e->EdtCode, QStringLiteral("be"));
        e->EdtDescription->setText(QStringLiteral("Belgique"));
        e->BtnSave->click();
        QTRY_COMPARE(focusedCode(g), QStringLiteral("BE"));
        const QModelIndex focused = g->focusedRow();
        QVERIFY(focused.parent().isValid());
        QVERIFY(g->grid()->isExpanded(focused.parent()));
        saveScreenshot(m_main.get(), QStringLiteral("country-grid-grouped.png"));
    }

    // A saved layout survives a restart and comes back with the window.
    void savedLayouts()
    {
        addCountries();
        startProgram();
        TFrmLakeCountryGridForm *g = openList();
        g->grid()->setColumnHidden(1, true);
        g->SpdLayoutAutoWidth->click(); // off
        m_answers->answers << saveNamed(QStringLiteral("Codes only"));
        g->SpdLayoutAdd->click();
        QTRY_COMPARE(g->CbxLayouts->currentText(), QStringLiteral("Codes only"));

        // The same name in other letters is refused for this grid.
        bool refused = false;
        QString message;
        m_answers->answers << [&refused, &message, this](TFrmAABase *d) {
            auto *dialog = static_cast<TFrmASystemGridEditDialog *>(d);
            dialog->EdtName->setText(QStringLiteral("CODES ONLY"));
            dialog->BtnSave->click();
            refused = dialog->isVisible();
            message = m_main->errorLine();
            if (refused) {
                m_answers->answers << ModalAnswers::result(mrNo); // do not save the typed name
                dialog->BtnCancel->click();
            }
        };
        QCOMPARE(TFrmSystemGridLayoutEditDialog::Launch(faNew, g->windowTitle(), fuLakeCountryGridForm, 0,
                                                        QStringLiteral("{}"), true, {}),
                 int(mrCancel));
        QVERIFY(refused);
        QCOMPARE(message,
                 QStringLiteral("\"Grid Layout Name\" Already Exists - MUST Be Unique Within Related "
                                "\"Grid Form Name\".."));

        g->CbxLayouts->setCurrentIndex(0); // the designed layout
        QVERIFY(!g->grid()->isColumnHidden(1));
        QVERIFY(g->SpdLayoutAutoWidth->isChecked());
        g->CbxLayouts->setCurrentIndex(1);
        QVERIFY(g->grid()->isColumnHidden(1));
        QVERIFY(!g->SpdLayoutAutoWidth->isChecked());
        g->SpdLayoutNavigator->click();

        g->frameWindow()->close();
        m_main->close();
        m_main.reset();
        m_answers->seen.clear();
        startProgram();
        g = openList();
        QCOMPARE(g->CbxLayouts->currentText(), QStringLiteral("Codes only"));
        QVERIFY(g->grid()->isColumnHidden(1));
        QVERIFY(g->SpdLayoutNavigator->isChecked());

        m_answers->answers << ModalAnswers::click(QStringLiteral("BtnDelete")) << ModalAnswers::result(mrYes);
        g->SpdLayoutDel->click();
        QTRY_COMPARE(g->CbxLayouts->count(), 1);
        QCOMPARE(g->CbxLayouts->currentIndex(), 0);
        QVERIFY(!g->grid()->isColumnHidden(1));
    }

    // Bands follow their columns' place and width.
    void bands()
    {
        addCountries();
        startProgram();
        auto *g = new TFrmAGridBaseBand(m_main.get(), faList, {}, 0, 0, 0);
        g->FormUnit = fuSetupDataIndicatorGridForm;
        g->setEntityTitles(QStringLiteral("0210"), QStringLiteral("0211"));
        g->setGridSource(QStringLiteral("LakeCountry"), QStringLiteral("RecordID"),
                         {{QStringLiteral("Code"), QStringLiteral("Code")},
                          {QStringLiteral("Description"), QStringLiteral("Name")},
                          {QStringLiteral("RecordID"), QStringLiteral("Id"), false}},
                         0);
        g->setBands(
            {{QStringLiteral("000U"), {QStringLiteral("Code")}, {}},
             {QStringLiteral("000V"), {QStringLiteral("Description"), QStringLiteral("RecordID")}, {}}});
        m_main->addMdiChild(g);
        g->LoadGridForm(QStringLiteral("Bands"));
        g->frameWindow()->show();
        QCoreApplication::processEvents();
        TZtBandHeader *bands = g->bandHeader();
        QCOMPARE(bands->bands()[0].caption, QStringLiteral("English"));
        QVERIFY(!g->SpdLayoutAutoWidth->isChecked());
        QHeaderView *h = g->grid()->header();
        const QRect english = bands->bandRect(0);
        QCOMPARE(english.width(), h->sectionSize(0));
        QCOMPARE(bands->bandRect(1).width(), h->sectionSize(1) + h->sectionSize(2));
        h->resizeSection(0, 150);
        QCOMPARE(bands->bandRect(0).width(), 150);
        QCOMPARE(bands->bandRect(1).left(), english.left() + 150);
        g->grid()->setColumnHidden(0, true);
        QVERIFY(bands->bandRect(0).isEmpty());
        g->frameWindow()->close();
    }

    void incrementalSearch()
    {
        addCountries();
        startProgram();
        TFrmLakeCountryGridForm *g = openList();
        g->SpdFilterSearch->click();
        QVERIFY(g->grid()->incrementalSearch());
        g->grid()->setCurrentIndex(g->model()->index(0, 0));
        QTest::keyClicks(g->grid(), QStringLiteral("f"));
        QCOMPARE(focusedCode(g), QStringLiteral("FR"));
        QTest::keyClicks(g->grid(), QStringLiteral("s")); // "FS": no match, stays
        QCOMPARE(focusedCode(g), QStringLiteral("FR"));
    }
};

int main(int argc, char *argv[])
{
    TZtApplication app(argc, argv);
    TstGridWindow test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_forms_gridwindow.moc"
