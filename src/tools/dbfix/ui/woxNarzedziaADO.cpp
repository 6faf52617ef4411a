/*
 * Builds and runs the window of a database maintenance tool, in which the user picks a database,
 * connects and then inspects, indexes, exports or compacts it. A choice goes through UstawPlik,
 * which keeps either a file path or a server description and ends in UstawConnStr, where the
 * previous connection is closed. FPolaczono splits the buttons in two groups: choosing, connecting
 * and compacting need a closed connection, the rest an open one. Button handlers run inside
 * uruchom, so they may leave by throwing. When compacting a file fails, control can pass to
 * naprawPrzezOdzysk and from there to poNaprawie, which offers to swap the files.
 */
#include "tools/dbfix/ui/woxNarzedziaADO.h"

#include "core/woxDefs.h"
#include "core/woxFileInfo.h"
#include "core/woxJoin.h"
#include "core/woxRun.h"
#include "core/WoxFiles.h"
#include "platform/SystemFacts.h"
#include "store/defBaza.h"
#include "store/woxDostawcaSQL.h"
#include "tools/dbfix/woxEksportXML.h"
#include "tools/dbfix/woxKompaktowanie.h"
#include "tools/dbfix/woxNarzedziaOpis.h"
#include "tools/dbfix/woxStrukturaBazy.h"
#include "ui/woxColor.h"
#include "ui/woxPanel.h"
#include "ui/woxPickDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Messages and reports are joined with CRLF; adoDoPokazania turns it into LF just before the text
// goes into the panel.
const QString kAdoCrLf = QStringLiteral("\r\n");
// The database files the choosers offer.
const QString kAdoFiltrBaz =
    QStringLiteral("Pliki DB|*.db;*.sqlite|Baza na serwerze (plik connection-string tożsamości)|connection-string|Wszystkie pliki|*");
// What the file-only actions say on a server database.
const QString kAdoTylkoPliki = QStringLiteral("Odzyskiwanie danych do nowego pliku i podmiana uszkodzonego pliku dotyczą tylko "
                                              "plików bazy danych. Bazę na serwerze odtwarza się z kopii pg_dump.");

// A connection-string file of an identity that names a server database.
bool adoSerwerZPliku(const QString& path, TConnectionString& cs)
{
    // A size limit of 65536 bytes: a larger file is taken for a database without being read, while
    // one of exactly 65536 bytes is still tried.
    if (QFileInfo(path).size() > 64 * 1024)
        return false;
    // A file that can't be read or parsed as a connection string counts as "not a server" and
    // raises no error, so UstawPlik goes on and treats the path as a database file.
    try {
        return CzytajConnectionString(CzytajPlikConnectionString(path), cs) && cs.NaSerwerze();
    } catch (const Exception&) {
        return false;
    }
}
const QString kAdoNota = QStringLiteral("© Ruviro – narzędzia bazy danych WOX Velto");

// The wait cursor for the length of one operation.
class AdoKursor {
public:
    AdoKursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    // Restoring in the destructor gives the cursor back also when the operation throws. The
    // object's scope therefore decides which messages appear under the wait cursor.
    ~AdoKursor() { QApplication::restoreOverrideCursor(); }
};

QPushButton* adoPrzycisk(const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setStyleSheet(QStringLiteral("QPushButton { background-color: rgb(231,231,231); padding: 4px 10px; }"));
    return b;
}

QString adoDoPokazania(const QString& text)
{
    QString s = text;
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return s;
}

} // namespace

// The program's pick dialog, with its filter over the items: a field is found by typing.
std::function<std::optional<QString>(const QString&, const QStringList&)> TeADOtools::WyborTekstu =
    [](const QString& caption, const QStringList& items) -> std::optional<QString> {
    TWoxStrings lista;
    for (const QString& i : items)
        lista.Add(i);
    QString wybor;
    // An abort raised in the dialog and an empty choice both become nullopt, so bUstawIndeksClick
    // ends quietly and no index is set.
    try {
        WybierzTekst(&lista, caption, QString(), wybor);
    } catch (const EAbort&) {
        return std::nullopt;
    }
    if (wybor.isEmpty())
        return std::nullopt;
    return wybor;
};

QString TeADOtools::TytulProgramu() { return QStringLiteral("Tiponi ADO Tools"); }
QString TeADOtools::WersjaProgramu() { return QStringLiteral("2020.12.12 (1029) Velto BETA"); }
QString TeADOtools::StronaProgramu() { return QStringLiteral("https://woxvelto.pl/woxdbfix"); }

// Only builds the controls. The start arguments are kept until the first show, when FormShow reads
// the first of them.
TeADOtools::TeADOtools(const QStringList& Args, QWidget* Owner)
    : TwoxForm(Owner), FArgs(Args)
{
    setObjectName(QStringLiteral("eADOtools"));
    zbuduj();
}

// Closes the database itself. closeEvent before it changes just the flag and the buttons.
TeADOtools::~TeADOtools()
{
    ado.Zamknij();
}

void TeADOtools::zbuduj()
{
    setWindowTitle(QStringLiteral("Narzędzia ADO"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    QFont f(QStringLiteral("Segoe UI"), 9);
    setFont(f);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    MainMenu1 = new QMenuBar(this);
    outer->setMenuBar(MainMenu1);
    QMenu* plik = MainMenu1->addMenu(QStringLiteral("&Plik"));
    plik->addAction(QStringLiteral("Zamknij"), this, [this] { Zamknij1Click(); });
    QMenu* pomoc = MainMenu1->addMenu(QStringLiteral("Pomo&c"));
    pomoc->addAction(QStringLiteral("Strona programu"), this, [this] { uruchom([this] { Stronaprogramu1Click(); }); });
    pomoc->addSeparator();
    pomoc->addAction(QStringLiteral("O programie"), this, [this] { uruchom([this] { Oprogramie1Click(); }); });

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    outer->addLayout(row, 1);

    pLewa = new TwoxPanel(this);
    pLewa->setObjectName(QStringLiteral("pLewa"));
    pLewa->SetColor(RGBToColor(203, 63, 26));
    pLewa->setFixedWidth(223);
    auto* lewa = new QVBoxLayout(pLewa);
    Image2 = new QLabel(pLewa);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setMinimumHeight(120);
    lbWersja = new QLabel(pLewa);
    lbWersja->setObjectName(QStringLiteral("lbWersja"));
    lbWersja->setWordWrap(true);
    lbWersja->setStyleSheet(QStringLiteral("color: white;"));
    lbWersja->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbWersja->setText(TytulProgramu() + QLatin1Char('\n') + QStringLiteral("wersja: ") + WersjaProgramu()
                      + QLatin1Char('\n') + kAdoNota);
    lewa->addWidget(Image2);
    lewa->addWidget(lbWersja);
    lewa->addStretch(1);
    row->addWidget(pLewa);

    auto* srodek = new QWidget(this);
    auto* grid = new QGridLayout(srodek);
    grid->setContentsMargins(16, 16, 16, 16);
    bWybierzPlik = adoPrzycisk(QStringLiteral("Plik bazy danych..."), srodek);
    bWybierzPlik->setDefault(true);
    cbJET5 = new QCheckBox(QStringLiteral("JET 5"), srodek);
    cbJET5->setChecked(true);
    // The engine version of the old database format has no meaning for SQLite files.
    cbJET5->setEnabled(false);
    ePlik = new QLineEdit(srodek);
    ePlik->setReadOnly(true);
    mConnStr = new QPlainTextEdit(srodek);
    mConnStr->setReadOnly(true);
    mConnStr->setFixedSize(377, 89);
    bPolacz = adoPrzycisk(QStringLiteral("Połącz"), srodek);
    bRozlacz = adoPrzycisk(QStringLiteral("Rozłącz"), srodek);
    bInfo = adoPrzycisk(QStringLiteral("Struktura"), srodek);
    bUstawIndeks = adoPrzycisk(QStringLiteral("Ustaw indeks..."), srodek);
    bUsunIndeksy = adoPrzycisk(QStringLiteral("Usuń indeksy"), srodek);
    bEksportXML = adoPrzycisk(QStringLiteral("Eksport danych do XML"), srodek);
    bKompaktuj = adoPrzycisk(QStringLiteral("Kompaktuj i napraw"), srodek);
    // r moves on with the last widget of a row, so a pair shares one: the left button is placed at
    // r and its neighbour at r++. After the last button r is 9, the empty row that takes the spare
    // height.
    int r = 0;
    grid->addWidget(bWybierzPlik, r, 0);
    grid->addWidget(cbJET5, r++, 1);
    grid->addWidget(new QLabel(QStringLiteral("plik:"), srodek), r++, 0, 1, 2);
    grid->addWidget(ePlik, r++, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("connection-string:"), srodek), r++, 0, 1, 2);
    grid->addWidget(mConnStr, r++, 0, 1, 2);
    grid->addWidget(bPolacz, r, 0);
    grid->addWidget(bRozlacz, r++, 1);
    grid->addWidget(bInfo, r, 0);
    grid->addWidget(bUstawIndeks, r++, 1);
    grid->addWidget(bUsunIndeksy, r, 0);
    grid->addWidget(bEksportXML, r++, 1);
    grid->addWidget(bKompaktuj, r++, 0, 1, 2);
    grid->setRowStretch(r, 1);
    row->addWidget(srodek, 1);

    woxPanel1 = new TwoxPanel(this);
    woxPanel1->setObjectName(QStringLiteral("woxPanel1"));
    woxPanel1->SetColor(RGBToColor(249, 249, 249));
    woxPanel1->SetBorderWidth(16);
    woxPanel1->setFixedWidth(427);
    auto* prawa = new QVBoxLayout(woxPanel1);
    prawa->setContentsMargins(16, 16, 16, 16);
    mInfo = new QPlainTextEdit(woxPanel1);
    mInfo->setReadOnly(true);
    mInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mInfo->setPlainText(QStringLiteral("Iinformacje"));
    prawa->addWidget(mInfo);
    row->addWidget(woxPanel1);

    // Each click is wrapped in uruchom, because an exception must not travel through Qt's event
    // loop.
    connect(bWybierzPlik, &QPushButton::clicked, this, [this] { uruchom([this] { bWybierzPlikClick(); }); });
    connect(bPolacz, &QPushButton::clicked, this, [this] { uruchom([this] { bPolaczClick(); }); });
    connect(bRozlacz, &QPushButton::clicked, this, [this] { uruchom([this] { bRozlaczClick(); }); });
    connect(bInfo, &QPushButton::clicked, this, [this] { uruchom([this] { bInfoClick(); }); });
    connect(bUstawIndeks, &QPushButton::clicked, this, [this] { uruchom([this] { bUstawIndeksClick(); }); });
    connect(bUsunIndeksy, &QPushButton::clicked, this, [this] { uruchom([this] { bUsunIndeksyClick(); }); });
    connect(bEksportXML, &QPushButton::clicked, this, [this] { uruchom([this] { bEksportXMLClick(); }); });
    connect(bKompaktuj, &QPushButton::clicked, this, [this] { uruchom([this] { bKompaktujClick(); }); });

    // The side panels take 223 and 427 of the 1075 pixels and leave 425 for the middle. Less its
    // two margins of 16 that is 393, enough for the connection-string box fixed at 377. Changing
    // one of these widths means checking the others. The menu bar sits inside the layout, so its
    // height is added to the 449 of the content.
    setFixedSize(1075, 449 + MainMenu1->sizeHint().height());
    UstawPrzyciski();
}

// The common frame of the handlers. EAbort is caught first and ends the action without a message,
// which lets a handler stop anywhere after the user has been told why. Other errors are shown, and
// the window stays usable.
void TeADOtools::uruchom(const std::function<void()>& Handler)
{
    try {
        Handler();
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        MsgBox(e.Message(), mkError, &e);
    } catch (const std::exception& e) {
        MsgBox(QString::fromLocal8Bit(e.what()), mkError, &e);
    }
}

void TeADOtools::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    // Qt sends a show event each time the window is shown again, so the flag keeps the centring
    // and FormShow to the first one. Without it a later show would clear the chosen file from the
    // fields.
    if (pokazano_)
        return;
    pokazano_ = true;
    // Centre minus half the window: on an available width of 1920 the centre is 959, half of 1075
    // gives 537, so the left edge lands at 422.
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    uruchom([this] { FormShow(); });
}

void TeADOtools::closeEvent(QCloseEvent* event)
{
    // The connection goes with the window; the buttons no longer act on it.
    SetPolaczono(false);
    TwoxForm::closeEvent(event);
}

void TeADOtools::FormShow()
{
    lbWersja->setText(TytulProgramu() + QLatin1Char('\n') + QStringLiteral("wersja: ") + WersjaProgramu()
                      + QLatin1Char('\n') + kAdoNota);
    UstawPrzyciski();
    ePlik->clear();
    mConnStr->clear();
    PokazInfo(QStringLiteral("Dzień dobry!") + kAdoCrLf
              + QStringLiteral("Najpierw wybierz plik bazy danych, którym mam się zająć."));
    // value(0) gives an empty string when the tool was started without arguments, and the greeting
    // then stays in the panel.
    QString arg = FArgs.value(0);
    // Strips one surrounding pair of quotes: "C:\a.db" with its quotes has 9 characters, and
    // mid(1, 7) leaves C:\a.db. The length test matters for a lone quote, which both starts and
    // ends with the same character.
    if (!arg.isEmpty() && arg.size() >= 2 && arg.startsWith(QLatin1Char('"')) && arg.endsWith(QLatin1Char('"')))
        arg = arg.mid(1, arg.size() - 2);
    // A path that is not an existing file is passed over here, so a wrong argument doesn't greet
    // the user with the error from GetPlik.
    if (!arg.isEmpty() && QFileInfo(arg).isFile())
        UstawPlik(QFileInfo(arg).absoluteFilePath());
}

// Changing the target closes the connection first and sets the buttons back to the disconnected
// state. The text is for display: bPolaczClick connects from FSerwer or plikPolaczenia_, not from
// this string.
void TeADOtools::UstawConnStr(const QString& Value)
{
    ado.Zamknij();
    adoAfterDisconnect();
    FConnStr = Value;
    mConnStr->setPlainText(Value);
}

// Changes the flag and the buttons and does not touch the connection, so the caller opens or
// closes ado itself.
void TeADOtools::SetPolaczono(bool Value)
{
    FPolaczono = Value;
    UstawPrzyciski();
}

void TeADOtools::UstawPrzyciski()
{
    if (IsProgramClosing())
        return;
    // The handlers that use ado.Db() do not test the connection themselves; they rely on their
    // buttons being disabled while there is none. A new button that needs the database belongs in
    // the group enabled by p.
    const bool p = FPolaczono;
    bKompaktuj->setEnabled(!p);
    bPolacz->setEnabled(!p);
    bWybierzPlik->setEnabled(!p);
    bRozlacz->setEnabled(p);
    bInfo->setEnabled(p);
    bUsunIndeksy->setEnabled(p);
    bUstawIndeks->setEnabled(p);
    bEksportXML->setEnabled(p);
}

QString TeADOtools::GetPlik() const
{
    // Serves as a check as well as a getter: bPolaczClick calls it and drops the result. The file
    // is looked for again on each call, since it may have been moved or deleted after it was
    // chosen.
    if (FPlik.isEmpty() || !QFileInfo(FPlik).isFile())
        MsgErrorAbort(QStringLiteral("Nie wskazano istniejącego pliku bazy danych!") + kAdoCrLf
                      + QStringLiteral("Zacznij od wyboru pliku bazy danych."));
    return FPlik;
}

// The entry point for a path from the start argument, the chooser or a finished repair. A small
// file that names a server leads to UstawSerwer; anything else is handled as a database file.
void TeADOtools::UstawPlik(const QString& Path)
{
    TConnectionString cs;
    if (adoSerwerZPliku(Path, cs)) {
        UstawSerwer(cs);
        return;
    }
    // Drops the server chosen before, so that the window has one target at a time. UstawSerwer
    // does the reverse with the file paths.
    FSerwer = TConnectionString();
    // FPlik has to be set before GetPlik is called below, because GetPlik tests the stored path
    // and not the argument.
    FPlik = Path;
    ePlik->setText(GetPlik());
    const TOpisPlikuNarzedzia o = OpiszPlikNarzedzia(Path);
    PokazInfo(JoinValues(kAdoCrLf, {o.NazwaPliku, o.Krotki, o.Dlugi}));
    plikPolaczenia_ = Path;
    UstawConnStr(ConnStrNarzedzia(Path));
}

void TeADOtools::UstawSerwer(const TConnectionString& Cs)
{
    FSerwer = Cs;
    // The password is not kept in the form, and the connection string built below is given no
    // password either. The server is later opened from this copy, so FSerwer can't be the source
    // of the password.
    FSerwer.Haslo.clear();
    // With both paths empty GetPlik refuses, so a file action can't fall back on the file chosen
    // earlier.
    FPlik.clear();
    plikPolaczenia_.clear();
    ePlik->setText(Cs.Opis());
    PokazInfo(QStringLiteral("Baza danych na serwerze") + kAdoCrLf + Cs.Opis() + kAdoCrLf + QStringLiteral("użytkownik: ")
              + Cs.Uzytkownik);
    UstawConnStr(SerwerConnectionString(Cs.Host, Cs.Port, Cs.Baza, Cs.Uzytkownik, Cs.PlikCA));
}

void TeADOtools::PokazInfo(const QString& Text)
{
    // FInfo keeps the text with its original line ends; the panel gets the converted copy.
    FInfo = Text;
    mInfo->setPlainText(adoDoPokazania(Text));
}

// Called by the handlers right after the connection has been opened. If opening throws, this call
// is not reached and the buttons stay in the disconnected state.
void TeADOtools::adoAfterConnect() { SetPolaczono(true); }
void TeADOtools::adoAfterDisconnect() { SetPolaczono(false); }

void TeADOtools::bWybierzPlikClick()
{
    QString chosen;
    OpenFileDialog(QStringLiteral("Wybierz plik bazy danych"), ProgramFolder() + QStringLiteral("*.*db"), kAdoFiltrBaz,
                   chosen);
    // The same path as for the start argument, so a connection-string file can be picked here too
    // and switches the window to a server.
    UstawPlik(chosen);
}

void TeADOtools::bPolaczClick()
{
    if (NaSerwerze()) {
        ado.OtworzSerwer(FSerwer);
        adoAfterConnect();
        return;
    }
    // Stops here with a message when no file has been chosen or it has disappeared, before an
    // attempt to open it.
    GetPlik();
    ado.Otworz(plikPolaczenia_, false);
    adoAfterConnect();
}

void TeADOtools::bRozlaczClick()
{
    ado.Zamknij();
    adoAfterDisconnect();
}

void TeADOtools::bInfoClick()
{
    QString r;
    {
        // The inner block ends the wait cursor before the message below, so the user answers it
        // with the ordinary one.
        AdoKursor k;
        r = StrukturaBazy(ado.Db());
        PokazInfo(r);
    }
    MsgInfo(QStringLiteral("Struktura bazy danych została wyświetlona w okienku po prawej stronie."));
}

void TeADOtools::bUsunIndeksyClick()
{
    if (!MsgAsk(QStringLiteral("Czy usunąć relacje oraz indeksy?") + kAdoCrLf
                + QStringLiteral("Powinny one zostać następnie odbudowane przez właściwą aplikację.")))
        return;
    // An empty report means that nothing was removed. The panel gets the same text as the message
    // when there is one, and is cleared when there is none.
    const QString r = UsunIndeksy(ado.Db());
    if (r.isEmpty())
        MsgInfo(QStringLiteral("Nie usunąłem niczego. Być może w bazie nie było relacji ani indeksów."));
    else
        MsgInfo(r);
    PokazInfo(r);
}

void TeADOtools::bUstawIndeksClick()
{
    const QStringList items = ElementyIndeksow(ado.Db());
    const QString tytul = QStringLiteral("Wybierz pole, na który ustawić indeks");
    // The empty list is dealt with before WyborTekstu is called, so the refusal stays the same
    // whatever chooser is assigned to that member.
    if (items.isEmpty()) {
        // the pick dialog's own refusal of an empty list
        MsgInfo(QStringLiteral("Niestety, nie ma z czego wybierać. Lista jest pusta!") + kAdoCrLf + tytul);
        AbortMsg();
    }
    const std::optional<QString> wybor = WyborTekstu(tytul, items);
    // A cancelled choice ends the action before the database is touched.
    if (!wybor || wybor->isEmpty())
        return;
    MsgInfo(UstawIndeksWyboru(ado.Db(), *wybor));
}

void TeADOtools::bKompaktujClick()
{
    // A server database is compacted in place of choosing a destination file, and this branch
    // returns before the steps that need a path. The note that recovery and swapping concern files
    // goes into the report on success and on failure alike.
    if (NaSerwerze()) {
        QString r;
        bool ok = false;
        {
            AdoKursor k;
            ok = KompaktujSerwer(FSerwer, r);
        }
        AddLine(r, kAdoTylkoPliki);
        PokazInfo(r);
        if (ok)
            MsgInfo(QStringLiteral("Kompaktowanie zostało zakończone.") + kAdoCrLf
                    + QStringLiteral("Raport jest w okienku po prawej stronie."));
        else
            MsgInfo(QStringLiteral("Kompaktowanie bazy danych na serwerze nie udało się.") + kAdoCrLf
                    + QStringLiteral("Raport jest w okienku po prawej stronie.") + kAdoCrLf + kAdoTylkoPliki);
        return;
    }
    // Taken once at the start: the same source is later used for the proposed name, the
    // compaction, the recovery and the swap.
    const QString source = GetPlik();
    QString destination;
    SaveAsDialog(QStringLiteral("Jak zapisać bazę po kompaktowaniu?"), NazwaPoKompaktowaniu(source, Now()), kAdoFiltrBaz,
                 false, false, destination);
    QString r;
    bool ok = false;
    {
        AdoKursor k;
        ok = KompaktujBaze(source, destination, &r);
    }
    if (ok) {
        PokazInfo(r);
        // The message comes before UstawPlik because that call replaces the report in the panel
        // with the description of the new file. From then on the compacted copy is the chosen
        // file, and the source stays under its own name.
        MsgInfo(QStringLiteral("Kompaktowanie zostało zakończone.") + kAdoCrLf
                + QStringLiteral("Raport jest w okienku po prawej stronie.") + kAdoCrLf
                + QStringLiteral("Możesz teraz podmienić te pliki. Na razie nie zrobię tego automatycznie ;)"));
        UstawPlik(destination);
        return;
    }
    if (!MsgAsk(QStringLiteral("Naprawa przy użyciu ADO nie udała się. Czy chcesz spróbować ACE DAO?")))
        return;
    // The report of the failed compaction goes along, so that it can be shown if the recovery
    // fails as well.
    naprawPrzezOdzysk(source, destination, r);
}

void TeADOtools::naprawPrzezOdzysk(const QString& Source, const QString& Destination, const QString& Report)
{
    // First every table and index as it stood; failing that, what can be made of them. Only the
    // repair itself runs under the wait cursor and counts as its failure: what follows a good
    // one is asked with the ordinary cursor.
    QString pierwszy;
    // Set only once NaprawBaze has returned. When it throws and the user agrees to go on, the flag
    // is still false and control falls through to the second attempt.
    bool udany = false;
    try {
        AdoKursor k;
        pierwszy = NaprawBaze(Source, Destination, true);
        udany = true;
    } catch (const Exception& e1) {
        // The cursor object is destroyed on the way out of the try block, so this question already
        // appears with the ordinary cursor.
        if (!MsgAsk(QStringLiteral("Nie udało się ACE12, spróbować DAO36?"))) {
            MsgInfo(QStringLiteral("Przez DAO12 się nie udało! ") + kAdoCrLf + e1.Message() + QStringLiteral("; ")
                    + Destination + kAdoCrLf + Report);
            return;
        }
    }
    if (udany) {
        poNaprawie(Source, Destination, pierwszy);
        return;
    }
    QString odzysk;
    // The second attempt writes to the same destination with the last argument false. If it fails
    // too, the message joins its error with the earlier compaction report, and the chosen file
    // stays as it was.
    try {
        AdoKursor k;
        odzysk = NaprawBaze(Source, Destination, false);
    } catch (const Exception& e2) {
        MsgInfo(QStringLiteral("Przez DAO 36 też się nie udało! ") + e2.Message() + QStringLiteral("; ") + Destination
                + kAdoCrLf + Report);
        return;
    }
    poNaprawie(Source, Destination, odzysk);
}

// Ends a successful repair by settling which file is chosen next. Without a swap, whether declined
// or failed, it is Destination; after a swap it is still Source.
void TeADOtools::poNaprawie(const QString& Source, const QString& Destination, const QString& Recovered)
{
    const QString d = QStringLiteral("Wygląda na to, że udało się skompaktować przez ACE DAO! ") + kAdoCrLf
                      + QStringLiteral("Naprawiony plik został zapisany pod nazwą ") + Destination + QLatin1Char('.')
                      + kAdoCrLf
                      + QStringLiteral("Ponów teraz kompaktowanie przez ADO, aby przywrócić pełny format bazy danych.");
    // The panel gets the announcement followed by what the repair reported, the message box the
    // announcement alone.
    QString panel = d;
    AddLine(panel, Recovered);
    PokazInfo(panel);
    MsgInfo(d);
    if (!MsgAsk(QStringLiteral("Udało się naprawić bazę danych, czy zatem podmienić plik na poprawiony?") + kAdoCrLf
                + QStringLiteral("Plik błędny pozostanie na dysku na wszelki wypadek.") + kAdoCrLf + Source)) {
        UstawPlik(Destination);
        return;
    }
    // After a swap UstawPlik is not needed: the chosen path is still Source, and the repaired
    // database now lies under that name.
    if (PodmienPliki(Source, Destination)) {
        MsgInfo(QStringLiteral("Podmieniłem pliki.") + kAdoCrLf
                + QStringLiteral("Naprawiona baza danych jest teraz zapisana jako:") + kAdoCrLf + Source);
        return;
    }
    MsgInfo(QStringLiteral("Niestety! Podmiana plików nie była możliwa.") + kAdoCrLf + Source + kAdoCrLf + Destination);
    UstawPlik(Destination);
}

void TeADOtools::bEksportXMLClick()
{
    // The destination is asked for first, so that the question below can name the export file.
    // Answering No leaves before anything is exported.
    QString zip;
    SaveAsDialog(QStringLiteral("Gdzie zapisać plik?"),
                 NazwaPlikuEksportu(DesktopFolder(), Now(), platform::SystemFacts::userName()),
                 QStringLiteral("Pliki ZIP|*.zip"), false, false, zip);
    if (!MsgAsk(QStringLiteral("Czy wyeksportować dane ze wszystkich tabel bazy danych do formatu XML?") + kAdoCrLf
                + QStringLiteral("Plik eksportu: ") + QFileInfo(zip).fileName()))
        return;
    EksportujTabeleDoZip(ado.Db(), zip);
}

void TeADOtools::Zamknij1Click() { close(); }

void TeADOtools::Stronaprogramu1Click() { OpenURL(StronaProgramu()); }

void TeADOtools::Oprogramie1Click()
{
    // The version box doubles as a question: Yes runs the same handler as the menu item for the
    // program's page.
    if (MsgAsk(TytulProgramu() + kAdoCrLf + QStringLiteral("wersja: ") + WersjaProgramu() + kAdoCrLf + kAdoNota
               + kAdoCrLf + kAdoCrLf + kAdoCrLf + QStringLiteral("Czy przejść na stronę aplikacji?")))
        Stronaprogramu1Click();
}
