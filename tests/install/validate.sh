#!/usr/bin/env bash
# validate.sh PREFIX DESKTOP_ID GUI
#
# The installed desktop entry, AppStream metainfo and manual pages pass the
# checks the desktops and Debian run on them. Exit 77 (skipped) when a
# checker is not installed (scripts/install-deps installs them).
set -euo pipefail
prefix=$1 id=$2 gui=$3

need=(man)
if [ "$gui" = ON ]; then need+=(desktop-file-validate appstreamcli); fi
for tool in "${need[@]}"; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is not installed" >&2
    exit 77
  fi
done

failed=0
for page in "$prefix"/share/man/man1/pottiva*.1*; do
  # What lintian runs: any warning of man or groff is a fault of the page.
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
  if [ -n "$warnings" ]; then
    echo "$page: $warnings" >&2
    failed=1
  fi
done
if [ "$gui" = ON ]; then
  desktop-file-validate "$prefix/share/applications/$id.desktop" || failed=1
  appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" || failed=1
fi
exit $failed
