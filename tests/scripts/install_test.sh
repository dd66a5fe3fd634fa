#!/usr/bin/env bash
# Installs zorka the way a user does, `make install PREFIX=... DESTDIR=...`,
# from the build that made the binary under test into a temporary root;
# checks every file that lands, runs the installed binary, then
# `make uninstall` and checks that nothing is left behind. The install
# record of that build (install_manifest.txt, a real install's record) is
# put back as it was.
# Usage: bash install_test.sh path/to/zorka
# Test labels: slow
set -uo pipefail

zorka=$1
src=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$(dirname "$zorka")" && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/checks.bash"

for tool in make cmake; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done
tmp=$(mktemp -d)
manifest=$build/install_manifest.txt
if [[ -e $manifest ]]; then
  cp -p "$manifest" "$tmp/manifest.saved"
  trap 'mv -f "$tmp/manifest.saved" "$manifest"; rm -rf "$tmp"' EXIT
else
  trap 'rm -f "$manifest"; rm -rf "$tmp"' EXIT
fi
root=$tmp/root
prefix=/usr
make_zorka() { # make_zorka TARGET: run the top-level Makefile on the build under test
  make -C "$src" --no-print-directory "$1" BUILD="$build" PREFIX="$prefix" DESTDIR="$root" \
    JOBS=4 >"$tmp/$1.log" 2>&1
}

if ! make_zorka install; then
  echo "FAIL: make install failed:"
  tail -n 40 "$tmp/install.log"
  exit 1
fi

# --- what landed, and nothing else ---------------------------------------
declare -A expected=(
  [usr/bin/zorka]=""
  [usr/share/man/man6/zorka.6]=man/zorka.6
  [usr/share/applications/zorka.desktop]=data/zorka.desktop
  [usr/share/doc/zorka/README.md]=README.md
  [usr/share/doc/zorka/PHILOSOPHY.md]=docs/PHILOSOPHY.md
  [usr/share/doc/zorka/NOT-BUGS.md]=docs/NOT-BUGS.md
  [usr/share/doc/zorka/TRANSLATION.md]=docs/TRANSLATION.md
)
# The game's icon in the hicolor theme, drawn from its font: the usual sizes
# and a scalable one.
for size in 16 22 24 32 48 64 128 256; do
  expected[usr/share/icons/hicolor/${size}x${size}/apps/zorka.png]=""
done
expected[usr/share/icons/hicolor/scalable/apps/zorka.svg]=""
# A build with the window (SDL2 found at configure time, so its layer's
# library was built) also installs the desktop entry that starts it.
if [[ -e $build/libzorka_window.a ]]; then
  expected[usr/share/applications/zorka-window.desktop]=data/zorka-window.desktop
fi
# A build with the Python module installs its package beside Python's own.
# A build with the Python module (its target configured) installs it too,
# where the build's cache says.
python_dir= python_exe=
if grep -q '^ZORKA_PYTHON_INSTALL_DIR:' "$build/CMakeCache.txt" && [[ -n $(find "$build/python/zorka" -name '_zorka*' 2>/dev/null) ]]; then
  python_dir=$(sed -n 's/^ZORKA_PYTHON_INSTALL_DIR:[A-Z]*=//p' "$build/CMakeCache.txt")
  python_exe=$(sed -n 's/^_\{0,1\}Python_EXECUTABLE:[A-Z]*=//p' "$build/CMakeCache.txt" | head -1)
fi
if [[ -n $python_dir ]]; then
  extension=$("$python_exe" -c 'import sysconfig; print(sysconfig.get_config_var("EXT_SUFFIX"))')
  expected[usr/$python_dir/zorka/__init__.py]=python/zorka/__init__.py
  expected[usr/$python_dir/zorka/gym_env.py]=python/zorka/gym_env.py
  expected[usr/$python_dir/zorka/_zorka$extension]=""
fi
(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | sort) >"$tmp/installed"
printf '%s\n' "${!expected[@]}" | sort >"$tmp/expected"
if ! diff -u --label expected --label installed "$tmp/expected" "$tmp/installed" >"$tmp/diff"; then
  fail "the install put other files in place than expected:"
  cat "$tmp/diff"
fi
for file in "${!expected[@]}"; do
  source_file=${expected[$file]}
  [[ -n $source_file && -f $root/$file ]] || continue
  cmp -s "$src/$source_file" "$root/$file" || fail "$file differs from $source_file"
done
# The manifest records the paths under the prefix, without DESTDIR.
sed "s|^$prefix/|usr/|" "$build/install_manifest.txt" | sort >"$tmp/manifest"
cmp -s "$tmp/manifest" "$tmp/expected" || fail "install_manifest.txt does not list the installed files: $(cat "$build/install_manifest.txt")"

# --- the installed package imports and plays -----------------------------------
if [[ -n $python_dir ]]; then
  # A sanitizer build's module needs the sanitizers' runtimes loaded first,
  # as the interpreter is not built with them.
  preload=
  if grep -q '^ZORKA_SANITIZE:BOOL=ON' "$build/CMakeCache.txt"; then
    compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")
    preload="$("$compiler" -print-file-name=libasan.so) $("$compiler" -print-file-name=libubsan.so)"
  fi
  # The import writes byte-code beside the package, as real use does: make
  # uninstall, checked below, must take it away too.
  PYTHONDONTWRITEBYTECODE= LD_PRELOAD=$preload ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 PYTHONPATH=$root/usr/$python_dir "$python_exe" -c 'import zorka; obs, info = zorka.Env(seed=1).reset(); assert info["phase"] == "title"' \
    || fail "the installed Python package does not import and play"
fi

# --- the installed binary runs -----------------------------------------------
installed=$root/usr/bin/zorka
if [[ -x $installed ]]; then
  version=$("$installed" --version </dev/null)
  status=$?
  [[ $status -eq 0 ]] || fail "installed zorka --version exited $status"
  [[ $version == "$("$zorka" --version)" ]] || fail "installed zorka --version says '$version'"
  [[ $version =~ ^zorka\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "unexpected --version output '$version'"
  "$installed" --help </dev/null | grep -q -- --seed || fail "installed zorka --help lists no --seed"
else
  fail "usr/bin/zorka is not an executable"
fi

# --- the desktop entry is that of a terminal game ---------------------------
desktop=$root/usr/share/applications/zorka.desktop
if [[ -f $desktop ]]; then
  [[ $(head -n 1 "$desktop") == "[Desktop Entry]" ]] || fail "zorka.desktop does not start with [Desktop Entry]"
  for line in Type=Application Exec=zorka Terminal=true "Categories=Game;RolePlaying;" Icon=zorka; do
    grep -qxF "$line" "$desktop" || fail "zorka.desktop lacks the line $line"
  done
  grep -q '^Name=' "$desktop" || fail "zorka.desktop has no Name"
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" >"$tmp/validate" 2>&1 || { fail "desktop-file-validate:"; cat "$tmp/validate"; }
  fi
fi

# --- and the window's is that of a game with a window of its own -----------
desktop=$root/usr/share/applications/zorka-window.desktop
if [[ -n ${expected[usr/share/applications/zorka-window.desktop]:-} && -f $desktop ]]; then
  for line in Type=Application "Exec=zorka --window" Terminal=false "Categories=Game;RolePlaying;" Icon=zorka \
    StartupWMClass=zorka-window; do
    grep -qxF "$line" "$desktop" || fail "zorka-window.desktop lacks the line $line"
  done
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" >"$tmp/validate" 2>&1 || { fail "desktop-file-validate:"; cat "$tmp/validate"; }
  fi
fi

# --- the icons are the sizes they say, the game's magenta on black ---------
for size in 16 22 24 32 48 64 128 256; do
  icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/zorka.png
  [[ -f $icon ]] || continue
  if command -v identify >/dev/null; then
    [[ $(identify -format '%wx%h' "$icon") == "${size}x${size}" ]] || fail "the ${size}x${size} icon is $(identify -format '%wx%h' "$icon")"
    colours=$(convert "$icon" -format '%c' histogram:info: | grep -o '#[0-9A-F]\{6\}' | sort | tr '\n' ' ')
    [[ $colours == "#000000 #FF00FF " ]] || fail "the ${size}x${size} icon's colours are $colours"
  fi
done
grep -q '<svg' "$root/usr/share/icons/hicolor/scalable/apps/zorka.svg" 2>/dev/null || fail "the scalable icon is not an SVG"

# --- uninstall takes it all away, twice without complaint --------------------
if make_zorka uninstall; then
  left=$(cd "$root" && find . -type f -o -type l)
  [[ -z $left ]] || fail "make uninstall left: $left"
  [[ ! -e $root/usr/share/doc/zorka ]] || fail "make uninstall left the share/doc/zorka directory"
  make_zorka uninstall || fail "a second make uninstall failed: $(tail -n 5 "$tmp/uninstall.log")"
else
  fail "make uninstall failed:"
  tail -n 20 "$tmp/uninstall.log"
fi

if [[ $failures -gt 0 ]]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "make install PREFIX=$prefix DESTDIR=... put $(wc -l <"$tmp/expected") files in place; make uninstall removed them"
