/*
 * Edits one lake document on top of the shared attachment editor, which takes its setup from the
 * static descriptor that Kind() returns. The constructor adds two check boxes, for the default
 * photograph and the default map, to the base's extra panel and registers them as fields.
 * readExtra loads the boxes from a row of the lake window's document cache, and writeExtra puts
 * them into the values to be stored. Launch builds the caption and hands ZtLaunchRecordWindow a
 * factory that creates the window and a loader that calls LoadRecord with that caption.
 */
#include "ui/lakedata/TFrmLakeMasterLakeDocsEditForm.h"

#include "core/data/TZtCachedRows.h"
#include "core/data/ZtDataAccess.h"
#include "core/localization/ZtLocalize.h"
#include "ui/forms/ZtLaunch.h"
#include "ui/localization/ZtLocalizeWidgets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>

const TZtAttachmentKind &TFrmLakeMasterLakeDocsEditForm::Kind()
{
    // Built once, on the first call, and passed by every constructor to the base. It carries the
    // form unit, the table, the stored field names FilePath and FileDescription (the same columns
    // the lake window's document cache shows), the text codes and a final flag, in the positional
    // order the descriptor expects.
    static const TZtAttachmentKind kind{fuLakeMasterLakeDocsEditForm,
                                        dtLakeDocument,
                                        "030H",
                                        "FilePath",
                                        "FileDescription",
                                        "0402",
                                        "0403",
                                        "0404",
                                        "0405",
                                        "040A",
                                        "040B",
                                        false};
    return kind;
}

TFrmLakeMasterLakeDocsEditForm::TFrmLakeMasterLakeDocsEditForm(QWidget *owner, int accessMode,
                                                               TZtOpenerCallback callback,
                                                               TZtCachedRows *documents, int lakeId,
                                                               int documentId)
    : TFrmAAttachmentEditBase(Kind(), owner, accessMode, std::move(callback), documents, lakeId, documentId)
{
    // The grid sits on the base's extra panel with no margins. The four controls share row 0, and
    // the stretch on column 4 keeps them packed to the left.
    auto *grid = new QGridLayout(extraPanel());
    grid->setContentsMargins(0, 0, 0, 0);
    LblDefaultPhoto = new QLabel(extraPanel());
    LblDefaultPhoto->setObjectName(QStringLiteral("LblDefaultPhoto"));
    ChkDefaultPhoto = new QCheckBox(extraPanel());
    ChkDefaultPhoto->setObjectName(QStringLiteral("ChkDefaultPhoto"));
    LblDefaultMap = new QLabel(extraPanel());
    LblDefaultMap->setObjectName(QStringLiteral("LblDefaultMap"));
    ChkDefaultMap = new QCheckBox(extraPanel());
    ChkDefaultMap->setObjectName(QStringLiteral("ChkDefaultMap"));
    grid->addWidget(LblDefaultPhoto, 0, 0);
    grid->addWidget(ChkDefaultPhoto, 0, 1);
    grid->addWidget(LblDefaultMap, 0, 2);
    grid->addWidget(ChkDefaultMap, 0, 3);
    grid->setColumnStretch(4, 1);
    // Registered under the cache's column names, so the base's field handling pairs each box with
    // its label and its stored field.
    addField(LblDefaultPhoto, ChkDefaultPhoto, QStringLiteral("DefaultPhoto"));
    addField(LblDefaultMap, ChkDefaultMap, QStringLiteral("DefaultMap"));
}

void TFrmLakeMasterLakeDocsEditForm::FormLocalizeControls()
{
    // The base sets its own texts first; after that, only the two extra labels and the hints of
    // their boxes are set here.
    TFrmAAttachmentEditBase::FormLocalizeControls();
    LblDefaultPhoto->setText(ZtLocalizeControl(QStringLiteral("0406")));
    ZtSetHint(ChkDefaultPhoto, ZtLocalizeControl(QStringLiteral("0407")));
    LblDefaultMap->setText(ZtLocalizeControl(QStringLiteral("0408")));
    ZtSetHint(ChkDefaultMap, ZtLocalizeControl(QStringLiteral("0409")));
}

void TFrmLakeMasterLakeDocsEditForm::readExtra(int row)
{
    // toBool turns a null or missing value into false, so a document with no stored flag shows its
    // box unchecked.
    ChkDefaultPhoto->setChecked(cache()->value(row, QStringLiteral("DefaultPhoto")).toBool());
    ChkDefaultMap->setChecked(cache()->value(row, QStringLiteral("DefaultMap")).toBool());
}

void TFrmLakeMasterLakeDocsEditForm::writeExtra(QVariantMap &values)
{
    // Stored as the integers 1 and 0 rather than as booleans.
    values.insert(QStringLiteral("DefaultPhoto"), ChkDefaultPhoto->isChecked() ? 1 : 0);
    values.insert(QStringLiteral("DefaultMap"), ChkDefaultMap->isChecked() ? 1 : 0);
}

QString TFrmLakeMasterLakeDocsEditForm::Caption(int accessMode, const QString &description,
                                                const QString &lakeName)
{
    // A new document has no description yet, so only the lake name goes into the text. An existing
    // document passes its description and the lake name as a list, in that order.
    if (accessMode == faNew)
        return ZtLocalizeControl(QStringLiteral("0400"), lakeName);
    return ZtLocalizeControl(QStringLiteral("0401"), QVariantList{description, lakeName});
}

QPointer<TFrmAABase> TFrmLakeMasterLakeDocsEditForm::Launch(int accessMode, TZtCachedRows *documents,
                                                            const QString &description, int lakeId,
                                                            int documentId, const QString &lakeName,
                                                            TZtOpenerCallback callback, QWidget *owner)
{
    // The new-window flag is accessMode == faNew. The factory captures the parameters by
    // reference, so it can only run while this call is still active.
    return ZtLaunchRecordWindow(
        fuLakeMasterLakeDocsEditForm, lakeId, documentId, accessMode == faNew,
        Caption(accessMode, description, lakeName),
        [&]() -> TFrmAABase * {
            // When no owner is given, the active MDI child becomes the owner.
            return new TFrmLakeMasterLakeDocsEditForm(owner ? owner : ZtActiveMdiChild(), accessMode,
                                                      std::move(callback), documents, lakeId, documentId);
        },
        [](TFrmAABase *w, const QString &caption) { static_cast<TFrmAEditBase *>(w)->LoadRecord(caption); });
}
