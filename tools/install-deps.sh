#!/bin/sh
# Installs the Debian packages Ardvin needs to build and test, only those
# that are missing. Runs apt-get through sudo when not root.
set -e
packages="g++ cmake make ccache lld qtbase5-dev qt5-qmake libqt5svg5-dev zlib1g-dev hershey-fonts-data gerbv poppler-utils"
[ "${ARDVIN_SANITIZE_DEPS:-0}" = 1 ] && packages="$packages clang libclang-rt-14-dev clang-format"
missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
if [ "$(id -u)" = 0 ]; then sudo=""; else sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends $missing
