#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one test program against a print server of its own whose one queue, the default, is a PDF
# printer (cups-pdf), then takes the server down and removes everything it made. The server, its
# queue, its spool and the printer's PDFs live in one private folder; cups-pdf reads its settings
# from a fixed place, so the test's settings are mounted over that file in a mount namespace of
# the server's own, seen by nothing else on the machine.
# The program learns where the server and the printer's PDFs are from CUPS_SERVER and
# PASAPAS_PDF_PRINTER_OUT; its temporary files go to PASAPAS_PDF_PRINTER_TMP (its TMPDIR).
# usage: pdf-printer.sh <program> [arguments...]
set -euo pipefail

# CTest's skip code: a machine that cannot run the printer skips, saying why.
skip() {
  echo "skipped: $1" >&2
  exit 77
}
for tool in cupsd lpadmin lpstat unshare; do
  command -v "$tool" >/dev/null || skip "$tool is missing (bash scripts/install-deps.sh test installs it)"
done
backend=/usr/lib/cups/backend/cups-pdf
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
[[ -e $backend && -e $ppd ]] || skip "the PDF printer cups-pdf is missing (printer-driver-cups-pdf)"
# cups-pdf refuses to run but as root, and only a server started as root runs it as root.
[[ $(id -u) -eq 0 ]] || skip "the PDF printer cups-pdf only runs under a print server started as root"
unshare --mount --propagation private true 2>/dev/null ||
  skip "no private mount namespace here, where the printer's settings could be given"

# Short: the server's socket path must fit in 107 bytes.
work=$(mktemp -d /tmp/pasapas-printer.XXXXXX)
server=""
finish() {
  if [[ -n $server ]]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap finish EXIT
chmod 0755 "$work"
mkdir -p "$work"/{conf/ppd,spool,cache,state,out,pdf-spool,program-tmp}
# The filters run as the server's unprivileged user and write their temporary files here.
mkdir -m 1777 "$work/tmp"

cat >"$work/cupsd.conf" <<EOF
Listen $work/cups.sock
LogLevel info
Browsing No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
    Allow all
  </Limit>
</Policy>
EOF
cat >"$work/cups-files.conf" <<EOF
ServerRoot $work/conf
RequestRoot $work/spool
TempDir $work/tmp
CacheDir $work/cache
StateDir $work/state
ServerBin /usr/lib/cups
DataDir /usr/share/cups
ErrorLog $work/error_log
AccessLog $work/access_log
PageLog $work/page_log
SystemGroup root
EOF
cat >"$work/cups-pdf.conf" <<EOF
Out $work/out
AnonDirName $work/out
Spool $work/pdf-spool
Log $work
Grp root
EOF

unshare --mount --propagation private sh -c \
  'mount --bind "$1/cups-pdf.conf" /etc/cups/cups-pdf.conf && exec cupsd -f -c "$1/cupsd.conf" -s "$1/cups-files.conf"' \
  server "$work" >"$work/server.log" 2>&1 &
server=$!

export CUPS_SERVER="$work/cups.sock"
for _ in $(seq 100); do
  lpstat -r >/dev/null 2>&1 && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
if ! lpstat -r >/dev/null 2>&1; then
  echo "the print server did not start:" >&2
  cat "$work/server.log" "$work/error_log" >&2 2>/dev/null || true
  exit 1
fi
# The program's PDF reaches cups-pdf as PostScript. Made by Ghostscript, that PostScript loses
# which letter each glyph is, and the text of the printer's PDF can no longer be read back; made
# by cairo, it keeps them. lpadmin warns that drivers will go one day: the queue is made all the
# same.
if ! lpadmin -p pasapas-pdf -v cups-pdf:/ -P "$ppd" -o pdftops-renderer-default=pdftocairo -E \
  2>"$work/lpadmin.log" || ! lpadmin -d pasapas-pdf 2>>"$work/lpadmin.log"; then
  echo "the PDF printer's queue could not be made:" >&2
  cat "$work/lpadmin.log" "$work/error_log" >&2 2>/dev/null || true
  exit 1
fi

export PASAPAS_PDF_PRINTER_OUT="$work/out"
export PASAPAS_PDF_PRINTER_TMP="$work/program-tmp"
export TMPDIR="$work/program-tmp"
status=0
"$@" || status=$?
if [[ $status -ne 0 ]]; then
  echo "the print server's log:" >&2
  grep -E '^E ' "$work/error_log" >&2 || true
fi
exit "$status"
