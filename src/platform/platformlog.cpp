/*
 * Defines lcPlatform; info and above are shown, debug hidden by default.
 */
#include "platformlog.h"

namespace quorval {

Q_LOGGING_CATEGORY(lcPlatform, "quorval.platform", QtInfoMsg)

} // namespace quorval
