# Sourced by the Wine scripts: the project's Wine prefix (made on first use),
# quiet defaults, and the Wine loader this machine can run.
#
# Not every machine of our kind can execute 32-bit programs: on some, every
# 32-bit executable fails with "Exec format error", and /usr/bin/wine with
# it, since it picks the 32-bit loader whenever the 32-bit part of Wine is
# installed. There the 64-bit loader runs the x86-64 programs alone, in a
# 64-bit prefix of its own.
#
# Environment:
#   WINEPREFIX        another prefix (absolute)
#   QUILTRA_NO_32BIT  1: behave as on a machine that cannot execute 32-bit
#                     programs, for testing that path on one that can
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Whether this machine executes 32-bit x86 programs, found by running one: a
# 96-byte static i386 ELF program that exits with status 42 through the
# kernel's 32-bit system call gate, needing no library.
machine_runs_32bit() {
  local probe status=0
  probe="$(mktemp)"
  printf '\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00'`
      `'\x02\x00\x03\x00\x01\x00\x00\x00\x54\x80\x04\x08\x34\x00\x00\x00'`
      `'\x00\x00\x00\x00\x00\x00\x00\x00\x34\x00\x20\x00\x01\x00\x00\x00'`
      `'\x00\x00\x00\x00'`
      `'\x01\x00\x00\x00\x00\x00\x00\x00\x00\x80\x04\x08\x00\x80\x04\x08'`
      `'\x60\x00\x00\x00\x60\x00\x00\x00\x05\x00\x00\x00\x00\x10\x00\x00'`
      `'\xb8\x01\x00\x00\x00\xbb\x2a\x00\x00\x00\xcd\x80' >"$probe"
  chmod +x "$probe"
  "$probe" 2>/dev/null || status=$?
  rm -f "$probe"
  [ "$status" -eq 42 ]
}

# QUILTRA_WINE_32BIT is 1 where the i386 builds can run, 0 where not, and
# QUILTRA_WINE_32BIT_WHY says why not; decided once and passed on to the
# scripts and tests started from here.
if [ -z "${QUILTRA_WINE_32BIT:-}" ]; then
  if [ "${QUILTRA_NO_32BIT:-0}" = 1 ]; then
    QUILTRA_WINE_32BIT=0
    QUILTRA_WINE_32BIT_WHY="this machine cannot execute 32-bit programs (as QUILTRA_NO_32BIT=1 asks)"
  elif machine_runs_32bit; then
    QUILTRA_WINE_32BIT=1
    QUILTRA_WINE_32BIT_WHY=""
  else
    QUILTRA_WINE_32BIT=0
    QUILTRA_WINE_32BIT_WHY="this machine cannot execute 32-bit programs"
  fi
  export QUILTRA_WINE_32BIT QUILTRA_WINE_32BIT_WHY
fi

if [ "$QUILTRA_WINE_32BIT" = 1 ]; then
  export WINEPREFIX="${WINEPREFIX:-$repo/build/wine-prefix}"
else
  export WINEPREFIX="${WINEPREFIX:-$repo/build/wine-prefix-64}"
  # "wine" for every caller, CTest's emulator and xvfb-run's children
  # included, is the 64-bit loader.
  wine64_bin="$repo/build/wine64-bin"
  if [ ! -x "$wine64_bin/wine" ]; then
    mkdir -p "$wine64_bin"
    printf '#!/bin/sh\nexec /usr/lib/wine/wine64 "$@"\n' >"$wine64_bin/wine"
    chmod +x "$wine64_bin/wine"
  fi
  case ":$PATH:" in
    *":$wine64_bin:"*) ;;
    *) export PATH="$wine64_bin:$PATH" ;;
  esac
  export WINELOADER=/usr/lib/wine/wine64
fi
# Without Wine's messages, and without its Mono and Gecko installers.
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"

# A prefix for both processors needs the 32-bit part of Wine installed before
# it is made, and updating it afterwards does not mend that: such a prefix is
# made afresh. A 64-bit prefix has no 32-bit part to miss.
wine_prefix_usable() {
  [ -f "$WINEPREFIX/system.reg" ] || return 1
  if [ "$QUILTRA_WINE_32BIT" = 1 ] && [ -x /usr/lib/wine/wine ] &&
    [ ! -d "$WINEPREFIX/drive_c/windows/syswow64" ]; then
    return 1
  fi
}

wine_prefix_ensure() {
  wine_prefix_usable && return 0
  mkdir -p "$(dirname "$WINEPREFIX")"
  # Parallel tests wait for the one that makes the prefix.
  (
    flock 9
    if ! wine_prefix_usable; then
      rm -rf "$WINEPREFIX"
      wine wineboot --init >/dev/null 2>&1
      # A crashing program would otherwise wait for someone to close the dialog.
      wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
        >/dev/null 2>&1
    fi
  ) 9>"$WINEPREFIX.lock"
}
