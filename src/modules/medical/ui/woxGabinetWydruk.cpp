/*
 * Prints a visit with its pictures and a prescription on a fixed form, both through the one shared
 * state returned by StanWydruku. Each print sets the state's Indeks, starts the job, draws on its
 * canvas within the page rectangles, then ends the job and returns its Sukces. An exception while
 * drawing discards the job and is passed on. Positions are in device pixels, so the millimetre
 * helpers give right values only for the job that is running.
 */
#include "modules/medical/ui/woxGabinetWydruk.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "modules/medical/wox_dm_Gabinet.h"
#include "printing/ui/woxWydruk.h"
#include "printing/woxKodKreskowy.h"
#include "printing/woxZnaczniki.h"
#include "store/woxBazaUslugi.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPen>
#include <QRegularExpression>
#include <cmath>

namespace {

// Millimetres to device pixels of the current job.
int gwMmX(double mm) { return MmNaPikseleX(int(std::lround(mm * 10))); }
// The conversion counts in tenths of a millimetre, so 1.5 mm is passed as 15 and 0.1 mm, the width
// of the lines, as 1. Anything finer is rounded to a tenth.
int gwMmY(double mm) { return MmNaPikseleY(int(std::lround(mm * 10))); }

// The pair "\r\n" has to be replaced before the single "\n", or a stray "\r" would stay in front
// of each tag. The tags are added after GabinetTekstWydruku has run, so it never sees them as part
// of the typed text.
QString gwWiersze(const QString& s)
{
    QString t = GabinetTekstWydruku(s);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    t.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return t;
}

// The block is drawn by the current job, which is why p plays no part. Callers take the height of
// the returned size to place whatever comes below.
QSize gwTekst(QPainter& p, const QString& tekst, const QRect& r, int pion)
{
    return RysujBlokWProstokacie(tekst, r, pion, nullptr);
    Q_UNUSED(p);
}

// The markup's barcode tag; only the characters a barcode keeps, so a typed quote or bracket
// cannot end the tag early.
QString gwKod(const QString& tekst)
{
    // With no usable character left the result is empty rather than a tag without content, so
    // callers can join it to other text without a check.
    const QString znaki = ZnakiKoduKreskowego(tekst);
    return znaki.isEmpty() ? QString() : QStringLiteral("<EAN128=\"") + znaki + QStringLiteral("\">");
}

// The prescription's barcodes are 10 mm high, other prints keep theirs.
class gwWysokoscKodow {
public:
    // The height is a global in tenths of a millimetre, hence 100. The old value comes back in the
    // destructor, so it is restored also when drawing throws.
    gwWysokoscKodow() : bylo_(WysokoscKoduKreskowego) { WysokoscKoduKreskowego = 100; }
    ~gwWysokoscKodow() { WysokoscKoduKreskowego = bylo_; }
    gwWysokoscKodow(const gwWysokoscKodow&) = delete;
    gwWysokoscKodow& operator=(const gwWysokoscKodow&) = delete;

private:
    int bylo_;
};

// Draws the line at y and then moves the caller's y past it, by 3 mm after a dotted line and 2 mm
// after a solid one. The painter's pen is put back afterwards.
void gwRegula(QPainter& p, int& y, int x1, int x2, bool kropki)
{
    QPen pen(Qt::black);
    pen.setWidth(qMax(1, gwMmY(0.1)));
    pen.setStyle(kropki ? Qt::DotLine : Qt::SolidLine);
    p.save();
    p.setPen(pen);
    p.drawLine(x1, y, x2, y);
    p.restore();
    y += gwMmY(kropki ? 3 : 2);
}

// The marks run 5 mm along the horizontal sides and 10 mm along the vertical ones, one pixel
// outside r, with whatever pen the caller has set.
void gwZnacznikiRogow(QPainter& p, const QRect& r)
{
    const int poz = gwMmX(5), pion = gwMmY(10);
    const int l = r.left() - 1, t = r.top() - 1, rr = r.right() + 1, b = r.bottom() + 1;
    p.drawLine(l, t, l + poz, t);
    p.drawLine(l, t, l, t + pion);
    p.drawLine(rr, t, rr - poz, t);
    p.drawLine(rr, t, rr, t + pion);
    p.drawLine(l, b, l + poz, b);
    p.drawLine(l, b, l, b - pion);
    p.drawLine(rr, b, rr - poz, b);
    p.drawLine(rr, b, rr, b - pion);
}

} // namespace

// At 96 dpi a k of 10000 keeps the size in pixels, and a k of 2400 turns 1000 pixels into 240.
QSize RozmiarObrazkaWizyty(const QSize& piksele, int dpiX, int dpiY, int k)
{
    auto wymiar = [k](int px, int dpi) {
        // The product needs 64 bits: with k at 2400 it passes the 32-bit limit from 9321 pixels. A
        // dpi of zero or less counts as 1, so the division below cannot be by zero.
        const qint64 licznik = qint64(px) * k * 96;
        const qint64 mianownik = qint64(qMax(1, dpi)) * 10000;
        // to the nearest whole, halves upwards
        return int((2 * licznik + mianownik) / (2 * mianownik));
    };
    return QSize(wymiar(piksele.width(), dpiX), wymiar(piksele.height(), dpiY));
}

QList<QImage> WczytajObrazkiWizyty(const QStringList& pliki)
{
    // Files that cannot be read are left out without a message. The rest keep their order, but an
    // index in the result need not match the one in pliki.
    QList<QImage> obrazki;
    for (const QString& plik : pliki) {
        const QFileInfo fi(plik);
        // a listed device, pipe or folder would block or mislead the reader
        if (plik.isEmpty() || !fi.exists() || !fi.isFile() || !fi.isReadable())
            continue;
        QImageReader czytnik(plik);
        QImage obraz;
        if (czytnik.read(&obraz) && !obraz.isNull())
            obrazki << obraz;
    }
    return obrazki;
}

bool DrukujWizyteZObrazkami(TWizyta& w)
{
    // The returned patient is not used; the call is made for its effect on w, before the text is
    // built from the template.
    if (!w.JestWzorcem())
        w.GetPacjent(true);
    QString tekst;
    // The text is made before the job starts, so a failure here leaves no job to discard.
    if (!w.TekstZWzorca(QStringLiteral("gabinet_wzorzec_wizyta.wox"), tekst))
        return false;
    TIndeks* ix = w.GetIndeks();
    const QString tytul = JoinValues(QStringLiteral(" "), {w.RodzajWizyty(), ix ? ix->Numer : QString(), w.Nazwa()});
    StanWydruku().Indeks = ix;
    if (!RozpocznijWydruk(tytul, 0))
        return false;
    TStanWydruku& s = StanWydruku();
    // From here a job is open, and each way out must either end it or discard it.
    try {
        int y = s.Strona.top();
        RysujBlokTekstu(y, tekst, s.Strona, 0, nullptr);
        const QList<QImage> obrazki =
            WczytajObrazkiWizyty(w.Zalaczniki().split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts));
        // Pictures are set from left to right in rows; wierszWys holds the height of the tallest
        // one in the row so far, which is how far the next row moves down.
        int x = s.Strona.left(), wierszWys = 0;
        for (const QImage& o : obrazki) {
            // The scale is halved only while the picture exceeds the page. One 2500 pixels wide at
            // 2400 on a page of 2000 becomes 1250 at 1200 and stays so; 600 is the last step,
            // whether or not it fits.
            QSize r = RozmiarObrazkaWizyty(o.size(), s.DpiX, s.DpiY, 2400);
            for (int k : {1200, 600})
                if (r.width() > s.Strona.width() || r.height() > s.Strona.height())
                    r = RozmiarObrazkaWizyty(o.size(), s.DpiX, s.DpiY, k);
            // The first picture of a row is never moved on, so a very wide one leaves no empty
            // row. With a page from 0 to 1999 and pictures 800 wide, the third would end at 2400
            // and starts a new row.
            if (x > s.Strona.left() && x + r.width() > s.Strona.right()) {
                y += wierszWys;
                x = s.Strona.left();
                wierszWys = 0;
            }
            // Tested after the row change, because that may have moved y. The new page begins a
            // new row, so x and the row height are reset with y.
            if (y + r.height() > s.Strona.bottom()) {
                NowaStrona();
                y = s.Strona.top();
                x = s.Strona.left();
                wierszWys = 0;
            }
            s.Canvas->drawImage(QRect(QPoint(x, y), r), o);
            x += r.width();
            wierszWys = qMax(wierszWys, r.height());
        }
        y += wierszWys;
    } catch (...) {
        PorzucWydruk();
        throw;
    }
    ZakonczWydruk();
    // Read after the job has ended, so the result covers its closing as well.
    return s.Sukces;
}

// Draws the form of 105 by 210 mm with its top left corner at n; a job must be running, since its
// canvas is used at once. The title, provider and patient blocks follow one another through y,
// while the bottom of the drugs and the block of dates stand at fixed distances from the inner
// frame.
void RysujRecepte(TRecepta& r, QPoint n)
{
    TStanWydruku& s = StanWydruku();
    QPainter& p = *s.Canvas;
    const gwWysokoscKodow wysokoscKodow;
    p.save();
    p.setPen(QPen(Qt::black, qMax(1, gwMmY(0.1))));
    const QRect zew(n, QSize(gwMmX(105), gwMmY(210)));
    p.drawRect(zew);
    gwZnacznikiRogow(p, zew);
    // The inner frame measures 95 by 200 mm, and the fixed heights 155 and 170 below are counted
    // from its top.
    const QRect wew = zew.adjusted(gwMmX(5), gwMmY(5), -gwMmX(5), -gwMmY(5));
    const int kolumna = s.DpiX;   // one inch
    const int kolX = wew.right() - kolumna;
    const int wciecie = gwMmX(2);

    const TCzcionkaWydruku naglowek = CzcionkaWydruku(RodzajCzcionki::Naglowek);
    const QSize tytul = RysujBlokWProstokacie(ZnacznikCzcionki(naglowek) + QStringLiteral("Recepta ") + r.Numer(), wew, 0, &naglowek);
    int y = wew.top() + gwMmY(5) + tytul.height() + gwMmY(1.5);

    // provider
    const QRect swiad(wew.left(), y, wew.width(), gwMmY(30));
    const QString kodSwiad = r.KodSwiadczeniodawcy();
    const int kodWys = gwMmY(10);
    // The text gets the upper 20 mm of the 30 mm block, the last 10 mm being kept for the barcode.
    const QSize opis = gwTekst(p, QStringLiteral("<opisfont>Świadczeniodawca<br><textfont>") + gwWiersze(r.Wystawca()) +
                                      QStringLiteral("<br>Regon: <b>") + GabinetTekstWydruku(r.Regon()),
                               swiad.adjusted(0, 0, 0, -kodWys), 0);
    // a provider of many lines pushes the code down below its text, never under it
    const int kodOd = qMax(swiad.bottom() - kodWys, swiad.top() + opis.height() + gwMmY(1));
    gwTekst(p, gwKod(kodSwiad), QRect(swiad.left(), kodOd, swiad.width(), kodWys), 2);
    // Text 25 mm high puts the code at about 26 mm instead of 20, so it ends near 36 mm and the
    // rule follows it there. What comes next moves down too, and the drugs area gets shorter by
    // the same amount.
    y = qMax(swiad.bottom(), kodOd + kodWys);
    gwRegula(p, y, wew.left(), wew.right(), false);

    // patient, with the payer and entitlements column beside it
    const QRect pac(wew.left() + wciecie, y, kolX - wew.left() - 2 * wciecie, gwMmY(40));
    gwTekst(p, QStringLiteral("<opisfont>Pacjent<br><textfont>") + gwWiersze(r.Pacjent()), pac, 0);
    const QString pesel = gwKod(r.KodPacjenta());
    gwTekst(p, QStringLiteral("<textfont><i>PESEL</i>  <b>") + GabinetTekstWydruku(r.PESEL()) + QStringLiteral("</b>") +
                   (pesel.isEmpty() ? QString() : QStringLiteral("<br>") + pesel),
            pac, 2);
    // The column beside the patient is cut into thirds: the payer's branch at the top, the middle
    // left empty, the entitlements under the line at two thirds.
    const int trzecia = pac.height() / 3;
    gwTekst(p, QStringLiteral("<center>") + GabinetTekstWydruku(r.NFZ()) + QStringLiteral("<br><opisfont>Oddział NFZ"),
            QRect(kolX, pac.top(), kolumna, trzecia), 0);
    p.drawLine(kolX, pac.top() + 2 * trzecia, wew.right(), pac.top() + 2 * trzecia);
    gwTekst(p, QStringLiteral("<center>") + GabinetTekstWydruku(r.TekstUprawnien()) +
                   QStringLiteral("<br><opisfont>Uprawnienia dodatkowe"),
            QRect(kolX, pac.top() + 2 * trzecia, kolumna, trzecia), 0);
    p.drawLine(kolX, pac.top(), kolX, pac.bottom());
    {
        QPen kropki = p.pen();
        kropki.setStyle(Qt::DotLine);
        p.save();
        p.setPen(kropki);
        p.drawLine(kolX, pac.bottom(), kolX, wew.top() + gwMmY(155));
        p.restore();
    }
    y = pac.bottom();
    gwRegula(p, y, wew.left(), wew.right(), false);

    // drugs
    const int dolLekow = wew.top() + gwMmY(155);
    // The height is what remains down to the fixed bottom, so it depends on how far the blocks
    // above have reached.
    const QRect leki(wew.left() + wciecie, y, kolX - wew.left() - 2 * wciecie, dolLekow - y);
    const QSize rp = gwTekst(p, QStringLiteral("<opisfont><i>Rp.</i>"), leki, 0);
    gwTekst(p, QStringLiteral("<center><opisfont><i>Odpłatność"), QRect(kolX, y, kolumna, leki.height() / 3), 0);
    y += rp.height();
    gwRegula(p, y, wew.left(), wew.right(), true);
    // Positions are numbered from 1. An empty one takes no space, so with only 1 and 3 filled the
    // two drugs stand directly under each other.
    for (int i = 1; i <= 5; ++i) {
        const TLekRecepty lek = TLekRecepty::Z(r.Rp(i));
        if (!lek.JestLekiem())
            continue;
        gwTekst(p, QStringLiteral("<center>") + GabinetTekstWydruku(lek.Odplatnosc), QRect(kolX, y, kolumna, dolLekow - y), 0);
        // Joining only the parts that are present avoids a blank line when the name or the dosage
        // is missing.
        QStringList czesci;
        if (!lek.Nazwa.isEmpty())
            czesci << QStringLiteral("<B>") + GabinetTekstWydruku(lek.Nazwa) + QStringLiteral("</B>");
        if (!lek.Dawkowanie.isEmpty())
            czesci << GabinetTekstWydruku(lek.Dawkowanie);
        const QSize h = gwTekst(p, czesci.join(QStringLiteral("<br>")), QRect(leki.left(), y, leki.width(), dolLekow - y), 0);
        // Only the height of the name and dosage moves y; the payment text beside them is not
        // counted.
        y += h.height();
        if (i < 5)
            gwRegula(p, y, wew.left(), wew.right(), true);
    }
    // y goes back to the fixed bottom whatever the drugs have used. The number's barcode and
    // caption get the last 16 mm above it, from 139 to 155 mm, and are left out when there is no
    // number.
    y = dolLekow;
    if (!r.Numer().isEmpty())
        gwTekst(p, gwKod(r.Numer()) + QStringLiteral("<br><textfont>   ") + GabinetTekstWydruku(r.Numer()),
                QRect(leki.left(), y - kodWys - gwMmY(6), wew.width(), kodWys + gwMmY(6)), 2);

    // dates and the doctor
    y = wew.top() + gwMmY(170);
    gwRegula(p, y, wew.left(), wew.right(), false);
    const QRect dol(wew.left() + wciecie, y, wew.width() - 2 * wciecie, wew.bottom() - y - wciecie);
    // A zero date means none was set and prints as an empty place.
    const QString wystawiona = r.Data() == 0 ? QString() : FormatDatePL(QStringLiteral("d-mm-yyyy"), r.Data());
    gwTekst(p, QStringLiteral("Data wystawienia:<br><b>") + wystawiona +
                   QStringLiteral("</b><br> <br>Data realizacji \"od dnia\":<br><b>") + r.TekstRealizacji() +
                   QStringLiteral("</b>"),
            dol, 0);
    // The dates keep the first two inches; of the 91 mm inside the margins about 40 mm remain for
    // the doctor.
    const int lekarzX = dol.left() + 2 * s.DpiX;
    const QRect lekarz(lekarzX, dol.top(), dol.right() - lekarzX, dol.height());
    // The service may be unset, so it is tested before the call and a fixed name takes its place.
    const QString nazwaProgramu = StoreServices().NazwaProgramu ? StoreServices().NazwaProgramu() : QStringLiteral("woxvelto");
    // the issuer's name belongs on a prescription beside the licence number
    const QString lekarzNazwa = r.Lekarz().trimmed().isEmpty() ? QString() : GabinetTekstWydruku(r.Lekarz().trimmed()) + QStringLiteral("<br>");
    gwTekst(p, QStringLiteral("<opisfont>Dane ident. i podpis lekarza<br>") + lekarzNazwa + QStringLiteral("PWZ: ") +
                   GabinetTekstWydruku(r.PWZ()) +
                   QStringLiteral("<br>") + gwKod(r.KodLekarza()) +
                   QStringLiteral("<br><opisfont>Dane podmiotu drukującego:<br>Wydruk własny - ") + GabinetTekstWydruku(nazwaProgramu),
            lekarz, 2);
    p.restore();
}

bool DrukujRecepteNaFormularzu(TRecepta& r)
{
    StanWydruku().Indeks = r.GetIndeks();
    if (!RozpocznijWydruk(QStringLiteral("Recepta ") + r.Numer(), 0))
        return false;
    TStanWydruku& s = StanWydruku();
    try {
        // a printable area narrower than the form leaves the margins to the sheet
        const QPoint naroznik = s.Strona.width() < MmNaPikseleX(1050) ? QPoint(s.ArkuszRect.topLeft()) : s.Strona.topLeft();
        RysujRecepte(r, naroznik);
        // Text that does not fit can open a second page, which is known only after drawing. The
        // check stands inside the try block so that its abort also discards the job.
        if (s.NumerStrony > 1)
            MsgErrorAbortJoin({QStringLiteral("Recepta nie zmieściła się na jednej stronie."), QStringLiteral("\r\n"),
                               QStringLiteral("Sprawdź ustawienia papieru i czcionki. Recepta musi zmieścić się na jednej stronie.")});
    } catch (...) {
        PorzucWydruk();
        throw;
    }
    ZakonczWydruk();
    return s.Sukces;
}
