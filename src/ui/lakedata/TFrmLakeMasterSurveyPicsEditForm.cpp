/*
 * Editor window for one photograph attached to a survey, built entirely on the shared attachment
 * edit base. Kind supplies the fixed description that the base works from, Caption builds the
 * window title, and Launch opens the window through the record-window launcher. Launch passes
 * along the photo cache, the survey key and the photo id.
 */
#include "ui/lakedata/TFrmLakeMasterSurveyPicsEditForm.h"

#include "core/data/ZtDataAccess.h"
#include "core/localization/ZtLocalize.h"
#include "ui/forms/ZtLaunch.h"

const TZtAttachmentKind &TFrmLakeMasterSurveyPicsEditForm::Kind()
{
    // As a function-local static, this description is built once, on the first call, and the same
    // object is handed to every window of this kind. The quoted codes are passed through as they
    // stand.
    static const TZtAttachmentKind kind{fuLakeMasterSurveyPicsEditForm,
                                        dtSurveyPhotograph,
                                        "0607",
                                        "FilePath",
                                        "ImgDescription",
                                        "060B",
                                        "060C",
                                        "060D",
                                        "060E",
                                        "060F",
                                        "060G",
                                        true};
    return kind;
}

TFrmLakeMasterSurveyPicsEditForm::TFrmLakeMasterSurveyPicsEditForm(QWidget *owner, int accessMode,
                                                                   TZtOpenerCallback callback,
                                                                   TZtCachedRows *photos, int surveyId,
                                                                   int photoId)
    : TFrmAAttachmentEditBase(Kind(), owner, accessMode, std::move(callback), photos, surveyId, photoId)
{
    setObjectName(QStringLiteral("FrmLakeMasterSurveyPicsEditForm"));
}

QString TFrmLakeMasterSurveyPicsEditForm::Caption(int accessMode, const QString &description,
                                                  const QString &surveyIdentifier)
{
    // A new photograph has no description yet, so its title uses only the survey identifier.
    // Otherwise both the description and the identifier fill the text.
    if (accessMode == faNew)
        return ZtLocalizeControl(QStringLiteral("0609"), surveyIdentifier);
    return ZtLocalizeControl(QStringLiteral("060A"), QVariantList{description, surveyIdentifier});
}

QPointer<TFrmAABase> TFrmLakeMasterSurveyPicsEditForm::Launch(int accessMode, TZtCachedRows *photos,
                                                              const QString &description, int surveyId,
                                                              int photoId, const QString &surveyIdentifier,
                                                              TZtOpenerCallback callback, QWidget *owner)
{
    return ZtLaunchRecordWindow(
        fuLakeMasterSurveyPicsEditForm, surveyId, photoId, accessMode,
        Caption(accessMode, description, surveyIdentifier),
        [&]() -> TFrmAABase * {
            // Without an explicit owner, the window is parented to the active MDI child.
            return new TFrmLakeMasterSurveyPicsEditForm(owner ? owner : ZtActiveMdiChild(), accessMode,
                                                        std::move(callback), photos, surveyId, photoId);
        },
        [](TFrmAABase *w, const QString &caption) { static_cast<TFrmAEditBase *>(w)->LoadRecord(caption); });
}
