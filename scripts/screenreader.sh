#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the program under Orca, the screen reader, in French on a virtual X display, and walks
# example 1 with the keyboard from the main menu to the mark of its proof: the keyboard's help and
# the menus; a point of the study put down on another, said before the press; the diagram opened
# from the menu, one box filled, CONTINUER; every line of the proof filled, VERIFIER and the mark.
# At each step it waits until Orca has said what a pupil must hear, reading Orca's speech as Orca
# utters it, and fails on what a pupil must not hear (a role read after every text). What Orca said is left in $ORCA_LOG
# when that is set. Exits 77 (skipped) when Orca cannot run here.
#   bash scripts/screenreader.sh build/pasapas
set -u
program=$(realpath "$1")
for tool in Xvfb dbus-run-session xdotool localedef gdbus; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
done
/usr/bin/python3 -c "import importlib.util as u, sys; sys.exit(not (u.find_spec('orca') and u.find_spec('pyatspi')))" 2>/dev/null ||
  { echo "skipped: Orca is missing"; exit 77; }

dir=$(mktemp -d)
chmod 700 "$dir"
localedef -i fr_FR -f UTF-8 "$dir/fr_FR.UTF-8" 2>/dev/null
export XDG_RUNTIME_DIR=$dir HOME=$dir XDG_CONFIG_HOME=$dir/config XDG_DATA_HOME=$dir/data
export LOCPATH=$dir LANG=fr_FR.UTF-8 LANGUAGE=fr
export SPEECH=$dir/speech.log
# Orca without a speech server, its speech logged line by line as it is spoken.
mkdir -p "$XDG_DATA_HOME/orca" "$HOME/.local/share/orca"
cat >"$XDG_DATA_HOME/orca/orca-customizations.py" <<PY
import logging
_h = logging.FileHandler('$SPEECH')
_h.setFormatter(logging.Formatter('%(message)s'))
_l = logging.getLogger('speech')
_l.addHandler(_h)
_l.setLevel(logging.INFO)
import orca.settings as _s
_s.speechFactoryModules = []
_s.speechServerFactory = 'nonexistentfactory'
# The keys are not echoed: each line then is what a key made Orca say.
_s.enableKeyEcho = False
PY
cp "$XDG_DATA_HOME/orca/orca-customizations.py" "$HOME/.local/share/orca/"
# Orca's own entry point under this script's name: its launcher would stop any other Orca of the
# machine's user first.
cat >"$dir/reader.py" <<'PY'
import sys
sys.argv[0] = "pasapas-reader"
from orca import orca
manager = orca.getSettingsManager()
manager.activate(None, {})
sys.path.insert(0, manager.getPrefsDir())
sys.exit(orca.main())
PY
: >"$SPEECH"

mkfifo "$dir/displayfd"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$dir/displayfd" &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null; rm -rf "$dir"' EXIT
# The display's number comes before its newline: read up to it, or Xvfb dies of a closed pipe.
read -r -t 30 display <"$dir/displayfd" || { echo "skipped: no virtual display"; exit 77; }
export DISPLAY=:$display QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 PASAPAS_SCALE=1

export DIR=$dir
dbus-run-session -- bash -c '
  gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
    --method org.freedesktop.DBus.Properties.Set org.a11y.Status IsEnabled "<true>" >/dev/null
  /usr/bin/python3 "$DIR/reader.py" >"$DIR/orca.out" 2>&1 & orca=$!
  app=
  trap "kill \$orca \$app 2>/dev/null" EXIT
  since=0
  # What Orca said since the last key, its echo of keys left out.
  spoken() { tail -n +$((since + 1)) "$SPEECH" | grep -vF "{'"'"'established'"'"'"; }
  said() { spoken | grep -qF -- "$1"; }
  # An utterance that begins so.
  began() { spoken | grep -qF -- "SPEECH OUTPUT: '"'"'$1"; }
  alive() { kill -0 $orca 2>/dev/null || { echo "skipped: Orca stopped"; exit 77; }; }
  # Until Orca has said it since the last key, within a generous while: Qt holds each key
  # until Orca has answered for it.
  heard() {
    for _ in $(seq 600); do said "$1" && return 0; alive; sleep 0.1; done
    echo "Orca did not say: $1"; exit 1
  }
  key() { since=$(wc -l <"$SPEECH"); xdotool key --clearmodifiers "$@"; }
  # The key again until Orca begins an utterance with the text, at most n times; each time it
  # waits for Orca to answer the key (every stop says something), and a moment more for the rest
  # of the answer, so that no answer is taken for that of the next key.
  key_to() {
    for _ in $(seq $3); do
      key "$1"
      for _ in $(seq 400); do [[ -n $(spoken) ]] && break; alive; sleep 0.05; done
      for _ in 1 2 3 4 5 6; do began "$2" && return 0; sleep 0.05; done
    done
    echo "Orca did not say: $2"; exit 1
  }
  # Nothing read with a role that says the pupil could type in it.
  never_said() {
    if grep -F -- "$1" "$SPEECH" >/dev/null; then echo "Orca said: $1"; exit 1; fi
  }
  # The keyboard to the window of that title once it shows, within a while: a window found may
  # be gone by the time it is given the focus, so it is looked for again.
  focus() {
    for _ in $(seq 60); do
      local id
      id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
      [[ -n $id ]] && timeout 10 xdotool windowfocus --sync "$id" 2>/dev/null && return 0
      alive
      sleep 0.5
    done
    echo "No window shows: $1"; exit 1
  }
  carry() {  # a sentence onto a line of the proof
    key_to Tab "$1" 30; key space; heard "pris : "
    key_to Tab "ligne $2 de la démonstration" 30; key space; heard "ligne $2 de la démonstration : "
  }
  # Orca is ready once it has said anything.
  for _ in $(seq 300); do [[ -s $SPEECH ]] && break; alive; sleep 0.1; done
  [[ -s $SPEECH ]] || { echo "skipped: Orca said nothing"; exit 77; }
  since=$(wc -l <"$SPEECH")
  "$0" >"$DIR/program.out" 2>&1 & app=$!
  focus "^SOMMAIRE$"
  heard "SOMMAIRE"
  # Said once, when the first window opens, while the program builds the next ones ahead.
  heard "F1 : aide au clavier"
  # The help, read as text (never_said below).
  key F1; heard "F1 : cette aide"
  key Escape
  focus "^SOMMAIRE$"

  # The study: the cross put on the point just placed says that a new point would hide it.
  key alt+1; heard "EXEMPLE 1"
  # From menu to menu, the first entry of the menu opened (in the plural in the second example).
  key Right; heard "Etudes de figures"
  key Left; heard "Etude de figures"
  key e
  focus "^EXEMPLE 1$"
  key_to Tab "figure : curseur" 6
  key Return; heard "curseur sur A ; le point posé ici serait confondu avec A"
  key alt+F4
  focus "^SOMMAIRE$"

  # The diagram from the menu: the statement first, then a grey statement onto its box.
  key alt+1; heard "EXEMPLE 1"
  key s
  focus "schéma de la démonstration"
  heard "énoncé : Considérer un triangle ABC."
  key_to Tab "O est sur la médiatrice de [AC]" 2
  key space; heard "pris : O est sur la médiatrice de [AC]"
  key_to Tab "case 1 sur 8 : affirmation ; déduite de « Les médiatrices" 12
  key space; heard "case 1 sur 8 : O est sur la médiatrice de [AC]"
  key_to Tab "CONTINUER" 12
  key Return

  # The proof: every sentence onto its line, then VERIFIER and the mark.
  focus "rédaction de la démonstration"
  heard "énoncé : Considérer un triangle ABC."
  carry "O est sur la médiatrice de [AB] (d" 1
  carry "Or, si un point est sur la médiatrice" 2
  carry "donc OA = OB" 3
  carry "De même, O est sur la médiatrice de [AC]" 4
  carry "OA = OB et OA = OC donc OB = OC" 5
  carry "Or, si un point est à la même distance" 6
  carry "donc O est sur la médiatrice de [BC]" 7
  key_to Tab "VERIFIER" 12
  key Return; heard "Tous les textes ont été bien placés après 1 vérification: 20 sur 20"
  # The lines kept as right, every one, are read again in order.
  key_to shift+Tab "ligne 7 de la démonstration, juste : donc O est sur" 4
  key_to shift+Tab "ligne 6 de la démonstration, juste" 2
  # The keys that went into the figure standing in the window heard its pane named.
  grep -qF "volet de la figure" "$SPEECH" || { echo "Orca did not say: volet de la figure"; exit 1; }
  never_said "lecture seule"
  never_said "tableau de bord"
  exit 0' "$program"
status=$?
[[ -n ${ORCA_LOG:-} ]] && cp "$SPEECH" "$ORCA_LOG"
if [[ $status -eq 1 ]]; then
  echo "What Orca said:"; tail -40 "$SPEECH"
fi
[[ $status -eq 0 ]] && echo "Orca said every step, from the menu to the mark"
exit $status
