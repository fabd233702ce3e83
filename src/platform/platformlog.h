#pragma once

#include <QLoggingCategory>

namespace quorval {

// Messages of the operating-system services (quorval.platform; debug lines are off unless turned on).
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)

} // namespace quorval
