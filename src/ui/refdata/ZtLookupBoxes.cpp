/*
 * Turns a lookup member into the source of a lookup box: which table to read, which columns hold
 * the id, the key and the text, and the data-table number. It can also wire a "new" button to the
 * member's edit launcher in New mode.
 */
#include "ui/refdata/ZtLookupBoxes.h"

#include "core/forms/TFormUnit.h"
#include "ui/refdata/ZtLookupMembers.h"

TZtLookupBox::Source ZtLookupSource(const TZtLookupMember &member)
{
    TZtLookupBox::Source s;
    s.table = QLatin1String(member.table);
    // Every kind identifies rows by RecordID. Data sources also use it as their key.
    s.idColumn = QStringLiteral("RecordID");
    s.dataTableNo = member.dataTableNo;
    switch (member.kind) {
    case lkSource:
        s.keyColumn = QStringLiteral("RecordID");
        s.textColumn = QStringLiteral("Source");
        break;
    case lkBilingual:
        s.keyColumn = QStringLiteral("Code");
        s.textColumn = QStringLiteral("DescriptionENG");
        // Only bilingual tables have an Italian text column.
        s.textColumnIta = QStringLiteral("DescriptionITA");
        break;
    case lkSingle:
        s.keyColumn = QStringLiteral("Code");
        s.textColumn = QStringLiteral("Description");
        break;
    }
    return s;
}

void ZtBindLookupBox(TZtLookupBox *box, const TZtLookupMember &member, QAbstractButton *newButton, int value)
{
    box->setSource(ZtLookupSource(member));
    if (!newButton)
        return;
    // The launcher and value are copied into the handler, so it does not keep the member
    // reference.
    const auto launch = member.launchEdit;
    box->setNewButton(newButton, [launch, value](TZtOpenerCallback callback) {
        // New opens with an empty key and record id 0. The value is passed through unchanged.
        launch(faNew, QString(), 0, std::move(callback), value);
    });
}
