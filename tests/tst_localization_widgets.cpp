// Putting dictionary and UI texts on widgets.
#include "TestProgramFolder.h"

#include "core/app/ZtSession.h"
#include "core/data/EZtDataError.h"
#include "core/localization/ZtLocalize.h"
#include "ui/localization/ZtLocalizeWidgets.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <memory>

// Checks that localized texts land on real widgets: field controls, group headers, menu items,
// combo boxes and caption and hint pairs, in English ("1") and Italian ("2"). Widgets are created,
// so QTEST_MAIN provides a full application. A test program folder is created and its session
// opened once in initTestCase, and released in cleanupTestCase. init() sets the language back to
// English before each test. errorOf runs a call and returns the EZtError message, or an empty
// string when nothing is thrown, so one comparison checks both that the call failed and why.
class TstLocalizeWidgets : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestProgramFolder> m_folder;

    static QString errorOf(const std::function<void()> &f)
    {
        try {
            f();
        } catch (const EZtError &e) {
            return e.message();
        }
        return QString();
    }

private slots:
    void initTestCase()
    {
        m_folder = std::make_unique<TestProgramFolder>();
        m_folder->openSession();
    }
    void cleanupTestCase() { m_folder.reset(); }
    void init() { ZtCurrentUser().Language = QStringLiteral("1"); }

    void surveyParameterInBothLanguages()
    {
        QLabel label;
        QDoubleSpinBox editor;
        QPlainTextEdit help;
        QLineEdit unit;
        // Label, editor hint, help text and unit are all set from the field's texts. The editor's
        // hint is read back through ZtHint.
        ZtLocalizeLoadFieldControls(QStringLiteral("040101"), &label, &editor, &help, &unit);
        const TZtIndicatorTexts en = ZtLocalizeFieldTexts(QStringLiteral("040101"));
        QCOMPARE(label.text(), en.Label);
        QCOMPARE(ZtHint(&editor), en.Hint);
        QCOMPARE(help.toPlainText(), en.Help);
        QCOMPARE(unit.text(), en.Unit);
        // The stored hint carries the " >> " separator. The editor receives it whole.
        QVERIFY(en.Hint.contains(QLatin1String(" >> ")));

        // Reloading the same widgets in Italian replaces every text. The label then matches what
        // ZtLocalizeFieldLabel returns.
        ZtCurrentUser().Language = QStringLiteral("2");
        ZtLocalizeLoadFieldControls(QStringLiteral("040101"), &label, &editor, &help, &unit);
        QVERIFY(label.text() != en.Label && !label.text().isEmpty());
        QVERIFY(help.toPlainText() != en.Help && !help.toPlainText().isEmpty());
        QCOMPARE(ZtLocalizeFieldLabel(QStringLiteral("040101")), label.text());
    }

    void onlyGivenControlsChange()
    {
        QLabel label;
        QLineEdit unit(QStringLiteral("untouched"));
        // Only a label is given, so the null editor, help and unit slots are skipped without
        // error.
        ZtLocalizeLoadFieldControls(QStringLiteral("010101"), &label, nullptr, nullptr, nullptr);
        QCOMPARE(label.text(), ZtLocalizeFieldLabel(QStringLiteral("010101")));
        QCOMPARE(unit.text(), QStringLiteral("untouched"));

        QProgressBar bar;
        // A progress bar given as the label gets the text in its format string.
        ZtLocalizeLoadFieldControls(QStringLiteral("040104"), &bar, nullptr, nullptr, nullptr);
        QCOMPARE(bar.format(), ZtLocalizeFieldLabel(QStringLiteral("040104")));
    }

    void unsupportedControls()
    {
        QLabel label;
        QCheckBox check;
        QPushButton button;
        QComboBox combo;
        // A widget class a slot does not support throws. The message names the slot and the class.
        QCOMPARE(errorOf([&] { ZtLocalizeLoadFieldControls("010101", &label, &check, nullptr, nullptr); }),
                 QStringLiteral("Time To Add AEditor (QCheckBox) To ZtLocalizeLoadFieldControls!"));
        QCOMPARE(label.text(), ZtLocalizeFieldLabel(QStringLiteral("010101"))); // set before the error
        QCOMPARE(errorOf([&] { ZtLocalizeLoadFieldControls("010101", &button, nullptr, nullptr, nullptr); }),
                 QStringLiteral("Time To Add ALabel (QPushButton) To ZtLocalizeLoadFieldControls!"));
        QCOMPARE(errorOf([&] { ZtLocalizeLoadFieldControls("010101", nullptr, nullptr, nullptr, &combo); }),
                 QStringLiteral("Time To Add AUnitOfMeasure (QComboBox) To ZtLocalizeLoadFieldControls!"));
        // A combo box is refused in the help slot as well as in the unit slot.
        QCOMPARE(errorOf([&] { ZtLocalizeLoadFieldControls("010101", nullptr, nullptr, &combo, nullptr); }),
                 QStringLiteral("Time To Add ASurveyHelper (QComboBox) To ZtLocalizeLoadFieldControls!"));
        QCOMPARE(errorOf([&] { ZtLocalizeLoadGroupControls("010100", &button); }),
                 QStringLiteral("Time To Add AHeader (QPushButton) To ZtLocalizeLoadGroupControls!"));
        // An unknown field or group code throws, and the message includes the code.
        QCOMPARE(errorOf([&] { ZtLocalizeLoadFieldControls("999999", &label, nullptr, nullptr, nullptr); }),
                 QStringLiteral("Field Code (999999) Not Found In ZtLocalizeLoadFieldControls!"));
        QCOMPARE(errorOf([&] { ZtLocalizeLoadGroupControls("990000", nullptr); }),
                 QStringLiteral("Group Code (990000) Not Found In ZtLocalizeLoadGroupControls!"));
    }

    void groupHeader()
    {
        QLabel header;
        ZtLocalizeLoadGroupControls(QStringLiteral("040300"), &header);
        QCOMPARE(header.text(), ZtLocalizeGroupLabel(QStringLiteral("040300")));
        QVERIFY(!header.text().isEmpty());
    }

    void menuItemsAndLists()
    {
        QAction item;
        ZtCurrentUser().Language = QStringLiteral("2");
        // Caption and tooltip come from their own codes. An unknown caption code throws.
        ZtLocalizeMenuItem(&item, QStringLiteral("0302"), QStringLiteral("0302"));
        QCOMPARE(item.text(), QStringLiteral("Gestione del lago"));
        QCOMPARE(item.toolTip(), QStringLiteral("Gestione del lago"));
        QVERIFY_THROWS_EXCEPTION(EZtError,
                                 ZtLocalizeMenuItem(&item, QStringLiteral("ZZZZ"), QStringLiteral("0302")));

        QComboBox box;
        // The box starts with an old item and counts index changes. Loading must replace the items
        // without emitting currentIndexChanged, so the count stays 0.
        box.addItem(QStringLiteral("old"));
        int changes = 0;
        connect(&box, &QComboBox::currentIndexChanged, this, [&changes] { ++changes; });
        ZtCodeLoadCbx(ZtCode_MENU_STYLE, &box, 1, true);
        QCOMPARE(box.count(), 9);
        QCOMPARE(box.itemText(0), QStringLiteral("Blu 2D"));
        // With false, each item shows "code - text", as in code list building.
        ZtCodeLoadCbx(ZtCode_DATA_GROUP_SHORE, &box, 1, false);
        QCOMPARE(box.itemText(2), QStringLiteral("020300 - Shorezone Notes"));
        QCOMPARE(changes, 0);

        QPushButton button;
        // The caption and hint go to both the action and the button, and the null slot is skipped.
        // The button keeps the full hint, separator included.
        ZtSetCaptionAndHint(QStringLiteral("&Save"), QStringLiteral("Save >> Save the record"), &item,
                            nullptr, &button);
        QCOMPARE(button.text(), QStringLiteral("&Save"));
        QCOMPARE(ZtHint(&button), QStringLiteral("Save >> Save the record"));
        QCOMPARE(item.text(), QStringLiteral("&Save"));
    }
};

QTEST_MAIN(TstLocalizeWidgets)
#include "tst_localization_widgets.moc"
