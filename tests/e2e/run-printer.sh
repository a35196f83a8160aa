#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command with a printing system of its own: a private CUPS daemon (its own configuration,
# spool, cache and log folders, reached through its own socket) whose default and only printer
# is Debian's PDF printer. The machine's own printing is left as it was, and the daemon is ended
# when the command ends. The command gets CUPS_SERVER and CUPS_USER, and QUILLTAG_E2E_PDF_DIR,
# where the printed PDF files appear (the PDF printer's folder for users it does not know, so
# nothing lands in a home folder); the files of the run are removed afterwards.
# Usage: run-printer.sh COMMAND [ARGUMENTS...]; exits 77 (skipped) when not run as root.
set -uo pipefail

backend=/usr/lib/cups/backend/cups-pdf
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
pdf_dir=/var/spool/cups-pdf/ANONYMOUS
if [[ ! -x /usr/sbin/cupsd || ! -e "$backend" || ! -d "$pdf_dir" ]]; then
    echo "run-printer: CUPS or its PDF printer is not installed (scripts/install-deps.sh test)" >&2
    exit 1
fi
# The PDF printer's backend runs as root, so only a daemon started by root can use it.
if [[ $(id -u) -ne 0 ]]; then
    echo "run-printer: the PDF printer needs a CUPS daemon started as root" >&2
    exit 77
fi

work=$(mktemp -d /tmp/quilltag-cups.XXXXXX)
chmod 755 "$work"
before=$(ls -A "$pdf_dir")
daemon=
finish() {
    if [[ -n "$daemon" ]]; then
        kill "$daemon" 2>/dev/null
        for _ in $(seq 50); do
            kill -0 "$daemon" 2>/dev/null || break
            sleep 0.1
        done
        kill -9 "$daemon" 2>/dev/null
    fi
    # The PDF files of this run, whatever the command left.
    comm -13 <(echo "$before") <(ls -A "$pdf_dir") | while read -r file; do
        rm -f "$pdf_dir/$file"
    done
    rm -rf "$work"
}
trap finish EXIT

mkdir -p "$work"/{root,spool,cache,state,log,tmp}
# The filters run as the daemon's unprivileged user and write their temporary files here.
chmod 1777 "$work/tmp"
cat >"$work/root/cups-files.conf" <<EOF
ServerRoot $work/root
RequestRoot $work/spool
CacheDir $work/cache
StateDir $work/state
TempDir $work/tmp
AccessLog $work/log/access_log
ErrorLog $work/log/error_log
PageLog $work/log/page_log
Printcap $work/printcap
EOF
# Reached only through its socket; no sharing, no browsing, no web pages; anyone on the machine
# who can reach the socket may print and administer, which the test needs and nobody else sees.
cat >"$work/root/cupsd.conf" <<EOF
Listen $work/cups.sock
LogLevel info
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF

print_log() {
    echo "run-printer: --- cupsd error_log ---" >&2
    tail -n 40 "$work/log/error_log" >&2 2>/dev/null
}

/usr/sbin/cupsd -f -c "$work/root/cupsd.conf" -s "$work/root/cups-files.conf" \
    >"$work/log/cupsd.out" 2>&1 &
daemon=$!
export CUPS_SERVER="$work/cups.sock"
ready=0
for _ in $(seq 100); do
    if lpstat -r 2>/dev/null | grep -q "is running"; then
        ready=1
        break
    fi
    sleep 0.1
done
if [[ $ready -eq 0 ]]; then
    echo "run-printer: the CUPS daemon did not start" >&2
    cat "$work/log/cupsd.out" >&2
    print_log
    exit 1
fi
# Debian's advice for this printer: its PostScript step by pdftocairo, which keeps the text of
# the page readable in the PDF (the default step turns the glyphs into nameless pictures).
if ! lpadmin -p QuilltagPDF -E -v cups-pdf:/ -P "$ppd" \
    -o pdftops-renderer-default=pdftocairo 2>"$work/log/lpadmin.out" ||
    ! lpadmin -d QuilltagPDF 2>>"$work/log/lpadmin.out"; then
    echo "run-printer: the PDF printer could not be set up" >&2
    cat "$work/log/lpadmin.out" >&2
    print_log
    exit 1
fi

# A user name the system does not know sends the PDF files to the printer's anonymous folder.
export CUPS_USER=quilltag-e2e QUILLTAG_E2E_PDF_DIR="$pdf_dir"
"$@"
status=$?
[[ $status -ne 0 ]] && print_log
exit $status
