// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "record/printsupport.h"

namespace record {

// Qt's print support, for a program linked with it (the print support library, a test).
PrintSupport* builtInPrintSupport();

}  // namespace record
