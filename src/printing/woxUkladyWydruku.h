#pragma once
// Small rules of the print windows kept apart from them: the preview's zoom steps and the
// address page's paper and envelope-window geometry (lengths in tenths of a millimetre).
#include <QRect>

// Zoom in percent, 50 to 400.
constexpr int PodgladZoomMin = 50;
constexpr int PodgladZoomMax = 400;
// +20 from 100 up, else +10; a result outside the range leaves the zoom as it was.
int PodgladPowieksz(int Zoom);
// −20 above 100 but never below 100 (110 gives 100), else −10; outside the range: unchanged.
int PodgladPomniejsz(int Zoom);
// Available ÷ page length as a percentage rounded half up to whole tens.
int PodgladDopasuj(int Available, int PageLength);

struct TUkladStronyAdresowej {
    int RodzajPapieru = 3;   // 0, 2: 210×297 mm; 1, 3: 210×148 mm; 4: 210×99 mm
    int Okienko = 4;         // 0..2 on the left, 3..5 on the right
};
TUkladStronyAdresowej UkladStronyAdresowej();
// The paper area of a kind and the envelope window of a position, in tenths of a millimetre.
QRect ObszarPapieru(int RodzajPapieru);
QRect OkienkoKoperty(int RodzajPapieru, int Okienko);
