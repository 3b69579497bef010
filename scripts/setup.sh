#!/usr/bin/env bash
# Sets up Ravik on a fresh Debian 12 machine and then either starts it or runs every test.
#   scripts/setup.sh run    install what is missing, build, start the program (the window ravik)
#   scripts/setup.sh test   install what is missing, build with warnings as errors, run all tests
#   scripts/setup.sh cli ARGS...   install, build, run ravik-cli with ARGS
#   scripts/setup.sh packages       print the Debian packages it installs, one a line
# The window needs a desktop session; on a machine without one, run it under a virtual display:
#   xvfb-run -a scripts/setup.sh run
# Runs as root or through sudo. BUILD_DIR chooses the build folder (default: build).
set -euo pipefail

mode=${1:-run}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build}

# The Debian packages, one a line in scripts/debian-packages.txt (CI checks that they cover the build).
mapfile -t packages < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' -e '/^$/d' "$root/scripts/debian-packages.txt")

install_missing() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo=sudo
    echo "Installerar: ${missing[*]}"
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# One configuration for run, test and cli, so that one after the other rebuilds only what changed.
# Warnings are errors everywhere: the compiler is Debian 12's, the one CI builds with.
configure_and_build() {
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRAVIK_WERROR=ON
    cmake --build "$build" --parallel "$(nproc)"
}

case "$mode" in
    packages)
        printf '%s\n' "${packages[@]}"
        exit 0
        ;;
esac

install_missing
case "$mode" in
    run)
        configure_and_build
        if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
            echo "Ingen skärm hittades (DISPLAY är inte satt). Starta Ravik i en skrivbordsmiljö, eller" >&2
            echo "på en dator utan skärm under en virtuell skärm: xvfb-run -a $0 run" >&2
            exit 1
        fi
        # The window starts the bundled data server itself when nothing answers on its port.
        exec "$build/ravik"
        ;;
    cli)
        configure_and_build
        shift
        exec "$build/cli/ravik-cli" "$@"
        ;;
    test)
        configure_and_build
        ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 300
        ;;
    *)
        echo "Användning: $0 run|test|cli ARGUMENT...|packages" >&2
        exit 2
        ;;
esac
