#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test.
# Safe to run again: packages already present are left alone.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build ccache pkg-config git
  # Qt 6
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql qt6-svg-dev qt6-serialport-dev
  qt6-speech-dev qt6-speech-flite-plugin qt6-webengine-dev qt6-pdf-dev
  # the taxpayer web application window hears its page through a web channel
  qt6-webchannel-dev
  # reading aloud in Polish: the speech-dispatcher plugin with the espeak-ng voices
  qt6-speech-speechd-plugin speech-dispatcher espeak-ng
  qt6-qpa-plugins libgl-dev qt6-translations-l10n
  # libraries
  libxml2-dev libxslt1-dev libxmlsec1-dev libssl-dev libcurl4-openssl-dev libzip-dev
  zlib1g-dev libjpeg-dev libqrencode-dev libzint-dev libpoppler-cpp-dev
  libhunspell-dev hunspell-pl hunspell
  # PDF outline and protection of the print engine
  libqpdf-dev qpdf
  # the module chart panels draw with Chart.js 3, loaded from this local file, never a remote script
  libjs-chart.js
  # tests
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth fonts-dejavu-core adwaita-icon-theme libxml2-utils sqlite3 libsqlite3-dev unzip zip p7zip-full poppler-utils zbar-tools
  # the window pictures of tools/screenshots.sh: windows framed by a real window manager
  openbox
  python3 python3-aiosmtpd dovecot-imapd openssl
  # the post's R numbers: their check digits are compared with python-stdnum's GS1 one; the school
  # library's ISBN-13 labels with its isbn.to_isbn13
  python3-stdnum
  # the scheduler's iCalendar export is read back with an independent iCalendar parser
  python3-icalendar
  # a company database on a server: the tests start a private cluster, the safety copy runs pg_dump,
  # many rows go in through COPY on the Qt driver's libpq connection
  postgresql postgresql-client libpq-dev
  # the KSeF stand-in judges every request against the official API description with this
  # JSON Schema validator and its format checks
  python3-fastjsonschema
  # the KSeF login tests check our XAdES signature with the reference command-line verifier
  xmlsec1
  # the key of sealed secrets goes to the desktop's Secret Service: its tests start a private session bus
  dbus-daemon
  # the desktop entries the program writes for an identity are checked by the freedesktop validator
  desktop-file-utils
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: everything is installed"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
echo "install-deps: installing ${missing[*]}"
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
echo "install-deps: installed ${missing[*]}"
