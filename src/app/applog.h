#pragma once

#include <QLoggingCategory>

namespace quorval {

// Messages of the application shell (quorval.app; debug lines are off unless turned on).
Q_DECLARE_LOGGING_CATEGORY(lcApp)

} // namespace quorval
