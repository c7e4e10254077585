# shellcheck shell=bash
# Sourced by the demo scripts: the demo's download server in the background.

# start_demo_servers <host build> <servers folder> <product.json> <log> <message prefix>
# Starts it, waits for its servers.env and sources it (TORV_DEMO_SERVER,
# TORV_DEMO_CA); its PID stays in demo_servers_pid for stop_demo_servers.
start_demo_servers() {
  local build=$1 folder=$2 product=$3 log=$4 prefix=$5
  "$build/tools/torv_demo_servers" "$folder" "$product" 2>"$log" &
  demo_servers_pid=$!
  for _ in $(seq 300); do
    [[ -f "$folder/servers.env" ]] && break
    kill -0 "$demo_servers_pid" 2>/dev/null || { echo "$prefix: the download server did not start:" >&2; cat "$log" >&2; exit 1; }
    sleep 0.1
  done
  # shellcheck source=/dev/null
  source "$folder/servers.env"
}

# For the caller's EXIT trap, set before start_demo_servers.
stop_demo_servers() {
  [[ -n "${demo_servers_pid:-}" ]] || return 0
  kill "$demo_servers_pid" 2>/dev/null || true
  wait "$demo_servers_pid" 2>/dev/null || true
}
