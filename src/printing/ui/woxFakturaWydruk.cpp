/*
 * Draws an invoice or related trade document from top to bottom: logo, heading and parties,
 * correction data, line table, totals, exchange rate, payment, closing texts and footer. FwStan
 * carries the page edges, fonts and the vertical cursor Y; a block draws at Y and moves it down,
 * so the order of calls is the layout. fwPrzejscie makes one pass between RozpocznijWydruk and
 * ZakonczWydruk, and the pass may be repeated on a wider page. Positions of the QR code and
 * envelope window are kept in fwOstatni for later queries. Outside code enters through
 * DrujkujFakture's hook or directly through DrukujFakture.
 */
#include "printing/ui/woxFakturaWydruk.h"

#include "core/Ustawienia.h"
#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxHTML.h"
#include "core/woxJednostki.h"
#include "core/woxDefs.h"
#include "core/woxDrukowany.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxSlownie.h"
#include "core/woxStatus.h"
#include "core/woxStrings.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxTabeleWydruku.h"
#include "documents/woxFakturaRR.h"
#include "documents/woxWplaty.h"
#include "documents/woxZamowienia.h"
#include "core/woxTeksty.h"
#include "store/WoxList.h"
#include "store/woxOpisDanych.h"
#include "printing/qr/woxKodQR.h"
#include "printing/ui/woxWydruk.h"
#include "printing/ui/woxTabela.h"
#include "registers/woxdef_Waluty.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Cleared at the start of a pass, so after a repeated pass it describes the last one and holds no
// positions from the pages dropped before.
TOstatniWydrukFaktury fwOstatni;

// Text alignment of the blocks: left unless a tag says otherwise.
const QString fwPrawo = QStringLiteral("<right>");
const QString fwSrodek = QStringLiteral("<center>");

// The state of one invoice job, shared by the heading, the body and the payment block.
struct FwStan {
    // Held by reference: the document has to outlive the pass, and blocks read their values from
    // it while drawing.
    TFaktura& d;
    // The next free vertical position in canvas pixels. Blocks take it by reference and leave it
    // under what they drew.
    int Y = 0;
    // The edges of the printable page, set once at the start of a pass.
    int L = 0, T = 0, R = 0, B = 0;
    // The horizontal limits for blocks that may be narrower than the page. The heading sets them
    // to the full width, and the VAT summary and the correction summary narrow them; they stay as
    // last set, so a later user of bok() inherits them.
    int Lewa = 0, Prawa = 0;
    // The width given to the VAT table, 60 % of the page; the totals get the rest.
    int SzerokoscPodsumowania = 0;
    // Where the VAT table began, so that the cursor can return there and the totals can stand
    // beside the table.
    int GoraPodsumowania = 0;
    TCzcionkaWydruku naglowek, tekst, opis, tekstB;

    QRect strona() const { return QRect(QPoint(L, T), QPoint(R, B)); }
    // The full page height between the current side limits; strona() gives the same between the
    // page edges.
    QRect bok() const { return QRect(QPoint(Lewa, T), QPoint(Prawa, B)); }
};

// Takes tenths of a millimetre, so fwMm(25) is 2.5 mm. It uses the vertical resolution and
// therefore suits moves of Y only.
int fwMm(int tenths) { return MmNaPikseleY(tenths); }

// A blank text draws nothing and leaves the cursor alone, so callers can pass optional fields
// without testing them and get no gap.
void fwBlok(FwStan& st, const QString& text, const QRect& rect, const TCzcionkaWydruku& font)
{
    if (text.trimmed().isEmpty())
        return;
    RysujBlokTekstu(st.Y, text, rect, 0, &font);
}

// A rule 0.1 mm thick in the heading colour across the page; the cursor moves 0.5 mm.
void fwLinia(FwStan& st)
{
    TStanWydruku& s = StanWydruku();
    // The accessors read red from the high byte and blue from the low one, the reverse of the
    // stored order, so the call below passes them swapped: the stored value 0x0000FF gives qBlue
    // 255, which becomes the red part.
    const QRgb rgb = QRgb(st.naglowek.Kolor);
    // The settings keep Windows colours: blue in the high byte, red in the low one.
    const QColor kolor(qBlue(rgb), qGreen(rgb), qRed(rgb));
    s.Canvas->save();
    // At a low resolution 0.1 mm may round to 0 pixels; the rule is then still one pixel thick.
    s.Canvas->setPen(QPen(kolor, qMax(1, MmNaPikseleY(1))));
    s.Canvas->drawLine(st.L, st.Y, st.R, st.Y);
    s.Canvas->restore();
    st.Y += fwMm(5);
}

// Writes the rate with up to four decimals and a comma. 4.2500 becomes "4,25" and 4.0000 becomes
// "4". The decimal point stops the removal of zeros, so 100.0000 gives "100" and not "1".
QString fwKurs(Currency kurs)
{
    QString t = QString::number(kurs.toDouble(), 'f', 4);
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    return t;
}

// The number of currency units the rate is quoted for, shown after "zł/" in the rate line. An
// unknown currency counts as quoted for one unit.
int fwJednostkiWaluty(const TFaktura& d)
{
    TWaluta* w = TWaluta::WgKodu(d.Waluta());
    return w ? w->Jednostki : 1;
}

// ---- payment block ----

QString fwKwotaZl(Currency kwota) { return MoneyText(false, kwota) + QStringLiteral(" zł"); }

// Every payment made towards the document, under the payment list.
void fwWplaty(FwStan& st)
{
    TFaktura& d = st.d;
    // The list appears only with option 170 switched on, and only for sales documents and farmer's
    // invoices.
    if (!OpcjaFlaga(170) || !(d.DokSprzedazy() || d.JestKlasy("TFakturaRR")))
        return;
    // The list returned by ZbierzWplaty is owned here and freed at the end of the block.
    std::unique_ptr<TwoxTempList> wplaty(d.ZbierzWplaty(false));
    // Card payments are asked for before the early exit, so a document paid by card alone still
    // gets its list.
    const bool karty = WydrukFakturHooks.PlatnosciKarta && !WydrukFakturHooks.PlatnosciKarta(d.sGUID()).isEmpty();
    if (!wplaty || (wplaty->Count() == 0 && !karty))
        return;
    st.Y += fwMm(15);
    const QString r = fwPrawo;
    QStringList w;
    // Rows are strings with cells divided by "|". The first one holds the column headings, the
    // second the gross amount that the payments below reduce.
    w << QStringLiteral("data|opis|") + r + QStringLiteral("kwota");
    w << r + d.DataWgUstawien(d.TerminPlatnosci()) + QStringLiteral("|suma brutto faktury · płatna ") + d.FormaPlatnosci() +
             QLatin1Char('|') + r + fwKwotaZl(d.Brutto());
    for (int i = 0; i < wplaty->Count(); ++i) {
        auto* p = dynamic_cast<TWplata*>((*wplaty)[i]);
        if (!p)
            continue;
        QString opis;
        if (p->FunduszPromocji())
            opis = JoinScalarValues({QStringLiteral("potrącono na"), p->NazwaFunduszu()});
        else
            opis = JoinScalarValues({QStringLiteral("zapłacono"), p->Forma(), p->NumerKP().isEmpty() ? QString() : QStringLiteral("·"),
                                     p->NumerKP().isEmpty() ? QString() : QString(QStringLiteral("KP ") + p->NumerKP())});
        // The sign is turned, so that payments read as deductions from the positive gross amount:
        // a Kwota of 100 is printed as -100.
        w << r + d.DataWgUstawien(p->Data()) + QLatin1Char('|') + opis + QLatin1Char('|') + r + fwKwotaZl(-p->Kwota());
    }
    // Card payments live in their own store; its owner lists those bound to the document.
    if (WydrukFakturHooks.PlatnosciKarta)
        for (const TPlatnoscKartaWydruk& k : WydrukFakturHooks.PlatnosciKarta(d.sGUID()))
            w << r + d.DataWgUstawien(k.DataOperacji) + QLatin1Char('|') +
                     JoinScalarValues({QStringLiteral("zapłacono kartą"), k.Karta, k.BIN}) + QLatin1Char('|') + r +
                     fwKwotaZl(k.Kwota) + QLatin1Char('|') + k.KodAutoryzacji;
    // The closing row shows what is left to pay. A balance of exactly zero is shown as "=" instead
    // of an amount.
    const Currency doZaplaty = d.DoZaplaty();
    if (!doZaplaty.isZero())
        w << QStringLiteral(" |") + r + QStringLiteral("<b>pozostaje do zapłaty:</b>|") + r + fwKwotaZl(doZaplaty);
    else
        w << QStringLiteral(" | |") + r + QLatin1Char('=');
    DrukujWykaz(st.Y, st.strona(), w, st.d.StylLiniiTabeli(), 1, 0, &st.tekst, &st.opis);
    st.Y += fwMm(45);
}

// The order an advance invoice belongs to: its lines, its value and the earlier advances.
void fwZamowienieZaliczki(FwStan& st)
{
    // A missing order is reported and ends just this section; the rest of the invoice is printed
    // all the same.
    TFaktura& d = st.d;
    TFaktura* zam = d.Zamowienie();
    if (!zam) {
        MsgInfoJoin({QString(QStringLiteral("Nie znalazłem zamówienia, z którym powinna być powiązana ta faktura zaliczkowa ") +
                             d.Numer() + QStringLiteral(" !")),
                     QStringLiteral("\r\n"), d.GUID_Zamowienia(), QStringLiteral("\r\n"),
                     QStringLiteral("Faktura zaliczkowa powinna być powiązana z zamówieniem, w przeciwnym razie nie jest prawidłowa.")});
        return;
    }
    fwLinia(st);
    fwBlok(st, JoinScalarValues({zam->GetNazwaDokumentu(), zam->Numer()}), st.strona(), st.naglowek);
    QStringList w;
    w << QStringLiteral("lp|Nazwa towaru lub usługi|jm|ilość|cena|wartość netto|VAT|kwota VAT");
    // The printed number is the position in the order, so a missing entry leaves a gap in the
    // numbering instead of renumbering the lines after it.
    for (int i = 0; i < zam->IlePozycji(); ++i) {
        TTowar* t = zam->Pozycja(i);
        if (!t)
            continue;
        // A "|" inside the name would open a new cell and push the amounts one column to the
        // right, so it is replaced by a space. A name of several lines is first made one line.
        w << QStringList{QString::number(i + 1), ToOneLine(t->Nazwa()).replace(QLatin1Char('|'), QLatin1Char(' ')), t->jm(),
                         t->IloscStr(), MoneyText(false, t->Cena()), MoneyText(false, t->NettoNaFakturze()),
                         t->StawkaVATstr(), MoneyText(false, t->VATnaFakturze())}
                 .join(QLatin1Char('|'));
    }
    // The total row has the same eight cells as the header. The single spaces hold the unused
    // ones, so that the net value lands in the sixth column and the VAT amount in the eighth.
    w << QStringList{QStringLiteral(" "), QString(QStringLiteral("Wartość zamówienia: <b>") + MoneyText(false, zam->Brutto()) + QStringLiteral("</b>")),
                     QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "), MoneyText(false, zam->Netto()), QStringLiteral(" "),
                     MoneyText(false, zam->VAT())}
             .join(QLatin1Char('|'));
    DrukujWykaz(st.Y, st.strona(), w, 79, -1, 1, nullptr, nullptr);
    // the advance invoices the order had before this one, in the order they were issued
    if (auto* z = dynamic_cast<TZamowienie*>(zam)) {
        TwoxTempList* lista = z->ListaZaliczek();
        QList<TFaktura*> zaliczki;
        // Entries that are not invoices are passed over, so the sort below can read the issue date
        // without a null test.
        for (int i = 0; i < lista->Count(); ++i)
            if (auto* f = dynamic_cast<TFaktura*>(lista->GetItem(i)))
                zaliczki << f;
        // the store keeps them in no particular order: by their issue date
        std::stable_sort(zaliczki.begin(), zaliczki.end(),
                         [](TFaktura* a, TFaktura* b) { return a->DataWystawienia() < b->DataWystawienia(); });
        for (TFaktura* f : std::as_const(zaliczki)) {
            // The list is in date order, so the loop ends at the invoice being printed. With
            // advances issued on the 3rd, 10th and 20th and this one being the second, only the
            // first is listed. The comparison is by address and relies on the list holding this
            // very object.
            if (f == &d)
                break;
            fwBlok(st,
                   JoinScalarValues({f->GetNazwaDokumentu(), f->Numer(), QStringLiteral("·"), DateTextNZ(f->DataWystawienia()),
                                     QStringLiteral("·"), MoneyText(false, f->Brutto()), QStringLiteral("zł")}),
                   st.strona(), st.tekst);
        }
    }
}

// Prints labels over values as a two-row table, with the transfer QR code at its right, and then
// the payment list. Nothing at all is printed for a TFaMagazynowa, for a correction with a
// negative amount due, or for a document with neither a form nor a date of payment.
void fwPlatnosc(FwStan& st)
{
    TFaktura& d = st.d;
    if (d.JestKlasy("TFaMagazynowa") || (d.Korekta() && d.DoZaplaty() < Currency()))
        return;
    if (d.FormaPlatnosci().isEmpty() && d.TerminPlatnosci() == 0)
        return;
    QStringList nazwy, wartosci;
    // Adds to both lists or to neither. They must stay equally long, because their entries become
    // the columns of one table; an empty value drops its label too.
    auto dodaj = [&](const QString& n, const QString& w) {
        if (w.isEmpty())
            return;
        nazwy << n;
        wartosci << w;
    };
    const Currency doZaplaty = d.DoZaplaty();
    // The amounts paid and due are given in złoty, so they are listed only for documents whose
    // Waluta() is 0. The date, form and account below apply to any currency.
    if (d.Waluta() == 0) {
        const Currency juz = d.JuzZaplacono();
        if (!juz.isZero()) {
            // On a farmer's invoice the fund fees are deducted, not paid to the farmer.
            auto* rr = dynamic_cast<TFakturaRR*>(&d);
            // The fees are taken out of the paid sum and shown apart: with 100 settled, of which 3
            // went to the funds, the table says 97 paid and 3 deducted.
            const Currency fundusze = rr ? rr->SumaWplatNaFundusze() : Currency();
            dodaj(QStringLiteral("zapłacono"), ZlotyText(false, juz - fundusze));
            if (fundusze > Currency())
                dodaj(QStringLiteral("potrącono"), ZlotyText(false, fundusze));
        }
        // The label depends on earlier payments: with none it asks for the whole amount, otherwise
        // for the remainder. A zero or negative amount gets no column.
        if (doZaplaty > Currency())
            dodaj(juz.isZero() ? QStringLiteral("do zapłaty:") : QStringLiteral("pozostaje<br>do zapłaty:"),
                  QStringLiteral("<b>") + ZlotyText(false, doZaplaty) + QStringLiteral("</b>"));
    }
    if (d.TerminPlatnosci() != 0)
        dodaj(QStringLiteral("termin<br>płatności:"), QStringLiteral("<b>") + d.DataWgUstawien(d.TerminPlatnosci()) +
                                                          QStringLiteral("</b>"));
    dodaj(QStringLiteral("forma<br>płatności:"), d.FormaPlatnosci());
    const bool zKodem = OpcjaFlaga(45);
    if (d.Przelew()) {
        QString konto = d.KontoSprzedawcy();
        // Without the code the table may use the full width, and non-breaking spaces keep the
        // account number on one line. With the code option on, ordinary spaces let the number wrap
        // in the narrower table.
        if (!zKodem)
            konto.replace(QLatin1Char(' '), QChar(160));
        dodaj(QStringLiteral("numer konta:"), konto);
    }
    TStanWydruku& s = StanWydruku();
    QSize kod(0, 0);
    QString tekstQR;
    int prawa = st.R;
    // A code needs option 45, a positive amount due and a text from the document. If one of them
    // is missing, its size stays zero and the table keeps the full width.
    if (zKodem && doZaplaty > Currency()) {
        tekstQR = d.GetQRcode();
        if (!tekstQR.isEmpty()) {
            // The call without a painter only measures. The code then sits against the right edge:
            // with the edge at 2000 and a code 300 wide, the table ends at 1700, where the code
            // begins.
            kod = RysujKodQR(nullptr, QPoint(), tekstQR, true, s.DpiX, s.DpiY);
            prawa = st.R - kod.width();
        }
    }
    // The code is drawn before the table, while the cursor and the page number still belong to the
    // top of this block; drawing the table moves the cursor.
    const int gora = st.Y;
    if (kod.width() > 0 && !kod.isEmpty()) {
        const QPoint at(prawa, gora);
        RysujKodQR(s.Canvas, at, tekstQR, false, s.DpiX, s.DpiY);
        // Position, page and text are stored together, because the rectangle means nothing without
        // the page it was drawn on.
        fwOstatni.KodQR = QRect(at, kod);
        fwOstatni.StronaKoduQR = s.NumerStrony;
        fwOstatni.TekstQR = tekstQR;
    }
    // The first row holds the labels and the second the values, and the right limit leaves the
    // code free.
    if (!nazwy.isEmpty())
        DrukujWykaz(st.Y, QRect(QPoint(st.L, st.T), QPoint(prawa, st.B)), {nazwy.join(QLatin1Char('|')), wartosci.join(QLatin1Char('|'))},
                    wtNaglowek, -1, 0, &st.tekst, &st.opis);
    // The code's height is in device pixels already; the least gap is 2.5 mm on any printer.
    st.Y += qMax(fwMm(25), kod.height());
    fwWplaty(st);
}

// ---- heading and parties ----

QString fwJednaLinia(QString t)
{
    // The pair "\r\n" is replaced first, so it gives one space. In the other order the "\n" would
    // go alone and leave the "\r" in the text.
    return t.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

// A vertical position measured from the sheet's top edge (tenths of a millimetre) in canvas pixels.
int fwNaArkuszuY(int tenths) { return MmNaPikseleY(tenths) - StanWydruku().Przesuniecie.y(); }
// The horizontal counterpart: the shift of the canvas against the sheet is taken off, since an
// envelope window is placed from the paper's edge and not from the margin.
int fwNaArkuszuX(int tenths) { return MmNaPikseleX(tenths) - StanWydruku().Przesuniecie.x(); }

// The window of a window envelope (115-200 mm across, 50-100 mm down the sheet), dotted, with
// the short name and the envelope address inside it.
void fwOkienkoKoperty(FwStan& st)
{
    TStanWydruku& s = StanWydruku();
    // The corners give 85 x 50 mm. The frame below is drawn 5 mm inside on every side, which
    // leaves 75 x 40 mm and some play for the sheet in the envelope.
    const QRect okno(QPoint(fwNaArkuszuX(1150), fwNaArkuszuY(500)), QPoint(fwNaArkuszuX(2000), fwNaArkuszuY(1000)));
    const QRect wnetrze = okno.adjusted(MmNaPikseleX(50), MmNaPikseleY(50), -MmNaPikseleX(50), -MmNaPikseleY(50));
    s.Canvas->save();
    s.Canvas->setPen(QPen(Qt::black, 1, Qt::DotLine));
    s.Canvas->setBrush(Qt::NoBrush);
    s.Canvas->drawRoundedRect(wnetrze, MmNaPikseleX(10), MmNaPikseleY(10));
    s.Canvas->restore();
    fwOstatni.OkienkoKoperty = wnetrze;
    const QString tekst = st.d.GetSkrot() + QStringLiteral("<br><okienkofont>") + st.d.DaneNaKoperte();
    RysujBlokWProstokacie(tekst, wnetrze, 1, &st.opis);
    // The cursor only ever moves down here: party data that already reach below the window keep
    // their end.
    st.Y = qMax(st.Y, wnetrze.bottom());
}

// Draws notices, the title line, the table of dates and numbers, the seller and buyer, and last
// the payer and recipient. On the way it resets the side limits of FwStan, which later blocks rely
// on, and it may print the payment block between the title part and the parties.
void fwNaglowek(FwStan& st)
{
    TFaktura& d = st.d;
    const QString nazwa = d.GetNazwaDokumentu();
    // With option 168 the kind of document moves from the title line to the line under the rule;
    // the number stays in the title.
    const bool typPonizej = OpcjaFlaga(168);
    if (StanWydruku().NumerStrony > 1)
        fwBlok(st, fwSrodek + QStringLiteral("ciąg dalszy - strona ") + QString::number(StanWydruku().NumerStrony), st.strona(),
               st.opis);
    // The draft notice also covers a document that has neither a store nor an owner.
    // DrukZAdministracji suppresses it in both cases.
    if ((d.Brudnopis() || (d.HasNoStore() && !d.Owner())) && !DrukZAdministracji)
        fwBlok(st, fwSrodek + QStringLiteral("To jest wizualizacja brudnopisu faktury. Faktura nie została jeszcze wystawiona."),
               st.strona(), st.tekst);
    if (d.MaBycKSEF())
        fwBlok(st,
               fwSrodek + JoinScalarValues({QStringLiteral("Ta wizualizacja nie zawiera pełnej treści faktury"),
                                            QString(d.NumerFakturyKSEF() + QLatin1Char('.')),
                                            QStringLiteral("Fakturę strukturyzowaną w XML oraz jej wizualizację należy pobrać "
                                                           "bezpośrednio z KSEF za pomocą łącza, widocznego w potwierdzeniu transakcji.")}),
               st.strona(), st.tekst);
    fwBlok(st, JoinScalarValues({typPonizej ? QString() : nazwa, d.Numer()}), st.strona(), st.naglowek);
    fwLinia(st);
    {
        // The subtitle moves a copy of the cursor. The table of dates therefore starts level with
        // it in the right half instead of below it.
        int y = st.Y + fwMm(2);
        const QString podtytul = JoinScalarValues({typPonizej ? nazwa : QString(), d.DopisekDokumentu()});
        if (!podtytul.trimmed().isEmpty())
            RysujBlokTekstu(y, podtytul, st.strona(), 0, &st.tekst);
    }
    QStringList wiersze;
    // Adds one label and value row. Empty values are skipped unless the row is marked as
    // obligatory, as the issue date is.
    auto wiersz = [&wiersze](const QString& etykieta, const QString& wartosc, bool zawsze = false) {
        if (wartosc.isEmpty() && !zawsze)
            return;
        // A label without its value keeps an empty value cell: the table engine clips a table of
        // one column to less than its text.
        wiersze << etykieta + QLatin1Char('|') + (wartosc.isEmpty() ? QStringLiteral(" ") : wartosc);
    };
    if (d.JestKlasy("TFaZakupKoszt")) {
        wiersz(QStringLiteral("numer obcego dokumentu:"), d.NrObcegoDokumentu());
        if (d.DataOryginalnejFaktury() != 0)
            wiersz(QStringLiteral("data dokumentu:"), d.DataWgUstawien(d.DataOryginalnejFaktury()));
        if (d.DataWplywu() != 0)
            wiersz(QStringLiteral("data wpływu:"), d.DataWgUstawien(d.DataWplywu()));
    }
    // The only row that is printed even without a value: a missing date leaves the label with a
    // blank cell.
    wiersz(QStringLiteral("data wystawienia:"), d.DataWystawienia() != 0 ? d.DataWgUstawien(d.DataWystawienia()) : QString(), true);
    wiersz(QStringLiteral("miejsce wystawienia:"), d.MiejsceWystawienia());
    const QString sprzedaz = d.TekstDatySprzedazy();
    if (!sprzedaz.isEmpty())
        wiersz(d.NazwaDatySprzedazy() + QLatin1Char(':'), sprzedaz);
    if (OpcjaFlaga(155))
        wiersz(QStringLiteral("GTU:"), d.GTU());
    wiersz(QStringLiteral("numer umowy:"), d.NumerUmowy());
    if (d.DataZamowienia() != 0)
        wiersz(QStringLiteral("data zamówienia:"), d.DataWgUstawien(d.DataZamowienia()));
    wiersz(QStringLiteral("numer zamówienia:"), d.NumerZamowienia());
    wiersz(QStringLiteral("forma dostawy:"), d.FormaDostawy());
    wiersz(QStringLiteral("numer listu przewozowego:"), d.NrListuPrzewozowego());
    if (d.DataWysylkiWZ_PrzyjeciaPZ() != 0)
        wiersz(QStringLiteral("data dostawy:"), d.DataWgUstawien(d.DataWysylkiWZ_PrzyjeciaPZ()));
    // a move between warehouses names both of them
    if (d.JestKlasy("TMMka")) {
        wiersz(QStringLiteral("skąd:"), d.PoleskadMM());
        wiersz(QStringLiteral("dokąd:"), d.PoledokadMM());
    }
    // The middle of the page: edges 100 and 2100 give 1100. It is also the border between the
    // party columns further down.
    const int polowa = st.L + (st.R - st.L) / 2;
    DrukujWykaz(st.Y, QRect(QPoint(polowa, st.Y), QPoint(st.R, st.B)), wiersze, wtSeparatorGora | wtSeparatorDol, -1, 1,
                nullptr, nullptr);
    st.Y += fwMm(35);

    // Parties.
    const bool adresowa = OpcjaFlaga(226);
    // Option 225 puts seller and buyer side by side, while option 226 lays the page out for a
    // window envelope.
    const bool krotki = OpcjaFlaga(225);
    st.Lewa = st.L;
    st.Prawa = st.R;
    st.Y += adresowa ? fwMm(20) : fwMm(50);
    // The payment block comes here only when both options are off. fwPrzejscie prints it after the
    // totals when at least one is on, so the two conditions must stay opposites, or the block
    // would appear twice or not at all.
    if (!OpcjaFlaga(203) && !adresowa)
        fwPlatnosc(st);
    if (krotki) {
        // Both columns start at the same height: the cursor goes back up for the buyer and then
        // takes the lower of the two ends. If the left ends at 700 and the right at 640, the page
        // continues at 700.
        const int gora = st.Y;
        const QRect lewa(QPoint(st.L, st.T), QPoint(polowa - MmNaPikseleX(5), st.B));
        const QRect prawa(QPoint(polowa + MmNaPikseleX(5), st.T), QPoint(st.R, st.B));
        fwBlok(st, d.EtykietaSprzedawcy(), lewa, st.opis);
        fwBlok(st, d.DaneSprzedawcy(), lewa, st.tekst);
        const int koniecLewej = st.Y;
        st.Y = gora;
        fwBlok(st, d.EtykietaNabywcy(), prawa, st.opis);
        fwBlok(st, d.DaneNabywcy(), prawa, st.tekst);
        st.Y = qMax(st.Y, koniecLewej);
    } else {
        // On an address page the parties keep to the left half, because the envelope window takes
        // up the right side at that height.
        const QRect kolumna(QPoint(st.L, st.T), QPoint(adresowa ? polowa : st.R, st.B));
        fwBlok(st, d.EtykietaSprzedawcy(), kolumna, st.opis);
        fwBlok(st, d.DaneSprzedawcy(), kolumna, st.tekst);
        st.Y += fwMm(25);
        fwBlok(st, d.EtykietaNabywcy(), kolumna, st.opis);
        fwBlok(st, d.DaneNabywcy(), kolumna, st.tekst);
        if (adresowa)
            fwOkienkoKoperty(st);
    }
    // An address page keeps the parties above the envelope fold at 105 mm from the sheet's top.
    if (adresowa)
        st.Y = qMax(st.Y, fwNaArkuszuY(1050));
    else
        st.Y += krotki ? fwMm(10) : fwMm(25);
    // The payer and the recipient stand in the buyer's column.
    const QRect kolumna = krotki ? QRect(QPoint(polowa + MmNaPikseleX(5), st.T), QPoint(st.R, st.B)) : st.strona();
    // OpisDanych fills the card text through its last argument. The payer appears only when the
    // document has one, in the column chosen above.
    if (d.PoleJestPlatnik()) {
        QString karta;
        OpisDanych(false, d.Platnik(), false, karta);
        fwBlok(st, QStringLiteral("Płatnik:"), kolumna, st.opis);
        fwBlok(st, karta, kolumna, st.tekst);
        st.Y += fwMm(15);
    }
    // A recipient named on the document takes precedence. Otherwise a delivery address is printed
    // if the buyer has a separate shipping address or another recipient, or if the document is a
    // TWZ.
    if (TDane* odbiorca = d.OdbiorcaTowaru()) {
        QString karta;
        OpisDanych(false, odbiorca, false, karta);
        fwBlok(st, QStringLiteral("Odbiorca:"), kolumna, st.opis);
        fwBlok(st, karta, kolumna, st.tekst);
    } else if (TDane* n = d.Nabywca();
               n && (MaOsobnyAdresWysylki(n) || !n->InnyOdbiorca().isEmpty() || d.JestKlasy("TWZ"))) {
        RysujBlokTekstu(st.Y, QStringLiteral("Dostawa na adres: ") + fwJednaLinia(AdresWLiniach(*n, 1)), st.strona(), 0, &st.tekst);
    }
    st.Y += fwMm(15);
}

// ---- lines, summary, totals ----

// The weights of a WZ or PZ as one cell of lines: the net weight (named only when the gross one
// differs), the tare when there is one, the gross weight when it differs; empty without weights.
QString fwKomorkaWag(TFaktura& d)
{
    // With net 10, tare 2 and gross 12 the cell has three lines. With net and gross both 10 and no
    // tare it has one, without the word "netto".
    const Currency netto = d.WagaNetto(), brutto = d.WagaBrutto(), tara = d.Tara();
    if (netto.isZero() && brutto.isZero())
        return {};
    const bool rozne = brutto != netto;
    QStringList czesci;
    if (!netto.isZero())
        czesci << (rozne ? QStringLiteral("netto ") : QString()) + WeightKgText(netto);
    if (!tara.isZero())
        czesci << QStringLiteral("tara ") + WeightKgText(tara);
    if (rozne && !brutto.isZero())
        czesci << QStringLiteral("brutto ") + WeightKgText(brutto);
    // The lines are converted one by one before they are joined, so the "<br>" between them does
    // not pass through ToLabelHtml.
    for (QString& c : czesci)
        c = ToLabelHtml(c);
    return czesci.join(QStringLiteral("<br>")) + QStringLiteral("</>");
}

// Takes the document's line table and adds a discount row, if there is a discount on the whole
// sale, and a totals row. Each "|" steps one cell on, so the cells added here have to follow the
// same optional columns as the table itself: percentage discount, amount discount and VAT. A
// change to those columns has to be repeated here.
QStringList fwWierszeKlasyczne(TFaktura& d)
{
    QStringList w = d.TabelaPozycji().Wiersze;
    const bool procentowy = d.GetMaPozycjezRabatemProcentowym();
    const bool kwotowy = d.GetMaPozycjezRabatemKwotowym();
    const bool ceny = d.GetDrukujCeny();
    if (ceny && !d.GlobalnyRabatProc().isZero()) {
        const QString rabat = NumberText(0, false, QChar(), d.GlobalnyRabatProc().toDouble());
        // With a percentage column the figure goes into that column at the end of the row; without
        // one it is written into the label.
        QString r = procentowy ? QStringLiteral("|<right><b>RABAT OD CAŁOŚCI SPRZEDAŻY: |")
                               : QStringLiteral("|<right><b>RABAT OD CAŁOŚCI SPRZEDAŻY ") + rabat + QStringLiteral("%:|");
        if (kwotowy)
            r += QLatin1Char('|');
        if (d.GetMaKolumneVAT())
            r += QLatin1Char('|');
        r += QStringLiteral("||");
        if (procentowy)
            r += QStringLiteral("|<right>") + rabat + QStringLiteral("%|");
        w << QLatin1Char('|') + r;
    }
    QString razem;
    if (ceny) {
        razem = QStringLiteral("|<right>RAZEM ") + d.KodWaluty() + QStringLiteral(":|") + QStringLiteral("||");
        if (procentowy)
            razem += QStringLiteral("||");
        if (kwotowy)
            razem += QLatin1Char('|');
        const bool korekta = d.Korekta();
        // A correction has its sums in bold; the cell separator is part of the prefix, so each sum
        // opens its own cell.
        const QString kw = korekta ? QStringLiteral("|<right><b>") : QStringLiteral("|<right>");
        const TSumyPozycji suma = d.SumaWalutowaStawek();
        const bool brutto = d.WgCenBrutto();
        // The first sum follows the kind of price, and the other one comes after the VAT. Net 100,
        // VAT 23 and gross 123 read 100, 23, 123 with net prices and 123, 23, 100 with gross
        // prices.
        razem += kw + d.TekstKwoty(brutto ? suma.Brutto : suma.Netto);
        if (d.GetMaKolumneVAT())
            razem += QLatin1Char('|');
        // the VAT sums only under the header's VAT columns: none without a VAT column, none on a
        // gross-priced pro-forma
        const bool kolumnyVAT = d.GetMaKolumneVAT() && d.VATodPozycji() && !d.JestKlasy("TFaVATmarza") &&
                                !(brutto && d.JestProForma());
        // A pro-forma gets only the first sum, unless it is a correction.
        if (kolumnyVAT && (korekta || !d.JestProForma())) {
            razem += kw + d.TekstKwoty(suma.VAT);
            razem += kw + d.TekstKwoty(brutto ? suma.Netto : suma.Brutto);
        }
        // Weights are added for a TWZ or TPZ with option 164 on, and no cell is opened when the
        // document has none.
        if ((d.JestKlasy("TWZ") || d.JestKlasy("TPZ")) && OpcjaFlaga(164)) {
            const QString wagi = fwKomorkaWag(d);
            if (!wagi.isEmpty())
                razem += QStringLiteral("|<right>") + wagi;
        }
    } else {
        // Without prices the row sums up the quantity and gives the unit shared by the lines.
        razem = QStringLiteral("|<right>RAZEM:|<right>") + NumberText(0, false, QChar(), d.Ilosc().toDouble()) +
                QStringLiteral("|<right>") + d.WspolnaJM();
    }
    w << razem;
    return w;
}

void fwTabelaPozycji(FwStan& st)
{
    TFaktura& d = st.d;
    QStringList wiersze;
    // The column that takes up the spare width. The document's choice holds for the classic table;
    // with option 167 the rows and this column both come from TekstTabeliPozycji, as they have to
    // match.
    int auto_ = d.OpcjaTabeliWydruku();
    if (OpcjaFlaga(167)) {
        const TTekstTabeli t = TekstTabeliPozycji(d);
        wiersze = t.Wiersze;
        auto_ = t.KolumnaAuto;
    } else {
        wiersze = fwWierszeKlasyczne(d);
    }
    DrukujWykaz(st.Y, st.strona(), wiersze, st.d.StylLiniiTabeli(), auto_, 0, nullptr, nullptr, {d.GetSkrot()});
}

// Puts the VAT table on one side and the totals on the other, starting at the same height. If the
// full conversion is printed for a foreign currency, the table takes the whole width and the
// totals follow below it.
void fwPodsumowanie(FwStan& st)
{
    TFaktura& d = st.d;
    const bool pelne = d.Waluta() != 0 && OpcjaFlaga(161);
    const bool poLewej = OpcjaFlaga(174);
    // Without a VAT table this stays at the starting height, so the final maximum below works in
    // both cases.
    int koniecTabeli = st.Y;
    if (d.GetMaKolumneVAT()) {
        st.Lewa = st.L;
        st.Prawa = st.R;
        if (!pelne) {
            // Option 174 moves the table to the right. With edges 0 and 1000, a summary width of
            // 600 and 4 pixels to the millimetre, the table starts at 404 and the totals end at
            // 396.
            if (poLewej)
                st.Lewa = st.R - st.SzerokoscPodsumowania + MmNaPikseleX(10);
            else
                st.Prawa = st.L + st.SzerokoscPodsumowania;
            st.GoraPodsumowania = st.Y;
        }
        if (OpcjaFlaga(167)) {
            const TTekstTabeli t = TekstTabeliStawek(d);
            DrukujWykaz(st.Y, st.bok(), t.Wiersze, st.d.StylLiniiTabeli(), t.KolumnaAuto, 0, nullptr, nullptr, {d.GetSkrot()});
        } else {
            const TTabelaWydruku t = d.TabelaStawekVAT();
            if (t.Ok)
                DrukujWykaz(st.Y, st.bok(), t.Wiersze, st.d.StylLiniiTabeli(), -2, 0, nullptr, nullptr);
        }
        koniecTabeli = st.Y;
        // The cursor goes back to the top of the table only if it stands below it. After a break
        // to a new page it may stand higher than the table began, and going back would then move
        // the totals down that page.
        if (!pelne && st.GoraPodsumowania < st.Y)
            st.Y = st.GoraPodsumowania;
    }
    QRect sumy;
    QString wyrownanie;
    if (poLewej) {
        sumy = QRect(QPoint(st.L, st.T), QPoint(st.R - st.SzerokoscPodsumowania - MmNaPikseleX(10), st.B));
    } else {
        sumy = QRect(QPoint(st.L + st.SzerokoscPodsumowania + MmNaPikseleX(10), st.T), QPoint(st.R, st.B));
        wyrownanie = fwPrawo;
    }
    if (pelne && d.GetMaKolumneVAT()) {
        // With the full conversion the table took the whole width: the totals follow it.
        st.Y = koniecTabeli;
    }
    if (OpcjaFlaga(167))
        st.Y += fwMm(25);
    // The label depends on the document kind, and the correction is tested first, so a corrected
    // TFaVATmarza reads as a correction.
    const QString etykieta = d.Korekta() ? QStringLiteral("Suma brutto po korekcie:")
                             : d.JestKlasy("TFaVATmarza") ? QStringLiteral("Do zapłaty:")
                                                          : QStringLiteral("Suma brutto:");
    fwBlok(st, wyrownanie + etykieta + QLatin1Char(' ') + d.KodWaluty(), sumy, st.opis);
    const Currency brutto = d.SumaWalutowaStawek().Brutto;
    fwBlok(st, wyrownanie + d.TekstKwoty(brutto), sumy, st.naglowek);
    if (d.GetDrukowacSlownie())
        fwBlok(st, wyrownanie + JoinScalarValues({QStringLiteral("słownie"), QString(d.KodWaluty() + QLatin1Char(':')), KwotaSlownie(brutto)}),
               sumy, st.opis);
    // The text after this block starts below the longer of the two sides, the table or the totals.
    st.Y = qMax(st.Y, koniecTabeli) + fwMm(15);
}

// The rate sentence, for documents that ask for it. The gross amount in złoty is put in front only
// with option 161 on and option 167 off; the side follows option 174 like the summary.
void fwKurs(FwStan& st)
{
    TFaktura& d = st.d;
    if (!d.GetDrukowacKurs())
        return;
    const QString tekst = JoinScalarValues(
        {OpcjaFlaga(174) ? QStringLiteral("<RIGHT>") : QString(),
         OpcjaFlaga(161) && !OpcjaFlaga(167) ? QStringLiteral("Brutto:") : QString(),
         OpcjaFlaga(161) && !OpcjaFlaga(167) ? ZlotyText(false, d.Brutto()) : QString(), QStringLiteral("Przeliczono wg kursu"),
         fwKurs(d.Kurs()), QStringLiteral("zł/"), QString::number(fwJednostkiWaluty(d)), d.KodWaluty(), QStringLiteral("z dnia"),
         DateTimeText(0, d.DataKursu()), QStringLiteral("tabela"), d.Tabela()});
    fwBlok(st, tekst, st.strona(), st.tekst);
}

// The farmer's identity the law asks for, and the promotion-fund fees kept back from him.
void fwRolnik(FwStan& st, TFakturaRR& d)
{
    // A missing buyer leaves out the identity data but not the heading line. The identity card is
    // printed only with a number; the PESEL entry does not depend on it.
    const TDane* rolnik = d.Nabywca();
    QStringList czesci{QStringLiteral("<br>"), QStringLiteral("Dane rolnika ryczałtowego wymagane ustawą:")};
    if (rolnik && !rolnik->Dowod().isEmpty())
        czesci << QStringLiteral("<br>")
               << JoinScalarValues({QStringLiteral("Dowód osobisty"), HtmlBoldIf(rolnik->Dowod(), true), QStringLiteral("wydany"),
                                    HtmlBoldIf(rolnik->DowodDataW(), true), QStringLiteral("przez"),
                                    HtmlBoldIf(rolnik->DowodWystawca(), true)})
               << QStringLiteral(" · ");
    if (rolnik)
        czesci << QStringLiteral("PESEL") << HtmlBoldIf(rolnik->PESEL(), true);
    // Uses the side limits left by the last block that set them, so the text may be narrower than
    // the page.
    fwBlok(st, czesci.join(QLatin1Char(' ')), st.bok(), st.opis);
    QStringList oplaty;
    // Funds are numbered 1 to 10 here; those without a fee are passed over.
    for (int f = 1; f <= 10; ++f) {
        const Currency oplata = d.WplatyNaFundusz(f);
        if (!oplata.isZero())
            oplaty << NazwaFunduszuPromocji(f) + QLatin1Char(' ') + MoneyText(false, oplata) + QStringLiteral(" zł");
    }
    // With no fees the sentence that introduces them is left out as well.
    if (oplaty.isEmpty())
        return;
    fwBlok(st, QStringLiteral("Zgodnie z ustawą z dnia 22 maja 2009 r. o funduszach promocji produktów rolno-spożywczych "
                              "(Dz.U. Nr 97 poz. 799) pobrano opłaty:"),
           st.strona(), st.tekst);
    for (const QString& o : oplaty)
        fwBlok(st, o, st.strona(), st.tekst);
}

// Makes one complete pass over the document and returns whether the job succeeded. It builds
// FwStan anew and clears fwOstatni, so it can be run again for the same document without traces of
// the earlier pass.
bool fwPrzejscie(TFaktura& d)
{
    TStanWydruku& s = StanWydruku();
    fwOstatni = TOstatniWydrukFaktury();
    // the document's own entry: its trade-document mark chooses the fonts, margins and holes
    s.Indeks = d.GetIndeks();
    if (!RozpocznijWydruk(d.GetNazwaObiektu(), woDziurki))
        return false;
    FwStan st{d};
    // Pages a table of the document continues on open with the same notice as the heading's.
    s.NaglowekCiaguDalszego = QStringLiteral("ciąg dalszy - strona");
    // Clears the continuation heading on every way out, exceptions included. The heading sits in
    // the shared state, so the next job would otherwise print it on its own pages.
    struct Sprzatnij {
        ~Sprzatnij() { StanWydruku().NaglowekCiaguDalszego.clear(); }
    } sprzatnij;
    st.L = s.Strona.left();
    st.T = s.Strona.top();
    st.R = s.Strona.right();
    st.B = s.Strona.bottom();
    st.Y = st.T;
    // Adding 0.5 before floor rounds to the nearest pixel: a width of 1001 gives 600.6 and becomes
    // 601.
    st.SzerokoscPodsumowania = int(std::floor((st.R - st.L) * 0.6 + 0.5));
    st.naglowek = CzcionkaWydruku(RodzajCzcionki::FakturaNaglowek);
    st.tekst = CzcionkaWydruku(RodzajCzcionki::FakturaTekst);
    st.opis = CzcionkaWydruku(RodzajCzcionki::FakturaOpis);
    st.tekstB = st.tekst;
    st.tekstB.Pogrubiona = true;
    try {
        // The logo moves the cursor itself, so the heading starts under it. A configured file that
        // cannot be found is reported and the invoice prints without it.
        if (OpcjaFlaga(158) && OpcjaFlaga(190) && !OpcjaTekst(187).trimmed().isEmpty()) {
            if (PlikLogo().isEmpty())
                MsgInfoJoin({QStringLiteral("Plik logo nie jest dostępny."), QStringLiteral("\r\n"),
                             QStringLiteral("Popraw ustawienia programu - usuń logo albo podaj prawidłową ścieżkę do pliku."),
                             QStringLiteral("\r\n"), OpcjaTekst(187)});
            else
                RysujLogo(st.Y, st.strona());
        }
        // Has to come before the blocks below: it sets the side limits and leaves the cursor under
        // the parties.
        fwNaglowek(st);
        if (d.Korekta()) {
            if (!d.OpisZdarzenia().isEmpty()) {
                fwBlok(st, QStringLiteral("tytuł korekty - podstawa zmniejszenia/zwiększenia podatku:"), st.strona(), st.opis);
                fwBlok(st, d.OpisZdarzenia(), st.strona(), st.tekst);
            }
            fwBlok(st, d.KorektaZbiorcza() ? QStringLiteral("dane dokumentów, których dotyczy korekta:")
                                           : QStringLiteral("dane dokumentu, którego dotyczy korekta:"),
                   st.strona(), st.opis);
            // A collective correction refers to several documents, so the text stands alone;
            // otherwise the kind of document is put before it. The date of the original follows
            // only in the single case.
            fwBlok(st, d.KorektaZbiorcza() ? d.DoDokumentu() : d.GetNazwaDokumentu() + QStringLiteral(" · ") + d.DoDokumentu(),
                   st.strona(), st.tekst);
            if (!d.KorektaZbiorcza() && d.DataOryginalnejFaktury() != 0) {
                fwBlok(st, QStringLiteral("data wystawienia dokumentu:"), st.strona(), st.opis);
                fwBlok(st, DateTimeText(0, d.DataOryginalnejFaktury()), st.strona(), st.tekst);
            }
            st.Y += fwMm(15);
        } else if (!d.DoDokumentu().isEmpty() && OpcjaFlaga(150)) {
            // Line breaks become commas, the pair "\r\n" first, so that several references read as
            // one list: two lines "A" and "B" give "A, B".
            QString tekst = d.DoDokumentu();
            tekst.replace(QStringLiteral("\r\n"), QStringLiteral(", ")).replace(QLatin1Char('\n'), QStringLiteral(", "));
            fwBlok(st, tekst, st.strona(), st.opis);
        }
        fwBlok(st, d.TekstPrzed(), st.strona(), st.tekst);
        fwTabelaPozycji(st);
        // a correction that changed the whole-sale discount says what it was before
        if (d.Korekta() && d.PoleGlobalnyRabatPrzedKorProc() != d.GlobalnyRabatProc())
            fwBlok(st,
                   fwPrawo + JoinScalarValues({QStringLiteral("Rabat przed korektą:"),
                                               NumberText(0, false, QChar(), d.PoleGlobalnyRabatPrzedKorProc().toDouble()),
                                               QStringLiteral("%")}),
                   st.strona(), st.tekst);
        st.Y += fwMm(10);
        // Gives the summary a defined top even if fwPodsumowanie is skipped or draws no VAT table.
        st.GoraPodsumowania = st.Y;
        if (d.GetDrukujCeny() && !d.JestKlasy("TFaRemanentowa"))
            fwPodsumowanie(st);
        fwKurs(st);
        st.Y += fwMm(15);
        // The counterpart of the call in fwNaglowek: with option 203 or 226 the payment block
        // comes here, under the totals.
        if (OpcjaFlaga(203) || OpcjaFlaga(226))
            fwPlatnosc(st);
        if (d.DrukowacZaplacono())
            fwBlok(st, fwPrawo + QStringLiteral("ZAPŁACONO"), st.strona(), st.naglowek);
        if (d.JestKlasy("TFaZaliczkowa"))
            fwZamowienieZaliczki(st);
        if (d.Korekta()) {
            // The table of differences by VAT rate. It may come back not Ok; then only the row of
            // overall sums below is printed.
            const TTabelaWydruku t = d.TabelaStawekVATKorekty();
            fwBlok(st, JoinScalarValues({QStringLiteral("Podsumowanie korekty"),
                                         d.KorektaZbiorcza() ? QStringLiteral("zbiorczej") : QString(),
                                         QStringLiteral("(różnica między korektą a dokumentem korygowanym z podziałem na kwoty "
                                                        "dotyczące poszczególnych stawek podatku i sprzedaży zwolnionej):")}),
                   st.strona(), st.tekst);
            // The same side and width as in fwPodsumowanie, so the correction table stands under
            // the VAT table of the document.
            if (OpcjaFlaga(174)) {
                st.Lewa = st.R - st.SzerokoscPodsumowania + MmNaPikseleX(10);
                st.Prawa = st.R;
            } else {
                st.Lewa = st.L;
                st.Prawa = st.L + st.SzerokoscPodsumowania;
            }
            if (t.Ok)
                DrukujWykaz(st.Y, st.bok(), t.Wiersze, st.d.StylLiniiTabeli(), -2, 1, nullptr, nullptr);
            DrukujWykaz(st.Y, st.strona(),
                        {QStringLiteral("Wartość netto:|Kwota VAT:|Wartość brutto:"),
                         QStringList{ZlotyText(false, d.Netto()), ZlotyText(false, d.VAT()), ZlotyText(false, d.Brutto())}.join(QLatin1Char('|'))},
                        wtNaglowek, -1, 0, &st.tekstB, &st.opis);
            st.Y += fwMm(15);
        }
        fwBlok(st, d.TekstPO(), st.strona(), st.tekst);
        if (auto* rr = dynamic_cast<TFakturaRR*>(&d))
            fwRolnik(st, *rr);
        // These three kinds of document get a pair of signature fields. Others name the issuer
        // alone, and only with option 169 on.
        const bool podpisy = d.JestKlasy("TFakturaRR") || d.JestKlasy("TFaMagazynowa") || d.JestKlasy("TFaRemanentowa");
        if (podpisy) {
            const QString naglowki = d.JestKlasy("TFakturaRR")
                                         ? QStringLiteral("Wystawca:|Imię i nazwisko odbiorcy - rolnika ryczałtowego:")
                                         : QStringLiteral("Wystawca:|Odbiorca:");
            // Both parties are dereferenced for their names, so a document of these kinds must
            // have a seller and a buyer.
            DrukujWykaz(st.Y, st.strona(),
                        {naglowki, ImieNazwiskoDanych(*d.Sprzedawca()) + QLatin1Char('|') + ImieNazwiskoDanych(*d.Nabywca())}, 0,
                        0, 0, nullptr, nullptr);
        } else if (OpcjaFlaga(169)) {
            fwBlok(st, QStringLiteral("Wystawca:"), st.strona(), st.opis);
            fwBlok(st, ImieNazwiskoDanych(*d.Sprzedawca()), st.strona(), st.tekst);
        }
        st.Y += fwMm(30);
        const QString stopka = JoinScalarValues({d.StopkaFaktury(), d.InformacjaoCenach()});
        // Tested here because the footer goes to RysujBlokTekstu directly, with another alignment
        // than fwBlok uses, and so misses its check for blank text.
        if (!stopka.trimmed().isEmpty())
            RysujBlokTekstu(st.Y, stopka, st.strona(), 2, &st.opis);
    } catch (...) {
        // The job is closed before the error goes on to the caller, so the printer is not left
        // with an open job.
        ZakonczWydruk();
        throw;
    }
    ZakonczWydruk();
    // Read after closing, so the result covers the end of the job too.
    return s.Sukces;
}

bool fwDrukuj(TFaktura& d)
{
    // A table too wide for a preview or PDF page drops the pages: the document is drawn again
    // on a page widened by the missing width, as a listing is.
    return DrukujZSzerszymPrzejsciem([&d] { return fwPrzejscie(d); });
}

} // namespace

// Starts without callbacks. fwWplaty tests PlatnosciKarta before calling it, so an unset one means
// a payment list without card entries.
TWydrukFakturHooks WydrukFakturHooks;

bool DrukujFakture(TFaktura& Dokument) { return fwDrukuj(Dokument); }

// Refers to the one shared record, which the next print overwrites; copy it to keep the values.
const TOstatniWydrukFaktury& OstatniWydrukFaktury() { return fwOstatni; }

void ZarejestrujWydrukFaktur()
{
    DrukujFaktureHook = [](TFaktura& d) {
        // The flag is cleared first, because it may still be true from an earlier print and would
        // then turn a failure into a success in the line below.
        StanWydruku().Sukces = false;
        return DrukujFakture(d) || StanWydruku().Sukces;
    };
}
