#pragma once

#include <QLoggingCategory>

namespace quorval::local {

// Messages of the local backend (quorval.localbackend; debug lines are off unless turned on).
Q_DECLARE_LOGGING_CATEGORY(lcLocalBackend)

} // namespace quorval::local
