#pragma once

#include "ui/lakedata/TFrmAAttachmentEditBase.h"

#include <QPointer>

class QCheckBox;
class QLabel;

// A document of a lake (a report, a photograph, a map), edited in the lake window's documents;
// it may be the lake's default photograph or default map.
class TFrmLakeMasterLakeDocsEditForm : public TFrmAAttachmentEditBase
{
    Q_OBJECT
public:
    TFrmLakeMasterLakeDocsEditForm(QWidget *owner, int accessMode, TZtOpenerCallback callback,
                                   TZtCachedRows *documents, int lakeId, int documentId);

    void FormLocalizeControls() override;

    static const TZtAttachmentKind &Kind();
    // The caption: the New text with the lake name, or the edit text with the description and the
    // lake name.
    static QString Caption(int accessMode, const QString &description, const QString &lakeName);
    // Opens the window on a document of the lake window's cache, or brings forward the one already
    // open on the same document.
    static QPointer<TFrmAABase> Launch(int accessMode, TZtCachedRows *documents, const QString &description,
                                       int lakeId, int documentId, const QString &lakeName,
                                       TZtOpenerCallback callback, QWidget *owner = nullptr);

    QLabel *LblDefaultPhoto;
    QCheckBox *ChkDefaultPhoto;
    QLabel *LblDefaultMap;
    QCheckBox *ChkDefaultMap;

protected:
    void readExtra(int row) override;
    void writeExtra(QVariantMap &values) override;
};
