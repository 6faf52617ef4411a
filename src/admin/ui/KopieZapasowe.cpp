/*
 * Lists the backups of one folder for the period chosen in the bar above the grid, and lets the
 * user unpack one or restore its set. The first show reads the folder and fills the grid; later
 * period changes fill it again. The grid shows entries through pointers into a list the window
 * owns, so both are replaced together. The three menu commands start from the current row and ask
 * for a password if the backup is protected. Unpacking and restoring into a new identity finish
 * here, while restoring into the open identity is only ordered here and carried out after the
 * program closes.
 */
#include "admin/ui/KopieZapasowe.h"

#include "core/WoxFiles.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxFileInfo.h"
#include "core/woxFolder.h"
#include "core/woxJednostki.h"
#include "core/woxJoin.h"
#include "shell/woxAplikacja.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxHandlers.h"
#include "ui/woxInputBox.h"
#include "shell/woxTozsamosc.h"
#include "shell/woxTozsamosci.h"
#include "shell/woxZmianaTozsamosci.h"
#include "store/defBaza.h"

#include <QAction>
#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

namespace {
const QString smKopieNl = QStringLiteral("\r\n");
} // namespace

TeKopieZapasowe::TeKopieZapasowe(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeKopieZapasowe"));
    setWindowTitle(QStringLiteral("Kopie zapasowe"));
    resize(980, 520);
    auto* uklad = new QVBoxLayout(this);
    auto* gora = new QHBoxLayout;
    belkaR = new TWoxBelkaFiltrujaca(this);
    belkaR->setObjectName(QStringLiteral("belkaR"));
    belkaR->SetAllowKwartal(true);
    belkaR->SetAllowWszystko(true);
    belkaR->Loaded();
    // The period is set before OnChange is assigned, so building the window does not call
    // belkaRChange.
    belkaR->SetTypOkresu(tzWszystko);
    belkaR->OnChange = [this](TWoxBelkaFiltrujaca*) { belkaRChange(); };
    gora->addWidget(belkaR, 1);
    lbInfo = new QLabel(QStringLiteral("<a href=\"#\">Więcej</a>"), this);
    lbInfo->setObjectName(QStringLiteral("lbInfo"));
    gora->addWidget(lbInfo);
    uklad->addLayout(gora);

    pm = new QMenu(this);
    pm->setObjectName(QStringLiteral("pm"));
    QAction* wypakuj = pm->addAction(QStringLiteral("Wypakuj do folderu..."));
    wypakuj->setObjectName(QStringLiteral("Wypakujdofolderu1"));
    connect(wypakuj, &QAction::triggered, this, [this] { RunHandler([this] { Wypakujdofolderu1Click(); }); });
    pm->addSeparator();
    QAction* nowa = pm->addAction(QStringLiteral("Odtwórz kopię w nowej tożsamości..."));
    nowa->setObjectName(QStringLiteral("OdtworzWNowej1"));
    connect(nowa, &QAction::triggered, this, [this] { RunHandler([this] { OdtworzWNowejClick(); }); });
    QAction* biezaca = pm->addAction(QStringLiteral("Odtwórz kopię w bieżącej tożsamości..."));
    biezaca->setObjectName(QStringLiteral("OdtworzWBiezacej1"));
    connect(biezaca, &QAction::triggered, this, [this] { RunHandler([this] { OdtworzWBiezacejClick(); }); });
    // The link opens the same menu that the grid uses as its popup, placed under the label's lower
    // left corner.
    connect(lbInfo, &QLabel::linkActivated, this, [this] { pm->popup(lbInfo->mapToGlobal(lbInfo->rect().bottomLeft())); });

    sg = new TwoxGrid(this);
    sg->setObjectName(QStringLiteral("sg"));
    sg->SetColCount(11);
    sg->SetColumnHeaders({QStringLiteral("lp"), QStringLiteral("typ"), QStringLiteral("data"), QStringLiteral("tożsamość"), QStringLiteral("plik"),
                          QStringLiteral("z dnia"), QStringLiteral("rozmiar"), QStringLiteral("plików"), QStringLiteral("suma rozmiaru"),
                          QStringLiteral("po kompresji"), QStringLiteral("kompresja")});
    // One width for each of the 11 columns, in header order; the loop below relies on the two
    // counts being equal.
    const int szerokosci[] = {34, 90, 80, 150, 260, 120, 80, 60, 100, 90, 80};
    for (int i = 0; i < 11; ++i)
        sg->SetColWidth(i, szerokosci[i]);
    sg->Loaded();
    sg->PopupMenu = pm;
    uklad->addWidget(sg, 1);
}

TeKopieZapasowe::~TeKopieZapasowe()
{
    // lista_ holds the same pointers that kopie_ owns, so it is emptied before the entries are
    // deleted.
    lista_.Items().clear();
    qDeleteAll(kopie_);
}

void TeKopieZapasowe::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    // Only the first show fills the list; showing the window again keeps the rows and the
    // selection.
    if (!wypelniona_)
        FormShow();
}

void TeKopieZapasowe::FormShow()
{
    // The folder must be known before wypelnij reads it, and the flag is raised last so that
    // belkaRChange stays quiet until the first fill is complete.
    folder_ = WoxApplication()->FolderKopii_Pierwszy();
    wypelnij();
    wypelniona_ = true;
}

void TeKopieZapasowe::belkaRChange()
{
    // a change that comes before the first fill has finished is left to that fill
    if (wypelniona_ && !wypelnianie_)
        wypelnij();
}

void TeKopieZapasowe::wypelnij()
{
    // Keeps belkaRChange from starting a second fill, which would delete the entries this one is
    // still handing to the grid.
    wypelnianie_ = true;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    lista_.Items().clear();
    // qDeleteAll frees the entries but leaves their pointers in the list; the assignment that
    // follows replaces them.
    qDeleteAll(kopie_);
    kopie_ = KopieWFolderze(folder_, belkaR->GetDataOd(), belkaR->GetDataDo());
    for (TKopia* k : kopie_)
        lista_.Items().append(k);
    // The callback writes one row from its entry, starting at column 1; the lp column is not
    // written here. An object that is not a TKopia leaves its row as it is.
    sg->Fill(&TKopia::StaticClass(), &lista_,
             [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                 auto* k = dynamic_cast<TKopia*>(obj);
                 if (!k)
                     return;
                 g->PutText(row, 1, k->RodzajDoListy());
                 if (k->Data > 0)
                     g->PutDate(row, 2, k->Data);
                 g->PutText(row, 3, k->Tozsamosc);
                 g->PutText(row, 4, k->Plik);
                 g->PutDate(row, 5, k->DataPliku, pfDataCzas);
                 g->PutInteger(row, 6, k->Rozmiar);
                 // The archive's own figures are written only when they could be read; otherwise
                 // columns 7 to 10 are skipped and the row still shows the file's name, date and
                 // size.
                 if (k->InfoOk) {
                     g->PutCurrency(row, 7, Currency::fromInt(k->Plikow), pfInteger);
                     g->PutInteger(row, 8, k->SumaRozmiaru);
                     g->PutInteger(row, 9, k->PoKompresji);
                     g->PutText(row, 10, k->KompresjaTekst());
                 }
             },
             0, false);
    QGuiApplication::restoreOverrideCursor();
    wypelnianie_ = false;
}

TKopia* TeKopieZapasowe::wybranaKopia()
{
    auto* k = dynamic_cast<TKopia*>(sg->CurrentObject());
    // The file is looked up on disk again because it may have gone since the list was filled.
    // Callers use the result without a null check, so they depend on MsgErrorAbortJoin not
    // returning.
    if (!k || !QFileInfo::exists(k->Sciezka))
        MsgErrorAbortJoin({QStringLiteral("Wybierz istniejący plik ZIP."), QStringLiteral("\r\n"), k ? k->Sciezka : QString()});
    return k;
}

bool TeKopieZapasowe::hasloKopii(bool zaszyfrowana, QString& haslo)
{
    // Cleared first, so an unprotected backup and a cancelled question both leave an empty
    // password; only the returned value tells them apart.
    haslo.clear();
    if (!zaszyfrowana)
        return true;
    // a protected backup asks for its password, the stored one offered
    TwoxFlexInputBoxArgs args;
    args.Caption = QStringLiteral("Hasło kopii zapasowej");
    args.Label1 = QStringLiteral("#Kopia jest zabezpieczona hasłem. Podaj hasło:");
    args.Text1 = WoxApplication()->GetHasloKopii();
    TwoxFlexInputBoxResult wynik;
    woxFlexInputBox(args, wynik);
    if (!wynik.ok)
        return false;
    haslo = wynik.text1;
    return true;
}

void TeKopieZapasowe::Wypakujdofolderu1Click()
{
    TKopia* k = wybranaKopia();
    if (!FileDialogHook)
        return;
    TFileDialogRequest r;
    r.kind = TFileDialogRequest::Folder;
    r.title = QStringLiteral("Wypakuj kopię do...");
    r.folder = TWoxFolder::PathOf(6);
    const std::optional<QString> wybrany = FileDialogHook(r);
    // A closed dialog and an empty path both count as a cancel.
    if (!wybrany || wybrany->isEmpty())
        return;
    QString haslo;
    // Only the chosen archive is tested here, since only it is unpacked; the restore commands test
    // the whole set.
    if (!hasloKopii(KopiaZaszyfrowana(k->Sciezka), haslo))
        return;
    // files already in the target are replaced only after a yes
    const auto zastap = [](const TFolderZajety& z) {
        WoxValues pytanie{QStringLiteral("Folder docelowy nie jest pusty!"), smKopieNl, z.Folder, smKopieNl,
                          QString(QStringLiteral("Ilość plików w tym folderze: ") + QString::number(z.Plikow) + QStringLiteral(" · ") +
                                  SizeText(0, QChar(), z.Rozmiar))};
        // The line about replaced files appears only when names collide. With 5 files in the
        // folder and none of the same name, the question gives just the count and size.
        if (z.Zastapionych > 0)
            pytanie << smKopieNl << QString(QStringLiteral("Pliki z kopii zastąpią pliki o tych samych nazwach: ") + QString::number(z.Zastapionych) + QLatin1Char('.'));
        pytanie << smKopieNl << QStringLiteral("Czy mimo to wypakować kopię do tego folderu?");
        return MsgAskJoin(pytanie, true);
    };
    TWynikWypakowania w;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    bool ok = false;
    try {
        // The question comes up in the middle of the unpacking, so the wait cursor is taken off
        // for it and put back after the answer. Qt keeps override cursors on a stack, and each set
        // must keep its own restore.
        ok = WypakujKopie(k->Sciezka, *wybrany, haslo, w, [&zastap](const TFolderZajety& z) {
            QGuiApplication::restoreOverrideCursor();
            const bool tak = zastap(z);
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            return tak;
        });
    } catch (...) {
        // An exception would otherwise leave the wait cursor on for the whole application.
        QGuiApplication::restoreOverrideCursor();
        throw;
    }
    QGuiApplication::restoreOverrideCursor();
    // Tested before ok, so that a user who declined the question gets no error message.
    if (w.Anulowano)
        return;
    if (!ok) {
        MsgErrorJoin({w.Blad});
        return;
    }
    MsgInfoJoin({QStringLiteral("Pliki wypakowano pomyślnie."), smKopieNl, QString(QStringLiteral("Ilość plików : ") + QString::number(w.Plikow)),
                 smKopieNl, SizeText(0, QChar(), w.Rozmiar), smKopieNl, w.Folder});
}

namespace {

// The set of the archive unpacked and checked in a working folder of the storage folder;
// errors are shown and cancel.
void kopiePrzygotuj(TKopia* k, const QString& haslo, TOdtwarzanaKopia& kopia)
{
    const TArchiwaKopii zestaw = ArchiwaZestawuKopii(k->Sciezka);
    QString blad;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = kopia.Przygotuj(zestaw, haslo, WoxApplication()->FolderPrzechowywania(), blad);
    // The cursor is restored before the result is tested, because the error call below leaves the
    // function.
    QGuiApplication::restoreOverrideCursor();
    if (!ok)
        MsgErrorAbortJoin({QStringLiteral("Nie mogę odtworzyć tej kopii zapasowej."), smKopieNl, blad});
}

// The day of the backup for texts, or the file name when the entry has no date (Data is 0).
QString kopieDzien(const TKopia* k) { return k->Data > 0 ? DateTextNZ(k->Data) : k->Plik; }

} // namespace

void TeKopieZapasowe::OdtworzWNowejClick()
{
    TKopia* k = wybranaKopia();
    QString haslo;
    if (!hasloKopii(ArchiwaZestawuKopii(k->Sciezka).Zaszyfrowane(), haslo))
        return;
    TOdtwarzanaKopia kopia;
    // The set is prepared before the name is asked for, because the connection and the kind of
    // database that shape the questions are taken from it.
    kopiePrzygotuj(k, haslo, kopia);

    TwoxFlexInputBoxArgs args;
    args.Caption = QStringLiteral("Odtwórz kopię w nowej tożsamości");
    args.Label1 = QStringLiteral("Nazwa nowej tożsamości");
    args.Text1 = ProponowanaNazwaTozsamosci(JoinScalarValues({k->Tozsamosc, QStringLiteral("- kopia z"), kopieDzien(k)}));
    const TConnectionString zKopii = kopia.Polaczenie();
    // The database and password fields are labelled only for a server backup, and their answers
    // are read below under the same condition.
    if (kopia.Serwer()) {
        args.Label2 = JoinScalarValues({QStringLiteral("Pusta baza danych na serwerze"), zKopii.Host});
        args.Label3 = JoinScalarValues({QStringLiteral("#Hasło użytkownika"), zKopii.Uzytkownik});
    }
    TwoxFlexInputBoxResult wynik;
    woxFlexInputBox(args, wynik);
    if (!wynik.ok)
        return;
    // Trimmed once here, so the check, the folder, the lookup and the messages all use the same
    // name.
    const QString nazwa = wynik.text1.trimmed();
    if (!NazwaTozsamosciPoprawna(nazwa))
        MsgErrorAbortJoin({QStringLiteral("Nazwa tożsamości jest nieprawidłowa."), smKopieNl, nazwa});
    const QString folder = FolderNowejTozsamosci(nazwa);
    // Either an existing folder or a known identity of that name stops the restore, so it never
    // starts on a name in use.
    if (QFileInfo::exists(folder) || Tozsamosci().WgNazwy(nazwa))
        MsgErrorAbortJoin({QStringLiteral("Tożsamość o tej nazwie już istnieje."), smKopieNl, nazwa});
    TConnectionString serwer;
    if (kopia.Serwer()) {
        // Starts from the backup's connection and replaces only the database and the password, so
        // host and user stay those of the backup. An empty database name is refused; an empty
        // password is passed on.
        serwer = zKopii;
        serwer.Baza = wynik.text2.trimmed();
        serwer.Haslo = wynik.text3;
        if (serwer.Baza.isEmpty())
            MsgErrorAbort(QStringLiteral("Podaj nazwę pustej bazy danych na serwerze, w której odtworzę kopię."));
    }
    QString blad;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // A null connection means the backup holds a database file rather than a server database.
    const bool ok = OdtworzKopieJakoNowaTozsamosc(kopia, folder, nazwa, kopia.Serwer() ? &serwer : nullptr, blad);
    QGuiApplication::restoreOverrideCursor();
    if (!ok)
        MsgErrorAbortJoin({QStringLiteral("Nie udało się odtworzyć kopii zapasowej w nowej tożsamości."), smKopieNl, blad});
    // Must run before the lookup by name below; if that finds nothing, the program stays in the
    // current identity.
    SzukajTozsamosci();
    MsgInfoJoin({QStringLiteral("Odtworzyłem kopię zapasową w nowej tożsamości."), smKopieNl, nazwa, smKopieNl, folder});
    if (TTozsamosc* t = Tozsamosci().WgNazwy(nazwa))
        PrzelaczNaTozsamosc(t);
}

void TeKopieZapasowe::OdtworzWBiezacejClick()
{
    TKopia* k = wybranaKopia();
    TWoxApplication* app = WoxApplication();
    const QString nazwa = app->NazwaTozsamosci();
    // Fixed before the question, so the folder the user agrees to is the one handed to the order.
    // The time to the second keeps separate attempts apart, as in "2024-03-05 141502".
    const QString odlozone = TWoxFolder::PathOf(6) + QStringLiteral("Przed odtworzeniem kopii ") +
                             DateTimeToQDateTime(Now()).toString(QStringLiteral("yyyy-MM-dd HHmmss"));
    if (!MsgAskJoin({QStringLiteral("Czy odtworzyć kopię zapasową z dnia"), kopieDzien(k), QStringLiteral("w bieżącej tożsamości"),
                     QString(QLatin1Char('(') + nazwa + QStringLiteral(")?")), smKopieNl,
                     QStringLiteral("Obecne dane tożsamości zostaną przeniesione do folderu:"), smKopieNl, odlozone, smKopieNl,
                     QStringLiteral("Program zamknie się, odtworzy kopię i uruchomi ponownie w tej tożsamości.")},
                    true))
        return;
    QString haslo;
    if (!hasloKopii(ArchiwaZestawuKopii(k->Sciezka).Zaszyfrowane(), haslo))
        return;
    TOdtwarzanaKopia kopia;
    kopiePrzygotuj(k, haslo, kopia);
    // the identity's database must match the backup's before anything closes
    TConnectionString biezaca;
    const QString tekst = CzytajPlikConnectionString(app->FolderBiezacejTozsamosci() + QStringLiteral("connection-string"));
    // An empty or unreadable connection text counts as a database file. Only the kind is compared
    // below, not host or database name: an empty text gives false, so a server backup is refused.
    const bool naSerwerze = !tekst.isEmpty() && CzytajConnectionString(tekst, biezaca) && biezaca.NaSerwerze();
    if (naSerwerze != kopia.Serwer())
        MsgErrorAbortJoin({QStringLiteral("Nie mogę odtworzyć tej kopii w bieżącej tożsamości."), smKopieNl,
                           kopia.Serwer() ? QStringLiteral("Kopia zawiera bazę danych z serwera PostgreSQL, a tożsamość pracuje na pliku bazy danych.")
                                          : QStringLiteral("Kopia zawiera plik bazy danych, a tożsamość pracuje na bazie danych na serwerze.")});
    // Comes before the folder is handed on: kopia ends with this method, while the order still
    // names its folder.
    kopia.Zatrzymaj();
    ZlecOdtworzenieKopii({kopia.Folder(), app->FolderBiezacejTozsamosci(), nazwa, odlozone});
    ZlecUruchomienieWTozsamosci(nazwa);
    LogJoin({QStringLiteral("Zlecono odtworzenie kopii zapasowej w tożsamości"), nazwa, k->Sciezka});
    // Closing comes last, once both the restore and the restart in this identity have been
    // ordered.
    if (AplikacjaHooks.ZamknijAplikacje)
        AplikacjaHooks.ZamknijAplikacje();
}
