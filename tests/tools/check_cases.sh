# What the tests of the source checks share (sourced): a scratch folder, removed on exit, and
# expect, which runs the check named by $check on one case and counts the failures.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

expect() { # expect <pass|fail> <text the output must hold or ""> <case> <args of the check>...
    local want=$1 text=$2 name=$3
    shift 3
    local output status
    output=$("$check" "$@" 2>&1)
    status=$?
    if [[ $want == pass && $status -ne 0 ]] || [[ $want == fail && $status -eq 0 ]]; then
        echo "FAILED $name: expected $want, got status $status"$'\n'"$output"
        failures=$((failures + 1))
    elif [[ -n $text && $output != *"$text"* ]]; then
        echo "FAILED $name: output lacks '$text'"$'\n'"$output"
        failures=$((failures + 1))
    fi
}
