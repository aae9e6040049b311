#pragma once

#include "core/lakedata/ZtCoordinates.h"
#include "core/localization/TValidMessage.h"

#include <QFrame>

class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;

// One coordinate of a record: degrees, minutes, seconds and hemisphere boxes (stored), beside a
// decimal-degree box (not stored). Each side follows the other, but only after the user edits
// it: changing the degrees/minutes/seconds/hemisphere rewrites the decimal box; typing in the
// decimal box rewrites this group's four boxes and nothing else. Values set by the program
// rewrite only the decimal box, so a stored coordinate never drifts through the decimal's four
// decimals.
//
// The boxes are named by the window (for example "EdtLatitudeSouthDeg", "EdtLatitudeSouthMin",
// "EdtLatitudeSouthSec", "CbxLatitudeSouthSuf", "edtLatSouth").
class TZtCoordinateGroup : public QFrame
{
    Q_OBJECT
public:
    struct Names
    {
        const char *degrees;
        const char *minutes;
        const char *seconds;
        const char *hemisphere;
        const char *decimal;
    };
    TZtCoordinateGroup(TZtCoordAxis axis, const Names &names, QWidget *parent = nullptr);

    TZtCoordAxis axis() const { return m_axis; }

    // Loads a stored coordinate; a code that matches no hemisphere leaves the box empty.
    void setValues(int degrees, int minutes, double seconds, const QString &hemisphereCode);
    int degrees() const;
    int minutes() const;
    double seconds() const;
    // The stored code of the chosen hemisphere ("" when none is chosen).
    QString hemisphereCode() const;
    // The decimal degrees of the four boxes (South/West negative).
    double decimal() const;

    // The hemisphere entries in the interface language and accessible names for the five boxes
    // made of the group's label and each box's purpose ("Latitude North, decimal degrees").
    void localize(const QString &groupLabel);

    // The finding of the range checks for one of the three number boxes (vmNone when valid).
    TValidMessage rangeFinding(const QWidget *part) const;

    QSpinBox *EdtDeg;
    QSpinBox *EdtMin;
    QDoubleSpinBox *EdtSec;
    QComboBox *CbxSuf;
    QLineEdit *EdtDecimal;

signals:
    // The user changed the coordinate (either side).
    void edited();

private:
    void dmsEdited();
    void decimalEdited(const QString &text);
    void writeDecimal();

    TZtCoordAxis m_axis;
    bool m_updating = false;
};
