# Thin commands over CMake. `make demo` and `make test` work on a fresh
# Debian 12 machine: they install what is missing first.
.PHONY: setup build demo demo-windows test fuzz screenshots windows-face windows-installer-folder bench-footprints bench-download bench-install bench-3d clean

setup:
	@bash scripts/setup.sh

build: setup
	cmake --preset default
	cmake --build --preset default

demo: build
	@bash scripts/demo.sh build/default

# The Windows program under Wine on the demo's workstation and servers.
demo-windows: windows-face
	@bash scripts/demo-windows.sh build/default build/mingw

test: build windows-face
	@bash scripts/check-format.sh
	@bash scripts/run-clang-tidy.sh
	ctest --preset default

# The window, the programs and their Windows tests built with MinGW-w64
# against Qt for MinGW (built once per machine into its cache), and the
# Windows installer folder (build/mingw/package/); CTest's
# windows_under_wine runs the tests under Wine.
windows-face: build
	bash scripts/configure-windows.sh build/mingw build/default
	cmake --build --preset mingw

windows-installer-folder: windows-face
	cmake --build --preset mingw --target installer_folder
	@echo "windows-installer-folder: build/mingw/package/TORV AutoCAD Installer"

# Explores with each fuzzing harness for FUZZ_SECONDS (default 60); `make
# test` only replays their seed corpora.
FUZZ_SECONDS ?= 60
fuzz: setup
	@bash scripts/run-fuzz.sh explore $(FUZZ_SECONDS)

bench-footprints: build
	cmake --build --preset default --target bench_footprints
	LANG=ru_RU.UTF-8 build/default/bench/bench_footprints

bench-download: build
	cmake --build --preset default --target bench_download
	LANG=ru_RU.UTF-8 build/default/bench/download/bench_download

bench-install: build
	cmake --build --preset default --target bench_install
	LANG=ru_RU.UTF-8 build/default/bench/bench_install

bench-3d: build
	cmake --build --preset default --target bench_3d
	LANG=ru_RU.UTF-8 build/default/bench/download/bench_3d

screenshots: build
	LANG=ru_RU.UTF-8 QT_QPA_PLATFORM=offscreen build/default/tools/torv_screenshots build/screenshots
	@echo "screenshots: build/screenshots/page1.png page2.png page3.png"

clean:
	rm -rf build
