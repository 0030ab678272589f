#!/bin/sh
# The texts of the Windows zip as scripts/windows-docs makes them: the manual rendered for
# Windows without warnings and without the Linux build's parts, the README's notes on the
# stops at the start and on cmd.exe, and neither naming a file that the zip does not hold.
# Usage: windows_texts_check.sh SOURCE_DIR
set -eu
top=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$top/scripts/windows-docs" "$work"
manual=$work/MANUAL.txt
readme=$work/README.txt
failed=0
fail() {
  echo "$*"
  failed=1
}

warnings=$(groff -man -Tascii -ww -z -rwindows=1 "$top/doc/mapbrowser.1" 2>&1)
[ -z "$warnings" ] || fail "the Windows manual renders with warnings: $warnings"

# What must be in a text, and what must not, as fixed strings that may span a line end.
flat() { tr -s '\r\n ' '   ' <"$1"; }
has() {
  file=$1
  shift
  for text; do flat "$file" | grep -qF -- "$text" || fail "$(basename "$file") lacks: $text"; done
}
lacks() {
  file=$1
  shift
  for text; do
    ! flat "$file" | grep -qF -- "$text" || fail "$(basename "$file") has: $text"
  done
}

# Both texts: a batch file cannot start a program elsewhere by its path, and PATH can; the
# PowerShell forms beside the cmd ones; a double-click from Explorer; the limit of maps.
for text in "$manual" "$readme"; do
  has "$text" "cannot be started by its path" "set PATH=C:\\Games\\YourPort;%PATH%" \
    "\$env:MAPBROWSER_COMSPEC = " "\$LASTEXITCODE" "double-click" "Explorer" "3,548 maps"
done
has "$manual" "/?, -h, --help" "Ctrl-Break" ".BAT and .CMD" "CONSOLE EVENTS" \
  "MAPBROWSER_COMSPEC" "amp&er.map" "Program Files" "Windows' limit of 260 characters" \
  "QuickEdit" "README.txt"
# The terminal's locale and CLS "on a terminal only" are the Linux build's.
lacks "$manual" "TMPDIR" "/tmp" "stty" "reset(1)" "libexec" "#!/bin/sh" "SIGKILL" "SIGTERM" \
  "SIGNALS" "kill -" "COMSPEC=/" "TERM " "COLORTERM" "LC_CTYPE" "Linux" "source tree" "FIFO" \
  "echo \$?" "locale" "terminal only"
# COMSPEC's own entry is the Linux build's; on Windows it is only said not to be asked.
! grep -qE '^ +COMSPEC' "$manual" || fail "MANUAL.txt has an entry for COMSPEC"

has "$readme" "Illegal function call" "260 characters" "Device I/O error" "Program Files" \
  "amp&er.map" "car^et.map" "mapbrowser.exe /?"
lacks "$readme" "does well where every map has an 8.3" "written for Linux" "the project's README" \
  "man mapbrowser" "press a key"

# Every document that the two texts point to is in the zip.
for file in "$manual" "$readme"; do
  documents='\b(readme|manual|install|licen[cs]e|copying|changelog)(\.[a-z]+)?\b'
  for named in $(grep -oiE "$documents|\\b[a-z_-]+\\.(md|1|html)\\b" "$file" | sort -u); do
    case $named in
      README.txt | MANUAL.txt | manual) ;;
      *) fail "$(basename "$file") names $named, which the zip does not hold" ;;
    esac
  done
done

# The manual page of the Linux build keeps none of the Windows parts.
linux=$(groff -man -Tascii -P-cbou "$top/doc/mapbrowser.1" 2>&1)
for text in "MAPBROWSER_COMSPEC" ".CMD" "Program Files" "CONSOLE EVENTS" "mapshell.exe" "/?"; do
  ! printf '%s\n' "$linux" | grep -qF -- "$text" || fail "the Linux manual has: $text"
done
exit "$failed"
