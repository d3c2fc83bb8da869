#!/usr/bin/env bash
# Prints the names of KORVEL's subcommands, one a line, as `korvel --help` lists them.
# Usage: subcommands.sh KORVEL
set -euo pipefail
"$1" --help | awk '/^Subcommands:$/ { listing = 1; next } listing && /^  [^ ]/ { print $1; next } listing && !/^  / { listing = 0 }'
