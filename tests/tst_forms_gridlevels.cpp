// Expand All and Collapse All on nested grid levels, in the running program's lake master grid:
// rows expand as they come into view, far past the rows read first, and rows never shown have
// nothing read for them.
#include "tst_refdata_fixture.h"

#include "core/forms/TZtGridModel.h"
#include "ui/forms/TZtGridLevels.h"
#include "ui/forms/TZtGridView.h"
#include "ui/lakedata/TFrmLakeMasterDataGridForm.h"

#include <QScrollBar>
#include <QToolButton>

class TstGridLevels : public QObject
{
    Q_OBJECT

    RefDataProgram p;

private slots:
    void init() { p.start(); }
    void cleanup() { p.stop(); }

    void expandAllBeyondTheFirstBlock()
    {
        // 450 lakes (more than one block of rows), each with one shore zone holding one survey.
        p.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 450) "
                              "INSERT INTO Lake (LakeID, LakeName) SELECT i, printf('Lake %03d', i) FROM n"));
        p.exec(QStringLiteral("INSERT INTO ShoreZone (ShoreID, LakeID, ShoreName) "
                              "SELECT LakeID, LakeID, 'Zone ' || LakeID FROM Lake"));
        p.exec(QStringLiteral("INSERT INTO Survey (SurveyID, LakeID, ShoreID, FormNumber) "
                              "SELECT ShoreID, LakeID, ShoreID, 1 FROM ShoreZone"));
        p.main->resize(1500, 900);
        p.choose(QStringLiteral("ItmLakeData"));
        auto *g = p.window<TFrmLakeMasterDataGridForm>();
        QVERIFY(g);
        TZtGridModel *m = g->model();
        TZtGridView *view = g->grid();
        QCOMPARE(m->rowCount(), 450);
        const QModelIndex first = m->index(0, 0);
        const QModelIndex middle = m->index(225, 0);
        const QModelIndex last = m->index(449, 0);
        // The surveys of a lake's first shore zone, when its panels exist.
        auto surveysOf = [&](const QModelIndex &lake) -> TZtGridLevelPanel * {
            TZtGridLevelPanel *shores = g->expander()->panelOf(lake, false);
            if (!shores || shores->model()->rowCount() == 0)
                return nullptr;
            return shores->expander()->panelOf(shores->model()->index(0, 0), false);
        };

        g->BtnLayoutAllExpand->click();
        QTRY_VERIFY(surveysOf(first));
        QCOMPARE(surveysOf(first)->model()->matchingCount(), 1);
        QVERIFY(!g->expander()->panelOf(last, false));

        // Rows opening in view push the end down: the user scrolls on until it stays.
        QTRY_VERIFY((view->scrollToBottom(), surveysOf(last)));
        QVERIFY(view->isExpanded(last));
        // Rows never shown have nothing read for them.
        QVERIFY(!g->expander()->panelOf(middle, false));

        // A row the user closes stays closed while the mode goes on.
        view->collapse(last);
        view->scrollToTop();
        QCoreApplication::processEvents();
        view->scrollToBottom();
        QCoreApplication::processEvents();
        QVERIFY(!view->isExpanded(last));

        // Collapse All ends the mode: rows coming into view stay closed.
        g->BtnLayoutAllCollapse->click();
        QVERIFY(!view->isExpanded(first));
        view->scrollTo(middle);
        QCoreApplication::processEvents();
        QVERIFY(!view->isExpanded(middle));
        QVERIFY(!g->expander()->panelOf(middle, false));
    }

    // Expand All opens only rows that have a next level: a lake without shore zones and a shore
    // zone without surveys stay closed. The survey detail's two band rows keep their height, and
    // its fixed band's caption stays whole when the detail scrolls sideways.
    void expandAllSkipsEmptyDetails()
    {
        p.exec(QStringLiteral("INSERT INTO Lake (LakeID, LakeName) VALUES (1, 'Garda'), (2, 'Lugano')"));
        p.exec(QStringLiteral("INSERT INTO ShoreZone (ShoreID, LakeID, ShoreName) VALUES (10, 1, 'A'), "
                              "(11, 1, 'B')"));
        p.exec(QStringLiteral(
            "INSERT INTO Survey (SurveyID, LakeID, ShoreID, FormNumber) VALUES (100, 1, 10, 1)"));
        p.main->resize(1500, 900);
        p.choose(QStringLiteral("ItmLakeData"));
        auto *g = p.window<TFrmLakeMasterDataGridForm>();
        QVERIFY(g);
        TZtGridModel *m = g->model();
        const QModelIndex garda = m->indexOfKey(1);
        const QModelIndex lugano = m->indexOfKey(2);
        g->BtnLayoutAllExpand->click();
        QTRY_VERIFY(g->surveyPanel(1, 10));
        QCoreApplication::processEvents();
        TZtGridLevelPanel *shores = g->shorePanel(1);
        QVERIFY(g->grid()->isExpanded(garda));
        QVERIFY(!g->grid()->isExpanded(lugano));
        QVERIFY(!g->shorePanel(2));
        QVERIFY(shores->view()->isExpanded(shores->model()->indexOfKey(10)));
        QVERIFY(!shores->view()->isExpanded(shores->model()->indexOfKey(11)));
        QVERIFY(!g->surveyPanel(1, 11));

        TZtGridLevelPanel *surveys = g->surveyPanel(1, 10);
        TZtBandHeader *bands = surveys->bandHeader();
        QTRY_VERIFY(surveys->view()->horizontalScrollBar()->isVisible());
        QCoreApplication::processEvents();
        QVERIFY(bands->twoLevels());
        QCOMPARE(bands->height(), bands->sizeHint().height());

        const QRect fixed = bands->bandRect(0);
        QVERIFY(bands->bands().at(0).fixed && !fixed.isEmpty());
        const QImage before = bands->grab().toImage().copy(fixed);
        surveys->view()->horizontalScrollBar()->setValue(surveys->view()->horizontalScrollBar()->maximum());
        QCoreApplication::processEvents();
        QCOMPARE(bands->bandRect(0), fixed);
        QCOMPARE(bands->grab().toImage().copy(fixed), before);
    }
};

QTEST_MAIN(TstGridLevels)
#include "tst_forms_gridlevels.moc"
