#!/usr/bin/python3
"""The answers numpy gives for the graph's analysis commands.

  fit FILE            intercept, slope (numpy.polyfit) and r (numpy.corrcoef)
                      of the "x y" lines of FILE, one per line
  monthly FILE DATE   for x counting days from DATE: one line "YYYY-MM mean"
                      per calendar month, in time order
"""
import sys

import numpy as np


def main():
    mode, path = sys.argv[1], sys.argv[2]
    data = np.loadtxt(path, ndmin=2)
    x, y = data[:, 0], data[:, 1]
    if mode == "fit":
        slope, intercept = np.polyfit(x, y, 1)
        r = np.corrcoef(x, y)[0, 1]
        for v in (intercept, slope, r):
            print(repr(float(v)))
    elif mode == "monthly":
        days = np.floor(x).astype(np.int64)
        dates = np.datetime64(sys.argv[3], "D") + days.astype("timedelta64[D]")
        months = dates.astype("datetime64[M]")
        keys, index = np.unique(months, return_inverse=True)
        sums = np.bincount(index, weights=y)
        counts = np.bincount(index)
        for k, s, n in zip(keys, sums, counts):
            print(str(k), repr(float(s / n)))
    else:
        sys.exit("unknown mode " + mode)


if __name__ == "__main__":
    main()
