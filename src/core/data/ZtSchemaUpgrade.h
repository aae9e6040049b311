#pragma once

class TZtConnection;

// Brings a database made by an older program up to the current layout: adds the columns and
// indexes that later versions introduced, keeping every row. Runs at session open. False when a column could
// not be added (a read-only file, for one): the program then works with the defaults of what is missing.
bool ZtUpgradeSchema(TZtConnection &connection);
