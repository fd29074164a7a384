#!/usr/bin/env python3
"""Writes OrvelleTestVertical.ttf: the outline test font of tests/platform/gdi/fonts under the family name
"@Orvelle Test Vertical", the form of name a vertical-writing face has, which the font-name list leaves out.
Run it in this folder after changing it; its output is committed beside it.
"""
import importlib.util
import os

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.join(HERE, "..", "..", "platform", "gdi", "fonts", "make-test-fonts.py")

spec = importlib.util.spec_from_file_location("make_test_fonts", SOURCE)
fonts = importlib.util.module_from_spec(spec)
spec.loader.exec_module(fonts)

if __name__ == "__main__":
    with open(os.path.join(HERE, "OrvelleTestVertical.ttf"), "wb") as f:
        f.write(fonts.truetype("@Orvelle Test Vertical", False))
