/*
 * Fills templates and prints them, prints address pages for window envelopes, and hands these
 * services to the rest of the program as callbacks. The parts meet in the shared StanWydruku():
 * copies, index entry, titles and preview flags are put there before the print call and partly
 * reset after it. A template is filled first and its text printed as one job, while an address
 * page opens the job itself, draws on its canvas and closes it. ZarejestrujDrukowanie must have
 * run before other code uses the callbacks it assigns.
 */
#include "printing/ui/woxDrukowanie.h"

#include "core/Ustawienia.h"
#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDefs.h"
#include "core/woxDrukowany.h"
#include "core/woxBaseObject.h"
#include "core/woxIndeks.h"
#include "core/woxStrings.h"
#include "printing/ui/woxWydruk.h"
#include "printing/ui/woxWzorceWydrukow.h"
#include "shell/ui/woxRejestrOkien.h"
#include "printing/qr/woxKodQR.h"
#include "printing/qr/ui/TeQR.h"
#include "printing/qr/ui/TeKsefQR.h"
#include "printing/Styl.h"
#include "printing/ui/Marginesy.h"
#include "printing/ui/Styl_Okna.h"
#include "printing/ui/woxFakturaWydruk.h"
#include "shell/woxDiagnostyka.h"
#include "shell/woxUstawienia.h"
#include "shell/woxUstawieniaOkna.h"
#include "printing/woxUkladyWydruku.h"
#include "printing/woxWzorce.h"
#include "store/WoxGenericList.h"
#include "ui/Czcionka.h"
#include "ui/woxHtml.h"
#include "store/woxOpisDanych.h"

#include <QPainter>

namespace {

// Print runs nest (a working copy runs the record's own print): the outermost one names the job.
int wdBiegiWydruku = 0;

} // namespace

QRect TStronaAdresowa::OstatnieOkienko;
QRect TStronaAdresowa::OstatniKodQR;

// The outcome comes back in Result alone. It is cleared first, so a structure used twice cannot
// show the text or success of its previous job. Copies below 1 count as one: qMax(1, 0) gives 1.
void DrukujWzorzec(const QString& Title, const QString& TemplateName, TDrukzeWzorca& Result,
                   const TCustomWoxStrings& Fields, int Copies)
{
    Result = TDrukzeWzorca();
    TStanWydruku& s = StanWydruku();
    s.Kopie = qMax(1, Copies);
    // The text belongs to no record here, so an index entry left in the shared state by an earlier
    // job must not apply to it.
    s.Indeks = nullptr;
    try {
        Result.Tekst = WypelnijWzorzec(TemplateName, Fields, false);
        // An empty fill has been reported already: nothing is printed.
        if (!Result.Tekst.isEmpty())
            Result.Sukces = DrukujTekst(Title, Result.Tekst);
    } catch (...) {
        // The copy count is put back on the failing path as well as at the end. The state outlives
        // this call, so three copies asked for here would otherwise still stand there for the next
        // job.
        s.Kopie = 1;
        throw;
    }
    s.Kopie = 1;
}

// False stands for three cases: no object, an empty fill, or a print that did not succeed.
// Result.Tekst tells the last one apart, as it then holds the filled text.
bool DrukujObiektZWzorca(TWoxBaseObject* Obj, const QString& TemplateName, TDrukzeWzorca& Result)
{
    Result = TDrukzeWzorca();
    if (!Obj)
        return false;
    Result.Tekst = TwoxWzorce::WypelnijWzorzecObiektu(Obj, TemplateName);
    if (Result.Tekst.isEmpty())
        return false;
    TIndeks* index = Obj->GetIndeks();
    QString title = Obj->GetClassTitle();
    // An empty number or title leaves doubled or trailing spaces, which simplified() removes:
    // class title "A", no number and title "B" give "A  B" and then "A B".
    if (index)
        title = QString(title + QLatin1Char(' ') + index->Numer + QLatin1Char(' ') + index->Tytul).simplified();
    Result.Sukces = DrukujTekstIndeksu(index, title, Result.Tekst);
    return Result.Sukces;
}

bool TStronaAdresowa::Drukuj(const TDane* Party, const QString& Title, const QString& QrText, const QString& Description,
                             const QString& SideText, const QString& Body)
{
    // Paper kind and window position come from the configured layout; DrukujStrone takes them as
    // arguments, so a caller can also print for another envelope.
    const TUkladStronyAdresowej u = UkladStronyAdresowej();
    return DrukujStrone(u.RodzajPapieru, u.Okienko, QrText, Description, SideText, Body, Title, Party);
}

bool TStronaAdresowa::DrukujObiekt(TWoxBaseObject* Obj, const QString& Title, const QString& QrText, const QString& Description,
                                   const QString& SideText, const QString& Body)
{
    // The party is null when the object, its index entry or a client of type TDane is missing. The
    // page is not refused for that here; the null goes on to DrukujStrone.
    TIndeks* ix = Obj ? Obj->GetIndeks() : nullptr;
    return Drukuj(ix ? dynamic_cast<const TDane*>(ix->Client()) : nullptr, Title, QrText, Description, SideText, Body);
}

// Places the address in the envelope window first and then fills the area beside it from the top:
// QR code, logo, side text. Code and logo each push the top of that area down, so their order
// decides what room is left for the text. The body follows underneath. Returns false at once when
// the job cannot be started, and nothing needs closing then.
bool TStronaAdresowa::DrukujStrone(int PaperKind, int WindowPosition, const QString& QrText, const QString& Description,
                                   const QString& SideText, const QString& Body, const QString& Title, const TDane* Party)
{
    if (!RozpocznijWydruk(Title, woDziurki))
        return false;
    TStanWydruku& s = StanWydruku();
    QPainter& p = *s.Canvas;
    const QRect paperMm = ObszarPapieru(PaperKind);
    const QRect windowMm = OkienkoKoperty(PaperKind, WindowPosition);
    // Converts a sheet rectangle to canvas pixels, whose origin is shifted by Przesuniecie. The
    // far edge is converted from left plus width and then reduced by one, because QRect built from
    // two points includes both corners: edges at pixels 100 and 300 give 100..299, which is 200
    // wide.
    auto toCanvas = [&s](const QRect& mm) {
        return QRect(QPoint(MmNaPikseleX(mm.left()) - s.Przesuniecie.x(), MmNaPikseleY(mm.top()) - s.Przesuniecie.y()),
                     QPoint(MmNaPikseleX(mm.left() + mm.width()) - s.Przesuniecie.x() - 1,
                            MmNaPikseleY(mm.top() + mm.height()) - s.Przesuniecie.y() - 1));
    };
    const QRect paper = toCanvas(paperMm).intersected(s.ArkuszRect);
    OstatniKodQR = QRect();
    // Options 209 and 210 shift the window after the conversion, so they count in canvas pixels.
    // Clipping comes last, so a shifted window cannot reach beyond the paper.
    QRect window = toCanvas(windowMm).translated(OpcjaLiczba(209), OpcjaLiczba(210)).intersected(paper);
    OstatnieOkienko = window;
    QString address = AdresNaKoperte(Party);
    // The description stands above the address inside the window, in its own smaller markup block,
    // so both share the room of the window.
    if (!Description.isEmpty())
        address = QStringLiteral("<opisfont>") + Description + QStringLiteral("</font><br>") + address;
    QString prepared = address;
    PrzygotujTekstWydruku(prepared, true, false, false, false);
    const TCzcionkaWydruku windowFont = CzcionkaWydruku(RodzajCzcionki::Okienko);
    RysujTekstWyrownany(p, prepared, window, 0, &windowFont);
    // The side area ends 3 mm above the window's bottom. The value is kept apart from the
    // rectangle because the start of the body is measured from it later, when the rectangle may
    // have shrunk.
    const int sideBottom = window.bottom() - MmNaPikseleY(30);
    // Positions up to 2 leave the free area to the right of the window, higher ones to its left.
    // In both cases it starts at the top of the printable page.
    QRect side = WindowPosition <= 2 ? QRect(QPoint(window.right(), s.Strona.top()), QPoint(s.Strona.right(), sideBottom))
                                     : QRect(QPoint(s.Strona.left(), s.Strona.top()), QPoint(window.left(), sideBottom));
    side = side.intersected(paper);
    if (!QrText.isEmpty()) {
        // the code of the settings (quality, pixel size) as every code of the identity, sized
        // for this device; drawn only when the side area holds it
        const QSize size = RysujKodQR(nullptr, side.topLeft(), QrText, true, s.DpiX, s.DpiY);
        // A code that does not fit is left out and the rest of the page still prints; OstatniKodQR
        // then stays the empty rectangle set above.
        if (!size.isEmpty() && size.width() <= side.width() && size.height() <= side.height()) {
            RysujKodQR(&p, side.topLeft(), QrText, false, s.DpiX, s.DpiY);
            OstatniKodQR = QRect(side.topLeft(), size);
            // What follows starts under the code: a top of 100 and a code 80 high move the top to
            // 180.
            side.setTop(side.top() + size.height());
        }
    }
    // The dashed pen is for this part alone; the matching restore keeps it away from the body text
    // drawn afterwards.
    p.save();
    p.setPen(QPen(Qt::black, 0, Qt::DashLine));
    if (OpcjaFlaga(158) && OpcjaFlaga(191) && !OpcjaTekst(187).trimmed().isEmpty()) {
        // A logo is configured but no file can be found for it: the user is told, and the page
        // goes on without a logo.
        if (PlikLogo().isEmpty()) {
            MsgInfoJoin({QStringLiteral("Plik logo nie jest dostępny!"), QStringLiteral("\r\n"),
                         QStringLiteral("Popraw ustawienia programu - usuń logo albo podaj prawidłową ścieżkę do pliku."),
                         QStringLiteral("\r\n"), OpcjaTekst(187)});
        } else {
            // A copy of the top edge is handed over, so the side area shrinks only when RysujLogo
            // reports that it drew something.
            int top = side.top();
            if (RysujLogo(top, side))
                side.setTop(top);
        }
    }
    if (!SideText.isEmpty()) {
        QString text = SideText;
        PrzygotujTekstWydruku(text, true, false, false, false);
        const TCzcionkaWydruku font = CzcionkaTekstuZadania();
        RysujTekstWyrownany(p, text, side, 0, &font);
    }
    p.restore();
    // the text follows 5 mm under the side area (which ends 3 mm above the window's bottom),
    // measured from where that area ends even when a code or logo filled it
    int y = qMin(sideBottom, paper.bottom()) + MmNaPikseleY(50);
    // The body is printed while this job is still open, starting at y. With a window that the
    // paper does not cut, y lies 5 mm - 3 mm = 2 mm below the window's bottom edge.
    if (!Body.isEmpty())
        DrukujTekst(Title + QStringLiteral(" cd."), Body, y);
    ZakonczWydruk();
    // s refers to the shared state, so the result is read after the job has been closed and
    // includes what closing it set.
    return s.Sukces;
}

// Connects printing to windows and records through registered windows and hook variables. The
// callbacks capture nothing; those that need the job fetch StanWydruku() when they are called, so
// they do not depend on the state at registration time.
void ZarejestrujDrukowanie()
{
    ZarejestrujOkno(QStringLiteral("TeWzorceWydrukow"), FormClassOf<TeWzorceWydrukow>());
    ZarejestrujOkno(QStringLiteral("TeStyle"), FormClassOf<TeStyle>());
    ZarejestrujOkno(QStringLiteral("TeKsefQR"), FormClassOf<TeKsefQR>());
    // Without a canvas the callback only measures the bar code, which lets the HTML layout reserve
    // the room before drawing.
    SetHtmlBarcodeDrawer([](QPainter* canvas, const QPoint& at, const QString& text) {
        return canvas ? RysujKodKreskowy(*canvas, at.x(), at.y(), text) : RozmiarKoduKreskowego(text);
    });
    // The styles have to be loaded before one is looked up, and this callback does it itself, so
    // its callers need no preparation. The other style callbacks below do the same.
    UstawieniaOknaHooks.PokazStyl = [](const QString& name) {
        WczytajStyleRaz(CzcionkiInstalatora());
        TeStyl::Pokaz(ZnajdzStyl(name, true), true);
    };
    TWspolneUslugi& u = WspolneUslugi();
    // Must be paired with ZakonczWydruk. The counter rises with each start: an outer run titled
    // "A" finds 0 and stores its title, a run inside it titled "B" finds 1 and leaves "A"
    // standing. The other fields take the values of the latest start.
    u.RozpocznijWydruk = [](TWoxCommonObject& object, const QString& title, const QString& pdf) {
        TStanWydruku& s = StanWydruku();
        if (wdBiegiWydruku++ == 0)
            s.TytulZadania = title;
        s.Podglad = true;
        s.PominPytanie = true;
        s.Indeks = object.GetIndeks();
        DrukowanyObiekt = &object;
        // A given file name means direct PDF output without preview. Without one, a PDF output
        // already chosen in the state is respected, and otherwise the job goes through preview and
        // print.
        if (!pdf.isEmpty()) {
            s.WyjsciePDF = true;
            s.PlikPDF = pdf;
            s.PodgladIDrukuj = false;
        } else if (!s.WyjsciePDF) {
            s.PodgladIDrukuj = true;
        }
    };
    u.ZakonczWydruk = [] {
        TStanWydruku& s = StanWydruku();
        // The test for a positive counter keeps an unmatched end from taking it below zero; at -1
        // the next start would not count as the outermost and would leave the title unset.
        if (wdBiegiWydruku > 0 && --wdBiegiWydruku == 0)
            s.TytulZadania.clear();
        s.PominPytanie = false;
        s.PodgladIDrukuj = false;
        s.Podglad = false;
        DrukowanyObiekt = nullptr;
    };
    u.WydrukUdany = [] { return StanWydruku().Sukces; };
    u.OstatniPdf = [] { return StanWydruku().OstatniPDF; };
    u.DrukujZWzorca = [](TWoxCommonObject& object, const QString& templateFile) {
        TDrukzeWzorca r;
        return DrukujObiektZWzorca(&object, templateFile, r);
    };
    u.TekstZWzorca = [](TWoxCommonObject& object, const QString& templateFile, QString& text) {
        text = TwoxWzorce::WypelnijWzorzecObiektu(&object, templateFile);
        return !text.isEmpty();
    };
    u.DrukujOpis = [](const QString& text, const QString& title) { return DrukujTekst(title, text); };
    // Returns the index in the given list, or -1 when nothing was chosen or no picker is
    // installed.
    u.WybierzWzorzec = [](const QStringList& templates) {
        if (!PickHook)
            return -1;
        const TPickResult r = PickHook(templates, 0, QStringLiteral("Wybierz wzorzec wydruku"), QString());
        return r.Chosen ? r.Index : -1;
    };
    // The cast gives a null party when the record is not a TDane. The empty strings switch off the
    // code, description, side text and body, which leaves the address alone.
    u.DrukujStroneAdresowa = [](const TWoxBaseObject& dane, const QString& name) {
        return TStronaAdresowa::Drukuj(dynamic_cast<const TDane*>(&dane), name, QString(), QString(), QString(), QString());
    };
    DrukujeFakture = [] { return StanWydruku().Faktura; };
    // the error report ends a job an error left open, as a busy printer's next job would
    DiagnostykaHooks.ZakonczDrukowanie = [] { PorzucWydruk(); };
    ZarejestrujWydrukFaktur();
    UstawieniaOknaHooks.PokazQR = [](const QString& text) { TeQR::Pokaz(text); };
    UstawieniaOknaHooks.EdytujMarginesy = [](int lewy, int gorny, int dolny, int prawy) {
        return TeMarginesy::Edytuj(lewy, gorny, dolny, prawy);
    };
    // Copies the loaded styles into plain values, so the settings window works without the TStyl
    // objects and changes to the returned list do not reach them.
    UstawieniaOknaHooks.Style = [] {
        WczytajStyleRaz(CzcionkiInstalatora());
        QList<TStylWydruku> out;
        for (TStyl* st : ListaStylow()) {
            TStylWydruku w;
            w.Nazwa = st->Nazwa();
            w.NIP_Firmy = st->NIP_Firmy();
            w.Fabryczny = st->Fabryczny();
            w.TylkoCzcionka = st->TylkoCzcionki();
            w.Logo_plik = st->Logo_plik();
            w.logo_Rozciagniete = st->logo_Rozciagniete();
            w.logo_Centrowanie = st->logo_Centrowanie();
            w.logo_Skalowanie_Procent = st->logo_Skalowanie_Procent();
            w.Czcionka_Tytul_Nazwa = st->Czcionka_Tytul_Nazwa();
            w.Czcionka_Tekst_Nazwa = st->Czcionka_Tekst_Nazwa();
            w.Czcionka_Opis_Nazwa = st->Czcionka_Opis_Nazwa();
            w.Czcionka_Tytul_Rozmiar = st->Czcionka_Tytul_Rozmiar();
            w.Czcionka_Tekst_Rozmiar = st->Czcionka_Tekst_Rozmiar();
            w.Czcionka_Opis_Rozmiar = st->Czcionka_Opis_Rozmiar();
            w.Czcionka_Tytul_Pogrubiona = st->Czcionka_Tytul_Pogrubiona();
            w.Czcionka_Opis_Kursywa = st->Czcionka_Opis_Kursywa();
            // the settings keep a font's colour as a Windows colour value, blue in the high byte
            const int k = st->KolorTytulu();
            // Swaps the outer bytes and keeps the middle one: 0xFF8040, with blue FF, green 80 and
            // red 40, becomes 0x4080FF.
            w.Czcionka_Tytul_Kolor = ((k & 0xFF) << 16) | (k & 0xFF00) | ((k >> 16) & 0xFF);
            const QRect m = st->MarginesyPion();
            w.MarginesLewy = m.left();
            w.MarginesGorny = m.top();
            w.MarginesPrawy = m.right();
            w.MarginesDolny = m.bottom();
            w.PlikPodgladu = st->PlikRozkladu();
            w.PlikMiniatury = st->PlikMiniaturyPng();
            out << w;
        }
        return out;
    };
    // Gives the style's own name for a looked-up one, or an empty string when no style is found.
    NazwaStyluWydrukuHook = [](const QString& name) {
        WczytajStyleRaz(CzcionkiInstalatora());
        TStyl* st = ZnajdzStyl(name, false);
        return st ? st->Nazwa() : QString();
    };
}
