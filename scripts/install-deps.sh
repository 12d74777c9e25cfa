#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building (and, with "test", testing; with "screenreader",
# only hearing the program through Orca) needs, if missing.
set -euo pipefail

packages=(cmake ninja-build g++ qt6-base-dev libgl-dev fonts-liberation2)
# Asking the X server where a window really stands and which window manager runs.
packages+=(libxcb1-dev)
# Qt's own dialogs in French: the file and print dialogs, the question before a file is replaced.
packages+=(qt6-translations-l10n)
if [[ "${1:-}" == "test" ]]; then
  packages+=(libbenchmark-dev)
  # The benchmarks' instruction counts (callgrind), steady where wall time swings with the load.
  packages+=(valgrind)
  # Fuzzing the rich-text reader: clang with libFuzzer and the sanitizers' runtime.
  packages+=(clang libclang-rt-14-dev)
  # The package test: building the Debian package and checking it as Debian does.
  packages+=(dpkg-dev lintian appstream desktop-file-utils file binutils)
  # Reading the program from outside: a virtual display and the accessibility bus.
  packages+=(xvfb at-spi2-core python3-pyatspi dbus)
  # The program on today's desktops: X11 with a window manager, a Wayland compositor natively
  # and through XWayland, with keys typed from outside.
  packages+=(openbox weston qt6-wayland xwayland xdotool x11-utils)
  # The robustness runs traced for files written and network sockets.
  packages+=(strace)
  # Reading the pupil's record back from its PDF.
  packages+=(poppler-utils)
  # The font of the labels on the pages' figures, which a suite draws again to compare them.
  packages+=(fonts-dejavu-core)
  # The record printed to a PDF printer: a print server the test starts for itself, and its PDF
  # printer. For the tests only: the program prints through whatever the school has installed.
  packages+=(cups cups-client cups-filters printer-driver-cups-pdf)
fi
if [[ "${1:-}" == "test" || "${1:-}" == "screenreader" ]]; then
  # Hearing the program as a blind pupil does: Orca on a virtual display, over the accessibility
  # bus (switched on with gdbus), in French (localedef builds the locale), with keys typed from
  # outside. Orca's speech is read from its own logger, so no synthesiser is needed.
  packages+=(orca xvfb at-spi2-core python3-pyatspi dbus libglib2.0-bin xdotool locales)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=""
[[ $(id -u) -ne 0 ]] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
