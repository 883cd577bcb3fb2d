#!/usr/bin/env bash
# The Debian package as a shop gets it: unpacked into a scratch root (never
# installed into this machine), its files, its control fields, its desktop
# entry and lintian's verdict; then the unpacked programs run from there in
# scratch homes: nuribit-setup lays out a program folder, and nuribit starts
# offscreen to its login window and back out, on a new and an existing folder.
#   package-test.sh DEB VERSION SOURCE_DIR BUILD_DIR SCRATCH
set -euo pipefail

deb="$1" version="$2" source_dir="$3" build_dir="$4" scratch="$5"
failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }
check() { local what="$1"; shift; if ! "$@"; then fail "$what"; fi; }

[ -f "$deb" ] || { echo "no package: $deb" >&2; exit 1; }
rm -rf "$scratch"
mkdir -p "$scratch/root"
root="$scratch/root"
dpkg-deb -x "$deb" "$root"

# --- control fields ---
field() { dpkg-deb -f "$deb" "$1"; }
check "package name" test "$(field Package)" = nuribit
check "version $version" test "$(field Version)" = "$version"
depends="$(field Depends)"
# Found by shlibdeps, with versions ...
for lib in libc6 libqt6core6 libqt6widgets6 libqt6sql6 libqt6printsupport6 libqt6charts6 libqt6serialport6 \
           libicu72 libssl3 libxlsxwriter4; do
    echo "$depends" | tr ',' '\n' | grep -Eq "^ *$lib \(>= [^)]+\)$" || fail "Depends lacks $lib with a version: $depends"
done
# ... libpq5 too, whose shared-library list names no least version.
echo "$depends" | tr ',' '\n' | grep -Eq "^ *libpq5( \(>= [^)]+\))?$" || fail "Depends lacks libpq5: $depends"
# ... and what the programs load at run time.
for pkg in libqt6sql6-sqlite libqt6sql6-psql qt6-translations-l10n fonts-nanum fonts-nanum-coding; do
    echo "$depends" | tr ',' '\n' | grep -Eq "^ *$pkg$" || fail "Depends lacks $pkg: $depends"
done
recommends="$(field Recommends)"
echo "$recommends" | grep -Eq '(^|[ ,|])postgresql-client' || fail "Recommends lacks postgresql-client: $recommends"
echo "$recommends" | tr ',' '\n' | grep -Eq '^ *postgresql$' || fail "Recommends lacks postgresql: $recommends"

# --- the file list, exactly ---
expected="$scratch/expected" actual="$scratch/actual"
cat > "$expected" <<'LIST'
./usr/bin/nuribit -> ../lib/nuribit/nuribit
./usr/bin/nuribit-setup -> ../lib/nuribit/nuribit-setup
./usr/lib/nuribit/nuribit
./usr/lib/nuribit/nuribit-setup
./usr/lib/nuribit/데이터압축
./usr/share/applications/nuribit.desktop
./usr/share/doc/nuribit/changelog.gz
./usr/share/doc/nuribit/copyright
./usr/share/icons/hicolor/scalable/apps/nuribit.svg
./usr/share/man/man1/nuribit-setup.1.gz
./usr/share/man/man1/nuribit.1.gz
./usr/share/nuribit/DBS/dbPost.db
./usr/share/nuribit/DBS/dbReport_SRC.db
./usr/share/nuribit/Doc/설명서.htm
./usr/share/nuribit/Image/SoftwareInfoMsg.jpg
LIST
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { $1 = $2 = $3 = $4 = $5 = ""; sub(/^ +/, ""); print }' | LC_ALL=C sort > "$actual"
LC_ALL=C sort -o "$expected" "$expected"
diff -u "$expected" "$actual" || fail "file list"
for program in nuribit nuribit-setup 데이터압축; do
    check "$program is an executable" test -x "$root/usr/lib/nuribit/$program"
done
# Nothing in the package points back to where it was built.
if grep -rlF -e "$source_dir" -e "$build_dir" "$root" >/dev/null; then
    fail "files name the source or build tree: $(grep -rlF -e "$source_dir" -e "$build_dir" "$root" | tr '\n' ' ')"
fi

# --- desktop entry and lintian ---
desktop="$root/usr/share/applications/nuribit.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate"
grep -qx 'Name=누리빗' "$desktop" || fail "desktop entry's Korean name"
grep -qx 'Categories=Office;Finance;' "$desktop" || fail "desktop entry's categories"
grep -qx 'Exec=nuribit' "$desktop" || fail "desktop entry's command"
lintian_out="$(lintian --tag-display-limit 0 "$deb" 2>&1)" || true
echo "$lintian_out" | grep -v '^running with root' || true
if echo "$lintian_out" | grep -q '^E: '; then
    fail "lintian reports errors"
fi
echo "$lintian_out" | grep -Eq '^(E|W|I|N|P|O): |^running with root|^$' || [ -z "$lintian_out" ] ||
    fail "lintian did not run: $lintian_out"

# --- the unpacked programs, in scratch homes ---
run() {  # run HOME program [args...]: a clean environment, offscreen
    local home="$1"; shift
    env -i PATH=/usr/bin:/bin HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_RUNTIME_DIR="$scratch/run" \
        LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen NURIBIT_SMOKE_PROBE=1 timeout 60 "$@"
}
mkdir -p "$scratch/run" && chmod 700 "$scratch/run"
shipped="$root/usr/share/nuribit"

# nuribit-setup lays out a folder from the shipped files.
home="$scratch/home-setup"
folder="$home/.local/share/nuribit"
mkdir -p "$home"
out="$(run "$home" "$root/usr/bin/nuribit-setup" 2>&1)" || fail "nuribit-setup: $out"
echo "$out" | grep -qF "새 프로그램 폴더를 만들었습니다: $folder" || fail "nuribit-setup's report: $out"
for sub in RPT DBS FormIni ExpExcel Image Doc; do check "folder $sub" test -d "$folder/$sub"; done
check "main database" test -s "$folder/DBS/dbMain.db"
check "installation settings" test -s "$folder/install.ini"
for f in DBS/dbReport_SRC.db DBS/dbPost.db Doc/설명서.htm; do
    cmp -s "$shipped/$f" "$folder/$f" || fail "$f is not the shipped one"
done
cmp -s "$root/usr/lib/nuribit/데이터압축" "$folder/데이터압축" || fail "the folder's backup program is not the installed one"
check "manual owner-only" test "$(stat -c %a "$folder/Doc/설명서.htm")" = 600

# Again on the same folder: nothing of the shop is touched, the manual is
# brought back to the shipped one.
cp "$folder/DBS/dbMain.db" "$scratch/main.before"
echo "old manual" > "$folder/Doc/설명서.htm"
out="$(run "$home" "$root/usr/bin/nuribit-setup" 2>&1)" || fail "nuribit-setup again: $out"
echo "$out" | grep -qF "프로그램 폴더를 확인했습니다: $folder" || fail "nuribit-setup's second report: $out"
cmp -s "$scratch/main.before" "$folder/DBS/dbMain.db" || fail "the second set-up changed the main database"
cmp -s "$shipped/Doc/설명서.htm" "$folder/Doc/설명서.htm" || fail "the manual was not refreshed"

# nuribit on that folder: to the login window and back out; the folder is
# not laid out again (the same settings, the same database file).
cp "$folder/install.ini" "$scratch/ini.before"
inode="$(stat -c %i "$folder/DBS/dbMain.db")"
out="$(run "$home" "$root/usr/bin/nuribit" 2>&1)" || fail "nuribit on an existing folder ended with $?: $out"
echo "$out" | grep -q '^modal FrmLogin ' || fail "nuribit on an existing folder did not reach the login: $out"
[ "$(echo "$out" | grep -c '^modal ')" = 1 ] || fail "nuribit showed other windows before the login: $out"
cmp -s "$scratch/ini.before" "$folder/install.ini" || fail "nuribit wrote new installation settings"
check "nuribit kept the main database file" test "$(stat -c %i "$folder/DBS/dbMain.db")" = "$inode"
check "report copy removed at exit" test ! -e "$folder/DBS/dbReport.db"

# nuribit from the menu with no folder yet: laid out as by the set-up tool,
# then the login.
home="$scratch/home-menu"
folder="$home/.local/share/nuribit"
mkdir -p "$home"
out="$(run "$home" "$root/usr/bin/nuribit" 2>&1)" || fail "nuribit's first start ended with $?: $out"
echo "$out" | grep -q '^modal FrmLogin ' || fail "nuribit's first start did not reach the login: $out"
[ "$(echo "$out" | grep -c '^modal ')" = 1 ] || fail "nuribit's first start showed other windows: $out"
check "first start: main database" test -s "$folder/DBS/dbMain.db"
for f in DBS/dbReport_SRC.db Doc/설명서.htm; do
    cmp -s "$shipped/$f" "$folder/$f" || fail "first start: $f is not the shipped one"
done
check "first start: folder owner-only" test "$(stat -c %a "$folder")" = 700

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "package checks passed"
