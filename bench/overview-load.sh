#!/usr/bin/env bash
# The scripts' answer rate with and without readers of the overview pages: ravik-dataserver-load
# (area statistics, 32 connections) alone, then beside wrk reading a county page on 32
# connections, in alternating rounds on one server; prints each round and the medians.
#   bench/overview-load.sh BUILD_DIR [ROUNDS] [SECONDS] [PAGE]
set -euo pipefail
build=${1:?BUILD_DIR}
rounds=${2:-4}
seconds=${3:-8}
page=${4:-/oversikt/lan/14/}
folder=$(mktemp -d)
"$build/server/ravik-dataserver" --port 0 --db "$folder/db.sqlite" --seed-data "$(dirname "$0")/../server/data" \
    >"$folder/out" 2>/dev/null &
server=$!
trap 'kill $server; wait $server 2>/dev/null; rm -rf "$folder"' EXIT
for _ in $(seq 50); do grep -q lyssnar "$folder/out" 2>/dev/null && break; sleep 0.1; done
port=$(grep -o '127.0.0.1:[0-9]*' "$folder/out" | head -1 | cut -d: -f2)
rate() { "$build/server/ravik-dataserver-load" --port "$port" --connections 32 --seconds "$seconds" \
    | grep -o '[0-9]* förfrågningar/s' | cut -d' ' -f1; }
alone=() beside=() pages=()
for round in $(seq "$rounds"); do
    alone+=("$(rate)")
    wrk -t1 -c32 -d$((seconds + 2))s "http://127.0.0.1:$port$page" >"$folder/wrk" 2>&1 &
    reader=$!
    sleep 1
    beside+=("$(rate)")
    wait $reader
    pages+=("$(grep Requests/sec "$folder/wrk" | awk '{printf "%d", $2}')")
    echo "round $round: scripts alone ${alone[-1]}/s, beside the pages ${beside[-1]}/s (pages ${pages[-1]}/s)"
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
a=$(median "${alone[@]}") b=$(median "${beside[@]}") p=$(median "${pages[@]}")
echo "median: scripts alone $a/s, beside the pages $b/s ($(awk -v a="$a" -v b="$b" 'BEGIN {printf "%+.1f", 100 * (b - a) / a}') %), pages $p/s"
