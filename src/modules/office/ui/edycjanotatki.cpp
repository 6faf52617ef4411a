#include "modules/office/ui/edycjanotatki.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxGly.h"
#include "core/woxHTML.h"
#include "core/woxJoin.h"
#include "core/woxRun.h"
#include "core/woxStringList.h"
#include "modules/office/Terminarz_dm.h"
#include "modules/office/ui/Zdarzenia.h"
#include "shell/ui/woxRejestrOkien.h"
#include "shell/woxSlowniki.h"
#include "store/WoxGenericList.h"
#include "store/Wox_dm.h"
#include "ui/woxCheckBox.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxComboBox.h"
#include "ui/woxEdit.h"
#include "ui/woxHandlers.h"
#include "ui/woxMemo.h"
#include "ui/woxcolorbutton.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int zdNajwyzszaRegula = 6;
constexpr TDateTime zdMinuta = 1.0 / 1440.0;

TDateTime zdDzien(TDateTime d) { return std::floor(d); }
TDateTime zdGodzina(TDateTime d) { return d - std::floor(d); }

// The memo shows lines, the record keeps them separated by CR LF.
QString zdDoMemo(const QString& tekst)
{
    QString s = tekst;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

QString zdZMemo(const QString& tekst)
{
    QString s = tekst;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    s.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return s;
}

// The catalogue names a dictionary after its file, with blanks for the hyphens.
TSlownik* zdSlownik(const char* nazwa)
{
    const QString n = QString::fromUtf8(nazwa);
    if (TSlownik* s = SlownikWgNazwy(n))
        return s;
    return SlownikWgNazwy(QString(n).replace(QLatin1Char('-'), QLatin1Char(' ')));
}

void zdDoSlownika(const char* nazwa, const QString& tekst)
{
    if (!tekst.trimmed().isEmpty())
        DodajDoSlownika(zdSlownik(nazwa), tekst.trimmed());
}

// A character a plain mail address may hold: letters and digits of any script, and . _ + - '.
bool zdZnakAdresu(QChar c)
{
    return c.isLetterOrNumber() || c == u'.' || c == u'_' || c == u'+' || c == u'-' || c == u'\'';
}

} // namespace

const QStringList& RegulyPowtarzaniaZdarzenia()
{
    static const QStringList reguly{
        QStringLiteral("(nie powtarzaj)"), QStringLiteral("codziennie"), QStringLiteral("od poniedziałku do piątku"),
        QStringLiteral("w soboty"), QStringLiteral("w weekendy i święta"), QStringLiteral("w niedziele i świeta"),
        QStringLiteral("co tydzień"), QStringLiteral("co miesiąc"), QStringLiteral("co kwartał"), QStringLiteral("co roku")};
    return reguly;
}

TDateTime KoniecZdarzenia(TDateTime godzina, TDateTime czasTrwania)
{
    const TDateTime koniec = zdGodzina(godzina) + zdGodzina(czasTrwania);
    // rounded to the second, so 23:00 + 1:00 is midnight and not 23:59:59.999
    const double sekundy = std::round(zdGodzina(koniec) * 86400.0);
    return sekundy >= 86400.0 ? 0.0 : sekundy / 86400.0;
}

QString AdresMailtoZdarzenia(const QString& email)
{
    const QString adres = email.trimmed();
    if (!IsValidEmail(adres) || adres.count(u'@') != 1)
        return {};
    for (QChar c : adres)
        if (c != u'@' && !zdZnakAdresu(c))
            return {};
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(adres, QUrl::DecodedMode);
    if (!url.isValid() || !url.query().isEmpty() || !url.fragment().isEmpty())
        return {};
    return url.toString(QUrl::FullyEncoded);
}

TeZdarzenie::TeZdarzenie(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeZdarzenie"));
    setWindowTitle(QStringLiteral("Zdarzenie"));
    resize(640, 520);
    auto nazwij = [](QWidget* w, const char* n) { w->setObjectName(QString::fromLatin1(n)); };
    auto edit = [&](const char* n) {
        auto* e = new TwoxEdit(this);
        nazwij(e, n);
        return e;
    };
    auto pole = [&](QGridLayout* s, int w, int k, const char* etykieta, QWidget* kontrolka, int rozpietosc = 1) {
        auto* l = new QLabel(QString::fromUtf8(etykieta), this);
        l->setBuddy(kontrolka);
        s->addWidget(l, w, k);
        s->addWidget(kontrolka, w, k + 1, 1, rozpietosc);
    };
    auto pudelko = [&](const char* n, const char* napis) {
        auto* c = new TwoxCheckBox(this);
        nazwij(c, n);
        c->SetAutoSize(true);
        c->SetCaption(QString::fromUtf8(napis));
        c->setMinimumWidth(c->fontMetrics().horizontalAdvance(c->Caption()) + 40);
        c->setMinimumHeight(c->fontMetrics().height() + 8);
        return c;
    };

    auto* uklad = new QVBoxLayout(this);
    auto* s = new QGridLayout;
    uklad->addLayout(s);

    eData = new TwoxDateEdit(this);
    nazwij(eData, "eData");
    ceCzas = new TwoxTimeEdit(this);
    nazwij(ceCzas, "ceCzas");
    ceCzasTrwania = new TwoxTimeEdit(this);
    nazwij(ceCzasTrwania, "ceCzasTrwania");
    ceKoniec = new TwoxTimeEdit(this);
    nazwij(ceKoniec, "ceKoniec");
    ceKoniec->SetReadOnly(true);
    bPozniej = LinkEdytora(this, QStringLiteral("» później"), "bPozniej");
    bPozniej->setToolTip(QStringLiteral("zaproponuj kolejny termni wg ustalonych zadań"));
    int w = 0;
    pole(s, w, 0, "Data:", eData);
    pole(s, w, 2, "Godzina:", ceCzas);
    s->addWidget(bPozniej, w++, 4);
    pole(s, w, 0, "Czas:", ceCzasTrwania);
    pole(s, w++, 2, "Do:", ceKoniec);

    cbPowtarzane = pudelko("cbPowtarzane", "powtarzane:");
    cbJakPowtarzac = new TwoxComboBox(this);
    nazwij(cbJakPowtarzac, "cbJakPowtarzac");
    for (const QString& r : RegulyPowtarzaniaZdarzenia())
        cbJakPowtarzac->AddItem(r);
    ePowtarzajDo = new TwoxDateEdit(this);
    nazwij(ePowtarzajDo, "ePowtarzajDo");
    s->addWidget(cbPowtarzane, w, 0);
    s->addWidget(cbJakPowtarzac, w, 1);
    pole(s, w++, 2, "Powtarzaj do:", ePowtarzajDo);

    eCo = edit("eCo");
    eCo->SetEditType(editSlownik);
    pole(s, w++, 0, "Zdarzenie:", eCo, 4);
    eKomentarz = new TwoxMemo(this);
    nazwij(eKomentarz, "eKomentarz");
    eKomentarz->setMinimumHeight(70);
    pole(s, w++, 0, "Komentarz:", eKomentarz, 4);

    auto* znaczniki = new QHBoxLayout;
    cbPilne = pudelko("cbPilne", "pilne");
    cbPrzypomnij = pudelko("cbPrzypomnij", "przypomnij");
    cbZrobione = pudelko("cbZrobione", "zrobione");
    // the iCalendar export writes only the entries marked here
    cbEksport = pudelko("cbEksport", "Eksport");
    for (TwoxCheckBox* c : {cbPilne, cbPrzypomnij, cbZrobione, cbEksport})
        znaczniki->addWidget(c);
    znaczniki->addStretch(1);
    s->addLayout(znaczniki, w++, 1, 1, 4);
    ceKwota = new TwoxCalcEdit(this);
    nazwij(ceKwota, "ceKwota");
    ceKwota->SetZlGr(true);
    pole(s, w++, 0, "Kwota:", ceKwota);

    bWstawKontrahent = LinkEdytora(this, QStringLiteral("Wstaw kontrahenta"), "bWstawKontrahent");
    bWstawKontrahent->SetGlyph(b_Wizytowka);
    bWstawKontrahent->setToolTip(QStringLiteral("wstaw dane osoby z bazy kontrahentów"));
    s->addWidget(bWstawKontrahent, w++, 1, 1, 2, Qt::AlignLeft);
    eKto = edit("eKto");
    eKto->SetEditType(editSlownik);
    pole(s, w++, 0, "Osoba:", eKto, 4);
    eGdzie = edit("eGdzie");
    eGdzie->SetEditType(editSlownik);
    pole(s, w++, 0, "Miejsce:", eGdzie, 4);
    eTelefon = edit("eTelefon");
    pole(s, w, 0, "Telefon:", eTelefon);
    eEmail = edit("eEmail");
    eEmail->SetEditType(editEmail);
    eEmail->SetButton(true);
    eEmail->SetGlyph(b_Email);
    pole(s, w++, 2, "E-mail:", eEmail, 2);
    s->setColumnStretch(1, 1);
    s->setColumnStretch(3, 1);
    uklad->addStretch(1);

    auto* dol = new QHBoxLayout;
    dol->addStretch(1);
    bOK = new TwoxColorButton(this);
    nazwij(bOK, "bOK");
    bOK->setText(QStringLiteral("Gotowe"));
    bOK->SetGlyph(b_Gotowe);
    bOK->setDefault(true);
    bOK->setMinimumWidth(110);
    dol->addWidget(bOK);
    uklad->addLayout(dol);

    pm = new QMenu(this);
    nazwij(pm, "pm");
    QAction* anuluj = pm->addAction(QStringLiteral("Anuluj"));
    QAction* gotowe = pm->addAction(QStringLiteral("Gotowe"));
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) { pm->popup(mapToGlobal(p)); });
    connect(anuluj, &QAction::triggered, this, [this] { RunHandler([this] { Anuluj1Click(); }); });
    connect(gotowe, &QAction::triggered, this, [this] { RunHandler([this] { bOKClick(); }); });

    eKto->SetSlownik(zdSlownik("Terminarz-Kto"));
    eCo->SetSlownik(zdSlownik("Terminarz-Co"));
    eGdzie->SetSlownik(zdSlownik("Terminarz-Gdzie"));

    bOK->OnClick = [this](TwoxButton*) { bOKClick(); };
    bPozniej->OnClick = [this](T_woxLabel*) { RunHandler([this] { bPozniejClick(); }); };
    bWstawKontrahent->OnClick = [this](T_woxLabel*) { RunHandler([this] { bWstawKontrahentClick(); }); };
    eEmail->OnButtonClick = [this](T_woxEdit*) { RunHandler([this] { eEmailButtonClick(); }); };
    ceCzas->OnChange = [this](T_woxEdit*) { ceCzasChange(); };
    ceCzasTrwania->OnChange = [this](T_woxEdit*) { ceCzasChange(); };
}

void TeZdarzenie::Wczytaj(TTerminarz* zdarzenie)
{
    zdarzenie_ = zdarzenie;
    FormShow();
}

void TeZdarzenie::FormShow()
{
    TTerminarz* t = zdarzenie_;
    if (!t)
        return;
    eData->SetDate(zdDzien(t->Data()));
    ceCzas->SetTime(zdGodzina(t->Data()));
    ceCzasTrwania->SetTime(zdGodzina(t->CzasTrwania()));
    ceKwota->SetValue(t->Kwota());
    eKto->setText(t->Kto());
    eKomentarz->setPlainText(zdDoMemo(t->Komentarz()));
    eCo->setText(t->Co());
    eGdzie->setText(t->Gdzie());
    eEmail->setText(t->Email());
    eTelefon->setText(t->Telefon());
    cbPilne->SetChecked(t->Pilne());
    cbZrobione->SetChecked(t->Zrobione());
    cbPrzypomnij->SetChecked(t->Przypomnij());
    cbPowtarzane->SetChecked(t->Powtarzanie());
    cbEksport->SetChecked(t->_Eksport());
    ePowtarzajDo->SetDate(t->PowtarzajDo());
    // the monthly, quarterly and yearly rules of older records are not kept
    if (t->JakPowtarzac() < 0 || t->JakPowtarzac() > zdNajwyzszaRegula)
        t->SetJakPowtarzac(0);
    cbJakPowtarzac->SetItemIndex(t->JakPowtarzac());
    ceCzasChange();
}

void TeZdarzenie::ceCzasChange() { ceKoniec->SetTime(KoniecZdarzenia(ceCzas->GetTime(), ceCzasTrwania->GetTime())); }

void TeZdarzenie::bOKClick()
{
    TTerminarz* t = zdarzenie_;
    if (!t)
        return;
    zdDoSlownika("Terminarz-Kto", eKto->text());
    zdDoSlownika("Terminarz-Co", eCo->text());
    zdDoSlownika("Terminarz-Gdzie", eGdzie->text());
    t->Set_Eksport(cbEksport->Checked());
    t->SetData(zdDzien(eData->GetDate()) + ceCzas->GetTime());
    t->SetCzasTrwania(ceCzasTrwania->GetTime());
    t->SetKwota(ceKwota->GetValue());
    t->SetKto(eKto->text());
    t->SetKomentarz(zdZMemo(eKomentarz->toPlainText()));
    t->SetCo(eCo->text());
    t->SetGdzie(eGdzie->text());
    t->SetEmail(eEmail->text().trimmed());
    t->SetTelefon(eTelefon->text());
    t->SetPilne(cbPilne->Checked());
    t->SetZrobione(cbZrobione->Checked());
    t->SetPrzypomnij(cbPrzypomnij->Checked());
    t->SetPowtarzanie(cbPowtarzane->Checked());
    t->SetPowtarzajDo(ePowtarzajDo->GetDate());
    const int regula = cbJakPowtarzac->ItemIndex();
    t->SetJakPowtarzac(regula < 0 || regula > zdNajwyzszaRegula ? 0 : regula);
    accept();
}

void TeZdarzenie::Anuluj1Click() { reject(); }

void TeZdarzenie::eEmailButtonClick()
{
    const QString url = AdresMailtoZdarzenia(eEmail->text());
    if (url.isEmpty()) {
        if (!eEmail->text().trimmed().isEmpty())
            MsgErrorAbort(QStringLiteral("To nie jest prawidłowy adres e-mail."));
        return;
    }
    OpenURL(url);
}

void TeZdarzenie::bWstawKontrahentClick()
{
    if (!WybierzKontrahentaProc)
        FunkcjaNiedostepna(QStringLiteral("Wybierz kontrahenta"));
    const TWybranyKontrahent k = WybierzKontrahentaProc(QString(), 0);
    if (!k.Znaleziony || !k.Dane)
        return;
    const TDane* d = k.Dane;
    eKto->setText(SafeDaneNazwa(d));
    eGdzie->setText(d->Miasto() + QStringLiteral(", ") + d->Adres());
    eEmail->setText(d->email());
    eTelefon->setText(JoinScalarValues({d->telefon(), d->komorka()}, QStringLiteral(", ")));
}

void TeZdarzenie::bPozniejClick()
{
    const TDateTime termin = DopasujTermin(zdDzien(eData->GetDate()) + ceCzas->GetTime() + zdMinuta);
    eData->SetDate(zdDzien(termin));
    ceCzas->SetTime(zdGodzina(termin));
    ceCzasChange();
}

bool TeZdarzenie::Edytuj(TTerminarz& zdarzenie)
{
    TeZdarzenie okno(TwoxForm::MainForm);
    okno.Wczytaj(&zdarzenie);
    return okno.exec() == QDialog::Accepted;
}

void ZarejestrujOknaZdarzen()
{
    TerminarzHooks.OknoZdarzenia = [](TTerminarz& wpis) { return TeZdarzenie::Edytuj(wpis); };
    ZarejestrujOkno(QStringLiteral("TeZdarzenie"), FormClassOf<TeZdarzenie>());
    ZarejestrujOkno(QStringLiteral("TeZdarzenia"), FormClassOf<TeZdarzenia>());
}
