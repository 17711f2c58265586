# What the geography recipes share: installing GMT with a set of GSHHG coastlines on a Debian
# machine when they are missing. Sourced by make-landmask.sh and make-basemaps.sh.

# install_missing GSHHG_PACKAGE: installs gmt, the coastline package and python3 where missing.
install_missing() {
    need=""
    command -v gmt >/dev/null 2>&1 || need="$need gmt"
    dpkg -s "$1" >/dev/null 2>&1 || need="$need $1"
    command -v python3 >/dev/null 2>&1 || need="$need python3"
    if [ -n "$need" ]; then
        sudo=""
        [ "$(id -u)" -eq 0 ] || sudo=sudo
        $sudo apt-get update
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y $need
    fi
}
