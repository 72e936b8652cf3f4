# The two commands a newcomer needs: `make run` and `make test`.
#
# Each stage prints one line; what cmake and the compiler say goes to a log next to the build,
# printed only when the stage fails. `make run VERBOSE=1` shows everything as it happens.
JOBS ?= $(shell nproc)
ARGS ?=
VERBOSE ?=

# $(call stage,name,what,log,command): one line, then the command with its output in the log.
ifeq ($(VERBOSE),)
stage = printf '%-10s %s\n' '$(1)' '$(2)'; mkdir -p $(dir $(3)); \
	if ! { $(4); } >'$(3)' 2>&1; then cat '$(3)'; echo "$(1) failed (log: $(3))"; exit 1; fi
else
stage = $(4)
endif

CMAKE_QUIET := -DCMAKE_RULE_MESSAGES=OFF -DCMAKE_VERBOSE_MAKEFILE=OFF
BUILD_QUIET := -- --no-print-directory

FUZZ_SECONDS ?= 30
FUZZERS = NumberText CSVLoader TouchScript FacilityDocument StoredValues StageLayout Recording

.PHONY: run test bench fuzz headers deps format clean package package-test web serve-web

# The web page (Emscripten): build/web is the static folder a web server serves. Debian's
# Emscripten wants Debian's Python and node modules.
WEB_BIND ?= 127.0.0.1
WEB_PORT ?= 8080
EMENV := EMSDK_PYTHON=/usr/bin/python3 NODE_PATH=/usr/share/nodejs

deps:
	@$(call stage,deps,the Debian packages the build needs,build/deps.log,scripts/deps.sh)

build/release/Makefile: CMakeLists.txt | deps
	@$(call stage,configure,build/release,build/release/configure.log,cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DQUORVALE_TESTS=OFF -DQUORVALE_BENCH=ON $(CMAKE_QUIET))

run: deps build/release/Makefile
	@$(call stage,build,build/release/quorvale,build/release/build.log,cmake --build build/release --target quorvale -j $(JOBS) $(BUILD_QUIET))
	@echo "start      build/release/quorvale $(ARGS)"
	@build/release/quorvale $(ARGS)

# Warnings are errors here, so that the build stays free of them. The page's browser tests
# (ctest) load build/web, so it is built first.
test: deps web
	@$(call stage,configure,build/test (sanitized; warnings are errors),build/test/configure.log,cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DQUORVALE_SANITIZE=ON -DQUORVALE_WERROR=ON $(CMAKE_QUIET))
	@$(call stage,build,build/test,build/test/build.log,cmake --build build/test -j $(JOBS) $(BUILD_QUIET))
	@echo "test       ctest in build/test"
	@cd build/test && ctest --output-on-failure -j $(JOBS)

# The Debian package, from the release build: build/release/quorvale_<version>_<arch>.deb.
package: deps build/release/Makefile
	@$(call stage,build,build/release (the programs and the icons),build/release/build.log,cmake --build build/release --target quorvale quorvale-headless quorvale_icons -j $(JOBS) $(BUILD_QUIET))
	@$(call stage,package,build/release/*.deb (CPack),build/release/package.log,cd build/release && rm -f quorvale_*.deb && cpack -G DEB)
	@for p in build/release/quorvale_*.deb; do echo "package    $$p, $$(stat -c %s $$p) bytes"; done

# The package unpacked into a scratch root and played from there, the trees out of reach.
package-test: package
	@scripts/check-install.sh deb $$(ls build/release/quorvale_*.deb) . build/release

bench: deps build/release/Makefile
	@$(call stage,build,build/release,build/release/build.log,cmake --build build/release -j $(JOBS) $(BUILD_QUIET))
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

# Every header under src/ parsed on its own (syntax only), so none leans on its includer's includes.
headers: deps
	@$(call stage,configure,build/test (sanitized; warnings are errors),build/test/configure.log,cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DQUORVALE_SANITIZE=ON -DQUORVALE_WERROR=ON $(CMAKE_QUIET))
	@scripts/check-headers.sh "$$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' build/test/CMakeCache.txt)" build/test/third_party $(JOBS)

web:
	@$(call stage,deps,what the web build and its browser tests need,build/deps-web.log,scripts/deps.sh web)
	@$(call stage,configure,build/web-build (Emscripten),build/web-build/configure.log,$(EMENV) emcmake cmake -S . -B build/web-build -DQUORVALE_WEB=ON -DCMAKE_BUILD_TYPE=Release $(CMAKE_QUIET))
	@$(call stage,build,build/web (the page),build/web-build/build.log,$(EMENV) cmake --build build/web-build -j $(JOBS) $(BUILD_QUIET))

# Serves build/web on WEB_BIND:WEB_PORT (loopback unless told: WEB_BIND=0.0.0.0 for a phone on the
# same network, which then opens http://<this machine's address>:WEB_PORT/).
serve-web: web
	@echo "serve      http://$(WEB_BIND):$(WEB_PORT)/ (Ctrl-C stops)"
	@if [ "$(WEB_BIND)" = "0.0.0.0" ]; then for a in $$(hostname -I 2>/dev/null); do \
		case $$a in *.*) echo "           on this network: http://$$a:$(WEB_PORT)/";; esac; done; fi
	@/usr/bin/python3 -m http.server $(WEB_PORT) --bind $(WEB_BIND) --directory build/web

format:
	@find src tests bench \( -name '*.h' -o -name '*.cpp' \) -print0 | xargs -0 clang-format -i

clean:
	@rm -rf build
