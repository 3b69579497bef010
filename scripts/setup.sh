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

configure_and_build() {
    local werror=$1
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRAVIK_WERROR="$werror"
    cmake --build "$build" --parallel "$(nproc)"
}

# The bundled data server: started for the program when nothing answers on its port, and stopped
# again when the program ends. Its database, with the uploaded calibrations, is kept between runs.
dataserver_port=${RAVIK_DATASERVER_PORT:-8087}
dataserver_pid=""

port_answers() {
    (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

start_dataserver() {
    port_answers "$dataserver_port" && return 0
    local data_dir=${XDG_DATA_HOME:-$HOME/.local/share}/ravik
    mkdir -p "$data_dir"
    "$build/server/ravik-dataserver" --port "$dataserver_port" --db "$data_dir/dataserver.sqlite" \
        >>"$data_dir/dataserver.log" 2>&1 &
    dataserver_pid=$!
    trap stop_dataserver EXIT
    for _ in $(seq 100); do
        port_answers "$dataserver_port" && return 0
        kill -0 "$dataserver_pid" 2>/dev/null || break
        sleep 0.1
    done
    echo "Dataservern kunde inte startas; se $data_dir/dataserver.log" >&2
}

stop_dataserver() {
    if [ -n "$dataserver_pid" ]; then
        kill -TERM "$dataserver_pid" 2>/dev/null && wait "$dataserver_pid" 2>/dev/null
        dataserver_pid=""
    fi
    return 0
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
        configure_and_build OFF
        if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
            echo "Ingen skärm hittades (DISPLAY är inte satt). Starta Ravik i en skrivbordsmiljö, eller" >&2
            echo "på en dator utan skärm under en virtuell skärm: xvfb-run -a $0 run" >&2
            exit 1
        fi
        # Not exec: the shell stays to stop the data server it started when the window closes.
        start_dataserver
        "$build/ravik"
        ;;
    cli)
        configure_and_build OFF
        shift
        exec "$build/cli/ravik-cli" "$@"
        ;;
    test)
        configure_and_build ON
        ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 300
        ;;
    *)
        echo "Användning: $0 run|test|cli ARGUMENT...|packages" >&2
        exit 2
        ;;
esac
