#pragma once

#include <QLoggingCategory>

// Messages of the Home page and the paper catalogue ("quorval.catalogue"); debug lines are off
// until turned on with Qt's logging rules.
Q_DECLARE_LOGGING_CATEGORY(lcCatalogue)
