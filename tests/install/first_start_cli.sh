#!/usr/bin/env bash
# first_start_cli.sh PREFIX SCRATCH MANIFEST ASSETS
#
# The installed programs, started by a user with an empty home: their own
# program folder is made and filled from the installed files, a recipe they
# add is still there at the next start, XDG_DATA_HOME is honoured, --folder
# wins, and nothing under the prefix ever changes.
set -euo pipefail
prefix=$1 scratch=$2 manifest=$3 assets=$4
home=$scratch/home
user=$home/.local/share/pottiva

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
# The installed program as a user with nothing of their own yet.
cli() { env -u XDG_DATA_HOME HOME="$home" "$prefix/bin/pottiva-cli" "$@"; }

rm -rf "$scratch"
mkdir -p "$home"

# --version and --help say where the files go and make nothing.
# (Whole outputs are read first: a grep that stops early would break the pipe.)
version=$(cli --version)
grep -qx "Program folder: $user" <<<"$version" || fail "--version: $version"
grep -qx "Installed files: $prefix/share/pottiva" <<<"$version" || fail "--version: $version"
help=$(cli --help)
grep -q "^Usage: pottiva-cli" <<<"$help" || fail "--help"
# The desktop program answers them too, without a display.
if [ -x "$prefix/bin/pottiva" ]; then
  nodisplay=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_DATA_HOME HOME="$home")
  help=$("${nodisplay[@]}" "$prefix/bin/pottiva" --help) || fail "pottiva --help"
  grep -q "^Usage: pottiva \[OPTION\]" <<<"$help" || fail "pottiva --help: $help"
  version=$("${nodisplay[@]}" "$prefix/bin/pottiva" --version) || fail "pottiva --version"
  grep -qx "Program folder: $user" <<<"$version" || fail "pottiva --version: $version"
fi
[ ! -e "$home/.local" ] || fail "--version or --help made a folder"

# The first start makes the folder, private to the user, with every installed file.
cli names >"$scratch/names" || fail "names on the first start"
"$prefix/bin/pottiva-cli" --folder "$assets" names >"$scratch/shipped-names"
diff "$scratch/shipped-names" "$scratch/names" || fail "the first start does not list the shipped cookbook"
[ -s "$scratch/names" ] || fail "the shipped cookbook is empty"
[ "$(stat -c %a "$user")" = 700 ] || fail "the user's folder is not private: $(stat -c %a "$user")"
diff -r -x .pottiva.lock "$prefix/share/pottiva" "$user" || fail "the user's folder is not filled from the installed files"

# A recipe added there is there at the next start, which fills nothing anew.
types=$(cli types)
type=${types%%$'\n'*}
printf '[NAMN]\nInstalled tea\n[PORTIONER]\n2\n[TID]\n5\n[IND]\n1 bag of tea\n[GÖRA]\nSteep it.\n[TYP]\n%s\n' "$type" |
  cli add || fail "add"
grep -qx "Installed tea" <<<"$(cli names)" || fail "the added recipe is gone at the next start"
rm "$user/typer.txt"
cli names >/dev/null
[ ! -e "$user/typer.txt" ] || fail "a file the user deleted came back"

# XDG_DATA_HOME, when absolute, holds the folder instead.
xdg=$scratch/xdg
version=$(env XDG_DATA_HOME="$xdg" HOME="$home" "$prefix/bin/pottiva-cli" --version)
grep -qx "Program folder: $xdg/pottiva" <<<"$version" || fail "--version ignores XDG_DATA_HOME"
env XDG_DATA_HOME="$xdg" HOME="$home" "$prefix/bin/pottiva-cli" names >"$scratch/xdg-names"
diff "$scratch/shipped-names" "$scratch/xdg-names" || fail "the XDG_DATA_HOME folder is not filled"
[ -f "$xdg/pottiva/bocker.txt" ] || fail "no folder below XDG_DATA_HOME"
names=$(cd "$scratch" && env XDG_DATA_HOME=relative HOME="$home" "$prefix/bin/pottiva-cli" names)
grep -qx "Installed tea" <<<"$names" || fail "a relative XDG_DATA_HOME is not passed over"
[ ! -e "$scratch/relative" ] || fail "a relative XDG_DATA_HOME was used"

# --folder wins and is used as it is.
mkdir "$scratch/mine"
if cli --folder "$scratch/mine" names 2>/dev/null; then fail "--folder on an empty folder listed recipes"; fi
[ -z "$(ls -A "$scratch/mine")" ] || fail "--folder DIR was filled"

# Nothing under the prefix was written.
(cd "$prefix" && sha256sum --quiet --strict -c "$manifest") || fail "an installed file changed"
[ "$(find "$prefix" -type f | wc -l)" = "$(wc -l <"$manifest")" ] || fail "a file was added under the prefix"
echo "ok"
