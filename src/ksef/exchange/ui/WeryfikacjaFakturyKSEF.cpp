/*
 * Turns the metadata of one invoice into an HTML confirmation page with a QR code and shows it in
 * a browser control. Pokaz checks the metadata, then UstawMetadane keeps a copy in meta_ and Buduj
 * has StronaHtml render it into body_. The control starts when the window is first shown, so
 * edgeActive sets body_ again once it runs. The QR code, the clickable link and Link() rest on the
 * same three values: seller NIP, issue date and invoice hash. Printing and PDF go through the
 * control, so they show the page it holds.
 */
#include "ksef/exchange/ui/WeryfikacjaFakturyKSEF.h"

#include "core/woxDefs.h"
#include "core/woxFileInfo.h"
#include "core/woxJoin.h"
#include "core/woxTypes.h"
#include "ksef/exchange/ksefFakturaKSEF.h"
#include "printing/qr/woxKodQR.h"
#include "registers/algoKSEF.h"
#include "registers/algoPodatkowe.h"
#include "shell/woxAplikacja.h"
#include "ui/web/woxEdge.h"
#include "ui/web/woxEdgeUtils.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QString kCrlfWeryfikacji = QStringLiteral("\r\n");

// Drops letters, dashes and blanks alike, so "PL 123-456-78-90" and "1234567890" compare as equal.
// A text without digits gives an empty result, which Generator has to guard against.
QString cyfry(const QString& s)
{
    QString out;
    for (QChar c : s)
        if (c.isDigit())
            out += c;
    return out;
}

// "." as the decimal point, no thousands separator, two decimals, whole amounts as integers.
QString kwota(Currency c)
{
    // The raw units are ten-thousandths of the currency unit, as the two divisions by 100 below
    // show. The sign is taken off first so that halves round away from zero on both sides: 50
    // units give 0.01 and -50 units give -0.01.
    qint64 u = c.units();
    const bool minus = u < 0;
    if (minus)
        u = -u;
    // Adding 50 before the integer division rounds to the nearest hundredth: 1234567 units give
    // 12346, printed as 123.46.
    const qint64 grosze = (u + 50) / 100;
    // The fraction is padded to two digits: 12305 becomes "123.05", not "123.5", while 12300
    // becomes plain "123".
    QString s = grosze % 100 == 0 ? QString::number(grosze / 100)
                                  : QStringLiteral("%1.%2").arg(grosze / 100).arg(grosze % 100, 2, 10, QLatin1Char('0'));
    return minus ? QLatin1Char('-') + s : s;
}

// A zero date stands for no date and gives an empty cell instead of a formatted day zero.
QString tekstDaty(TDateTime d, const char* format)
{
    return d == 0 ? QString() : DateTimeToQDateTime(d).toString(QString::fromLatin1(format));
}

// Double quotes are escaped too, so the result also fits inside the double-quoted href attributes
// built below.
QString esc(const QString& s) { return s.toHtmlEscaped(); }

// The "#" target exists only to make the label emit linkActivated; the constructor connects the
// action. The text goes into the markup as it is, so pass plain literals.
QLabel* linkWeryfikacji(QWidget* parent, const QString& text, const char* name)
{
    auto* l = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(text), parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace

TeWeryfikacjaFakturyKSEF::TeWeryfikacjaFakturyKSEF(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("eWeryfikacjaFakturyKSEF"));
    setWindowTitle(QStringLiteral("Potwierdzenie transakcji"));
    resize(760, 620);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(6, 6, 6, 6);
    auto* bar = new QHBoxLayout;
    lbZapiszPDF = linkWeryfikacji(this, QStringLiteral("Zapisz PDF"), "lbZapiszPDF");
    lbDrukuj = linkWeryfikacji(this, QStringLiteral("Drukuj"), "lbDrukuj");
    lbWyslij = new QLabel(QStringLiteral("Wyślij nabywcy"), this);
    lbWyslij->setObjectName(QStringLiteral("lbWyslij"));
    lbWyslij->setEnabled(false);   // sending to the buyer has no action yet
    bar->addWidget(lbZapiszPDF);
    bar->addWidget(lbDrukuj);
    bar->addStretch(1);
    bar->addWidget(lbWyslij);
    lay->addLayout(bar);
    edge = new TwoxEdge(this);
    edge->setObjectName(QStringLiteral("edge"));
    edge->SetScriptEnabled(false);
    lay->addWidget(edge, 1);
    connect(lbZapiszPDF, &QLabel::linkActivated, this, [this] { ZapiszPDF(); });
    connect(lbDrukuj, &QLabel::linkActivated, this, [this] { Drukuj(); });
    // Set before the control can start, since activation waits for showEvent; a handler set later
    // could miss the event.
    edge->OnActive = [this](TwoxEdge*) { edgeActive(); };
}

TeWeryfikacjaFakturyKSEF::~TeWeryfikacjaFakturyKSEF() = default;

// Covers the inputs of the verification link, without which neither the link nor the QR code makes
// sense. The date counts as missing when it is zero. The error raised carries the KSeF number, so
// the user can tell which invoice was refused.
void TeWeryfikacjaFakturyKSEF::SprawdzMetadane(const TMetadaneFaktury& m)
{
    if (m.NipSprzedawcy.isEmpty() || !SprawdzNIP(m.NipSprzedawcy, true) || m.SkrotFaktury.isEmpty()
        || m.DataWystawienia == 0)
        MsgErrorAbortJoin({QStringLiteral("Nie można zweryfikować faktury KSEF. Brakuje potrzebnych metadanych."), kCrlfWeryfikacji,
                           m.NumerKSEF});
}

bool TeWeryfikacjaFakturyKSEF::Pokaz(const TMetadaneFaktury& m)
{
    // Comes before the window is built, so refused metadata raises without anything appearing on
    // screen.
    SprawdzMetadane(m);
    TeWeryfikacjaFakturyKSEF w;
    w.UstawMetadane(m);
    return w.exec() == QDialog::Accepted;
}

void TeWeryfikacjaFakturyKSEF::UstawMetadane(const TMetadaneFaktury& m)
{
    // A copy, because Link, Buduj and the proposed PDF name read it after the caller's reference
    // may be gone.
    meta_ = m;
    Buduj();
}

// Passes the same fields in the same order as StronaHtml; change both together, or this link will
// differ from the one on the page.
QString TeWeryfikacjaFakturyKSEF::Link() const
{
    return TNumerKSEF::LinkWeryfikacyjny(meta_.NipSprzedawcy, meta_.DataWystawienia, meta_.SkrotFaktury);
}

// Says in what role the program's user made the page, by comparing the own NIP with the seller and
// with the buyer. With own NIP "123-456-78-90" and seller "1234567890" the answer is the issuer;
// if the buyer has those digits as well, both roles are named.
QString TeWeryfikacjaFakturyKSEF::Generator(const TMetadaneFaktury& m, const QString& NIPWlasny)
{
    // An own NIP kept with dashes or blanks is the same NIP.
    const QString wlasny = cyfry(NIPWlasny);
    // The emptiness test matters: without it, a missing own NIP would equal a buyer identifier
    // that holds no digits, and a stranger would be named as the recipient.
    const bool wystawca = !wlasny.isEmpty() && cyfry(m.NipSprzedawcy) == wlasny;
    const bool odbiorca = !wlasny.isEmpty() && cyfry(m.IdNabywcy) == wlasny;
    if (!wystawca && !odbiorca)
        return QStringLiteral("podmiot trzeci");
    return JoinScalarValues({wystawca ? QStringLiteral("wystawcę") : QString(), wystawca && odbiorca ? QStringLiteral("i") : QString(),
                             odbiorca ? QStringLiteral("odbiorcę") : QString()});
}

QString TeWeryfikacjaFakturyKSEF::StronaHtml(const TMetadaneFaktury& m, const QString& NIPWlasny)
{
    const QString link = TNumerKSEF::LinkWeryfikacyjny(m.NipSprzedawcy, m.DataWystawienia, m.SkrotFaktury);
    // The image goes into the src attribute itself, so the page needs no picture file beside it
    // when shown or printed.
    const QString qr = GrafikaJakoDataURI(BitmapaKoduQR(link, 2, 4, 4).convertToFormat(QImage::Format_RGB32));
    // One table row. "gruba" makes the value bold; "przed" is markup put in front of both the name
    // and the value, so that the two cells move down together and stay level.
    struct Wiersz {
        QString nazwa, wartosc;
        bool gruba;
        QString przed;
    };
    const QString waluta = m.Waluta;
    const Wiersz wiersze[] = {
        {QStringLiteral("Numer faktury ") + m.TypFaktury.toUpper() + QLatin1Char(':'), m.NumerFa, true, {}},
        {QStringLiteral("Data wystawienia:"), tekstDaty(m.DataWystawienia, "d-MM-yyyy"), true, {}},
        {QStringLiteral("NIP sprzedawcy:"), m.NipSprzedawcy, false, QStringLiteral("<BR>")},
        {QStringLiteral("Sprzedawca:"), m.Sprzedawca, false, {}},
        {QStringLiteral("ID nabywcy:"), m.IdNabywcy, true, {}},
        {QStringLiteral("Nabywca:<BR>"), m.Nabywca, true, {}},
        {QStringLiteral("Wartość faktury netto:"), kwota(m.Netto) + QLatin1Char(' ') + waluta, false, {}},
        {QStringLiteral("Wartość faktury brutto:"), kwota(m.Brutto) + QLatin1Char(' ') + waluta, true, {}},
        {QStringLiteral("Numer faktury KSEF:"), m.NumerKSEF, true, {}},
        {QStringLiteral("Data numeru KSEF:"), tekstDaty(m.DataNumeruKSEF, "dd-MM-yyyy hh:mm:ss"), true, {}},
        {QStringLiteral("Data zapisu w KSEF:"), tekstDaty(m.DataWodowskazu, "dd-MM-yyyy hh:mm:ss"), false, {}},
    };
    QString tabela = QStringLiteral("<table style=\"width: 100%;\">");
    for (const Wiersz& w : wiersze) {
        // The names are the program's own; only the values come from outside.
        QString nazwa = w.nazwa;
        if (!w.przed.isEmpty())
            nazwa = w.przed + nazwa;
        // Escaped before any markup is added; the other way round, the break and bold tags would
        // show up as text.
        QString wartosc = esc(w.wartosc);
        // A name that ends in a break takes two lines, so its value gets a break too and the row
        // stays even.
        if (w.nazwa.endsWith(QLatin1String("<BR>")))
            wartosc += QStringLiteral(" <BR>");
        if (w.gruba)
            wartosc = QStringLiteral("<b>") + wartosc + QStringLiteral("</b>");
        tabela += QStringLiteral("<tr><td style=\"white-space: nowrap; text-align: left; vertical-align: top;\">") + nazwa
                  + QStringLiteral("</td><td style=\"text-align: right; vertical-align: top;\">") + w.przed + wartosc
                  + QStringLiteral("</td></tr>");
    }
    tabela += QStringLiteral("</table>");
    TWoxApplication* app = WoxApplication();
    // Without an application object the three texts stay empty and the page is still made; the
    // version brackets, the separator and the program link are then left out.
    const QString nazwaProgramu = app ? app->NazwaProgramu() : QString();
    const QString wersja = app ? app->WersjaProgramu() : QString();
    const QString url = app ? app->UrlProgramu() : QString();
    QString urlTekst = url;
    // Only the visible text loses the eight characters of the prefix; the href keeps the full
    // address.
    if (urlTekst.startsWith(QLatin1String("https://")))
        urlTekst = urlTekst.mid(8);
    // Three table rows in order: the data beside the QR code, the link as text, and the footer
    // saying when and by whom the page was made. Where two values go into one template, they are
    // passed in a single arg call: chained calls would take a percent sign followed by a digit in
    // the first value for the next placeholder.
    return JoinScalarValues(
        {QStringLiteral("<table width=100%><tr>"), QStringLiteral("<td style=\"vertical-align: top; width: 100%; text-align: center;\">"),
         tabela, QStringLiteral("</td>"), QStringLiteral("<td style=\"vertical-align: top;\">"),
         QStringLiteral("<a href=\"%1\"><img src=\"%2\" style=\"align: right;\"></a>").arg(esc(link), qr), QStringLiteral("</td>"),
         QStringLiteral("</tr>"), QStringLiteral("<tr>"), QStringLiteral("<td colspan=2 style=\"padding-top: 1em; text-align: center;\">"),
         QStringLiteral("Sprawdź tę fakturę w KSEF:"),
         QStringLiteral("<a style=\"display: block; \" href=\"%1\">%1</a>").arg(esc(link)), QStringLiteral("</td>"),
         QStringLiteral("</tr>"), QStringLiteral("<tr>"),
         QStringLiteral("<td colspan=2 style=\"text-align: center; font-size: 70%; padding-top: 2em; text-align: center;\">"),
         QStringLiteral("Wygenerowane"), DateTimeToQDateTime(Now()).toString(QStringLiteral("dd-MM-yyyy hh:mm:ss")),
         QStringLiteral("przez"), Generator(m, NIPWlasny), QStringLiteral("w programie"), esc(nazwaProgramu),
         wersja.isEmpty() ? QString() : QLatin1Char('(') + esc(wersja) + QLatin1Char(')'), url.isEmpty() ? QString() : QStringLiteral(" · "),
         url.isEmpty() ? QString()
                       : QStringLiteral("<a style=\"font-size: 100%;\" href=\"%1\">%2</a>").arg(esc(url), esc(urlTekst)),
         QStringLiteral("</td>"), QStringLiteral("</tr>"), QStringLiteral("</table>")});
}

// Reads the own NIP afresh on each call. The body is kept in body_ as well as handed to the
// control, because edgeActive needs it again when the control starts.
void TeWeryfikacjaFakturyKSEF::Buduj()
{
    body_ = StronaHtml(meta_, TFakturaKSEF::NIPWlasny());
    edge->SetH1(QStringLiteral("Potwierdzenie transakcji"));
    edge->SetBody(body_);
}

// Runs when the control reports that it is active. The settings are assigned first, then applied,
// and the page is set last, so that it loads under them: no scripts, host objects or web messages.
void TeWeryfikacjaFakturyKSEF::edgeActive()
{
    edge->SetScriptEnabled(false);
    edge->Settings.HostObjectsAllowed = false;
    edge->Settings.WebMessages = false;
    edge->ApplyEngineSettings();
    edge->SetH1(QStringLiteral("Potwierdzenie transakcji"));
    edge->SetBody(body_);
}

void TeWeryfikacjaFakturyKSEF::showEvent(QShowEvent* e)
{
    TwoxForm::showEvent(e);
    // A window can be shown more than once; the test keeps a running control from being started
    // again.
    if (!edge->Active())
        edge->SetActive(true);
}

void TeWeryfikacjaFakturyKSEF::Drukuj() { edge->Drukuj(); }

// The size is A4 in millimetres, upright. The outcome comes through Done and not as a return
// value, so the caller must not take the file for finished on return.
void TeWeryfikacjaFakturyKSEF::DrukujPDFDo(const QString& Plik, std::function<void(bool)> Done)
{
    edge->PrintToPdf(Plik, 210, 297, false, 10, std::move(Done));
}

void TeWeryfikacjaFakturyKSEF::ZapiszPDF()
{
    // An EAbort from either dialog ends the save before anything is printed, and must not travel
    // on into Qt's signal handling.
    try {
        // The folder and the name are joined without a separator, so the folder text has to end
        // with one. An invoice without a KSeF number is proposed as "wizualizacja.pdf".
        const QString propozycja = DesktopFolder() + (meta_.NumerKSEF.isEmpty() ? QStringLiteral("wizualizacja") : meta_.NumerKSEF)
                                   + QStringLiteral(".pdf");
        QString gdzie, plik;
        SaveAsDialog(QStringLiteral("Gdzie zapisać?"), propozycja, QStringLiteral("Pliki PDF|*.pdf"), false, false, gdzie);
        SaveAsDialog(QStringLiteral("Zapisz potwierdzenie faktury KSEF"), gdzie, QStringLiteral("Pliki PDF|*.pdf"), false, false, plik);
        DrukujPDFDo(plik, nullptr);
    } catch (const EAbort&) {
    }
}
