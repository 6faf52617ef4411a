// The program as a user meets it: the real main window over an identity with its own company,
// every item of its menu, every module it opens and every button and menu item of each module's
// window, each answered with Escape, and every page of the module windows' own tabs. No item may
// crash, hang, or do nothing a person could see; every window and page that opens keeps its
// controls inside it and its list headers readable.
//
// With WOX_SCREENSHOTS=<folder> set, every window and tab the crawl opens is saved there as a
// picture (tools/screenshots.sh runs the crawl so under a virtual X display).
#include "PrzegladOkien.h"
#include "ProgramWTescie.h"
#include "ScriptedMessages.h"
#include "TerminarzWTescie.h"
#include "TestEnv.h"

#include "admin/ui/KopiaZapasowa.h"
#include "core/Ustawienia.h"
#include "core/WoxFiles.h"
#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxIni.h"
#include "core/woxKonwersje.h"
#include "core/woxStatus.h"
#include "core/woxTeksty.h"
#include "core/woxZnaki.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxWplaty.h"
#include "documents/woxFakturaRR.h"
#include "ksef/client/apNawigacje.h"
#include "ksef/client/ksefApi.h"
#include "ksef/client/ksefMetadane.h"
#include "finance/woxKasa.h"
#include "finance/woxKasyX1.h"
#include "finance/woxKontaBankowe.h"
#include "finance/woxPlatnosciKarta.h"
#include "finance/woxPrzelewy.h"
#include "finance/woxWezwania.h"
#include "ksef/client/ksefMetadaneSesja.h"
#include "ksef/client/ksefNawigacje.h"
#include "ksef/client/ksefProfil.h"
#include "jpk/ui/TeJPK.h"
#include "ksef/exchange/ksefFakturaKSEF.h"
#include "ksef/exchange/ui/FakturaKSEF_AnalizaXML.h"
#include "ksef/exchange/ui/FakturaKSEF_ImportXML.h"
#include "mail/Email.h"
#include "mail/store/ui/TeEmail_Ustawienia.h"
#include "modules/hotel/ui/TeCheckIn.h"
#include "modules/hotel/ui/TeCheckOut.h"
#include "modules/hotel/ui/TeHotel_Rezerwacja.h"
#include "modules/hotel/wox_dm_Hotel.h"
#include "modules/housing/ui/TeLokale.h"
#include "modules/housing/ui/TeWspolnota_Dokumenty.h"
#include "modules/housing/ui/TeWspolnota_Faktury.h"
#include "modules/housing/ui/TeWspolnota_Koszty.h"
#include "modules/housing/ui/TeWspolnota_Koszty_Dokumenty.h"
#include "modules/housing/ui/TeLokal_Naliczenia.h"
#include "modules/housing/ui/TeWspolnota_Naliczenia.h"
#include "modules/housing/ui/TeWspolnota_Naliczenie_Miesieczne.h"
#include "modules/housing/woxDef_Liczniki.h"
#include "modules/housing/woxDef_Naliczenia.h"
#include "modules/housing/ui/TeWspolnota_Liczniki.h"
#include "modules/housing/ui/TeWspolnota_Liczniki_Instalacja.h"
#include "modules/housing/ui/TeWspolnota_Liczniki_Odczyty.h"
#include "modules/housing/woxDef_Wspolnoty.h"
#include "modules/office/woxSledzeniePP.h"
#include "platform/CodePages.h"
#include "modules/medical/wox_dm_Gabinet.h"
#include "modules/school/ui/TeUczen.h"
#include "modules/school/wox_dm_Szkola.h"
#include "modules/office/Terminarz_dm.h"
#include "modules/office/Wox_dm_Korespondencja.h"
#include "modules/office/woxDef_Sprawy.h"
#include "modules/office/woxDef_Reklamacje.h"
#include "modules/office/docs/wox_dm_Dokumenty.h"
#include "modules/office/wox_dm_Komis.h"
#include "modules/office/wox_dm_Poczta.h"
#include "modules/office/wox_dm_polisy.h"
#include "modules/office/ui/Zdarzenia.h"
#include "modules/workshop/ui/TePojazd_Wybierz.h"
#include "modules/workshop/ui/TeZlecenie_Faktura.h"
#include "modules/workshop/woxDef_Opony.h"
#include "modules/workshop/woxDef_Pojazdy.h"
#include "modules/workshop/woxDef_Wypozyczalnia.h"
#include "modules/workshop/wox_Dm_Warsztat.h"
#include "modules/workshop/wox_dm_Serwis.h"
#include "modules/workshop/ui/TeSprzet_Historia.h"
#include "modules/workshop/ui/TeSprzet_Wybierz.h"
#include "platform/MessageBoxes.h"
#include "ksef/model/ksefZamowienia.h"
#include "sales/woxAbonamenty.h"
#include "sales/woxParagony.h"
#include "registers/algoKSEF.h"
#include "registers/woxKontrahent.h"
#include "registers/woxSerwisyOnline.h"
#include "registers/woxUslugiRejestrow.h"
#include "registers/woxUzytkownik.h"
#include "shell/ui/Tozsamosc.h"
#include "shell/ui/Tozsamosci.h"
#include "shell/ui/strona_glowna.h"
#include "shell/ui/woxRejestrOkien.h"
#include "shell/woxApiBravuro.h"
#include "shell/woxAplikacja.h"
#include "shell/woxListyModulow.h"
#include "shell/woxModuly.h"
#include "shell/woxNumerowania.h"
#include "shell/woxRejestr.h"
#include "shell/woxStronaGlowna.h"
#include "shell/woxTozsamosc.h"
#include "shell/woxTozsamosci.h"
#include "shell/woxZmianaTozsamosci.h"
#include "staff/ui/TeDaneOsoby.h"
#include "staff/ui/TeSrodekTrwaly.h"
#include "staff/woxSrodekTrwaly.h"
#include "staff/woxDowodWewnetrzny.h"
#include "start/woxStart.h"
#include "core/woxKalendarz.h"
#include "store/WoxList.h"
#include "tax/woxDeklaracje.h"
#include "tax/ui/TeZUS.h"
#include "tax/woxDef_ZUS_DRA.h"
#include "tax/woxMiesiacKsiazka.h"
#include "tax/woxRyczalt.h"
#include "tax/woxZadanie.h"
#include "store/Wox_dm.h"
#include "store/woxBazaX1.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxEdit.h"
#include "ui/woxForm.h"
#include "ui/woxGrid.h"
#include "ui/woxGrid_Defs.h"
#include "ui/woxLabel.h"
#include "ui/woxMessageBox.h"
#include "ui/woxPageControl.h"
#include "ui/woxStatusBar.h"
#include "ui/web/woxEdge.h"
#include "warehouse/ui/TeTowar.h"
#include "warehouse/woxDef_Opakowania.h"
#include "warehouse/woxDef_ZakupyKoszty.h"
#include "warehouse/woxDef_Remanenty.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDate>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QMenu>
#include <QRegularExpression>
#include <QMap>
#include <QMenuBar>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextStream>
#include <QTimer>
#include <QToolButton>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <pwd.h>
#include <unistd.h>

namespace {

constexpr auto limitPozycji = std::chrono::seconds(45);
constexpr int najnizszyNaglowek = 16;

// Items that end or restart the program: the crawl must keep its window to go on, and the
// close sequence is the last step of every crawl anyway.
const QStringList pomijanePozycje = {
    QStringLiteral("Plik / Wykonaj kopię zapasową i zamknij program"),
    QStringLiteral("Plik / Wyjście"),
};

void czekaj(int ms)
{
    QElapsedTimer t;
    t.start();
    do
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    while (t.elapsed() < ms);
}

QString bezAmpersandow(QString t)
{
    t.remove(QLatin1Char('&'));
    return t.trimmed();
}

QString nazwaPliku(const QString& t)
{
    QString s = MakeSlug(StripPolishLetters(t.toLower()));
    return s.isEmpty() ? QStringLiteral("okno") : s;
}

// ---- what a person would see as broken ----

// A scrolled view's content may be larger than its viewport: that is what scrolling is for.
bool wPrzewijanymWidoku(const QWidget* w)
{
    const QWidget* p = w->parentWidget();
    if (!p || qobject_cast<const QAbstractScrollArea*>(p))
        return true;
    auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget());
    return area && area->viewport() == p;
}

QString opisWidzetu(const QWidget* w)
{
    QString t;
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        t = b->text();
    else if (auto* l = qobject_cast<const QLabel*>(w))
        t = l->text();
    else if (auto* l = dynamic_cast<const T_woxLabel*>(w))
        t = l->Caption();
    return QString::fromLatin1(w->metaObject()->className()) + (w->objectName().isEmpty() ? QString() : QLatin1Char(' ') + w->objectName())
           + (t.isEmpty() ? QString() : QStringLiteral(" \"") + t + QLatin1Char('"'));
}

// The width a caption needs to show whole. A push button's own hint adds the style's minimum
// width of a dialog button, which a small "…" button rightly goes below.
int potrzebnaSzerokosc(QWidget* w)
{
    if (auto* b = qobject_cast<QPushButton*>(w)) {
        QString t = b->text();
        t.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&')).replace(QLatin1Char('\x01'), QLatin1Char('&'));
        int n = b->fontMetrics().horizontalAdvance(t) + 8;
        if (!b->icon().isNull())
            n += b->iconSize().width() + 4;
        return n;
    }
    return w->minimumSizeHint().width();
}

// Problems of one window as it is on screen now: controls outside their parent, captions cut,
// list headers too low to read, a window larger than the screen or outside it.
QStringList problemyGeometrii(QWidget* okno, const QString& nazwa)
{
    QStringList p;
    if (QScreen* s = okno->screen(); s && okno->isWindow()) {
        const QRect ekran = s->availableGeometry();
        const QRect ramka = okno->frameGeometry();
        if (!ekran.contains(ramka))
            p << QStringLiteral("%1: okno %2,%3 %4×%5 wychodzi poza ekran %6×%7")
                     .arg(nazwa).arg(ramka.x()).arg(ramka.y()).arg(ramka.width()).arg(ramka.height()).arg(ekran.width()).arg(ekran.height());
    }
    for (QWidget* w : okno->findChildren<QWidget*>()) {
        if (w->isWindow() || !w->isVisibleTo(okno) || w->width() <= 0 || w->height() <= 0)
            continue;
        QWidget* rodzic = w->parentWidget();
        if (!wPrzewijanymWidoku(w) && !rodzic->rect().contains(w->geometry()))
            p << QStringLiteral("%1: %2 (%3,%4 %5×%6) wychodzi poza %7 (%8×%9)")
                         .arg(nazwa, opisWidzetu(w)).arg(w->x()).arg(w->y()).arg(w->width()).arg(w->height())
                         .arg(opisWidzetu(rodzic)).arg(rodzic->width()).arg(rodzic->height());
        if (auto* g = dynamic_cast<T_WoxGrid*>(w); g && g->FixedRows() > 0 && g->RowHeights(0) < najnizszyNaglowek)
            p << QStringLiteral("%1: nagłówek tabeli %2 ma %3 px wysokości").arg(nazwa, opisWidzetu(w)).arg(g->RowHeights(0));
        // a header row of full height can still carry unreadable text (a font one size below a
        // pixel-sized font once came out at 1 pt)
        if (auto* g = dynamic_cast<TwoxGrid*>(w); g && g->FixedRows() > 0 && g->ColCount() > 1) {
            QColor tlo, kolor;
            QFont czcionka;
            g->DrawDataCell(1, 0, gdFixed, tlo, kolor, czcionka);
            if (const int h = QFontMetrics(czcionka).height(); h < 10)
                p << QStringLiteral("%1: napisy nagłówka tabeli %2 mają %3 px wysokości").arg(nazwa, opisWidzetu(w)).arg(h);
        }
        if (auto* h = qobject_cast<QHeaderView*>(w); h && h->orientation() == Qt::Horizontal && h->height() < najnizszyNaglowek)
            p << QStringLiteral("%1: nagłówek tabeli %2 ma %3 px wysokości").arg(nazwa, opisWidzetu(w)).arg(h->height());
        // a caption needs the width its text asks for; a narrower one shows cut
        const bool podpis = (qobject_cast<QAbstractButton*>(w) && !qobject_cast<QToolButton*>(w) && !qobject_cast<QAbstractButton*>(w)->text().isEmpty())
                            || (qobject_cast<QLabel*>(w) && !qobject_cast<QLabel*>(w)->wordWrap() && !qobject_cast<QLabel*>(w)->text().isEmpty());
        if (podpis && w->width() + 2 < potrzebnaSzerokosc(w))
            p << QStringLiteral("%1: podpis %2 ucięty (%3 px z %4)").arg(nazwa, opisWidzetu(w)).arg(w->width()).arg(potrzebnaSzerokosc(w));
        if (auto* l = dynamic_cast<T_woxLabel*>(w); l && !l->Caption().isEmpty() && l->AutoSize() && w->width() + 2 < l->GetPreferredSize().width())
            p << QStringLiteral("%1: podpis %2 ucięty (%3 px z %4)").arg(nazwa, opisWidzetu(w)).arg(w->width()).arg(l->GetPreferredSize().width());
    }
    // the main window's filter bar lives in the active tab's window: none of that window's own
    // controls may lie under it
    if (auto* glowne = qobject_cast<TeMain_WOX*>(okno); glowne && glowne->pBelka_Filtr->isVisibleTo(okno))
        if (QWidget* forma = glowne->pBelka_Filtr->parentWidget())
            for (QWidget* obok : forma->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (obok != glowne->pBelka_Filtr && !obok->isWindow() && obok->isVisibleTo(okno)
                    && obok->geometry().intersects(glowne->pBelka_Filtr->geometry()))
                    p << QStringLiteral("%1: %2 (%3,%4 %5×%6) leży pod paskiem filtru").arg(nazwa, opisWidzetu(obok))
                             .arg(obok->x()).arg(obok->y()).arg(obok->width()).arg(obok->height());
    return p;
}

// ---- party panels ----

// The party panels a window shows without one of its buttons on purpose: a document's seller is
// the user's own company, edited but never chosen from the contractors; so is the company a new
// identity is made for.
struct PanelBezPrzycisku {
    const char* okno;
    const char* panel;
    bool bezWybierz, bezEdytuj;
};
constexpr PanelBezPrzycisku panelePrzyciskiWylaczone[] = {
    {"TeFaktura", "pSprzedawca", true, false},    {"TeFakturaKlasyczna", "pSprzedawca", true, false},
    {"TeFaktura_RR", "pSprzedawca", true, false}, {"TeWzPz", "pSprzedawca", true, false},
    {"TeZamowienie", "pSprzedawca", true, false}, {"TeZaliczka", "pSprzedawca", true, false},
    {"TeTozsamosc", "pDane", true, false},
};

// The window a control belongs to: the nearest form around it.
const QWidget* formaPanelu(const QWidget* w)
{
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const TwoxForm*>(p))
            return p;
    return w->window();
}

// Problems of the party panels the window shows now: each offers "Wybierz" and "Edytuj", shown
// and live, unless the list above leaves one out. Every panel looked at is noted in `widziane`
// as window class / panel.
QStringList problemyPaneliDanych(QWidget* okno, const QString& nazwa, QStringList& widziane)
{
    QStringList p;
    for (TWoxPanelDane* panel : okno->findChildren<TWoxPanelDane*>()) {
        if (!panel->isVisibleTo(okno))
            continue;
        const QWidget* forma = formaPanelu(panel);
        const QString klasa = QString::fromLatin1(forma->metaObject()->className());
        const QString imie = panel->objectName().isEmpty() ? panel->MemoLabelCaption() : panel->objectName();
        const QString ktory = klasa + QLatin1Char('/') + imie;
        if (!widziane.contains(ktory))
            widziane << ktory;
        bool bezWybierz = false, bezEdytuj = false;
        for (const PanelBezPrzycisku& w : panelePrzyciskiWylaczone)
            // a window derived from a listed one (the offer from the order) keeps its panels
            if (forma->inherits(w.okno) && panel->objectName() == QLatin1String(w.panel)) {
                bezWybierz = w.bezWybierz;
                bezEdytuj = w.bezEdytuj;
            }
        const struct {
            TWoxLabel* przycisk;
            const char* podpis;
            bool oczekiwany;
        } przyciski[] = {{panel->PrzyciskWybierz(), "Wybierz", !bezWybierz}, {panel->PrzyciskEdytuj(), "Edytuj", !bezEdytuj}};
        for (const auto& b : przyciski) {
            const QString podpis = QString::fromLatin1(b.podpis);
            const bool widac = b.przycisk && b.przycisk->isVisibleTo(okno) && b.przycisk->Caption() == podpis;
            const QString gdzie = nazwa + QStringLiteral(": panel danych ") + ktory;
            if (b.oczekiwany && !widac)
                p << gdzie + QStringLiteral(" nie ma przycisku „%1”").arg(podpis);
            else if (b.oczekiwany && !b.przycisk->isEnabled())
                p << gdzie + QStringLiteral(" ma nieczynny przycisk „%1”").arg(podpis);
            else if (!b.oczekiwany && widac)
                p << gdzie + QStringLiteral(" pokazuje „%1”, którego jego okno nie przewiduje").arg(podpis);
        }
    }
    return p;
}

// ---- the crawl ----

// A list that refills or moves its chosen row changes under the user's eyes: a refresh or a
// period step shows itself so even when the rows stay the same.
class ObserwatorListy : public IwoxGridPanel {
public:
    int zmian = 0;
    void GridNotified(TwoxGrid*) override { ++zmian; }
};

class PrzegladMenu : public ::testing::Test {
protected:
    void SetUp() override
    {
        poprzedniKorzen = qgetenv("WOX_DATA_ROOT");
        const QString korzen = testenv::makeDir(QStringLiteral("Zażółć gęślą jaźń"));
        qputenv("WOX_DATA_ROOT", QFile::encodeName(korzen + QStringLiteral("/wox")));
        const QString program = korzen + QStringLiteral("/program/");
        const QString tozsamosci = korzen + QStringLiteral("/tożsamości/");
        QDir().mkpath(program);
        QDir().mkpath(tozsamosci);
        qputenv("WOX_PROGRAM_DIR", program.toUtf8());
        ProgramFilePathHook = [program]() -> QString { return program + QStringLiteral("woxvelto"); };
        WoxFilesEnd();
        ResetProgramIniFileName();
        RejestrZapiszTekst(KluczWOX, QStringLiteral("FolderTożsamości"), tozsamosci);
        // every public service the items could ask points at a closed local port: nothing
        // leaves the machine, and an item that asks says it could not connect
        for (const QString& s : {SerwisBialaLista, SerwisRegon, SerwisVIES, SerwisKursy, SerwisKody})
            UstawAdresSerwisu(s, QStringLiteral("https://127.0.0.1:9"));
        UstawAdresSerwisuProducenta(QStringLiteral("https://127.0.0.1:9"));
        TeZUS::AdresPUE = QStringLiteral("https://127.0.0.1:9");
        TeJPK::AdresMikrofirmy = QStringLiteral("https://127.0.0.1:9");
        UstawAdresSledzeniaPP(QStringLiteral("https://127.0.0.1:9"));
        for (const char* schemat : {"http", "https", "file", "mailto"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(schemat), &adresy, "otworz");
        przygotujStart({QStringLiteral("woxvelto"), QStringLiteral("velto")});
        TeWoxMessageBox::BeforeShowHook = [this](TeWoxMessageBox* b) {
            komunikaty << b->ShownMessage();
            ++zdarzenia;
            QPointer<TeWoxMessageBox> box(b);
            QTimer::singleShot(0, b, [this, box] {
                if (!box)
                    return;
                if (komunikatyZrzucone < 3)
                    zrzut(box, QStringLiteral("komunikat-%1").arg(++komunikatyZrzucone));
                box->CloseWith(false);
            });
        };
        ScriptedMessages::instance().clear();

        // two identities, each with its own company; the program opens the first
        const QString nazwa = pierwszaTozsamosc;
        auto dane = std::make_unique<TDane>();
        dane->SetFirma(QStringLiteral("Firma Żółta sp. z o.o."));
        dane->SetAdres(QStringLiteral("ul. Długa 5"));
        dane->SetKod(QStringLiteral("00-950"));
        dane->SetMiasto(QStringLiteral("Warszawa"));
        dane->SetNIP(QStringLiteral("5260250274"));
        ASSERT_TRUE(UtworzTozsamosc(FolderNowejTozsamosci(nazwa), PlikADONowejTozsamosci(nazwa), nazwa, QString(), dane.get()));
        dane->SetFirma(QStringLiteral("Druga Łódź s.c."));
        dane->SetNIP(QStringLiteral("7740001454"));
        ASSERT_TRUE(UtworzTozsamosc(FolderNowejTozsamosci(drugaTozsamosc), PlikADONowejTozsamosci(drugaTozsamosc), drugaTozsamosc,
                                    QString(), dane.get()));
        SzukajTozsamosci();
        WoxApplication()->SetNazwaTozsamosci(nazwa);

        folderZrzutow = QString::fromLocal8Bit(qgetenv("WOX_SCREENSHOTS"));
        if (!folderZrzutow.isEmpty())
            QDir().mkpath(folderZrzutow);
        straznikOkien.setInterval(40);
        QObject::connect(&straznikOkien, &QTimer::timeout, &straznikOkien, [this] { obsluzOkna(); });
        // the backup window a close opens when a backup is due (the final close, a change of
        // identity) is photographed and postponed, as a person who does not want one now would
        straznikKopii.setInterval(20);
        QObject::connect(&straznikKopii, &QTimer::timeout, &straznikKopii, [this] {
            auto* kopia = qobject_cast<TeKopiaZapasowa*>(QApplication::activeModalWidget());
            if (!kopia || !kopia->isVisible() || odkladana == kopia)
                return;
            odkladana = kopia;
            QTimer::singleShot(0, kopia, [this, k = QPointer<TeKopiaZapasowa>(kopia)] {
                if (!k)
                    return;
                obejrzyjZeStronami(k, nazwaOkna(k));
                k->bNieTerazTaKopiaClick();
            });
        });
        straznikKopii.start();
    }
    void TearDown() override
    {
        straznikKopii.stop();
        straznikOkien.stop();
        okno.reset();
        TeZUS::AdresPUE = QStringLiteral("https://www.zus.pl");
        TeJPK::AdresMikrofirmy = QStringLiteral("https://e-mikrofirma.mf.gov.pl");
        for (const char* schemat : {"http", "https", "file", "mailto"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(schemat));
        zwolnijStart();
        TeWoxMessageBox::BeforeShowHook = nullptr;
        ScriptedMessages::instance().clear();
        qputenv("WOX_DATA_ROOT", poprzedniKorzen);
        WoxFilesEnd();
    }

    // The program's registration and start data, as main() prepares them before the main
    // window; Argumenty is the program's command line.
    void przygotujStart(const QStringList& argumenty)
    {
        UslugiRejestrow = {};
        TozsamoscHooks = {};
        GlowneOknoHooks = {};
        ZarejestrujProgram();
        AppHooks.HasMainWindow = [] { return true; };
        WoxApplication()->SetArgumenty(argumenty);
        PrzygotujProgram();
        // a status text is something a person reads, even when the line ends as it was
        poprzedniStatus = StatusHooks.SetCaption;
        StatusHooks.SetCaption = [this, dalej = StatusHooks.SetCaption](const QString& t) {
            ++statusow;
            if (dalej)
                dalej(t);
        };
    }
    // What a run leaves behind once its main window has gone: the identity's database,
    // settings, stores and the application object.
    void zwolnijStart()
    {
        StatusHooks.SetCaption = poprzedniStatus;
        ForgetQuitRequest();
        ZwolnijTozsamoscProgramu();
        ZwolnijWoxApplication();
        ZwolnijPakiety();
        ZapomnijNumerowania();
        EdytujUzytkownikaProc = nullptr;
    }

    // ---- pictures and geometry of what opened ----

    void zrzut(QWidget* w, const QString& nazwa)
    {
        if (folderZrzutow.isEmpty() || !w)
            return;
        const QString plik = folderZrzutow + QLatin1Char('/') + nazwaPliku(nazwa) + QStringLiteral(".png");
        if (QFile::exists(plik))
            return;
        // a browser control draws its page some time after its window shows; the window is
        // left alone by the dialog answers meanwhile
        bool przegladarka = false;
        for (TwoxEdge* e : w->findChildren<TwoxEdge*>())
            przegladarka = przegladarka || (e->isVisibleTo(w) && e->Active());
        if (przegladarka) {
            QPointer<QWidget> okno(w);
            zrzutTrwa = true;
            czekaj(2000);
            zrzutTrwa = false;
            if (!okno)
                return;
        }
        w->grab().save(plik, "PNG");
    }
    void obejrzyj(QWidget* w, const QString& nazwa)
    {
        if (!w || obejrzane.contains(nazwa))
            return;
        obejrzane.insert(nazwa);
        otwarte << nazwa;
        klasyOtwarte.insert(QString::fromLatin1(w->metaObject()->className()));
        sprawdzNapis(QStringLiteral("tytuł okna"), w->windowTitle());
        zrzut(w, nazwa);
        for (const QString& p : problemyGeometrii(w, nazwa))
            if (!geometria.contains(p))
                geometria << p;
        for (const QString& p : problemyPaneliDanych(w, nazwa, paneleWidziane))
            if (!panele.contains(p))
                panele << p;
    }
    // A dialog or window of its own is looked at with every page of its tab controls ("Inne
    // dane" of the user window), each as a user opens it, then shown at its first page again.
    void obejrzyjZeStronami(QWidget* w, const QString& nazwa)
    {
        if (!w || obejrzane.contains(nazwa))
            return;
        obejrzyj(w, nazwa);
        QList<QPointer<QTabWidget>> karty;
        for (QTabWidget* t : w->findChildren<QTabWidget*>())
            if (t->isVisibleTo(w))
                karty << t;
        for (const QPointer<QTabWidget>& t : karty) {
            const int byla = t ? t->currentIndex() : -1;
            for (int i = 0; t && i < t->count(); ++i) {
                if (i == byla || !t->isTabEnabled(i) || !t->isTabVisible(i))
                    continue;
                t->setCurrentIndex(i);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                obejrzyj(w, nazwa + QStringLiteral(" / ") + bezAmpersandow(t->tabText(i)));
            }
            if (t)
                t->setCurrentIndex(byla);
        }
    }
    // A class name where a person reads: "TFaktura", "TeHotel_Pokoj", "MiesiacVAT", "SkladkiZUS".
    void sprawdzNapis(const QString& gdzie, const QString& napis)
    {
        // a small letter before a capital inside a word, "T" and a capital before small letters,
        // or words joined by "_" ("Hotel_Rezerwacja"); names that are written so are let through
        static const QRegularExpression klasowa(QStringLiteral(
            "\\b(\\w*\\p{Ll}\\p{Lu}\\w*|T\\p{Lu}\\p{Ll}\\w*|\\p{Lu}\\p{Ll}+_\\p{Lu}\\p{Ll}\\w*)\\b"));
        static const QStringList nazwyWlasne{QStringLiteral("KSeF"), QStringLiteral("woxKSEF"), QStringLiteral("woxVelto"),
                                             QStringLiteral("WoxVelto"), QStringLiteral("mBank"),
                                             // the administrator tool's own caption and the R-number pool's
                                             // dictionary, named so for their users
                                             QStringLiteral("AdministratorX1"), QStringLiteral("NumeryR")};
        const QString tekst = bezAmpersandow(napis);
        for (auto it = klasowa.globalMatch(tekst); it.hasNext();) {
            const QString slowo = it.next().captured(1);
            if (nazwyWlasne.contains(slowo))
                continue;
            const QString wpis = gdzie + QStringLiteral(": ") + tekst + QStringLiteral(" (") + slowo + u')';
            if (!klasy.contains(wpis))
                klasy << wpis;
            return;
        }
    }
    void sprawdzMenu(const QMenu* menu, const QString& gdzie)
    {
        for (const QAction* a : menu->actions()) {
            if (a->isSeparator())
                continue;
            sprawdzNapis(gdzie, a->text());
            if (a->menu())
                sprawdzMenu(a->menu(), gdzie);
        }
    }
    static QString nazwaOkna(const QWidget* w)
    {
        const QString klasa = QString::fromLatin1(w->metaObject()->className());
        return w->windowTitle().isEmpty() ? klasa : klasa + QStringLiteral(" - ") + w->windowTitle();
    }

    // Answers whatever the current item opened modally: a popup menu closes, a dialog gets
    // Escape and, when it does not go, its own reject.
    void obsluzOkna()
    {
        if (zrzutTrwa)
            return;
        if (QWidget* popup = QApplication::activePopupWidget()) {
            ++zdarzenia;
            if (const auto* menu = qobject_cast<const QMenu*>(popup))
                sprawdzMenu(menu, QStringLiteral("menu"));
            popup->close();
            return;
        }
        QWidget* modalne = QApplication::activeModalWidget();
        // A dialog shown modally that the application does not hold as modal leaves its owner
        // taking clicks (a window got a new native window while shown): a fault, and the crawl
        // answers it all the same.
        if (!modalne)
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w != okno.get() && w->isVisible() && w->isModal() && !qobject_cast<QMenu*>(w)) {
                    modalne = w;
                    const QString b = nazwaOkna(w) + QStringLiteral(": okno modalne nie blokuje reszty programu");
                    if (!bledy.contains(b))
                        bledy << b;
                    break;
                }
        if (!modalne || modalne == okno.get() || qobject_cast<TeWoxMessageBox*>(modalne))
            return;
        ++zdarzenia;
        if (modalne != ostatnieModalne) {
            ostatnieModalne = modalne;
            prob = 0;
            obejrzyjZeStronami(modalne, nazwaOkna(modalne));
        }
        // the backup window has its own watch (straznikKopii)
        if (qobject_cast<TeKopiaZapasowa*>(modalne))
            return;
        if (++prob == 1) {
            QKeyEvent nacisk(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QWidget* cel = modalne->focusWidget() ? modalne->focusWidget() : modalne;
            QApplication::sendEvent(cel, &nacisk);
        } else if (auto* d = qobject_cast<QDialog*>(modalne)) {
            d->reject();
        } else {
            modalne->close();
        }
    }

    // ---- one item ----

    QString stanStatusu() const { return okno->sb->Status().mid(0, 2).join(QLatin1Char('|')); }

    int liczbaKomunikatow() const { return int(komunikaty.size() + ScriptedMessages::instance().shown.size()); }

    // The texts the main window shows in its text views (an object's XML below a list).
    QString tresciWidokow() const
    {
        QString t;
        for (QPlainTextEdit* e : okno->findChildren<QPlainTextEdit*>())
            if (e->isVisible())
                t += e->toPlainText() + QChar(0);
        return t;
    }

    QSet<QWidget*> widoczneOkna() const
    {
        QSet<QWidget*> s;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && !qobject_cast<QMenu*>(w))
                s.insert(w);
        return s;
    }

    // Runs one item as a user would and says whether anything a person could see followed.
    void wykonaj(const QString& nazwa, const std::function<void()>& akcja, QAction* przelacznik = nullptr)
    {
        if (pomijanePozycje.contains(nazwa)) {
            pominiete << nazwa;
            return;
        }
        wykonane << nazwa;
        if (!qEnvironmentVariableIsEmpty("WOX_PRZEGLAD_LOG"))
            std::fprintf(stderr, "pozycja: %s\n", nazwa.toUtf8().constData());
        const int zakladek = okno->pc->count();
        TwoxTabSheet* aktywna = okno->pc->GetActiveTabSheet();
        const int wiadomosci = liczbaKomunikatow();
        const QString status = stanStatusu();
        const QSet<QWidget*> okna = widoczneOkna();
        const QString tresci = tresciWidokow();
        const int otwieranychAdresow = int(adresy.adresy.size());
        const int statusowPrzed = statusow;
        const int zmianListPrzed = listy.zmian;
        const bool zaznaczone = przelacznik && przelacznik->isChecked();
        const qsizetype komunikatowPrzed = komunikaty.size();
        zdarzenia = 0;
        ostatnieModalne = nullptr;
        // a text view written anew counts even with the same text: an object's XML shown again
        // over the one a click in its row already showed
        QList<QMetaObject::Connection> zapisyWidokow;
        for (QPlainTextEdit* e : okno->findChildren<QPlainTextEdit*>())
            if (e->isVisible())
                zapisyWidokow << QObject::connect(e, &QPlainTextEdit::textChanged, [this] { ++zdarzenia; });
        straznik.start(nazwa, limitPozycji);
        try {
            akcja();
        } catch (const EAbort&) {
        } catch (const std::exception& e) {
            bledy << nazwa + QStringLiteral(": wyjątek poza obsługą okna: ") + QString::fromUtf8(e.what());
        }
        czekaj(150);
        straznik.stop();
        for (const QMetaObject::Connection& c : zapisyWidokow)
            QObject::disconnect(c);
        for (qsizetype i = komunikatowPrzed; i < komunikaty.size(); ++i)
            if (komunikaty[i].contains(QStringLiteral("nie jest jeszcze dostępna w tej wersji")))
                niedostepne << qMakePair(nazwa, komunikaty[i].trimmed());
        bool cos = zdarzenia > 0 || liczbaKomunikatow() != wiadomosci || okno->pc->count() != zakladek
                   || okno->pc->GetActiveTabSheet() != aktywna || stanStatusu() != status || statusow != statusowPrzed || listy.zmian != zmianListPrzed || adresy.adresy.size() != otwieranychAdresow
                   || (przelacznik && przelacznik->isChecked() != zaznaczone) || tresciWidokow() != tresci;
        for (QWidget* w : widoczneOkna())
            if (!okna.contains(w)) {
                cos = true;
                obejrzyjZeStronami(w, nazwaOkna(w));
                w->close();
            }
        // a list action with no row chosen cancels without a word, as every list does: that is
        // its answer in a tab whose list has no chosen row
        bool bezWiersza = false;
        if (!cos && okno->pc->GetActiveTabSheet() == aktywna && aktywna)
            for (TwoxGrid* g : aktywna->findChildren<TwoxGrid*>())
                if (g->isVisible() && !g->CurrentObject())
                    bezWiersza = true;
        if (!cos && !bezWiersza)
            bledy << nazwa + QStringLiteral(": nic nie otworzyła ani nie powiedziała, że tej części jeszcze nie ma");
        if (okno->Zamkniete())
            bledy << nazwa + QStringLiteral(": zamknęła główne okno");
    }

    // ---- the main menu ----

    // The item paths as a user sees them: each menu is prepared as it would be when opened,
    // hidden and disabled items are left out.
    void zbierzSciezki(QMenu* menu, const QStringList& sciezka, QList<QStringList>& wynik)
    {
        Q_EMIT menu->aboutToShow();
        for (QAction* a : menu->actions()) {
            if (a->isSeparator() || !a->isVisible() || !a->isEnabled())
                continue;
            const QStringList s = sciezka + QStringList{bezAmpersandow(a->text())};
            if (a->menu())
                zbierzSciezki(a->menu(), s, wynik);
            else
                wynik << s;
        }
        Q_EMIT menu->aboutToHide();
    }
    QList<QStringList> sciezkiMenuGlownego()
    {
        QList<QStringList> wynik;
        for (QAction* a : okno->MainMenu1->actions())
            if (a->menu() && a->isVisible() && a->isEnabled())
                zbierzSciezki(a->menu(), {bezAmpersandow(a->text())}, wynik);
        return wynik;
    }
    // The menus can be rebuilt by an item (the module list), so each item is looked up by its
    // path just before it runs.
    QAction* akcjaSciezki(const QStringList& sciezka)
    {
        QList<QAction*> akcje = okno->MainMenu1->actions();
        QAction* znaleziona = nullptr;
        for (const QString& krok : sciezka) {
            znaleziona = nullptr;
            for (QAction* a : akcje)
                if (!a->isSeparator() && bezAmpersandow(a->text()) == krok) {
                    znaleziona = a;
                    break;
                }
            if (!znaleziona)
                return nullptr;
            if (QMenu* m = znaleziona->menu()) {
                Q_EMIT m->aboutToShow();
                akcje = m->actions();
            }
        }
        return znaleziona && znaleziona->isEnabled() && znaleziona->isVisible() ? znaleziona : nullptr;
    }

    // ---- a module's window ----

    static bool wPolu(const QWidget* w)
    {
        for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            if (qobject_cast<const QLineEdit*>(p))
                return true;
        return false;
    }
    void przejdzMenu(QMenu* menu, const QString& przedrostek, QSet<QAction*>& zrobione, const std::function<bool()>& naMiejscu)
    {
        Q_EMIT menu->aboutToShow();
        QList<QPointer<QAction>> akcje;
        for (QAction* a : menu->actions())
            akcje << a;
        for (const QPointer<QAction>& a : akcje) {
            if (!naMiejscu())
                return;
            if (!a || a->isSeparator() || !a->isVisible() || !a->isEnabled() || zrobione.contains(a))
                continue;
            zrobione.insert(a);
            const QString nazwa = przedrostek + QStringLiteral(" / ") + bezAmpersandow(a->text());
            if (a->menu())
                przejdzMenu(a->menu(), nazwa, zrobione, naMiejscu);
            else
                wykonaj(nazwa, [a] { if (a) a->trigger(); }, a->isCheckable() ? a.data() : nullptr);
        }
    }
    // The other pages of the window's own tab controls (a summary chart, a report beside its
    // chart), each looked at once as a user opens it, then the page the window showed again.
    void obejrzyjStrony(const QPointer<TwoxForm>& forma, const QString& zakladka)
    {
        QList<QPointer<QTabWidget>> karty;
        for (QTabWidget* t : forma->findChildren<QTabWidget*>())
            karty << t;
        for (const QPointer<QTabWidget>& t : karty) {
            if (!forma || !t || !t->isVisibleTo(forma))
                continue;
            const int byla = t->currentIndex();
            for (int i = 0; i < t->count() && forma && t; ++i) {
                if (i == byla || !t->isTabEnabled(i) || !t->isTabVisible(i))
                    continue;
                const QString strona = zakladka + QStringLiteral(" / ") + bezAmpersandow(t->tabText(i));
                straznik.start(strona, limitPozycji);
                t->setCurrentIndex(i);
                czekaj(150);
                straznik.stop();
                obejrzyj(okno.get(), strona);
            }
            if (forma && t)
                t->setCurrentIndex(byla);
        }
        czekaj(50);
    }

    // A list refilled by the last item has lost its chosen row: a user picks one again before
    // the next command on a row.
    static void wybierzPierwszeWiersze(QWidget* forma)
    {
        for (T_WoxGrid* g : forma->findChildren<T_WoxGrid*>())
            if (g->isVisibleTo(forma) && g->LastDataRow() >= g->FirstDataRow() &&
                (g->Row() < g->FirstDataRow() || g->Row() > g->LastDataRow() || !g->GetObject(g->Row())))
                g->SetRow(g->FirstDataRow());
    }

    // Every button, clickable label and menu item of the window of one tab.
    void przejdzZakladke(TwoxTabSheet* arkusz)
    {
        QPointer<TwoxForm> forma = arkusz->Form();
        if (!forma)
            return;
        const QString zakladka = QStringLiteral("Zakładka ") + okno->pc->tabText(okno->pc->indexOf(arkusz));
        obejrzyj(okno.get(), zakladka);
        obejrzyjStrony(forma, zakladka);
        klasyOtwarte.insert(QString::fromLatin1(forma->metaObject()->className()));
        const auto naMiejscu = [this, forma, arkusz = QPointer<TwoxTabSheet>(arkusz)] {
            if (!forma || !arkusz)
                return false;
            if (okno->pc->currentWidget() != arkusz)
                okno->pc->setCurrentWidget(arkusz);
            wybierzPierwszeWiersze(forma);
            return true;
        };
        // the actions of a list work on its chosen row, as a user picks one before a command
        for (T_WoxGrid* g : forma->findChildren<T_WoxGrid*>())
            if (g->isVisibleTo(forma) && g->LastDataRow() >= g->FirstDataRow() && g->Row() < g->FirstDataRow())
                g->SetRow(g->FirstDataRow());
        for (TwoxGrid* g : forma->findChildren<TwoxGrid*>())
            g->BindPanel(&listy, false);
        // a period bar that announces a new period has its window refilled for it
        for (TWoxBelkaFiltrujaca* b : forma->findChildren<TWoxBelkaFiltrujaca*>())
            if (!b->property("przegladObserwowana").toBool()) {
                b->setProperty("przegladObserwowana", true);
                // a bar that waits for the typing to stop announces at once here: the crawl
                // moves on before its delay would end
                b->SetTimerMode(false);
                b->OnChange = [this, dalej = b->OnChange](TWoxBelkaFiltrujaca* bar) {
                    ++listy.zmian;
                    if (dalej)
                        dalej(bar);
                };
            }
        QSet<QAction*> zrobione;
        QList<QPointer<QWidget>> przyciski;
        for (QWidget* w : forma->findChildren<QWidget*>())
            if ((qobject_cast<QPushButton*>(w) || qobject_cast<QToolButton*>(w) || dynamic_cast<T_woxLabel*>(w)) && !wPolu(w))
                przyciski << w;
        for (const QPointer<QWidget>& w : przyciski) {
            if (!naMiejscu())
                return;
            if (!w || !w->isVisibleTo(forma) || !w->isEnabled())
                continue;
            if (auto* l = dynamic_cast<T_woxLabel*>(w.data())) {
                // the filter strip's table button carries the list's menu of rows: it is pressed
                // on the list's rows with the list's other menus
                const auto menuListy = [forma](QMenu* m) {
                    for (TwoxGrid* g : forma->findChildren<TwoxGrid*>())
                        if (g->PopupMenu == m || g->GetMenu() == m)
                            return true;
                    return false;
                };
                if (l->DropDownMenu() && menuListy(l->DropDownMenu()))
                    continue;
                if (l->DropDownMenu())
                    przejdzMenu(l->DropDownMenu(), zakladka + QStringLiteral(" / ") + l->Caption(), zrobione, naMiejscu);
                else if (l->IsClickable() && l->OnClick && !l->Caption().isEmpty())
                    wykonaj(zakladka + QStringLiteral(" / ") + l->Caption(), [l = QPointer<T_woxLabel>(l)] { if (l) l->Click(); });
                continue;
            }
            auto* b = static_cast<QAbstractButton*>(w.data());
            if (b->text().isEmpty() && b->toolTip().isEmpty())
                continue;
            wykonaj(zakladka + QStringLiteral(" / ") + (b->text().isEmpty() ? b->toolTip() : bezAmpersandow(b->text())),
                    [b = QPointer<QAbstractButton>(b)] { if (b) b->click(); });
        }
        if (!naMiejscu())
            return;
        przejdzMenuListZakupowITowarow(forma, zakladka, zrobione, naMiejscu);
        // the window's own menu items (the grid's popup menu and its shortcuts)
        auto* menu = new QMenu;
        for (QAction* a : forma->actions())
            if (!zrobione.contains(a))
                menu->addAction(a);
        przejdzMenu(menu, zakladka + QStringLiteral(" / menu"), zrobione, naMiejscu);
        delete menu;
        if (menuTabel)
            przejdzMenuTabel(forma, zakladka, zrobione, naMiejscu);
    }

    // The popup menus of the purchase, cost, goods and warehouse lists (their grids' menus and
    // the booking page's), every item pressed on the list's first row.
    void przejdzMenuListZakupowITowarow(const QPointer<TwoxForm>& forma, const QString& zakladka, QSet<QAction*>& zrobione,
                                        const std::function<bool()>& naMiejscu)
    {
        static const QSet<QString> klasy{QStringLiteral("TeKoszty"),    QStringLiteral("TeZakupy"),     QStringLiteral("TeTowary"),
                                         QStringLiteral("TeUslugi"),    QStringLiteral("TeMagazyn"),    QStringLiteral("TeRemanenty"),
                                         QStringLiteral("TeSpisy"),     QStringLiteral("TeRuchy"),      QStringLiteral("TeProcedury"),
                                         QStringLiteral("TeProdukcja")};
        if (!forma || !klasy.contains(QString::fromLatin1(forma->metaObject()->className())))
            return;
        QList<QPointer<QMenu>> menu;
        for (QMenu* m : forma->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
            menu << m;
        for (const QPointer<QMenu>& m : menu)
            if (naMiejscu() && m)
                przejdzMenu(m, zakladka + QStringLiteral(" / menu ") + m->objectName(), zrobione, naMiejscu);
    }

    // The items of the popup menus attached to the window's lists, as a right click on a row
    // offers them (the grid's standard functions, added when a menu shows, are left alone).
    void przejdzMenuTabel(const QPointer<TwoxForm>& forma, const QString& gdzie, QSet<QAction*>& zrobione, const std::function<bool()>& naMiejscu)
    {
        QList<QPointer<TwoxGrid>> tabele;
        for (TwoxGrid* g : forma->findChildren<TwoxGrid*>())
            tabele << g;
        for (const QPointer<TwoxGrid>& g : tabele) {
            if (!naMiejscu() || !g || !g->PopupMenu)
                continue;
            if (g->LastDataRow() >= g->FirstDataRow() && g->Row() < g->FirstDataRow())
                g->SetRow(g->FirstDataRow());
            QPointer<QMenu> popup = g->PopupMenu;
            const QList<QAction*> wlasne = popup->actions();
            Q_EMIT popup->aboutToShow();
            auto* menu = new QMenu;
            for (QAction* a : wlasne)
                menu->addAction(a);
            przejdzMenu(menu, gdzie + QStringLiteral(" / menu tabeli ") + g->objectName(), zrobione, naMiejscu);
            delete menu;
            if (popup)
                Q_EMIT popup->aboutToHide();
        }
    }

    // An edit window of one record shown as a user opens it: the popup menus of its lists
    // pressed, then the window closed without saving.
    void przejdzOknoEdycji(TwoxForm* forma, const QString& nazwa)
    {
        QPointer<TwoxForm> f = forma;
        straznik.start(nazwa, limitPozycji);
        f->show();
        czekaj(50);
        straznik.stop();
        obejrzyj(f, nazwa);
        QSet<QAction*> zrobione;
        przejdzMenuTabel(f, nazwa, zrobione, [f] { return f && f->isVisible(); });
        if (f) {
            f->close();
            delete f.data();
        }
    }

    // The module windows opened by their class, as the module's menu opens them once records are
    // there: each new tab is walked (with its grids' own menus when asked), then every tab is
    // closed again.
    void przejdzOknaModulu(std::initializer_list<const char*> klasy, bool zMenuSiatek = false)
    {
        for (const char* klasa : klasy) {
            const int zakladek = okno->pc->count();
            wykonaj(QStringLiteral("Okno / ") + QString::fromLatin1(klasa), [klasa] { UruchomOkno(QString::fromLatin1(klasa)); });
            if (okno->pc->count() > zakladek)
                if (QPointer<TwoxTabSheet> nowa = okno->pc->GetActiveTabSheet()) {
                    przejdzZakladke(nowa);
                    // the tab may have been closed by one of its own buttons
                    if (zMenuSiatek && nowa)
                        przejdzMenuSiatekZakladki(nowa);
                }
            zamknijZakladki();
        }
    }
    // The context menus of a window's grids, each item pressed on the grid's first row as a user
    // picks a row first; the program's common items of every list ("Funkcje obiektu",
    // "Obiekt... »") are left to the lists that walk them.
    void przejdzMenuSiatek(QWidget* forma, const QString& przedrostek, const std::function<bool()>& naMiejscu)
    {
        QSet<QAction*> zrobione;
        QList<QPointer<TwoxGrid>> siatki;
        for (TwoxGrid* g : forma->findChildren<TwoxGrid*>())
            siatki << g;
        for (const QPointer<TwoxGrid>& g : siatki) {
            // a menu of rows is pressed on a list that has rows
            if (!naMiejscu() || !g || !g->PopupMenu || !g->isVisibleTo(forma) || g->LastDataRow() < g->FirstDataRow())
                continue;
            for (QAction* a : g->PopupMenu->actions())
                if (a->text() == QStringLiteral("Funkcje obiektu") || a->text() == QStringLiteral("Obiekt... »"))
                    zrobione.insert(a);
            const QPointer<QWidget> okienko(forma);
            przejdzMenu(g->PopupMenu, przedrostek + QStringLiteral(" / menu siatki ") + g->objectName(), zrobione,
                        [naMiejscu, okienko] {
                            if (!naMiejscu() || !okienko)
                                return false;
                            wybierzPierwszeWiersze(okienko);
                            return true;
                        });
        }
    }
    void przejdzMenuSiatekZakladki(TwoxTabSheet* arkusz)
    {
        QPointer<TwoxForm> forma = arkusz->Form();
        if (!forma)
            return;
        const QString zakladka = QStringLiteral("Zakładka ") + okno->pc->tabText(okno->pc->indexOf(arkusz));
        przejdzMenuSiatek(forma, zakladka, [this, forma, arkusz = QPointer<TwoxTabSheet>(arkusz)] {
            if (!forma || !arkusz)
                return false;
            if (okno->pc->currentWidget() != arkusz)
                okno->pc->setCurrentWidget(arkusz);
            return true;
        });
    }
    // An edit window shown without its own event loop, so its grids' menus are pressed as in
    // a tab; it is closed afterwards.
    void przejdzMenuSiatekOkna(QWidget* w, const QString& nazwa)
    {
        QPointer<QWidget> okienko(w);
        w->show();
        czekaj(50);
        przejdzMenuSiatek(w, nazwa, [okienko] { return okienko && okienko->isVisible(); });
        delete okienko.data();
    }
    void zamknijZakladki()
    {
        if (okno->pc->count() > 0)
            wykonaj(QStringLiteral("Menu zakładki / Zamknij wszystkie zakładki"), [this] { okno->miZamkniWszystkiejZakladki->trigger(); });
    }

    // ---- a received e-invoice ----

    // The official FA(3) sample as a received invoice of the identity's company, with the number and the
    // hash of its bytes that KSeF gives with the metadata.
    TFakturaKSEF* odebranaFakturaKSEF()
    {
        QFile f(QStringLiteral(WOX_TEST_REFERENCE "/fa3/samples/FA_3_Przykład_1.xml"));
        if (!f.open(QIODevice::ReadOnly)) {
            bledy << QStringLiteral("Faktura KSEF: brak pliku próbki ") + f.fileName();
            return nullptr;
        }
        const QByteArray xml = f.readAll();
        TMetadaneFakturyRec m;
        TFakturaKSEF::MetadaneZTekstuXML(xml, m);
        if (!m.OK) {
            bledy << QStringLiteral("Faktura KSEF: metadane próbki: ") + m.Blad;
            return nullptr;
        }
        const QString s = QStringLiteral("9999999999-20260215-00000000000A");
        m.Metadane.NumerKSEF = s + u'-' + TNumerKSEF::SumaKontrolna(s);
        // numbered today, so the KSeF lists show it in their current month
        m.Metadane.DataNumeruKSEF = Date() + 0.5;
        // the sample's buyer stands for the identity's company, whose received invoice it is
        m.Metadane.IdNabywcy = TFakturaKSEF::NIPWlasny();
        m.Metadane.SkrotFaktury = QString::fromLatin1(QCryptographicHash::hash(xml, QCryptographicHash::Sha256).toBase64());
        auto* r = TFakturaKSEF::CreateZMetadanych(m.Metadane).release();
        BazaFakturKSEF()->DodajObiekt(r, true);
        if (!r->ZapiszXML(QString::fromUtf8(xml)))
            bledy << QStringLiteral("Faktura KSEF: nie zapisano XML próbki");
        return r;
    }
    // The record's own commands open its KSeF view windows and its decree window; then the KSeF
    // module windows open again with the record in their lists.
    void przejdzFaktureKSEF()
    {
        TFakturaKSEF* r = odebranaFakturaKSEF();
        if (!r)
            return;
        const QString p = QStringLiteral("Faktura KSEF / ");
        wykonaj(p + QStringLiteral("Wizualizacja"), [r] { r->PokazWizualizacje(); });
        wykonaj(p + QStringLiteral("Pokaż XML"), [r] { r->PokazXML(); });
        wykonaj(p + QStringLiteral("Potwierdzenie transakcji"), [r] {
            TMetadaneFaktury m;
            r->GetMetadane(m);
            if (MetadaneKSEFHooks.PotwierdzenieTransakcji)
                MetadaneKSEFHooks.PotwierdzenieTransakcji(m);
        });
        wykonaj(p + QStringLiteral("Analiza"), [r] { TeFakturaKSEF_AnalizaXML::Pokaz(*r); });
        wykonaj(p + QStringLiteral("Import faktury KSEF z XML"), [] { TeFakturaKSEF_ImportXML::Pokaz(); });
        wykonaj(p + QStringLiteral("Akceptacja i dekretacja"), [r] { r->EdytujProsto(); });
        przejdzOknaModulu({"TeFakturyKSEF", "TeMojeFakturyKSEF", "TeFakturyKSEF_archiwalne", "TeFakturyKSEF_Powiazania"});
    }

    // The KSeF client's module windows over data of their own: a logged metadata query of the
    // company's purchases made today and a saved answer of the web application, so that their
    // lists have a row for the commands of their menus.
    void przejdzPaczkiKSEF()
    {
        TWymianaHTTP w;
        w.Wykonano = true;
        w.Status = 200;
        w.ContentType = QStringLiteral("application/json");
        w.Body = R"({"hasMore":false,"isTruncated":false,"invoices":[]})";
        TKSEFApiPars pars;
        pars.postReq = QStringLiteral(R"({"subjectType":"Subject2"})");
        TNawigacjaKSEF* n = TNawigacjaKSEF::CreateZWymiany(srPROD, pars, nullptr, TStatusPolaczeniaProfiluKSEF(), w, tkInvoicesQueryMetadata);
        n->SetDataCzas(Now());
        BazaNawigacjiKSEF()->AddItem(n);
        TZawartoscAP z;
        z.Metoda = QStringLiteral("POST");
        z.Uri = QStringLiteral("https://127.0.0.1/webs/api/v2/invoices/query/metadata");
        z.Zapytanie = pars.postReq;
        z.Status = 200;
        z.Odpowiedz = QString::fromUtf8(w.Body);
        z.Rozmiar = z.Odpowiedz.size();
        TSesja sesja(TSesja::NowyId());
        BazaNawigacjiAP()->AddItem(
            TNawigacjaAP::UtworzZOdpowiedzi(&sesja, T_Api::ZnajdzWgTypu(akInvoicesMetadata), &z, 1).release());
        przejdzOknaModulu({"TePaczkiApiKSEF", "TePaczkiKSEF", "TePlikiFakturKSEF", "TeProfileKSEF", "TeKSEF_AplikacjaPodatnika"});
    }

    // The windows the menu offers only in the program's debug mode, run with it on. "Baza" sits
    // in a submenu the window empties when it shows without the switch: opened by its class.
    void przejdzOknaDebugowania()
    {
        const bool byl = DebugMode;
        DebugMode = true;
        const QStringList obiekty{QStringLiteral("Plik"), QStringLiteral("Administracja"), QStringLiteral("Zarejestrowane obiekty")};
        if (QAction* a = akcjaSciezki(obiekty))
            wykonaj(obiekty.join(QStringLiteral(" / ")), [a = QPointer<QAction>(a)] { if (a) a->trigger(); });
        else
            bledy << obiekty.join(QStringLiteral(" / ")) + QStringLiteral(": pozycji trybu debugowania nie ma w menu");
        wykonaj(QStringLiteral("Opcje / Opcje techniczne / Zaawansowane / Baza"), [] { PokazOknoModalne(QStringLiteral("TeBaza")); });
        DebugMode = byl;
    }

    // The tax books' editors that a module's buttons reach only for a record in a given state:
    // a book year and entry, a lump-sum month, year and entry, and a DRA declaration.
    void przejdzKsiegiPodatkowe()
    {
        const QString p = QStringLiteral("Księgi podatkowe / ");
        const int rok = DateTimeToQDate(Date()).year() - 1;
        TMiesiacKsiazka* m = TMiesiacKsiazka::MiesiacRoku(rok, 2);
        if (m && m->Wpisy()->Count() == 0) {
            TWpisKsiazki* w = TWpisKsiazki::Create(m);
            w->SetOpisZdarzenia(QStringLiteral("Sprzedaż towarów"));
            m->Wpisy()->AddItem(w);
        }
        wykonaj(p + QStringLiteral("Książka - Miesiąc"), [m] { m->EdytujProsto(); });
        wykonaj(p + QStringLiteral("Książka - Rok"), [rok] { TMiesiacKsiazka::Rok(rok)->EdytujProsto(); });
        wykonaj(p + QStringLiteral("Wpis Książki"), [m] { m->GetWpis(0)->EdytujProsto(); });
        TMiesiacRyczalt* r = TMiesiacRyczalt::MiesiacNumer(rok, 2);
        wykonaj(p + QStringLiteral("Ryczałt - Miesiąc"), [r] { r->EdytujProsto(); });
        wykonaj(p + QStringLiteral("Ryczałt - Rok"), [rok] { TRokRyczalt::ZnajdzRok(EncodeDateTime(rok, 1, 1))->EdytujProsto(); });
        wykonaj(p + QStringLiteral("Wpis ryczałtu"), [r] {
            std::unique_ptr<TWpisRyczalt> w(TWpisRyczalt::Create(r));
            w->EdytujProsto();
        });
        wykonaj(p + QStringLiteral("ZUS DRA"), [rok] {
            std::unique_ptr<TZUS_DRA> d(TZUS_DRA::Utworz());
            d->Set_Rok(rok);
            d->Set_Miesiac(2);
            d->EdytujProsto();
        });
    }

    // Cash, bank, transfers, card payments and demands over records of the crawl's own: each
    // editor opens on one, and the modules list them with their menus and context menus pressed.
    void przejdzKaseIBank()
    {
        const QString p = QStringLiteral("Kasa i bank / ");
        TKasaX1* kasa = Kasa(1);
        if (!kasa) {
            bledy << p + QStringLiteral("brak kasy 1");
            return;
        }
        TRaportKasowy* raport = kasa->BiezacyRaport();
        auto* kp = static_cast<TKP*>(TWpisKasowy::CreateWRaporcie(TKP::StaticClass(), 0, raport, kasa, nullptr));
        kp->SetNumer(QStringLiteral("KP/1/2026"));
        kp->SetKwotaN(1, Currency::fromInt(120));
        kp->SetTytulemN(1, QStringLiteral("Zaliczka na towar"));
        kp->Dane()->SetFirma(QStringLiteral("Klient Żółty"));
        kasa->AddItem(kp);
        auto* kw = static_cast<TKW*>(TWpisKasowy::CreateWRaporcie(TKW::StaticClass(), 0, raport, kasa, nullptr));
        kw->SetNumer(QStringLiteral("KW/1/2026"));
        kw->SetKwotaN(1, Currency::fromInt(30));
        kw->SetTytulemN(1, QStringLiteral("Znaczki pocztowe"));
        kasa->AddItem(kw);
        auto* konto = new TKontoBankowe();
        konto->SetNazwa(QStringLiteral("Rachunek główny"));
        konto->SetNr(QStringLiteral("61109010140000071219812874"));
        BazaKontBankowych()->AddItem(konto);
        TTransakcja* t = TTransakcja::CreateWKoncie(0, nullptr, konto, nullptr);
        t->SetMa(Currency::fromInt(500));
        t->SetTytulem(QStringLiteral("Zapłata za FV/1"));
        konto->ListaTransakcji()->AddItem(t);
        auto* przelew = new TPrzelew();
        przelew->SetTytulem(QStringLiteral("Za fakturę FH 1/2026"));
        przelew->SetKwota(Currency::fromInt(250));
        przelew->SetData(Date());
        BazaPrzelewow()->AddItem(przelew);
        auto* podatek = new TPrzelewPodatki();
        podatek->SetKwota(Currency::fromInt(1000));
        podatek->SetpodFormularz(QStringLiteral("VAT-7"));
        BazaPrzelewow()->AddItem(podatek);
        auto* karta = new TPlatnoscKarta();
        karta->SetKwotaOperacji(Currency::fromInt(50));
        karta->SetDataOperacji(Date());
        BazaPlatnosciElektronicznych()->AddItem(karta);
        auto* wezwanie = new TWezwanieDoZaplaty();
        wezwanie->SetData(Date());
        BazaWezwan()->AddItem(wezwanie);
        auto* nota = new TNotaOdsetkowa();
        nota->SetData(Date());
        BazaWezwan()->AddItem(nota);
        wykonaj(p + QStringLiteral("Wpis kasowy KP"), [kp] { kp->EdytujProsto(); });
        wykonaj(p + QStringLiteral("Wpis kasowy KW"), [kw] { kw->EdytujProsto(); });
        wykonaj(p + QStringLiteral("Raport kasowy"), [raport] { raport->EdytujProsto(); });
        wykonaj(p + QStringLiteral("Konto bankowe"), [konto] { konto->EdytujProsto(); });
        wykonaj(p + QStringLiteral("Transakcja"), [t] { t->EdytujProsto(); });
        wykonaj(p + QStringLiteral("Przelew"), [przelew] { przelew->EdytujProsto(); });
        wykonaj(p + QStringLiteral("Przelew podatkowy"), [podatek] { podatek->EdytujProsto(); });
        wykonaj(p + QStringLiteral("Płatność kartą"), [karta] { karta->EdytujProsto(); });
        wykonaj(p + QStringLiteral("Wezwanie do zapłaty"), [wezwanie] { wezwanie->EdytujProsto(); });
        wykonaj(p + QStringLiteral("Nota odsetkowa"), [nota] { nota->EdytujProsto(); });
        przejdzOknaModulu({"TeKasa", "TeKasa_Raporty", "TeBank_Edytuj", "TePrzelewy"});
    }

    // The VAT-UE declaration's window opens only for a month with WDT invoices, and a task's
    // dialog from the check-list's rows: both are opened over records of the crawl's own.
    void przejdzDeklaracjeIZadania()
    {
        const QString p = QStringLiteral("Podatki / ");
        wykonaj(p + QStringLiteral("Deklaracja VAT-UE"), [] {
            TwoxTempList brak;
            TwoxVAT_UE d(brak, StartOfMonth(Date()), EndOfMonth(Date()));
            d.UstawWykaz({{QStringLiteral("DE"), QStringLiteral("123456789"), 1500}});
            d.EdytujProsto();
        });
        wykonaj(p + QStringLiteral("Zadanie"), [] {
            std::unique_ptr<TZadanie> z(TZadanie::Create(zadVAT_Zaplacic, StartOfMonth(Date())));
            z->EdytujProsto();
        });
    }

    // The goods item windows open from the goods lists' popups and the packaging case from its
    // list, which the crawl's empty identity does not reach: they are opened over records of
    // the crawl's own.
    void przejdzOknaTowarow()
    {
        auto* t = new TTowar();
        t->SetNazwa(QStringLiteral("Farba biała"));
        t->Setjm(QStringLiteral("l"));
        BazaTowarow()->AddItem(t);
        auto* u = new TTowar();
        u->SetNazwa(QStringLiteral("Montaż"));
        u->SetUsluga(true);
        BazaTowarow()->AddItem(u);
        wykonaj(QStringLiteral("Towary / Dane towaru handlowego"), [t] { TeTowar::Edytuj(*t); });
        wykonaj(QStringLiteral("Usługi / Dane usługi"), [u] { TeTowar::Edytuj(*u); });
        wykonaj(QStringLiteral("Towary / Dossier towaru"), [t] {
            TeTowar_Dossier d(t, nullptr);
            d.exec();
        });
        // a remanent of the goods store, with its printed page
        TRemanent* r = TRemanent::CreateZMagazynu(BazaTowarow(), 0, false);
        BazaRemanentow()->AddItem(r);
        wykonaj(QStringLiteral("Remanent / Remanent"), [r] { r->EdytujProsto(); });
        auto* o = new TOpakowanie;
        BazaOpakowan()->AddItem(o);
        wykonaj(QStringLiteral("Opakowania / Opakowanie"), [o] { o->EdytujProsto(); });
        // the goods and warehouse lists again, now with rows for the commands that act on one
        przejdzOknaModulu({"TeTowary", "TeUslugi", "TeMagazyn", "TeRemanenty", "TeSpisy", "TeRuchy", "TeProcedury", "TeProdukcja"});
    }

    // The voucher editor the asset editor's booking menu opens for a month's write-off, and the
    // download-log picker that the module catalogue names as a window of the packages module.
    void przejdzDowodIWyborNawigacji()
    {
        wykonaj(QStringLiteral("Środek trwały / Przygotuj dowód wewnętrzny"), [] {
            std::unique_ptr<TDowodWewnetrzny> d(TDowodWewnetrzny::CreateTyp(tdOdpisyAmortyzacji));
            d->SetKwota(Currency::fromInt(200));
            d->EdytujProsto();
        });
        wykonaj(QStringLiteral("Paczki danych KSEF / Wybierz nawigację"), [] { PokazOknoModalne(QStringLiteral("TePaczkaKSEF_Wybierz")); });
    }

    // The subscription editor and the KSeF order and line windows over records of the crawl's own.
    void przejdzOknaAbonamentow()
    {
        auto* a = new TAbonament();
        a->SetNazwa(QStringLiteral("Abonament internetowy"));
        a->SetIleMcy(1);
        auto* u = new TUsluga(0, a);
        u->SetNazwa(QStringLiteral("Dostęp do internetu"));
        u->SetIlosc(Currency::fromInt(1));
        u->SetCena(Currency::fromInt(100));
        a->Pozycje()->DodajObiekt(u, false);
        BazaAbonamentow()->AddItem(a);
        wykonaj(QStringLiteral("Abonamenty / Abonament"), [a] { a->EdytujProsto(); });
        auto* z = new TZamowienieKSEF();
        TWierszZamowieniaKSEF* w = z->DodajWiersz();
        w->SetP_7Z_Nazwa(QStringLiteral("Półka dębowa"));
        w->SetP_12Z_StawkaVAT(QStringLiteral("23"));
        BazaZamowienKSEF()->AddItem(z);
        wykonaj(QStringLiteral("Zamówienia / Zamówienie KSEF"), [z] { z->EdytujProsto(); });
        wykonaj(QStringLiteral("Zamówienia / Wiersz zamówienia KSEF"), [w] { w->EdytujProsto(); });
    }

    // The medical office's prescription and booking windows over a patient, a visit and a
    // prescription of the crawl's own (the patient and visit windows that open them come later).
    void przejdzOknaGabinetu()
    {
        auto* p = new TPacjent();
        p->Odbiorca()->SetImie(QStringLiteral("Zofia"));
        p->Odbiorca()->SetNazwisko(QStringLiteral("Żak"));
        p->Odbiorca()->SetPESEL(QStringLiteral("02070803628"));
        BazaPacjentow()->AddItem(p);
        auto* w = new TWizyta();
        w->Set_GUIDPacjenta(p->sGUID());
        w->SetData(std::floor(Now()) + 1 + 10.0 / 24);
        w->SetNazwa(QStringLiteral("Kontrola"));
        BazaWizyt()->AddItem(w);
        auto* r = new TRecepta();
        UstawPacjentaRecepty(r, p);
        r->SetData(Date());
        r->SetRp(1, QStringLiteral("Apap|2 x dziennie|100%"));
        BazaRecept()->AddItem(r);
        wykonaj(QStringLiteral("Gabinet / Recepta papierowa"), [r] { r->EdytujProsto(); });
        wykonaj(QStringLiteral("Gabinet / Zmień termin wizyty"), [w] { w->ZmienTermin(); });
        przejdzOknaPacjentow(p, w);
    }

    // The patient, visit, referral and template windows, and the office's module windows with
    // the crawl's patient, visit, referral and templates in their lists.
    void przejdzOknaPacjentow(TPacjent* p, TWizyta* w)
    {
        auto* s = new TSkierowanie(0, p);
        s->Set_GUIDPacjenta(p->sGUID());
        s->SetData(Date());
        s->SetRodzaj(QStringLiteral("USG"));
        s->SetPoradnia(QStringLiteral("Poradnia chirurgiczna"));
        p->ListaDokumentow()->AddItem(s);
        auto* wzorzec = new TWizyta();
        wzorzec->SetNazwa(QStringLiteral("Kontrola okresowa"));
        wzorzec->SetWywiad(QStringLiteral("Bez dolegliwości"));
        BazaWzorcowGabinetu()->AddItem(wzorzec);
        auto* wzorzecSkierowania = new TSkierowanie();
        wzorzecSkierowania->SetRodzaj(QStringLiteral("RTG"));
        BazaWzorcowGabinetu()->AddItem(wzorzecSkierowania);
        wykonaj(QStringLiteral("Gabinet / Pacjent"), [p] { p->EdytujProsto(); });
        wykonaj(QStringLiteral("Gabinet / Wizyta"), [w] { w->EdytujProsto(); });
        wykonaj(QStringLiteral("Gabinet / Wzorzec wizyty"), [wzorzec] { wzorzec->EdytujProsto(); });
        wykonaj(QStringLiteral("Gabinet / Skierowanie"), [s] { s->EdytujProsto(); });
        wykonaj(QStringLiteral("Gabinet / Wybierz pacjenta"), [] { GabinetHooks.WybierzPacjenta(); });
        menuTabel = true;
        for (const char* klasa : {"TePacjenci", "TeWizyty", "TeGabinet_Dokumenty", "TeGabinet_Wzorce", "TeRecepty"}) {
            const int zakladek = okno->pc->count();
            wykonaj(QStringLiteral("Okno / ") + QString::fromLatin1(klasa), [klasa] { UruchomOkno(QString::fromLatin1(klasa)); });
            if (okno->pc->count() > zakladek)
                if (TwoxTabSheet* nowa = okno->pc->GetActiveTabSheet())
                    przejdzZakladke(nowa);
            if (okno->pc->count() > 0)
                wykonaj(QStringLiteral("Menu zakładki / Zamknij wszystkie zakładki"),
                        [this] { okno->miZamkniWszystkiejZakladki->trigger(); });
        }
        menuTabel = false;
    }

    // The hotel's offer window over the seeded hotel, an offer and a reservation of the crawl's
    // own (the reservation windows open from the reservations list).
    void przejdzOknaHotelu()
    {
        auto* o = new TOfertaHotelu();
        o->SetID(QStringLiteral("LATO"));
        o->SetNazwa(QStringLiteral("Lato nad jeziorem"));
        o->SetPrzyjazd_Sobota(true);
        o->SetCena(Currency::fromInt(180));
        BazaOfertHotelu()->AddItem(o);
        auto* r = new TRezerwacja();
        r->SetNrPokoju(QStringLiteral("101"));
        r->SetIleDni(2);
        r->SetIleOsob(2);
        BazaRezerwacji()->AddItem(r);
        wykonaj(QStringLiteral("Hotel / Oferta hotelu"), [o] { o->EdytujProsto(); });
        przejdzOknaModulu({"TeHotel_Oferty"}, true);
    }

    // The front desk's windows over the hotel of the crawl: a guest in house leaving today, one
    // arriving today, each module window as a tab, check-in, check-out, the room and the
    // hotel's data windows and the reservation windows.
    void przejdzOknaRecepcji()
    {
        auto rezerwacja = [](const char* pokoj, TDateTime przyjazd, int dni, bool zrealizowana) {
            auto* r = new TRezerwacja();
            r->SetNrPokoju(QString::fromLatin1(pokoj));
            r->SetDataPrzyjazdu(przyjazd);
            r->SetIleDni(dni);
            r->SetIleOsob(2);
            r->SetZrealizowana(zrealizowana);
            r->Klient()->SetNazwisko(QStringLiteral("Gość"));
            BazaRezerwacji()->AddItem(r);
            return r;
        };
        TRezerwacja* wyjezdza = rezerwacja("101", Date() - 1, 1, true);
        TRezerwacja* przyjezdza = rezerwacja("102", Date(), 3, false);
        for (const char* klasa : {"TeHotel_Grafik", "TeHotel_Rezerwacje", "TeHotel_Rozliczenia", "TeHotel_Meldunki",
                                  "TeHotel_Pokoje", "TeHotel_Pokojowe", "TeHotel_Posilki"}) {
            const int zakladek = okno->pc->count();
            wykonaj(QStringLiteral("Okno / ") + QString::fromLatin1(klasa), [klasa] { UruchomOkno(QString::fromLatin1(klasa)); });
            if (okno->pc->count() > zakladek)
                if (QPointer<TwoxTabSheet> nowa = okno->pc->GetActiveTabSheet()) {
                    przejdzZakladke(nowa);
                    if (nowa)
                        przejdzMenuSiatekZakladki(nowa);
                }
        }
        if (okno->pc->count() > 0)
            wykonaj(QStringLiteral("Menu zakładki / Zamknij wszystkie zakładki"),
                    [this] { okno->miZamkniWszystkiejZakladki->trigger(); });
        // the reservation's lines: a due and a payment under the grid's menu
        auto* n = new TNaleznosc(0, przyjezdza);
        n->SetTytulem(QStringLiteral("Usługa hotelowa"));
        n->SetKwota(Currency::fromInt(600));
        przyjezdza->Naleznosci()->AddItem(n);
        auto* w = new TWplata(0, przyjezdza);
        w->SetTytulem(QStringLiteral("Zaliczka"));
        w->SetKwota(Currency::fromInt(100));
        przyjezdza->Wplaty()->AddItem(w);
        przejdzMenuSiatekOkna(new TeHotel_Rezerwacja(*przyjezdza, okno.get()), QStringLiteral("Hotel / Rezerwacja"));
        przejdzMenuSiatekOkna(new TeCheckOut(przyjezdza, okno.get()), QStringLiteral("Hotel / Check-out"));
        wykonaj(QStringLiteral("Hotel / Check-in"), [przyjezdza] { ZameldujGoscia(przyjezdza); });
        wykonaj(QStringLiteral("Hotel / Check-out"), [wyjezdza] { WymeldujGoscia(wyjezdza); });
        wykonaj(QStringLiteral("Hotel / Rezerwacja"), [przyjezdza] { przyjezdza->EdytujProsto(); });
        wykonaj(QStringLiteral("Hotel / Pokój"), [] {
            if (TPokoj* p = PokojWgNumeru(QStringLiteral("101"), false))
                p->EdytujProsto();
        });
        wykonaj(QStringLiteral("Hotel / Dane hotelu"), [] { BiezacyHotel()->EdytujProsto(); });
    }

    // The communities' windows over a community of the crawl's own with a premises, a fee rate,
    // a media price list, an invoice and a cost; the module window opens again with it listed.
    void przejdzOknaWspolnot()
    {
        auto* w = TWspolnota::CreateZNazwa(QStringLiteral("Wspólnota Mieszkaniowa Różana"));
        w->SetWystawiacFaktury(true);
        BazaWspolnot()->AddItem(w);
        auto* l = TLokal::CreateWeWspolnocie(w);
        l->SetNrLokalu(QStringLiteral("1"));
        l->Dane()->SetFirma(QStringLiteral("Jan Żółtek"));
        BazaLokali()->AddItem(l);
        auto* s = TStawkaOplat::CreateDlaWspolnoty(w);
        s->SetTytulem(QStringLiteral("Eksploatacja"));
        s->SetStawka(Currency::fromInt(3));
        BazaStawekOplat()->AddItem(s);
        auto* m = new TStawkaZaMedia(0, w);
        m->SetNazwa(QStringLiteral("Ceny wody"));
        m->SetWaznaOd(Date() - 10);
        m->SetCena_ZW(Currency::fromInt(12));
        w->StawkiZaMedia()->Add(m);
        w->SetModified(true);
        auto* f = new TFaktura();
        f->SetGUID_Wspolnoty(w->sGUID());
        f->SetNumer(QStringLiteral("FV/1"));
        f->SetDataWystawienia(Date());
        f->Nabywca()->SetFirma(QStringLiteral("Jan Żółtek"));
        BazaFakturWspolnot()->AddItem(f);
        auto* k = TFaKosztowa::CreateDlaWspolnoty(w->sGUID());
        k->SetNumer(QStringLiteral("K/1"));
        k->SetDataWplywu(Date());
        BazaKosztow()->AddItem(k);
        wykonaj(QStringLiteral("Wspólnoty / Wspólnota"), [w] { w->EdytujProsto(); });
        wykonaj(QStringLiteral("Wspólnoty / Stawka opłaty"), [s] { s->EdytujProsto(); });
        wykonaj(QStringLiteral("Wspólnoty / Stawka za media"), [m] { m->EdytujProsto(); });
        wykonaj(QStringLiteral("Wspólnoty / Stawki za media"), [w] { w->EdytujStawkiZaMedia(); });
        wykonaj(QStringLiteral("Wspólnoty / Faktury"), [w] { TeWspolnota_Faktury::Pokaz(*w); });
        wykonaj(QStringLiteral("Wspólnoty / Dokumenty"), [w] { TeWspolnota_Dokumenty::Pokaz(*w); });
        wykonaj(QStringLiteral("Wspólnoty / Koszty"), [w] { TeWspolnota_Koszty::Pokaz(*w); });
        wykonaj(QStringLiteral("Wspólnoty / Dokumenty kosztowe"), [w] { TeWspolnota_Koszty_Dokumenty::Pokaz(*w); });
        przejdzOknaModulu({"TeWspolnoty"});
    }

    // The premises windows over a community with a cellar premises: the editor, the list and
    // the buildings page, and the import's choice over a small file for an empty community.
    void przejdzOknaLokali()
    {
        auto* w = TWspolnota::CreateZNazwa(QStringLiteral("Wspólnota Mieszkaniowa Lipowa"));
        BazaWspolnot()->AddItem(w);
        auto* l = TLokal::CreateWeWspolnocie(w);
        l->SetNrLokalu(QStringLiteral("P1"));
        l->SetBudynek(QStringLiteral("A"));
        l->SetKlatka(QStringLiteral("1"));
        l->SetPietro(-1);
        l->Dane()->SetNazwisko(QStringLiteral("Źrebiec"));
        BazaLokali()->AddItem(l);
        auto* pusta = TWspolnota::CreateZNazwa(QStringLiteral("Wspólnota Mieszkaniowa Nowa"));
        BazaWspolnot()->AddItem(pusta);
        const QString plik = testenv::makeDir(QStringLiteral("przeglad-lokale")) + QStringLiteral("/lokale.csv");
        QFile f(plik);
        if (f.open(QIODevice::WriteOnly))
            f.write(platform::encode(QStringLiteral("Budynek,Klatka,Piętro,Lokal,Nazwisko,Imiona,Powierzchnia\r\n"
                                                    "A,1,0,1,Żak,Jan,40\r\nA,1,1,2,Łoś,Ewa,52\r\n"),
                                     platform::CodePage::Windows1250));
        f.close();
        wykonaj(QStringLiteral("Lokale / Lokal"), [l] { l->EdytujProsto(); });
        wykonaj(QStringLiteral("Lokale / Import lokali z pliku CSV"), [pusta, plik] {
            TeLokale lista(TwoxForm::MainForm);
            lista.ImportujPlik(pusta, plik);
        });
        przejdzOknaModulu({"TeLokale", "TeBudynki"});
    }

    // The charges' windows over a community with a premises that has a meter and a monthly
    // charge with a component: the charge and component editors, the premises' and the
    // community's charges and the monthly wizard.
    void przejdzOknaNaliczen()
    {
        auto* w = TWspolnota::CreateZNazwa(QStringLiteral("Wspólnota Mieszkaniowa Naliczeń"));
        BazaWspolnot()->AddItem(w);
        auto* l = TLokal::CreateWeWspolnocie(w);
        l->SetNrLokalu(QStringLiteral("2"));
        l->Dane()->SetFirma(QStringLiteral("Anna Wiśniewska"));
        BazaLokali()->AddItem(l);
        auto* s = TStawkaOplat::CreateDlaWspolnoty(w);
        s->SetTytulem(QStringLiteral("Eksploatacja"));
        s->SetStawka(Currency::fromInt(4));
        BazaStawekOplat()->AddItem(s);
        auto* m = TLicznik::CreateDlaLokalu(l, rlZW);
        m->SetCzynny(true);
        BazaLicznikow()->AddItem(m);
        const QDate dzis = QDate::currentDate();
        auto* n = TNaliczenie::CreateDlaLokalu(l, 1, dzis.year(), false);
        n->Skladniki()->Add(TSkladnik::CreateZDanymi(QStringLiteral("m-c"), Currency::fromInt(120), Currency::fromInt(1),
                                                     QStringLiteral("Eksploatacja"), skEksploatacja));
        BazaNaliczen()->AddItem(n);
        wykonaj(QStringLiteral("Naliczenia / Naliczenie"), [n] { n->EdytujProsto(); });
        wykonaj(QStringLiteral("Naliczenia / Składnik"), [n] { n->Skladnik(0)->EdytujProsto(); });
        wykonaj(QStringLiteral("Naliczenia / Naliczenia lokalu"), [l] { TeLokal_Naliczenia::Pokaz(*l); });
        wykonaj(QStringLiteral("Naliczenia / Naliczenia wspólnoty"), [w] { TeWspolnota_Naliczenia::Pokaz(*w); });
        wykonaj(QStringLiteral("Naliczenia / Naliczenie miesięczne"), [w] { TeWspolnota_Naliczenie_Miesieczne::PokazDlaWspolnoty(*w); });
    }

    // The meters' windows over the crawl's community: a premises with a cold-water meter and two
    // readings and an old consumption record to import; the meters list opens again by its class.
    void przejdzOknaLicznikow()
    {
        TWspolnota* w = TWspolnota::WgNazwy(QStringLiteral("Wspólnota Mieszkaniowa Różana"));
        if (!w) {
            w = TWspolnota::CreateZNazwa(QStringLiteral("Wspólnota Mieszkaniowa Różana"));
            BazaWspolnot()->AddItem(w);
        }
        TLokal* l = w->IleLokali() > 0 ? w->Lokal(0) : nullptr;
        if (!l) {
            l = TLokal::CreateWeWspolnocie(w);
            l->SetNrLokalu(QStringLiteral("1"));
            l->Dane()->SetFirma(QStringLiteral("Jan Żółtek"));
            BazaLokali()->AddItem(l);
        }
        auto* stary = new T_staryOdczytZuzycia(0, l);
        stary->SetGUID_Lokalu(l->sGUID());
        stary->SetData(Date() - 400);
        stary->Set_ZW(Currency::fromInt(40));
        l->Lock();
        l->StareOdczyty()->Add(stary);
        l->Changed();
        l->Unlock();
        TLicznik* m = TLicznik::CreateDlaLokalu(l, rlZW);
        m->SetCzynny(true);
        m->SetNumer(QStringLiteral("ZW-0001"));
        m->SetDataMontazu(Date() - 90);
        m->SetJednostkaMiary(QStringLiteral("m3"));
        for (int i : {60, 30}) {
            auto* o = TOdczytLicznika::CreateDlaLicznika(m);
            o->SetDataOdczytu(Date() - i);
            o->SetStan(Currency::fromInt(100 - i));
            m->ListaOdczytow()->Add(o);
        }
        BazaLicznikow()->AddItem(m);
        auto* odczyt = static_cast<TOdczytLicznika*>(m->ListaOdczytow()->GetItem(1));
        wykonaj(QStringLiteral("Liczniki / Licznik"), [m] { m->EdytujProsto(); });
        wykonaj(QStringLiteral("Liczniki / Odczyt licznika"), [odczyt] { odczyt->EdytujProsto(); });
        wykonaj(QStringLiteral("Liczniki / Liczniki"), [w] { TeWspolnota_Liczniki::Pokaz(*w); });
        wykonaj(QStringLiteral("Liczniki / Odczyty liczników"), [w] { TeWspolnota_Liczniki_Odczyty::Pokaz(*w); });
        wykonaj(QStringLiteral("Liczniki / Instalacja liczników"), [w] { TeWspolnota_Liczniki_Instalacja::Pokaz(*w, rlZW); });
        przejdzOknaModulu({"TeWspolnota_Liczniki"});
    }

    // The workshop's windows over a vehicle and a finished order for it with a part and a
    // service; the orders list opens again with the order in it.
    void przejdzOknaWarsztatu()
    {
        auto* p = new TPojazd();
        p->SetNumerRej(QStringLiteral("EL 4711K"));
        p->SetMarka(QStringLiteral("Škoda"));
        p->SetModel(QStringLiteral("Octavia"));
        p->SetRokProdukcji(2018);
        p->SetDiesel(true);
        p->Dane()->SetFirma(QStringLiteral("Jan Kowalski"));
        BazaPojazdow()->AddItem(p);
        auto* z = TWarsztat::CreateDlaPojazdu(p);
        z->SetNumer(QStringLiteral("W/1"));
        for (const auto& [nazwa, usluga] : {std::pair{"Klocki hamulcowe", false}, {"Wymiana klocków", true}}) {
            auto* t = new TTowar(0, z);
            t->SetNazwa(QString::fromUtf8(nazwa));
            t->SetIlosc(Currency::fromInt(1));
            t->SetCena(Currency::fromInt(100));
            t->SetStawkaVAT(Currency::fromInt(23));
            t->SetUsluga(usluga);
            t->Setjm(QStringLiteral("szt"));
            (usluga ? z->GetUslugi() : z->GetCzesci())->Add(t);
        }
        z->SetZakonczone(true);
        BazaZlecenWarsztatowych()->AddItem(z);
        wykonaj(QStringLiteral("Warsztat / Pojazd"), [p] { p->EdytujProsto(); });
        wykonaj(QStringLiteral("Warsztat / Historia pojazdu"), [p] { p->PokazHistorie(); });
        wykonaj(QStringLiteral("Warsztat / Wybierz pojazd"), [] { WybierzPojazd(); });
        wykonaj(QStringLiteral("Warsztat / Zlecenie warsztatowe"), [z] { z->EdytujProsto(); });
        wykonaj(QStringLiteral("Warsztat / Faktura do zlecenia"), [z] { FakturaDoZlecenia(z); });
        przejdzOknaModulu({"TeZlecenia"});
    }

    // The equipment service's windows over a piece of equipment and a service order for it with a
    // part and a service; the module windows open again with them in their lists.
    void przejdzOknaSerwisu()
    {
        auto* s = new TSprzet();
        s->SetNazwa(QStringLiteral("Pralka przemysłowa"));
        s->SetMarka(QStringLiteral("Electrolux"));
        s->SetModel(QStringLiteral("WH6"));
        s->SetNumerSeryjny(QStringLiteral("SN-4711"));
        s->SetKolor(QStringLiteral("5015 Himmelblau"));
        s->SetUDT(true);
        s->SetResurs(10000);
        s->SetPrzebieg(1200);
        s->Wlasciciel()->SetFirma(QStringLiteral("Pralnia Bąbel s.c."));
        BazaSprzetow()->AddItem(s);
        auto* z = TSerwis::CreateDlaSprzetu(s);
        z->SetNumer(QStringLiteral("S/1"));
        z->SetAwaria(QStringLiteral("Nie wiruje"));
        for (const auto& [nazwa, usluga] : {std::pair{"Łożysko bębna", false}, {"Wymiana łożyska", true}}) {
            auto* t = new TTowar(0, z);
            t->SetNazwa(QString::fromUtf8(nazwa));
            t->SetIlosc(Currency::fromInt(1));
            t->SetCena(Currency::fromInt(100));
            t->SetStawkaVAT(Currency::fromInt(23));
            t->SetUsluga(usluga);
            t->Setjm(QStringLiteral("szt"));
            z->DodajLinie(t);
        }
        BazaZlecenSerwisowych()->AddItem(z);
        wykonaj(QStringLiteral("Serwis / Zlecenie serwisowe"), [z] { z->EdytujProsto(); });
        wykonaj(QStringLiteral("Serwis / Sprzęt"), [s] { s->EdytujProsto(); });
        wykonaj(QStringLiteral("Serwis / Dozór techniczny - Sprzęt"), [s] { s->EdytujDozorTechniczny(); });
        wykonaj(QStringLiteral("Serwis / Historia sprzętu"), [s] { HistoriaSprzetu(s); });
        wykonaj(QStringLiteral("Serwis / Wybierz sprzęt"), [] { WybierzSprzet(); });
        przejdzOknaModulu({"TeSerwisy", "TeSprzety", "TeDozorTechniczny"});
    }

    // The tyre storage windows over an order with two tyres, and the station schedule with an
    // unfinished order due today at a station; the modules open again with them in their lists.
    void przejdzOknaOpon()
    {
        auto* z = new TZlecenieOpon();
        z->SetNumer(QStringLiteral("OPO/1"));
        z->SetNumerRej(QStringLiteral("EL 4711K"));
        z->SetEAN(QStringLiteral("KOWAL"));
        z->Dane()->SetFirma(QStringLiteral("Jan Kowalski"));
        for (const char* poz : {"LP", "PP"}) {
            TOpona* o = TOpona::CreateDlaZlecenia(nullptr, z, z);
            o->SetProducent(QStringLiteral("Dębica"));
            o->SetRozmiarA(QStringLiteral("205"));
            o->SetRozmiarB(QStringLiteral("55"));
            o->SetRozmiarR(QStringLiteral("16"));
            o->SetDOT(QStringLiteral("2321"));
            o->SetLewaPrzod(QLatin1String(poz) == QLatin1String("LP"));
            o->SetPrawaPrzod(QLatin1String(poz) == QLatin1String("PP"));
            z->Lista()->Add(o);
        }
        BazaOpon()->AddItem(z);
        auto* w = new TWarsztat();
        w->SetNumer(QStringLiteral("W/2"));
        w->SetStanowisko(QStringLiteral("Podnośnik 1"));
        w->SetNrRej(QStringLiteral("EL 4711K"));
        w->SetTerminWykonania(std::floor(Date()) + 10.0 / 24);
        BazaZlecenWarsztatowych()->AddItem(w);
        wykonaj(QStringLiteral("Opony / Komplet opon"), [z] { z->EdytujProsto(); });
        wykonaj(QStringLiteral("Opony / Dane opony"), [z] { z->Opona(0)->EdytujProsto(); });
        przejdzOknaModulu({"TeOpony", "TeWarsztat_Grafik"});
    }

    // The rental fleet with a car rented now, its rental, the vehicle base and the turnover
    // reports; the car's and the rental's windows, then the module windows with them listed.
    void przejdzOknaWypozyczalni()
    {
        auto* s = new TSamochod();
        s->SetNazwa(QStringLiteral("Zielona Fabia"));
        s->SetNumerRej(QStringLiteral("EL 1234A"));
        s->SetMarka(QStringLiteral("Škoda"));
        s->SetModel(QStringLiteral("Fabia"));
        s->SetKolor(QStringLiteral("6018 Żółtozielony"));
        s->SetWyposazenie(QStringLiteral("klimatyzacja\r\nhak"));
        s->SetStanLicznika(41000);
        s->Dane()->SetFirma(QStringLiteral("Wypożyczalnia Pod Lipą"));
        BazaSamochodow()->AddItem(s);
        auto* w = TWypozyczenie::CreateDlaSamochodu(s);
        w->SetNumer(QStringLiteral("Wyp/1"));
        w->SetCenaZaDobe(Currency::fromInt(150));
        w->Dane()->SetFirma(QStringLiteral("Anna Nowak"));
        BazaWypozyczen()->AddItem(w);
        wykonaj(QStringLiteral("Wypożyczalnia / Samochód"), [s] { s->EdytujProsto(); });
        wykonaj(QStringLiteral("Wypożyczalnia / Wypożyczenie"), [w] { w->EdytujProsto(); });
        przejdzOknaModulu({"TeWypozyczalnia", "TeWypozyczenia", "TePojazdy", "TeWarsztat_Raporty"});
    }

    // The school's windows over a course, a student with a settlement, a lesson, a teacher and a
    // library copy of the crawl's own; the module windows open again with them in their lists.
    void przejdzOknaSzkoly()
    {
        auto* k = new TKurs();
        k->SetNazwa(QStringLiteral("Angielski B1"));
        k->SetAktywna(true);
        k->SetMaksimumGrupy(10);
        k->SetIloscDniWtygodniu(2);
        k->SetPoIleLekcji(1);
        k->SetCzasLekcji(45);
        k->SetIloscLekcjiKursu(30);
        k->SetDataRozpoczecia(Date());
        BazaOfertySzkoly()->AddItem(k);
        auto* u = new TUczen();
        u->Dane()->SetImie(QStringLiteral("Ola"));
        u->Dane()->SetNazwisko(QStringLiteral("Wrona"));
        u->SetAktywny(true);
        u->SetGUID_Kursu(k->sGUID());
        u->SetNazwaKursu(k->Nazwa());
        u->SetCenaKursu(Currency::fromInt(900));
        u->DodajRozliczenie(QStringLiteral("Rata 1 z 1"), Currency::fromInt(900), Date(), false);
        BazaUczniowSzkoly()->AddItem(u);
        auto* z = new TZajecia();
        z->SetData(Date());
        z->SetGodzina(1700);
        z->SetIleLekcji(1);
        z->SetKurs(k->Nazwa());
        z->DodajObecnosc(QStringLiteral("Ola"), QStringLiteral("Wrona"), true);
        BazaPlanuSzkoly()->AddItem(z);
        auto* b = new TKsiazka();
        b->SetTytul(QStringLiteral("Lalka"));
        b->SetAutor(QStringLiteral("Bolesław Prus"));
        b->SetISBN(QStringLiteral("83-01-00000-7"));
        b->SetNumer(QStringLiteral("B-1"));
        BazaBiblioteki()->AddItem(b);
        wykonaj(QStringLiteral("Szkoła / Kurs"), [k] { k->EdytujProsto(); });
        wykonaj(QStringLiteral("Szkoła / Uczeń szkoły"), [u] { u->EdytujProsto(); });
        wykonaj(QStringLiteral("Szkoła / Zajęcia"), [z] { z->EdytujProsto(); });
        wykonaj(QStringLiteral("Szkoła / Książka"), [b] { b->EdytujProsto(); });
        wykonaj(QStringLiteral("Szkoła / Prowadzący"), [] {
            TProwadzacy p;
            p.EdytujProsto();
        });
        menuTabel = true;
        przejdzOknaModulu({"TeSzkola_Kursy", "TeUczniowie", "TeSzkola_PlanZajec", "TeBiblioteka"});
        menuTabel = false;
        przejdzOknoEdycji(new TeUczen(*u), QStringLiteral("Szkoła / Uczeń szkoły (okno)"));
    }

    // The office records' windows over a policy, a complaint and a consignment item of the
    // crawl's own; the module windows open again with them in their lists.
    void przejdzOknaBiura()
    {
        auto* p = new TPolisa();
        p->SetNumer(QStringLiteral("PZU/1"));
        p->SetSprzedana(true);
        p->SetTerminOd(Date() - 30);
        p->SetTerminDo(Date() + 300);
        p->Klient()->SetFirma(QStringLiteral("Klient Polisy"));
        BazaPolis()->AddItem(p);
        auto* r = new TReklamacja();
        r->SetTowar(QStringLiteral("Pralka"));
        BazaReklamacji()->AddItem(r);
        auto* k = new TKomis();
        k->SetNazwa(QStringLiteral("Zegar"));
        k->SetCena(Currency::fromInt(100));
        BazaKomisu()->AddItem(k);
        auto* d = new TDokument();
        d->SetNazwa(QStringLiteral("Pismo"));
        BazaDokumentow()->AddItem(d);
        wykonaj(QStringLiteral("Polisy / Polisa"), [p] { p->EdytujProsto(); });
        wykonaj(QStringLiteral("Reklamacje / Zgłoszenie reklamacyjne"), [r] { r->EdytujProsto(); });
        wykonaj(QStringLiteral("Komis / Umowa komisowa"), [k] { k->EdytujProsto(); });
        wykonaj(QStringLiteral("Dokumenty / Dokument"), [d] { d->EdytujProsto(); });
        // a book with an item and an outgoing entry, so the post's windows open over them
        auto* z = new TZbiorowka();
        z->SetNumer(QStringLiteral("1"));
        auto* poz = new TPozycjaZbiorowki(0, z);
        poz->SetSML(QStringLiteral("M"));
        poz->Adresat()->SetFirma(QStringLiteral("Adresat Listu"));
        z->Pozycje()->Add(poz);
        BazaZbiorowek()->AddItem(z);
        auto* kor = new TKorespondencja();
        kor->SetWychodzaca(true);
        kor->SetList(true);
        kor->SetNumer(QStringLiteral("Kor-W/1"));
        kor->SetDotyczy(QStringLiteral("Umowa"));
        BazaKorespondencji()->AddItem(kor);
        wykonaj(QStringLiteral("Poczta / Zbiorówka"), [z] { z->EdytujProsto(); });
        wykonaj(QStringLiteral("Poczta / Pozycja zbiorówki"), [poz] { poz->EdytujProsto(); });
        wykonaj(QStringLiteral("Korespondencja / Edycja korespondencji"), [kor] { kor->EdytujProsto(); });
        przejdzOknaModulu({"TePolisy", "TeDokumenty", "TeReklamacje", "TeKomis", "TePoczta_Papierowa", "TeKorespondencje", "TeMarza"},
                          true);
    }

    // The identity's scheduler before the menu is walked: entries of today (one a reminder, one
    // repeating weekly), a case received today with a deadline and a letter, a visit of today with
    // its next contact and an open repair order due today, so the events list, the day plan, the
    // reminders, the calendar and the cases list each open with rows.
    // A hotel with four rooms and guests staying this week, so that its windows (and their
    // pictures) show a working front desk from the first item that opens them.
    void zasiejHotel()
    {
        THotel* h = BiezacyHotel();
        h->SetNazwaHotelu(QStringLiteral("Pod Lipą"));
        h->SetCena1(Currency::fromInt(150));
        h->SetCena2(Currency::fromInt(200));
        h->SetStawkaVAT(Currency::fromInt(8));
        h->SetNazwa_UslugaPodstawowa(QStringLiteral("Usługa hotelowa"));
        struct Pokoj {
            const char* numer;
            const char* nazwa;
            int lozek, pietro;
        };
        for (const Pokoj& d : {Pokoj{"101", "Jaśminowy", 2, 1}, Pokoj{"102", "Różany", 2, 1}, Pokoj{"103", "Lipowy", 1, 1},
                               Pokoj{"201", "Apartament Słoneczny", 4, 2}}) {
            auto* p = new TPokoj();
            p->SetNumer(QString::fromLatin1(d.numer));
            p->SetNazwa(QString::fromUtf8(d.nazwa));
            p->SetIleLozek(d.lozek);
            p->SetPietro(d.pietro);
            BazaPokoi()->AddItem(p);
        }
        struct Pobyt {
            const char* pokoj;
            int od, dni, osob;
            const char* imie;
            const char* nazwisko;
            bool zameldowany;
        };
        const TDateTime dzis = Date();
        for (const Pobyt& d : {Pobyt{"103", -2, 4, 1, "Anna", "Wiśniewska", true}, Pobyt{"201", 0, 5, 3, "Jerzy", "Kołodziej", false},
                               Pobyt{"101", 2, 3, 2, "Zofia", "Łęcka", false}, Pobyt{"102", 5, 2, 2, "Marek", "Żurawski", false}}) {
            auto* r = new TRezerwacja();
            r->SetNrPokoju(QString::fromLatin1(d.pokoj));
            r->SetDataPrzyjazdu(dzis + d.od);
            r->SetIleDni(d.dni);
            r->SetIleOsob(d.osob);
            r->SetPotwierdzona(true);
            r->SetZrealizowana(d.zameldowany);
            r->SetCenaZaDobe(Currency::fromInt(d.osob > 1 ? 200 : 150));
            r->Klient()->SetImie(QString::fromUtf8(d.imie));
            r->Klient()->SetNazwisko(QString::fromUtf8(d.nazwisko));
            BazaRezerwacji()->AddItem(r);
        }
    }

    void zasiejTerminarz()
    {
        const TDateTime dzis = Date();
        spotkanie = TTerminarz::CreateNaDzien(0, dzis + 9.5 / 24, nullptr);
        spotkanie->SetCo(QStringLiteral("Spotkanie z klientem"));
        spotkanie->SetKto(QStringLiteral("Józef Żółć"));
        spotkanie->SetGdzie(QStringLiteral("Łódź, Piotrkowska 1"));
        spotkanie->SetCzasTrwania(1.25 / 24);
        spotkanie->SetPrzypomnij(true);
        spotkanie->SetKwota(Currency::fromInt(200));
        BazaTerminarza()->AddItem(spotkanie);
        cotygodniowe = TTerminarz::CreateNaDzien(0, dzis - 7 + 8.0 / 24, nullptr);
        cotygodniowe->SetCo(QStringLiteral("Narada zespołu"));
        cotygodniowe->SetPowtarzanie(true);
        cotygodniowe->SetJakPowtarzac(jpCoTydzien);
        BazaTerminarza()->AddItem(cotygodniowe);
        sprawa = new TSprawa();
        sprawa->SetNumer(QStringLiteral("S/1/2026"));
        sprawa->SetSygnatura(QStringLiteral("I C 123/26"));
        sprawa->SetOpis(QStringLiteral("Zapłata za dostawę"));
        sprawa->SetTermin(dzis + 14.0 / 24);
        sprawa->Klient()->SetFirma(QStringLiteral("Klient Kancelarii"));
        rozprawa = TTerminarz::CreateNaDzien(1, dzis + 11.0 / 24, sprawa);
        rozprawa->SetCo(QStringLiteral("Rozprawa"));
        rozprawa->SetGdzie(QStringLiteral("Sąd Rejonowy"));
        sprawa->Terminy()->Add(rozprawa);
        auto* pozew = new TDokument(0, sprawa);
        pozew->SetNazwa(QStringLiteral("Pozew"));
        sprawa->Pisma()->Add(pozew);
        BazaSpraw()->AddItem(sprawa);
        WizytaDzisiaj(dzis, 15.0);
        auto* zlecenie = new TWarsztat();
        zlecenie->SetNumer(QStringLiteral("W/2"));
        zlecenie->SetTerminWykonania(dzis + 13.0 / 24);
        BazaZlecenWarsztatowych()->AddItem(zlecenie);
    }
    // The entry window and the case window over the identity's own records, and the day plan,
    // which only the events list opens, walked as a tab of its own.
    void przejdzOknaTerminarza()
    {
        if (!spotkanie || !rozprawa || !sprawa)
            return;
        wykonaj(QStringLiteral("Terminarz / Zdarzenie"), [this] { spotkanie->EdytujProsto(); });
        wykonaj(QStringLiteral("Terminarz / Termin sprawy"), [this] { rozprawa->EdytujProsto(); });
        wykonaj(QStringLiteral("Terminarz / Sprawa"), [this] { sprawa->EdytujProsto(); });
        przejdzOknaModulu({"TePlanDnia", "TeTerminarz", "TeSprawy"}, true);
        przejdzMenuZdarzen();
    }
    // The events list on today, its list menu pressed on the row of the weekly entry that falls
    // on today, as a user edits or deletes the entry from there.
    void przejdzMenuZdarzen()
    {
        if (!cotygodniowe)
            return;
        const int zakladek = okno->pc->count();
        wykonaj(QStringLiteral("Okno / TeZdarzenia"), [] { UruchomOkno(QStringLiteral("TeZdarzenia")); });
        QPointer<TeZdarzenia> lista = okno->findChild<TeZdarzenia*>();
        if (lista && okno->pc->count() > zakladek) {
            lista->belka->UstawOkres(Date(), Date());
            QSet<QAction*> zrobione;
            przejdzMenu(lista->pmDzis, QStringLiteral("Zakładka Zdarzenia / menu siatki sg na wpisie cotygodniowym"), zrobione,
                        [this, lista] {
                            if (!lista)
                                return false;
                            const int wiersz = lista->sg->RowOfObject(cotygodniowe);
                            if (wiersz >= lista->sg->FirstDataRow())
                                lista->sg->SetRow(wiersz);
                            return true;
                        });
        } else {
            bledy << QStringLiteral("Okno / TeZdarzenia: lista zdarzeń nie otworzyła się jako zakładka");
        }
        zamknijZakladki();
    }

    // The purchase-side editors open over documents of the lists the crawl's empty identity has
    // none of: a new purchase, a stored cost, an RR invoice and a contractor's data beyond KSeF.
    void przejdzDokumentyZakupu()
    {
        const QString p = QStringLiteral("Zakupy i koszty / ");
        wykonaj(p + QStringLiteral("Zakup towarów handlowych"), [] {
            TFaZakupowa z;
            z.EdytujProsto();
        });
        auto* k = new TFaKosztowa();
        k->SetNrObcegoDokumentu(QStringLiteral("FV 1/2026"));
        k->Nabywca()->SetFirma(QStringLiteral("Dostawca prądu sp. z o.o."));
        BazaKosztow()->AddItem(k);
        wykonaj(p + QStringLiteral("Koszt"), [k] { k->EdytujProsto(); });
        przejdzOknaModulu({"TeKoszty", "TeZakupy"});
        auto* rr = new TFakturaRR();
        rr->SetDataWystawienia(Date());
        rr->Nabywca()->SetFirma(QStringLiteral("Jan Rolnik"));
        rr->Nabywca()->SetPESEL(QStringLiteral("44051401359"));
        BazaFakturRR()->AddItem(rr);
        wykonaj(QStringLiteral("Faktury RR / Faktura RR"), [rr] { rr->EdytujProsto(); });
        wykonaj(QStringLiteral("Faktury RR / Nowa faktura RR"), [] {
            TFakturaRR n;
            n.EdytujProsto();
        });
        wykonaj(QStringLiteral("Kontrahenci / Dane poza KSEF"), [] {
            TKontrahent kontrahent;
            kontrahent.Dane()->SetFirma(QStringLiteral("Gęśla Jaźń s.c."));
            kontrahent.EdytujDanePozaKSEF();
        });
        // the person of a contract, as its editor's person panel opens it
        wykonaj(QStringLiteral("Umowy / Dane osoby"), [] {
            TDane osoba;
            osoba.SetImie(QStringLiteral("Żaneta"));
            osoba.SetNazwisko(QStringLiteral("Gęślicka"));
            osoba.SetAdres(QStringLiteral("ul. Długa 5/3"));
            TeDaneOsoby::EdytujOsobe(osoba);
        });
    }

    // ---- the popup menus of the plain lists ----

    // A list window whose list is a plain table keeps its popup menu as a menu of the window:
    // its items act on the chosen row, so the first row of each of its tables is chosen as a
    // user clicks one before the right click (a refill or a closed dialog may have lost it).
    static void wybierzPierwszeWierszeTabel(QWidget* forma)
    {
        for (QAbstractItemView* t : forma->findChildren<QAbstractItemView*>()) {
            if (!t->isVisibleTo(forma) || !t->model() || t->model()->rowCount() == 0 || t->selectionMode() == QAbstractItemView::NoSelection)
                continue;
            if (!t->selectionModel() || !t->selectionModel()->hasSelection() || !t->currentIndex().isValid()) {
                int k = 0;
                if (auto* tabela = qobject_cast<QTableView*>(t))
                    while (k < t->model()->columnCount() - 1 && tabela->isColumnHidden(k))
                        ++k;
                t->setCurrentIndex(t->model()->index(0, k));
            }
        }
    }
    // Every item of the window's own popup menus (the menus that are its direct children),
    // pressed on the first row of its lists.
    void przejdzMenuListy(const QPointer<TwoxForm>& forma, const QString& gdzie, const std::function<bool()>& naMiejscu)
    {
        if (!forma)
            return;
        QList<QPointer<QMenu>> menu;
        for (QMenu* m : forma->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
            menu << m;
        QSet<QAction*> zrobione;
        const QPointer<QWidget> okienko(forma.data());
        const auto naWierszu = [naMiejscu, okienko] {
            if (!naMiejscu() || !okienko)
                return false;
            wybierzPierwszeWiersze(okienko);
            wybierzPierwszeWierszeTabel(okienko);
            return true;
        };
        for (const QPointer<QMenu>& m : menu)
            if (m && naWierszu())
                przejdzMenu(m, gdzie + QStringLiteral(" / menu listy"), zrobione, naWierszu);
    }
    // The list windows opened by their class as tabs: each walked as a tab, then its own popup
    // menus pressed row by row.
    void przejdzOknaZMenuListy(std::initializer_list<const char*> klasy)
    {
        for (const char* klasa : klasy) {
            const int zakladek = okno->pc->count();
            wykonaj(QStringLiteral("Okno / ") + QString::fromLatin1(klasa), [klasa] { UruchomOkno(QString::fromLatin1(klasa)); });
            if (okno->pc->count() > zakladek)
                if (QPointer<TwoxTabSheet> nowa = okno->pc->GetActiveTabSheet()) {
                    if (QPointer<TwoxForm> forma = nowa->Form())
                        wybierzPierwszeWierszeTabel(forma);
                    przejdzZakladke(nowa);
                    if (nowa)
                        if (QPointer<TwoxForm> forma = nowa->Form())
                            przejdzMenuListy(forma, QStringLiteral("Zakładka ") + okno->pc->tabText(okno->pc->indexOf(nowa)),
                                             [this, forma, nowa] {
                                                 if (!forma || !nowa)
                                                     return false;
                                                 if (okno->pc->currentWidget() != nowa)
                                                     okno->pc->setCurrentWidget(nowa);
                                                 return true;
                                             });
                }
            zamknijZakladki();
        }
    }

    // The sales lists over an invoice kept in KSeF, one outside it and two receipts (a fiscal
    // one with the buyer's NIP and a plain one), each with a line.
    void przejdzListySprzedazy()
    {
        auto linia = [](TFaktura& d, const QString& nazwa, int cena, int stawka) {
            auto* t = new TTowar(0, &d);
            t->SetNazwa(nazwa);
            t->Setjm(QStringLiteral("szt"));
            t->SetIlosc(Currency::fromInt(1));
            t->SetCena(Currency::fromInt(cena));
            t->SetStawkaVAT(Currency::fromInt(stawka));
            d.DodajPozycje(t);
        };
        for (const bool ksef : {true, false}) {
            auto* f = new TFaktura();
            f->SetMaBycKSEF(ksef);
            f->SetNumer(ksef ? QStringLiteral("FV/1/2026") : QStringLiteral("FV/2/2026"));
            f->SetDataWystawienia(Date());
            f->SetDataSprzedazy(Date());
            f->Nabywca()->SetFirma(QStringLiteral("Gęśla Jaźń s.c."));
            f->Nabywca()->SetAdres(QStringLiteral("ul. Długa 5"));
            f->Nabywca()->SetKod(QStringLiteral("80-831"));
            f->Nabywca()->SetMiasto(QStringLiteral("Gdańsk"));
            f->Nabywca()->SetNIP(QStringLiteral("7251801126"));
            linia(*f, QStringLiteral("Usługa księgowa"), 100, 23);
            BazaFaktur()->AddItem(f);
        }
        auto* fiskalny = TParFiskalny::CreateZNIP(QStringLiteral("7251801126"));
        fiskalny->SetNumer(QStringLiteral("PAR/1/2026"));
        fiskalny->SetDataWystawienia(Date());
        linia(*fiskalny, QStringLiteral("Zeszyt"), 6, 23);
        BazaParagonow()->AddItem(fiskalny);
        auto* zwykly = new TParagon();
        zwykly->SetNumer(QStringLiteral("PAR/2/2026"));
        zwykly->SetDataWystawienia(Date());
        linia(*zwykly, QStringLiteral("Chleb"), 5, 5);
        BazaParagonow()->AddItem(zwykly);
        przejdzOknaZMenuListy({"TeFaktury", "TeParagony"});
        // the administrator's rows are the stored records, these documents among them
        przejdzOknaZMenuListy({"TeAdministratorVelto"});
    }

    // The whole crawl: the main window opens as on a start, every item runs, every tab an item
    // opened is walked and closed again, and at the end the window closes as a user closes it.
    void przejdzProgram()
    {
        straznik.start(QStringLiteral("otwarcie głównego okna"), limitPozycji);
        okno = std::make_unique<TeMain_WOX>();
        okno->show();
        czekaj(300);
        straznik.stop();
        straznikOkien.start();
        obejrzyj(okno.get(), QStringLiteral("TeMain_WOX"));
        zasiejTerminarz();
        zasiejHotel();
        if (!folderZrzutow.isEmpty())
            if (QScreen* s = okno->screen())
                s->grabWindow(0).save(folderZrzutow + QStringLiteral("/ekran.png"), "PNG");

        // the crawl starts with no tab, so an item that opens a tab open at start is seen opening it
        zamknijZakladki();
        // the status bar's own buttons
        for (T_woxLabel* l : okno->sb->findChildren<T_woxLabel*>())
            if (l->isVisible() && l->isEnabled() && l->IsClickable() && l->OnClick)
                wykonaj(QStringLiteral("Pasek stanu / ") + l->Caption(), [l = QPointer<T_woxLabel>(l)] { if (l) l->Click(); });

        const QList<QStringList> sciezki = sciezkiMenuGlownego();
        for (const QStringList& s : sciezki) {
            const QString nazwa = s.join(QStringLiteral(" / "));
            QAction* a = akcjaSciezki(s);
            if (!a) {
                if (!pomijanePozycje.contains(nazwa))
                    bledy << nazwa + QStringLiteral(": pozycja zniknęła z menu");
                continue;
            }
            const int zakladek = okno->pc->count();
            wykonaj(nazwa, [a = QPointer<QAction>(a)] { if (a) a->trigger(); }, a->isCheckable() ? a : nullptr);
            if (okno->pc->count() > zakladek) {
                TwoxTabSheet* nowa = okno->pc->GetActiveTabSheet();
                if (nowa) {
                    przejdzZakladke(nowa);
                    if (!tabMenuPrzejrzane) {
                        // the tab menu needs a tab to act on
                        tabMenuPrzejrzane = true;
                        QSet<QAction*> zrobione;
                        QList<QAction*> bezZamykania;
                        auto* menu = new QMenu;
                        for (QAction* t : okno->pmPC->actions())
                            if (t != okno->miZamknijZakladke && t != okno->miZamkniWszystkiejZakladki)
                                menu->addAction(t);
                        Q_EMIT okno->pmPC->aboutToShow();
                        przejdzMenu(menu, QStringLiteral("Menu zakładki"), zrobione, [] { return true; });
                        delete menu;
                        wykonaj(QStringLiteral("Menu zakładki / Zamknij zakładkę"), [this] { okno->miZamknijZakladke->trigger(); });
                    }
                }
                zamknijZakladki();
            }
        }
        przejdzFaktureKSEF();
        przejdzPaczkiKSEF();
        przejdzOknaDebugowania();
        przejdzKsiegiPodatkowe();
        przejdzDeklaracjeIZadania();
        przejdzKaseIBank();
        przejdzOknaTowarow();
        przejdzDowodIWyborNawigacji();
        przejdzOknaGabinetu();
        przejdzOknaHotelu();
        przejdzOknaRecepcji();
        przejdzOknaWspolnot();
        przejdzOknaLokali();
        przejdzOknaNaliczen();
        przejdzOknaLicznikow();
        przejdzOknaSzkoly();
        przejdzOknaWarsztatu();
        przejdzOknaSerwisu();
        przejdzOknaOpon();
        przejdzOknaWypozyczalni();
        przejdzOknaBiura();
        przejdzOknaTerminarza();
        przejdzOknaAbonamentow();
        przejdzDokumentyZakupu();
        przejdzMenuSrodkaIPoczty();
        przejdzListySprzedazy();
        straznikOkien.stop();
        sprawdzNiedostepne();

        straznik.start(QStringLiteral("zamknięcie głównego okna"), limitPozycji);
        okno->close();
        czekaj(100);
        straznik.stop();
        if (!okno->Zamkniete() && okno->isVisible())
            bledy << QStringLiteral("główne okno nie zamknęło się tak, jak zamyka je użytkownik");
    }

    // ---- the asset editor's and the e-mail settings' own menus ----

    // Both windows open modally from their lists, where the crawl only looks at them: here each
    // is shown over a record of the identity and its menus' items are pressed, the dialogs they
    // open answered as everywhere else.
    void przejdzMenuSrodkaIPoczty()
    {
        auto* s = new TSrodekTrwaly();
        s->SetNumerKST(QStringLiteral("491"));
        s->SetNazwa(QStringLiteral("Zestaw komputerowy"));
        s->SetNumerInwentarzowy(QStringLiteral("INW/1"));
        s->SetWartoscPoczatkowa(Currency::fromInt(12000));
        s->SetStawkaRocznaWgKST(Currency::fromInt(20));
        s->SetPrzyjety(true);
        s->SetDataPrzyjecia(StartOfMonth(Date()) - 40);
        s->PrzeliczPlan();
        BazaSrodkowTrwalych()->AddItem(s);
        {
            const QString p = QStringLiteral("Środek trwały / ");
            QPointer<TeSrodekTrwaly> edytor = new TeSrodekTrwaly;
            edytor->Ustaw(s);
            edytor->show();
            czekaj(50);
            obejrzyj(edytor, nazwaOkna(edytor));
            // a list refilled by an item is something the user sees, as in a tab
            for (TwoxGrid* g : edytor->findChildren<TwoxGrid*>())
                g->BindPanel(&listy, false);
            // the booking page with its first month chosen, as a user opens "Więcej" there
            for (int i = 0; i < edytor->pcStrony->count(); ++i)
                if (edytor->pcStrony->widget(i)->isAncestorOf(edytor->sgKsiegowanie))
                    edytor->pcStrony->setCurrentIndex(i);
            QSet<QAction*> zrobione;
            const auto naMiejscu = [edytor] {
                if (!edytor || !edytor->isVisible())
                    return false;
                wybierzPierwszeWiersze(edytor);
                return true;
            };
            const std::pair<const char*, QMenu*> menu[] = {{"Faktura nabycia", edytor->pmZakup},
                                                           {"Faktura sprzedaży", edytor->pmSprzedaz},
                                                           {"Więcej", edytor->pmKsiegowanie}};
            for (const auto& [etykieta, m] : menu)
                if (m && naMiejscu())
                    przejdzMenu(m, p + QString::fromUtf8(etykieta), zrobione, naMiejscu);
            delete edytor.data();
            sprawdzPrzejrzane({p + QStringLiteral("Faktura nabycia / Usuń powiązanie"),
                               p + QStringLiteral("Faktura sprzedaży / Faktura sprzedaży..."),
                               p + QStringLiteral("Więcej / Przygotuj dowód wewnętrzny"), p + QStringLiteral("Więcej / Drukuj wykaz odpisów")});
        }
        {
            const QString p = QStringLiteral("Ustawienia e-mail / ");
            {
                TKontoPocztowe k(QStringLiteral("biuro@firma.test"));
                k.Serwer = QStringLiteral("127.0.0.1");
                k.Port = QStringLiteral("9");
                k.Login = QStringLiteral("biuro@firma.test");
                k.SetHaslo(QStringLiteral("hasło"));
            }
            TKontoPocztowe::ZwolnijKonta();
            QPointer<TeEmail_Ustawienia> ustawienia = new TeEmail_Ustawienia;
            ustawienia->show();
            czekaj(50);
            obejrzyj(ustawienia, nazwaOkna(ustawienia));
            for (TwoxGrid* g : ustawienia->findChildren<TwoxGrid*>())
                g->BindPanel(&listy, false);
            QSet<QAction*> zrobione;
            przejdzMenu(ustawienia->pm, p + QStringLiteral("Więcej"), zrobione, [ustawienia] {
                if (!ustawienia || !ustawienia->isVisible())
                    return false;
                wybierzPierwszeWiersze(ustawienia);
                return true;
            });
            delete ustawienia.data();
            TKontoPocztowe::ZwolnijKonta();
            sprawdzPrzejrzane({p + QStringLiteral("Więcej / Nowe konto"), p + QStringLiteral("Więcej / Zmień"),
                               p + QStringLiteral("Więcej / Ustaw jako domyślne konto e-mail dla tej tożsamości"),
                               p + QStringLiteral("Więcej / Usuń"), p + QStringLiteral("Więcej / Wyślij e-mail")});
        }
    }
    // A window closed early by an item leaves the rest of its menu unpressed: that is a fault too.
    void sprawdzPrzejrzane(const QStringList& pozycje)
    {
        for (const QString& p : pozycje)
            if (!wykonane.contains(p))
                bledy << p + QStringLiteral(": pozycja nie została naciśnięta");
    }

    // An item that says its window is not there yet, while the same window exists (registered
    // or seen opening from another item), tells the user something untrue.
    void sprawdzNiedostepne()
    {
        QSet<QString> klasy = klasyOtwarte;
        for (const QString& k : ZarejestrowaneOkna())
            klasy.insert(k);
        for (const auto& [pozycja, tekst] : niedostepne)
            for (const QString& k : klasy)
                if (const QString n = NazwaKlasyOkna(k); !n.isEmpty() && tekst.endsWith(QStringLiteral(": ") + n)) {
                    bledy << pozycja + QStringLiteral(": mówi, że okna „%1” jeszcze nie ma, a okno %2 istnieje i otwiera się z innego miejsca")
                                           .arg(n, k);
                    break;
                }
    }

    // ---- identities through the window ----

    // Yes to the questions the identity steps ask on purpose, the ordinary answer to any other;
    // every text is kept.
    class OdpowiedziTozsamosci : public platform::MessageUi {
    public:
        explicit OdpowiedziTozsamosci(QStringList& teksty) : teksty_(teksty) {}
        bool show(const platform::MessageRequest& r) override
        {
            teksty_ << r.text;
            if (r.kind != platform::MessageKind::Question)
                return true;
            return r.text.startsWith(QStringLiteral("Czy na pewno utworzyć tożsamość bez firmy?"))
                   || r.text.startsWith(QStringLiteral("Czy przełączyć program na tożsamość"));
        }

    private:
        QStringList& teksty_;
    };

    // Runs the step once a window of that class is the modal one: the step before opens it
    // and waits in the window's own event loop. A window that never comes is a fault.
    template <class Okno> void gdyOtwarte(const QString& nazwa, std::function<void(Okno*)> krok)
    {
        auto* zegar = new QTimer;
        auto start = std::make_shared<QElapsedTimer>();
        start->start();
        zegar->setInterval(20);
        QObject::connect(zegar, &QTimer::timeout, zegar, [this, zegar, start, nazwa, krok] {
            auto* o = qobject_cast<Okno*>(QApplication::activeModalWidget());
            if (!o && start->elapsed() < 10000)
                return;
            zegar->stop();
            zegar->deleteLater();
            if (!o) {
                bledy << nazwa + QStringLiteral(": okno się nie otworzyło");
                return;
            }
            krok(o);
            // a step the window turned down leaves it waiting for a user: a fault, not a hang
            QTimer::singleShot(3000, o, [this, nazwa, okno = QPointer<Okno>(o)] {
                if (!okno || !okno->isVisible())
                    return;
                bledy << nazwa + QStringLiteral(": okno nie zamknęło się po kroku");
                okno->reject();
            });
        });
        zegar->start();
    }
    // "Plik / Tożsamości..." as a user picks it; the window it opened, once its list is filled.
    TeTozsamosci* otworzTozsamosci()
    {
        QAction* a = akcjaSciezki({QStringLiteral("Plik"), QStringLiteral("Tożsamości...")});
        if (!a) {
            bledy << QStringLiteral("Plik / Tożsamości...: brak pozycji w menu");
            return nullptr;
        }
        a->trigger();
        czekaj(150);
        TwoxTabSheet* arkusz = okno->pc->GetActiveTabSheet();
        auto* t = arkusz ? qobject_cast<TeTozsamosci*>(arkusz->Form()) : nullptr;
        if (!t || zakladekTozsamosci() != 1) {
            bledy << QStringLiteral("Plik / Tożsamości...: zakładek tożsamości %1").arg(zakladekTozsamosci());
            return nullptr;
        }
        return t;
    }
    int zakladekTozsamosci() const
    {
        int n = 0;
        for (int i = 0; i < okno->pc->count(); ++i)
            if (auto* s = qobject_cast<TwoxTabSheet*>(okno->pc->widget(i)); s && qobject_cast<TeTozsamosci*>(s->Form()))
                ++n;
        return n;
    }
    static QStringList nazwyNaLiscie(TeTozsamosci* t)
    {
        QStringList n;
        for (int r = t->sg->FirstDataRow(); r <= t->sg->LastDataRow(); ++r)
            if (auto* o = dynamic_cast<TTozsamosc*>(t->sg->GetObject(r)))
                n << o->Nazwa();
        n.sort();
        return n;
    }
    // Chooses the identity's row as a user does and says whether the window took it.
    bool wybierz(TeTozsamosci* t, const QString& nazwa)
    {
        for (int r = t->sg->FirstDataRow(); r <= t->sg->LastDataRow(); ++r)
            if (auto* o = dynamic_cast<TTozsamosc*>(t->sg->GetObject(r)); o && o->Nazwa() == nazwa)
                t->sg->FocusCell(t->sg->FirstDataCol(), r, true);
        TTozsamosc* wybrana = t->WybranaTozsamosc();
        if (!wybrana || wybrana->Nazwa() != nazwa || !t->bPrzelacz->isEnabled()) {
            bledy << QStringLiteral("Tożsamości: nie da się wybrać tożsamości %1").arg(nazwa);
            return false;
        }
        return true;
    }
    // "Przełącz na tę tożsamość": the program closes in order and asks to be started again in
    // the chosen identity; the command line it asks for is the answer.
    QStringList przelacz(TeTozsamosci* t)
    {
        t->bPrzelacz->click();
        czekaj(300);
        if (!okno->Zamkniete())
            bledy << QStringLiteral("Tożsamości: przełączenie nie zamknęło programu");
        const QStringList zlecone = ZleconeUruchomienie();
        AnulujZleconeUruchomienie();
        return zlecone;
    }
    void otworzGlowneOkno()
    {
        okno = std::make_unique<TeMain_WOX>();
        okno->show();
        czekaj(300);
    }
    // The next run in this process, with the command line the switch asked for.
    void uruchomPonownie(const QStringList& argumenty)
    {
        okno.reset();
        zwolnijStart();
        przygotujStart(QStringList{QStringLiteral("woxvelto")} + argumenty);
        otworzGlowneOkno();
    }

    // Two identities and a third made through the window: new, choose, close, choose again,
    // switch; the run started in the new identity switches back to the first one.
    void przejdzTozsamosci()
    {
        // the questions of these steps are answered yes, as the user who asked for them would;
        // every other box is read and closed as the crawl does
        OdpowiedziTozsamosci odpowiedzi(komunikaty);
        platform::setMessageUi(&odpowiedzi);
        struct Przywroc {
            ~Przywroc() { platform::setMessageUi(&ScriptedMessages::instance()); }
        } przywroc;
        straznik.start(QStringLiteral("tożsamości: pierwsze uruchomienie"), limitPozycji);
        otworzGlowneOkno();
        tozsamosci << QStringLiteral("bieżąca ") + WoxApplication()->NazwaTozsamosci();
        TeTozsamosci* t = otworzTozsamosci();
        if (!t)
            return;
        tozsamosci << QStringLiteral("lista ") + nazwyNaLiscie(t).join(QStringLiteral(", "));

        straznik.start(QStringLiteral("tożsamości: nowa"), limitPozycji);
        gdyOtwarte<TeTozsamosc>(QStringLiteral("Nowa tożsamość"), [](TeTozsamosc* d) {
            d->eNazwa->setText(trzeciaTozsamosc);
            d->bWygeneruj->click();
        });
        t->bNowaTozsamosc->click();
        czekaj(150);
        tozsamosci << QStringLiteral("po nowej ") + nazwyNaLiscie(t).join(QStringLiteral(", "));
        if (!wybierz(t, trzeciaTozsamosc))
            return;

        straznik.start(QStringLiteral("tożsamości: zamknięcie i ponowne otwarcie"), limitPozycji);
        okno->miZamknijZakladke->trigger();
        czekaj(150);
        if (zakladekTozsamosci() != 0)
            bledy << QStringLiteral("Tożsamości: zakładka nie zamknęła się");
        t = otworzTozsamosci();
        if (!t || !wybierz(t, trzeciaTozsamosc))
            return;

        straznik.start(QStringLiteral("tożsamości: przełączenie"), limitPozycji);
        const QStringList doTrzeciej = przelacz(t);
        tozsamosci << QStringLiteral("zlecone ") + doTrzeciej.join(QLatin1Char(' '));
        straznik.start(QStringLiteral("tożsamości: uruchomienie w nowej"), limitPozycji);
        uruchomPonownie(doTrzeciej);
        TqWox_dm* dm = qWox_dmJesliJest();
        tozsamosci << QStringLiteral("bieżąca ") + WoxApplication()->NazwaTozsamosci();
        tozsamosci << QStringLiteral("baza ") + (dm && dm->SQLGotowy() ? QFileInfo(dm->PlikBazy()).dir().dirName() : QString());
        t = otworzTozsamosci();
        if (!t || !wybierz(t, pierwszaTozsamosc))
            return;
        straznik.start(QStringLiteral("tożsamości: przełączenie z powrotem"), limitPozycji);
        tozsamosci << QStringLiteral("zlecone ") + przelacz(t).join(QLatin1Char(' '));
        straznik.stop();
    }

    static inline const QString pierwszaTozsamosc = QStringLiteral("Firma Żółta");
    static inline const QString drugaTozsamosc = QStringLiteral("Druga Łódź");
    static inline const QString trzeciaTozsamosc = QStringLiteral("Trzecia Źródlana");

    ObserwatorListy listy;
    QSet<QString> klasyOtwarte;
    QList<QPair<QString, QString>> niedostepne;
    QByteArray poprzedniKorzen;
    std::function<void(const QString&)> poprzedniStatus;
    int statusow = 0;
    std::unique_ptr<TeMain_WOX> okno;
    ZapisOtwieranychAdresow adresy;
    StraznikPozycji straznik;
    QTimer straznikOkien;
    QTimer straznikKopii;
    QPointer<QWidget> odkladana;
    QPointer<QWidget> ostatnieModalne;
    int prob = 0;
    int zdarzenia = 0;
    int komunikatyZrzucone = 0;
    bool tabMenuPrzejrzane = false;
    bool zrzutTrwa = false;
    QString folderZrzutow;
    QStringList komunikaty, bledy, geometria, pominiete, wykonane, otwarte, tozsamosci, klasy;
    // faults of the party panels seen, and every panel seen (window class / panel)
    QStringList panele, paneleWidziane;
    // the popup menus of the lists are pressed too (the medical office's and the school's windows)
    bool menuTabel = false;
    QSet<QString> obejrzane;
    TTerminarz* spotkanie = nullptr;
    TTerminarz* cotygodniowe = nullptr;
    TTerminarz* rozprawa = nullptr;
    TSprawa* sprawa = nullptr;
};

void zapiszWynik(std::initializer_list<std::pair<const char*, const QStringList*>> sekcje)
{
    QFile plik(qEnvironmentVariable("WOX_PRZEGLAD_WYNIK"));
    ASSERT_TRUE(plik.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QTextStream out(&plik);
    out.setEncoding(QStringConverter::Utf8);
    for (const auto& [nazwa, linie] : sekcje) {
        out << '[' << nazwa << "]\n";
        for (const QString& l : *linie)
            out << QString(l).replace(QLatin1Char('\n'), QLatin1Char(' ')) << '\n';
    }
}

// The crawl itself: run in a child process by the tests below, it writes what it found into
// the file named by WOX_PRZEGLAD_WYNIK.
TEST_F(PrzegladMenu, DISABLED_PrzegladWProcesiePotomnym)
{
    przejdzProgram();
    zapiszWynik({{"wykonane", &wykonane}, {"pominiete", &pominiete}, {"bledy", &bledy}, {"geometria", &geometria},
                 {"otwarte", &otwarte}, {"klasy", &klasy}, {"panele", &panele}, {"paneleWidziane", &paneleWidziane}});
}

// The identities through the window, in a child process of its own like the crawl.
TEST_F(PrzegladMenu, DISABLED_TozsamosciWProcesiePotomnym)
{
    przejdzTozsamosci();
    zapiszWynik({{"tozsamosci", &tozsamosci}, {"bledy", &bledy}, {"komunikaty", &komunikaty}});
}

} // namespace

WOX_TEST_CHILD(przeglad_menu)
{
    int argc = 1;
    char nazwa[] = "test_start";
    char* argv[] = {nazwa, nullptr};
    testing::InitGoogleTest(&argc, argv);
    GTEST_FLAG_SET(filter, qEnvironmentVariable("WOX_PRZEGLAD_TEST").toStdString());
    GTEST_FLAG_SET(also_run_disabled_tests, true);
    testenv::startTest();
    return RUN_ALL_TESTS();
}

namespace {

struct WynikPrzegladu {
    QMap<QString, QStringList> sekcje;
    QString blad;
};

// Who runs the crawl: the user the tests run as, or an ordinary user. Run as root (as CI runs
// the tests), the ordinary user is `nobody`, as for the test database server.
enum class KtoPrzeglada { TenSam, ZwyklyUzytkownik };

bool jakoNobody(KtoPrzeglada kto) { return kto == KtoPrzeglada::ZwyklyUzytkownik && ::geteuid() == 0; }

// A folder `nobody` can write: the result and the screen file of its crawl.
QString folderDlaNobody()
{
    QByteArray wzor = QFile::encodeName(QDir::tempPath() + QStringLiteral("/woxtest-przeglad-XXXXXX"));
    if (!::mkdtemp(wzor.data()))
        return QString();
    const passwd* pw = ::getpwnam("nobody");
    if (!pw || ::chown(wzor.constData(), pw->pw_uid, pw->pw_gid) != 0) {
        QDir(QFile::decodeName(wzor)).removeRecursively();
        return QString();
    }
    return QFile::decodeName(wzor);
}

// Each crawl runs once per process and user, in a child of its own: it leaves no state behind, a
// crash or hang ends the child, not the tests, and under Qt's offscreen platform it gets the
// screen of an ordinary office computer (1366×768) instead of the platform's small default.
// The child prepares the browser engine itself, as the program does: nothing of the parent's
// sandbox setting reaches it.
const QString przegladMenu = QStringLiteral("PrzegladMenu.DISABLED_PrzegladWProcesiePotomnym");

const WynikPrzegladu& wynikPrzegladu(const QString& test = przegladMenu, KtoPrzeglada kto = KtoPrzeglada::TenSam)
{
    static QMap<QString, WynikPrzegladu> wyniki;
    const bool nobody = jakoNobody(kto);
    const QString klucz = test + (nobody ? QStringLiteral(" (nobody)") : QString());
    if (wyniki.contains(klucz))
        return wyniki[klucz];
    WynikPrzegladu* wynik = &wyniki[klucz];
    const QString folder = nobody ? folderDlaNobody() : testenv::makeDir(QStringLiteral("przegląd"));
    if (folder.isEmpty()) {
        wynik->blad = QStringLiteral("nie można przygotować folderu dla użytkownika nobody");
        return *wynik;
    }
    const QString plikWyniku = folder + QStringLiteral("/wynik-") + QString::number(wyniki.size()) + QStringLiteral(".txt");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("WOX_TEST_CHILD"), QStringLiteral("przeglad_menu"));
    env.insert(QStringLiteral("WOX_PRZEGLAD_TEST"), test);
    env.insert(QStringLiteral("WOX_PRZEGLAD_WYNIK"), plikWyniku);
    env.remove(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
    // the child runs its one test whatever shard of the tests its parent runs
    env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    // nobody cannot enter root's test folders: its child makes a root of its own
    if (nobody)
        env.remove(QStringLiteral("WOX_TEST_ROOT"));
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        // Qt reads the platform's arguments as Latin-1: the file lies under an ASCII folder
        const QString ekran = (nobody ? folder : testenv::root()) + QStringLiteral("/ekran-przegladu.json");
        QFile f(ekran);
        if (f.open(QIODevice::WriteOnly))
            f.write(R"({"screens":[{"name":"biuro","x":0,"y":0,"width":1366,"height":768,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})");
        f.close();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + ekran);
    }
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (nobody)
        p.start(QStringLiteral("/usr/sbin/runuser"),
                {QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--"), QCoreApplication::applicationFilePath()});
    else
        p.start(QCoreApplication::applicationFilePath(), {});
    // Pictures of every window on a real window system take longer than the offscreen crawl; the
    // offscreen one alone takes about seven minutes on a quiet eight-core machine now that it walks
    // the lists' popup menus row by row, and a two-core machine runs two crawls side by side.
    const int minuty = qEnvironmentVariableIsEmpty("WOX_SCREENSHOTS") ? 20 : 24;
    const bool skonczyl = p.waitForFinished(minuty * 60000);
    if (!skonczyl) {
        p.kill();
        p.waitForFinished();
    }
    QStringList wyjscie = QString::fromUtf8(p.readAll()).split(QLatin1Char('\n'));
    wyjscie.removeIf([](const QString& l) { return l.startsWith(QLatin1String("This plugin does not support")); });
    const QString ogon = wyjscie.mid(std::max<qsizetype>(0, wyjscie.size() - 40)).join(QLatin1Char('\n'));
    QFile f(plikWyniku);
    if (!skonczyl)
        wynik->blad = QStringLiteral("przegląd nie skończył się w %1 minut(y):\n").arg(minuty) + ogon;
    else if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || !f.open(QIODevice::ReadOnly))
        wynik->blad = QStringLiteral("przegląd nie dobiegł końca (kod %1):\n").arg(p.exitCode()) + ogon;
    else {
        QString biezaca;
        for (const QString& l : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (l.startsWith(QLatin1Char('[')) && l.endsWith(QLatin1Char(']')))
                wynik->sekcje[biezaca = l.mid(1, l.size() - 2)];
            else
                wynik->sekcje[biezaca] << l;
        }
    }
    f.close();
    if (nobody)
        QDir(folder).removeRecursively();
    return *wynik;
}

TEST(PrzegladMenuProgramu, EveryItemOpensSomethingOrSaysItIsNotThereYet)
{
    const WynikPrzegladu& w = wynikPrzegladu();
    ASSERT_TRUE(w.blad.isEmpty()) << w.blad.toStdString();
    const QStringList wykonane = w.sekcje.value(QStringLiteral("wykonane"));
    // the crawl reached the whole menu, the modules and their windows
    EXPECT_GT(wykonane.size(), 40) << wykonane.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(wykonane.filter(QStringLiteral("Zakładka ")).size() > 5) << wykonane.join(QLatin1Char('\n')).toStdString();
    QStringList pominiete = w.sekcje.value(QStringLiteral("pominiete")), pomijane = pomijanePozycje;
    pominiete.sort();
    pomijane.sort();
    EXPECT_EQ(pominiete, pomijane);
    // the items that start the browser engine, which once ended a program run as root
    for (const QString& pozycja : {QStringLiteral("Pomoc / Pomoc techniczna"), QStringLiteral("Pomoc / O programie")})
        EXPECT_TRUE(wykonane.contains(pozycja)) << pozycja.toStdString();
    const QStringList bledy = w.sekcje.value(QStringLiteral("bledy"));
    EXPECT_TRUE(bledy.isEmpty()) << bledy.join(QLatin1Char('\n')).toStdString();
}

TEST(PrzegladMenuProgramu, EveryWindowKeepsItsControlsInsideAndItsHeadersReadable)
{
    const WynikPrzegladu& w = wynikPrzegladu();
    ASSERT_TRUE(w.blad.isEmpty()) << w.blad.toStdString();
    const QStringList otwarte = w.sekcje.value(QStringLiteral("otwarte"));
    EXPECT_GT(otwarte.size(), 5) << otwarte.join(QLatin1Char('\n')).toStdString();
    const QStringList geometria = w.sekcje.value(QStringLiteral("geometria"));
    EXPECT_TRUE(geometria.isEmpty()) << geometria.join(QLatin1Char('\n')).toStdString();
}

// What a person reads in the windows' titles and the menus the crawl opened names records and
// windows in Polish, never by their classes ("Pozycja dokumentu · TFaktura", "… MiesiacVAT").
TEST(PrzegladMenuProgramu, TitlesAndMenusNameNoClasses)
{
    const WynikPrzegladu& w = wynikPrzegladu();
    ASSERT_TRUE(w.blad.isEmpty()) << w.blad.toStdString();
    const QStringList klasy = w.sekcje.value(QStringLiteral("klasy"));
    EXPECT_TRUE(klasy.isEmpty()) << klasy.join(QLatin1Char('\n')).toStdString();
}

// Every party panel in every window the crawl opened offers "Wybierz" and "Edytuj", shown and
// live, whether or not its window finished the panel's set-up; only the panels that their window
// shows with a button left out (the sellers, the new identity's company) lack it.
TEST(PrzegladMenuProgramu, EveryPartyPanelOffersItsButtons)
{
    const WynikPrzegladu& w = wynikPrzegladu();
    ASSERT_TRUE(w.blad.isEmpty()) << w.blad.toStdString();
    const QStringList widziane = w.sekcje.value(QStringLiteral("paneleWidziane"));
    // the crawl met the party panels of the document editors and the cards
    for (const char* panel : {"TeFaktura/pNabywca", "TeFaktura/pSprzedawca", "TeZakup/frame", "TeKoszt/frame"})
        EXPECT_TRUE(widziane.contains(QString::fromLatin1(panel))) << panel << "\n" << widziane.join(QLatin1Char('\n')).toStdString();
    const QStringList panele = w.sekcje.value(QStringLiteral("panele"));
    EXPECT_TRUE(panele.isEmpty()) << panele.join(QLatin1Char('\n')).toStdString();
}

TEST(PrzegladMenuProgramu, ANewIdentityIsMadeChosenAndSwitchedToThroughTheWindowAndBack)
{
    const WynikPrzegladu& w = wynikPrzegladu(QStringLiteral("PrzegladMenu.DISABLED_TozsamosciWProcesiePotomnym"));
    ASSERT_TRUE(w.blad.isEmpty()) << w.blad.toStdString();
    const QStringList bledy = w.sekcje.value(QStringLiteral("bledy"));
    EXPECT_TRUE(bledy.isEmpty()) << bledy.join(QLatin1Char('\n')).toStdString();
    // the program's own words along the way: the new identity was made, each switch was asked
    const QStringList komunikaty = w.sekcje.value(QStringLiteral("komunikaty"));
    EXPECT_EQ(komunikaty.filter(QStringLiteral("Utworzyłem nową tożsamość.")).size(), 1) << komunikaty.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(komunikaty.filter(QStringLiteral("Czy przełączyć program na tożsamość")).size(), 2) << komunikaty.join(QLatin1Char('\n')).toStdString();
    const QStringList kroki{
        QStringLiteral("bieżąca Firma Żółta"),
        QStringLiteral("lista Druga Łódź, Firma Żółta"),
        QStringLiteral("po nowej Druga Łódź, Firma Żółta, Trzecia Źródlana"),
        QStringLiteral("zlecone /velto Trzecia Źródlana"),
        QStringLiteral("bieżąca Trzecia Źródlana"),
        QStringLiteral("baza Trzecia Źródlana"),
        QStringLiteral("zlecone /velto Firma Żółta"),
    };
    EXPECT_EQ(w.sekcje.value(QStringLiteral("tozsamosci")), kroki);
}

} // namespace

namespace {

// The items that start the browser engine end the program when the engine is started wrongly
// for its user (as root it refuses its sandbox and exits): the crawl as the tests' user covers
// root in CI, this one an ordinary user.
TEST(PrzegladMenuProgramu, AnOrdinaryUserRunsEveryItemToo)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the tests run as an ordinary user: the crawl above is that user's";
    if (!QFileInfo::exists(QStringLiteral("/usr/sbin/runuser")) || !::getpwnam("nobody"))
        GTEST_SKIP() << "no runuser or no user nobody on this machine";
    const WynikPrzegladu& w = wynikPrzegladu(przegladMenu, KtoPrzeglada::ZwyklyUzytkownik);
    ASSERT_TRUE(w.blad.isEmpty()) << w.blad.toStdString();
    const QStringList wykonane = w.sekcje.value(QStringLiteral("wykonane"));
    EXPECT_GT(wykonane.size(), 40) << wykonane.join(QLatin1Char('\n')).toStdString();
    for (const QString& pozycja : {QStringLiteral("Pomoc / Pomoc techniczna"), QStringLiteral("Pomoc / O programie")})
        EXPECT_TRUE(wykonane.contains(pozycja)) << pozycja.toStdString();
    const QStringList bledy = w.sekcje.value(QStringLiteral("bledy"));
    EXPECT_TRUE(bledy.isEmpty()) << bledy.join(QLatin1Char('\n')).toStdString();
}

} // namespace
