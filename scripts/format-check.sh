#!/usr/bin/env bash
# Checks that C++ sources are formatted as .clang-format says, with the clang-format of Debian 12
# (clang-format-14): other versions format some constructs differently.
#   scripts/format-check.sh                  the lines changed since the merge base with main (or
#                                            FORMAT_BASE), committed or not, and new files whole
#   scripts/format-check.sh FILE...          the files named, whole
#   scripts/format-check.sh --all            every tracked source (what CI runs)
#   scripts/format-check.sh --fix [--all | FILE...]  formats the same in place instead
# The tree is kept formatted whole, so CI checks every tracked source; the default (a change's
# own lines) is the quick look before a commit. Exits 1 and names what is not clean.
set -euo pipefail
cd "$(dirname "$0")/.."

fix=0
if [[ "${1:-}" == "--fix" ]]; then
    fix=1
    shift
fi

format=${CLANG_FORMAT:-clang-format-14}
format_diff=${CLANG_FORMAT_DIFF:-clang-format-diff-14}
if ! command -v "$format" >/dev/null || ! command -v "$format_diff" >/dev/null; then
    echo "format-check: $format and $format_diff are needed (apt-get install clang-format-14)" >&2
    exit 2
fi
if ! "$format" --version | grep -q 'version 14\.'; then
    echo "format-check: $format is not clang-format 14: $("$format" --version)" >&2
    exit 2
fi

is_source() {
    case "$1" in
    *.cpp | *.h | *.hpp | *.cc) [[ -f "$1" ]] ;;
    *) return 1 ;;
    esac
}

# Whole files: the ones named, or the new ones of a change.
check_whole() {
    local dirty=()
    for file in "$@"; do
        is_source "$file" || continue
        if ((fix)); then
            "$format" -i --style=file "$file"
        elif ! "$format" --style=file --dry-run -Werror "$file" >/dev/null 2>&1; then
            dirty+=("$file")
        fi
    done
    if ((${#dirty[@]})); then
        echo "format-check: not formatted as .clang-format says (scripts/format-check.sh --fix FILE):" >&2
        printf '  %s\n' "${dirty[@]}" >&2
        return 1
    fi
}

if [[ "${1:-}" == "--all" ]]; then
    mapfile -t all < <(git ls-files -- '*.cpp' '*.h' '*.hpp' '*.cc')
    if ((fix)); then
        printf '%s\0' "${all[@]}" | xargs -0 -n 50 -P "$(nproc)" "$format" -i --style=file
        exit
    fi
    # In parallel: one clang-format a batch of files, each naming what it would change.
    dirty=$(printf '%s\0' "${all[@]}" |
        xargs -0 -n 50 -P "$(nproc)" "$format" --style=file --dry-run 2>&1 |
        sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: .*-Wclang-format-violations.*/\1/p' | sort -u)
    if [[ -n "$dirty" ]]; then
        echo "format-check: not formatted as .clang-format says (scripts/format-check.sh --fix FILE):" >&2
        printf '  %s\n' $dirty >&2
        exit 1
    fi
    echo "format-check: ${#all[@]} sources formatted as .clang-format says"
    exit
fi

if (($#)); then
    check_whole "$@"
    exit
fi

merge=
for base in ${FORMAT_BASE:-main origin/main}; do
    merge=$(git merge-base HEAD "$base" 2>/dev/null) && break
done
if [[ -z "$merge" ]]; then
    echo "format-check: no merge base with ${FORMAT_BASE:-main}; name the files or set FORMAT_BASE" >&2
    exit 2
fi

status=0
mapfile -t added < <({
    git diff --name-only --diff-filter=A "$merge" --
    git ls-files --others --exclude-standard
} | sort -u)
check_whole "${added[@]}" || status=1

mapfile -t changed < <(git diff --name-only --diff-filter=MR "$merge" -- | sort -u)
sources=()
for file in "${changed[@]}"; do
    is_source "$file" && sources+=("$file")
done
if ((${#sources[@]})); then
    if ((fix)); then
        git diff -U0 --no-color "$merge" -- "${sources[@]}" | "$format_diff" -p1 -style=file -i
    else
        result=$(git diff -U0 --no-color "$merge" -- "${sources[@]}" | "$format_diff" -p1 -style=file)
        if [[ -n "$result" ]]; then
            echo "format-check: changed lines not formatted as .clang-format says (scripts/format-check.sh --fix):" >&2
            printf '%s\n' "$result" >&2
            status=1
        fi
    fi
fi
exit $status
