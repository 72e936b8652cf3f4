# The two commands a newcomer needs: `make run` and `make test`.
JOBS ?= $(shell nproc)
ARGS ?=

FUZZ_SECONDS ?= 30
FUZZERS = NumberText CSVLoader TouchScript FacilityDocument StoredValues StageLayout

.PHONY: run test bench fuzz deps format clean

deps:
	@scripts/deps.sh

build/release/Makefile: CMakeLists.txt | deps
	@cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DQUORVALE_TESTS=OFF -DQUORVALE_BENCH=ON >/dev/null

run: deps build/release/Makefile
	@cmake --build build/release --target quorvale -j $(JOBS)
	@build/release/quorvale $(ARGS)

test: deps
	@cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DQUORVALE_SANITIZE=ON >/dev/null
	@cmake --build build/test -j $(JOBS)
	@cd build/test && ctest --output-on-failure -j $(JOBS)

bench: deps build/release/Makefile
	@cmake --build build/release -j $(JOBS)
	@for b in build/release/bench_*; do echo "== $$b"; $$b; done

# Each harness of tests/fuzz for FUZZ_SECONDS, built by clang in build/fuzz. What a fuzzer learns
# stays in build/fuzz/corpus, its output in build/fuzz/<name>.log; an input that breaks a
# harness is kept as build/fuzz/crash-<name>-*.
fuzz:
	@scripts/deps.sh fuzz
	@cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DQUORVALE_FUZZ=ON -DQUORVALE_TESTS=OFF >/dev/null
	@cmake --build build/fuzz --target fuzzers -j $(JOBS)
	@failed=""; for f in $(FUZZERS); do \
		echo "== $$f, $(FUZZ_SECONDS) s"; mkdir -p build/fuzz/corpus/$$f; \
		dict=""; [ -f tests/fuzz/$$f.dict ] && dict="-dict=tests/fuzz/$$f.dict"; \
		if build/fuzz/$${f}Fuzz -max_total_time=$(FUZZ_SECONDS) -timeout=10 -print_final_stats=1 $$dict \
			-artifact_prefix=build/fuzz/crash-$$f- build/fuzz/corpus/$$f tests/fuzz/corpus/$$f \
			>build/fuzz/$$f.log 2>&1; then \
			grep -E 'DONE|stat::number_of_executed_units|stat::average_exec_per_sec' build/fuzz/$$f.log; \
		else tail -n 40 build/fuzz/$$f.log; failed="$$failed $$f"; fi; \
	done; \
	if [ -n "$$failed" ]; then echo "fuzz: broken:$$failed (see build/fuzz/crash-*)"; exit 1; fi

format:
	@find src tests bench \( -name '*.h' -o -name '*.cpp' \) -print0 | xargs -0 clang-format -i

clean:
	@rm -rf build
