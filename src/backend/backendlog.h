#pragma once

#include <QLoggingCategory>

namespace quorval {

// Messages of the backend client (quorval.backend; debug lines are off unless turned on).
Q_DECLARE_LOGGING_CATEGORY(lcBackend)

} // namespace quorval
