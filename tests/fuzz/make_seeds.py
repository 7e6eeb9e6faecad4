#!/usr/bin/env python3
"""Writes the fuzzers' seed corpora into tests/fuzz/corpus/. Run it again after
changing the seeds below or the key order of calculator_fuzzer.cpp."""
from pathlib import Path

CORPUS = Path(__file__).resolve().parent / "corpus"

NUMBER_TEXTS = {
    "empty": b"",
    "blanks": b" \t\r\n\v\f",
    "integer": b"12",
    "shown": b" 12.5",
    "negative": b"-2.5",
    "lone_minus": b"-",
    "minus_zero": b"-0",
    "point_only": b"-.",
    "two_points": b" 1.2.3",
    "exponent": b" 1E+300",
    "exponent_minus": b"1.5e-07",
    "exponent_no_digit": b"2e+x",
    "largest": b"1.7976931348623157e308",
    "beyond_largest": b"1.7976931348623159e308",
    "smallest_subnormal": b"4.94065645841247E-324",
    "half_smallest_subnormal": b"2.4703282292062328e-324",
    "below_half_subnormal": b"2.4703282292062327e-324",
    "smallest_normal": b"2.2250738585072014e-308",
    "tiny_negative": b"-1e-999",
    "huge_exponent": b"1e99999999999999999999",
    "zero_huge_exponent": b"0.000e5000",
    "long_digits": b"9007199254740993.0000000000000000001",
    "long_integer": b"1" + b"0" * 310 + b".",
    "long_fraction": b"0." + b"3" * 400,
    "leading_zeros": b"0." + b"0" * 320 + b"5e1",
    "garbage": b"Tobal's Ostra Calculator\r\n",
    "hex": b"0x1p3",
    "infinity": b"inf",
    "nan": b"nan",
    "plus": b"+5",
    "comma": b"2,5",
    "nul": b"1\x002",
}

# The byte code of each action: its index in kKeys of calculator_fuzzer.cpp,
# then "type" and "end".
ACTIONS = ["0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ".", "CLX", "Enter", "R!", "X<>Y",
           "+", "-", "X", "/", "yX", "F", "CHS", "1/X", "sqrtX", "eX", "10X", "SIN", "COS", "TAN",
           "SST", "Help", "About", "type", "end"]


def keys(sequence):
    """Key captions separated by blanks; "'text" types the text into the box."""
    out = bytearray()
    for token in sequence.split():
        if token.startswith("'"):
            text = token[1:].encode()
            out += bytes([ACTIONS.index("type"), len(text)]) + text
        elif token in ACTIONS:
            out.append(ACTIONS.index(token))
        else:
            out += bytes(ACTIONS.index(c) for c in token)  # a number keyed digit by digit
    return bytes(out)


KEY_SEQUENCES = {
    "sum": "3 Enter 4 + SST",
    "entry": "12.5 Enter 3 Enter Enter 1.2.3 Enter CLX Enter",
    "overflow": "'1e308 Enter Enter + SST",
    "typed_beyond_range": "'1e400 Enter SST",
    "typed_largest": "'1.7976931348623157e308 Enter X",
    "typed_subnormal": "'4.94065645841247E-324 Enter 2 / SST",
    "typed_long_digits": "'" + "9" * 200 + " Enter 1/X",
    "divide_by_zero": "1 Enter 0 / SST",
    "inverse_of_zero": "0 1/X",
    "power_overflow": "10 Enter 400 yX 1000 eX 400 10X",
    "shift_keys": "F CHS F sqrtX F eX F 10X F SIN F COS F TAN F F SST",
    "log_of_zero": "0 F eX 0 F 10X",
    "root_of_negative": "2 CHS sqrtX",
    "trigonometry": "90 SIN 180 COS 45 TAN 90 TAN",
    "stack_moves": "1 Enter 2 Enter 3 Enter 4 R! X<>Y SST",
    "help_menu": "Help About 5 end 6",
}


def write(folder, seeds):
    path = CORPUS / folder
    path.mkdir(parents=True, exist_ok=True)
    for name, data in seeds.items():
        (path / name).write_bytes(data)


write("text_to_number_fuzzer", NUMBER_TEXTS)
write("calculator_fuzzer", {name: keys(seq) for name, seq in KEY_SEQUENCES.items()})
