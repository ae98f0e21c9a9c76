#!/usr/bin/env bash
# Loads the built plug-in in Ardour (its Lua session tool on the Dummy audio
# backend): plays it on a MIDI track, saves the session with a parameter
# changed, and reopens it in a second process. See ardour_session.lua.
#
# Usage: ardour-session-test.sh VST3|VST2 PLUGIN WORK_DIR
#   PLUGIN    the built TORVIN.vst3 bundle or VST2 .so
#   WORK_DIR  a folder of the build tree; Ardour's home is made anew in it
set -euo pipefail

fail() { echo "FAILED: $*" >&2; exit 1; }

[ $# -eq 3 ] || fail "usage: $0 VST3|VST2 PLUGIN WORK_DIR"
format=$1
plugin=$(realpath -e -- "$2" 2>/dev/null) || fail "no plug-in at $2"
work=$(realpath -m -- "$3")
here=$(cd "$(dirname "$0")" && pwd)
ardour_lib=/usr/lib/ardour7
session_timeout=120

command -v ardour7-lua >/dev/null || fail "ardour7-lua not found (scripts/install-deps installs Ardour)"
[ -n "$3" ] && [ "$work" != "/" ] || fail "bad work folder '$3'"

case "$format" in
    VST3) plugin_type=VST3;  scanner=ardour-vst3-scanner ;;
    VST2) plugin_type=LXVST; scanner=ardour-vst-scanner ;;
    *) fail "format is VST3 or VST2, not '$format'" ;;
esac
[ -x "$ardour_lib/$scanner" ] || fail "no $ardour_lib/$scanner"

# A home of its own, so Ardour never reads or writes the user's config, and a
# plug-in folder holding only the built plug-in.
home="$work/home"
plugins="$work/plugins"
rm -rf -- "$home" "$plugins"
mkdir -p "$home/.config/ardour7" "$home/.cache" "$home/.local/share" "$plugins" "$work/empty"
ln -s -- "$plugin" "$plugins/"
export HOME="$home"
export XDG_CONFIG_HOME="$home/.config"
export XDG_CACHE_HOME="$home/.cache"
export XDG_DATA_HOME="$home/.local/share"

# Ardour hides the Dummy backend unless told otherwise. By default it also
# automates only a plug-in's first 512 parameters (and logs a line for each
# other one when a session loads); lift that limit.
config="$XDG_CONFIG_HOME/ardour7/config"
cat > "$config.tmp" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="hide-dummy-backend" value="0"/>
    <Option name="limit-n-automatables" value="0"/>
  </Config>
</Ardour>
EOF
mv -- "$config.tmp" "$config"

if [ "$format" = VST3 ]; then
    export VST3_PATH="$plugins" LXVST_PATH="$work/empty"
else
    export VST3_PATH="$work/empty" LXVST_PATH="$plugins"
fi

# The Lua tool only reads Ardour's plug-in cache and never scans, so index the
# plug-in first with Ardour's own out-of-process scanner.
LD_LIBRARY_PATH="$ardour_lib" timeout 60 "$ardour_lib/$scanner" "$plugins/$(basename "$plugin")" \
    || fail "Ardour's $scanner did not index $plugin"

sessions=$(mktemp -d)
trap 'rm -rf -- "$sessions"' EXIT

# Reopening happens in a new process, as after a restart (the tool also
# cannot reload a session it has closed: its engine restart crashes).
timeout "$session_timeout" ardour7-lua "$here/ardour_session.lua" \
    create "$sessions/torvin" torvin "$plugin_type" "$plugins" \
    || fail "creating, playing and saving the session (exit $?)"
timeout "$session_timeout" ardour7-lua "$here/ardour_session.lua" \
    reopen "$sessions/torvin" torvin \
    || fail "reopening the session (exit $?)"
echo "PASS: $format in Ardour"
