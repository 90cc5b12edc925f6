#!/usr/bin/env bash
# package_deb.sh CPACK BUILD SCRATCH DESKTOP_ID
#
# The Debian package of the tree as it is built (cpack installs, it does not
# build again): its Depends name the Qt 6, libcurl and font packages, it
# holds what a desktop needs, lintian finds no error in it, and unpacked into
# a scratch root its pottiva-cli starts a user with an empty home on the
# shipped cookbook.
set -euo pipefail
cpack=$1 build=$2 scratch=$3 id=$4

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

rm -rf "$scratch"
mkdir -p "$scratch/root" "$scratch/home"
if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log" >&2
  fail "cpack"
fi
debs=("$scratch"/out/pottiva_*.deb)
deb=${debs[0]}
[ -f "$deb" ] || fail "no package in $scratch/out"

depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libcurl4 fonts-liberation2; do
  grep -Eq "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends lacks $package: $depends"
done

dpkg-deb -x "$deb" "$scratch/root"
for f in usr/bin/pottiva usr/bin/pottiva-cli usr/share/pottiva/bocker.txt usr/share/pottiva/icon.gif \
  "usr/share/applications/$id.desktop" "usr/share/metainfo/$id.metainfo.xml" \
  "usr/share/icons/hicolor/48x48/apps/$id.png" usr/share/man/man1/pottiva-cli.1.gz \
  usr/share/doc/pottiva/copyright usr/share/doc/pottiva/changelog.gz; do
  [ -f "$scratch/root/$f" ] || fail "the package lacks $f"
done

user=$scratch/home/.local/share/pottiva
env -u XDG_DATA_HOME HOME="$scratch/home" "$scratch/root/usr/bin/pottiva-cli" names >"$scratch/names" ||
  fail "pottiva-cli names from the unpacked package"
[ -s "$scratch/names" ] || fail "no recipes listed"
diff -r -x .pottiva.lock "$scratch/root/usr/share/pottiva" "$user" || fail "the user's folder is not filled"

if command -v lintian >/dev/null; then
  status=0
  lintian --fail-on error "$deb" >"$scratch/lintian.log" 2>&1 || status=$?
  # It warns when it runs as root; that is not about the package.
  grep -v "running with root privileges" "$scratch/lintian.log" || true
  [ "$status" = 0 ] || fail "lintian reports an error"
else
  echo "lintian is not installed: the package was not checked with it" >&2
fi
echo "ok"
