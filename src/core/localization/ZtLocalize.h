#pragma once

#include "core/localization/TValidMessage.h"

#include <QString>
#include <QVariantList>

// UI texts by code in the session language; an unknown code raises
// "Code (<code>) Not Found In ZtLocalizeControl!".
QString ZtLocalizeControl(const QString &code);
QString ZtLocalizeControl(const QString &code, const QString &argument);
QString ZtLocalizeControl(const QString &code, const QVariantList &arguments);
QString ZtLocalizeControl(const QString &code, int argument);

// Formats with %S (text) and %D (integer) in either case; "%%" is a percent sign.
QString ZtFormat(const QString &format, const QVariantList &arguments);

QString ZtLocalizeValidMessage(TValidMessage message);

// The dictionary texts of one indicator in the session language.
struct TZtIndicatorTexts
{
    QString Label;
    QString Grid;
    QString Hint;
    QString Help;
    QString Unit;
};

// Group label; an unknown group raises "Group Code (...) Not Found In ZtLocalizeLoadGroupControls!".
QString ZtLocalizeGroupLabel(const QString &groupCode);
// Indicator texts; an unknown field raises "Field Code (...) Not Found In ZtLocalizeLoadFieldControls!".
TZtIndicatorTexts ZtLocalizeFieldTexts(const QString &fieldCode);
QString ZtLocalizeFieldLabel(const QString &fieldCode);
QString ZtLocalizeFieldUnit(const QString &fieldCode);

// "Launch >> Launch Selected ..." gives "Launch"; a hint without ">>" is returned whole.
QString ZtShortHint(const QString &hint);
// The Italian text unless the session language is "1".
QString ZtChooseLanguageField(const QString &english, const QString &italian);
bool ZtLanguageIsEnglish();
