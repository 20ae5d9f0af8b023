#!/usr/bin/env python3
"""Runs every scene generator (scenegen.FAMILIES): rewrites all bundled scenes and templates, or with
--check exits 1 naming each file that differs from its generator or that no generator writes."""
import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the generators

import scenegen

if __name__ == "__main__":
    sys.exit(scenegen.main(scenegen.FAMILIES))
