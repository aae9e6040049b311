/*
 * Turns raw field values into grid display text according to a grid item, gives columns the
 * matching display and alignment, picks an item from a stored field's name, and builds SQL for a
 * signed coordinate. ZtSetGridItem captures the item in a display function that calls
 * ZtGridItemText for each value.
 */
#include "core/forms/ZtGridFormats.h"

#include "core/app/ZtConvert.h"
#include "core/app/ZtSession.h"

#include <QDateTime>
#include <QHash>

namespace {
struct NumberFormat
{
    int decimals;
    bool thousands;
};

// Items without a case of their own, the 0-decimal ones among them, get no decimals but keep the
// thousands separator.
NumberFormat numberFormat(TZtGridItem item)
{
    switch (item) {
    case TZtGridItem::Number999K4:
        return {4, true};
    case TZtGridItem::Number9K2:
        return {2, true};
    case TZtGridItem::Number9K1:
    case TZtGridItem::Number999K1:
        return {1, true};
    case TZtGridItem::Number999I:
        return {0, false};
    default:
        return {0, true};
    }
}

bool isNumber(TZtGridItem item)
{
    return item != TZtGridItem::Text && item != TZtGridItem::CheckBox && item != TZtGridItem::CheckBoxBoolean &&
           item != TZtGridItem::Date;
}

bool isBlank(const QVariant &value)
{
    return value.isNull() || (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty());
}
} // namespace

QString ZtGridItemText(TZtGridItem item, const QVariant &value)
{
    if (isBlank(value))
        return {};
    switch (item) {
    case TZtGridItem::Text:
        return value.toString();
    case TZtGridItem::CheckBox:
    case TZtGridItem::CheckBoxBoolean: {
        const QString t = value.toString().trimmed().toUpper();
        // A plain check box is on only for Y. A boolean one is also on for TRUE or any nonzero
        // number, so 2 shows checked, while 0 or FALSE shows unchecked.
        const bool on = item == TZtGridItem::CheckBox ? t == QLatin1String("Y")
                                                      : (t == QLatin1String("TRUE") || t == QLatin1String("Y") ||
                                                         (value.toInt() != 0 && t != QLatin1String("FALSE")));
        return on ? QStringLiteral("\u2611") : QStringLiteral("\u2610");
    }
    case TZtGridItem::Date: {
        QDateTime date = ZtFieldToDate(value);
        // A text with a space between date and time parses as ISO only once the space becomes T. A
        // value that neither reading accepts is shown as it is.
        if (!date.isValid())
            date = QDateTime::fromString(value.toString().replace(QLatin1Char(' '), QLatin1Char('T')), Qt::ISODate);
        return date.isValid() ? ZtFormatDateTime(ZtDateTimeFormat(ZtSystem().DateOrder, 0, 0), date)
                              : value.toString();
    }
    default:
        break;
    }
    // Values that are not numbers show unchanged. For example, 1234.567 as Number9K2 is given 2
    // decimals and, in an English interface, shows as 1,234.57.
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        return value.toString();
    const NumberFormat f = numberFormat(item);
    QLocale locale = ZtInterfaceLocale();
    locale.setNumberOptions(f.thousands ? QLocale::DefaultNumberOptions : QLocale::OmitGroupSeparator);
    return locale.toString(RoundDecimals(number, f.decimals), 'f', f.decimals);
}

void ZtSetGridItem(TZtGridColumn &column, TZtGridItem item)
{
    // Text clears the display and returns, leaving alignment and textual as they are. Date keeps
    // them too, and check boxes only get centred.
    if (item == TZtGridItem::Text) {
        column.display = nullptr;
        return;
    }
    column.display = [item](const QVariant &v) { return ZtGridItemText(item, v); };
    if (isNumber(item)) {
        column.textual = false;
        column.alignment = Qt::AlignRight | Qt::AlignVCenter;
    } else if (item != TZtGridItem::Date) {
        column.alignment = Qt::AlignCenter;
    }
}

TZtGridItem ZtFieldGridItem(const QString &field)
{
    // The table is built once, on the first call.
    static const QHash<QString, TZtGridItem> items = [] {
        QHash<QString, TZtGridItem> h;
        for (const char *f : {"Arbo", "Arbu", "Cann", "Erbe", "Nudo", "Igro", "Nigr", "Esot", "Inter", "Strad",
                              "Ferro", "Parch", "Strut", "Conca", "Conve", "Compl", "Artif", "Canal", "Eterv",
                              "IFP_Pc1", "IFP_Pc2", "IFP_Pc3", "IFP_Pc4", "IFP_Pc5"})
            h.insert(QLatin1String(f), TZtGridItem::Number9K2);
        for (const char *f : {"Co_va", "Co_cb", "Co_ca", "Tipol"})
            h.insert(QLatin1String(f), TZtGridItem::Number9K1);
        for (const char *f : {"Ampie", "Pende", "Val", "Usete", "Concp", "IFP", "FormNumber"})
            h.insert(QLatin1String(f), TZtGridItem::Number999I);
        return h;
    }();
    // The Date suffix is checked before the table, and any name found in neither gives Text.
    if (field.endsWith(QLatin1String("Date")))
        return TZtGridItem::Date;
    return items.value(field, TZtGridItem::Text);
}

QString ZtCoordValueSql(const QString &alias, const QString &stem)
{
    // Empty parts count as zero, and all four empty gives NULL. For example, Deg 45, Min 30, Sec 0
    // and Suf 2 give (45 + 0.5 + 0) × -1 = -45.5.
    return QStringLiteral("CASE WHEN COALESCE(%1.%2Deg, 0) = 0 AND COALESCE(%1.%2Min, 0) = 0 AND "
                          "COALESCE(%1.%2Sec, 0) = 0 AND COALESCE(%1.%2Suf, '') = '' THEN NULL ELSE "
                          "(COALESCE(%1.%2Deg, 0) + COALESCE(%1.%2Min, 0) / 60.0 + COALESCE(%1.%2Sec, 0) / "
                          "3600.0) * (CASE WHEN %1.%2Suf IN ('2', '4') THEN -1 ELSE 1 END) END")
        .arg(alias, stem);
}
