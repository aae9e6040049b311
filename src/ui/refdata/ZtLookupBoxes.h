#pragma once

#include "ui/forms/TZtLookupBox.h"

struct TZtLookupMember;

// The list source of a lookup table's box: codes with their description (in the user's language
// for the bilingual tables), or data sources by record id with their text.
TZtLookupBox::Source ZtLookupSource(const TZtLookupMember &member);
// Binds a box to a lookup table: its source and, when a button is given, the "new" button that
// opens the table's edit window in New mode (the value comes back in the report unchanged).
void ZtBindLookupBox(TZtLookupBox *box, const TZtLookupMember &member, QAbstractButton *newButton = nullptr,
                     int value = 0);
