#!/bin/sh
# Stands in for the desktop's URL opener: writes its argument count and arguments, each ended by
# a NUL byte, to the file named by CORVA_URL_RECORD.
printf '%s\0' "$#" "$@" > "$CORVA_URL_RECORD.part" && mv "$CORVA_URL_RECORD.part" "$CORVA_URL_RECORD"
