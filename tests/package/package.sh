#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from the build folder, checks it the way Debian's tools do, unpacks
# it into a scratch root and starts the unpacked program from another folder.
# Usage: package.sh <cpack> <CPackConfig.cmake> <scratch folder>
set -uo pipefail

readonly cpack=$1 config=$2 work=$3
readonly app_id=io.github.pasapas.PasAPas
readonly skipped=77

for tool in "$cpack" dpkg-deb dpkg-shlibdeps dpkg lintian appstreamcli desktop-file-validate \
    file objdump ldd timeout; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: $tool is not installed (scripts/install-deps.sh test installs it)"
        exit $skipped
    fi
done

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
die() {
    echo "FAIL: $*"
    exit 1
}

rm -rf "$work"
mkdir -p "$work"
readonly root=$work/root

# ---- building the package ----

"$cpack" -G DEB --config "$config" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; die "cpack could not build the package"; }
debs=("$work"/out/*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || die "cpack made ${#debs[@]} packages, not one"
readonly deb=${debs[0]}
echo "package: ${deb##*/}"

# ---- control fields ----

dpkg-deb --info "$deb"
field() { dpkg-deb --field "$deb" "$1"; }
while read -r name expected; do
    [[ $(field "$name") == "$expected" ]] || fail "$name is '$(field "$name")', not '$expected'"
done <<TABLE
Package pasapas
Section education
Architecture $(dpkg --print-architecture)
TABLE

# ---- contents ----

dpkg-deb --contents "$deb" | awk '{ print $6 }' | sed 's|^\./||; s|/$||' >"$work/contents"
while read -r path; do
    grep -qx "$path" "$work/contents" || fail "the package has no $path"
done <<TABLE
usr/bin/pasapas
usr/lib/pasapas/plugins/pasapas-printing.so
usr/share/pasapas/introduction.rtf
usr/share/applications/$app_id.desktop
usr/share/metainfo/$app_id.metainfo.xml
usr/share/icons/hicolor/scalable/apps/pasapas.svg
usr/share/icons/hicolor/16x16/apps/pasapas.png
usr/share/icons/hicolor/32x32/apps/pasapas.png
usr/share/icons/hicolor/48x48/apps/pasapas.png
usr/share/icons/hicolor/64x64/apps/pasapas.png
usr/share/icons/hicolor/128x128/apps/pasapas.png
usr/share/icons/hicolor/256x256/apps/pasapas.png
usr/share/man/man1/pasapas.1.gz
usr/share/man/fr/man1/pasapas.1.gz
usr/share/doc/pasapas/copyright
usr/share/doc/pasapas/changelog.Debian.gz
usr/share/doc/pasapas/guide-auteur.md
usr/share/doc/pasapas/exemple.schema.json
usr/share/doc/pasapas/exemple7/exemple.json
usr/share/doc/pasapas/exemple7/exemple7.rtf
TABLE
# The pictures are compiled into the program: none is installed beside it.
! grep -q '^usr/share/pasapas/.*\.jpg$' "$work/contents" || fail "the package installs a picture the program never reads"
outside=$(grep -v -e '^usr$' -e '^usr/' -e '^$' "$work/contents")
[[ -z $outside ]] || fail "the package installs outside /usr: $outside"

# ---- Debian's checks: errors fail, warnings are shown ----

LC_ALL=C.UTF-8 lintian --fail-on error --display-info "$deb" 2>&1 | tee "$work/lintian.log"
[[ ${PIPESTATUS[0]} -eq 0 ]] || fail "lintian reports errors"
# What the package mends on top of lintian's errors.
for tag in hardening-no-bindnow binary-has-unneeded-section manpage-has-errors-from-man; do
    grep -q " $tag " "$work/lintian.log" && fail "lintian reports $tag"
done

# ---- the unpacked files ----

dpkg-deb -x "$deb" "$root" || die "dpkg-deb could not unpack the package"
readonly desktop=$root/usr/share/applications/$app_id.desktop
readonly metainfo=$root/usr/share/metainfo/$app_id.metainfo.xml

appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects the metainfo"
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the desktop entry"

# Every library the program loads directly must come from a package that Depends names,
# and no development package may be needed to run it.
mapfile -t depends < <(field Depends | sed -E 's/\([^)]*\)//g; s/[,|]/\n/g' | tr -d ' ' | sed '/^$/d')
echo "depends on: ${depends[*]}"
for dep in "${depends[@]}"; do
    [[ $dep == *-dev ]] && fail "Depends names the development package $dep"
done
# dpkg knows a library by one of its names: as found, resolved, with or without /usr.
owner() {
    local path name found
    for path in "$1" "$(realpath "$1")"; do
        for name in "$path" "/usr$path" "${path#/usr}"; do
            if found=$(dpkg -S "$name" 2>/dev/null); then
                echo "${found%%:*}"
                return
            fi
        done
    done
}
# The program and the print support it loads at the first print, from its own library folder.
for binary in usr/bin/pasapas usr/lib/pasapas/plugins/pasapas-printing.so; do
    while read -r soname; do
        path=$(ldd "$root/$binary" | awk -v name="$soname" '$1 == name { print $3 }')
        [[ -n $path ]] || { fail "$soname, which $binary needs, is not on this machine"; continue; }
        package=$(owner "$path")
        [[ -n $package ]] || { fail "no installed package holds $path"; continue; }
        printf '%s\n' "${depends[@]}" | grep -qx "$package" ||
            fail "$binary needs $soname from $package, which Depends does not name"
    done < <(objdump -p "$root/$binary" | awk '$1 == "NEEDED" { print $2 }')
done

# The desktop entry, the metainfo, the program and the icons must name one another.
entry() { sed -n "s/^$1=//p" "$desktop" | head -n 1; }
[[ -x $root/usr/bin/$(entry Exec) ]] ||
    fail "the desktop entry starts '$(entry Exec)', which is not in usr/bin"
[[ $(entry Categories) == "Education;Math;" ]] ||
    fail "the desktop entry's categories are '$(entry Categories)', not one main category, Education, with Math"
icon=$(entry Icon)
for folder in "$root"/usr/share/icons/hicolor/*/apps; do
    [[ -f $folder/$icon.png || -f $folder/$icon.svg ]] ||
        fail "the desktop entry's icon '$icon' is not in ${folder#"$root"/}"
done
grep -q "<id>$app_id</id>" "$metainfo" || fail "the metainfo's id is not $app_id"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not launch $app_id.desktop"

# A PNG must have the size its folder says, or icon themes pick the wrong one.
for png in "$root"/usr/share/icons/hicolor/*x*/apps/*.png; do
    folder=$(basename "$(dirname "$(dirname "$png")")")
    file -b "$png" | grep -q "^PNG image data, ${folder/x/ x }," ||
        fail "${png#"$root"/} is not a ${folder} PNG: $(file -b "$png")"
done
file -b "$root/usr/share/icons/hicolor/scalable/apps/pasapas.svg" | grep -q SVG ||
    fail "the scalable icon is not an SVG"

# ---- starting the unpacked program ----

# It has no way to end by itself yet: still running after 3 s, it has started.
mkdir -p "$work/elsewhere"
(cd "$work/elsewhere" && QT_QPA_PLATFORM=offscreen timeout -k 2 3 "$root/usr/bin/pasapas") \
    >"$work/run.log" 2>&1
status=$?
if [[ $status -ne 124 ]]; then
    cat "$work/run.log"
    fail "the unpacked program ended with status $status before 3 s"
fi

# A teacher starts from the seventh example's folder the package carries: it must check sound.
(cd "$work/elsewhere" && QT_QPA_PLATFORM=offscreen timeout -k 2 30 "$root/usr/bin/pasapas" \
    --verifier "$root/usr/share/doc/pasapas/exemple7") >"$work/verifier.log" 2>&1 ||
    { cat "$work/verifier.log"; fail "the seventh example the package carries does not check sound"; }

if [[ $failures -ne 0 ]]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "the package installs, passes Debian's checks and starts"
