#!/bin/sh
# make-spoken-numbers.sh ESPEAK FIRST LAST FOLDER: one WAV per number from FIRST to LAST in FOLDER,
# each the number spoken by the speech synthesiser with its voice and speed pinned, so that two
# builds make the same bytes.
set -u
if [ "$#" -ne 4 ]; then
    echo "usage: make-spoken-numbers.sh ESPEAK FIRST LAST FOLDER" >&2
    exit 2
fi
espeak=$1
first=$2
last=$3
folder=$4
case "$first$last" in
    *[!0-9]*|"")
        echo "make-spoken-numbers.sh: FIRST and LAST must be whole numbers 0 or above, got '$first' and '$last'" >&2
        exit 2 ;;
esac
if [ "$first" -gt "$last" ]; then
    echo "make-spoken-numbers.sh: FIRST ($first) is above LAST ($last)" >&2
    exit 2
fi
mkdir -p "$folder" || exit 1
n=$first
while [ "$n" -le "$last" ]; do
    # Written under a scratch name first: a number that fails leaves no file the build could
    # take for done.
    if ! "$espeak" -v en -s 260 -w "$folder/$n.wav.part" "$n"; then
        rm -f "$folder/$n.wav.part"
        echo "make-spoken-numbers.sh: the number $n failed: $espeak -v en -s 260 -w $folder/$n.wav \"$n\"" >&2
        exit 1
    fi
    mv -f "$folder/$n.wav.part" "$folder/$n.wav" || exit 1
    n=$((n + 1))
done
