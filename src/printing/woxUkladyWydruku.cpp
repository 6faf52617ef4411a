#include "printing/woxUkladyWydruku.h"

#include "core/Ustawienia.h"

int PodgladPowieksz(int Zoom)
{
    const int next = Zoom + (Zoom >= 100 ? 20 : 10);
    return next < PodgladZoomMin || next > PodgladZoomMax ? Zoom : next;
}

int PodgladPomniejsz(int Zoom)
{
    const int next = Zoom > 100 ? qMax(100, Zoom - 20) : Zoom - 10;
    return next < PodgladZoomMin || next > PodgladZoomMax ? Zoom : next;
}

int PodgladDopasuj(int Available, int PageLength)
{
    if (PageLength <= 0)
        return 100;
    // Tenths of the ratio, rounded half up, in integers.
    const long long tenths = (20LL * Available + PageLength) / (2LL * PageLength);
    return int(tenths * 10);
}

TUkladStronyAdresowej UkladStronyAdresowej()
{
    TUkladStronyAdresowej u;
    const bool dl = OpcjaFlaga(217);
    const bool left = OpcjaFlaga(198);
    if (dl) {
        u.RodzajPapieru = 4;
        u.Okienko = left ? 2 : 5;
        return u;
    }
    u.RodzajPapieru = OpcjaFlaga(215) ? 1 : 3;
    const bool lower = OpcjaFlaga(197);
    u.Okienko = left ? (lower ? 2 : 1) : (lower ? 5 : 4);
    return u;
}

QRect ObszarPapieru(int RodzajPapieru)
{
    switch (RodzajPapieru) {
    case 1:
    case 3: return QRect(0, 0, 2100, 1480);
    case 4: return QRect(0, 0, 2100, 990);
    default: return QRect(0, 0, 2100, 2970);
    }
}

QRect OkienkoKoperty(int RodzajPapieru, int Okienko)
{
    const QRect paper = ObszarPapieru(RodzajPapieru);
    const int w = paper.width(), h = paper.height();
    constexpr int width = 900, height = 460, edge = 100;
    int x = edge, y = edge;
    switch (Okienko) {
    case 0: break;
    case 1: y = (h - edge - height) / 2; break;
    case 2: y = h - edge - height; break;
    case 3: x = w - width - edge; break;
    case 4: x = w - width - edge; y = (h - edge - height) / 2; break;
    default: x = w - width - edge; y = h - edge - height; break;
    }
    return QRect(x, y, width, height);
}
