# The studio's commands. `make run` and `make test` install whatever is missing first.
SHELL := /bin/bash
.DEFAULT_GOAL := run
JOBS ?= 2

.PHONY: deps build build-app build-shell run test bench clean

deps:
	@scripts/install-deps.sh

build: deps build-app build-shell

build-app:
	npx vite build --logLevel warn

build-shell: build-app
	cmake -S . -B build/cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build build/cmake -j $(JOBS)

run: build
	@scripts/run.sh

test: build
	@scripts/run-tests.sh

bench: build
	@scripts/run-bench.sh

clean:
	rm -rf build
