// The shared record widgets: coordinate group, date box that may stay empty, lookup box with its
// "new" button, picture box and the file-opening helper.
#include "TestProgramFolder.h"

#include "core/app/ZtMessages.h"
#include "core/app/ZtSession.h"
#include "core/data/TFrmMainDataModule.h"
#include "core/data/ZtDataAccess.h"
#include "core/forms/TFormUnit.h"
#include "ui/forms/TZtCoordinateGroup.h"
#include "ui/forms/TZtDateEdit.h"
#include "ui/forms/TZtLookupBox.h"
#include "ui/forms/TZtPictureBox.h"
#include "ui/forms/ZtOpenFile.h"
#include "ui/forms/ZtToggleControl.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QImageReader>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

namespace {
const TZtCoordinateGroup::Names kSouth{"EdtLatitudeSouthDeg", "EdtLatitudeSouthMin", "EdtLatitudeSouthSec",
                                       "CbxLatitudeSouthSuf", "edtLatSouth"};
const TZtCoordinateGroup::Names kNorth{"EdtLatitudeNorthDeg", "EdtLatitudeNorthMin", "EdtLatitudeNorthSec",
                                       "CbxLatitudeNorthSuf", "edtLatNorth"};
const TZtCoordinateGroup::Names kWest{"EdtLongitudeWestDeg", "EdtLongitudeWestMin", "EdtLongitudeWestSec",
                                      "CbxLongitudeWestSuf", "edtLonWest"};

// Replaces a line edit's text through real key events (focus, select all, Delete, then the typed
// keys), so the widget sees a user edit; decimalEditTouchesOnlyItsGroup shows that a setText call
// converts nothing.
void typeInto(QLineEdit *e, const QString &text)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, text);
}

// A JPEG whose EXIF orientation says "turn 90 degrees clockwise".
QByteArray jpegWithOrientation6(const QImage &image)
{
    // The inner scope ends the QBuffer before the encoded bytes are used. The plain JPEG is
    // written first, and the EXIF block is spliced into it afterwards.
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG");
    }
    // The explicit size of 6 is needed because a char-pointer constructor would stop at the first
    // NUL and drop the two zero bytes.
    QByteArray exif("Exif\0\0", 6);
    exif += QByteArray::fromHex("4d4d002a00000008"         // big-endian TIFF header, IFD at 8
                                "0001"                     // one entry
                                "011200030000000100060000" // Orientation, SHORT, 1, value 6
                                "00000000");               // no next IFD
    QByteArray app1 = QByteArray::fromHex("ffe1");
    // The APP1 length field counts its own two bytes plus the payload, but not the ffe1 marker. It
    // is appended big-endian, high byte first.
    const int length = exif.size() + 2;
    app1.append(char(length >> 8)).append(char(length & 0xff)).append(exif);
    // The first two bytes of the encoded JPEG are its start-of-image marker, so the APP1 segment
    // goes right after them and ahead of everything the encoder wrote.
    return jpeg.left(2) + app1 + jpeg.mid(2);
}
} // namespace

// Qt Test fixture for the coordinate group, date box, lookup box, picture box and file opener.
// Each test gets a fresh program folder and an open session from init, and cleanup clears the
// process-wide hooks a test may have set.
class TstFormsLakeWidgets : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestProgramFolder> m_folder;

    // A file to open, with the messages the user would be shown gathered in `messages`.
    QString openableFile(QStringList &messages)
    {
        // The handler captures messages by reference and answers every message with mrOk, so the
        // caller's list must outlive any call that may report. cleanup removes the handler after
        // each test.
        ZtSetMessageHandler([&messages](TZtMsgKind, const QList<TZtMsgButton> &, const QString &text) {
            messages << text;
            return int(mrOk);
        });
        // The file name contains a space, which lets the opener tests check that the path is
        // handed on unchanged and as a local-file URL.
        return m_folder->path() + QStringLiteral("/Docs/a b.pdf");
    }

private slots:
    void init()
    {
        // A new TestProgramFolder per test keeps rows inserted by one test, such as the LakeOrigin
        // rows, from being seen by the next.
        m_folder = std::make_unique<TestProgramFolder>();
        QVERIFY(m_folder->openSession());
    }
    void cleanup()
    {
        // Both hooks are global, and their lambdas capture locals of the test that set them. They
        // are reset before the folder goes, so no later test calls into a finished test's stack.
        ZtSetOpenUrlHook({});
        ZtSetMessageHandler({});
        m_folder.reset();
    }

    // Checks conversion both ways between the degree, minute and second boxes and the decimal box,
    // with the hemisphere combo giving the sign.
    void coordinateGroupBothWays()
    {
        QWidget w;
        auto *south = new TZtCoordinateGroup(caLatitude, kSouth, &w);
        south->localize(QStringLiteral("Latitude South"));
        QSignalSpy edited(south, &TZtCoordinateGroup::edited);

        // 45° 30' 30" is 45 + 30/60 + 30/3600 = 45.508333..., which the decimal box shows as
        // 45.5083000, that is, four decimals padded to seven.
        south->setValues(45, 30, 30, QStringLiteral("1"));
        QCOMPARE(south->EdtDecimal->text(), QStringLiteral("45.5083000"));
        QCOMPARE(edited.count(), 0); // loading is no edit

        // Choosing the second combo entry flips the decimal's sign and gives code "2". Unlike
        // setValues, this is counted as one edit.
        south->CbxSuf->setCurrentIndex(1); // the user picks South
        QCOMPARE(south->EdtDecimal->text(), QStringLiteral("-45.5083000"));
        QCOMPARE(south->hemisphereCode(), QStringLiteral("2"));
        QCOMPARE(edited.count(), 1);

        // Typing 45.5 splits into 45 degrees and 0.5 × 60 = 30 minutes with no seconds. Being
        // non-negative, it selects code "1".
        typeInto(south->EdtDecimal, QStringLiteral("45.5"));
        QCOMPARE(south->degrees(), 45);
        QCOMPARE(south->minutes(), 30);
        QCOMPARE(south->seconds(), 0.0);
        QCOMPARE(south->hemisphereCode(), QStringLiteral("1"));
        // What the user typed stays as typed.
        QCOMPARE(south->EdtDecimal->text(), QStringLiteral("45.5"));

        // Text that does not parse yields zero degrees. Zero still counts as non-negative, so the
        // hemisphere code stays "1".
        typeInto(south->EdtDecimal, QStringLiteral("nonsense"));
        QCOMPARE(south->degrees(), 0);
        QCOMPARE(south->hemisphereCode(), QStringLiteral("1"));

        // For a longitude, -12.25 gives 12 degrees and 0.25 × 60 = 15 minutes, and the minus sign
        // selects code "4".
        auto *west = new TZtCoordinateGroup(caLongitude, kWest, &w);
        typeInto(west->EdtDecimal, QStringLiteral("-12.25"));
        QCOMPARE(west->degrees(), 12);
        QCOMPARE(west->minutes(), 15);
        QCOMPARE(west->hemisphereCode(), QStringLiteral("4"));
        // The degree box allows up to 180 for a longitude but only 89 for a latitude.
        QCOMPARE(west->EdtDeg->maximum(), 180);
        QCOMPARE(south->EdtDeg->maximum(), 89);

        // A stored code that matches no entry leaves the hemisphere empty; a latitude code on a
        // longitude is no match either.
        west->setValues(10, 0, 0, QStringLiteral("1"));
        QCOMPARE(west->CbxSuf->currentIndex(), -1);
        QCOMPARE(west->hemisphereCode(), QString());

        // Accessible names join the caption given to localize with the part each box holds. The
        // latitude combo offers exactly two hemispheres.
        QCOMPARE(south->EdtDecimal->accessibleName(), QStringLiteral("Latitude South, decimal degrees"));
        QCOMPARE(south->EdtSec->accessibleName(), QStringLiteral("Latitude South, seconds"));
        QCOMPARE(south->CbxSuf->count(), 2);
    }

    // Editing one decimal box converts only that group: the other corner keeps its seconds
    // exactly, and nothing changes the edited group's boxes unless the user typed.
    void decimalEditTouchesOnlyItsGroup()
    {
        QWidget w;
        auto *south = new TZtCoordinateGroup(caLatitude, kSouth, &w);
        auto *north = new TZtCoordinateGroup(caLatitude, kNorth, &w);
        // 46° 0' 10" is 46 + 10/3600 = 46.0027777..., shown as 46.0028000 by the same four-decimal
        // rounding.
        south->setValues(45, 30, 10, QStringLiteral("1"));
        north->setValues(46, 0, 10, QStringLiteral("1"));
        QCOMPARE(north->EdtDecimal->text(), QStringLiteral("46.0028000"));
        // 45.25 becomes 0.25 × 60 = 15 minutes in the south group only, while north keeps its 10
        // seconds exactly rather than a value recomputed from its rounded decimal.
        typeInto(south->EdtDecimal, QStringLiteral("45.25"));
        QCOMPARE(south->minutes(), 15);
        QCOMPARE(north->degrees(), 46);
        QCOMPARE(north->minutes(), 0);
        QCOMPARE(north->seconds(), 10.0);
        // Rewriting a decimal box by program (as the window does after loading) converts nothing.
        north->EdtDecimal->setText(QStringLiteral("46.0028"));
        QCOMPARE(north->seconds(), 10.0);
    }

    // Seconds up to 59.99 give no finding. A value of 60 is reported against the seconds box as
    // vmGeoRangeMinutes, while the degree and minute boxes still report vmNone.
    void coordinateRangeFindings()
    {
        QWidget w;
        auto *south = new TZtCoordinateGroup(caLatitude, kSouth, &w);
        south->setValues(10, 10, 59.99, QStringLiteral("2"));
        QCOMPARE(south->rangeFinding(south->EdtSec), vmNone);
        south->EdtSec->setValue(60);
        QCOMPARE(south->rangeFinding(south->EdtSec), vmGeoRangeMinutes);
        QCOMPARE(south->rangeFinding(south->EdtDeg), vmNone);
        QCOMPARE(south->rangeFinding(south->EdtMin), vmNone);
    }

    // With day-first order the box uses dd/MM/yyyy. It starts with a null date rather than a
    // default one, and an empty box is not invalid text.
    void dateBoxMayStayEmpty()
    {
        ZtSetDateOrder(QStringLiteral("D"));
        TZtDateEdit e;
        QCOMPARE(e.dateFormat(), QStringLiteral("dd/MM/yyyy"));
        QVERIFY(e.date().isNull());
        QVERIFY(!e.hasInvalidText());
        QSignalSpy changed(&e, &TZtDateEdit::dateChanged);
        e.setDate(QDate(2024, 3, 9));
        QCOMPARE(e.text(), QStringLiteral("09/03/2024"));
        QCOMPARE(changed.count(), 1);
        // Setting a null QDate clears the text and still emits dateChanged, making two emissions
        // in all.
        e.setDate(QDate());
        QVERIFY(e.text().isEmpty());
        QVERIFY(e.date().isNull());
        QCOMPARE(changed.count(), 2);
        // 31 February does not exist, so the text is kept and flagged invalid while date() stays
        // null.
        typeInto(&e, QStringLiteral("31/02/2024"));
        QVERIFY(e.hasInvalidText());
        QVERIFY(e.date().isNull());

        // The calendar pop-up sets the date; a read-only box does not open it.
        e.show();
        // Triggering the calendar action opens the pop-up. Activating a date there sets it and
        // closes the pop-up.
        e.calendarAction()->trigger();
        QVERIFY(e.calendar() && e.calendar()->isVisible());
        e.calendar()->setSelectedDate(QDate(2025, 1, 2));
        emit e.calendar()->activated(QDate(2025, 1, 2));
        QCOMPARE(e.date(), QDate(2025, 1, 2));
        QVERIFY(!e.calendar()->isVisible());
        // Once read-only, the same action leaves the pop-up closed.
        e.setReadOnly(true);
        e.calendarAction()->trigger();
        QVERIFY(!e.calendar()->isVisible());
        // The date order is session-wide, so it is put back to month-first for the tests that
        // follow.
        ZtSetDateOrder(QStringLiteral("M"));
    }

    // What the user types is read in the session's date order: the full form, the digits alone,
    // days and months of one digit; the box then shows the full form. What is no date stays
    // visible as invalid text, never an empty date.
    void dateBoxReadsTypedDates_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("shown");
        const QDate june15(2024, 6, 15);
        // Each row gives the order letter, the keys typed, the date expected and the text shown
        // after editing finishes.
        QTest::newRow("mdy full") << "M" << "06/15/2024" << june15 << "06/15/2024";
        QTest::newRow("mdy digits") << "M" << "06152024" << june15 << "06/15/2024";
        QTest::newRow("mdy one digit") << "M" << "6/5/2024" << QDate(2024, 6, 5) << "06/05/2024";
        QTest::newRow("dmy digits") << "D" << "15062024" << june15 << "15/06/2024";
        // Read day-first, 06152024 is day 6 of month 15. No date results, and the digits stay as
        // typed.
        QTest::newRow("dmy digits in mdy order") << "D" << "06152024" << QDate() << "06152024";
        QTest::newRow("ymd digits") << "Y" << "20240615" << june15 << "2024/06/15";
        // Two-digit years are widened per value: 24 becomes 2024, while 87 becomes 1987.
        QTest::newRow("mdy two-digit year") << "M" << "6/1/24" << QDate(2024, 6, 1) << "06/01/2024";
        QTest::newRow("dmy two-digit year, last century") << "D" << "15/6/87" << QDate(1987, 6, 15)
                                                          << "15/06/1987";
        // An empty entry is a null date and not invalid text.
        QTest::newRow("ymd placeholder") << "Y" << "" << QDate() << "";
        // Seven digits fit no full form, so they are left as typed and flagged.
        QTest::newRow("seven digits") << "M" << "0615202" << QDate() << "0615202";
        QTest::newRow("letters") << "D" << "15 giu" << QDate() << "15 giu";
    }
    void dateBoxReadsTypedDates()
    {
        QFETCH(QString, order);
        QFETCH(QString, typed);
        QFETCH(QDate, date);
        QFETCH(QString, shown);
        ZtSetDateOrder(order);
        TZtDateEdit e;
        // The placeholder is picked by the session's DateOrder value. This table takes 0 as
        // month-first, 1 as day-first and 2 as year-first, matching "M", "D" and "Y".
        const QString placeholders[] = {QStringLiteral("mm/dd/yyyy"), QStringLiteral("dd/mm/yyyy"),
                                        QStringLiteral("yyyy/mm/dd")};
        QCOMPARE(e.placeholderText(), placeholders[int(ZtSystem().DateOrder)]);
        e.show();
        typeInto(&e, typed);
        QCOMPARE(e.date(), date);
        // Invalid text is flagged only when something was typed and it gave no valid date.
        QCOMPARE(e.hasInvalidText(), !typed.isEmpty() && !date.isValid());
        // The full form replaces the typed text only once editing finishes; until then, what was
        // typed stays.
        emit e.editingFinished();
        QCOMPARE(e.text(), shown);
        ZtSetDateOrder(QStringLiteral("M"));
    }

    void lookupBoxListsSortedAndNewSelectsSaved()
    {
        // The rows are inserted out of display order, with "volcanic" in lower case.
        m_folder->exec(
            QStringLiteral("INSERT INTO LakeOrigin (RecordID, Code, DescriptionENG, DescriptionITA) VALUES "
                           "(1, 'GL', 'Glacial', 'Glaciale'), (2, 'VO', 'volcanic', 'Vulcanico'), "
                           "(3, 'AR', 'Artificial', 'Artificiale')"));
        QWidget w;
        auto *box = new TZtLookupBox(&w);
        box->setObjectName(QStringLiteral("CbxOrigin"));
        box->setSource({QStringLiteral("LakeOrigin"), QStringLiteral("Code"), QStringLiteral("RecordID"),
                        QStringLiteral("DescriptionENG"), QStringLiteral("DescriptionITA"), dtLakeOrigin});
        box->reload();
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        // Items are listed in description order, not by RecordID or code.
        QCOMPARE(texts, (QStringList{"Artificial", "Glacial", "volcanic"}));
        // After reload no row is selected, so key() is an invalid QVariant.
        QVERIFY(!box->key().isValid());
        box->setKey(QStringLiteral("VO"));
        QCOMPARE(box->currentText(), QStringLiteral("volcanic"));
        // A record storing the code in another letter case still shows (and so keeps) its row.
        box->setKey(QStringLiteral("gl"));
        QCOMPARE(box->currentText(), QStringLiteral("Glacial"));
        QCOMPARE(box->key().toString(), QStringLiteral("GL"));
        box->setKey(QStringLiteral("VO"));

        // Delete empties it, except when read-only.
        w.show();
        box->setFocus();
        // Delete leaves the key alone while the box is read-only; otherwise it clears the
        // selection.
        ZtSetReadOnly(box, true);
        QTest::keyClick(box, Qt::Key_Delete);
        QCOMPARE(box->key().toString(), QStringLiteral("VO"));
        ZtSetReadOnly(box, false);
        QTest::keyClick(box, Qt::Key_Delete);
        QVERIFY(!box->key().isValid());
        box->setKey(QStringLiteral("GL"));

        // The "new" button: the edit window's reports, answered here as the window would.
        auto *button = new QToolButton(&w);
        int mode = faCancelled;
        int reportedId = 0;
        int launched = 0;
        // The launcher receives a callback from the box. Here it calls the callback at once with
        // the form unit, mode and reported RecordID, as the edit window would report them.
        box->setNewButton(button, [&](TZtOpenerCallback callback) {
            ++launched;
            callback(fuLakeOriginEditForm, mode, reportedId, 0);
        });
        QSignalSpy saved(box, &TZtLookupBox::rowSaved);
        // faCancelled changes neither the key nor the count.
        button->click(); // cancelled: nothing changes
        QCOMPARE(box->key().toString(), QStringLiteral("GL"));
        // faNew with RecordID 99, which has no row, keeps the key and emits no rowSaved.
        mode = faNew;
        reportedId = 99; // a row that is not there
        button->click();
        QCOMPARE(box->key().toString(), QStringLiteral("GL"));
        QCOMPARE(saved.count(), 0);
        m_folder->exec(
            QStringLiteral("INSERT INTO LakeOrigin (RecordID, Code, DescriptionENG, DescriptionITA) "
                           "VALUES (4, 'TE', 'Tectonic', 'Tettonico')"));
        // Once row 4 exists, the box reloads to four items, selects TE and emits rowSaved once.
        // launched counts all three clicks.
        reportedId = 4;
        button->click();
        QCOMPARE(launched, 3);
        QCOMPARE(box->key().toString(), QStringLiteral("TE"));
        QCOMPARE(box->count(), 4);
        QCOMPARE(saved.count(), 1);
    }

    void pictureBox()
    {
        const QString dir = m_folder->path() + QLatin1Char('/');
        TZtPictureBox box;
        box.resize(204, 104);
        box.show();
        // An empty box shows "..." as its text.
        QCOMPARE(box.status(), TZtPictureBox::psEmpty);
        QCOMPARE(box.text(), QStringLiteral("..."));

        // Each failure case sets its own status and text: a missing file, then content no reader
        // can decode.
        box.setFile(dir + QStringLiteral("missing.png"));
        QCOMPARE(box.status(), TZtPictureBox::psNotFound);
        QCOMPARE(box.text(), QStringLiteral("File not found..."));

        QFile junk(dir + QStringLiteral("junk.png"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("this is no picture");
        junk.close();
        box.setFile(junk.fileName());
        QCOMPARE(box.status(), TZtPictureBox::psFailed);
        QCOMPARE(box.text(), QStringLiteral("Failed to load image..."));

        // A .PDF extension in upper case still gives psNoPreview, with no text and a null image.
        QFile pdf(dir + QStringLiteral("report.PDF"));
        QVERIFY(pdf.open(QIODevice::WriteOnly));
        pdf.write("%PDF-1.4\n");
        pdf.close();
        box.setFile(pdf.fileName());
        QCOMPARE(box.status(), TZtPictureBox::psNoPreview);
        QVERIFY(box.text().isEmpty());
        QVERIFY(box.image().isNull());

        // A large picture is decoded at the size shown.
        QImage big(2000, 1000, QImage::Format_RGB32);
        // The 2000×1000 picture is decoded to fit the 204×104 box, and its width stays twice its
        // height, so the aspect ratio is kept.
        big.fill(Qt::darkGreen);
        QVERIFY(big.save(dir + QStringLiteral("big.png")));
        box.setFile(dir + QStringLiteral("big.png"));
        QCOMPARE(box.status(), TZtPictureBox::psLoaded);
        QVERIFY(box.text().isEmpty());
        QVERIFY2(box.image().width() <= 204 && box.image().height() <= 104,
                 qPrintable(QStringLiteral("%1x%2").arg(box.image().width()).arg(box.image().height())));
        QCOMPARE(box.image().width(), box.image().height() * 2);

        // A landscape JPEG whose EXIF orientation turns it upright.
        QImage wide(80, 40, QImage::Format_RGB32);
        // The 80×40 image is stored with orientation 6. It must come out taller than wide, which
        // shows the box applies the EXIF turn.
        wide.fill(Qt::blue);
        QFile jpeg(dir + QStringLiteral("turned.jpg"));
        QVERIFY(jpeg.open(QIODevice::WriteOnly));
        jpeg.write(jpegWithOrientation6(wide));
        jpeg.close();
        box.setFile(jpeg.fileName());
        QCOMPARE(box.status(), TZtPictureBox::psLoaded);
        QVERIFY2(box.image().height() > box.image().width(),
                 qPrintable(QStringLiteral("%1x%2").arg(box.image().width()).arg(box.image().height())));

        // clearPicture returns the box to psEmpty.
        box.clearPicture();
        QCOMPARE(box.status(), TZtPictureBox::psEmpty);
    }

    // TIFF and WebP come through the image format plugins.
    void pictureBoxReadsTiffAndWebp()
    {
        const QList<QByteArray> formats = QImageReader::supportedImageFormats();
        // Fails with a message when Qt's reader lacks tiff or webp, rather than on a psFailed
        // status further down.
        QVERIFY2(formats.contains("tiff") && formats.contains("webp"), "qt6-image-formats-plugins missing");
        TZtPictureBox box;
        box.resize(100, 100);
        // Each format is saved, loaded into the same box and read back at its full 30×20, because
        // a picture smaller than the box keeps its own size.
        for (const char *format : {"tiff", "webp"}) {
            QImage img(30, 20, QImage::Format_RGB32);
            img.fill(Qt::red);
            const QString file = m_folder->path() + QStringLiteral("/pic.") + QLatin1String(format);
            QVERIFY(img.save(file, format));
            box.setFile(file);
            QCOMPARE(box.status(), TZtPictureBox::psLoaded);
            QCOMPARE(box.image().size(), QSize(30, 20));
        }
    }

    void openFileReportsWhenNothingOpened()
    {
        QList<QUrl> asked;
        bool accept = true;
        // The hook takes the place of the desktop opener. It records each URL asked for and
        // reports success or failure according to accept.
        ZtSetOpenUrlHook([&](const QUrl &url) {
            asked << url;
            return accept;
        });
        QStringList messages;
        const QString file = openableFile(messages);
        // When accepted, the call returns true, the URL is the local-file form of the path, and no
        // message is shown.
        QVERIFY(ZtOpenFileWithDesktop(file));
        QCOMPARE(asked.value(0), QUrl::fromLocalFile(file));
        QVERIFY(asked.value(0).isLocalFile());
        QVERIFY(messages.isEmpty());
        // When refused, the call returns false and exactly one message names the file.
        accept = false;
        QVERIFY(!ZtOpenFileWithDesktop(file));
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.value(0), QStringLiteral("No Program Opened \"%1\".").arg(file));
    }

    // Without a hook the desktop's opener is run and its exit status heard: a failure (no program
    // for the file) is told once it is known, success says nothing.
    void openFileHearsTheOpener_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("messagesExpected");
        // Exit status 0 means the file opened, and status 3 means no program was found for it.
        QTest::newRow("opened") << 0 << 0;
        QTest::newRow("no program for the file") << 3 << 1;
    }

    void openFileHearsTheOpener()
    {
        QFETCH(int, status);
        QFETCH(int, messagesExpected);
        // A stand-in opener first on the search path notes the file it was given and ends with the
        // status asked for.
        const QString bin = m_folder->path() + QStringLiteral("/bin");
        QVERIFY(QDir().mkpath(bin));
        QFile opener(bin + QStringLiteral("/xdg-open"));
        QVERIFY(opener.open(QIODevice::WriteOnly));
        // The script writes its first argument into bin/asked and exits with the row's status.
        // QString::arg fills %1 and %2, while the shell's %s and $1 are left for the shell.
        opener.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > \"%1/asked\"\nexit %2\n")
                         .arg(bin)
                         .arg(status)
                         .toUtf8());
        opener.close();
        // Owner execute permission is needed before the script can be run from PATH.
        opener.setPermissions(opener.permissions() | QFileDevice::ExeOwner);
        const QByteArray path = qgetenv("PATH");
        // Putting bin first on PATH makes this xdg-open the one found. PATH is restored right
        // after the call, once the process has been started.
        qputenv("PATH", QFile::encodeName(bin) + ':' + path);
        QStringList messages;
        const QString file = openableFile(messages);
        // The call returns true even for status 3, since the failure is only learned later from
        // the exit status.
        QVERIFY(ZtOpenFileWithDesktop(file));
        qputenv("PATH", path);
        // The asked file shows the script ran. The wait then lets its exit reach the event loop
        // before messages are counted.
        QTRY_VERIFY(QFile::exists(bin + QStringLiteral("/asked")));
        QTest::qWait(300); // the opener's end is heard through the event loop
        QCOMPARE(messages.size(), messagesExpected);
        QFile asked(bin + QStringLiteral("/asked"));
        QVERIFY(asked.open(QIODevice::ReadOnly));
        // The script received the path unchanged, space included.
        QCOMPARE(QString::fromUtf8(asked.readAll()), file);
    }
};

QTEST_MAIN(TstFormsLakeWidgets)
#include "tst_forms_lakewidgets.moc"
