# Debian packages, sourced by setup.sh.
# Needed to build and start the program.
KOLVEX_BUILD_PACKAGES="build-essential cmake ninja-build pkg-config qt6-base-dev libqt6printsupport6 libsqlite3-dev libicu-dev sqlite3 fonts-dejavu-core fonts-liberation2 qt6-translations-l10n libcurl4-openssl-dev libssl-dev nlohmann-json3-dev libsecret-1-dev libqrencode-dev libxml2-dev libzip-dev libxmlsec1-dev"
# Needed in addition to run every test and benchmark.
KOLVEX_TEST_PACKAGES="libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool x11-apps x11-utils poppler-utils imagemagick libxml2-utils clang libclang-rt-14-dev locales python3 python3-cryptography python3-lxml zbar-tools gnome-keyring dbus"
