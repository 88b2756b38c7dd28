#!/usr/bin/env bash
# The bash completion of kalvinty-chart, run as bash runs it on Tab: COMP_WORDS and
# COMP_CWORD in, COMPREPLY out. Options, the values of --format, --layout and --size, file
# names after -o and --batch, and both spellings --option VALUE and --option=VALUE, whatever
# the language of the help that the options are read from.
#
#     completion_test.sh COMPLETION PROGRAM WORK_DIR
set -euo pipefail
completion="$1" program="$2" work="$3"
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

rm -rf "$work"
mkdir -p "$work/files/charts"
touch "$work/files/anna.png" "$work/files/batch.txt" "$work/files/a b.svg"
cd "$work/files"

source "$completion"
[ "$(complete -p kalvinty-chart)" = "complete -F _kalvinty_chart kalvinty-chart" ] ||
    fail "the completion does not register for kalvinty-chart"

# expect WORDS... -- REPLIES...: Tab after the last word gives exactly the replies, in any
# order. The first word is the program as typed.
expect() {
    local words=("$program") replies=()
    while [ "$1" != -- ]; do
        words+=("$1")
        shift
    done
    shift
    replies=("$@")
    COMP_WORDS=("${words[@]}")
    COMP_CWORD=$((${#words[@]} - 1))
    COMPREPLY=()
    _kalvinty_chart
    diff -u <(printf '%s\n' "${replies[@]}" | sed '/^$/d' | sort) \
        <(printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sort) ||
        fail "Tab after '${words[*]:1}' offers other words"
}

long=(--batch --birth --compare --critical --date --dpi --format --from --help --hour --hour2
      --jobs --layout --name --output --size --to --version)
expect "" -- -h -o "${long[@]}"
expect --birth 1.1.2000 - -- -h -o "${long[@]}"
expect --birth 1.1.2000 --o -- --output
expect --f -- --format --from
expect --format "" -- png svg pdf json csv text ics
expect --format p -- png pdf
expect --format = "" -- png svg pdf json csv text ics
expect --format t -- text
expect --format = s -- svg
expect --layout "" -- screen page
expect --layout = p -- page
expect --size "" -- dialog
expect -o "" -- anna.png batch.txt "a b.svg" charts
expect --output a -- anna.png "a b.svg"
expect --output = ch -- charts
expect --batch b -- batch.txt
expect --birth "" --
expect --name An --
expect --compare "" --
expect --hour2 "" --
expect --jobs "" --
expect --from = "" --
expect --hou -- --hour --hour2
expect --cr -- --critical
# The options come from the help in the user's language, which names them alike.
for locale in pl_PL.UTF-8 pl_PL C.UTF-8; do
    LC_ALL="$locale" expect "" -- -h -o "${long[@]}"
    LC_ALL="$locale" expect --hou -- --hour --hour2
done
echo "bash completion: OK"
