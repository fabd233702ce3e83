/*
 * Defines the catalogue category, with messages of info level and above enabled.
 */
#include "cataloguelog.h"

Q_LOGGING_CATEGORY(lcCatalogue, "quorval.catalogue", QtInfoMsg)
