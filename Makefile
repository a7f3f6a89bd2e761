# The one place where the machine is set up, built and tested.
# `make run` installs whatever the program needs and is missing, then builds only the program and
# its word files; `make test` and `make build` install whatever else the tests need and build all.

# What the program needs, to build and to run: `make run` installs only these. The run-time part
# is the PC console font of the window, the sound library, and the English word list from which the
# build makes the spell checker's word files.
PROGRAM_PACKAGES := build-essential cmake ninja-build pkg-config \
            libncurses-dev freeglut3-dev libglew-dev libopenal-dev libcups2-dev zlib1g-dev \
            console-data libopenal1 wamerican
# What the tests add (`make test`): GoogleTest, clang for the fuzz build, the locale sources (tests
# build a German and a Turkish locale of their own), and the real front ends and web pages tested
# for real: a terminal multiplexer, a virtual display (with xauth, for the cookie that lets only
# the test in), a sound recorder, a print server with a PDF queue, a headless browser, strace (to
# kill the program at each write of a save), acl (to give a file an access list) and jq (to read
# ctest's list of the tests, each of which must have a time limit).
TEST_PACKAGES := libgtest-dev libgmock-dev clang libclang-rt-14-dev locales \
            tmux xvfb xauth libgl1-mesa-dri xdotool x11-apps imagemagick sox \
            cups cups-client cups-filters printer-driver-cups-pdf ghostscript poppler-utils \
            fonts-dejavu-core chromium strace acl jq
PACKAGES := $(PROGRAM_PACKAGES) $(TEST_PACKAGES)

BUILD_DIR := build
ASAN_DIR  := build-asan
FUZZ_DIR  := build-fuzz
# How long `make fuzz` runs each fuzz target.
FUZZ_SECONDS ?= 60
JOBS      ?= $(shell nproc 2>/dev/null || echo 2)

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all setup setup-program configure configure-program build build-program build-asan build-fuzz run \
        test test-normal test-asan test-fuzz fuzz bench soak clean

all: build

# install_missing PACKAGES: apt-get installs those of PACKAGES that are not installed yet.
define install_missing
	@missing=""; for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get update -q && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $$missing; \
	fi
endef

setup-program:
	$(call install_missing,$(PROGRAM_PACKAGES))

setup:
	$(call install_missing,$(PACKAGES))

# The build tree builds the tests once `make test` (or `make build`) has asked for them; `make run`
# leaves it as it finds it and builds only the program and the word files.
configure-program: setup-program
	@[ -f $(BUILD_DIR)/build.ninja ] || cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

configure: setup
	@grep -qs '^LETTERMAZE_TESTS:BOOL=ON' $(BUILD_DIR)/CMakeCache.txt && [ -f $(BUILD_DIR)/build.ninja ] || \
	  cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLETTERMAZE_TESTS=ON

$(ASAN_DIR)/build.ninja: | setup
	cmake -S . -B $(ASAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLETTERMAZE_SANITIZE=ON -DLETTERMAZE_TESTS=ON

$(FUZZ_DIR)/build.ninja: | setup
	cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_COMPILER=clang++ -DLETTERMAZE_FUZZ=ON

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

build-program: configure-program
	cmake --build $(BUILD_DIR) -j $(JOBS) --target lettermaze word_files

build-asan: setup $(ASAN_DIR)/build.ninja
	cmake --build $(ASAN_DIR) -j $(JOBS)

# Only the fuzz targets and what they link.
build-fuzz: setup $(FUZZ_DIR)/build.ninja
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz_targets

# The program runs in puzzles/, with the word files the build made from the English word list.
run: build-program
	@mkdir -p puzzles
	cp $(BUILD_DIR)/word_files/WORDS10.DAT $(BUILD_DIR)/word_files/WORDS20.DAT puzzles/
	cd puzzles && ../$(BUILD_DIR)/lettermaze

# The tests read no terminal (their input is /dev/null: a question asked of nobody would wait for
# ever), and each has a time limit. Each tree's results go to ctest-results.xml beside it, from
# which `make test` ends by listing the tests it skipped, and why.
CTEST := ctest --output-on-failure -j $(JOBS) --output-junit ctest-results.xml
RESULTS := $(BUILD_DIR)/ctest-results.xml $(ASAN_DIR)/ctest-results.xml $(FUZZ_DIR)/ctest-results.xml

test: test-normal test-asan test-fuzz
	@bash tests/skipped_tests.sh $(RESULTS)

test-normal: build
	rm -f $(BUILD_DIR)/ctest-results.xml
	cd $(BUILD_DIR) && $(CTEST) </dev/null

test-asan: build-asan
	rm -f $(ASAN_DIR)/ctest-results.xml
	cd $(ASAN_DIR) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  $(CTEST) </dev/null

# Each fuzz target briefly over its seed corpus (a crash fails the test).
test-fuzz: build-fuzz
	rm -f $(FUZZ_DIR)/ctest-results.xml
	cd $(FUZZ_DIR) && $(CTEST) </dev/null

# Each fuzz target for FUZZ_SECONDS, with its executions.
fuzz: build-fuzz
	bash tests/fuzz/run_fuzzers.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

# The maker timed on the three standard word lists (data/bench/), output files in the temporary
# folder of the system.
BENCH_RUNS := mixed:39:MODE5 tight:12:MODE1 crowded:39:MODE5

bench: build
	@for run in $(BENCH_RUNS); do \
	  set -- $$(echo $$run | tr ':' ' '); \
	  $(BUILD_DIR)/lettermaze-bench --words data/bench/$$1.txt --size $$2 --mode $$3 || exit 1; \
	done

# The long random-key soak under the sanitizers: at least a million keys through the whole program
# over folders of real puzzle files (ctest runs a short one). Prints the keys driven and the time.
SOAK_SEQUENCES ?= 160
SOAK_KEYS      ?= 1500
soak: build-asan
	bash tests/script/soak_keys_test.sh $(ASAN_DIR)/lettermaze-script $(SOAK_SEQUENCES) $(SOAK_KEYS) 1

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(FUZZ_DIR)
