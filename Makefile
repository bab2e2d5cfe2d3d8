# The two commands of the README, and a few more for developers.
JOBS ?= $(shell nproc)
# Many of the normal build's tests wait (time-outs, servers, sound clocks), so its ctest runs two
# at a time per core: on 2 cores about 40 % sooner. The sanitized tests keep the cores busy.
TEST_JOBS ?= $(shell echo $$(( $(JOBS) * 2 )))
.PHONY: deps play test fuzz bench build check clean web play-web test-web

deps:
	@scripts/install-deps

build: deps
	cmake --preset dev >/dev/null
	cmake --build build/dev -j $(JOBS)

play: deps
	cmake --preset release >/dev/null
	cmake --build build/release -j $(JOBS) --target tilefall
	@# Without a display the game plays its demo offscreen and says where the pictures went.
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  ./build/release/app/tilefall play --out build/release/demo; \
	else \
	  ./build/release/app/tilefall play; \
	fi

test: deps
	cmake --preset dev >/dev/null
	cmake --build build/dev -j $(JOBS)
	ctest --preset dev -j $(TEST_JOBS)
	@# The browser build and its Chromium test: about 3 minutes on 2 cores.
	cmake --preset web >/dev/null
	cmake --build build/web -j $(JOBS)
	scripts/test-web
	@# One clang build under the sanitizers: every test, and the fuzz targets (a few seconds
	@# each over their corpora) where clang has libFuzzer.
	cmake --preset asan >/dev/null
	cmake --build build/asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

fuzz: deps
	cmake --preset asan >/dev/null
	cmake --build build/asan -j $(JOBS)
	ctest --preset fuzz

# The browser build (build/web) and its test in Chromium.
web: deps
	cmake --preset web >/dev/null
	cmake --build build/web -j $(JOBS)
	@echo "make web: the page is build/web/index.html (make play-web serves it)"

play-web: web
	node platform/web/serve.mjs build/web

test-web: web
	scripts/test-web

bench: deps
	cmake --preset release >/dev/null
	cmake --build build/release -j $(JOBS)
	@for b in build/release/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf build
