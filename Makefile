# Two commands do all the set-up on a fresh Debian 12 machine:
#   make run    installs what is missing, builds, starts woxvelto
#   make test   installs what is missing, builds, runs every test (headless)
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
ifeq ($(WOX_UNITY),ON)
CMAKE_FLAGS += -DWOX_UNITY=ON
endif

.PHONY: all deps configure build run test clean

all: build

deps:
	@tools/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then $(BUILD)/apps/woxvelto; \
	else xvfb-run -a -s "-screen 0 1600x1000x24" $(BUILD)/apps/woxvelto; fi

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

clean:
	@rm -rf $(BUILD)
