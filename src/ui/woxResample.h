#pragma once
// The program's one picture resampler: a separable filter drawn over the source's rows, then
// its columns, into the target size. The chart smooths its off-screen picture with it and the
// picture viewer smooths what it shows.
#include <QImage>
#include <QSize>

using TResampleFilter = double (*)(double);

// The Mitchell–Netravali cubic (B = C = 1/3); 0 from a distance of 2 on.
double MitchellFilter(double X);

// Source resampled into Size (ARGB32). Width is the filter's reach in source pixels (in target
// pixels when shrinking): pixels farther than that from a target pixel's centre do not count.
// A null source, an empty size or no filter gives a null picture.
QImage ResampleBitmap(const QImage& Source, const QSize& Size, TResampleFilter Filter, double Width);
