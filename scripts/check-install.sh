#!/usr/bin/env bash
# Installs the game into a scratch root and plays it from there with the source and build trees
# out of reach, so that nothing but what the install put down can be what it runs on.
#
#   check-install.sh install BUILD_DIR SOURCE_DIR   cmake --install BUILD_DIR into the scratch root
#   check-install.sh deb PACKAGE SOURCE_DIR [BUILD_DIR]   the package unpacked by dpkg-deb -x
#
# The trees are hidden by mounting empty file systems over them in a mount namespace of this
# script's own; where it may not make one, it says why and exits 77 (ctest reads that as skipped).
set -euo pipefail

fail() { echo "check-install: $*" >&2; exit 1; }

if [ "${1:-}" = "--inside" ]; then
    # In the namespace: $2 the scratch folder, then the folders to hide.
    scratch=$2; shift 2
    for dir in "$@"; do mount -t tmpfs -o size=1m,mode=0755 quorvale-hidden "$dir"; done
    for dir in "$@"; do
        [ -z "$(ls -A "$dir")" ] || fail "$dir is still in reach"
    done
    root=$scratch/root
    bin=$root/usr/bin
    # Nothing a run writes (a save, the GL shader cache) lands in the real home.
    export HOME=$scratch/home XDG_DATA_HOME=$scratch/home/data XDG_CACHE_HOME=$scratch/home/cache
    mkdir -p "$HOME"
    # --online: the reachability probe stays off the network.
    play=(--headless --online --seconds 5)
    summary='^quorvale: headless run of 300 frames, 5\.000 s of game time'

    for program in quorvale quorvale-headless; do
        status=0
        "$bin/$program" "${play[@]}" --data-dir "$scratch/data-$program" >"$scratch/out" 2>&1 || status=$?
        [ $status -eq 0 ] || { cat "$scratch/out"; fail "$program exits $status"; }
        grep -q "$summary" "$scratch/out" || { cat "$scratch/out"; fail "$program printed no summary line"; }
        echo "installed $program: $(grep "$summary" "$scratch/out")"
    done

    # The window's text needs the font, found at run time: an off-screen picture draws it.
    shot=(--screenshot "$scratch/shot.png" --seconds 1 --online --data-dir "$scratch/data-shot")
    status=0
    env -u DISPLAY "$bin/quorvale" "${shot[@]}" >"$scratch/out" 2>&1 || status=$?
    [ $status -eq 0 ] && [ -s "$scratch/shot.png" ] || { cat "$scratch/out"; fail "the off-screen picture failed ($status)"; }
    echo "installed quorvale, off-screen: $(grep '^quorvale: window run' "$scratch/out")"
    # And without the system's font it is refused, naming the paths tried.
    fonts=/usr/share/fonts/truetype/dejavu
    mount -t tmpfs -o size=1m,mode=0755 quorvale-hidden "$fonts"
    status=0
    env -u DISPLAY "$bin/quorvale" "${shot[@]}" >"$scratch/out" 2>&1 || status=$?
    umount "$fonts"
    expected="cannot find the font DejaVuSans.ttf (looked for $root/usr/share/quorvale/assets/Fonts/DejaVuSans.ttf and $fonts/DejaVuSans.ttf"
    [ $status -ne 0 ] && grep -qF "$expected" "$scratch/out" ||
        { cat "$scratch/out"; fail "without the font: exit $status, expected a failure and: $expected"; }
    echo "without the font: $(cat "$scratch/out")"

    # Without its designer data the program says where it looked, and stops as start-up failures do.
    mv "$root/usr/share/quorvale/assets" "$scratch/assets-aside"
    status=0
    "$bin/quorvale" "${play[@]}" --data-dir "$scratch/data-none" >"$scratch/out" 2>&1 || status=$?
    mv "$scratch/assets-aside" "$root/usr/share/quorvale/assets"
    expected="quorvale: no assets folder: looked in $root/usr/share/quorvale/assets and $bin/assets"
    [ $status -eq 1 ] && grep -qxF "$expected" "$scratch/out" ||
        { cat "$scratch/out"; fail "without assets: exit $status, expected 1 and: $expected"; }
    echo "without assets: $(cat "$scratch/out")"
    exit 0
fi

mode=${1:-}
[ $# -ge 3 ] || fail "usage: $0 install BUILD_DIR SOURCE_DIR | deb PACKAGE SOURCE_DIR [BUILD_DIR]"
source_dir=$(realpath "$3")
hide=("$source_dir")
case "$mode" in
    install) build_dir=$(realpath "$2") ;;
    deb) package=$(realpath "$2"); build_dir=$(realpath "${4:-$source_dir}") ;;
    *) fail "unknown mode $mode" ;;
esac
case "$build_dir/" in "$source_dir"/*) ;; *) hide+=("$build_dir") ;; esac

scratch=$(mktemp -d "${TMPDIR:-/tmp}/quorvale-install.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
for dir in "${hide[@]}"; do
    case "$scratch/" in "$dir"/*) fail "the scratch folder $scratch lies inside $dir" ;; esac
done
root=$scratch/root

if [ "$mode" = install ]; then
    "${CMAKE:-cmake}" --install "$build_dir" --prefix "$root/usr" >"$scratch/install.log" ||
        { cat "$scratch/install.log"; fail "cmake --install failed"; }
else
    dpkg-deb -x "$package" "$root"
    depends=$(dpkg-deb -f "$package" Depends)
    for need in fonts-dejavu-core libc6; do
        [[ ", $depends," == *", $need"[\ ,]* ]] || fail "the package does not depend on $need: $depends"
    done
    [ "$(dpkg-deb -f "$package" Section)" = games ] || fail "the package's section is not games"
    echo "package $(basename "$package"): $(stat -c %s "$package") bytes; Depends: $depends"
fi

for file in usr/bin/quorvale usr/bin/quorvale-headless usr/share/quorvale/assets/ParameterContainer.json \
    usr/share/applications/quorvale.desktop usr/share/icons/hicolor/scalable/apps/quorvale.svg \
    usr/share/icons/hicolor/48x48/apps/quorvale.png usr/share/icons/hicolor/128x128/apps/quorvale.png; do
    [ -e "$root/$file" ] || fail "not installed: $file"
done
# Each bitmap is a PNG of the size its folder names.
for size in 48 128; do
    /usr/bin/python3 -c 'import struct, sys
head = open(sys.argv[1], "rb").read(24)
sys.exit(not (head[:8] == b"\x89PNG\r\n\x1a\n" and struct.unpack(">II", head[16:24]) == (int(sys.argv[2]),) * 2))' \
        "$root/usr/share/icons/hicolor/${size}x${size}/apps/quorvale.png" $size || fail "the ${size}x${size} icon is not a PNG of that size"
done
desktop-file-validate "$root/usr/share/applications/quorvale.desktop" ||
    fail "quorvale.desktop is not a valid desktop entry"
/usr/bin/python3 -c 'import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])' \
    "$root/usr/share/icons/hicolor/scalable/apps/quorvale.svg" || fail "quorvale.svg is not well-formed"

# root makes a mount namespace outright; anyone else through a user namespace of their own.
if [ "$(id -u)" -eq 0 ]; then unshare_opts=(--mount --propagation private); else unshare_opts=(--map-root-user --mount); fi
if ! unshare "${unshare_opts[@]}" true 2>"$scratch/unshare.log" ||
    ! unshare "${unshare_opts[@]}" mount -t tmpfs -o size=1m quorvale-probe "$scratch" 2>>"$scratch/unshare.log"; then
    echo "skipped: cannot hide the trees in a mount namespace: $(tr '\n' ' ' <"$scratch/unshare.log")"
    exit 77
fi
unshare "${unshare_opts[@]}" "$BASH" "$(realpath "$0")" --inside "$scratch" "${hide[@]}"
