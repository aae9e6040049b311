// The ten lookup tables in the running program: each list from its menu item, the edit windows
// of a one-description member, a bilingual member and the data sources.
#include "tst_refdata_fixture.h"

#include "ui/app/TZtApplication.h"
#include "ui/forms/TSSComponents.h"
#include "ui/forms/TValidator.h"
#include "ui/forms/TZtGridView.h"
#include "ui/refdata/TFrmALookupGridBase.h"
#include "ui/refdata/TFrmLakeCountryEditForm.h"
#include "ui/refdata/TFrmLakeDataSourceEditForm.h"
#include "ui/refdata/TFrmLakeOriginEditForm.h"
#include "ui/refdata/TZtMemo.h"

#include <QClipboard>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Tests for the lookup tables in the running program; init and cleanup give each test function a
// fresh program and database.
class TstRefDataLookups : public QObject
{
    Q_OBJECT

    RefDataProgram p;

    // Opens a list from its menu item and returns the newest lookup list window, whichever
    // concrete class the item opened.
    TFrmALookupGridBase *openList(const QString &menuItem)
    {
        // Triggers the named main-menu action.
        p.choose(menuItem);
        return p.window<TFrmALookupGridBase>();
    }

    // New on the list, then the fields typed as the user would.
    TFrmALookupEditBase *newEntry(TFrmALookupGridBase *g, const QString &code, const QString &description,
                                  const QString &italian = {})
    {
        // New opens an edit window from the list itself, so the list is the opener.
        g->BtnOptNew->click();
        // nullptr when no edit window opened; callers check the result.
        TFrmALookupEditBase *e = p.window<TFrmALookupEditBase>();
        if (!e)
            return nullptr;
        // The code is typed key by key so the edit's own input handling runs; "ab" comes out as
        // "AB".
        QTest::keyClicks(e->EdtCode, code);
        // Each description edit is filled only if the window has it: a one-description member has
        // EdtDescription, a bilingual one the English and Italian edits; a null edit is skipped.
        for (auto [edit, text] :
             {std::pair{e->EdtDescription, description}, std::pair{e->EdtDescriptionEng, description},
              std::pair{e->EdtDescriptionIta, italian}})
            if (edit) {
                // Focus moves to the edit first, where the user would be while typing.
                edit->setFocus();
                // Typed key by key like the code.
                QTest::keyClicks(edit, text);
            }
        return e;
    }

    // Walks the header by visual position and maps each to its logical column, skipping hidden
    // ones, so the captions come out in on-screen order.
    static QStringList visibleCaptions(TFrmAGridBase *g)
    {
        QStringList captions;
        const QHeaderView *h = g->grid()->header();
        for (int visual = 0; visual < h->count(); ++visual)
            if (!h->isSectionHidden(h->logicalIndex(visual)))
                captions << g->model()->headerData(h->logicalIndex(visual), Qt::Horizontal).toString();
        return captions;
    }

private slots:
    // Runs before each test function: a new folder and a started program.
    void init() { p.start(); }
    // Runs after each test function and closes the program.
    void cleanup() { p.stop(); }

    // Each coded member from its menu item: its list and edit window, a new entry, a duplicate
    // code in other letters, the lakes that keep a row, and the delete.
    void codedMembersFromTheMenu_data()
    {
        // Column meanings: the menu item, the Lake field that refers to the member, the concrete
        // list class, its caption, the visible column captions, the New window's caption and
        // header, the code length and the table name.
        QTest::addColumn<QString>("menuItem");
        QTest::addColumn<QString>("lakeField");
        QTest::addColumn<QString>("listClass");
        QTest::addColumn<QString>("listCaption");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QString>("newCaption");
        QTest::addColumn<QString>("header");
        QTest::addColumn<int>("codeLength");
        QTest::addColumn<QString>("table");
        // Adds one row with its ten values in column order.
        auto row = [](const char *name, const char *item, const char *field, const char *list,
                      const char *caption, const QStringList &columns, const char *newCaption,
                      const char *header, int length, const char *table) {
            QTest::newRow(name) << item << field << list << caption << columns << newCaption << header
                                << length << table;
        };
        // The country has codes of two letters; the region row below has three.
        row("country", "ItmLakeIdenCountry", "Country", "TFrmLakeCountryGridForm", "Lake Country Setup",
            {"Country Code", "Country Name"}, "Setup New Lake Country", " New Lake Country", 2,
            "LakeCountry");
        row("region", "ItmLakeIdenRegion", "Region", "TFrmLakeRegionGridForm", "Lake Region Setup",
            {"Region Code", "Region Name"}, "Setup New Lake Region", " New Lake Region", 3, "LakeRegion");
        row("province", "ItmLakeIdenProvince", "Province", "TFrmLakeProvinceGridForm", "Lake Province Setup",
            {"Province Code", "Province Name"}, "Setup New Lake Province", " New Lake Province", 2,
            "LakeProvince");
        row("origin", "ItmLakeTopoOrigin", "Origin", "TFrmLakeOriginGridForm", "Lake Origin Setup",
            {"Origin Code", "Origin Description English", "Origin Description Italian"},
            "Setup New Lake Origin", " New Lake Origin", 2, "LakeOrigin");
        // Menu item, field, class, captions and table all use the spelling Tipology.
        row("typology", "ItmLakeTopoTipology", "Tipology", "TFrmLakeTipologyGridForm", "Lake Tipology Setup",
            {"Tipology Code", "Tipology Description English", "Tipology Description Italian"},
            "Setup New Lake Tipology", " New Lake Tipology", 2, "LakeTipology");
        row("location", "ItmLakeTopoLocation", "Location", "TFrmLakeLocationGridForm", "Lake Location Setup",
            {"Location Code", "Location Description English", "Location Description Italian"},
            "Setup New Lake Location", " New Lake Location", 2, "LakeLocation");
        row("substrate", "ItmLakeClimGeoSubstrate", "Substrate", "TFrmLakeGeoSubstrateGridForm",
            "Lake Geological Substrate Setup",
            {"Substrate Code", "Substrate Description English", "Substrate Description Italian"},
            "Setup New Lake Geological Substrate", " New Lake Geological Substrate", 2, "LakeGeoSubstrate");
        row("circulation", "ItmLakeOtherTermedCirc", "TermedCirculation", "TFrmLakeTermedCircGridForm",
            "Lake Termed Circulation Setup",
            {"Circulation Code", "Circulation Description English", "Circulation Description Italian"},
            "Setup New Lake Termed Circulation", " New Lake Termed Circulation", 2, "LakeTermedCirc");
        row("trophic class", "ItmLakeOtherTrophicClass", "TrophicClass", "TFrmLakeTrophicClassGridForm",
            "Lake Trophic Classification Setup",
            {"Classification Code", "Classification Description English",
             "Classification Description Italian"},
            "Setup New Lake Trophic Classification", " New Lake Trophic Classification", 2,
            "LakeTrophicClass");
    }

    void codedMembersFromTheMenu()
    {
        QFETCH(QString, menuItem);
        QFETCH(QString, lakeField);
        QFETCH(QString, listClass);
        QFETCH(QString, listCaption);
        QFETCH(QStringList, columns);
        QFETCH(QString, newCaption);
        QFETCH(QString, header);
        QFETCH(int, codeLength);
        QFETCH(QString, table);

        // Opens the list through its menu item.
        TFrmALookupGridBase *g = openList(menuItem);
        QVERIFY(g);
        // The concrete class behind the base pointer must be the expected list class.
        QCOMPARE(QLatin1String(g->metaObject()->className()), listClass);
        // The object name is the class name without its leading T.
        QCOMPARE(g->objectName(), listClass.mid(1));
        QCOMPARE(g->frameWindow()->windowTitle(), listCaption);
        // The visible captions in screen order.
        QCOMPARE(visibleCaptions(g), columns);

        // Lower-case code and texts, with an Italian description for bilingual members.
        TFrmALookupEditBase *e =
            newEntry(g, QStringLiteral("ab"), QStringLiteral("Alpha"), QStringLiteral("Alfa"));
        QVERIFY(e);
        // The edit class name is the list's with Grid turned into Edit, such as
        // TFrmLakeCountryGridForm to TFrmLakeCountryEditForm; replace changes listClass itself,
        // which is not used afterwards.
        QCOMPARE(QLatin1String(e->metaObject()->className()),
                 listClass.replace(QStringLiteral("Grid"), QStringLiteral("Edit")));
        QCOMPARE(e->frameWindow()->windowTitle(), newCaption);
        QCOMPARE(e->PnlHeader->text(), header);
        // The code edit is limited to the member's code length.
        QCOMPARE(e->EdtCode->maxLength(), codeLength);
        // The typed "ab" is held in upper case.
        QCOMPARE(e->EdtCode->text(), QStringLiteral("AB"));
        e->BtnSave->click();
        // After the save the list focuses the new row.
        QTRY_COMPARE(g->focusedValue(QStringLiteral("Code")).toString(), QStringLiteral("AB"));
        // The table starts empty, so one record.
        QCOMPARE(g->EdtRecords->text(), QStringLiteral("1"));

        // The same code in other letters is refused and nothing is stored.
        e = newEntry(g, QStringLiteral("aB"), QStringLiteral("Beta"), QStringLiteral("Beta"));
        // "aB" is "AB" in other letters.
        e->BtnSave->click();
        // The message names the code column's caption, such as "Country Code".
        QCOMPARE(p.errorLine(), QStringLiteral("\"%1\" Already Exists - MUST Be Unique..").arg(columns[0]));
        // A refused save leaves the window open.
        QVERIFY(e->isVisible());
        // Queued before Cancel because the question about unsaved changes is modal.
        p.answers->answers << ModalAnswers::result(mrNo); // do not save the changes
        e->BtnCancel->click();
        // The edit window closes after the answer.
        QTRY_VERIFY(!p.window<TFrmALookupEditBase>());
        // Still only the first row.
        QCOMPARE(p.count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)), 1);

        // Lakes that use the code, in any letters, keep it.
        p.exec(QStringLiteral(
                   "INSERT INTO Lake (LakeName, %1) VALUES ('Garda', 'AB'), ('Iseo', 'ab'), ('Orta', 'ZZ')")
                   .arg(lakeField));
        // Answers the message that refuses the delete.
        p.answers->answers << ModalAnswers::result(mrOk);
        // Delete opens the edit window on the focused row.
        g->BtnOptDel->click();
        // The delete button of that window starts the delete.
        p.window<TFrmALookupEditBase>()->BtnDelete->click();
        QTRY_VERIFY(!p.window<TFrmALookupEditBase>());
        // 'AB' and 'ab' both count as references and 'ZZ' does not, giving 2.
        QCOMPARE(p.answers->seen.last().text,
                 QStringLiteral(
                     "Record Referenced By: Lake\nTotal Record References: 2\n\nUnable To Delete Record"));
        // The referenced row is kept.
        QCOMPARE(p.count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)), 1);

        // With no lake left, the second delete reaches the confirmation instead, answered Yes.
        p.exec(QStringLiteral("DELETE FROM Lake"));
        p.answers->answers << ModalAnswers::result(mrYes);
        g->BtnOptDel->click();
        p.window<TFrmALookupEditBase>()->BtnDelete->click();
        // The list counter drops to 0.
        QTRY_COMPARE(g->EdtRecords->text(), QStringLiteral("0"));
        QCOMPARE(p.answers->seen.last().text, QStringLiteral("Delete This Record - Are You Sure?"));
        // The row is gone from the table.
        QCOMPARE(p.count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)), 0);
    }

    // The code of a row that lakes refer to (in any letters) is not changed: lakes keep the code
    // itself. Its other fields, and the code of a row no lake uses, change as usual.
    void referencedCodeChange_data()
    {
        // The lake's code, the code and name typed into the edit window, and whether the save is
        // refused.
        QTest::addColumn<QString>("lakeCode");
        QTest::addColumn<QString>("newCode");
        QTest::addColumn<QString>("newName");
        QTest::addColumn<bool>("refused");
        // Lakes name the row as lower-case "it", which still counts as a reference to "IT".
        QTest::newRow("referenced, new code") << "it"
                                              << "IX"
                                              << "Italia" << true;
        // The code stays the same, so a new name on a referenced row is saved.
        QTest::newRow("referenced, new name") << "IT"
                                              << "IT"
                                              << "Italy" << false;
        // Lakes refer to CH, not IT, so the IT row may take a new code.
        QTest::newRow("unused, new code") << "CH"
                                          << "IX"
                                          << "Italia" << false;
    }

    void referencedCodeChange()
    {
        QFETCH(QString, lakeCode);
        QFETCH(QString, newCode);
        QFETCH(QString, newName);
        QFETCH(bool, refused);
        // RecordID 4 is fixed so Launch can be given 4 directly.
        p.exec(QStringLiteral(
            "INSERT INTO LakeCountry (RecordID, Code, Description) VALUES (4, 'IT', 'Italia')"));
        // Two lakes with the same code, so a refusal counts two references.
        p.exec(QStringLiteral("INSERT INTO Lake (LakeName, Country) VALUES ('Garda', '%1'), ('Como', '%1')")
                   .arg(lakeCode));
        // The launched window is read through data() and cast to the common edit base class.
        auto *e = qobject_cast<TFrmALookupEditBase *>(
            TFrmLakeCountryEditForm::Launch(faModify, QStringLiteral("IT"), 4, p.reported.function()).data());
        QVERIFY(e);
        e->EdtCode->setText(newCode);
        e->EdtDescription->setText(newName);
        // Answers the refusal box; in the cases that save, the answer stays queued and stop clears
        // it.
        p.answers->answers << ModalAnswers::result(mrOk);
        e->BtnSave->click();
        // LakeCountry holds one row, so value(0) is its code and name.
        const QString stored = p.values(QStringLiteral("SELECT Code || ' ' || Description FROM LakeCountry"))
                                   .value(0)
                                   .toString();
        if (refused) {
            // Exactly one message, the refusal.
            QCOMPARE(p.answers->seen.size(), 1);
            QCOMPARE(p.answers->seen[0].text,
                     QStringLiteral("Record Referenced By: Lake\nTotal Record References: 2\n\n"
                                    "Unable To Change The Code Of A Referenced Record"));
            // The window stays open after the refusal.
            QVERIFY(e->isVisible()); // the user may put the code back and save the rest
            // Neither code nor name was stored.
            QCOMPARE(stored, QStringLiteral("IT Italia"));
            // Saved set to true lets the window close without asking about the unsaved changes.
            e->Saved = true;
            e->frameWindow()->close();
        } else {
            // The save succeeds, reports once and shows no message.
            QTRY_COMPARE(p.reported.calls, 1);
            QVERIFY(p.answers->seen.isEmpty());
            // Such as "IX Italia" or "IT Italy".
            QCOMPARE(stored, newCode + QLatin1Char(' ') + newName);
        }
    }

    // A region: codes of three letters; two regions may not share a name, compared in upper case
    // with accented letters too; a record keeps its own name on Modify.
    void singleDescriptionMember()
    {
        // Seeded regions, one with an accented capital.
        p.exec(QStringLiteral("INSERT INTO LakeRegion (Code, Description) VALUES ('VEN', 'Veneto'), "
                              "('EMR', 'Émilia-Romagna'), ('ABR', 'Abruzzo')"));
        TFrmALookupGridBase *g = openList(QStringLiteral("ItmLakeIdenRegion"));
        QCOMPARE(g->focusedValue(QStringLiteral("Code")).toString(), QStringLiteral("ABR")); // sorted by code
        // Four letters typed into a three-letter field leave "LOM"; the name is set on the next
        // line.
        TFrmALookupEditBase *e = newEntry(g, QStringLiteral("lomb"), QString());
        // Lower-case "é" against the stored "É": the duplicate check compares accented letters in
        // upper case too.
        e->EdtDescription->setText(QStringLiteral("émilia-romagna"));
        QCOMPARE(e->EdtCode->text(), QStringLiteral("LOM"));
        e->BtnSave->click();
        // The duplicate name is refused.
        QCOMPARE(p.errorLine(), QStringLiteral("\"Region Name\" Already Exists - MUST Be Unique.."));
        // The name edit is marked at error level.
        QCOMPARE(TValidator::levelOfControl(e->EdtDescription), int(vlError));
        // Focus moves to the refused control.
        QVERIFY(e->EdtDescription->hasFocus());
        QTest::qWait(20);
        saveScreenshot(p.main.get(), QStringLiteral("region-edit-duplicate.png"));
        // A new name that no other region has.
        e->EdtDescription->setText(QStringLiteral("Lombardia"));
        e->BtnSave->click();
        // The list focuses the saved row.
        QTRY_COMPARE(g->focusedValue(QStringLiteral("Code")).toString(), QStringLiteral("LOM"));

        // Modify opens on the focused new row.
        g->BtnOptMod->click();
        e = p.window<TFrmALookupEditBase>();
        QCOMPARE(e->frameWindow()->windowTitle(), QStringLiteral("Setup For Lake Region \"LOM\""));
        // The window loads the record's own name.
        QCOMPARE(e->EdtDescription->text(), QStringLiteral("Lombardia"));
        e->EdtDescription->setText(QStringLiteral("Regione Lombardia"));
        e->BtnSave->click();
        // The window closes after the save.
        QTRY_VERIFY(!p.window<TFrmALookupEditBase>());
        // All four regions in code order, with the changed name.
        QCOMPARE(p.values(QStringLiteral("SELECT Code || ' ' || Description FROM LakeRegion ORDER BY Code")),
                 (QVariantList{"ABR Abruzzo", "EMR Émilia-Romagna", "LOM Regione Lombardia", "VEN Veneto"}));
        QCOMPARE(p.reported.calls, 0); // the list, not this test, was the opener
    }

    // A bilingual member in either language: the two language panels with their headers.
    void bilingualPanels_data()
    {
        // The language code, the list caption, the two panel headers and the three field labels.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("listCaption");
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<QStringList>("labels");
        // Language "1" is English, "2" Italian.
        QTest::newRow("English") << "1"
                                 << "Lake Origin Setup" << QStringList{"English", "Italian"}
                                 << QStringList{"Origin Code", "Origin Description", "Origin Description"};
        QTest::newRow("Italian") << "2"
                                 << "Gestione origini dei laghi" << QStringList{"Inglese", "Italiano"}
                                 << QStringList{"Codice origine", "Descrizione origine",
                                                "Descrizione origine"};
    }

    void bilingualPanels()
    {
        QFETCH(QString, language);
        QFETCH(QString, listCaption);
        QFETCH(QStringList, headers);
        QFETCH(QStringList, labels);
        // Set before the list opens, so its captions come in this language.
        ZtCurrentUser().Language = language;
        // Two origins, so the list is not empty when Modify is clicked.
        p.exec(QStringLiteral("INSERT INTO LakeOrigin (Code, DescriptionENG, DescriptionITA) VALUES "
                              "('GL', 'Glacial', 'Glaciale'), ('VO', 'Volcanic', 'Vulcanico')"));
        TFrmALookupGridBase *g = openList(QStringLiteral("ItmLakeTopoOrigin"));
        // The caption in the chosen language.
        QCOMPARE(g->frameWindow()->windowTitle(), listCaption);
        // Screenshot named by the language code.
        saveScreenshot(p.main.get(), QStringLiteral("origin-list-%1.png").arg(language));
        // The window opens wide enough for its longest captions (Italian ones cut the layout row).
        for (const QWidget *w : {static_cast<QWidget *>(g->SpdLayoutGroupDisplay),
                                 static_cast<QWidget *>(g->SpdLayoutNavigator),
                                 static_cast<QWidget *>(g->SpdLayoutAutoWidth), static_cast<QWidget *>(g->SpdFilterDisplay)})
            QVERIFY2(w->width() >= w->sizeHint().width(), qPrintable(w->objectName()));
        // Modify opens on the focused row, GL.
        g->BtnOptMod->click();
        auto *e = p.window<TFrmLakeOriginEditForm>();
        QVERIFY(e);
        // Each language has its own panel holding its header and description edit.
        QCOMPARE(e->PnlEng->objectName(), QStringLiteral("PnlEng"));
        QCOMPARE(e->HdrEng->parentWidget(), e->PnlEng);
        QCOMPARE(e->EdtDescriptionIta->parentWidget(), e->PnlIta);
        QCOMPARE((QStringList{e->HdrEng->text(), e->HdrIta->text()}), headers);
        QCOMPARE(
            (QStringList{e->LblCode->text(), e->LblDescriptionEng->text(), e->LblDescriptionIta->text()}),
            labels);
        // Both descriptions of GL are loaded.
        QCOMPARE(e->EdtDescriptionEng->text(), QStringLiteral("Glacial"));
        QCOMPARE(e->EdtDescriptionIta->text(), QStringLiteral("Glaciale"));
        // A bilingual window has no single-description edit.
        QVERIFY(!e->findChild<QLineEdit *>(QStringLiteral("EdtDescription")));
        QTest::qWait(20);
        saveScreenshot(p.main.get(), QStringLiteral("origin-edit-%1.png").arg(language));
    }

    // Two origins may share an English description; both descriptions are required.
    void bilingualMember()
    {
        // An existing origin with the English description that the new one repeats.
        p.exec(QStringLiteral("INSERT INTO LakeOrigin (Code, DescriptionENG, DescriptionITA) VALUES "
                              "('GL', 'Glacial', 'Glaciale')"));
        TFrmALookupGridBase *g = openList(QStringLiteral("ItmLakeTopoOrigin"));
        // No Italian text given, so the Italian edit is left empty.
        TFrmALookupEditBase *e = newEntry(g, QStringLiteral("gm"), QStringLiteral("Glacial"));
        // Both description edits are limited to 40 characters.
        QCOMPARE(e->EdtDescriptionEng->maxLength(), 40);
        QCOMPARE(e->EdtDescriptionIta->maxLength(), 40);
        e->BtnSave->click();
        // The shared English description is accepted; the empty Italian one stops the save.
        QCOMPARE(p.errorLine(), QStringLiteral("\"Origin Description Italian\" Is A Required Field.."));
        // Focus moves to the Italian edit, where the typing goes on.
        QVERIFY(e->EdtDescriptionIta->hasFocus());
        QTest::keyClicks(e->EdtDescriptionIta, QStringLiteral("Glaciale montano"));
        e->BtnSave->click();
        // The list focuses the saved GM row.
        QTRY_COMPARE(g->focusedValue(QStringLiteral("Code")).toString(), QStringLiteral("GM"));
        // Both origins keep the same English description.
        QCOMPARE(p.values(QStringLiteral(
                     "SELECT Code || ' ' || DescriptionENG || ' / ' || DescriptionITA FROM LakeOrigin "
                     "ORDER BY Code")),
                 (QVariantList{"GL Glacial / Glaciale", "GM Glacial / Glaciale montano"}));
        // Row 1 is GM by code order; column 2 shows its Italian description.
        QCOMPARE(p.cell(g, 1, 2), QStringLiteral("Glaciale montano"));
    }

    // Another window (the lake window) opens a new data source with a value of its own and gets
    // it back with the new record.
    void dataSourceFromAnotherWindow()
    {
        // The font size the description memo takes when the window is built.
        ZtCurrentUser().CommentsFontSize = 14;
        // The last argument, 17, is the opener's own value, passed back with the report.
        auto w = TFrmLakeDataSourceEditForm::Launch(faNew, QString(), 0, p.reported.function(), 17);
        // Lets the window reach the MDI area.
        QCoreApplication::processEvents();
        auto *e = qobject_cast<TFrmLakeDataSourceEditForm *>(w.data());
        QVERIFY(e);
        QCOMPARE(e->frameWindow()->windowTitle(), QStringLiteral("Setup New Lake Data Source"));
        QCOMPARE(e->LblDesc->text(), QStringLiteral("Data Source"));
        // The memo uses the font size set above.
        QCOMPARE(e->MmoDesc->font().pointSize(), 14);
        QCOMPARE(e->MmoDesc->maxLength(), 255);
        // The memo takes the focus once the window is shown.
        QTRY_VERIFY(e->MmoDesc->hasFocus());
        QTest::keyClicks(e->MmoDesc, QStringLiteral("Carta Tecnica Regionale"));
        QTest::keyClick(e->MmoDesc, Qt::Key_Return); // no line break: on to the next control
        QVERIFY(!e->MmoDesc->hasFocus());
        QCOMPARE(e->MmoDesc->toPlainText(), QStringLiteral("Carta Tecnica Regionale"));
        // Screenshot before saving.
        saveScreenshot(p.main.get(), QStringLiteral("source-edit.png"));
        e->BtnSave->click();
        QTRY_COMPARE(p.reported.calls, 1);
        // The report names the form that made it.
        QCOMPARE(p.reported.unit, fuLakeDataSourceEditForm);
        QCOMPARE(p.reported.mode, int(faNew));
        // The opener's 17 comes back unchanged.
        QCOMPARE(p.reported.value, 17);
        // The reported id is the id of the row just stored.
        QCOMPARE(p.reported.recordId,
                 p.count(QStringLiteral(
                     "SELECT RecordID FROM DataSource WHERE Source = 'Carta Tecnica Regionale'")));
        QVERIFY(p.reported.recordId > 0);
    }

    // The text is one line of at most the field's size, selected whole on entry.
    void dataSourceText()
    {
        // A New data source window with no opener value.
        auto *e = qobject_cast<TFrmLakeDataSourceEditForm *>(
            TFrmLakeDataSourceEditForm::Launch(faNew, QString(), 0, p.reported.function()).data());
        QVERIFY(e);
        // 300 characters are cut to the field's 255.
        e->MmoDesc->insertPlainText(QString(300, QLatin1Char('x')));
        QCOMPARE(e->MmoDesc->toPlainText().size(), 255);
        e->MmoDesc->clear();
        // Text with a plain line break and a carriage-return line break.
        QApplication::clipboard()->setText(QStringLiteral("Atlante\ndei laghi\r\nitaliani"));
        e->MmoDesc->paste();
        // Pasting turns each line break into one blank: "Atlante dei laghi italiani".
        QCOMPARE(e->MmoDesc->toPlainText(), QStringLiteral("Atlante dei laghi italiani"));
        // Focus leaves the memo and returns to it.
        e->BtnSave->setFocus();
        e->MmoDesc->setFocus();
        // On entry the whole text is selected.
        QTRY_COMPARE(e->MmoDesc->textCursor().selectedText(), e->MmoDesc->toPlainText());
    }

    // The list: id and text, in id order; the edit caption names the id; the same text in other
    // letters is refused.
    void dataSourceList()
    {
        // Ids inserted out of order.
        p.exec(QStringLiteral("INSERT INTO DataSource (RecordID, Source) VALUES (10, 'Zeta survey'), "
                              "(9, 'Atlante dei laghi')"));
        // The data sources list from its menu item.
        TFrmALookupGridBase *g = openList(QStringLiteral("ItmLakeSources"));
        QCOMPARE(QLatin1String(g->metaObject()->className()), QLatin1String("TFrmLakeDataSourceGridForm"));
        QCOMPARE(g->frameWindow()->windowTitle(), QStringLiteral("Lake Data Source Setup"));
        QCOMPARE(visibleCaptions(g), (QStringList{"Source ID", "Data Source"}));
        // As text, "10" would sort before "9"; in number order 9 comes first and 10 second.
        QCOMPARE((QStringList{p.cell(g, 0, 0), p.cell(g, 1, 1)}),
                 (QStringList{"9", "Zeta survey"})); // ids in number order
        // Modify opens on the first row, id 9.
        g->BtnOptMod->click();
        TFrmALookupEditBase *e = p.window<TFrmLakeDataSourceEditForm>();
        QCOMPARE(e->frameWindow()->windowTitle(), QStringLiteral("Setup For Lake Data Source \"9\""));
        QCOMPARE(e->MmoDesc->toPlainText(), QStringLiteral("Atlante dei laghi"));
        // Replaces the whole text with the other source's name in capitals.
        e->MmoDesc->selectAll();
        QTest::keyClicks(e->MmoDesc, QStringLiteral("ZETA SURVEY"));
        e->BtnSave->click();
        // The duplicate check ignores case.
        QCOMPARE(p.errorLine(), QStringLiteral("\"Data Source\" Already Exists - MUST Be Unique.."));
        // Appending " 2" makes the text "ZETA SURVEY 2", which no other source has.
        QTest::keyClicks(e->MmoDesc, QStringLiteral(" 2"));
        e->BtnSave->click();
        // The list focuses the saved row with its new text.
        QTRY_COMPARE(g->focusedValue(QStringLiteral("Source")).toString(), QStringLiteral("ZETA SURVEY 2"));
        // The row keeps id 9: Modify changes it in place.
        QCOMPARE(g->focusedValue(QStringLiteral("RecordID")).toInt(), 9);
    }

    // Blanks around a text are dropped alike for the duplicate check and for the save, in memos as
    // in line edits: the text stored is the text checked, and the same text with blanks is no new row.
    void blanksAroundText_data()
    {
        // True tests the data source memo, false the country description edit.
        QTest::addColumn<bool>("memo");
        QTest::newRow("data source memo") << true;
        QTest::newRow("country description") << false;
    }

    void blanksAroundText()
    {
        QFETCH(bool, memo);
        // Launches a New window of the chosen kind and returns it with its text control; a country
        // also needs a code, IT for the first window and SM for the second, so the second is
        // refused for its name and not its code.
        auto openNew = [&]() -> std::pair<TFrmALookupEditBase *, QWidget *> {
            TFrmALookupEditBase *e = nullptr;
            if (memo)
                e = qobject_cast<TFrmALookupEditBase *>(
                    TFrmLakeDataSourceEditForm::Launch(faNew, QString(), 0, p.reported.function()).data());
            else
                e = qobject_cast<TFrmALookupEditBase *>(
                    TFrmLakeCountryEditForm::Launch(faNew, QString(), 0, p.reported.function()).data());
            // A null pair when the window did not open.
            if (!e)
                return {nullptr, nullptr};
            if (!memo)
                e->EdtCode->setText(p.reported.calls == 0 ? QStringLiteral("IT") : QStringLiteral("SM"));
            // The memo for a data source, the description edit for a country.
            return {e, memo ? static_cast<QWidget *>(e->MmoDesc) : static_cast<QWidget *>(e->EdtDescription)};
        };
        auto [first, text] = openNew();
        QVERIFY(first);
        text->setFocus();
        // Two blanks before the text and one after.
        QTest::keyClicks(text, QStringLiteral("  Carta IGM "));
        first->BtnSave->click();
        // The first save succeeds.
        QTRY_COMPARE(p.reported.calls, 1);
        const QString stored = memo ? QStringLiteral("SELECT '[' || Source || ']' FROM DataSource")
                                    : QStringLiteral("SELECT '[' || Description || ']' FROM LakeCountry");
        // The brackets show the text stored without its blanks: "[Carta IGM]".
        QCOMPARE(p.values(stored), QVariantList{QStringLiteral("[Carta IGM]")});

        auto [second, again] = openNew();
        QVERIFY(second);
        again->setFocus();
        // The same text without blanks.
        QTest::keyClicks(again, QStringLiteral("Carta IGM"));
        second->BtnSave->click();
        // Refused as a duplicate of the trimmed stored text.
        QCOMPARE(p.errorLine(), memo ? QStringLiteral("\"Data Source\" Already Exists - MUST Be Unique..")
                                     : QStringLiteral("\"Country Name\" Already Exists - MUST Be Unique.."));
        // No second row was stored.
        QCOMPARE(p.values(stored).size(), 1);
        second->Saved = true; // leave without questions
        second->frameWindow()->close();
    }

    // Lakes refer to a source by any of their 22 source fields, shore zones by their coordinates'
    // source; either keeps the source, and the message counts both.
    void dataSourceReferences_data()
    {
        // The Lake field that names the source, and how many lakes and shore zones refer to it.
        QTest::addColumn<QString>("lakeField");
        QTest::addColumn<int>("lakes");
        QTest::addColumn<int>("shores");
        // No references, so the delete is confirmed and goes ahead.
        QTest::newRow("unused") << QString() << 0 << 0;
        QTest::newRow("origin") << "Origin_SourceID" << 1 << 0;
        QTest::newRow("maximum temperatures") << "TempMax_SourceID" << 2 << 0;
        QTest::newRow("trophic class") << "TrophicClass_SourceID" << 1 << 0;
        QTest::newRow("shore zone coordinates only") << QString() << 0 << 1;
        // Lake and shore references are counted in one message.
        QTest::newRow("lake and shore zones") << "LatLon_SourceID" << 1 << 2;
    }

    void dataSourceReferences()
    {
        QFETCH(QString, lakeField);
        QFETCH(int, lakes);
        QFETCH(int, shores);
        // Source 5 is the one deleted; 6 is the other.
        p.exec(QStringLiteral("INSERT INTO DataSource (RecordID, Source) VALUES (5, 'Used'), (6, 'Other')"));
        // Rows that name the other source never count.
        p.exec(QStringLiteral(
            "INSERT INTO Lake (LakeName, Origin_SourceID, LatLon_SourceID) VALUES ('Other', 6, 6)"));
        p.exec(QStringLiteral(
            "INSERT INTO ShoreZone (LakeID, ShoreName, LatLon_SourceID) VALUES (1, 'Other', 6)"));
        // One lake row per reference, each using the field named in the row.
        for (int i = 0; i < lakes; ++i)
            p.exec(QStringLiteral("INSERT INTO Lake (LakeName, %1) VALUES ('Lake', 5)").arg(lakeField));
        // One shore zone per reference, through its coordinates' source.
        for (int i = 0; i < shores; ++i)
            p.exec(QStringLiteral(
                "INSERT INTO ShoreZone (LakeID, ShoreName, LatLon_SourceID) VALUES (1, 'S', 5)"));
        // A Delete window on source 5.
        auto *e = qobject_cast<TFrmLakeDataSourceEditForm *>(
            TFrmLakeDataSourceEditForm::Launch(faDelete, QStringLiteral("5"), 5, p.reported.function())
                .data());
        QVERIFY(e);
        // OK answers the refusal message, Yes the confirmation.
        p.answers->answers << ModalAnswers::result(lakes + shores > 0 ? mrOk : mrYes);
        e->BtnDelete->click();
        // The window reports even when the delete is refused.
        QTRY_COMPARE(p.reported.calls, 1);
        const bool referenced = lakes + shores > 0;
        // One message either way.
        QCOMPARE(p.answers->seen.size(), 1);
        // The refusal lists Lake then Shore, each with its count even when it is 0; the origin row
        // gives 1 and 0.
        QCOMPARE(p.answers->seen[0].text,
                 referenced ? QStringLiteral("Record Referenced By: Lake\nTotal Record References: %1\n\n"
                                             "Record Referenced By: Shore\nTotal Record References: %2\n\n"
                                             "Unable To Delete Record")
                                  .arg(lakes)
                                  .arg(shores)
                            : QStringLiteral("Delete This Record - Are You Sure?"));
        // A refusal comes in an error box.
        if (referenced)
            QCOMPARE(p.answers->seen[0].title, QStringLiteral("Quorvel - Error"));
        // A refused delete reports as cancelled.
        QCOMPARE(p.reported.mode, referenced ? int(faCancelled) : int(faDelete));
        // The row stays only when referenced.
        QCOMPARE(p.count(QStringLiteral("SELECT COUNT(*) FROM DataSource WHERE RecordID = 5")),
                 referenced ? 1 : 0);
    }
};

int main(int argc, char *argv[])
{
    // The application object is built before the test object, since the windows need it.
    TZtApplication app(argc, argv);
    TstRefDataLookups test;
    // Runs every private slot in turn; the return value is nonzero when any test fails.
    return QTest::qExec(&test, argc, argv);
}
#include "tst_refdata_lookups.moc"
