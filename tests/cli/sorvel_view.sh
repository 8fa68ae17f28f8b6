#!/usr/bin/env bash
# The sorvel program's views: headless frame shots, and (with "window") a real window under a
# virtual X display, skipped (status 77) when xvfb-run is not installed.
set -u
sorvel=$1
mode=${2:-shots}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/assets"
failed=0
fail() { failed=$((failed + 1)); echo "FAILED: $*"; }

# Width and height from a PNG's header, as "WxH".
png_size() {
    local hex
    hex=$(od -An -tx1 -j16 -N8 "$1" | tr -d ' \n')
    echo "$((16#${hex:0:8}))x$((16#${hex:8:8}))"
}

run() {  # run NAME ARGS...: sorvel with its own writable dir; prints stderr to $tmp/NAME.log
    local name=$1
    shift
    env -u SORVEL_ASSETS -u SORVEL_WRITABLE "$@" >"$tmp/$name.out" 2>"$tmp/$name.log"
}

if [ "$mode" = shots ]; then
    A=(--assets "$tmp/assets" --writable "$tmp/w")
    run two "$sorvel" --headless --seconds 2 --shots "$tmp/two" "${A[@]}" || fail "2 s with shots"
    for n in 0000 0001 0002; do
        [ -f "$tmp/two/shot-$n.png" ] || fail "shot-$n.png missing"
    done
    [ -f "$tmp/two/shot-0003.png" ] && fail "a shot past the end"
    [ "$(png_size "$tmp/two/shot-0000.png")" = 600x1024 ] ||
        fail "shot size $(png_size "$tmp/two/shot-0000.png")"

    run half "$sorvel" --headless --seconds 2 --shots "$tmp/half/deep" --shot-every 0.5 "${A[@]}" ||
        fail "2 s with a shot every 0.5 s"
    [ "$(ls "$tmp/half/deep" | wc -l)" -eq 5 ] || fail "$(ls "$tmp/half/deep" | wc -l) shots, want 5"

    run frames "$sorvel" --headless --frames 3 --shots "$tmp/frames" --shot-every 0.01 "${A[@]}" ||
        fail "three frames"
    [ "$(ls "$tmp/frames" | wc -l)" -eq 3 ] || fail "$(ls "$tmp/frames" | wc -l) shots of 3 frames"

    run tenth "$sorvel" --headless --frames 10 --shots "$tmp/tenth" --shot-every 0.1 "${A[@]}" ||
        fail "ten frames in real time"
    [ "$(ls "$tmp/tenth" | wc -l)" -eq 4 ] || fail "$(ls "$tmp/tenth" | wc -l) shots of 10 frames"

    # Headless, only the frames with a shot due are drawn: the shots of a run at one a second
    # are the matching ones of a run at two a second, and the screen has moved on by the last.
    for every in 1 0.5; do
        run "every$every" "$sorvel" --headless --seconds 2 --no-java --shots "$tmp/every$every" \
            --shot-every "$every" --writable "$tmp/w$every" || fail "2 s with a shot every $every s"
    done
    for pair in 0000:0000 0001:0002 0002:0004; do
        cmp -s "$tmp/every1/shot-${pair%:*}.png" "$tmp/every0.5/shot-${pair#*:}.png" ||
            fail "shot ${pair%:*} at one a second is not shot ${pair#*:} at two a second"
    done
    cmp -s "$tmp/every1/shot-0000.png" "$tmp/every1/shot-0002.png" &&
        fail "the shot at 2 s is the first frame's"

    # A returning save reaches the home scene; the end of the run saves as going to the
    # background does, so the file comes back whole (71 entries; no login bonus saves first).
    mkdir -p "$tmp/ret"
    cat >"$tmp/ret/data.plist" <<'PLIST'
<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict><key>_opFlg</key><integer>1</integer><key>_tutorialState</key><integer>35</integer>
<key>_coin</key><integer>1234</integer>
<key>_lastLoginBonusTime</key><integer>29991231</integer></dict>
</plist>
PLIST
    run ret "$sorvel" --headless --seconds 5 --no-java --writable "$tmp/ret" ||
        fail "5 s from a returning save"
    [ "$(grep -c '<key>' "$tmp/ret/data.plist")" -eq 71 ] || fail "the end of the run saved nothing"
    grep -q '<integer>1234</integer>' "$tmp/ret/data.plist" || fail "the coins were not kept"

    for bad in "--shot-every 0" "--shot-every -1" "--shot-every x" "--frames 0" "--frames 2.5" \
        "--frames x" "--shots $tmp/assets/../a-file/x"; do
        touch "$tmp/a-file"
        # shellcheck disable=SC2086
        if run bad "$sorvel" --headless --seconds 0 "${A[@]}" $bad; then
            fail "accepted $bad"
        elif [ "$(wc -l <"$tmp/bad.log")" -ne 1 ] || ! grep -q -- "${bad%% *}" "$tmp/bad.log"; then
            fail "$bad: $(cat "$tmp/bad.log")"
        fi
    done
else
    command -v xvfb-run >/dev/null || { echo "xvfb-run is not installed"; exit 77; }
    # D-Bus and the GL driver keep a few allocations until the process ends; the headless tests
    # cover the program's own leaks.
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
    # Parallel runs on one machine can race for a display number; start at a random one and
    # try again when the server was not ours to connect to.
    for attempt in 1 2 3; do
        run window xvfb-run -a -n $((100 + RANDOM % 800)) "$sorvel" --frames 30 \
            --shots "$tmp/win" --assets "$tmp/assets" --writable "$tmp/w" ||
            { fail "window run: $(cat "$tmp/window.log")"; break; }
        grep -q "view: window" "$tmp/window.log" && break
        [ "$attempt" -eq 3 ] && fail "no window opened: $(cat "$tmp/window.log")"
    done
    [ -f "$tmp/win/shot-0000.png" ] || fail "no shot from the window"
    [ "$(png_size "$tmp/win/shot-0000.png")" = 600x1024 ] || fail "window shot size"
fi

[ "$failed" -eq 0 ] && echo "passed"
[ "$failed" -eq 0 ]
