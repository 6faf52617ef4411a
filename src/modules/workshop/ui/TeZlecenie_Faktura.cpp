/*
 * Turns a repair order into an invoice object, shows it as KSeF XML while the user changes
 * options, and hands it to the store once confirmed. Wczytaj must run first: it builds faktura_
 * from the order and fills the edits. A content box then rebuilds the invoice from scratch
 * (cbZawartoscFaChange), while the payment form and due date are merely copied onto it
 * (OdswiezDane). sprawdzony_ enables the issue button after bDaneXMLClick, and bGotoweClick asks,
 * validates and stores. zapisana_ records who owns faktura_: this window until the store is
 * called, the store afterwards.
 */
#include "modules/workshop/ui/TeZlecenie_Faktura.h"

#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxGly.h"
#include "core/woxJoin.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxWplaty.h"
#include "ksef/client/ksefApiTypes.h"
#include "ksef/client/ksefProfil.h"
#include "core/woxStrings.h"
#include "ksef/model/ksefKodyRozne.h"
#include "ksef/model/ksefSekcjeFA3.h"
#include "ksef/model/woxSumyStawekKSEF.h"
#include "modules/workshop/wox_Dm_Warsztat.h"
#include "sales/ui/woxPanelWizualizacjiKSEF.h"
#include "sales/woxEdytorFaktury.h"
#include "sales/woxWysylkaKSEF.h"
#include "ui/woxPickDlg.h"
#include "ui/woxEdit.h"
#include "ui/woxHandlers.h"

#include <QCheckBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

// Empty until assigned from outside, so bDaneXMLClick tests it before calling.
std::function<void(const TXMLFaktura&)> TeZlecenie_Faktura::PokazXML;

namespace {
const QString tzfCrlf = QStringLiteral("\r\n");
} // namespace

TeZlecenie_Faktura::TeZlecenie_Faktura(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Faktura do zlecenia"));
    resize(1200, 760);
    auto* uklad = new QHBoxLayout(this);
    auto* lewa = new QVBoxLayout;
    // Makes a box whose click rebuilds the invoice. It listens to clicked, which setChecked does
    // not emit, so Wczytaj can tick boxes from the order without starting a rebuild.
    auto pole = [&](QCheckBox*& cb, const char* napis) {
        cb = new QCheckBox(QString::fromUtf8(napis), this);
        lewa->addWidget(cb);
        connect(cb, &QCheckBox::clicked, this, [this] { RunHandler([this] { cbZawartoscFaChange(); }); });
    };
    pole(cbNaFakturzeNumerRej, "numer rejestracyjny");
    pole(cbNaFakturzeResztaDanych, "wszystkie dane pojazdu");
    pole(cbUkryjKodyIndeksy, "ukryj kody towarów oraz indeksy");
    pole(cbDaneKontaktowePodmiot2, "dane kontaktowe nabywcy");
    pole(cbWszystkieDanePodmiot1, "wszystkie dane kontaktowe wystawcy");
    pole(cbOdwrotneObciazenie, "P_18: na fakturze jest odwrotne obciążenie");
    pole(cbMPP, "P_18A: mechanizm podzielonej płatności");
    auto* form = new QFormLayout;
    auto* forma = new QHBoxLayout;
    eFormaPlatnosci = new QLineEdit(this);
    eFormaPlatnosci->setMaxLength(30);
    forma->addWidget(eFormaPlatnosci, 1);
    auto* lista = new QToolButton(this);
    lista->setText(QStringLiteral("…"));
    forma->addWidget(lista);
    form->addRow(QStringLiteral("Forma płatności:"), forma);
    eTerminPlatnosci = new TwoxDateEdit(this);
    form->addRow(QStringLiteral("Termin płatności:"), eTerminPlatnosci);
    lewa->addLayout(form);
    pole(cbOznaczZaplacono, "oznacz fakturę jako zapłaconą");
    lewa->addWidget(new QLabel(QStringLiteral("Podsumowanie faktury w stawkach KSEF:"), this));
    mStawkiKSEF = new QPlainTextEdit(this);
    mStawkiKSEF->setReadOnly(true);
    mStawkiKSEF->setMaximumHeight(90);
    lewa->addWidget(mStawkiKSEF);
    // Built without the pole helper because it leaves the invoice's content alone: a click changes
    // just the warning and the issue button, with no rebuild.
    cbZapiszDoWysylki = new QCheckBox(QStringLiteral("zapisz do wysyłki do KSEF"), this);
    lewa->addWidget(cbZapiszDoWysylki);
    lbOstrzezenie = new QLabel(QStringList {
        QStringLiteral("Wymagane jest sprawdzenie XML faktury przed wysyłką."),
        QStringLiteral("Wizualizacja nie jest fakturą strukturyzowaną. Faktura jest w XML. "),
        QStringLiteral("Wysłanie faktury do KSEF jest ostateczne. Nie można niczego poprawić, faktura trafia od razu do klienta. "
                       "Ewentualne wystawienie faktury korygującej nie zmieni przesłanej faktury."),
        QStringLiteral("Jeśli nie jesteś pewien poprawności faktury, wstrzymaj się z wysyłką."),
        QStringLiteral("W tej konfiguracji wysyłkę wykonuje program woxKSEF.")}.join(QLatin1Char('\n')), this);
    lbOstrzezenie->setWordWrap(true);
    lbOstrzezenie->hide();
    lewa->addWidget(lbOstrzezenie);
    lewa->addStretch(1);
    bDaneXML = new QPushButton(QStringLiteral("Sprawdź XML"), this);
    bDaneXML->setObjectName(QStringLiteral("bDaneXML"));
    lewa->addWidget(bDaneXML);
    bGotowe = new QPushButton(QStringLiteral("Zapisz fakturę"), this);
    bGotowe->setObjectName(QStringLiteral("bGotowe"));
    lewa->addWidget(bGotowe);
    uklad->addLayout(lewa, 2);

    auto* prawa = new QVBoxLayout;
    lbProblemWiz = new QLabel(QStringLiteral("Wprowadź pierwsze dane, aby zobaczyć wizualizację faktury."), this);
    lbProblemWiz->setWordWrap(true);
    prawa->addWidget(lbProblemWiz);
    mBledyWalidacji = new QPlainTextEdit(this);
    mBledyWalidacji->setReadOnly(true);
    mBledyWalidacji->setMaximumHeight(90);
    mBledyWalidacji->hide();
    prawa->addWidget(mBledyWalidacji);
    // The empty panel gets its layout here because Wczytaj adds the visualisation through
    // pWiz->layout(), which would otherwise be null.
    pWiz = new QWidget(this);
    pWiz->setObjectName(QStringLiteral("pWiz"));
    new QVBoxLayout(pWiz);
    prawa->addWidget(pWiz, 1);
    uklad->addLayout(prawa, 3);

    connect(lista, &QToolButton::clicked, this, [this] {
        RunHandler([this] {
            const QStringList tzfFormy = FormyPlatnosciKSEF().Lines();
            TPickResult r;
            // indexOf gives -1 for a payment form typed by hand that is not on the list; max turns
            // that into 0, so the picker opens on the first entry.
            WybierzZTablicy(tzfFormy, QStringLiteral("Formy płatności według KSEF"), QString(),
                            std::max<int>(0, int(tzfFormy.indexOf(eFormaPlatnosci->text()))), QString(), r);
            // A pick outside the list has to leave the handler here, before at() is reached with a
            // bad index.
            if (r.Index < 0 || r.Index >= tzfFormy.size())
                AbortMsg();
            // setText does not emit editingFinished, so the visualisation has to be refreshed
            // explicitly.
            eFormaPlatnosci->setText(tzfFormy.at(r.Index));
            OdswiezWizualizacje();
        });
    });
    // editingFinished comes on Enter or loss of focus, so the XML is not rebuilt at each
    // keystroke.
    connect(eFormaPlatnosci, &QLineEdit::editingFinished, this, [this] { RunHandler([this] { OdswiezWizualizacje(); }); });
    connect(eTerminPlatnosci, &QLineEdit::editingFinished, this, [this] { RunHandler([this] { OdswiezWizualizacje(); }); });
    connect(cbZapiszDoWysylki, &QCheckBox::clicked, this, [this] { RunHandler([this] { cbZapiszDoWysylkiClick(); }); });
    connect(bDaneXML, &QPushButton::clicked, this, [this] { RunHandler([this] { bDaneXMLClick(); }); });
    connect(bGotowe, &QPushButton::clicked, this, [this] { RunHandler([this] { bGotoweClick(); }); });
}

TeZlecenie_Faktura::~TeZlecenie_Faktura()
{
    // Frees the invoice of a window closed without issuing. After the hand-over in bGotoweClick
    // the store owns it, and deleting it here would free it twice.
    if (!zapisana_)
        delete faktura_;
}

// Replaces faktura_ with a new invoice made from the order as it stands now. Options set on the
// previous invoice are lost with it, so the caller has to apply them again.
void TeZlecenie_Faktura::zbuduj()
{
    if (!zapisana_)
        delete faktura_;
    faktura_ = FakturaKSEFZlecenia(*zlecenie_);
    // A failing rate summary must not stop the build: the reason is written in the memo in place
    // of the totals and the new invoice stays in use.
    try {
        mStawkiKSEF->setPlainText(TekstSumStawekKSEF(*faktura_));
    } catch (const std::exception& e) {
        const auto* ex = dynamic_cast<const Exception*>(&e);
        mStawkiKSEF->setPlainText(ex ? ex->Message() : QString::fromUtf8(e.what()));
    }
}

// Binds the window to an order; call it once, before exec(). zlecenie_ is set first because zbuduj
// dereferences it, and wczytany_ is raised only when the edits and boxes hold their starting
// values.
void TeZlecenie_Faktura::Wczytaj(TWarsztat* z)
{
    zlecenie_ = z;
    // The visualisation is optional: with no hook, or a hook returning null, wiz_ stays null and
    // the panel stays empty.
    if (WizualizacjaKSEFHooks.UtworzWPanelu) {
        wiz_ = WizualizacjaKSEFHooks.UtworzWPanelu(pWiz);
        if (wiz_)
            pWiz->layout()->addWidget(wiz_);
    }
    zbuduj();
    // the invoice's own payment form and due date: empty edits would overwrite them
    eFormaPlatnosci->setText(faktura_->FormaPlatnosci());
    eTerminPlatnosci->SetDate(faktura_->TerminPlatnosci());
    QString numer;
    // The number only decorates the title here, so a failure to work it out is ignored and the
    // title goes without it.
    try {
        numer = faktura_->KolejnyNumer();
    } catch (const std::exception&) {
    }
    setWindowTitle(JoinScalarValues({QStringLiteral("Faktura KSEF"), numer, QStringLiteral("do zlecenia"), z->Numer(),
                                     QStringLiteral("z"), DateTimeToQDate(z->DataZlecenia()).toString(QStringLiteral("d-MM-yyyy"))}));
    cbNaFakturzeNumerRej->setChecked(z->NaFakturzeNumerRej());
    cbNaFakturzeResztaDanych->setChecked(z->NaFakturzeResztaDanych());
    // From here on the handlers act. Earlier, cbZawartoscFaChange would have written half-loaded
    // boxes back to the order.
    wczytany_ = true;
    cbZapiszDoWysylkiClick();
    OdswiezWizualizacje();
    AktualizujGotowe();
}

// Copies the two payment edits onto the invoice and marks it for KSeF. It runs before each XML
// build and before validation, so a rebuilt invoice also ends up with what the edits show.
void TeZlecenie_Faktura::OdswiezDane()
{
    faktura_->Lock();
    faktura_->SetMaBycKSEF(true);
    faktura_->SetTerminPlatnosci(eTerminPlatnosci->GetDate());
    faktura_->SetFormaPlatnosci(eFormaPlatnosci->text());
    faktura_->Unlock();
}

void TeZlecenie_Faktura::OdswiezWizualizacje()
{
    if (!wczytany_)
        return;
    // Incomplete data is an expected case: BudujXMLKSEF then returns an unassigned document with
    // the reason in blad, which is thrown so that it reaches the same label as other failures.
    // wiz_ is not touched then and keeps the last picture.
    try {
        OdswiezDane();
        QString blad;
        TXMLFaktura xml = BudujXMLKSEF(*faktura_, blad);
        if (!xml.Przypisany())
            throw Exception(blad);
        // An invoice without a number is previewed with the next one. It is put only into this XML
        // copy; faktura_ itself stays unnumbered.
        if (faktura_->Numer().isEmpty())
            xml.Fa().SetText(QStringLiteral("P_2"), faktura_->KolejnyNumer());
        if (wiz_)
            wiz_->UstawFakture(xml.Xml(), TMetadaneFaktury());
        // Reached only when the whole build worked, so the opening hint or an earlier problem
        // stays visible until then.
        lbProblemWiz->hide();
    } catch (const std::exception& e) {
        const auto* ex = dynamic_cast<const Exception*>(&e);
        lbProblemWiz->setText(QStringLiteral("Nie mogę przygotować wizualizacji faktury KSEF. Trzeba uzupełnić braki.\n")
                              + (ex ? ex->Message() : QString::fromUtf8(e.what())));
        lbProblemWiz->show();
    }
}

// Common handler of the content boxes. The order of steps matters: order flags, due date, rebuild,
// invoice flags, payment, picture.
void TeZlecenie_Faktura::cbZawartoscFaChange()
{
    if (!wczytany_)
        return;
    // These two options are stored on the order, not the invoice, so they must be set before
    // zbuduj reads the order.
    zlecenie_->Lock();
    zlecenie_->SetNaFakturzeNumerRej(cbNaFakturzeNumerRej->isChecked());
    zlecenie_->SetNaFakturzeResztaDanych(cbNaFakturzeResztaDanych->isChecked());
    zlecenie_->Unlock();
    // A paid invoice falls due today. The date goes into the edit, because OdswiezDane would
    // overwrite one set on the invoice. floor drops the time of day: 45000.63 becomes 45000.
    if (cbOznaczZaplacono->isChecked())
        eTerminPlatnosci->SetDate(std::floor(Date()));
    zbuduj();
    // The invoice has just been made anew and knows nothing of these boxes, so all five are
    // applied again, whichever one was clicked.
    faktura_->Lock();
    faktura_->SetDaneKontaktowePodmiot2(cbDaneKontaktowePodmiot2->isChecked());
    faktura_->SetWszystkieDanePodmiot1(cbWszystkieDanePodmiot1->isChecked());
    faktura_->SetukryjKodyIndeksy(cbUkryjKodyIndeksy->isChecked());
    faktura_->SetOdwrotneObciazenie(cbOdwrotneObciazenie->isChecked());
    faktura_->SetMPP(cbMPP->isChecked());
    faktura_->Unlock();
    // The payment is added to the new invoice after its options are set, for the full gross
    // amount. As the rebuild started from a new invoice, repeated clicks do not pile up payments,
    // and unticking the box leaves the payment out.
    if (cbOznaczZaplacono->isChecked()) {
        TWplata* w = TWplata::CreateDoDokumentu(0, faktura_, faktura_);
        w->SetKwota(faktura_->Brutto());
        w->SetData(std::floor(Date()));
        w->SetTytulem(QStringLiteral("wpłata do faktury"));
        faktura_->ListaWplat(true)->Add(w);
    }
    OdswiezWizualizacje();
}

void TeZlecenie_Faktura::cbZapiszDoWysylkiClick()
{
    lbOstrzezenie->setVisible(cbZapiszDoWysylki->isChecked());
    AktualizujGotowe();
}

// Keeps the button's state, caption and icon in step with sprawdzony_ and the send box; call it
// after either changes.
void TeZlecenie_Faktura::AktualizujGotowe()
{
    bGotowe->setEnabled(sprawdzony_);
    if (!sprawdzony_)
        bGotowe->setText(QStringLiteral("Sprawdź XML faktury!"));
    else
        bGotowe->setText(cbZapiszDoWysylki->isChecked() ? QStringLiteral("Wystaw fakturę i zapisz do wysyłki")
                                                        : QStringLiteral("Wystaw fakturę"));
    bGotowe->setIcon(QIcon(QPixmap::fromImage(TwoxGly::Instance().Normal(cbZapiszDoWysylki->isChecked() ? b_KSEF : b_Gotowe))));
}

void TeZlecenie_Faktura::bDaneXMLClick()
{
    if (!sprawdzony_) {
        // Brings the current payment form and due date into the invoice, so that the XML shown
        // matches the edits.
        OdswiezDane();
        // the XML as it is to be sent: with the number the invoice gets when it is issued
        if (PokazXML)
            PokazXML(DrzewoFA3Dokumentu(*faktura_));
        // Set after the XML has been built and shown: an exception on the way leaves it false and
        // the issue button disabled.
        sprawdzony_ = true;
    }
    AktualizujGotowe();
}

void TeZlecenie_Faktura::bGotoweClick()
{
    if (!sprawdzony_)
        bDaneXMLClick();
    if (cbZapiszDoWysylki->isChecked()) {
        // the sender must run and the company's production login and send session must hold
        TStatusProgramuWoxKSEF stan;
        TProfilKSEF::StatusProgramuWoxKSEF(stan);
        TStatusPolaczeniaProfiluKSEF tokeny;
        // The profile is looked up only when the sender runs; without a profile tokeny keeps its
        // initial state. All three conditions are then required together.
        if (TProfilKSEF* profil = stan.Uruchomiony ? ProfilKSEFFirmy() : nullptr)
            profil->GetTokeny(srPROD, tokeny);
        if (!stan.Uruchomiony || !tokeny.Zalogowany || !tokeny.sesjaOK)
            MsgErrorAbortJoin({QStringLiteral("Nie jest możliwe wystawienie faktury z wysyłką do KSEF."), tzfCrlf,
                               QStringLiteral("Musisz mieć uruchomiony program woxKSEF, być zalogowanym i mieć otwartą sesję wysyłki.")});
    }
    if (!sprawdzony_)
        MsgErrorAbortJoin({QStringLiteral("Konieczne jest sprawdzenie pliku XML planowanej faktury. Zafakturowanie w KSEF jest ostateczne.")});
    QString numer;
    // The number is only quoted in the question below; if it cannot be worked out, the question
    // appears without it.
    try {
        numer = faktura_->Numer().isEmpty() ? faktura_->KolejnyNumer() : faktura_->Numer();
    } catch (const std::exception&) {
    }
    if (!MsgAskJoin({QStringLiteral("Czy wystawić fakturę do zlecenia"), zlecenie_->Numer(), QStringLiteral("w trybie KSEF?"), tzfCrlf,
                     QStringLiteral("Numer faktury:"), numer, tzfCrlf,
                     QStringLiteral("Wystawienie faktury w trybie KSEF zamknie zlecenie. Operacje w KSEF są nieodwracalne.")},
                    true))
        AbortMsg();
    // The edits are copied once more, so that the invoice validated here and stored below carries
    // their latest values.
    OdswiezDane();
    wynik_ = WalidujDokumentFA3(*faktura_);
    mBledyWalidacji->setVisible(wynik_.IloscBledow > 0);
    mBledyWalidacji->setPlainText(JoinScalarValues({QStringLiteral("Błędne pola:"), wynik_.BledneElementy, tzfCrlf, wynik_.Bledy}));
    // Failed validation does not block issuing: the user sees the error count and fields and may
    // still go on. Refusing leaves the invoice with this window, since zapisana_ is not yet set.
    if (!wynik_.Poprawny
        && !MsgAskJoin({QStringLiteral("Czy chcesz kontynuować? Faktura jest nieprawidłowa, nie przejdzie do KSEF."), tzfCrlf,
                        QStringLiteral("Trzeba poprawić dane, wskazane w komunikacie z walidacji."), tzfCrlf,
                        QStringLiteral("Ilość błędów:"), wynik_.IloscBledow, tzfCrlf, QStringLiteral("Błędne pola:"),
                        wynik_.BledneElementy, tzfCrlf, wynik_.Bledy},
                       true))
        AbortMsg();
    TFaktura* f = faktura_;
    // the store owns the invoice from here on, also when it refuses (it frees it then)
    zapisana_ = true;
    // On refusal the pointer is cleared, as the object is gone, and the window stays open because
    // accept() is not reached.
    if (!ZapiszFaktureZlecenia(*zlecenie_, *f)) {
        faktura_ = nullptr;
        return;
    }
    // The invoice is already stored at this point, so a failure to queue it for sending is only
    // reported and the window still closes as accepted.
    if (cbZapiszDoWysylki->isChecked()) {
        try {
            ZapiszDoWyslaniaKSEF(*f);
        } catch (const std::exception& e) {
            const auto* ex = dynamic_cast<const Exception*>(&e);
            MsgInfoJoin({QStringLiteral("Zapisanie faktury"), f->Numer(), QStringLiteral("do wysyłki bezpośredniej nie było możliwe."),
                         tzfCrlf, ex ? ex->Message() : QString::fromUtf8(e.what())});
        }
    }
    accept();
}

// Runs the whole path for one order. A null order or a False from the check ends it without a
// message from here; an exception from the check is shown to the user with the order's number.
bool FakturaDoZlecenia(TWarsztat* z)
{
    if (!z)
        return false;
    try {
        if (!SprawdzZlecenieDoFakturyKSEF(*z))
            return false;
    } catch (const std::exception& e) {
        const auto* ex = dynamic_cast<const Exception*>(&e);
        MsgInfoJoin({QStringLiteral("Nie mogę zafakturować zlecenia"), z->Numer(), tzfCrlf,
                     ex ? ex->Message() : QString::fromUtf8(e.what())});
        return false;
    }
    // The window lives on the stack, so an invoice that was not issued is freed by its destructor
    // on return.
    TeZlecenie_Faktura w(TwoxForm::MainForm);
    w.Wczytaj(z);
    return w.exec() == QDialog::Accepted;
}
