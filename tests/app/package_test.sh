#!/usr/bin/env bash
# The package as a user installs it: the .tar.gz that ./hollin.sh package makes, built from this tree,
# unpacked into an empty folder; its hollin-pack packs the demo and its player plays the demo's boot,
# then makes a new game and draws its text with the fonts the package carries. Arguments: BUILD_DIR
# SOURCE_DIR.
set -euo pipefail
build="$1" source="$2"
for program in hollin hollin-pack hollin-devserver hollin-mapedit; do
  if [ ! -x "$build/bin/$program" ]; then
    echo "package test: $program is not built in this tree; nothing to pack"
    exit 77  # skipped
  fi
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cpack --config "$build/CPackConfig.cmake" -G TGZ -B "$work/package" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; exit 1; }
archive=("$work"/package/hollin-*.tar.gz)
mkdir "$work/root"
tar -xzf "${archive[0]}" -C "$work/root"
for file in bin/hollin bin/hollin-pack bin/hollin-devserver bin/hollin-mapedit share/doc/hollin/README.md \
            share/hollin/fonts/DejaVuSans.ttf share/hollin/fonts/wqy-microhei.ttc; do
  [ -e "$work/root/$file" ] || { echo "package test: the package has no $file"; exit 1; }
done
for program in hollin hollin-pack hollin-devserver hollin-mapedit; do
  "$work/root/bin/$program" --version | grep -qx "$program [0-9.]*" ||
    { echo "package test: $program --version does not answer"; exit 1; }
done

# Only the installed programs from here on.
export PATH="$work/root/bin:/usr/bin:/bin"
hollin-pack "$source/examples/demo" --out "$work/demo" >/dev/null
hollin run --streaming-assets "$work/demo" --data-dir "$work/data" --fps 0 --frames 600 \
  >"$work/out.txt" 2>"$work/err.txt" || {
  echo "package test: the installed player failed:"; cat "$work/out.txt" "$work/err.txt"; exit 1; }
grep -q "demo: \[1/11\] boot and extraction" "$work/out.txt" ||
  { echo "package test: the demo's boot did not run:"; cat "$work/out.txt" "$work/err.txt"; exit 1; }

# A new game from the installed player, its replayed click checked, its text drawn with the
# package's fonts.
(cd "$work" && hollin new first-game >/dev/null && first-game/tests/click_test.sh >/dev/null) ||
  { echo "package test: the new game's test failed"; exit 1; }
hollin run --editor --project "$work/first-game" --data-dir "$work/data" --fps 0 --frames 70 --log \
  --snapshot "$work/first.png" >/dev/null 2>"$work/err.txt"
grep -q "default font $work/root/share/hollin/fonts/DejaVuSans.ttf" "$work/err.txt" ||
  { echo "package test: the player did not draw with the package's fonts:"; cat "$work/err.txt"; exit 1; }
echo "package test: the installed player played the demo's boot and a new game"
