# Shared by scripts/test and scripts/run: installs what is missing, configures and builds.
# Usage: source scripts/setup.sh <build-dir> <cmake options...>

kv_need_packages() {
  local pkgs=(g++ cmake ninja-build lld qt6-base-dev libgtest-dev libgmock-dev libbenchmark-dev fonts-noto-cjk ccache python3 xvfb xauth xdotool poppler-utils emf2svg)
  local missing=()
  for p in "${pkgs[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" = 0 ]; then
      echo "Installing: ${missing[*]}"
      export DEBIAN_FRONTEND=noninteractive
      apt-get update -q >/dev/null && apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null || {
        echo "apt-get failed for: ${missing[*]}" >&2; return 1; }
    else
      echo "Missing packages (install them as root): ${missing[*]}" >&2
      return 1
    fi
  fi
}

kv_configure_and_build() {
  local build="$1"; shift
  cmake -S "$KV_ROOT" -B "$build" -G Ninja "$@" >/dev/null || return 1
  cmake --build "$build" -j "${KV_JOBS:-$(nproc)}" || return 1
}
