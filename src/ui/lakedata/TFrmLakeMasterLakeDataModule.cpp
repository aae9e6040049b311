/*
 * Fills the lake window's lists. Each lookup box reloads its own bound list, while the data-source
 * rows are read once and copied into every selector passed in.
 */
#include "ui/lakedata/TFrmLakeMasterLakeDataModule.h"

#include "ui/refdata/ZtLookupBoxes.h"
#include "ui/refdata/ZtLookupMembers.h"

TFrmLakeMasterLakeDataModule::TFrmLakeMasterLakeDataModule(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("FrmLakeMasterLakeDataModule"));
}

void TFrmLakeMasterLakeDataModule::OpenLookups(const std::vector<TZtLookupBox *> &boxes)
{
    for (TZtLookupBox *box : boxes)
        box->reload();
}

void TFrmLakeMasterLakeDataModule::OpenSources(const std::vector<TZtLookupBox *> &selectors)
{
    // One read serves all the selectors, so every selector gets the same rows.
    const TZtLookupBox::Rows rows = TZtLookupBox::readRows(ZtLookupSource(ZtLookupDataSource));
    for (TZtLookupBox *box : selectors)
        box->setRows(rows);
}
