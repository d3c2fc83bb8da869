# Front door: `make run` starts the editor, `make test` runs every test. Both install what is missing.
SHELL := /bin/bash
JOBS ?= $(shell nproc)
BUILD := build
ASAN_BUILD := build-asan
FUZZ_BUILD := build-fuzz
# Tests and benchmarks draw offscreen; the editor itself uses whatever platform the caller had.
CALLER_QPA_PLATFORM := $(QT_QPA_PLATFORM)
export QT_QPA_PLATFORM ?= offscreen

.PHONY: deps build run test test-core test-asan test-fuzz test-package package bench soak soak-ui fuzz about-picture clean

deps:
	@scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j$(JOBS)

run: build
	QT_QPA_PLATFORM=$(CALLER_QPA_PLATFORM) $(BUILD)/ui/korvel

# Every test: the normal build, its Debian package, the whole suite again under ASan+UBSan, and a short fuzz run.
test: deps
	$(MAKE) --no-print-directory test-core
	$(MAKE) --no-print-directory test-package
	$(MAKE) --no-print-directory test-asan
	$(MAKE) --no-print-directory test-fuzz

test-core: build
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

# The Debian package $(BUILD)/korvel_1.0.2_<arch>.deb.
package: build
	cd $(BUILD) && cpack -G DEB

# The package unpacked into a scratch folder and run from there, then lintian and desktop-file-validate.
test-package: package
	packaging/check_package.sh $(BUILD)

test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DKORVEL_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j$(JOBS)
	ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j$(JOBS)

test-fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVEL_FUZZ=ON \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(FUZZ_BUILD) -j$(JOBS)
	ctest --test-dir $(FUZZ_BUILD) --output-on-failure

# Speed and memory figures: the core, the redraw against its floor, a grab's frame, a shaded preview frame, start-up
# against an empty window, the mesh against three.js (installs the three npm package into the build
# tree on first use), korvel texture on 1,000 profiles in one call against 1,000 calls, the Python module
# against its C++ calls and against 1,000 korvel processes, the map writers (a 4096 x 4096 EXR pair, a
# 1024 x 1024 png16 pair) against their encoders alone, the first use of each part of the editor built on
# demand, and last every budget of the editor in one table.
# The preview's GPU frame draws with Mesa's software renderer on a private Xvfb.
bench: build
	$(BUILD)/bench/korvel_core_bench
	$(BUILD)/bench/korvel_redraw_bench
	$(BUILD)/bench/korvel_grab_bench
	$(BUILD)/bench/korvel_playback_bench
	LIBGL_ALWAYS_SOFTWARE=1 QT_QPA_PLATFORM=xcb scripts/with-xvfb $(BUILD)/bench/korvel_preview_bench
	$(BUILD)/bench/korvel_history_bench
	python3 bench/startup/measure.py --build $(BUILD)
	$(BUILD)/bench/korvel_mesh_bench
	python3 bench/mesh_against_three.py --build $(BUILD)
	python3 bench/texture_batch.py --build $(BUILD)
	/usr/bin/python3 bench/python_bench.py --build $(BUILD)
	$(BUILD)/bench/korvel_map_writer_bench
	python3 bench/budgets.py --build $(BUILD)

# Draws assets/about.jpg and the README's icon again from the generator.
about-picture: build
	$(BUILD)/assets/korvel_about_picture assets/about.jpg
	$(BUILD)/assets/korvel_about_picture --icon 128 docs/korvel-icon.png

# The fuzz campaign: each reader for FUZZ_SECONDS (10 minutes), FUZZ_JOBS at a time, then a table of runs,
# executions per second, coverage and findings. New inputs and findings stay in the build tree.
FUZZ_SECONDS ?= 600
FUZZ_JOBS ?= $(JOBS)
FUZZ_TARGETS := profile_text profile_document position_map map_sidecar exr_map opened_input reference_picture
fuzz: test-fuzz
	fuzz/campaign.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_JOBS) $(FUZZ_TARGETS)

# A million random profile-store operations; the seed is printed for replay (KORVEL_SOAK_SEED=...).
soak: build
	KORVEL_SOAK_STEPS=1000000 KORVEL_SOAK_SEED=$${KORVEL_SOAK_SEED:-$$(date +%s)} \
	  $(BUILD)/tests/model/korvel_model_tests --gtest_filter='ProfileSoakTest.*'

# 20,000 random user actions on the real window, offscreen; the seed is printed for replay (KORVEL_RANDOM_UI_SEED=...).
soak-ui: build
	KORVEL_RANDOM_UI_STEPS=$${KORVEL_RANDOM_UI_STEPS:-20000} KORVEL_RANDOM_UI_SEED=$${KORVEL_RANDOM_UI_SEED:-$$(date +%s)} \
	  $(BUILD)/tests/ui_random/ui_random_test

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
