# The one place where the machine is set up, built and tested.
# `make run`, `make test` and `make build` each install whatever Debian packages are missing first.

# Every package the project needs, to build, to run and to test, on a fresh Debian 12.
BUILD_PACKAGES := build-essential cmake ninja-build pkg-config \
            libgtest-dev libgmock-dev libbenchmark-dev \
            libncurses-dev freeglut3-dev libglew-dev libopenal-dev libcups2-dev zlib1g-dev
# What the program reads at run time: the PC console font of the window, and the sound library.
RUN_PACKAGES := console-data libopenal1
# The real front ends and the web pages are tested for real: a terminal multiplexer, a virtual
# display, a sound recorder, a private print server with a PDF queue, and a headless browser.
TEST_PACKAGES := tmux xvfb libgl1-mesa-dri xdotool x11-apps imagemagick sox \
            cups cups-client cups-filters printer-driver-cups-pdf ghostscript poppler-utils \
            fonts-dejavu-core chromium
PACKAGES := $(BUILD_PACKAGES) $(RUN_PACKAGES) $(TEST_PACKAGES)

BUILD_DIR := build
ASAN_DIR  := build-asan
JOBS      ?= $(shell nproc 2>/dev/null || echo 2)

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all setup build build-asan run test test-normal test-asan soak clean

all: build

setup:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get update -q && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $$missing; \
	fi

$(BUILD_DIR)/build.ninja: | setup
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

$(ASAN_DIR)/build.ninja: | setup
	cmake -S . -B $(ASAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLETTERMAZE_SANITIZE=ON

build: setup $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) -j $(JOBS)

build-asan: setup $(ASAN_DIR)/build.ninja
	cmake --build $(ASAN_DIR) -j $(JOBS)

run: build
	@mkdir -p puzzles
	cd puzzles && ../$(BUILD_DIR)/lettermaze

test: test-normal test-asan

test-normal: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

test-asan: build-asan
	cd $(ASAN_DIR) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)

# The long random-key soak under the sanitizers: at least a million keys through the whole program
# over folders of real puzzle files (ctest runs a short one). Prints the keys driven and the time.
SOAK_SEQUENCES ?= 160
SOAK_KEYS      ?= 1500
soak: build-asan
	bash tests/script/soak_keys_test.sh $(ASAN_DIR)/lettermaze-script $(SOAK_SEQUENCES) $(SOAK_KEYS) 1

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR)
