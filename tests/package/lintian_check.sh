#!/bin/sh
# lintian on the Debian package, with the pedantic and experimental checks and the notes shown:
# any error or warning fails.
set -eu
deb=$(ls "$1"/mapbrowser_*.deb)
status=0
report=$(lintian --info --display-experimental --pedantic --fail-on error,warning "$deb" 2>&1) ||
  status=$?
printf '%s\n' "$report" | grep -v '^running with root privileges is not recommended!$' || true
exit "$status"
