#!/bin/sh
# Renews the README's pictures in docs/: the first-run window test opens and calculates the
# water example under a virtual display and saves the control, output, spectra and atoms
# windows as PNG files. Run from the top of the tree after a build (script/build or
# script/test); the build folder may be given as the first argument.
set -e
build=${1:-build}
cmake --build "$build" --target test_mainwin
mkdir -p docs
KELNARO_DOCS_DIR="$(pwd)/docs" XDG_CONFIG_HOME="$(mktemp -d)" \
    xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$build/tests/test_mainwin" --gtest_filter='FirstWindows.*'
ls -l docs/*.png
