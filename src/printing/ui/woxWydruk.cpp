/*
 * Runs print jobs: opens a job, lays out text, tables, pictures and barcodes on its pages, and
 * ends it on the printer, in the preview or in a PDF file. One shared state holds the job, so one
 * job runs at a time: RozpocznijWydruk sets up its painter, sheet and margins, the drawing
 * functions move a vertical position down the page and call NowaStrona when it is full, and
 * ZakonczWydruk or PorzucWydruk closes it. A direct print draws on the printer; otherwise pages
 * are recorded as pictures and replayed. A table too wide for its page can have the job repeated
 * on wider sheets.
 */
#include "printing/ui/woxWydruk.h"

#include "core/Ustawienia.h"
#include "core/woxDrukowany.h"
#include "core/woxIndeks.h"
#include "core/WoxFiles.h"
#include "core/woxDefs.h"
#include "core/woxFolder.h"
#include "core/woxJoin.h"
#include "core/woxStatus.h"
#include "core/woxStrings.h"
#include "core/woxTeksty.h"
#include "core/woxTypes.h"
#include "platform/Folders.h"
#include "printing/ui/podgladWydruku.h"
#include "printing/woxKodKreskowy.h"
#include "printing/woxPdfKonspekt.h"
#include "printing/woxZnaczniki.h"
#include "shell/woxAplikacja.h"
#include "ui/woxHtml.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QPdfWriter>
#include <QTemporaryFile>
#include <QPrinter>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QScreen>

#include <cmath>
#include <cstdio>

#include <sys/stat.h>

// When PokazPodglad is set, ZakonczWydruk calls it in place of the preview window and takes its
// answer as whether the document was printed.
TWydrukHooks WydrukHooks;

// The program's one-line note on prints.
QString StoreServicesNota();

namespace {

const QString wdCrLf = QStringLiteral("\r\n");

// Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2.
int wdZaokr(double v) { return int(std::floor(v + 0.5)); }

// The value is read once and kept, so a later change of the primary screen does not alter it. It
// is at least 1 because other code divides by it; without a screen it is 96.
int wdEkranDpi()
{
    static const int dpi = [] {
        if (auto* s = QGuiApplication::primaryScreen())
            return qMax(1, wdZaokr(s->logicalDotsPerInchX()));
        return 96;
    }();
    return dpi;
}

// The context takes the page width and resolution as they are now, so text that depends on them
// must be prepared after the job's margins are set.
TKontekstZnacznikow wdKontekst()
{
    const TStanWydruku& s = StanWydruku();
    TKontekstZnacznikow k;
    k.Faktura = s.Faktura;
    k.SzerokoscZadruku = s.Strona.width();
    k.RozdzielczoscX = s.DpiX;
    k.PikseleEkranu = wdEkranDpi();
    return k;
}

// The barcode tags of the markup ("<EAN128P=digits>", "<ean256=digits>") each become a line of
// their own that the text print draws as a Code 128 barcode.
const QString wdZnacznikKodu = QStringLiteral("\x01KOD:");

QString wdKodyKreskoweWLiniach(const QString& text)
{
    static const QRegularExpression tag(QStringLiteral("<(?:EAN128P|ean256)=([^>]*)>"), QRegularExpression::CaseInsensitiveOption);
    if (!text.contains(tag))
        return text;
    // a table row keeps its cells: there the tag is dropped
    QStringList lines = text.split(QStringLiteral("\r\n"));
    bool table = false;
    for (QString& line : lines) {
        // The flag spans lines: from the one that opens a table to the one that closes it, both
        // included, tags are removed instead of given their own line.
        if (line.contains(QLatin1String("<table"), Qt::CaseInsensitive))
            table = true;
        if (table)
            line.remove(tag);
        else
            line.replace(tag, QStringLiteral("\r\n") + wdZnacznikKodu + QStringLiteral("\\1\r\n"));
        if (line.contains(QLatin1String("</table>"), Qt::CaseInsensitive))
            table = false;
    }
    return lines.join(QStringLiteral("\r\n"));
}

// A paragraph tag that ends a line with text before it and another alignment earlier in the line:
// where it starts (its mode, 0 left, 1 right, 2 centre, in `mode`), or -1.
int wdZamykajacyAkapit(const QString& line, int& mode)
{
    static const QRegularExpression ostatni(QStringLiteral("<p align=\"al(Left|Right|Center)\">\\s*$"));
    const QRegularExpressionMatch m = ostatni.match(line);
    if (!m.hasMatch())
        return -1;
    // Both conditions matter. With no earlier alignment tag, or no visible text before this one,
    // the closing tag is the line's own alignment and has to stay in it.
    const QString przed = line.left(m.capturedStart());
    if (!przed.contains(QLatin1String("<p align=\"al")) || TekstBezZnacznikow(przed).isEmpty())
        return -1;
    const QString rodzaj = m.captured(1);
    mode = rodzaj == QLatin1String("Right") ? 1 : (rodzaj == QLatin1String("Center") ? 2 : 0);
    return int(m.capturedStart());
}

QString wdPrzygotuj(QString text, bool join, bool pipe, bool strip, bool keep)
{
    PrzygotujTekstWydruku(text, join, pipe, strip, keep, wdKontekst());
    return text;
}

// Used for file names, so punctuation and path separators go: "Faktura 12/A" becomes "Faktura
// 12A".
QString wdTylkoLiteryCyfry(const QString& text)
{
    QString out;
    for (const QChar c : text)
        if (c.isLetterOrNumber() || c == QLatin1Char(' '))
            out += c;
    return out.trimmed();
}

// Margins of the job's kind in millimetres: top, bottom, left, right option numbers.
void wdOpcjeMarginesow(int& top, int& bottom, int& left, int& right)
{
    const TStanWydruku& s = StanWydruku();
    if (s.Faktura) {
        top = 59; bottom = 56; left = 57; right = 58;
    } else if (s.Tabela) {
        top = 55; bottom = 52; left = 53; right = 54;
    } else {
        top = 51; bottom = 48; left = 49; right = 50;
    }
}

// Works out the margins and the page rectangle in device dots. It reads the resolution, sheet size
// and printable offset from the state, so these must be set first, and it has to run again when
// one of them or the kind of job changes.
void wdUstawMarginesy()
{
    TStanWydruku& s = StanWydruku();
    // Both arrays go left, top, right, bottom, the order of Marginesy. This one holds the strip
    // the printer itself cannot reach; recorded pages have none.
    const int device[4] = {s.Przesuniecie.x(), s.Przesuniecie.y(),
                           s.Bezposrednio && s.Drukarka ? wdZaokr(s.Drukarka->pageLayout().margins(QPageLayout::Millimeter).right() / 25.4 * s.DpiX) : 0,
                           s.Bezposrednio && s.Drukarka ? wdZaokr(s.Drukarka->pageLayout().margins(QPageLayout::Millimeter).bottom() / 25.4 * s.DpiY) : 0};
    int top, bottom, left, right;
    wdOpcjeMarginesow(top, bottom, left, right);
    // The options are in millimetres and the conversion takes tenths: a margin of 10 becomes 100
    // tenths, which is 38 dots at 96 dots per inch.
    const int set[4] = {MmNaPikseleX(OpcjaLiczba(left) * 10), MmNaPikseleY(OpcjaLiczba(top) * 10),
                        MmNaPikseleX(OpcjaLiczba(right) * 10), MmNaPikseleY(OpcjaLiczba(bottom) * 10)};
    // The larger of the device's and the chosen margin wins, so text does not fall into the
    // unprintable strip. A label printer uses its own margins alone, since the options are meant
    // for a full sheet.
    for (int i = 0; i < 4; ++i)
        s.Marginesy[i] = s.DrukarkaEtykiet ? qMax(0, device[i]) : qMax(qMax(0, device[i]), set[i]);
    // Leaves at least 0.8 inch on the left for punched holes.
    if (s.Dziurki)
        s.Marginesy[0] = qMax(s.Marginesy[0], wdZaokr(s.DpiX * 0.8));
    // The painter's origin is the corner of the printable area, not of the sheet, so the offset is
    // taken away. QRect built from two points includes both, hence the -1: a sheet 794 wide with
    // margins of 38 runs from 38 to 755, which is 718 dots.
    const int l = s.Marginesy[0] - s.Przesuniecie.x();
    const int t = s.Marginesy[1] - s.Przesuniecie.y();
    s.Strona = QRect(QPoint(l, t), QPoint(l + s.Arkusz.width() - s.Marginesy[0] - s.Marginesy[2] - 1,
                                          t + s.Arkusz.height() - s.Marginesy[1] - s.Marginesy[3] - 1));
    // The whole sheet in the same coordinates; on a printer its corner lies at negative values.
    s.ArkuszRect = QRect(-s.Przesuniecie.x(), -s.Przesuniecie.y(), s.Arkusz.width(), s.Arkusz.height());
}

void wdUrzadzenieMetapliku()
{
    TStanWydruku& s = StanWydruku();
    // The resolution comes first because the conversion of the extra width below uses it.
    s.DpiX = s.DpiY = RozdzielczoscPodgladu;
    s.Przesuniecie = QPoint(0, 0);
    const int extra = MmNaPikseleX(s.DodatkowaSzerokosc);
    // 794 by 1123 dots is A4, 210 by 297 mm, at 96 dots per inch. The extra width of a wider pass
    // is added to the horizontal side in both orientations.
    s.Arkusz = s.Poziomo ? QSize(1123 + extra, 794) : QSize(794 + extra, 1123);
}

// Starting a painter on a page resets its pen, brush and font, so this base state is set for each
// recorded page and at the start of a direct print.
void wdPrzygotujCanvas()
{
    QPainter& p = *StanWydruku().Canvas;
    p.setBackgroundMode(Qt::TransparentMode);
    p.setBrush(Qt::white);
    p.setPen(QPen(Qt::black, 0));
    UstawCzcionke(p, CzcionkaTekstuZadania());
}

bool wdNowaStronaMetapliku()
{
    TStanWydruku& s = StanWydruku();
    try {
        auto* page = new QPicture();
        wdUrzadzenieMetapliku();
        page->setBoundingRect(QRect(QPoint(0, 0), s.Arkusz));
        // The list owns the page from here on, so ZwolnijStrony frees it even if a later step
        // fails.
        s.Strony.append(page);
        s.BiezacaStrona = s.Strony.size() - 1;
        // One painter object for the whole job: callers hold it across page breaks.
        if (!s.Canvas)
            s.Canvas = new QPainter();
        else if (s.Canvas->isActive())
            s.Canvas->end();
        s.Canvas->begin(page);
        s.Canvas->fillRect(QRect(QPoint(0, 0), s.Arkusz), Qt::white);
        wdUstawMarginesy();
        wdPrzygotujCanvas();
        return true;
    } catch (const std::exception& e) {
        MsgErrorJoin({QStringLiteral("Nie udało się przygotować metapliku, niezbędnego dla wydruku."), wdCrLf,
                      QString::fromLocal8Bit(e.what())});
        return false;
    }
}

// Side text, company footer and nothing more on narrow sheets.
void wdDekoracje()
{
    TStanWydruku& s = StanWydruku();
    if (!s.Canvas)
        return;
    QPainter& p = *s.Canvas;
    const TCzcionkaWydruku opis = CzcionkaWydruku(s.Faktura ? RodzajCzcionki::FakturaOpis : RodzajCzcionki::Opis);
    const TCzcionkaWydruku naglowek = CzcionkaWydruku(s.Faktura ? RodzajCzcionki::FakturaNaglowek : RodzajCzcionki::Naglowek);
    // The colour is stored with red in the lowest byte and blue in the third: 0x0000FF is pure
    // red.
    const QColor colour(naglowek.Kolor & 0xFF, (naglowek.Kolor >> 8) & 0xFF, (naglowek.Kolor >> 16) & 0xFF);
    p.save();
    // On sheets with room for holes the side note is left out, as it would run where they are
    // punched; an administration print keeps it.
    if (!s.Dziurki || s.DrukAdministracyjny) {
        const QString note = StoreServicesNota();
        if (!note.isEmpty()) {
            QFont f(opis.Nazwa);
            f.setPixelSize(qMax(1, wdZaokr(8.0 * s.DpiY / wdEkranDpi())));
            p.setFont(f);
            p.setPen(colour);
            // 5 mm from the left edge of the sheet, measured from the painter's origin.
            const int x = qMax(-s.Przesuniecie.x(), MmNaPikseleX(50) - s.Przesuniecie.x());
            const int midY = s.ArkuszRect.center().y();
            // The origin moves to the middle of the left edge and turns by 90 degrees, so the note
            // reads upwards; starting at minus half its width centres it on the sheet's height.
            p.translate(x, midY);
            p.rotate(-90);
            const int w = QFontMetrics(f).horizontalAdvance(note);
            p.drawText(-w / 2, 0, note);
        }
    }
    // Undoes the turned coordinates before the footer is drawn.
    p.restore();
    // Sheets narrower than 95 percent of 210 mm, that is 199.5 mm, get no footer.
    if (s.Arkusz.width() < MmNaPikseleX(wdZaokr(2100 * 0.95)))
        return;
    QString footer = OpcjaTekst(214);
    // The stored text "False" stands for no footer.
    if (footer == QLatin1String("False"))
        footer.clear();
    if (OpcjaFlaga(163) && !footer.isEmpty()) {
        p.save();
        // The footer uses the strip between the bottom of the page rectangle and the edge of the
        // sheet, so it takes no room from the text.
        const QRect band(s.Strona.left(), s.Strona.bottom(), s.Strona.width(), s.ArkuszRect.bottom() - s.Strona.bottom());
        QString text = wdPrzygotuj(footer, true, false, false, false);
        if (OpcjaFlaga(133))
            text = QStringLiteral("<p align=\"alCenter\">") + text;
        p.setPen(colour);
        RysujTekstWyrownany(p, text, band, 0, &opis);
        p.restore();
    }
}

// The page number or mark in a box 10 mm high below the page rectangle's bottom-right corner.
void wdRysujWRoguStrony(const QString& text)
{
    TStanWydruku& s = StanWydruku();
    QPainter& p = *s.Canvas;
    const QRect box(s.Strona.right() - MmNaPikseleX(300), s.Strona.bottom() + 1, MmNaPikseleX(300), MmNaPikseleY(100));
    p.drawText(box, Qt::AlignRight | Qt::AlignTop | Qt::TextDontClip, text);
}

// The marks that last one job, cleared however the job ends (printed, written, shown, dropped
// for a wider pass, cancelled at its start): the index entry points into a record that may be
// gone before the next job.
void wdZakonczZadanie()
{
    TStanWydruku& s = StanWydruku();
    // Deleting the painter also ends it if it is still drawing. The pointer is cleared because the
    // next job tests it to decide whether to create a new painter.
    delete s.Canvas;
    s.Canvas = nullptr;
    s.Trwa = false;
    s.DrukAdministracyjny = false;
    s.Indeks = nullptr;
    s.Faktura = s.Tabela = s.Poziomo = s.DrukarkaEtykiet = false;
    s.WyjsciePDF = false;
    // The file name has to be copied before it is cleared. Paths that end a job without a file
    // clear OstatniPDF after this call, so that callers do not pick up a name with nothing behind
    // it.
    s.OstatniPDF = s.PlikPDF;
    s.PlikPDF.clear();
}

// A start that does not become a job: its marks go with it and the operation is cancelled.
[[noreturn]] void wdPrzerwijStart()
{
    wdZakonczZadanie();
    StanWydruku().OstatniPDF.clear();
    AbortMsg();
}

// What a job dropped for a wider pass hands to that pass: its output and its record.
struct WdDoSzerszegoPrzejscia {
    bool Jest = false;
    bool WyjsciePDF = false;
    QString PlikPDF;
    TIndeks* Indeks = nullptr;
};
// Filled by ZakonczWydruk and read by DrukujZSzerszymPrzejsciem. It stands outside the job's state
// because wdZakonczZadanie wipes the output, file and record there.
WdDoSzerszegoPrzejscia wdDoSzerszego;

} // namespace

QString StoreServicesNota()
{
    // an administration print names the printed record beside the program
    TWoxApplication* app = WoxApplication();
    return app ? app->WydrukInfo() : QString();
}

// The one state that the functions here work on. It is created on first use and lives until the
// program ends.
TStanWydruku& StanWydruku()
{
    static TStanWydruku s;
    return s;
}

// Lengths are given in tenths of a millimetre, 254 to the inch. The results depend on the job's
// current resolution, so they must not be kept from one job to the next.
int MmNaPikseleX(int Tenths) { return wdZaokr(double(StanWydruku().DpiX) * Tenths / 254.0); }
int MmNaPikseleY(int Tenths) { return wdZaokr(double(StanWydruku().DpiY) * Tenths / 254.0); }
// Rounding makes the way back inexact: at 96 dots per inch 100 tenths give 38 dots, and 38 dots
// give 101 tenths. The resolution must not be zero here, as it is the divisor.
int PikseleNaMmX(int Pixels) { return wdZaokr(double(Pixels) / StanWydruku().DpiX * 254.0); }
int PikseleNaMmY(int Pixels) { return wdZaokr(double(Pixels) / StanWydruku().DpiY * 254.0); }

// Writes tenths as millimetres with a decimal comma: 2105 gives "210,50".
QString TekstMm(int Tenths)
{
    return QString::number(Tenths / 10.0, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString NazwaDrukarkiDomyslnej()
{
    return QPrinterInfo::defaultPrinterName();
}

TCzcionkaWydruku CzcionkaTekstuZadania()
{
    return CzcionkaWydruku(StanWydruku().Faktura ? RodzajCzcionki::FakturaTekst : RodzajCzcionki::Tekst);
}

void UstawCzcionke(QPainter& Canvas, const TCzcionkaWydruku& Font)
{
    QFont f(Font.Nazwa);
    // Qt does not accept a point size of zero or less, so an unset size becomes 1.
    f.setPointSize(qMax(1, Font.Rozmiar));
    f.setBold(Font.Pogrubiona);
    f.setItalic(Font.Kursywa);
    f.setUnderline(Font.Podkreslona);
    Canvas.setFont(f);
}

// Measures without drawing, in the font the painter has now, so the caller sets the font first.
// Just the rectangle's width limits the text.
QSize ZmierzHtml(QPainter& Canvas, const QString& Text, const QRect& Rect)
{
    THtmlDrawArgs a;
    a.MeasureOnly = true;
    a.PrintMode = true;
    // Callers pass a height of 0; the very tall rectangle keeps the measurement from stopping at
    // it.
    HtmlDrawText(Canvas, Text, QRect(Rect.left(), Rect.top(), Rect.width(), qMax(Rect.height(), 1 << 20)), a);
    int h = a.Height;
    // A text that measures nothing, such as an empty line, takes the height of one line of the
    // font, so blank lines keep their space in print.
    if (h <= 0)
        h = QFontMetrics(Canvas.font(), Canvas.device()).height();
    return QSize(a.Width, h);
}

// Measures the text, then draws it at the top (0), middle (1) or bottom (2) of the rectangle, and
// returns the measured size so that the caller can move on by it. In a rectangle from 100 with
// height 50, a text 20 high starts at 100, 115 or 129. The font passed in is dropped again at the
// end.
QSize RysujTekstWyrownany(QPainter& Canvas, const QString& Text, const QRect& Rect, int VerticalAlign,
                          const TCzcionkaWydruku* Font)
{
    Canvas.save();
    if (Font)
        UstawCzcionke(Canvas, *Font);
    const QSize size = ZmierzHtml(Canvas, Text, Rect);
    int top = Rect.top();
    if (VerticalAlign == 1)
        top += (Rect.height() - size.height()) / 2;
    else if (VerticalAlign == 2)
        top = Rect.bottom() - size.height();
    THtmlDrawArgs a;
    a.PrintMode = true;
    HtmlDrawText(Canvas, Text, QRect(Rect.left(), top, Rect.width(), qMax(size.height(), Rect.bottom() - top)), a);
    Canvas.restore();
    return size;
}

// Draws a block and moves Y below it. The block is kept whole: if it does not fit above the bottom
// of the rectangle, it starts at the top of a new page.
void RysujBlokTekstu(int& Y, const QString& Text, const QRect& Rect, int VerticalAlign, const TCzcionkaWydruku* Font)
{
    TStanWydruku& s = StanWydruku();
    const QString prepared = wdPrzygotuj(Text, true, false, false, false);
    s.Canvas->save();
    if (Font)
        UstawCzcionke(*s.Canvas, *Font);
    const QSize size = ZmierzHtml(*s.Canvas, prepared, Rect);
    // The saved state must be restored before a page break, because the break ends the painter and
    // its saved states with it.
    s.Canvas->restore();
    if (Y + size.height() > Rect.bottom()) {
        NowaStrona();
        Y = s.Strona.top();
    }
    RysujTekstWyrownany(*s.Canvas, prepared, QRect(Rect.left(), Y, Rect.width(), size.height()), VerticalAlign, Font);
    Y += size.height();
}

QSize RysujBlokWProstokacie(const QString& Text, const QRect& Rect, int VerticalAlign, const TCzcionkaWydruku* Font)
{
    return RysujTekstWyrownany(*StanWydruku().Canvas, wdPrzygotuj(Text, true, false, false, false), Rect, VerticalAlign, Font);
}

// Draws two texts side by side from the same Y, with a gap of 5 mm before the middle. Y moves down
// by the taller one, while the returned height is that of the right one. It does not break pages,
// so the caller must see to the room.
int RysujDwaBloki(int& Y, const QString& LeftText, bool RightAligned, const QRect& Rect, const QString& RightText,
                  const TCzcionkaWydruku* Font)
{
    TStanWydruku& s = StanWydruku();
    const int middle = Rect.left() + Rect.width() / 2;
    const QString left = wdPrzygotuj(LeftText, true, false, false, false);
    const QString right = wdPrzygotuj((RightAligned ? QStringLiteral("<right>") : QString()) + RightText, true, false, false, false);
    int hl = 0, hr = 0;
    if (!LeftText.isEmpty())
        hl = RysujTekstWyrownany(*s.Canvas, left, QRect(QPoint(Rect.left(), Y), QPoint(middle - MmNaPikseleX(50), Rect.bottom())), 0, Font).height();
    if (!RightText.isEmpty())
        hr = RysujTekstWyrownany(*s.Canvas, right, QRect(QPoint(middle, Y), QPoint(Rect.right(), Rect.bottom())), 0, Font).height();
    Y += qMax(hl, hr);
    return hr;
}

// The line is drawn at LineY, which may differ from Y. Y moves on by both spaces, given in tenths
// of a millimetre.
void LiniaPozioma(int& Y, int X1, int SpaceBefore, int X2, int SpaceAfter, int LineY)
{
    TStanWydruku& s = StanWydruku();
    s.Canvas->save();
    s.Canvas->setPen(QPen(Qt::black, qMax(1, MmNaPikseleY(1))));
    s.Canvas->drawLine(X1, LineY, X2, LineY);
    s.Canvas->restore();
    Y += MmNaPikseleY(SpaceBefore) + MmNaPikseleY(SpaceAfter);
}

// Drops a running job without output to the preview or a PDF file. With no job running it does
// nothing, so it can be called on a doubtful state.
void PorzucWydruk()
{
    TStanWydruku& s = StanWydruku();
    if (!s.Trwa)
        return;
    // The painter must let go of the current page before ZwolnijStrony deletes it.
    if (s.Canvas && s.Canvas->isActive())
        s.Canvas->end();
    ZwolnijStrony();
    wdZakonczZadanie();
    s.OstatniPDF.clear();
    UkryjStatus();
}

// Starts a job: settles its title, kind and output, asks the user if needed, then opens a recorded
// page or the printer. It returns false when the printer fails. A cancelled question or a page
// that cannot be recorded raises an abort instead. After true the painter, margins and base font
// are ready for drawing.
bool RozpocznijWydruk(const QString& Title, int Options)
{
    TStanWydruku& s = StanWydruku();
    if (s.Trwa) {
        // A job that never reached its end (its caller failed half way) would hold the printer
        // until the program ends: its pending document is ended here and this job does not start.
        const QString tekst = QStringLiteral("Drukarka jest zajęta przygotowywaniem innego wydruku.\r\n"
                                             "Odczekaj chwilę i ponownie spróbuj drukować.");
        LogMsg(tekst);
        PorzucWydruk();
        MsgErrorAbortJoin({tekst}, nullptr, true);
    }
    // A print run's title (a record's working copy) names the job; the title passed is the
    // print's own.
    const QString title = s.TytulZadania.isEmpty() ? Title : s.TytulZadania;
    s.Opcje = Options;
    s.Sukces = false;
    // The too-wide mark belongs to the job that set it: one left by a job whose caller made no
    // wider pass would drop this job's pages.
    s.DrugiePrzejscie = false;
    s.BrakujacaSzerokosc = 0;
    s.OstatniPDF.clear();
    s.Tytul = ShortenText(64, title, true, BreakCharsUsual, false);
    s.NumerStrony = 1;
    s.Poziomo = Options & woPoziomo;
    // the store administration windows print with the side text and the record's details
    s.DrukAdministracyjny = DrukZAdministracji;
    s.DrukarkaEtykiet = JestDrukarkaEtykiet(NazwaDrukarkiDomyslnej());
    // The index entry of a trade document carries its mark: invoice fonts, margins and holes.
    s.Faktura = s.Indeks && s.Indeks->Dokument != 0;
    // Room for holes needs both the caller's option and the user's setting, which is a separate
    // one for invoices.
    s.Dziurki = (Options & woDziurki) && OpcjaFlaga(s.Faktura ? 176 : 166);
    // Automatic printing goes straight to the printer, except for a page capture or a PDF, which
    // need recorded pages.
    if (s.DrukAutomatyczny)
        s.Podglad = s.ZrzutStrony || s.WyjsciePDF;
    // With PominPytanie set the output chosen beforehand is kept, as in the wider pass, which must
    // repeat the first pass's choice without asking again.
    if (!s.DrukAutomatyczny && !s.PominPytanie) {
        QString printer = NazwaDrukarkiDomyslnej();
        if (printer.isEmpty())
            printer = QStringLiteral("druk niemożliwy (brak drukarki domyślnej)");
        const QStringList entries{
            QStringLiteral("<IMG src=\"res://b_drukuj\">  <b>DRUKUJ</b><br>wydrukuj dokument bezpośrednio na drukarce domyślnej (") +
                printer + QLatin1Char(')') + (s.Poziomo ? QStringLiteral(" w poziomie") : QString()) + QStringLiteral(" (niezalecane)"),
            QStringLiteral("<IMG src=\"res://b_Szukaj\">  <b>ZOBACZ DOKUMENT</b><br>zweryfikuj wygląd dokumentu, wydrukuj"),
            QStringLiteral("<IMG src=\"res://b_PDF\">  <b>ZAPISZ PDF</b><br>zapisz dokument do pliku PDF ") + s.PlikPDF,
            QStringLiteral("Włącz druk automatyczny.<br>Każdy kolejny wydruk zostanie wykonany bez pytania, aż do zamknięcia aplikacji."),
        };
        if (!PickHook)
            wdPrzerwijStart();
        const TPickResult r = PickHook(entries, 1, QStringLiteral("Wybierz, co zrobić z tym dokumentem."),
                                       QStringLiteral("Aby zmienić ustawienia drukowania, zamknij to okienko, a następnie użyj opcji dostępnych w menu Plik."));
        // The index follows the order of the entries: 0 prints, 1 previews, 2 writes a PDF, 3
        // prints this and the following documents without asking.
        if (!r.Chosen || r.Index < 0 || r.Index > 3)
            wdPrzerwijStart();
        // A PDF is made from recorded pages, so it counts as a preview here.
        s.Podglad = r.Index == 1 || r.Index == 2;
        s.WyjsciePDF = r.Index == 2;
        if (r.Index == 3)
            s.DrukAutomatyczny = true;
        if (s.WyjsciePDF && s.PlikPDF.isEmpty()) {
            // the catalogue's PDF folder of the current identity, as the settings show it
            const QString proposed = QDir(TWoxFolder::PathOf(12, Now())).filePath(wdTylkoLiteryCyfry(s.Tytul) + QStringLiteral(".pdf"));
            const QString chosen = QFileDialog::getSaveFileName(nullptr, QStringLiteral("Zapisz plik PDF"), proposed,
                                                                QStringLiteral("Pliki PDF (*.pdf)"));
            if (chosen.isEmpty())
                wdPrzerwijStart();
            s.PlikPDF = chosen;
        }
    }
    // The mark holds for one start; the next job asks again.
    s.PominPytanie = false;
    s.Bezposrednio = !s.Podglad && !s.ZrzutStrony;
    s.Trwa = true;
    if (!s.Bezposrednio) {
        PokazStatus(s.WyjsciePDF ? QStringLiteral("Generuję PDF ") + QFileInfo(s.PlikPDF).fileName()
                                 : QStringLiteral("Podgląd wydruku ") + s.Tytul);
        // Pages still left from an earlier preview would otherwise come before this job's first
        // page.
        ZwolnijStrony();
        if (!wdNowaStronaMetapliku()) {
            ZwolnijStrony();
            wdPrzerwijStart();
        }
        return true;
    }
    PokazStatus(QStringLiteral("Rozpoczynam wydruk ") + s.Tytul);
    try {
        // The printer object is kept between jobs, so orientation, name and number of copies are
        // set anew for each one, and before painting begins.
        if (!s.Drukarka)
            s.Drukarka = std::make_unique<QPrinter>(QPrinter::HighResolution);
        QPrinter& pr = *s.Drukarka;
        pr.setPageOrientation(s.Poziomo ? QPageLayout::Landscape : QPageLayout::Portrait);
        pr.setDocName(s.Tytul);
        pr.setCopyCount(qMax(1, s.Kopie));
        delete s.Canvas;
        s.Canvas = new QPainter();
        if (!s.Canvas->begin(&pr))
            throw Exception(QStringLiteral("Drukarka nie przyjęła dokumentu."));
        s.DpiX = pr.logicalDpiX();
        s.DpiY = pr.logicalDpiY();
        // The sheet from its size in millimetres: the point sizes of the paper are rounded.
        const QRectF fullMm = pr.pageLayout().fullRect(QPageLayout::Millimeter);
        const QRectF paintMm = pr.pageLayout().paintRect(QPageLayout::Millimeter);
        s.Arkusz = QSize(wdZaokr(fullMm.width() / 25.4 * s.DpiX), wdZaokr(fullMm.height() / 25.4 * s.DpiY));
        // The printable area starts this far from the corner of the sheet. The margin calculation
        // after it needs this offset together with the resolution and sheet size.
        s.Przesuniecie = QPoint(wdZaokr(paintMm.left() / 25.4 * s.DpiX), wdZaokr(paintMm.top() / 25.4 * s.DpiY));
        wdUstawMarginesy();
        wdPrzygotujCanvas();
    } catch (const Exception& e) {
        wdZakonczZadanie();
        s.OstatniPDF.clear();
        MsgInfoJoin({QStringLiteral("Komunikacja z drukarką nie powiodła się."), wdCrLf, e.Message()});
        LogMsg(e.Message(), &e);
        return false;
    }
    return true;
}

// Finishes the current page and opens the next. The margins and Strona may be computed anew, so
// callers take their position from Strona afterwards. The painter object stays the same, and
// references to it remain good.
bool NowaStrona()
{
    TStanWydruku& s = StanWydruku();
    // The side note and footer go onto the page being left, while it can still be drawn on.
    wdDekoracje();
    PokazStatus(QStringLiteral("Strona %1 z ").arg(s.NumerStrony + 1) + s.Tytul);
    // A new recorded page resets the painter to the base font and pen, so the ones in use are
    // carried over for a text that runs across the break.
    const QFont font = s.Canvas->font();
    const QPen pen = s.Canvas->pen();
    if (s.Bezposrednio) {
        s.Drukarka->newPage();
    } else {
        s.Canvas->end();
        if (!wdNowaStronaMetapliku())
            AbortMsg();
    }
    s.Canvas->setFont(font);
    s.Canvas->setPen(pen);
    ++s.NumerStrony;
    return true;
}

// Frees the recorded pages, which the list owns. With ZachowajStrony set they stay, and their
// owner has to clear the mark before they can be freed here.
void ZwolnijStrony()
{
    TStanWydruku& s = StanWydruku();
    if (s.ZachowajStrony)
        return;
    qDeleteAll(s.Strony);
    s.Strony.clear();
    s.BiezacaStrona = 0;
}

QString DomyslnaNazwaPDF()
{
    const TStanWydruku& s = StanWydruku();
    QString name = wdTylkoLiteryCyfry(s.Tytul);
    // From the second page on the page number is part of the name: with index 2 current the name
    // ends in "_3".
    if (!s.Strony.isEmpty() && s.BiezacaStrona > 0)
        name += QStringLiteral("_%1").arg(s.BiezacaStrona + 1);
    return name;
}

bool ZapiszPDF(const QString& FileName)
{
    TStanWydruku& s = StanWydruku();
    QString file = FileName.isEmpty() ? DomyslnaNazwaPDF() + QStringLiteral(".pdf") : FileName;
    // A bare file name goes into the catalogue's PDF folder, which is created if needed. A name
    // with a slash, even "./a.pdf", is used as given.
    if (QFileInfo(file).path() == QLatin1String(".") && !file.contains(QLatin1Char('/'))) {
        const QString folder = TWoxFolder::PathOf(12, Now());
        platform::Folders::ensure(folder);
        file = QDir(folder).filePath(file);
    }
    // The pages go into a file of their own beside the target, which takes the target's place
    // only once it is complete: a write that fails keeps a file of that name as it was.
    const QFileInfo target(file);
    QTemporaryFile temp(target.absolutePath() + QStringLiteral("/.") + target.completeBaseName() + QStringLiteral(".XXXXXX.pdf"));
    if (!temp.open())
        return false;
    const QString written = temp.fileName();
    // Closed so that the PDF writer can open the file by name. The object stays alive, and on an
    // early return it removes the unfinished file.
    temp.close();
    {
        // The writer lives in its own block: its end completes the file, which must happen before
        // the size is checked and the file is processed.
        QPdfWriter writer(written);
        const double extra = s.DodatkowaSzerokosc / 10.0;
        const QSizeF mm = s.Poziomo ? QSizeF(297.0 + extra, 210.0) : QSizeF(210.0 + extra, 297.0);
        writer.setPageSize(extra == 0 ? QPageSize(QPageSize::A4) : QPageSize(mm, QPageSize::Millimeter));
        writer.setPageOrientation(s.Poziomo ? QPageLayout::Landscape : QPageLayout::Portrait);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        // The pages were recorded at this resolution, so they replay at their true size. The
        // writer's margins are zero because the recorded pages already contain theirs.
        writer.setResolution(RozdzielczoscPodgladu);
        writer.setTitle(s.Tytul);
        writer.setCreator(StoreServicesNota());
        QPainter painter;
        if (!painter.begin(&writer))
            return false;
        for (int i = 0; i < s.Strony.size(); ++i) {
            if (i > 0)
                writer.newPage();
            painter.drawPicture(0, 0, *s.Strony.at(i));
        }
        painter.end();
    }
    // An empty file means that nothing was written; the target is left as it was.
    if (QFileInfo(written).size() == 0)
        return false;
    const bool protect = OpcjaFlaga(34);
    QString error;
    const double extraMm = s.DodatkowaSzerokosc / 10.0;
    const QSizeF sheetMm = s.Poziomo ? QSizeF(297.0 + extraMm, 210.0) : QSizeF(210.0 + extraMm, 297.0);
    // the owner password comes from the file's own name, not from the one written first
    if (!UzupelnijPdf(written, s.Tytul, protect, HasloWlascicielaPdf(file), &error, sheetMm)) {
        MsgErrorJoin({QStringLiteral("Nie udało się wygenerować pliku PDF."), wdCrLf, error, wdCrLf, file});
        return false;
    }
    // the file gets the rights a file written in place would have had, not the temporary's own
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(QFile::encodeName(written).constData(), 0666 & ~mask);
    // Renaming replaces an existing target in one step. Afterwards nothing is left under the
    // temporary name for the temporary file object to remove.
    if (std::rename(QFile::encodeName(written).constData(), QFile::encodeName(file).constData()) != 0)
        return false;
    // Remembers where the file really is, since a bare name has gained its folder; when the job
    // ends the path passes to OstatniPDF.
    s.PlikPDF = file;
    return QFileInfo(file).exists() && QFileInfo(file).size() > 0;
}

// Closes a running job in one of four ways: dropped in favour of a wider pass, written as a PDF,
// shown or captured, or sent to the printer. Sukces tells the caller the result. A preview closed
// without printing raises an abort, so callers must expect this function to throw.
void ZakonczWydruk()
{
    TStanWydruku& s = StanWydruku();
    if (!s.Trwa)
        return;
    PokazStatus(s.WyjsciePDF ? QStringLiteral("Zapisuję PDF ") + QFileInfo(s.PlikPDF).fileName()
                             : QStringLiteral("Kończę wydruk... ") + s.Tytul);
    // NowaStrona decorates pages as they are left, so the last page gets its note and footer here.
    wdDekoracje();
    // Recorded pages can be replayed once the painter has finished the last of them.
    if (!s.Bezposrednio && s.Canvas)
        s.Canvas->end();
    if (!s.Bezposrednio && s.DrugiePrzejscie && s.SzerszePrzejscie && !s.ZrzutStrony) {
        // The table did not fit and the caller lays the job out again on wider pages: these
        // pages are dropped, the output and the record go on to that pass.
        wdDoSzerszego = WdDoSzerszegoPrzejscia{true, s.WyjsciePDF, s.PlikPDF, s.Indeks};
        ZwolnijStrony();
        wdZakonczZadanie();
        s.OstatniPDF.clear();
        UkryjStatus();
        return;
    }
    auto reset = [] { wdZakonczZadanie(); };
    if (s.WyjsciePDF && !s.ZrzutStrony) {
        // Success only when the file was really written: callers mail or copy it next.
        const bool written = ZapiszPDF(s.PlikPDF);
        if (!written)
            MsgInfoJoin({QStringLiteral("Nie udało się zapisać pliku PDF."), wdCrLf, s.PlikPDF, wdCrLf,
                         QStringLiteral("Prawdopodobnie system obsługi PDF został przeciążony. Uruchom program ponownie. ")});
        UkryjStatus();
        s.BiezacaStrona = 0;
        ZwolnijStrony();
        s.Sukces = written;
        reset();
        return;
    }
    UkryjStatus();
    if (!s.Bezposrednio) {
        bool printed = false;
        if (!s.ZrzutStrony) {
            // The job is marked as over while the preview is open. Otherwise a print started from
            // there would meet the busy branch of RozpocznijWydruk, which drops the running job
            // and its pages.
            s.Trwa = false;
            if (WydrukHooks.PokazPodglad) {
                printed = WydrukHooks.PokazPodglad();
            } else {
                try {
                    printed = PokazPodgladWydruku();
                } catch (const EAbort&) {
                } catch (const Exception& e) {
                    MsgInfo(e.Message());
                }
            }
        }
        ZwolnijStrony();
        // The state is cleared before the abort is raised, as nothing after it would run. A page
        // capture ends quietly, with Sukces false.
        if (!s.ZrzutStrony && !printed) {
            reset();
            AbortMsg();
        }
        s.Sukces = printed;
        reset();
        return;
    }
    s.Canvas->end();
    s.Sukces = true;
    reset();
}

bool DrukujTekstIndeksu(TIndeks* Indeks, const QString& Title, const QString& Text, int StartY, int* EndY)
{
    // The record must be set before the job starts, because RozpocznijWydruk decides from it
    // whether invoice fonts and margins apply. It is cleared when the job ends.
    StanWydruku().Indeks = Indeks;
    return DrukujTekst(Title, Text, StartY, EndY);
}

// Prints a marked-up text line by line. With StartY 0 it runs a whole job of its own and returns
// whether that succeeded. With another value it draws inside the caller's job, from StartY if
// positive and from the top of the page if negative, and returns true. EndY receives the position
// after the last line.
bool DrukujTekst(const QString& Title, const QString& Text, int StartY, int* EndY)
{
    TStanWydruku& s = StanWydruku();
    const bool own = StartY == 0;
    if (own && !RozpocznijWydruk(Title, woDziurki))
        return false;
    QPainter& p0 = *s.Canvas;
    Q_UNUSED(p0);
    QRect cursor = s.Strona;
    int y = StartY > 0 ? StartY : s.Strona.top();
    // The logo heads a text that starts at the top of a page, not one continued below
    // another print (the address page draws its own).
    if (StartY <= 0 && OpcjaFlaga(192) && OpcjaFlaga(158) && !PlikLogo().isEmpty())
        RysujLogo(y, cursor);
    QString text = wdPrzygotuj(wdKodyKreskoweWLiniach(Text), false, false, false, true);
    // The loop below recognises a table tag at the start of a line, so a bare one found inside a
    // line is given a line of its own.
    for (const char* tag : {"<table>", "</table>"}) {
        const QString t = QString::fromLatin1(tag);
        const int at = text.indexOf(t, 0, Qt::CaseInsensitive);
        if (at >= 0)
            text.replace(at, t.size(), wdCrLf + t + wdCrLf);
    }
    const QStringList lines = text.split(wdCrLf);
    int mode = 0;   // 1 right, 2 centre
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        // Lines that begin with two slashes are notes in the text; they are not printed and take
        // no room.
        if (line.startsWith(QLatin1String("//")))
            continue;
        QPainter& p = *s.Canvas;
        if (line.startsWith(wdZnacznikKodu)) {
            const int wysokosc = s.DpiY > 0 ? MmNaPikseleY(WysokoscKoduKreskowego) : WysokoscKoduKreskowego;
            // A barcode is not split: if its full height does not fit, it goes to the next page.
            if (y + wysokosc > s.Strona.bottom()) {
                NowaStrona();
                cursor = s.Strona;
                y = cursor.top();
            }
            y += RysujKodKreskowy(p, cursor.left(), y, line.mid(wdZnacznikKodu.size())).height() + MmNaPikseleY(10);
            continue;
        }
        // The file name is what stands between the first two quotation marks. A file that is not a
        // PNG, or cannot be loaded, prints nothing and takes no room.
        if (line.startsWith(QLatin1String("<img="), Qt::CaseInsensitive)) {
            const int q1 = line.indexOf(QLatin1Char('"'));
            const int q2 = q1 >= 0 ? line.indexOf(QLatin1Char('"'), q1 + 1) : -1;
            const QString file = q1 >= 0 && q2 > q1 ? line.mid(q1 + 1, q2 - q1 - 1) : QString();
            QImage picture;
            if (file.endsWith(QLatin1String(".png"), Qt::CaseInsensitive) && picture.load(file) && picture.width() > 0) {
                // The picture's pixels count as 96 to the inch: 192 pixels become 508 tenths, or
                // 50.8 mm, on whatever device prints them. The height follows the picture's
                // proportions.
                const int w = MmNaPikseleX(wdZaokr(picture.width() / 96.0 * 254.0));
                const int h = wdZaokr(double(picture.height()) * w / picture.width());
                if (y + h > s.Strona.bottom()) {
                    NowaStrona();
                    cursor = s.Strona;
                    y = cursor.top();
                }
                s.Canvas->drawImage(QRect(cursor.left(), y, w, h), picture);
                y += h;
            }
            continue;
        }
        if (line.startsWith(QLatin1String("<table"), Qt::CaseInsensitive)) {
            const TAtrybutyTabeli a = AtrybutyTabeli(line);
            QStringList rows;
            // Collects the rows up to the closing tag and leaves i on it, so the outer loop goes
            // on with the line after. Without a closing tag the rest of the text belongs to the
            // table.
            while (++i < lines.size() && !lines[i].startsWith(QLatin1String("</table>"), Qt::CaseInsensitive))
                if (!lines[i].isEmpty())
                    rows << lines[i];
            DrukujWykaz(y, QRect(QPoint(cursor.left(), y), cursor.bottomRight()), rows, a.Flagi, a.KolumnaAuto,
                        a.Wyrownanie, nullptr, nullptr);
            // The table may have ended on another page and used other fonts, so the page rectangle
            // and the text font are taken again.
            cursor = s.Strona;
            UstawCzcionke(*s.Canvas, CzcionkaTekstuZadania());
            continue;
        }
        // "<center>§ 1<left>", "<right>date<left>": the line takes its first alignment, the tag
        // that closes it only sets the lines after it (drawn, it would realign this one too)
        int modeAfter = -1;
        if (const int kon = wdZamykajacyAkapit(line, modeAfter); kon >= 0)
            line.truncate(kon);
        // Alignment lasts across lines: a line with its own tag sets the mode, and a line without
        // one gets a tag for the current mode. Left needs none, as it is the default.
        if (line.contains(QLatin1String("<p"))) {
            if (line.contains(QLatin1String("\"alRight\"")))
                mode = 1;
            else if (line.contains(QLatin1String("\"alCenter\"")))
                mode = 2;
            else if (line.contains(QLatin1String("\"alLeft\"")))
                mode = 0;
        } else if (mode == 1) {
            line += QStringLiteral("<p align=\"alRight\">");
        } else if (mode == 2) {
            line += QStringLiteral("<p align=\"alCenter\">");
        }
        const bool newPage = line.compare(QLatin1String("<newpage>"), Qt::CaseInsensitive) == 0;
        const bool halfPage = line.compare(QLatin1String("<halfpage>"), Qt::CaseInsensitive) == 0;
        const QSize size = (newPage || halfPage) ? QSize(0, 0) : ZmierzHtml(p, line, QRect(cursor.left(), y, cursor.width(), 0));
        if (y + size.height() > s.Strona.bottom() || newPage) {
            NowaStrona();
            cursor = s.Strona;
            y = cursor.top();
        } else if (halfPage) {
            // A half-page mark moves on to the middle of the sheet, shifted by option 51 in
            // millimetres. If the text has already passed the middle of the page area, it goes to
            // the next page instead.
            if (y + size.height() > (s.Strona.top() + s.Strona.bottom()) / 2) {
                NowaStrona();
                cursor = s.Strona;
                y = cursor.top();
            } else {
                y = (s.ArkuszRect.top() + s.ArkuszRect.bottom()) / 2 + MmNaPikseleY(OpcjaLiczba(51) * 10);
            }
        }
        if (!newPage && !halfPage) {
            THtmlDrawArgs a;
            a.PrintMode = true;
            HtmlDrawText(*s.Canvas, line, QRect(cursor.left(), y, cursor.width(), size.height()), a);
        }
        y += size.height();
        if (modeAfter >= 0)
            mode = modeAfter;
        if (s.NumerStrony >= 2 && !s.Faktura)
            wdRysujWRoguStrony(QString::number(s.NumerStrony));
    }
    if (EndY)
        *EndY = y;
    if (own) {
        ZakonczWydruk();
        return s.Sukces;
    }
    return true;
}

namespace {

// The working data of one table. Widths are indexed by column and heights by row; both belong to
// one wrapping limit, so cells must be drawn with the limit they were measured with. The rectangle
// changes as the table moves to new pages.
struct WdTabela {
    QStringList rows;
    QList<QStringList> cells;     // per row, empty for a row without "|"
    int columns = 1;
    QVector<int> widths;
    QVector<int> heights;
    QRect rect;
    int flags = 0;
    int autosize = -1;
    TCzcionkaWydruku text, header;
};

// Word-wraps at blanks so that no line's visible text is longer than Wrap characters.
QString wdZawin(const QString& cell, int wrap)
{
    // Tags count in the raw length, so a raw text below the limit cannot have too long a visible
    // one, and the costlier removal of tags is skipped.
    if (cell.size() < wrap)
        return cell;
    const QString visible = TekstBezZnacznikow(cell);
    if (visible.size() < wrap)
        return cell;
    QStringList words = cell.split(QLatin1Char(' '));
    QString out, line;
    for (const QString& w : words) {
        const QString candidate = line.isEmpty() ? w : line + QLatin1Char(' ') + w;
        // The limit counts visible characters. With a limit of 20, two words of 12 letters come to
        // 25 with the blank and go on two lines. A single word longer than the limit stays whole,
        // which is why a column can remain wide at the tightest limit.
        if (!line.isEmpty() && TekstBezZnacznikow(candidate).size() > wrap) {
            out += (out.isEmpty() ? QString() : QStringLiteral("<br>")) + line;
            line = w;
        } else {
            line = candidate;
        }
    }
    if (!line.isEmpty())
        out += (out.isEmpty() ? QString() : QStringLiteral("<br>")) + line;
    return out;
}

bool wdWierszNaglowka(const WdTabela& t, int r)
{
    return ((t.flags & wtNaglowek) && r == 0) || ((t.flags & wtStopka) && r == t.rows.size() - 1);
}

// Fills the column widths for one wrapping limit and returns the width the table needs. A column
// is as wide as its widest cell plus 3.2 mm. Rows without bars span the table and do not count.
int wdPotrzebna(QPainter& p, WdTabela& t, int wrap)
{
    const int W = t.rect.width();
    t.widths.fill(0, t.columns);
    for (int r = 0; r < t.rows.size(); ++r) {
        if (t.cells[r].isEmpty())
            continue;
        UstawCzcionke(p, ((t.flags & wtNaglowek) && r == 0) ? t.header : t.text);
        for (int c = 0; c < t.cells[r].size() && c < t.columns; ++c) {
            if (c == t.autosize)
                continue;
            const QString cell = wdZawin(t.cells[r][c], wrap);
            const int w = ZmierzHtml(p, cell, QRect(0, 0, W, 0)).width() + MmNaPikseleX(32);
            t.widths[c] = qMax(t.widths[c], w);
        }
    }
    int sum = 0;
    for (int w : t.widths)
        sum += w;
    // The column that takes the spare width is not measured; it is counted at a tenth of the
    // table. With 700 dots available and other columns of 200 and 300 the need is 570.
    if (t.autosize >= 0)
        sum += wdZaokr(W * 0.1);
    return sum;
}

// Draws one row at y with the widths and heights worked out before, text first and then the lines
// around it. It does not check the room on the page; DrukujWykaz does that.
void wdRysujWiersz(QPainter& p, const WdTabela& t, int r, int y, int wrap)
{
    const int h = t.heights[r];
    const int m = MmNaPikseleX(8);
    UstawCzcionke(p, wdWierszNaglowka(t, r) ? t.header : t.text);
    const QPen thin(Qt::black, qMax(1, MmNaPikseleX(1)));
    const QPen thick(Qt::black, qMax(1, MmNaPikseleX(2)));
    const bool last = r == t.rows.size() - 1;
    const bool beforeFooter = (t.flags & wtStopka) && r == t.rows.size() - 2;
    const bool headerRow = (t.flags & wtNaglowek) && r == 0;
    // A row without bars is one text across the whole table and gets just the outer lines.
    if (t.cells[r].isEmpty()) {
        RysujTekstWyrownany(p, t.rows[r], QRect(QPoint(t.rect.left() + m, y + m), QPoint(t.rect.right() - m, y + h)), 0);
        p.setPen(thin);
        if (t.flags & wtBokiRamki) {
            p.drawLine(t.rect.left(), y, t.rect.left(), y + h);
            p.drawLine(t.rect.right(), y, t.rect.right(), y + h);
        }
        if (t.flags & wtPoziome) {
            p.drawLine(t.rect.left(), y, t.rect.right(), y);
            if (!last || (t.flags & wtGoraDolRamki))
                p.drawLine(t.rect.left(), y + h, t.rect.right(), y + h);
        }
        return;
    }
    int x = t.rect.left();
    for (int c = 0; c < t.columns; ++c) {
        // Columns that would start beyond the right edge are left out: this is where a table that
        // is too wide gets cut.
        if (x > t.rect.right())
            break;
        const int w = t.widths.value(c);
        // A row with fewer cells than the table has columns is filled with empty ones, so the
        // frame stays complete.
        const QString cell = c < t.cells[r].size() ? wdZawin(t.cells[r][c], wrap) : QString();
        RysujTekstWyrownany(p, cell, QRect(QPoint(x + m, y + m), QPoint(x + w - m, y + h)), 0);
        // The line below the previous cell may have set the thick pen, so the thin one is chosen
        // again.
        p.setPen(thin);
        if ((t.flags & wtBokiRamki) && c == 0)
            p.drawLine(x, y, x, y + h);
        if ((c == t.columns - 1 && (t.flags & wtBokiRamki)) || (c < t.columns - 1 && (t.flags & wtPionowe)))
            p.drawLine(x + w, y, x + w, y + h);
        if ((t.flags & wtGoraDolRamki) && r == 0)
            p.drawLine(x, y, x + w, y);
        const bool bottom = ((t.flags & wtGoraDolRamki) && headerRow) || ((t.flags & wtGoraDolRamki) && last) ||
                            ((t.flags & wtGoraDolRamki) && beforeFooter) || ((t.flags & wtPoziome) && !last);
        if (bottom) {
            // The lines under the header and above the footer row are thick, to set both apart
            // from the items.
            p.setPen((headerRow || beforeFooter) ? thick : thin);
            p.drawLine(x, y + h, x + w, y + h);
        }
        x += w;
    }
}

} // namespace

// Prints a table in stages: prepares the rows, tightens the wrapping until the columns fit,
// measures the row heights, then draws row by row over as many pages as needed. Y and the returned
// value are the bottom of the last row; the texts printed below it are not counted. Of the seven
// texts, 0 reserves room, 1 and the pair 3 and 4 stand above, the pair 5 and 6 and then 2 below.
int DrukujWykaz(int& Y, QRect Rect, QStringList Rows, int Flags, int AutosizeCol, int Align,
                const TCzcionkaWydruku* TextFont, const TCzcionkaWydruku* HeaderFont, const QStringList& Texts)
{
    TStanWydruku& s = StanWydruku();
    // The reference stays good over page breaks, since recorded pages share one painter object.
    QPainter& p = *s.Canvas;
    WdTabela t;
    t.flags = Flags;
    t.autosize = AutosizeCol;
    t.rect = Rect;
    t.text = TextFont ? *TextFont : CzcionkaWydruku(s.Faktura ? RodzajCzcionki::FakturaTekst : RodzajCzcionki::TabelaTekst);
    t.header = HeaderFont ? *HeaderFont : CzcionkaWydruku(s.Faktura ? RodzajCzcionki::FakturaOpis : RodzajCzcionki::TabelaNaglowek);
    QStringList texts = Texts;
    // Missing texts become empty ones, so the fixed indexes below are valid for a shorter list.
    while (texts.size() < 7)
        texts << QString();
    for (QString& tx : texts)
        if (!tx.isEmpty())
            tx = wdPrzygotuj(QStringLiteral("<textfont>") + tx, true, true, true, false);
    PokazStatus(QStringLiteral("Przygotowuję tekst wykazu"));
    // A page break ends the painter's saved states: the font and pen are put back by hand.
    const QFont savedFont = p.font();
    const QPen savedPen = p.pen();
    // Text1 is only measured: it reserves room for a heading the caller prints itself.
    int reserve = 0;
    if (!texts[0].isEmpty()) {
        // The reserve includes 2 mm of space used on continued pages; on the first page Y moves by
        // the heading's own height.
        reserve = ZmierzHtml(p, texts[0], Rect).height() + MmNaPikseleY(20);
        Y += reserve - MmNaPikseleY(20);
    }
    PokazStatus(QStringLiteral("Obliczam wymiary..."));
    for (QString row : Rows) {
        // The font marks are replaced before the row is prepared, so that the resulting tags are
        // processed with the rest of its markup.
        row.replace(QLatin1String("<ft>"), ZnacznikCzcionki(t.text), Qt::CaseInsensitive);
        row.replace(QLatin1String("<fo>"), ZnacznikCzcionki(t.header), Qt::CaseInsensitive);
        row = wdPrzygotuj(row, true, false, false, false);
        t.rows << row;
        // The number of columns is one more than the number of bars. A row ending in a bar has an
        // empty last cell: "a|b|" makes three columns. A row with no bar at all gets an empty
        // list, the sign of a text across the whole table.
        t.cells << (row.contains(QLatin1Char('|')) ? row.split(QLatin1Char('|')) : QStringList());
        t.columns = qMax(t.columns, int(row.count(QLatin1Char('|'))) + 1);
    }
    t.columns = qMin(t.columns, 256);
    const int W = Rect.width();
    // Each table measures from the same start, whatever the table before it needed.
    int wrap = WydrukZawijanieStartowe;
    static const char* const passes[] = {"Obliczam wymiary - szerokości", "Obliczam wymiary - szerokości II",
                                         "Obliczam wymiary - szerokości III", "Obliczam wymiary - szerokości IV",
                                         "Obliczam wymiary - szerokości V"};
    static const int wraps[] = {80, 80, 60, 40, 20};
    int needed = 0;
    // Starts with the widest limit and goes on to 80, 60, 40 and 20 characters until the table
    // fits. A table that fits at once is therefore not wrapped more than it needs.
    for (int pass = 0; pass < 5; ++pass) {
        wrap = pass == 0 ? WydrukZawijanieStartowe : wraps[pass];
        PokazStatus(QString::fromUtf8(passes[pass]));
        needed = wdPotrzebna(p, t, wrap);
        if (needed <= W)
            break;
    }
    if (needed > W) {
        const int available = PikseleNaMmX(W);
        const int required = PikseleNaMmX(needed);
        s.OstatniaDostepna = available;
        s.OstatniaPotrzebna = required;
        // Cut at the right edge, and said so, unless a wider pass follows: a printer's sheet, a
        // page capture, and the preview or PDF of a print that lays itself out only once.
        if (s.Bezposrednio || s.ZrzutStrony || !s.SzerszePrzejscie) {
            WoxValues msg{QStringLiteral("Niestety, wydruk zostanie obcięty. Nie wszystkie dane mieszczą się na stronie. "), wdCrLf,
                          QString(QStringLiteral("- dostępna szerokość zadruku: ") + TekstMm(available) + QStringLiteral(" mm")), wdCrLf,
                          QString(QStringLiteral("- potrzebne minimum ") + TekstMm(required) + QStringLiteral(" mm")), wdCrLf,
                          QStringLiteral("Wybierz inną czcionkę wydruku tabel (Narrow/Condensed), inny format papieru, ustaw wydruk w poziomie albo ukryj niektóre kolumny, aby wydruk mieścił się na kartce.")};
            if (s.ZrzutStrony)
                msg << wdCrLf << QStringLiteral("Uruchom funkcję ponownie, aby przygotować rozszerzony format.");
            MsgInfoJoin(msg);
        } else {
            // The missing width in tenths of a millimetre, plus 5 mm to spare. ZakonczWydruk sees
            // the mark and drops this job's pages.
            s.BrakujacaSzerokosc = required - available + 50;
            s.DrugiePrzejscie = true;
            PokazStatus(QStringLiteral("# będzie kolejne przejście > true"));
        }
        wrap = 20;
        PokazStatus(QStringLiteral("Obliczam wymiary - szerokości - drugie przejście"));
        wdPotrzebna(p, t, wrap);
    }
    // The chosen column gets what the others leave, but at least a tenth of the width: with 700
    // dots and 500 taken it gets 200.
    if (t.autosize >= 0 && t.autosize < t.columns) {
        int others = 0;
        for (int c = 0; c < t.columns; ++c)
            if (c != t.autosize)
                others += t.widths[c];
        t.widths[t.autosize] = qMax(W - others, wdZaokr(W * 0.1));
    }
    int all = 0;
    for (int w : t.widths)
        all += w;
    // The free width moves the table to the right or centres it: with 100 dots free, centring
    // takes 50 from each side.
    const int free = W - all;
    if (free > 0 && Align == 1)
        t.rect.setLeft(t.rect.left() + free);
    else if (free > 0 && Align == 2) {
        t.rect.setLeft(t.rect.left() + free / 2);
        t.rect.setRight(t.rect.right() - free / 2);
    }
    // Without a column that takes the spare width, the frame is narrowed to the columns, so that
    // texts and rows across the table end where the columns do.
    if (t.rect.width() > all && all > 0 && t.autosize < 0)
        t.rect.setRight(t.rect.left() + all);
    PokazStatus(QStringLiteral("Obliczam wymiary - wysokości wierszy"));
    const int m = MmNaPikseleX(8);
    t.heights.fill(0, t.rows.size());
    for (int r = 0; r < t.rows.size(); ++r) {
        UstawCzcionke(p, wdWierszNaglowka(t, r) ? t.header : t.text);
        if (t.cells[r].isEmpty()) {
            t.heights[r] = ZmierzHtml(p, t.rows[r], QRect(t.rect.left() + m, 0, t.rect.width() - 2 * m, 0)).height() +
                           (t.rows[r].contains(QLatin1String("<br>"), Qt::CaseInsensitive) ? MmNaPikseleY(16) : 0);
            continue;
        }
        int x = t.rect.left();
        for (int c = 0; c < t.cells[r].size() && c < t.columns; ++c) {
            const int right = qMin(x + t.widths[c] - m, t.rect.right());
            // The same wrapping and side margins as in wdRysujWiersz; if the two differ, the text
            // no longer fits its row. The tallest cell decides the height, with 1.6 mm added for
            // the space above and below.
            const int h = ZmierzHtml(p, wdZawin(t.cells[r][c], wrap), QRect(x + m, 0, qMax(1, right - x - m), 0)).height() +
                          MmNaPikseleY(16);
            t.heights[r] = qMax(t.heights[r], h);
            x += t.widths[c];
        }
    }
    PokazStatus(QStringLiteral("Drukuję wykaz..."));
    UstawCzcionke(p, t.text);
    if (!texts[1].isEmpty())
        RysujBlokTekstu(Y, texts[1], QRect(QPoint(t.rect.left(), Y), t.rect.bottomRight()), 0, &t.text);
    if (!texts[1].isEmpty() && (!texts[3].isEmpty() || !texts[4].isEmpty()) && (Flags & wtSeparatorGora))
        LiniaPozioma(Y, t.rect.left(), 5, t.rect.right(), 5, Y);
    if (!texts[3].isEmpty() || !texts[4].isEmpty())
        RysujDwaBloki(Y, texts[3], false, QRect(QPoint(t.rect.left(), Y), t.rect.bottomRight()), texts[4], &t.text);
    Y += MmNaPikseleY(15);
    for (int r = 0; r < t.rows.size(); ++r) {
        // A row is moved whole to the next page, not split.
        if (Y + t.heights[r] > t.rect.bottom()) {
            QPainter& pc = *s.Canvas;
            // The first page carries no number, so an arrow in its corner shows that the table
            // goes on.
            if (s.NumerStrony == 1) {
                UstawCzcionke(pc, t.text);
                wdRysujWRoguStrony(QStringLiteral(">>"));
            }
            NowaStrona();
            // The table may have begun halfway down the first page; from here on it has the page's
            // full height.
            t.rect.setTop(s.Strona.top());
            t.rect.setBottom(s.Strona.bottom());
            if (s.NumerStrony >= 2) {
                UstawCzcionke(*s.Canvas, t.text);
                const QString label = QStringLiteral("str. %1").arg(s.NumerStrony);
                const int h = QFontMetrics(s.Canvas->font(), s.Canvas->device()).height();
                s.Canvas->drawText(QRect(s.Strona.left(), s.Strona.top() - MmNaPikseleY(50) - h, s.Strona.width(), h),
                                   Qt::AlignLeft | Qt::TextDontClip, label);
            }
            if (reserve > 0 && !s.NaglowekCiaguDalszego.isEmpty()) {
                // The caller's heading of a continued page, in the room Text1 keeps.
                UstawCzcionke(*s.Canvas, t.header);
                const int h = QFontMetrics(s.Canvas->font(), s.Canvas->device()).height();
                s.Canvas->drawText(QRect(t.rect.left(), t.rect.top(), t.rect.width(), qMin(h, reserve)),
                                   Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip,
                                   s.NaglowekCiaguDalszego + QLatin1Char(' ') + QString::number(s.NumerStrony));
                s.Canvas->setFont(savedFont);
            }
            Y = t.rect.top() + reserve;
            // The header row is repeated on a new page, unless the row that caused the break is
            // the header itself, which is drawn just below.
            if ((Flags & wtNaglowek) && r > 0) {
                wdRysujWiersz(*s.Canvas, t, 0, Y, wrap);
                Y += t.heights[0];
            }
        }
        wdRysujWiersz(*s.Canvas, t, r, Y, wrap);
        Y += t.heights[r];
    }
    // Kept now because the texts below move their own position, and the caller must get the end of
    // the rows.
    const int end = Y;
    int after = Y + MmNaPikseleY(5);
    if (!texts[5].isEmpty() || !texts[6].isEmpty())
        RysujDwaBloki(after, texts[5], false, QRect(QPoint(t.rect.left(), after), t.rect.bottomRight()), texts[6], &t.text);
    if (!texts[2].isEmpty() && (!texts[5].isEmpty() || !texts[6].isEmpty()) && (Flags & wtSeparatorDol))
        LiniaPozioma(after, t.rect.left(), 5, t.rect.right(), 5, end);
    if (!texts[2].isEmpty())
        RysujBlokTekstu(after, texts[2], QRect(QPoint(t.rect.left(), after), t.rect.bottomRight()), 0, &t.header);
    s.Canvas->setBackgroundMode(Qt::TransparentMode);
    s.Canvas->setFont(savedFont);
    s.Canvas->setPen(savedPen);
    Y = end;
    return end;
}

// Runs Pass, which must be one complete job from start to end, and runs it again on wider sheets
// if a table in it did not fit. The caller has to be able to do its whole layout twice. An
// exception from the first pass goes straight to the caller; in the second, errors other than an
// abort are reported here.
bool DrukujZSzerszymPrzejsciem(const std::function<bool()>& Pass)
{
    TStanWydruku& s = StanWydruku();
    struct Koniec {
        // The destructor clears the wider-pass state on each way out, exceptions included, so the
        // next job does not start on widened sheets.
        ~Koniec()
        {
            TStanWydruku& st = StanWydruku();
            st.SzerszePrzejscie = false;
            st.DodatkowaSzerokosc = 0;
            wdDoSzerszego = WdDoSzerszegoPrzejscia();
        }
    } koniec;
    wdDoSzerszego = WdDoSzerszegoPrzejscia();
    s.DrugiePrzejscie = false;
    s.BrakujacaSzerokosc = 0;
    s.SzerszePrzejscie = true;
    const bool first = Pass();
    // the wider pass lays itself out once: a table still too wide is cut and said so
    s.SzerszePrzejscie = false;
    // A second pass needs both signs: a table that did not fit, and a job whose pages
    // ZakonczWydruk really dropped and whose output it handed over.
    if (!s.DrugiePrzejscie || !wdDoSzerszego.Jest)
        return first;
    PokazStatus(QStringLiteral("# będzie kolejne przejście > false"));
    s.DrugiePrzejscie = false;
    // Half as much again is added, since a wider layout may need more than was measured. For 2300
    // tenths needed and 1900 available the shortage is 450 with its reserve, so the sheet grows by
    // 675 tenths, or 67.5 mm.
    s.DodatkowaSzerokosc = wdZaokr(s.BrakujacaSzerokosc * 1.5);
    s.BrakujacaSzerokosc = 0;
    // Recorded pages can be widened, a printer's sheet cannot, so this pass goes through the
    // preview or PDF path.
    s.Podglad = true;
    s.PominPytanie = true;
    s.WyjsciePDF = wdDoSzerszego.WyjsciePDF;
    s.PlikPDF = wdDoSzerszego.PlikPDF;
    s.Indeks = wdDoSzerszego.Indeks;
    wdDoSzerszego = WdDoSzerszegoPrzejscia();
    try {
        Pass();
    } catch (const EAbort&) {
        throw;
    } catch (const Exception& e) {
        MsgErrorJoin({QStringLiteral("Wydruk się nie udał."), wdCrLf, e.Message()});
    }
    return s.Sukces;
}

// Prints one table as a job of its own, with a wider pass if needed. An error other than an abort
// is reported, and the job is still closed with what was drawn. The result is the job's Sukces.
bool DrukujDokument(const QStringList& Rows, bool HasFooter, const QString& Title, const QStringList& Texts,
                    int AutosizeCol, int Options)
{
    TStanWydruku& s = StanWydruku();
    return DrukujZSzerszymPrzejsciem([&]() -> bool {
        // Set before the start, so that the first page is already laid out with the margins for
        // tables.
        s.Tabela = true;
        if (!RozpocznijWydruk(TekstBezZnacznikow(Title), Options))
            return false;
        s.Tabela = true;
        wdUstawMarginesy();
        try {
            int y = s.Strona.top();
            DrukujWykaz(y, s.Strona, Rows, 253 | (HasFooter ? wtStopka : 0), AutosizeCol, 0, nullptr, nullptr, Texts);
        } catch (const EAbort&) {
            // a cancel ends the job unseen, so that the printer takes the next one
            PorzucWydruk();
            throw;
        } catch (const Exception& e) {
            MsgErrorJoin({QStringLiteral("Wystąpił błąd podczas drukowania."), wdCrLf, e.Message()});
        }
        ZakonczWydruk();
        return s.Sukces;
    });
}

// Prints two tables as one job, the second on the lower part of the first one's last page if that
// still has room, otherwise on a new page.
bool DrukujDwaWykazy(const QStringList& Rows1, const QStringList& Rows2, const QString& Title, int AutosizeCol,
                     bool HasFooter, bool HasHeader, const QStringList& Texts1, const QStringList& Texts2)
{
    TStanWydruku& s = StanWydruku();
    if (!RozpocznijWydruk(Title, woDziurki))
        return false;
    const int flags = 252 | (HasHeader ? wtNaglowek : 0) | (HasFooter ? wtStopka : 0);
    // No Text1: the tables reserve no room for a heading of the caller.
    auto texts = [](const QStringList& six) { return QStringList{QString()} + six; };
    try {
        int y = s.Strona.top();
        DrukujWykaz(y, s.Strona, Rows1, flags, AutosizeCol, 0, nullptr, nullptr, texts(Texts1));
        // With a page from 40 to 1000 the limit is 500 and the second table starts at 540. The
        // start lies below the limit, so a first table that ends in time is not drawn over.
        if (y > s.Strona.top() / 2 + s.Strona.height() / 2) {
            NowaStrona();
            y = s.Strona.top();
        } else {
            y = s.Strona.top() / 2 + (s.Strona.top() + s.Strona.bottom()) / 2;
        }
        DrukujWykaz(y, QRect(QPoint(s.Strona.left(), y), s.Strona.bottomRight()), Rows2, flags, AutosizeCol, 0, nullptr,
                    nullptr, texts(Texts2));
    } catch (const EAbort&) {
        ZakonczWydruk();
        throw;
    } catch (const Exception& e) {
        MsgErrorJoin({QStringLiteral("Wystąpił błąd podczas drukowania."), wdCrLf, e.Message()});
    }
    ZakonczWydruk();
    return s.Sukces;
}

// Recognised by part of the printer's name, ignoring case. For such a printer as the default one,
// RozpocznijWydruk marks the job and the margins come from the device alone.
bool JestDrukarkaEtykiet(const QString& PrinterName)
{
    return PrinterName.contains(QLatin1String("DYMO LabelWriter"), Qt::CaseInsensitive) ||
           PrinterName.contains(QLatin1String("Brother QL"), Qt::CaseInsensitive);
}

// Prints one label outside the job mechanism, on the printer named in the options. If that printer
// is not set or not found, Silent chooses between a status note with false and an error that
// aborts.
bool DrukujEtykieteAdresowa(const QString& Title, const QString& Html, bool Silent)
{
    const QString name = OpcjaTekst(31).trimmed();
    if (name.isEmpty()) {
        if (Silent) {
            PokazStatus(QStringLiteral("Brak ustawionej drukarki etykiet!"));
            return false;
        }
        MsgErrorAbortJoin({QStringLiteral("Brak ustawionej drukarki etykiet!"), wdCrLf,
                           QStringLiteral("Wybierz najpierw tę drukarkę w ustawieniach programu.")});
    }
    QPrinterInfo chosen;
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
        if (info.printerName().compare(name, Qt::CaseInsensitive) == 0)
            chosen = info;
    if (chosen.isNull()) {
        if (Silent) {
            PokazStatus(QStringLiteral("Brak poprawnie ustawionej drukarki etykiet!"));
            return false;
        }
        MsgErrorAbortJoin({QStringLiteral("Nie znalazłem drukarki etykiet! Sprawdź ustawienia programu."), wdCrLf, name});
    }
    // A printer object of its own: the job's printer and its orientation stay as they were.
    try {
        QPrinter printer(chosen, QPrinter::HighResolution);
        if (OpcjaFlaga(32))
            printer.setPageOrientation(QPageLayout::Landscape);
        // An option shows the print dialog first; closing it without accepting returns false with
        // no message.
        if (OpcjaFlaga(33)) {
            QPrintDialog dialog(&printer);
            if (dialog.exec() != QDialog::Accepted)
                return false;
        }
        printer.setDocName(Title);
        QPainter p;
        if (!p.begin(&printer))
            throw Exception(QStringLiteral("Drukarka nie przyjęła dokumentu."));
        TCzcionkaWydruku font;
        // An empty font name or a size of zero in the options keeps the default of
        // TCzcionkaWydruku.
        font.Nazwa = OpcjaTekst(61).isEmpty() ? font.Nazwa : OpcjaTekst(61);
        font.Rozmiar = OpcjaLiczba(72) > 0 ? OpcjaLiczba(72) : font.Rozmiar;
        UstawCzcionke(p, font);
        // The painter starts at the corner of the printable area, so the rectangle is moved to
        // begin at 0, 0 and keeps just its size.
        RysujEtykiete(p, printer.pageLayout().paintRectPixels(printer.resolution()).translated(
                             -printer.pageLayout().paintRectPixels(printer.resolution()).topLeft()),
                      Html);
        p.end();
        return true;
    } catch (const Exception& e) {
        MsgErrorJoin({QStringLiteral("Nie udało się wydrukować etykiety adresowej."), wdCrLf, e.Message()});
        return false;
    }
}

// Draws the label's texts and barcodes one below another and returns the width and height used.
// "A<E EAN128=12>B" gives a text, a barcode and a text, in that order.
QSize RysujEtykiete(QPainter& Canvas, const QRect& Rect, const QString& Html)
{
    // "<E EAN128=code>" puts the code's barcode in the label's flow; the bars are sized for the
    // label's own device, not for a job's
    static const QRegularExpression tag(QStringLiteral("<E EAN128=([^>]*)>"), QRegularExpression::CaseInsensitiveOption);
    TStanWydruku& s = StanWydruku();
    const int dpiX = s.DpiX, dpiY = s.DpiY;
    // The barcode functions take the resolution from the shared state, so the label's own is put
    // there for the time of drawing. It is put back on both ways out, also after an exception, or
    // a running job would go on with wrong sizes.
    s.DpiX = Canvas.device() ? Canvas.device()->logicalDpiX() : 96;
    s.DpiY = Canvas.device() ? Canvas.device()->logicalDpiY() : 96;
    int y = Rect.top();
    int width = 0;
    // Draws a piece of text at the current height and moves down by its measured size. Pieces made
    // of blanks alone are skipped, so two neighbouring tags leave no empty line between them.
    auto tekst = [&](const QString& t) {
        if (t.trimmed().isEmpty())
            return;
        const QRect r(Rect.left(), y, Rect.width(), qMax(1, Rect.bottom() - y));
        const QSize size = ZmierzHtml(Canvas, t, r);
        THtmlDrawArgs a;
        a.PrintMode = true;
        HtmlDrawText(Canvas, t, r, a);
        y += size.height();
        width = qMax(width, size.width());
    };
    try {
        qsizetype from = 0;
        for (auto it = tag.globalMatch(Html); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            tekst(Html.mid(from, m.capturedStart() - from));
            const QString data = m.captured(1).trimmed();
            if (!data.isEmpty()) {
                const QSize kod = RysujKodKreskowy(Canvas, Rect.left(), y, data);
                y += kod.height();
                width = qMax(width, kod.width());
            }
            from = m.capturedEnd();
        }
        // The text after the last tag, or the whole label when it has no tag.
        tekst(Html.mid(from));
    } catch (...) {
        s.DpiX = dpiX;
        s.DpiY = dpiY;
        throw;
    }
    s.DpiX = dpiX;
    s.DpiY = dpiY;
    return {width, y - Rect.top()};
}

bool DrukujEtykieteWartosci(const QStringList& TitleValues, const QString& Html, bool Silent)
{
    return DrukujEtykieteAdresowa(TitleValues.join(QLatin1Char(' ')), Html, Silent);
}

// In tenths of a millimetre, so 50 is 5 mm. It is used as plain dots where no resolution is known
// yet.
int WysokoscKoduKreskowego = 50;

namespace {

// The bar width and height of the job's device.
QSize wdModulKodu()
{
    const TStanWydruku& s = StanWydruku();
    // The narrowest bar matches one dot of the screen, scaled to the device: at 600 dots per inch
    // and a screen of 96 it is 6 dots, rounded from 6.25. It is at least 1, so bars do not vanish
    // at low resolutions.
    return {qMax(1, wdZaokr(double(s.DpiX) / wdEkranDpi())),
            s.DpiY > 0 ? MmNaPikseleY(WysokoscKoduKreskowego) : WysokoscKoduKreskowego};
}

// The bars of a barcode text, by the mark the markup's tag put before it.
QList<bool> wdModulyKodu(const QString& Data)
{
    // The first character tells the kind of code and is not part of its data, so it is cut off.
    // Text without a mark goes whole to ModulyKoduKreskowego.
    if (Data.startsWith(QChar(HtmlKodEAN13)))
        return ModulyEAN13(Data.mid(1));
    if (Data.startsWith(QChar(HtmlKodCode128B)))
        return ModulyCode128B(Data.mid(1));
    return ModulyKoduKreskowego(Data);
}

} // namespace

// Gives the size without drawing. It uses the same bars and bar width as RysujKodKreskowy, so room
// reserved by it matches the drawing: 101 bars of 6 dots are 606 wide. Data that yields no bars
// has size zero.
QSize RozmiarKoduKreskowego(const QString& Data)
{
    const qsizetype modules = wdModulyKodu(Data).size();
    if (modules == 0)
        return {0, 0};
    const QSize m = wdModulKodu();
    return {int(modules) * m.width(), m.height()};
}

// Draws the code with its top left corner at X, Y and returns its size, which callers use to move
// down. Nothing is drawn, and zero returned, when the data yields no bars.
QSize RysujKodKreskowy(QPainter& Canvas, int X, int Y, const QString& Data)
{
    const QList<bool> modules = wdModulyKodu(Data);
    if (modules.isEmpty())
        return {0, 0};
    const int module = wdModulKodu().width();
    const int height = wdModulKodu().height();
    Canvas.save();
    Canvas.setPen(Qt::NoPen);
    int x = X;
    for (int i = 0; i < modules.size();) {
        int run = 1;
        // Neighbouring dark bars are joined and filled as one rectangle, which leaves no seams
        // between them. For dark, dark, light, dark at 6 dots this draws 12 dots, skips 6 and
        // draws 6.
        while (i + run < modules.size() && modules[i + run] == modules[i])
            ++run;
        if (modules[i])
            Canvas.fillRect(QRect(x, Y, run * module, height), Qt::black);
        x += run * module;
        i += run;
    }
    Canvas.restore();
    return {int(modules.size()) * module, height};
}

// Gives the logo's path just when the file exists, so an empty answer means there is no logo to
// print.
QString PlikLogo()
{
    const QString file = OpcjaTekst(187).trimmed();
    return !file.isEmpty() && QFileInfo::exists(file) ? file : QString();
}

// Draws the logo at Y within the rectangle's width and moves Y below it. If the picture cannot be
// read, a message is shown, Y stays where it was and false is returned, so the rest of the print
// can go on.
bool RysujLogo(int& Y, const QRect& Rect)
{
    TStanWydruku& s = StanWydruku();
    const QString file = OpcjaTekst(187).trimmed();
    try {
        QImage picture;
        if (!picture.load(file) || picture.width() <= 0 || picture.height() <= 0)
            throw Exception(QStringLiteral("Nie można odczytać obrazu."));
        int scale = OpcjaLiczba(211);
        // A scale outside 10 to 1000 percent is replaced by 100, and the setting itself is
        // corrected, so the next print reads a valid value.
        if (scale < 10 || scale > 1000) {
            scale = 100;
            if (TUstawieniaBase* u = Ustawienia())
                u->SetStr(211, QStringLiteral("100"));
        }
        int w, h;
        // This option stretches the logo to the full width and ignores the scale. Otherwise its
        // pixels count as 96 to the inch: 192 pixels at 50 percent on a device of 600 dots per
        // inch become 600 dots.
        if (OpcjaFlaga(193)) {
            w = Rect.width();
            h = wdZaokr(double(picture.height()) * w / picture.width());
        } else {
            w = wdZaokr(picture.width() * double(s.DpiX) / 96.0 * scale / 100.0);
            h = wdZaokr(picture.height() * double(s.DpiY) / 96.0 * scale / 100.0);
        }
        int x = Rect.left();
        // Centring goes before right alignment when both options are set; with neither the logo
        // stays on the left.
        if (OpcjaFlaga(186))
            x += (Rect.width() - w) / 2;
        else if (OpcjaFlaga(185))
            x = Rect.right() - w;
        s.Canvas->drawImage(QRect(x, Y, w, h), picture);
        Y += h;
        return true;
    } catch (const Exception& e) {
        MsgErrorJoin({QStringLiteral("Wydrukowanie logo nie było możliwe."), wdCrLf, e.Message(), wdCrLf, file});
        return false;
    }
}
