# Reads the log of one stage of the test command and prints what failed: each
# failing test that ctest names, with the first failed check in its output;
# where the stage ran no ctest or its tests left no such check, the stage's
# own first failure. Used by scripts/test.sh after its verdict.
# Usage: awk -f scripts/test_failures.awk STAGE_LOG

# A line that says a check failed: Qt Test, GoogleTest, the scripts' own
# checks, the sanitizers, the compiler and the style checkers (pyflakes names
# a Python file and its line).
function is_check(line) {
    return line ~ /FAIL!  :|: Failure$|FAIL:|FAILED:|: FAILED |not run:|did not start|ERROR: |runtime error:|==ERROR:|error:|^In .* line [0-9]+:|^[^ ]+\.py:[0-9]+:|Timeout|stopped: /
}

# A warning that tells why a test that checked nothing failed: Qt's, the C
# library's, the kernel's.
function is_trouble(line) {
    return line ~ /QFATAL|QWARN|QCRITICAL|qt\.qpa\.[a-z]+: |[Ee]rror|could not|[Cc]annot|die|[Aa]bort|Segmentation|Killed/
}

# What every test under some environments says first, and tells nothing:
# Qt 6.8's four lines on a locale that is not UTF-8, its runtime folder's.
function is_noise(line) {
    return line ~ /^Detected locale |^Qt depends on a UTF-8 locale|^If this causes problems, reconfigure|^for more information\.$|^QStandardPaths: /
}

# A line that starts ctest's account of another test, or its summary.
function is_test_line(line) {
    return line ~ /^ *Start +[0-9]+: / || line ~ /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / ||
        line ~ /^[0-9]+% tests passed/
}

{ lines[NR] = $0 }

# A stage that runs its tests once more (the gnome desktop's, where mutter
# ended of its own X error) says so on this line: the failures told before it
# are forgotten, and the stage tells again, after it, those it keeps.
/^== the tests run once more/ {
    failures = 0
    split("", begins)
    split("", reason)
    next
}

# "  3/120 Test   #3: name ....***Failed  0.10 sec": where a failed test's output begins.
/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: .*\*\*\*/ {
    name = $0
    sub(/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: /, "", name)
    sub(/ .*/, "", name)
    if (!(name in begins))
        begins[name] = NR
}

# After "The following tests FAILED:", one "   3 - name (Failed)" a line.
/^The following tests FAILED:/ { listing = 1; next }
listing && /^[ \t]+[0-9]+ - / {
    line = $0
    sub(/^[ \t]+[0-9]+ - /, "", line)
    how = line
    sub(/ \([^()]*\)( .*)?$/, "", line)
    sub(/^[^(]*\(/, "", how)
    sub(/\).*/, "", how)
    # A test run twice in one stage is named once.
    if (!(line in reason))
        failed[++failures] = line
    reason[line] = how
    next
}
listing { listing = 0 }

END {
    shown = 0
    for (i = 1; i <= failures; i++) {
        name = failed[i]
        check = ""
        first = ""
        last = ""
        trouble = ""
        if (name in begins) {
            for (n = begins[name] + 1; n <= NR && !is_test_line(lines[n]); n++) {
                if (trouble == "" && is_trouble(lines[n]))
                    trouble = lines[n]
                if (first == "" && lines[n] !~ /^ *$/ && !is_noise(lines[n]))
                    first = lines[n]
                if (lines[n] !~ /^ *$/)
                    last = lines[n]
                if (!is_check(lines[n]))
                    continue
                check = lines[n]
                # The lines that belong to it: Qt Test's location, GoogleTest's values.
                for (m = n + 1; m <= NR && m <= n + 4; m++) {
                    if (lines[m] ~ /^ *$/ || lines[m] ~ /^\[/ || is_test_line(lines[m]) || is_check(lines[m]))
                        break
                    check = check "\n" lines[m]
                    if (lines[m] ~ /^ +Loc: /)
                        break
                }
                break
            }
        }
        # No check failed: how it ended, and the first trouble it told of;
        # for a test that timed out, the last thing it said before it hung.
        if (check == "" && reason[name] ~ /Timeout/)
            check = "(" reason[name] ") its last line: " last
        else if (check == "")
            check = "(" reason[name] ")" (trouble != "" ? " " trouble : first != "" ? " " first : "")
        gsub(/\n/, "\n      ", check)
        printf "  %s\n      %s\n", name, check
        shown++
    }
    if (shown)
        exit
    # No test named: the stage's own first failure, or the end of its log.
    for (n = 1; n <= NR; n++)
        if (is_check(lines[n])) {
            printf "  %s\n", lines[n]
            for (m = n + 1; m <= NR && m <= n + 2 && lines[m] !~ /^ *$/; m++)
                printf "  %s\n", lines[m]
            exit
        }
    for (n = (NR > 3 ? NR - 2 : 1); n <= NR; n++)
        printf "  %s\n", lines[n]
}
