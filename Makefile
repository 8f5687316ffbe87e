# Thin entry points over the CMake presets; CMakePresets.json holds the real configuration.
#
#   make run   [ARGS="--scene Gameplay --level 0"]   build and play in a window
#   make headless [ARGS="--script tests/e2e/x.json"] build and run without window or sound
#   make test  [WERROR=1] [TEST_ARGS="-R Tween"]     build and run every test
#   make bench [ARGS="--benchmark_filter=Tween"]     build release, run the benchmarks, print the figures
#   make contact-sheet [OUT=sheet.png]               paint every picture onto one PNG to look at
#   make stress [KILLS=5000]                         kill a saving game many more times than make test
#   make fuzz [SECONDS=60]                           build the fuzz preset (clang) and run each fuzzer
#   make valgrind                                    play one level headless under valgrind's memcheck
#   make soak [LEVELS=1000]                          autoplay LEVELS levels headless; fail on creep
#   make web                                         build the browser page into build/web/
#   make web-serve [WEB_ADDR=0.0.0.0] [WEB_PORT=8080] serve build/web/ (a phone on the same network)
#   make test-web [WEB_TEST_ARGS="--boot level"]     build the page and play it in headless Chromium
#   make build | clean | format | format-check | deps | help
#
# Variables: PRESET (debug, release, asan, asan-release, ci; default debug), ARGS, WERROR (1 = warnings
# are errors, 0 = not, empty = as the preset says), JOBS (parallel jobs, default: all cores), OUT
# (the contact sheet's file, default: contact-sheet.png in the preset's build folder), SECONDS (each
# fuzzer's run time), LEVELS and SOAK_SEED (the soak's levels, default 1000, and seed, default 1).

PRESET ?= debug
BENCH_PRESET ?= release
ARGS ?=
TEST_ARGS ?=
WERROR ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 4)
KILLS ?= 5000
SECONDS ?= 60
FUZZ_TARGETS := save action_map script
VALGRIND_SCRIPT := tests/e2e/win_level
LEVELS ?= 1000
SOAK_SEED ?= 1

CMAKE ?= cmake
CTEST ?= ctest
CLANG_FORMAT ?= clang-format
CLANG_FORMAT_MAJOR := 14
PYTHON ?= python3

BUILD_ROOT := build
GAME_BIN = $(BUILD_ROOT)/$(PRESET)/kitefight
BENCH_BIN = $(BUILD_ROOT)/$(BENCH_PRESET)/bench/kitefight_bench
BENCH_JSON = $(BUILD_ROOT)/$(BENCH_PRESET)/bench.json
CONTACT_SHEET_BIN = $(BUILD_ROOT)/$(PRESET)/kitefight_contact_sheet
OUT ?= $(BUILD_ROOT)/$(PRESET)/contact-sheet.png

ifneq ($(filter 1 ON on yes true,$(WERROR)),)
WERROR_FLAG := -DKF_WERROR=ON
else ifneq ($(filter 0 OFF off no false,$(WERROR)),)
WERROR_FLAG := -DKF_WERROR=OFF
else
WERROR_FLAG :=
endif

SOURCE_DIRS := app engine game tests bench tools web

# configure-and-build PRESET [TARGET]
# The inner build runs its own make with its own job count, so this make's flags (and its
# jobserver) are kept from it.
define configure-and-build
	$(CMAKE) --preset $(1) $(WERROR_FLAG)
	MAKEFLAGS= $(CMAKE) --build --preset $(1) -j $(JOBS)$(if $(2), --target $(2))
endef

# Editors and clang tools find the flags of the last configured preset here.
define link-compile-commands
	ln -sfn $(BUILD_ROOT)/$(1)/compile_commands.json compile_commands.json
endef

.DEFAULT_GOAL := build
.PHONY: build run headless test bench stress soak fuzz valgrind contact-sheet clean format format-check deps help web web-serve test-web

deps:
	@bash scripts/install-deps

build: deps
	$(call configure-and-build,$(PRESET))
	@$(call link-compile-commands,$(PRESET))

# Without a display the game says so itself; its exit status is the target's.
run: deps
	$(call configure-and-build,$(PRESET),kitefight)
	@$(call link-compile-commands,$(PRESET))
	$(GAME_BIN) $(ARGS)

headless: deps
	$(call configure-and-build,$(PRESET),kitefight)
	$(GAME_BIN) --headless $(ARGS)

test: deps
	$(call configure-and-build,$(PRESET))
	@$(call link-compile-commands,$(PRESET))
	$(CTEST) --preset $(PRESET) -j $(JOBS) $(TEST_ARGS)

# The results are written to BENCH_JSON as well, and scripts/bench-report prints the table of the
# figures among them (with a --benchmark_filter in ARGS, of those that ran). Listing the benchmarks
# writes an empty file and no table; an --benchmark_out of ARGS' own takes the results elsewhere.
bench: deps
	$(call configure-and-build,$(BENCH_PRESET),kitefight_bench)
	rm -f $(BENCH_JSON)
	$(BENCH_BIN) --benchmark_out=$(BENCH_JSON) --benchmark_out_format=json $(ARGS)
	@if [ -s $(BENCH_JSON) ]; then echo; $(PYTHON) scripts/bench-report --bench $(BENCH_BIN) \
		--game $(BUILD_ROOT)/$(BENCH_PRESET)/kitefight $(BENCH_JSON); fi

# The file name is passed as one argument, after ./ when it could read as an option.
contact-sheet: deps
	$(call configure-and-build,$(PRESET),kitefight_contact_sheet)
	$(CONTACT_SHEET_BIN) '$(if $(filter -%,$(OUT)),./)$(subst ','\'',$(OUT))'

# The save crash test of `make test` (200 kills) with KILLS kills.
stress: deps
	$(call configure-and-build,$(PRESET),game_tests)
	KF_SAVE_CRASH_KILLS=$(KILLS) $(BUILD_ROOT)/$(PRESET)/tests/game_tests --gtest_filter='SaveCrashTest.*'

# Each fuzzer runs SECONDS on the seed corpus (tests/fuzz/corpus/NAME) and what it found before; an
# input that breaks a target is copied to tests/fuzz/regressions/NAME, which make test replays.
fuzz: deps
	$(call configure-and-build,fuzz,kf_fuzzers)
	bash scripts/run-fuzzers $(BUILD_ROOT)/fuzz/tests/fuzz $(SECONDS) $(FUZZ_TARGETS)

# One level played headless under memcheck; any error (a leak of ours included) fails it. Outside
# libraries that keep memory to the end are named in tests/sanitizers/valgrind.supp.
valgrind: deps
	$(call configure-and-build,$(PRESET),kitefight)
	rm -rf $(BUILD_ROOT)/$(PRESET)/valgrind && mkdir -p $(BUILD_ROOT)/$(PRESET)/valgrind
	cd $(BUILD_ROOT)/$(PRESET)/valgrind && SDL_AUDIODRIVER=dummy MESA_SHADER_CACHE_DISABLE=true \
		valgrind --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite \
		--suppressions=$(CURDIR)/tests/sanitizers/valgrind.supp \
		$(abspath $(GAME_BIN)) --headless --seed 7 --data-dir data --fresh-data \
		$$(cat $(CURDIR)/$(VALGRIND_SCRIPT).args) --script $(CURDIR)/$(VALGRIND_SCRIPT).json

# LEVELS levels played through the menus on a fresh data folder of its own. The game fails the run
# (exit status 4) when a screen comes back with more or fewer scene objects, tweens, routines, channel
# listeners or free sound emitters than its first visit had, or when resident memory grows by more
# than 1 MB from level 100 to the last; a crash fails it too.
soak: deps
	$(call configure-and-build,$(PRESET),kitefight)
	rm -rf $(BUILD_ROOT)/$(PRESET)/soak-data
	bash -o pipefail -c '$(GAME_BIN) --headless --seed $(SOAK_SEED) --data-dir $(BUILD_ROOT)/$(PRESET)/soak-data \
		--fresh-data --scene MainMenu --autoplay $(LEVELS) --soak-report | { grep -v "^\[info\]" || true; }'

clean:
	rm -rf $(BUILD_ROOT)
	@if [ -L compile_commands.json ]; then rm -f compile_commands.json; fi

# .clang-format is written for clang-format $(CLANG_FORMAT_MAJOR); other versions lay code out
# differently, so both targets refuse them.
define require-clang-format
	@command -v $(CLANG_FORMAT) >/dev/null || { echo "clang-format not found (make deps, or sudo apt-get install clang-format)" >&2; exit 1; }
	@$(CLANG_FORMAT) --version | grep -q 'version $(CLANG_FORMAT_MAJOR)\.' || { echo "format needs clang-format $(CLANG_FORMAT_MAJOR), found: $$($(CLANG_FORMAT) --version)" >&2; exit 1; }
endef

format:
	$(require-clang-format)
	find $(SOURCE_DIRS) -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | xargs -0 -r $(CLANG_FORMAT) -i

format-check:
	$(require-clang-format)
	find $(SOURCE_DIRS) -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | xargs -0 -r $(CLANG_FORMAT) --dry-run -Werror

help:
	@sed -n '1,22s/^# \{0,1\}//p' Makefile

# The browser build: emscripten, the browser and the other tools it and its test need
# (scripts/install-deps --web), the libraries (from Debian's source packages, built once into
# build/web-sysroot), then the page in build/web/. The toolchain's node needs Debian's node modules.
WEB_ADDR ?= 127.0.0.1
WEB_PORT ?= 8080
WEB_NODE_PATH = $(shell dpkg -L node-acorn 2>/dev/null | grep -m1 '/nodejs$$')
web:
	@bash scripts/install-deps --web
	@JOBS=$(JOBS) bash scripts/web-sysroot
	NODE_PATH=$(WEB_NODE_PATH) emcmake $(CMAKE) --preset web $(WERROR_FLAG)
	NODE_PATH=$(WEB_NODE_PATH) MAKEFLAGS= $(CMAKE) --build --preset web -j $(JOBS)

web-serve: web
	node web/serve.mjs --root $(BUILD_ROOT)/web --host $(WEB_ADDR) --port $(WEB_PORT)

# The test plays the way in through consent and the menu; WEB_TEST_ARGS="--boot level" starts in
# the level, "--keep DIR" keeps the screenshots.
WEB_TEST_ARGS ?=
test-web: web
	bash web/test/run $(WEB_TEST_ARGS)
