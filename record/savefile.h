// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>
#include <optional>

class QIODevice;
class QPagedPaintDevice;

namespace record {

// Why a file could not be written, in French for the pupil; nothing when it was written.
using SaveError = std::optional<QString>;

// Writes a file whole or not at all: into a temporary file beside it, renamed over the name only
// once everything is written. A writer that gives up, or a device that fails, leaves nothing
// behind and an older file of that name as it was.
SaveError saveAtomically(const QString& path, const std::function<bool(QIODevice&)>& write);

// The same for a PDF of A4 pages under this title, painted by paint.
SaveError savePdf(const QString& path, const QString& title,
                  const std::function<void(QPagedPaintDevice&)>& paint);

}  // namespace record
