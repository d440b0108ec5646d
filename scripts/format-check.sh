#!/usr/bin/env bash
# Checks that the C++ sources a change touches are formatted as .clang-format says, with the
# clang-format of Debian 12 (clang-format-14): other versions format some constructs differently.
#   scripts/format-check.sh              the files changed since the merge base with main (or
#                                        FORMAT_BASE), committed or not
#   scripts/format-check.sh FILE...      the files given
#   scripts/format-check.sh --fix [FILE...]  formats them in place instead
# Exits 1 and names the files that are not clean.
set -euo pipefail
cd "$(dirname "$0")/.."

fix=0
if [[ "${1:-}" == "--fix" ]]; then
    fix=1
    shift
fi

format=${CLANG_FORMAT:-clang-format-14}
if ! command -v "$format" >/dev/null; then
    echo "format-check: $format is not installed (apt-get install clang-format-14)" >&2
    exit 2
fi
if ! "$format" --version | grep -q 'version 14\.'; then
    echo "format-check: $format is not clang-format 14: $("$format" --version)" >&2
    exit 2
fi

files=()
if (($#)); then
    files=("$@")
else
    merge=
    for base in ${FORMAT_BASE:-main origin/main}; do
        merge=$(git merge-base HEAD "$base" 2>/dev/null) && break
    done
    if [[ -z "$merge" ]]; then
        echo "format-check: no merge base with ${FORMAT_BASE:-main}; name the files or set FORMAT_BASE" >&2
        exit 2
    fi
    # Added, copied, modified or renamed files, committed since the merge base or not yet.
    mapfile -t files < <({
        git diff --name-only --diff-filter=ACMR "$merge" --
        git ls-files --others --exclude-standard
    } | sort -u)
fi

dirty=()
for file in "${files[@]}"; do
    case "$file" in
    *.cpp | *.h | *.hpp | *.cc) ;;
    *) continue ;;
    esac
    [[ -f "$file" ]] || continue
    if ((fix)); then
        "$format" -i --style=file "$file"
    elif ! "$format" --style=file --dry-run -Werror "$file" >/dev/null 2>&1; then
        dirty+=("$file")
    fi
done

if ((${#dirty[@]})); then
    echo "format-check: not formatted as .clang-format says (scripts/format-check.sh --fix FILE):" >&2
    printf '  %s\n' "${dirty[@]}" >&2
    exit 1
fi
