#pragma once

#include "ui/forms/TZtLookupBox.h"

#include <QObject>
#include <vector>

// The lake window's lists: the nine lookup tables and the data sources. Created with the window
// and freed with it. The data sources are read once per opening and given to each of the 22 source
// selectors, so every selector keeps a list of its own.
class TFrmLakeMasterLakeDataModule : public QObject
{
    Q_OBJECT
public:
    explicit TFrmLakeMasterLakeDataModule(QObject *parent = nullptr);

    // Reads each lookup box's list (their sources are bound already).
    void OpenLookups(const std::vector<TZtLookupBox *> &boxes);
    // Reads the data sources and fills every selector, each keeping its value.
    void OpenSources(const std::vector<TZtLookupBox *> &selectors);
};
