#!/usr/bin/env bash
# Runs master-server-local on a free port of 127.0.0.1, registers a host with master-server-probe
# while it keeps running, lists the game type with a second probe and checks the listing shows the
# host's name, players, port and an address. Every step is bounded in time.
set -euo pipefail
local_server=$1
probe=$2
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
"$local_server" --seconds 30 >"$work/server.txt" &
port=""
for _ in $(seq 1 100); do
  port=$(sed -n 's/^master-server-local: listening on 127.0.0.1:\([0-9]*\) .*/\1/p' "$work/server.txt")
  [ -n "$port" ] && break
  sleep 0.05
done
[ -n "$port" ] || { echo "the server did not start"; cat "$work/server.txt"; exit 1; }
"$probe" "127.0.0.1:$port" register Arcade "Corva Night" "two seats left" --seconds 6 >"$work/register.txt" &
registering=$!
for _ in $(seq 1 100); do
  grep -q '^event OnMasterServerEvent 3$' "$work/register.txt" && break
  sleep 0.05
done
"$probe" "127.0.0.1:$port" list Arcade --seconds 5 | tee "$work/list.txt"
wait $registering
cat "$work/register.txt"
grep -q '^event OnMasterServerEvent 4$' "$work/list.txt"
grep -q '^1 host(s) of "Arcade":$' "$work/list.txt"
game_port=$(sed -n 's/.*(game port \([0-9]*\))$/\1/p' "$work/register.txt")
grep -Eq "^  \"Corva Night\" players 1/9 port $game_port addresses [0-9.,]+ comment \"two seats left\"$" "$work/list.txt"
grep -q '^registered with row identifier 1$' "$work/register.txt"
echo "end to end: PASS"
