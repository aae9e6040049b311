/*
 * Turns codes into user-visible text in the session language. Interface strings and validation
 * messages come from the built-in code tables through ZtCodeToDesc; an empty result counts as a
 * missing code and is thrown as EZtError, and interface strings may then be filled in by ZtFormat.
 * Group and field labels come from the main data module's dictionary tables instead: a seek
 * positions the table, then both language columns of the current row are read.
 */
#include "core/localization/ZtLocalize.h"

#include "core/app/ZtConvert.h"
#include "core/app/ZtSession.h"
#include "core/data/EZtDataError.h"
#include "core/data/TFrmMainDataModule.h"
#include "core/data/ZtDataSet.h"
#include "core/localization/ZtCode.h"

// A minimal printf: %s and %d, in either case, each take the next argument, %% gives one %, and a
// % as the last character is copied as is. Any other conversion, a missing argument or a %d
// argument that does not convert to an integer throws. Example: "%s: %d" with {"Lake", 3} gives
// "Lake: 3"; extra arguments are ignored.
QString ZtFormat(const QString &format, const QVariantList &arguments)
{
    QString out;
    int next = 0;
    for (int i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c != QLatin1Char('%') || i + 1 >= format.size()) {
            out += c;
            continue;
        }
        const QChar conversion = format[++i].toUpper();
        if (conversion == QLatin1Char('%')) {
            out += conversion;
            continue;
        }
        if ((conversion != QLatin1Char('S') && conversion != QLatin1Char('D')) || next >= arguments.size())
            throw EZtError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(format));
        const QVariant &arg = arguments[next++];
        if (conversion == QLatin1Char('D')) {
            bool ok = false;
            const qlonglong n = arg.toLongLong(&ok);
            if (!ok)
                throw EZtError(
                    QStringLiteral("Format '%1' invalid or incompatible with argument").arg(format));
            out += QString::number(n);
        } else {
            out += arg.toString();
        }
    }
    return out;
}

QString ZtLocalizeControl(const QString &code)
{
    // zdEmpty makes a missing code come back empty, so a code that is present but has empty text
    // also throws here.
    const QString text = ZtCodeToDesc(ZtCode_UI_LOCALIZER, code, 1, zdEmpty);
    if (text.isEmpty())
        throw EZtError(QStringLiteral("Code (") + code + QStringLiteral(") Not Found In ZtLocalizeControl!"));
    return text;
}

QString ZtLocalizeControl(const QString &code, const QString &argument)
{
    return ZtFormat(ZtLocalizeControl(code), {argument});
}

QString ZtLocalizeControl(const QString &code, const QVariantList &arguments)
{
    return ZtFormat(ZtLocalizeControl(code), arguments);
}

QString ZtLocalizeControl(const QString &code, int argument)
{
    return ZtFormat(ZtLocalizeControl(code), {argument});
}

QString ZtLocalizeValidMessage(TValidMessage message)
{
    const QString name = ZtValidMessageName(message);
    const QString text = ZtCodeToDesc(ZtCode_VAL_MESSAGES, name, 1, zdEmpty);
    if (text.isEmpty())
        throw EZtError(QStringLiteral("Code (") + name +
                       QStringLiteral(") Not Found In ZtLocalizeValidMessage!"));
    return text;
}

bool ZtLanguageIsEnglish()
{
    return ZtCurrentUser().Language == QLatin1String("1");
}

QString ZtChooseLanguageField(const QString &english, const QString &italian)
{
    return ZtLanguageIsEnglish() ? english : italian;
}

namespace {
// Seeks a code in one of the main data module's dictionary tables.
TZtTable *seekDictionary(bool group, const QString &code)
{
    TFrmMainDataModule *dm = ZtMainDataModule();
    TZtTable *table = dm ? (group ? dm->TblDataGroup : dm->TblDataIndicator) : nullptr;
    // A missing data module, an inactive table or a failed seek all throw, naming the group or
    // field routine. On success the table stays on the found row for languageField to read.
    if (table && table->active() && table->seek({code}))
        return table;
    if (group)
        throw EZtError(QStringLiteral("Group Code (") + code +
                       QStringLiteral(") Not Found In ZtLocalizeLoadGroupControls!"));
    throw EZtError(QStringLiteral("Field Code (") + code +
                   QStringLiteral(") Not Found In ZtLocalizeLoadFieldControls!"));
}

QString languageField(TZtTable *t, const char *stem)
{
    // Both columns are read, e.g. "LabelENG" and "LabelITA" for the stem "Label", and the session
    // language then picks one.
    const QString s = QString::fromLatin1(stem);
    return ZtChooseLanguageField(ZtFieldToStr(t->value(s + QStringLiteral("ENG"))),
                                 ZtFieldToStr(t->value(s + QStringLiteral("ITA"))));
}
} // namespace

QString ZtLocalizeGroupLabel(const QString &groupCode)
{
    return languageField(seekDictionary(true, groupCode), "Label");
}

TZtIndicatorTexts ZtLocalizeFieldTexts(const QString &fieldCode)
{
    TZtTable *t = seekDictionary(false, fieldCode);
    return {languageField(t, "Label"), languageField(t, "Grid"), languageField(t, "Hint"),
            languageField(t, "Help"), languageField(t, "Unit")};
}

QString ZtLocalizeFieldLabel(const QString &fieldCode)
{
    return ZtLocalizeFieldTexts(fieldCode).Label;
}

QString ZtLocalizeFieldUnit(const QString &fieldCode)
{
    return ZtLocalizeFieldTexts(fieldCode).Unit;
}

QString ZtShortHint(const QString &hint)
{
    const int at = hint.indexOf(QLatin1String(">>"));
    if (at < 0)
        return hint;
    // Cuts at ">>" and also drops the character just before it: "Width in m >> details" gives
    // "Width in m", and a hint that starts with ">>" gives an empty string.
    return hint.left(qMax(0, at - 1));
}
