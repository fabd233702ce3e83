/*
 * Defines the backend's logging category; debug messages stay off unless enabled.
 */
#include "localbackendlog.h"

namespace quorval::local {

Q_LOGGING_CATEGORY(lcLocalBackend, "quorval.localbackend", QtInfoMsg)

} // namespace quorval::local
