#!/bin/sh
# Fails when a layer includes a header of a layer above it. The layers, from
# the bottom: design/; canvas/ with dialogs/; outputs/ beside editors/;
# shell/.
set -eu
cd "$(dirname "$0")/.."

status=0
# Each line: a folder, then the folders it must not include.
while read -r folder above; do
  [ -d "$folder" ] || continue
  pattern=$(echo "$above" | sed 's/ /|/g')
  hits=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]($pattern)/" "$folder" \
           --include='*.cpp' --include='*.h' || true)
  if [ -n "$hits" ]; then
    echo "$hits" | sed "s|\$|    ($folder/ must not include $above)|"
    status=1
  fi
done <<TABLE
design canvas shell dialogs outputs editors
canvas shell
dialogs shell
outputs shell editors
editors shell outputs
TABLE
if [ "$status" -ne 0 ]; then
  echo "check-includes: a layer includes a layer above it (see above)" >&2
else
  echo "check-includes: every layer includes only the layers below it"
fi
exit "$status"
