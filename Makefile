# The front door.
#   make test        set up the machine, build everything, run every test in the device
#   make translate   translate a document with the suite's file translator, as a user would
#                    (DEVICE=DIR: on another device, such as the one make install-device made)
#   make install-device
#                    install the suite into a fresh device (build/installed-device) through the
#                    desktop installer, as a user would
#   make pictures    pictures of every window at both densities (under Xvfb) into build/pictures
#   make bench       the benchmarks: speed, memory and quality figures (see README)

BUILD := build
JOBS ?= $(shell nproc)

.PHONY: all setup configure build test translate install-device pictures bench clean

all: build

setup:
	@tools/bootstrap

# The set-up is asked again only when its package lists change (asking dpkg takes a second).
$(BUILD)/.bootstrap: tools/bootstrap $(wildcard tools/packages.txt)
	@tools/bootstrap
	@mkdir -p $(BUILD) && touch $@

# Configured once: afterwards the build itself runs CMake again when a list file changes.
configure: $(BUILD)/.bootstrap
	@[ -f $(BUILD)/build.ninja ] || cmake --preset device >/dev/null

build: configure
	@cmake --build --preset device -j $(JOBS)

test: build
	@ctest --preset device -j $(JOBS)

# Only what a translation needs: the suite installed in the device and the driver (asked of
# ninja itself: the build's front end would add a tenth of a second to every translation).
translate: configure
	@cd $(BUILD) && ninja -j $(JOBS) device_install translate-document
	@tools/translate $(if $(FILE),--file "$(FILE)") $(if $(DIRECTION),--direction "$(DIRECTION)") $(if $(TIMEOUT),--timeout "$(TIMEOUT)") $(if $(DEVICE),--device "$(DEVICE)")

install-device: build
	@tools/install-device $(if $(DEVICE),--device "$(DEVICE)") $(if $(VERSION),--version "$(VERSION)")

pictures: build
	@tools/pictures

bench: build
	@cmake --build --preset device --target bench

clean:
	@rm -rf $(BUILD)
