#pragma once

#include "core/data/TZtCachedRows.h"
#include "ui/forms/TFrmAEditBase.h"

#include <QPointer>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class TZtPictureBox;

// What tells one kind of attached file from the other (a lake's documents, a survey's
// photographs). Texts are UI text codes.
struct TZtAttachmentKind
{
    TFormUnit formUnit;
    int dataTableNo;
    const char *title;         // header entity ("030H" Lake Document)
    const char *pathField;     // "FilePath"
    const char *descField;     // "FileDescription" / "ImgDescription"
    const char *pathLabel;     // label of the path box
    const char *pathHint;      // hint of the path box
    const char *descLabel;     // label of the description box
    const char *descHint;      // hint of the description box
    const char *browseCaption; // "040A" Browse For Document...
    const char *browseHint;    // "040B"
    bool picturesOnly;         // the browse dialog offers pictures only
};

// The edit window of one attached file record: a path and a description, browsing for the file,
// an optional copy into the program's Docs folder, a preview when the file is a picture, and
// opening the file with the desktop's program. It never writes to the database: it edits a row of
// its owner's cached rows (the lake's documents, the survey's photographs), which the owner
// writes when its own record is saved.
class TFrmAAttachmentEditBase : public TFrmAEditBaseMdiChild
{
    Q_OBJECT
public:
    TFrmAAttachmentEditBase(const TZtAttachmentKind &kind, QWidget *owner, int accessMode,
                            TZtOpenerCallback callback, TZtCachedRows *cache, int ownerId, int recordId);

    void FormLocalizeControls() override;

    // The file the dialog picked (tests and scripts answer instead of the file dialog); an empty
    // result is a cancelled dialog.
    using BrowseHook = std::function<QString(const QString &startPath)>;
    static void setBrowseHook(BrowseHook hook);

    void BtnBrowseClick();
    void BtnLaunchClick();

    QWidget *PnlCenter;
    QLabel *LblFilePath;
    QLineEdit *EdtFilePath;
    QLabel *LblFileDescription;
    QLineEdit *EdtFileDescription;
    QPushButton *BtnBrowse;
    QPushButton *BtnLaunch;
    QCheckBox *ChkCopyFile;
    QLabel *LblCopyFile;
    QProgressBar *BarCopy;
    QLabel *LblPreview;
    TZtPictureBox *ImgMain;

protected:
    // Where a kind adds its own controls (below the description).
    QWidget *extraPanel() const { return m_extra; }
    // The kind's own fields: read from the cached row, written into the row's values.
    virtual void readExtra(int /*row*/) {}
    virtual void writeExtra(QVariantMap & /*values*/) {}

    void readFields() override;
    void writeFields() override;
    void beforeWrite(TZtConnection &connection) override;
    void afterLoad() override;
    QVariant recordValue(const QString &field) const override;

    TZtCachedRows *cache() const { return m_cache; }
    const TZtAttachmentKind &kind() const { return m_kind; }

private:
    void updateButtons();
    void refreshPreview();

    const TZtAttachmentKind &m_kind;
    QPointer<TZtCachedRows> m_cache;
    int m_ownerId;
    QWidget *m_extra;
};
