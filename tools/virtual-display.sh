# Sourced by the scripts that look at the window without a desktop: makes a
# scratch folder $work with a private runtime folder, starts a virtual X
# display (Xvfb, 1280 x 900) and exports DISPLAY once it answers. The caller
# stops it with stop_virtual_display (e.g. from its EXIT trap).
# Needs: xvfb.
start_virtual_display() {
  work=$(mktemp -d)
  export XDG_RUNTIME_DIR=$work/runtime
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
  xvfb=$!
  until [ -s "$work/display" ]; do sleep 0.05; done
  export DISPLAY=:$(cat "$work/display")
}

stop_virtual_display() {
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
