"""Power spectrum by averaged periodograms, written independently with numpy's
real FFT: one transform per real segment, powers of bins 0..m-1, divided by
the number of segments that hold data times the window's sum of squares
times 2m.

usage: fourier_power_oracle.py VALUES.txt [M WINDOW OVERLAP(0/1) ZEROPAD(0/1)]...
prints, for each group of four arguments, one power per line (repr, full
precision) followed by a line "--".
"""
import sys
import numpy as np


def segment_starts(n, m, overlap, zeropad):
    length = 2 * m
    step = m if overlap else length
    starts, s = [], 0
    while True:
        fresh = s + m if (overlap and s > 0) else s
        if s > 0 and not (fresh < n if zeropad else s + length <= n):
            return starts
        starts.append(s)
        s += step


def spectrum(v, m, window, overlap, zeropad):
    n, length = len(v), 2 * m
    t = (np.arange(length) - (m - 0.5)) / (m + 0.5)
    w = {"parzen": 1 - np.abs(t), "square": np.ones(length), "welch": 1 - t * t}[window]
    p = np.zeros(m)
    starts = segment_starts(n, m, overlap, zeropad)
    for s in starts:
        seg = np.zeros(length)
        k = max(0, min(length, n - s))
        seg[:k] = v[s:s + k]
        a = np.abs(np.fft.rfft(seg * w)) ** 2
        p[0] += a[0]
        p[1:] += 2 * a[1:m]
    return p / (len(starts) * np.sum(w * w) * 2 * m)


if __name__ == "__main__":
    values = np.loadtxt(sys.argv[1], ndmin=1)
    args = sys.argv[2:]
    for i in range(0, len(args), 4):
        m, window, overlap, pad = int(args[i]), args[i + 1], args[i + 2] == "1", args[i + 3] == "1"
        out = spectrum(values, m, window, overlap, pad)
        sys.stdout.write("\n".join(repr(float(x)) for x in out) + "\n--\n")
