#!/bin/sh
# Each program given must load no window, GL or sound-device library: the headless program and
# the simulation tests run on machines that have none of them.
status=0
for program in "$@"; do
    found=$(ldd "$program" | grep -E 'lib(glfw|GLESv2|GLESv1|EGL|GL|GLX|X11|openal)\.so' || true)
    if [ -n "$found" ]; then
        echo "$program loads window libraries:"
        echo "$found"
        status=1
    else
        echo "$program: no window, GL or sound-device library"
    fi
done
exit $status
