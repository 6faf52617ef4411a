/*
 * Lists stored mails in a grid, narrowed by state tab, period and text, and runs the actions on
 * the current one. Refill rebuilds the grid from the store and ends in sgClick, which sets the
 * buttons and draws the preview. Neither page is filled until FormShow raises pokazany_, so
 * signals that arrive earlier do nothing. Button, menu and grid events reach their handlers
 * through RunHandler. The import of old EML files is static and works on folders and the store,
 * without the form's widgets.
 */
#include "mail/store/ui/TeEmaile.h"

#include "core/Ustawienia.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "core/woxOdmiana.h"
#include "core/woxRun.h"
#include "core/woxStrings.h"
#include "mail/Email.h"
#include "mail/store/woxDef_Mail.h"
#include "shell/ui/strona_glowna.h"
#include "shell/ui/woxRejestrOkien.h"
#include "shell/woxPostep.h"
#include "store/WoxList.h"
#include "store/Wox_dm.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/edycjabazytekstowej.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxEdit.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QRegularExpression>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextStream>
#include <QVBoxLayout>

std::function<QString()> TeEmaile::TekstFiltru;
std::function<bool(TDateTime)> TeEmaile::WOkresie;

namespace {

constexpr int emaileLiniiPodgladu = 101;

QString emaileTakNie(bool v) { return v ? QStringLiteral("TAK") : QStringLiteral("nie"); }

// An option that cannot be read counts as an empty address: OpisKonta then reports that no account
// is set, and bNowyClick passes the empty text to CreateFromKonto.
QString emaileOpcja37()
{
    try {
        return Ustawienia()->GetStr(OpcjaKontoMaila);
    } catch (const std::exception&) {
        return QString();
    }
}

QString emaileLiczbaMaili(int n)
{
    return PluralText(n, QStringLiteral("mail"), QStringLiteral("maile"), QStringLiteral("maili"));
}

// The wait cursor for the length of an import, also when it stops on an exception.
struct EmaileKlepsydra {
    // Qt keeps override cursors on a stack, so each set needs exactly one restore. The constructor
    // and destructor pair them.
    EmaileKlepsydra() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~EmaileKlepsydra() { QApplication::restoreOverrideCursor(); }
};

// Looks at the given folder only, without its subfolders, so "Wyslane" inside "mailing" has to be
// listed by a call of its own. A missing folder gives an empty list. Files the import has renamed
// to ".eml.bak" no longer match the pattern.
QStringList emailePlikiEML(const QString& folder)
{
    QStringList pliki;
    const QDir dir(folder);
    for (const QString& n : dir.entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name))
        pliki << dir.filePath(n);
    return pliki;
}

// The old folders are made when missing, as the older buffer did.
QString emaileFolder(const QString& path)
{
    // The result of mkpath is not looked at: the path comes back even when the folder could not be
    // made, and listing it then simply finds no files.
    QDir().mkpath(path);
    return path;
}

} // namespace

TeEmaile::TeEmaile(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("E-maile"));
    auto* lay = new QVBoxLayout(this);
    pc = new QTabWidget(this);
    lay->addWidget(pc);

    tsPoczta = new QWidget(pc);
    auto* lp = new QVBoxLayout(tsPoczta);
    ts = new QTabBar(tsPoczta);
    // The captions must stay in the order of TZakladkaMaili, because Refill turns the tab index
    // straight into that enum. A tab moved in one place only would list the wrong mails.
    for (const char* t : {"Do wysłania", "Wysłane", "Problem: połączenia", "Problem: logowania", "Odrzucone", "wszystkie"})
        ts->addTab(QString::fromUtf8(t));
    lp->addWidget(ts);
    auto* pasek = new QWidget(tsPoczta);
    auto* bar = new QHBoxLayout(pasek);
    bar->setContentsMargins(0, 0, 0, 0);
    // Buttons appear in the order of these calls. The slot copies this and m, because it outlives
    // the constructor; bar and pasek are used by reference only while the constructor runs.
    auto button = [&](const QString& caption, void (TeEmaile::*m)()) {
        auto* b = new QPushButton(caption, pasek);
        bar->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, m] { RunHandler([this, m] { (this->*m)(); }); });
        return b;
    };
    bNowy = button(QStringLiteral("Nowy mail"), &TeEmaile::bNowyClick);
    bUsun = button(QStringLiteral("Usuń"), &TeEmaile::bUsunClick);
    bEdytuj = button(QStringLiteral("Edytuj"), &TeEmaile::bEdytujClick);
    bWyslij = button(QStringLiteral("Wyślij!"), &TeEmaile::bWyslijClick);
    bPrzekaz = button(QStringLiteral("Przekaż dalej"), &TeEmaile::bPrzekazClick);
    bDrukuj = button(QStringLiteral("Drukuj"), &TeEmaile::Wydrukuj1Click);
    bar->addStretch();
    bUstawienia = button(QStringLiteral("Ustawienia e-mail"), &TeEmaile::bUstawieniaClick);
    bImportMaili = button(QStringLiteral("Import maili ze starego formatu"), &TeEmaile::bImportMailiClick);
    lp->addWidget(pasek);

    auto* split = new QSplitter(Qt::Horizontal, tsPoczta);
    sg = new TwoxGrid(split);
    sg->setObjectName(QStringLiteral("Bufor maili"));
    // Nine columns, 0 to 8. The headers, the widths and the column numbers in Refill's row
    // function must all agree, so a new column means a change in each of them.
    sg->SetColCount(9);
    sg->SetColumnHeaders({QStringLiteral("lp"), QStringLiteral("data"), QStringLiteral("numer"), QStringLiteral("odbiorca"),
                          QStringLiteral("temat"), QStringLiteral("zał"), QStringLiteral("rozmiar"), QStringLiteral("status"),
                          QStringLiteral("wysłano")});
    const int widths[9] = {32, 112, 64, 160, 240, 32, 64, 96, 112};
    for (int i = 0; i < 9; ++i)
        sg->SetColWidth(i, widths[i]);
    sg->Loaded();
    // the preview shows stored HTML only: no scripts, no remote pages
    edge = new QTextBrowser(split);
    // With link opening off, a click on a link does not navigate, so the preview of the mail stays
    // in place.
    edge->setOpenLinks(false);
    edge->setOpenExternalLinks(false);
    split->addWidget(sg);
    split->addWidget(edge);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    lp->addWidget(split, 1);
    pc->addTab(tsPoczta, QStringLiteral("Poczta"));

    tsInformacje = new QWidget(pc);
    auto* li = new QVBoxLayout(tsInformacje);
    mInfo = new QPlainTextEdit(tsInformacje);
    mInfo->setReadOnly(true);
    mInfo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    li->addWidget(mInfo);
    pc->addTab(tsInformacje, QStringLiteral("Informacje"));

    auto* pm = new QMenu(this);
    // Like the button helper, but for menus: an empty key leaves the entry without a shortcut, and
    // the same handlers serve both, so a menu entry and its button behave alike.
    auto item = [&](QMenu* menu, const QString& caption, const QKeySequence& key, void (TeEmaile::*m)()) {
        QAction* a = menu->addAction(caption);
        if (!key.isEmpty())
            a->setShortcut(key);
        connect(a, &QAction::triggered, this, [this, m] { RunHandler([this, m] { (this->*m)(); }); });
        return a;
    };
    item(pm, QStringLiteral("Nowy mail"), QKeySequence(Qt::CTRL | Qt::Key_N), &TeEmaile::bNowyClick);
    item(pm, QStringLiteral("Edytuj"), QKeySequence(Qt::ALT | Qt::Key_Return), &TeEmaile::bEdytujClick);
    item(pm, QStringLiteral("Przekaż dalej"), QKeySequence(Qt::CTRL | Qt::Key_F), &TeEmaile::bPrzekazClick);
    QMenu* eml = pm->addMenu(QStringLiteral("Zobacz plik EML"));
    item(eml, QStringLiteral("...bezpośrednio"), {}, &TeEmaile::bezporednio1Click);
    item(eml, QStringLiteral("...w programie pocztowym"), {}, &TeEmaile::OtwrzplikEMLwprogramiepocztowym1Click);
    item(pm, QStringLiteral("Wydrukuj"), {}, &TeEmaile::Wydrukuj1Click);
    pm->addSeparator();
    item(pm, QStringLiteral("Wyślij teraz!"), {}, &TeEmaile::bWyslijClick);
    pm->addSeparator();
    item(pm, QStringLiteral("Usuń z bufora"), {}, &TeEmaile::bUsunClick);
    // The form gets the menu's actions too, so that their shortcuts work while the menu is closed.
    // The two entries of the EML submenu are not among them, but they have no shortcuts.
    addActions(pm->actions());
    sg->PopupMenu = pm;
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { bEdytujClick(); }); };
    sg->OnClick = [this](QObject*) { RunHandler([this] { sgClick(); }); };

    // Connected last, once the tabs, grid and preview exist, because adding the first tab already
    // emits currentChanged.
    connect(ts, &QTabBar::currentChanged, this, [this] { RunHandler([this] { Refill(); }); });
    connect(pc, &QTabWidget::currentChanged, this, [this] { RunHandler([this] { pcChange(); }); });
}

// Qt sends this event whenever the form becomes visible again, not just the first time, so
// FormShow must stand being repeated. Each time it returns to the first page and reads the list
// afresh.
void TeEmaile::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    RunHandler([this] { FormShow(); });
}

void TeEmaile::FormShow()
{
    // Lowered while the page is switched: setCurrentIndex may fire pcChange, and its Refill would
    // then load the list once more before the one below.
    pokazany_ = false;
    pc->setCurrentIndex(0);
    bImportMaili->setVisible(JestStaraPoczta());
    pokazany_ = true;
    Refill();
}

void TeEmaile::pcChange()
{
    // Each page is rebuilt when entered, so the information page reads the chosen account again
    // instead of keeping old text.
    if (pc->currentWidget() == tsPoczta)
        Refill();
    else
        tsInformacjeShow();
}

// The first tab takes what is left over: mails neither sent nor marked with any of the three
// errors. The other tabs test a single state each, so a mail that carried two error marks would be
// listed under both.
bool TeEmaile::NaZakladce(const TwoxMail& m, TZakladkaMaili z)
{
    switch (z) {
    case TZakladkaMaili::DoWyslania:
        return !m.Wyslany() && !m.ConnectError() && !m.LoginError() && !m.SMTPError();
    case TZakladkaMaili::Wyslane:
        return m.Wyslany();
    case TZakladkaMaili::ProblemPolaczenia:
        return m.ConnectError();
    case TZakladkaMaili::ProblemLogowania:
        return m.LoginError();
    case TZakladkaMaili::Odrzucone:
        return m.SMTPError();
    case TZakladkaMaili::Wszystkie:
        return true;
    }
    // Reached only with a value outside the enum. The switch has no default, which lets a compiler
    // warn when a new tab is added without a case.
    return false;
}

void TeEmaile::Refill()
{
    if (!pokazany_)
        return;
    TBazaX1* baza = BazaMaili();
    if (!baza)
        return;
    // Without this service deleted mails stay hidden.
    const bool usuniete = StoreServices().OdczytajUsuniete ? StoreServices().OdczytajUsuniete() : false;
    // The index is -1 when no tab is current. The bounds turn that into 0, and anything above 5
    // into 5, before the cast.
    const auto zakladka = TZakladkaMaili(qBound(0, ts->currentIndex(), int(TZakladkaMaili::Wszystkie)));
    // A set TekstFiltru has the last word: even when it returns empty text, the main window's
    // filter box is not asked, and the list is not narrowed by text.
    const QString filtr = TekstFiltru ? TekstFiltru() : GlownyFiltr ? GlownyFiltr->text() : QString();
    std::function<bool(TDateTime)> okres = WOkresie;
    // The main window's period bar is used only when WOkresie is unset. With neither, okres stays
    // empty and the loop skips the date test. The captured pointer is used only during this call.
    if (!okres && GlowneOkno() && GlowneOkno()->belka)
        okres = [b = GlowneOkno()->belka](TDateTime d) { return b->WOkresie(d); };

    TwoxTempList lista;
    for (int i = 0; i < baza->Count(); ++i) {
        // Objects of another class give null and are skipped. The state is tested first and the
        // text filter last, so text is matched only for mails that passed the other tests.
        auto* m = dynamic_cast<TwoxMail*>(baza->GetItem(i));
        if (!m || (m->GetUsuniety() && !usuniete) || !NaZakladce(*m, zakladka))
            continue;
        if (okres && !okres(m->Data()))
            continue;
        if (!filtr.isEmpty() && !m->PasujeDoFiltra(filtr))
            continue;
        lista.DodajObiekt(m, false);
    }
    WypelnijTabeleKlasy(&TwoxMail::StaticClass(), sg, &lista, 0, false,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            auto* m = dynamic_cast<TwoxMail*>(obj);
                            if (!m)
                                return;
                            g->PutDate(row, 1, m->Data(), pfDataCzas);
                            g->PutText(row, 2, m->Numer());
                            g->PutText(row, 3, m->Odbiorca_Email());
                            g->PutText(row, 4, m->Temat());
                            g->PutCurrency(row, 5, Currency::fromInt(m->IleZalacznikow()), pfInteger);
                            // The size column has three cases. A known file size wins. With size 0
                            // and no attachments it shows "-". With size 0 and, say, two
                            // attachments of 5000 bytes together, it shows 5000.
                            if (m->File_Size() > 0)
                                g->PutInteger(row, 6, m->File_Size());
                            else if (m->IleZalacznikow() == 0)
                                g->PutText(row, 6, QStringLiteral("-"));
                            else
                                g->PutInteger(row, 6, m->RozmiarZalacznikow());
                            g->PutText(row, 7, m->Status());
                            // A mail without a sending date leaves the last column unset.
                            if (m->DataWysylki() > 0)
                                g->PutDate(row, 8, m->DataWysylki(), pfDataCzas);
                        },
                        this);
    // The current row may have changed with the new contents, so the buttons and preview are
    // brought into line with it.
    sgClick();
}

// Null when the grid has no current object or it is not a TwoxMail, so callers have one value to
// test.
TwoxMail* TeEmaile::WybranyMail() const { return dynamic_cast<TwoxMail*>(sg->CurrentObject()); }

void TeEmaile::sgClick()
{
    TwoxMail* m = WybranyMail();
    // Only an unsent mail may be edited, deleted or sent. This also proves that m is not null,
    // which the SMTPError call below relies on through its short-circuit.
    const bool wolno = m && !m->Wyslany();
    bEdytuj->setEnabled(wolno);
    bUsun->setEnabled(wolno);
    // A mail rejected by SMTP can still be edited or deleted here, but the send button stays off.
    bWyslij->setEnabled(wolno && !m->SMTPError());
    if (pc->currentWidget() == tsPoczta)
        Podglad();
}

void TeEmaile::Podglad()
{
    TwoxMail* m = WybranyMail();
    if (!m) {
        edge->setPlainText(QStringLiteral("Wybierz mail"));
        return;
    }
    edge->setHtml(m->HTMLTabeli(QStringLiteral("e-mail"), nullptr, false, 0));
    if (AppHooks.ResetCursor)
        AppHooks.ResetCursor();
}

void TeEmaile::bNowyClick()
{
    std::unique_ptr<TwoxMail> nowy = TwoxMail::CreateFromKonto(emaileOpcja37());
    if (!nowy)
        return;
    // Taken before release, which empties nowy. The && reads m only after DodajIPokaz has returned
    // true; on false the pointer is not touched again.
    TwoxMail* m = nowy.get();
    if (DodajIPokaz(sg, BazaMaili(), nowy.release(), false) && m->WyslijNatychmiast()) {
        TwoxSendMail wynik;
        m->Wyslij(wynik);
    }
    Refill();
}

// The toolbar and menu act on the current mail; without one the user is told to pick it.
TwoxMail* TeEmaile::wymaganyMail() const
{
    if (!WybranyMail())
        MsgErrorAbort(QStringLiteral("Wybierz mail."));
    // The handlers use the result without a null test, so they depend on this call not coming back
    // without a mail.
    return dynamic_cast<TwoxMail*>(sg->RequireObject(&TwoxMail::StaticClass()));
}

void TeEmaile::bEdytujClick()
{
    // Called only for its check; the result is not needed, since EdytujWybrany works from the
    // grid.
    wymaganyMail();
    if (!EdytujWybrany(sg))
        return;
    // The mail is looked up again after editing and tested, rather than kept from before the
    // editor opened. The list is reloaded here only when the mail is sent at once.
    if (TwoxMail* m = WybranyMail(); m && m->WyslijNatychmiast()) {
        TwoxSendMail wynik;
        m->Wyslij(wynik);
        Refill();
    }
}

void TeEmaile::bWyslijClick()
{
    TwoxMail* m = wymaganyMail();
    TwoxSendMail wynik;
    m->Wyslij(wynik);
    Refill();
}

void TeEmaile::bUsunClick()
{
    UsunZaznaczone(sg, true);
    Refill();
}

void TeEmaile::bPrzekazClick()
{
    auto* m = wymaganyMail();
    std::unique_ptr<TwoxMail> dalej = TwoxMail::CreateForward(m);
    if (!dalej)
        return;
    // Adding the forwarded mail is all that happens here; immediate sending belongs to bNowyClick
    // and bEdytujClick.
    DodajIPokaz(sg, BazaMaili(), dalej.release(), false);
    Refill();
}

void TeEmaile::Wydrukuj1Click()
{
    auto* m = wymaganyMail();
    m->WybierzWzorzecWydruku();
}

QStringList TeEmaile::LiniePodgladuEML(const QStringList& lines)
{
    // At exactly 101 lines the text comes back whole, so the closing note never speaks of 0
    // remaining lines. With 150 lines the result has 102: the first 101 and one note that gives
    // 49.
    if (lines.size() <= emaileLiniiPodgladu)
        return lines;
    QStringList wynik = lines.mid(0, emaileLiniiPodgladu);
    wynik << QStringList{QStringLiteral("-------"), QStringLiteral("...jeszcze"), QString::number(lines.size() - emaileLiniiPodgladu),
                         QStringLiteral("linii..."), QStringLiteral("--------")}
                 .join(QLatin1Char(' '));
    return wynik;
}

// The EML file stays after a view: a mail kept by options 41 or 42 reuses it, and the mail
// program may still be reading it when this returns.
void TeEmaile::bezporednio1Click()
{
    auto* m = wymaganyMail();
    const QString plik = m->PlikEML();
    // UtworzEML runs only when the file is missing; an existing file is shown as it is. The error
    // appears only when both tests fail.
    if (!QFileInfo::exists(plik) && !m->UtworzEML())
        MsgErrorAbortJoin({QStringLiteral("Nie udało się utworzyć pliku EML:"), plik});
    QFile f(plik);
    if (!f.open(QIODevice::ReadOnly))
        MsgErrorAbortJoin({QStringLiteral("Nie udało się odczytać pliku:"), plik});
    // The two-character break must come first in the pattern. Otherwise a Windows line end would
    // count as two breaks and put an empty line after every real one.
    QStringList lines = QString::fromUtf8(f.readAll()).split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    // A final line break leaves an empty last piece. Dropping it keeps the count right: a 101-line
    // file that ends in a break splits into 102 pieces and would otherwise get the note.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    TWoxStrings tekst;
    for (const QString& l : LiniePodgladuEML(lines))
        tekst.Add(l);
    PokazLinie(&tekst, plik, m->GetZnacznikText(), false);
}

void TeEmaile::OtwrzplikEMLwprogramiepocztowym1Click()
{
    auto* m = wymaganyMail();
    const QString plik = m->PlikEML();
    // Same rule as in the direct view: reuse the file if it exists, create it if not.
    if (!QFileInfo::exists(plik) && !m->UtworzEML())
        MsgErrorAbortJoin({QStringLiteral("Nie udało się utworzyć pliku EML:"), plik});
    ShellOpen(plik);
}

// The window is opened by its registered name, so this source needs no header of the settings
// form.
void TeEmaile::bUstawieniaClick() { PokazOknoModalne(QStringLiteral("TeEmail_Ustawienia")); }

// Three checks come before the listing: no address, no account for that address, and an account
// that is not complete. The last two add the address to the message, so the user sees which
// account is meant.
QString TeEmaile::OpisKonta()
{
    const QString adres = emaileOpcja37();
    if (adres.isEmpty())
        return QStringLiteral("Nie ustawiono konta do wysyłania poczty.");
    TKontoPocztowe* k = TKontoPocztowe::ZnajdzKonto(adres);
    if (!k)
        return QStringLiteral("Nie udało się odnaleźć konta pocztowego.\n") + adres;
    if (!k->Kompletne())
        return QStringLiteral("Nie udało się odczytać ustawień konta pocztowego.\n") + adres;
    const QString sp = QStringLiteral(" ");
    auto l = [&](const WoxValues& v) { return JoinValues(sp, v); };
    // The password is never written out: its line says only TAK or nie, depending on whether one
    // is stored.
    const QStringList lines{
        QStringLiteral("--------------- Aktualne ustawienia --------------"),
        QString(),
        l({QStringLiteral("Przyjazna nazwa konta:"), k->Nazwa()}),
        l({QStringLiteral("Adres e-mail:"), k->Email()}),
        l({QStringLiteral("Nadawca poczty: "), k->Nadawca()}),
        QString(),
        l({QStringLiteral("Serwer STMP:"), k->Serwer}),
        l({QStringLiteral("- port"), k->Port}),
        l({QStringLiteral("- login:"), k->Login}),
        l({QStringLiteral("- hasło:"), emaileTakNie(!k->GetHaslo().isEmpty())}),
        l({QStringLiteral("TLS:"), k->OpisTLS()}),
        l({QStringLiteral("IMAP:"), emaileTakNie(k->IMAP)}),
        l({QStringLiteral("Serwer IMAP:"), k->SerwerIMAP}),
        l({QStringLiteral("- port"), k->PortIMAP}),
        QString(),
        l({QStringLiteral("Zapisz wysłane w IMAP:"), emaileTakNie(k->ZapiszSentDoIMAP)}),
        l({QStringLiteral("- folder wysłane:"), k->IMAP_FolderSent}),
        QString(),
        l({QStringLiteral("Dodaj podpis:"), emaileTakNie(k->DodajPodpis())}),
        l({QStringLiteral("- treść podpisu:"), k->Podpis()}),
        QString(),
        QStringLiteral("---------------"),
    };
    return lines.join(QLatin1Char('\n'));
}

void TeEmaile::tsInformacjeShow()
{
    if (!pokazany_)
        return;
    mInfo->setPlainText(OpisKonta());
}

QString TeEmaile::FolderStarejPoczty()
{
    const QString baza = StoreServices().FolderTozsamosci ? StoreServices().FolderTozsamosci() : QString();
    return emaileFolder(QDir(baza).filePath(QStringLiteral("mailing")));
}

QString TeEmaile::FolderStarejPocztyWyslanej()
{
    return emaileFolder(QDir(FolderStarejPoczty()).filePath(QStringLiteral("Wyslane")));
}

bool TeEmaile::JestStaraPoczta()
{
    // Asking has a side effect, as the folder functions create what is missing. The sent folder is
    // looked at only when the first holds no EML files.
    return !emailePlikiEML(FolderStarejPoczty()).isEmpty() || !emailePlikiEML(FolderStarejPocztyWyslanej()).isEmpty();
}

TWynikImportuMaili TeEmaile::ImportujStareMaile(const QString& folder, bool wyslane)
{
    TWynikImportuMaili w;
    const QStringList pliki = emailePlikiEML(folder);
    EmaileKlepsydra klepsydra;
    // The destructor hides the progress on every way out: the normal end, the break after an error
    // and an abort passed on. It runs before the cursor is restored, because locals are destroyed
    // in reverse order.
    struct PostepKoniec {
        ~PostepKoniec() { UkryjPostep(); }
    } koniec;
    for (int i = 0; i < pliki.size(); ++i) {
        const QString& plik = pliki[i];
        PokazPostep(i, int(pliki.size()), QStringLiteral("Konwertuję maile do nowego formatu..."));
        try {
            // Files are recognised by name, without the folder. One already in the store is only
            // counted, yet it is still renamed below, so the next import does not offer it again.
            if (TwoxMail::ZnajdzDlaPliku(QFileInfo(plik).fileName())) {
                ++w.Wczesniej;
            } else {
                auto m = std::make_unique<TwoxMail>();
                // Set before the file is read, from the folder it came from: false for the buffer,
                // true for "Wyslane".
                m->SetWyslany(wyslane);
                m->SetCzystyTekst(true);
                // a file that cannot be read would only add an empty mail: it stays as it is
                if (!m->WczytajEML(plik)) {
                    ++w.Bledy;
                    // Skips the rename, so the file keeps its ".eml" name and is found again next
                    // time. The unfinished mail is destroyed with its unique_ptr.
                    continue;
                }
                BazaMaili()->AddItem(m.release());
                ++w.Dodane;
            }
            // Comes after AddItem, so a mail whose adding throws keeps its file under the old
            // name. "a.eml" becomes "a.eml.bak".
            QFile::rename(plik, plik + QStringLiteral(".bak"));
        } catch (const EAbort&) {
            throw;
        } catch (const std::exception& e) {
            ++w.Bledy;
            MsgErrorJoin({QStringLiteral("Import się nie udał, przerywam."), QStringLiteral("\n"), plik, QStringLiteral("\n"),
                          QString::fromUtf8(e.what())},
                         &e);
            // An exception ends this folder, unlike an unreadable file, which is only counted.
            // Mails added before it stay in the store and in the totals.
            break;
        }
    }
    return w;
}

void TeEmaile::bImportMailiClick()
{
    TWynikImportuMaili razem;
    auto dodaj = [&](const TWynikImportuMaili& w) {
        razem.Dodane += w.Dodane;
        razem.Bledy += w.Bledy;
        razem.Wczesniej += w.Wczesniej;
    };
    const QString stare = FolderStarejPoczty();
    // No question is asked for an empty folder, since n is tested first. The two folders are asked
    // about separately, so refusing one still leaves the other to be imported.
    if (const int n = int(emailePlikiEML(stare).size()); n > 0
        && MsgAskJoin({QStringLiteral("Znalazłem w buforze"), emaileLiczbaMaili(n),
                       QStringLiteral("w starym formacie. Czy chcesz je przenieść do nowego formatu?"), QStringLiteral("\n"),
                       QStringLiteral("Konwersja jest konieczna, aby móc wysłać te maile.")}))
        dodaj(ImportujStareMaile(stare, false));
    const QString wyslane = FolderStarejPocztyWyslanej();
    if (const int n = int(emailePlikiEML(wyslane).size()); n > 0
        && MsgAskJoin({QStringLiteral("Znalazłem"), emaileLiczbaMaili(n),
                       QStringLiteral("wysłane w starym formacie. Czy chcesz je przenieść do nowego formatu?"), QStringLiteral("\n"),
                       QStringLiteral("Konwersja jest konieczna, aby przeglądać historię tych maili.")}))
        dodaj(ImportujStareMaile(wyslane, true));
    // Hidden even if some files were refused or failed. The next FormShow checks the folders again
    // and brings the button back when EML files remain.
    bImportMaili->setVisible(false);
    // When both questions were refused or nothing was found, the total is 0 and no message
    // appears. With 3 added, 1 error and 2 known from before, it is 6 and the summary lists all
    // three numbers.
    if (razem.Dodane + razem.Bledy + razem.Wczesniej > 0)
        MsgInfo(QStringLiteral("Dodałem %1 do bazy danych.\n- błędów: %2\n- wcześniej zaimportowano: %3\n\n")
                    .arg(emaileLiczbaMaili(razem.Dodane))
                    .arg(razem.Bledy)
                    .arg(razem.Wczesniej)
                // the reader saves each mail's attachments into the mail's own folder
                + QStringLiteral("Załączniki zostały zapisane w folderach zaimportowanych maili. "
                                 "Pliki EML pozostały na dysku ze zmienionym rozszerzeniem (BAK). "
                                 "Załączniki są z reguły kopią innego pliku, który już masz na dysku. "
                                 "Jeśli nie potrzebujesz załączników, możesz je usunąć, korzystając z opcji porządkowania."));
    Refill();
}

// Ties the name to the form class; this must run before anything opens the window by that name.
void ZarejestrujOknoMaili() { ZarejestrujOkno(QStringLiteral("TeEmaile"), FormClassOf<TeEmaile>()); }
