# One-command entry points: 'make run' plays the game, 'make test' runs every test.
BUILD       ?= build
ASAN_BUILD  ?= build-asan
GENERATOR   ?= Ninja
JOBS        ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test test-fast test-asan bench clean

all: build

deps:
	@tools/install-deps

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

$(ASAN_BUILD)/build.ninja: | deps
	cmake -S . -B $(ASAN_BUILD) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DFRYHAVEN_SANITIZE=ON $(CMAKE_FLAGS)

configure: $(BUILD)/build.ninja

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD) && ./fryhaven

# Every test, in the normal build and again under AddressSanitizer and UBSan.
test: test-fast test-asan

test-fast: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target fryhaven fryhaven_tests
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: deps $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target fryhaven fryhaven_tests
	cd $(ASAN_BUILD) && ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 \
	  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)

bench: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target fryhaven_bench
	$(BUILD)/bench/fryhaven_bench

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
