#!/usr/bin/env bash
# The desktop installer from end to end, driven as a user would, on a device of its own that comes
# new from its maker:
#   1. a full installation (tools/install-device): files in the install folder and in \Windows,
#      the registry, the shortcuts, the extensions registered, the tray translator and the plug-in
#      service running;
#   2. the installed suite translates a document with docverter (tools/translate);
#   3. a custom run takes one direction away and a second one adds it again;
#   4. "Удалить всё" leaves the device as it was before the installation, file by file and key by
#      key (what the user made stays);
#   5. the link is cut in the middle of the file phase: the installer says the installation is not
#      finished; the next run says the previous one was cut short and completes the device.
#
#   setup_e2e.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?which build folder?}" && pwd)
src=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../../.." && pwd)
tools=$src/tools
dev=$build/e2e-device
desktop=$build/desktop-pc
work=$build/e2e-work
rm -rf "$work"; mkdir -p "$work"
export SUITE_PAIRING_NAME=e2e
device() { "$tools/device" --prefix "$dev" "$@"; }
step() { echo; echo "=== $*"; }
fail() { echo "setup-e2e: FAILED: $*" >&2; exit 1; }
unix() { device path "$1"; }
# True when the device has the file, its name compared without regard to case as the device does.
on_device() { # DEVICE_PATH
    local path
    path=$(unix "$1")
    [ -f "$path" ] || [ -n "$(find "$dev/drive_c" -ipath "$path" -type f -print -quit 2>/dev/null)" ]
}

# A device's files (path and checksum) and registry (key and value lines), for comparing. The
# user's documents are left out: what the user made there stays, and is checked by itself.
snapshot() { # NAME
    ( cd "$dev/drive_c" && find . -type f ! -name '*.pair' ! -path './windows/temp/*' ! -path './Temp/*' \
          ! -path './windows/logs/*' ! -path './users/*' ! -path './My Documents/*' -print0 | sort -z | xargs -0 md5sum ) >"$work/$1.files"
    local hive
    for hive in HKCU HKLM; do
        device run reg export "$hive" "C:\\e2e-$hive.reg" /y >/dev/null 2>&1 || fail "could not export $hive"
        iconv -f UTF-16 -t UTF-8 "$dev/drive_c/e2e-$hive.reg" | tr -d '\r' | awk '
            /^\[/ { key = $0; next }
            /^$/ { next }
            { print key " " $0 }' | grep -v -i -e 'Software\\Wine' -e 'SuiteDevice\\Profile' -e '\\Explorer\\' \
            -e 'System\\CurrentControlSet\\Services\\' -e 'System\\CurrentControlSet\\Control\\\(Class\|Video\)\\' \
            -e '\\Volatile Environment' -e 'Software\\Microsoft\\Windows NT\\CurrentVersion\\Perflib' \
            || true
        rm -f "$dev/drive_c/e2e-$hive.reg"
    done | sort >"$work/$1.keys"
}

running_on_device() { # IMAGE: true when the device runs it
    local pid
    for pid in $(pgrep -f "$1" || true); do
        tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "WINEPREFIX=$dev" && return 0
    done
    return 1
}

driver() { # ARGUMENTS...: the setup driver in the desktop with the device cradled
    "$tools/device" --prefix "$desktop" run "$build/tools/setup-driver.exe" "Z:${build//\//\\}\\kit\\setup.exe" "$@" \
        | tr -d '\r' | tee "$work/driver.out"
}

# However the run ends, the device's link agent and the device itself stop with it.
trap 'SUITE_PAIRING_NAME=e2e device link "$desktop" stop || true; device stop || true' EXIT

step "a new device, and what it holds before the suite"
rm -rf "$dev"
device init
device platform "$build/bin"
device profile version=5.0
"$tools/device" --prefix "$desktop" desktop-install "$build/bin"
# What the user made before: it must survive the removal.
mkdir -p "$(unix '\My Documents')"; echo "мой документ" >"$(unix '\My Documents\notes.txt')"
device start
snapshot before

step "1. a full installation through the installer"
"$tools/install-device" --device "$dev" --keep || fail "the full installation did not complete"
install=$(unix '\Program Files\VERDO Mobile')
for f in docverter.exe phraseline.exe tunedesk.exe pverdoabout.exe lingate.dll setstore.dll notelift.dll \
         browsix.dll pagepick.dll tovrin.dll vrdopro.dll vrdoldb.dll; do
    [ -f "$install/$f" ] || fail "$f is not in the install folder"
done
for f in '\Windows\corneret.exe' '\Windows\pverdoservice.exe' '\Windows\VerdoUninstall.exe' '\Windows\shellpick.DLL' \
         '\Windows\glottacore.DLL' '\Windows\VERDO Mobile.dll' '\Windows\StartUp\VERDO Mobile.lnk' \
         '\Windows\StartUp\VERDO Mobile Service.lnk' '\Windows\Start Menu\Programs\VERDO Mobile.lnk' \
         '\Windows\Start Menu\Programs\VERDO Mobile Dialog.lnk' '\Windows\Help\VERDO Mobile.lnk' '\Windows\pverdo.htm'; do
    on_device "$f" || fail "$f is missing"
done
snapshot installed
grep -q 'Software\\Korvalen\\Pocket VERDO\\PVERDO8\\pverdo\] "path"=' "$work/installed.keys" || fail "no install folder setting"
grep -q 'Software\\Apps\\VERDO Mobile 7.0\] "InstlDir"=' "$work/installed.keys" || fail "no product marker"
grep -qi 'Security\\AppInstall\\VERDO Mobile 7.0\]' "$work/installed.keys" || fail "not registered with the device's program removal"
grep -qi 'InprocServer32\] @=.*shellpick' "$work/installed.keys" || fail "the file-explorer extension is not registered"
grep -qi 'InprocServer32\] @=.*pagepick' "$work/installed.keys" || fail "the browser extension is not registered"
for _ in $(seq 150); do running_on_device corneret.exe && running_on_device pverdoservice.exe && break; sleep 0.2; done
running_on_device corneret.exe || fail "the tray translator was not started"
running_on_device pverdoservice.exe || fail "the plug-in service was not started"

step "2. the installed suite translates a document"
"$tools/translate" --device "$dev" | tee "$work/translate.out" || fail "the translation failed"
grep -q 'Файл успешно переведён' "$work/translate.out" || fail "docverter did not report a translation"

step "3. a custom run takes a direction away, another adds it again"
xy=$(sed -n 's/^PrefixX=\(.\).*/\1/p' "$build/kit/setup.ini" | tr -d '\r')
yx=$(sed -n 's/^PrefixY=\(.\).*/\1/p' "$build/kit/setup.ini" | tr -d '\r')
direction="$yx$xy"
SUITE_PAIRING_NAME=e2e device link "$desktop" start
export SUITE_LINK_PAIRING='C:\windows\e2e.pair'
driver custom "-VERDO Mobile $direction" || fail "the custom run did not complete"
[ ! -d "$install/$direction" ] || fail "the $direction folder is still there"
snapshot without
grep -q "Directions\\\\$direction\]" "$work/without.keys" && fail "the $direction direction is still registered"
driver custom "+VERDO Mobile $direction" || fail "the direction was not added again"
[ -d "$install/$direction" ] || fail "the $direction folder did not come back"

step "4. remove all leaves the device as it was"
driver remove-all || fail "remove all did not complete"
snapshot after
diff "$work/before.files" "$work/after.files" >"$work/files.diff" || true
diff "$work/before.keys" "$work/after.keys" >"$work/keys.diff" || true
# The shared libraries the installation put into \Windows stay for the device's other programs: the
# platform's runtime and the maker's glottacore.
grep -v -i -e '^[<>] .* \./windows/\(MFC80U\|msvcr80\|atl80\|glottacore\)\.dll$' -e '^[0-9,]*[acd][0-9,]*$' -e '^---$' "$work/files.diff" >"$work/files.left" || true
grep -v -e '^[0-9,]*[acd][0-9,]*$' -e '^---$' "$work/keys.diff" >"$work/keys.left" || true
if [ -s "$work/files.left" ] || [ -s "$work/keys.left" ]; then
    cat "$work/files.left" "$work/keys.left" >&2
    fail "the device is not as it was before the installation"
fi
[ "$(cat "$(unix '\My Documents\notes.txt')" 2>/dev/null)" = "мой документ" ] || fail "the user's document went"
[ -f "$(unix '\My Documents\letter.txt')" ] || fail "the document the user translated went"

step "5. the link is cut in the middle of the file phase"
( driver full >"$work/cut.out" 2>&1 ) &
runner=$!
for _ in $(seq 600); do
    n=$( { find "$install" -type f 2>/dev/null || true; } | wc -l)  # no folder yet: none
    [ "$n" -ge 10 ] && break
    sleep 0.1
done
SUITE_PAIRING_NAME=e2e device link "$desktop" stop
wait "$runner" && fail "a cut installation was reported as done"
tr -d '\r' <"$work/cut.out"
grep -q 'связь с мобильным устройством прервана' "$work/cut.out" || fail "the cut was not told"
grep -q 'завершён' "$work/cut.out" && fail "a cut installation was reported as done"
SUITE_PAIRING_NAME=e2e device link "$desktop" start
driver full || fail "the next run did not complete"
grep -q 'Предыдущая установка VERDO Mobile на это устройство не была завершена' "$work/driver.out" || \
    fail "the next run did not say that the previous one was cut short"
for f in docverter.exe lingate.dll tovrin.dll; do [ -f "$install/$f" ] || fail "$f is missing after the repair"; done
on_device '\Windows\VerdoUninstall.exe' || fail "the uninstaller is missing after the repair"
SUITE_PAIRING_NAME=e2e device link "$desktop" stop
device stop
echo "setup-e2e: all steps passed"
