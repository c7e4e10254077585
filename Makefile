# Thin commands over CMake. `make demo` and `make test` work on a fresh
# Debian 12 machine: they install what is missing first.
.PHONY: setup build demo test fuzz screenshots windows-face bench-footprints bench-download bench-install bench-3d clean

setup:
	@bash scripts/setup.sh

build: setup
	cmake --preset default
	cmake --build --preset default

demo: build
	@bash scripts/demo.sh build/default

test: build windows-face
	@bash scripts/check-format.sh
	@bash scripts/run-clang-tidy.sh
	ctest --preset default

# Everything below the window, with its Windows tests, built with MinGW-w64;
# CTest's windows_under_wine runs those tests under Wine.
windows-face: setup
	cmake --preset mingw
	cmake --build --preset mingw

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
	LANG=ru_RU.UTF-8 QT_QPA_PLATFORM=offscreen build/default/app/torv_screenshots build/screenshots
	@echo "screenshots: build/screenshots/page1.png page2.png page3.png"

clean:
	rm -rf build
