#include "ui/activation/ActivationLog.h"

Q_LOGGING_CATEGORY(lcActivation, "quilltag.activation")
