#!/bin/sh
# Checks that the C++ sources follow .clang-format (clang-format 14); changes
# nothing. Prints each place that differs and fails when there is one. To
# format a file instead: clang-format -i <file>.
set -eu
cd "$(dirname "$0")/.."
format=${CLANG_FORMAT:-clang-format}
command -v "$format" >/dev/null 2>&1 || { echo "check-format: $format is not installed" >&2; exit 2; }

list=$(mktemp)
trap 'rm -f "$list"' EXIT
git ls-files -- 'design/*' 'canvas/*' 'shell/*' 'dialogs/*' 'outputs/*' 'editors/*' 'tests/*' 'fuzz/*' \
  'benchmarks/*' 'tools/*' | grep -E '\.(cpp|h)$' >"$list" || true

if ! tr '\n' '\0' <"$list" | xargs -0 -r "$format" --style=file --dry-run --Werror 2>&1 | grep -E 'error:'; then
  echo "check-format: every source follows .clang-format"
  exit 0
fi
echo "check-format: the places above differ from .clang-format" >&2
exit 1
