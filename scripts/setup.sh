#!/usr/bin/env bash
# Sets up Ravik on a fresh Debian 12 machine and then either starts it or runs every test.
#   scripts/setup.sh run    install what is missing, build, start the program
#   scripts/setup.sh test   install what is missing, build with warnings as errors, run all tests
# Runs as root or through sudo. BUILD_DIR chooses the build folder (default: build).
set -euo pipefail

mode=${1:-run}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build}

packages=(g++ cmake ninja-build pkg-config
          qt6-base-dev qt6-charts-dev libgl-dev
          libcpp-httplib-dev libsqlite3-dev
          libgtest-dev libgmock-dev libbenchmark-dev
          fonts-dejavu-core)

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

configure_and_build() {
    local werror=$1
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRAVIK_WERROR="$werror"
    cmake --build "$build" --parallel "$(nproc)"
}

install_missing
case "$mode" in
    run)
        configure_and_build OFF
        # The window arrives with the main window; until then the program is ravik-cli.
        shift || true
        if [ $# -eq 0 ]; then set -- run; fi
        exec "$build/cli/ravik-cli" "$@"
        ;;
    test)
        configure_and_build ON
        ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 300
        ;;
    *)
        echo "Användning: $0 run|test" >&2
        exit 2
        ;;
esac
