#!/usr/bin/env bash
# device_run_test.sh DEVICE_SCRIPT PREFIX EXIT_WITH: runs EXIT_WITH in the device through
# DEVICE_SCRIPT with each code of a table and checks what the caller and the journal are told.
set -uo pipefail
device=$1 prefix=$2 program=$(realpath "$3")
journal=${prefix%/*}/device-journal.log
failed=0
fail() { echo "device_run_test: FAILED: $*" >&2; failed=1; }

# code | what the report must say besides the code ("" for no report at all)
cases=(
    "0|"
    "1|failed"
    "53|a library it needs was not found"
    "66|a library it needs failed to start"
)
for entry in "${cases[@]}"; do
    code=${entry%%|*} says=${entry#*|}
    # Every failure counts as quick here, however slow the machine is today.
    errors=$(SUITE_QUICK_FAILURE_US=600000000 "$device" --prefix "$prefix" run "$program" "$code" 2>&1 >/dev/null)
    status=$?
    [ "$status" -eq "$code" ] || fail "the program's code $code came through as $status"
    if [ -z "$says" ]; then
        [ -z "$errors" ] || fail "a program that succeeded was reported: $errors"
        continue
    fi
    grep -q "with code $code" <<<"$errors" || fail "code $code: the report does not give the code: $errors"
    grep -qF "$says" <<<"$errors" || fail "code $code: the report does not say \"$says\": $errors"
    grep -q "the server was up before it, and is up (process [0-9]*) now" <<<"$errors" ||
        fail "code $code: the report does not tell the server's state: $errors"
    grep -q "every Wine server" <<<"$errors" || fail "code $code: the report lists no servers: $errors"
    grep -qF "with code $code" "$journal" && grep -qF ": $program $code" "$journal" ||
        fail "code $code: the journal $journal does not hold the report"
done
[ $failed -eq 0 ] && echo "device_run_test: all cases passed"
exit $failed
