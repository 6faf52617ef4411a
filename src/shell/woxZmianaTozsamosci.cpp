#include "shell/woxZmianaTozsamosci.h"

#include "core/WoxFiles.h"
#include "core/woxCheckFolder.h"
#include "core/woxDefs.h"
#include "core/woxKonwersje.h"
#include "platform/Processes.h"
#include "shell/woxAplikacja.h"
#include "shell/woxRejestr.h"
#include "shell/woxTozsamosc.h"
#include "shell/woxTozsamosci.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace {

const QString nlZmiany = QStringLiteral("\r\n");
const QString chceWybrac = QStringLiteral("Chcę wybrać");
const QString wybierzOstatnia = QStringLiteral("Wybierz ostatnią");
QStringList zleconeUruchomienie;

bool folderTozsamosci(const QString& Folder)
{
    return QFileInfo::exists(Folder + QStringLiteral("tożsamość.dat")) || QFileInfo::exists(Folder + QStringLiteral("tozsamosc.xml"));
}

} // namespace

bool ChceWybracNaStarcie() { return TekstNaBool(RejestrCzytajTekst(KluczTozsamosciWOX, chceWybrac, QString())); }
bool OtworzOstatniaNaStarcie() { return TekstNaBool(RejestrCzytajTekst(KluczTozsamosciWOX, wybierzOstatnia, QString())); }
void UstawOtworzOstatniaNaStarcie(bool Wartosc) { RejestrZapiszTekst(KluczTozsamosciWOX, wybierzOstatnia, BoolNaTekst(Wartosc)); }

bool WybierzTozsamoscNaStarcie(const QStringList& Argumenty, const std::function<bool()>& Wybierz)
{
    TWoxApplication* app = WoxApplication();
    const QString parametr = Argumenty.value(2).trimmed();
    bool zParametru = false;
    if (!parametr.isEmpty()) {
        QString folder = app->FolderPrzechowywania() + FolderZNazwyTozsamosci(parametr);
        if (!folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        // a name is one folder of the storage folder, never a path out of it
        if (!parametr.contains(QLatin1Char('/')) && parametr != QLatin1String("..") && folderTozsamosci(folder)) {
            app->SetNazwaTozsamosci(parametr);
            zParametru = true;
        } else {
            MsgInfoJoin({QStringLiteral("Podana tożsamość"), QString(QLatin1Char('(') + parametr + QLatin1Char(')')),
                         QStringLiteral("nie istnieje lub nie jest dostępna!"), nlZmiany,
                         QStringLiteral("Sprawdź parametry uruchamiania. Nie mogę wybrać nieistniejącej tożsamości.")});
        }
    }
    SzukajTozsamosci();
    // "choose at the next start" is used once
    if (ChceWybracNaStarcie()) {
        RejestrZapiszTekst(KluczTozsamosciWOX, chceWybrac, BoolNaTekst(false));
        return Wybierz && Wybierz();
    }
    // the command line names the identity to open (the desktop entry, the change of identity)
    if (zParametru)
        return true;
    // the last identity only while it is still one of the list
    if (OtworzOstatniaNaStarcie() && Tozsamosci().WgNazwy(app->NazwaTozsamosci()))
        return true;
    if (IleTozsamosci() == 1) {
        app->SetNazwaTozsamosci(Tozsamosci().Item(0)->Nazwa());
        return true;
    }
    if (IsTarvonaEdition())
        return true;
    return Wybierz && Wybierz();
}

QStringList ArgumentyTozsamosci(const QString& Nazwa)
{
    return {QLatin1Char('/') + WoxApplication()->IDprogramu(), Nazwa};
}

void PrzelaczNaTozsamosc(TTozsamosc* Tozsamosc)
{
    if (!Tozsamosc)
        MsgErrorAbort(QStringLiteral("Wybierz jakąś tożsamość!"));
    if (Tozsamosc->Biezaca())
        MsgErrorAbortJoin({QStringLiteral("Program pracuje już w tej tożsamości."), nlZmiany, Tozsamosc->Nazwa()});
    if (!MsgAskJoin({QStringLiteral("Czy przełączyć program na tożsamość"), QString(QLatin1Char('(') + Tozsamosc->Nazwa() + QStringLiteral(")?")),
                     nlZmiany, QStringLiteral("Program zamknie bieżącą tożsamość i uruchomi się ponownie w wybranej.")}))
        throw EAbort();
    ZlecUruchomienieWTozsamosci(Tozsamosc->Nazwa());
    LogJoin({QStringLiteral("Przełączam tożsamość na"), Tozsamosc->Nazwa()});
    if (AplikacjaHooks.ZamknijAplikacje)
        AplikacjaHooks.ZamknijAplikacje();
}

QStringList ZleconeUruchomienie() { return zleconeUruchomienie; }
void ZlecUruchomienieWTozsamosci(const QString& Nazwa) { zleconeUruchomienie = ArgumentyTozsamosci(Nazwa); }
void AnulujZleconeUruchomienie() { zleconeUruchomienie.clear(); }

bool UruchomPonownieJesliZlecono()
{
    const QStringList argumenty = zleconeUruchomienie;
    zleconeUruchomienie.clear();
    if (argumenty.isEmpty())
        return false;
    QString blad;
    if (platform::startDetached(QCoreApplication::applicationFilePath(), argumenty, &blad))
        return true;
    LogJoin({QStringLiteral("Nie udało się ponownie uruchomić programu:"), blad});
    return false;
}

void UsunTozsamoscZOkna(TTozsamosc* Tozsamosc)
{
    if (IleTozsamosci() <= 1)
        MsgErrorAbort(QStringLiteral("Nie możesz usunąć jedynej tożsamości!"));
    if (Tozsamosc && Tozsamosc->Biezaca())
        MsgErrorAbortJoin({QStringLiteral("Nie możesz usunąć bieżącej tożsamości!"), nlZmiany, Tozsamosc->Nazwa(), nlZmiany,
                           QStringLiteral("Przełącz się na inną tożsamość, następnie spróbuj ponownie.")});
    UsunTozsamoscZListy(Tozsamosc);
}

void UtworzSkrotTozsamosci(TTozsamosc* Tozsamosc)
{
    if (!Tozsamosc)
        MsgErrorAbort(QStringLiteral("Wybierz jakąś tożsamość!"));
    TWoxApplication* app = WoxApplication();
    if (!MsgAskJoin({QStringLiteral("Czy utworzyć skrót do tej aplikacji"), QString(QLatin1Char('(') + app->NazwaProgramu() + QLatin1Char(')')),
                     QStringLiteral("i tej tożsamości"), QString(QLatin1Char('(') + Tozsamosc->Nazwa() + QStringLiteral(")?")), nlZmiany,
                     QStringLiteral("Skrót zostanie umieszczony na Pulpicie bieżącego użytkownika."),
                     QStringLiteral("Kliknięcie w ten skrót automatycznie uruchomi aplikację w tej tożsamości.")}))
        throw EAbort();
    CreateShortcut(QCoreApplication::applicationFilePath(), ArgumentyTozsamosci(Tozsamosc->Nazwa()),
                   app->NazwaProgramu() + QStringLiteral(" - ") + Tozsamosc->Nazwa(), 0);
}

bool FolderMaTozsamosci(const QString& Folder)
{
    QDirIterator it(Folder, {QStringLiteral("tożsamość.dat"), QStringLiteral("tozsamosc.xml")}, QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    return it.hasNext();
}

void ZlecNowyFolderPrzechowywania(const QString& Folder)
{
    QString folder = QDir::cleanPath(Folder);
    if (folder.isEmpty() || QDir(folder).isRoot())
        MsgErrorAbort(QStringLiteral("Nie możesz wybrać głównego katalogu dysku. Wybierz podkatalog."));
    TwoxShFileInfo info;
    ShellFileInfo(folder, info);
    if (!info.Ok || !QFileInfo(folder).isDir())
        MsgErrorAbortJoin({QStringLiteral("Nie udało się pobrać informacji o tym folderze."), nlZmiany, folder});
    folder += QLatin1Char('/');
    WoxValues pytanie{QStringLiteral("Czy chcesz ustawić nowy folder przechowywania tożsamości?"), nlZmiany, folder, nlZmiany,
                      QStringLiteral("nazwa wyświetlana:"), info.DisplayName, nlZmiany, QStringLiteral("typ:"), info.TypeName};
    if (!info.AttributeText.isEmpty())
        pytanie << nlZmiany << info.AttributeText;
    if (info.Problematic)
        pytanie << nlZmiany << QStringLiteral("UWAGA, TEN FOLDER SPOWODUJE PROBLEMY!") << nlZmiany << info.WarningText;
    if (!MsgAskJoin(pytanie))
        throw EAbort();
    const bool saTozsamosci = FolderMaTozsamosci(folder);
    if (info.Problematic || !saTozsamosci) {
        WoxValues drugie{QStringLiteral("Czy na pewno ustawić nowy folder przechowywania tożsamości?"), nlZmiany, folder};
        if (info.Problematic)
            drugie << nlZmiany << QStringLiteral("UWAGA, TEN FOLDER SPOWODUJE PROBLEMY!") << nlZmiany << info.WarningText << nlZmiany
                   << QStringLiteral("Zalecamy wybór innego folderu.");
        if (!saTozsamosci)
            drugie << nlZmiany
                   << QStringLiteral("Nie znalazłem w nim żadnych tożsamości! Ponowne uruchomienie programu spowoduje automatyczne "
                                     "utworzenie lokalnej, pustej tożsamości.");
        if (!MsgAskJoin(drugie))
            throw EAbort();
    }
    MsgInfoJoin({QStringLiteral("Ustawiłem zlecenie zmiany folderu przechowywania tożsamości."), nlZmiany,
                 QStringLiteral("Zostanie ono zrealizowane po zamknięciu aplikacji. "), nlZmiany,
                 QStringLiteral("Zakończ zatem pracę i normalnie zamknij program, aby wprowadzić zmiany."), nlZmiany, folder});
    UstawNowyFolderPrzechowywania(folder);
}
