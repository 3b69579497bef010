#!/usr/bin/env bash
# Writes a fontconfig configuration that sees only the font files of the given installed Debian
# packages, so that a program run with FONTCONFIG_FILE=DIR/fonts.conf finds no other font of this
# machine. The system's rules (aliases such as sans-serif, hinting) still apply.
#   scripts/restricted-fonts.sh DIR PACKAGE...
# Prints DIR/fonts.conf. Fails when a package is not installed or holds no font file.
set -euo pipefail

if [ $# -lt 2 ]; then
    echo "Användning: $0 MAPP PAKET..." >&2
    exit 2
fi
dir=$(mkdir -p "$1" && cd "$1" && pwd)
shift

# The fonts as links in a folder of their own: a <dir> takes a whole folder, and the packages'
# fonts share theirs with other packages' (fonts-dejavu-core and -extra both fill dejavu/).
rm -rf "$dir/fonts" "$dir/cache"
mkdir -p "$dir/fonts" "$dir/cache"
for package in "$@"; do
    files=$(dpkg-query -L "$package" | grep -E '\.(ttf|otf|ttc|pfb|t1|pcf|pcf\.gz)$' || true)
    if [ -z "$files" ]; then
        echo "$package: inget installerat typsnitt" >&2
        exit 1
    fi
    while IFS= read -r f; do
        ln -sf "$f" "$dir/fonts/$(basename "$f")"
    done <<<"$files"
done

cat >"$dir/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>$dir/fonts</dir>
  <cachedir>$dir/cache</cachedir>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
</fontconfig>
EOF
echo "$dir/fonts.conf"
