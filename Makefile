# One-command entry points: 'make run' plays the game, 'make test' runs every test.
BUILD       ?= build
ASAN_BUILD  ?= build-asan
TSAN_BUILD  ?= build-tsan
FUZZ_BUILD  ?= build-fuzz
FUZZ_TIME   ?= 60
GENERATOR   ?= Ninja
JOBS        ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test test-fast test-asan test-tsan bench fuzz fuzz-run clean contact-sheet level-report \
  level-refit replay-check replay-table fast-build fast-tests asan-build asan-tests tsan-build tsan-tests

all: build

deps:
	@tools/install-deps

# CI builds every tree from nothing on a small machine: there the normal and ThreadSanitizer
# trees carry no debug information and a lighter optimisation, and the sanitizer tree line
# tables only (enough for its reports); that halves the compile time.
ifdef CI
TREE_FLAGS := "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -DNDEBUG" \
  -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1
endif
# The content build renders beside the compilers from the build's first seconds: with as many
# threads as the build has jobs it ends about when they do.
TREE_FLAGS += -DFRYHAVEN_CONTENT_JOBS=$(JOBS)

# The test files a tree compiles (FRYHAVEN_TEST_SELECTION, see tests/CMakeLists.txt): the normal
# tree all of them but while 'make test' runs there only the entries labelled "normal_tree"; the
# sanitizer tree, which runs all other entries, those of its entries alone.
BUILD_TEST_FILES ?= all
NORMAL_TREE_TEST_FILES := normal_tree
ASAN_TEST_FILES := sanitizer_tree
# $(call select_tests,<tree>,<selection>): configures the tree anew when it compiles other test files.
select_tests = grep -qx 'FRYHAVEN_TEST_SELECTION:STRING=$(2)' $(1)/CMakeCache.txt || \
  cmake -S . -B $(1) -DFRYHAVEN_TEST_SELECTION=$(2)

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DFRYHAVEN_TEST_SELECTION=$(BUILD_TEST_FILES) $(TREE_FLAGS) $(CMAKE_FLAGS)

# The sanitizer tree compiles with clang: with the checks built in, it compiles the engine a
# fifth faster than gcc and the test files twice as fast (gcc builds the other two trees).
$(ASAN_BUILD)/build.ninja: | deps
	cmake -S . -B $(ASAN_BUILD) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DFRYHAVEN_SANITIZE=ON \
	  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
	  -DFRYHAVEN_TEST_SELECTION=$(ASAN_TEST_FILES) $(TREE_FLAGS) $(CMAKE_FLAGS)

$(TSAN_BUILD)/build.ninja: | deps
	cmake -S . -B $(TSAN_BUILD) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFRYHAVEN_TSAN=ON $(TREE_FLAGS) $(CMAKE_FLAGS)

$(FUZZ_BUILD)/build.ninja: | deps
	cmake -S . -B $(FUZZ_BUILD) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFRYHAVEN_FUZZ=ON \
	  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 $(CMAKE_FLAGS)

configure: $(BUILD)/build.ninja

# Everything the normal tree holds, with every test file.
build: deps $(BUILD)/build.ninja
	@$(call select_tests,$(BUILD),$(BUILD_TEST_FILES))
	cmake --build $(BUILD) -j $(JOBS)

# The program and its resources alone: no test file, test program, bot or benchmark. It keeps the
# tree's test selection, so that it configures nothing anew after 'make test' and rebuilds nothing
# built; a tree it configures first takes the selection 'make test' compiles there, which then
# only builds its tests.
run: BUILD_TEST_FILES := $(NORMAL_TREE_TEST_FILES)
run: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target fryhaven
	cd $(BUILD) && ./fryhaven

# Every test where it belongs: the sanitizer build (AddressSanitizer and UBSan) carries them
# all but the entries labelled "normal_tree" (tests/CMakeLists.txt says which and why), which
# run in the normal build; those labelled "normal_tree_too" run in both, and the threaded parts
# run again under ThreadSanitizer. Each tree compiles only the test files of the entries it runs.
# The wall and CPU time of each stage are printed at the end. 'make test-fast' alone runs every
# test in the normal build.
STAGE_LOG := $(abspath $(BUILD))/stage-times.txt
# $(call timed,<stage>,<command>): runs the command and logs the seconds it took and the CPU
# seconds (user and system) of the processes it ran: the shell's waited-for children, fields
# cutime and cstime of /proc/<shell>/stat.
timed = start=$$(date +%s); $(2); status=$$?; \
  cpu=$$(awk -v tick=$$(getconf CLK_TCK) '{ sub(/^.*\) /, ""); printf "%.0f", ($$14 + $$15) / tick }' /proc/$$$$/stat); \
  echo "$(1) $$(( $$(date +%s) - start )) $$cpu" >> $(STAGE_LOG); exit $$status

NORMAL_TREE_LABEL := normal_tree
# What 'make test' builds and runs in the normal tree (-L takes a regular expression: the entries
# labelled "normal_tree_too", which the sanitizer tree runs as well, come along).
NORMAL_TREE_RUN := FAST_TARGETS='fryhaven fryhaven_tests fryhaven_bot fryhaven_judge' FAST_SELECTION='-L $(NORMAL_TREE_LABEL)' \
  BUILD_TEST_FILES=$(NORMAL_TREE_TEST_FILES)
# $(call beside,<target>,<command>): makes the target at the lowest priority while the command
# runs, shows its output after the command's, and fails when either failed. A tree's tests leave
# cores idle (the walks wait on the real program, a long entry ends alone): the next tree's build
# takes them, and gives them back whenever a test wants them.
beside = log=$$(mktemp); (nice -n 19 $(MAKE) --no-print-directory $(1) > $$log 2>&1) & pid=$$!; \
  $(2); status=$$?; wait $$pid; built=$$?; cat $$log; rm -f $$log; [ $$status -eq 0 ] && [ $$built -eq 0 ]

test: deps
	@mkdir -p $(BUILD) && rm -f $(STAGE_LOG) && date +%s > $(STAGE_LOG).start
	@$(MAKE) --no-print-directory fast-build $(NORMAL_TREE_RUN)
	@$(call beside,asan-build,$(MAKE) --no-print-directory fast-tests $(NORMAL_TREE_RUN))
	@$(call beside,tsan-build,$(MAKE) --no-print-directory asan-tests)
	@$(MAKE) --no-print-directory tsan-tests
	@echo "Stage times (seconds; a build runs beside the tests before it):"; \
	  awk -v elapsed=$$(( $$(date +%s) - $$(cat $(STAGE_LOG).start) )) \
	  'BEGIN { printf "  %-12s %5s %5s\n", "", "wall", "CPU" } \
	  { printf "  %-12s %5d %5d\n", $$1, $$2, $$3; cpu += $$3 } \
	  END { printf "  %-12s %5d %5d\n", "total", elapsed, cpu }' $(STAGE_LOG)

# What the normal build makes and which of its tests run (all unless a ctest selection is given).
FAST_TARGETS ?= fryhaven fryhaven_tests fryhaven_bot fryhaven_judge fuzz_replays
FAST_SELECTION ?=

# LP_NUM_THREADS=0: Mesa's software rasteriser draws each frame on the thread that asks for it.
# Its worker threads, handing a frame's tiles among themselves, cost the walks and the screen
# suites that read many frames back up to two thirds more CPU time than they save wall time
# where every core runs a test anyway (docs/testing.md).
# One test more than cores: the walks wait on the real program, which shows 60 frames a second
# and sleeps between them, so a core would stand idle for half of each walk.
FAST_TEST_JOBS := $(shell echo $$(( $(JOBS) + 1 )))
test-fast: fast-build
	@$(MAKE) --no-print-directory fast-tests

fast-build: deps $(BUILD)/build.ninja
	@$(call select_tests,$(BUILD),$(BUILD_TEST_FILES))
	@$(call timed,build,cmake --build $(BUILD) -j $(JOBS) --target $(FAST_TARGETS))

fast-tests:
	@$(call timed,tests,cd $(BUILD) && LP_NUM_THREADS=0 ctest --output-on-failure -j $(FAST_TEST_JOBS) $(FAST_SELECTION))

# The entries labelled "normal_tree" run in the normal build only ("normal_tree_too": in both).
# LP_NUM_THREADS=0: Mesa's software rasteriser draws on the calling thread; its worker
# threads, still alive at exit, can crash the leak checker's walk over the threads.
# intercept_tls_get_addr=0: the sanitizer's record of dynamic TLS blocks can keep a bogus block
# from the GL driver, and the leak checker then crashes at exit ("Tracer caught signal 11"), in
# some layouts of the program on every run. Should the tracer still crash now and then after a
# test has passed, the test runs a second time before it counts as failed. An intermittent fault
# would pass that way unseen: at the end the run names every entry that passed only on its second
# run, with its first run's failed tests and report (tests/support/second_runs.py, from CTest's
# log of the run).
# FRYHAVEN_TEST_BATCHES: the suites run in batches, a process each (tests/support/gtest_suites.cmake).
test-asan: asan-build
	@$(MAKE) --no-print-directory asan-tests

asan-build: deps $(ASAN_BUILD)/build.ninja
	@$(call select_tests,$(ASAN_BUILD),$(ASAN_TEST_FILES))
	@$(call timed,asan-build,cmake --build $(ASAN_BUILD) -j $(JOBS) --target fryhaven fryhaven_tests fuzz_replays)

asan-tests:
	@$(call timed,asan-tests,(cd $(ASAN_BUILD) && ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:intercept_tls_get_addr=0 \
	  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 LP_NUM_THREADS=0 FRYHAVEN_TEST_BATCHES=1 \
	  ctest --output-on-failure --repeat until-pass:2 -j $(JOBS) -LE '^$(NORMAL_TREE_LABEL)$$'; status=$$?; \
	  python3 $(CURDIR)/tests/support/second_runs.py $(abspath $(ASAN_BUILD))/Testing/Temporary/LastTest.log; \
	  exit $$status))

# The ThreadSanitizer tree builds the engine with the threaded parts' tests alone (their list is
# in tests/CMakeLists.txt).
test-tsan: tsan-build
	@$(MAKE) --no-print-directory tsan-tests

tsan-build: deps $(TSAN_BUILD)/build.ninja
	@$(call timed,tsan-build,cmake --build $(TSAN_BUILD) -j $(JOBS) --target fryhaven_tests)

tsan-tests:
	@$(call timed,tsan-tests,cd $(TSAN_BUILD) && \
	  TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$(CURDIR)/tests/tsan.supp FRYHAVEN_TEST_BATCHES=1 \
	  ctest --output-on-failure --timeout 300 -j $(JOBS))

# One PNG per area of the built pictures and animations: $(BUILD)/contact-sheets/<area>.png.
contact-sheet: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target contact_sheet

# Both players' recorded score bands of every story level against the built goals and expert
# scores, casual and expert: $(BUILD)/level-report/level_report.png and level_report.txt.
level-report: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target level_report

# Every story level of both modes over the check's seeds with both players, compared with the
# replay table (tools/levels/bot_levels.py replay): a change meant to keep the game's rules plays
# every row the same. replay-table records the table again, after a change of content or rules.
REPLAY = $(BUILD)/tools/levels/fryhaven_bot $(BUILD) $(wildcard assets/levels/world*.json) \
  --replay tests/fixtures/replay/replay_table.tsv --workers $(JOBS)
replay-check: build
	python3 tools/levels/bot_levels.py replay $(REPLAY)

replay-table: build
	python3 tools/levels/bot_levels.py replay $(REPLAY) --write

# The goals fitted anew after a change of the levels or of the game's rules, in one command: every
# story level played on the fit and check seeds by both players (bot_levels.py sweep, SWEEP_WORKERS
# side by side), the packs built with the goals from the new plays, the replay table recorded
# again and the level report drawn. It ends with the sweep's status: a level the sweep names must
# change.
SWEEP_WORKERS ?= 4
level-refit: build
	python3 tools/levels/bot_levels.py sweep $(BUILD)/tools/levels/fryhaven_bot $(BUILD) \
	  $(wildcard assets/levels/world*.json) --workers $(SWEEP_WORKERS); status=$$?; \
	  $(MAKE) --no-print-directory replay-table level-report && exit $$status

bench: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target fryhaven_bench
	$(BUILD)/bench/fryhaven_bench

# Each fuzz target for FUZZ_TIME seconds, FUZZ_JOBS at a time on a core each, then a table of
# each one's executions per second, coverage and findings (tools/fuzz/fuzz_run.py). New inputs go
# to $(FUZZ_BUILD)/corpus/<name>; a finding's input is copied into fuzz/corpus/<name>/.
FUZZ_JOBS ?= 2
fuzz-run: deps $(FUZZ_BUILD)/build.ninja
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	python3 tools/fuzz/fuzz_run.py --build $(FUZZ_BUILD) --time $(FUZZ_TIME) --jobs $(FUZZ_JOBS) $(if $(FUZZ_TARGETS),--targets $(FUZZ_TARGETS))

fuzz: fuzz-run

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD)
