#!/usr/bin/env python3
"""Checks that every test ctest knows of in a build folder has a TIMEOUT property, so that
a test that hangs is stopped and counted as failed instead of holding up the whole run.

    every_test_has_a_timeout.py CTEST BUILD_DIR

Exit status 0 when every test has one, 1 (naming the tests without one) otherwise."""
import json
import subprocess
import sys


def timeout_of(test):
    for prop in test.get("properties", []):
        if prop.get("name") == "TIMEOUT":
            return float(prop["value"])
    return None


def main():
    ctest, build = sys.argv[1], sys.argv[2]
    listing = subprocess.run([ctest, "--test-dir", build, "--show-only=json-v1"],
                             capture_output=True, text=True, check=True)
    tests = json.loads(listing.stdout)["tests"]
    unbounded = [test["name"] for test in tests if not timeout_of(test)]
    if not tests:
        print("ctest lists no tests in", build)
        return 1
    if unbounded:
        print(f"{len(unbounded)} of {len(tests)} tests have no TIMEOUT:")
        for name in unbounded:
            print("  " + name)
        return 1
    longest = max(timeout_of(test) for test in tests)
    print(f"all {len(tests)} tests have a TIMEOUT (the longest {longest:g} s)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
