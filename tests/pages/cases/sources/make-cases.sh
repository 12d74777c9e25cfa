#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes again the cases that pandoc, LibreOffice and AbiWord made from the sources beside this
# script. Those programs only make cases: neither the build nor the tests need them.
#   bash tests/pages/cases/sources/make-cases.sh
set -euo pipefail
sources=$(cd "$(dirname "$0")" && pwd)
cases=$(dirname "$sources")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work"  # LibreOffice's profile, thrown away
cp "$sources"/lesson.md "$sources"/triangle.png "$sources"/notes-frames.fodt "$work"/
cd "$work"

pandoc -s lesson.md -o pandoc-lesson.rtf
pandoc -s lesson.md -o lesson.odt
pandoc -s lesson.md -o lesson.docx
soffice --headless --convert-to rtf lesson.odt >/dev/null
mv lesson.rtf libreoffice-lesson.rtf
abiword --to=rtf -o abiword-lesson.rtf lesson.docx
soffice --headless --convert-to rtf notes-frames.fodt >/dev/null
mv notes-frames.rtf libreoffice-notes-frames.rtf
soffice --headless --convert-to docx notes-frames.fodt >/dev/null
abiword --to=rtf -o abiword-notes-frames.rtf notes-frames.docx

for page in pandoc-lesson libreoffice-lesson abiword-lesson libreoffice-notes-frames \
  abiword-notes-frames; do
  # The licence line, in a destination every reader skips.
  sed '0,/{\\rtf1/s//{\\rtf1{\\*\\comment SPDX-License-Identifier: GPL-3.0-or-later}/' \
    "$page.rtf" >"$cases/$page.rtf"
done
