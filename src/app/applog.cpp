/*
 * Defines the shell's category; info messages and above are on by default.
 */
#include "applog.h"

namespace quorval {

Q_LOGGING_CATEGORY(lcApp, "quorval.app", QtInfoMsg)

} // namespace quorval
