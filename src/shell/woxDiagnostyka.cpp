#include "shell/woxDiagnostyka.h"

#include "core/Ustawienia.h"
#include "core/WoxFiles.h"
#include "core/woxCompress.h"
#include "core/woxCrypt.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxFolder.h"
#include "core/woxJednostki.h"
#include "core/woxJoin.h"
#include "core/woxOdmiana.h"
#include "core/woxStatus.h"
#include "core/woxSystem.h"
#include "core/woxUtils.h"
#include "core/woxWMI.h"
#include "platform/MessageBoxes.h"
#include "platform/SystemFacts.h"
#include "shell/woxAplikacja.h"
#include "shell/woxOProgramie.h"
#include "shell/woxTozsamosci.h"
#include "shell/woxUstawienia.h"
#include "store/Wox_dm.h"
#include "store/defBaza.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <cmath>
#include <ios>
#include <new>
#include <stdexcept>

// The mail library's version (its header clashes with the build number of the application
// object, so only this function is named here).
QString WersjaChilkat();

TDiagnostykaHooks DiagnostykaHooks;

namespace {

const QString diagNl = QStringLiteral("\r\n");
const QString diagTab = QStringLiteral("\t");
const QString diagKropka = QStringLiteral(" · ");

template <typename T>
T diagHook(const std::function<T()>& hook)
{
    if (!hook)
        return T();
    try {
        return hook();
    } catch (...) {
        return T();
    }
}

// Values joined with blanks, without the blank a separator leaves at the end of a line.
QString diagZlacz(const WoxValues& wartosci)
{
    QString t = JoinScalarValues(wartosci);
    t.replace(QStringLiteral(" \r\n"), QStringLiteral("\r\n"));
    return t.trimmed();
}

QString diagRozmiar(qint64 bajty) { return SizeText(1, QLatin1Char(' '), qMax<qint64>(0, bajty)); }

// Memory this process holds, as the program's memory report gives it.
qint64 diagPamiecZajeta()
{
    if (HeapStatusProc) {
        THeapStatus s;
        HeapStatusProc(s);
        if (s.TotalAllocated > 0)
            return s.TotalAllocated;
    }
    return platform::SystemFacts::processResident();
}

bool diagKomunikatZawiera(const std::exception& e, const char* tekst)
{
    return KomunikatWyjatku(e).contains(QLatin1String(tekst), Qt::CaseInsensitive);
}

QString diagAdres(quint64 adres) { return QStringLiteral("%1").arg(quint32(adres), 8, 16, QLatin1Char('0')).toUpper(); }

struct DiagPliki {
    int ile = 0;
    qint64 rozmiar = 0;
};

// Files of a folder matching ";"-separated masks, each counted once.
DiagPliki diagPlikiFolderu(const QString& folder, const QString& maski, bool podfoldery)
{
    DiagPliki wynik;
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return wynik;
    const QStringList filtry = maski.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    QDirIterator it(folder, filtry, QDir::Files | QDir::Hidden | QDir::NoSymLinks,
                    podfoldery ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    while (it.hasNext()) {
        it.next();
        ++wynik.ile;
        wynik.rozmiar += it.fileInfo().size();
    }
    return wynik;
}

QString diagNazwaBazy(TBazaX1* b)
{
    QString nazwa = b->GetNazwaWyswietlana();
    if (b->JestDodatkowa() && b->Rodzic())
        nazwa = b->Rodzic()->GetNazwaWyswietlana() + QLatin1Char('.') + nazwa;
    return QStringLiteral("-- ") + nazwa;
}

} // namespace

// ---- helpers ----

QString KlasaWyjatku(const std::exception& E)
{
    if (const auto* ex = dynamic_cast<const Exception*>(&E))
        return ex->ClassName();
    if (dynamic_cast<const std::bad_alloc*>(&E))
        return QStringLiteral("EOutOfMemory");
    if (dynamic_cast<const std::out_of_range*>(&E))
        return QStringLiteral("EListError");
    if (dynamic_cast<const std::invalid_argument*>(&E))
        return QStringLiteral("EConvertError");
    if (dynamic_cast<const std::range_error*>(&E) || dynamic_cast<const std::overflow_error*>(&E)
        || dynamic_cast<const std::underflow_error*>(&E) || dynamic_cast<const std::domain_error*>(&E))
        return QStringLiteral("EMathError");
    if (dynamic_cast<const std::ios_base::failure*>(&E))
        return QStringLiteral("EInOutError");
    return QStringLiteral("Exception");
}

QString KomunikatWyjatku(const std::exception& E)
{
    if (const auto* ex = dynamic_cast<const Exception*>(&E))
        return ex->Message();
    return QString::fromLocal8Bit(E.what());
}

QStringList WyjasnienieRekordu(const TRekordWyjatku& r)
{
    QStringList linie;
    const bool zero = r.AdresKodu < 0x10000 || r.Adres == 0;
    if (r.Kod == KodNaruszeniaDostepu) {
        switch (r.Rodzaj) {
        case 0:
            linie << (zero ? QStringLiteral("* Próba odczytu pod niedostępnym adresem. Zapewne wartość wskaźnika NULL, która nie "
                                            "została zweryfikowana.")
                           : QStringLiteral("* Próba odczytu niedostępnych danych. Zapewne wskaźnik już nie jest aktualny. Obiekt "
                                            "mógł zostać zwolniony z pamięci."));
            break;
        case 1:
            linie << (zero ? QStringLiteral("* Próba zapisu pod niedostępnym adresem. Zapewne wartość wskaźnika NULL, która nie "
                                            "została zweryfikowana.")
                           : QStringLiteral("* Próba zapisu niedostępnych danych. Zapewne wskaźnik już nie jest aktualny. Obiekt "
                                            "mógł zostać zwolniony z pamięci."));
            break;
        case 8:
            linie << QStringLiteral("* Interweniował moduł zabezpieczeń DEP.");
            break;
        default:
            break;
        }
        linie << QStringLiteral("* Niedostępny adres: ") + diagAdres(r.Adres);
        if (r.Adres < 512)
            linie << QStringLiteral("* Wskaźnik obiektu nie jest prawidłowy.");
    } else if (r.Kod == KodBleduStrony) {
        switch (r.Rodzaj) {
        case 0: linie << QStringLiteral("* Próba odczytu strony pamięci, która nie jest już dostępna (sieć)."); break;
        case 1: linie << QStringLiteral("* Próba zapisu pod adresem, który jest już niedostępny (sieć)."); break;
        case 8: linie << QStringLiteral("* Interweniował moduł zabezpieczeń DEP."); break;
        default: break;
        }
        linie << QStringLiteral("* Niedostępny adres: ") + diagAdres(r.Adres);
        if (r.Adres < 512)
            linie << QStringLiteral("* Zapewne wskaźnik obiektu nie jest prawidłowy.");
    }
    return linie;
}

QString MiejsceBledu(const QString& Modul, const QString& Okienko, const QString& Poprzednie, const QString& Kontrolka)
{
    QStringList czesci;
    for (const QString& c : {Modul, Okienko, Poprzednie, Kontrolka})
        if (!c.isEmpty())
            czesci << c;
    return czesci.join(QLatin1Char('|'));
}

QString BezSekretow(const QString& Tekst)
{
    static const QRegularExpression klucz(
        QStringLiteral("((?:password|passwd|pwd|has(?:ł|l)o|token|secret|sekret|api[-_ ]?key)[^=:;\\s]*\\s*[=:]\\s*)"
                       "(\"[^\"]*\"|'[^']*'|[^;,&\\s]+)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression okaziciel(QStringLiteral("(bearer\\s+)[A-Za-z0-9._~+/=-]+"),
                                              QRegularExpression::CaseInsensitiveOption);
    QString wynik = Tekst;
    wynik.replace(klucz, QStringLiteral("\\1********"));
    wynik.replace(okaziciel, QStringLiteral("\\1********"));
    return wynik;
}

bool BazaWUzyciu(qint64 Rozmiar, TDateTime Zapisano, TDateTime Teraz)
{
    if (Rozmiar < 2048 || Zapisano == 0)
        return false;
    return std::trunc(Teraz) - std::trunc(Zapisano) <= 365;
}

QString OpisBazX1(const QList<TBazaX1*>& Bazy, TDateTime Teraz)
{
    int ile = 0;
    qint64 razem = 0;
    QStringList linie;
    const auto dodaj = [&](TBazaX1* b) {
        const qint64 rozmiar = b->RozmiarPliku();
        const TDateTime data = b->DataPliku();
        if (!BazaWUzyciu(rozmiar, data, Teraz))
            return;
        ++ile;
        razem += rozmiar;
        QStringList wartosc;
        if (b->Wczytano())
            wartosc << QString::number(b->ItemCount());
        wartosc << diagRozmiar(rozmiar) << ElapsedText(0, data);
        linie << diagNazwaBazy(b) + QLatin1Char('=') + wartosc.join(diagTab);
    };
    for (TBazaX1* b : Bazy) {
        if (!b || b->JestDodatkowa())
            continue;
        dodaj(b);
        for (const TBazaX1::TPlikDodatkowy& d : b->PlikiDodatkowe())
            if (d.Baza)
                dodaj(d.Baza);
    }
    QString wynik = QString::number(ile) + QLatin1Char(' ') + diagRozmiar(razem);
    if (!linie.isEmpty())
        wynik += diagNl + linie.join(diagNl);
    return wynik;
}

// ---- the application object's diagnostics ----

QString TWoxApplication::GetBazyX1() const
{
    QList<TBazaX1*> bazy;
    for (int i = 0; i < ::BazyX1().Count(); ++i)
        bazy << ::BazyX1().GetBaza(i);
    return OpisBazX1(bazy, Now());
}

QString TWoxApplication::GetKontaktPomocy() const
{
    return diagZlacz({QStringLiteral("Pomoc techniczna:"), diagNl, QStringLiteral("tel. 22 100 20 30, 22 100 20 31"), diagNl,
                             QStringLiteral("- w dni powszednie od 9 do 16")});
}

QString TWoxApplication::GetKontaktBiura() const
{
    return diagZlacz({QStringLiteral("Biuro Obsługi Klienta:"), diagNl, QStringLiteral("tel. 22 100 20 40"), diagNl,
                             QStringLiteral("- w dni powszednie od 9 do 16")});
}

QString TWoxApplication::DaneTechniczneBledu()
{
    try {
        const bool zgodnosc = WindowsVersionMismatch();
        const QString tekst = diagZlacz({
            QStringLiteral("program:"), nazwaDoRaportow_.isEmpty() ? NazwaProgramu() : nazwaDoRaportow_, diagKropka,
            WersjaProgramu(), diagNl,
            QStringLiteral("ID:"), InstallationID(), diagNl,
            QStringLiteral("moduł:"), BiezacyModul(), diagKropka, QStringLiteral("okienko:"), BiezaceOkienko(), diagKropka,
            QStringLiteral("poprzednie:"), PoprzednieOkienko(), diagNl,
            QStringLiteral("czas pracy:"), IleMinutPracy(), QStringLiteral("min."), diagKropka, diagNl,
            QStringLiteral("system:"), zgodnosc ? QStringLiteral("tryb zgodności") : QString(), WindowsVersionText(false),
            WindowsVersionWmi(3), platform::SystemFacts::isAdministrator() ? QStringLiteral("ADM") : QString(), diagNl,
            QStringLiteral("WebView:"), DiagnostykaHooks.WersjaWebView ? DiagnostykaHooks.WersjaWebView() : QString(), diagNl,
            // free of the machine's total, then what this program holds: three different figures
            QStringLiteral("RAM:"), AvailableVirtualText(), QStringLiteral("wolne z"),
            diagRozmiar(platform::SystemFacts::totalMemory()), diagKropka, QStringLiteral("program zajmuje"),
            diagRozmiar(diagPamiecZajeta()),
        });
        ostatnieDaneTechniczne_ = BezSekretow(tekst);
    } catch (...) {
        ostatnieDaneTechniczne_.clear();
    }
    return ostatnieDaneTechniczne_;
}

QString TWoxApplication::WyjasnienieWyjatku(const std::exception& E)
{
    QString wynik;
    const QString klasa = KlasaWyjatku(E);
    const auto jest = [&](const char* nazwa) { return klasa == QLatin1String(nazwa); };
    if (jest("EWebViewError"))
        AddLine(wynik, diagZlacz({QStringLiteral("Jest problem z Edge WebView2 Runtime."),
                                         QStringLiteral("Prawdopodobnie nie zainstalowano wymaganego rozszerzenia."),
                                         QStringLiteral("Sprawdź w Bazie Wiedzy, jak je zainstalować."), diagNl,
                                         AdresPomocy(QStringLiteral("/baza-wiedzy/webview"))}));
    if (jest("EInOutError") && diagKomunikatZawiera(E, "cannot create file"))
        AddLine(wynik, QStringLiteral("Nie jest możliwe utworzenie pliku, niezbędnego do prawidłowej pracy programu. Zmień "
                                      "ustawienia zabezpieczeń i udostępniania tak, aby praca programu była możliwa."));
    if (jest("EPrinter") && diagKomunikatZawiera(E, "no default printer"))
        AddLine(wynik, QStringLiteral("Brak domyślnej drukarki w systemie. Sprawdź w Panelu Sterowania, czy są dostępne "
                                      "drukarki. Sprawdź też, czy dostępna jest drukarka domyślna."));
    if (jest("EPrinter") && diagKomunikatZawiera(E, "printing in progress"))
        AddLine(wynik, QStringLiteral("Drukowanie poprzedniego dokumentu nie zostało ukończone prawidłowo. Spróbuj ponownie za "
                                      "chwilę albo uruchom program ponownie."));
    if (jest("EListError"))
        AddLine(wynik, QStringLiteral("Wystąpił problem wyboru pozycji z listy. Lista nie została przygotowana prawidłowo lub "
                                      "nie zawiera żadnych elementów."));
    if (jest("EMathError"))
        AddLine(wynik, QStringLiteral("Wystąpił nieoczekiwany problem z przeliczaniem liczb. Spróbuj ponownie. Jeśli problem "
                                      "się powtórzy, skontaktuj się z pomocą techniczną."));
    if (const auto* ext = dynamic_cast<const EExternal*>(&E); ext && ext->Rekord) {
        try {
            for (const QString& linia : WyjasnienieRekordu(*ext->Rekord))
                AddLine(wynik, linia);
        } catch (...) {
        }
    }
    if (jest("EOutOfResources"))
        AddLine(wynik, QStringLiteral("Brakuje wolnych zasobów systemowych, pamięci RAM lub miejsca na dysku. Może pomóc "
                                      "zamknięcie innych aplikacji oraz ponowne uruchomienie programu lub systemu."));
    if (jest("EConvertError"))
        AddLine(wynik, QStringLiteral("Wprowadziłeś lub wkleiłeś wartość w nieprawidłowym formacie. Upewnij się, że "
                                      "wprowadzane przez Ciebie dane nie zawierają znaków niedozwolonych, na przykład spacji "
                                      "w przypadku liczb."));
    if (jest("EInvalidPointer"))
        AddLine(wynik, QStringLiteral("System wskazuje, że wskaźnik obiektu nie jest prawidłowy."));
    if (jest("EOutOfMemory"))
        AddLine(wynik, diagZlacz({QStringLiteral("Zabrakło wolnej pamięci dostępnej dla programu."), diagNl,
                                         QStringLiteral("Wolne:"), AvailableVirtualText(), diagNl, QStringLiteral("Zajęte"),
                                         MemoryText()}));
    if (jest("EOutOfMemory") || jest("EOutOfResources"))
        AddLine(wynik, QStringLiteral("Program zostanie teraz zamknięty. Możesz uruchomić go ponownie, aby kontynuować."));
    return wynik;
}

void TWoxApplication::ObsluzWyjatek(QObject* Sender, const std::exception& E)
{
    Q_UNUSED(Sender)
    try {
        if (dynamic_cast<const EAbort*>(&E))
            return;
        const auto niszczona = [] { return diagHook(DiagnostykaHooks.AplikacjaNiszczona); };
        if (niszczona())
            return;
        QString kontrolka;
        if (DiagnostykaHooks.AktywnaKontrolka) {
            try {
                kontrolka = DiagnostykaHooks.AktywnaKontrolka();
            } catch (const std::exception& x) {
                kontrolka = KomunikatWyjatku(x);
            } catch (...) {
            }
        }
        if (AppHooks.ResetCursor) {
            try {
                AppHooks.ResetCursor();
            } catch (...) {
            }
        }
        const QString klasa = KlasaWyjatku(E);
        const QString komunikat = KomunikatWyjatku(E);
        QString wyjasnienie;
        try {
            wyjasnienie = WyjasnienieWyjatku(E);
        } catch (...) {
        }
        // the log keeps the program's class name for exceptions of the library as well
        const EWyjatekSystemowy doLogu(klasa, BezSekretow(komunikat));
        LogMsg(BezSekretow(JoinScalarValues({QStringLiteral("ERROR"), komunikat})), &doLogu);
        // TAB-separated, so that the location and the class stay fields of their own
        LogMsg(QStringLiteral("ERR-LOC") + diagTab
               + BezSekretow(MiejsceBledu(BiezacyModul(), BiezaceOkienko(), PoprzednieOkienko(), kontrolka)));
        LogMsg(QStringLiteral("ERR-INFO") + diagTab + klasa + diagTab + wyjasnienie);
        if (Pozegnany() || niszczona())
            return;
        platform::MessageRequest r;
        r.kind = platform::MessageKind::Error;
        r.exceptionClass = klasa;
        r.caption = QStringLiteral("Wystąpił problem!");
        r.text = JoinScalarValues({komunikat, wyjasnienie});
        r.details = DaneTechniczneBledu();
        r.options = 1;
        platform::showMessage(r);
        if (klasa == QLatin1String("EPrinter") && diagKomunikatZawiera(E, "printing in progress")
            && DiagnostykaHooks.ZakonczDrukowanie) {
            try {
                DiagnostykaHooks.ZakonczDrukowanie();
            } catch (...) {
            }
        }
        if ((klasa == QLatin1String("EOutOfMemory") || klasa == QLatin1String("EOutOfResources"))
            && AplikacjaHooks.ZamknijAplikacje)
            AplikacjaHooks.ZamknijAplikacje();
    } catch (...) {
        // the handler of last resort must not raise again
    }
}

const QStringList& TWoxApplication::DaneTechniczne()
{
    if (daneTechniczne_.isEmpty())
        WypelnijDaneTechniczne();
    return daneTechniczne_;
}

void TWoxApplication::WypelnijDaneTechniczne()
{
    if (DiagnostykaHooks.KursorKlepsydra)
        DiagnostykaHooks.KursorKlepsydra();
    PokazStatus(QStringLiteral("Pobieram dane techniczne"));
    struct Sprzatanie {
        ~Sprzatanie()
        {
            try {
                if (DiagnostykaHooks.KursorPrzywroc)
                    DiagnostykaHooks.KursorPrzywroc();
                UkryjStatus();
            } catch (...) {
            }
        }
    } sprzatanie;
    QStringList lista;
    const auto dodaj = [&lista](const QString& nazwa, const QString& wartosc) {
        lista << nazwa + QLatin1Char('=') + BezSekretow(wartosc);
    };
    const auto takNie = [](bool b) { return TakNieText(b); };
    // what is gathered so far is kept even when a later value fails
    const auto koniec = qScopeGuard([&] { daneTechniczne_ = lista; });

    dodaj(QStringLiteral("App"), App());
    dodaj(QStringLiteral("NazwaProgramu"), NazwaProgramu());
    dodaj(QStringLiteral("WersjaProgramu"), WersjaProgramu());
    dodaj(QStringLiteral("DataWersjiProgramu"), DateTimeText(0, DataWersjiProgramu()));
    dodaj(QStringLiteral("IleModulow"), QString::number(IleModulow()));
    dodaj(QStringLiteral("IlePakietow"), QString::number(IlePakietow()));
    dodaj(QStringLiteral("Dostęp do KSEF PROD"), diagHook(DiagnostykaHooks.DostepKSEF));
    dodaj(QStringLiteral("Zalogowanie do KSEF PROD"), diagHook(DiagnostykaHooks.ZalogowanieKSEF));
    dodaj(QStringLiteral("FolderPrzechowywania"), FolderPrzechowywania());
    dodaj(QStringLiteral("FolderPrzechowywaniaStandardowy"), takNie(FolderPrzechowywaniaStandardowy()));
    dodaj(QStringLiteral("FolderPrzechowywaniaTypDysku"), TypDyskuTozsamosci());
    dodaj(QStringLiteral("FolderPrzechowywaniaSystemPlików"), TypSystemuPlikowTozsamosci());
    dodaj(QStringLiteral("FolderProgramu"), FolderProgramu());
    dodaj(QStringLiteral("FolderProgramuStandardowy"), takNie(FolderProgramuStandardowy()));
    dodaj(QStringLiteral("FolderProgramuTypDysku"), TypDyskuProgramu());
    dodaj(QStringLiteral("FolderProgramuSystemPlików"), TypSystemuPlikowProgramu());
    {
        const QString folder = FolderBiezacejTozsamosci();
        const DiagPliki p = diagPlikiFolderu(folder, QStringLiteral("*.wox"), false);
        dodaj(QStringLiteral("Folder bieżącej tożsamości"),
              JoinValues(diagKropka, {QString::number(p.ile), diagRozmiar(p.rozmiar), folder}));
    }
    for (int rodzaj = 0; rodzaj <= 50; ++rodzaj) {
        const quint8 r = quint8(rodzaj);
        const QString maski = TWoxFolder::FileMask(r);
        const DiagPliki p = diagPlikiFolderu(TWoxFolder::PathOf(r, 0), maski, TWoxFolder::HasSubfolders(r));
        if (p.ile == 0)
            continue;
        dodaj(QStringLiteral("- folder ") + TWoxFolder::FolderName(r),
              JoinValues(diagKropka, {QString::number(p.ile), diagRozmiar(p.rozmiar), maski}));
    }
    dodaj(QStringLiteral("FolderLogow"), FolderLogow());
    dodaj(QStringLiteral("FolderApka"), FolderApka());
    dodaj(QStringLiteral("Tozsamosc"), NazwaTozsamosci());
    dodaj(QStringLiteral("FolderBiezacejTozsamosci"), FolderBiezacejTozsamosci());
    dodaj(QStringLiteral("IleTozsamosci"), QString::number(IleTozsamosci()));
    dodaj(QStringLiteral("ADOdataSource"), MaskujConnectionString(ADOdataSource()));
    dodaj(QStringLiteral("ADOprovider"), MaskujConnectionString(ADOprovider()));
    dodaj(QStringLiteral("ileBazX1"), QString::number(IleBazX1()));
    dodaj(QStringLiteral("ileBazX1lazy"), QString::number(IleBazX1lazy()));
    dodaj(QStringLiteral("ileBazX1wczytanych"), QString::number(IleBazX1wczytanych()));
    dodaj(QStringLiteral("BazyX1"), GetBazyX1());
    dodaj(QStringLiteral("IleMinutPracy"), QString::number(IleMinutPracy()));
    dodaj(QStringLiteral("IleMonitorów"), QString::number(IleMonitorow()));
    dodaj(QStringLiteral("Monitory"), Monitory());
    dodaj(QStringLiteral("Uruchomiono"), DateTimeText(1, ProgramStartTime));
    dodaj(QStringLiteral("UruchomionoKiedy"), ElapsedText(1, ProgramStartTime));
    {
        TTozsamosc* t = GetBiezacaTozsamosc();
        dodaj(QStringLiteral("RozmiarBieżącejTożsamości"), t ? t->OpisRozmiaru() : QString());
    }
    TqWox_dm* dm = qWox_dmJesliJest();
    dodaj(QStringLiteral("KopiaZapasowaOstatnia"), dm ? DateTimeText(0, dm->OstatniaKopiaZapasowa()) : QString());
    dodaj(QStringLiteral("KopiaZapasowaNastępna"), dm ? DateTimeText(0, dm->NastepnaKopiaZapasowa()) : QString());
    dodaj(QStringLiteral("SQLpodłączone"), takNie(dm && dm->SQLGotowy()));
    dodaj(QStringLiteral("ileObiektówX1"), QString::number(dm ? dm->IleObiektowX1() : 0));
    dodaj(QStringLiteral("IleNowychGUID"), QString::number(GuidCount));
    dodaj(QStringLiteral("Chilkat"), WersjaChilkat());
    dodaj(QStringLiteral("Edge"), diagHook(DiagnostykaHooks.WersjaWebView));
    dodaj(QStringLiteral("EdgeJestNowaWersja"), takNie(diagHook(DiagnostykaHooks.WebViewNowaWersja)));
    dodaj(QStringLiteral("woxCompress"), takNie(CompressBufAvailable()));
    dodaj(QStringLiteral("woxCrypt"), takNie(CryptAvailable(true)));
    dodaj(QStringLiteral("woxZIP"), takNie(ZipAvailable()));
    dodaj(QStringLiteral("KomputerRodzaj"), PowerKindText());
    dodaj(QStringLiteral("KomputerProcesor"), ProcessorName());
    dodaj(QStringLiteral("KomputerNazwa"), ComputerModel());
    dodaj(QStringLiteral("WindowsWersja"), WindowsVersionText(true));
    dodaj(QStringLiteral("WindowsWersjaWMI"), WindowsVersionWmi(3));
    dodaj(QStringLiteral("WindowsAdministrator"), takNie(platform::SystemFacts::isAdministrator()));
    dodaj(QStringLiteral("RAMużyte"), diagRozmiar(diagPamiecZajeta()));
    dodaj(QStringLiteral("RAMwolne"), AvailableVirtualText());
    const QString ip = HostAddress(HostName());
    dodaj(QStringLiteral("IP"), ip);
    dodaj(QStringLiteral("IPprywatny"), takNie(IsPrivateAddress(ip)));
    TUstawienia* u = dynamic_cast<TUstawienia*>(Ustawienia());
    dodaj(QStringLiteral("Fiskalizacja"), u ? u->Fiskalizacja_Jak() : QString());
    dodaj(QStringLiteral("OstatniaDrukarkaFiskalna"), u ? u->Fiskalizacja_OstatniaDrukarka() : QString());
}
