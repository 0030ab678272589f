#!/bin/sh
# hardening-check on the programs of the Debian package. Control-flow protection is marked in
# a program only when every object linked in has it, the C library's start files too; where
# those lack it (Debian 12), no program can show it, and that check is left out.
set -eu
deb=$(ls "$1"/mapbrowser_*.deb)
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
options=
start_files=$(${CXX:-c++} -print-file-name=Scrt1.o)
readelf -n "$start_files" | grep -q IBT || options=--nocfprotection
hardening-check $options "$unpacked/usr/bin/mapbrowser" "$unpacked/usr/libexec/mapbrowser/mapshell"
