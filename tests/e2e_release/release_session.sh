# Shared by the release tests: a fresh Wine prefix for each test (release_prefix.sh), the packages
# that tools/package.sh made, silent installs and uninstalls of them, and what they leave behind.
# Source it, then call release_setup.
#   release_setup WINE_RUN EXE PACKAGES NAME   EXE the built program, PACKAGES build/package, NAME
#                                              the test's name (its screenshots' folder)
source "$(dirname "${BASH_SOURCE[0]}")/../e2e_common/session.sh"
release_here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

# 音效1 and 音效2 of the first page and 停止, where a user clicks them (the main window's coordinates).
release_effect1=(72 151)
release_effect2=(168 151)
release_stop_button=(572 366)
release_quiet=200
release_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\LanxiSoundboard'

release_setup() {
  local wine_run=$1 exe=$2 tree
  tree="$(cd "$(dirname "$wine_run")" && pwd)"
  R_PACKAGES=$3
  R_VERSION_ENV="$tree/version.env"
  mkdir -p "$tree/wine"
  R_ROOT=$(mktemp -d "$tree/wine/release-run.XXXXXX")
  export SOUNDBOARD_WINE_ROOT=$R_ROOT
  e2e_setup "$wine_run" "$exe"
  trap release_teardown EXIT
  shots="$tree/wine/$4"
  mkdir -p "$shots"
  bash "$release_here/release_prefix.sh" "$wine_run" --copy "$R_ROOT" || fail "no fresh prefix"
  R_VERSION=$(release_version_value version)
  R_PRODUCT=$(release_version_value product_name)
  R_SETUP64="$R_PACKAGES/LanxiSoundboard-$R_VERSION-win64-setup.exe"
  R_ZIP64="$R_PACKAGES/LanxiSoundboard-$R_VERSION-win64-portable.zip"
  [ -f "$R_SETUP64" ] && [ -f "$R_ZIP64" ] || fail "no packages of $R_VERSION in $R_PACKAGES: run tools/package.sh"
  local user_dir
  user_dir=$(ls -d "$WINEPREFIX"/drive_c/users/*/AppData/Local | head -1)
  user_dir=${user_dir%/AppData/Local}
  [ -n "$user_dir" ] || fail "the prefix has no user folder"
  R_USER=$(basename "$user_dir")
  R_INSTALL_DIR="$user_dir/AppData/Local/Programs/LanxiSoundboard"
  R_WIN_INSTALL_DIR="C:\\users\\$R_USER\\AppData\\Local\\Programs\\LanxiSoundboard"
  R_SHORTCUT="$user_dir/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/$R_PRODUCT.lnk"
  R_DESKTOP_SHORTCUT="$user_dir/Desktop/$R_PRODUCT.lnk"
}

release_teardown() {
  e2e_teardown
  WINEPREFIX="$WINEPREFIX" /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true
  WINEPREFIX="$WINEPREFIX" /usr/lib/wine/wineserver -w >/dev/null 2>&1 || true
  rm -rf "$R_ROOT"
}

# A value of the build's version.env (version, commit, product_name, publisher, copyright).
release_version_value() { sed -n "s/^$1=//p" "$R_VERSION_ENV"; }

# Runs a Windows program of the prefix (or a Linux path to one) to its end; its exit code is returned.
release_wine() { "$E2E_WINE_RUN" "$@" </dev/null >/dev/null 2>&1; }

# Runs an installer silently (more arguments after /S); returns its exit code.
release_install() { local setup=$1; shift; release_wine "$setup" /S "$@"; }

# The uninstall entry as `reg query` prints it (UTF-8, one value a line), empty when it is not there.
release_entry() {
  local text
  text=$("$E2E_WINE_RUN" reg query "$release_key" </dev/null 2>/dev/null | tr -d '\r' || true)
  # reg writes a pipe in the console's code page, which the Chinese locale makes GBK.
  iconv -f UTF-8 -t UTF-8 <<<"$text" >/dev/null 2>&1 || text=$(iconv -f GB18030 -t UTF-8 <<<"$text")
  printf '%s\n' "$text"
}
# One value of the entry (its data only), from release_entry's text in $1.
release_entry_value() { sed -n "s/^ *$2 \{1,\}REG_[A-Z_]* \{1,\}//p" <<<"$1"; }

# Starts the installed program in its folder and waits for its main window.
release_start_installed() { E2E_DIR="$R_INSTALL_DIR" e2e_start_program "$@"; }

# Clicks an effect button (release_effect1 ...) and waits until its sound is heard.
release_expect_sound_of() {
  local mark
  mark=$(e2e_capture_size)
  e2e_click "$@"
  e2e_wait_sound_since "$mark" "$release_quiet" 20000
}

# The user's board in a folder: the store, the settings, the levels and every effect file.
release_board_fingerprint() {
  ( cd "$1" && sha256sum yx.edb settings.ini && find music -type f -print0 | sort -z | xargs -0 sha256sum )
}

# Closes the running copy as a user does (its window's close), and waits until the process ended.
release_close_program() {
  [ -n "${E2E_PID:-}" ] || return 0
  xdotool windowfocus --sync "$E2E_WINDOW" 2>/dev/null || true
  xdotool key --window "$E2E_WINDOW" alt+F4
  for _ in $(seq 200); do e2e_program_running || break; sleep 0.1; done
  ! e2e_program_running || return 1
  wait "$E2E_PID" 2>/dev/null || true
  E2E_PID=
}
