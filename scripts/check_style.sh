#!/usr/bin/env bash
# The style stage of the test command, for every file of its kind that the
# repository holds, so that no new file or folder falls out of it: the shell
# scripts (known by their name or their first line) pass shellcheck, the Python
# helpers pyflakes (which fails on a syntax error too), and the C++ sources are
# formatted as .clang-format says (clang-format 14 of Debian 12 and 19 of
# Debian 13 format them alike). The files are those git holds and those added
# but not yet committed (what .gitignore leaves out stays out); where the tree
# is no git checkout (an unpacked archive), every file in it but the builds.
# Usage: scripts/check_style.sh
set -uo pipefail
cd "$(dirname "$0")/.." || { echo "style: cannot enter the project's folder" >&2; exit 1; }

for tool in shellcheck pyflakes3 clang-format; do
    command -v "$tool" >/dev/null || { echo "not run: $tool is not installed" >&2; exit 1; }
done

repository_files() {
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        local file
        git ls-files -z --cached --others --exclude-standard |
            while IFS= read -r -d '' file; do [ -f "$file" ] && echo "$file"; done
    else
        find . \( -path ./build -o -path ./.git \) -prune -o -type f -print | sed 's|^\./||'
    fi
}

scripts=() python=() sources=()
while IFS= read -r file; do
    case $file in
    *.cpp | *.h) sources+=("$file") ;;
    *.sh) scripts+=("$file") ;;
    *.py) python+=("$file") ;;
    *)
        first=
        IFS= read -r first <"$file" 2>/dev/null || true
        case $first in
        '#!'*python*) python+=("$file") ;;
        '#!'*/sh | '#!'*bash*) scripts+=("$file") ;;
        esac
        ;;
    esac
done < <(repository_files | LC_ALL=C sort)
if [ ${#sources[@]} -eq 0 ] || [ ${#scripts[@]} -eq 0 ]; then
    echo "not run: no C++ sources or scripts found in the repository" >&2
    exit 1
fi

failed=0
shellcheck -x "${scripts[@]}" || failed=1
[ ${#python[@]} -eq 0 ] || pyflakes3 "${python[@]}" || failed=1
clang-format --dry-run --Werror "${sources[@]}" || failed=1
[ "$failed" -eq 0 ] || exit 1
echo "${#scripts[@]} scripts, ${#python[@]} Python files and ${#sources[@]} C++ sources checked"
