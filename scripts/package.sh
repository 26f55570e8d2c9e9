#!/usr/bin/env bash
# Release archives, one per platform, into dist/:
#   vezavodi-<version>-linux-x86_64.tar.gz   native build (preset "native")
#   vezavodi-<version>-windows-x64.zip       mingw-w64 x86_64 (preset "mingw-x64")
#   vezavodi-<version>-windows-x86.zip       mingw-w64 i686 (preset "mingw-x86")
# Each holds what `cmake --install` lays out: the library with its headers,
# import libraries (Windows), CMake package and pkg-config file,
# vezavodi-query and the sample printers, on Windows vezavodi-panel.exe (with
# its manifest inside), the documentation with its screenshots and the API
# reference, and on Linux the tool's manual page; at the top LICENSE and a
# README.txt. The presets are built without tests
# in build/package/<preset>; every archive's contents are listed and checked
# (Windows programs and DLLs may import system DLLs only).
#
#   scripts/package.sh [PRESET...]      (default: all three)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
presets=("$@")
if [ ${#presets[@]} -eq 0 ]; then
  presets=(native mingw-x64 mingw-x86)
fi
mkdir -p dist
work=$(mktemp -d /tmp/vezavodi-package.XXXXXX)
trap 'rm -rf "$work"' EXIT

# Entries every archive holds, below its top folder.
common=(LICENSE README.txt share/doc/VEZAVODI/LICENSE include/vezavodi.h include/vezavodi_version.h
        lib/cmake/vezavodi/vezavodiConfig.cmake lib/cmake/vezavodi/vezavodiConfigVersion.cmake
        lib/cmake/vezavodi/vezavodiTargets.cmake lib/pkgconfig/vezavodi.pc
        bin/samples/models/production.json
        bin/samples/models/mono.json include/vezavodi_results.h
        share/doc/VEZAVODI/README.md share/doc/VEZAVODI/docs/using-the-dll.md
        share/doc/VEZAVODI/docs/query-tool.md share/doc/VEZAVODI/docs/building-and-distribution.md
        share/doc/VEZAVODI/docs/panel.md share/doc/VEZAVODI/docs/panel-trays.png
        share/doc/VEZAVODI/api/index.html)
windows=(bin/VEZAVODI.dll bin/vezavodi-query.exe bin/vezavodi-panel.exe
         lib/libVEZAVODI.dll.a lib/VEZAVODI.lib lib/VEZAVODI.def)
linux=(lib/libvezavodi.so bin/vezavodi-query share/man/man1/vezavodi-query.1)

for preset in "${presets[@]}"; do
  case "$preset" in
    native) expected=("${common[@]}" "${linux[@]}"); objdump=""; page_sizes=lib ;;
    mingw-x64) expected=("${common[@]}" "${windows[@]}"); objdump=x86_64-w64-mingw32-objdump; page_sizes=bin ;;
    mingw-x86) expected=("${common[@]}" "${windows[@]}"); objdump=i686-w64-mingw32-objdump; page_sizes=bin ;;
    *) echo "unknown preset $preset (native, mingw-x64, mingw-x86)" >&2; exit 2 ;;
  esac
  build=build/package/$preset
  echo "== $preset"
  cmake --preset "$preset" -B "$build" -DBUILD_TESTING=OFF \
    -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
  # Each registered communication library's sample (libraries/CMakeLists.txt,
  # listed by the configure step): its PPD, the library as its RPC and its
  # page-size file.
  while IFS= read -r sample; do
    expected+=("bin/samples/$sample.PPD" "bin/samples/$sample.RPC" "$page_sizes/$sample.pge")
  done <"$build/communication-libraries.txt"
  programs=(vezavodi-query)
  if [ -n "$objdump" ]; then programs+=(vezavodi-panel); fi
  cmake --build "$build" -j2 --target vezavodi "${programs[@]}" docs
  rm -rf "$build/cpack"
  cpack --config "$build/CPackConfig.cmake" -B "$PWD/$build/cpack" >/dev/null
  archive=$(find "$build/cpack" -maxdepth 1 -type f \( -name '*.zip' -o -name '*.tar.gz' \))
  [ -n "$archive" ] || { echo "cpack made no archive for $preset" >&2; exit 1; }
  mv "$archive" dist/
  archive=dist/$(basename "$archive")

  # The contents: listed, compared with what must be there.
  unpacked=$work/$preset
  mkdir -p "$unpacked"
  case "$archive" in
    *.zip) unzip -q "$archive" -d "$unpacked" ;;
    *) tar -xzf "$archive" -C "$unpacked" ;;
  esac
  top=$(find "$unpacked" -mindepth 1 -maxdepth 1)
  (cd "$top" && find . -type f | sed 's|^\./||' | sort) >"$work/$preset.list"
  echo "$archive:"
  sed 's/^/  /' "$work/$preset.list"
  for entry in "${expected[@]}"; do
    grep -qxF "$entry" "$work/$preset.list" || { echo "$archive lacks $entry" >&2; exit 1; }
  done

  # Windows: the panel carries the manifest that gives it the current look of
  # the common controls, and no runtime DLL beyond the system's (the C and C++
  # runtimes are linked in).
  if [ -n "$objdump" ]; then
    grep -qF Microsoft.Windows.Common-Controls "$top/bin/vezavodi-panel.exe" ||
      { echo "$archive: bin/vezavodi-panel.exe carries no manifest" >&2; exit 1; }
    while IFS= read -r file; do
      case "$file" in *.dll | *.exe | *.RPC) ;; *) continue ;; esac
      while read -r dll; do
        case "${dll^^}" in
          KERNEL32.DLL | USER32.DLL | GDI32.DLL | MSVCRT.DLL | ADVAPI32.DLL | VERSION.DLL | WS2_32.DLL | \
            COMCTL32.DLL | UXTHEME.DLL | SECUR32.DLL | CRYPT32.DLL | BCRYPT.DLL | VEZAVODI.DLL) ;;
          *) echo "$archive: $file imports $dll, which is not a system DLL" >&2; exit 1 ;;
        esac
      done < <("$objdump" -p "$top/$file" | sed -n 's/^\tDLL Name: //p')
    done <"$work/$preset.list"
    echo "  (programs and DLLs import system DLLs only)"
  fi
done
