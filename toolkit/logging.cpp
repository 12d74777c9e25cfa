// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/logging.h"

namespace toolkit {

Q_LOGGING_CATEGORY(lcContent, "pasapas.content")
Q_LOGGING_CATEGORY(lcWindows, "pasapas.windows")

}  // namespace toolkit
