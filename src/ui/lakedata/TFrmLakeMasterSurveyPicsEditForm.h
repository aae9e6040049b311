#pragma once

#include "ui/lakedata/TFrmAAttachmentEditBase.h"

#include <QPointer>

// A photograph of a survey, edited in the survey window's photographs: the twin of the lake
// document window, without the default flags, browsing for pictures only.
class TFrmLakeMasterSurveyPicsEditForm : public TFrmAAttachmentEditBase
{
    Q_OBJECT
public:
    TFrmLakeMasterSurveyPicsEditForm(QWidget *owner, int accessMode, TZtOpenerCallback callback,
                                     TZtCachedRows *photos, int surveyId, int photoId);

    static const TZtAttachmentKind &Kind();
    // The caption: the New text with the survey identifier, or the edit text with the description
    // and the survey identifier.
    static QString Caption(int accessMode, const QString &description, const QString &surveyIdentifier);
    // Opens the window on a photograph of the survey window's cache, or brings forward the one
    // already open on the same photograph of the same survey (known by keys, not by caption).
    static QPointer<TFrmAABase> Launch(int accessMode, TZtCachedRows *photos, const QString &description,
                                       int surveyId, int photoId, const QString &surveyIdentifier,
                                       TZtOpenerCallback callback, QWidget *owner = nullptr);
};
