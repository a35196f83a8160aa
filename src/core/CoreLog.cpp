#include "core/CoreLog.h"

Q_LOGGING_CATEGORY(lcCore, "quilltag.core")
