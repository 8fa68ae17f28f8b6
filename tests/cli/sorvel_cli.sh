#!/usr/bin/env bash
# The sorvel program's settings and headless run: each case gives arguments and environment, and
# expects an exit status and a fragment of stderr; an error is one line that names the setting.
set -u
sorvel=$(realpath "$1")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/assets" "$tmp/home"
touch "$tmp/a-file"
passed=0
failed=0

# check NAME STATUS STDERR-FRAGMENT ENV... -- ARGS...
check() {
    local name=$1 want=$2 fragment=$3
    shift 3
    local envs=()
    while [ "$1" != "--" ]; do envs+=("$1"); shift; done
    shift
    local err status
    err=$(env -u SORVEL_ASSETS -u SORVEL_WRITABLE -u XDG_DATA_HOME HOME="$tmp/home" \
        "${envs[@]}" "$sorvel" "$@" 2>&1 >/dev/null)
    status=$?
    local ok=1
    [ "$status" -eq "$want" ] || ok=0
    if [ -n "$fragment" ]; then
        [[ "$err" == *"$fragment"* ]] || ok=0
        [ "$want" -eq 0 ] || [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || ok=0
    fi
    if [ $ok -eq 1 ]; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAILED: $name (status $status, want $want)"
        printf '  stderr: %s\n' "$err"
    fi
}

A=(--assets "$tmp/assets")
check "runs five game seconds" 0 "" -- --headless --seconds 5 "${A[@]}" --writable "$tmp/w1"
check "zero seconds" 0 "" -- --headless --seconds 0 "${A[@]}" --writable "$tmp/w1"
check "fractional seconds" 0 "" -- --headless --seconds 0.5 "${A[@]}" --writable "$tmp/w1"
check "seconds not a number" 2 "--seconds" -- --headless --seconds abc "${A[@]}"
check "seconds negative" 2 "--seconds" -- --headless --seconds -1 "${A[@]}"
check "seconds not finite" 2 "--seconds" -- --headless --seconds inf "${A[@]}"
check "seconds with trailing text" 2 "--seconds" -- --headless --seconds 5s "${A[@]}"
check "seconds without a value" 2 "--seconds" -- --headless --seconds
check "java off" 0 "java: off" -- --headless --seconds 1 --no-java "${A[@]}" --writable "$tmp/w1"
# Asked for no Java, the user hears it once, not once per call to Java.
if env -u SORVEL_ASSETS HOME="$tmp/home" "$sorvel" --headless --seconds 1 --no-java \
    --writable "$tmp/w1" 2>&1 | grep -q "JNI: no Java VM"; then
    failed=$((failed + 1))
    echo "FAILED: --no-java warns of every call to Java"
else
    passed=$((passed + 1))
fi
check "unknown option" 2 "unknown option: --bogus" -- --headless --bogus
check "assets option not a directory" 2 "--assets" -- --headless --seconds 0 --assets "$tmp/none"
check "assets variable not a directory" 2 "SORVEL_ASSETS" SORVEL_ASSETS="$tmp/none" -- \
    --headless --seconds 0
check "assets option overrides the variable" 0 "" SORVEL_ASSETS="$tmp/none" -- \
    --headless --seconds 0 "${A[@]}"
check "writable variable cannot be created" 2 "SORVEL_WRITABLE" \
    SORVEL_WRITABLE="$tmp/a-file/sub" -- --headless --seconds 0 "${A[@]}"
check "writable option cannot be created" 2 "--writable" -- \
    --headless --seconds 0 "${A[@]}" --writable "$tmp/a-file"
check "writable default under XDG_DATA_HOME" 0 "" XDG_DATA_HOME="$tmp/xdg" -- \
    --headless --seconds 0 "${A[@]}"
[ -d "$tmp/xdg/sorvel" ] || { failed=$((failed + 1)); echo "FAILED: XDG default not created"; }
check "writable default under HOME" 0 "" -- --headless --seconds 0 "${A[@]}"
[ -d "$tmp/home/.local/share/sorvel" ] ||
    { failed=$((failed + 1)); echo "FAILED: HOME default not created"; }
check "writable variable is created" 0 "" SORVEL_WRITABLE="$tmp/deep/er/w" -- \
    --headless --seconds 0 "${A[@]}"
[ -d "$tmp/deep/er/w" ] || { failed=$((failed + 1)); echo "FAILED: SORVEL_WRITABLE not created"; }
check "story plays a scenario file" 0 "story: scenario/opening.plist" -- \
    --headless --seconds 3 --no-java --story scenario/opening.plist --writable "$tmp/w1"
check "story of a missing file" 2 "--story" -- \
    --headless --seconds 0 --no-java --story scenario/none.plist --writable "$tmp/w1"
check "story without a value" 2 "--story" -- --headless --story
check "level-up plays the level story" 0 "level-up: boy 0 to level 1" -- \
    --headless --seconds 2 --no-java --level-up --writable "$tmp/w3"

check "log setting unknown" 2 "SORVEL_LOG" SORVEL_LOG=bogus -- --headless --seconds 0 "${A[@]}"
check "log setting known" 0 "" SORVEL_LOG=warn -- --headless --seconds 0 "${A[@]}" --writable "$tmp/w1"
check "seconds beyond the range" 2 "--seconds" -- --headless --seconds 1e18 "${A[@]}"
check "frames beyond 64 bits" 2 "--frames" -- --headless --frames 99999999999999999999 "${A[@]}"
check "frames zero" 2 "--frames" -- --headless --frames 0 "${A[@]}"
check "writable directory that takes no files" 2 "--writable" -- \
    --headless --seconds 0 "${A[@]}" --writable /proc
for url in ftp://x http://; do
    check "promotion URL of no http host: $url" 2 "SORVEL_PROMO_URL" SORVEL_PROMO_URL=$url -- \
        --headless --seconds 0 "${A[@]}" --writable "$tmp/w1"
done
check "promotion URL http" 0 "" SORVEL_PROMO_URL=http://127.0.0.1:9 -- \
    --headless --seconds 0 "${A[@]}" --writable "$tmp/w1"
check "shots into a directory that takes no files" 2 "--shots" -- \
    --headless --seconds 0 "${A[@]}" --writable "$tmp/w1" --shots /proc
for story in img/loading.plist img/loading.png /etc/passwd ../../../../../../etc/passwd; do
    check "story of no scenario: $story" 2 "--story" -- \
        --headless --seconds 0 --no-java --story "$story" --writable "$tmp/w1"
done
check "help" 0 "" -- --help
help=$("$sorvel" --help 2>&1)
for word in --headless --seconds --frames --assets --writable --shots --shot-every --no-java --story \
    --level-up SORVEL_ASSETS SORVEL_WRITABLE SORVEL_LOG SORVEL_PROMO_URL; do
    [[ "$help" == *"$word"* ]] || { failed=$((failed + 1)); echo "FAILED: --help lacks $word"; }
done

# A run prints only the program's own lines, whatever sound and display the machine lacks.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SORVEL_ASSETS HOME="$tmp/home" \
    "$sorvel" --seconds 1 --no-java --writable "$tmp/w1" 2>&1)
if printf '%s\n' "$out" | grep -qv '^\['; then
    failed=$((failed + 1))
    echo "FAILED: lines not of the program:"
    printf '%s\n' "$out" | grep -v '^\['
else
    passed=$((passed + 1))
fi

# Every mode without an end of its own ends cleanly on SIGINT and SIGTERM.
for sig in INT TERM; do
    for mode in "--headless" "--headless --no-java" "" "--headless --seconds 1e9"; do
        # shellcheck disable=SC2086
        env -u DISPLAY -u WAYLAND_DISPLAY HOME="$tmp/home" "$sorvel" $mode --writable "$tmp/w1" \
            2>/dev/null &
        pid=$!
        # Ready once the writable directory was checked and the loop runs.
        sleep 1
        kill -"$sig" "$pid"
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        if kill -0 "$pid" 2>/dev/null; then
            kill -KILL "$pid"
            failed=$((failed + 1))
            echo "FAILED: SIG$sig does not end [$mode]"
        else
            wait "$pid"
            status=$?
            if [ "$status" -eq 0 ]; then
                passed=$((passed + 1))
            else
                failed=$((failed + 1))
                echo "FAILED: SIG$sig [$mode] ends with status $status"
            fi
        fi
    done
done
# A relative --shots directory is the current directory's, wherever the writable one is.
mkdir -p "$tmp/cwd"
(cd "$tmp/cwd" && env -u SORVEL_ASSETS HOME="$tmp/home" "$sorvel" --headless --seconds 1 \
    --no-java "${A[@]}" --writable "$tmp/cwd/w" --shots shots 2>/dev/null)
if [ -f "$tmp/cwd/shots/shot-0000.png" ]; then
    passed=$((passed + 1))
else
    failed=$((failed + 1))
    echo "FAILED: a relative --shots directory got no shots"
fi

# save DIR BOY LEVEL [COSTUME]: a returning player's save raising BOY (named "存档名", in
# COSTUME, default 2) at LEVEL.
save() {
    mkdir -p "$1"
    cat >"$1/data.plist" <<PLIST
<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict><key>_opFlg</key><integer>1</integer><key>_tutorialState</key><integer>35</integer>
<key>_mainChara</key><integer>$2</integer><key>_charaName$2</key><string>存档名</string>
<key>_charaNowCostume$2</key><integer>${4:-2}</integer><key>_charaGetCostume$2</key><integer>2</integer>
<key>_charaFriendly$2</key><integer>$3</integer><key>_charaFriendlyPer$2</key><integer>99</integer>
<key>_actionEnd</key><integer>1</integer><key>_coin</key><integer>4321</integer>
<key>_lastLoginBonusTime</key><integer>29991231</integer></dict>
</plist>
PLIST
}
# At the top level there is no level to rise to: one line, and the save stays as it was.
save "$tmp/top" 1 5
cp "$tmp/top/data.plist" "$tmp/top.plist"
check "level-up at the top level" 2 "--level-up" -- \
    --headless --seconds 1 --no-java --level-up --writable "$tmp/top"
cmp -s "$tmp/top/data.plist" "$tmp/top.plist" ||
    { failed=$((failed + 1)); echo "FAILED: level-up at the top level changed the save"; }
# Headless, the level-up chain is tapped through to its end: the stage's marker is back to 1.
save "$tmp/chain" 1 1
check "level-up headless plays the chain" 0 "level-up: boy 1 to level 2" -- \
    --headless --seconds 120 --no-java --level-up --writable "$tmp/chain"
grep -A1 '<key>_actionEnd</key>' "$tmp/chain/data.plist" | grep -q '<integer>1</integer>' ||
    { failed=$((failed + 1)); echo "FAILED: the headless level-up chain did not reach its end"; }
# A story plays over the save as it stands and saves at the end like the game: the file comes
# back whole (71 entries) with the boy's name and the coins kept.
save "$tmp/story" 1 2
check "story over the save" 0 "story: scenario/1/item00.plist" -- \
    --headless --seconds 2 --no-java --story scenario/1/item00.plist --writable "$tmp/story"
if [ "$(grep -c '<key>' "$tmp/story/data.plist")" -eq 71 ] &&
    grep -q '<string>存档名</string>' "$tmp/story/data.plist" &&
    grep -q '<integer>4321</integer>' "$tmp/story/data.plist"; then
    passed=$((passed + 1))
else
    failed=$((failed + 1))
    echo "FAILED: --story did not play over the save and save at its end"
fi
# A story of a boy's folder shows him as the save has him: another costume, another picture.
save "$tmp/story0" 1 2 0
for dir in story story0; do
    env -u SORVEL_ASSETS HOME="$tmp/home" "$sorvel" --headless --seconds 1 --no-java \
        --story scenario/1/item00.plist --writable "$tmp/$dir" --shots "$tmp/$dir/shots" 2>/dev/null
done
if [ -f "$tmp/story/shots/shot-0001.png" ] &&
    ! cmp -s "$tmp/story/shots/shot-0001.png" "$tmp/story0/shots/shot-0001.png"; then
    passed=$((passed + 1))
else
    failed=$((failed + 1))
    echo "FAILED: a story of a boy's folder does not show him in the save's costume"
fi

# Ended by a signal, a returning player's run saves as going to the background does: the file
# comes back whole (71 entries) with the coins kept.
mkdir -p "$tmp/sig"
cat >"$tmp/sig/data.plist" <<'PLIST'
<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict><key>_opFlg</key><integer>1</integer><key>_tutorialState</key><integer>35</integer>
<key>_coin</key><integer>4321</integer>
<key>_lastLoginBonusTime</key><integer>29991231</integer></dict>
</plist>
PLIST
env -u DISPLAY -u WAYLAND_DISPLAY HOME="$tmp/home" "$sorvel" --headless --no-java \
    --writable "$tmp/sig" 2>/dev/null &
pid=$!
sleep 1
kill -TERM "$pid"
wait "$pid"
if [ "$(grep -c '<key>' "$tmp/sig/data.plist")" -eq 71 ] &&
    grep -q '<integer>4321</integer>' "$tmp/sig/data.plist"; then
    passed=$((passed + 1))
else
    failed=$((failed + 1))
    echo "FAILED: SIGTERM did not save through the background handler"
fi
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
