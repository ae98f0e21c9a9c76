# TORVIN: `make demo` and `make test` do all set-up on a fresh Debian machine.

BUILD_DIR      ?= build
ASAN_BUILD_DIR ?= build-asan
CLANG_BUILD_DIR ?= build-clang
TSAN_BUILD_DIR ?= build-tsan
BUILD_TYPE     ?= RelWithDebInfo
JOBS           ?= $(shell nproc)
OUT_DIR        ?= out

export CCACHE_BASEDIR    := $(abspath $(CURDIR)/..)
export CCACHE_SLOPPINESS := time_macros
# Debug info must not pin the cache to one checkout folder.
export CCACHE_NOHASHDIR  := 1
export CCACHE_MAXSIZE    ?= 20G

CMAKE_FLAGS = -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
              -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache

VST3 = $(BUILD_DIR)/Torvin_artefacts/$(BUILD_TYPE)/VST3/TORVIN.vst3
HOST = $(BUILD_DIR)/tools/torvin_host_artefacts/$(BUILD_TYPE)/torvin-host
SNAP = $(BUILD_DIR)/tools/torvin-snapshot

.PHONY: all deps configure build build-clang test test-asan test-tsan demo bench clean

all: build

deps:
	@bash scripts/install-deps

$(BUILD_DIR)/build.ninja:
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)

configure: deps $(BUILD_DIR)/build.ninja

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The shared-code library once more with clang, so the code keeps compiling
# beyond GCC.
build-clang: deps
	cmake -S . -B $(CLANG_BUILD_DIR) $(CMAKE_FLAGS) -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	    -DTORVIN_BUILD_TESTS=OFF -DTORVIN_BUILD_BENCH=OFF
	cmake --build $(CLANG_BUILD_DIR) -j $(JOBS) --target Torvin

test: build
	bash scripts/with-display ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS) --timeout 600

# The address sanitizer run forces the baseline SSE2 voice lanes (`make test`
# takes the wide ones where the processor has them).
test-asan: deps
	cmake -S . -B $(ASAN_BUILD_DIR) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Debug -DTORVIN_SANITIZE=ON -DTORVIN_BUILD_BENCH=OFF
	cmake --build $(ASAN_BUILD_DIR) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 TORVIN_SIMD=sse2 bash scripts/with-display ctest --test-dir $(ASAN_BUILD_DIR) --output-on-failure -j $(JOBS) --timeout 1200 \
	    -E '^torvin_gui_tests\.WaveLoaderWindowTest$$'

# Optimised with debug info: the sanitizer slows the signal tests down enough already.
# The sanitizer runs leave out the wave browser's window test: its call-out box
# closes again before the slowed-down test finds it (it runs in `make test`).
# The thread sanitizer run also leaves out the clicks into the hosted editor's
# window, which it slows down past the window's timing, and the legibility
# tests, which paint the editor in every theme on one thread and take it past
# a test's time limit (they run in `make test` and `make test-asan`).
test-tsan: deps
	cmake -S . -B $(TSAN_BUILD_DIR) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTORVIN_SANITIZE_THREAD=ON -DTORVIN_BUILD_BENCH=OFF
	cmake --build $(TSAN_BUILD_DIR) -j $(JOBS)
	TSAN_OPTIONS="second_deadlock_stack=1 suppressions=$(abspath tests/tsan.supp)" \
	    bash scripts/with-display ctest --test-dir $(TSAN_BUILD_DIR) --output-on-failure -j $(JOBS) --timeout 1800 \
	        -E '^(torvin_gui_tests\.WaveLoaderWindowTest|torvin_e2e_tests\.EditorWindowE2e|(Editor|Rack)TextContrast\..*)$$'

demo: build
	@mkdir -p $(OUT_DIR)
	bash scripts/with-display $(HOST) --plugin $(VST3) --render $(OUT_DIR)/demo.wav --phrase --seconds 8 \
	    --set synth_masterlim=1
	bash scripts/with-display $(SNAP) --png $(OUT_DIR)/editor.png
	bash scripts/with-display $(SNAP) --png $(OUT_DIR)/editor-settings.png --set bottomwndw_sel=3
	bash scripts/with-display $(SNAP) --png $(OUT_DIR)/editor-window.png --window --settle 1500
	bash scripts/with-display $(SNAP) --png $(OUT_DIR)/editor-audiofx.png --set bottomwndw_sel=2 --audiofx 26,27,28,32,33 --settle 1000
	bash scripts/with-display $(SNAP) --png $(OUT_DIR)/editor-audiofx-dynamics.png --set bottomwndw_sel=2 --audiofx 29,30,34 --settle 1000
	bash scripts/with-display $(SNAP) --png $(OUT_DIR)/editor-audiofx-filters.png --set bottomwndw_sel=2 --audiofx 15,17 \
	    --set fx_svf_ftype=1 --set fx_svf_cf=0.5 --set fx_svf_reso=0.6 --set fx_eq3_logain=0.5 --set fx_eq3_midgain=-0.6 \
	    --set fx_eq3_hp=0.5 --settle 1000
	for mode in 1 2 3 4 5; do \
	    bash scripts/with-display $(SNAP) --png $(OUT_DIR)/editor-oscmode-$$mode.png --set oscmode=$$mode || exit 1; \
	done
	bash scripts/with-display $(SNAP) --png $(OUT_DIR)/editor-midifx.png --set bottomwndw_sel=1 --midifx "MIDIFX:10 20 30 40 50 60 70" --settle 1000
	bash scripts/with-display $(SNAP) --png $(OUT_DIR)/editor-midifx-arp.png --set bottomwndw_sel=1 --midifx "MIDIFX:80 11"
	bash scripts/with-display $(SNAP) --png $(OUT_DIR)/editor-midifx-arp-mode2.png --set bottomwndw_sel=1 \
	    --midifx "MIDIFX:80" --arpgrid --set fx_arpunit1_arpmode=1 --set fx_arpunit1_host=0
	for page in 0 1 2; do \
	    bash scripts/with-display $(SNAP) --png $(OUT_DIR)/editor-modpage-$$page.png --set uistate.btmmodpanel=$$page \
	        --set lfo2_onoff=1 --set sah_onoff=1 --set stepseqmenv1_onoff=1 --settle 800 || exit 1; \
	done
	bash scripts/with-display $(SNAP) --png $(OUT_DIR)/editor-modpage-mpenv.png --set uistate.btmmodpanel=3 \
	    --set stepseqmenv2_onoff=1 --set stepseqmenv2_mode=1 --set stepseqmenv2_retrig=1 --set stepseqmenv2_sustainonoff=1 --settle 800
	bash scripts/with-display $(SNAP) --png $(OUT_DIR)/editor-theme-dark.png --theme 1
	bash scripts/with-display $(SNAP) --png $(OUT_DIR)/editor-theme-light.png --theme 7
	bash scripts/with-display $(SNAP) --png $(OUT_DIR)/editor-sub-strip.png --component TwoOscSubPanel
	rm -rf $(OUT_DIR)/demo-presets
	bash scripts/with-display $(SNAP) --png $(OUT_DIR)/browser.png --browser $(OUT_DIR)/demo-presets --settle 800
	@echo "Wrote $(OUT_DIR)/demo.wav and the editor pictures $(OUT_DIR)/editor*.png (editor-audiofx.png: the audio-effect rack, editor-audiofx-filters.png: the SVF and EQ units' responses, editor-theme-*.png: a dark and a light theme, editor-sub-strip.png: the sub-oscillator strip) and $(OUT_DIR)/browser.png"

bench: build
	cmake --build $(BUILD_DIR) -j $(JOBS) --target TorvinNull_VST3 TorvinNull_VST
	@# Every part runs; a missed goal in any of them fails the target at the end.
	rc=0; \
	bash scripts/bench $(BUILD_DIR) $(BUILD_TYPE) || rc=1; \
	bash scripts/with-display bash scripts/bench-idle $(BUILD_DIR) $(BUILD_TYPE) || rc=1; \
	bash scripts/with-display bash scripts/bench-editor-automation $(BUILD_DIR) $(BUILD_TYPE) || rc=1; \
	bash scripts/with-display bash scripts/bench-editor-idle $(BUILD_DIR) $(BUILD_TYPE) || rc=1; \
	bash scripts/with-display bash scripts/bench-host $(BUILD_DIR) $(BUILD_TYPE) || rc=1; \
	bash scripts/with-display bash scripts/bench-midi $(BUILD_DIR) $(BUILD_TYPE) || rc=1; \
	exit $$rc

clean:
	rm -rf $(BUILD_DIR) $(ASAN_BUILD_DIR) $(TSAN_BUILD_DIR) $(CLANG_BUILD_DIR) $(OUT_DIR)
