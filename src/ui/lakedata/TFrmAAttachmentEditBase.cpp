/*
 * Base editing window for one attachment record, a stored file path and a description, held in a
 * TZtCachedRows cache rather than written straight to a table. The attachment kind supplies the
 * form unit, table, title, field names and localized texts. readFields fills the boxes from the
 * cache row of RecordId, or gives a new record a temporary id; afterLoad then wires the preview
 * and button updates. On save, beforeWrite removes the row for a delete, or copies the file into
 * the docs folder when asked; writeFields then puts the values and change stamps into the cache.
 * The static browse hook can replace the file dialog for every window.
 */
#include "ui/lakedata/TFrmAAttachmentEditBase.h"

#include "core/app/ZtAppFolders.h"
#include "core/app/ZtConvert.h"
#include "core/app/ZtMessages.h"
#include "core/app/ZtSession.h"
#include "core/app/ZtStoredPath.h"
#include "core/data/EZtDataError.h"
#include "core/data/TZtCachedRows.h"
#include "core/localization/ZtLocalize.h"
#include "ui/forms/TValidator.h"
#include "ui/forms/TZtPictureBox.h"
#include "ui/forms/ZtLaunch.h"
#include "ui/forms/ZtOpenFile.h"
#include "ui/localization/ZtLocalizeWidgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// A single hook shared by all attachment windows; it is empty until set, so the file dialog is
// used.
TFrmAAttachmentEditBase::BrowseHook &browseHook()
{
    static TFrmAAttachmentEditBase::BrowseHook hook;
    return hook;
}

template <class T> T *named(T *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}
} // namespace

void TFrmAAttachmentEditBase::setBrowseHook(BrowseHook hook)
{
    // An empty hook restores the file dialog.
    browseHook() = std::move(hook);
}

// ownerId goes to the base and is also kept for appendRow when a new record is written.
TFrmAAttachmentEditBase::TFrmAAttachmentEditBase(const TZtAttachmentKind &kind, QWidget *owner,
                                                 int accessMode, TZtOpenerCallback callback,
                                                 TZtCachedRows *cache, int ownerId, int recordId)
    : TFrmAEditBaseMdiChild(owner, accessMode, std::move(callback), recordId, ownerId, 0), m_kind(kind),
      m_cache(cache), m_ownerId(ownerId)
{
    FormUnit = kind.formUnit;
    DataTableNo = kind.dataTableNo;
    setEntityTitle(QLatin1String(kind.title));

    PnlCenter = named(new QWidget(fieldsPanel()), "PnlCenter");
    auto *outer = new QVBoxLayout(fieldsPanel());
    outer->addWidget(PnlCenter);
    auto *grid = new QGridLayout(PnlCenter);
    LblFilePath = named(new QLabel(PnlCenter), "LblFilePath");
    EdtFilePath = named(new QLineEdit(PnlCenter), "EdtFilePath");
    EdtFilePath->setMinimumWidth(240);
    BtnBrowse = named(new QPushButton(PnlCenter), "BtnBrowse");
    LblFileDescription = named(new QLabel(PnlCenter), "LblFileDescription");
    EdtFileDescription = named(new QLineEdit(PnlCenter), "EdtFileDescription");
    BtnLaunch = named(new QPushButton(PnlCenter), "BtnLaunch");
    LblCopyFile = named(new QLabel(PnlCenter), "LblCopyFile");
    ChkCopyFile = named(new QCheckBox(PnlCenter), "ChkCopyFile");
    BarCopy = named(new QProgressBar(PnlCenter), "BarCopy");
    // A 0..0 range makes the bar a busy indicator, because the copy reports no progress.
    BarCopy->setRange(0, 0);
    BarCopy->setTextVisible(false);
    BarCopy->setMaximumHeight(12);
    BarCopy->hide();
    LblCopyFile->setBuddy(ChkCopyFile);
    // A panel in row 3 spanning all three columns, between the copy row and the preview.
    m_extra = named(new QWidget(PnlCenter), "PnlExtra");
    LblPreview = named(new QLabel(PnlCenter), "LblPreview");
    ImgMain = named(new TZtPictureBox(PnlCenter), "ImgMain");
    ImgMain->setMinimumSize(320, 200);
    LblPreview->setBuddy(ImgMain);

    grid->addWidget(LblFilePath, 0, 0);
    grid->addWidget(EdtFilePath, 0, 1);
    grid->addWidget(BtnBrowse, 0, 2);
    grid->addWidget(LblFileDescription, 1, 0);
    grid->addWidget(EdtFileDescription, 1, 1);
    grid->addWidget(BtnLaunch, 1, 2);
    grid->addWidget(LblCopyFile, 2, 0);
    auto *copyRow = new QHBoxLayout;
    copyRow->addWidget(ChkCopyFile);
    copyRow->addWidget(BarCopy, 1);
    grid->addLayout(copyRow, 2, 1);
    grid->addWidget(m_extra, 3, 0, 1, 3);
    grid->addWidget(LblPreview, 4, 0, 1, 3);
    grid->addWidget(ImgMain, 5, 0, 1, 3);
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(1, 1);
    // Labels and buttons keep their whole text; the path box gives way.
    for (QWidget *w : {static_cast<QWidget *>(LblFilePath), static_cast<QWidget *>(LblFileDescription),
                       static_cast<QWidget *>(LblCopyFile), static_cast<QWidget *>(BtnBrowse),
                       static_cast<QWidget *>(BtnLaunch)})
        w->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);

    // Binds each label and box to the kind's field names.
    addField(LblFilePath, EdtFilePath, QLatin1String(kind.pathField), true);
    addField(LblFileDescription, EdtFileDescription, QLatin1String(kind.descField), true);
    // Browsing is no leaving of the path box: its check waits.
    validator()->addPassThrough(BtnBrowse);
    connect(BtnBrowse, &QPushButton::clicked, this, &TFrmAAttachmentEditBase::BtnBrowseClick);
    connect(BtnLaunch, &QPushButton::clicked, this, &TFrmAAttachmentEditBase::BtnLaunchClick);
    // Toggling the copy box marks the record changed, so asking for a copy alone is enough to
    // save.
    connect(ChkCopyFile, &QCheckBox::toggled, this, [this] { MarkChanged(); });
}

void TFrmAAttachmentEditBase::FormLocalizeControls()
{
    // The base texts are set first; the kind's texts follow.
    TFrmAEditBaseMdiChild::FormLocalizeControls();
    LblFilePath->setText(ZtLocalizeControl(QLatin1String(m_kind.pathLabel)));
    ZtSetHint(EdtFilePath, ZtLocalizeControl(QLatin1String(m_kind.pathHint)));
    LblFileDescription->setText(ZtLocalizeControl(QLatin1String(m_kind.descLabel)));
    ZtSetHint(EdtFileDescription, ZtLocalizeControl(QLatin1String(m_kind.descHint)));
    ZtSetCaptionAndHint(ZtLocalizeControl(QLatin1String(m_kind.browseCaption)),
                        ZtLocalizeControl(QLatin1String(m_kind.browseHint)), nullptr, nullptr, BtnBrowse);
    ZtSetCaptionAndHint(
        ZtLocalizeControl(QStringLiteral("000G")),
        ZtLocalizeControl(QStringLiteral("001J"), ZtLocalizeControl(QLatin1String(m_kind.title))), nullptr,
        nullptr, BtnLaunch);
    LblCopyFile->setText(ZtLocalizeControl(QStringLiteral("040C")));
    ZtSetHint(ChkCopyFile, ZtLocalizeControl(QStringLiteral("040D")));
    LblPreview->setText(ZtLocalizeControl(QStringLiteral("040E")));
    BarCopy->setAccessibleName(ZtLocalizeControl(QStringLiteral("Q15W")));
    // Texts are known only now: labels and buttons keep their whole text when the window is narrow.
    for (QWidget *w : PnlCenter->findChildren<QWidget *>())
        if (qobject_cast<QLabel *>(w) != nullptr && w != ImgMain ? true
                                                                 : qobject_cast<QPushButton *>(w) != nullptr)
            w->setMinimumWidth(w->sizeHint().width());
    // Narrower than its laid-out minimum, the window would draw labels over their boxes.
    keepLaidOutMinimum();
}

QVariant TFrmAAttachmentEditBase::recordValue(const QString &field) const
{
    // Gives an invalid QVariant when there is no cache.
    return m_cache ? m_cache->value(m_cache->rowOfKey(RecordId), field) : QVariant();
}

void TFrmAAttachmentEditBase::readFields()
{
    // Without a cache, or without a row for an existing record, error 0016 is raised.
    if (!m_cache)
        throw EZtError(ZtLocalizeControl(QStringLiteral("0016")));
    for (QLineEdit *e : {EdtFilePath, EdtFileDescription}) {
        const int size = m_cache->fieldSize(e == EdtFilePath ? QLatin1String(m_kind.pathField)
                                                             : QLatin1String(m_kind.descField));
        // A size of 0 or less leaves the box without a length limit.
        if (size > 0)
            e->setMaxLength(size);
    }
    if (RequestedMode == faNew) {
        // A new record gets a temporary id and keeps empty boxes; writeFields later appends under
        // it.
        RecordId = ZtTempRecordId();
        return;
    }
    const int row = m_cache->rowOfKey(RecordId);
    if (row < 0)
        throw EZtError(ZtLocalizeControl(QStringLiteral("0016")));
    EdtFilePath->setText(ZtFieldToStr(m_cache->value(row, QLatin1String(m_kind.pathField))));
    EdtFileDescription->setText(ZtFieldToStr(m_cache->value(row, QLatin1String(m_kind.descField))));
    // Hands the row to readExtra for any other fields.
    readExtra(row);
}

void TFrmAAttachmentEditBase::afterLoad()
{
    if (RequestedMode == faView || RequestedMode == faDelete) {
        // View and delete cannot copy files, so the copy controls are hidden.
        ChkCopyFile->hide();
        LblCopyFile->hide();
        BarCopy->hide();
    }
    // Connected only after loading, so filling the boxes in readFields does not trigger it; both
    // updates also run once right away.
    connect(EdtFilePath, &QLineEdit::textChanged, this, [this] {
        updateButtons();
        refreshPreview();
    });
    updateButtons();
    refreshPreview();
}

void TFrmAAttachmentEditBase::updateButtons()
{
    // Browsing only for new and modified records; launching in any mode but delete, as long as a
    // path is entered.
    BtnBrowse->setEnabled(RequestedMode == faNew || RequestedMode == faModify);
    BtnLaunch->setEnabled(RequestedMode != faDelete && !EdtFilePath->text().trimmed().isEmpty());
}

void TFrmAAttachmentEditBase::refreshPreview()
{
    const QString path = EdtFilePath->text().trimmed();
    ImgMain->setEnabled(!path.isEmpty());
    // The stored path is resolved to a real file before loading; an empty path disables the
    // picture box.
    ImgMain->setFile(ZtResolveStoredPath(path));
}

void TFrmAAttachmentEditBase::BtnBrowseClick()
{
    const QString current = EdtFilePath->text().trimmed();
    // Starts from the resolved current file, or the application folder when no path is entered.
    const QString start = current.isEmpty() ? ZtAppFolders().Application : ZtResolveStoredPath(current);
    QString chosen;
    if (browseHook()) {
        // The hook gets the start path and returns the chosen file, with an empty string meaning
        // nothing was chosen.
        chosen = browseHook()(start);
    } else {
        // Only picture kinds get a filter; an empty filter shows all files.
        const QString filter =
            m_kind.picturesOnly
                ? ZtLocalizeControl(QStringLiteral("Q15O"),
                                    QStringLiteral("*.jpg *.jpeg *.png *.bmp *.gif *.tif *.tiff *.webp"))
                : QString();
        chosen =
            QFileDialog::getOpenFileName(this, BtnBrowse->text().remove(QLatin1Char('&')), start, filter);
    }
    if (!chosen.isEmpty())
        EdtFilePath->setText(ZtStoredPathFor(chosen));
    refreshPreview();
}

void TFrmAAttachmentEditBase::BtnLaunchClick()
{
    const QString path = EdtFilePath->text().trimmed();
    const QString file = ZtResolveStoredPath(path);
    // Warns when the path is empty or does not resolve to an existing regular file, such as when
    // it names a folder.
    if (path.isEmpty() || !QFileInfo(file).isFile()) {
        ZtMessageDlg(mtWarning, {mbOK}, ZtLocalizeControl(QStringLiteral("001C")));
        return;
    }
    ZtOpenFileWithDesktop(file);
}

void TFrmAAttachmentEditBase::beforeWrite(TZtConnection &)
{
    if (!m_cache)
        throw EZtError(ZtLocalizeControl(QStringLiteral("0016")));
    if (RequestedMode == faDelete) {
        // A delete only removes the cache row; nothing is copied.
        m_cache->removeRowAt(m_cache->rowOfKey(RecordId));
        return;
    }
    const QString path = EdtFilePath->text().trimmed();
    // Copies only when asked and when the file is not already in the docs folder.
    if (ChkCopyFile->isChecked() && !ZtIsInDocsFolder(path)) {
        TZtWaitCursor hourglass;
        BarCopy->show();
        // Paints the bar without accepting clicks or keys during the copy.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        const TZtDocsCopy copy = ZtCopyIntoDocs(path, QDateTime::currentDateTime());
        BarCopy->hide();
        // A failed copy keeps the path as entered and the window open.
        if (!copy.Ok)
            throw EZtError(copy.Error);
        // After a copy, the box holds the copy's stored path, and the check is cleared so a second
        // save does not copy again.
        EdtFilePath->setText(copy.StoredPath);
        ChkCopyFile->setChecked(false);
    }
}

void TFrmAAttachmentEditBase::writeFields()
{
    const QString user = ZtCurrentUser().UserInitials;
    const QDateTime now = QDateTime::currentDateTime();
    QVariantMap values;
    // Both values are saved trimmed.
    values.insert(QLatin1String(m_kind.pathField), EdtFilePath->text().trimmed());
    values.insert(QLatin1String(m_kind.descField), EdtFileDescription->text().trimmed());
    // writeExtra adds any further fields before the stamps.
    writeExtra(values);
    // The change stamp is set on every save; the create stamp only for a new record.
    values.insert(QStringLiteral("ChangeID"), user);
    values.insert(QStringLiteral("ChangeDate"), now);
    if (RequestedMode == faNew) {
        values.insert(QStringLiteral("CreateID"), user);
        values.insert(QStringLiteral("CreateDate"), now);
        // A new row is appended under the owner with the temporary RecordId from readFields; a
        // modified record has its values set on its existing row.
        m_cache->appendRow(m_ownerId, values, RecordId);
    } else {
        m_cache->setValues(m_cache->rowOfKey(RecordId), values);
    }
}
