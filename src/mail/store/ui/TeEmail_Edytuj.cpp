/*
 * Edits one stored mail in a modal window. On the first show the mail's fields are copied into the
 * controls and the body is wrapped in an HTML page, which the browser control loads once it
 * becomes active. "Gotowe" checks the form, writes the controls back into the mail and then asks
 * the page for its HTML. That answer comes through a callback, so the body is stored and the
 * window accepted in a second step, with a flag blocking further clicks in between. Attachments
 * are previewed in a second browser control that starts when their tab is first opened. Errors in
 * handlers are raised as exceptions, and the signal connections run through RunHandler.
 */
#include "mail/store/ui/TeEmail_Edytuj.h"

#include "core/Ustawienia.h"
#include "core/WoxFiles.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxHTML.h"
#include "core/woxJednostki.h"
#include "core/woxKwoty.h"
#include "core/woxOdmiana.h"
#include "mail/Email.h"
#include "mail/store/woxDef_Mail.h"
#include "store/woxNumerowanie.h"
#include "ui/web/woxEdge.h"
#include "ui/woxEdit.h"
#include "ui/woxHandlers.h"
#include "ui/woxInputBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Joins the recipient, copy and attachment lists when they are written to the mail, and breaks
// lines in messages.
const QString edytorCrLf = QStringLiteral("\r\n");
// Keys of the program settings read here. 40 and 44 are the same keys that the settings window
// writes as omNumeruj and omTekstPrzewodni, so a change must be made in both places.
constexpr int opcjaKonto = 37;
constexpr int opcjaNumeruj = 40;
constexpr int opcjaTekstPrzewodni = 44;

QString takNieEdytora(bool b)
{
    return b ? QStringLiteral("TAK") : QStringLiteral("nie");
}

// Splits a multi-line mail field into its lines. CRLF is first reduced to LF, so both endings are
// accepted, and blank lines are dropped: "a", two CRLFs and "b" give two entries, and an empty
// field gives none. The copy is needed because replace changes the string it is called on.
QStringList liniePola(const QString& text)
{
    return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The reverse of liniePola: the item texts in list order, with their tab-separated parts left in,
// ready to be joined with CRLF.
QStringList linieListy(const QListWidget* l)
{
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
        out << l->item(i)->text();
    return out;
}

// The mail's own series: the record and its editor number from the same one.
QString kolejnyNumerMaila(TwoxMail& mail)
{
    TNumerowanie* n = mail.GetNumerowanie();
    // A mail with no numbering series gets an empty number instead of an error.
    return n ? n->GetKolejnyNumer() : QString();
}

// Common setup of both browser controls, called from their OnActive handlers before any page or
// PDF is loaded. The fields are filled first and handed over together by ApplyEngineSettings.
void ustawieniaPrzegladarki(TwoxEdge* e)
{
    e->Settings.HostObjectsAllowed = false;
    e->Settings.DefaultScriptDialogs = true;
    e->Settings.WebMessages = true;
    e->Settings.DefaultContextMenus = false;
    e->Settings.DevTools = false;
    e->Settings.BuiltInErrorPage = false;
    e->Settings.StatusBar = false;
    e->ApplyEngineSettings();
}

} // namespace

// Body goes into the page unescaped, so it must already be HTML; FormShow converts plain text with
// ToLabelHtml before it gets here. The element id "textBox" is a contract with bGotoweClick, which
// reads the edited body back through it.
QString TeEmail_Edytuj::StronaEdycji(const QString& Body)
{
    struct Przycisk {
        const char* title;
        const char* command;
        const char* face;
    };
    // One row for each toolbar button. The command is passed to document.execCommand as it stands,
    // and the face is HTML, so entities work there. Titles hold Polish letters and are therefore
    // read as UTF-8.
    static const Przycisk przyciski[] = {
        {"Pogrubienie (Ctrl+B)", "bold", "<b>B</b>"},
        {"Kursywa (Ctrl+I)", "italic", "<i>I</i>"},
        {"Podkreślenie (Ctrl+U)", "underline", "<u>U</u>"},
        {"Wyrównaj do lewej", "justifyleft", "&#8676;"},
        {"Wycentruj", "justifycenter", "&#8596;"},
        {"Wyrównaj do prawej", "justifyright", "&#8677;"},
        {"Lista numerowana", "insertorderedlist", "1."},
        {"Lista wykropkowana", "insertunorderedlist", "&#8226;"},
        {"Dodaj wcięcie", "indent", "&#8680;"},
        {"Usuń wcięcie", "outdent", "&#8678;"},
        {"Cofnij ostatnią operację", "undo", "&#8630;"},
        {"Powtórz", "redo", "&#8631;"},
        {"Usuń formatowanie", "removeFormat", "&#10007;"},
    };
    QString toolbar;
    // The three-argument arg fills the markers in one pass, so a percent sign in one value could
    // not be taken for a later marker. The buttons call formatDoc with the command alone, which
    // leaves sValue undefined.
    for (const Przycisk& p : przyciski)
        toolbar += QStringLiteral("<span class=\"intLink\" title=\"%1\" onclick=\"formatDoc('%2');\">%3</span>")
                       .arg(QString::fromUtf8(p.title), QString::fromLatin1(p.command), QString::fromUtf8(p.face));
    // The text box height allows for its own padding and the toolbar: in a view 600 px high the
    // content gets 600 - 16 - 24 = 560 px, the 8 px of padding above and below make 576, and the
    // 24 px toolbar fills the rest. Changing the toolbar height or the padding means changing the
    // calc as well.
    const QString head = QStringLiteral(
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Edycja treści e-maila</title>"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
        "<style>body{font-family:sans-serif;font-size:9pt;margin:0;}"
        "#toolBar{height:24px;}.intLink{display:inline-block;width:22px;height:22px;border:2px solid white;"
        "text-align:center;cursor:pointer;}.intLink:hover{background:#FFD64A;}"
        "#textBox{height:calc(100vh - 16px - 24px);overflow:auto;border:none;outline:none;padding:8px;}</style>"
        "<script>var oDoc;function initDoc(){oDoc=document.getElementById('textBox');}"
        "function formatDoc(sCmd,sValue){document.execCommand(sCmd,false,sValue);oDoc.focus();}</script>"
        "</head><body onload=\"initDoc();\"><form name=\"compForm\"><div id=\"toolBar\">");
    // The body is joined by concatenation and not through arg, so text such as "%1" in a mail
    // stays as written.
    return head + toolbar + QStringLiteral("</div><div id=\"textBox\" contenteditable=\"true\">") + QLatin1Char(' ') + Body
        + QLatin1Char(' ') + QStringLiteral("</div></form></body></html>");
}

// Builds the tabs and connects the signals, but reads no values from the mail; that is left to
// FormShow. The mail is held by reference and must outlive the window.
TeEmail_Edytuj::TeEmail_Edytuj(TwoxMail& Mail, QWidget* owner) : TwoxForm(owner), mail_(Mail)
{
    setWindowTitle(QStringLiteral("E-mail"));
    setObjectName(QStringLiteral("TeEmail_Edytuj"));
    resize(860, 680);
    auto* uklad = new QVBoxLayout(this);
    pc = new QTabWidget(this);
    uklad->addWidget(pc, 1);

    tsMail = new QWidget(pc);
    auto* m = new QVBoxLayout(tsMail);
    auto* f = new QFormLayout;
    eOdbiorca_Nazwa = new QLineEdit(tsMail);
    // an e-mail edit: a mistyped address shows its error while typed, not only at "Gotowe"
    auto* adres = new TwoxEdit(tsMail);
    adres->SetEditType(editEmail);
    eOdbiorca_Email = adres;
    eTemat = new QLineEdit(tsMail);
    mNadawca = new QPlainTextEdit(tsMail);
    mNadawca->setReadOnly(true);
    mNadawca->setFrameShape(QFrame::NoFrame);
    mNadawca->setMaximumHeight(72);
    bZresetujNadawce = new QPushButton(QStringLiteral("Zresetuj"), tsMail);
    f->addRow(QStringLiteral("Nazwa odbiorcy:"), eOdbiorca_Nazwa);
    f->addRow(QStringLiteral("Adres e-mail:"), eOdbiorca_Email);
    f->addRow(QStringLiteral("Temat wiadomości:"), eTemat);
    auto* nadawca = new QHBoxLayout;
    nadawca->addWidget(mNadawca, 1);
    nadawca->addWidget(bZresetujNadawce, 0, Qt::AlignTop);
    f->addRow(QStringLiteral("Dane nadawcy:"), nadawca);
    m->addLayout(f);
    m->addWidget(new QLabel(QStringLiteral("Treść:"), tsMail));
    edge = new TwoxEdge(tsMail);
    edge->setObjectName(QStringLiteral("edge"));
    m->addWidget(edge, 1);
    pc->addTab(tsMail, QStringLiteral("E-mail"));

    tsZalaczniki = new QWidget(pc);
    auto* z = new QVBoxLayout(tsZalaczniki);
    pZalaczniki = new QWidget(tsZalaczniki);
    auto* pz = new QHBoxLayout(pZalaczniki);
    pz->addWidget(new QLabel(QStringLiteral("Załączniki:"), pZalaczniki));
    bDodajZalacznik = new QPushButton(QStringLiteral("Dodaj"), pZalaczniki);
    bUsunZalacznik = new QPushButton(QStringLiteral("Usuń"), pZalaczniki);
    pz->addWidget(bDodajZalacznik);
    pz->addWidget(bUsunZalacznik);
    pz->addStretch(1);
    z->addWidget(pZalaczniki);
    lbZalaczniki = new QListWidget(tsZalaczniki);
    lbZalaczniki->setMaximumHeight(110);
    z->addWidget(lbZalaczniki);
    edgePDF = new TwoxEdge(tsZalaczniki);
    edgePDF->setObjectName(QStringLiteral("edgePDF"));
    z->addWidget(edgePDF, 1);
    pc->addTab(tsZalaczniki, QStringLiteral("Załączniki"));

    tsWiecej = new QWidget(pc);
    auto* w = new QVBoxLayout(tsWiecej);
    // Builds a caption, its two buttons and a list below them. The pointers are taken by
    // reference, so one layout serves both the further recipients and the copies while filling
    // different members.
    auto lista = [this, w](const QString& caption, QListWidget*& l, QPushButton*& dodaj, QPushButton*& usun) {
        auto* r = new QHBoxLayout;
        r->addWidget(new QLabel(caption, tsWiecej));
        dodaj = new QPushButton(QStringLiteral("Dodaj"), tsWiecej);
        usun = new QPushButton(QStringLiteral("Usuń"), tsWiecej);
        r->addStretch(1);
        r->addWidget(dodaj);
        r->addWidget(usun);
        w->addLayout(r);
        l = new QListWidget(tsWiecej);
        l->setMaximumHeight(100);
        w->addWidget(l);
    };
    lista(QStringLiteral("Dodatkowi odbiorcy:"), lbOdbiorcy, bDodajOdbiorce, bUsunOdbiorce);
    lista(QStringLiteral("Odbiorcy kopii CC:"), lbCC, bDodajCC, bUsunCC);
    cbReceivedReceipt = new QCheckBox(QStringLiteral("żądaj potwierdzenia dostarczenia (niegwarantowane)"), tsWiecej);
    cbPriorytet = new QCheckBox(QStringLiteral("wysoki priorytet"), tsWiecej);
    cbKopiaDoMnie = new QCheckBox(QStringLiteral("wyślij ukrytą kopię (BCC) na adres:"), tsWiecej);
    eEmailBCCAdres = new QLineEdit(tsWiecej);
    eEmailBCCAdres->setPlaceholderText(QStringLiteral("puste = do mnie"));
    cbCzystyTekst = new QCheckBox(QStringLiteral("preferuj czysty tekst - wyślij treść bez formatowania"), tsWiecej);
    eNumer = new QLineEdit(tsWiecej);
    lbNumerowanie = new QLabel(tsWiecej);
    // The initializer list needs its type spelled out, because the check boxes and the line edit
    // share no deducible pointer type.
    for (QWidget* c : std::initializer_list<QWidget*>{cbReceivedReceipt, cbPriorytet, cbKopiaDoMnie, eEmailBCCAdres, cbCzystyTekst})
        w->addWidget(c);
    auto* numer = new QFormLayout;
    numer->addRow(QStringLiteral("Numer:"), eNumer);
    w->addLayout(numer);
    w->addWidget(lbNumerowanie);
    w->addStretch(1);
    pc->addTab(tsWiecej, QStringLiteral("Więcej"));

    tsWyslano = new QWidget(pc);
    auto* ws = new QVBoxLayout(tsWyslano);
    sgWysylka = new QTableWidget(0, 2, tsWyslano);
    sgWysylka->horizontalHeader()->setStretchLastSection(true);
    sgWysylka->horizontalHeader()->hide();
    sgWysylka->verticalHeader()->hide();
    sgWysylka->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ws->addWidget(sgWysylka);
    pc->addTab(tsWyslano, QStringLiteral("Wysłano"));

    auto* dol = new QHBoxLayout;
    cbWyslijNatychmiast = new QCheckBox(QStringLiteral("wyślij natychmiast"), this);
    bGotowe = new QPushButton(QStringLiteral("Gotowe"), this);
    dol->addWidget(cbWyslijNatychmiast);
    dol->addStretch(1);
    dol->addWidget(bGotowe);
    uklad->addLayout(dol);

    // Connects a button to a handler run inside RunHandler. The function is captured by value,
    // since the parameter is gone long before the first click.
    auto podlacz = [this](QPushButton* b, std::function<void()> fn) {
        connect(b, &QPushButton::clicked, this, [fn] { RunHandler(fn); });
    };
    podlacz(bGotowe, [this] { bGotoweClick(); });
    podlacz(bZresetujNadawce, [this] { bZresetujNadawceClick(); });
    podlacz(bDodajZalacznik, [this] { bDodajZalacznikClick(); });
    podlacz(bUsunZalacznik, [this] { bUsunZalacznikClick(); });
    podlacz(bDodajOdbiorce, [this] { DodajOdbiorce(false); });
    podlacz(bUsunOdbiorce, [this] { UsunOdbiorce(false); });
    podlacz(bDodajCC, [this] { DodajOdbiorce(true); });
    podlacz(bUsunCC, [this] { UsunOdbiorce(true); });
    // This also fires while FormShow fills or clears the list. PokazZalacznik copes with that:
    // until the preview browser is active it updates the tab caption and stops.
    connect(lbZalaczniki, &QListWidget::currentRowChanged, this, [this] { RunHandler([this] { PokazZalacznik(); }); });
    // The PDF browser is started on the first visit to the attachments tab, so a mail edited
    // without looking there never needs it. The results table is read from the mail again on each
    // visit to its tab.
    connect(pc, &QTabWidget::currentChanged, this, [this](int i) {
        RunHandler([this, i] {
            if (pc->widget(i) == tsZalaczniki) {
                if (!edgePDF->Active())
                    edgePDF->SetActive(true);
                PokazZalacznik();
            } else if (pc->widget(i) == tsWyslano) {
                tsWyslanoShow();
            }
        });
    });
    // Loads the page held in strona_ at this moment, so UstawTresc has to run before the control
    // is activated. Scripts are enabled because the toolbar buttons depend on them.
    edge->OnActive = [this](TwoxEdge* e) {
        ustawieniaPrzegladarki(e);
        e->SetScriptEnabled(true);
        e->NavigateToString(strona_);
    };
    // Keeps the outcome of the latest navigation, which StronaGotowa reports; a failed load sets
    // it back to false.
    edge->OnNavigationCompleted = [this](TwoxEdge*, bool ok, int, int) { stronaGotowa_ = ok; };
    // The browser may become active after an attachment was already chosen, so the preview is
    // requested again here.
    edgePDF->OnActive = [this](TwoxEdge* e) {
        ustawieniaPrzegladarki(e);
        PokazZalacznik();
    };
}

bool TeEmail_Edytuj::Edytuj(TwoxMail& Mail)
{
    // The window lives on the stack for the duration of exec. The result is true when
    // TrescZEdytora reached accept; closing the window in another way gives false.
    TeEmail_Edytuj okno(Mail, QApplication::activeWindow());
    return okno.exec() == QDialog::Accepted;
}

// A window can receive further show events, for instance after being hidden. The flag limits the
// loading to the first one, as a second FormShow would overwrite what the user has typed.
void TeEmail_Edytuj::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    if (!pokazane_) {
        pokazane_ = true;
        RunHandler([this] { FormShow(); });
    }
}

// Copies the mail into the controls. A mail already sent is shown for reading: its text fields are
// locked, the options tab is disabled and "Gotowe" is hidden, so bGotoweClick cannot be reached
// from its button.
void TeEmail_Edytuj::FormShow()
{
    pc->setCurrentIndex(0);
    setWindowTitle(QStringList{QStringLiteral("E-mail"), mail_.Status()}.join(QStringLiteral(" · ")));
    const bool wyslany = mail_.Wyslany();
    cbWyslijNatychmiast->setEnabled(!wyslany);
    bZresetujNadawce->setVisible(!wyslany);
    bGotowe->setVisible(!wyslany);
    for (QLineEdit* e : {eOdbiorca_Nazwa, eOdbiorca_Email, eTemat})
        e->setReadOnly(wyslany);
    tsWiecej->setEnabled(!wyslany);
    // Only the panel with the add and remove buttons is disabled. The list lies outside it, so the
    // attachments of a sent mail can still be selected and previewed.
    pZalaczniki->setEnabled(!wyslany);
    cbWyslijNatychmiast->setChecked(mail_.WyslijNatychmiast());
    // The results tab appears for a sent mail and also for an unsent one that has errors to show.
    pc->setTabVisible(pc->indexOf(tsWyslano), wyslany || mail_.Bledy());

    eOdbiorca_Nazwa->setText(mail_.Odbiorca_Nazwa());
    eOdbiorca_Email->setText(mail_.Odbiorca_Email());
    eTemat->setText(mail_.Temat());
    QString tresc = mail_.Tresc();
    // The covering text is offered only when the mail has no body and ParentList() gives nothing.
    // A body already present is never added to or replaced.
    if (tresc.isEmpty() && !mail_.ParentList()) {
        const QString przewodni = OpcjaTekst(opcjaTekstPrzewodni);
        if (!przewodni.isEmpty())
            tresc = przewodni;
    }
    // The page needs HTML, so a mail not marked as HTML has its text converted. The covering text
    // takes the same path, and FormatHtml decides how it is treated too.
    UstawTresc(mail_.FormatHtml() ? tresc : ToLabelHtml(tresc));
    cbReceivedReceipt->setChecked(mail_.Pokwitowanie());
    cbPriorytet->setChecked(mail_.Priorytet());
    cbCzystyTekst->setChecked(mail_.CzystyTekst());
    if (OpcjaFlaga(opcjaNumeruj))
        lbNumerowanie->setText(QStringLiteral("Automatyczne numerowanie jest włączone, kolejny numer: ") + kolejnyNumerMaila(mail_));
    else
        lbNumerowanie->setText(QStringLiteral("Możesz włączyć automatyczne numerowanie e-maili."));
    eNumer->setText(mail_.Numer());
    if (wyslany)
        tsWyslanoShow();

    lbOdbiorcy->clear();
    // Lines have the form name, tab, address, and section from index 1 gives what follows the
    // first tab. The main recipient has fields of his own, so a line with his address is left out
    // here. A line without a tab yields an empty address.
    for (const QString& l : liniePola(mail_.Odbiorcy()))
        if (l.section(QLatin1Char('\t'), 1) != mail_.Odbiorca_Email())
            lbOdbiorcy->addItem(l);
    lbCC->clear();
    lbCC->addItems(liniePola(mail_.CC()));
    lbZalaczniki->clear();
    // A row shows the full path, a tab and the size, or "brak!" when the file is not on disk. A
    // missing file keeps its row, and its path is still handed back on saving.
    for (const QString& l : liniePola(mail_.Zalaczniki())) {
        const QString path = mail_.SciezkaZalacznika(l);
        const QFileInfo fi(path);
        lbZalaczniki->addItem(path + QLatin1Char('\t') + (fi.isFile() ? SizeText(1, QLatin1Char(' '), fi.size()) : QStringLiteral("brak!")));
    }
    cbKopiaDoMnie->setChecked(mail_.BCC());
    eEmailBCCAdres->setText(mail_.BCC_Adres());
    PokazNadawce();
    PokazZalacznik();
    // Activation comes last: OnActive loads strona_, which UstawTresc has prepared above.
    edge->SetActive(true);
}

// Prepares the page without touching the browser. The text is shown when the control becomes
// active, so calling this afterwards does not change what is on screen.
void TeEmail_Edytuj::UstawTresc(const QString& Body)
{
    strona_ = StronaEdycji(Body);
}

// Finds the account by the sender address stored in the mail and describes it. If no account
// matches, or the one found is incomplete, the panel names that address and the configured default
// account instead.
void TeEmail_Edytuj::PokazNadawce()
{
    const TKontoPocztowe* k = TKontoPocztowe::ZnajdzKonto(mail_.Nadawca_Email());
    WoxValues v;
    if (!k || !k->Kompletne()) {
        v << QStringLiteral("Nie udało się odczytać ustawień konta pocztowego.") << edytorCrLf << mail_.Nadawca_Email() << edytorCrLf
          << QStringLiteral("Domyślne konto:") << OpcjaTekst(opcjaKonto);
    } else {
        // The address and its angle brackets are built as one value, so the join cannot put
        // anything between them.
        v << QStringLiteral("Nadawca poczty: ") << k->Nadawca() << QString(QLatin1Char('<') + k->Email() + QLatin1Char('>'))
          << edytorCrLf << QStringLiteral("Serwer STMP:") << k->Serwer << k->Port << k->OpisTLS() << edytorCrLf
          << QStringLiteral("Zapisz wysłane w IMAP:") << takNieEdytora(k->ZapiszSentDoIMAP) << QStringLiteral(" · ") << edytorCrLf
          << QStringLiteral("Dodaj podpis:") << takNieEdytora(k->DodajPodpis());
    }
    mNadawca->setPlainText(JoinScalarValues(v));
}

// Puts the default account's name and address into the mail. They are written at once and not held
// back until "Gotowe", because the sender has no editable field and PokazNadawce reads it from the
// mail.
void TeEmail_Edytuj::bZresetujNadawceClick()
{
    const QString wybrane = OpcjaTekst(opcjaKonto);
    const TKontoPocztowe* k = TKontoPocztowe::ZnajdzKonto(wybrane);
    // MsgErrorAbortJoin has to leave by an exception: k may be null here and is dereferenced right
    // after.
    if (!k || !k->Kompletne())
        MsgErrorAbortJoin({QStringLiteral("Nie mogę przygotować danych nadawcy maila!"), edytorCrLf, QStringLiteral("Konto"), wybrane,
                           QStringLiteral("nie zostało skonfigurowane prawidłowo.")});
    mail_.SetNadawca_Nazwa(k->Nadawca());
    mail_.SetNadawca_Email(k->Email());
    PokazNadawce();
}

// First half of saving: checks, writes every field except the body, and requests the body from the
// page. TrescZEdytora finishes the work when the answer arrives.
void TeEmail_Edytuj::bGotoweClick()
{
    // A request is already under way; a second click would write the fields again and bring a
    // second answer.
    if (czekaNaTresc_)
        return;
    // Both checks stand before the first setter and leave by an exception, so a refused form has
    // changed nothing in the mail.
    if (!IsValidEmail(eOdbiorca_Email->text().trimmed()))
        MsgErrorAbort(QStringLiteral("Trzeba podać prawidłowy adres e-mail odbiorcy."));
    if (eTemat->text().trimmed().isEmpty())
        MsgErrorAbort(QStringLiteral("Trzeba podać temat e-maila."));
    mail_.SetWyslijNatychmiast(cbWyslijNatychmiast->isChecked());
    mail_.SetData(Now());
    // Saving returns the mail to the unsent state. Error flags, dates, sizes and server answers of
    // an earlier attempt are cleared, otherwise the results tab would report them for the edited
    // mail.
    mail_.SetConnectError(false);
    mail_.SetLoginError(false);
    mail_.SetSMTPError(false);
    mail_.SetWyslany(false);
    mail_.SetZapisanyIMAP(false);
    mail_.SetDataWysylki(0);
    mail_.SetDataBledu(0);
    mail_.SetFile_Date(0);
    mail_.SetSMTP_Status(0);
    mail_.SetFile_Size(0);
    // These setters share one signature taking a string, so a list of member pointers clears them
    // in turn.
    for (auto setter : {&TwoxMail::SetErrorSMTP, &TwoxMail::SetErrorIMAP, &TwoxMail::SetSMTP_Pokwitowanie,
                        &TwoxMail::SetSMTP_Serwer, &TwoxMail::SetSMTP_TLS})
        (mail_.*setter)(QString());
    mail_.SetOdbiorca_Nazwa(eOdbiorca_Nazwa->text());
    // Trimmed in the same way as in the check above, so the address stored is the one that was
    // tested.
    mail_.SetOdbiorca_Email(eOdbiorca_Email->text().trimmed());
    mail_.SetTemat(eTemat->text());
    mail_.SetOdbiorcy(linieListy(lbOdbiorcy).join(edytorCrLf));
    mail_.SetCC(linieListy(lbCC).join(edytorCrLf));
    mail_.SetBCC(cbKopiaDoMnie->isChecked());
    mail_.SetBCC_Adres(eEmailBCCAdres->text().trimmed());
    mail_.SetPokwitowanie(cbReceivedReceipt->isChecked());
    mail_.SetPriorytet(cbPriorytet->isChecked());
    mail_.SetCzystyTekst(cbCzystyTekst->isChecked());
    // The attachment totals and list are emptied first and then built anew from the rows on
    // screen. Without this, an attachment removed in the window would stay in the mail.
    mail_.SetRozmiarZalacznikow(0);
    mail_.SetIleZalacznikow(0);
    mail_.SetFormatZalacznikow(QString());
    mail_.SetZalaczniki(QString());
    QStringList sciezki;
    // Section 0 cuts the row at its first tab: a path followed by size and date gives back the
    // path alone.
    for (const QString& l : linieListy(lbZalaczniki))
        sciezki << l.section(QLatin1Char('\t'), 0, 0);
    mail_.DodajZalaczniki(sciezki.join(edytorCrLf));
    // An automatic number is taken only if the option is on, the field is empty and ParentList()
    // gives nothing. A number typed by the user is kept, and with the option off an empty field
    // stores an empty number.
    if (OpcjaFlaga(opcjaNumeruj) && eNumer->text().isEmpty() && !mail_.ParentList())
        mail_.SetNumer(kolejnyNumerMaila(mail_));
    else
        mail_.SetNumer(eNumer->text());
    // Set before the call, because an answer delivered straight away would clear the flag first
    // and setting it later would leave the button blocked.
    czekaNaTresc_ = true;
    try {
        // The flag is cleared before the answer is handled, so that the user can click "Gotowe"
        // again if he declines the question about an empty body or the handler fails.
        edge->ExecuteScript(QStringLiteral("document.getElementById(\"textBox\").innerHTML"), [this](const QString& json) {
            czekaNaTresc_ = false;
            RunHandler([this, json] { TrescZEdytora(json); });
        });
    } catch (...) {
        // no answer will come: a later click must ask the browser again
        czekaNaTresc_ = false;
        throw;
    }
}

// Second half of saving. The other fields are already in the mail by now; this adds the body and
// closes the window.
void TeEmail_Edytuj::TrescZEdytora(const QString& Json)
{
    // The answer is a script value in JSON: read as a JSON string it is the text exactly.
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray("[") + Json.toUtf8() + QByteArray("]"));
    // A bare string is not accepted as a JSON document, hence the brackets that make it a
    // one-element array. The quoted answer "a\nb" becomes ["a\nb"], and element 0 is a, a line
    // break, b. An answer that cannot be parsed, or null, ends as an empty string.
    const QString tresc = doc.isArray() && !doc.array().isEmpty() ? doc.array().at(0).toString() : QString();
    // Declining leaves the window open for further editing, and the body in the mail stays as it
    // was.
    if (tresc.isEmpty() && !MsgAskJoin({QStringLiteral("Czy zapisać maila?"), edytorCrLf, QStringLiteral("Nie ma treści!")}))
        return;
    mail_.SetTresc(tresc);
    accept();
}

// Gives the whole row, tabs included, or an empty string when nothing is selected. Callers that
// need the path must cut it at the first tab.
QString TeEmail_Edytuj::WybranyZalacznik() const
{
    const QListWidgetItem* i = lbZalaczniki->currentItem();
    return i ? i->text() : QString();
}

// Brings the tab caption and the preview in line with the list. It is called after every change of
// the list or the selection, and also when the browser becomes ready.
void TeEmail_Edytuj::PokazZalacznik()
{
    const int ile = lbZalaczniki->count();
    pc->setTabText(pc->indexOf(tsZalaczniki),
                   ile == 0 ? QStringLiteral("Załączniki")
                            : PluralText(ile, QStringLiteral("załącznik"), QStringLiteral("załączniki"), QStringLiteral("załączników")));
    // The caption above is due even without a browser, so this test comes after it. OnActive calls
    // the method again later.
    if (!edgePDF->Active())
        return;
    // With no selection the path is empty, fails the extension test and hides the preview. The
    // test ignores case, so ".PDF" is previewed as well.
    const QString path = WybranyZalacznik().section(QLatin1Char('\t'), 0, 0);
    if (path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
        // A preview that cannot be loaded is hidden, and editing goes on; the attachment itself
        // stays in the list.
        try {
            edgePDF->SetPDF(path);
            edgePDF->setVisible(true);
        } catch (const std::exception&) {
            edgePDF->setVisible(false);
        }
    } else {
        edgePDF->setVisible(false);
    }
}

// Adds a row to the list and nothing more. The mail learns of the file when bGotoweClick collects
// the paths.
void TeEmail_Edytuj::bDodajZalacznikClick()
{
    QString plik;
    OpenFileDialog(QStringLiteral("Dodaj załącznik"),
                   QStandardPaths::writableLocation(QStandardPaths::DesktopLocation) + QStringLiteral("/*.pdf"),
                   QStringLiteral("Pliki PDF|*.pdf"), plik);
    if (plik.isEmpty())
        return;
    const QFileInfo fi(plik);
    // Estimate for the question below: a file of 1,000,000 bytes is announced as 1,300,000 bytes
    // of growth.
    const qint64 wzrost = RoundHalfUp(double(fi.size()) * 1.3);
    if (!MsgAskJoin({QStringLiteral("Czy dodać ten plik jako załącznik do maila?"), edytorCrLf, fi.fileName(), edytorCrLf,
                     SizeText(1, QLatin1Char(' '), fi.size()), edytorCrLf, QStringLiteral("Rozmiar wiadomości wzrośnie o około"),
                     SizeText(1, QLatin1Char(' '), wzrost)}))
        return;
    // This row has a third part, the file's date, which rows loaded by FormShow lack. Both kinds
    // work because the readers use only the part before the first tab.
    lbZalaczniki->addItem(plik + QLatin1Char('\t') + SizeText(1, QLatin1Char(' '), fi.size()) + QLatin1Char('\t')
                          + DateTimeText(1, QDateTimeToDateTime(fi.lastModified())));
    // Adding a row need not change the current one, so no selection signal can be relied on to
    // renew the count in the tab caption.
    PokazZalacznik();
}

void TeEmail_Edytuj::bUsunZalacznikClick()
{
    QListWidgetItem* i = lbZalaczniki->currentItem();
    if (!i)
        MsgErrorAbort(QStringLiteral("Nie zaznaczono załącznika!"));
    if (!MsgAskJoin({QStringLiteral("Czy usunąć ten załącznik?"), edytorCrLf, i->text()}))
        return;
    // Deleting the item also takes it out of the list widget. The explicit refresh afterwards
    // counts the rows without it.
    delete i;
    PokazZalacznik();
}

// The limit is tested before the input window opens, so nobody types an address in vain. With
// MaksOdbiorcow at 3, a list of 3 rows gives 3 >= 3 and a fourth is refused; copies have their own
// limit.
void TeEmail_Edytuj::DodajOdbiorce(bool Kopia)
{
    QListWidget* l = Kopia ? lbCC : lbOdbiorcy;
    if (l->count() >= (Kopia ? MaksKopii : MaksOdbiorcow))
        MsgErrorAbortJoin({QStringLiteral("Nie wysyłaj spamu."), edytorCrLf, QStringLiteral("Limit odbiorców jest ograniczony.")});
    TwoxFlexInputBoxArgs a;
    a.Caption = Kopia ? QStringLiteral("Dodaj odbiorcę kopii CC") : QStringLiteral("Dodaj odbiorcę");
    a.Label1 = QStringLiteral("Nazwa");
    a.Label2 = QStringLiteral("Adres e-mail");
    TwoxFlexInputBoxResult r;
    woxFlexInputBox(a, r);
    if (!r.ok)
        return;
    const QString adres = r.text2.trimmed();
    if (!IsValidEmail(adres))
        MsgErrorAbortJoin({QStringLiteral("To nie jest prawidłowy adres e-mail!"), edytorCrLf, adres});
    // Name, tab, address: the same form that FormShow splits when it compares addresses. The name
    // may be empty, the address has passed the check.
    l->addItem(r.text1.trimmed() + QLatin1Char('\t') + adres);
}

// Removes the selected row from the list chosen by Kopia, after confirmation. The mail keeps the
// old recipients until "Gotowe" rewrites the field.
void TeEmail_Edytuj::UsunOdbiorce(bool Kopia)
{
    QListWidget* l = Kopia ? lbCC : lbOdbiorcy;
    QListWidgetItem* i = l->currentItem();
    if (!i)
        MsgErrorAbort(Kopia ? QStringLiteral("Nie zaznaczono odbiorcy kopii!") : QStringLiteral("Nie zaznaczono odbiorcy!"));
    if (!MsgAskJoin({Kopia ? QStringLiteral("Czy usunąć tego odbiorcę kopii?") : QStringLiteral("Czy usunąć tego odbiorcę?"),
                     edytorCrLf, i->text()}))
        return;
    delete i;
}

// Fills the results table from the mail and not from the controls, so edits not yet saved do not
// show here. The rows are built afresh on each call, which makes repeated calls harmless.
void TeEmail_Edytuj::tsWyslanoShow()
{
    const QList<QPair<QString, QString>> wiersze = {
        {QStringLiteral("Status"), mail_.Status()},
        {QStringLiteral("Wysłano"), takNieEdytora(mail_.Wyslany())},
        {QStringLiteral("- ilość odbiorców"), QString::number(mail_.IleOdbiorcow())},
        {QStringLiteral("- ilość kopii CC"), QString::number(mail_.IleCC())},
        {QStringLiteral("Data wysyłki"), DateTimeText(1, mail_.DataWysylki())},
        {QStringLiteral("Rozmiar EML"), QString::number(mail_.File_Size())},
        {QStringLiteral("- ilość znaków"), QString::number(mail_.IleZnakow())},
        {QStringLiteral("- załączników"), QString::number(mail_.IleZalacznikow())},
        {QStringLiteral("- rozmiar załączników"), mail_.RozmiarZalacznikowStr()},
        {QStringLiteral("- data pliku"), DateTimeText(1, mail_.File_Date())},
        {QStringLiteral("Format HTML"), takNieEdytora(mail_.FormatHtml())},
        {QStringLiteral("Żądanie pokwitowania"), takNieEdytora(mail_.Pokwitowanie())},
        {QStringLiteral("Kod statusu SMTP"), QString::number(mail_.SMTP_Status())},
        {QStringLiteral("- status"), QString::number(mail_.SMTP_Status())},
        {QStringLiteral("- pokwitowanie"), mail_.SMTP_Pokwitowanie()},
        {QStringLiteral("- serwer"), mail_.SMTP_Serwer()},
        {QStringLiteral("- TLS"), mail_.SMTP_TLS()},
        {QStringLiteral("Wystąpiły błędy"), takNieEdytora(mail_.Bledy())},
        {QStringLiteral("- błąd połączenia"), takNieEdytora(mail_.ConnectError())},
        {QStringLiteral("- błąd logowania"), takNieEdytora(mail_.LoginError())},
        {QStringLiteral("- błąd wysyłki"), takNieEdytora(mail_.SMTPError())},
        {QStringLiteral("- opis błędu"), mail_.ErrorSMTP()},
        {QStringLiteral("- data błędu"), DateTimeText(1, mail_.DataBledu())},
        {QStringLiteral("Zapisano do IMAP"), takNieEdytora(mail_.ZapisanyIMAP())},
        {QStringLiteral("- błędy IMAP"), mail_.ErrorIMAP()},
    };
    // The rows must exist before items are set in them. The table owns the items and deletes those
    // it held when new ones take their place.
    sgWysylka->setRowCount(int(wiersze.size()));
    for (int i = 0; i < wiersze.size(); ++i) {
        sgWysylka->setItem(i, 0, new QTableWidgetItem(wiersze[i].first));
        sgWysylka->setItem(i, 1, new QTableWidgetItem(wiersze[i].second));
    }
}

// Hands the editor over as a hook, so code that opens a mail for editing needs no dependency on
// this window. It has to run before the hook is first used.
void ZarejestrujEdytorMaili()
{
    OknaMailiHooks.EdytujMail = [](TwoxMail& mail) { return TeEmail_Edytuj::Edytuj(mail); };
}
