/*
 * Defines the backend logging category, whose debug messages are off by default.
 */
#include "backendlog.h"

namespace quorval {

Q_LOGGING_CATEGORY(lcBackend, "quorval.backend", QtInfoMsg)

} // namespace quorval
