#!/usr/bin/env bash
# Writes korvel.1.gz from the built program: help2man reads `korvel --help` and `--version`; the
# sections it cannot know come from korvel.h2m, each subcommand's own --help, and the editor's list of
# keys and clicks (the one its F1 window shows).
#
# Usage: make_man_page.sh KORVEL LIST_SHORTCUTS INCLUDE.h2m OUTPUT.1.gz
set -euo pipefail
korvel=$1 list_shortcuts=$2 include=$3 output=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Help text as man page text: a leading dot or quote would be read as a request, a backslash as an
# escape, and a leading "[" or "/" as a section or pattern of the include file.
roff() { sed -e 's/\\/\\e/g' -e "s|^\\([.'[/]\\)|\\\\\&\\1|"; }

subcommands=$("$(dirname "$0")/subcommands.sh" "$korvel")
{
  echo "[SUBCOMMANDS]"
  for name in $subcommands; do
    echo ".SS \"korvel $name\""
    echo ".nf"
    "$korvel" "$name" --help | roff
    echo ".fi"
  done
  if ! "$list_shortcuts"; then
    echo "make_man_page.sh: the window's shortcuts and its list of keys differ" >&2
  fi
  # The include file's opening comment stops at its first section.
  sed -n '/^\[/,$p' "$include"
} > "$work/korvel.h2m"

help2man --no-info --section=1 --source="KORVEL 1.0.2" --manual="User Commands" \
  --name="turn a drawn profile into a surface of revolution" \
  --include="$work/korvel.h2m" --output="$work/korvel.1" "$korvel"
gzip -9n < "$work/korvel.1" > "$output"
