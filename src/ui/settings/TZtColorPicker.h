#pragma once

#include "core/app/ZtColor.h"

#include "ui/forms/TZtLookupBox.h"

// A colour list: "None", the standard and common system colours named in the user's language with
// their swatches, and any other colour chosen in the colour dialog.
class TZtColorPicker : public TZtComboBox
{
    Q_OBJECT
public:
    explicit TZtColorPicker(QWidget *parent = nullptr);

    // False while "None" shows.
    bool hasColor() const;
    TColor color() const;
    void setColor(TColor color);
    void setNone();

protected:
    bool isValueEntry(int index) const override { return index != m_otherIndex; }

private:
    int indexOf(TColor color) const;
    int addColor(TColor color, const QString &name);
    int m_otherIndex = -1;
    int m_lastIndex = 0;
};
