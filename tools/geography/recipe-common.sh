# What the geography recipes share: the strategic map's projection, and installing GMT with a set
# of GSHHG coastlines on a Debian machine when they are missing. Sourced by make-landmask.sh and
# make-basemaps.sh.

# The map: 800 columns x 400 rows that wrap east-west. Columns are 0.45 degrees of longitude from
# the west edge at 30 W; rows follow a Mercator projection from 79 N (top edge) to 62 S (bottom edge).
WEST=-30
NORTH=79
SOUTH=-62
COLUMNS=800
ROWS=400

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
