/*
 * Turns one receipt into what a fiscal printer reads, either byte frames opened and closed by an
 * escape character or fragments of XML, and leaves the sending to the caller. Both routes refuse a
 * total of zero or less and zero lines before building anything. Both announce a total summed from
 * line values that were rounded to a grosz one by one. Free text is cleaned or escaped on its way
 * in, because a control character or quote inside it would be read as part of the protocol. The
 * results are in sending order and must be sent that way.
 */
#include "sales/woxRamkiFiskalne.h"

#include "core/woxKwoty.h"
#include "documents/woxDokumentyWybor.h"
#include "core/woxVAT.h"
#include "core/woxZnaki.h"
#include "platform/CodePages.h"

namespace {

// Ends a text field inside a byte frame, so no field may contain one itself.
constexpr char kCR = '\r';
// These numbers select the code pages of ConvertPolishLetters and are not values of
// platform::CodePage.
constexpr int kMazovia = 3;
constexpr int kWindows1250 = 4;

QByteArray bajty1250(const QString& text)
{
    return platform::encode(text, platform::CodePage::Windows1250);
}

QByteArray bajtyDrukarki(const QString& text, bool mazovia)
{
    return mazovia ? TekstMazovia(text) : bajty1250(text);
}

QString nazwaPosnet(const QString& nazwa, int dlugosc)
{
    // Characters are filtered before the cut, so the length counts only what is sent. A length of
    // zero or less means no cut.
    const QString s = OnlyAlnumSpace(nazwa);
    return dlugosc > 0 ? s.left(dlugosc) : s;
}

QString nazwaNovitus(const QString& nazwa, int dlugosc)
{
    // Unlike the name for the byte frames, this one goes through StripPolishLetters before the
    // filter.
    const QString s = OnlyAlnumSpace(StripPolishLetters(nazwa));
    return dlugosc > 0 ? s.left(dlugosc) : s;
}

bool zawiera(const QString& text, const char* what)
{
    return text.contains(QLatin1String(what), Qt::CaseInsensitive);
}

// The refusals both protocols share; the Posnet build also requires gross prices and per-line VAT.
void sprawdzKwotyParagonu(const TDaneParagonu& dane)
{
    if (dane.Brutto <= Currency())
        throw Exception(QStringLiteral("Nie można fiskalizować faktury o kwocie zerowej lub ujemnej!"));
    // One line with a zero quantity or a zero price refuses the whole receipt.
    for (const TPozycjaParagonu& p : dane.Pozycje)
        if ((p.Ilosc * p.CenaPoRabacie).isZero())
            throw Exception(QStringLiteral("Nie można fiskalizować faktury zawierającej zerowe pozycje!"));
}

QString komunikatStawekPosnet(const TUstawieniaParagonu& ust, Currency stawka, const QString& odmowa)
{
    QStringList stawki;
    // The seven rates get the letters A to G. value() gives a default for an index past the end,
    // so a shorter list still prints every letter.
    for (int i = 0; i < 7; ++i)
        stawki << QStringLiteral("%1: %2").arg(QChar(u'A' + i)).arg(ust.StawkiDrukarki.value(i));
    return QStringLiteral("Drukarka ma ustawione stawki VAT, które nie pasuja do tej faktury!\r\n"
                          "Ustawione stawki: %1\r\nNieprawidłowa stawka: %2\r\n%3")
        .arg(stawki.join(QStringLiteral(", ")), VatRateText(stawka), odmowa);
}

// The line values of a receipt and their sum: the total that both protocols send, so the
// printer's own sum of the lines always equals the announced total.
Currency sumaPozycji(const TDaneParagonu& dane)
{
    Currency suma;
    for (const TPozycjaParagonu& p : dane.Pozycje)
        suma += WartoscPozycjiFiskalnej(p);
    return suma;
}

QString pakietZElementem(const QString& element)
{
    return QStringLiteral("<pakiet>") + element + QStringLiteral("</pakiet>");
}

} // namespace

const char PosnetESC = 27;

QString LiczbaPosnet(Currency Value)
{
    return KwotaDlaDrukarki(Value);
}

QString SumaKontrolnaPosnet(const QByteArray& FrameWithoutChecksum)
{
    return PosnetChecksum(FrameWithoutChecksum);
}

Currency WartoscPozycjiFiskalnej(const TPozycjaParagonu& Pozycja)
{
    // One rounding of the exact product: rounding to the unit first could tip a half grosz.
    const int64_t grosze = RoundedMulDiv(Pozycja.Ilosc.units(), Pozycja.CenaPoRabacie.units(), Currency::Scale * 100);
    return Currency::fromUnits(grosze * 100);
}

QByteArray TekstMazovia(const QString& Text)
{
    // The conversion works from one byte code page to another, so the text goes through
    // Windows-1250 first. ZMazovia takes the same two steps in reverse.
    return ConvertPolishLetters(kWindows1250, kMazovia, bajty1250(Text));
}

QString ZMazovia(const QByteArray& Bytes)
{
    return platform::decode(ConvertPolishLetters(kMazovia, kWindows1250, Bytes), platform::CodePage::Windows1250);
}

QString TekstZDrukarki(const QByteArray& Bytes, bool Mazovia)
{
    return Mazovia ? ZMazovia(Bytes) : platform::decode(Bytes, platform::CodePage::Windows1250);
}

QString BezZnakowSterujacych(const QString& Text)
{
    QString out;
    out.reserve(Text.size());
    // The category test adds the control characters from 128 to 159 to those below 32 and to 127.
    // Tabs and line ends go too, without a space in their place.
    for (QChar c : Text)
        if (c.unicode() >= 32 && c.unicode() != 127 && c.category() != QChar::Other_Control)
            out.append(c);
    return out;
}

QString XmlAtrybut(const QString& Text)
{
    QString out;
    const QString s = BezZnakowSterujacych(Text);
    out.reserve(s.size());
    // Each character is replaced in a single pass, so the ampersand of an entity just written is
    // not escaped again.
    for (QChar c : s) {
        switch (c.unicode()) {
        case u'&': out += QStringLiteral("&amp;"); break;
        case u'<': out += QStringLiteral("&lt;"); break;
        case u'>': out += QStringLiteral("&gt;"); break;
        case u'"': out += QStringLiteral("&quot;"); break;
        case u'\'': out += QStringLiteral("&apos;"); break;
        default: out += c;
        }
    }
    return out;
}

// ---- Posnet ----

QByteArray RamkaPosnet(const QByteArray& Body, bool ZSumaKontrolna)
{
    QByteArray frame;
    frame.append(PosnetESC).append('P').append(Body);
    // The checksum covers the opening escape, the P and the body, so it has to be computed before
    // the closing escape is added.
    if (ZSumaKontrolna)
        frame.append(SumaKontrolnaPosnet(frame).toLatin1());
    frame.append(PosnetESC).append('\\');
    return frame;
}

QByteArray RamkaStatusuPosnet()
{
    return RamkaPosnet("#v", false);
}

QByteArray RamkaInformacjiFiskalnejPosnet()
{
    return RamkaPosnet("23#s", false);
}

QByteArray RamkaLogowaniaKasjeraPosnet(const QString& NazwaProgramu)
{
    // The name is held to 17 characters even if the fitting step returns more. The second CR in
    // the frame closes an empty field.
    const QString nazwa = StripPolishAndFit(BezZnakowSterujacych(NazwaProgramu), 17).left(17);
    return RamkaPosnet(QByteArray("#p") + bajty1250(BezZnakowSterujacych(nazwa)) + kCR + kCR, true);
}

QList<QByteArray> RamkiPosnet(const TDaneParagonu& Dane, const TUstawieniaParagonu& Ustawienia)
{
    if (!Dane.WgCenBrutto)
        throw Exception(QStringLiteral("Nie można fiskalizować faktury nie w cenach brutto!"));
    if (!Dane.VATdlaKazdejPozycji)
        throw Exception(QStringLiteral("Nie można fiskalizować faktury bez VAT dla każdej pozycji!"));
    sprawdzKwotyParagonu(Dane);
    // All letters are found before the first frame is built, so an unsupported rate stops the
    // receipt with nothing to send. The list runs parallel to Dane.Pozycje and is read by the same
    // index below.
    QList<QChar> litery;
    for (const TPozycjaParagonu& p : Dane.Pozycje) {
        try {
            litery << FiscalVatLetter(true, p.StawkaVAT);
        } catch (const Exception& e) {
            throw Exception(komunikatStawekPosnet(Ustawienia, p.StawkaVAT, e.Message()));
        }
    }

    const bool maz = Ustawienia.Mazovia;
    QList<QByteArray> ramki;
    ramki << RamkaInformacjiFiskalnejPosnet();
    ramki << RamkaPosnet("0$h", true);
    for (qsizetype i = 0; i < Dane.Pozycje.size(); ++i) {
        const TPozycjaParagonu& p = Dane.Pozycje[i];
        // Lines are numbered from 1 for the printer, while the lists count from 0.
        QByteArray body = QByteArray::number(i + 1) + "$l";
        body += bajtyDrukarki(nazwaPosnet(p.Nazwa, Ustawienia.DlugoscNazwy), maz) + kCR;
        body += LiczbaPosnet(p.Ilosc).toLatin1() + kCR;
        body += QByteArray(1, char(litery[i].unicode())) + '/';
        body += LiczbaPosnet(RoundMoney(p.CenaPoRabacie)).toLatin1() + '/';
        body += LiczbaPosnet(WartoscPozycjiFiskalnej(p)).toLatin1() + '/';
        ramki << RamkaPosnet(body, true);
    }
    // Only the digits are sent, so "123-45" becomes "12345", and a NIP without digits adds no
    // frame. The frame stands after the lines and before the closing one.
    const QString nip = OnlyDigits(Dane.NIP);
    if (Dane.ParagonFiskalny && !nip.isEmpty())
        ramki << RamkaPosnet("1$N" + nip.toLatin1() + kCR, true);

    const QString forma = Dane.FormaPlatnosci;
    // The payment form is free text, so it is recognised by fragments: "Gotówka" sets g and
    // "Przelew 14 dni" sets p. A form matching none of them, or an empty one, counts as other.
    const bool g = zawiera(forma, "got"), k = zawiera(forma, "kart"), p = zawiera(forma, "przelew");
    const bool o = !g && !k && !p;
    // The total comes from the rounded line values and not from Dane.Brutto, which serves only the
    // refusal check.
    const QByteArray suma = LiczbaPosnet(sumaPozycji(Dane)).toLatin1();
    auto flaga = [](bool b) { return b ? QByteArray("1") : QByteArray("0"); };
    auto kwotaGdy = [&suma](bool b) { return b ? suma : QByteArray(); };
    // The four flags stand in the order cash, card, transfer, other, and the amounts at the end of
    // the body repeat that order. For cash the flags are 1;0;0;0, the first amount is the total
    // and the other three are empty.
    QByteArray body = "3;0;0;0;" + flaga(g) + ';' + flaga(k) + ';' + flaga(p) + ';' + flaga(o) + ";0;0;0$x";
    body += kCR;
    body += bajtyDrukarki(BezZnakowSterujacych(Ustawienia.DodatkowyTekst), maz) + kCR;
    body += bajtyDrukarki(QStringLiteral("Wydruk: ") + BezZnakowSterujacych(Ustawienia.NazwaProgramu), maz) + kCR;
    body += bajtyDrukarki(QStringLiteral("#WOX:") + BezZnakowSterujacych(Dane.Numer), maz) + kCR;
    body += QByteArray(2, kCR);
    body += QByteArray("Karta") + kCR + "przelew" + kCR;
    // This field is sent in Windows-1250 even when the printer is set to Mazovia, after its Polish
    // letters went through StripPolishAndFit.
    body += bajty1250(StripPolishAndFit(BezZnakowSterujacych(forma), 12).left(12)) + kCR;
    body += suma + "/0/" + kwotaGdy(g) + '/' + kwotaGdy(k) + '/' + kwotaGdy(p) + '/' + kwotaGdy(o) + "/0/0/0/";
    ramki << RamkaPosnet(body, true);
    // The sequence ends with the request it began with. Three lines give 7 frames, or 8 with a
    // NIP.
    ramki << RamkaInformacjiFiskalnejPosnet();
    return ramki;
}

// ---- Novitus ----

QString PakietLogowaniaKasjeraNovitus(const QString& NazwaProgramu)
{
    return pakietZElementem(QStringLiteral("<kasjer akcja=\"zalogowany\" numer=\"1\" nazwa=\"%1\"></kasjer>")
                                .arg(XmlAtrybut(NazwaProgramu)));
}

QString PakietInfoOgolneNovitus()
{
    return pakietZElementem(QStringLiteral("<info_urzadzenie akcja=\"ogolne\"/>"));
}

QString PakietZasilaniaNovitus()
{
    return pakietZElementem(QStringLiteral("<info_urzadzenie akcja=\"stan_zasilania\"/>"));
}

QString PakietStawekNovitus()
{
    return pakietZElementem(QStringLiteral("<stawki_ptu akcja=\"odczytaj\"></stawki_ptu>"));
}

QString PakietInformacjiKasowejNovitus()
{
    return pakietZElementem(QStringLiteral(
        "<informacja akcja=\"urzadzenie\" typ=\"paragon\" data=\"?\" ilosc_paragonow=\"?\" gotowka=\"?\""
        " numer_unikatowy=\"?\" numer_ostatniego_paragonu=\"?\" numer_ostatniego_wydruku=\"?\"></informacja>"));
}

QStringList PakietyNovitus(const TDaneParagonu& Dane, const TUstawieniaParagonu& Ustawienia)
{
    sprawdzKwotyParagonu(Dane);
    QStringList pakiety;
    // The packet element opened here is closed only by the receipt's closing fragment, so the
    // single strings are not complete XML and must be sent together in order.
    pakiety << QStringLiteral("<pakiet><paragon akcja=\"poczatek\" tryb=\"online\"></paragon>");
    for (const TPozycjaParagonu& p : Dane.Pozycje) {
        // A rate without a letter throws here with its own message, and the fragments collected so
        // far are discarded.
        const QChar litera = FiscalVatLetter(true, p.StawkaVAT);
        // All values go into one arg call, which fills the places in a single pass, so a unit
        // containing "%1" is not taken for a place to fill.
        pakiety << QStringLiteral("<pozycja nazwa=\"%1\" ilosc=\"%2\" jednostka=\"%3\" stawka=\"%4\" cena=\"%5\""
                                  " akcja=\"sprzedaz\"/>")
                       .arg(XmlAtrybut(nazwaNovitus(p.Nazwa, Ustawienia.DlugoscNazwy)), LiczbaPosnet(p.Ilosc),
                            XmlAtrybut(p.jm), QString(litera), LiczbaPosnet(RoundMoney(p.CenaPoRabacie)));
    }
    QString zamkniecie = QStringLiteral("<paragon akcja=\"zamknij\" numer_systemowy=\"%1\" kwota=\"%2\"")
                             .arg(XmlAtrybut(Dane.Numer), LiczbaPosnet(sumaPozycji(Dane)));
    // The NIP is trimmed only for this test; the attribute gets it as entered, apart from cleaning
    // and escaping.
    if (Dane.ParagonFiskalny && !Dane.NIP.trimmed().isEmpty())
        zamkniecie += QStringLiteral(" nip=\"%1\"").arg(XmlAtrybut(Dane.NIP));
    zamkniecie += QStringLiteral("></paragon></pakiet>");
    pakiety << zamkniecie;
    // Control characters go first and the remaining spaces are then collapsed, so two words parted
    // only by a line break are joined.
    QString opis = BezZnakowSterujacych(Ustawienia.OpisProgramu).simplified();
    pakiety << QStringLiteral("<linia_niefiskalna typ=\"definicja\"><linia>Wydruk z programu %1 </linia>"
                              "</linia_niefiskalna>")
                   .arg(XmlAtrybut(opis));
    return pakiety;
}
