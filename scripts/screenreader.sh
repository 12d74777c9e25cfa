#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the program under Orca, the screen reader, in French on a virtual X display, does one
# match in example 1's diagram and one verification of its proof with the keyboard, and checks
# that Orca said both results. What Orca said is left in $ORCA_LOG when that is set.
# Run by hand on a quiet machine: on a busy one Orca answers the keys Qt hands it too late for
# any bound a test suite could keep (tests/desktop reads the same names over the bus itself).
#   bash scripts/screenreader.sh build/pasapas
set -u
program=$1
bash "$(dirname "$0")/install-deps.sh" screenreader || exit 1
for tool in Xvfb dbus-run-session xdotool orca localedef gdbus; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
done

dir=$(mktemp -d)
chmod 700 "$dir"
localedef -i fr_FR -f UTF-8 "$dir/fr_FR.UTF-8" 2>/dev/null
export XDG_RUNTIME_DIR=$dir HOME=$dir XDG_CONFIG_HOME=$dir/config XDG_DATA_HOME=$dir/data
export LOCPATH=$dir LANG=fr_FR.UTF-8 LANGUAGE=fr
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$dir/display" &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$dir"' EXIT
for _ in $(seq 50); do [[ -s $dir/display ]] && break; sleep 0.1; done
export DISPLAY=:$(cat "$dir/display") QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export PASAPAS_SCALE=1 LOG=$dir/orca.log

dbus-run-session -- bash -c '
  gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
    --method org.freedesktop.DBus.Properties.Set org.a11y.Status IsEnabled "<true>" >/dev/null
  orca --replace --debug-file="$LOG" >/dev/null 2>&1 & orca=$!
  for _ in $(seq 200); do grep -q "SPEECH OUTPUT" "$LOG" 2>/dev/null && break; sleep 0.1; done
  "$0" >/dev/null 2>&1 & app=$!
  win=$(xdotool search --sync --name "^SOMMAIRE$" | head -1)
  sleep 2
  xdotool windowfocus "$win"
  keys() { for k in "$@"; do xdotool key --clearmodifiers "$k"; sleep 0.6; done; }
  # Until Orca has said it. Qt holds each key until Orca has answered for it, up to the 25 s
  # time-out of the bus when Orca is busy: a result may come a minute late, never out of order.
  heard() { for _ in $(seq 1200); do grep -qF "SPEECH OUTPUT: '"'"'$1" "$LOG" && return; sleep 0.1; done; }
  heard "SOMMAIRE"
  # The diagram from the menu; the first grey statement onto its box, the first of eight.
  keys alt+1 s
  # A new window gets the keys once it has the X focus (there is no window manager to give it).
  focus() { xdotool windowfocus --sync "$(xdotool search --sync --name "$1" | head -1)"; }
  focus "schéma de la démonstration"
  heard "notification En appuyant"
  keys Tab space
  heard "notification pris"
  keys Tab Tab Tab Tab Tab Tab Tab Tab Tab
  heard "case 1 sur 8 : affirmation"
  keys space
  heard "notification case 1 sur 8"
  # CONTINUER, then VERIFIER in the proof with nothing placed.
  keys Tab Tab Tab Tab Tab Tab Tab Tab Tab
  heard "CONTINUER bouton"
  keys space
  focus "rédaction de la démonstration"
  heard "on perd 2 points"
  # Back past the figure, the last stop of the window, to VERIFIER.
  keys shift+Tab shift+Tab
  heard "VERIFIER bouton"
  keys space
  heard "bien placé"
  kill $app $orca 2>/dev/null
  wait $app 2>/dev/null' "$program"

said=$(grep -o "SPEECH OUTPUT: .*" "$LOG" | sed 's/{.established.*//')
[[ -n ${ORCA_LOG:-} ]] && printf '%s\n' "$said" >"$ORCA_LOG"
status=0
for wanted in "case 1 sur 8 : O est sur la médiatrice de [AC]" "Aucun texte n'est bien placé"; do
  if ! grep -qF "$wanted" <<<"$said"; then
    echo "Orca did not say: $wanted"
    status=1
  fi
done
[[ $status -ne 0 ]] && printf '%s\n' "$said" | tail -40
[[ $status -eq 0 ]] && echo "Orca said both results"
exit $status
